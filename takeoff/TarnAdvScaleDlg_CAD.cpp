/*
 * Runs the base scale dialog with a CAD form and carries the CAD settings across: InitDialog
 * passes them in, and RunDialog takes results back after mrOk. The static casts rely on
 * CreateScaleForm making a TdlgAdvScale_cad.
 */
#include "takeoff/TarnAdvScaleDlg_CAD.h"

#include "takeoff/dlgAdvScale_cad.h"

namespace tarn {

TTarnAdvScaleDlg_CAD::TTarnAdvScaleDlg_CAD(QWidget* owner) : TTarnAdvScaleDlg_base(owner)
{
    SetINISection("CAD Scale Dialog");
}

void TTarnAdvScaleDlg_CAD::SetUnits(int units)
{
    // Goes first because it turns units outside 1 to 3 into 1; the test below reads the corrected
    // fUnits, so 7 gives "foot".
    TTarnAdvScaleDlg_base::SetUnits(units);
    fScale = fUnits == 2 ? "meter" : "foot";
    fFactor = 1;
}

TdlgAdvScale_base* TTarnAdvScaleDlg_CAD::CreateScaleForm()
{
    return new TdlgAdvScale_cad(Owner());
}

void TTarnAdvScaleDlg_CAD::LoadDialog()
{
    static_cast<TdlgAdvScale_cad*>(ScaleForm())->SetDPI(DPI);
    TTarnAdvScaleDlg_base::LoadDialog();
}

void TTarnAdvScaleDlg_CAD::InitDialog()
{
    TTarnAdvScaleDlg_base::InitDialog();
    if (auto* form = static_cast<TdlgAdvScale_cad*>(ScaleForm())) {
        form->SetDPI(DPI);
        form->SetOnScreen(OnScreen);
        form->SetAllowDisplayFeet(AllowDisplayFeet);
        form->SetDisplayFeet(DisplayFeet);
    }
}

int TTarnAdvScaleDlg_CAD::RunDialog()
{
    const int result = TTarnAdvScaleDlg_base::RunDialog();
    if (result == mrOk) {
        const auto& form = static_cast<const TdlgAdvScale_cad&>(*ScaleForm());
        DisplayFeet = form.DisplayFeet();
        StandardElevation = form.StandardElevation();
    }
    return result;
}

} // namespace tarn
