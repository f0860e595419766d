#pragma once
// Sounds played without waiting: a system sound named by its alias ("SystemAsterisk",
// ".Default", ...) is the desktop's beep; a WAV file is played by `aplay` through the process
// starter when that program is on PATH, else it is a beep too. The process-wide player can be
// replaced; tests use TRecordingSoundPlayer, which plays nothing.

#include <string>
#include <vector>

namespace tarn {

class TSoundPlayer {
public:
    virtual ~TSoundPlayer() = default;
    virtual void PlayAlias(const std::string& alias) = 0;
    virtual void PlayFile(const std::string& fileName) = 0;
};

// The player in use: the system's, unless replaced.
TSoundPlayer& SoundPlayer();
// Replaces the player (not owned); nullptr goes back to the system's.
void SetSoundPlayer(TSoundPlayer* player);

// The system's player; the program that plays files is found on PATH once, when first needed.
class TSystemSoundPlayer : public TSoundPlayer {
public:
    void PlayAlias(const std::string& alias) override;
    void PlayFile(const std::string& fileName) override;
    // "aplay" unless a test names another program; an empty name plays files as a beep.
    std::string FilePlayer;
    bool FilePlayerSet = false;
};

// Records "alias:<name>" and "file:<name>" for every sound asked for.
class TRecordingSoundPlayer : public TSoundPlayer {
public:
    void PlayAlias(const std::string& alias) override;
    void PlayFile(const std::string& fileName) override;

    std::vector<std::string> Played;
};

class ScopedSoundPlayer {
public:
    explicit ScopedSoundPlayer(TSoundPlayer* player);
    ~ScopedSoundPlayer();
    ScopedSoundPlayer(const ScopedSoundPlayer&) = delete;
    ScopedSoundPlayer& operator=(const ScopedSoundPlayer&) = delete;

private:
    TSoundPlayer* saved_;
};

} // namespace tarn
