/*
 * Tests a list of drawing points stored as comma-separated text lines. They read and change lines
 * by index without moving the cursor, insert points in the middle and at the end, and find the
 * point or segment nearest to a position. Triangle supplies the three-line path that several tests
 * share. The segment tests set the tolerance first, because it is global state.
 */
#include "model/EditPointList.h"

#include "model/GKernel.h"
#include "model/ModelExceptions.h"

#include "TestValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace tarn;
using tarn::test::kBig;

namespace {

// Move (0,0), line (10,0), line (10,10).
void Triangle(TTarnEditPointList& l)
{
    l.AddPoint(daMove, {0, 0});
    l.AddPoint(daLine, {10, 0});
    l.AddPoint(daLine, {10, 10});
}

TEST(EditPointList, IndexedAccessLeavesTheCursorAlone)
{
    TTarnEditPointList l;
    l.Add("21,0,0,Hello, world");
    l.Add("3,1,2");
    l.SetIndex(1);
    EXPECT_EQ(l.getPoint(1), (TTarnRealPoint{1, 2}));
    EXPECT_EQ(l.getPointAction(0), daAnnotateLine);
    l.setPointAction(0, daAnnotateStart);
    EXPECT_EQ(l.Get(0), "20,0,0,Hello, world");
    l.setPoint(1, {4.5, -2});
    EXPECT_EQ(l.Get(1), "3,4.500,-2");
    EXPECT_EQ(l.Index(), 1);
    EXPECT_EQ(l.RealPoint(), (TTarnRealPoint{1, 2}));

    // -1 is a legal cursor position, so it fails with the list's own error; 2 and -2 are refused
    // as cell references.
    EXPECT_THROW(l.getPoint(2), eCellRefException);
    EXPECT_THROW(l.setPointAction(-2, daLine), eCellRefException);
    EXPECT_THROW(l.getPointAction(-1), EStringListError);

    // A line without coordinates gains none when its action changes.
    l.Add("22");
    l.setPointAction(2, daHighlightEnd);
    EXPECT_EQ(l.Get(2), "25");
}

TEST(EditPointList, InsertPointMovesTheCursorToTheShiftedLine)
{
    TTarnEditPointList l;
    Triangle(l);
    l.InsertPoint(daLine, {5, 0}, 1);
    EXPECT_EQ(l.Get(1), "3,5,0");
    EXPECT_EQ(l.Index(), 2);
    EXPECT_EQ(l.RealPoint(), (TTarnRealPoint{10, 0}));
    EXPECT_EQ(l.PointCount(), 4);
}

TEST(EditPointList, InsertPointAtTheEndAppendsAndKeepsTheCursorOnIt)
{
    TTarnEditPointList l;
    Triangle(l);
    l.InsertPoint(daLine, {5, 5}, 3);
    ASSERT_EQ(l.Count(), 4);
    EXPECT_EQ(l.Get(3), "3,5,5");
    EXPECT_EQ(l.Index(), 3);
    EXPECT_EQ(l.PointCount(), 4);
}

TEST(EditPointList, ClosestLineDistanceTestsTheClosingSegmentOfAreasOnly)
{
    SetTolerance(1e-12);
    TTarnEditPointList l;
    Triangle(l);
    int s = -1, e = -1;
    // (6, 4) is 4 from the first two segments and 1.41 from the closing one.
    EXPECT_DOUBLE_EQ(l.ClosestLineDistance({6, 4}, s, e, taContLine), 4);
    EXPECT_EQ(s, 0); // the first of equal pairs wins
    EXPECT_EQ(e, 1);
    // The closing segment lies on y = x, so the distance is |6 - 4| / sqrt(2); it is reported as
    // the pair 2, 0, last point to first.
    EXPECT_DOUBLE_EQ(l.ClosestLineDistance({6, 4}, s, e, taArea), 2 / std::sqrt(2.0));
    EXPECT_EQ(s, 2);
    EXPECT_EQ(e, 0);
    EXPECT_DOUBLE_EQ(l.ClosestLineDistance({6, 4}, s, e, taHighlight), 2 / std::sqrt(2.0));

    // The outputs are written only when a segment is found, so 77 must survive.
    s = e = 77;
    EXPECT_EQ(l.ClosestLineDistance({20, 20}, s, e, taArea), kBig); // beyond every segment
    EXPECT_EQ(s, 77);

    TTarnEditPointList empty;
    EXPECT_EQ(empty.ClosestLineDistance({1, 1}, s, e, taArea), kBig);
    EXPECT_EQ(s, 77);
}

TEST(EditPointList, PointLineDistanceNeedsPathPoints)
{
    SetTolerance(1e-12);
    TTarnEditPointList l;
    l.AddPoint(daMove, {0, 0});
    l.AddPoint(daArc2, {5, 5});
    l.AddPoint(daArc3, {10, 0});
    l.AddPoint(daBez4, {10, 10});
    EXPECT_EQ(l.PointLineDistance({5, 1}, 0, 1), kBig);
    EXPECT_DOUBLE_EQ(l.PointLineDistance({5, 1}, 0, 2), 1);
    EXPECT_DOUBLE_EQ(l.PointLineDistance({8, 5}, 2, 3), 2);
}

TEST(EditPointList, ClosestPointDistance)
{
    TTarnEditPointList l;
    Triangle(l);
    int index = -5;
    EXPECT_DOUBLE_EQ(l.ClosestPointDistance({5, 0}, index), 5);
    EXPECT_EQ(index, 0); // the first of equal distances
    EXPECT_DOUBLE_EQ(l.ClosestPointDistance({10, 9}, index), 1);
    EXPECT_EQ(index, 2);
    TTarnEditPointList empty;
    index = -5;
    EXPECT_EQ(empty.ClosestPointDistance({5, 0}, index), kBig);
    EXPECT_EQ(index, -5);
}

} // namespace
