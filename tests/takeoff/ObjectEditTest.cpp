/*
 * Exercises the editor that changes one figure inside a cell's list of "action,x,y" text lines.
 * Initialize finds the figure around a given line and copies it into a working list; selecting,
 * moving, adding, deleting and arc changes act on that copy and can be undone, and FinishEdit
 * writes the copy back into the cell or drops it. Copying, moving and turning take the other path:
 * they change the cell's list at once. The tests compare the resulting lines as text, so action
 * codes and number formatting are checked together with the geometry. ChangeSign needs no editor
 * and works on the list directly.
 */
#include "takeoff/TarnObjectEdit.h"

#include "model/GKernel.h"
#include "model/ModelExceptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace tarn {
namespace {

using EditLines = std::vector<std::string>;

// An area cell: a triangle (lines 0-3), the 100 x 100 square (4-8), a rectangle (9-11) and a
// deduction circle (12-14).
const EditLines kAreaCell = {
    "1,200,0",  "3,300,0",  "3,250,80",  "4,200,0",          // triangle
    "1,0,0",    "3,100,0",  "3,100,100", "3,0,100", "4,0,0", // square
    "11,400,0", "12,490,0", "13,490,30",                     // rectangle
    "14,600,0", "9,650,50", "10,700,0",                      // circle
};
constexpr int kSquareLine = 6;
// The square as it looks while being edited: its closing line "4,0,0" is left out, which leaves
// four points with no duplicate of the first.
const EditLines kSquare = {"1,0,0", "3,100,0", "3,100,100", "3,0,100"};

// A highlight drawn in a line cell, closed on its first point, after a line.
const EditLines kHighlightCell = {
    "1,0,0", "3,50,0", "23,0,100", "24,60,100", "24,60,140", "24,0,140", "25,0,100",
};
const EditLines kHighlight = {"23,0,100", "24,60,100", "24,60,140", "24,0,140"};

// Appends to whatever the list already holds, so callers pass a fresh list to make cell indices
// match the indices in the constants.
void FillEditCell(TTarnPointList& list, const EditLines& lines)
{
    for (const std::string& line : lines)
        list.Add(line);
}

// Lines of `base` with [first, first + count) replaced by `with`.
EditLines SplicedLines(EditLines base, int first, int count, const EditLines& with)
{
    // `base` is a copy, so the shared constants stay as they are. Both positions must lie inside
    // `base`, the end included; a `count` of 0 erases nothing and makes this a pure insertion.
    base.erase(base.begin() + first, base.begin() + first + count);
    // After the erase, `first` still marks the gap. With `first` equal to the size this appends:
    // the square with {"4,0,0"} spliced in at 4 is the closed square.
    base.insert(base.begin() + first, with.begin(), with.end());
    return base;
}

// Actions equal, coordinates within 1e-9: for turned points, whose text ("100" or "100.000")
// depends on the last bits of sine and cosine.
void ExpectLinesNear(const TTarnPointList& actual, const EditLines& expected)
{
    // The assertion leaves this helper on a length mismatch, so the loop below cannot read past
    // the end of `expected`. The calling test itself carries on.
    ASSERT_EQ(actual.Count(), static_cast<int>(expected.size()))
        << testing::PrintToString(actual.Lines());
    for (int i = 0; i < actual.Count(); ++i) {
        const std::string& want = expected[static_cast<size_t>(i)];
        // The expected text goes through the list's own parser, so "100" and "100.000" count as
        // the same coordinate while the action codes must match exactly.
        EXPECT_EQ(actual.ActionAt(i), actual.ParseAction(want)) << "line " << i;
        const TTarnRealPoint got = actual.ParsePoint(actual.Get(i));
        const TTarnRealPoint wantPoint = actual.ParsePoint(want);
        EXPECT_NEAR(got.X, wantPoint.X, 1e-9) << "line " << i << ": " << actual.Get(i);
        EXPECT_NEAR(got.Y, wantPoint.Y, 1e-9) << "line " << i << ": " << actual.Get(i);
    }
}

// A cell's point list and an editor started on the object that holds line `index`.
struct EditSession {
    // `editing` chooses between the two ways of starting: true opens a closed figure for point
    // editing, false keeps its closing line for copying, moving and turning.
    EditSession(const EditLines& lines, int index, TTabletAction kind, bool editing)
    {
        FillEditCell(list, lines);
        editor.Initialize(list, index, kind, editing);
    }
    // Valid only between Initialize and FinishEdit, because the working list is null after
    // FinishEdit and this dereferences it.
    EditLines Working() const { return editor.WorkingPointList()->Lines(); }

    // Declared before the editor, so it is destroyed after it and the editor does not outlive the
    // list it was started on.
    TTarnPointList list;
    TTarnEditObject editor;
};

// SetUp runs before each test, so they all start from the same tolerance, 1e-12, whatever ran
// before them.
class ObjectEditTest : public testing::Test {
protected:
    void SetUp() override { SetTolerance(1e-12); }
};

TEST_F(ObjectEditTest, InitializeCopiesTheObjectAndOpensClosedFiguresWhenEditing)
{
    const EditLines contLine = {"1,0,0", "3,50,0", "3,50,50", "3,0,0", "1,100,100", "3,150,100"};
    const EditLines secLine = {"1,0,0", "3,10,0", "1,20,0", "3,30,0"};
    struct Case {
        const char* name;
        const EditLines& lines;
        int index;
        TTabletAction kind;
        bool editing;
        // Inclusive cell indices that count the closing line even when the working copy lacks it:
        // the edited square spans 4 to 8, five lines, but has four working points.
        int start, end;
        EditLines working;
        // The type comes from the figure's lines and not just from the kind passed in: a highlight
        // found in a line cell reports taHighlight, while a rectangle or circle in an area stays
        // taArea.
        TTabletAction type;
        // False for figures with a fixed number of points: the section line, the rectangle and the
        // circle.
        bool allowInsert;
    } cases[] = {
        {"area edited", kAreaCell, kSquareLine, taArea, true, 4, 8, kSquare, taArea, true},
        {"area copied", kAreaCell, 8, taArea, false, 4, 8, SplicedLines(kSquare, 4, 0, {"4,0,0"}),
         taArea, true},
        {"first line of the cell", kAreaCell, 0, taArea, true, 0, 3,
         EditLines{"1,200,0", "3,300,0", "3,250,80"}, taArea, true},
        // A line that returns to its start keeps that point: only areas are closed.
        {"line", contLine, 1, taContLine, true, 0, 3,
         EditLines{"1,0,0", "3,50,0", "3,50,50", "3,0,0"}, taContLine, true},
        {"section line", secLine, 3, taSecLine, true, 2, 3, EditLines{"1,20,0", "3,30,0"},
         taSecLine, false},
        {"highlight in a line cell", kHighlightCell, 4, taContLine, true, 2, 6, kHighlight,
         taHighlight, true},
        {"highlight copied", kHighlightCell, 2, taContLine, false, 2, 6,
         SplicedLines(kHighlight, 4, 0, {"25,0,100"}), taHighlight, true},
        {"rectangle in an area", kAreaCell, 10, taArea, true, 9, 11,
         EditLines{"11,400,0", "12,490,0", "13,490,30"}, taArea, false},
        {"deduction circle", kAreaCell, 14, taArea, true, 12, 14,
         EditLines{"14,600,0", "9,650,50", "10,700,0"}, taArea, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditSession s(c.lines, c.index, c.kind, c.editing);
        TTarnEditObject& e = s.editor;
        EXPECT_EQ(e.StartIndex(), c.start);
        EXPECT_EQ(e.EndIndex(), c.end);
        EXPECT_EQ(e.WorkingPointList()->Lines(), c.working);
        EXPECT_EQ(e.PointCount(), static_cast<int>(c.working.size()));
        EXPECT_EQ(e.ObjectType(), c.type);
        EXPECT_EQ(e.AllowInsert(), c.allowInsert);
        EXPECT_EQ(e.SelectedPoint(), -1);
        EXPECT_FALSE(e.AllowUndo());
        // The slot is the address of the editor's working list pointer, so reading through it must
        // give the list that is current now.
        EXPECT_EQ(*e.WorkingPointListSlot(), e.WorkingPointList());
        EXPECT_EQ(s.list.Lines(), c.lines); // nothing is written before FinishEdit
    }
}

// The cell has 15 lines, so -1 and 15 are the nearest indices outside the valid range 0 to 14. The
// second half starts the same editor again while it still holds an unsaved change.
TEST_F(ObjectEditTest, InitializeRefusesALineOutsideTheListAndReplacesTheWorkingCopy)
{
    TTarnPointList cell;
    TTarnEditObject editor;
    FillEditCell(cell, kAreaCell);
    EXPECT_THROW(editor.Initialize(cell, -1, taArea, true), eCellRefException);
    EXPECT_THROW(editor.Initialize(cell, 15, taArea, true), eCellRefException);
    // A refused Initialize on a new editor leaves it without a working copy.
    EXPECT_EQ(editor.WorkingPointList(), nullptr);

    editor.Initialize(cell, kSquareLine, taArea, true);
    editor.SetSelectedPoint(1);
    // Leaves a changed point, a selection and an undo step behind, so that the next Initialize has
    // something to discard.
    editor.UpdateSelectedPoint({5, 5});
    editor.Initialize(cell, 1, taArea, false);
    EXPECT_EQ(editor.WorkingPointList()->Lines(),
              (EditLines{"1,200,0", "3,300,0", "3,250,80", "4,200,0"}));
    EXPECT_EQ(editor.SelectedPoint(), -1);
    EXPECT_FALSE(editor.AllowUndo());
    EXPECT_EQ(*editor.WorkingPointListSlot(), editor.WorkingPointList());
}

// The neighbours are taken around the ring of the four working points: point 0 has point 3, (0,
// 100), before it, and point 3 has point 0, (0, 0), after it with that point's daMove. This works
// because the duplicate closing point is gone.
TEST_F(ObjectEditTest, SelectedPointRemembersItsNeighboursWrappingAround)
{
    EditSession s(kAreaCell, kSquareLine, taArea, true);
    TTarnEditObject& editor = s.editor;
    struct Case {
        int index;
        TTarnRealPoint prev;
        TDrawAction prevAction, action;
        TTarnRealPoint next;
        TDrawAction nextAction;
    } cases[] = {
        {0, {0, 100}, daLine, daMove, {100, 0}, daLine},
        {1, {0, 0}, daMove, daLine, {100, 100}, daLine},
        {3, {100, 100}, daLine, daLine, {0, 0}, daMove},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        editor.SetSelectedPoint(c.index);
        EXPECT_EQ(editor.SelectedPoint(), c.index);
        EXPECT_EQ(editor.SelectedPoint_Previous(), c.prev);
        EXPECT_EQ(editor.SelectedAction_Previous(), c.prevAction);
        EXPECT_EQ(editor.SelectedAction(), c.action);
        EXPECT_EQ(editor.SelectedPoint_Next(), c.next);
        EXPECT_EQ(editor.SelectedAction_Next(), c.nextAction);
        EXPECT_EQ(editor.SelectedPointReal(), editor.WorkingPointList()->getPoint(c.index));
    }

    editor.SetSelectedPoint(4); // beyond the working copy: nothing changes
    EXPECT_EQ(editor.SelectedPoint(), 3);
    // Unlike an index that is too large, -1 is accepted and clears the selection. The action then
    // reads daNone and the point is a default one.
    editor.SetSelectedPoint(-1);
    EXPECT_EQ(editor.SelectedPoint(), -1);
    EXPECT_EQ(editor.SelectedAction(), daNone);
    EXPECT_EQ(editor.SelectedPointReal(), (TTarnRealPoint{}));
}

// The point (50, -10) lies 10 away from the side (0, 0) to (100, 0) and goes between its ends as a
// line. The side from the last point back to the first has no line of its own, so a point beside
// it, such as (-10, 50), becomes the new start and the old start turns into a line point.
TEST_F(ObjectEditTest, NewPointGoesIntoTheNearestSegment)
{
    struct Case {
        const char* name;
        const EditLines& lines;
        int index;
        TTabletAction kind;
        TTarnRealPoint point;
        EditLines working;
        // The index of the inserted point, which is selected afterwards. -1 means that nothing was
        // inserted: (500, 500) is beside none of the sides, so the copy stays as it was and there
        // is nothing to undo.
        int selected;
    } cases[] = {
        {"inner segment", kAreaCell, kSquareLine, taArea, TTarnRealPoint{50, -10},
         EditLines{"1,0,0", "3,50,-10", "3,100,0", "3,100,100", "3,0,100"}, 1},
        {"closing segment starts the figure", kAreaCell, kSquareLine, taArea,
         TTarnRealPoint{-10, 50}, EditLines{"1,-10,50", "3,0,0", "3,100,0", "3,100,100", "3,0,100"},
         0},
        {"closing segment of a highlight", kHighlightCell, 3, taContLine, TTarnRealPoint{-10, 120},
         EditLines{"23,-10,120", "24,0,100", "24,60,100", "24,60,140", "24,0,140"}, 0},
        {"beside no segment", kAreaCell, kSquareLine, taArea, {500, 500}, kSquare, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditSession s(c.lines, c.index, c.kind, true);
        TTarnEditObject& e = s.editor;
        e.NewPoint(c.point);
        EXPECT_EQ(e.WorkingPointList()->Lines(), c.working);
        EXPECT_EQ(e.SelectedPoint(), c.selected);
        EXPECT_EQ(e.AllowUndo(), c.selected >= 0);
        if (c.selected >= 0) {
            EXPECT_EQ(e.SelectedPointReal(), c.point);
        }
    }
}

// The new point takes index 1, which is already the selected index, so the number does not change
// although the point behind it does. The next neighbour must become (100, 0), the point pushed to
// index 2; a value kept from the earlier selection would still be (100, 100).
TEST_F(ObjectEditTest, NewPointOnTheSelectedIndexRefreshesTheNeighbours)
{
    EditSession s(kAreaCell, kSquareLine, taArea, true);
    TTarnEditObject& editor = s.editor;
    editor.SetSelectedPoint(1);
    editor.NewPoint({50, -10});
    EXPECT_EQ(editor.SelectedPoint(), 1);
    EXPECT_EQ(editor.SelectedPoint_Next(), (TTarnRealPoint{100, 0}));
    EXPECT_EQ(editor.SelectedPoint_Previous(), (TTarnRealPoint{0, 0}));
}

// Deleting a point can leave its neighbours with actions that no longer fit. A deleted start hands
// its start action to the next point, keeping "5" or "23" where the figure had it, and a deleted
// highlight or arrow end hands its end action to the point before. When an arc or a curve loses a
// point, its remaining points become lines, or a move where one now starts the figure.
TEST_F(ObjectEditTest, DeleteSelectedPointRepairsTheNeighboursAndUndoPutsThemBack)
{
    const EditLines line = {"1,0,0", "3,10,0", "3,20,0"};
    const EditLines negLine = {"5,0,0", "3,10,0", "3,20,0"};
    const EditLines arc = {"1,0,0", "6,10,5", "7,20,0", "3,30,0"};
    const EditLines arc0First = {"16,0,0", "6,10,5", "7,20,0", "3,30,0"};
    const EditLines arc0Inner = {"1,0,0", "16,10,0", "6,20,5", "7,30,0"};
    const EditLines closeArea = {"1,0,0", "3,10,0", "19,20,0"};
    // Ends at (30, 0), away from its start, so it is not closed and the working copy keeps the
    // "25" line. That makes index 3 available for deletion.
    const EditLines highlight = {"23,0,0", "24,10,0", "24,20,5", "25,30,0"};
    const EditLines arrow = {"28,0,0", "29,10,0", "30,20,0"};
    const EditLines bezFirst = {"33,0,0", "34,10,10", "35,20,10", "36,30,0"};
    // The same curve as in `bezFirst`, but behind a move. Here a "33" that survives turns into a
    // line, whereas at the list's start it turns into a move.
    const EditLines bezInner = {"1,0,0", "33,10,0", "34,20,10", "35,30,10", "36,40,0"};
    struct Case {
        const char* name;
        const EditLines& lines;
        TTabletAction kind;
        int deleted;
        EditLines after;
        bool undoRestores;
    } cases[] = {
        {"daMove", line, taContLine, 0, {"1,10,0", "3,20,0"}, true},
        {"daNegMove", negLine, taArea, 0, {"5,10,0", "3,20,0"}, true},
        {"daLine", line, taContLine, 1, {"1,0,0", "3,20,0"}, true},
        {"daArc2", arc, taContLine, 1, {"1,0,0", "3,20,0", "3,30,0"}, true},
        {"daArc3", arc, taContLine, 2, {"1,0,0", "3,10,5", "3,30,0"}, true},
        {"daArc0 first", arc0First, taContLine, 0, {"1,10,5", "3,20,0", "3,30,0"}, true},
        {"daArc0 inner", arc0Inner, taContLine, 1, {"1,0,0", "3,20,5", "3,30,0"}, true},
        // Undo of daCloseArea restores the point after it, so it is not checked here.
        {"daCloseArea", closeArea, taContLine, 2, {"1,0,0", "4,10,0"}, false},
        {"daHighlightStart", highlight, taHighlight, 0, {"23,10,0", "24,20,5", "25,30,0"}, true},
        {"daHighlightEnd", highlight, taHighlight, 3, {"23,0,0", "24,10,0", "25,20,5"}, true},
        {"daArrowStart", arrow, taContLine, 0, {"28,10,0", "30,20,0"}, true},
        {"daArrowEnd", arrow, taContLine, 2, {"28,0,0", "30,10,0"}, true},
        {"daBez1 first", bezFirst, taContLine, 0, {"1,10,10", "3,20,10", "3,30,0"}, true},
        {"daBez1 inner", bezInner, taContLine, 1, {"1,0,0", "3,20,10", "3,30,10", "3,40,0"}, true},
        {"daBez3 of a curve at the start", bezFirst, taContLine, 2,
         EditLines{"1,0,0", "3,10,10", "3,30,0"}, true},
        {"daBez2 inner", bezInner, taContLine, 2, {"1,0,0", "3,10,0", "3,30,10", "3,40,0"}, true},
        // The curve's first point is a Bézier point again after Undo, also away from the
        // list's start.
        {"daBez4 inner", bezInner, taContLine, 4, {"1,0,0", "3,10,0", "3,20,10", "3,30,10"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditSession s(c.lines, 0, c.kind, true);
        TTarnEditObject& e = s.editor;
        e.SetSelectedPoint(c.deleted);
        e.DeleteSelectedPoint();
        EXPECT_EQ(e.WorkingPointList()->Lines(), c.after);
        // The old index would now mean another point, so a deletion clears the selection.
        EXPECT_EQ(e.SelectedPoint(), -1);
        if (!c.undoRestores)
            continue;
        e.Undo();
        EXPECT_EQ(e.WorkingPointList()->Lines(), c.lines);
        // The removed point and the repaired neighbours form one step: a single Undo restores them
        // all and empties the stack.
        EXPECT_FALSE(e.AllowUndo());
    }
}

// With no selection the call must not record a step either, or the next Undo would take back
// something that never happened.
TEST_F(ObjectEditTest, DeleteWithoutASelectionDoesNothing)
{
    EditSession s(kAreaCell, kSquareLine, taArea, true);
    TTarnEditObject& editor = s.editor;
    editor.DeleteSelectedPoint();
    EXPECT_EQ(s.Working(), kSquare);
    EXPECT_FALSE(editor.AllowUndo());
}

// The chosen point becomes the middle of the arc ("6") and the following point its end ("7"). The
// last point of an area has no follower, so a copy of the first point is appended as the arc's
// end.
TEST_F(ObjectEditTest, ChangeToArcMakesTheNextPointOrACopyOfTheFirstItsEnd)
{
    const EditLines line = {"1,0,0", "3,10,0", "3,20,0", "3,30,0"};
    struct Case {
        const char* name;
        const EditLines& lines;
        int index;
        TTabletAction kind;
        int point;
        EditLines working;
        // The cell after saving. The area gains a line: the arc end "7,0,0" stays and the closing
        // line "4,0,0" is still written after it, so five lines become six.
        EditLines saved;
    } cases[] = {
        {"inner point of a line", line, 0, taContLine, 1,
         EditLines{"1,0,0", "6,10,0", "7,20,0", "3,30,0"},
         EditLines{"1,0,0", "6,10,0", "7,20,0", "3,30,0"}},
        {"last point of an area", kAreaCell, kSquareLine, taArea, 3,
         EditLines{"1,0,0", "3,100,0", "3,100,100", "6,0,100", "7,0,0"},
         SplicedLines(kAreaCell, 4, 5,
                      {"1,0,0", "3,100,0", "3,100,100", "6,0,100", "7,0,0", "4,0,0"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool undo : {false, true}) {
            // FinishEdit drops the working copy, so the pass with Undo and the one without each
            // need a session of their own.
            EditSession s(c.lines, c.index, c.kind, true);
            TTarnEditObject& e = s.editor;
            const EditLines before = e.WorkingPointList()->Lines();
            e.ChangeToArc(c.point);
            EXPECT_EQ(e.WorkingPointList()->Lines(), c.working);
            if (undo) {
                e.Undo(); // the appended arc end goes again
                EXPECT_EQ(e.WorkingPointList()->Lines(), before);
                e.FinishEdit(true);
                EXPECT_EQ(s.list.Lines(), c.lines);
            } else {
                e.FinishEdit(true);
                EXPECT_EQ(s.list.Lines(), c.saved);
            }
        }
    }
}

// Every kind of step is undone so completely that saving afterwards writes the original
// lines back byte for byte.
TEST_F(ObjectEditTest, UndoOfEachStepGivesTheOriginalLinesBack)
{
    struct Case {
        const char* name;
        // Each step starts on the freshly opened square and must leave exactly one undo step,
        // since one Undo has to empty the stack.
        std::function<void(TTarnEditObject&)> step;
        EditLines working;
    } cases[] = {
        {"move",
         [](TTarnEditObject& e) {
             e.SetSelectedPoint(2);
             // Whole numbers are written without decimals and others with three, so 130.5 reads
             // back as "130.500".
             e.UpdateSelectedPoint({120, 130.5});
         },
         EditLines{"1,0,0", "3,100,0", "3,120,130.500", "3,0,100"}},
        {"add at the selection",
         [](TTarnEditObject& e) {
             e.SetSelectedPoint(2);
             // Without an index the point goes in at the selection: it becomes point 2 and (100,
             // 100) moves up to 3.
             e.AddPoint(daLine, TTarnRealPoint{110, 50});
         },
         EditLines{"1,0,0", "3,100,0", "3,110,50", "3,100,100", "3,0,100"}},
        {"add at an index",
         [](TTarnEditObject& e) {
             // An explicit index needs no selection; the point goes in before the one that was at
             // index 3.
             e.AddPoint(daLine, TTarnRealPoint{50, 110}, 3);
         },
         EditLines{"1,0,0", "3,100,0", "3,100,100", "3,50,110", "3,0,100"}},
        {"new point inside",
         [](TTarnEditObject& e) {
             e.NewPoint({50, -10});
         },
         EditLines{"1,0,0", "3,50,-10", "3,100,0", "3,100,100", "3,0,100"}},
        // Undo gives the old first point its daMove back, so the figure keeps its start.
        {"new point on the closing segment",
         [](TTarnEditObject& e) {
             e.NewPoint({-10, 50});
         },
         EditLines{"1,-10,50", "3,0,0", "3,100,0", "3,100,100", "3,0,100"}},
        {"delete the first point",
         [](TTarnEditObject& e) {
             e.SetSelectedPoint(0);
             e.DeleteSelectedPoint();
         },
         EditLines{"1,100,0", "3,100,100", "3,0,100"}},
        {"change to arc", [](TTarnEditObject& e) { e.ChangeToArc(2); },
         EditLines{"1,0,0", "3,100,0", "6,100,100", "7,0,100"}},
        {"change the last point to an arc", [](TTarnEditObject& e) { e.ChangeToArc(3); },
         EditLines{"1,0,0", "3,100,0", "3,100,100", "6,0,100", "7,0,0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditSession s(kAreaCell, kSquareLine, taArea, true);
        TTarnEditObject& e = s.editor;
        c.step(e);
        EXPECT_EQ(e.WorkingPointList()->Lines(), c.working);
        EXPECT_TRUE(e.AllowUndo());
        e.Undo();
        EXPECT_EQ(e.WorkingPointList()->Lines(), kSquare);
        EXPECT_FALSE(e.AllowUndo());
        // Saving is checked as well as the working copy, because the closing line is put back only
        // here.
        e.FinishEdit(true);
        EXPECT_EQ(s.list.Lines(), kAreaCell);
    }
}

// Four kinds of step are stacked. Each index refers to the list as the step before left it: after
// the insertion at the front, (100, 100) is point 3, and once it is deleted, (0, 100) is.
TEST_F(ObjectEditTest, UndoTakesTheStepsBackLastFirst)
{
    EditSession s(kAreaCell, kSquareLine, taArea, true);
    TTarnEditObject& editor = s.editor;
    editor.SetSelectedPoint(1);
    editor.UpdateSelectedPoint({90, 10});
    editor.NewPoint({-10, 50});
    editor.SetSelectedPoint(3);
    editor.DeleteSelectedPoint();
    // The last point is changed, so the arc's end is a copy of the first point as it is now, (-10,
    // 50), and not of the original (0, 0).
    editor.ChangeToArc(3);
    EXPECT_EQ(s.Working(), (EditLines{"1,-10,50", "3,0,0", "3,90,10", "6,0,100", "7,-10,50"}));

    // The working copy after each Undo in turn: the arc goes, (100, 100) returns, (-10, 50) goes
    // and (0, 0) starts the figure again, then (90, 10) is back at (100, 0).
    const EditLines undone[] = {
        {"1,-10,50", "3,0,0", "3,90,10", "3,0,100"},
        {"1,-10,50", "3,0,0", "3,90,10", "3,100,100", "3,0,100"},
        {"1,0,0", "3,90,10", "3,100,100", "3,0,100"},
        kSquare,
    };
    for (const EditLines& expected : undone) {
        editor.Undo();
        EXPECT_EQ(s.Working(), expected);
    }
    EXPECT_FALSE(editor.AllowUndo());
    editor.Undo(); // an empty stack changes nothing
    EXPECT_EQ(s.Working(), kSquare);
}

// An arc needs a line point whose follower can serve as the arc's end: not the first point, not
// one in front of or inside another arc, and not the last point of an open line. An area's last
// point qualifies because the figure closes. Deleting must leave at least three points in an area
// or a closed highlight and two in a line; section lines and rectangles allow neither.
TEST_F(ObjectEditTest, AllowArcAndAllowDeleteFollowTheKindAndThePointCount)
{
    // Four lines but three working points, as the closing line is dropped for editing.
    // `highlight3` below is counted the same way.
    const EditLines area3 = {"1,0,0", "3,10,0", "3,10,10", "4,0,0"};
    const EditLines areaArc = {"1,0,0", "3,100,0", "6,100,100", "7,0,100", "4,0,0"};
    const EditLines line3 = {"1,0,0", "3,10,0", "3,20,0"};
    const EditLines line2 = {"1,0,0", "3,10,0"};
    const EditLines highlight3 = {"23,0,0", "24,10,0", "24,10,10", "25,0,0"};
    const EditLines secLine = {"1,0,0", "3,10,0", "3,20,0", "3,30,0"};
    struct Case {
        const char* name;
        const EditLines& lines;
        int index;
        TTabletAction kind;
        int selected;
        bool arc, del;
    } cases[] = {
        {"area, no selection", kAreaCell, kSquareLine, taArea, -1, false, false},
        {"area, first point", kAreaCell, kSquareLine, taArea, 0, false, true},
        {"area, line before a line", kAreaCell, kSquareLine, taArea, 2, true, true},
        {"area, last point", kAreaCell, kSquareLine, taArea, 3, true, true},
        {"area of three points", area3, 0, taArea, 1, true, false},
        {"area, line before an arc", areaArc, 0, taArea, 1, false, true},
        {"area, arc middle", areaArc, 0, taArea, 2, false, true},
        {"line, inner point", line3, 0, taContLine, 1, true, true},
        {"line, last point", line3, 0, taContLine, 2, false, true},
        {"line of two points", line2, 0, taContLine, 1, false, false},
        {"highlight", kHighlightCell, 2, taContLine, 2, false, true},
        {"highlight of three points", highlight3, 0, taContLine, 1, false, false},
        {"section line", secLine, 0, taSecLine, 1, false, false},
        {"rectangle in an area", kAreaCell, 10, taArea, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditSession s(c.lines, c.index, c.kind, true);
        TTarnEditObject& e = s.editor;
        e.SetSelectedPoint(c.selected);
        EXPECT_EQ(e.AllowArc(), c.arc);
        EXPECT_EQ(e.AllowDelete(), c.del);
    }
}

// On saving, the closing line is made from the first point as it then stands. Moving the square's
// first point to (-5, -5) therefore also gives "4,-5,-5", and the figure stays closed.
TEST_F(ObjectEditTest, FinishEditWritesTheWorkingCopyBackClosedOrDropsIt)
{
    struct Case {
        const char* name;
        const EditLines& lines;
        int index;
        TTabletAction kind;
        int moved;
        TTarnRealPoint to;
        EditLines saved;
    } cases[] = {
        {"area", kAreaCell, kSquareLine, taArea, 2, TTarnRealPoint{120, 120},
         SplicedLines(kAreaCell, 6, 1, {"3,120,120"})},
        {"area's first point, the closing point follows", kAreaCell, kSquareLine, taArea, 0,
         TTarnRealPoint{-5, -5},
         SplicedLines(kAreaCell, 4, 5, {"1,-5,-5", "3,100,0", "3,100,100", "3,0,100", "4,-5,-5"})},
        {"highlight", kHighlightCell, 2, taContLine, 0, TTarnRealPoint{5, 95},
         EditLines{"1,0,0", "3,50,0", "23,5,95", "24,60,100", "24,60,140", "24,0,140", "25,5,95"}},
        // A rectangle was never closed, so it gets no closing point.
        {"rectangle in an area", kAreaCell, 9, taArea, 2, TTarnRealPoint{490, 40},
         SplicedLines(kAreaCell, 11, 1, {"13,490,40"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool save : {true, false}) {
            EditSession s(c.lines, c.index, c.kind, true);
            TTarnEditObject& e = s.editor;
            e.SetSelectedPoint(c.moved);
            e.UpdateSelectedPoint(c.to);
            e.FinishEdit(save);
            EXPECT_EQ(s.list.Lines(), save ? c.saved : c.lines);
            // The list's current index must still point at an existing line after the figure's
            // lines have been replaced.
            EXPECT_LT(s.list.Index(), s.list.Count());
            // Whether it saved or not, the editor is left empty: no lists, no undo steps and no
            // selection. The result has to be read from the cell's own list.
            EXPECT_EQ(e.WorkingPointList(), nullptr);
            EXPECT_EQ(*e.WorkingPointListSlot(), nullptr);
            EXPECT_EQ(e.PointList(), nullptr);
            EXPECT_FALSE(e.AllowUndo());
            EXPECT_EQ(e.SelectedPoint(), -1);
        }
    }
}

// The copy and move tables start without editing, as the window does.
TEST_F(ObjectEditTest, CopyAppendsAndMoveTakesTheObjectToTheEnd)
{
    // The cell without the square: 10 lines, so splicing at 10 below appends the moved figure
    // behind the others.
    const EditLines others = SplicedLines(kAreaCell, 4, 5, {});
    struct Case {
        const char* name;
        std::function<void(TTarnEditObject&)> op;
        EditLines lines;
    } cases[] = {
        {"copied twice",
         [](TTarnEditObject& e) {
             e.CopyObject(300, 300);
             e.CopyObject(300, 400.5);
         },
         SplicedLines(kAreaCell, 15, 0,
                      EditLines{"1,300,300", "3,400,300", "3,400,400", "3,300,400", "4,300,300",
                                "1,300,400.500", "3,400,400.500", "3,400,500.500", "3,300,500.500",
                                "4,300,400.500"})},
        {"moved", [](TTarnEditObject& e) { e.MoveObject(-50, 20); },
         SplicedLines(others, 10, 0, {"1,-50,20", "3,50,20", "3,50,120", "3,-50,120", "4,-50,20"})},
        // A second move takes the moved lines, not the lines now at the old place.
        {"moved twice",
         [](TTarnEditObject& e) {
             e.MoveObject(-50, 20);
             e.MoveObject(10, 10);
         },
         SplicedLines(others, 10, 0,
                      EditLines{"1,10,10", "3,110,10", "3,110,110", "3,10,110", "4,10,10"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditSession s(kAreaCell, kSquareLine, taArea, false);
        TTarnEditObject& e = s.editor;
        c.op(e);
        EXPECT_EQ(s.list.Lines(), c.lines);
        // The working copy keeps its original coordinates and its closing line, so a second call
        // starts from the same place as the first. That is why the second move ends at (10, 10)
        // and not at (-40, 30).
        EXPECT_EQ(e.WorkingPointList()->Lines(), SplicedLines(kSquare, 4, 0, {"4,0,0"}));
    }
}

// The closed square turns and flips onto itself about its centre (50, 50): its closing point
// is not counted twice, which would put the centre at (40, 40).
TEST_F(ObjectEditTest, RotateByTagTurnsOrFlipsAboutTheCentreOfThePoints)
{
    const EditLines others = SplicedLines(kAreaCell, 4, 5, {});
    const EditLines withoutRect = SplicedLines(kAreaCell, 9, 3, {});
    struct Case {
        const char* name;
        int line;
        // 90, -90 and 180 are turns in degrees, while 10 and 20 select the flips. A turn by 90
        // takes an offset (x, y) from the centre to (-y, x): corner (0, 0) has the offset (-50,
        // -50), which becomes (50, -50), the point (100, 0).
        int tag;
        EditLines lines;
    } cases[] = {
        {"CW 90", kSquareLine, 90,
         SplicedLines(others, 10, 0, {"1,100,0", "3,100,100", "3,0,100", "3,0,0", "4,100,0"})},
        {"CCW 90", kSquareLine, -90,
         SplicedLines(others, 10, 0, {"1,0,100", "3,0,0", "3,100,0", "3,100,100", "4,0,100"})},
        {"CW 180", kSquareLine, 180,
         SplicedLines(others, 10, 0, {"1,100,100", "3,0,100", "3,0,0", "3,100,0", "4,100,100"})},
        {"flip vertically", kSquareLine, 10,
         SplicedLines(others, 10, 0, {"1,0,100", "3,100,100", "3,100,0", "3,0,0", "4,0,100"})},
        {"flip horizontally", kSquareLine, 20,
         SplicedLines(others, 10, 0, {"1,100,0", "3,0,0", "3,0,100", "3,100,100", "4,100,0"})},
        // Centre (460, 10): a flip vertically keeps X, a flip horizontally keeps Y.
        {"rectangle flipped vertically", 10, 10,
         SplicedLines(withoutRect, 12, 0, {"11,400,20", "12,490,20", "13,490,-10"})},
        {"rectangle flipped horizontally", 10, 20,
         SplicedLines(withoutRect, 12, 0, {"11,520,0", "12,430,0", "13,430,30"})},
    };
    // The centre is the mean of the points, not the middle of their bounding box: for the
    // rectangle X is (400 + 490 + 490) / 3 = 460 and Y is 30 / 3 = 10. A flip mirrors about it, so
    // X 400 becomes 2 * 460 - 400 = 520.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditSession s(kAreaCell, c.line, taArea, false);
        TTarnEditObject& e = s.editor;
        EXPECT_TRUE(e.RotateObjectByTag(c.tag));
        ExpectLinesNear(s.list, c.lines);
        if (c.tag == 10 || c.tag == 20) {
            EXPECT_EQ(s.list.Lines(), c.lines); // mirrored coordinates are exact
        }
        // The turned figure now sits at the end of the cell and the editor's indices have to
        // follow it. The square's five lines, for example, are then 10 to 14.
        EXPECT_EQ(e.StartIndex(), s.list.Count() - e.PointCount());
        EXPECT_EQ(e.EndIndex(), s.list.Count() - 1);
    }
}

TEST_F(ObjectEditTest, RotateByTagLeavesACircleAlone)
{
    EditSession s(kAreaCell, 13, taArea, false);
    TTarnEditObject& editor = s.editor;
    EXPECT_FALSE(editor.RotateObjectByTag(90));
    EXPECT_EQ(s.list.Lines(), kAreaCell);
}

TEST_F(ObjectEditTest, RotateObjectTakesAnyAngleInRadians)
{
    // 45 degrees about (10, 0); the lines keep three decimals.
    EditSession s({"1,0,0", "3,20,0"}, 0, taContLine, false);
    TTarnEditObject& editor = s.editor;
    // atan(1) is a quarter of pi. The first point's offset (-10, 0) turns into (-7.071, -7.071),
    // which gives (2.929, -7.071) about the centre (10, 0).
    editor.RotateObject(std::atan(1.0), false, false);
    EXPECT_EQ(s.list.Lines(), (EditLines{"1,2.929,-7.071", "3,17.071,7.071"}));
}

TEST_F(ObjectEditTest, ChangeSignSwapsTheFirstActionOfTheFigure)
{
    struct Case {
        const char* name;
        int line;
        int changed;
        std::string before, after;
    } cases[] = {
        {"area", 7, 4, "1,0,0", "5,0,0"},
        {"rectangle in an area", 11, 9, "11,400,0", "15,400,0"},
        {"deduction circle", 13, 12, "14,600,0", "8,600,0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTarnPointList list;
        FillEditCell(list, kAreaCell);
        ChangeSign(list, c.line);
        EXPECT_EQ(list.Lines(), SplicedLines(kAreaCell, c.changed, 1, {c.after}));
        ChangeSign(list, c.line);
        EXPECT_EQ(list.Lines(), kAreaCell);
    }

    TTarnPointList list;
    FillEditCell(list, {"2,5,5", "23,0,0", "24,10,0", "25,0,0"});
    // None of these has a sign to swap: a single "2" point, a line inside a highlight, and the
    // indices 4 and -1 just outside the four lines. The list must come through unchanged and
    // without an exception.
    for (int line : {0, 2, 4, -1})
        ChangeSign(list, line);
    EXPECT_EQ(list.Lines(), (EditLines{"2,5,5", "23,0,0", "24,10,0", "25,0,0"}));
}

} // namespace
} // namespace tarn
