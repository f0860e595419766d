/*
 * Shows the print options and keeps their values in the controls themselves, so each property is a
 * thin read or write of one control. Choices from a list are passed as row numbers, which ties the
 * order of the items to the stored values. The constructor sets starting values, which the owner's
 * setters replace before the dialog runs. Widths follow the main area through pnlDlgMainResize,
 * while the positions are fixed.
 */
#include "ui/dlgAdvPrintOptions.h"

#include "ui/DialogParts.h"
#include "widgets/AlignLayout.h"
#include "widgets/FormPosSaver.h"
#include "widgets/TarnAdvComboBox.h"
#include "widgets/TarnAdvEdit.h"
#include "widgets/TarnAdvGlowButton.h"
#include "widgets/TarnAdvGroupBox.h"
#include "widgets/TarnAdvOfficeCheckBox.h"
#include "widgets/TarnAdvOfficeRadioGroup.h"
#include "widgets/TarnAdvUpDown.h"

#include <QLabel>
#include <algorithm>

namespace tarn {

namespace {

constexpr int kGroupLeft = 12;
constexpr int kFieldLeft = 124;

} // namespace

TdlgAdvPrintOptions::TdlgAdvPrintOptions(QWidget* parent) : TdlgAdvBasePanelNP(parent)
{
    setWindowTitle("Print Options");
    HelpContext = 5780;
    resize(330, 203);
    setMinimumSize(338, 234);
    PosSaver->DefaultWidth = 338;
    PosSaver->DefaultHeight = 234;
    SetINISection("Print Options");
    SetUseINI(true);

    lblDecimalPlaces = MakeFormLabel("Decimal Places:", pnlDlgMain, kGroupLeft, 14);
    edtDecimalPlaces = new TTarnAdvEdit(pnlDlgMain);
    edtDecimalPlaces->EditType = etNumeric;
    // The limits 1 to 4 stand here, in the up-down and in SetDecimalPlaces; they have to change
    // together.
    edtDecimalPlaces->MinValue = 1;
    edtDecimalPlaces->MaxValue = 4;
    edtDecimalPlaces->MinMaxEnable = true;
    edtDecimalPlaces->setGeometry(kFieldLeft, 10, 40, 22);
    udDecimalPlaces = new TTarnAdvUpDown(pnlDlgMain);
    udDecimalPlaces->Min = 1;
    udDecimalPlaces->Max = 4;
    udDecimalPlaces->setProperty("helpContext", 1080);
    udDecimalPlaces->setGeometry(kFieldLeft + 40, 10, 17, 22);
    // The range is set before this link and the position, so the starting value 2 already falls
    // within its limits. DecimalPlaces later reads the up-down, not the edit.
    udDecimalPlaces->SetAssociate(edtDecimalPlaces);
    udDecimalPlaces->SetPosition(2);

    lblDecimalSeparator = MakeFormLabel("Decimal Separator:", pnlDlgMain, kGroupLeft, 44);
    cmbDecimalSeparator = new TTarnAdvComboBox(pnlDlgMain);
    // The row number is the separator mode that DecimalSeparator returns, so new entries belong at
    // the end, and SetDecimalSeparator's upper limit of 2 has to grow with them.
    cmbDecimalSeparator->addItems({"Default", ".", ","});
    cmbDecimalSeparator->setGeometry(kFieldLeft, 40, 90, 22);
    cmbDecimalSeparator->setCurrentIndex(0);
    cmbDecimalSeparator->SetLabel(lblDecimalSeparator);

    cbCompressPDF = new TTarnAdvOfficeCheckBox("Compress PDF Files", pnlDlgMain);
    cbCompressPDF->setProperty("helpContext", 2140);
    cbCompressPDF->move(kGroupLeft, 70);
    cbPrintStyle2nd = new TTarnAdvOfficeCheckBox("Print Style Legend on 2nd Page", pnlDlgMain);
    cbPrintStyle2nd->setProperty("helpContext", 2140);
    cbPrintStyle2nd->move(kGroupLeft, 94);

    rgStyleLegendLocation = new TTarnAdvOfficeRadioGroup(pnlDlgMain);
    rgStyleLegendLocation->SetCaption("Style Legend Location");
    rgStyleLegendLocation->SetColumns(2);
    // The row number is the stored location, so reordering these captions would change the meaning
    // of saved values.
    rgStyleLegendLocation->SetItems({"Upper Left", "Lower Left", "Upper Right", "Lower Right"});
    rgStyleLegendLocation->SetItemIndex(0);
    rgStyleLegendLocation->move(kGroupLeft, 122);

    // Each call puts its second control right after its first, so the chain is built from front to
    // back, starting with the buttons.
    setTabOrder(btnOK, btnCancel);
    setTabOrder(btnCancel, edtDecimalPlaces);
    setTabOrder(edtDecimalPlaces, cmbDecimalSeparator);
    setTabOrder(cmbDecimalSeparator, cbCompressPDF);
    setTabOrder(cbCompressPDF, cbPrintStyle2nd);
    setTabOrder(cbPrintStyle2nd, rgStyleLegendLocation);
    // Hooked up only now because the handler uses the legend group and both check boxes without
    // testing that they exist.
    pnlDlgMain->OnResize = [this](TObject*) { pnlDlgMainResize(); };
    AlignControls(this);
    pnlButtonsResize(pnlButtons);
    // Gives the three controls their widths without waiting for a first resize.
    pnlDlgMainResize();
}

void TdlgAdvPrintOptions::pnlDlgMainResize()
{
    // Leaves 12 pixels on both sides: an area 330 wide gives 306. An area narrower than 24 gives 0
    // instead of a negative width.
    const int width = std::max(0, pnlDlgMain->contentsRect().width() - 2 * kGroupLeft);
    rgStyleLegendLocation->resize(width, 72);
    cbCompressPDF->resize(width, 20);
    cbPrintStyle2nd->resize(width, 20);
}

int TdlgAdvPrintOptions::DecimalPlaces() const
{
    return udDecimalPlaces->Position();
}

void TdlgAdvPrintOptions::SetDecimalPlaces(int value)
{
    // Values outside the range go to the nearer limit: 0 becomes 1 and 9 becomes 4.
    udDecimalPlaces->SetPosition(std::clamp(value, 1, 4));
}

int TdlgAdvPrintOptions::DecimalSeparator() const
{
    return cmbDecimalSeparator->currentIndex();
}

void TdlgAdvPrintOptions::SetDecimalSeparator(int value)
{
    // Unlike the decimal places, a value outside 0 to 2 is not moved to the nearest one but falls
    // back to "Default".
    cmbDecimalSeparator->setCurrentIndex(value >= 0 && value <= 2 ? value : 0);
}

bool TdlgAdvPrintOptions::CompressPDF() const
{
    return cbCompressPDF->isChecked();
}

void TdlgAdvPrintOptions::SetCompressPDF(bool value)
{
    cbCompressPDF->setChecked(value);
}

bool TdlgAdvPrintOptions::PrintStyle_2nd() const
{
    return cbPrintStyle2nd->isChecked();
}

void TdlgAdvPrintOptions::SetPrintStyle_2nd(bool value)
{
    cbPrintStyle2nd->setChecked(value);
}

int TdlgAdvPrintOptions::StyleLegendLocation() const
{
    return rgStyleLegendLocation->ItemIndex();
}

void TdlgAdvPrintOptions::SetStyleLegendLocation(int value)
{
    rgStyleLegendLocation->SetItemIndex(value);
}

} // namespace tarn
