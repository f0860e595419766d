/*
 * Collects a length and returns it in feet or metres, keeping what the user typed apart from what
 * the dialog wrote. DistanceChange remembers the typed whole part, FractionChange marks the
 * fraction as used, and ShowWholeAndFraction writes their sum into the same edit under a flag that
 * stops it from being taken for typing. Distance adds up the remembered parts once a fraction is
 * in use and reads the edit's text otherwise. Units and the millimetre option must be set before
 * showing, because FormShow picks the visible controls from them.
 */
#include "takeoff/dlgAdvScaleDist.h"

#include "Components/oem/TarnNumbers.h"
#include "platform/qt/QtConvert.h"
#include "takeoff/FractionFields.h"
#include "ui/DialogControls.h"
#include "ui/DialogDefaults.h"
#include "ui/TarnAdvFloatEdit.h"
#include "widgets/TarnAdvGlowButton.h"
#include "widgets/TarnAdvGroupBox.h"
#include "widgets/TarnAdvLabel.h"
#include "widgets/TarnAdvOfficeRadioGroup.h"
#include "widgets/UiExceptions.h"

#include <QScopedValueRollback>
#include <cmath>

namespace tarn {

namespace {

constexpr int kScaleDistWidth = 372;
constexpr int kScaleDistHeight = 266;

} // namespace

TdlgAdvScaleDist::TdlgAdvScaleDist(QWidget* parent) : TdlgAdvBasePanelNP(parent)
{
    ApplyDialogDefaults(*this,
                        {"dlgAdvScaleDist", "Scale Distance", kScaleDistWidth, kScaleDistHeight,
                         "Scale Distance Dialog", "software\\quorvan\\DorvanaXL\\scale distance"});

    lblInstruction = NewWrappedText({}, pnlDlgMain, {16, 16, 252, 34});
    edDistance = NewFloatEdit(pnlDlgMain, 4, 0, {16, 56, 140, 22});
    edDistance->MinValue = MinDistance;
    edDistance->MaxValue = MaxDistance;
    edDistance->MinMaxEnable = true;

    rgUnits = new TTarnAdvOfficeRadioGroup(pnlDlgMain);
    rgUnits->SetCaption("Units");
    rgUnits->SetItems({"meters", "millimeters"});
    rgUnits->SetColumns(2);
    rgUnits->SetItemIndex(0);
    rgUnits->setGeometry(16, 92, 252, 48);
    // Takes the same place as the fraction box; both stay hidden until FormShow shows the one the
    // units call for, if any.
    rgUnits->hide();

    gbFraction = new TTarnAdvGroupBox(pnlDlgMain);
    gbFraction->SetCaption("Fraction Calculator");
    gbFraction->setGeometry(16, 92, 252, 56);
    edNumerator = NewFloatEdit(gbFraction, 0, 0, {14, 24, 70, 22});
    NewDialogLabel("/", gbFraction, {88, 24, 16, 22}, Qt::AlignCenter);
    edDenominator = NewFloatEdit(gbFraction, 0, 12, {108, 24, 70, 22});
    gbFraction->hide();

    setTabOrder(edDistance, edNumerator);
    setTabOrder(edNumerator, edDenominator);
    setTabOrder(edDenominator, btnOK);
    connect(edDistance, &QLineEdit::textChanged, this,
            [this] { Guarded([&] { DistanceChange(); }); });
    // A whole part typed after the fraction takes the fraction once the person leaves it.
    connect(edDistance, &QLineEdit::editingFinished, this,
            [this] { Guarded([&] { ShowWholeAndFraction(); }); });
    connect(edNumerator, &QLineEdit::textChanged, this,
            [this] { Guarded([&] { FractionChange(); }); });
    connect(edDenominator, &QLineEdit::textChanged, this,
            [this] { Guarded([&] { FractionChange(); }); });
}

std::string TdlgAdvScaleDist::Instruction() const
{
    return lblInstruction->text().toStdString();
}

void TdlgAdvScaleDist::SetInstruction(const std::string& text)
{
    lblInstruction->setText(ToQString(text));
}

double TdlgAdvScaleDist::Distance() const
{
    double value = 0;
    // Summed from the fields rather than read from the edit, which is made with 4 decimals: 10 and
    // 1/3 counts as the full sum, not as 10.3333.
    if (FractionApplies()) {
        const std::optional<double> fraction = FractionValue(*edNumerator, *edDenominator);
        if (!fraction)
            throw EFractionError();
        if (!fTypedWhole)
            throw EConvertError("'" + edDistance->text().toStdString() +
                                "' is not a valid floating point value");
        value = *fTypedWhole + *fraction;
    } else if (!edDistance->TryFloatValue(value))
        throw EConvertError("'" + edDistance->text().toStdString() +
                            "' is not a valid floating point value");
    // The negated test also refuses NaN, for which both comparisons are false. The limits apply to
    // the number as entered, before millimetres are converted.
    if (!(value >= MinDistance && value <= MaxDistance))
        throw EConvertError("'" + edDistance->text().toStdString() +
                            "' is not a distance from 1E-10 to 1000000000");
    if (fUnits == 2 && FAllowMillimeters && rgUnits->ItemIndex() == 1)
        return value / 1000;
    return value;
}

void TdlgAdvScaleDist::FormShow()
{
    TdlgAdvBasePanelNP::FormShow();
    gbFraction->setVisible(fUnits == 1 || fUnits == 3);
    rgUnits->setVisible(fUnits == 2 && FAllowMillimeters);
    // Replaces an instruction set earlier for units 1 to 3; with other units the caller's text
    // stays.
    if (fUnits == 1 || fUnits == 3)
        SetInstruction("Enter the distance in feet.");
    else if (fUnits == 2)
        SetInstruction(FAllowMillimeters ? "Enter the distance in meters or millimeters."
                                         : "Enter the distance in meters.");
}

bool TdlgAdvScaleDist::FractionApplies() const
{
    // Nothing in the class clears fFractionUsed, so after the first change the fraction fields
    // stay in force.
    return (fUnits == 1 || fUnits == 3) && fFractionUsed;
}

void TdlgAdvScaleDist::DistanceChange()
{
    // Without this, 10 and 18/12 would write 11.5, which would be taken for a typed 11, and the
    // next key in the fraction would add to 11 instead of 10.
    if (fShowingFraction)
        return;
    double typed = 0;
    // An empty text counts as 0, so a lone 6/12 gives 0.5. A typed decimal part is dropped because
    // the fraction takes its place: 10.25 keeps 10.
    if (edDistance->text().trimmed().isEmpty())
        fTypedWhole = 0.0;
    else if (edDistance->TryFloatValue(typed))
        fTypedWhole = std::trunc(typed);
    else
        fTypedWhole.reset();
}

// With the default denominator 12 the numerator counts inches: 10 ft and 6/12 give 10.5. Each
// key starts again from the typed whole part, so a fraction typed on the way (13/1 on the way
// to 13/16) leaves nothing behind.
void TdlgAdvScaleDist::FractionChange()
{
    fFractionUsed = true;
    ShowWholeAndFraction();
}

void TdlgAdvScaleDist::ShowWholeAndFraction()
{
    const std::optional<double> fraction = FractionValue(*edNumerator, *edDenominator);
    // A half-typed field leaves the edit as it was; Distance reports the problem when the value is
    // asked for.
    if (!FractionApplies() || !fraction || !fTypedWhole)
        return;
    // textChanged fires while the edit is being written, so the flag has to be up before the call;
    // the rollback restores it even if the call throws.
    const QScopedValueRollback showing(fShowingFraction, true);
    edDistance->SetFloatValue(*fTypedWhole + *fraction);
}

} // namespace tarn
