/*
 * Scales a CAD drawing by its drawing unit: the list, the host's measurement and the manual dialog
 * all end in fFactor, the internal factor, and fScale, the unit's name. Callers deal in takeoff
 * factors, which GetFactor and SetAutoScaleFactor convert, while ApplyFactor and the code behind
 * it work with the internal one. GuessCadDrawingUnit runs after a measurement, a typed factor or
 * the second phase and may snap fFactor to an exact unit. The list must be filled for the current
 * units before a name is selected or read back from it.
 */
#include "takeoff/dlgAdvScale_cad.h"

#include "Components/oem/TarnNumbers.h"
#include "takeoff/TarnScaleListBox.h"
#include "widgets/TarnAdvLabel.h"
#include "widgets/TarnAdvOfficeCheckBox.h"
#include "widgets/TarnAdvOfficeRadioButton.h"
#include "widgets/TarnAdvOfficeRadioGroup.h"

#include <cmath>

namespace tarn {

namespace {

constexpr double kCadTakeoffPerInternal = 1200;
constexpr double kCadInch = 1.0 / 12;

// Within 2 % of one unit.
bool NearOneUnit(double f)
{
    // Both ends count: 0.98 and 1.02 pass, 1.03 does not. For smaller units the caller scales
    // first, so 0.00101 metre is tested as 1.01 millimetres.
    return f >= 0.98 && f <= 1.02;
}

// The list's unit whose length is the internal factor, else "unknown". The tolerance covers
// the two feet-per-metre constants a metric factor passes through, nothing more.
std::string CadUnitNamed(int units, double f)
{
    // The tolerance is relative to the unit, so a millimeter is matched as strictly as a meter.
    const auto same = [f](double unit) { return std::fabs(f - unit) <= unit * 1e-5; };
    if (units == 2)
        return same(0.001) ? "millimeter" : same(1) ? "meter" : "unknown";
    return same(kCadInch) ? "inch" : same(1) ? "foot" : "unknown";
}

} // namespace

std::string TdlgAdvScale_cad::FactorName(int units, double takeoffFactor)
{
    // Undoes GetFactor: metric 3936.9996 / 3.280833 gives 1200, and 1200 / 1200 gives 1, a meter.
    // In units 1, 100 / 1200 gives 1/12, an inch.
    const double factor = units == 2 ? takeoffFactor / FeetPerMetre : takeoffFactor;
    return CadUnitNamed(units, factor / kCadTakeoffPerInternal);
}

TdlgAdvScale_cad::TdlgAdvScale_cad(QWidget* parent) : TdlgAdvScale_base(parent)
{
    setObjectName("dlgAdvScale_cad");
    rgElevation = new TTarnAdvOfficeRadioGroup(gbSelect);
    rgElevation->SetCaption("Elevation Units");
    rgElevation->SetItems({"Feet", "Drawing Units"});
    rgElevation->SetItemIndex(0);
    rgElevation->setGeometry(154, 20, 156, 62);
    rgElevation->hide();
    cbDisplayFeet = new TTarnAdvOfficeCheckBox("Display Feet", gbSelect);
    cbDisplayFeet->setGeometry(154, 88, 156, 20);
    cbDisplayFeet->hide();
    rbArchitectural->hide();
    rbEngineering->hide();
    // Virtual calls made while the base is being constructed do not reach this class, so the CAD
    // captions are set here.
    UpdateScaleCaption();
}

double TdlgAdvScale_cad::GetFactor() const
{
    // An inch gives 1/12 × 1200 = 100; a millimeter gives 0.001 × 1200 × 3.280833, about 3.937.
    const double factor = fFactor * kCadTakeoffPerInternal;
    return fUnits == 2 ? factor * FeetPerMetre : factor;
}

// Dividing by the same feet per metre that GetFactor multiplies by hands an unchanged metric
// factor back unchanged.
void TdlgAdvScale_cad::SetAutoScaleFactor(double value)
{
    if (fUnits == 2)
        ApplyFactor(value / FeetPerMetre, true);
    else
        ApplyFactor(value, false);
}

void TdlgAdvScale_cad::SetFactor(double value)
{
    SetAutoScaleFactor(value);
}

void TdlgAdvScale_cad::FillScaleList(bool withNonstandard)
{
    QStringList items =
        fUnits == 2 ? QStringList{"millimeter", "meter"} : QStringList{"inch", "foot"};
    if (withNonstandard)
        items << "unknown";
    lbScale->SetItems(items);
    int index = lbScale->IndexOf(QString::fromStdString(fScale));
    // A name the list does not hold selects "unknown", or the first unit when that entry is left
    // out; fScale itself is not changed.
    if (index < 0)
        index = withNonstandard ? lbScale->count() - 1 : 0;
    lbScale->SetItemIndex(index);
}

void TdlgAdvScale_cad::SetScale(const std::string& name)
{
    if (name != fScale || fScale.empty())
        fScale = !name.empty() ? name : fUnits == 2 ? "meter" : "foot";
    FillScaleList(true);
}

void TdlgAdvScale_cad::SetUnits(int units)
{
    const int valid = units >= 1 && units <= 3 ? units : 1;
    // Comes before FillScaleList, which chooses the unit names by fUnits.
    TdlgAdvScale_base::SetUnits(valid);
    rbArchitectural->hide();
    rbEngineering->hide();
    FillScaleList(true);
    // The group offers only English and Metric, so units 1 and 3 share item 0.
    rgUnits->SetItemIndex(valid == 2 ? 1 : 0);
    SetElevationItem(valid == 2 ? "Meters" : "Feet");
}

void TdlgAdvScale_cad::ApplyFactor(double value, bool showInverse)
{
    const double internal = value / kCadTakeoffPerInternal;
    if (internal != fFactor || fFactor == 0) {
        // A factor of 0 stands for "take the unit selected in the list": with "inch" selected
        // SelectUnit sets 1/12. Without a selection the factor becomes 1, so it does not stay 0.
        if (internal != 0)
            fFactor = internal;
        else if (lbScale->ItemIndex() < 0)
            fFactor = 1;
        else
            SelectUnit();
    }
    // As in the preset dialog: the caller's name stays while the dialog is loaded, a factor
    // given once it shows names its own unit.
    if (isVisible() && internal != 0) {
        fScale = CadUnitNamed(fUnits, fFactor);
        SelectListName(QString::fromStdString(fScale));
    }
    ShowInternalFactor(showInverse);
}

void TdlgAdvScale_cad::ShowInternalFactor(bool showInverse)
{
    // A metric factor can be shown as drawing units per metre: 0.001 for a millimeter shows as
    // 1000. The test for 0 keeps the division defined.
    if (fUnits == 2 && showInverse) {
        if (fFactor == 0)
            lblFactor->setText("Unknown");
        else
            ShowFactor(1 / fFactor, 8, 4);
        return;
    }
    ShowFactor(fFactor, 8, 4);
}

void TdlgAdvScale_cad::UnitsChanged()
{
    switch (fUnits) {
    case 2:
        fScale = "meter";
        fFactor = 1;
        SetElevationItem("Meters");
        break;
    case 3:
        fScale = "foot";
        fFactor = 1;
        SetElevationItem("Feet");
        break;
    default:
        fScale = "inch";
        fFactor = kCadInch;
        SetElevationItem("Feet");
        break;
    }
    // Needs the new fScale, since the list selects its entry by that name.
    FillScaleList(true);
    cbDisplayFeet->hide();
    if (OnChangeUnits)
        OnChangeUnits(this, fUnits);
    // Runs after the host's handler and reads the list again, so name, factor and label agree with
    // the selection whatever the handler did to them.
    SelectUnit();
}

void TdlgAdvScale_cad::UpdateScaleCaption()
{
    TdlgAdvScale_base::UpdateScaleCaption();
    SetScaleCaption("CAD Drawing Unit", "CAD Drawing Unit (Horizontal)",
                    "CAD Drawing Unit (Vertical)");
}

bool TdlgAdvScale_cad::StandardElevation() const
{
    // isHidden tells the group's own state, not the dialog's, so the choice can still be read
    // after the dialog has closed.
    return rgElevation->isHidden() || rgElevation->ItemIndex() != 1;
}

void TdlgAdvScale_cad::SetStandardElevation(bool value)
{
    rgElevation->SetItemIndex(value ? 0 : 1);
}

void TdlgAdvScale_cad::SetAllowDisplayFeet(bool value)
{
    fAllowDisplayFeet = value;
    cbDisplayFeet->hide();
}

void TdlgAdvScale_cad::SetDisplayFeet(bool value)
{
    cbDisplayFeet->setChecked(value);
}

void TdlgAdvScale_cad::SetElevationItem(const QString& name)
{
    // Read before the items are replaced and set again afterwards, so renaming the first item does
    // not alter the user's choice.
    const int index = rgElevation->ItemIndex();
    rgElevation->SetItems({name, "Drawing Units"});
    rgElevation->SetItemIndex(index);
}

void TdlgAdvScale_cad::SelectUnit()
{
    // A skew belongs to a measured scale; choosing a named unit drops it.
    fScaleSkew = 0;
    fScale = lbScale->ItemText(lbScale->ItemIndex()).toStdString();
    if (fUnits == 2) {
        // Any other name, "unknown" included, counts as a meter here and as an inch in the branch
        // below.
        fFactor = fScale == "millimeter" ? 0.001 : 1;
        SetElevationItem("Meters");
    } else {
        fFactor = fScale == "foot" ? 1 : kCadInch;
        SetElevationItem("Feet");
        cbDisplayFeet->setEnabled(fScale != "foot");
    }
    ShowFactor(fFactor, 8, 4);
}

void TdlgAdvScale_cad::ListClick()
{
    if (!fInhibitChanges)
        SelectUnit();
}

void TdlgAdvScale_cad::SelectListName(const QString& name)
{
    lbScale->SetItemIndex(lbScale->IndexOf(name));
}

bool TdlgAdvScale_cad::AskDrawingUnit(const std::string& unit)
{
    const std::string text = "The drawing unit appears to be " + unit +
                             ". Press \"Yes\" if you want to set the drawing unit to " + unit + ".";
    return DoMessage("Set Drawing Unit", text, mtConfirmation, mbYesNo, 0, mbYes) == mrYes;
}

void TdlgAdvScale_cad::GuessCadDrawingUnit()
{
    const double f = fFactor;
    rgElevation->hide();
    // Starting from "unknown" means that a factor near no unit, or a question answered with No,
    // keeps its value and goes out under that name.
    SelectListName("unknown");
    if (fUnits == 2) {
        rgElevation->setVisible(fAllowDisplayFeet);
        if (NearOneUnit(f)) {
            if (AskDrawingUnit("a meter")) {
                fFactor = 1;
                SelectListName("meter");
                rgElevation->hide();
            }
        } else if (NearOneUnit(f * 1000) && AskDrawingUnit("a millimeter")) {
            fFactor = 0.001;
            SelectListName("millimeter");
            rgElevation->hide();
        }
    } else if (NearOneUnit(f)) {
        if (AskDrawingUnit("a foot")) {
            fFactor = 1;
            SelectListName("foot");
        }
    } else if (f < 0.08166666666666667 || f > 0.085) {
        rgElevation->setVisible(fAllowDisplayFeet);
    } else if (AskDrawingUnit("an inch")) {
        fFactor = kCadInch;
        SelectListName("inch");
        rgElevation->setVisible(fAllowDisplayFeet);
    }
    // Each branch only moves the list's selection; the name is taken from it once, here.
    fScale = lbScale->ItemText(lbScale->ItemIndex()).toStdString();
    ShowInternalFactor(true);
}

void TdlgAdvScale_cad::FormShow()
{
    TdlgAdvScale_base::FormShow();
    rbArchitectural->hide();
    rbEngineering->hide();
}

void TdlgAdvScale_cad::AfterShow()
{
    TdlgAdvScale_base::AfterShow();
    // Replaces the two decimals of the base step with four, as an inch would otherwise read 0.08.
    ShowFactor(fFactor, 8, 4);
    if (fPhase_2)
        GuessCadDrawingUnit();
}

void TdlgAdvScale_cad::DigitizeDone(int result)
{
    if (result == mrOk)
        GuessCadDrawingUnit();
    else
        SetModalResult(result);
}

// A factor dialog left with no factor above 0 keeps the internal factor: a drawing unit of
// length 0 would turn every quantity into 0.
void TdlgAdvScale_cad::ManualClick()
{
    const std::optional<double> factor = RunFactorDialog(true);
    if (!factor)
        return;
    // The CAD factor dialog hands back an internal factor, so it is stored without dividing by
    // 1200.
    if (*factor > 0)
        fFactor = *factor;
    // Shown before the guess, so the label already carries the typed factor while the question is
    // open.
    ShowFactor(fFactor, 8, 4);
    GuessCadDrawingUnit();
}

} // namespace tarn
