#pragma once
// TfrmAdvLPan: the pan (overview) window of the raster and PDF viewer. It shows the whole
// page, reshaped to the page's proportions, with a blue rectangle around the part the viewer
// shows. Dragging in it moves that rectangle (kept inside the paint box at its full size) and
// reports the drawing point at its centre through OnPan; the viewer then centres its view
// there and sends its real visible rectangle back through setPanRectZoom.
//
// The rectangle is drawn in the not-xor pen mode on the paint box's buffer, so drawing it
// again erases it. Overview coordinates are paint-box pixels; drawing coordinates bitmap
// pixels, mapped by TPanOverview.

#include "display/ViewerTypes.h"
#include "display/takeoff/MagPanGeometry.h"
#include "display/takeoff/frmAdvLMagPan_Base.h"

#include <climits>

namespace tarn {

class TfrmAdvLPan : public TfrmAdvLMagPan_Base {
    Q_OBJECT
public:
    // A drawing point (bitmap pixels) to bring to the centre of the view.
    using TPanNotifyEvent = std::function<void(const TPoint& PanOrigin, TObject* Sender)>;
    // Left of the overview rectangle when there is none.
    static constexpr int kNoOverviewRect = INT_MIN;

    explicit TfrmAdvLPan(QWidget* parent = nullptr);
    ~TfrmAdvLPan() override;

    // Also the picture rectangle; a page with width and height reshapes the window.
    void SetDrawingRect(const TRect& Value) override;
    // The visible part of the page in bitmap pixels.
    const TRect& PanRect() const { return fPanRect; }
    void SetPanRect(const TRect& Value) { fPanRect = Value; }
    // The rectangle in paint-box pixels; Left is kNoOverviewRect when there is none.
    TRect OverviewRect() const;
    bool HasOverviewRect() const { return fPanRectLeft != kNoOverviewRect; }
    bool Panning() const { return fPanning; }

    // The viewer's visible rectangle and zoom: the rectangle is redrawn and the track bar
    // moved. Ignored while the window changes the zoom itself or the page has no height.
    void setPanRectZoom(const TRect& NewPanRect, int NewZoom);

    TPanNotifyEvent OnPan;
    TNotifyEvent OnStartPan;
    TNotifyEvent OnStopPan;

protected:
    void FormResize() override;
    void timResizeTimer() override;
    void PaintBox1Paint() override;
    void PaintBox1MouseDown(TMouseButton Button, int X, int Y);
    void PaintBox1MouseMove(int X, int Y);
    void PaintBox1MouseUp(int X, int Y);

private:
    void Reshape();
    void DrawOverviewRect();
    void DropOverviewRect() { fPanRectLeft = kNoOverviewRect; }
    void MoveOverviewRect(int X, int Y);
    TPanOverview Overview() const { return {fPictureRect, fScale}; }

    bool fPanning = false;
    int fMouseButtons = 0;
    TRect fPanRect;
    int fPanRectLeft = kNoOverviewRect;
    int fPanRectTop = 0;
    int fPanRectRight = 0;
    int fPanRectBottom = 0;
    bool fResizing = false;
    // The page has been painted since the drawing rectangle was set.
    bool fPageShown = false;
    int fPanX = 0;
    int fPanY = 0;
};

} // namespace tarn
