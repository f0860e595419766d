// Comments in a takeoff and the viewer pop-up: placing, editing, moving and deleting a comment,
// and which pop-up items show while points are taken, while objects are selectable and while a
// comment is being moved.

#include "takeoff/fAdvOSTakeoff_Base.h"

#include "model/PointList.h"
#include "ui/dlgAdvAnnotate.h"

#include "tests/takeoff/DigCtrlTestSupport.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>

namespace tarn {
namespace {

// Comment mode is entered by the level above after its comment dialog; the test enters it as
// that level does.
class CommentWindow : public TfrmAdvOSTakeoff_Base {
public:
    void BeginComment(const std::string& text)
    {
        AnnotateDlg.SetText(text);
        fSavedTabletAction = fTabletAction;
        fTabletAction = taAnnotate;
        Action("actAnnotate")->setChecked(true);
    }
    void Click(double x, double y)
    {
        ButtonEvent(ba_Point, {x, y});
        ButtonEvent(ba_NoAction, {x, y});
    }
    // The pop-up's items in order with their visibility as it opens.
    std::vector<std::string> VisiblePopupItems()
    {
        emit mnuPopup->aboutToShow();
        std::vector<std::string> items;
        for (QAction* a : mnuPopup->actions())
            if (a->isVisible() && !a->isSeparator())
                items.push_back(a->text().toStdString());
        return items;
    }
    using TfrmAdvOSTakeoff_Base::PopupMoveClick;
};

class DigCtrlCommentTest : public testing_support::TakeoffEngineTest {
protected:
    DigCtrlCommentTest()
    {
        window.SetDrawList(&engine);
        window.SetINIFile(ini);
        window.AnnotateDlg.SetFontInfo("1,255,-13,Arial,0,0,10,1,0,0,0");
    }
    void Step(std::function<void()> step) { steps.Add(std::move(step)); }
    void Run(TTabletAction action)
    {
        Step([this] { window.Action("actCancel")->trigger(); });
        steps.Start([this] { return window.Running() && window.isVisible(); });
        EXPECT_EQ(2, window.StartFunction("Takeoff", action));
    }
    // Selects the point line `index` as the hit test would.
    void Select(int index)
    {
        engine.SetShowPoints(true);
        window.Action("actSelectObject")->setChecked(true);
        engine.SetSelectedPoint(index);
    }
    static std::string Font() { return "27,0,0,1,255,-13,Arial,0,0,10,1,0,0,0"; }

    CommentWindow window;
};

// A comment after a closed area is written as its start point, font line, text lines and end
// point; the area's action comes back and the next click starts a new figure.
TEST_F(DigCtrlCommentTest, CommentIsWrittenAndTheActionComesBack)
{
    Cell("A1", taNone);
    Step([this] {
        window.Click(20, 20);
        window.Click(120, 20);
        window.Click(120, 120);
        window.Action("actCloseArea_EndLine")->trigger();
        window.BeginComment("Check the span\nat grid B");
        window.Click(50, 40);
        EXPECT_EQ(taArea, window.TabletAction());
        EXPECT_FALSE(window.Action("actAnnotate")->isChecked());
        window.Click(300, 300);
    });
    Run(taArea);
    EXPECT_EQ((std::vector<std::string>{"1,20,20", "3,120,20", "3,120,120", "4,20,20", "20,50,40",
                                        Font(), "21,0,0,Check the span", "21,0,0,at grid B",
                                        "22,0,0", "1,300,300"}),
              Lines());
}

// Edit reads the comment into the dialog; OK writes the new text at the same spot, an OK with
// no text leaves the comment deleted, Cancel leaves it as it was.
TEST_F(DigCtrlCommentTest, EditRewritesOrDeletesTheComment)
{
    struct Case {
        const char* what;
        int result;
        const char* typed;
        std::vector<std::string> lines;
    } cases[] = {
        // The dialog gives the font the comment's line colour (black).
        {"ok",
         mrOk,
         "Moved wall",
         {"2,10,10", "2,20,20", "20,60,70", "27,0,0,1,0,-13,Arial,0,0,10,1,0,0,0",
          "21,0,0,Moved wall", "22,0,0"}},
        {"empty", mrOk, "", {"2,10,10", "2,20,20"}},
        {"cancel",
         mrCancel,
         "ignored",
         {"2,10,10", "20,60,70", Font(), "21,0,0,Old text", "22,0,0", "2,20,20"}},
    };
    for (const Case& c : cases) {
        Cell(std::string("E") + c.what, taNone);
        std::string shown;
        script->Push({"", [&shown, c](QDialog& d) {
                          auto& form = static_cast<TdlgAdvAnnotate&>(d);
                          shown = form.memAnnotate->toPlainText().toStdString();
                          form.memAnnotate->setPlainText(QString::fromUtf8(c.typed));
                          return c.result;
                      }});
        Step([this] {
            window.AnnotateDlg.SetFontInfo("1,255,-13,Arial,0,0,10,1,0,0,0");
            window.Click(10, 10);
            window.BeginComment("Old text");
            window.Click(60, 70);
            window.Click(20, 20);
            Select(3); // a text line of the comment
            window.Action("actTOEdit")->trigger();
            EXPECT_FALSE(engine.ShowPoints());
            EXPECT_FALSE(window.Action("actSelectObject")->isChecked());
        });
        Run(taCount);
        EXPECT_EQ("Old text", shown) << c.what;
        EXPECT_EQ(c.lines, Lines()) << c.what;
    }
    EXPECT_TRUE(script->Unanswered().empty());
}

// Move asks for the new spot; the next click moves the comment there and the count goes on.
TEST_F(DigCtrlCommentTest, MoveTakesTheCommentToTheNextClick)
{
    Cell("M1", taNone);
    Step([this] {
        window.Click(10, 10);
        window.BeginComment("Note");
        window.Click(60, 70);
        Select(1);
        window.PopupMoveClick();
        EXPECT_EQ("Select new point for annotation.", window.Prompt());
        window.Click(400, 300);
        EXPECT_EQ(taCount, window.TabletAction());
        EXPECT_FALSE(engine.ShowPoints());
        window.Click(30, 30);
    });
    Run(taCount);
    EXPECT_EQ((std::vector<std::string>{"2,10,10", "20,400,300", Font(), "21,0,0,Note", "22,0,0",
                                        "2,30,30"}),
              Lines());
}

TEST_F(DigCtrlCommentTest, DeleteSelectedObjectRecounts)
{
    Cell("D1", taNone);
    Step([this] {
        window.Click(10, 10);
        window.Click(20, 20);
        window.Click(30, 30);
        Select(1);
        window.Action("actToDelSelObj")->trigger();
        EXPECT_EQ("2", window.Edit1->text().toStdString());
    });
    Run(taCount);
    EXPECT_EQ((std::vector<std::string>{"2,10,10", "2,30,30"}), Lines());
}

// While the negative flag is set the Edit menu and the pop-up offer Positive in its place.
TEST_F(DigCtrlCommentTest, NegativeItemTurnsIntoPositive)
{
    const auto texts = [](QMenu* menu) {
        std::vector<std::string> items;
        for (QAction* a : menu->actions())
            items.push_back(a->text().toStdString());
        return items;
    };
    const auto has = [&](QMenu* menu, const char* text) {
        const std::vector<std::string> items = texts(menu);
        return std::find(items.begin(), items.end(), text) != items.end();
    };
    Cell("N1", taNone);
    Step([&] {
        window.Action("actNegative")->trigger();
        EXPECT_TRUE(engine.Negative);
        for (QMenu* menu : {window.mnuEdit, window.mnuPopup}) {
            EXPECT_TRUE(has(menu, "Positive area or line"));
            EXPECT_FALSE(has(menu, "Negative area or line"));
            const std::vector<std::string> items = texts(menu);
            // In Negative's place, third.
            EXPECT_EQ("Positive area or line", items[2]);
        }
        window.Action("actPositive")->trigger();
        EXPECT_FALSE(engine.Negative);
        for (QMenu* menu : {window.mnuEdit, window.mnuPopup}) {
            EXPECT_TRUE(has(menu, "Negative area or line"));
            EXPECT_FALSE(has(menu, "Positive area or line"));
        }
    });
    Run(taArea);
}

TEST_F(DigCtrlCommentTest, PopupShowsTheItemsOfTheMode)
{
    const std::vector<std::string> taking = {"&Close Area/End Line",
                                             "Stop Takeoff",
                                             "Negative area or line",
                                             "Arc",
                                             "Circle",
                                             "Rectangle",
                                             "Comment",
                                             "Highlight",
                                             "Zoom",
                                             "Zoom to Selection",
                                             "Restore to Full Size",
                                             "Pan",
                                             "Zoom and Pan Off",
                                             "&Delete Last Point",
                                             "Delete &All Points",
                                             "Select Object"};
    const std::vector<std::string> selecting = {"Edit Selected Object", "Move",
                                                "Delete Selected Object", "Cancel"};
    Cell("P1", taNone);
    Step([&] {
        window.Click(10, 10);
        EXPECT_EQ(taking, window.VisiblePopupItems());
        EXPECT_TRUE(window.Action("actNegative")->isEnabled());
        Select(0);
        EXPECT_EQ(selecting, window.VisiblePopupItems());
        EXPECT_TRUE(window.Action("actToDelSelObj")->isEnabled());
        EXPECT_FALSE(window.popMove->isEnabled()); // a count point, no comment
        engine.SetSelectedPoint(-1);
        window.VisiblePopupItems();
        EXPECT_FALSE(window.Action("actToDelSelObj")->isEnabled());
        window.PopupMoveClick();
        EXPECT_EQ((std::vector<std::string>{"Cancel"}), window.VisiblePopupItems());
        window.popCancel->trigger();
        EXPECT_FALSE(engine.ShowPoints());
    });
    Run(taContLine);
}

} // namespace
} // namespace tarn
