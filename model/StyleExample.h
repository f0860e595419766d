#pragma once
// The sample of a takeoff style (point marker, line and area fill) as the style editor, the
// palette and the floating style legend show it, and the two routines that fill and outline a
// rectangle by style. Everything draws through the canvas with the pens, brushes and markers
// of DrawPrimitives.h, so the screen (a widget's paint event) and the printed legend share one
// drawing path. Coordinates are device pixels of the canvas; rectangles are TRects whose
// right and bottom are the outline's far edges (a sample over a W x H control uses (0, 0,
// W - 1, H - 1)).

#include "model/TarnBaseConst.h"
#include "platform/canvas/Canvas.h"
#include "platform/core/Color.h"
#include "platform/core/Geometry.h"
#include "platform/core/PenStyle.h"

#include <string>

namespace tarn {

// Fills r (right and bottom exclusive) white, then: fill style 0 with the colour, 1 with
// nothing more, any other value with the hatch brush of that fill style in the colour.
void FillStyleRect(TCanvas& canvas, const TRect& r, int fillStyle, TColor color);

// Outlines r through its four corners, closed, with the style pen (width in device pixels).
void DrawStyleRect(TCanvas& surface, const TRect& r, TColor color, int width, TPenStyle lineStyle);

// One style's sample, without a widget: the style's look as plain values and the virtual
// sample operations that the printed variant (TTarnPrintStyleExample) overrides.
class TStyleExample {
public:
    TStyleExample() = default;
    virtual ~TStyleExample() = default;
    TStyleExample(const TStyleExample&) = default;
    TStyleExample& operator=(const TStyleExample&) = default;

    TPenStyle LineStyle = psSolid;
    TVeskPointStyle PointStyle = veskpsCross;
    TColor LineColor = clBlack;
    // Pen width in device pixels, 1 to 8 in the editor.
    int LineWidth = 1;
    int FillStyle = 1;
    // Drawn instead of a shape by the custom marker (at most 3 characters).
    std::string PointText;
    // The marker fills half the sample's height and the fill takes its right half.
    bool LargeExample = false;
    // Pixels per inch of the screen: the marker of a small sample is (LineWidth + 1) x this / 32.
    int ScreenPixelsPerInch = 96;
    // Pixels of the canvas per screen pixel: the custom marker's text (the font's points taken
    // as screen pixels) and the hatches are drawn that much larger, as on a printed page.
    double PixelScale = 1;

    // The marker: half the height - 1 when LargeExample, else (LineWidth + 1) x screen dpi
    // / 32, centred at left + width / 4 and the vertical middle.
    virtual void DrawPointSample(TCanvas& canvas, const TRect& r);
    // The whole rectangle outlined with the style pen, then the fill sample in its fill
    // rectangle (FillRectOf).
    virtual void DrawLineSample(TCanvas& canvas, const TRect& r);
    // r as a closed polygon, filled by FillStyle (0 solid, 1 none, else its hatch) and outlined
    // with the style pen.
    virtual void DrawFillSample(TCanvas& canvas, const TRect& r);
    // One marker of PointStyle centred at (x, y), size being its half width and height; the
    // custom marker is PointText in the canvas font and LineColor.
    virtual void DrawPointMarker(TCanvas& canvas, int size, int x, int y);

    // The whole control of clientSize: white, the marker with the canvas font grown by
    // 2 x LineWidth - 2 points (restored afterwards), then the line sample.
    void ShowExample(TCanvas& canvas, TSize clientSize);
    // r filled white, then the marker and the line sample.
    void PaintExample(TCanvas& canvas, const TRect& r);

    // Where DrawLineSample puts the fill sample: the right half inside a 1-pixel margin when
    // LargeExample, else from 5/8 of the width and 1/4 of the height, a quarter of the width
    // wide and half the height high.
    TRect FillRectOf(const TRect& r) const;
    // The marker size a sample of r uses.
    int MarkerSize(const TRect& r) const;
};

} // namespace tarn
