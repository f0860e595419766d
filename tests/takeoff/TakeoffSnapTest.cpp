#include "takeoff/TakeoffSnap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace tarn {
namespace {

constexpr double Deg = std::numbers::pi / 180;

TTarnRealPoint Polar(TTarnRealPoint from, double degrees, double radius)
{
    return {from.X + radius * std::cos(degrees * Deg), from.Y + radius * std::sin(degrees * Deg)};
}

// The hovered point is projected onto the nearest allowed ray: its distance from the anchor
// shrinks by the cosine of the angle it was moved through.
TEST(TakeoffSnapTest, AngleSnapProjectsOntoTheNearestStep)
{
    struct Case {
        int item;
        double hoveredDegrees;
        double snappedDegrees;
    } cases[] = {
        {2, 50, 45}, {2, 40, 45},   {2, -50, -45}, {2, -130, -135}, {2, 170, 180},
        {1, 14, 0},  {1, 16, 30},   {1, -16, -30}, {1, 100, 90},    {1, -100, -90},
        {3, 44, 0},  {3, 46, 90},   {3, 100, 90},  {3, -136, -180}, {3, -179, -180},
        {1, 15, 30}, {1, -15, -30}, {2, 22.5, 45}, {2, -22.5, -45}, {3, 45, 90},
        {0, 44, 0},  {7, 50, 90},
    };
    const TTarnRealPoint anchor{100, 200};
    for (const Case& c : cases) {
        const TTarnRealPoint hovered = Polar(anchor, c.hoveredDegrees, 100);
        const TTarnRealPoint expected = Polar(
            anchor, c.snappedDegrees, 100 * std::cos((c.hoveredDegrees - c.snappedDegrees) * Deg));
        const TTarnRealPoint got = SnapToAngle(anchor, hovered, c.item);
        EXPECT_NEAR(expected.X, got.X, 1e-9) << c.item << " " << c.hoveredDegrees;
        EXPECT_NEAR(expected.Y, got.Y, 1e-9) << c.item << " " << c.hoveredDegrees;
    }
}

// The direction is rounded to hundredths of a degree first: 50.004 degrees is taken as 50.00.
TEST(TakeoffSnapTest, AngleSnapMeasuresTheOffsetFromTheRoundedDirection)
{
    const TTarnRealPoint anchor{0, 0};
    const TTarnRealPoint got = SnapToAngle(anchor, Polar(anchor, 50.004, 100), 2);
    const double r = 100 * std::cos(5.0 * Deg);
    EXPECT_NEAR(r * std::cos(45 * Deg), got.X, 1e-9);
    EXPECT_NEAR(r * std::sin(45 * Deg), got.Y, 1e-9);
}

TEST(TakeoffSnapTest, GridSpacingFollowsTheUnitsAndResolution)
{
    struct Case {
        int units;
        int item;
        double resolution;
        double spacing;
    } cases[] = {
        {1, 1, 200, 25},  {1, 2, 200, 50},  {1, 3, 200, 100},
        {1, 4, 200, 200}, {3, 2, 300, 75},  {2, 1, 200 / 2.54, 0.25 * 200 / 2.54},
        {2, 2, 100, 50},  {2, 3, 100, 100}, {2, 4, 100, 200},
        {1, 0, 200, 0},   {1, 5, 200, 0},   {4, 2, 200, 0},
        {0, 1, 200, 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(c.spacing, SnapGridSpacing(c.units, c.item, c.resolution))
            << c.units << " " << c.item;
}

// Each axis moves to a whole number of steps from the anchor; halves go to the even step.
TEST(TakeoffSnapTest, GridSnapRoundsStepsHalfToEven)
{
    struct Case {
        TTarnRealPoint hovered;
        TTarnRealPoint snapped;
    } cases[] = {
        {{176, 124}, {200, 100}}, {{175, 125}, {200, 100}}, {{225, 75}, {200, 100}},
        {{25, 175}, {0, 200}},    {{75, -25}, {100, 0}},    {{100, 100}, {100, 100}},
        {{126, 49}, {150, 50}},
    };
    const TTarnRealPoint anchor{100, 100};
    for (const Case& c : cases) {
        EXPECT_EQ(c.snapped, SnapToGrid(anchor, c.hovered, 50))
            << c.hovered.X << "," << c.hovered.Y;
    }
    EXPECT_EQ((TTarnRealPoint{176, 124}), SnapToGrid(anchor, {176, 124}, 0));
}

// A quarter centimetre on a 200 dpi drawing taken off in metric units is 19.685 pixels.
TEST(TakeoffSnapTest, MetricGridSnapUsesPixelsPerCentimetre)
{
    const double g = SnapGridSpacing(2, 1, 200 / 2.54);
    EXPECT_NEAR(19.685, g, 5e-4);
    const TTarnRealPoint got = SnapToGrid({10, 10}, {40, 20}, g);
    EXPECT_DOUBLE_EQ(10 + 2 * g, got.X);
    EXPECT_DOUBLE_EQ(10 + g, got.Y);
}

TEST(TakeoffSnapTest, ComboItemsFollowTheUnits)
{
    EXPECT_EQ((std::vector<std::string>{"None", "30 deg", "45 deg", "90 deg"}), SnapAngleItems());
    EXPECT_EQ((std::vector<std::string>{"None", "1/8\"", "1/4\"", "1/2\"", "1\""}),
              SnapGridItems(1));
    EXPECT_EQ(SnapGridItems(1), SnapGridItems(3));
    EXPECT_EQ((std::vector<std::string>{"None", "0.25cm", "0.5cm", "1cm", "2cm"}),
              SnapGridItems(2));
    EXPECT_EQ((std::vector<std::string>{"None"}), SnapGridItems(5));
}

TEST(TakeoffSnapTest, StatusTextsShowSnapAndRounding)
{
    EXPECT_EQ("Snap: None", SnapStatusText(0, 0, 1));
    EXPECT_EQ("Snap: 45 deg", SnapStatusText(2, 0, 1));
    EXPECT_EQ("Snap: 1/4\"", SnapStatusText(0, 2, 1));
    EXPECT_EQ("Snap: 0.5cm", SnapStatusText(3, 2, 2)); // the grid wins over an angle
    EXPECT_EQ("Snap: None", SnapStatusText(0, 3, 7));  // no grid for units without one
    EXPECT_EQ("Round: None", RoundStatusText("None", false));
    EXPECT_EQ("Round: 1'", RoundStatusText("1'", false));
    EXPECT_EQ("Round: 6\" ^", RoundStatusText("6\"", true));
}

} // namespace
} // namespace tarn
