#include "display/takeoff/MagPanGeometry.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

TEST(PanReshapeGrowth, TheBoxTakesThePageProportions)
{
    const struct {
        int boxW, boxH, pageW, pageH;
        TSize grow;
    } cases[] = {
        {200, 150, 2000, 1000, {100, 0}}, // relatively taller box: wider by 300 - 200
        {200, 150, 1000, 2000, {0, 250}}, // relatively wider box: taller by 400 - 150
        {200, 100, 2000, 1000, {0, 0}},   // proportions already equal
        {200, 150, 0, 1000, {0, 0}},      // no page
        {201, 100, 1000, 997, {0, 100}},  // Round(997 x 201 / 1000) = Round(200.397)
    };
    for (const auto& c : cases)
        EXPECT_EQ(PanReshapeGrowth(c.boxW, c.boxH, c.pageW, c.pageH), c.grow)
            << c.boxW << "x" << c.boxH << " page " << c.pageW << "x" << c.pageH;
}

TEST(CentredOverviewRect, StaysInsideTheBoxAtItsFullSize)
{
    const TRect r{50, 50, 89, 79}; // 40 x 30 pixels
    const struct {
        const char* name;
        int X, Y;
        TRect expected;
    } cases[] = {
        {"inside", 100, 70, {80, 55, 119, 84}},
        {"past the left and top", 5, 3, {0, 0, 39, 29}},
        {"past the right and bottom", 195, 148, {160, 120, 199, 149}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CentredOverviewRect(r, c.X, c.Y, 200, 150), c.expected) << c.name;
    // A rectangle wider than the box keeps its size and its right edge in the box.
    EXPECT_EQ(CentredOverviewRect({0, 0, 299, 29}, 100, 70, 200, 150), (TRect{-100, 55, 199, 84}));
}

TEST(PanOverview, MapsWithHalvesToEvenAndBack)
{
    const TPanOverview o{{0, 0, 2000, 1000}, 0.15};
    EXPECT_EQ(o.ToOverview({100, 0, 1100, 500}), (TRect{15, 0, 165, 75}));
    EXPECT_EQ(o.ToDrawing({15, 0, 165, 75}), (TRect{100, 0, 1100, 500}));
    const TPanOverview half{{10, 20, 30, 40}, 0.5};
    // (15 - 10) x 0.5 = 2.5 and (27 - 20) x 0.5 = 3.5 round to even.
    EXPECT_EQ(half.ToOverview({15, 27, 15, 27}), (TRect{2, 4, 2, 4}));
    EXPECT_EQ(half.ToDrawing({3, 3, 3, 3}), (TRect{16, 26, 16, 26}));
    EXPECT_EQ((TPanOverview{{10, 20, 30, 40}, 0}).ToDrawing({5, 5, 9, 9}), (TRect{10, 20, 10, 20}));
}

TEST(LayoutMagnifier, ViewStopsAtThePageEdgeAndTheCrossHairMoves)
{
    const TRect page{0, 0, 1000, 800};
    const struct {
        const char* name;
        double x, y;
        int zoom;
        TMagnifierLayout expected;
    } cases[] = {
        // 300 x 200 pixels at 200 % show 150 x 100 page pixels.
        {"inside", 500, 400, 200, {{425, 350, 575, 450}, {0, 0, 300, 200}, 0, 0}},
        // Centred on column 10: columns 0 to 150, the cross-hair at x = 150 - 130 = 20.
        {"left edge", 10, 400, 200, {{0, 350, 150, 450}, {0, 0, 300, 200}, -130, 0}},
        {"bottom right", 990, 790, 200, {{850, 700, 1000, 800}, {0, 0, 300, 200}, 130, 80}},
        // At 25 % the 1000-pixel page is narrower than the 1200 pixels the view could show:
        // it fills 250 of the 300 pixels and the cross-hair stays on the cursor (x = 125).
        {"narrow page", 500, 400, 25, {{0, 0, 1000, 800}, {0, 0, 250, 200}, 0, 0}},
    };
    for (const auto& c : cases) {
        const auto l = LayoutMagnifier(c.x, c.y, c.zoom, 300, 200, page);
        ASSERT_TRUE(l) << c.name;
        EXPECT_EQ(*l, c.expected) << c.name;
    }
    const auto crossHair = [](const TMagnifierLayout& l) {
        return TPoint{l.DestRect.Width() / 2 + l.CursorOffsetX,
                      l.DestRect.Height() / 2 + l.CursorOffsetY};
    };
    EXPECT_EQ(crossHair(*LayoutMagnifier(10, 400, 200, 300, 200, page)), (TPoint{20, 100}));
    EXPECT_EQ(crossHair(*LayoutMagnifier(500, 400, 25, 300, 200, page)), (TPoint{125, 100}));
    EXPECT_EQ(crossHair(*LayoutMagnifier(100, 400, 25, 300, 200, page)), (TPoint{25, 100}));
}

TEST(LayoutMagnifier, NothingWithoutAPageOrAZoom)
{
    EXPECT_FALSE(LayoutMagnifier(5, 5, 100, 300, 200, {0, 0, 0, 800}));
    EXPECT_FALSE(LayoutMagnifier(5, 5, 100, 300, 200, {}));
    EXPECT_FALSE(LayoutMagnifier(5, 5, 0, 300, 200, {0, 0, 100, 100}));
}

} // namespace
} // namespace tarn
