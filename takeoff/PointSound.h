#pragma once
// The takeoff point sound, played before each added point: `SoundAction` 1 to 7 are the
// system sounds "SystemAsterisk", "SystemQuestion", "SystemHand", "SystemExit", "SystemStart",
// "SystemExclamation" and ".Default"; 8 plays `SoundFile` when it is set; 0 and other values
// play nothing. Nothing waits for the sound.

#include <string>

namespace tarn {

class TSoundPlayer;

// The system sound alias of a sound action 1 to 7; empty for any other value.
std::string PointSoundAlias(int soundAction);

void PlayPointSound(TSoundPlayer& player, int soundAction, const std::string& soundFile);

} // namespace tarn
