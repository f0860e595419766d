#pragma once
// TdlgAdvBasePanelNP: the dialog base form with a button panel holding OK and Cancel. The
// panel lies on the right (88 pixels wide) with OK centred 8 pixels from its top and Cancel 8
// pixels below; a dialog that aligns it to the bottom gets both buttons centred vertically,
// Cancel 8 pixels from the right edge and OK 8 pixels left of Cancel. Every resize of the
// panel lays the buttons out again (pnlButtonsResize, which derived dialogs extend to place
// their own buttons relative to OK).

#include "widgets/dlgAdvBaseNP.h"

namespace tarn {

class TdlgAdvBasePanelNP : public TdlgAdvBaseNP {
    Q_OBJECT
public:
    explicit TdlgAdvBasePanelNP(QWidget* parent = nullptr);

    TTarnAdvGroupBox* pnlButtons;

    // Docks the button panel to the bottom with the given height.
    void AlignButtonPanelBottom(int height);

protected:
    virtual void pnlButtonsResize(TObject* sender);

private:
    void FormCreate();
};

} // namespace tarn
