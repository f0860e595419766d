#pragma once
// TTarnAdvLMagPan_Base: the component half shared by the raster magnifier and pan windows.
// It keeps the drawing rectangle, the picture rectangle and the paint and zoom handlers and
// passes each to the form whenever one exists; hiding the window empties the drawing
// rectangle.

#include "display/TarnAdvMagPan_Base.h"
#include "display/takeoff/frmAdvLMagPan_Base.h"

namespace tarn {

class TTarnAdvLMagPan_Base : public TTarnAdvMagPan_Base {
public:
    using TZoomNotifyEvent = TfrmAdvLMagPan_Base::TZoomNotifyEvent;

    using TTarnAdvMagPan_Base::TTarnAdvMagPan_Base;
    ~TTarnAdvLMagPan_Base() override;

    // The form while it exists.
    TfrmAdvLMagPan_Base* LForm() const;

    const TRect& DrawingRect() const { return fDrawingRect; }
    virtual void SetDrawingRect(const TRect& Value);
    const TRect& PictureRect() const { return fPictureRect; }
    void SetPictureRect(const TRect& Value);
    const TTarnMagPanPaintEvent& OnPaintDrawing() const { return fOnPaintDrawing; }
    void SetOnPaintDrawing(TTarnMagPanPaintEvent Value);
    const TZoomNotifyEvent& OnZoom() const { return fOnZoom; }
    void SetOnZoom(TZoomNotifyEvent Value);

    void ShowWindow() override;
    void HideWindow() override;

protected:
    TRect fDrawingRect;
    TRect fPictureRect;
    TTarnMagPanPaintEvent fOnPaintDrawing;
    TZoomNotifyEvent fOnZoom;
};

} // namespace tarn
