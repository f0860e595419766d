#include "platform/shell/SoundPlayer.h"

#include "platform/shell/ProcessStarter.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

// A file is handed to the player program without waiting; aliases never start a program.
TEST(SoundPlayerTest, FilesArePlayedByThePlayerProgram)
{
    TRecordingProcessStarter starter;
    ScopedProcessStarter scoped(&starter);
    TSystemSoundPlayer player;
    player.FilePlayer = "/usr/bin/aplay";
    player.FilePlayerSet = true;
    player.PlayFile("/tmp/ding dong.wav");
    player.PlayAlias("SystemAsterisk");
    EXPECT_EQ((std::vector<std::string>{"/usr/bin/aplay -q /tmp/ding dong.wav"}), starter.Started);

    starter.Result = 2; // the program vanished: a beep instead, nothing else
    player.PlayFile("x.wav");
    EXPECT_EQ(2u, starter.Started.size());

    player.FilePlayer.clear(); // no player program on this machine
    player.PlayFile("y.wav");
    EXPECT_EQ(2u, starter.Started.size());
}

TEST(SoundPlayerTest, RecordingPlayerReplacesTheSystemsWhileInstalled)
{
    TRecordingSoundPlayer recording;
    {
        ScopedSoundPlayer scoped(&recording);
        SoundPlayer().PlayAlias(".Default");
        SoundPlayer().PlayFile("a.wav");
    }
    EXPECT_EQ((std::vector<std::string>{"alias:.Default", "file:a.wav"}), recording.Played);
    EXPECT_NE(&recording, &SoundPlayer());
}

} // namespace
} // namespace tarn
