#include "control/update/FormUpdateHost.h"

#include "control/BrennIF_Adv.h"

namespace tarn {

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

} // namespace tarn
