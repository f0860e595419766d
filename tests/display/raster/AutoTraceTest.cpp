#include "display/raster/AutoTrace.h"

#include "ViewerFixture.h"

#include <algorithm>
#include <climits>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace tarn;
using namespace tarn::test;

namespace {

// A white page of w x h pixels, black where ink says. Outside it the reader answers false but
// still hands back black, so a tracer that used the colour anyway would find a line there.
TTracePixelReader Page(int w, int h, std::function<bool(int, int)> ink)
{
    return [w, h, ink](int x, int y, TColor& color) {
        const bool inside = x >= 0 && y >= 0 && x < w && y < h;
        color = inside && !ink(x, y) ? clWhite : clBlack;
        return inside;
    };
}

std::string Text(const TPointDynArray& points)
{
    std::string s;
    for (const TPoint& p : points)
        s += "(" + std::to_string(p.X) + "," + std::to_string(p.Y) + ")";
    return s;
}

// Points along row y at the given columns.
TPointDynArray Row(int y, std::initializer_list<int> xs)
{
    TPointDynArray points;
    for (int x : xs)
        points.push_back({x, y});
    return points;
}

constexpr double kTraceTolerance = 0.8;

// ---- Colours -----------------------------------------------------------------------------------

TEST(AutoTraceColour, HSVOfColoursWithGreysAtHue300)
{
    const struct {
        TColor colour;
        double hue, sat, val;
    } cases[] = {
        {RGB(0, 0, 0), 300, 0, 0},
        {RGB(255, 255, 255), 300, 0, 100},
        {RGB(128, 128, 128), 300, 0, 50.196},
        {0x0000FF, 0, 100, 100}, // red is the lowest byte
        {0x0080FF, 30.118, 100, 100},
        {RGB(0, 255, 0), 120, 100, 100},
        {RGB(0, 0, 255), 240, 100, 100},
        {RGB(0, 255, 255), 180, 100, 100},
        {RGB(0, 128, 255), 209.882, 100, 100},
        {RGB(255, 0, 255), 300, 100, 100}, // magenta shares the greys' hue
        {RGB(255, 0, 20), 355.294, 100, 100},
        // Saturation is the spread over the largest component, not over 255.
        {RGB(100, 50, 0), 30, 100, 39.216},
        {RGB(200, 100, 100), 0, 50, 78.431},
        {RGB(255, 255, 254), 60, 0.392, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.colour);
        const trace::THSV hsv = RGBToHSV(c.colour);
        EXPECT_NEAR(hsv.Hue, c.hue, 1e-3);
        EXPECT_NEAR(hsv.Sat, c.sat, 1e-3);
        EXPECT_NEAR(hsv.Val, c.val, 1e-3);
    }
}

TEST(AutoTraceColour, LinePixelsAreFartherThanTheToleranceFromTheBackground)
{
    const struct {
        const char* name;
        TColor background, pixel;
        double distance;
        bool line;
    } cases[] = {
        {"black on white", clWhite, clBlack, 1.0, true},
        {"mid grey on white", clWhite, RGB(128, 128, 128), 0.498, false},
        {"grey 50 on white", clWhite, RGB(50, 50, 50), 0.804, true},
        // Exactly at the tolerance is still background.
        {"grey 51 on white", clWhite, RGB(51, 51, 51), 0.8, false},
        // White's hue is 300, so the faintest tint is far from it.
        {"tinted white on white", clWhite, RGB(255, 255, 254), 1.337, true},
        {"red on white", clWhite, RGB(255, 0, 0), 2.667, true},
        // Hues are not compared round the circle: 0 and 355 are 355 apart.
        {"near red on red", RGB(255, 0, 0), RGB(255, 0, 20), 1.974, true},
        {"magenta on red", RGB(255, 0, 0), RGB(255, 0, 255), 1.667, true},
        {"white on blueprint blue", RGB(0, 0, 160), clWhite, 1.706, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(HSVDistance(RGBToHSV(c.background), RGBToHSV(c.pixel)), c.distance, 1e-3);
        const TColor pixel = c.pixel;
        const TAutoTracer tracer(
            [pixel](int, int, TColor& color) {
                color = pixel;
                return true;
            },
            c.background, kTraceTolerance);
        EXPECT_EQ(tracer.IsLinePixel(3, 4), c.line);
    }
    EXPECT_EQ(HSVDistance(RGBToHSV(clWhite), RGBToHSV(RGB(51, 51, 51))), 0.8);
}

// ---- Searching for a line pixel ----------------------------------------------------------------

TEST(AutoTraceSearch, NearestAndEndPixelSearchTheRingsInTheirOwnOrders)
{
    const TPoint C{10, 10};
    const std::optional<TPoint> none;
    const struct {
        const char* name;
        std::vector<TPoint> ink;
        std::optional<TPoint> nearest, end;
    } cases[] = {
        {"the centre itself", {C, {11, 10}}, C, C},
        {"a nearer ring wins", {{9, 11}, {8, 8}}, TPoint{9, 11}, TPoint{9, 11}},
        {"top row before bottom / row below first",
         {{10, 8}, {10, 12}},
         TPoint{10, 8},
         TPoint{10, 12}},
        {"bottom row right to left / left to right",
         {{9, 12}, {11, 12}},
         TPoint{11, 12},
         TPoint{9, 12}},
        {"left column upwards / downwards", {{8, 9}, {8, 11}}, TPoint{8, 11}, TPoint{8, 9}},
        {"right column downwards in both", {{12, 11}, {12, 9}}, TPoint{12, 9}, TPoint{12, 9}},
        {"top row before right column / right column before row above",
         {{12, 10}, {10, 8}},
         TPoint{10, 8},
         TPoint{12, 10}},
        {"beyond the radius", {{10, 7}, {13, 10}}, none, none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<TPoint> ink = c.ink;
        const TAutoTracer tracer(
            Page(21, 21,
                 [&ink](int x, int y) {
                     return std::find(ink.begin(), ink.end(), TPoint{x, y}) != ink.end();
                 }),
            clWhite, kTraceTolerance);
        EXPECT_EQ(tracer.NearestLinePixel(C, 2), c.nearest);
        EXPECT_EQ(tracer.EndPixel(C, 2), c.end);
    }
}

TEST(AutoTraceSearch, PixelsOutsideTheBitmapAreBackground)
{
    // The reader hands back black outside the page, which would be a line on white.
    const TAutoTracer tracer(Page(5, 5, [](int, int) { return false; }), clWhite, kTraceTolerance);
    EXPECT_FALSE(tracer.IsLinePixel(-1, 0));
    EXPECT_FALSE(tracer.IsLinePixel(0, 5));
    EXPECT_EQ(tracer.NearestLinePixel({0, 0}, 3), std::nullopt);
    EXPECT_EQ(tracer.EndPixel({4, 4}, 3), std::nullopt);
}

// ---- Walking along a line ----------------------------------------------------------------------

// Row 20 from column 10 to 60 with `gap` background pixels after column 30.
bool LineWithGap(int x, int y, int gap)
{
    return y == 20 && x >= 10 && x <= 60 && (x <= 30 || x > 30 + gap);
}

TEST(AutoTraceWalk, StraightLineIsThinnedAndGapsUpToThreePixelsAreJumped)
{
    const TPointDynArray whole = Row(20, {10, 18, 26, 34, 42, 50, 58, 60});
    const struct {
        int gap;
        int result;
        TPointDynArray points;
    } cases[] = {
        {0, atEndReached, whole},
        {3, atEndReached, whole},
        // Four pixels are more than the farthest candidate reaches: the walk backs out of
        // the whole line and leaves nothing.
        {4, atLoopOrDeadEnd, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gap);
        const int gap = c.gap;
        const TAutoTracer tracer(
            Page(70, 40, [gap](int x, int y) { return LineWithGap(x, y, gap); }), clWhite,
            kTraceTolerance);
        TPointDynArray points{{1, 1}, {2, 2}};
        EXPECT_EQ(tracer.Trace({10, 20}, {20, 20}, {60, 20}, 5, points), c.result);
        EXPECT_EQ(Text(points), Text(c.points));
    }
}

bool RectangleOutline(int x, int y)
{
    return ((x == 10 || x == 40) && y >= 10 && y <= 30) ||
           ((y == 10 || y == 30) && x >= 10 && x <= 40);
}

TEST(AutoTraceWalk, ClosedOutlineFromAStartBesideItsEndGoesRoundOnce)
{
    // Start and end 2 pixels apart on the left side, leaving upwards: the walk must first get
    // farther than the step from the end before it may finish there, even when its first
    // pixel lands right beside the end.
    const TPointDynArray round{{10, 20}, {10, 12}, {18, 10}, {26, 10}, {34, 10}, {40, 10},
                               {40, 18}, {40, 26}, {36, 30}, {28, 30}, {20, 30}, {12, 30}};
    const struct {
        const char* name;
        TTarnRealPoint end;
        TPointDynArray last;
    } cases[] = {
        {"end behind the start", {10, 22}, {{10, 22}}},
        {"end ahead of the start", {10, 18}, {{10, 22}, {10, 18}}},
    };
    const TAutoTracer tracer(Page(60, 50, RectangleOutline), clWhite, kTraceTolerance);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TPointDynArray points;
        EXPECT_EQ(tracer.Trace({10, 20}, {10, 15}, c.end, 5, points), atEndReached);
        TPointDynArray expected = round;
        expected.insert(expected.end(), c.last.begin(), c.last.end());
        EXPECT_EQ(Text(points), Text(expected));
    }
}

TEST(AutoTraceWalk, ComingBackOntoItsOwnPathStopsWithThePathSoFarAndTheEnd)
{
    // The end lies on a separate stroke, so the walk round the outline meets its own start.
    const TAutoTracer tracer(Page(90, 50,
                                  [](int x, int y) {
                                      return RectangleOutline(x, y) ||
                                             (y == 20 && x >= 70 && x <= 80);
                                  }),
                             clWhite, kTraceTolerance);
    TPointDynArray points;
    EXPECT_EQ(tracer.Trace({10, 20}, {10, 15}, {70, 20}, 5, points), atLoopOrDeadEnd);
    const TPointDynArray expected{{10, 20}, {10, 12}, {18, 10}, {26, 10}, {34, 10},
                                  {40, 10}, {40, 18}, {40, 26}, {36, 30}, {28, 30},
                                  {20, 30}, {12, 30}, {10, 22}, {10, 14}, {70, 20}};
    EXPECT_EQ(Text(points), Text(expected));
}

TEST(AutoTraceWalk, DeadEndPastACornerIsBackedOutOf)
{
    // Straight on is tried first, so the walk runs into the spur beyond the corner, then
    // backs out to the corner and turns down.
    const TAutoTracer tracer(Page(60, 60,
                                  [](int x, int y) {
                                      return (y == 20 && x >= 10 && x <= 40) ||
                                             (x == 30 && y >= 20 && y <= 50);
                                  }),
                             clWhite, kTraceTolerance);
    TPointDynArray points;
    EXPECT_EQ(tracer.Trace({10, 20}, {20, 20}, {30, 50}, 5, points), atEndReached);
    const TPointDynArray expected{{10, 20}, {18, 20}, {26, 20}, {30, 24},
                                  {30, 32}, {30, 40}, {30, 48}, {30, 50}};
    EXPECT_EQ(Text(points), Text(expected));
}

TEST(AutoTraceWalk, LineAlongTheBitmapEdgeTurnsWithoutLeavingTheBitmap)
{
    // At the corner the turn upwards (out of the page) is tried before the turn down.
    const TAutoTracer tracer(Page(60, 40,
                                  [](int x, int y) {
                                      return (y == 0 && x >= 5 && x <= 45) ||
                                             (x == 45 && y >= 0 && y <= 30);
                                  }),
                             clWhite, kTraceTolerance);
    TPointDynArray points;
    EXPECT_EQ(tracer.Trace({5, 0}, {15, 0}, {45, 30}, 5, points), atEndReached);
    const TPointDynArray expected{{5, 0},  {13, 0}, {21, 0},  {29, 0},  {37, 0},
                                  {45, 0}, {45, 8}, {45, 16}, {45, 24}, {45, 30}};
    EXPECT_EQ(Text(points), Text(expected));
}

TEST(AutoTraceWalk, NoLineNearTheStartOrTheEndLeavesThePointsAlone)
{
    const struct {
        TTarnRealPoint start, end;
        int result;
    } cases[] = {
        {{10, 14}, {60, 20}, atNoStart},
        {{10, 20}, {60, 26}, atNoEnd},
        {{10, 14}, {60, 26}, atNoStart},
    };
    const TAutoTracer tracer(Page(70, 40, [](int x, int y) { return LineWithGap(x, y, 0); }),
                             clWhite, kTraceTolerance);
    for (const auto& c : cases) {
        TPointDynArray points{{7, 7}};
        EXPECT_EQ(tracer.Trace(c.start, {c.start.X + 10, c.start.Y}, c.end, 5, points), c.result);
        EXPECT_EQ(Text(points), "(7,7)");
    }
}

TEST(AutoTraceWalk, PathLongerThan10001PointsStops)
{
    // An endless line to the right; the end is a lone pixel the walk never comes near.
    const TAutoTracer tracer(
        [](int x, int y, TColor& color) {
            color = (y == 0 && x >= 0) || (x == -100 && y == 50) ? clBlack : clWhite;
            return true;
        },
        clWhite, kTraceTolerance);
    TPointDynArray points;
    // With step 3 every path pixel (four apart) is kept, so the output shows the path length.
    EXPECT_EQ(tracer.Trace({0, 0}, {10, 0}, {-100, 50}, 3, points), atNoBitmapOrTooLong);
    ASSERT_EQ(points.size(), 10003u);
    EXPECT_EQ(points[10001], (TPoint{40004, 0}));
    EXPECT_EQ(points.back(), (TPoint{-100, 50}));
}

// ---- Through the raster viewer -----------------------------------------------------------------

constexpr TPoint kNoTracePoint{-2147483647, -2147483647};

class AutoTraceViewer : public ViewerFixture {
protected:
    // Pages as large as the fixture's keep its layout; 200 dots per inch.
    void ShowPage(TRasterBitmap bitmap)
    {
        image.BitmapHdl() = std::move(bitmap);
        image.UpdateDPI(200, 200);
        image.UpdateDrawingBitmap();
    }
    // The layout keeps whole screen pixels, so the zoom lands a little under the percentage
    // asked for (99.9 for 100, 299.7 for 300).
    void SetZoom(double percent)
    {
        viewer.ZoomCenter(500, 250, percent);
        EXPECT_NEAR(viewer.Scale(), percent, 0.5);
    }
    TPoint Find(double x, double y, TColor back = clWhite)
    {
        return viewer.TTarnLEADViewer::FindTracePoint(x, y, back);
    }
};

TEST_F(AutoTraceViewer, ResolutionOfZeroOrLessIsRefused)
{
    ShowPage(MonoBitmap(1000, 500, [](int x, int y) { return LineWithGap(x, y, 0); }));
    for (int res : {0, -1, INT_MIN}) {
        SCOPED_TRACE(res);
        TPointDynArray points{{7, 7}};
        EXPECT_THROW(viewer.AutoTrace({10, 20}, {20, 20}, {60, 20}, res, clWhite, points),
                     eLEADViewerException);
        EXPECT_EQ(Text(points), "(7,7)");
    }
}

TEST_F(AutoTraceViewer, StepIsDpiDividedByTheResolution)
{
    ShowPage(MonoBitmap(1000, 500, [](int x, int y) { return LineWithGap(x, y, 0); }));
    const TPointDynArray everyPathPixel =
        Row(20, {10, 14, 18, 22, 26, 30, 34, 38, 42, 46, 50, 54, 58, 60});
    const struct {
        int res, step;
        TPointDynArray points;
    } cases[] = {
        {200, 1, everyPathPixel},
        {67, 2, everyPathPixel}, // 200 / 67 is 2.99, truncated
        {40, 5, Row(20, {10, 18, 26, 34, 42, 50, 58, 60})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.res);
        // The start is looked for up to `step` pixels away, and no farther.
        const double y = 20 - c.step;
        TPointDynArray points;
        EXPECT_EQ(viewer.AutoTrace({10, y}, {30, y}, {60, 20}, c.res, clWhite, points),
                  atEndReached);
        EXPECT_EQ(Text(points), Text(c.points));
        points = {{7, 7}};
        EXPECT_EQ(viewer.AutoTrace({10, y - 1}, {30, y - 1}, {60, 20}, c.res, clWhite, points),
                  atNoStart);
        EXPECT_EQ(Text(points), "(7,7)");
    }
}

TEST_F(AutoTraceViewer, FindTracePointUsesMaxColorVarAndAutoTraceAFixedTolerance)
{
    // Row 20 in grey 50 (0.804 from white), row 40 in grey 51 (exactly 0.8).
    ShowPage(GreyBitmap(1000, 500, [](int x, int y) {
        if (x >= 10 && x <= 60)
            return y == 20 ? 50 : y == 40 ? 51 : 255;
        return 255;
    }));
    SetZoom(100);
    EXPECT_EQ(viewer.MaxColorVar(), 0);
    EXPECT_EQ(Find(30, 38), (TPoint{32, 40}));
    viewer.SetMaxColorVar(0.8);
    EXPECT_EQ(Find(30, 38), kNoTracePoint);
    EXPECT_EQ(Find(30, 22), (TPoint{28, 20}));
    viewer.SetMaxColorVar(0.9);
    EXPECT_EQ(Find(30, 22), kNoTracePoint);

    for (double var : {0.0, 0.9}) {
        SCOPED_TRACE(var);
        viewer.SetMaxColorVar(var);
        TPointDynArray points;
        EXPECT_EQ(viewer.AutoTrace({10, 20}, {30, 20}, {60, 20}, 40, clWhite, points),
                  atEndReached);
        EXPECT_EQ(viewer.AutoTrace({10, 40}, {30, 40}, {60, 40}, 40, clWhite, points), atNoStart);
    }
}

TEST_F(AutoTraceViewer, FindTracePointSearchesNineScreenPixels)
{
    // The fixture's page: greys (at most 0.498 from white) and a black block from (500, 250)
    // to (509, 259). Points left of the block at distance r find it on ring r.
    viewer.SetMaxColorVar(0.6);
    const struct {
        double zoom;
        int radius;
    } cases[] = {
        {100, 9},
        {300, 3},
        {400, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zoom);
        SetZoom(c.zoom);
        const int r = c.radius;
        const TPoint expected = r <= 5 ? TPoint{500, 255 - r} : TPoint{500, 250};
        EXPECT_EQ(Find(500 - r, 255), expected);
        EXPECT_EQ(Find(500 - r - 1, 255), kNoTracePoint);
    }
}

TEST_F(AutoTraceViewer, OutsideTheBitmapIsBackgroundNotWhite)
{
    // A blueprint: white lines on blue. Pixels off the page must not pass for white ones.
    const TColor blue = RGB(0, 0, 160);
    ShowPage(RgbBitmap(1000, 500, [](int x, int y) {
        return y == 2 && x <= 40 ? qRgb(255, 255, 255) : qRgb(0, 0, 160);
    }));
    SetZoom(100);
    EXPECT_EQ(Find(1, 0, blue), (TPoint{3, 2}));
    TPointDynArray points;
    EXPECT_EQ(viewer.AutoTrace({1, 0}, {10, 0}, {40, 2}, 40, blue, points), atEndReached);
    EXPECT_EQ(Text(points), Text(Row(2, {0, 8, 16, 24, 32, 40})));
}

TEST_F(AutoTraceViewer, WithoutABitmapNothingIsTraced)
{
    image.FreeBitmap();
    TPointDynArray points{{7, 7}};
    EXPECT_EQ(viewer.AutoTrace({505, 255}, {515, 255}, {505, 259}, 40, clWhite, points),
              atNoBitmapOrTooLong);
    EXPECT_EQ(Text(points), "(7,7)");
    EXPECT_EQ(Find(505, 255), kNoTracePoint);
}

TEST_F(AutoTraceViewer, FindTracePointBeforeTheFirstLayoutFindsNothing)
{
    TestVectorViewer bare;
    bare.resize(200, 200);
    bare.SetLEADImage(&image);
    ASSERT_EQ(bare.Scale(), 0);
    EXPECT_EQ(bare.TTarnLEADViewer::FindTracePoint(505, 255, clWhite), kNoTracePoint);
}

} // namespace
