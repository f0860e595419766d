// Drawing, hit testing and deletion of the annotations.
#include "model/Annotation.h"

#include "Components/oem/TarnNumbers.h"
#include "model/DrawPrimitives.h"
#include "model/G2D.h"
#include "model/LineList.h"
#include "model/ModelExceptions.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tarn {

namespace {

// Below this zoomed size in pixels a comment's text is unreadable and drawn as lines.
constexpr int kMinReadableCommentPixels = 6;
// The arrow head's length in pixels is never below this.
constexpr double kMinArrowHeadPixels = 6;

// The size is passed in pixels, so a caller applies zoom and PixelScale itself before asking for a
// font.
TSurfaceFont CommentFont(const TarnFont& font, double emPixels)
{
    return TSurfaceFont{font.Name, emPixels, GPFontStyle(font.Style), TFontUnit::Pixel};
}

// Joins the text lines with a break between them and none after the last, so the measured text has
// no extra line at its end. A comment without lines gives an empty string.
std::string CommentText(const TCommentInfo& c)
{
    std::string text;
    for (size_t i = 0; i < c.Comment.size(); ++i) {
        if (i > 0)
            text += sLineBreak;
        text += c.Comment[i];
    }
    return text;
}

// Rounds each edge rather than the size, so the box ends at the pixel nearest its true right and
// bottom edges. With X 10.4 and Width 20.3 the left edge is 10 and the right edge is Round(30.7) =
// 31.
TRect RoundedBox(const TDeviceRect& r)
{
    return TRect{static_cast<int>(Round(r.X)), static_cast<int>(Round(r.Y)),
                 static_cast<int>(Round(r.X + r.Width)), static_cast<int>(Round(r.Y + r.Height))};
}

// The box spanned by two screen corners, whichever way the drawing's axes run on the screen.
TDeviceRect SpannedBox(TPoint a, TPoint b)
{
    // The ellipse calls need a top left corner and sizes that are not negative, but a mapping that
    // flips an axis swaps the corners. Corners (50, 80) and (20, 30) give X 20, Y 30, width 30 and
    // height 50.
    return TDeviceRect{
        static_cast<double>(std::min(a.X, b.X)), static_cast<double>(std::min(a.Y, b.Y)),
        static_cast<double>(std::abs(b.X - a.X)), static_cast<double>(std::abs(b.Y - a.Y))};
}

// Raises the list's index error for an index outside a list of count records.
void CheckAnnotationIndex(int index, int count)
{
    if (index < 0 || index >= count)
        throw EArgumentOutOfRangeException();
}

// Tests a square of side 2 × radius, not a circle, so a point near a corner of the square still
// hits. A radius of 0 accepts only the exact point.
bool InHitBox(const TTarnRealPoint& p, const TTarnRealPoint& centre, double radius)
{
    return p.X >= centre.X - radius && p.X <= centre.X + radius && p.Y >= centre.Y - radius &&
           p.Y <= centre.Y + radius;
}

} // namespace

// Calls the event without checking it, and an empty std::function throws when called. Callers must
// test OffsetScalePointEvent first, as Draw and CommentBox do. The cast is there because the event
// takes a non-const sender.
TPoint TAnnotation::ScreenPoint(double x, double y) const
{
    TPoint p;
    OffsetScalePointEvent(x, y, p, const_cast<TAnnotation*>(this));
    return p;
}

int TAnnotation::PenWidth(int width) const
{
    return PenWidthEvent ? PenWidthEvent(width) : width;
}

void TAnnotation::Draw()
{
    if (!OffsetScalePointEvent || !Canvas)
        return;
    TCanvas& canvas = *Canvas;
    // Comments go first because DrawComment renews each Box and DrawArrow starts attached arrows
    // from it. In another order an arrow would start from where its comment stood at the previous
    // draw.
    for (int i = 0; i < CommentCount(); ++i)
        DrawComment(canvas, i);
    for (int i = 0; i < ArrowCount(); ++i)
        DrawArrow(canvas, i);
    for (int i = 0; i < HighlightCount(); ++i)
        DrawHighlight(canvas, i);
    canvas.Pen.Width = 1;
}

void TAnnotation::DrawComment(TCanvas& canvas, int i)
{
    TCommentInfo& c = fComments[static_cast<size_t>(i)];
    TColor color;
    if (Selected == ats_Comment && SelectedIndex == i) {
        // A cell's colour stays the cell's: the comments after this one take it.
        color = SelectionColor;
        if (!CellAnnotation)
            LineColor = SelectionColor;
    } else if (CellAnnotation) {
        // This writes to the stored comment, not just to the canvas: after a draw in this mode the
        // font's own colour is gone, and CommentLines reports the cell's.
        c.Font.Color = LineColor;
        color = LineColor;
    } else {
        LineColor = c.Font.Color;
        color = LineColor;
    }
    CADCanvas = false;

    // Truncated, so the switch to unreadable comes only below a full 6 pixels: size 10 at Zoom
    // 0.65 gives 6 and is drawn as text, at Zoom 0.55 it gives 5 and is drawn as lines.
    const int zoomedSize = static_cast<int>(Trunc(c.Font.Size() * Zoom));
    const TPoint anchor = ScreenPoint(c.X, c.Y);
    const TDevicePoint origin = MakeGPPoint(anchor.X, anchor.Y);
    const std::string text = CommentText(c);
    // Readable or not as the screen shows it; sizes and margin then as the canvas draws them.
    const bool readable = zoomedSize >= kMinReadableCommentPixels;
    const TSurfaceFont zoomedFont = CommentFont(c.Font, zoomedSize * PixelScale);
    const int width = PenWidth(c.Width);

    TDeviceRect box;
    if (readable) {
        // The text is measured at the size it is drawn with, and the box then grows on all four
        // sides. With Width 2 and no PenWidthEvent the margin is 2 + 2 = 4, so a 100 × 20 text
        // gets a 108 × 28 box that starts 4 pixels left of and above the anchor.
        box = canvas.MeasureString(text, zoomedFont, origin);
        // The margin grows with the pen so that the outline stays clear of the text.
        const double margin = width + PenWidth(2);
        box = {box.X - margin, box.Y - margin, box.Width + 2 * margin, box.Height + 2 * margin};
    } else {
        // Measured at the font's own size and then shrunk, so the box follows Zoom smoothly
        // instead of jumping with the truncated pixel size. A text of 200 × 60 at Zoom 0.5 gives
        // 100 × 30, with its corner on the anchor and no margin.
        const TDeviceRect own =
            canvas.MeasureString(text, CommentFont(c.Font, c.Font.Size() * PixelScale), origin);
        box = {origin.X, origin.Y, own.Width * Zoom, own.Height * Zoom};
    }

    // The white fill has to come before the text and the outline, which it would otherwise cover.
    // It also hides the part of the drawing that lies under the comment.
    canvas.FillRectangle(MakeSolidBrush(clWhite, false), box);
    const TStrokePen pen = MakeStylePen(color, width, c.Style);
    if (readable) {
        canvas.DrawString(text, zoomedFont, origin, MakeSolidBrush(color, false));
    } else {
        // Too small to read: one line per text line stands in for the text.
        const int lines = static_cast<int>(c.Comment.size());
        // Adding 1 leaves room below the last line and keeps the divisor above zero for a comment
        // without text. A box 30 high with 3 lines gives Trunc(30 / 4) = 7; a box lower than lines
        // + 1 pixels gives 0 and gets no strokes.
        const int spacing = static_cast<int>(Trunc(box.Height / (lines + 1)));
        const double left = Round(4 * PixelScale), right = Round(6 * PixelScale);
        if (spacing > 0)
            for (int k = 1; k <= lines + 1; ++k)
                canvas.DrawLine(pen, TDevicePoint{origin.X + left, origin.Y + k * spacing},
                                TDevicePoint{origin.X + box.Width - right, origin.Y + k * spacing});
    }
    canvas.DrawRectangle(pen, box);
    // DrawArrow and getArrowStart read this box, so it has to be the one just painted, margin
    // included.
    c.Box = RoundedBox(box);
}

void TAnnotation::DrawArrow(TCanvas& canvas, int i)
{
    const TArrowInfo& a = fArrows[static_cast<size_t>(i)];
    if (a.PointList.empty())
        return;
    if (!CellAnnotation)
        LineColor = a.Color;
    // Taken before the selection is looked at: a selected arrow changes the colour of its line,
    // while its head stays in this one.
    const TColor headColor = LineColor;
    const TColor lineColor =
        Selected == ats_Arrow && SelectedIndex == i ? SelectionColor : headColor;

    std::vector<TDevicePoint> points;
    points.reserve(a.PointList.size());
    // An attached arrow starts at its comment's box and ignores its own first point, so it follows
    // the box as zoom changes. An Associated outside the list falls back to that point; passed on
    // to getArrowStart, it would raise an exception in the middle of drawing.
    const TPoint first = a.Associated >= 0 && a.Associated < CommentCount()
                             ? getArrowStart(a.Associated, a.AssociatedPosition)
                             : ScreenPoint(a.PointList[0].X, a.PointList[0].Y);
    points.push_back(MakeGPPoint(first.X, first.Y));
    for (size_t k = 1; k < a.PointList.size(); ++k) {
        const TPoint p = ScreenPoint(a.PointList[k].X, a.PointList[k].Y);
        points.push_back(MakeGPPoint(p.X, p.Y));
    }
    canvas.DrawLines(MakeStylePen(lineColor, PenWidth(a.Width), a.Style), points);
    // The head needs a last segment; with a single point the index of the tail below would wrap
    // round.
    if (points.size() < 2)
        return;

    // The head: apex at the tip, base h wide and h back along the last segment.
    const int ppi = ScreenPixelsPerInch > 0 ? ScreenPixelsPerInch : 96;
    // With Scale 100 and DpiX equal to ppi the head is 25 pixels long. DpiX or Scale at 0 gives 0,
    // which is raised to 6; the negated comparison also catches a NaN. PixelScale comes after the
    // minimum, so that the minimum grows with the canvas too.
    double h = 25 * Scale / 100 * DpiX / ppi;
    if (!(h >= kMinArrowHeadPixels))
        h = kMinArrowHeadPixels;
    h *= PixelScale;
    const TDevicePoint tip = points.back();
    const TDevicePoint tail = points[points.size() - 2];
    LineImplicit implicit;
    LineParametric segment;
    LineEquation(1, RXYCoord{tip.X, tip.Y}, RXYCoord{tail.X, tail.Y}, implicit, segment);
    // Two points on the same pixel give no direction to turn the head to. The length test after it
    // guards the division by length.
    if (GeomError() == geCoincident)
        return;
    const double length = std::hypot(segment.Dir.X, segment.Dir.Y);
    if (!(length > 0))
        return;
    const double ux = segment.Dir.X / length, uy = segment.Dir.Y / length;
    // The base centre lies h from the tip along the unit direction, and the two corners lie h / 2
    // to either side of it. For tip (100, 50), direction (1, 0) and h 10 the base centre is (90,
    // 50) and the corners are (90, 55) and (90, 45).
    const double baseX = tip.X - h * ux, baseY = tip.Y - h * uy;
    const double acrossX = -uy * h / 2, acrossY = ux * h / 2;
    const std::array<TDevicePoint, 3> head = {
        tip,
        MakeGPPoint(static_cast<int>(Round(baseX + acrossX)),
                    static_cast<int>(Round(baseY + acrossY))),
        MakeGPPoint(static_cast<int>(Round(baseX - acrossX)),
                    static_cast<int>(Round(baseY - acrossY)))};
    canvas.FillPolygon(MakeSolidBrush(headColor, false), head);
}

void TAnnotation::DrawHighlight(TCanvas& canvas, int i)
{
    const THighlightInfo& h = fHighlights[static_cast<size_t>(i)];
    TColor outline, fill;
    if (Selected == ats_Highlight && SelectedIndex == i) {
        // Selection shows in the outline alone; the hatch keeps the highlight's own colour.
        outline = SelectionColor;
        fill = h.Color;
    } else if (CellAnnotation) {
        outline = fill = LineColor;
    } else {
        LineColor = h.Color;
        outline = fill = h.Color;
    }
    const TStrokePen pen = MakeStylePen(outline, PenWidth(h.Width), h.Style);
    const auto& pts = h.PointList;
    auto screen = [this](const TTarnRealPoint& p) {
        const TPoint s = ScreenPoint(p.X, p.Y);
        return MakeGPPoint(s.X, s.Y);
    };

    switch (h.Action) {
    case daHighlightStart: {
        std::vector<TDevicePoint> polygon;
        polygon.reserve(pts.size());
        for (const TTarnRealPoint& p : pts)
            polygon.push_back(screen(p));
        canvas.FillPolygon(MakeHatchBrush(fill, 255, false, PixelScale), polygon);
        canvas.DrawPolygon(pen, polygon);
        break;
    }
    case daRect1: {
        if (pts.size() < 3)
            return;
        const TDevicePoint p0 = screen(pts[0]), p1 = screen(pts[1]), p2 = screen(pts[2]);
        // Only three corners are stored. The fourth is p2 moved back by the first side, which also
        // holds for a turned rectangle: (10, 10), (60, 10), (60, 40) give (10, 40). The quad
        // repeats p0 to close itself.
        const TDevicePoint p3{p2.X - (p1.X - p0.X), p2.Y - (p1.Y - p0.Y)};
        const std::array<TDevicePoint, 5> quad = {p0, p1, p2, p3, p0};
        canvas.FillPolygon(MakeHatchBrush(fill, h.FillStyle, false, PixelScale), quad);
        canvas.DrawPolygon(pen, quad);
        break;
    }
    case daCircle1: {
        if (pts.size() < 3)
            return;
        CircleEq circle;
        CircleEquation(1, RXYCoord{pts[0].X, pts[0].Y}, RXYCoord{pts[1].X, pts[1].Y},
                       RXYCoord{pts[2].X, pts[2].Y}, circle);
        // GeomError takes no argument and reports on the call just made, so it must be read before
        // other geometry runs. On an error there is no usable circle and nothing is drawn.
        if (GeomError() != geNoError)
            return;
        const TPoint a = ScreenPoint(static_cast<double>(Round(circle.CP.X - circle.Rad)),
                                     static_cast<double>(Round(circle.CP.Y - circle.Rad)));
        const TPoint b = ScreenPoint(static_cast<double>(Round(circle.CP.X + circle.Rad)),
                                     static_cast<double>(Round(circle.CP.Y + circle.Rad)));
        canvas.FillEllipse(MakeHatchBrush(fill, 255, false, PixelScale), SpannedBox(a, b));
        canvas.DrawEllipse(pen, SpannedBox(a, b));
        break;
    }
    case daCircleCtr: {
        if (pts.size() < 2)
            return;
        // The second point only supplies the radius. Centre (600, 400) with (630, 440) gives r =
        // 50 and the corners (550, 350) and (650, 450), which are mapped and then put in order by
        // SpannedBox.
        const double r = RealPointDistance(pts[0], pts[1]);
        const TPoint a = ScreenPoint(pts[0].X - r, pts[0].Y - r);
        const TPoint b = ScreenPoint(pts[0].X + r, pts[0].Y + r);
        canvas.FillEllipse(MakeHatchBrush(fill, 255, false, PixelScale), SpannedBox(a, b));
        canvas.DrawEllipse(pen, SpannedBox(a, b));
        break;
    }
    default:
        break;
    }
}

TRect TAnnotation::CommentBox(const TCommentInfo& theComment) const
{
    const TPoint anchor = OffsetScalePointEvent ? ScreenPoint(theComment.X, theComment.Y)
                                                : TPoint{static_cast<int>(Round(theComment.X)),
                                                         static_cast<int>(Round(theComment.Y))};
    const TDevicePoint origin = MakeGPPoint(anchor.X, anchor.Y);
    if (!Canvas)
        return TRect{anchor.X, anchor.Y, anchor.X, anchor.Y};
    // Takes no margin, Zoom or PixelScale and does not touch Box, so the result differs from the
    // box Draw stores.
    return RoundedBox(Canvas->MeasureString(
        CommentText(theComment), CommentFont(theComment.Font, theComment.Font.Size()), origin));
}

TPoint TAnnotation::getArrowStart(int Comment, int ArrowStartPoint) const
{
    const TRect& box = getCommentInfo(Comment).Box;
    // Integer division drops the half pixel: edges 10 and 31 give 20.
    const int cx = (box.Left + box.Right) / 2;
    const int cy = (box.Top + box.Bottom) / 2;
    switch (ArrowStartPoint) {
    case 0:
        return {box.Left, box.Top};
    case 1:
        return {box.Left, cy};
    case 2:
        return {box.Left, box.Bottom};
    case 3:
        return {cx, box.Bottom};
    case 4:
        return {box.Right, box.Bottom};
    case 5:
        return {box.Right, cy};
    case 6:
        return {box.Right, box.Top};
    case 7:
        return {cx, box.Top};
    default:
        return {0, 0};
    }
}

void TAnnotation::ChangeSelection(TAnnotationSelection kind, int index, int point)
{
    // The point is not compared, so hitting another point of the selected annotation keeps the old
    // SelectedPoint. A miss while nothing is selected raises no event.
    if (kind == Selected && index == SelectedIndex)
        return;
    Selected = kind;
    SelectedIndex = index;
    SelectedPoint = point;
    if (OnSelectionChange)
        OnSelectionChange(this);
}

void TAnnotation::TestSelection(const TTarnRealPoint& ptTest1, const TTarnRealPoint&)
{
    const double r = SelectionRadius;
    // The first hit in list order wins, even if a later point is nearer. Testing arrows first lets
    // an arrow point be picked where it coincides with a comment's anchor.
    for (int i = 0; i < ArrowCount(); ++i) {
        const auto& pts = fArrows[static_cast<size_t>(i)].PointList;
        for (size_t k = 0; k < pts.size(); ++k)
            if (InHitBox(pts[k], ptTest1, r))
                return ChangeSelection(ats_Arrow, i, static_cast<int>(k));
    }
    for (int i = 0; i < CommentCount(); ++i) {
        const TCommentInfo& c = fComments[static_cast<size_t>(i)];
        // Only the anchor counts: a point elsewhere in the comment's box does not hit.
        if (InHitBox(TTarnRealPoint{c.X, c.Y}, ptTest1, r))
            return ChangeSelection(ats_Comment, i, 0);
    }
    for (int i = 0; i < HighlightCount(); ++i) {
        const auto& pts = fHighlights[static_cast<size_t>(i)].PointList;
        for (size_t k = 0; k < pts.size(); ++k)
            if (InHitBox(pts[k], ptTest1, r))
                return ChangeSelection(ats_Highlight, i, static_cast<int>(k));
    }
    ChangeSelection(ats_None, -1, -1);
}

void TAnnotation::DeleteSelected()
{
    // A SelectedIndex of -1 turns into a huge number here, which is harmless because each case
    // checks the index before using this value.
    const auto index = static_cast<size_t>(SelectedIndex);
    switch (Selected) {
    case ats_Comment: {
        CheckAnnotationIndex(SelectedIndex, CommentCount());
        // The arrows go while SelectedIndex still means the comment they start at; once the
        // indices have shifted, the same number would name its successor.
        std::erase_if(fArrows,
                      [this](const TArrowInfo& a) { return a.Associated == SelectedIndex; });
        fComments.erase(fComments.begin() + static_cast<std::ptrdiff_t>(index));
        // Later comments moved down by one, and their arrows must follow. After deleting comment
        // 1, arrows of comment 2 now name 1, while those of comment 0 and unattached ones (-1)
        // stay.
        for (TArrowInfo& a : fArrows)
            if (a.Associated > SelectedIndex)
                --a.Associated;
        break;
    }
    case ats_Arrow:
        CheckAnnotationIndex(SelectedIndex, ArrowCount());
        fArrows.erase(fArrows.begin() + static_cast<std::ptrdiff_t>(index));
        break;
    case ats_Highlight:
        CheckAnnotationIndex(SelectedIndex, HighlightCount());
        fHighlights.erase(fHighlights.begin() + static_cast<std::ptrdiff_t>(index));
        break;
    case ats_None:
        return;
    }
    ChangeSelection(ats_None, -1, -1);
}

} // namespace tarn
