/*
 * Builds a resizable window around a read-only memo inside a group box and restyles the box when
 * the theme changes. The memo fills the box and the box fills the main panel, so both follow the
 * window's size through their alignment. Both overrides run the base class first and then adjust
 * its result.
 */
#include "ui/dlgAdvCredits.h"

#include "model/TarnBaseConst.h"
#include "ui/DialogParts.h"
#include "widgets/AlignLayout.h"
#include "widgets/FormPosSaver.h"
#include "widgets/StyleColors.h"
#include "widgets/TarnAdvGlowButton.h"
#include "widgets/TarnAdvGroupBox.h"

#include <QPlainTextEdit>

namespace tarn {

Tdlg_AdvCredits::Tdlg_AdvCredits(QWidget* parent) : TdlgAdvBasePanelNP(parent)
{
    setWindowTitle("Credits");
    BorderStyle = bsSizeable;
    SetSizeableDialog(*this, false);
    resize(492, 369);
    // This minimum is larger than the size set just above, so Qt enlarges the window to 500 by
    // 400.
    setMinimumSize(500, 400);
    PosSaver->DefaultWidth = 500;
    PosSaver->DefaultHeight = 400;
    SetINISection("Credits Dialog");
    SetUseINI(true);
    AlignButtonPanelBottom(49);
    btnCancel->hide();
    btnCancel->setDefault(false);
    // Cancel is hidden, so the default role, which answers Enter, moves to OK.
    btnOK->setDefault(true);

    SetBorderWidthOf(pnlDlgMain, 8);
    gbCredits = new TTarnAdvGroupBox(pnlDlgMain);
    SetAlign(gbCredits, alClient);
    SetBorderWidthOf(gbCredits, 8);
    memCredits = new QPlainTextEdit(gbCredits);
    memCredits->setReadOnly(true);
    memCredits->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    SetAlign(memCredits, alClient);
    AlignControls(this);
    pnlButtonsResize(pnlButtons);
}

void Tdlg_AdvCredits::pnlButtonsResize(TObject* sender)
{
    TdlgAdvBasePanelNP::pnlButtonsResize(sender);
    // Only the horizontal position changes; the height chosen by the base class is kept.
    btnOK->move((pnlButtons->width() - btnOK->width()) / 2, btnOK->y());
}

void Tdlg_AdvCredits::afsDialogChange(TObject* sender)
{
    TdlgAdvBasePanelNP::afsDialogChange(sender);
    // A style change can arrive before the constructor has created the box.
    if (gbCredits == nullptr)
        return;
    gbCredits->SetBorderColor(StyleBorderColor(ToAdvTarnStyle(Theme())));
    gbCredits->SetFontColor(clWindowText);
}

} // namespace tarn
