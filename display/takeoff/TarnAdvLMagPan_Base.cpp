/*
 * Each setter stores its value before it looks for a form, so a value set while no window exists
 * is not lost. ShowWindow then hands the stored drawing rectangle and handlers to the form, which
 * a derived class must have created before it calls this step.
 */
#include "display/takeoff/TarnAdvLMagPan_Base.h"

namespace tarn {

TTarnAdvLMagPan_Base::~TTarnAdvLMagPan_Base()
{
    ReleaseWindow();
}

TfrmAdvLMagPan_Base* TTarnAdvLMagPan_Base::LForm() const
{
    return dynamic_cast<TfrmAdvLMagPan_Base*>(Form());
}

void TTarnAdvLMagPan_Base::SetDrawingRect(const TRect& Value)
{
    fDrawingRect = Value;
    if (TfrmAdvLMagPan_Base* form = LForm())
        form->SetDrawingRect(Value);
}

void TTarnAdvLMagPan_Base::SetPictureRect(const TRect& Value)
{
    fPictureRect = Value;
    if (TfrmAdvLMagPan_Base* form = LForm())
        form->SetPictureRect(Value);
}

void TTarnAdvLMagPan_Base::SetOnPaintDrawing(TTarnMagPanPaintEvent Value)
{
    fOnPaintDrawing = std::move(Value);
    // The form gets a copy of the field, because Value has been moved from by now.
    if (TfrmAdvLMagPan_Base* form = LForm())
        form->OnPaintDrawing = fOnPaintDrawing;
}

void TTarnAdvLMagPan_Base::SetOnZoom(TZoomNotifyEvent Value)
{
    fOnZoom = std::move(Value);
    if (TfrmAdvLMagPan_Base* form = LForm())
        form->OnZoom = fOnZoom;
}

void TTarnAdvLMagPan_Base::ShowWindow()
{
    TTarnAdvMagPan_Base::ShowWindow();
    if (TfrmAdvLMagPan_Base* form = LForm()) {
        form->SetDrawingRect(fDrawingRect);
        form->OnPaintDrawing = fOnPaintDrawing;
        form->OnZoom = fOnZoom;
    }
}

void TTarnAdvLMagPan_Base::HideWindow()
{
    TTarnAdvMagPan_Base::HideWindow();
    // Goes through the setter so that a form still open is emptied together with the field.
    SetDrawingRect({});
}

} // namespace tarn
