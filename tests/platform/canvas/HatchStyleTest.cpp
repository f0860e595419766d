/*
 * Checks the hatch patterns pixel by pixel over one 8 by 8 tile, mostly by asking HatchPixel about
 * coordinates and comparing the answer with a formula, a count or another style. CountSet measures
 * how dense a style is and Contains tells whether one style's pixels all lie within another's, so
 * patterns can be tied to each other without listing their bits. Other tests compare whole
 * HatchPattern values, for distinctness and for styles out of range. The tests share no state and
 * can run in any order.
 */
#include "platform/canvas/HatchStyle.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

using namespace tarn;

namespace {

// The result runs from 0 for an empty tile to 64 for a full one.
int CountSet(THatchStyle s)
{
    int n = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            n += HatchPixel(s, x, y) ? 1 : 0;
    return n;
}

// Equal patterns contain each other, so a true result alone does not show that outer has more
// pixels; callers that need that compare counts as well.
bool Contains(THatchStyle outer, THatchStyle inner)
{
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if (HatchPixel(inner, x, y) && !HatchPixel(outer, x, y))
                return false;
    return true;
}

// The % operator keeps the sign of a negative left operand, so a second step brings the result
// into 0 to m - 1. For a = -3 and m = 8, -3 % 8 is -3, plus 8 is 5, and 5 % 8 stays 5. m must be
// positive.
int Mod(int a, int m)
{
    return ((a % m) + m) % m;
}

TEST(HatchPattern, AllFiftyThreeAreDistinctAndNeitherEmptyNorFull)
{
    std::set<THatchPattern> seen;
    for (int s = 0; s < HatchStyleCount; ++s) {
        const auto style = static_cast<THatchStyle>(s);
        // insert reports false in second when an equal pattern is already in the set, which is how
        // a repeat shows up.
        EXPECT_TRUE(seen.insert(HatchPattern(style)).second) << "style " << s << " repeats";
        const int n = CountSet(style);
        EXPECT_GT(n, 0) << "style " << s;
        EXPECT_LT(n, 64) << "style " << s;
    }
}

TEST(HatchPattern, LineHatchesFollowTheirGeometry)
{
    struct Case {
        THatchStyle style;
        const char* name;
        std::function<bool(int, int)> set;
    };
    // x - y is constant along one diagonal direction and x + y along the other, so each diagonal
    // rule tests one of them. The differences can be negative, hence Mod: at (1, 5) the light
    // downward rule takes Mod(-4, 4) = 0 and expects a set pixel. The wide upward rule accepts
    // remainders 5, 6 and 7, which makes lines three pixels wide in every row.
    const Case cases[] = {
        {hsHorizontal, "horizontal", [](int, int y) { return y == 0; }},
        {hsVertical, "vertical", [](int x, int) { return x == 0; }},
        {hsForwardDiagonal, "forward diagonal", [](int x, int y) { return x == y; }},
        {hsBackwardDiagonal, "backward diagonal", [](int x, int y) { return x + y == 7; }},
        {hsCross, "cross", [](int x, int y) { return x == 0 || y == 0; }},
        {hsDiagonalCross, "diagonal cross", [](int x, int y) { return x == y || x + y == 7; }},
        {hsLightDownwardDiagonal, "light downward",
         [](int x, int y) { return Mod(x - y, 4) == 0; }},
        {hsLightUpwardDiagonal, "light upward", [](int x, int y) { return Mod(x + y, 4) == 3; }},
        {hsDarkDownwardDiagonal, "dark downward", [](int x, int y) { return Mod(x - y, 4) < 2; }},
        {hsDarkUpwardDiagonal, "dark upward", [](int x, int y) { return Mod(x + y, 4) >= 2; }},
        {hsWideDownwardDiagonal, "wide downward", [](int x, int y) { return Mod(x - y, 8) < 3; }},
        {hsWideUpwardDiagonal, "wide upward", [](int x, int y) { return Mod(x + y, 8) >= 5; }},
        {hsLightVertical, "light vertical", [](int x, int) { return x % 4 == 0; }},
        {hsLightHorizontal, "light horizontal", [](int, int y) { return y % 4 == 0; }},
        {hsNarrowVertical, "narrow vertical", [](int x, int) { return x % 2 == 0; }},
        {hsNarrowHorizontal, "narrow horizontal", [](int, int y) { return y % 2 == 0; }},
        {hsDarkVertical, "dark vertical", [](int x, int) { return x % 4 < 2; }},
        {hsDarkHorizontal, "dark horizontal", [](int, int y) { return y % 4 < 2; }},
        {hsSmallGrid, "small grid", [](int x, int y) { return x % 4 == 0 || y % 4 == 0; }},
        {hsSmallCheckerBoard, "small checkerboard",
         [](int x, int y) { return (x / 2 + y / 2) % 2 == 0; }},
        {hsLargeCheckerBoard, "large checkerboard",
         [](int x, int y) { return (x / 4 + y / 4) % 2 == 0; }},
        {hs50Percent, "50 percent", [](int x, int y) { return (x + y) % 2 == 0; }},
    };
    for (const Case& c : cases)
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                EXPECT_EQ(HatchPixel(c.style, x, y), c.set(x, y))
                    << c.name << " at (" << x << ", " << y << ")";
}

TEST(HatchPattern, PercentagesSetTheirShareAndEachDarkerOneCoversTheLighter)
{
    // Each count is the percentage of 64 rounded to the nearest whole pixel: 20 percent is 12.8,
    // so 13, and 70 percent is 44.8, so 45. Keep the rows ordered from light to dark, since each
    // is compared with the one before it.
    const std::pair<THatchStyle, int> cases[] = {
        {hs05Percent, 3},  {hs10Percent, 6},  {hs20Percent, 13}, {hs25Percent, 16},
        {hs30Percent, 19}, {hs40Percent, 26}, {hs50Percent, 32}, {hs60Percent, 38},
        {hs70Percent, 45}, {hs75Percent, 48}, {hs80Percent, 51}, {hs90Percent, 58}};
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(CountSet(cases[i].first), cases[i].second) << "style " << int(cases[i].first);
        // The first row has no lighter neighbour. Checking neighbours is enough, because
        // containment carries along the chain.
        if (i > 0) {
            EXPECT_TRUE(Contains(cases[i].first, cases[i - 1].first)) << int(cases[i].first);
        }
    }
    // A quarter is every other pixel of every other row, so the dots never touch.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(HatchPixel(hs25Percent, x, y), x % 2 == 0 && y % 2 == 0);
}

TEST(HatchPattern, FiguredHatchesRelateToTheLinesTheyAreMadeOf)
{
    EXPECT_TRUE(Contains(hsLightDownwardDiagonal, hsDashedDownwardDiagonal));
    EXPECT_TRUE(Contains(hsLightUpwardDiagonal, hsDashedUpwardDiagonal));
    EXPECT_TRUE(Contains(hsDiagonalCross, hsDottedDiamond));
    EXPECT_TRUE(Contains(hsCross, hsDottedGrid));
    EXPECT_TRUE(Contains(hsSolidDiamond, hsOutlinedDiamond));
    // Containment would also hold for two identical patterns; the larger count shows that the
    // solid figure really adds pixels.
    EXPECT_GT(CountSet(hsSolidDiamond), CountSet(hsOutlinedDiamond));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(HatchPixel(hsTrellis, x, y), HatchPixel(hsDarkDownwardDiagonal, x, y) ||
                                                       HatchPixel(hsDarkUpwardDiagonal, x, y));
    // Confetti: one dot in every row and every column.
    for (int i = 0; i < 8; ++i) {
        int inRow = 0, inColumn = 0;
        // One pass counts row i and column i together by swapping the roles of i and j in the two
        // calls.
        for (int j = 0; j < 8; ++j) {
            inRow += HatchPixel(hsSmallConfetti, j, i) ? 1 : 0;
            inColumn += HatchPixel(hsSmallConfetti, i, j) ? 1 : 0;
        }
        EXPECT_EQ(inRow, 1) << "row " << i;
        EXPECT_EQ(inColumn, 1) << "column " << i;
    }
    // The zigzag is mirror-symmetric about its middle column.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(HatchPixel(hsZigZag, x, y), HatchPixel(hsZigZag, 7 - x, y));
}

TEST(HatchPixel, RepeatsEveryEightPixelsIncludingNegativeCoordinates)
{
    // Covers two whole tiles on each side of zero in both directions. At (-1, 7) the difference is
    // -8, Mod gives 0, and the pixel must be set just as at (7, 7).
    for (int y = -16; y < 16; ++y)
        for (int x = -16; x < 16; ++x)
            ASSERT_EQ(HatchPixel(hsForwardDiagonal, x, y), Mod(x - y, 8) == 0) << x << ", " << y;
}

TEST(HatchPattern, AStyleOutsideTheRangeGivesTheHorizontalHatch)
{
    // Valid styles run from 0 to 52, so 53 is the first value past the end, and 255 lies far
    // beyond it.
    EXPECT_EQ(HatchPattern(static_cast<THatchStyle>(53)), HatchPattern(hsHorizontal));
    EXPECT_EQ(HatchPattern(static_cast<THatchStyle>(255)), HatchPattern(hsHorizontal));
}

} // namespace
