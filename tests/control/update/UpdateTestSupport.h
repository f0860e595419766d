#pragma once
// Shared by the update tests: a temporary install folder and temporary-files folder, a
// loopback update server the component is pointed at, a pinned date, a recorder of the
// messages the component or the schedule asks to show, and reply texts.

#include "control/update/TarnUpdate.h"
#include "control/update/UpdateSchedule.h"
#include "control/update/dlg_UpdateQuery.h"
#include "platform/core/Clock.h"
#include "platform/folders/SpecialFolders.h"
#include "platform/shell/ScriptedAnswers.h"
#include "platform/version/VersionBlock.h"

#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/ScopedEnvironment.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace tarn::testing_update {

using testing_support::ScopedEnvironment;

// Answers the question dialog with OK on item `item` (0 Now, 1 When Workbook Closes, 2 Next
// Time).
inline TScriptedAnswer QueryAnswer(int item)
{
    return {"Update Available", [item](QDialog& dialog) {
                static_cast<TfrmUpdateQuery&>(dialog).SetUpdateRequest(item);
                return 1;
            }};
}

struct TShownMessage {
    std::string Caption;
    std::string Text;
    TMsgDlgType Type;
    TMsgDlgButtons Buttons;
    int HelpContext;
    TMsgDlgBtn DefaultButton;
};

// A File element of a reply's list.
inline std::string ListedFile(const std::string& name, const std::string& path, uint32_t version,
                              int useRevision = 0)
{
    return "<File><Name>" + name + "</Name><Path>" + path + "</Path><Version>" +
           std::to_string(version) + "</Version><Use_Revision>" + std::to_string(useRevision) +
           "</Use_Revision></File>";
}

// A stand-in updater in the install folder: a shell script that writes its arguments one per
// line into "<updater>.args".
inline void InstallStandInUpdater(const std::string& installPath)
{
    const std::string script = TUpdateSchedule::UpdaterPath(installPath);
    std::ofstream(script, std::ios::binary)
        << "#!/bin/sh\n"
           "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.tmp\"\n"
           "mv \"$0.tmp\" \"$0.args\"\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
}

// The arguments the stand-in updater received, once it has written them (it runs as a
// process of its own, not waited for).
inline std::vector<std::string> StandInUpdaterArguments(const std::string& installPath)
{
    const std::string file = TUpdateSchedule::UpdaterPath(installPath) + ".args";
    for (int i = 0; i < 500 && !std::filesystem::exists(file); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// 9.1.6.0 and the listed versions compared with it.
constexpr uint32_t kInstalled = 0x09010600;
constexpr uint32_t kNewer = 0x09010700;

class UpdateTest : public ::testing::Test {
protected:
    UpdateTest()
        : appPath_(dir_.filePath("app").toStdString() + "/"),
          tempPath_(dir_.filePath("temp").toStdString()),
          temp_(SpecialFolderVariable(sfTemp), tempPath_), serverName_(server_.Address()),
          clock_(TDate{2026, 12, 13})
    {
        std::filesystem::create_directories(appPath_);
        std::filesystem::create_directories(tempPath_);
        WriteFile(appPath_ + "SirvellaXL.so", "head" + MakeVersionBlock("9.1.6.0", "9.1.6.0"));
    }

    static void WriteFile(const std::string& path, const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string ReadFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // Answers every message with `answer` and keeps it.
    TTarnMessageDialogEvent Recorder(int answer = 1)
    {
        return [this, answer](const std::string& caption, const std::string& text, TMsgDlgType type,
                              TMsgDlgButtons buttons, int help, TMsgDlgBtn defaultButton,
                              int& result, TObject*) {
            messages_.push_back({caption, text, type, buttons, help, defaultButton});
            result = answer;
        };
    }

    // A component set up as the schedule sets it, pointed at this test's folders and server.
    std::unique_ptr<TTarnWebUpdate_V3> NewUpdate()
    {
        auto update = std::make_unique<TTarnWebUpdate_V3>();
        update->Application = "Sirvella XL";
        update->SetAppPath(appPath_);
        update->INIFile = dir_.filePath("SirvellaXL.ini").toStdString();
        update->UserName = kUser;
        update->Password = kPassword;
        update->OnMessage = Recorder();
        update->OnGetRevisionNumber = [](const std::string&, std::string& revision, void*) {
            revision = "7.0.12";
        };
        return update;
    }

    static constexpr const char* kUser = "SXL_update";
    static constexpr const char* kPassword = "q7Rv_2kWx9";

    QTemporaryDir dir_;
    std::string appPath_;
    std::string tempPath_;
    ScopedEnvironment temp_;
    test::TLoopbackHttpServer server_;
    ScopedUpdateServer serverName_;
    ScopedClock clock_;
    std::vector<TShownMessage> messages_;
};

} // namespace tarn::testing_update
