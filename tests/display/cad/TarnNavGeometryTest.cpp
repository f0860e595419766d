#include "display/cad/TarnNavGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tarn {
namespace {

TFRect R(double l, double t, double r, double b)
{
    return {{l, t, 0}, {r, b, 0}};
}

TEST(TarnNavGeometry, InitialRectanglesAreNormalisedAndExpandedToTwiceTheirSize)
{
    // Corners in either order give the same rectangle.
    for (auto [a, b] : {std::pair<TFPoint, TFPoint>{{10, 50, 3}, {30, 40, 3}},
                        std::pair<TFPoint, TFPoint>{{30, 40, 0}, {10, 50, 0}}}) {
        TInitRects r = MakeInitRects(a, b);
        EXPECT_EQ(r.Init, R(10, 50, 30, 40));
        EXPECT_EQ(r.Exp, R(0, 55, 40, 35));
    }
    EXPECT_TRUE(ExceedsInitRect(R(0, 60, 20, 40), R(10, 50, 30, 40))); // taller
    EXPECT_TRUE(ExceedsInitRect(R(0, 45, 25, 40), R(10, 50, 30, 40))); // wider
    EXPECT_FALSE(ExceedsInitRect(R(12, 48, 28, 42), R(10, 50, 30, 40)));
}

TEST(TarnNavGeometry, RectanglesTurnWithTheRotation)
{
    TFRect in{{1, 8, 5}, {4, 2, 7}}; // 3 wide, 6 high, centre (2.5, 5)
    struct Case {
        int Rotation;
        TFRect Expected;
    } cases[] = {
        {0, R(1, 8, 4, 2)},
        {18000, R(-4, -2, -1, -8)},
        // A quarter turn moves the centre to (-5, 2.5) and keeps 3 wide and 6 high.
        {9000, R(-6.5, 5.5, -3.5, -0.5)},
        {-9000, R(3.5, 0.5, 6.5, -5.5)},
        {4500, R(1, 8, 4, 2)},
        {-18000, R(1, 8, 4, 2)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TransformRectangle(in, c.Rotation), c.Expected) << c.Rotation;
}

TEST(TarnNavGeometry, WheelDeltasGatherIntoWholeNotches)
{
    TWheelGather g;
    EXPECT_EQ(g.Add(40), 0);
    EXPECT_EQ(g.Add(40), 0);
    EXPECT_EQ(g.Add(40), 1);
    EXPECT_EQ(g.Pending(), 0);
    EXPECT_EQ(g.Add(-300), -2);
    EXPECT_EQ(g.Pending(), -60);
    EXPECT_EQ(g.Add(100), 0);
    EXPECT_EQ(g.Pending(), 40);
}

TEST(TarnNavGeometry, WheelProjectionRaisesTheFactorToTheNotchCount)
{
    struct Case {
        int Notches;
        TShiftState Shift;
        double Expected;
    } cases[] = {
        {1, 0, 125},
        {-1, 0, 80},
        // Two notches down zoom out twice: a projection of 64 %, not 160 %.
        {-2, 0, 64},
        {3, 0, 100 * 1.25 * 1.25 * 1.25},
        {1, ssCtrl, 101},
        {-2, ssCtrl, 100 * 0.99 * 0.99},
        {1, ssShift, 1000},
        {-1, ssShift, 10},
        // Buttons do not count; Ctrl with Shift is "any other combination".
        {-1, ssShift | ssLeft, 10},
        {1, ssShift | ssCtrl, 125},
        {0, 0, 100},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ProjectWheelZoom(100, c.Notches, c.Shift), c.Expected, 1e-9)
            << c.Notches << " " << c.Shift;
}

TEST(TarnNavGeometry, ASavedViewIsOpenedWhenItHoldsTheDrawingOrTheDrawingIsStrayFarOut)
{
    TFRect extents = R(0, 100, 200, 0);
    // A view of the given height and aspect centred on (cx, cy).
    const auto view = [](double cx, double cy, double height, double aspect) {
        const double w = height * aspect;
        return R(cx - w / 2, cy + height / 2, cx + w / 2, cy - height / 2);
    };
    struct Case {
        const char* Name;
        double ViewHeight;
        double Aspect;
        double CentreX, CentreY;
        bool Open;
    } cases[] = {
        {"view holds everything", 120, 2, 100, 50, true},
        {"view larger than the drawing but beside it", 120, 2, 180, -30, false},
        {"view partly inside", 80, 2, 100, 50, false},
        {"taller but narrower", 120, 1, 100, 50, false},
        {"extents over twenty times the view height", 4.9, 40, 500, 500, true},
        {"extents over twenty times the view width", 50, 0.19, 100, 50, true},
        {"exactly a twentieth", 5, 40, 100, 50, false},
        {"no saved view", 0, 0, 0, 0, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VPortWorthOpening(extents, view(c.CentreX, c.CentreY, c.ViewHeight, c.Aspect),
                                    c.ViewHeight, c.Aspect),
                  c.Open)
            << c.Name;
}

TEST(TarnNavGeometry, AViewFittedByItsHeightIsNarrowedUntilItsWidthFits)
{
    // 800 x 600 client, view 100 high and 200 wide: height fits at 6, width at 4.
    EXPECT_DOUBLE_EQ(VPortWidthCorrection(800, 600, 100, 2), 4.0 / 6.0);
    EXPECT_DOUBLE_EQ(VPortWidthCorrection(800, 600, 100, 1), 1);
    // A viewport without a size needs no correction (and divides by nothing).
    EXPECT_DOUBLE_EQ(VPortWidthCorrection(800, 600, 0, 2), 1);
    EXPECT_DOUBLE_EQ(VPortWidthCorrection(800, 600, 100, 0), 1);
}

TEST(TarnNavGeometry, ScrollBarsShowWhenThePictureExceedsTheView)
{
    TScrollLayoutInput in;
    in.Picture = {-200, -100, 600, 500}; // 800 x 600 over a 400 x 300 client
    in.Inversion = {1, 1};
    in.Client = {0, 0, 400, 300};
    in.ShowScrollBars = true;
    in.HBarHeight = 10;
    in.VBarWidth = 10;
    TScrollLayout out = LayoutScrollBars(in);
    EXPECT_TRUE(out.HScrollVisible);
    EXPECT_TRUE(out.VScrollVisible);
    EXPECT_EQ(out.Client, (TRect{0, 0, 390, 290}));
    // Horizontal: range 800 - 390, thumb 390/800 of the bar's 400 - 20.
    EXPECT_TRUE(out.H.Visible);
    EXPECT_EQ(out.H.Position, 200);
    EXPECT_EQ(out.H.PageSize, 185);
    EXPECT_EQ(out.H.Max, 410 + 185);
    EXPECT_EQ(out.H.LargeChange, 41);
    EXPECT_EQ(out.H.SmallChange, 4);
    // Vertical: range 600 - 290, the bar 300 - 10 long above the horizontal one.
    EXPECT_EQ(out.V.Position, 100);
    EXPECT_EQ(out.V.PageSize, 130);
    EXPECT_EQ(out.V.Max, 310 + 130);

    // Bars switched off: they stay hidden but the need is still known.
    in.ShowScrollBars = false;
    out = LayoutScrollBars(in);
    EXPECT_TRUE(out.HScrollVisible);
    EXPECT_FALSE(out.H.Visible);
    EXPECT_EQ(out.Client, in.Client);

    // A picture inside the view needs no bars; bars that showed go and give their room back.
    in.ShowScrollBars = true;
    in.Picture = {50, 50, 250, 200};
    in.Client = {0, 0, 390, 290};
    in.HBarVisible = in.VBarVisible = true;
    out = LayoutScrollBars(in);
    EXPECT_FALSE(out.HScrollVisible);
    EXPECT_FALSE(out.VScrollVisible);
    EXPECT_EQ(out.Client, (TRect{0, 0, 400, 300}));
}

TEST(TarnNavGeometry, AnInvertedAxisTurnsItsDirectionAndPosition)
{
    TScrollLayoutInput in;
    in.Picture = {-200, -100, 600, 500};
    in.Inversion = {-1, 1};
    in.Client = {0, 0, 400, 300};
    in.ShowScrollBars = true;
    in.HBarHeight = in.VBarWidth = 10;
    TScrollLayout out = LayoutScrollBars(in);
    // width * -1 < 0: the direction changes sign.
    EXPECT_EQ(out.Inversion, (TPoint{1, 1}));
    in.Picture = {600, -100, -200, 500}; // right to left on the screen
    out = LayoutScrollBars(in);
    EXPECT_EQ(out.Inversion, (TPoint{-1, 1}));
    EXPECT_EQ(out.H.Position, 200); // -R.Right
    EXPECT_EQ(HScrollPosition(in.Picture, -1), 200);
    EXPECT_EQ(VScrollPosition({0, 500, 10, -100}, -1, 440), 340);
}

TEST(TarnNavGeometry, MousePanningStopsAtThePictureEdges)
{
    TRect picture{-100, -50, 500, 350};
    TRect client{0, 0, 400, 300};
    struct Case {
        const char* Name;
        TPoint From, To;
        bool H, V;
        TPoint Move;
    } cases[] = {
        {"within the slack", {200, 150}, {230, 170}, true, true, {30, 20}},
        {"right until the left edge meets", {200, 150}, {400, 150}, true, true, {100, 0}},
        {"left until the right edge meets", {200, 150}, {0, 150}, true, true, {-100, 0}},
        {"up until the bottom edge meets", {200, 150}, {200, 0}, true, true, {0, -50}},
        {"an axis that fits does not move", {200, 150}, {230, 170}, false, true, {0, 20}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LimitPan(c.To.X, c.To.Y, c.From.X, c.From.Y, picture, client, {1, 1}, c.H, c.V),
                  c.Move)
            << c.Name;
}

} // namespace
} // namespace tarn
