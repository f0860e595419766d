/*
 * Turns canvas drawing calls into a list of TCanvasCall records that tests can inspect or print.
 * The drawing overrides go through Record, which appends an entry holding the current canvas state
 * and hands it back for the override to fill in its own arguments. Calls with too little geometry
 * or text to draw are mostly dropped before that point, so they leave no entry. Describe turns an
 * entry into text through name tables indexed by enum value, which ties the tables to the enum
 * order. The font queries read only their arguments, the per-em constants and the added families,
 * and leave the list alone.
 */
#include "platform/canvas/RecordingCanvas.h"

#include "platform/canvas/FontStandIns.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace tarn {
namespace {

// Indexed by the value of TCanvasOp, so a new operation needs its name at the same position here.
// The array size is fixed: a missing name would leave a null pointer at the end, which
// CanvasOpName would return.
constexpr std::array<const char*, 26> kCanvasOpNames = {
    "LineTo",        "Polyline",    "Polygon",     "PolyBezier",  "Rectangle",   "Ellipse",
    "Arc",           "FillRect",    "TextOut",     "TextRect",    "SetPixel",    "SetClipRect",
    "ResetClip",     "DrawLine",    "DrawLines",   "DrawPolygon", "FillPolygon", "DrawRectangle",
    "FillRectangle", "DrawEllipse", "FillEllipse", "DrawArc",     "DrawBeziers", "DrawPath",
    "FillPath",      "DrawString"};

// Indexed by the numeric value of Pen.Style in Describe, so the order matters; the same goes for
// the pen modes below and Pen.Mode.
constexpr std::array<const char*, 9> kPenStyleNames = {
    "psSolid", "psDash",        "psDot",       "psDashDot",  "psDashDotDot",
    "psClear", "psInsideFrame", "psUserStyle", "psAlternate"};

constexpr std::array<const char*, 16> kPenModeNames = {
    "pmBlack",       "pmWhite",      "pmNop",         "pmNot",        "pmCopy",  "pmNotCopy",
    "pmMergePenNot", "pmMaskPenNot", "pmMergeNotPen", "pmMaskNotPen", "pmMerge", "pmNotMerge",
    "pmMask",        "pmNotMask",    "pmXor",         "pmNotXor"};

// Folds only A to Z; other bytes, including those of multi-byte UTF-8 characters, must match
// exactly. Passing both end iterators makes names of different length unequal instead of reading
// past the shorter one.
bool SameNameIgnoringCase(const std::string& a, const std::string& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        auto lower = [](char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        };
        return lower(x) == lower(y);
    });
}

// %g keeps six significant digits and drops trailing zeros: 10.0 gives "10", 0.5 gives "0.5" and
// 1234567 gives "1.23457e+06". Values that differ only beyond the sixth digit print the same.
std::string FormatNumber(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// Relies on the enum listing the canvas operations first and the surface operations from DrawLine
// on. A canvas operation added after DrawLine would be described with the wrong pen and brush.
bool IsSurfaceOp(TCanvasOp op)
{
    return op >= TCanvasOp::DrawLine;
}

} // namespace

const char* CanvasOpName(TCanvasOp op)
{
    const auto i = static_cast<size_t>(op);
    return i < kCanvasOpNames.size() ? kCanvasOpNames[i] : "?";
}

// Path, fonts, text alignment, clip and SetPixel's colour are not printed, so different calls can
// give the same line; compare the fields themselves where those matter.
std::string TCanvasCall::Describe() const
{
    std::string s = CanvasOpName(Op);
    for (const TDevicePoint& p : Points)
        s += " (" + FormatNumber(p.X) + "," + FormatNumber(p.Y) + ")";
    for (double a : Angles)
        s += " " + FormatNumber(a) + "deg";
    if (!Text.empty())
        s += " \"" + Text + "\"";
    char buf[96];
    // Both pen and brush are printed although most surface operations take just one; the other
    // shows its default value.
    if (IsSurfaceOp(Op)) {
        std::snprintf(buf, sizeof buf, " pen #%08X w%g brush %s #%08X", StrokePen.Color,
                      StrokePen.Width, FillBrush.Kind == TFillBrush::Hatch ? "hatch" : "solid",
                      FillBrush.Color);
    } else {
        // As size_t, a negative enum value becomes huge, so the single upper bound check below
        // catches it too and prints "?".
        const auto style = static_cast<size_t>(Pen.Style);
        const auto mode = static_cast<size_t>(Pen.Mode);
        std::snprintf(buf, sizeof buf, " pen #%06X w%d %s %s brush #%06X/%d",
                      static_cast<unsigned>(Pen.Color), Pen.Width,
                      style < kPenStyleNames.size() ? kPenStyleNames[style] : "?",
                      mode < kPenModeNames.size() ? kPenModeNames[mode] : "?",
                      static_cast<unsigned>(Brush.Color), static_cast<int>(Brush.Style));
    }
    return s + buf;
}

// A dpi of zero, below zero or NaN fails the comparison and becomes 96.
TRecordingCanvas::TRecordingCanvas(TSize size, double dpi) : size_(size), dpi_(dpi > 0 ? dpi : 96)
{
}

// Returns copies in call order, so the result stays valid after ClearCalls or further drawing,
// unlike the reference from Calls.
std::vector<TCanvasCall> TRecordingCanvas::CallsOf(TCanvasOp op) const
{
    std::vector<TCanvasCall> out;
    std::copy_if(calls_.begin(), calls_.end(), std::back_inserter(out),
                 [op](const TCanvasCall& c) { return c.Op == op; });
    return out;
}

// The returned reference points into calls_, so it must be filled before the next Record or
// ClearCalls, either of which may invalidate it. Fields the caller does not set keep their
// defaults.
TCanvasCall& TRecordingCanvas::Record(TCanvasOp op)
{
    TCanvasCall& c = calls_.emplace_back();
    c.Op = op;
    c.Pen = Pen;
    c.Brush = Brush;
    c.Font = Font;
    c.TextAlign = TextAlign;
    c.Clip = Clip();
    return c;
}

void TRecordingCanvas::DoLineTo(TPoint from, TPoint to)
{
    Record(TCanvasOp::LineTo).Points = {from, to};
}

void TRecordingCanvas::Polyline(std::span<const TPoint> points)
{
    if (points.size() < 2)
        return;
    Record(TCanvasOp::Polyline).Points.assign(points.begin(), points.end());
}

void TRecordingCanvas::Polygon(std::span<const TPoint> points)
{
    // Two points are enough here, while FillPolygon asks for three.
    if (points.size() < 2)
        return;
    Record(TCanvasOp::Polygon).Points.assign(points.begin(), points.end());
}

// There is no length check: the span is recorded as it arrives.
void TRecordingCanvas::DoPolyBezier(std::span<const TPoint> points)
{
    Record(TCanvasOp::PolyBezier).Points.assign(points.begin(), points.end());
}

// Corners are kept as passed, without sorting, so a box with left greater than right stays
// reversed in the record.
void TRecordingCanvas::Rectangle(int left, int top, int right, int bottom)
{
    Record(TCanvasOp::Rectangle).Points = {TPoint{left, top}, TPoint{right, bottom}};
}

void TRecordingCanvas::Ellipse(int left, int top, int right, int bottom)
{
    Record(TCanvasOp::Ellipse).Points = {TPoint{left, top}, TPoint{right, bottom}};
}

void TRecordingCanvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    Record(TCanvasOp::Arc).Points = {TPoint{x1, y1}, TPoint{x2, y2}, TPoint{x3, y3},
                                     TPoint{x4, y4}};
}

void TRecordingCanvas::FillRect(const TRect& r)
{
    Record(TCanvasOp::FillRect).Points = {TPoint{r.Left, r.Top}, TPoint{r.Right, r.Bottom}};
}

void TRecordingCanvas::TextOut(int x, int y, const std::string& text)
{
    TCanvasCall& c = Record(TCanvasOp::TextOut);
    c.Points = {TPoint{x, y}};
    c.Text = text;
}

void TRecordingCanvas::TextRect(const TRect& r, int x, int y, const std::string& text)
{
    TCanvasCall& c = Record(TCanvasOp::TextRect);
    c.Points = {TPoint{x, y}, TPoint{r.Left, r.Top}, TPoint{r.Right, r.Bottom}};
    c.Text = text;
}

std::optional<TColor> TRecordingCanvas::Pixel(int, int) const
{
    return std::nullopt;
}

void TRecordingCanvas::SetPixel(int x, int y, TColor color)
{
    TCanvasCall& c = Record(TCanvasOp::SetPixel);
    c.Points = {TPoint{x, y}};
    c.Color = color;
}

// Clip() already holds the new value here, so the Clip that Record stores in a SetClipRect entry
// equals the rectangle in its Points, and a ResetClip entry has none.
void TRecordingCanvas::ClipChanged()
{
    if (Clip())
        Record(TCanvasOp::SetClipRect).Points = {TPoint{Clip()->Left, Clip()->Top},
                                                 TPoint{Clip()->Right, Clip()->Bottom}};
    else
        Record(TCanvasOp::ResetClip);
}

void TRecordingCanvas::DrawLine(const TStrokePen& pen, TDevicePoint from, TDevicePoint to)
{
    TCanvasCall& c = Record(TCanvasOp::DrawLine);
    c.StrokePen = pen;
    c.Points = {from, to};
}

void TRecordingCanvas::DrawLines(const TStrokePen& pen, std::span<const TDevicePoint> points)
{
    if (points.size() < 2)
        return;
    TCanvasCall& c = Record(TCanvasOp::DrawLines);
    c.StrokePen = pen;
    c.Points.assign(points.begin(), points.end());
}

void TRecordingCanvas::DrawPolygon(const TStrokePen& pen, std::span<const TDevicePoint> points)
{
    if (points.size() < 2)
        return;
    TCanvasCall& c = Record(TCanvasOp::DrawPolygon);
    c.StrokePen = pen;
    c.Points.assign(points.begin(), points.end());
}

void TRecordingCanvas::FillPolygon(const TFillBrush& brush, std::span<const TDevicePoint> points)
{
    if (points.size() < 3)
        return;
    TCanvasCall& c = Record(TCanvasOp::FillPolygon);
    c.FillBrush = brush;
    c.Points.assign(points.begin(), points.end());
}

void TRecordingCanvas::DrawRectangle(const TStrokePen& pen, const TDeviceRect& r)
{
    TCanvasCall& c = Record(TCanvasOp::DrawRectangle);
    c.StrokePen = pen;
    // Size becomes a corner: X 10, Y 20, Width 30, Height 5 gives (10,20) and (40,25). The other
    // surface boxes are converted the same way.
    c.Points = {{r.X, r.Y}, {r.X + r.Width, r.Y + r.Height}};
}

void TRecordingCanvas::FillRectangle(const TFillBrush& brush, const TDeviceRect& r)
{
    TCanvasCall& c = Record(TCanvasOp::FillRectangle);
    c.FillBrush = brush;
    c.Points = {{r.X, r.Y}, {r.X + r.Width, r.Y + r.Height}};
}

void TRecordingCanvas::DrawEllipse(const TStrokePen& pen, const TDeviceRect& r)
{
    TCanvasCall& c = Record(TCanvasOp::DrawEllipse);
    c.StrokePen = pen;
    c.Points = {{r.X, r.Y}, {r.X + r.Width, r.Y + r.Height}};
}

void TRecordingCanvas::FillEllipse(const TFillBrush& brush, const TDeviceRect& r)
{
    TCanvasCall& c = Record(TCanvasOp::FillEllipse);
    c.FillBrush = brush;
    c.Points = {{r.X, r.Y}, {r.X + r.Width, r.Y + r.Height}};
}

void TRecordingCanvas::DrawArc(const TStrokePen& pen, const TDeviceRect& r, double startDegrees,
                               double sweepDegrees)
{
    TCanvasCall& c = Record(TCanvasOp::DrawArc);
    c.StrokePen = pen;
    c.Points = {{r.X, r.Y}, {r.X + r.Width, r.Y + r.Height}};
    c.Angles = {startDegrees, sweepDegrees};
}

void TRecordingCanvas::DoDrawBeziers(const TStrokePen& pen, std::span<const TDevicePoint> points)
{
    TCanvasCall& c = Record(TCanvasOp::DrawBeziers);
    c.StrokePen = pen;
    c.Points.assign(points.begin(), points.end());
}

void TRecordingCanvas::DrawPath(const TStrokePen& pen, const TDevicePath& path)
{
    if (path.Empty())
        return;
    TCanvasCall& c = Record(TCanvasOp::DrawPath);
    c.StrokePen = pen;
    // The geometry is copied into Path and Points stays empty, so Describe shows no coordinates
    // for path calls.
    c.Path = path;
}

void TRecordingCanvas::FillPath(const TFillBrush& brush, const TDevicePath& path)
{
    if (path.Empty())
        return;
    TCanvasCall& c = Record(TCanvasOp::FillPath);
    c.FillBrush = brush;
    c.Path = path;
}

void TRecordingCanvas::DrawString(const std::string& text, const TSurfaceFont& font,
                                  TDevicePoint origin, const TFillBrush& brush, double angleDegrees)
{
    // Empty text leaves no entry here, whereas TextOut and TextRect record it.
    if (text.empty())
        return;
    TCanvasCall& c = Record(TCanvasOp::DrawString);
    c.Text = text;
    c.SurfaceFont = font;
    c.Points = {origin};
    c.FillBrush = brush;
    c.Angles = {angleDegrees};
}

// The empty name is refused first, so it stays unknown even if it was passed to AddFontFamily.
bool TRecordingCanvas::FontFamilyExists(const std::string& family) const
{
    if (family.empty())
        return false;
    if (!FontStandInsFor(family).empty())
        return true;
    return std::any_of(families_.begin(), families_.end(),
                       [&](const std::string& f) { return SameNameIgnoringCase(f, family); });
}

// An em of 20 pixels gives an ascent of 16, a descent of 4 and a line spacing of 24.
TCanvas::TTextMetrics TRecordingCanvas::FontMetrics(const TTextStyle& style) const
{
    return {AscentPerEm * style.EmPixels, DescentPerEm * style.EmPixels,
            LineSpacingPerEm * style.EmPixels};
}

double TRecordingCanvas::TextAdvance(const TTextStyle& style, std::string_view line) const
{
    // Counts the bytes that are not UTF-8 continuation bytes (binary 10xxxxxx). "Aé" is three
    // bytes but two code points, so at an em of 20 pixels it advances 0.5 * 20 * 2 = 20. A
    // combining mark counts as a character of its own.
    const auto codePoints = std::count_if(line.begin(), line.end(), [](char ch) {
        return (static_cast<unsigned char>(ch) & 0xC0u) != 0x80u;
    });
    return AdvancePerEm * style.EmPixels * static_cast<double>(codePoints);
}

} // namespace tarn
