/*
 * Runs a scale form once per call: Run creates it, LoadDialog copies the inputs in, RunDialog
 * shows it and, after mrOk, copies the results to the fields before the form is freed. The getters
 * ask the form while it exists and the fields otherwise. Derived classes supply the form and
 * extend the loading and running steps.
 */
#include "takeoff/TarnAdvScaleDlg_base.h"

#include "takeoff/dlgAdvScale_base.h"
#include "widgets/TarnAdvGlowButton.h"

namespace tarn {

namespace {

// The scale dialogs' help topic.
constexpr int kScaleHelpContext = 121;

} // namespace

TTarnAdvScaleDlg_base::TTarnAdvScaleDlg_base(QWidget* owner) : TTarnAdvBaseDlgNP(owner)
{
    HelpContext = kScaleHelpContext;
}

TdlgAdvScale_base* TTarnAdvScaleDlg_base::ScaleForm() const
{
    return static_cast<TdlgAdvScale_base*>(Form());
}

int TTarnAdvScaleDlg_base::GetUnits() const
{
    return ScaleForm() != nullptr ? ScaleForm()->Units() : fUnits;
}

void TTarnAdvScaleDlg_base::SetUnits(int units)
{
    fUnits = units >= 1 && units <= 3 ? units : 1;
}

std::string TTarnAdvScaleDlg_base::GetScale() const
{
    return ScaleForm() != nullptr ? ScaleForm()->Scale() : fScale;
}

double TTarnAdvScaleDlg_base::GetFactor() const
{
    return ScaleForm() != nullptr ? ScaleForm()->Factor() : fFactor;
}

int TTarnAdvScaleDlg_base::Execute_Int()
{
    return Run(false);
}

int TTarnAdvScaleDlg_base::Execute_2()
{
    return Run(true);
}

int TTarnAdvScaleDlg_base::Run(bool phase2)
{
    fForm = CreateScaleForm();
    int result = mrCancel;
    try {
        LoadDialog();
        ScaleForm()->SetPhase_2(phase2);
        result = RunDialog();
    } catch (...) {
        // Frees the form before passing the exception on; otherwise the getters would go on
        // reading a form whose run is over.
        FreeForm();
        throw;
    }
    FreeForm();
    return result;
}

void TTarnAdvScaleDlg_base::LoadDialog()
{
    TdlgAdvScale_base& form = *ScaleForm();
    form.OnDigitizeScale = OnDigitizeScale;
    form.OnChangeUnits = OnChangeUnits;
    // RunDialog stores the form's units without a range check, so the range is tested again here.
    form.SetUnits(fUnits >= 1 && fUnits <= 3 ? fUnits : 1);
    form.SetScale(fScale);
    form.SetFactor(fFactor);
    form.SetScaleSkew(fScaleSkew);
    form.btnHelp->setVisible(ShowHelpButton);
}

// The caption follows the dual scales, so they reach the form after the base settings.
void TTarnAdvScaleDlg_base::InitDialog()
{
    TTarnAdvBaseDlgNP::InitDialog();
    if (TdlgAdvScale_base* form = ScaleForm()) {
        form->SetDualScales(DualScales);
        form->SetXScale(XScale);
    }
}

int TTarnAdvScaleDlg_base::RunDialog()
{
    // The base class must be named: a plain Execute_Int call would reach this class's override,
    // which starts Run again and would recurse without end.
    const int result = TTarnAdvBaseDlgNP::Execute_Int();
    if (result != mrOk)
        return result;
    const TdlgAdvScale_base& form = *ScaleForm();
    fScale = form.Scale();
    fUnits = form.Units();
    fFactor = form.Factor();
    fScaleSkew = form.ScaleSkew();
    // Raised after the fields are stored and while the form still exists, so these getters read
    // the form.
    if (OnChangeScale)
        OnChangeScale(this, GetScale(), GetFactor(), GetUnits());
    return result;
}

} // namespace tarn
