#include "takeoff/TakeoffDeskew.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

// Angles in hundredths of a degree, positive counter-clockwise; Y grows downwards.
TEST(TakeoffDeskewTest, AngleTurnsThePickedLineHorizontalWhicheverPointCameFirst)
{
    struct Case {
        RXYCoord first;
        RXYCoord second;
        int angle;
    } cases[] = {
        {{0, 0}, {1000, 10}, 57},
        // Picked right to left: the same line, so the same small turn (not 18057).
        {{1000, 10}, {0, 0}, 57},
        {{0, 10}, {1000, 0}, -57},
        {{1000, 0}, {0, 10}, -57},
        {{2.5, 4.0}, {12.5, 5.0}, 571},
        // 45 degrees down to the right: a quarter of a half turn back.
        {{0, 0}, {100, 100}, 4500},
        {{100, 100}, {0, 0}, 4500},
        // Equal X: the line is vertical and keeps the order it was picked in.
        {{5, 0}, {5, 100}, 9000},
        {{5, 100}, {5, 0}, -9000},
    };
    for (const Case& c : cases) {
        const std::optional<int> angle = DeskewAngle(c.first, c.second);
        ASSERT_TRUE(angle.has_value()) << c.first.X << "," << c.first.Y;
        EXPECT_EQ(c.angle, *angle)
            << c.first.X << "," << c.first.Y << " to " << c.second.X << "," << c.second.Y;
    }
}

TEST(TakeoffDeskewTest, HorizontalPairTurnsNothing)
{
    EXPECT_FALSE(DeskewAngle({0, 10}, {1000, 10}));
    EXPECT_FALSE(DeskewAngle({1000, 10}, {0, 10.00009}));
    EXPECT_TRUE(DeskewAngle({0, 10}, {1000, 10.0002}));
}

} // namespace
} // namespace tarn
