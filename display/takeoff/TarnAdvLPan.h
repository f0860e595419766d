#pragma once
// TTarnAdvLPan: the pan window component of the raster and PDF viewer. Showing it needs the
// paint and pan handlers (eTarnMissingEvent "OnPaintDrawing not assigned" or "OnPan not
// assigned" otherwise); it creates the form once, owned by the component's owner, and shows
// it beside the viewer. Hiding it closes and frees the form.

#include "display/takeoff/TarnAdvLMagPan_Base.h"
#include "display/takeoff/frmAdvLPan.h"

namespace tarn {

class TTarnAdvLPan : public TTarnAdvLMagPan_Base {
public:
    using TPanNotifyEvent = TfrmAdvLPan::TPanNotifyEvent;

    using TTarnAdvLMagPan_Base::TTarnAdvLMagPan_Base;
    ~TTarnAdvLPan() override;

    TfrmAdvLPan* PanForm() const;

    void ShowWindow() override;
    void HideWindow() override;
    // The viewer's visible rectangle (bitmap pixels) and zoom (percent), when shown.
    void SetPanRectZoom(const TRect& NewPanRect, int NewZoom);

    // The form's rectangle while it exists.
    TRect PanRect() const;
    void SetPanRect(const TRect& Value);
    const TPanNotifyEvent& OnPan() const { return fOnPan; }
    void SetOnPan(TPanNotifyEvent Value);
    void SetOnStartPan(TNotifyEvent Value);
    void SetOnStopPan(TNotifyEvent Value);

private:
    TPanNotifyEvent fOnPan;
    TRect fPanRect;
    TNotifyEvent FOnStartPan;
    TNotifyEvent FOnStopPan;
};

} // namespace tarn
