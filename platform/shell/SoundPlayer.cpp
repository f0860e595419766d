/*
 * Routes sound requests through one process-wide player pointer: while it is null, SoundPlayer()
 * falls back to a built-in player that beeps or starts a program. The setter and the scoped
 * replacement write the same pointer and own nothing, so an installed player must outlive its use.
 */
#include "platform/shell/SoundPlayer.h"

#include "platform/shell/ProcessStarter.h"

#include <QApplication>
#include <QStandardPaths>

namespace tarn {

namespace {

TSoundPlayer*& InstalledPlayer()
{
    static TSoundPlayer* player = nullptr;
    return player;
}

} // namespace

void TSystemSoundPlayer::PlayAlias(const std::string&)
{
    QApplication::beep();
}

void TSystemSoundPlayer::PlayFile(const std::string& fileName)
{
    // The flag, not an empty name, marks the search as done, so a failed lookup is not repeated
    // for each sound. Whoever sets FilePlayer must set the flag too, or the lookup overwrites the
    // name.
    if (!FilePlayerSet) {
        FilePlayer = QStandardPaths::findExecutable("aplay").toStdString();
        FilePlayerSet = true;
    }
    if (FilePlayer.empty() || ProcessStarter().Start(FilePlayer, {"-q", fileName}) <= 32)
        QApplication::beep();
}

void TRecordingSoundPlayer::PlayAlias(const std::string& alias)
{
    Played.push_back("alias:" + alias);
}

void TRecordingSoundPlayer::PlayFile(const std::string& fileName)
{
    Played.push_back("file:" + fileName);
}

TSoundPlayer& SoundPlayer()
{
    static TSystemSoundPlayer system;
    TSoundPlayer* installed = InstalledPlayer();
    return installed != nullptr ? *installed : system;
}

void SetSoundPlayer(TSoundPlayer* player)
{
    InstalledPlayer() = player;
}

ScopedSoundPlayer::ScopedSoundPlayer(TSoundPlayer* player) : saved_(InstalledPlayer())
{
    InstalledPlayer() = player;
}

ScopedSoundPlayer::~ScopedSoundPlayer()
{
    // Scopes must end in reverse order of their creation, since each puts back the pointer it
    // found.
    InstalledPlayer() = saved_;
}

} // namespace tarn
