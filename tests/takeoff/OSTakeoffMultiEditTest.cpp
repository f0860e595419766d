// Editing a takeoff object in the multi-drawing window: starting the edit on the selected
// object, dragging, inserting and Alt-click deleting points with the viewer's mouse events,
// the edit pop-up's Change to Arc and Undo, and how Finish, Cancel Edit, OK, Cancel and
// closing the window end an edit.

#include "tests/takeoff/OSTakeoffMultiEditTestSupport.h"

#include "display/takeoff/TarnAdvVectorViewer.h"

#include <QAction>
#include <QMenu>

namespace tarn {
namespace {

using testing_support::EditedLine;
using testing_support::SquareArea;

class OSTakeoffMultiEditTest : public testing_support::OSTakeoffMultiEditTestBase {
protected:
    // An item of the edit pop-up chosen as the user does: the pop-up opens, then the item.
    void FromEditPopup(const char* action)
    {
        Step([this, action] {
            emit window.apmViewEdit->aboutToShow();
            window.Action(action)->trigger();
        });
    }
};

// The corner is dragged, a press on the bottom edge inserts a point there and an Alt-click
// deletes a corner; Finish writes the edited, closed figure back.
TEST_F(OSTakeoffMultiEditTest, DragInsertAndAltClickDeleteThenFinishWritesTheFigureBack)
{
    CellWith(taArea, SquareArea());
    struct Seen {
        TTabletAction Action = taNone;
        TCursor Cursor = 0;
        QMenu* Popup = nullptr;
        bool EditMode = false;
        std::string Prompt;
    } editing, finished;
    SelectAt(400, 200);
    Trigger("actTOEdit");
    Hover(400, 200);
    Step([&] {
        editing = {window.TabletAction(), window.LEADViewer->TakeoffCursor(),
                   window.LEADViewer->ViewPopupMenu(), Engine().EditObject(), window.Prompt()};
    });
    Drag(400, 200, 450, 150);
    // Off the points, on the bottom edge from (400, 400) to (200, 400).
    Drag(300, 400, 300, 400);
    Step([&] { tarn::test::SaveScreenshot(window, "OSTakeoffMultiEdit_area_being_edited"); });
    Click(200, 400, ssAlt);
    Trigger("actTOEditFinish");
    Step([&] {
        finished = {window.TabletAction(), window.LEADViewer->TakeoffCursor(),
                    window.LEADViewer->ViewPopupMenu(), Engine().EditObject(), window.Prompt()};
    });
    Trigger("actClose");

    EXPECT_EQ(1, Run(taArea));
    EXPECT_EQ(taEditObject, editing.Action);
    EXPECT_EQ(1789, editing.Cursor);
    EXPECT_EQ(window.apmViewEdit, editing.Popup);
    EXPECT_TRUE(editing.EditMode);
    EXPECT_EQ("Point Number: 2 - Line", editing.Prompt);
    EXPECT_EQ(taArea, finished.Action);
    EXPECT_EQ(1784, finished.Cursor);
    EXPECT_EQ(window.popView, finished.Popup);
    EXPECT_FALSE(finished.EditMode);
    ASSERT_EQ(2u, Dropped.size());
    ExpectLines({{daMove, 200, 200},
                 {daLine, Dropped[0].X, Dropped[0].Y},
                 {daLine, 400, 400},
                 {daLine, Dropped[1].X, Dropped[1].Y},
                 {daClose, 200, 200}});
    EXPECT_EQ(nullptr, window.ObjectEditor().WorkingPointList()) << "the editor is idle again";
}

// Change to Arc on the first point is refused with "Draw Arc"; on a later point it makes
// that point an arc's middle and the next its end; Undo takes a step back. Finish keeps the
// rest, Cancel Edit drops it.
TEST_F(OSTakeoffMultiEditTest, ChangeToArcRefusedOnTheFirstPointUndoneAndKeptOrDropped)
{
    struct Case {
        const char* End;
        std::vector<EditedLine> Lines;
    } cases[] = {
        {"actTOEditFinish",
         {{daMove, 200, 200},
          {daArc2, 400, 200},
          {daArc3, 400, 400},
          {daLine, 200, 400},
          {daClose, 200, 200}}},
        {"actTOEditCancel",
         {{daMove, 200, 200},
          {daLine, 400, 200},
          {daLine, 400, 400},
          {daLine, 200, 400},
          {daClose, 200, 200}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.End);
        CellWith(taArea, SquareArea(), c.End == std::string("actTOEditFinish") ? "A1" : "A2");
        bool arcOfferedOnFirst = true, undoOfferedAfterArc = false;
        SelectAt(200, 200);
        Trigger("actTOEdit");
        // The item offered for a later point, then chosen with the first point selected.
        Hover(400, 400);
        Step([this] { emit window.apmViewEdit->aboutToShow(); });
        Hover(200, 200);
        script->Push(mrOk, "Draw Arc");
        Trigger("actTOEditArc");
        Step([&] { arcOfferedOnFirst = Enabled(*window.apmViewEdit, "Change to Arc"); });
        Hover(400, 400);
        FromEditPopup("actTOEditArc"); // point 3 becomes a middle, point 4 an end
        Step([&] { undoOfferedAfterArc = window.Action("actTOEditUndo")->isEnabled(); });
        FromEditPopup("actTOEditUndo");
        Hover(400, 200);
        FromEditPopup("actTOEditArc");
        FromEditPopup(c.End);
        Trigger("actClose");

        EXPECT_EQ(1, Run(taArea));
        EXPECT_FALSE(arcOfferedOnFirst);
        EXPECT_TRUE(undoOfferedAfterArc);
        ASSERT_EQ(1u, Asked().size());
        EXPECT_EQ("Draw Arc", Asked()[0].Caption);
        EXPECT_EQ("The first point of a takeoff cannot be the middle point of an arc.",
                  Asked()[0].Text);
        ExpectLines(c.Lines);
        script->Clear();
    }
}

// OK during an edit finishes it keeping the changes; Cancel and closing the window drop
// them. Every way leaves the editor idle and the engine out of edit mode.
TEST_F(OSTakeoffMultiEditTest, OkKeepsAnEditInProgressCancelAndClosingDropIt)
{
    struct Case {
        const char* End;
        int Result;
        bool Kept;
        const char* Cell;
    } cases[] = {
        {"actClose", 1, true, "A1"}, {"actCancel", 2, false, "A2"}, {"close box", 2, false, "A3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.End);
        CellWith(taArea, SquareArea(), c.Cell);
        Dropped.clear();
        SelectAt(400, 400);
        Trigger("actTOEdit");
        Drag(400, 400, 500, 450);
        if (std::string(c.End) == "close box")
            Step([this] { window.close(); });
        else
            Trigger(c.End);

        EXPECT_EQ(c.Result, Run(taArea));
        ASSERT_EQ(1u, Dropped.size());
        const TTarnRealPoint corner = c.Kept ? Dropped[0] : TTarnRealPoint{400, 400};
        ExpectLines({{daMove, 200, 200},
                     {daLine, 400, 200},
                     {daLine, corner.X, corner.Y},
                     {daLine, 200, 400},
                     {daClose, 200, 200}});
        EXPECT_FALSE(Engine().EditObject());
        EXPECT_EQ(nullptr, window.ObjectEditor().WorkingPointList());
    }
}

// A highlight of an area cell is edited as a highlight (its end point put back on its start)
// and the run goes on as the area takeoff it is: OK measures the area.
TEST_F(OSTakeoffMultiEditTest, AHighlightIsEditedAndTheAreaTakeoffGoesOn)
{
    std::vector<std::string> lines = SquareArea();
    for (const char* line : {"23,600,200", "24,800,200", "24,800,400", "25,600,200"})
        lines.push_back(line);
    CellWith(taArea, lines);
    TTabletAction afterFinish = taNone;
    SelectAt(800, 400);
    Trigger("actTOEdit");
    Drag(800, 400, 700, 500);
    Trigger("actTOEditFinish");
    Step([&] { afterFinish = window.TabletAction(); });
    Trigger("actClose");

    EXPECT_EQ(1, Run(taArea));
    EXPECT_EQ(taArea, afterFinish);
    ASSERT_EQ(1u, Dropped.size());
    ExpectLines({{daMove, 200, 200},
                 {daLine, 400, 200},
                 {daLine, 400, 400},
                 {daLine, 200, 400},
                 {daClose, 200, 200},
                 {daHighlightStart, 600, 200},
                 {daHighlightLine, 800, 200},
                 {daHighlightLine, Dropped[0].X, Dropped[0].Y},
                 {daHighlightEnd, 600, 200}});
}

// The object editor's hooks are idle while no object is edited: a count run takes its
// points as before, and Ctrl+Z's Undo changes nothing.
TEST_F(OSTakeoffMultiEditTest, WithoutAnEditTheMouseTakesPointsAndUndoDoesNothing)
{
    CellWith(taCount, {});
    Click(100, 100);
    Trigger("actTOEditUndo");
    Click(300, 100);
    Trigger("actClose");
    EXPECT_EQ(1, Run(taCount));
    EXPECT_EQ(2u, Lines().size());
    EXPECT_EQ(2, window.digCount());
}

} // namespace
} // namespace tarn
