/*
 * Checks that share paths are translated to local folders by means of a mount table held in the
 * test. The fixture hands that table to the mount reader, and MapDrive looks shares up in it and
 * remembers those it has found.
 */
#include "widgets/TarnDriveMapper.h"
#include "platform/shell/NetworkMounts.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

class TarnDriveMapperTest : public ::testing::Test {
protected:
    TarnDriveMapperTest()
    {
        // The reader returns the member as it is at the time of the call, so a test can change the
        // table later. It captures this, so the destructor must remove it.
        SetMountTableReader([this] { return table; });
    }
    ~TarnDriveMapperTest() override { SetMountTableReader({}); }
    std::string table = "/dev/sda1 / ext4 rw 0 0\n"
                        "//srv/share /mnt/share cifs rw 0 0\n"
                        "//srv/Job\\040Files /media/jobs/ smb3 rw 0 0\n";
};

TEST_F(TarnDriveMapperTest, SharesMapToTheirMountPoints)
{
    TTarnDriveMapper mapper;
    // Host and share compare without case, and whole names must match: "shared" is not "share".
    // Unmatched paths return unchanged.
    struct Case {
        const char* path;
        const char* mapped;
    } cases[] = {
        {"\\\\SRV\\Share\\Plans", "/mnt/share/Plans/"},
        {"\\\\srv\\share", "/mnt/share/"},
        {"//srv/share/a/b/", "/mnt/share/a/b/"},
        {"\\\\srv\\job files\\Riverside", "/media/jobs/Riverside/"},
        {"\\\\srv\\shared\\x", "\\\\srv\\shared\\x"},
        {"\\\\other\\share\\x", "\\\\other\\share\\x"},
        {"/home/estimator/Plans", "/home/estimator/Plans"},
        {"C:\\Plans", "C:\\Plans"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.mapped, mapper.MapDrive(c.path)) << c.path;
}

TEST_F(TarnDriveMapperTest, AShareFoundOnceIsRememberedUntilUnmapped)
{
    TTarnDriveMapper mapper;
    EXPECT_EQ("/mnt/share/A/", mapper.MapDrive("\\\\srv\\share\\A"));
    ASSERT_EQ(1u, mapper.Mappings().size());
    // With the table empty, the next answer can come only from the remembered mapping.
    table.clear();
    EXPECT_EQ("/mnt/share/B/", mapper.MapDrive("\\\\srv\\share\\B"));
    mapper.UnMapDrive("/mnt/other");
    EXPECT_EQ(1u, mapper.Mappings().size());
    mapper.UnMapDrive("/mnt/share/");
    EXPECT_TRUE(mapper.Mappings().empty());
    EXPECT_EQ("\\\\srv\\share\\B", mapper.MapDrive("\\\\srv\\share\\B"));
}

} // namespace
} // namespace tarn
