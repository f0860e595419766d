/*
 * Asks a yes or no question and carries two further choices in its check boxes, which are their
 * sole storage: the getters and setters work on the boxes directly. Whether the second box can be
 * used follows from the first, and UpdateAlwaysSave brings this up to date when the dialog is
 * shown and on each click of the first box.
 */
#include "takeoff/dlgAdvSaveDrawing.h"

#include "Components/oem/TarnNumbers.h"
#include "ui/DialogControls.h"
#include "ui/DialogDefaults.h"
#include "widgets/HelpGlyph.h"
#include "widgets/ScreenInfo.h"
#include "widgets/TarnAdvGlowButton.h"
#include "widgets/TarnAdvGroupBox.h"
#include "widgets/TarnAdvLabel.h"
#include "widgets/TarnAdvOfficeCheckBox.h"

#include <QLabel>
#include <QStyle>

namespace tarn {

namespace {

constexpr int kSaveDrawingWidth = 431;
constexpr int kSaveDrawingHeight = 207;
constexpr int kSaveDrawingButtonPanel = 49;

} // namespace

Tdlg_AdvSaveDrawing::Tdlg_AdvSaveDrawing(QWidget* parent) : TdlgAdvBasePanelNP(parent)
{
    ApplyDialogDefaults(*this, {"dlg_AdvSaveDrawing", "Save Drawing Changes", kSaveDrawingWidth,
                                kSaveDrawingHeight, "Save Changed Drawing Dialog",
                                "software\\quorvan\\DorvanaXL\\save changed drawing dialog"});

    btnOK->setText("&Yes");
    btnCancel->setText("&No");
    btnHelp = new TTarnAdvGlowButton("Help", pnlButtons);
    btnHelp->resize(btnOK->size());
    btnHelp->setIcon(HelpGlyph());
    btnHelp->setIconSize(btnOK->iconSize());
    AlignButtonPanelBottom(kSaveDrawingButtonPanel);

    // The icon is 32 pixels at 96 pixels per inch and grows with the screen: 48 at 144.
    const int glyph = MulDiv(32, ScreenMetrics().PixelsPerInch, 96);
    imgQuestion = new QLabel(pnlDlgMain);
    imgQuestion->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(glyph));
    imgQuestion->setGeometry(16, 16, glyph, glyph);
    lblMessage = NewWrappedText("You have rotated or resized the drawing. Would you like to "
                                "save the changes? Saving the changes  makes opening the file "
                                "faster. Press Yes to save the file, No to skip saving the file.",
                                pnlDlgMain, {64, 16, kSaveDrawingWidth - 64 - 16, 64});
    cbDoNotShow = new TTarnAdvOfficeCheckBox("Do not show this dialog again.", pnlDlgMain);
    cbDoNotShow->setGeometry(64, 92, kSaveDrawingWidth - 64 - 16, 20);
    cbAlwaysSave = new TTarnAdvOfficeCheckBox("Always save changed drawings.", pnlDlgMain);
    cbAlwaysSave->setGeometry(64, 118, kSaveDrawingWidth - 64 - 16, 20);

    setTabOrder(btnOK, btnCancel);
    setTabOrder(btnCancel, cbDoNotShow);
    setTabOrder(cbDoNotShow, cbAlwaysSave);
    setTabOrder(cbAlwaysSave, btnHelp);
    // The clicked signal comes from the user, not from setChecked, so SetShowAgain does not reach
    // this handler; FormShow makes up for that.
    connect(cbDoNotShow, &QCheckBox::clicked, this,
            [this] { Guarded([&] { UpdateAlwaysSave(); }); });
    connect(btnHelp, &QPushButton::clicked, this,
            [this] { Guarded([&] { FormHelp(HelpContext); }); });
    // Places the buttons now that all three exist, without waiting for a resize.
    pnlButtonsResize(pnlButtons);
}

bool Tdlg_AdvSaveDrawing::ShowAgain() const
{
    return !cbDoNotShow->isChecked();
}

void Tdlg_AdvSaveDrawing::SetShowAgain(bool value)
{
    // The box states the opposite of the property: showing again means unticked.
    cbDoNotShow->setChecked(!value);
}

bool Tdlg_AdvSaveDrawing::AlwaysSave() const
{
    return cbAlwaysSave->isChecked();
}

void Tdlg_AdvSaveDrawing::SetAlwaysSave(bool value)
{
    cbAlwaysSave->setChecked(value);
}

void Tdlg_AdvSaveDrawing::FormShow()
{
    TdlgAdvBasePanelNP::FormShow();
    // Brings the second box in line with whatever SetShowAgain left in the first.
    UpdateAlwaysSave();
}

void Tdlg_AdvSaveDrawing::UpdateAlwaysSave()
{
    // Just the enabled state changes; the tick stays as it is.
    cbAlwaysSave->setEnabled(cbDoNotShow->isChecked());
}

// Yes and No sit 8 pixels from the top of the bottom panel, Help at its left end.
void Tdlg_AdvSaveDrawing::pnlButtonsResize(TObject* sender)
{
    // The base runs first; the lines below keep the x positions it leaves for Yes and No and
    // replace y.
    TdlgAdvBasePanelNP::pnlButtonsResize(sender);
    btnOK->move(btnOK->x(), 8);
    btnCancel->move(btnCancel->x(), 8);
    // btnHelp is null until the constructor has made it, so a resize of the panel before then
    // passes it over.
    if (btnHelp != nullptr)
        btnHelp->move(8, 8);
}

} // namespace tarn
