/*
 * Connects the main form to the update schedule: it packs what a check needs from the form into a
 * TUpdateHost, and runs the schedule with the form's own update fields.
 */
#include "control/update/FormUpdateHost.h"

#include "control/BrennIF_Adv.h"
#include "takeoff/TarnAdvDigifOSM.h"
#include "ui/VeskAdvAboutBox.h"
#include "widgets/FormStyler.h"

namespace tarn {

// The host points to the form and its font, and the message callback captures the form by
// reference, so the form must outlive the host and its copies.
TUpdateHost UpdateHostOf(TBrenn_IF_Adv& form, const std::string& addInVersion, bool autoUpdateCheck)
{
    TUpdateHost host;
    host.Form = &form;
    host.Font = &form.Font();
    host.FormStyler = form.afsMain;
    host.InstallPath = form.fInstallPath;
    host.SettingsFile = form.SettingsFile();
    host.AddInVersion = addInVersion;
    host.Theme = form.Theme();
    host.AutoUpdateCheck = autoUpdateCheck;
    host.ShowMessage = [&form](const std::string& caption, const std::string& message,
                               TMsgDlgType type, TMsgDlgButtons buttons, int helpContext,
                               TMsgDlgBtn defaultButton, int& result, TObject* sender) {
        form.ShowMessageEvent(caption, message, type, buttons, helpContext, defaultButton, result,
                              sender);
    };
    return host;
}

// AboutBox and IF_Takeoff are dereferenced here, so both must exist before a check runs.
int TBrenn_IF_Adv::RunUpdateCheck(bool Automatic)
{
    // The about box holds the add-in version digitize_setVersion was given.
    return TUpdateSchedule(FLastUpdateCheck, FUpdated, FParameters)
        .RunUpdateCheck(Automatic,
                        UpdateHostOf(*this, AboutBox->XLAVersion, IF_Takeoff->EnableAutoUpdate));
}

void TBrenn_IF_Adv::UpdateCheck()
{
    RunUpdateCheck(false);
}

} // namespace tarn
