/*
 * Shows an enlarged part of the drawing around the cursor with a red cross on the cursor's place.
 * Cursor moves, zoom changes and a new drawing rectangle all go through Relayout, which turns them
 * into the source and target rectangles and the cross offset that PaintBox1Paint then uses. The
 * zoom is the track bar's position, saved and restored with the window.
 */
#include "display/takeoff/frmAdvLMag.h"

#include "display/AdvTrackBar.h"
#include "display/raster/TarnPaintBox.h"
#include "platform/canvas/PainterCanvas.h"
#include "widgets/AlignLayout.h"
#include "widgets/FormPosSaver.h"

#include <QPainter>
#include <QScopedValueRollback>
#include <algorithm>

namespace tarn {

TfrmAdvLMag::TfrmAdvLMag(QWidget* parent) : TfrmAdvLMagPan_Base(parent)
{
    resize(308, 224);
    setMinimumSize(260, 240);
    PosSaver->DefaultWidth = 260;
    PosSaver->DefaultHeight = 240;
    AlignControls(this);
}

TfrmAdvLMag::~TfrmAdvLMag() = default;

// When LayoutMagnifier has no answer, the former rectangles and offsets stay in force together.
void TfrmAdvLMag::Relayout()
{
    const std::optional<TMagnifierLayout> l =
        LayoutMagnifier(fCursorX, fCursorY, TrackBar1->Position(), PaintBox1->width(),
                        PaintBox1->height(), fDrawingRect);
    if (!l)
        return;
    fSrcRect = l->SrcRect;
    fDestRect = l->DestRect;
    fCursorOffsetX = l->CursorOffsetX;
    fCursorOffsetY = l->CursorOffsetY;
}

// A repeated position is dropped, so a cursor at rest causes no repainting.
void TfrmAdvLMag::PanTo(double X, double Y)
{
    if (fPanInhibit || (X == fCursorX && Y == fCursorY))
        return;
    fCursorX = X;
    fCursorY = Y;
    Relayout();
    PaintBox1->InvalidatePicture();
}

// The base call comes first because Relayout reads fDrawingRect.
void TfrmAdvLMag::SetDrawingRect(const TRect& Value)
{
    TfrmAdvLMagPan_Base::SetDrawingRect(Value);
    Relayout();
    PaintBox1->InvalidatePicture();
}

void TfrmAdvLMag::SetZoom(int Value)
{
    TfrmAdvLMagPan_Base::SetZoom(Value);
    Relayout();
    PaintBox1->InvalidatePicture();
}

// fZoomChange marks a position set by code; PosSaverRestoring sets it and does its own Relayout
// afterwards.
void TfrmAdvLMag::TrackBar1Change()
{
    if (fZoomChange)
        return;
    TfrmAdvLMagPan_Base::TrackBar1Change();
    Relayout();
    PaintBox1->InvalidatePicture();
}

// The offset moves the cross off the centre: a 200 x 100 target with offset (-10, 5) gives (90,
// 55).
TPoint TfrmAdvLMag::CrossHair() const
{
    return {fDestRect.Width() / 2 + fCursorOffsetX, fDestRect.Height() / 2 + fCursorOffsetY};
}

void TfrmAdvLMag::PaintBox1Paint()
{
    ClearPaintBox();
    if (OnPaintDrawing && isVisible() && fSrcRect.Width() != 0 && fSrcRect.Height() != 0) {
        // This painter must end with the block before TPainterCanvas takes the same canvas, as Qt
        // allows one active painter per device. The cross is drawn afterwards and so lies on top.
        QPainter painter(&PaintBox1->Canvas());
        OnPaintDrawing(painter, fSrcRect, fDestRect, this);
    }
    TPainterCanvas canvas(PaintBox1->Canvas());
    canvas.Pen.Color = clRed;
    canvas.Pen.Style = psSolid;
    canvas.Pen.Width = 1;
    canvas.Pen.Mode = pmCopy;
    const TPoint c = CrossHair();
    canvas.MoveTo(c.X, 0);
    canvas.LineTo(c.X, height());
    canvas.MoveTo(0, c.Y);
    canvas.LineTo(width(), c.Y);
}

void TfrmAdvLMag::PosSaverRestoring(TObject* sender)
{
    TfrmAdvLMagPan_Base::PosSaverRestoring(sender);
    {
        const QScopedValueRollback<bool> changing(fZoomChange, true);
        // Without a saved value the zoom is 100; a saved 5 is raised to 10.
        TrackBar1->SetPosition(std::max(PosSaver->restoreInteger("Magnifier", 100), 10));
    }
    Relayout();
}

void TfrmAdvLMag::PosSaverSaving(TObject* sender)
{
    TfrmAdvLMagPan_Base::PosSaverSaving(sender);
    PosSaver->saveInteger("Magnifier", TrackBar1->Position());
}

} // namespace tarn
