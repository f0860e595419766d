#include "takeoff/dlgAdvScale_v2.h"

#include "Components/oem/TarnNumbers.h"
#include "model/TarnBaseConst.h"
#include "platform/qt/QtConvert.h"
#include "takeoff/TarnScaleListBox.h"
#include "widgets/TarnAdvOfficeRadioButton.h"
#include "widgets/TarnAdvOfficeRadioGroup.h"

namespace tarn {

namespace {

std::string PresetDefaultName(int units)
{
    switch (units) {
    case 2:
        return "1:250";
    case 3:
        return "1:20";
    default:
        return "1/8\"";
    }
}

double PresetDefaultFactor(int units)
{
    switch (units) {
    case 2:
        return 250;
    case 3:
        return 240;
    default:
        return 96;
    }
}

const TScaleInfo* PresetRowNamed(int units, const QString& name)
{
    for (const TScaleInfo& row : ScaleTableForUnits(units))
        if (!row.Scale.empty() && ToQString(row.Scale) == name)
            return &row;
    return nullptr;
}

} // namespace

TdlgAdvScale_v2::TdlgAdvScale_v2(QWidget* parent) : TdlgAdvScale_base(parent)
{
    setObjectName("dlgAdvScale_v2");
    UpdateScaleCaption();
}

void TdlgAdvScale_v2::FillScaleList(bool withNonstandard)
{
    const TScaleInfoArray& table = ScaleTableForUnits(fUnits);
    QStringList items;
    for (auto row = table.rbegin(); row != table.rend(); ++row)
        if (!row->Scale.empty())
            items << ToQString(row->Scale);
    if (withNonstandard)
        items << rsNonstandard;
    lbScale->SetItems(items);
    int index = fScale.empty() ? -1 : lbScale->IndexOf(ToQString(fScale));
    if (index < 0)
        index = withNonstandard ? lbScale->count() - 1 : 0;
    lbScale->SetItemIndex(index);
}

void TdlgAdvScale_v2::SetUnits(int units)
{
    const int valid = units >= 1 && units <= 3 ? units : 1;
    TdlgAdvScale_base::SetUnits(valid);
    FillScaleList(true);
    rgUnits->SetItemIndex(valid == 2 ? 1 : 0);
}

void TdlgAdvScale_v2::SetScale(const std::string& name)
{
    if (name != fScale || fScale.empty())
        fScale = name.empty() ? PresetDefaultName(fUnits) : name;
    FillScaleList(true);
}

// The list shows the preset the factor lies close to. While the dialog is being loaded the
// caller's name stays, so that a run without the second phase hands it back; a factor given
// once the dialog shows takes the name of its preset, or "Nonstandard", so that a name never
// goes out with another scale's factor.
void TdlgAdvScale_v2::ApplyFactor(double value, bool)
{
    if (value != fFactor || fFactor == 0)
        fFactor = value == 0 ? PresetDefaultFactor(fUnits) : value;
    ShowFactor(fFactor, 8, 4);
    const TScaleLookup found = LookupScaleName(fUnits, fFactor);
    if (isVisible())
        fScale = found.Name;
    if (found.Row >= 0)
        lbScale->SetItemIndex(std::max(0, lbScale->IndexOf(ToQString(found.Name))));
}

void TdlgAdvScale_v2::UnitsChanged()
{
    fOldIndex = -1;
    switch (fUnits) {
    case 2:
        SetScale("1:1000");
        SetFactor(1000);
        break;
    case 3:
        SetScale("1:100");
        SetFactor(1200);
        break;
    default:
        SetScale("1/8\"");
        SetFactor(96);
        break;
    }
    rbArchitectural->setVisible(fUnits != 2);
    rbEngineering->setVisible(fUnits != 2);
    if (OnChangeUnits)
        OnChangeUnits(this, fUnits);
}

void TdlgAdvScale_v2::UpdateScaleCaption()
{
    TdlgAdvScale_base::UpdateScaleCaption();
    SetScaleCaption("Scale", "Horizontal Scale", "Vertical Scale");
}

void TdlgAdvScale_v2::FormShow()
{
    TdlgAdvScale_base::FormShow();
    if (fPhase_2)
        SetScale(LookupScaleName(fUnits, fFactor).Name);
}

// "Nonstandard" names no preset: the current name and factor stay.
void TdlgAdvScale_v2::ListClick()
{
    if (fInhibitChanges)
        return;
    fScaleSkew = 0;
    const int index = lbScale->ItemIndex();
    const TScaleInfo* row = PresetRowNamed(fUnits, lbScale->ItemText(index));
    if (row == nullptr)
        return;
    if (index == fOldIndex) {
        if (row->Factor == fFactor)
            return;
        const std::string question =
            "Change scale factor to " +
            FloatToStrF(row->Factor, TFloatFormat::ffFixed, 15, 2, FormatSettings()) + "?";
        if (DoMessage(windowTitle().toStdString(), question, mtConfirmation, mbYesNo, 0, mbYes) !=
            mrYes)
            return;
    }
    fScale = row->Scale;
    fFactor = row->Factor;
    ShowFactor(fFactor, 8, 4);
}

// A factor dialog left with no factor above 0 changes nothing: a scale of 0 would turn every
// quantity on the drawing into 0.
void TdlgAdvScale_v2::ManualClick()
{
    const std::optional<double> factor = RunFactorDialog(fUnits != 1);
    if (!factor || !(*factor > 0))
        return;
    fFactor = *factor;
    ShowFactor(fFactor, 8, 4);
    const TScaleLookup found = LookupScaleName(fUnits, fFactor);
    fScale = found.Name;
    const int index = found.Row >= 0 ? lbScale->IndexOf(ToQString(found.Name)) : -1;
    lbScale->SetItemIndex(index >= 0 ? index : lbScale->count() - 1);
}

} // namespace tarn
