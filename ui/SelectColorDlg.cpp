/*
 * Carries the colour choice into the dialog form before it runs and back out afterwards, so the
 * values outlive the form.
 */
#include "ui/SelectColorDlg.h"

#include "ui/dlgColorSelect.h"

namespace tarn {

// InitDialog gives the form the component's caption, so the caption starts as the form's.
TSelectColorDlg::TSelectColorDlg(QWidget* owner) : TTarnAdvBasePanelDlgNP(owner)
{
    Caption = "Select Color";
}

Tdlg_SelectColor* TSelectColorDlg::ColorForm() const
{
    // The cast is unchecked and relies on Execute handing RunForm a Tdlg_SelectColor.
    return static_cast<Tdlg_SelectColor*>(Form());
}

void TSelectColorDlg::InitDialog()
{
    TTarnAdvBasePanelDlgNP::InitDialog();
    Tdlg_SelectColor* form = ColorForm();
    if (form == nullptr)
        return;
    form->SetExpanded(fExpanded);
    form->SetAdditionalColors(AdditionalColors);
    form->SetSelectedColor(SelectedColor);
    form->SetSelectedColorName(SelectedColorName);
}

bool TSelectColorDlg::Execute()
{
    return RunForm(new Tdlg_SelectColor(Owner()), [this] {
        Tdlg_SelectColor* form = ColorForm();
        // The expanded state is kept too, so the next run opens the form as it was left.
        fExpanded = form->Expanded();
        AdditionalColors = form->AdditionalColors();
        SelectedColor = form->SelectedColor();
        SelectedColorName = form->SelectedColorName();
    });
}

} // namespace tarn
