#pragma once
// The main form's update schedule: when to ask the update server, and the hand-off of an
// accepted update to the separate updater program of the install folder. The control never
// downloads or installs itself; the updater gets seven arguments:
//
//   "/updates/sxl_upd.run" "/tmp/sxl_upd.run" "30000" "20" "XlMain" "Sirvella XL" "Excel"
//
// (server path, local file, size in kilobytes, theme number and three fixed names), started at
// once for "Now" or when the control is released for "When Workbook Closes".
//
// The form keeps its own fields (FLastUpdateCheck, FUpdated, FParameters); the schedule works
// on them by reference and is told the rest of what the form has at each call.

#include "model/TarnBaseConst.h"

#include <QPointer>
#include <string>
#include <vector>

class QFont;
class QWidget;

namespace tarn {

class TAdvFormStyler;

// What the main form hands to the schedule.
struct TUpdateHost {
    // Parent of the dialogs.
    QWidget* Form = nullptr;
    const QFont* Font = nullptr;
    QPointer<TAdvFormStyler> FormStyler;
    // fInstallPath: the install folder, ending in a path delimiter.
    std::string InstallPath;
    // The per-user settings file.
    std::string SettingsFile;
    // The add-in version given to digitize_setVersion.
    std::string AddInVersion;
    // fTheme, the theme in force.
    int Theme = 0;
    // The controller's EnableAutoUpdate (setting "Auto Update Check").
    bool AutoUpdateCheck = true;
    // The form's ShowMessageEvent.
    TTarnMessageDialogEvent ShowMessage;
};

class TUpdateSchedule {
public:
    TUpdateSchedule(int& lastUpdateCheck, bool& updated, std::string& parameters);

    // The end of digitize_setVersion: the first start after installation checks at once;
    // otherwise an automatic check (odd day numbers only), or with automatic checks off the
    // question after 30 days without a check.
    void Schedule(const TUpdateHost& host);
    // One check (the interface's UpdateCheck is RunUpdateCheck(false)); answers the check's
    // result code. "Now" starts the updater at once, "When Workbook Closes" leaves its
    // command line for StartDeferred.
    int RunUpdateCheck(bool automatic, const TUpdateHost& host);
    // The form's shutdown: starts an updater whose start is pending and writes "Updated" = 1
    // into the settings file.
    void StartDeferred(const TUpdateHost& host);

    // "QuorvanUpdate" in the install folder.
    static std::string UpdaterPath(const std::string& installPath);
    // The seven arguments of the updater as FParameters holds them: each in double quotes,
    // separated by one blank.
    static std::string CommandLine(const std::vector<std::string>& arguments);
    // The arguments back from FParameters.
    static std::vector<std::string> SplitCommandLine(const std::string& parameters);
    // The installer leaves this file in the install folder; the first start deletes it.
    static constexpr const char* FirstRunMarker = "FirstRun";

private:
    // Starts the updater with FParameters; true when it started (else the error is shown).
    bool StartUpdater(const TUpdateHost& host);

    int& FLastUpdateCheck;
    bool& FUpdated;
    std::string& FParameters;
};

// The credentials of the update server (10 characters each); kept here only, passed to the
// HTTP client and nowhere else.
const std::string& UpdateUserName();
const std::string& UpdatePassword();

} // namespace tarn
