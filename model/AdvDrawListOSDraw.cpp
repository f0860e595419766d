// Drawing of the on-screen engine: the mapping through the owner's viewer, zoomed line
// widths, the cursor boxes, the highlights of a selected object and the vector preview of a
// drawing's takeoff with its sub-totals.

#include "model/AdvDrawListOS.h"

#include "model/ControlPixels.h"
#include "platform/core/ScopeExit.h"

#include <algorithm>
#include <cmath>

namespace tarn {

// The handler assigned to OnGetScaledPoint does the mapping and receives fRotate, so a rotated
// preview gets turned points. With no handler the default-constructed point is returned, unlike
// the X and Y variants below, which fall back to the rounded drawing coordinate.
TPoint TTarnAdvDrawListOS::DrawingToControl(double x, double y)
{
    TPoint p;
    if (OnGetScaledPoint)
        OnGetScaledPoint(x, y, fRotate, p, this);
    return p;
}

int TTarnAdvDrawListOS::DrawingToControlX(double x)
{
    // Preset before the handler runs, so the rounded, unscaled coordinate is the result when no
    // handler is assigned.
    int scaled = ControlRound(x);
    if (OnGetScaledX)
        OnGetScaledX(x, scaled, this);
    return scaled;
}

int TTarnAdvDrawListOS::DrawingToControlY(double y)
{
    int scaled = ControlRound(y);
    if (OnGetScaledY)
        OnGetScaledY(y, scaled, this);
    return scaled;
}

TTarnCustomDrawList::TCellDrawStyle TTarnAdvDrawListOS::CellDrawStyle() const
{
    TCellDrawStyle style = TTarnAdvCustomDrawListVB::CellDrawStyle();
    if (fDrawingOtherCell)
        TakeStyleSetLook(style);
    // Zoom is a percentage and can only thicken a line: width 4 at zoom 250 gives 10, while at
    // zoom 50 the computed 2 loses to the cell's own 4. A zoom of 0 or less leaves the width
    // alone.
    if (fZoom > 0)
        style.Width = std::max(style.Width, ControlRound(style.Width * fZoom / 100));
    return style;
}

CircleEq TTarnAdvDrawListOS::DrawCircle3(TPoint p1, TPoint p2, TPoint p3, TColor color,
                                         TPenStyle style, int width, TCanvas& canvas, int& centreX,
                                         int& centreY, int& radius, bool fill, bool negative,
                                         int fillStyle, bool bCircleDrawn)
{
    CircleEq c = TTarnAdvCustomDrawListVB::DrawCircle3(p1, p2, p3, color, style, width, canvas,
                                                       centreX, centreY, radius, fill, negative,
                                                       fillStyle, bCircleDrawn);
    ResetCanvasTools(canvas);
    return c;
}

void TTarnAdvDrawListOS::PaintPolygon(std::span<const TPoint> points, TColor color, bool negative,
                                      bool fill, TPenStyle lineStyle, int fillStyle, int width,
                                      int count, TCanvas& canvas)
{
    TTarnAdvCustomDrawListVB::PaintPolygon(points, color, negative, fill, lineStyle, fillStyle,
                                           width, count, canvas);
    ResetCanvasTools(canvas);
}

// The box is drawn with an inverting pen, so a second call at the same position removes it again.
// A value of -1 in either cursor coordinate means that there is no cursor to draw.
void TTarnAdvDrawListOS::DrawCursor()
{
    TCanvas* canvas = DrawCanvas();
    if (fCursorX == -1 || fCursorY == -1 || !canvas)
        return;
    if (CopyObject())
        DrawCopyOutline(*canvas);
    if (!DrawAnnotateCursor || ShowPoints())
        return;
    const TBrushStyle brushStyle = canvas->Brush.Style;
    canvas->Pen.Style = psSolid;
    canvas->Pen.Color = SelectionColor;
    canvas->Pen.Mode = pmXor;
    canvas->Brush.Style = bsClear;
    // AnnotateCursor holds offsets from the cursor, not canvas positions: a box of -5,-5,5,5 with
    // the cursor at 100,50 is drawn from 95,45 to 105,55.
    canvas->Rectangle(AnnotateCursor.Left + fCursorX, AnnotateCursor.Top + fCursorY,
                      AnnotateCursor.Right + fCursorX, AnnotateCursor.Bottom + fCursorY);
    canvas->Brush.Style = brushStyle;
    canvas->Pen.Mode = pmCopy;
}

void TTarnAdvDrawListOS::ClearCanvas()
{
    if (OnClearBitMap)
        OnClearBitMap(this);
    // The cleared surface holds no cursor: drawing it inverting again would leave one.
    ResetCursor();
}

// --- Highlights ---------------------------------------------------------------------------

void TTarnAdvDrawListOS::DrawHighlight(const std::function<void(TCanvas&)>& draw)
{
    TCanvas* canvas = DrawCanvas();
    if (!canvas)
        return;
    // Copies of the tools are kept because the callback may change the brush as well; both are put
    // back after it has drawn.
    const TPen pen = canvas->Pen;
    const TBrush brush = canvas->Brush;
    canvas->Pen.Color = SelectionColor;
    canvas->Pen.Width = 3;
    canvas->Pen.Style = psSolid;
    // As with XOR, drawing the same shape twice in this mode brings the old pixels back, so a
    // highlight is removed by drawing it again with identical points.
    canvas->Pen.Mode = pmNotXor;
    draw(*canvas);
    canvas->Pen = pen;
    canvas->Brush = brush;
}

void TTarnAdvDrawListOS::HighlightPolyline(std::span<const TPoint> points)
{
    // The lambda holds only a view of the points. That is enough because DrawHighlight calls it
    // before returning and does not store it.
    DrawHighlight([points](TCanvas& canvas) { canvas.Polyline(points); });
}

void TTarnAdvDrawListOS::DrawSelectedLine(TPoint P0, TPoint P1)
{
    const TPoint line[] = {P0, P1};
    HighlightPolyline(line);
}

void TTarnAdvDrawListOS::DrawSelectedArc(TPoint P0, TPoint P1, TPoint P2)
{
    // The canvas is fetched here as well as in DrawHighlight, because its clip rectangle is needed
    // to work out the arc's points.
    TCanvas* canvas = DrawCanvas();
    if (!canvas)
        return;
    // The highlight's pen is 3 pixels wide.
    const std::optional<std::vector<TPoint>> between =
        ArcDevicePoints(P0, P1, P2, canvas->ClipRect(), 3 + 2);
    // The arc is gathered into one polyline instead of separate strokes, since strokes that
    // overlap at their joints would invert those pixels twice. When ArcDevicePoints gives no
    // result, the path becomes two straight segments, P0 to P1 to P2.
    std::vector<TPoint> arc{P0};
    if (!between)
        arc.push_back(P1);
    else
        arc.insert(arc.end(), between->begin(), between->end());
    arc.push_back(P2);
    HighlightPolyline(arc);
}

void TTarnAdvDrawListOS::DrawSelectedCurve(std::span<const TPoint> Points)
{
    DrawHighlight([Points](TCanvas& canvas) { canvas.PolyBezier(Points); });
}

// A selected point gets no highlight: the override is deliberately empty.
void TTarnAdvDrawListOS::DrawSelectedPoint(TPoint) {}

// --- Vector preview -----------------------------------------------------------------------

TTarnCustomDrawList::TCellDrawStyle TTarnAdvDrawListOS::PreviewStyle() const
{
    // The cell's own width, not the zoomed one: the preview is sized for its print unit.
    TCellDrawStyle style = TTarnAdvCustomDrawListVB::CellDrawStyle();
    // A missing screen resolution counts as 96, which also keeps the divisions below from dividing
    // by zero.
    const double ppi = ScreenPixelsPerInch > 0 ? ScreenPixelsPerInch : 96;
    const double lineWidth = style.Width;
    const double half = lineWidth / 2 + 0.5;
    // With width 2, PrintUnitLength 192 and 96 pixels per inch, the line becomes 4 wide. The
    // marker starts from half = 1.5 and becomes 1.5 * 24 * 2 = 72. Both are held at 1 or more so
    // that nothing shrinks to zero.
    style.Width = std::max(1, ControlRound(lineWidth * PrintUnitLength / ppi));
    style.MarkerSize =
        std::max(1, ControlRound(half * (PrintUnitLength / 8) * (PrintUnitLength / ppi)));
    style.MarkerFontRaise = PrintMarkerFontRaise();
    style.PixelScale = PreviewPixelScale();
    return style;
}

void TTarnAdvDrawListOS::NewPreview(bool bRotate)
{
    fRotate = bRotate;
    SetRedraw(false);
    // Rotation applies to this preview only; the guard clears it on every way out, including the
    // early return for a missing cell list.
    const TScopeExit rotation([this] { fRotate = false; });
    TTarnCustomCellList* cells = fDrawingListOS->celllist();
    if (!cells)
        return;
    const int current = cells->CellIndex();
    // Each cell is measured at its own scales; the engine's factors come back afterwards.
    const TScopeExit factors([this, x = AdjFactor(), y = AdjFactorY()] { SetAdjFactors(x, y); });
    // The cell must be made current before its style and scale are taken, and both must be in
    // place before PreviewStyle and the walk use them. Sub-totals come last in each pass, so their
    // boxes lie over that cell's lines.
    for (int i = 0; i < cells->Count(); ++i) {
        cells->SetCellIndex(i);
        TakeCellStyle();
        TakeCellScale();
        WalkPointList(PreviewStyle(), false);
        DrawSubTotals();
    }
    // The index is checked against the count after the loop: a former index of 4 with only 3 cells
    // left becomes -1, no current cell.
    cells->SetCellIndex(current < cells->Count() ? current : -1);
}

void TTarnAdvDrawListOS::DrawSubTotals()
{
    // The borrowed event is cleared when the totals are written, also by an exception.
    const TScopeExit borrowed([this] { OnSubCalculation = nullptr; });
    // CalcSubTotals raises this event for a finished sub-total. WriteSubTotal takes no arguments
    // and reads the position and text from the engine, so it has to run inside the event.
    OnSubCalculation = [this](TObject*) { WriteSubTotal(); };
    CalcSubTotals();
}

void TTarnAdvDrawListOS::WriteSubTotal()
{
    TCanvas* canvas = DrawCanvas();
    if (!PrintMeasure || !canvas)
        return;
    const TTarnRealPoint& at = digAveCoord();
    const TPoint p = DrawingToControl(at.X, at.Y);
    const std::string& text = digSubTotalString();
    const TSize extent = canvas->TextExtent(text);
    // The 4 extra pixels leave a margin of 2 on each side, which the text offset below relies on.
    // A text 30 by 12 gives halves of 17 and 8, so a box of 34 by 16 centred on the point.
    const int halfWidth = (extent.cx + 4) / 2;
    const int halfHeight = (extent.cy + 4) / 2;
    const TRect box{p.X - halfWidth, p.Y - halfHeight, p.X + halfWidth, p.Y + halfHeight};
    const TBrush brush = canvas->Brush;
    canvas->Pen.Mode = pmCopy;
    canvas->Brush.Color = clWhite;
    canvas->Brush.Style = bsSolid;
    canvas->FillRect(box);
    const TColor fontColor = canvas->Font.Color;
    canvas->Font.Color = LineColor();
    canvas->TextOut(box.Left + 2, box.Top + 2, text);
    canvas->Font.Color = fontColor;
    canvas->Brush = brush;
}

} // namespace tarn
