#pragma once
// TTarnAdvAbout_Base_Dlg: the about box form: the program picture (a double click on it raises
// OnDoubleClick), the product version of ExeName followed by " (64bit)", and the copyright
// line, in a group box centred in the form, with OK alone (Cancel is hidden).

#include "platform/core/Object.h"
#include "widgets/dlgAdvBaseNP.h"

#include <string>

class QLabel;

namespace tarn {

class ITarnVersionReader;
class TPaintBox;

class TTarnAdvAbout_Base_Dlg : public TdlgAdvBaseNP {
    Q_OBJECT
public:
    explicit TTarnAdvAbout_Base_Dlg(QWidget* parent = nullptr);

    TTarnAdvGroupBox* Panel1 = nullptr;
    TPaintBox* ProgramIcon = nullptr;
    QLabel* lblVersionCaption = nullptr;
    QLabel* labelVersion = nullptr;
    QLabel* lblCopyright = nullptr;

    // Not owned; the versions are read when the form is shown.
    ITarnVersionReader* VersionReader = nullptr;
    std::string ExeName;
    std::string XLAName;
    void SetCopyRight(const std::string& text);
    TNotifyEvent OnDoubleClick;

protected:
    void FormShow() override;
    void afsDialogChange(TObject* sender) override;
    void resizeEvent(QResizeEvent* event) override;
    // Panel1 centred across the main area, Cancel right-aligned with it 8 pixels above the
    // bottom and OK 8 pixels left of Cancel.
    virtual void PlaceControls();
};

} // namespace tarn
