/*
 * Checks the rules that turn a snapshot of the takeoff into enabled and checked states for the
 * window's actions. Most tests start from an area state, change the fields under test and compare
 * the TTakeoffActionStates computed from it; no window is built here. Several tests keep editing
 * one state, so the order of their steps matters. The last test covers a separate mapping from
 * units and rounding code to a menu item.
 */
#include "takeoff/TakeoffActionRules.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

// Run and CellKind agree, and RealCell, HaveList and EditMenuEnabled are all set, so differences
// between the results come from the arguments unless a test changes more. The point count does not
// imply firstPoint: the closed area below has 4 points and firstPoint true, the open one 2 and
// false.
TTakeoffState Area(int points, bool firstPoint, TDrawAction last)
{
    TTakeoffState s;
    s.Run = s.CellKind = taArea;
    s.RealCell = s.HaveList = s.EditMenuEnabled = true;
    s.PointCount = points;
    s.FirstPoint = firstPoint;
    s.LastAction = last;
    return s;
}

TEST(TakeoffActionRulesTest, FigureActionsFollowTheOpenFigure)
{
    // The last action and the point count work together. daCircle0 with 3 points disables the
    // circle, but on an empty list it gives the same results as daNone.
    struct Case {
        const char* what;
        TTakeoffState state;
        bool arc, circle, negative, deleteLast, comment;
    } cases[] = {
        {"empty area", Area(0, true, daNone), false, true, true, false, true},
        {"area open", Area(2, false, daLine), true, false, false, true, false},
        {"area closed", Area(4, true, daClose), false, true, true, true, true},
        {"circle half done", Area(2, false, daCircle1), false, false, false, true, false},
        {"circle armed", Area(3, true, daCircle0), false, false, true, true, false},
        {"circle armed on an empty list", Area(0, true, daCircle0), false, true, true, false, true},
        {"rectangle ended", Area(3, true, daRect3), false, true, true, true, true},
    };
    for (const Case& c : cases) {
        const TTakeoffActionStates s = TakeoffActionStates(c.state);
        EXPECT_EQ(c.arc, s.ArcEnabled) << c.what;
        EXPECT_EQ(c.circle, s.CircleEnabled) << c.what;
        // Rectangle must follow the circle column and highlight the comment column, so neither has
        // a column of its own.
        EXPECT_EQ(c.circle, s.RectangleEnabled) << c.what;
        EXPECT_EQ(c.negative, s.NegativeEnabled) << c.what;
        EXPECT_EQ(c.deleteLast, s.DeleteLastEnabled) << c.what;
        EXPECT_EQ(c.comment, s.CommentEnabled) << c.what;
        EXPECT_EQ(c.comment, s.HighlightEnabled) << c.what;
        EXPECT_FALSE(s.CloseAreaEnabled.has_value()) << c.what; // point capture sets it
    }
}

TEST(TakeoffActionRulesTest, SelectingDisablesEditingAndAnEmptyListEndsSelection)
{
    // Apart from the point count this is the "area closed" row above, where delete last, circle,
    // negative and comment are enabled, so selecting is what turns them off.
    TTakeoffState s = Area(3, true, daClose);
    s.Selecting = true;
    TTakeoffActionStates a = TakeoffActionStates(s);
    EXPECT_FALSE(a.SwitchSelectionOff);
    EXPECT_TRUE(a.SelectObjectEnabled);
    EXPECT_FALSE(a.DeleteLastEnabled || a.ArcEnabled || a.CircleEnabled || a.NegativeEnabled ||
                 a.CommentEnabled);

    s.PointCount = 0;
    a = TakeoffActionStates(s);
    EXPECT_TRUE(a.SwitchSelectionOff);
    EXPECT_FALSE(a.SelectObjectEnabled);
    EXPECT_TRUE(a.CircleEnabled); // the rules go on with selection off

    s.RealCell = false; // "**": no cell, selection is left alone
    s.PointCount = 2;
    a = TakeoffActionStates(s);
    EXPECT_FALSE(a.SwitchSelectionOff);
    EXPECT_FALSE(a.SelectObjectEnabled);
}

TEST(TakeoffActionRulesTest, CommentRulesOfCountAndSectionRuns)
{
    TTakeoffState count = Area(1, true, daPoint);
    count.Run = count.CellKind = taCount;
    for (TDrawAction last :
         {daNone, daPoint, daClose, daAnnotateStart, daAnnotateEnd, daHighlightEnd}) {
        count.LastAction = last;
        EXPECT_TRUE(TakeoffActionStates(count).CommentEnabled) << int(last);
    }
    count.LastAction = daHighlightLine;
    EXPECT_FALSE(TakeoffActionStates(count).CommentEnabled);
    // LastAction is still daHighlightLine, which has just disabled the comment, yet the checked
    // highlight action is enabled.
    count.HighlightChecked = true;
    EXPECT_TRUE(TakeoffActionStates(count).HighlightEnabled);

    TTakeoffState sec = Area(1, false, daMove);
    sec.Run = sec.CellKind = taSecLine;
    EXPECT_FALSE(TakeoffActionStates(sec).CommentEnabled);
    // LastAction stays daMove, so FirstPoint alone switches the comment on.
    sec.FirstPoint = true;
    EXPECT_TRUE(TakeoffActionStates(sec).CommentEnabled);
    EXPECT_FALSE(TakeoffActionStates(sec).CircleEnabled);
}

// Close Area/End Line of a count cell is enabled only while a highlight is being drawn.
TEST(TakeoffActionRulesTest, CloseAreaOfOtherCellsFollowsTheHighlight)
{
    TTakeoffState s = Area(2, false, daHighlightLine);
    // The highlight runs over a count cell, so Run and CellKind differ. The result must be a set
    // optional: false is not the same as the unset value expected for area cells above.
    s.Run = taHighlight;
    s.CellKind = taCount;
    EXPECT_EQ(std::optional<bool>(true), TakeoffActionStates(s).CloseAreaEnabled);
    s.LastAction = daHighlightStart;
    EXPECT_EQ(std::optional<bool>(true), TakeoffActionStates(s).CloseAreaEnabled);
    s.LastAction = daHighlightEnd;
    EXPECT_EQ(std::optional<bool>(false), TakeoffActionStates(s).CloseAreaEnabled);
    s.HaveList = false;
    s.LastAction = daHighlightLine;
    EXPECT_EQ(std::optional<bool>(false), TakeoffActionStates(s).CloseAreaEnabled);
}

TEST(TakeoffActionRulesTest, ToolbarsAreEnabledForTheMeasuringActions)
{
    struct Case {
        TTabletAction run;
        bool measuring, rounding;
    } cases[] = {
        {taCount, true, false},  {taContLine, true, true},    {taSecLine, true, true},
        {taArea, true, true},    {taScale, false, false},     {taNone, false, false},
        {taPrint, false, false}, {taHighlight, false, false},
    };
    for (const Case& c : cases) {
        // Only Run is assigned, so the rows differ in nothing else. taCount separates the two
        // flags: measuring on, rounding off.
        TTakeoffState s;
        s.Run = c.run;
        const TTakeoffActionStates a = TakeoffActionStates(s);
        EXPECT_EQ(c.measuring, a.MeasuringControlsEnabled) << int(c.run);
        EXPECT_EQ(c.rounding, a.RoundingControlsEnabled) << int(c.run);
    }
}

TEST(TakeoffActionRulesTest, NegativeShowsTheEngineFlag)
{
    TTakeoffState s = Area(0, true, daNone);
    s.Negative = true;
    EXPECT_TRUE(TakeoffActionStates(s).NegativeChecked);
    s.EditMenuEnabled = false;
    EXPECT_FALSE(TakeoffActionStates(s).NegativeEnabled);
}

TEST(TakeoffActionRulesTest, RoundingMenuItemOfEachCode)
{
    // The code is not the menu position. With units 1 the codes 0, 7, 1, 5, 2, 3, 4, 6 give items
    // 0 to 7 in that order, while with units 2 the codes 0 to 4 are their own items and 5 has
    // none. Item 0 is a real entry, so a missing one has to be an unset optional.
    struct Case {
        int units, code;
        std::optional<int> item;
    } cases[] = {
        {1, 0, 0},
        {1, 7, 1},
        {1, 1, 2},
        {1, 5, 3},
        {1, 2, 4},
        {1, 3, 5},
        {1, 4, 6},
        {1, 6, 7},
        {3, 7, 1},
        {3, 6, 7},
        {2, 0, 0},
        {2, 1, 1},
        {2, 2, 2},
        {2, 3, 3},
        {2, 4, 4},
        {2, 5, std::nullopt},
        {1, 8, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.item, RoundingMenuItemOfCode(c.units, c.code)) << c.units << " " << c.code;
}

} // namespace
} // namespace tarn
