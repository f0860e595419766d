// A turn of the drawing in the run of a measured cell that then ends with OK: whatever the
// cell's kind and whichever turn (deskew, quarter, half, another angle), the run answers the
// cell's quantity and the workbook stores it with the cell's own takeoff text, its points
// turned with the page; the next run answers the same.

#include "tests/files/DrawingTestFiles.h"
#include "tests/support/Screenshot.h"
#include "tests/tools/HostSessionTest.h"
#include "tests/tools/TakeoffWindowSteps.h"

#include "control/com/ComTypes.h"
#include "takeoff/fAdvOSTakeoffMulti.h"
#include "tools/host/HostWorkbook.h"

#include <QAction>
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

} // namespace
} // namespace tarn::testing_support
