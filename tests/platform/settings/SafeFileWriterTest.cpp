#include "platform/settings/SafeFileWriter.h"

#include "TempFolder.h"

#include <cerrno>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarn {
namespace {

using testing_support::ReadAll;
using testing_support::ScopedFileSizeLimit;
using testing_support::ScopedUmask;
using testing_support::TempFolder;
using testing_support::WriteAll;

struct stat StatOf(const std::string& fileName)
{
    struct stat s {};
    EXPECT_EQ(0, ::stat(fileName.c_str(), &s)) << fileName;
    return s;
}

// Both ways of writing: replacing a file in place, and a new file (as the style-set save's
// ".tmp") that stands in for it. Each writes `content` and names the file it wrote.
struct Writer {
    const char* name;
    std::function<bool(const std::string& file, const std::string& content, std::string& written)>
        write;
};

const Writer kWriters[] = {
    {"replace in place",
     [](const std::string& file, const std::string& content, std::string& written) {
         written = file;
         return WriteFileSafely(file, content);
     }},
    {"new file like the old one",
     [](const std::string& file, const std::string& content, std::string& written) {
         written = file + ".tmp";
         return WriteFileDurably(written, content, file) == 0;
     }},
};

// A style or settings file shared by a team through its group: whoever writes it last, the
// others can still write it.
TEST(SafeFileWriterTest, TheNewFileKeepsTheModeOwnerAndGroupOfTheOldOne)
{
    ScopedUmask umask(022);
    for (const Writer& w : kWriters) {
        TempFolder dir;
        const std::string file = dir.File("StyleSets.ini");
        WriteAll(file, "old\r\n");
        ASSERT_EQ(0, ::chmod(file.c_str(), 0664));
        // Only the superuser may hand a file to someone else; others keep the mode only.
        const bool mayChown = ::geteuid() == 0;
        if (mayChown) {
            ASSERT_EQ(0, ::chown(file.c_str(), 4321, 4322));
        }
        std::string written;
        ASSERT_TRUE(w.write(file, "new\r\n", written)) << w.name;
        EXPECT_EQ("new\r\n", ReadAll(written)) << w.name;
        const struct stat after = StatOf(written);
        EXPECT_EQ(0664u, after.st_mode & 07777) << w.name;
        if (mayChown) {
            EXPECT_EQ(4321u, after.st_uid) << w.name;
            EXPECT_EQ(4322u, after.st_gid) << w.name;
        }
    }
}

TEST(SafeFileWriterTest, AFileOfItsOwnGetsTheUsersDefaultMode)
{
    ScopedUmask umask(027);
    TempFolder dir;
    const std::string file = dir.File("new.ini");
    ASSERT_TRUE(WriteFileSafely(file, "[Main]\r\n"));
    EXPECT_EQ(0640u, StatOf(file).st_mode & 07777);
    // A leftover of the same name is replaced, whatever its mode.
    const std::string temp = dir.File("StyleSets.tmp");
    WriteAll(temp, "leftover of a crash");
    ASSERT_EQ(0, ::chmod(temp.c_str(), 0600));
    ASSERT_EQ(0, WriteFileDurably(temp, "new", dir.File("missing.ini")));
    EXPECT_EQ("new", ReadAll(temp));
    EXPECT_EQ(0640u, StatOf(temp).st_mode & 07777);
}

// A disk that fills up part way through: the half-written file goes, the old one stays.
TEST(SafeFileWriterTest, AWriteThatFailsPartWayLeavesOnlyTheOldFile)
{
    const std::string content(4096, 'x');
    for (const Writer& w : kWriters) {
        TempFolder dir;
        const std::string file = dir.File("StyleSets.ini");
        WriteAll(file, "old\r\n");
        std::string written;
        bool ok = true;
        {
            ScopedFileSizeLimit limit(100);
            ok = w.write(file, content, written);
        }
        EXPECT_FALSE(ok) << w.name;
        EXPECT_EQ("old\r\n", ReadAll(file)) << w.name;
        EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator(dir.Path()),
                                   std::filesystem::directory_iterator()))
            << w.name << ": only the old file is left";
    }
    TempFolder dir;
    ScopedFileSizeLimit limit(100);
    EXPECT_EQ(EFBIG, WriteFileDurably(dir.File("a.tmp"), content, dir.File("a.ini")));
    int error = 0;
    EXPECT_FALSE(WriteFileSafely(dir.File("b.ini"), content, &error));
    EXPECT_EQ(EFBIG, error);
}

} // namespace
} // namespace tarn
