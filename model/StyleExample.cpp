/*
 * Paints a style's sample from plain values, in layers: white ground, marker, outline, then fill.
 * ShowExample and PaintExample start the sequence and call the virtual sample operations, so a
 * derived class can change a step without repeating the rest. MarkerSize and FillRectOf hold the
 * geometry, with one branch for large samples and one for small ones. The canvas font is shared
 * state that the custom marker reads, so it must be set before the marker is drawn.
 */
#include "model/StyleExample.h"

#include "model/ControlPixels.h"
#include "model/DrawPrimitives.h"

#include <array>

namespace tarn {

namespace {

std::array<TDevicePoint, 4> CornersOf(const TRect& r)
{
    // The corners run around the rectangle in order; swapping two neighbours would make the
    // polygon cross itself.
    return {MakeGPPoint(r.Left, r.Top), MakeGPPoint(r.Right, r.Top), MakeGPPoint(r.Right, r.Bottom),
            MakeGPPoint(r.Left, r.Bottom)};
}

} // namespace

void FillStyleRect(TCanvas& canvas, const TRect& r, int fillStyle, TColor color)
{
    const TDeviceRect box{static_cast<double>(r.Left), static_cast<double>(r.Top),
                          static_cast<double>(r.Width()), static_cast<double>(r.Height())};
    // The white base comes first because fill style 1 ends here and a hatch is drawn over it.
    canvas.FillRectangle(MakeSolidBrush(clWhite, false), box);
    if (fillStyle == 1)
        return;
    canvas.FillRectangle(fillStyle == 0 ? MakeSolidBrush(color, false)
                                        : MakeHatchBrush(color, fillStyle, false),
                         box);
}

void DrawStyleRect(TCanvas& surface, const TRect& r, TColor color, int width, TPenStyle lineStyle)
{
    const auto corners = CornersOf(r);
    surface.DrawPolygon(MakeStylePen(color, width, lineStyle), corners);
}

int TStyleExample::MarkerSize(const TRect& r) const
{
    if (LargeExample)
        return r.Height() / 2 - 1;
    // Multiplying before dividing keeps the integer result precise: width 2 at 96 dpi gives 3 * 96
    // / 32 = 9.
    return (LineWidth + 1) * ScreenPixelsPerInch / 32;
}

void TStyleExample::DrawPointSample(TCanvas& canvas, const TRect& r)
{
    DrawPointMarker(canvas, MarkerSize(r), r.Left + r.Width() / 4, (r.Top + r.Bottom) / 2);
}

TRect TStyleExample::FillRectOf(const TRect& r) const
{
    if (LargeExample)
        return {(r.Left + r.Right) / 2 + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
    // For r = (0, 0, 80, 40) the fill rectangle is (50, 10, 70, 30), clear of the marker centred
    // at x = 20.
    const int left = r.Left + r.Width() * 5 / 8;
    const int top = r.Top + r.Height() / 4;
    return {left, top, left + r.Width() / 4, top + r.Height() / 2};
}

void TStyleExample::DrawLineSample(TCanvas& canvas, const TRect& r)
{
    DrawStyleRect(canvas, r, LineColor, LineWidth, LineStyle);
    DrawFillSample(canvas, FillRectOf(r));
}

void TStyleExample::DrawFillSample(TCanvas& canvas, const TRect& r)
{
    const auto corners = CornersOf(r);
    if (FillStyle == 0)
        canvas.FillPolygon(MakeSolidBrush(LineColor, false), corners);
    else if (FillStyle != 1)
        canvas.FillPolygon(MakeHatchBrush(LineColor, FillStyle, false, PixelScale), corners);
    // The outline follows the fill so that the fill cannot cover it, and it is drawn even for fill
    // style 1.
    canvas.DrawPolygon(MakeStylePen(LineColor, LineWidth, LineStyle), corners);
}

void TStyleExample::DrawPointMarker(TCanvas& canvas, int size, int x, int y)
{
    if (PointStyle == veskpsCustom) {
        // The font is a copy, so scaling it leaves the canvas font as the caller set it.
        TCanvasFont font = canvas.Font;
        if (PixelScale != 1)
            font.SetSize(ControlRound(font.Size() * PixelScale));
        DrawTextLabel(Point(x, y), size * 3 / 2, size, canvas, PointText, font, LineColor, false);
        return;
    }
    // Shape markers use a solid pen whatever LineStyle says; the dash pattern shows only in the
    // outlines.
    DrawPointStyleMarker(Point(x, y), size, size, canvas,
                         MakeStylePen(LineColor, LineWidth, psSolid), PointStyle);
}

void TStyleExample::ShowExample(TCanvas& canvas, TSize clientSize)
{
    // One less than the client size keeps the right and bottom outline on the last pixel column
    // and row, while the white fill below takes the full size.
    const TRect r{0, 0, clientSize.cx - 1, clientSize.cy - 1};
    canvas.FillRectangle(
        MakeSolidBrush(clWhite, false),
        TDeviceRect{0, 0, static_cast<double>(clientSize.cx), static_cast<double>(clientSize.cy)});
    const int fontSize = canvas.Font.Size();
    // Ties the custom marker's text to the line width: a 10 point font stays 10 at width 1 and
    // becomes 14 at width 3. The old size must be back before returning, or repeated calls would
    // keep enlarging it.
    canvas.Font.SetSize(fontSize + 2 * LineWidth - 2);
    DrawPointSample(canvas, r);
    canvas.Font.SetSize(fontSize);
    DrawLineSample(canvas, r);
}

void TStyleExample::PaintExample(TCanvas& canvas, const TRect& r)
{
    FillStyleRect(canvas, r, 1, clWhite);
    DrawPointSample(canvas, r);
    DrawLineSample(canvas, r);
}

} // namespace tarn
