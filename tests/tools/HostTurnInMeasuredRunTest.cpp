// A turn of the drawing in the run of a measured cell that then ends with OK: whatever the
// cell's kind and whichever turn (deskew, quarter, half, another angle), the run answers the
// cell's quantity and the workbook stores it with the cell's own takeoff text, its points
// turned with the page; the next run answers the same. A figure begun before a turn and ended
// after it measures as drawn.

#include "tests/files/DrawingTestFiles.h"
#include "tests/support/Screenshot.h"
#include "tests/tools/HostSessionTest.h"
#include "tests/tools/TakeoffWindowSteps.h"

#include "control/com/ComTypes.h"
#include "display/TarnCustomViewer.h"
#include "model/PointList.h"
#include "takeoff/fAdvOSTakeoffMulti.h"
#include "tools/host/HostWorkbook.h"

#include <QAction>
#include <QComboBox>
#include <functional>
#include <string>
#include <vector>

namespace tarn::testing_support {
namespace {

class HostTurnInMeasuredRunTest : public THostSessionTest {
protected:
    HostTurnInMeasuredRunTest()
    {
        // 1700 x 1100 pixels at 200 dpi.
        WriteTestTiff(folder_.File("scan.tif"), 1700, 1100, 1);
        script_->Clear();
    }

    // A window step: "Other..." turns by `degrees`, typed into the rotation dialog.
    std::function<void()> TurnBy(const char* degrees)
    {
        return [this, degrees] { TurnByDegrees(Window(), degrees); };
    }

    std::function<void()> Choose(const char* action)
    {
        return [this, action] { Window().Action(action)->trigger(); };
    }

    // A click at a drawing point as a person makes it: through the viewer's pixel there and
    // the window's snapping.
    void Press(const TTarnRealPoint& point)
    {
        TfrmAdvOSTakeoffMulti& window = Window();
        const TPoint p = window.SelectedViewer()->PointDrawingToScreen(point);
        window.ViewerMouseMove(0, p.X, p.Y);
        window.ViewerMouseDown(mbLeft, 0, p.X, p.Y);
        window.ViewerMouseUp(mbLeft, 0, p.X, p.Y);
    }

    // The points of the run's cell as it holds them now.
    std::vector<TTarnRealPoint> RunPoints()
    {
        std::vector<TTarnRealPoint> points;
        if (const TTarnPointList* list = Window().DrawList()->CurrentList())
            for (int i = 0; i < list->Count(); ++i)
                points.push_back(list->ParsePoint(list->Get(i)));
        return points;
    }
};

TEST_F(HostTurnInMeasuredRunTest, RunWhoseOnlyChangeIsATurnAnswersAndStoresTheCellsQuantity)
{
    struct TKind {
        const char* Ref;
        const char* Member;
        std::vector<TTarnRealPoint> Clicks;
        std::vector<std::string> Keys;
        double Quantity;
        // Point lines of its takeoff text: an area's closing line repeats its first point.
        size_t Lines;
    };
    const TKind kinds[] = {
        {"Sheet1!$B$2", "digitize_Count", {{300, 300}, {700, 500}, {1100, 300}}, {}, 3, 3},
        // 800 + 400 pixels: 24 feet.
        {"Sheet1!$B$3",
         "digitize_ContLen",
         {{200, 200}, {1000, 200}, {1000, 600}},
         {"Enter"},
         24,
         3},
        // Two segments of 800 and 400 pixels.
        {"Sheet1!$B$4",
         "digitize_SecLen",
         {{200, 800}, {1000, 800}, {1200, 200}, {1200, 600}},
         {"Enter"},
         24,
         4},
        // 400 x 200 pixels: 8 by 4 feet.
        {"Sheet1!$B$5",
         "digitize_Area",
         {{200, 200}, {600, 200}, {600, 400}, {200, 400}},
         {"Enter"},
         32,
         5},
    };
    struct TTurn {
        const char* Name;
        std::function<void()> Step;
    };
    const TTurn turns[] = {
        {"Deskew",
         [this] {
             DeskewByTwoPoints(Window(), {100, 100}, {1500, 130});
         }},
        // OK before the second point: no turn, and the run ends as its kind ends.
        {"Deskew left after its first point",
         [this] {
             THostSession::QueueAnswer(1, "Align Drawing", "");
             Window().Action("actDeskew")->trigger();
             Window().ClickAt({100, 100});
         }},
        {"Clockwise 90", Choose("actRotCW90")},
        {"Clockwise 180", Choose("actRotCW180")},
        {"Other... 10 degrees", TurnBy("10")},
    };
    session_->SelectCell(kinds[0].Ref);
    OpenScaled(folder_.File("scan.tif"));
    for (const TKind& kind : kinds) {
        session_->SelectCell(kind.Ref);
        std::vector<std::string> keys = kind.Keys;
        keys.push_back("Ctrl+F4");
        session_->QueueTakeoff(kind.Clicks, keys);
        const std::pair<int, double> measured = Request(kind.Member);
        ASSERT_EQ(1, measured.first) << kind.Member;
        ASSERT_NEAR(kind.Quantity, measured.second, 1e-9) << kind.Member;
    }
    for (const TTurn& turn : turns) {
        for (const TKind& kind : kinds) {
            SCOPED_TRACE(std::string(turn.Name) + ", " + kind.Member);
            session_->SelectCell(kind.Ref);
            script_->Clear();
            session_->QueueTakeoffStep(turn.Step);
            session_->QueueTakeoffStep([this] { test::SaveTestScreenshot(Window()); });
            session_->QueueTakeoff({}, {"Ctrl+F4"});
            const std::pair<int, double> turned = Request(kind.Member);
            EXPECT_EQ(1, turned.first);
            EXPECT_NEAR(kind.Quantity, turned.second, 1e-3);
            for (const TDialogRequest& asked : script_->Asked())
                EXPECT_NE("Save Drawing Changes", asked.Caption) << "no file is saved in a takeoff";

            const THostCell* stored = session_->Workbook().Find(kind.Ref);
            ASSERT_NE(nullptr, stored);
            EXPECT_NEAR(kind.Quantity, stored->Quantity, 1e-3);
            EXPECT_EQ(kind.Lines, PointLines(stored->Takeoff)) << stored->Takeoff;
            EXPECT_EQ(stored->Takeoff,
                      FromBSTR(session_->Control().Get("DrawingData").Deref().bstrVal));

            session_->QueueTakeoff({}, {"Ctrl+F4"});
            const std::pair<int, double> again = Request(kind.Member);
            EXPECT_EQ(1, again.first);
            EXPECT_NEAR(kind.Quantity, again.second, 1e-3);
        }
    }
}

// A figure begun, the drawing turned in the run, then the figure continued where its last
// corner now shows and ended: the area closes on its first point as the turn left it, and the
// next point of a line is snapped from the figure's last point as the turn left it. The run
// answers the figure as drawn, and the workbook stores that.
TEST_F(HostTurnInMeasuredRunTest, FigureBegunBeforeATurnMeasuresAsDrawn)
{
    // How the figure goes on from its points after the turn: the points still to click.
    using TGoOn = std::function<std::vector<TTarnRealPoint>(const std::vector<TTarnRealPoint>&)>;
    // An area's fourth corner, opposite its second.
    const TGoOn fourthCorner = [](const std::vector<TTarnRealPoint>& p) {
        return std::vector<TTarnRealPoint>{{p[0].X + p[2].X - p[1].X, p[0].Y + p[2].Y - p[1].Y}};
    };
    // A line's next segment square to its first and half as long.
    const TGoOn squareTurn = [](const std::vector<TTarnRealPoint>& p) {
        const double dx = p[1].X - p[0].X, dy = p[1].Y - p[0].Y;
        return std::vector<TTarnRealPoint>{{p[1].X - dy / 2, p[1].Y + dx / 2}};
    };
    // A section's second point 400 pixels below its first.
    const TGoOn below = [](const std::vector<TTarnRealPoint>& p) {
        return std::vector<TTarnRealPoint>{{p[0].X, p[0].Y + 400}};
    };
    struct TCase {
        const char* Name;
        const char* Member;
        // The points clicked before the turn.
        std::vector<TTarnRealPoint> Begun;
        std::function<void()> Turn;
        TGoOn GoOn;
        // The snap angle chosen ("None", "30 deg", "45 deg", "90 deg").
        int Snap;
        double Quantity;
    };
    const TCase cases[] = {
        // 400 x 200 pixels: 8 by 4 feet.
        {"area, Deskew",
         "digitize_Area",
         {{200, 200}, {600, 200}, {600, 400}},
         [this] {
             DeskewByTwoPoints(Window(), {100, 100}, {1000, 120});
         },
         fourthCorner,
         0,
         32},
        {"area, Clockwise 90",
         "digitize_Area",
         {{200, 200}, {600, 200}, {600, 400}},
         Choose("actRotCW90"),
         fourthCorner,
         0,
         32},
        {"area, Other... 10 degrees",
         "digitize_Area",
         {{300, 300}, {700, 300}, {700, 500}},
         TurnBy("10"),
         fourthCorner,
         0,
         32},
        // 400 + 200 pixels: 12 feet.
        {"line snapped to 90 degrees, Clockwise 90",
         "digitize_ContLen",
         {{200, 200}, {600, 200}},
         Choose("actRotCW90"),
         squareTurn,
         3,
         12},
        {"line snapped to 90 degrees, Deskew",
         "digitize_ContLen",
         {{200, 200}, {600, 200}},
         [this] {
             DeskewByTwoPoints(Window(), {100, 100}, {1000, 120});
         },
         squareTurn,
         3,
         12},
        // 400 pixels: 8 feet.
        {"section snapped to 90 degrees, Counterclockwise 90",
         "digitize_SecLen",
         {{200, 500}},
         Choose("actRotCCW90"),
         below,
         3,
         8},
    };
    session_->SelectCell("Sheet1!$B$2");
    OpenScaled(folder_.File("scan.tif"));
    int row = 10;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string ref = "Sheet1!$B$" + std::to_string(row++);
        session_->SelectCell(ref);
        script_->Clear();
        session_->QueueTakeoffStep([this, &c] {
            Window().cmbSnapAngle->setCurrentIndex(c.Snap);
            for (const TTarnRealPoint& point : c.Begun)
                Press(point);
        });
        session_->QueueTakeoffStep(c.Turn);
        session_->QueueTakeoffStep([this, &c] {
            for (const TTarnRealPoint& point : c.GoOn(RunPoints()))
                Press(point);
            test::SaveTestScreenshot(Window());
        });
        session_->QueueTakeoff({}, {"Enter", "Ctrl+F4"});
        const std::pair<int, double> answered = Request(c.Member);
        EXPECT_EQ(1, answered.first);
        // A click lands on the viewer's pixel, about two drawing pixels across.
        EXPECT_NEAR(c.Quantity, answered.second, c.Quantity * 0.015);
        const THostCell* stored = session_->Workbook().Find(ref);
        ASSERT_NE(nullptr, stored);
        EXPECT_DOUBLE_EQ(answered.second, stored->Quantity);
    }
}

} // namespace
} // namespace tarn::testing_support
