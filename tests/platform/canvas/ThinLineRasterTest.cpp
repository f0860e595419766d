/*
 * Checks the raster that turns line segments into runs of whole pixels within given bounds. A
 * raster is built with its bounds and perhaps a dash pattern, fed through Segment or Lines, and
 * its runs are unpacked by Pixels. Results are then compared as sorted lists or counted, since a
 * pixel covered twice is as wrong as a missing one when lines invert. SnapSegment is tested apart,
 * as the step from fractional ends to pixel ends.
 */
#include "platform/canvas/ThinLineRaster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

using namespace tarn;

namespace {

// The covered pixels run by run; a run does not keep the order of its pixels, so pixels are
// compared as sorted lists or counted.
std::vector<TPoint> Pixels(const TThinLineRaster& raster)
{
    std::vector<TPoint> out;
    // A pixel covered by two runs is listed twice, which the counting tests rely on.
    for (const TRect& r : raster.Runs())
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x)
                out.push_back({x, y});
    return out;
}

// Orders by row, then column, and keeps duplicates, so two lists are equal only if each pixel is
// covered equally often.
std::vector<TPoint> Sorted(std::vector<TPoint> v)
{
    std::sort(v.begin(), v.end(),
              [](TPoint a, TPoint b) { return a.Y != b.Y ? a.Y < b.Y : a.X < b.X; });
    return v;
}

const TRect kBounds{0, 0, 100, 100};

// Reversing a segment shifts its pixels: 5 to 9 covers 5 to 8, but 9 to 5 covers 6 to 9. On the
// shallow slope from (30, 30), row 30.5 at x 31 rounds to 31 and row 31.5 at x 33 rounds to 32. A
// segment of no length covers nothing.
TEST(TThinLineRaster, ASegmentCoversItsStartAndLeavesOutItsEndWhicheverWayItRuns)
{
    struct Case {
        const char* name;
        TPoint from, to;
        std::vector<TPoint> pixels;
    };
    const Case cases[] = {
        {"left to right", {5, 5}, {9, 5}, {{5, 5}, {6, 5}, {7, 5}, {8, 5}}},
        {"right to left", {9, 5}, {5, 5}, {{6, 5}, {7, 5}, {8, 5}, {9, 5}}},
        {"top to bottom", {3, 10}, {3, 13}, {{3, 10}, {3, 11}, {3, 12}}},
        {"bottom to top", {3, 13}, {3, 10}, {{3, 11}, {3, 12}, {3, 13}}},
        {"down right", {10, 10}, {13, 13}, {{10, 10}, {11, 11}, {12, 12}}},
        {"up left", {13, 13}, {10, 10}, {{11, 11}, {12, 12}, {13, 13}}},
        {"up right", {20, 13}, {23, 10}, {{20, 13}, {21, 12}, {22, 11}}},
        {"down left", {23, 10}, {20, 13}, {{21, 12}, {22, 11}, {23, 10}}},
        {"two across, one down", {30, 30}, {34, 32}, {{30, 30}, {31, 31}, {32, 31}, {33, 32}}},
        {"no length", {7, 7}, {7, 7}, {}},
    };
    for (const Case& c : cases) {
        TThinLineRaster raster(kBounds);
        raster.Segment(c.from, c.to);
        EXPECT_EQ(Sorted(Pixels(raster)), Sorted(c.pixels)) << c.name;
    }
}

TEST(TThinLineRaster, JoinedSegmentsTouchEveryVertexOnce)
{
    // The triangle marker's outline: its lower-right corner is the far end of the segment
    // that reaches it and the start of the one that leaves it.
    const std::vector<TPoint> triangle = {{30, 25}, {35, 35}, {25, 35}, {30, 25}};
    TThinLineRaster raster(kBounds);
    raster.Lines(triangle, false);
    std::map<std::pair<int, int>, int> hits;
    for (TPoint p : Pixels(raster))
        ++hits[{p.X, p.Y}];
    for (TPoint v : triangle)
        EXPECT_EQ((hits[{v.X, v.Y}]), 1) << v.X << "," << v.Y;
    for (const auto& [pixel, n] : hits)
        EXPECT_EQ(n, 1) << pixel.first << "," << pixel.second;

    TThinLineRaster open(kBounds);
    open.Lines({{0, 0}, {5, 0}, {5, 5}}, false);
    const std::vector<TPoint> pixels = Pixels(open);
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), TPoint{5, 0}), 1);
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), TPoint{5, 5}), 0) << "last point left out";

    TThinLineRaster closed(kBounds);
    // Closing adds a segment from (5, 5) back to (0, 0). It covers (5, 5) as its start and leaves
    // out (0, 0), which the first segment already covers.
    closed.Lines({{0, 0}, {5, 0}, {5, 5}}, true);
    const std::vector<TPoint> all = Pixels(closed);
    EXPECT_EQ(std::count(all.begin(), all.end(), TPoint{5, 5}), 1);
    EXPECT_EQ(std::count(all.begin(), all.end(), TPoint{0, 0}), 1);
}

TEST(TThinLineRaster, DashesCountPixelStepsAndRunOnAcrossJoints)
{
    TThinLineRaster raster(kBounds, {2, 2});
    raster.Lines({{0, 0}, {3, 0}, {3, 3}}, false);
    // Steps 0 and 1 dash, 2 and 3 gap (the joint (3, 0) falls in it), 4 and 5 dash.
    EXPECT_EQ(Sorted(Pixels(raster)), Sorted({{0, 0}, {1, 0}, {3, 1}, {3, 2}}));

    // Leftwards from 10: 10 to 8 are drawn, 7 is a gap, 6 to 4 are drawn, 3 is a gap, and 2 is the
    // end.
    TThinLineRaster reversed(kBounds, {3, 1});
    reversed.Segment({10, 1}, {2, 1});
    EXPECT_EQ(Sorted(Pixels(reversed)), Sorted({{10, 1}, {9, 1}, {8, 1}, {6, 1}, {5, 1}, {4, 1}}))
        << "the pattern starts at the line's start";

    TThinLineRaster invalid(kBounds, {0, 0});
    invalid.Segment({0, 0}, {4, 0});
    EXPECT_EQ(Pixels(invalid).size(), 4u) << "a pattern of no length draws solid";
}

TEST(TThinLineRaster, OnlyPixelsInsideTheBoundsAreWalked)
{
    TThinLineRaster raster(kBounds);
    // The ends are 4,000,000,000 apart, more than a 32-bit int holds, yet the result is a single
    // run cut to the bounds.
    raster.Segment({-2000000000, 7}, {2000000000, 7});
    ASSERT_EQ(raster.Runs().size(), 1u);
    EXPECT_EQ(raster.Runs()[0], (TRect{0, 7, 100, 8}));

    TThinLineRaster steep({10, 10, 20, 20});
    steep.Segment({15, -1000000}, {15, 1000000});
    steep.Segment({0, 0}, {40, 40});
    std::vector<TPoint> pixels = Pixels(steep);
    for (TPoint p : pixels) {
        EXPECT_GE(p.X, 10);
        EXPECT_LT(p.X, 20);
        EXPECT_GE(p.Y, 10);
        EXPECT_LT(p.Y, 20);
    }
    // Each line leaves ten pixels in the 10x10 bounds. Both pass through (15, 15), which is listed
    // twice, so the total is 20 and not 19.
    EXPECT_EQ(pixels.size(), 20u);

    // Bounds of no width hold no pixel, even though row 6 lies between their top and bottom.
    TThinLineRaster empty({5, 5, 5, 9});
    empty.Segment({0, 6}, {10, 6});
    EXPECT_TRUE(empty.Runs().empty());
}

TEST(TThinLineRaster, FractionalEndsSnapAlongAndAcrossTheLine)
{
    struct Case {
        TDevicePoint from, to;
        TPoint pixelFrom, pixelTo;
    };
    const Case cases[] = {
        {{2, 5}, {10, 5}, {2, 5}, {10, 5}},
        {{2.5, 5.5}, {10.5, 5.5}, {3, 5}, {11, 5}},
        {{2.49, 5.99}, {10.25, 5.99}, {2, 5}, {10, 5}},
        {{5.75, 2.5}, {5.75, 9.4}, {5, 3}, {5, 9}},
        {{-3.5, -1.5}, {-10.5, -1.5}, {-3, -2}, {-10, -2}},
    };
    for (const Case& c : cases) {
        TPoint a, b;
        TThinLineRaster::SnapSegment(c.from, c.to, a, b);
        EXPECT_EQ(a, c.pixelFrom) << c.from.X << "," << c.from.Y;
        EXPECT_EQ(b, c.pixelTo) << c.to.X << "," << c.to.Y;
    }
}

} // namespace
