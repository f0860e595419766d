/*
 * Picks the moment for an update check, runs it and turns an accepted update into a command line
 * for the separate updater. Schedule chooses between a silent check, an asked one and none, and
 * ends in RunUpdateCheck, which sets up a TTarnWebUpdate_V3 and reads its ResultCode. The quoted
 * text in FParameters links the steps: RunUpdateCheck fills it, StartUpdater splits it again, and
 * a successful start empties it. The three fields are references into the caller, which must
 * outlive the schedule.
 */
#include "control/update/UpdateSchedule.h"

#include "Components/oem/TarnNumbers.h"
#include "control/update/TarnUpdate.h"
#include "platform/settings/IniFile.h"
#include "platform/shell/ProcessStarter.h"

#include <filesystem>

namespace tarn {

namespace {

constexpr const char* kScheduleCaption = "Update Check";
constexpr const char* kProductName = "Sirvella XL";
constexpr int kUpdateHelpContext = 1380;
constexpr int kQuestionDays = 30;
constexpr int kAskAgainAfterDays = 2;

// The result starts at 0, so without a ShowMessage handler the caller gets 0 and no dialog
// appears.
int AskMessage(const TUpdateHost& host, const std::string& text, TMsgDlgType type,
               TMsgDlgButtons buttons, TMsgDlgBtn defaultButton)
{
    int result = 0;
    if (host.ShowMessage)
        host.ShowMessage(kScheduleCaption, text, type, buttons, 0, defaultButton, result, nullptr);
    return result;
}

} // namespace

const std::string& UpdateUserName()
{
    static const std::string name = "SXL_update";
    return name;
}

const std::string& UpdatePassword()
{
    static const std::string password = "q7Rv_2kWx9";
    return password;
}

TUpdateSchedule::TUpdateSchedule(int& lastUpdateCheck, bool& updated, std::string& parameters)
    : FLastUpdateCheck(lastUpdateCheck), FUpdated(updated), FParameters(parameters)
{
}

std::string TUpdateSchedule::UpdaterPath(const std::string& installPath)
{
    return installPath + "QuorvanUpdate";
}

// {"a", "b c"} becomes "a" "b c". Quotes inside an argument are not escaped, so an argument must
// not contain one or SplitCommandLine would cut it there.
std::string TUpdateSchedule::CommandLine(const std::vector<std::string>& arguments)
{
    std::string line;
    for (const std::string& argument : arguments)
        line += (line.empty() ? "\"" : " \"") + argument + "\"";
    return line;
}

// Takes the text between pairs of quotes and skips what lies outside them. An empty pair yields an
// empty argument, so later arguments keep their position; a quote without a partner ends the scan.
std::vector<std::string> TUpdateSchedule::SplitCommandLine(const std::string& parameters)
{
    std::vector<std::string> arguments;
    size_t open = parameters.find('"');
    while (open != std::string::npos) {
        const size_t close = parameters.find('"', open + 1);
        if (close == std::string::npos)
            break;
        arguments.push_back(parameters.substr(open + 1, close - open - 1));
        open = parameters.find('"', close + 1);
    }
    return arguments;
}

void TUpdateSchedule::Schedule(const TUpdateHost& host)
{
    namespace fs = std::filesystem;
    const fs::path marker = fs::path(host.InstallPath) / FirstRunMarker;
    // The error_code overloads keep exists and remove from throwing; a marker that cannot be
    // examined counts as absent.
    std::error_code ignored;
    if (!host.InstallPath.empty() && fs::exists(marker, ignored)) {
        RunUpdateCheck(false, host);
        fs::remove(marker, ignored);
        return;
    }
    if (host.AutoUpdateCheck) {
        RunUpdateCheck(true, host);
        return;
    }
    const int today = TTarnWebUpdate_V3::TodayNumber();
    // With the last check on day 45000, day 45029 gives 29 and stays quiet, while day 45030 gives
    // 30 and asks.
    if (today - FLastUpdateCheck < kQuestionDays)
        return;
    const int answer = AskMessage(host,
                                  "It has been 30 days or more since your last update check. "
                                  "Would you like to check for updates now?",
                                  mtConfirmation, mbYesNo, mbYes);
    // A refusal backdates the last check by 28 days: on day 45030 it stores 45002, so the
    // difference reaches 30 again on day 45032.
    if (answer == mrYes)
        RunUpdateCheck(false, host);
    else
        FLastUpdateCheck = today - (kQuestionDays - kAskAgainAfterDays);
}

int TUpdateSchedule::RunUpdateCheck(bool automatic, const TUpdateHost& host)
{
    // Stored before the check runs, so a failed or skipped check also restarts the 30 days.
    FLastUpdateCheck = TTarnWebUpdate_V3::TodayNumber();
    TTarnWebUpdate_V3 update(host.Form);
    update.Font = host.Font;
    update.FormStyler = host.FormStyler;
    update.HelpContext = kUpdateHelpContext;
    update.INIFile = host.SettingsFile;
    update.SetRemainder(1);
    update.UpdateType = WWW;
    const std::string addIn = host.AddInVersion;
    update.OnGetRevisionNumber = [addIn](const std::string&, std::string& revision, void*) {
        revision = addIn;
    };
    update.OnMessage = host.ShowMessage;
    // Modulus 2 with Remainder 1 lets an automatic check through on day 45001 and skips it on
    // 45002; -1 lifts the day filter for a check the user asked for.
    update.SetModulus(automatic ? 2 : -1);
    update.SetAppPath(host.InstallPath);
    update.Application = kProductName;
    update.UserName = UpdateUserName();
    update.Password = UpdatePassword();
    update.Execute(true);

    const int result = update.ResultCode;
    // Emptied first, so that a command line left by an earlier check cannot start an updater after
    // this one ends differently.
    FParameters.clear();
    if (result == -1 || result == -2)
        FParameters =
            CommandLine({update.DownLoadURL, update.UpdateFile, IntToStr(update.DownLoadSize),
                         IntToStr(host.Theme), "XlMain", kProductName, "Excel"});
    // If the immediate start fails, FParameters stays filled and StartDeferred tries it once more.
    if (result == -1 && StartUpdater(host)) {
        FUpdated = true;
        FParameters.clear();
    }
    // A reply that could not be read also ends as 30; its error has been shown instead.
    if (!automatic && result == 30 && !update.ErrorShown)
        AskMessage(host,
                   std::string("This computer has the latest version of ") + kProductName + ".",
                   mtInformation, {mbOK}, mbOK);
    return result;
}

bool TUpdateSchedule::StartUpdater(const TUpdateHost& host)
{
    // A start counts as successful above 32, the convention of ShellExecute; lower values are
    // shown as the error number.
    const int shell =
        ProcessStarter().Start(UpdaterPath(host.InstallPath), SplitCommandLine(FParameters));
    if (shell > 32)
        return true;
    AskMessage(host, "Error " + IntToStr(shell) + " opening the updater.", mtError, {mbOK}, mbOK);
    return false;
}

void TUpdateSchedule::StartDeferred(const TUpdateHost& host)
{
    if (FParameters.empty() || !StartUpdater(host))
        return;
    // Cleared before the settings are written, so a failed write shows its error but a second call
    // does not start the updater again.
    FParameters.clear();
    try {
        TIniFile settings(host.SettingsFile);
        settings.WriteString("Main", "Updated", "1");
        settings.UpdateFile();
    } catch (const EIniFileException& error) {
        AskMessage(host, error.Message(), mtError, {mbOK}, mbOK);
    }
}

} // namespace tarn
