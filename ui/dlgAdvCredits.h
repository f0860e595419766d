#pragma once
// Tdlg_AdvCredits: shows the credit lines in a read-only memo, with OK alone centred in the
// button panel at the bottom.

#include "widgets/dlgAdvBasePanelNP.h"

class QPlainTextEdit;

namespace tarn {

class Tdlg_AdvCredits : public TdlgAdvBasePanelNP {
    Q_OBJECT
public:
    explicit Tdlg_AdvCredits(QWidget* parent = nullptr);

    TTarnAdvGroupBox* gbCredits = nullptr;
    QPlainTextEdit* memCredits = nullptr;

protected:
    void pnlButtonsResize(TObject* sender) override;
    void afsDialogChange(TObject* sender) override;
};

} // namespace tarn
