// What tests of a window's settings save share: a settings file that can be neither read nor
// replaced (for root too, which permission bits do not stop), and a message event that keeps
// the texts the window reports.
#pragma once

#include "model/TarnBaseConst.h"

#include <filesystem>
#include <string>
#include <vector>

namespace tarn::test {

// Puts a folder where the settings file was.
inline void MakeSettingsUnwritable(const std::string& file)
{
    std::filesystem::remove(file);
    std::filesystem::create_directory(file);
}

// An OnMessageEvent that keeps the text of every message it is given.
inline TTarnMessageDialogEvent KeepMessageTexts(std::vector<std::string>& texts)
{
    return [&texts](const std::string&, const std::string& text, TMsgDlgType, TMsgDlgButtons,
                    int, TMsgDlgBtn, int&, TObject*) { texts.push_back(text); };
}

} // namespace tarn::test
