/*
 * Shows the whole page with an outline of the viewer's part on it and turns mouse drags into pan
 * requests. A new drawing rectangle reshapes the window and drops the outline; setPanRectZoom
 * brings one back by mapping page pixels to paint-box pixels, and MoveOverviewRect maps a dragged
 * outline the other way and raises OnPan. As the outline is drawn by inversion, a move must draw
 * it at the old place, change the four edges and draw it again, in that order. A fresh render
 * clears the canvas first, so there it is drawn once.
 */
#include "display/takeoff/frmAdvLPan.h"

#include "display/AdvTrackBar.h"
#include "display/raster/TarnPaintBox.h"
#include "platform/canvas/PainterCanvas.h"
#include "widgets/AlignLayout.h"
#include "widgets/FormPosSaver.h"

#include <QPainter>
#include <QScopedValueRollback>

namespace tarn {

TfrmAdvLPan::TfrmAdvLPan(QWidget* parent) : TfrmAdvLMagPan_Base(parent)
{
    resize(295, 195);
    setMinimumSize(130, 120);
    PosSaver->DefaultWidth = 295;
    PosSaver->DefaultHeight = 195;
    AlignControls(this);
    PaintBox1->OnMouseDown = [this](TMouseButton b, TShiftState, int x, int y, TObject*) {
        Guarded([&] { PaintBox1MouseDown(b, x, y); });
    };
    PaintBox1->OnMouseMove = [this](TShiftState, int x, int y, TObject*) {
        Guarded([&] { PaintBox1MouseMove(x, y); });
    };
    PaintBox1->OnMouseUp = [this](TMouseButton, TShiftState, int x, int y, TObject*) {
        Guarded([&] { PaintBox1MouseUp(x, y); });
    };
}

TfrmAdvLPan::~TfrmAdvLPan() = default;

TRect TfrmAdvLPan::OverviewRect() const
{
    return {fPanRectLeft, fPanRectTop, fPanRectRight, fPanRectBottom};
}

void TfrmAdvLPan::SetDrawingRect(const TRect& Value)
{
    TfrmAdvLMagPan_Base::SetDrawingRect(Value);
    fDrawingRect = Value;
    fPictureRect = Value;
    fPageShown = false;
    if (Value.Width() != 0 && Value.Height() != 0)
        Reshape();
}

// The window takes the page's proportions; the paint box follows at once.
void TfrmAdvLPan::Reshape()
{
    {
        // Resizing the window below may call FormResize, which would start another reshape; the
        // flag turns that call away.
        const QScopedValueRollback<bool> resizing(fResizing, true);
        // The edges were worked out for the old size. Without an outline the mouse handlers move
        // nothing until setPanRectZoom supplies a new one.
        DropOverviewRect();
        const TSize grow = PanReshapeGrowth(PaintBox1->width(), PaintBox1->height(),
                                            fDrawingRect.Width(), fDrawingRect.Height());
        if (grow.cx != 0 || grow.cy != 0) {
            resize(width() + grow.cx, height() + grow.cy);
            AlignControls(this);
        }
    }
    // Here the scale is paint-box pixels per page pixel, not the ratio the base class keeps: a box
    // 150 high showing a page 3000 high gives 0.05. It is taken after the resize because it
    // depends on the final height.
    if (fDrawingRect.Height() != 0)
        fScale = static_cast<double>(PaintBox1->height()) / fDrawingRect.Height();
    PaintBox1->InvalidatePicture();
}

void TfrmAdvLPan::FormResize()
{
    if (fResizing || fDrawingRect.Width() <= 0 || fDrawingRect.Height() <= 0)
        return;
    TfrmAdvLMagPan_Base::FormResize();
    Reshape();
}

void TfrmAdvLPan::timResizeTimer()
{
    TfrmAdvLMagPan_Base::timResizeTimer();
    PaintBox1Paint();
}

void TfrmAdvLPan::PaintBox1Paint()
{
    // The timer holds the page back while a person resizes the window; a page not shown yet
    // is painted at once.
    if (timResize().Enabled() && fPageShown)
        return;
    ClearPaintBox();
    if (OnPaintDrawing && isVisible() && fDrawingRect.Width() > 0 && fDrawingRect.Height() > 0) {
        QPainter painter(&PaintBox1->Canvas());
        OnPaintDrawing(painter, fDrawingRect, PaintBoxRect(), this);
        fPageShown = true;
    }
    if (HasOverviewRect())
        DrawOverviewRect();
}

void TfrmAdvLPan::DrawOverviewRect()
{
    TPainterCanvas canvas(PaintBox1->Canvas());
    canvas.Pen.Color = clBlue;
    canvas.Pen.Style = psSolid;
    canvas.Pen.Width = 1;
    canvas.Pen.Mode = pmNotXor;
    // The first corner is repeated at the end because a polyline does not close itself.
    const TPoint outline[] = {{fPanRectLeft, fPanRectTop},
                              {fPanRectRight, fPanRectTop},
                              {fPanRectRight, fPanRectBottom},
                              {fPanRectLeft, fPanRectBottom},
                              {fPanRectLeft, fPanRectTop}};
    canvas.Polyline(outline);
}

void TfrmAdvLPan::setPanRectZoom(const TRect& NewPanRect, int NewZoom)
{
    if (fZoomChange || fDrawingRect.Height() == 0)
        return;
    const QScopedValueRollback<bool> changing(fZoomChange, true);
    if (HasOverviewRect())
        DrawOverviewRect();
    fPanRect = NewPanRect;
    TrackBar1->SetPosition(NewZoom);
    // Set before the mapping, since Overview() copies the current scale into the object that does
    // it.
    fScale = static_cast<double>(PaintBox1->height()) / fDrawingRect.Height();
    const TRect r = Overview().ToOverview(fPanRect);
    fPanRectLeft = r.Left;
    fPanRectTop = r.Top;
    fPanRectRight = r.Right;
    fPanRectBottom = r.Bottom;
    DrawOverviewRect();
}

void TfrmAdvLPan::MoveOverviewRect(int X, int Y)
{
    // Panning() stays true until OnPan has returned, so a handler can tell that the move began in
    // this window.
    const QScopedValueRollback<bool> panning(fPanning, true);
    DrawOverviewRect();
    const TRect r =
        CentredOverviewRect(OverviewRect(), X, Y, PaintBox1->width(), PaintBox1->height());
    fPanRectLeft = r.Left;
    fPanRectTop = r.Top;
    fPanRectRight = r.Right;
    fPanRectBottom = r.Bottom;
    DrawOverviewRect();
    fPanRect = Overview().ToDrawing(r);
    // The centre comes from the outline after it was kept inside the box, so near an edge it
    // differs from the point under the mouse. A part from 400 with a width of 200 has its centre
    // at 500.
    const TPoint centre{fPanRect.Left + fPanRect.Width() / 2, fPanRect.Top + fPanRect.Height() / 2};
    if (OnPan)
        OnPan(centre, this);
}

void TfrmAdvLPan::PaintBox1MouseDown(TMouseButton Button, int X, int Y)
{
    // Raised for any button, while the drag itself starts with the left one alone.
    if (OnStartPan)
        OnStartPan(this);
    if (Button != mbLeft)
        return;
    // The value -1 marks a drag in progress; PaintBox1MouseMove ignores moves without it.
    fMouseButtons = -1;
    if (HasOverviewRect()) {
        MoveOverviewRect(X, Y);
        fPanX = X;
        fPanY = Y;
    }
}

void TfrmAdvLPan::PaintBox1MouseMove(int X, int Y)
{
    // A move to the point handled last would erase and redraw the same outline and raise OnPan for
    // nothing.
    if ((X == fPanX && Y == fPanY) || fMouseButtons != -1)
        return;
    if (HasOverviewRect()) {
        MoveOverviewRect(X, Y);
        fPanX = X;
        fPanY = Y;
    }
}

void TfrmAdvLPan::PaintBox1MouseUp(int X, int Y)
{
    fMouseButtons = 0;
    // Comes before the final move, so one more OnPan can follow OnStopPan.
    if (OnStopPan)
        OnStopPan(this);
    if (HasOverviewRect()) {
        MoveOverviewRect(X, Y);
        fPanX = X;
        fPanY = Y;
    }
}

} // namespace tarn
