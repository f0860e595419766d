/*
 * Starts small shell scripts for real and checks the number that comes back: above 32 for a
 * started program, a small error code otherwise. The mapping from errno values to those codes is
 * also tested directly. A recording starter, installed by a guard, shows which command lines were
 * asked for without running them.
 */
#include "platform/shell/ProcessStarter.h"

#include "tests/platform/settings/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace tarn {
namespace {

using testing_support::TempFolder;

void WriteScript(const std::string& fileName, const std::string& body, bool executable)
{
    // The unnamed stream is closed at the end of this statement, so the script is complete and no
    // longer open for writing when it is started.
    std::ofstream(fileName) << "#!/bin/sh\n" << body << "\n";
    std::filesystem::permissions(fileName, executable ? std::filesystem::perms::owner_all
                                                      : std::filesystem::perms::owner_read |
                                                            std::filesystem::perms::owner_write);
}

// The program runs with its arguments and the call does not wait for it.
TEST(ProcessStarterTest, StartsTheProgramWithItsArguments)
{
    TempFolder dir;
    const std::string marker = dir.File("ran");
    const std::string script = dir.File("touch.sh");
    WriteScript(script, "echo \"$1 $2\" > \"$3\"", true);
    // The argument with a space must arrive whole: were it split, $3 would be "words" and the
    // marker would never be written.
    EXPECT_GT(ProcessStarter().Start(script, {"one", "two words", marker}), 32);
    // Waits at most 500 times 10 ms, about 5 seconds. It waits for content, not for the file,
    // because the shell creates the file empty before echo writes to it.
    for (int i = 0; i < 500 && testing_support::ReadAll(marker).empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ("one two words\n", testing_support::ReadAll(marker));
}

TEST(ProcessStarterTest, FailuresAnswerAsTheShellDoes)
{
    TempFolder dir;
    const std::string plain = dir.File("plain.sh");
    WriteScript(plain, "exit 0", false);
    EXPECT_EQ(2, ProcessStarter().Start(dir.File("missing"), {}));
    EXPECT_EQ(2, ProcessStarter().Start("tarn-no-such-program-anywhere", {}));
    EXPECT_EQ(3, ProcessStarter().Start(dir.File("no-folder/missing"), {}));
    EXPECT_EQ(5, ProcessStarter().Start(plain, {}));
}

TEST(ProcessStarterTest, ErrorCodesOfTheShell)
{
    // ENOENT has two answers: 3 when the folder in the path is missing, as for /tarn/none/x, and 2
    // when only the program is, as for a bare name. Errors without a code of their own, such as
    // E2BIG and EIO, give 31.
    struct Case {
        int error;
        const char* program;
        int answer;
    } cases[] = {
        {ENOENT, "aplay", 2},
        {ENOENT, "/", 2},
        {ENOENT, "/tarn/none/x", 3},
        {ENOTDIR, "/etc/passwd/x", 3},
        {EACCES, "/x", 5},
        {EPERM, "/x", 5},
        {ENOMEM, "/x", 8},
        {E2BIG, "/x", 31},
        {EIO, "/x", 31},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.answer, ShellStartError(c.error, c.program)) << c.error << " " << c.program;
}

TEST(ProcessStarterTest, RecordingStarterReplacesTheSpawnerWhileInstalled)
{
    TRecordingProcessStarter recording;
    {
        ScopedProcessStarter scoped(&recording);
        EXPECT_EQ(StartedProcess, ProcessStarter().Start("aplay", {"-q", "a b.wav"}));
        recording.Result = 2;
        EXPECT_EQ(2, ProcessStarter().Start("x", {}));
    }
    // The start that answered 2 is recorded as well. Program and arguments are joined by spaces,
    // so this text does not show where an argument ends.
    EXPECT_EQ((std::vector<std::string>{"aplay -q a b.wav", "x"}), recording.Started);
    EXPECT_NE(&recording, &ProcessStarter());
}

} // namespace
} // namespace tarn
