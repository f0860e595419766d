#pragma once
// TfrmAdvLMagPan_Base: the form shared by the raster (and PDF) magnifier and pan windows. Its
// paint box fills the main area and shows a part of the page that the viewer paints on
// request (OnPaintDrawing): the windows never read the drawing themselves. The track bar runs
// from 1 to 200 percent; moving it raises OnZoom while the window is visible.
//
// DrawingRect is the page in bitmap pixels, PictureRect the part shown; Scale is the height of
// PictureRect over the height of DrawingRect. Programmatic zoom changes (Zoom, and the pan
// window's own updates) set ZoomChanging, during which track bar moves raise nothing.

#include "display/frmAdvMagPan_Base.h"
#include "platform/core/Geometry.h"

#include <functional>

class QPainter;

namespace tarn {

class TTarnPaintBox;

// Paints SrcRect of the page (bitmap pixels) into DestRect of Canvas (paint-box pixels).
using TTarnMagPanPaintEvent = std::function<void(QPainter& Canvas, const TRect& SrcRect,
                                                 const TRect& DestRect, TObject* Sender)>;

class TfrmAdvLMagPan_Base : public TfrmAdvMagPan_Base {
    Q_OBJECT
public:
    // The track bar's position in percent.
    using TZoomNotifyEvent = std::function<void(int Zoom, TObject* Sender)>;

    explicit TfrmAdvLMagPan_Base(QWidget* parent = nullptr);
    ~TfrmAdvLMagPan_Base() override;

    TTarnPaintBox* PaintBox1;

    const TRect& DrawingRect() const { return fDrawingRect; }
    virtual void SetDrawingRect(const TRect& Value);
    const TRect& PictureRect() const { return fPictureRect; }
    void SetPictureRect(const TRect& Value);
    int Zoom() const;
    // Moves the track bar without raising OnZoom.
    virtual void SetZoom(int Value);
    double Scale() const { return fScale; }
    bool ZoomChanging() const { return fZoomChange; }

    TTarnMagPanPaintEvent OnPaintDrawing;
    TZoomNotifyEvent OnZoom;

protected:
    virtual void TrackBar1Change();
    // Renders the paint box's picture (inside its paint event, or when a flavour asks).
    virtual void PaintBox1Paint() {}
    // Fills the paint box with its background before a flavour paints on it.
    void ClearPaintBox();
    // The paint box's client rectangle.
    TRect PaintBoxRect() const;
    void UpdateScale();

    TRect fDrawingRect;
    TRect fPictureRect;
    double fScale = 0;
    bool fZoomChange = false;
};

} // namespace tarn
