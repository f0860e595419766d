/*
 * Holds the device-independent half of the canvas: pen position, clip state, trimming of Bézier
 * input and text layout, while derived classes do the drawing and supply font metrics. Both kinds
 * of font are first reduced by StyleOf to one style with an em height in pixels. Measuring and
 * layout then combine that style with FontMetrics and TextAdvance. MeasureString and LayoutString
 * share the line splitting and the side padding, so a change to either must keep the measured box
 * and the drawn lines in agreement.
 */
#include "platform/canvas/Canvas.h"

#include <algorithm>
#include <cmath>

namespace tarn {
namespace {

// GDI-style string boxes keep a sixth of the em clear on either side of the text.
constexpr double kStringPaddingPerEm = 1.0 / 6.0;

// Ties go to the even number in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
int RoundPixels(double v)
{
    return static_cast<int>(std::nearbyint(v));
}

} // namespace

void TCanvas::LineTo(int x, int y)
{
    // The hook gets the old pen position, so it has to run before the position is overwritten.
    DoLineTo(penPos_, {x, y});
    penPos_ = {x, y};
}

void TCanvas::PolyBezier(std::span<const TPoint> points)
{
    if (points.size() < 4)
        return;
    // Integer division drops the incomplete piece: 9 points give 1 + 8 / 3 * 3 = 7, which is two
    // pieces.
    DoPolyBezier(points.first(1 + (points.size() - 1) / 3 * 3));
}

void TCanvas::DrawBezier(const TStrokePen& pen, TDevicePoint p1, TDevicePoint p2, TDevicePoint p3,
                         TDevicePoint p4)
{
    const TDevicePoint points[] = {p1, p2, p3, p4};
    DoDrawBeziers(pen, points);
}

void TCanvas::DrawBeziers(const TStrokePen& pen, std::span<const TDevicePoint> points)
{
    if (points.size() < 4)
        return;
    DoDrawBeziers(pen, points.first(1 + (points.size() - 1) / 3 * 3));
}

void TCanvas::SetClipRect(const TRect& r)
{
    // Stored before the notification, so that an implementation calling ClipRect from ClipChanged
    // sees the new clip.
    clip_ = r;
    ClipChanged();
}

void TCanvas::ResetClip()
{
    clip_.reset();
    ClipChanged();
}

TRect TCanvas::ClipRect() const
{
    const TSize size = Size();
    TRect device{0, 0, size.cx, size.cy};
    if (!clip_)
        return device;
    TRect r{std::max(device.Left, clip_->Left), std::max(device.Top, clip_->Top),
            std::min(device.Right, clip_->Right), std::min(device.Bottom, clip_->Bottom)};
    // A clip wholly outside the device would give a negative size. With a device 100 wide and a
    // clip from 120 to 150, Right comes out as 100 and is raised to 120, leaving an empty
    // rectangle.
    if (r.Right < r.Left)
        r.Right = r.Left;
    if (r.Bottom < r.Top)
        r.Bottom = r.Top;
    return r;
}

TSize TCanvas::TextExtent(const std::string& text) const
{
    const TTextStyle style = StyleOf(Font);
    const TTextMetrics m = FontMetrics(style);
    return {RoundPixels(TextAdvance(style, text)), RoundPixels(m.Ascent + m.Descent)};
}

TDeviceRect TCanvas::MeasureString(const std::string& text, const TSurfaceFont& font,
                                   TDevicePoint origin) const
{
    // Needed because SplitLines returns one empty line for empty text, which would give the box
    // padding and a line's height.
    if (text.empty())
        return {origin.X, origin.Y, 0, 0};
    const TTextStyle style = StyleOf(font);
    const std::vector<std::string_view> lines = SplitLines(text);
    double widest = 0;
    for (std::string_view line : lines)
        widest = std::max(widest, TextAdvance(style, line));
    const TTextMetrics m = FontMetrics(style);
    return {origin.X, origin.Y, widest + 2 * kStringPaddingPerEm * style.EmPixels,
            m.LineSpacing * static_cast<double>(lines.size())};
}

TCanvas::TTextStyle TCanvas::StyleOf(const TCanvasFont& font) const
{
    TTextStyle style{font.Name, 0, font.Bold, font.Italic, font.Underline, font.StrikeOut};
    if (font.Height < 0) {
        style.EmPixels = -font.Height;
    } else if (font.Height > 0) {
        // A cell height: find the em whose ascent plus descent make that height.
        style.EmPixels = font.Height;
        const TTextMetrics m = FontMetrics(style);
        // Assumes metrics grow in proportion to the em. For Height 20, if ascent plus descent at
        // em 20 is 24, the em becomes 20 * 20 / 24, about 16.7. Without usable metrics the height
        // itself stays as the em.
        if (m.Ascent + m.Descent > 0)
            style.EmPixels = font.Height * font.Height / (m.Ascent + m.Descent);
    }
    return style;
}

TCanvas::TTextStyle TCanvas::StyleOf(const TSurfaceFont& font) const
{
    TTextStyle style{font.Family,
                     font.EmSize,
                     (font.Style & TSurfaceFont::Bold) != 0,
                     (font.Style & TSurfaceFont::Italic) != 0,
                     (font.Style & TSurfaceFont::Underline) != 0,
                     (font.Style & TSurfaceFont::Strikeout) != 0};
    // 12 points at 96 pixels per inch become 16 pixels.
    if (font.Unit == TFontUnit::Point)
        style.EmPixels = font.EmSize * DeviceDpi() / 72.0;
    // Written as a negated test so that NaN is turned into 0 along with negative sizes.
    if (!(style.EmPixels > 0))
        style.EmPixels = 0;
    return style;
}

TDeviceRect TCanvas::TextCell(const TTextStyle& style, std::string_view text,
                              TTextAlign align) const
{
    const TTextMetrics m = FontMetrics(style);
    const double width = TextAdvance(style, text);
    const double height = m.Ascent + m.Descent;
    TDeviceRect cell{0, 0, width, height};
    if (align.Horizontal == THorzTextAlign::Center)
        cell.X = -width / 2;
    else if (align.Horizontal == THorzTextAlign::Right)
        cell.X = -width;
    // The reference point is at 0, so lifting the top by the ascent puts the baseline on it; Top
    // keeps the initial 0.
    if (align.Vertical == TVertTextAlign::Baseline)
        cell.Y = -m.Ascent;
    else if (align.Vertical == TVertTextAlign::Bottom)
        cell.Y = -height;
    return cell;
}

// The returned lines are views into text, which must outlive them.
std::vector<TCanvas::TTextLine>
TCanvas::LayoutString(const std::string& text, const TTextStyle& style, TDevicePoint origin) const
{
    std::vector<TTextLine> out;
    if (text.empty())
        return out;
    const TTextMetrics m = FontMetrics(style);
    const double x = origin.X + kStringPaddingPerEm * style.EmPixels;
    double y = origin.Y + m.Ascent;
    for (std::string_view line : SplitLines(text)) {
        out.push_back({line, {x, y}});
        y += m.LineSpacing;
    }
    return out;
}

std::vector<std::string_view> TCanvas::SplitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        lines.push_back(text.substr(start, i - start));
        // Skips the second half of a "\r\n" pair, which would otherwise count as another, empty
        // line.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    // Runs even when nothing is left, so the result has at least one line and "a\n" gives "a" and
    // "".
    lines.push_back(text.substr(start));
    return lines;
}

} // namespace tarn
