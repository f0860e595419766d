/*
 * Checks a point list kept as text: a line holds an action number, usually followed by
 * coordinates, and a cursor keeps the action and point of the line it was set to. Adding writes
 * text, SetIndex parses it, and the setters write back to the cursor's line. Deletion and the
 * searches for first and last lines work on whole primitives, recognised by the action numbers of
 * neighbouring lines. The point count is separate from the number of lines, so tests set and check
 * it on its own.
 */
#include "model/PointList.h"

#include "model/GKernel.h"
#include "model/ModelExceptions.h"

#include "TestValues.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using namespace tarn;
using tarn::test::kBig;

namespace {

// Adds raw text instead of calling AddPoint, so that tests can load lines with missing or unusual
// fields.
void Fill(TTarnPointList& l, const std::vector<std::string>& lines)
{
    for (const auto& s : lines)
        l.Add(s);
}

std::vector<std::string> Lines(const TTarnPointList& l)
{
    return l.Lines();
}

TEST(PointList, AddPointWritesTheCoordinateText)
{
    TTarnPointList l;
    l.AddPoint(daPoint, {100, 200.5});
    l.AddPoint(daPoint, {-3, 0});
    l.AddPoint(daMove, {512, 330.25});
    // Whole numbers get no decimals and others get three. Negative zero loses its sign, and
    // 123456789.125 keeps only ten significant digits, hence .100 at the end.
    l.AddPoint(daLine, {-0.0, 12345678.25});
    l.AddPoint(daLine, {123456789.125, 1e20});
    EXPECT_EQ(Lines(l), (std::vector<std::string>{"2,100,200.500", "2,-3,0", "1,512,330.250",
                                                  "3,0,12345678.250", "3,123456789.100,1E20"}));
    EXPECT_EQ(l.PointCount(), 5);
    EXPECT_EQ(l.Index(), 0); // a new list's cursor until it is moved
}

TEST(PointList, CoordinatesNeverTakeACommaAsDecimalSeparator)
{
    TTarnPointList l;
    // A comma as decimal separator would split a coordinate into two fields when the line is read
    // back, so the point is written instead.
    l.SetLocaleSettings({',', '.'});
    l.AddPoint(daMove, {512, 330.25});
    EXPECT_EQ(l.Get(0), "1,512,330.250");
    l.SetIndex(0);
    EXPECT_EQ(l.RealPoint(), (TTarnRealPoint{512, 330.25}));
    // A separator that does not clash with the field comma, here the semicolon, is used for both
    // writing and reading.
    l.SetLocaleSettings({';', ','});
    EXPECT_EQ(l.CoordToStr(0.5), "0;500");
    EXPECT_EQ(l.getCoord("0;5"), 0.5);
}

TEST(PointList, ReadingLinesWithMissingOrBadFields)
{
    struct Case {
        const char* line;
        TDrawAction action;
        TTarnRealPoint point;
    };
    // A missing or unreadable coordinate reads as 0. An unreadable action, or 300, becomes daNone
    // while the coordinates are still read. Text after the coordinates may contain commas.
    const Case cases[] = {
        {"3,12.5", daLine, {12.5, 0}},
        {"abc,1,2", daNone, {1, 2}},
        {"2,x,7", daPoint, {0, 7}},
        {"", daNone, {0, 0}},
        {"21,0,0,Hello, world", daAnnotateLine, {0, 0}},
        {"300,1,1", daNone, {1, 1}},
        {"1,1E20,-4", daMove, {1e20, -4}},
    };
    for (const auto& c : cases) {
        TTarnPointList l;
        l.Add(c.line);
        l.SetIndex(0);
        EXPECT_EQ(l.Action(), c.action) << c.line;
        EXPECT_EQ(l.RealPoint(), c.point) << c.line;
    }
}

TEST(PointList, CursorRangeAndSetters)
{
    TTarnPointList l;
    Fill(l, {"3,12.5", "2,1,1"});
    // With two lines the cursor may be -1, 0 or 1; these are the values just outside. A refused
    // index leaves the cursor where it was.
    for (int bad : {-2, 2}) {
        try {
            l.SetIndex(bad);
            FAIL() << bad;
        } catch (const eCellRefException& e) {
            EXPECT_EQ(e.Message(), "Invalid Point List index");
        }
    }
    EXPECT_EQ(l.Index(), 0);
    l.SetIndex(0);
    l.SetRealPoint({12.5, 0}); // equal: the line keeps its text
    l.SetAction(daLine);
    EXPECT_EQ(l.Get(0), "3,12.5");
    // A real change rewrites the whole line in the standard format, so X turns from 12.5 into
    // 12.500 although only Y differs.
    l.SetRealPoint({12.5, 1});
    EXPECT_EQ(l.Get(0), "3,12.500,1");
    l.SetAction(daClose);
    EXPECT_EQ(l.Get(0), "4,12.500,1");

    l.SetIndex(-1); // keeps the values
    EXPECT_EQ(l.Action(), daClose);
    // At -1 there is no line to write the new action to.
    EXPECT_THROW(l.SetAction(daMove), EStringListError);
}

TEST(PointList, ClearAndAssign)
{
    TTarnPointList a;
    a.AddPoint(daMove, {1, 2});
    a.AddPoint(daLine, {3, 4});
    a.SetIndex(1);
    TTarnPointList b;
    b.SetLocaleSettings({';', ','});
    b.AddPoint(daPoint, {9, 9});
    // Assign takes over the lines, the cursor and its values, but the target keeps its own point
    // count, 1 from its own AddPoint, and its own separators.
    b.Assign(a);
    EXPECT_EQ(b.Lines(), a.Lines());
    EXPECT_EQ(b.Index(), 1);
    EXPECT_EQ(b.Action(), daLine);
    EXPECT_EQ(b.RealPoint(), (TTarnRealPoint{3, 4}));
    EXPECT_EQ(b.PointCount(), 1); // not copied
    EXPECT_EQ(b.LocaleSettings().DecimalSeparator, ';');

    // Clear resets the cursor to -1 and the count to 0, but the last action read stays.
    b.Clear();
    EXPECT_EQ(b.Count(), 0);
    EXPECT_EQ(b.Index(), -1);
    EXPECT_EQ(b.PointCount(), 0);
    EXPECT_EQ(b.Action(), daLine);
}

// One deletion with the lines before and after it. Starting the count at 3 separates the outcomes:
// 2 when a single point went, 0 when a larger primitive went, and 3 when nothing was deleted.
struct DeleteCase {
    const char* what;
    std::vector<std::string> lines;
    int index;
    std::vector<std::string> left;
    int pointCount; // PointCount starts at 3
};

TEST(PointList, DeletePointRemovesThePrimitive)
{
    const DeleteCase cases[] = {
        {"a point alone", {"2,1,1", "2,2,2", "2,3,3"}, 1, {"2,1,1", "2,3,3"}, 2},
        {"a deduction point alone", {"26,1,1", "2,2,2"}, 0, {"2,2,2"}, 2},
        {"the line in a run: the whole run",
         {"1,0,0", "3,1,0", "3,1,1", "4,0,1", "2,5,5"},
         2,
         {"2,5,5"},
         0},
        {"the close of a run ends the run there",
         {"1,0,0", "3,1,0", "4,1,1", "1,5,5", "3,6,6"},
         2,
         {"1,5,5", "3,6,6"},
         0},
        {"a run followed by a point on the last line keeps the point",
         {"1,0,0", "3,1,0", "2,9,9"},
         1,
         {"2,9,9"},
         0},
        {"an arc's middle point", {"1,0,0", "6,1,1", "7,2,0", "3,3,0"}, 1, {}, 0},
        {"first point of a circle",
         {"2,0,0", "8,0,0", "9,2,0", "10,1,1", "2,9,9"},
         1,
         {"2,0,0", "2,9,9"},
         0},
        {"second point of a circle",
         {"2,0,0", "8,0,0", "9,2,0", "10,1,1", "2,9,9"},
         2,
         {"2,0,0", "2,9,9"},
         0},
        {"third point of a circle",
         {"2,0,0", "8,0,0", "9,2,0", "10,1,1", "2,9,9"},
         3,
         {"2,0,0", "2,9,9"},
         0},
        {"a deduction circle", {"14,0,0", "9,2,0", "10,1,1", "2,9,9"}, 0, {"2,9,9"}, 0},
        {"middle corner of a rectangle", {"11,0,0", "12,2,0", "13,2,2"}, 1, {}, 0},
        {"a deduction rectangle", {"2,1,1", "15,0,0", "12,2,0", "13,2,2"}, 1, {"2,1,1"}, 0},
        {"a run of three cut at line 0", {"9,2,0", "10,1,1", "2,9,9"}, 0, {"2,9,9"}, 0},
        {"a run of three cut at the end", {"2,9,9", "8,0,0"}, 1, {"2,9,9"}, 0},
        {"a comment with its font and text lines",
         {"2,1,1", "20,5,5,2,0", "27,0,0,1,255,-13,Arial,0,0,10,0,0,0,0", "21,0,0,Note, one", "22",
          "2,9,9"},
         3,
         {"2,1,1", "2,9,9"},
         0},
        {"a highlight outline", {"23,0,0", "24,5,0", "25,5,5", "2,9,9"}, 2, {"2,9,9"}, 0},
        {"an arrow point is left alone",
         {"28,0,0", "29,5,5", "30"},
         1,
         {"28,0,0", "29,5,5", "30"},
         3},
    };
    for (const auto& c : cases) {
        TTarnPointList l;
        Fill(l, c.lines);
        l.SetPointCount(3);
        l.DeletePoint(c.index);
        EXPECT_EQ(Lines(l), c.left) << c.what;
        EXPECT_EQ(l.PointCount(), c.pointCount) << c.what;
        // The cursor can therefore lie past the end: deleting the arc's middle point empties the
        // list and leaves the index at 1. Set it again before using it.
        EXPECT_EQ(l.Index(), c.index) << c.what; // not adjusted
    }
}

TEST(PointList, DeletePointOutOfRangeChangesNothing)
{
    TTarnPointList l;
    Fill(l, {"2,1,1"});
    EXPECT_THROW(l.DeletePoint(1), eCellRefException);
    EXPECT_THROW(l.DeletePoint(-1), EStringListError);
    EXPECT_EQ(l.Count(), 1);
    TTarnPointList one;
    Fill(one, {"2,1,1"});
    one.SetPointCount(0);
    one.DeletePoint(0);
    EXPECT_EQ(one.PointCount(), 0); // not below 0
}

TEST(PointList, FindFirstAndFindLast)
{
    TTarnPointList l;
    // 0 move, 1 line, 2 line, 3 point, 4 move, 5 line, 6 close, 7 neg point
    Fill(l, {"1,0,0", "3,1,0", "3,1,1", "2,4,4", "1,5,5", "3,6,6", "4,7,7", "26,8,8"});
    struct Case {
        int index, first, last;
    };
    const Case cases[] = {{0, 0, 2}, {2, 0, 2}, {3, 3, 3}, {5, 4, 6}, {6, 4, 6}, {7, 4, 7}};
    for (const auto& c : cases) {
        // None of the cases uses index 1, so the cursor check below proves that the walks moved
        // it.
        l.SetIndex(1);
        EXPECT_EQ(l.FindFirst(c.index), c.first) << c.index;
        EXPECT_EQ(l.FindLast(c.index), c.last) << c.index;
        EXPECT_EQ(l.Index(), c.index); // the walks end on the given line
    }
    EXPECT_EQ(l.FindFirst(-1), -1);

    TTarnPointList noStart;
    Fill(noStart, {"3,0,0", "3,1,1"});
    EXPECT_EQ(noStart.FindFirst(1), 0); // line 0 whatever its action
}

TEST(PointList, GetMinMaxOfPointsAndCircles)
{
    SetTolerance(1e-12);
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        double minX, minY, maxX, maxY;
    };
    // When no line counts, the starting values kBig and -kBig come back unchanged. A circle
    // contributes its full box: centre (1, 0) and radius 1 give (0, -1) to (2, 1), although no
    // given point lies at Y = -1. Collinear points define no circle, so their own extremes are
    // used.
    const Case cases[] = {
        {"empty", {}, kBig, kBig, -kBig, -kBig},
        {"annotation lines other than the start",
         {"27,0,0,1,0,-13,Arial,0,0,10,0,0,0,0", "21,0,0,text", "22", "24,5,5", "25,1,1"},
         kBig,
         kBig,
         -kBig,
         -kBig},
        {"points", {"1,-5,2", "3,7.5,-1", "2,3,9"}, -5, -1, 7.5, 9},
        {"circle through (0,0), (2,0), (1,1)", {"8,0,0", "9,2,0", "10,1,1"}, 0, -1, 2, 1},
        // Centre (0.5, 0.5) rounds to (0, 0) with halves to even, radius 0.707 to 1.
        {"rounded circle", {"8,0,0", "9,1,0", "10,0,1"}, -1, -1, 1, 1},
        {"collinear circle points", {"8,0,0", "9,1,1", "10,3,3"}, 0, 0, 3, 3},
    };
    for (const auto& c : cases) {
        TTarnPointList l;
        Fill(l, c.lines);
        double a = 0, b = 0, d = 0, e = 0;
        l.GetMinMax(a, b, d, e);
        EXPECT_EQ(a, c.minX) << c.what;
        EXPECT_EQ(b, c.minY) << c.what;
        EXPECT_EQ(d, c.maxX) << c.what;
        EXPECT_EQ(e, c.maxY) << c.what;
    }
}

TEST(PointList, GetMinMaxRefusesACircleWithoutItsFirstPoints)
{
    SetTolerance(1e-12);
    for (const auto& lines : {std::vector<std::string>{"10,1,1", "2,0,0"},
                              std::vector<std::string>{"2,50,50", "10,1,1"}}) {
        TTarnPointList l;
        Fill(l, lines);
        l.SetIndex(0);
        // The 7 shows that the call throws before writing its result, and the cursor must be back
        // on its line.
        double a = 7, b = 7, c = 7, d = 7;
        EXPECT_THROW(l.GetMinMax(a, b, c, d), eCellRefException);
        EXPECT_EQ(a, 7);
        EXPECT_EQ(l.Index(), 0);
    }
}

TEST(PointList, CurrentPointCount)
{
    struct Case {
        std::vector<std::string> lines;
        int count;
    };
    // Counts the lines of a primitive still open at the end of the list, starting from its first
    // line. Action 4 closes a run and gives 0, as does a line that follows a point without a move.
    // In the last case the circle begun at 8 has two lines, and the point before it is not
    // counted.
    const Case cases[] = {
        {{}, 0},
        {{"1,0,0", "3,1,1"}, 2},
        {{"1,0,0", "3,1,1", "4,2,2"}, 0},
        {{"1,0,0", "3,1,1", "4,2,2", "2,5,5"}, 0},
        {{"2,5,5", "3,1,1"}, 0},
        {{"23,0,0", "24,1,1"}, 2},
        {{"2,9,9", "8,0,0", "9,1,1"}, 2},
    };
    for (const auto& c : cases) {
        TTarnPointList l;
        Fill(l, c.lines);
        EXPECT_EQ(l.CurrentPointCount(), c.count) << c.lines.size();
    }
}

// Actions without a label of their own, such as daBez1 and daPoint, fall back to Other.
TEST(DrawActionLabel, Labels)
{
    EXPECT_EQ(DrawActionLabel(daNegMove), " - Move");
    EXPECT_EQ(DrawActionLabel(daRect2), " - Rectangle 2");
    EXPECT_EQ(DrawActionLabel(daArrowPoint), " - Arrow Line");
    EXPECT_EQ(DrawActionLabel(daArrowEnd), " - Arrow End");
    EXPECT_EQ(DrawActionLabel(daBez1), " - Other");
    EXPECT_EQ(DrawActionLabel(daPoint), " - Other");
}

} // namespace
