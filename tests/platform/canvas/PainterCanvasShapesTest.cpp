// Pixel probes of the QPainter canvas: line ends, pen widths and dashes, brushes and hatches,
// rectangles, ellipses, arcs and Bézier curves through their points, clipping and pixels.
#include "PixelProbe.h"
#include "platform/canvas/PainterCanvas.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>

using namespace tarn;
using namespace tarn::test;

namespace {

// Checks where TPainterCanvas puts its pixels by drawing known shapes onto images and comparing
// rows, columns, counts or single points. Two families of calls are exercised: canvas calls, which
// use the Pen, Brush and current position held by the canvas, and surface calls, which are handed
// a TStrokePen or TFillBrush and device coordinates. Their rules differ at the far edges of
// outlines, so an expected value for one family can't be carried over to the other. Straight
// shapes are compared exactly, while curves go through Near, which tolerates a small distance.
constexpr TArgb kOpaqueBlack = MakeArgb(255, 0, 0, 0);
constexpr TArgb kOpaqueRed = MakeArgb(255, 255, 0, 0);

// The run of row y from x0 to x1 inclusive as '#' (colour c) and '.' (anything else).
std::string Row(const QImage& img, int y, int x0, int x1, TColor c = clBlack)
{
    std::string s;
    for (int x = x0; x <= x1; ++x)
        s += At(img, x, y) == c ? '#' : '.';
    return s;
}

// The vertical counterpart of Row: the first character is row y0 and the last is y1, both
// included.
std::string Column(const QImage& img, int x, int y0, int y1, TColor c = clBlack)
{
    std::string s;
    for (int y = y0; y <= y1; ++y)
        s += At(img, x, y) == c ? '#' : '.';
    return s;
}

TEST(TPainterCanvas, CanvasLinesLeaveOutTheirLastPixelSurfaceLinesEndFlat)
{
    QImage img = MakeImage(40, 20);
    {
        TPainterCanvas c(img);
        c.MoveTo(2, 2);
        c.LineTo(10, 2);
        c.LineTo(10, 8); // joined: the corner pixel is drawn once, by the second line
        c.DrawLine(TStrokePen{}, {2, 12}, {10, 12});
        // A cross marker's stroke from P.X - dx to P.X + dx + 1 is symmetric about P.
        c.DrawLine(TStrokePen{}, {20 - 3, 15}, {20 + 3 + 1, 15});
    }
    // The first line gives pixels 2 to 9 and the second adds the corner at 10, nine in all. In an
    // inverting pen mode a corner drawn by both lines would cancel itself out.
    EXPECT_EQ(Row(img, 2, 0, 12), "..#########..");
    EXPECT_EQ(Column(img, 10, 2, 9), "######..");
    // The surface line fills the span from 2 up to 10, so its last pixel is 9. The marker below
    // runs from 17 to 24 and covers 17 to 23, three pixels on each side of 20.
    EXPECT_EQ(Row(img, 12, 0, 12), "..########...");
    EXPECT_EQ(Row(img, 15, 15, 25), "..#######..");
}

TEST(TPainterCanvas, PenWidthsCoverTheirPixelsAcrossTheLine)
{
    QImage img = MakeImage(100, 60);
    {
        TPainterCanvas c(img);
        c.Pen.Width = 5;
        c.MoveTo(10, 20);
        c.LineTo(50, 20);
        c.Pen.Width = 0; // draws one pixel, like width 1
        c.MoveTo(10, 40);
        c.LineTo(50, 40);
        c.DrawLine(TStrokePen{kOpaqueBlack, 4, {}}, {60, 20}, {90, 20});
        c.DrawLine(TStrokePen{kOpaqueBlack, 0.25, {}}, {60, 40}, {90, 40});
    }
    // An odd width is centred on its pixel row: 5 covers rows 18 to 22 around 20.
    EXPECT_EQ(Column(img, 30, 16, 24), "..#####..");
    EXPECT_EQ(Column(img, 30, 38, 42), "..#..");
    // An even width has no middle row and is centred on the coordinate itself: 4 at y = 20 covers
    // rows 18 to 21.
    EXPECT_EQ(Column(img, 75, 16, 23), "..####..");
    // A surface pen thinner than a pixel still draws one full row in its full colour rather than a
    // faint one.
    EXPECT_EQ(Column(img, 75, 38, 42), "..#..");
}

TEST(TPainterCanvas, DashPatternsOfCanvasStylesAndSurfacePens)
{
    struct Case {
        const char* name;
        std::function<void(TCanvas&)> draw;
        std::string row; // pixels 0 .. 31 of row 5
    };
    // Each line is 60 pixels long, well past the 32 that are compared, so its far end has no part
    // in the result. The canvas styles show their pixel lengths at width 1: psDash is 18 on and 6
    // off, psDot 3 and 3, psDashDot 9, 6, 3, 6.
    const Case cases[] = {
        {"psDash",
         [](TCanvas& c) {
             c.Pen.Style = psDash;
             c.MoveTo(0, 5);
             c.LineTo(60, 5);
         },
         "##################......########"},
        {"psDot",
         [](TCanvas& c) {
             c.Pen.Style = psDot;
             c.MoveTo(0, 5);
             c.LineTo(60, 5);
         },
         "###...###...###...###...###...##"},
        {"psDashDot",
         [](TCanvas& c) {
             c.Pen.Style = psDashDot;
             c.MoveTo(0, 5);
             c.LineTo(60, 5);
         },
         "#########......###......########"},
        {"psClear",
         [](TCanvas& c) {
             c.Pen.Style = psClear;
             c.MoveTo(0, 5);
             c.LineTo(60, 5);
         },
         "................................"},
        {"pattern 6 2 6 2",
         [](TCanvas& c) {
             c.DrawLine({kOpaqueBlack, 1, {6, 2, 6, 2}}, {0, 5}, {60, 5});
         },
         "######..######..######..######.."},
        {"pattern 6 2 2 2 2 2 at width 1",
         [](TCanvas& c) {
             c.DrawLine({kOpaqueBlack, 1, {6, 2, 2, 2, 2, 2}}, {0, 5}, {60, 5});
         },
         "######..##..##..######..##..##.."},
        {"pattern 2 2 at width 2 counts in widths",
         [](TCanvas& c) {
             // Entries are multiplied by the pen width, so 2 and 2 become four pixels on and four
             // off. At y = 5.5 the pen spans 4.5 to 6.5, which takes in the whole of row 5 that is
             // compared.
             c.DrawLine({kOpaqueBlack, 2, {2, 2}}, {0, 5.5}, {60, 5.5});
         },
         "####....####....####....####...."},
        {"odd pattern alternates over its repeats",
         [](TCanvas& c) {
             // A single entry serves as both dash and gap: 3 on, 3 off, giving a period of six
             // pixels.
             c.DrawLine({kOpaqueBlack, 1, {3}}, {0, 5}, {60, 5});
         },
         "###...###...###...###...###...##"},
        {"a zero entry draws solid",
         [](TCanvas& c) {
             c.DrawLine({kOpaqueBlack, 1, {6, 0}}, {0, 5}, {60, 5});
         },
         "################################"},
    };
    for (const Case& k : cases) {
        QImage img = MakeImage(64, 12);
        {
            TPainterCanvas c(img);
            k.draw(c);
        }
        EXPECT_EQ(Row(img, 5, 0, 31), k.row) << k.name;
    }
}

TEST(TPainterCanvas, SolidFillsCoverExactlyTheirRectangle)
{
    QImage img = MakeImage(60, 60, clBlack);
    {
        TPainterCanvas c(img);
        // The surface rectangle is x, y, width and height, whereas FillRect below takes left, top,
        // right and bottom. Both describe 10 by 5 pixels here.
        c.FillRectangle(TFillBrush::MakeSolid(MakeArgb(255, 255, 255, 255)), {10, 10, 10, 5});
        c.Brush.Color = clRed;
        c.FillRect({30, 10, 40, 15});
        c.Brush.Style = bsClear;
        c.FillRect({30, 30, 40, 40});
    }
    // The count over the whole image and the count within the box must both be 50; together they
    // prove that the box is full and that nothing spilled outside it. A bsClear fill that painted
    // would add 100 red pixels.
    EXPECT_EQ(CountColor(img, {0, 0, 60, 60}, clWhite), 50);
    EXPECT_EQ(CountColor(img, {10, 10, 20, 15}, clWhite), 50);
    EXPECT_EQ(CountColor(img, {30, 10, 40, 15}, clRed), 50);
    EXPECT_EQ(CountColor(img, {0, 0, 60, 60}, clRed), 50);
}

TEST(TPainterCanvas, WhiteDeductionFillCoversTheAreaUnderIt)
{
    QImage img = MakeImage(60, 60, clBlue);
    {
        TPainterCanvas c(img);
        const TDevicePoint area[] = {{5, 5}, {55, 5}, {55, 55}, {5, 55}};
        // The background colour 0 has zero alpha, so the blue image shows between the hatch lines.
        // The deduction has to be drawn after the hatch, since it works by painting over it.
        c.FillPolygon(TFillBrush::MakeHatch(hsCross, kOpaqueRed, 0), area);
        const TDevicePoint deduction[] = {{20, 20}, {40, 20}, {40, 40}, {20, 40}};
        c.FillPolygon(TFillBrush::MakeSolid(MakeArgb(255, 255, 255, 255)), deduction);
    }
    EXPECT_EQ(CountColor(img, {20, 20, 40, 40}, clWhite), 400);
    // Hatch columns fall on multiples of 8, so 16 is a line and 17 is not. Row 30 lies between the
    // horizontal lines at 24 and 32, which keeps them out of both probes.
    EXPECT_EQ(At(img, 16, 30), clRed); // the hatch outside the deduction stays
    EXPECT_EQ(At(img, 17, 30), clBlue);
}

TEST(TPainterCanvas, HatchesKeepTheirBackgroundTransparentAndAlignToTheDeviceOrigin)
{
    QImage img = MakeImage(40, 40, clLime);
    {
        TPainterCanvas c(img);
        // Starts off the 8-pixel grid: the lines still fall on rows 8, 16, 24.
        c.FillRectangle(TFillBrush::MakeHatch(hsHorizontal, kOpaqueRed, MakeArgb(0, 255, 255, 255)),
                        {3, 5, 30, 25});
    }
    EXPECT_EQ(Row(img, 8, 3, 32, clRed), std::string(30, '#'));
    EXPECT_EQ(Row(img, 16, 0, 35, clRed), "...##############################...");
    // Three hatch rows of 30 pixels make 90. The other 660 of the 30 by 25 pixels must still be
    // lime, so no background was painted.
    EXPECT_EQ(CountColor(img, {3, 5, 33, 30}, clRed), 90);
    EXPECT_EQ(CountColor(img, {3, 5, 33, 30}, clLime), 30 * 25 - 90);

    QImage opaque = MakeImage(16, 16, clLime);
    {
        TPainterCanvas c(opaque);
        // With an opaque second colour the gaps are painted as well: columns 0 and 8 are red and
        // the seven between them blue.
        c.FillRectangle(TFillBrush::MakeHatch(hsVertical, kOpaqueRed, MakeArgb(255, 0, 0, 255)),
                        {0, 0, 16, 16});
    }
    EXPECT_EQ(Row(opaque, 3, 0, 15, clRed), "#.......#.......");
    EXPECT_EQ(Row(opaque, 3, 0, 15, clBlue), ".#######.#######");
}

TEST(TPainterCanvas, ScaledHatchesRepeatEveryEightPatternPixelsOfTheirScale)
{
    QImage img = MakeImage(60, 60, clLime);
    {
        TPainterCanvas c(img);
        TFillBrush brush =
            TFillBrush::MakeHatch(hsVertical, kOpaqueRed, MakeArgb(0, 255, 255, 255));
        // The scale enlarges both line and spacing: 1 pixel becomes 3 and 8 become 24, so lines
        // start at 0, 24 and 48.
        brush.HatchScale = 3;
        c.FillRectangle(brush, {0, 0, 60, 60});
    }
    // Lines three pixels wide every 24 pixels, from the device origin.
    EXPECT_EQ(Row(img, 30, 0, 50, clRed), "###.....................###.....................###");
    EXPECT_EQ(Column(img, 25, 0, 59, clRed), std::string(60, '#'));
}

TEST(TPainterCanvas, CanvasHatchBrushDrawsItsColourOnlyOnThePattern)
{
    QImage img = MakeImage(40, 40, clSilver);
    {
        TPainterCanvas c(img);
        c.Pen.Style = psClear;
        c.Brush.Color = clNavy;
        c.Brush.Style = bsDiagCross;
        c.Rectangle(0, 0, 33, 33);
    }
    // The loop stays clear of the rectangle's border, so only the interior pattern is compared,
    // pixel by pixel, with HatchPixel.
    for (int y = 1; y < 31; ++y)
        for (int x = 1; x < 31; ++x)
            ASSERT_EQ(At(img, x, y), HatchPixel(hsDiagonalCross, x, y) ? clNavy : clSilver)
                << x << ", " << y;
}

TEST(TPainterCanvas, RectangleOutlineExcludesRightAndBottomAndInsideFrameStaysInside)
{
    QImage img = MakeImage(80, 60);
    {
        TPainterCanvas c(img);
        c.Brush.Color = clRed;
        c.Rectangle(10, 10, 20, 16);
        c.Pen.Width = 4;
        c.Brush.Style = bsClear;
        c.Rectangle(30, 10, 50, 30);
        c.Pen.Style = psInsideFrame;
        c.Rectangle(30, 35, 50, 55);
        c.DrawRectangle(TStrokePen{}, {60, 10, 10, 6});
    }
    // Corners of the one-pixel outline: (10,10) to (19,15).
    EXPECT_EQ(Row(img, 10, 9, 20), ".##########.");
    EXPECT_EQ(Row(img, 15, 9, 20), ".##########.");
    EXPECT_EQ(Row(img, 16, 9, 20), "............");
    // The outline takes columns 10 and 19, which leaves the eight from 11 to 18 for the red fill.
    EXPECT_EQ(Row(img, 13, 9, 20, clRed), "..########..");
    // A wide pen is centred on the edges and reaches outside the box ...
    EXPECT_EQ(Row(img, 20, 26, 33), "..####..");
    // ... unless it is an inside frame.
    EXPECT_EQ(Row(img, 45, 26, 35), "....####..");
    // The surface rectangle's outline runs from x to x + width inclusive.
    EXPECT_EQ(Row(img, 10, 59, 71), ".###########.");
    EXPECT_EQ(Row(img, 16, 59, 71), ".###########.");
}

TEST(TPainterCanvas, ReversedCornersDrawTheSameFigure)
{
    QImage forward = MakeImage(40, 40);
    QImage reversed = MakeImage(40, 40);
    {
        TPainterCanvas f(forward);
        f.Brush.Color = clRed;
        f.Rectangle(5, 6, 20, 18);
        f.Ellipse(22, 5, 38, 30);
        TPainterCanvas r(reversed);
        r.Brush.Color = clRed;
        r.Rectangle(20, 18, 5, 6);
        r.Ellipse(38, 30, 22, 5);
    }
    EXPECT_EQ(reversed, forward);
}

TEST(TPainterCanvas, EllipsesAndCirclesPassThroughTheirPoints)
{
    QImage img = MakeImage(200, 100);
    {
        TPainterCanvas c(img);
        c.Brush.Style = bsClear;
        // The right and bottom bounds are exclusive, so the extreme pixels are 50 and 30; that is
        // why the box is one larger than twice the radii.
        c.Ellipse(10, 10, 51, 31); // centre (30, 20), radii 20 and 10
        c.DrawEllipse(TStrokePen{}, {100, 10, 80, 80});
        c.FillEllipse(TFillBrush::MakeSolid(kOpaqueRed), {60, 60, 20, 20});
    }
    for (auto [x, y] : {std::pair{10, 20}, {50, 20}, {30, 10}, {30, 30}})
        EXPECT_TRUE(Near(img, x, y, clBlack)) << x << ", " << y;
    EXPECT_EQ(At(img, 30, 20), clWhite);
    for (int deg = 0; deg < 360; deg += 15) {
        const double a = deg * std::numbers::pi / 180;
        EXPECT_TRUE(Near(img, 140 + 40 * std::cos(a), 50 + 40 * std::sin(a), clBlack)) << deg;
        // At radius 34 a search of two pixels can't reach an outline at 40, so a hit would mean a
        // ring that is too thick or out of place.
        EXPECT_FALSE(Near(img, 140 + 34 * std::cos(a), 50 + 34 * std::sin(a), clBlack, 2)) << deg;
    }
    EXPECT_EQ(At(img, 70, 70), clRed);
    EXPECT_EQ(At(img, 61, 61), clWhite); // the corner of the box lies outside the disc
}

TEST(TPainterCanvas, ArcsRunCounterClockwiseBetweenTheirRaysOrClockwiseBySweep)
{
    const TColor k = clBlack;
    // Circle of radius 20 about (30, 30): its box is (10, 10) to (51, 51), exclusive.
    const double d = 20 / std::numbers::sqrt2;
    const TDevicePoint upRight{30 + d, 30 - d}, downRight{30 + d, 30 + d};
    const TDevicePoint upLeft{30 - d, 30 - d}, downLeft{30 - d, 30 + d};

    QImage east2north = MakeImage(60, 60);
    {
        TPainterCanvas c(east2north);
        // The last two points only give directions from the centre: start towards (50, 30), east,
        // and end towards (30, 10), north. Running counter-clockwise on the screen, the arc is the
        // upper right quarter.
        c.Arc(10, 10, 51, 51, 50, 30, 30, 10);
    }
    EXPECT_TRUE(Near(east2north, upRight.X, upRight.Y, k));
    EXPECT_FALSE(Near(east2north, downRight.X, downRight.Y, k, 3));
    EXPECT_FALSE(Near(east2north, upLeft.X, upLeft.Y, k, 3));

    QImage north2east = MakeImage(60, 60);
    {
        TPainterCanvas c(north2east);
        // Swapping the two rays gives the other three quarters, so the order of the points
        // matters.
        c.Arc(10, 10, 51, 51, 30, 10, 50, 30);
    }
    EXPECT_FALSE(Near(north2east, upRight.X, upRight.Y, k, 3));
    for (TDevicePoint p : {upLeft, downLeft, downRight})
        EXPECT_TRUE(Near(north2east, p.X, p.Y, k)) << p.X << ", " << p.Y;

    QImage whole = MakeImage(60, 60);
    {
        TPainterCanvas c(whole);
        // Equal start and end rays mean the full ellipse, not an empty arc.
        c.Arc(10, 10, 51, 51, 50, 30, 50, 30);
    }
    for (TDevicePoint p : {upRight, upLeft, downLeft, downRight})
        EXPECT_TRUE(Near(whole, p.X, p.Y, k));

    QImage clockwise = MakeImage(60, 60);
    QImage anticlockwise = MakeImage(60, 60);
    {
        TPainterCanvas c(clockwise);
        // The surface arc takes a start angle and a sweep in degrees. The sweep is positive
        // clockwise, the opposite of the direction in which Arc runs.
        c.DrawArc(TStrokePen{}, {10, 10, 40, 40}, 0, 90); // east to south on the screen
        TPainterCanvas a(anticlockwise);
        a.DrawArc(TStrokePen{}, {10, 10, 40, 40}, 0, -90); // east to north
    }
    EXPECT_TRUE(Near(clockwise, downRight.X, downRight.Y, k));
    EXPECT_FALSE(Near(clockwise, upRight.X, upRight.Y, k, 3));
    EXPECT_TRUE(Near(anticlockwise, upRight.X, upRight.Y, k));
    EXPECT_FALSE(Near(anticlockwise, downRight.X, downRight.Y, k, 3));
}

TEST(TPainterCanvas, ArcOfAnEllipseStartsWhereItsRayMeetsTheEllipse)
{
    // Ellipse about (50, 30) with radii 40 and 20. The ray at 45 degrees up-right meets it at
    // distance sqrt(640) = 25.3, at (67.9, 12.1); the point at parameter 45 degrees, (78.3,
    // 15.9), lies before that on the clockwise side and must stay blank.
    QImage img = MakeImage(100, 60);
    {
        TPainterCanvas c(img);
        // The start point (60, 20) lies inside the ellipse; only its direction from (50, 30)
        // counts. The end ray points west, to (10, 30).
        c.Arc(10, 10, 91, 51, 60, 20, 10, 30);
    }
    EXPECT_TRUE(Near(img, 67.9, 12.1, clBlack));
    EXPECT_FALSE(Near(img, 78.3, 15.9, clBlack, 2));
    EXPECT_TRUE(Near(img, 10, 30, clBlack));
    EXPECT_FALSE(Near(img, 90, 30, clBlack, 2));
}

TEST(TPainterCanvas, BezierCurvesPassThroughTheirEndsAndMidpoint)
{
    // B(0.5) of (10,50) (10,10) (90,10) (90,50) is (50, 20).
    const TDevicePoint surface[] = {{10, 50}, {10, 10}, {90, 10}, {90, 50}};
    const TPoint canvas[] = {{10, 50}, {10, 10}, {90, 10}, {90, 50}};
    for (bool useCanvas : {false, true}) {
        QImage img = MakeImage(100, 60);
        {
            TPainterCanvas c(img);
            if (useCanvas)
                c.PolyBezier(canvas);
            else
                c.DrawBeziers(TStrokePen{}, surface);
        }
        EXPECT_TRUE(Near(img, 10, 50, clBlack)) << useCanvas;
        // The curve comes down to its end from straight above, so the probe one row higher is on
        // the curve even when the last pixel is left out.
        EXPECT_TRUE(Near(img, 90, 49, clBlack)) << useCanvas;
        EXPECT_TRUE(Near(img, 50, 20, clBlack)) << useCanvas;
        EXPECT_FALSE(Near(img, 50, 30, clBlack, 3)) << useCanvas;
        EXPECT_FALSE(Near(img, 10, 12, clBlack, 3))
            << useCanvas; // control points stay off the curve
    }
}

TEST(TPainterCanvas, PathsFillWithHolesOrAsAUnion)
{
    for (bool winding : {false, true}) {
        QImage img = MakeImage(60, 60);
        TDevicePath path;
        path.AddRectangle({10, 10, 40, 40});
        path.AddRectangle({20, 20, 20, 20});
        path.Winding = winding;
        {
            TPainterCanvas c(img);
            c.FillPath(TFillBrush::MakeSolid(kOpaqueBlack), path);
        }
        EXPECT_EQ(At(img, 15, 15), clBlack);
        // The point (30, 30) lies inside both rectangles. Odd-even filling counts two and leaves a
        // hole; winding fills because the two turns add up instead of cancelling.
        EXPECT_EQ(At(img, 30, 30), winding ? clBlack : clWhite) << winding;
    }
}

TEST(TPainterCanvas, ClipRectangleLimitsEveryKindOfDrawing)
{
    QImage img = MakeImage(60, 60);
    {
        TPainterCanvas c(img);
        c.SetClipRect({10, 10, 20, 20});
        EXPECT_EQ(c.ClipRect(), (TRect{10, 10, 20, 20}));
        c.Brush.Color = clRed;
        c.FillRect({0, 0, 60, 60});
        c.FillRectangle(TFillBrush::MakeSolid(kOpaqueBlack), {0, 0, 60, 15});
        // Single pixels obey the clip as well: this one is dropped, while (12, 18) below lies
        // inside and lands.
        c.SetPixel(5, 5, clBlue);
        c.SetPixel(12, 18, clBlue);
        c.ResetClip();
        c.SetPixel(50, 50, clBlue);
    }
    // The clip admits 100 red pixels, the black fill takes the 50 in rows 10 to 14, and the blue
    // pixel takes one more.
    EXPECT_EQ(CountColor(img, {0, 0, 60, 60}, clRed),
              49); // (10, 15) to (19, 19) but the blue pixel
    EXPECT_EQ(CountColor(img, {10, 10, 20, 15}, clBlack), 50);
    EXPECT_EQ(At(img, 5, 5), clWhite);
    EXPECT_EQ(At(img, 12, 18), clBlue);
    EXPECT_EQ(At(img, 50, 50), clBlue);
}

TEST(TPainterCanvas, PixelsReadBackInsideTheImageOnly)
{
    QImage img = MakeImage(10, 10, RGB(1, 2, 3));
    TPainterCanvas c(img);
    EXPECT_EQ(c.Size(), (TSize{10, 10}));
    EXPECT_EQ(c.Pixel(4, 4), RGB(1, 2, 3));
    c.SetPixel(4, 4, RGB(200, 100, 50));
    // The canvas is still alive here, so a pixel that was just set must be readable at once
    // through the same canvas.
    EXPECT_EQ(c.Pixel(4, 4), RGB(200, 100, 50));
    // Valid columns are 0 to 9; a position outside gives an empty optional rather than some
    // colour.
    EXPECT_EQ(c.Pixel(10, 4), std::nullopt);
    EXPECT_EQ(c.Pixel(-1, 0), std::nullopt);
}

TEST(TPainterCanvas, ABorrowedPainterDrawsInDevicePixelsWithinItsClipAndGetsItsStateBack)
{
    QImage img = MakeImage(60, 60);
    QPainter painter(&img);
    painter.scale(2, 2);
    painter.setClipRect(QRect(0, 0, 15, 30)); // device pixels 0 .. 29 across
    // Taken before the canvas exists, as the canvas works in device pixels and has to put the
    // scale back when it is destroyed.
    const QTransform before = painter.transform();
    {
        TPainterCanvas c(painter);
        c.Brush.Color = clRed;
        c.FillRect({10, 10, 40, 20});
        // This clip narrows the painter's own clip and doesn't replace it: the fill below reaches
        // columns 0 to 29 and rows 0 to 14.
        c.SetClipRect({0, 0, 60, 15});
        c.FillRect({0, 0, 60, 60});
    }
    EXPECT_EQ(painter.transform(), before);
    EXPECT_TRUE(painter.hasClipping());
    painter.end();
    // Had the painter's scale applied, the first fill would have started at (20, 20) and missed
    // this pixel.
    EXPECT_EQ(At(img, 10, 15), clRed);
    EXPECT_EQ(At(img, 29, 15), clRed);
    EXPECT_EQ(At(img, 30, 15), clWhite); // outside the painter's own clip
    EXPECT_EQ(At(img, 20, 0), clRed);
    EXPECT_EQ(At(img, 20, 20), clWhite); // outside the canvas clip
}

TEST(TPainterCanvas, ANullImageDrawsNothingAndDoesNotFail)
{
    // A default-constructed QImage is null, so there is no surface to paint on. Shapes, both kinds
    // of text call and the queries must all cope with that.
    QImage none;
    TPainterCanvas c(none);
    c.MoveTo(0, 0);
    c.LineTo(10, 10);
    c.Rectangle(0, 0, 5, 5);
    c.TextOut(0, 0, "text");
    c.DrawString("text", TSurfaceFont{}, {0, 0}, TFillBrush{});
    EXPECT_EQ(c.Pixel(0, 0), std::nullopt);
    EXPECT_EQ(c.Size(), (TSize{0, 0}));
}

} // namespace
