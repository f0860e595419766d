// The host's takeoff requests that end without OK, in every way a run ends so: Alt+F4, the
// close box, the Cancel button, Escape (which the window ignores, so the host's own Cancel
// ends it), the host's Cancel when its steps run out, a line of one point, and "Invalid Cell"
// accepted before the run was cancelled; and the object tools whose work such an end undoes.
// The cell keeps its points, its quantity and its takeoff text exactly as the request found
// them, in the control and in the workbook, and the next request measures from there.

#include "tests/support/Screenshot.h"
#include "tests/tools/HostSessionTest.h"

#include "control/com/ComTypes.h"
#include "takeoff/fAdvOSTakeoffMulti.h"

#include <QAction>
#include <functional>
#include <vector>

namespace tarn::testing_support {
namespace {

using TClicks = std::vector<TTarnRealPoint>;

class HostCancelledTakeoffTest : public THostSessionTest {
protected:
    HostCancelledTakeoffTest() { WriteHostTestPlan(folder_.File("plan.pdf")); }

    TfrmAdvOSTakeoffMulti& Window() { return session_->Control().TakeoffWindow(); }

    // plan.pdf (864 pixels to the inch) opened and given the scale `factor`.
    void OpenPlan(const std::string& factor)
    {
        session_->SelectCell("Sheet1!$A$1");
        THostSession::QueueAnswer(1, "Open Drawing File", folder_.File("plan.pdf"));
        session_->QueueTakeoff({}, {"Ctrl+F4"});
        THostSession::QueueAnswer(2, "AutoScale", "");
        ASSERT_TRUE(session_->Invoke("digitize_OpenDwgFile", DISPATCH_METHOD, {}).Succeeded());
        THostSession::QueueAnswer(1, "AutoScale", "");
        THostSession::QueueAnswer(1, "Scale", factor);
        ASSERT_TRUE(session_->Invoke("digitize_Scale", DISPATCH_METHOD, {}).Succeeded());
    }

    // The request `member` on the current cell, from the quantity the workbook holds, with
    // whatever was queued: its result and the quantity it answered.
    std::pair<int, double> Request(const std::string& member)
    {
        const THostCell* cell = session_->Workbook().Find(session_->CurrentRef());
        const THostCallResult call = session_->Invoke(
            member, DISPATCH_METHOD, {TVariant::R8(cell != nullptr ? cell->Quantity : 0)});
        EXPECT_TRUE(call.Succeeded()) << call.FailureText();
        return {call.Value.lVal, call.InOut.size() == 1 ? call.InOut[0].second.Deref().dblVal : -1};
    }

    std::string DrawingData() { return FromBSTR(session_->Control().Get("DrawingData").bstrVal); }

    // How many point lines a takeoff text holds.
    static size_t PointLines(const std::string& data)
    {
        size_t n = 0;
        for (size_t at = data.find("\r\n3,"); at != std::string::npos;
             at = data.find("\r\n3,", at + 1))
            ++n;
        return n;
    }

    // The point lines of the engine's current cell, read inside a run.
    std::vector<std::string> RunPoints()
    {
        const TTarnPointList* points = Window().DrawList()->CurrentList();
        return points != nullptr ? points->Lines() : std::vector<std::string>{};
    }

    // Queues a step that records the run's points into `into`, after a screenshot of the
    // window as the person sees it just before the run ends.
    void RecordRun(std::vector<std::string>& into)
    {
        session_->QueueTakeoffStep([this, &into] {
            test::SaveTestScreenshot(Window());
            into = RunPoints();
        });
    }

    void Trigger(const char* action)
    {
        session_->QueueTakeoffStep([this, action] { Window().Action(action)->trigger(); });
    }

    // What the cell is, in the control and in the workbook, after an accepted request.
    struct THeld {
        std::string Data;
        THostCell Cell;
    };
    THeld Held()
    {
        const THostCell* cell = session_->Workbook().Find(session_->CurrentRef());
        return {DrawingData(), cell != nullptr ? *cell : THostCell{}};
    }
    void ExpectHeld(const THeld& held)
    {
        EXPECT_EQ(held.Data, DrawingData());
        const THostCell* cell = session_->Workbook().Find(session_->CurrentRef());
        ASSERT_NE(nullptr, cell);
        EXPECT_EQ(held.Cell, *cell);
    }
};

// Every way a run ends without OK, over the four kinds of takeoff: right after the request
// the control's takeoff text is the one stored before it, and the next run adds to what was
// stored, not to what was cancelled.
TEST_F(HostCancelledTakeoffTest, RunEndedWithoutOkLeavesTheCellAsTheRequestFoundIt)
{
    // 1" = 100': 864 pixels are 100 feet.
    OpenPlan("1200");
    TfrmAdvOSTakeoffMulti& window = Window();
    const std::function<void()> noEnd;
    const std::function<void()> altF4 = [this] { session_->QueueTakeoff({}, {"Alt+F4"}); };
    const std::function<void()> closeBox = [this, &window] {
        session_->QueueTakeoffStep([&window] { window.close(); });
    };
    const std::function<void()> cancel = [this] { Trigger("actCancel"); };
    const std::function<void()> escape = [this] { session_->QueueTakeoff({}, {"Esc"}); };
    const std::function<void()> ok = [this] { session_->QueueTakeoff({}, {"Ctrl+F4"}); };
    struct TCase {
        const char* Name;
        const char* Member;
        TClicks Stored;
        // Keys after the stored clicks (Enter closes an area).
        std::vector<std::string> StoredKeys;
        TClicks Cancelled;
        const std::function<void()>& End;
        TClicks Added;
        std::vector<std::string> AddedKeys;
        double Quantity;
    };
    const TClicks room = {{864, 864}, {1728, 864}, {1728, 1728}, {864, 1728}};
    const TCase cases[] = {
        {"count, Alt+F4",
         "digitize_Count",
         {{1000, 1000}, {1100, 1000}, {1200, 1000}},
         {},
         {{1300, 1000}, {1400, 1000}},
         altF4,
         {{1500, 1000}},
         {},
         4},
        {"count, the host's Cancel once its steps ran out",
         "digitize_Count",
         {{1000, 1000}, {1100, 1000}, {1200, 1000}},
         {},
         {{1300, 1000}, {1400, 1000}},
         noEnd,
         {{1500, 1000}},
         {},
         4},
        {"continuous length, the close box",
         "digitize_ContLen",
         {{864, 2000}, {1728, 2000}},
         {},
         {{864, 2100}, {1728, 2100}},
         closeBox,
         {{864, 2200}, {1728, 2200}},
         {},
         200},
        {"continuous length of one point, OK",
         "digitize_ContLen",
         {},
         {},
         {{864, 3000}},
         ok,
         {{864, 3000}, {1728, 3000}},
         {},
         100},
        {"section length, the Cancel button",
         "digitize_SecLen",
         {{864, 4000}, {1728, 4000}},
         {},
         {{864, 4100}, {1728, 4100}},
         cancel,
         {{864, 4200}, {1728, 4200}},
         {},
         200},
        {"area, Escape and then the host's Cancel",
         "digitize_Area",
         room,
         {"Enter"},
         {{2000, 864}, {2864, 864}, {2864, 1728}, {2000, 1728}},
         escape,
         {{3000, 864}, {3432, 864}, {3432, 1296}, {3000, 1296}},
         {"Enter"},
         12500},
        {"area with a figure half drawn, Alt+F4",
         "digitize_Area",
         room,
         {"Enter"},
         {{2000, 864}, {2864, 864}},
         altF4,
         {},
         {},
         10000},
    };
    int row = 2;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        session_->SelectCell("Sheet1!$B$" + std::to_string(row++));
        std::vector<std::string> keys = c.StoredKeys;
        keys.push_back("Ctrl+F4");
        session_->QueueTakeoff(c.Stored, keys);
        ASSERT_EQ(1, Request(c.Member).first);
        const THeld held = Held();

        std::vector<std::string> during;
        session_->QueueTakeoff(c.Cancelled, {});
        RecordRun(during);
        if (c.End)
            c.End();
        const std::pair<int, double> cancelled = Request(c.Member);
        EXPECT_EQ(2, cancelled.first);
        EXPECT_EQ(held.Cell.Quantity, cancelled.second);
        EXPECT_EQ(PointLines(held.Data) + c.Cancelled.size(), during.size());
        ExpectHeld(held);

        keys = c.AddedKeys;
        keys.push_back("Ctrl+F4");
        session_->QueueTakeoff(c.Added, keys);
        const std::pair<int, double> added = Request(c.Member);
        EXPECT_EQ(1, added.first);
        EXPECT_DOUBLE_EQ(c.Quantity, added.second);
    }
}

// "Invalid Cell" answered with OK deletes the cell's points for the new kind; the run then
// cancelled gives them back, and the cell stays a count.
TEST_F(HostCancelledTakeoffTest, CancelAfterInvalidCellKeepsTheCellOfTheOtherKind)
{
    OpenPlan("1200");
    session_->SelectCell("Sheet1!$B$2");
    session_->QueueTakeoff({{1000, 1000}, {1100, 1000}, {1200, 1000}}, {"Ctrl+F4"});
    ASSERT_EQ(1, Request("digitize_Count").first);
    const THeld held = Held();

    THostSession::QueueAnswer(1, "Invalid Cell", "");
    std::vector<std::string> during;
    session_->QueueTakeoff({{864, 864}, {1728, 864}}, {});
    RecordRun(during);
    session_->QueueTakeoff({}, {"Alt+F4"});
    EXPECT_EQ(2, Request("digitize_Area").first);
    EXPECT_EQ((std::vector<std::string>{"1,864,864", "3,1728,864"}), during);
    ExpectHeld(held);
    EXPECT_EQ("Count", FromBSTR(session_->Control().Get("CellType").bstrVal));

    session_->QueueTakeoff({}, {"Ctrl+F4"});
    const std::pair<int, double> count = Request("digitize_Count");
    EXPECT_EQ(1, count.first);
    EXPECT_DOUBLE_EQ(3, count.second);
}

// The object tools change the cell while the run lasts; Cancel takes back what they did: the
// room of 156.25 square feet is still there, positive, once.
TEST_F(HostCancelledTakeoffTest, CancelUndoesWhatTheObjectToolsDid)
{
    // 1/8" = 1': 1350 pixels are 12.5 feet.
    OpenPlan("96");
    const TClicks room = {{864, 864}, {2214, 864}, {2214, 2214}, {864, 2214}};
    const TTarnRealPoint elsewhere{3500, 3500};
    struct TCase {
        const char* Name;
        std::function<void()> Use;
    };
    const TCase cases[] = {
        {"Delete Selected Object", [this] { Trigger("actToDelSelObj"); }},
        {"Change Sign", [this] { Trigger("actTOChangeSign"); }},
        {"Copy Selected Object",
         [this, elsewhere] {
             Trigger("actTOCopy");
             session_->QueueTakeoff({elsewhere}, {});
             Trigger("actTOStopCopy");
         }},
        {"Move Selected Object",
         [this, elsewhere] {
             Trigger("actTOMove");
             session_->QueueTakeoff({elsewhere}, {});
         }},
    };
    int row = 2;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        session_->SelectCell("Sheet1!$B$" + std::to_string(row++));
        session_->QueueTakeoff(room, {"Enter", "Ctrl+F4"});
        const std::pair<int, double> taken = Request("digitize_Area");
        ASSERT_EQ(1, taken.first);
        ASSERT_DOUBLE_EQ(156.25, taken.second);
        const THeld held = Held();

        std::vector<std::string> stored, during;
        session_->QueueTakeoffStep([this, &stored] { stored = RunPoints(); });
        Trigger("actSelectObject");
        session_->QueueTakeoff({room[1]}, {});
        c.Use();
        RecordRun(during);
        session_->QueueTakeoff({}, {"Alt+F4"});
        EXPECT_EQ(2, Request("digitize_Area").first);
        EXPECT_NE(stored, during);
        ExpectHeld(held);

        session_->QueueTakeoff({}, {"Ctrl+F4"});
        const std::pair<int, double> again = Request("digitize_Area");
        EXPECT_EQ(1, again.first);
        EXPECT_DOUBLE_EQ(156.25, again.second);
    }
}

} // namespace
} // namespace tarn::testing_support
