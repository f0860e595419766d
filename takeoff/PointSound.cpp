/*
 * Turns a sound action number into at most one request on the player passed in: an alias from a
 * fixed table, the given file, or nothing.
 */
#include "takeoff/PointSound.h"

#include "platform/shell/SoundPlayer.h"

#include <array>

namespace tarn {

std::string PointSoundAlias(int soundAction)
{
    static const std::array<const char*, 7> aliases{
        "SystemAsterisk", "SystemQuestion",    "SystemHand", "SystemExit",
        "SystemStart",    "SystemExclamation", ".Default"};
    if (soundAction < 1 || soundAction > 7)
        return {};
    // Actions count from 1 and the table from 0, so action 7 reads index 6; the check above keeps
    // the index in range.
    return aliases[soundAction - 1];
}

void PlayPointSound(TSoundPlayer& player, int soundAction, const std::string& soundFile)
{
    if (soundAction == 8) {
        if (!soundFile.empty())
            player.PlayFile(soundFile);
        return;
    }
    const std::string alias = PointSoundAlias(soundAction);
    if (!alias.empty())
        player.PlayAlias(alias);
}

} // namespace tarn
