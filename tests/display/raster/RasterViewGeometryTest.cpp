/*
 * Checks the arithmetic that places a raster page in a view, with no window involved. Fit sets
 * PictureRect, DestRect, Zoom and MinZoom together, and the zoom, pan, scroll and coordinate calls
 * then work from that shared state, so most cases start from the Fitted helper. Rectangles name
 * their last column and row, so a 1000 pixel wide page spans 0 to 999 and Width() gives 999. Zoom
 * is a fraction, while MinZoom and the arguments of ZoomAbout are percentages.
 */
#include "display/raster/RasterViewGeometry.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace tarn;

namespace {

// EXPECT_TRUE needs no return from the function, so a refused fit is recorded as a failure and the
// geometry still comes back by value.
TRasterViewGeometry Fitted(int W, int H, int PW, int PH)
{
    TRasterViewGeometry g;
    EXPECT_TRUE(g.Fit(W, H, PW, PH));
    return g;
}

TEST(RasterViewGeometry, FitsAWidePageCentredVertically)
{
    const TRasterViewGeometry g = Fitted(1000, 500, 400, 400);
    // The last indices are divided, not the pixel counts: 399 / 999 is 0.3994, where 400 / 1000
    // would give 0.4.
    EXPECT_DOUBLE_EQ(g.Zoom, 399.0 / 999.0);
    EXPECT_NEAR(g.Zoom * 100, 39.94, 0.005);
    EXPECT_NEAR(g.MinZoom, 19.97, 0.005);
    EXPECT_EQ(g.PictureRect, (TRect{0, 0, 999, 499}));
    // The height is 499 * 0.3994 = 199 after rounding, and the 200 pixels left over are halved, so
    // the page starts at row 100.
    EXPECT_EQ(g.DestRect, (TRect{0, 100, 399, 299}));
    EXPECT_TRUE(g.Restored);
    EXPECT_EQ(g.DrawingToScreen({500, 250}), (TPoint{200, 200}));
    const TTarnRealPoint back = g.ScreenToDrawing({200, 200});
    // The way back does not undo the rounding to a whole screen pixel: 200 / 0.3994 is 500.75, not
    // the 500 that went in.
    EXPECT_NEAR(back.X, 500.75, 0.005);
    EXPECT_NEAR(back.Y, 250.38, 0.005);
    EXPECT_NEAR(g.FitScale(1000, 500), 39.6, 1e-9);
}

TEST(RasterViewGeometry, BeforeTheFirstLayoutEveryScreenPointIsTheOrigin)
{
    const TRasterViewGeometry g;
    for (TPoint s : {TPoint{0, 0}, TPoint{123, -45}, TPoint{99999, 7}})
        EXPECT_EQ(g.ScreenToDrawing(s), (TTarnRealPoint{0, 0}));
}

TEST(RasterViewGeometry, DegenerateBitmapsFitWithoutDividingByZero)
{
    const struct {
        int W, H, PW, PH;
    } cases[] = {{1, 1, 400, 300},
                 {1, 500, 400, 300},
                 {800, 1, 400, 300},
                 {2, 2, 400, 300},
                 {3, 2000, 400, 300}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.W << "x" << c.H);
        TRasterViewGeometry g;
        ASSERT_TRUE(g.Fit(c.W, c.H, c.PW, c.PH));
        EXPECT_TRUE(std::isfinite(g.Zoom));
        EXPECT_GT(g.Zoom, 0);
        // A one pixel side has equal first and last indices, so its extent must be raised above
        // zero before Zoom divides by it.
        EXPECT_GT(g.PictureRect.Width(), 0);
        EXPECT_GT(g.PictureRect.Height(), 0);
        EXPECT_GE(g.DestRect.Left, 0);
        EXPECT_LE(g.DestRect.Right, c.PW);
        EXPECT_LE(g.DestRect.Bottom, c.PH);
        EXPECT_GE(g.DestRect.Width(), 1);
        EXPECT_GE(g.DestRect.Height(), 1);
        // Zoom is taken from the whole-pixel rectangles, so it agrees exactly with what is drawn
        // and not with the unrounded ratio.
        EXPECT_DOUBLE_EQ(g.Zoom, static_cast<double>(g.DestRect.Width()) / g.PictureRect.Width());
        const TTarnRealPoint back = g.ScreenToDrawing(g.DrawingToScreen({0, 0}));
        EXPECT_NEAR(back.X, 0, 1e-9);
    }
    TRasterViewGeometry none;
    EXPECT_FALSE(none.Fit(0, 100, 400, 300));
    EXPECT_FALSE(none.Restored);
    EXPECT_EQ(none.Zoom, 0);
}

TEST(RasterViewGeometry, ScrollBarsFollowWhereThePictureLies)
{
    TRasterViewGeometry g = Fitted(1000, 500, 400, 400);
    EXPECT_FALSE(g.HorizontalBar(400).Enabled);
    EXPECT_FALSE(g.VerticalBar(400).Enabled);
    EXPECT_EQ(g.HorizontalBar(400), TViewScrollBar{});

    // The range covers the picture plus the gap beside it, less one. For -100 to 300 that is 400 +
    // 100 - 1 = 499, and the last field holds the gap, negative when it lies on the right. With a
    // gap on the right the position is one less than the hidden part, so 100 hidden columns give
    // 99.
    const struct {
        int left, right;
        TViewScrollBar expected;
    } cases[] = {
        // Reaching past both edges: the position is the part left of the view.
        {-30, 970, {true, 30, 0, 999, 400, 5, 50, 0}},
        // Starting inside the view.
        {50, 500, {true, 0, 0, 499, 400, 5, 50, 50}},
        // Ending inside the view.
        {-100, 300, {true, 99, 0, 499, 400, 5, 50, -100}},
        // Narrow and off the left edge: measured from the right edge's gap.
        {-10, 100, {true, 9, 0, 409, 400, 1, 9, -300}},
        // As wide as the view less one pixel: the change amounts stay at least 1.
        {-1, 398, {true, 0, 0, 400, 400, 1, 1, -2}},
    };
    for (const auto& c : cases) {
        g.DestRect.Left = c.left;
        g.DestRect.Right = c.right;
        EXPECT_EQ(g.HorizontalBar(400), c.expected) << c.left << ".." << c.right;
    }
}

TEST(RasterViewGeometry, ScrollStepsStopAtThePictureEdges)
{
    TRasterViewGeometry g;
    EXPECT_EQ(g.ScrollTowardStart(-30, 50), 30);
    EXPECT_EQ(g.ScrollTowardStart(-30, 5), 5);
    EXPECT_EQ(g.ScrollTowardStart(0, 5), 0);
    // The last view column is 399, so a right edge at 420 can move by 21 at most, whatever the
    // step.
    EXPECT_EQ(g.ScrollTowardEnd(420, 400, 50), -21);
    EXPECT_EQ(g.ScrollTowardEnd(420, 400, 5), -5);
    EXPECT_EQ(g.ScrollTowardEnd(399, 400, 5), 0);
}

TEST(RasterViewGeometry, CorrectAspectTrimsOnlyDifferencesAboveOnePixel)
{
    TRasterViewGeometry g = Fitted(1001, 501, 400, 400); // picture 1000 x 500
    // Half the difference goes to the left edge, then half of what remains to the right. Width 150
    // lacks 50: left takes 25, right takes 25 / 2 = 12, and the result is 187 wide, nearer to 200
    // but not equal to it.
    const struct {
        TRect in, out;
    } cases[] = {
        {{0, 0, 150, 100}, {-25, 0, 162, 100}}, // target 200: left by 25, then right by 12
        {{0, 0, 201, 100}, {0, 0, 201, 100}},
        {{10, 0, 209, 100}, {10, 0, 209, 100}},
        {{0, 0, 300, 100}, {50, 0, 275, 100}}, // target 200: left by -50, right by -25
    };
    for (const auto& c : cases) {
        TRect r = c.in;
        g.CorrectAspect(r);
        EXPECT_EQ(r, c.out) << c.in.Left << "," << c.in.Right;
    }
}

TEST(RasterViewGeometry, ZoomAboutKeepsThePointWhereItWas)
{
    const TTarnRealPoint points[] = {{500, 250}, {10, 490}, {990, 5}, {333.3, 123.4}};
    for (double percent : {60.0, 150.0, 400.0, 25.0}) {
        for (const auto& c : points) {
            // ZoomAbout changes the geometry, so each point starts again from a fresh fit.
            TRasterViewGeometry g = Fitted(1000, 500, 400, 400);
            const TPoint before = g.DrawingToScreen(c);
            g.ZoomAbout(c, percent);
            EXPECT_NEAR(g.Zoom * 100, percent, 0.5) << percent;
            const TPoint after = g.DrawingToScreen(c);
            // Rounding and the aspect correction move it by a few pixels at most.
            EXPECT_NEAR(after.X, before.X, 3) << percent << " " << c.X;
            EXPECT_NEAR(after.Y, before.Y, 3) << percent << " " << c.Y;
            EXPECT_DOUBLE_EQ(g.Zoom,
                             static_cast<double>(g.DestRect.Width()) / g.PictureRect.Width());
        }
    }
}

TEST(RasterViewGeometry, PanToBringsThePointToTheCentre)
{
    TRasterViewGeometry g = Fitted(1000, 500, 400, 400);
    g.ZoomAbout({500, 250}, 200);
    g.PanTo({100, 400}, {200, 200});
    EXPECT_EQ(g.DrawingToScreen({100, 400}), (TPoint{200, 200}));
}

TEST(RasterViewGeometry, HandDragStopsAtTheEdges)
{
    TRasterViewGeometry g;
    g.PictureRect = {0, 0, 999, 499};
    // A drag is cut where an edge would enter the view. With Right at 410 in a 400 pixel view, -50
    // becomes 399 - 410 = -11.
    const struct {
        TRect dest;
        int dx, dy;
        TPoint expected;
    } cases[] = {
        {{-10, -10, 990, 490}, 50, 0, {10, 0}}, // left edge stops at column 0
        {{-10, -10, 990, 490}, 5, 0, {5, 0}},
        {{-600, -10, 410, 490}, -50, 0, {-11, 0}}, // right edge stops at the last column
        {{0, 100, 399, 299}, 40, 40, {0, 0}},      // whole page visible: no drag
        {{0, -50, 399, 449}, 40, 70, {0, 50}},     // only vertically
        {{50, -50, 900, 449}, 40, 0, {40, 0}},     // left edge inside already
    };
    for (const auto& c : cases) {
        g.DestRect = c.dest;
        EXPECT_EQ(g.DragPanDelta(c.dx, c.dy, 400, 400), c.expected)
            << c.dest.Left << " " << c.dx << "," << c.dy;
    }
}

TEST(RasterViewGeometry, AutoScrollStepsTowardTheNamedEdges)
{
    TRasterViewGeometry g;
    g.DestRect = {-100, -5, 700, 900};
    // When opposite edges are both named, left wins. A step is 20 pixels, or less when less is
    // hidden: only 5 rows lie above the view, so up gives 5.
    const auto both = static_cast<TTarnScrollMode>(ScrollBit(sm_Left) | ScrollBit(sm_Right));
    EXPECT_EQ(g.AutoScrollDelta(both, 400, 400), (TPoint{20, 0}));
    EXPECT_EQ(g.AutoScrollDelta(ScrollBit(sm_Right), 400, 400), (TPoint{-20, 0}));
    EXPECT_EQ(g.AutoScrollDelta(ScrollBit(sm_Up), 400, 400), (TPoint{0, 5}));
    EXPECT_EQ(g.AutoScrollDelta(ScrollBit(sm_Down), 400, 400), (TPoint{0, -20}));
    g.DestRect = {0, 0, 399, 399};
    EXPECT_EQ(g.AutoScrollDelta(0xF, 400, 400), (TPoint{0, 0}));
}

TEST(RasterViewGeometry, RectangleZoomIsBoundedByTheZoomLimits)
{
    const TRasterViewGeometry g = Fitted(1000, 500, 400, 400);
    EXPECT_EQ(g.ZoomForScreenRect({10, 10, 10, 50}, 400, 400, 400), 0);
    // The tighter direction decides: 400 / 200 = 2 across against 400 / 100 = 4 down, so the zoom
    // doubles.
    EXPECT_DOUBLE_EQ(g.ZoomForScreenRect({0, 0, 200, 100}, 400, 400, 400), g.Zoom * 2);
    // One pixel would ask for 400 times the zoom, which is held at 4.0, or 400 percent. The 4000
    // pixel rectangle below is held at MinZoom, divided by 100 to make it a fraction.
    EXPECT_DOUBLE_EQ(g.ZoomForScreenRect({0, 0, 1, 1}, 400, 400, 400), 4.0);
    EXPECT_DOUBLE_EQ(g.ZoomForScreenRect({0, 0, 4000, 4000}, 400, 400, 400), g.MinZoom / 100);
}

TEST(RasterViewGeometry, HugeZoomsNeverOverflowTheCoordinates)
{
    TRasterViewGeometry g = Fitted(14400, 19200, 1900, 1000);
    for (int i = 0; i < 10; ++i)
        g.ResizeDestAbout(g.Zoom * 1000);
    EXPECT_TRUE(std::isfinite(g.Zoom));
    EXPECT_GT(g.DestRect.Width(), 0);
    // Staying under half the int range leaves room for sums and differences of edges. The cast to
    // 64 bits keeps abs defined for the lowest int.
    EXPECT_LT(std::abs(static_cast<int64_t>(g.DestRect.Right)),
              std::numeric_limits<int>::max() / 2);
    g.ZoomAbout({7200, 9600}, 1e12);
    EXPECT_GT(g.DestRect.Width(), 0);
    // Converting a double beyond the int range is undefined in C++, so the value has to be limited
    // first, with its sign kept.
    const TPoint far = g.DrawingToScreen({1e15, -1e15});
    EXPECT_GT(far.X, 0);
    EXPECT_LT(far.Y, 0);
}

TEST(RasterViewGeometry, CentreAndVisibleRectangleInBitmapPixels)
{
    const TRasterViewGeometry g = Fitted(1000, 500, 400, 400);
    EXPECT_EQ(g.Center(400, 400), (TPoint{501, 250}));
    // The view is mapped without clipping to the page: row 0 lies 100 pixels above the picture,
    // and -100 / 0.3994 rounds to -250.
    EXPECT_EQ(g.PanRect(400, 400), (TRect{0, -250, 999, 749}));
    // Halves are cut off, so 12.5 and 23.5 become 12 and 23.
    EXPECT_EQ(TRasterViewGeometry::CentreOf({10, 20, 15, 27}), (TPoint{12, 23}));
}

} // namespace
