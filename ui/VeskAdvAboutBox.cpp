/*
 * InitDialog copies the add-in's version into the product form, if there is one, before the base
 * initialisation runs, so that step can already use it.
 */
#include "ui/VeskAdvAboutBox.h"

#include "ui/VeskAdvAbout_Dlg.h"

namespace tarn {

TVeskAdvAbout_Dlg* TVeskAdvAboutBox::ProductForm() const
{
    return static_cast<TVeskAdvAbout_Dlg*>(Form());
}

void TVeskAdvAboutBox::InitDialog()
{
    if (TVeskAdvAbout_Dlg* form = ProductForm())
        form->XLAVersion = XLAVersion;
    TTarnAdvAboutBox_Base::InitDialog();
}

bool TVeskAdvAboutBox::Execute()
{
    RunForm(new TVeskAdvAbout_Dlg(Owner()), {});
    return true;
}

} // namespace tarn
