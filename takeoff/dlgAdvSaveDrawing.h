#pragma once
// Tdlg_AdvSaveDrawing: "Save Drawing Changes", asked when a raster drawing was rotated or
// resized. Yes closes with 1 (OK), No with 2 (Cancel). "Always save changed drawings." can
// only be chosen together with "Do not show this dialog again.".
//
// Without a section from the caller the position is kept in "Save Changed Drawing Dialog"
// (registry key "software\quorvan\DorvanaXL\save changed drawing dialog").

#include "widgets/dlgAdvBasePanelNP.h"

class QLabel;

namespace tarn {

class TTarnAdvLabel;
class TTarnAdvOfficeCheckBox;

class Tdlg_AdvSaveDrawing : public TdlgAdvBasePanelNP {
    Q_OBJECT
public:
    explicit Tdlg_AdvSaveDrawing(QWidget* parent = nullptr);

    QLabel* imgQuestion;
    TTarnAdvLabel* lblMessage;
    TTarnAdvOfficeCheckBox* cbDoNotShow;
    TTarnAdvOfficeCheckBox* cbAlwaysSave;
    TTarnAdvGlowButton* btnHelp = nullptr;

    // True while "Do not show this dialog again." is clear.
    bool ShowAgain() const;
    void SetShowAgain(bool value);
    bool AlwaysSave() const;
    void SetAlwaysSave(bool value);

protected:
    void FormShow() override;
    void pnlButtonsResize(TObject* sender) override;

private:
    void UpdateAlwaysSave();
};

} // namespace tarn
