/*
 * Builds a pan form from stored settings and mirrors later changes to it while it exists. The
 * handlers are checked before anything is created, so a refused show leaves no form behind.
 */
#include "display/takeoff/TarnAdvLPan.h"

#include "display/MagPanExceptions.h"

namespace tarn {

TTarnAdvLPan::~TTarnAdvLPan()
{
    ReleaseWindow();
}

TfrmAdvLPan* TTarnAdvLPan::PanForm() const
{
    return dynamic_cast<TfrmAdvLPan*>(Form());
}

void TTarnAdvLPan::ShowWindow()
{
    if (!fOnPaintDrawing)
        throw eTarnMissingEvent("OnPaintDrawing not assigned");
    if (!fOnPan)
        throw eTarnMissingEvent("OnPan not assigned");
    // A second show returns here and leaves the open form as it is.
    if (PanForm() != nullptr)
        return;
    auto* form = new TfrmAdvLPan(Owner());
    // Must come before the base step, which looks the form up to pass on its settings.
    fForm = form;
    TTarnAdvLMagPan_Base::ShowWindow();
    form->SetPanRect(fPanRect);
    form->OnPan = fOnPan;
    form->OnStartPan = FOnStartPan;
    form->OnStopPan = FOnStopPan;
    form->show();
}

void TTarnAdvLPan::HideWindow()
{
    TTarnAdvLMagPan_Base::HideWindow();
    if (TfrmAdvLPan* form = PanForm()) {
        form->close();
        FreeForm();
    }
}

void TTarnAdvLPan::SetPanRectZoom(const TRect& NewPanRect, int NewZoom)
{
    // Goes to the form alone: fPanRect keeps the last SetPanRect value, and the next form starts
    // from that one.
    if (TfrmAdvLPan* form = PanForm())
        form->setPanRectZoom(NewPanRect, NewZoom);
}

TRect TTarnAdvLPan::PanRect() const
{
    // The form's rectangle can differ from the stored one after SetPanRectZoom, so it is preferred
    // while there is a form.
    return PanForm() != nullptr ? PanForm()->PanRect() : fPanRect;
}

void TTarnAdvLPan::SetPanRect(const TRect& Value)
{
    fPanRect = Value;
    if (TfrmAdvLPan* form = PanForm())
        form->SetPanRect(Value);
}

void TTarnAdvLPan::SetOnPan(TPanNotifyEvent Value)
{
    fOnPan = std::move(Value);
    if (TfrmAdvLPan* form = PanForm())
        form->OnPan = fOnPan;
}

void TTarnAdvLPan::SetOnStartPan(TNotifyEvent Value)
{
    FOnStartPan = std::move(Value);
    if (TfrmAdvLPan* form = PanForm())
        form->OnStartPan = FOnStartPan;
}

void TTarnAdvLPan::SetOnStopPan(TNotifyEvent Value)
{
    FOnStopPan = std::move(Value);
    if (TfrmAdvLPan* form = PanForm())
        form->OnStopPan = FOnStopPan;
}

} // namespace tarn
