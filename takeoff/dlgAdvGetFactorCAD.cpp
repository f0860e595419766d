/*
 * Lets the user enter a factor in one calculator edit and hands that value back as it is, with no
 * distances, unit conversion or check of its own.
 */
#include "takeoff/dlgAdvGetFactorCAD.h"

#include "ui/DialogControls.h"
#include "ui/DialogDefaults.h"
#include "takeoff/TarnAdvCalcEdit.h"
#include "widgets/TarnAdvGlowButton.h"
#include "widgets/TarnAdvGroupBox.h"
#include "widgets/TarnAdvLabel.h"

namespace tarn {

namespace {

constexpr int kGetFactorCadWidth = 327;
constexpr int kGetFactorCadHeight = 171;

} // namespace

TdlgAdvGetFactorCAD::TdlgAdvGetFactorCAD(QWidget* parent) : TdlgAdvBaseNP(parent)
{
    ApplyDialogDefaults(*this, {"dlgAdvGetFactorCAD", "Enter Scale Factor", kGetFactorCadWidth,
                                kGetFactorCadHeight, "CAD Scale Factor Dialog",
                                "software\\quorvan\\DorvanaXL\\get cad factor"});

    gbFactor = new TTarnAdvGroupBox(pnlDlgMain);
    gbFactor->setGeometry(12, 45, 216, 80);
    NewDialogLabel("Factor:", gbFactor, {14, 29, 50, 22});
    // Precision 0: the value is written as it is, in the general format.
    edFactor = new TTarnAdvCalcEdit(gbFactor);
    edFactor->SetPrecision(0);
    // Written as text, since the general format would show a plain 0 without the four decimals.
    edFactor->setText("0.0000");
    edFactor->setGeometry(68, 29, 132, 22);

    btnOK->move(kGetFactorCadWidth - 84, 45);
    btnCancel->move(kGetFactorCadWidth - 84, 92);
    setTabOrder(edFactor, btnOK);
    setTabOrder(btnOK, btnCancel);
}

double TdlgAdvGetFactorCAD::Factor() const
{
    // The edit is the sole store of the factor, so an edit left as it starts gives 0.
    return edFactor->FloatValue();
}

} // namespace tarn
