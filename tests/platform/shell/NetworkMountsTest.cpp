/*
 * Checks that the text of a mount table is reduced to its cifs and smb3 entries, and that the text
 * can come from a replaced reader.
 */
#include "platform/shell/NetworkMounts.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

TEST(NetworkMountsTest, OnlyNetworkSharesAreListedWithEscapesUndone)
{
    // The table writes a space as \040, so job\040files must come out as "job files".
    const std::string table = "/dev/sda1 / ext4 rw 0 0\n"
                              "//srv/plans /mnt/plans cifs rw,vers=3.1.1 0 0\n"
                              "//srv/Job\\040Files /media/job\\040files smb3 rw 0 0\n"
                              "srv:/export /mnt/nfs nfs rw 0 0\n"
                              "broken line\n";
    EXPECT_EQ((std::vector<TNetworkMount>{{"//srv/plans", "/mnt/plans"},
                                          {"//srv/Job Files", "/media/job files"}}),
              ParseMountTable(table));
}

TEST(NetworkMountsTest, ReaderCanBeReplaced)
{
    SetMountTableReader([] { return std::string("//a/b /x cifs rw 0 0\n"); });
    EXPECT_EQ((std::vector<TNetworkMount>{{"//a/b", "/x"}}), NetworkMounts());
    // No guard undoes the replacement, so it is cleared by hand before other tests run.
    SetMountTableReader({});
}

} // namespace
} // namespace tarn
