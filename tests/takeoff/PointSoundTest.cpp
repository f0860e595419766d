/*
 * Runs action numbers through PlayPointSound with a recording player and compares what was played.
 * Of the actions listed, only 8 takes the file, and an empty name then plays nothing.
 */
#include "takeoff/PointSound.h"

#include "platform/shell/SoundPlayer.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

TEST(PointSoundTest, EachSoundActionPlaysItsSound)
{
    struct Case {
        int action;
        const char* file;
        // An empty list means silence, as for 0, 9 and -1.
        std::vector<std::string> played;
    } cases[] = {
        {0, "a.wav", {}},
        {1, "", {"alias:SystemAsterisk"}},
        {2, "", {"alias:SystemQuestion"}},
        {3, "", {"alias:SystemHand"}},
        {4, "", {"alias:SystemExit"}},
        {5, "", {"alias:SystemStart"}},
        {6, "", {"alias:SystemExclamation"}},
        {7, "a.wav", {"alias:.Default"}},
        {8, "/sounds/click.wav", {"file:/sounds/click.wav"}},
        {8, "", {}},
        {9, "a.wav", {}},
        {-1, "", {}},
    };
    for (const Case& c : cases) {
        // A new player per row keeps earlier sounds out of Played.
        TRecordingSoundPlayer player;
        PlayPointSound(player, c.action, c.file);
        EXPECT_EQ(c.played, player.Played) << c.action;
    }
}

} // namespace
} // namespace tarn
