/*
 * Checks how takeoff styles are drawn as samples: filled and outlined rectangles, point markers,
 * marker text and the forms used in print. Each test draws on a recording canvas, picks the
 * recorded calls by operation and compares their points with numbers worked out from the given
 * rectangle. Pens and brushes are compared with those the Make functions build, so colour, width
 * and pattern are checked together. The tests share two helpers for corners and cross markers but
 * no state.
 */
#include "model/StyleExample.h"
#include "model/DrawPrimitives.h"
#include "model/PrintStyleExample.h"

#include "platform/canvas/RecordingCanvas.h"

#include <gtest/gtest.h>

using namespace tarn;

namespace {

// White with full alpha. It pins the actual value behind the white brush, which the other checks
// compare only with another brush from the same function.
constexpr TArgb kWhiteArgb = 0xFFFFFFFFu;

// Clockwise from the top left, the order in which the polygons are recorded. The first corner is
// not repeated.
std::vector<TDevicePoint> Corners(int l, int t, int r, int b)
{
    return {TDevicePoint(l, t), TDevicePoint(r, t), TDevicePoint(r, b), TDevicePoint(l, b)};
}

// The centre of a cross marker: its first line runs from (x - size, y) to (x + size + 1, y).
struct MarkerSeen {
    TDevicePoint Centre;
    // The length of the left arm; the right arm is one pixel longer.
    double Size = 0;
};
// Works back from the first line, which is 2 x size + 1 long: from 18 to 31 the size is (13 - 1) /
// 2 = 6 and the centre 18 + 6 = 24. Without a line it returns an empty result, so the caller's
// comparison fails instead of reading past the end.
MarkerSeen CrossOf(const TRecordingCanvas& canvas)
{
    const auto lines = canvas.CallsOf(TCanvasOp::DrawLine);
    EXPECT_EQ(2u, lines.size());
    if (lines.empty())
        return {};
    const auto& p = lines[0].Points;
    const double size = (p[1].X - p[0].X - 1) / 2;
    return {{p[0].X + size, p[0].Y}, size};
}

// White always goes down first, so a hatch has a white ground. Fill style 1 stops there, 0 adds a
// solid fill, and the other styles tested add the hatch of the same number.
TEST(FillStyleRect, FillsWhiteThenSolidOrHatchByFillStyle)
{
    const TRect r{10, 20, 60, 50};
    struct Case {
        int fill;
        std::vector<TFillBrush> brushes;
    } cases[] = {
        {1, {MakeSolidBrush(clWhite, false)}},
        {0, {MakeSolidBrush(clWhite, false), MakeSolidBrush(clRed, false)}},
        {12, {MakeSolidBrush(clWhite, false), MakeHatchBrush(clRed, 12, false)}},
        {2, {MakeSolidBrush(clWhite, false), MakeHatchBrush(clRed, 2, false)}},
    };
    for (const Case& c : cases) {
        TRecordingCanvas canvas;
        FillStyleRect(canvas, r, c.fill, clRed);
        const auto fills = canvas.CallsOf(TCanvasOp::FillRectangle);
        ASSERT_EQ(c.brushes.size(), fills.size()) << c.fill;
        // The outline is a separate step, so the fills must be the only calls on the canvas.
        EXPECT_EQ(c.brushes.size(), canvas.Calls().size()) << "nothing but the fills";
        for (size_t i = 0; i < fills.size(); ++i) {
            EXPECT_EQ(c.brushes[i], fills[i].FillBrush) << c.fill;
            EXPECT_EQ((std::vector<TDevicePoint>{{10, 20}, {60, 50}}), fills[i].Points);
        }
    }
    EXPECT_EQ(kWhiteArgb, MakeSolidBrush(clWhite, false).Color);
}

// The corners lie exactly on the rectangle's edges, without an inset, and the outline is one
// polygon.
TEST(DrawStyleRect, OutlinesTheFourCornersWithTheStylePen)
{
    TRecordingCanvas canvas;
    DrawStyleRect(canvas, {1, 2, 30, 40}, clBlue, 3, psDash);
    const auto calls = canvas.CallsOf(TCanvasOp::DrawPolygon);
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ(Corners(1, 2, 30, 40), calls[0].Points);
    EXPECT_EQ(MakeStylePen(clBlue, 3, psDash), calls[0].StrokePen);
}

// The size grows with line width and resolution, cut to an integer. A large example ignores both
// and takes its size from the rectangle: width 8 would give 9 x 96 / 32 = 27, but half of 49 less
// 1 is 23.
TEST(StyleExample, MarkerSizeAndCentreFollowWidthResolutionAndLargeExample)
{
    struct Case {
        int lineWidth;
        int dpi;
        bool large;
        double size;
    } cases[] = {
        {1, 96, false, 6},   // (1 + 1) x 96 / 32
        {3, 96, false, 12},  // (3 + 1) x 96 / 32
        {2, 144, false, 13}, // 3 x 144 / 32 = 13.5, truncated
        {8, 96, true, 23},   // half of 49, less 1
    };
    for (const Case& c : cases) {
        TStyleExample sample;
        sample.LineWidth = c.lineWidth;
        sample.ScreenPixelsPerInch = c.dpi;
        sample.LargeExample = c.large;
        sample.LineColor = clGreen;
        TRecordingCanvas canvas;
        sample.DrawPointSample(canvas, {0, 0, 99, 49});
        const MarkerSeen m = CrossOf(canvas);
        EXPECT_EQ(c.size, m.Size) << c.lineWidth << " " << c.dpi;
        // In a rectangle of 99 by 49 both 99 / 4 and 49 / 2 are cut to 24.
        EXPECT_EQ(TDevicePoint(24, 24), m.Centre) << "left + width / 4, vertical middle";
        EXPECT_EQ(MakeStylePen(clGreen, c.lineWidth, psSolid),
                  canvas.CallsOf(TCanvasOp::DrawLine)[0].StrokePen)
            << "markers use a solid pen";
    }
}

// The first outline is the whole rectangle and the second the fill rectangle, so the order of the
// two polygons matters to the checks. Its right edge is 69 + 27 = 96 and its bottom 16 + 32 = 48.
TEST(StyleExample, LineSampleOutlinesTheRectangleThenFillsItsFillRectangle)
{
    TStyleExample sample;
    sample.LineColor = clRed;
    sample.LineWidth = 2;
    sample.LineStyle = psDot;
    sample.FillStyle = 0;
    TRecordingCanvas canvas;
    sample.DrawLineSample(canvas, {0, 0, 111, 65});
    const auto outlines = canvas.CallsOf(TCanvasOp::DrawPolygon);
    ASSERT_EQ(2u, outlines.size());
    EXPECT_EQ(Corners(0, 0, 111, 65), outlines[0].Points);
    // 5/8 of 111 is 69, a quarter of 65 is 16; a quarter of 111 wide, half of 65 high.
    EXPECT_EQ(Corners(69, 16, 96, 48), outlines[1].Points);
    EXPECT_EQ(MakeStylePen(clRed, 2, psDot), outlines[1].StrokePen);
    const auto fills = canvas.CallsOf(TCanvasOp::FillPolygon);
    ASSERT_EQ(1u, fills.size());
    EXPECT_EQ(MakeSolidBrush(clRed, false), fills[0].FillBrush);

    sample.LargeExample = true;
    sample.FillStyle = 1;
    canvas.ClearCalls();
    sample.DrawLineSample(canvas, {0, 0, 111, 65});
    // A large example uses the right half, one pixel inside: 111 / 2 = 55, so it runs from 56 to
    // 110 and from 1 to 64. The outline stays even when the style has no fill.
    EXPECT_EQ(Corners(56, 1, 110, 64), canvas.CallsOf(TCanvasOp::DrawPolygon)[1].Points);
    EXPECT_TRUE(canvas.CallsOf(TCanvasOp::FillPolygon).empty()) << "fill style 1 is no fill";
}

// The text gains two points for each step in line width: width 1 keeps the font's 8 and width 8
// gives 8 + 16 - 2 = 22. The canvas font must still be 8 afterwards, or the next sample would
// start from the larger size.
TEST(StyleExample, CustomMarkerTextGrowsWithTheLineWidthAndTheFontComesBack)
{
    TStyleExample sample;
    sample.PointStyle = veskpsCustom;
    sample.PointText = "EX";
    sample.LineColor = clBlue;
    for (int width : {1, 8}) {
        sample.LineWidth = width;
        TRecordingCanvas canvas;
        canvas.Font.Name = "Tahoma";
        canvas.Font.SetSize(8);
        sample.ShowExample(canvas, {112, 66});
        const auto texts = canvas.CallsOf(TCanvasOp::DrawString);
        ASSERT_EQ(1u, texts.size());
        EXPECT_EQ("EX", texts[0].Text);
        EXPECT_EQ(8 + 2 * width - 2, texts[0].SurfaceFont.EmSize) << width;
        EXPECT_EQ(8, canvas.Font.Size());
        // The whole control is white first.
        const auto first = canvas.Calls().front();
        EXPECT_EQ(TCanvasOp::FillRectangle, first.Op);
        EXPECT_EQ((std::vector<TDevicePoint>{{0, 0}, {112, 66}}), first.Points);
    }
}

// Type 1 is a line at mid height, type 2 a filled rectangle, both one pixel inside the sample.
// Other values, such as 7, give a marker of size 30 / 2 - 1 = 14.
TEST(PrintStyleExample, SampleFormFollowsTheKindOfTakeoff)
{
    const TRect r{100, 200, 160, 230};
    // Larger than the sample on each side, so the test can tell that the white fill covers this
    // area and not just the sample.
    const TRect clear{90, 190, 170, 240};
    TTarnPrintStyleExample sample;
    sample.LineColor = clRed;
    sample.LineWidth = 2;
    sample.LineStyle = psDash;
    sample.FillStyle = 5;

    sample.TOType = 1;
    TRecordingCanvas canvas;
    sample.PaintExample(canvas, r, clear);
    EXPECT_EQ((std::vector<TDevicePoint>{{90, 190}, {170, 240}}),
              canvas.CallsOf(TCanvasOp::FillRectangle)[0].Points);
    auto lines = canvas.CallsOf(TCanvasOp::DrawLine);
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ((std::vector<TDevicePoint>{{101, 215}, {159, 215}}), lines[0].Points);
    EXPECT_EQ(MakeStylePen(clRed, 2, psDash), lines[0].StrokePen);

    sample.TOType = 2;
    canvas.ClearCalls();
    sample.PaintExample(canvas, r, clear);
    const auto outlines = canvas.CallsOf(TCanvasOp::DrawPolygon);
    ASSERT_EQ(1u, outlines.size()) << "no outline of the whole rectangle";
    EXPECT_EQ(Corners(101, 201, 159, 229), outlines[0].Points);
    EXPECT_EQ(MakeHatchBrush(clRed, 5, false), canvas.CallsOf(TCanvasOp::FillPolygon)[0].FillBrush);

    for (int other : {0, 7}) {
        sample.TOType = other;
        canvas.ClearCalls();
        sample.PaintExample(canvas, r, clear);
        const MarkerSeen m = CrossOf(canvas);
        EXPECT_EQ(TDevicePoint(130, 215), m.Centre) << "horizontal and vertical middle";
        EXPECT_EQ(14, m.Size) << "half the height less 1";
    }
}

// The marker centre is a sixth in from the left and a third up from the bottom, (10, 20) here, and
// the text stands on it. Its top is therefore 20 less the measured height.
TEST(PrintStyleExample, CustomMarkerSitsLowLeftAndShowsItsText)
{
    TTarnPrintStyleExample sample;
    sample.PointStyle = veskpsCustom;
    sample.PointText = "AB";
    TRecordingCanvas canvas;
    canvas.Font.SetSize(10);
    sample.PaintExample(canvas, {0, 0, 60, 30}, {0, 0, 60, 30});
    const auto texts = canvas.CallsOf(TCanvasOp::DrawString);
    ASSERT_EQ(1u, texts.size());
    EXPECT_EQ("AB", texts[0].Text);
    // The label's lower-left corner is the marker's centre: (0 + 60 / 6, 30 - 30 / 3).
    const TDeviceRect box = canvas.MeasureString("AB", texts[0].SurfaceFont, {10, 20});
    EXPECT_EQ(TDevicePoint(10, 20 - box.Height), texts[0].Points[0]);
}

// Both line kinds share form 1 and areas take form 2. Kinds without a form of their own, such as
// taNone and taAnnotate, fall back to the marker form 0.
TEST(PrintStyleExample, TakeoffKindsGiveTheirSampleForms)
{
    const std::pair<TTabletAction, int> cases[] = {{taCount, 0}, {taContLine, 1}, {taSecLine, 1},
                                                   {taArea, 2},  {taNone, 0},     {taAnnotate, 0}};
    for (auto [action, type] : cases)
        EXPECT_EQ(type, TTarnPrintStyleExample::TOTypeForAction(action)) << int(action);
}

} // namespace
