// Takeoff drawing of the engine: the current cell's count markers, lines, arcs, circles,
// rectangles, Bézier curves and filled areas on DrawCanvas, its comments and highlights, the
// selection marks, the cross-hair and the copy outline, and the preview of the print cells.
// Drawing coordinates are page pixels (CAD units); everything painted is in control pixels.

#include "model/CustomDrawList.h"

#include "Components/oem/TarnNumbers.h"
#include "model/ControlPixels.h"
#include "model/DrawPrimitives.h"
#include "model/G2D.h"
#include "model/LineList.h"
#include "platform/core/ScopeExit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace tarn {

namespace {

// Half the cross-hair and of the point box, in control pixels.
constexpr int kCursorReach = 15;

// Takes at most count points and stops earlier when the span is shorter.
std::vector<TDevicePoint> GPPoints(std::span<const TPoint> points, size_t count)
{
    std::vector<TDevicePoint> out;
    out.reserve(count);
    for (size_t i = 0; i < count && i < points.size(); ++i)
        out.push_back(MakeGPPoint(points[i].X, points[i].Y));
    return out;
}

// Comment, arrow, highlight and font lines, which the annotation draws.
bool IsAnnotationDrawLine(TDrawAction a)
{
    // Compares enumerators by order, so it depends on the annotation actions staying next to each
    // other in TDrawAction. An action inserted into either range would be treated as annotation.
    return (a >= daAnnotateStart && a <= daHighlightEnd) ||
           (a >= daAnnotateFont && a <= daCircleRad);
}

} // namespace

// --- Mapping ------------------------------------------------------------------------------

TPoint TTarnCustomDrawList::DrawingToControl(double x, double y)
{
    // Without cells the drawing starts at 0, and without a linked control the height counts as 0,
    // so mapping still gives a result. The vertical origin is measured up from the control's lower
    // edge: with height 600, lOrgY 550, scale 0.5 and y 100 above the cell's minimum, the
    // unrotated result is 600 - 550 + 50 = 100.
    TTarnCustomCellList* cells = CurrentCells();
    const double mx = cells ? cells->MinX() : 0;
    const double my = cells ? cells->MinY() : 0;
    const double h = fLinkedControl ? fLinkedControl->Height() : 0;
    // In a rotated view the drawing's y runs across the control and its x runs down it. The
    // origins stay with the drawing's axes, so lOrgY moves across too.
    if (fRotate)
        return {ControlTrunc(h - lOrgY + (y - my) * fDrawScale),
                ControlTrunc(lOrgX + (x - mx) * fDrawScale)};
    // The scaled y offset is cut to whole pixels before the origin is added, so an offset of 7.9
    // pixels counts as 7.
    return {ControlTrunc(lOrgX + (x - mx) * fDrawScale),
            ControlTrunc(h - lOrgY + std::trunc((y - my) * fDrawScale))};
}

// Maps x alone and ignores fRotate, as DrawingToControlY does for y. DrawingToControl is the one
// that handles a rotated view.
int TTarnCustomDrawList::DrawingToControlX(double x)
{
    TTarnCustomCellList* cells = CurrentCells();
    return ControlTrunc(lOrgX + (x - (cells ? cells->MinX() : 0)) * fDrawScale);
}

int TTarnCustomDrawList::DrawingToControlY(double y)
{
    TTarnCustomCellList* cells = CurrentCells();
    const double h = fLinkedControl ? fLinkedControl->Height() : 0;
    return ControlTrunc(h - lOrgY + (y - (cells ? cells->MinY() : 0)) * fDrawScale);
}

// Widens the extents passed in, so the caller must start them inside out, as Preview does. A cell
// without points leaves all four as they were.
void TTarnCustomDrawList::GetCellExtents(double& minX, double& maxX, double& minY, double& maxY)
{
    TTarnCustomCellList* cells = CurrentCells();
    TTarnPointList* points = CurrentList();
    if (!cells || !points || points->Count() == 0 || points->Action() == daNone)
        return;
    cells->updateMinMax();
    // The added 1 keeps the maximum above the minimum even for a cell with a single point. Preview
    // divides by that difference.
    maxX = std::max(maxX, cells->MaxX() + 1);
    maxY = std::max(maxY, cells->MaxY() + 1);
    minX = std::min(minX, cells->MinX());
    minY = std::min(minY, cells->MinY());
}

// --- Style --------------------------------------------------------------------------------

TTarnCustomDrawList::TCellDrawStyle TTarnCustomDrawList::CellDrawStyle() const
{
    // The marker size and the font raise are not set here and keep the type's defaults.
    TCellDrawStyle style;
    style.Color = LineColor();
    style.LineStyle = LineStyle();
    style.Width = LineWidth();
    style.FillStyle = FillStyle();
    style.PointStyle = PointStyle();
    return style;
}

// --- Point list ---------------------------------------------------------------------------

void TTarnCustomDrawList::DrawPointList()
{
    TCellDrawStyle style = CellDrawStyle();
    // Point editing shows the takeoff thin in the selection colour under the point boxes.
    if (ShowPoints()) {
        style.Color = SelectionColor;
        style.Width = 1;
    }
    // The style is a local copy, so the thin editing look never reaches the cell's own settings.
    WalkPointList(style, ShowPoints());
}

void TTarnCustomDrawList::WalkPointList(const TCellDrawStyle& style, bool showPoints)
{
    // Starts the numbering again, so that WalkLines, which adds one before it handles a line,
    // gives the first line number 1.
    FPointNumber = 0;
    TTarnPointList* points = CurrentList();
    if (!points || !fDrawCanvas || points->Count() == 0)
        return;
    TCanvas& canvas = *fDrawCanvas;
    // Puts the previous walk style back however the function is left, also when drawing throws. A
    // walk started inside another one therefore gives the outer walk its style back.
    const TScopeExit restore([this, saved = fWalkStyle] { fWalkStyle = saved; });
    fWalkStyle = style;
    if (TabletAction() == taArea)
        WalkArea(*points, style, canvas);
    else
        WalkLines(*points, style, canvas, showPoints);

    // Annotation lines are collected and drawn in one go after the takeoff, so they lie over its
    // lines and fills.
    std::string markup;
    for (int i = 0; i < points->Count(); ++i)
        if (IsAnnotationDrawLine(points->ActionAt(i))) {
            markup += points->Get(i);
            markup += sLineBreak;
        }
    if (!markup.empty())
        DrawCollectedAnnotations(markup, style.Color, canvas);
}

void TTarnCustomDrawList::WalkArea(TTarnPointList& points, const TCellDrawStyle& style,
                                   TCanvas& canvas)
{
    // Holds the control points of the sub-area being read. A filled polygon can be painted only
    // when its last corner is known, so points wait here until a move or a close ends it.
    std::vector<TPoint> polygon;
    polygon.reserve(static_cast<size_t>(points.Count()) + 3);
    bool negative = false;
    // The point list's count of the primitive being drawn follows the drawing, as it does
    // when each piece is drawn alone.
    auto paintPolygon = [&] {
        // After a close the polygon is already painted and emptied, so the move that follows has
        // nothing left to paint.
        if (polygon.empty())
            return;
        PaintPolygon(polygon, style.Color, negative, true, style.LineStyle, style.FillStyle,
                     style.Width, static_cast<int>(polygon.size()), canvas);
        // The last corner is kept as the pen position before the polygon is cleared, because
        // pieces drawn later start from it.
        fLastX = polygon.back().X;
        fLastY = polygon.back().Y;
        points.SetPointCount(static_cast<int>(polygon.size()));
        polygon.clear();
    };
    for (int i = 0; i < points.Count(); ++i) {
        const TDrawAction a = points.ActionAt(i);
        if (HasNoCoordinates(a) || IsAnnotationDrawLine(a))
            continue;
        const TTarnRealPoint p = points.ParsePoint(points.Get(i));
        const TPoint c = DrawingToControl(p.X, p.Y);
        switch (a) {
        case daMove:
        case daNegMove:
            // The finished sub-area is painted before the sign is changed below. The other order
            // would paint it with the sign of the one that follows.
            paintPolygon();
            polygon.push_back(c);
            negative = a == daNegMove;
            break;
        case daLine:
            polygon.push_back(c);
            break;
        case daClose:
            polygon.push_back(c);
            paintPolygon();
            break;
        case daArc2:
        case daCircle2:
        case daRect2:
            // A circle or rectangle takes its second point from here when its third line arrives.
            // An arc's middle is read again from the list by ArcTail.
            fArcX = c.X;
            fArcY = c.Y;
            points.SetPointCount(points.PointCount() + 1);
            break;
        case daArc3: {
            // The start of the arc is already the polygon's last point, so only what follows it is
            // appended.
            const std::vector<TPoint> tail = ArcTail(points, i);
            polygon.insert(polygon.end(), tail.begin(), tail.end());
            break;
        }
        case daCircle1:
        case daRect1:
        case daNegCircle1:
        case daNegRect1:
            // The first point of a circle or rectangle becomes the pen position, where
            // DrawFilledPiece and DrawRect3 look for it.
            fLastX = c.X;
            fLastY = c.Y;
            fStartPoint = p;
            points.SetPointCount(1);
            negative = a == daNegCircle1 || a == daNegRect1;
            break;
        default:
            // The primitive's point count is set to 3 only for a finished circle or rectangle;
            // Bézier lines are drawn without touching it.
            if (DrawFilledPiece(a, p, c, style, canvas, negative) &&
                (a == daCircle3 || a == daRect3))
                points.SetPointCount(3);
            break;
        }
    }
    // A sub-area still being taken off.
    if (!polygon.empty())
        PaintPolyline(polygon, style.Color, style.LineStyle, style.Width,
                      static_cast<int>(polygon.size()), canvas, negative);
}

// Draws the last step of a piece from the state its earlier lines left: the first point in fLastX
// and fLastY, the second in fArcX and fArcY. The lines must therefore arrive in order. The result
// is false for an action that draws nothing here.
bool TTarnCustomDrawList::DrawFilledPiece(TDrawAction a, const TTarnRealPoint& p, TPoint c,
                                          const TCellDrawStyle& style, TCanvas& canvas,
                                          bool negative)
{
    switch (a) {
    case daCircle3: {
        int cx = 0, cy = 0, r = 0;
        DrawCircle3({fLastX, fLastY}, {fArcX, fArcY}, c, style.Color, style.LineStyle, style.Width,
                    canvas, cx, cy, r, true, negative, style.FillStyle);
        return true;
    }
    case daRect3:
        DrawRect3(p.X, p.Y, true, negative);
        return true;
    case daBez1:
    case daBez2:
    case daBez3:
        // The action's distance from daBez1 is the slot, 0 to 2, so the Bézier actions must keep
        // consecutive values. The fourth point goes into slot 3 in DrawBezierTo, which then draws
        // the curve.
        fBezierArray[static_cast<size_t>(a - daBez1)] = c;
        return true;
    case daBez4:
        DrawBezierTo(p, negative);
        return true;
    default:
        return false;
    }
}

void TTarnCustomDrawList::WalkLines(TTarnPointList& points, const TCellDrawStyle& style,
                                    TCanvas& canvas, bool showPoints)
{
    // Set by each line that starts a piece and kept until the next start, so all segments of a
    // deduction are drawn as one.
    bool negative = false;
    // The point list's count of the primitive being drawn follows the drawing, as it does
    // when each piece is drawn alone.
    auto startPoint = [&](const TTarnRealPoint& p) {
        // The pen position is kept in control pixels, the start point in drawing coordinates.
        DrawStartPoint(p.X, p.Y);
        fStartPoint = p;
        points.SetPointCount(1);
    };
    auto grow = [&points] { points.SetPointCount(points.PointCount() + 1); };
    for (int i = 0; i < points.Count(); ++i) {
        // Counted before lines without coordinates are skipped, so the number is the line's index
        // plus one, the same value that DrawCountMarker sets.
        ++FPointNumber;
        const TDrawAction a = points.ActionAt(i);
        // Comment text, end and font lines carry no point of their own to mark.
        if (HasNoCoordinates(a))
            continue;
        const TTarnRealPoint p = points.ParsePoint(points.Get(i));
        // The mark is drawn before the piece that ends at this point, so the piece's line runs
        // over it.
        if (showPoints)
            DrawSelectionMark(p, SelectionColor);
        switch (a) {
        case daMove:
        case daCircle1:
        case daRect1:
            negative = false;
            startPoint(p);
            break;
        case daNegMove:
        case daNegCircle1:
        case daNegRect1:
            negative = true;
            startPoint(p);
            break;
        case daPoint:
            DrawCountMarker(p.X, p.Y, i);
            points.SetPointCount(1);
            break;
        case daLine:
        case daClose:
            DrawLineToPoint(p.X, p.Y, negative);
            grow();
            break;
        case daArc2:
        case daCircle2:
        case daRect2:
            DrawMiddlePoint(p.X, p.Y);
            grow();
            break;
        case daArc3:
            // The arc is passed by index, not by point, because its start and middle are read from
            // the two lines before it.
            DrawArcToPoint(i, negative);
            grow();
            break;
        case daCircle3: {
            int cx = 0, cy = 0, r = 0;
            // Uses the pen position as the first point and the stored middle as the second. The
            // circle is not filled here, since this walk draws lengths and counts.
            DrawCircle3({fLastX, fLastY}, {fArcX, fArcY}, DrawingToControl(p.X, p.Y), style.Color,
                        style.LineStyle, style.Width, canvas, cx, cy, r, false, negative,
                        style.FillStyle);
            points.SetPointCount(3);
            break;
        }
        case daRect3:
            DrawRect3(p.X, p.Y, false, negative);
            points.SetPointCount(3);
            break;
        default:
            break;
        }
    }
}

void TTarnCustomDrawList::DrawCollectedAnnotations(const std::string& lines, TColor color,
                                                   TCanvas& canvas)
{
    // Every collected line starts with an integer code, which is all the text form needs.
    TAnnotation& a = fAnnotation;
    a.SetText(lines);
    a.Canvas = &canvas;
    a.CADCanvas = fIsCAD;
    a.LineColor = color;
    a.ScreenPixelsPerInch = ScreenPixelsPerInch;
    // Sized in screen pixels, the annotations are drawn to the canvas's scale.
    const TScopeExit restore([&a, widths = a.PenWidthEvent, scale = a.PixelScale]() mutable {
        a.PenWidthEvent = std::move(widths);
        a.PixelScale = scale;
    });
    // Holds the canvas by reference, so it must not outlive this call. The scope guard above puts
    // the former handler back before the canvas can go away.
    a.PenWidthEvent = [this, &canvas](int width) { return CanvasLineWidth(canvas, width); };
    a.PixelScale = CanvasPixelScale(canvas);
    a.Draw();
}

std::vector<TPoint> TTarnCustomDrawList::ArcTail(const TTarnPointList& points, int iLine)
{
    std::vector<TPoint> out;
    const TTarnRealPoint end = points.ParsePoint(points.Get(iLine));
    // Without a resolution the arc's circle cannot be set up in drawing units: the arc is
    // drawn as the straight edge that the area takes too.
    if (iLine >= 2 && fXRes * fYRes != 0) {
        const TTarnRealPoint s = points.ParsePoint(points.Get(iLine - 2));
        const TTarnRealPoint m = points.ParsePoint(points.Get(iLine - 1));
        int count = 0;
        double a1 = 0, a3 = 0, sweep = 0;
        // The circle is found in real units, not in pixels, because different X and Y resolutions
        // would make it an ellipse on the page. The number of points from this setup is meant for
        // measuring and is replaced below by one that suits the screen.
        const CircleEq c =
            ArcSetupCountPoint(count, a1, a3, sweep, PointRXY(s), PointRXY(m), PointRXY(end));
        // The circle's box on the control, from its four extreme points: an arc drawn far
        // outside the control needs no points between its ends (they and the chords between
        // them lie inside that box), one on it as many as its radius there needs.
        int left = 0, top = 0, right = 0, bottom = 0;
        if (c.Rad != -1) {
            const double extremes[4][2] = {{c.CP.X - c.Rad, c.CP.Y},
                                           {c.CP.X + c.Rad, c.CP.Y},
                                           {c.CP.X, c.CP.Y - c.Rad},
                                           {c.CP.X, c.CP.Y + c.Rad}};
            for (int k = 0; k < 4; ++k) {
                double x = 0, y = 0;
                unRXY(extremes[k][0], extremes[k][1], x, y);
                const TPoint p = DrawingToControl(x, y);
                // The first extreme point starts the box and the others widen it. Going through
                // DrawingToControl keeps this right in a rotated view, where left and right come
                // from the drawing's y.
                left = k == 0 ? p.X : std::min(left, p.X);
                right = k == 0 ? p.X : std::max(right, p.X);
                top = k == 0 ? p.Y : std::min(top, p.Y);
                bottom = k == 0 ? p.Y : std::max(bottom, p.Y);
            }
        }
        // Widens the control's area by the pen width and two pixels, so an arc whose centre line
        // lies just outside still shows the part of its stroke that reaches in.
        const int margin = std::max(DrawStyle().Width, 1) + 2;
        const bool outside = fLinkedControl && (right < -margin || bottom < -margin ||
                                                left > fLinkedControl->Width() + margin ||
                                                top > fLinkedControl->Height() + margin);
        if (c.Rad != -1 && !outside) {
            // Half the longer side of the box is the radius on the control. The edges are
            // converted to double before subtracting, so far-apart edges cannot overflow an
            // integer.
            const double radius =
                std::max(static_cast<double>(right) - left, static_cast<double>(bottom) - top) / 2;
            count = ArcScreenPointCount(sweep, radius);
            const double step = sweep / (count - 1);
            out.reserve(static_cast<size_t>(count));
            // Both ends are left out: the caller has the start, and the end is added below from
            // its own coordinates. A count of 33 gives 31 inner points.
            for (int k = 1; k <= count - 2; ++k) {
                const double angle = AngleInTurn(a1 + k * step);
                double x = 0, y = 0;
                unRXY(c.CP.X + c.Rad * std::cos(angle), c.CP.Y + c.Rad * std::sin(angle), x, y);
                out.push_back(DrawingToControl(x, y));
            }
        }
    }
    out.push_back(DrawingToControl(end.X, end.Y));
    return out;
}

std::optional<std::vector<TPoint>> TTarnCustomDrawList::ArcDevicePoints(TPoint start,
                                                                         TPoint middle, TPoint end,
                                                                         const TRect& visible,
                                                                         int margin) const
{
    // The coordinates are device pixels already, so the resolutions and the cell's origin play no
    // part, unlike in ArcTail.
    auto coord = [](TPoint p) {
        return RXYCoord{static_cast<double>(p.X), static_cast<double>(p.Y)};
    };
    int count = 0;
    double a1 = 0, a3 = 0, sweep = 0;
    const CircleEq c = ArcSetupCountPoint(count, a1, a3, sweep, coord(start), coord(middle),
                                          coord(end));
    // No result means that the three points define no circle. An empty vector means that there is
    // a circle but it lies off the device. Callers must keep the two apart.
    if (c.Rad == -1)
        return std::nullopt;
    std::vector<TPoint> out;
    // The points between the ends and the chords through them lie within the circle's box:
    // a box off the device draws nothing more than the chord between the ends does.
    if (c.CP.X + c.Rad < visible.Left - margin || c.CP.Y + c.Rad < visible.Top - margin ||
        c.CP.X - c.Rad > visible.Right + margin || c.CP.Y - c.Rad > visible.Bottom + margin)
        return out;
    // The radius is in device pixels, so it goes in unchanged. The count is at least 3, so the
    // divisor below is never 0.
    count = ArcScreenPointCount(sweep, c.Rad);
    const double step = sweep / (count - 1);
    out.reserve(static_cast<size_t>(count));
    for (int k = 1; k <= count - 2; ++k) {
        const double angle = AngleInTurn(a1 + k * step);
        out.push_back({ControlRound(c.CP.X + c.Rad * std::cos(angle)),
                       ControlRound(c.CP.Y + c.Rad * std::sin(angle))});
    }
    return out;
}

// --- Pieces drawn while points are taken --------------------------------------------------

void TTarnCustomDrawList::DrawCountMarker(double X, double Y, int iLine)
{
    if (!fDrawCanvas)
        return;
    TCanvas& canvas = *fDrawCanvas;
    const TCellDrawStyle style = DrawStyle();
    const TPoint c = DrawingToControl(X, Y);
    // The marker's place becomes the pen position. This is skipped without a canvas, unlike in
    // DrawLineToPoint, which moves the pen in either case.
    fLastX = c.X;
    fLastY = c.Y;
    FPointNumber = iLine + 1;
    // Without a set size the marker is one and a half times the width of a "G": 12 pixels when the
    // letter takes 8. It is measured before the font is raised below, so the raise changes the
    // text but not the marker.
    const int size =
        style.MarkerSize > 0 ? style.MarkerSize : ControlRound(1.5 * canvas.TextWidth("G"));
    std::string text;
    if (style.PointStyle == veskpsCustom && OnGetPointText) {
        TTarnCustomCellList* cells = CurrentCells();
        OnGetPointText(cells ? cells->Style() : 0, text, this);
    }
    // The canvas font is shared with later drawing, so it is copied here and put back after the
    // marker.
    const TCanvasFont font = canvas.Font;
    if (style.MarkerFontRaise != 0)
        canvas.Font.SetSize(canvas.Font.Size() + style.MarkerFontRaise);
    DrawMarker(c.X, c.Y, size, size, style.Color, style.PointStyle, style.Width, canvas, text,
               NumberPoints);
    canvas.Font = font;
}

// Draws nothing and just sets where the next segment begins.
void TTarnCustomDrawList::DrawStartPoint(double X, double Y)
{
    const TPoint c = DrawingToControl(X, Y);
    fLastX = c.X;
    fLastY = c.Y;
}

void TTarnCustomDrawList::DrawLineToPoint(double X, double Y, bool bNegative)
{
    // The segment runs from the old pen position to this point, so the pen is moved only after
    // drawing. It moves without a canvas too, which keeps the path joined for the segments that
    // follow.
    const TPoint c = DrawingToControl(X, Y);
    if (fDrawCanvas) {
        const TCellDrawStyle style = DrawStyle();
        DrawLineTo(c.X, c.Y, style.Color, style.LineStyle, style.Width, *fDrawCanvas, bNegative);
    }
    fLastX = c.X;
    fLastY = c.Y;
}

// Draws nothing, since the shape is not known until its third point. The middle waits in fArcX and
// fArcY.
void TTarnCustomDrawList::DrawMiddlePoint(double X, double Y)
{
    const TPoint c = DrawingToControl(X, Y);
    fArcX = c.X;
    fArcY = c.Y;
}

void TTarnCustomDrawList::DrawArcToPoint(int iLine, bool bNegative)
{
    TTarnPointList* points = CurrentList();
    if (!points || iLine < 0 || iLine >= points->Count())
        return;
    std::vector<TPoint> arc;
    // The start is read from the list when the arc has its two earlier lines. Otherwise the pen
    // position stands in, and ArcTail returns the end alone, so a straight line is drawn.
    if (iLine >= 2) {
        const TTarnRealPoint s = points->ParsePoint(points->Get(iLine - 2));
        arc.push_back(DrawingToControl(s.X, s.Y));
    } else {
        arc.push_back({fLastX, fLastY});
    }
    const std::vector<TPoint> tail = ArcTail(*points, iLine);
    arc.insert(arc.end(), tail.begin(), tail.end());
    if (fDrawCanvas) {
        const TCellDrawStyle style = DrawStyle();
        fDrawCanvas->DrawLines(
            MakeStyleOrWhitePen(style.Color, style.Width, style.LineStyle, bNegative),
            GPPoints(arc, arc.size()));
    }
    fLastX = arc.back().X;
    fLastY = arc.back().Y;
}

void TTarnCustomDrawList::DrawSelectionMark(const TTarnRealPoint& thePoint, TColor color)
{
    if (!fDrawCanvas)
        return;
    // A sixteenth of an inch on the screen, but at least one pixel: 6 pixels at 96 per inch. The
    // mark grows only above a zoom of 200; at 400 it is 12 pixels.
    const int d = std::max(1, ScreenPixelsPerInch / 16);
    const int size = std::max(d, ControlRound(d * fZoom / 200));
    // During a walk the pen width comes from the walk's style, otherwise from the cell. The width
    // grows with the mark, so a pen of 1 becomes 2 when the mark goes from 6 to 12 pixels.
    const int lineWidth = fWalkStyle ? fWalkStyle->Width : LineWidth();
    const int width = ControlRound(static_cast<double>(lineWidth) * size / d);
    const TPoint c = DrawingToControl(thePoint.X, thePoint.Y);
    DrawMarker(c.X, c.Y, size, size, color, veskpsCross, width, *fDrawCanvas, {}, false);
}

// --- Primitives ---------------------------------------------------------------------------

void TTarnCustomDrawList::DrawMarker(int X, int Y, int W, int H, TColor color,
                                     TVeskPointStyle style, int width, TCanvas& canvas,
                                     const std::string& text, bool numbered)
{
    const TPoint p{X, Y};
    if (style == veskpsCustom) {
        // The font's points (taken as screen pixels) and the growth by the pen's width in
        // screen pixels (width / scale), drawn at the canvas's scale.
        const double scale = CanvasPixelScale(canvas);
        const TCanvasFont font = canvas.Font;
        // At scale 2, with a font of 10 and a width of 3, the size is 2 * 8 + 6 = 22. The width is
        // already in canvas pixels, so it is not scaled again. The font is put back after the
        // label.
        canvas.Font.SetSize(ControlRound(scale * (font.Size() - 2) + 2 * width));
        DrawTextLabel(p, W / 2, H / 2, canvas, text, canvas.Font, color, true,
                      std::max(1, ControlRound(scale)));
        canvas.Font = font;
    } else {
        DrawPointStyleMarker(p, W / 2, H / 2, canvas, MakeStylePen(color, width, psSolid), style);
    }
    // Needs both the caller's consent and the NumberPoints setting, so selection marks, which pass
    // false, never get a number.
    if (numbered && NumberPoints)
        DrawTextLabel({X + W + 2, Y + H}, W / 2, H / 2, canvas, IntToStr(FPointNumber), canvas.Font,
                      color, false);
}

void TTarnCustomDrawList::DrawLineTo(int X, int Y, TColor color, TPenStyle style, int width,
                                     TCanvas& canvas, bool negative)
{
    // Draws from the pen position but does not move it; DrawLineToPoint does that afterwards.
    canvas.DrawLine(MakeStyleOrWhitePen(color, width, style, negative), MakeGPPoint(fLastX, fLastY),
                    MakeGPPoint(X, Y));
}

void TTarnCustomDrawList::PaintPolyline(std::span<const TPoint> points, TColor color,
                                        TPenStyle style, int width, int count, TCanvas& canvas,
                                        bool negative)
{
    // A negative count is raised to 0 before it becomes unsigned, where it would otherwise turn
    // into a huge number. The span's own size is the upper limit.
    const size_t n = std::min(points.size(), static_cast<size_t>(std::max(count, 0)));
    if (n < 2)
        return;
    canvas.DrawLines(MakeStyleOrWhitePen(color, width, style, negative), GPPoints(points, n));
}

void TTarnCustomDrawList::PaintPolygon(std::span<const TPoint> points, TColor color, bool negative,
                                       bool fill, TPenStyle lineStyle, int fillStyle, int width,
                                       int count, TCanvas& canvas)
{
    // A closed triangle takes four points, its three corners and the first one repeated, so a
    // shorter list is not painted at all.
    const size_t n = std::min(points.size(), static_cast<size_t>(std::max(count, 0)));
    if (n < 4)
        return;
    const std::vector<TDevicePoint> polygon = GPPoints(points, n);
    // Fill style 0 is solid and 1 leaves the inside empty; other values choose a hatch. The
    // outline follows the fill, so its stroke is not covered.
    if (fill && fillStyle == 0)
        canvas.FillPolygon(MakeSolidBrush(color, negative), polygon);
    else if (fill && fillStyle != 1)
        canvas.FillPolygon(MakeHatchBrush(color, fillStyle, negative, CanvasPixelScale(canvas)),
                           polygon);
    canvas.DrawPolygon(MakeStylePen(color, width, lineStyle), polygon);
}

CircleEq TTarnCustomDrawList::DrawCircle3(TPoint p1, TPoint p2, TPoint p3, TColor color,
                                          TPenStyle style, int width, TCanvas& canvas, int& centreX,
                                          int& centreY, int& radius, bool fill, bool negative,
                                          int fillStyle, bool bCircleDrawn)
{
    // Works in control pixels with points that are already mapped. When there is no circle, the
    // radius is -1 both in the result and in the output parameter.
    CircleEq c;
    CircleEquation(1, RXYCoord{static_cast<double>(p1.X), static_cast<double>(p1.Y)},
                   RXYCoord{static_cast<double>(p2.X), static_cast<double>(p2.Y)},
                   RXYCoord{static_cast<double>(p3.X), static_cast<double>(p3.Y)}, c);
    const TStrokePen pen = MakeStylePen(color, width, style);
    if (GeomError() != geNoError) {
        // Coincident or collinear clicks: the path the user clicked stays visible.
        const TPoint path[] = {p1, p2, p3};
        canvas.DrawLines(pen, GPPoints(path, 3));
        centreX = centreY = 0;
        radius = -1;
        c.Rad = -1;
        return c;
    }
    // The box starts at the centre less the radius, and both sides are the rounded diameter. A
    // radius of 10.3 gives a box of 21 by 21.
    const TDeviceRect box{c.CP.X - c.Rad, c.CP.Y - c.Rad,
                          static_cast<double>(ControlRound(2 * c.Rad)),
                          static_cast<double>(ControlRound(2 * c.Rad))};
    if (fill && fillStyle == 0)
        canvas.FillEllipse(MakeSolidBrush(color, negative), box);
    else if (fill && fillStyle != 1)
        canvas.FillEllipse(MakeHatchBrush(color, fillStyle, negative, CanvasPixelScale(canvas)),
                           box);
    canvas.DrawEllipse(pen, box);
    centreX = ControlRound(c.CP.X);
    centreY = ControlRound(c.CP.Y);
    radius = ControlRound(c.Rad);
    if (bCircleDrawn)
        CircleDrawn(centreX, centreY, radius);
    if (fRedraw) {
        // The flag is cleared before Draw runs, so a circle painted during that call does not find
        // it still set and start another redraw.
        fRedraw = false;
        Draw();
    }
    return c;
}

// Expects the first corner in the pen position and the second in fArcX and fArcY; the third is
// passed in drawing coordinates.
void TTarnCustomDrawList::DrawRect3(double x, double y, bool fill, bool negative)
{
    if (!fDrawCanvas)
        return;
    const TCellDrawStyle style = DrawStyle();
    const TPoint p1{fLastX, fLastY};
    const TPoint p2{fArcX, fArcY};
    const TPoint p3 = DrawingToControl(x, y);
    // The centre is the midpoint of the diagonal from the first corner to the third, and the
    // fourth corner is the second one mirrored through it. Corners (0, 0), (10, 0) and (10, 6)
    // have their centre at (5, 3), which gives (0, 6). Dividing by 2.0 keeps half pixels until the
    // final rounding.
    const double cx = (p1.X + p3.X) / 2.0;
    const double cy = (p1.Y + p3.Y) / 2.0;
    const TPoint p4{ControlRound(cx - (p2.X - cx)), ControlRound(cy - (p2.Y - cy))};
    // The first corner is repeated at the end, because PaintPolyline does not close its outline by
    // itself.
    const std::array<TPoint, 5> corners = {p1, p2, p3, p4, p1};
    if (fill)
        PaintPolygon(corners, style.Color, negative, true, style.LineStyle, style.FillStyle,
                     style.Width, 5, *fDrawCanvas);
    else
        PaintPolyline(corners, style.Color, style.LineStyle, style.Width, 5, *fDrawCanvas,
                      negative);
}

void TTarnCustomDrawList::DrawBezierTo(const TTarnRealPoint& point, bool negative)
{
    // The other three slots must have been filled by the Bézier lines before this one.
    fBezierArray[3] = DrawingToControl(point.X, point.Y);
    if (fDrawCanvas) {
        const TCellDrawStyle style = DrawStyle();
        PaintBezier(style.Color, style.LineStyle, style.Width, *fDrawCanvas, negative);
    }
    // The curve's end becomes the pen position, so a following segment continues from there.
    fLastX = fBezierArray[3].X;
    fLastY = fBezierArray[3].Y;
}

void TTarnCustomDrawList::PaintBezier(TColor color, TPenStyle style, int width, TCanvas& canvas,
                                      bool negative)
{
    // A cubic curve from slot 0 to slot 3; slots 1 and 2 are the control points that bend it and
    // do not normally lie on it.
    canvas.DrawBezier(MakeStyleOrWhitePen(color, width, style, negative),
                      MakeGPPoint(fBezierArray[0].X, fBezierArray[0].Y),
                      MakeGPPoint(fBezierArray[1].X, fBezierArray[1].Y),
                      MakeGPPoint(fBezierArray[2].X, fBezierArray[2].Y),
                      MakeGPPoint(fBezierArray[3].X, fBezierArray[3].Y));
}

// --- The object being edited --------------------------------------------------------------

void TTarnCustomDrawList::DrawEditObject()
{
    TTarnEditPointList* edit = EditPointList();
    if (!edit || edit->Count() == 0 || !fDrawCanvas)
        return;
    TCanvas& canvas = *fDrawCanvas;
    // The edited object is shown thin in the selection colour, under its point boxes; the
    // cell keeps its own look.
    TCellDrawStyle style = CellDrawStyle();
    style.Color = SelectionColor;
    style.Width = 1;
    // DrawSelectionMark takes its pen width from the walk style, so the thin style stays in force
    // until the marks at the end are drawn.
    const TScopeExit restore([this, saved = fWalkStyle] { fWalkStyle = saved; });
    fWalkStyle = style;
    std::vector<TPoint> outline;
    outline.reserve(100);
    // Highlight lines are left out of extents but are the highlight's corners.
    const auto hasPoint = [](TDrawAction a) {
        return !HasNoCoordinates(a) || a == daHighlightLine;
    };
    for (int i = 0; i < edit->Count(); ++i) {
        const TDrawAction a = edit->ActionAt(i);
        if (!hasPoint(a))
            continue;
        const TTarnRealPoint p = edit->ParsePoint(edit->Get(i));
        const TPoint c = DrawingToControl(p.X, p.Y);
        switch (a) {
        case daMove:
        case daNegMove:
        case daLine:
        case daHighlightStart:
        case daHighlightLine:
            outline.push_back(c);
            break;
        case daArc3: {
            const std::vector<TPoint> tail = ArcTail(*edit, i);
            outline.insert(outline.end(), tail.begin(), tail.end());
            break;
        }
        case daArc2:
        case daCircle2:
        case daRect2:
            fArcX = c.X;
            fArcY = c.Y;
            break;
        case daCircle1:
        case daRect1:
        case daNegCircle1:
        case daNegRect1:
            fLastX = c.X;
            fLastY = c.Y;
            break;
        default:
            // Circles, rectangles and Bézier curves are drawn at once instead of joining the
            // outline, and never as deductions.
            DrawFilledPiece(a, p, c, style, canvas, false);
            break;
        }
    }
    // An area or highlight being edited is shown closed by repeating its first point. Other kinds
    // stay open. The outline can be empty, for a circle for example, and then has no first point
    // to repeat.
    const TTabletAction kind = TabletAction();
    if ((kind == taArea || kind == taHighlight) && !outline.empty())
        outline.push_back(outline.front());
    PaintPolyline(outline, style.Color, style.LineStyle, style.Width,
                  static_cast<int>(outline.size()), canvas, false);
    // A second pass, so that the marks lie over the outline and the pieces.
    for (int i = 0; i < edit->Count(); ++i)
        if (hasPoint(edit->ActionAt(i)))
            DrawSelectionMark(edit->ParsePoint(edit->Get(i)), SelectionColor);
}

// --- Cursor and canvas --------------------------------------------------------------------

void TTarnCustomDrawList::DrawCopyOutline(TCanvas& canvas)
{
    if (!fCopyCursor.Allocated || fCopyCursor.Cursor.empty())
        return;
    // The whole pen is copied and put back, so the inverted mode used for the outline does not
    // stay on for later drawing.
    const TPen pen = canvas.Pen;
    canvas.Pen.Color = clWhite;
    canvas.Pen.Style = psSolid;
    canvas.Pen.Width = 1;
    canvas.Pen.Mode = pmXor;
    std::vector<TPoint> outline;
    outline.reserve(fCopyCursor.Cursor.size());
    // The stored outline is relative to the cursor, so the cursor's position is added to each
    // point.
    for (const TPoint& p : fCopyCursor.Cursor)
        outline.push_back({p.X + fCursorX, p.Y + fCursorY});
    canvas.Polyline(outline);
    canvas.Pen = pen;
}

void TTarnCustomDrawList::DrawCursor()
{
    // A position of -1 on either axis means that no cursor is shown.
    if (fCursorX == -1 || fCursorY == -1 || !fDrawCanvas)
        return;
    TCanvas& canvas = *fDrawCanvas;
    if (CopyObject()) {
        DrawCopyOutline(canvas);
        return;
    }
    canvas.Pen.Color = clWhite;
    canvas.Pen.Style = psSolid;
    // In this mode drawing the same shape again at the same place restores the pixels beneath, so
    // one call shows the cursor and the next one removes it. SetCursor depends on that.
    canvas.Pen.Mode = pmXor;
    const int x = fCursorX, y = fCursorY, r = kCursorReach;
    // While points are being edited the cursor is a box, except when a point is being moved, which
    // uses the cross-hair.
    if (ShowPoints() && ShowPointAction != taMovePoint) {
        const TPoint box[] = {
            {x - r, y - r}, {x + r, y - r}, {x + r, y + r}, {x - r, y + r}, {x - r, y - r}};
        canvas.Polyline(box);
    } else {
        canvas.MoveTo(x, y - r);
        canvas.LineTo(x, y + r + 1);
        canvas.MoveTo(x - r, y);
        canvas.LineTo(x + r + 1, y);
    }
    // Returns to normal painting, since later pen work on this canvas would otherwise invert what
    // lies below it.
    canvas.Pen.Mode = pmCopy;
}

void TTarnCustomDrawList::SetCursor(double X, double Y)
{
    // Draws once more at the old position to erase the old cursor. This must happen before the new
    // position is stored.
    if (fCursorX != -1 && fCursorY != -1)
        DrawCursor();
    if (X == -1 || Y == -1) {
        ResetCursor();
        return;
    }
    // The -1 test above is on drawing coordinates, while the position stored here is in control
    // pixels.
    const TPoint c = DrawingToControl(X, Y);
    fCursorX = c.X;
    fCursorY = c.Y;
    DrawCursor();
}

void TTarnCustomDrawList::ResetCursor()
{
    fCursorX = -1;
    fCursorY = -1;
}

void TTarnCustomDrawList::ClearCanvas()
{
    if (fDrawCanvas) {
        // The linked control decides the size when there is one, otherwise the canvas itself.
        const TSize size = fLinkedControl ? TSize{fLinkedControl->Width(), fLinkedControl->Height()}
                                          : fDrawCanvas->Size();
        fDrawCanvas->Brush.Color = clWhite;
        fDrawCanvas->Brush.Style = bsSolid;
        fDrawCanvas->FillRect({0, 0, size.cx, size.cy});
    }
    // The cursor was painted over with the rest. Were its position kept, the next SetCursor would
    // try to erase it and leave a stray cursor on the white page instead.
    ResetCursor();
}

void TTarnCustomDrawList::SetCanvasPen(TCanvas& canvas, bool notXor, TColor color, int width,
                                       TPenStyle style)
{
    canvas.Pen.Color = color;
    canvas.Pen.Width = width;
    canvas.Pen.Style = style;
    // The inverting mode lets a shape be removed by drawing it a second time; the other mode
    // simply paints over.
    canvas.Pen.Mode = notXor ? pmNotXor : pmCopy;
}

void TTarnCustomDrawList::ResetCanvasTools(TCanvas& canvas)
{
    canvas.Pen.Style = psSolid;
    canvas.Pen.Color = clBlack;
    canvas.Pen.Width = 1;
    canvas.Pen.Mode = pmCopy;
    canvas.Brush.Style = bsClear;
    canvas.Brush.Color = clBlack;
}

// --- Preview of the print cells -----------------------------------------------------------

void TTarnCustomDrawList::Preview()
{
    constexpr double big = std::numeric_limits<double>::max();
    // The extents start inside out, so the first cell that has points replaces all four. A first
    // pass over the cells is needed because the common scale depends on all of them.
    double minX = big, minY = big, maxX = -big, maxY = -big;
    for (const std::string& ref : PrintCells) {
        SetSRC(ref);
        GetCellExtents(minX, maxX, minY, maxY);
    }
    const double w = fLinkedControl ? fLinkedControl->Width() : 0;
    const double h = fLinkedControl ? fLinkedControl->Height() : 0;
    // Uses 95 percent of the control, so the drawing does not touch the far edge. A width of 1000
    // pixels for an extent of 1900 gives 950 / 1900 = 0.5.
    const double scaleX = maxX == -1 ? 1 : 0.95 * w / (maxX - minX);
    const double scaleY = maxY == -1 ? 1 : 0.95 * h / (maxY - minY);
    // The smaller scale fits both directions and keeps the proportions.
    const double scale = std::min(scaleX, scaleY);
    ClearCanvas();
    fRedraw = false;
    for (const std::string& ref : PrintCells) {
        // Selects the cell that the calls below work on. After the loop the last print cell stays
        // current, and fDrawScale keeps the preview's scale.
        SetSRC(ref);
        fDrawScale = scale;
        // The shared origin lives in the cell's extents for this drawing only; the stored
        // line keeps the cell's own.
        if (TTarnCustomCellList* cells = CurrentCells()) {
            cells->CellInfo().MinX = minX;
            cells->CellInfo().MinY = minY;
        }
        DrawPointList();
    }
}

} // namespace tarn
