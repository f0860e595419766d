// Whole takeoff objects in the multi-drawing window: copying (one copy per click until Stop
// Copying), moving (one click), rotating and flipping, Change Sign, the viewer pop-up's
// offers while objects are selectable, and comments placed after the comment dialog.

#include "tests/takeoff/OSTakeoffMultiEditTestSupport.h"

#include "display/takeoff/TarnAdvVectorViewer.h"
#include "ui/dlgAdvAnnotate.h"

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>
#include <algorithm>
#include <optional>

namespace tarn {
namespace {

using testing_support::EditedLine;
using testing_support::SquareArea;

class OSTakeoffMultiObjectsTest : public testing_support::OSTakeoffMultiEditTestBase {
protected:
    // The window's object mode as a step sees it.
    struct ObjectsMode {
        TTabletAction Action = taNone;
        TCursor Cursor = 0;
        QMenu* Popup = nullptr;
        std::string Item;
        bool Selectable = false;
    };
    void Record(ObjectsMode& mode)
    {
        Step([this, &mode] {
            QMenu* popup = window.LEADViewer->ViewPopupMenu();
            mode = {window.TabletAction(), window.LEADViewer->TakeoffCursor(), popup,
                    popup && !popup->actions().empty()
                        ? popup->actions().front()->text().toStdString()
                        : std::string(),
                    Engine().ShowPoints()};
        });
    }
    // The lines of `lines` moved by (dx, dy).
    static std::vector<EditedLine> Moved(const std::vector<EditedLine>& lines, double dx, double dy)
    {
        std::vector<EditedLine> moved;
        for (const EditedLine& l : lines)
            moved.push_back({l.Code, l.X + dx, l.Y + dy});
        return moved;
    }
    static std::vector<EditedLine> Square()
    {
        return {{daMove, 200, 200},
                {daLine, 400, 200},
                {daLine, 400, 400},
                {daLine, 200, 400},
                {daClose, 200, 200}};
    }
};

template <class T> std::vector<T> ObjectsJoined(std::vector<T> a, const std::vector<T>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Copying places one copy per click, its first point on the click, until Stop Copying; the
// copied square stays where it was.
TEST_F(OSTakeoffMultiObjectsTest, CopyPlacesOneCopyPerClickUntilStopCopying)
{
    CellWith(taArea, SquareArea());
    ObjectsMode copying, stopped;
    SelectAt(200, 200);
    Trigger("actTOCopy");
    Record(copying);
    Click(600, 200);
    Click(600, 500);
    Trigger("actTOStopCopy");
    Record(stopped);
    Click(800, 700); // selecting again: no copy
    Trigger("actClose");

    EXPECT_EQ(1, Run(taArea));
    EXPECT_EQ(taCopyObject, copying.Action);
    EXPECT_EQ(1789, copying.Cursor);
    EXPECT_EQ(window.apmCopyMove, copying.Popup);
    EXPECT_EQ("Stop Copying", copying.Item);
    EXPECT_EQ(taArea, stopped.Action);
    EXPECT_EQ(1784, stopped.Cursor);
    EXPECT_EQ(window.popView, stopped.Popup);
    EXPECT_TRUE(stopped.Selectable);
    ASSERT_GE(Clicked.size(), 2u);
    ExpectLines(ObjectsJoined(
        ObjectsJoined(Square(), Moved(Square(), Clicked[0].X - 200, Clicked[0].Y - 200)),
        Moved(Square(), Clicked[1].X - 200, Clicked[1].Y - 200)));
}

// Moving ends after one click: the object leaves its place and is appended, moved, after the
// cell's other figures.
TEST_F(OSTakeoffMultiObjectsTest, MoveTakesTheObjectToOneClickAndEnds)
{
    std::vector<std::string> lines = SquareArea();
    for (const char* line : {"1,600,600", "3,700,600", "3,700,700", "4,600,600"})
        lines.push_back(line);
    CellWith(taArea, lines);
    ObjectsMode moving, moved;
    SelectAt(400, 400);
    Trigger("actTOMove");
    Record(moving);
    Click(100, 100);
    Record(moved);
    Click(900, 100); // selecting again: nothing moves
    Trigger("actClose");

    EXPECT_EQ(1, Run(taArea));
    EXPECT_EQ(taMoveObject, moving.Action);
    EXPECT_EQ(1789, moving.Cursor);
    EXPECT_EQ("Cancel Move", moving.Item);
    EXPECT_EQ(taArea, moved.Action);
    EXPECT_EQ(window.popView, moved.Popup);
    EXPECT_EQ(1784, moved.Cursor);
    EXPECT_TRUE(moved.Selectable);
    ASSERT_GE(Clicked.size(), 1u);
    ExpectLines(ObjectsJoined(
        std::vector<EditedLine>{
            {daMove, 600, 600}, {daLine, 700, 600}, {daLine, 700, 700}, {daClose, 600, 600}},
        Moved(Square(), Clicked[0].X - 200, Clicked[0].Y - 200)));
}

// Rotations turn the object about the mean of its corners (the closing point counted once),
// so a square lands on itself with its corners moved on; the flips mirror about that mean.
TEST_F(OSTakeoffMultiObjectsTest, RotationsAndFlipsAboutTheCentreOfTheCorners)
{
    const std::vector<std::string> triangle = {"1,200,200", "3,500,200", "3,200,300", "4,200,200"};
    const double mirroredY = 2 * (700.0 / 3);
    struct Case {
        const char* Action;
        bool OnTriangle;
        std::vector<EditedLine> Lines;
    } cases[] = {
        {"actTORotateCW90",
         false,
         {{daMove, 400, 200},
          {daLine, 400, 400},
          {daLine, 200, 400},
          {daLine, 200, 200},
          {daClose, 400, 200}}},
        {"actTORotateCCW90",
         false,
         {{daMove, 200, 400},
          {daLine, 200, 200},
          {daLine, 400, 200},
          {daLine, 400, 400},
          {daClose, 200, 400}}},
        {"actTORotateCW180",
         false,
         {{daMove, 400, 400},
          {daLine, 200, 400},
          {daLine, 200, 200},
          {daLine, 400, 200},
          {daClose, 400, 400}}},
        {"actTOMirrorHoriz",
         true,
         {{daMove, 200, mirroredY - 200},
          {daLine, 500, mirroredY - 200},
          {daLine, 200, mirroredY - 300},
          {daClose, 200, mirroredY - 200}}},
        {"actTOMirrorVert",
         true,
         {{daMove, 400, 200}, {daLine, 100, 200}, {daLine, 400, 300}, {daClose, 400, 200}}},
    };
    int cell = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Action);
        CellWith(taArea, c.OnTriangle ? triangle : SquareArea(), "R" + std::to_string(++cell));
        ObjectsMode after;
        SelectAt(200, 200);
        Trigger(c.Action);
        Record(after);
        Trigger("actClose");
        EXPECT_EQ(1, Run(taArea));
        ExpectLines(c.Lines);
        EXPECT_EQ(taArea, after.Action);
        EXPECT_TRUE(after.Selectable) << "back to object selection";
    }
}

// Cancel and closing the window end a copy or move in progress: nothing more is placed and
// the engine leaves its copy mode.
TEST_F(OSTakeoffMultiObjectsTest, CancelAndClosingEndACopyOrMoveInProgress)
{
    struct Case {
        const char* Mode;
        const char* End;
    } cases[] = {{"actTOCopy", "actCancel"}, {"actTOMove", "close box"}};
    int cell = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Mode) + " " + c.End);
        CellWith(taArea, SquareArea(), "M" + std::to_string(++cell));
        bool copyModeOn = false;
        SelectAt(200, 200);
        Trigger(c.Mode);
        Step([&] { copyModeOn = Engine().CopyObject(); });
        if (std::string(c.End) == "close box")
            Step([this] { window.close(); });
        else
            Trigger(c.End);
        EXPECT_EQ(2, Run(taArea));
        EXPECT_TRUE(copyModeOn);
        EXPECT_FALSE(Engine().CopyObject());
        EXPECT_FALSE(Engine().ShowPoints());
        EXPECT_EQ(window.popView, window.LEADViewer->ViewPopupMenu());
        EXPECT_EQ(SquareArea(), Lines());
    }
}

// A circle is left as it is and the window is back in object selection.
TEST_F(OSTakeoffMultiObjectsTest, RotatingACircleLeavesItUnchanged)
{
    CellWith(taArea, {"8,300,200", "9,400,300", "10,300,400"});
    ObjectsMode after;
    SelectAt(300, 200);
    Trigger("actTORotateCW90");
    Record(after);
    Trigger("actClose");
    EXPECT_EQ(1, Run(taArea));
    EXPECT_EQ((std::vector<std::string>{"8,300,200", "9,400,300", "10,300,400"}), Lines());
    EXPECT_TRUE(after.Selectable);
    EXPECT_EQ(1784, after.Cursor);
    EXPECT_EQ(window.popView, after.Popup);
}

// Change Sign swaps the first action of the figure holding the selected point: an area
// becomes a deduction and back, a rectangle inside an area becomes a deducted one.
TEST_F(OSTakeoffMultiObjectsTest, ChangeSignSwapsTheFiguresFirstAction)
{
    std::vector<std::string> lines = SquareArea();
    for (const char* line : {"11,500,500", "12,600,500", "13,600,600"})
        lines.push_back(line);
    CellWith(taArea, lines);
    std::vector<std::string> once, twice;
    bool cleared = false;
    SelectAt(400, 200);
    Trigger("actTOChangeSign");
    Step([&] {
        once = Lines();
        cleared = !Engine().PointSelected();
    });
    SelectAt(200, 400);
    Trigger("actTOChangeSign");
    SelectAt(600, 600);
    Trigger("actTOChangeSign");
    Step([&] { twice = Lines(); });
    Trigger("actClose");

    EXPECT_EQ(1, Run(taArea));
    ASSERT_EQ(8u, once.size());
    EXPECT_EQ("5,200,200", once[0]);
    EXPECT_TRUE(cleared);
    ASSERT_EQ(8u, twice.size());
    EXPECT_EQ("1,200,200", twice[0]);
    EXPECT_EQ("15,500,500", twice[5]);
    EXPECT_EQ("12,600,500", twice[6]);
}

// While objects are selectable the pop-up offers the object items for the selected point:
// comments cannot be copied, counts and comments have no sign, nothing is offered without a
// selected point; outside selection Select Layers shows (disabled without a selected entity)
// and the object items do not. Pan and Scroll Bars follow the viewer as the pop-up opens.
TEST_F(OSTakeoffMultiObjectsTest, ViewPopupOffersTheObjectItemsForTheSelectedPoint)
{
    CellWith(taArea, ObjectsJoined(SquareArea(),
                                   std::vector<std::string>{"20,600,600",
                                                            "27,0,0,1,0,-13,Arial,0,0,10,1,0,0,0",
                                                            "21,0,0,Note", "22,0,0", "2,800,200"}));
    struct Case {
        const char* What;
        double X, Y;
        bool Copy, Sign, Edit;
    } cases[] = {{"area corner", 400, 400, true, true, true},
                 {"comment", 600, 600, false, false, true},
                 {"count point", 800, 200, true, false, true},
                 {"nothing", 900, 700, false, false, false}};
    std::vector<std::vector<std::pair<std::string, bool>>> offered;
    std::vector<std::pair<std::string, bool>> outside;
    bool panEnabled = false;
    bool scrollBarsEnabled = false;
    Step([&] {
        window.Action("actPan")->setEnabled(false);
        window.Action("actScrollBars")->setEnabled(false);
        outside = PopupItems(*window.popView);
        panEnabled = window.Action("actPan")->isEnabled();
        scrollBarsEnabled = window.Action("actScrollBars")->isEnabled();
    });
    for (const Case& c : cases) {
        SelectAt(c.X, c.Y);
        Step([&] { offered.push_back(PopupItems(*window.popView)); });
    }
    Trigger("actCancel");
    Run(taArea);

    const auto state = [](const std::vector<std::pair<std::string, bool>>& items,
                          const std::string& caption) -> std::optional<bool> {
        for (const auto& [text, enabled] : items)
            if (text == caption)
                return enabled;
        return std::nullopt;
    };
    EXPECT_TRUE(panEnabled) << "the viewer can pan";
    EXPECT_TRUE(scrollBarsEnabled) << "the viewer can show scroll bars";
    EXPECT_EQ(std::optional<bool>(false), state(outside, "Select Layers"));
    EXPECT_EQ(std::nullopt, state(outside, "Copy Selected Object"));
    EXPECT_EQ(std::nullopt, state(outside, "Change Sign"));
    ASSERT_EQ(4u, offered.size());
    for (size_t i = 0; i < offered.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.What);
        EXPECT_EQ(c.Copy, state(offered[i], "Copy Selected Object"));
        EXPECT_EQ(c.Sign, state(offered[i], "Change Sign"));
        EXPECT_EQ(c.Edit, state(offered[i], "Edit Selected Object"));
        EXPECT_EQ(c.Edit, state(offered[i], "Move Selected Object"));
        EXPECT_EQ(c.Edit, state(offered[i], "Rotate Selected Object"));
        EXPECT_EQ(c.Edit, state(offered[i], "Delete Selected Object"));
        EXPECT_EQ(std::optional<bool>(true), state(offered[i], "Cancel Select Object"));
    }
}

// The viewer pop-up carries the items of the levels below: Positive takes Negative's place
// while the negative flag is set, and gives it back.
TEST_F(OSTakeoffMultiObjectsTest, ViewPopupOffersPositiveWhileNegative)
{
    CellWith(taArea, {});
    std::vector<std::pair<std::string, bool>> negative, positive;
    Step([&] {
        window.Action("actNegative")->trigger();
        negative = PopupItems(*window.popView);
        window.Action("actPositive")->trigger();
        positive = PopupItems(*window.popView);
    });
    Trigger("actCancel");
    Run(taArea);
    const auto offers = [](const std::vector<std::pair<std::string, bool>>& items,
                           const std::string& caption) {
        return std::any_of(items.begin(), items.end(),
                           [&](const auto& item) { return item.first == caption; });
    };
    EXPECT_TRUE(offers(negative, "Positive area or line"));
    EXPECT_FALSE(offers(negative, "Negative area or line"));
    EXPECT_TRUE(offers(positive, "Negative area or line"));
    EXPECT_FALSE(offers(positive, "Positive area or line"));
}

// Comment asks the comment dialog; after OK with text the next click places the comment
// and the area takeoff goes on. Cancel, or OK without text, leaves
// the action as it was.
TEST_F(OSTakeoffMultiObjectsTest, CommentPlacedAfterTheDialogAndNotWhenCancelled)
{
    struct Case {
        const char* What;
        int Result;
        const char* Typed;
        bool Placed;
    } cases[] = {{"ok", mrOk, "Check the span", true},
                 {"cancel", mrCancel, "ignored", false},
                 {"ok without text", mrOk, "", false}};
    int cell = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        CellWith(taArea, {}, "C" + std::to_string(++cell));
        Clicked.clear();
        script->Push({"", [c](QDialog& d) {
                          static_cast<TdlgAdvAnnotate&>(d).memAnnotate->setPlainText(c.Typed);
                          return c.Result;
                      }});
        TTabletAction afterDialog = taNone, afterClick = taNone;
        bool checkedAfterDialog = false, cursorShown = false, cursorAfterClick = true;
        size_t linesBeforeComment = 0;
        Click(100, 100);
        Click(300, 100);
        Click(300, 300);
        Trigger("actCloseArea_EndLine");
        Step([&] {
            window.Action("actAnnotate")->trigger();
            afterDialog = window.TabletAction();
            checkedAfterDialog = window.Action("actAnnotate")->isChecked();
            cursorShown = Engine().DrawAnnotateCursor;
            linesBeforeComment = Lines().size();
        });
        Click(500, 500);
        Step([&] {
            afterClick = window.TabletAction();
            cursorAfterClick = Engine().DrawAnnotateCursor;
        });
        Trigger("actClose");
        EXPECT_EQ(1, Run(taArea));

        EXPECT_EQ(4u, linesBeforeComment);
        EXPECT_EQ(c.Placed ? taAnnotate : taArea, afterDialog);
        EXPECT_EQ(c.Placed, checkedAfterDialog);
        EXPECT_EQ(c.Placed, cursorShown);
        EXPECT_EQ(taArea, afterClick);
        EXPECT_FALSE(cursorAfterClick);
        EXPECT_FALSE(window.Action("actAnnotate")->isChecked());
        const std::vector<std::string> lines = Lines();
        if (c.Placed) {
            ASSERT_EQ(8u, lines.size());
            ASSERT_EQ(4u, Clicked.size());
            EXPECT_EQ(0u, lines[4].find("20,"));
            EXPECT_EQ(0u, lines[5].find("27,0,0,"));
            EXPECT_EQ("21,0,0,Check the span", lines[6]);
            EXPECT_EQ("22,0,0", lines[7]);
        } else {
            // The click after the dialog started a new figure instead, which OK closed.
            ASSERT_EQ(6u, lines.size()) << LinesText();
            EXPECT_EQ(0u, lines[4].find("1,"));
            EXPECT_EQ(0u, lines[5].find("4,"));
        }
    }
}

} // namespace
} // namespace tarn
