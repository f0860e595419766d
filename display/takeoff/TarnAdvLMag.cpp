/*
 * Creates the magnifier form on demand, lets the base class hand it the stored settings and shows
 * it last. Hiding goes the other way: the base step runs while the form still exists, then the
 * form goes.
 */
#include "display/takeoff/TarnAdvLMag.h"

namespace tarn {

TTarnAdvLMag::~TTarnAdvLMag()
{
    ReleaseWindow();
}

TfrmAdvLMag* TTarnAdvLMag::MagForm() const
{
    return dynamic_cast<TfrmAdvLMag*>(Form());
}

void TTarnAdvLMag::ShowWindow()
{
    if (MagForm() == nullptr)
        fForm = new TfrmAdvLMag(Owner());
    TTarnAdvLMagPan_Base::ShowWindow();
    MagForm()->show();
}

void TTarnAdvLMag::HideWindow()
{
    TTarnAdvLMagPan_Base::HideWindow();
    if (TfrmAdvLMag* form = MagForm()) {
        form->close();
        FreeForm();
    }
}

void TTarnAdvLMag::PanTo(double X, double Y)
{
    if (TfrmAdvLMag* form = MagForm())
        form->PanTo(X, Y);
}

} // namespace tarn
