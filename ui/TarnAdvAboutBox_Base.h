#pragma once
// TTarnAdvAboutBox_Base: the about box of the control. The caller sets the copyright text
// (shown after the copyright sign), the control's module path (ExeName), the add-in's path
// (XLAName) and the version reader; a double click on the program picture raises
// OnDoubleClick.

#include "widgets/TarnAdvBaseDlgNP.h"

#include <string>

namespace tarn {

class ITarnVersionReader;
class TTarnAdvAbout_Base_Dlg;

class TTarnAdvAboutBox_Base : public TTarnAdvBaseDlgNP {
public:
    explicit TTarnAdvAboutBox_Base(QWidget* owner = nullptr);

    std::string CopyRight;
    std::string ExeName;
    std::string XLAName;
    TNotifyEvent OnDoubleClick;
    // Not owned.
    ITarnVersionReader* VersionReader = nullptr;

    // Shows the base form; true after OK.
    bool Execute() override;
    TTarnAdvAbout_Base_Dlg* AboutForm() const;

protected:
    void InitDialog() override;
};

} // namespace tarn
