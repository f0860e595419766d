/*
 * Moves the OK and Cancel buttons made by the base constructor onto a separate docked panel and
 * positions them there. The constructor docks the panel, re-adds the main panel after it and runs
 * this level's FormCreate, which hooks the panel's resize callback.
 */
#include "widgets/dlgAdvBasePanelNP.h"

#include "widgets/AdvPanel.h"
#include "widgets/AlignLayout.h"
#include "widgets/FormPosSaver.h"
#include "widgets/TarnAdvGlowButton.h"
#include "widgets/TarnAdvGroupBox.h"

namespace tarn {

TdlgAdvBasePanelNP::TdlgAdvBasePanelNP(QWidget* parent) : TdlgAdvBaseNP(parent)
{
    resize(275, 202);
    PosSaver->DefaultWidth = 275;
    PosSaver->DefaultHeight = 202;
    pnlButtons = new TTarnAdvGroupBox(pnlDialog);
    pnlButtons->SetBorder(false);
    pnlButtons->resize(88, pnlButtons->height());
    SetAlign(pnlButtons, alRight);
    // The main panel fills what the button panel leaves; it was aligned first, so align it
    // again after the button panel.
    pnlDlgMain->setParent(nullptr);
    pnlDlgMain->setParent(pnlDialog);
    // setParent hides a widget, so it must be shown again; the same holds for the buttons in
    // FormCreate.
    pnlDlgMain->show();
    AlignControls(this);
    FormCreate();
}

void TdlgAdvBasePanelNP::FormCreate()
{
    btnOK->setParent(pnlButtons);
    btnCancel->setParent(pnlButtons);
    btnOK->show();
    btnCancel->show();
    pnlButtons->OnResize = [this](TObject* sender) { pnlButtonsResize(sender); };
    pnlButtonsResize(pnlButtons);
    setTabOrder(btnOK, btnCancel);
}

void TdlgAdvBasePanelNP::AlignButtonPanelBottom(int height)
{
    pnlButtons->resize(pnlButtons->width(), height);
    SetAlign(pnlButtons, alBottom);
    AlignControls(this);
    pnlButtonsResize(pnlButtons);
}

void TdlgAdvBasePanelNP::pnlButtonsResize(TObject*)
{
    const QRect client = pnlButtons->contentsRect();
    if (GetAlign(pnlButtons) == alBottom) {
        const int top = client.top() + (client.height() - btnCancel->height()) / 2;
        const int cancelLeft = client.width() - btnCancel->width() - 8;
        btnCancel->move(cancelLeft, top);
        btnOK->move(cancelLeft - btnCancel->width() - 8,
                    client.top() + (client.height() - btnOK->height()) / 2);
    } else {
        // With 88 pixels of client width and buttons of 72 by 33, left is (88 - 72) ÷ 2 = 8, OK
        // starts at 8 and Cancel at 8 + 33 + 8 = 49.
        const int left = (client.width() - btnOK->width()) / 2;
        btnOK->move(left, 8);
        btnCancel->move(left, btnOK->y() + btnOK->height() + 8);
    }
}

} // namespace tarn
