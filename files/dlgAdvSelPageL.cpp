/*
 * Lets the user choose a page with a spin box and previews it. A change of the spin runs
 * sePageChange, which loads that page of FileName into the image, so FileName and Bits must be set
 * before the value moves. The spin box itself holds the page number and the page count.
 */
#include "files/dlgAdvSelPageL.h"

#include "display/TarnCursors.h"
#include "display/raster/TarnLEADImage.h"
#include "platform/core/ScopeExit.h"
#include "ui/DialogDefaults.h"
#include "widgets/AlignLayout.h"
#include "widgets/FormPosSaver.h"
#include "widgets/TarnAdvGlowButton.h"
#include "widgets/TarnAdvGroupBox.h"
#include "widgets/TarnAdvSpinEdit.h"

#include <QLabel>

namespace tarn {

TdlgAdvSelPageL::TdlgAdvSelPageL(QWidget* parent) : TdlgAdvBasePanelNP(parent)
{
    ApplyDialogDefaults(*this, {"dlg_AdvSelPageL", "SelectPage", 384, 218, "", ""});
    PosSaver->DefaultWidth = 392;
    PosSaver->DefaultHeight = 248;

    TarnLEADImage1 = new TTarnLEADImage(pnlDlgMain);
    SetBorderWidthOf(pnlDlgMain, 8);
    SetAlign(TarnLEADImage1, alClient);
    Label1 = new QLabel("Page No:", pnlButtons);
    sePage = new TTarnAdvSpinEdit(pnlButtons);
    sePage->setRange(1, 9999);
    sePage->setValue(1);
    // Connected after the starting value is set, so building the dialog loads nothing.
    connect(sePage, &QSpinBox::valueChanged, this, [this] { Guarded([this] { sePageChange(); }); });
    AlignControls(this);
    pnlButtonsResize(pnlButtons);
    setTabOrder(btnCancel, sePage);
}

int TdlgAdvSelPageL::NumPages() const
{
    return sePage->maximum();
}

void TdlgAdvSelPageL::SetNumPages(int value)
{
    // Lowering the maximum below the current page pulls the value down with it, which runs a load:
    // page 5 with a new maximum of 3 becomes 3.
    sePage->setMaximum(value);
}

int TdlgAdvSelPageL::PageNo() const
{
    return sePage->value();
}

void TdlgAdvSelPageL::FormShow()
{
    TdlgAdvBasePanelNP::FormShow();
    fShownCursor.emplace(crDefault);
}

void TdlgAdvSelPageL::done(int result)
{
    TdlgAdvBasePanelNP::done(result);
    // While the dialog is still up after the base call, its cursor stays.
    if (!isVisible())
        fShownCursor.reset();
}

void TdlgAdvSelPageL::sePageChange()
{
    if (fBusy)
        return;
    fBusy = true;
    // Declared before the hourglass, so the flag clears after the cursor is given back, also when
    // the load throws.
    const TScopeExit idle([this]() noexcept { fBusy = false; });
    const TScopedScreenCursor hourglass(crHourGlass);
    // The image paints from its drawing bitmap, made from the page just loaded.
    if (TarnLEADImage1->Load(FileName, Bits, sePage->value(), NumPages()))
        TarnLEADImage1->UpdateDrawingBitmap();
    TarnLEADImage1->ForceRepaint();
}

// "Page No:" and the spin under Cancel.
void TdlgAdvSelPageL::pnlButtonsResize(TObject* sender)
{
    TdlgAdvBasePanelNP::pnlButtonsResize(sender);
    if (sePage == nullptr)
        return;
    Label1->move(btnCancel->x(), btnCancel->y() + btnCancel->height() + 16);
    sePage->setGeometry(btnCancel->x(), Label1->y() + Label1->sizeHint().height() + 4,
                        btnCancel->width(), sePage->sizeHint().height());
}

} // namespace tarn
