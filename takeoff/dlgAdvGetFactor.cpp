/*
 * Works out a scale factor from typed numbers, passing values one way through the edits' text
 * signals. The fraction fields rewrite the drawing distance, the two distances rewrite the factor
 * edit, and Factor reads that edit alone, so the last writer wins, be it a distance, SetUnits or
 * the user. Text that cannot be used yet changes nothing further along. SetUnits overwrites the
 * factor, so it belongs before the user starts typing.
 */
#include "takeoff/dlgAdvGetFactor.h"

#include "takeoff/FractionFields.h"
#include "takeoff/TarnAdvCalcEdit.h"
#include "ui/DialogControls.h"
#include "ui/DialogDefaults.h"
#include "widgets/TarnAdvGlowButton.h"
#include "widgets/TarnAdvGroupBox.h"
#include "widgets/TarnAdvLabel.h"

namespace tarn {

namespace {

constexpr int kGetFactorWidth = 404;
constexpr int kGetFactorHeight = 263;

// Distances are edited with 2 decimals, starting at 1.
TTarnAdvFloatEdit* NewDistanceEdit(QWidget* parent, const QRect& bounds)
{
    return NewFloatEdit(parent, 2, 1, bounds);
}

} // namespace

TdlgAdvGetFactor::TdlgAdvGetFactor(QWidget* parent) : TdlgAdvBaseNP(parent)
{
    ApplyDialogDefaults(*this,
                        {"dlgAdvGetFactor", "Enter Scale Factor", kGetFactorWidth, kGetFactorHeight,
                         "Scale Factor Dialog", "software\\quorvan\\DorvanaXL\\get factor"});

    gbScaleInfo = new TTarnAdvGroupBox(pnlDlgMain);
    gbScaleInfo->SetCaption("Enter the Scale Information:");
    gbScaleInfo->setGeometry(12, 12, 292, 148);
    edDrawingDistance = NewDistanceEdit(gbScaleInfo, {16, 38, 80, 22});
    lblDrawingUnit = NewDialogLabel("in", gbScaleInfo, {102, 38, 24, 22});
    NewDialogLabel("=", gbScaleInfo, {130, 38, 16, 22}, Qt::AlignCenter);
    edRealDistance = NewDistanceEdit(gbScaleInfo, {152, 38, 80, 22});
    lblRealUnit = NewDialogLabel("ft", gbScaleInfo, {238, 38, 24, 22});
    edNumerator = NewDistanceEdit(gbScaleInfo, {16, 100, 80, 22});
    NewDialogLabel("/", gbScaleInfo, {102, 100, 16, 22}, Qt::AlignCenter);
    edDenominator = NewDistanceEdit(gbScaleInfo, {124, 100, 80, 22});

    gbFactor = new TTarnAdvGroupBox(pnlDlgMain);
    gbFactor->setGeometry(12, 172, 292, 72);
    NewDialogLabel("Factor:", gbFactor, {16, 25, 56, 22});
    edFactor = new TTarnAdvCalcEdit(gbFactor);
    edFactor->SetPrecision(4);
    edFactor->SetFloatValue(0);
    edFactor->setGeometry(80, 25, 124, 22);

    btnOK->move(kGetFactorWidth - 84, 12);
    btnCancel->move(kGetFactorWidth - 84, 51);
    setTabOrder(edDrawingDistance, edRealDistance);
    setTabOrder(edRealDistance, edNumerator);
    setTabOrder(edNumerator, edDenominator);
    setTabOrder(edDenominator, edFactor);
    setTabOrder(edFactor, btnOK);
    setTabOrder(btnOK, btnCancel);

    // Connected after the edits have their starting values, so building the dialog computes
    // nothing and the factor stays 0 until SetUnits or an edit sets it.
    connect(edDrawingDistance, &QLineEdit::textChanged, this,
            [this] { Guarded([&] { DistanceChange(); }); });
    connect(edRealDistance, &QLineEdit::textChanged, this,
            [this] { Guarded([&] { DistanceChange(); }); });
    connect(edNumerator, &QLineEdit::textChanged, this,
            [this] { Guarded([&] { FractionChange(); }); });
    connect(edDenominator, &QLineEdit::textChanged, this,
            [this] { Guarded([&] { FractionChange(); }); });
}

void TdlgAdvGetFactor::SetUnits(int units)
{
    fUnits = units;
    const bool metric = units == 2;
    lblDrawingUnit->setText(metric ? "cm" : "in");
    lblRealUnit->setText(metric ? "m" : "ft");
    // This is the factor for the starting distances of 1 and 1: 1 m over 1 cm is 100, 1 ft over 1
    // in is 12. The distance edits are not read here.
    edFactor->SetFloatValue(metric ? 100 : 12);
}

double TdlgAdvGetFactor::Factor() const
{
    return edFactor->FloatValue();
}

// A drawing distance of 0 (or a text that is no number yet) leaves the factor as it is.
void TdlgAdvGetFactor::DistanceChange()
{
    double drawing = 0;
    double real = 0;
    if (!edDrawingDistance->TryFloatValue(drawing) || !edRealDistance->TryFloatValue(real) ||
        drawing == 0)
        return;
    // The real distance is first brought to the drawing's unit: with units 2, 5 m drawn as 2 cm is
    // 5 × 100 / 2 = 250.
    edFactor->SetFloatValue(real * (fUnits == 2 ? 100 : 12) / drawing);
}

bool TdlgAdvGetFactor::FractionValid() const
{
    // The same test as in FractionChange, so what is refused here is what left the drawing
    // distance untouched.
    return FractionValue(*edNumerator, *edDenominator).has_value();
}

void TdlgAdvGetFactor::FractionChange()
{
    const std::optional<double> fraction = FractionValue(*edNumerator, *edDenominator);
    if (!fraction)
        return;
    edDrawingDistance->SetFloatValue(*fraction);
    // Called directly as well, because textChanged stays silent when the new text equals the old
    // one. A second run reads the same fields and gives the same factor.
    DistanceChange();
}

} // namespace tarn
