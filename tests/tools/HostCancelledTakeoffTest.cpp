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
#include "tools/host/HostScript.h"

#include <QAction>
#include <QImage>
#include <QPainter>
#include <fstream>
#include <functional>
#include <vector>

namespace tarn::testing_support {
namespace {

using TClicks = std::vector<TTarnRealPoint>;

class HostCancelledTakeoffTest : public THostSessionTest {
protected:
    HostCancelledTakeoffTest() { WriteHostTestPlan(folder_.File("plan.pdf")); }

    // A script statement run in the session; its printed value.
    std::string Run(const std::string& statement)
    {
        const std::string line = host_.Run(statement);
        const size_t arrow = line.find(" -> ");
        EXPECT_NE(std::string::npos, arrow) << line;
        return arrow == std::string::npos ? line : line.substr(arrow + 4);
    }

    // The statements that open `file` on the current cell and give it the scale `factor`.
    std::vector<std::string> OpenScaled(const std::string& file, int factor)
    {
        return {"answer 1 \"Open Drawing File\" \"" + folder_.File(file) + "\"",
                "takeoff Ctrl+F4",
                "answer 2 \"AutoScale\"",
                "call digitize_OpenDwgFile",
                "answer 1 \"AutoScale\"",
                "answer 1 \"Scale\" " + std::to_string(factor),
                "call digitize_Scale"};
    }

    THostScript host_{*session_};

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

    std::string DrawingData() { return FromBSTR(session_->Control().Get("DrawingData").bstrVal); }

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

    // A room of 156.25 square feet at 1/8" = 1'-0" on plan.pdf.
    static TClicks Room() { return {{864, 864}, {2214, 864}, {2214, 2214}, {864, 2214}}; }

    // An object tool used on the room once it is selected.
    struct TObjectTool {
        const char* Name;
        std::function<void()> Use;
    };
    std::vector<TObjectTool> ObjectTools()
    {
        const TTarnRealPoint elsewhere{3500, 3500};
        return {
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

// A first run that does not end with OK, on a cell that holds no takeoff yet, however the cell
// came to be new and however the run ended: right after it the cell holds nothing (no line,
// no points, no kind), and the next run, or an accept as it stands, measures only its own.
TEST_F(HostCancelledTakeoffTest, FirstRunEndedWithoutOkLeavesANewCellHoldingNothing)
{
    // plan.jpg: 1700 x 1100 pixels at 100 dpi.
    QImage photo(1700, 1100, QImage::Format_RGB32);
    photo.fill(Qt::white);
    photo.setDotsPerMeterX(3937);
    photo.setDotsPerMeterY(3937);
    QPainter(&photo).drawRect(100, 100, 600, 400);
    ASSERT_TRUE(photo.save(QString::fromStdString(folder_.File("plan.jpg")), "JPG", 90));
    // plot.plt: an HP-GL/2 plot of a line 10160 plotter units long, measured in feet of one
    // plotter unit each.
    std::ofstream(folder_.File("plot.plt")) << "IN;SP1;PU0,0;PD10160,0;PU;";

    struct TCase {
        const char* Name;
        const char* Cell;
        std::vector<std::string> Prepare; // after the cell is selected: what makes it new
        const char* Member;
        const char* Cancelled; // the first run, not ended with OK
        const char* Accepted;  // the next run, ended with OK
        const char* Answer;    // what the next run answers
    };
    // 1" = 100' on plan.pdf (864 pixels to the inch); 1/4" = 1'-0" on plan.jpg (6" long).
    const TCase cases[] = {
        {"the cell current when a PDF was opened, a count ended with Alt+F4", "B1",
         OpenScaled("plan.pdf", 1200), "digitize_Count", "takeoff 1000,1000 1100,1000 Alt+F4",
         "takeoff 1200,1000 Ctrl+F4", "1 Count=1"},
        {"the first new cell after it, a length ended by the host's Cancel",
         "B2",
         {},
         "digitize_ContLen",
         "takeoff 864,2000 1728,2000",
         "takeoff 864,2100 1728,2100 Ctrl+F4",
         "1 Length=100"},
        {"a new cell after \"Already Loaded\", an area closed with Enter then Alt+F4",
         "B3",
         {"answer 1 \"Open Drawing File\" \"" + folder_.File("plan.pdf") + "\"",
          "answer 1 \"Already Loaded\"", "call digitize_OpenDwgFile"},
         "digitize_Area",
         "takeoff 864,864 1728,864 1728,1728 864,1728 Enter Alt+F4",
         "takeoff 864,864 1296,864 1296,1296 864,1296 Enter Ctrl+F4",
         "1 Area=2500"},
        {"the cell current when a JPEG was opened, a section length ended with Alt+F4", "B4",
         OpenScaled("plan.jpg", 48), "digitize_SecLen", "takeoff 100,100 700,100 Alt+F4",
         "takeoff 100,500 700,500 Ctrl+F4", "1 Length=24"},
        {"a new cell moved to the PDF, a count ended by the host's Cancel",
         "B5",
         {"set VisibleDrawingIndex 0"},
         "digitize_Count",
         "takeoff 1000,1200 1100,1200",
         "takeoff 1200,1200 Ctrl+F4",
         "1 Count=1"},
        {"the cell current when an HP-GL plot was opened, a length ended with Alt+F4",
         "B6",
         {"answer 1 \"Open Drawing File\" \"" + folder_.File("plot.plt") + "\"", "takeoff Ctrl+F4",
          "answer 1 \"AutoScale\"", "answer 1 \"CAD Drawing Unit\" \"foot\"",
          "call digitize_OpenDwgFile"},
         "digitize_ContLen",
         "takeoff 0,0 5080,0 Alt+F4",
         "takeoff 0,0 10160,0 Ctrl+F4",
         "1 Length=10160"},
        {"a new cell on the PDF, a length cancelled, then accepted as it stands",
         "B7",
         {"set VisibleDrawingIndex 0"},
         "digitize_ContLen",
         "takeoff 864,3000 1728,3000 Alt+F4",
         "takeoff Ctrl+F4",
         "1 Length=0"},
        {"the first new cell after the workbook was opened again, a count ended with Alt+F4",
         "B8",
         {"save \"" + folder_.File("early.json") + "\"",
          "open \"" + folder_.File("early.json") + "\"", "set SRC \"Sheet1!$B$8\"",
          "set VisibleDrawingIndex 0"},
         "digitize_Count",
         "takeoff 1000,1400 1100,1400 Alt+F4",
         "takeoff 1200,1400 Ctrl+F4",
         "1 Count=1"},
    };
    const std::string noCell = "\\r\\n2,";
    const auto select = [this](const TCase& c) {
        Run(std::string("set SRC \"Sheet1!$") + c.Cell[0] + "$" + (c.Cell + 1) + "\"");
    };
    const auto request = [](const TCase& c) { return std::string("call ") + c.Member + " 0"; };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        select(c);
        for (const std::string& statement : c.Prepare)
            Run(statement);
        ASSERT_EQ("\"None\"", Run("get CellType"));
        const std::string fresh = Run("get DrawingData");
        EXPECT_EQ(std::string::npos, fresh.find(noCell)) << fresh;
        Run(c.Cancelled);
        const std::string call = request(c);
        const std::string answer = c.Answer;
        EXPECT_EQ("2 " + answer.substr(2, answer.find('=') - 1) + "0", Run(call));
        EXPECT_EQ(fresh, Run("get DrawingData"));
        EXPECT_EQ("\"None\"", Run("get CellType"));
        Run(c.Accepted);
        EXPECT_EQ(c.Answer, Run(call));
    }
    // The workbook keeps what was accepted; read back, every cell accepted as it stands gives
    // the same.
    Run("save \"" + folder_.File("book.json") + "\"");
    Run("open \"" + folder_.File("book.json") + "\"");
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string("read back: ") + c.Name);
        select(c);
        Run("takeoff Ctrl+F4");
        EXPECT_EQ(c.Answer, Run(request(c)));
    }
}

// The object tools change the cell while the run lasts; Cancel takes back what they did: the
// room of 156.25 square feet is still there, positive, once.
TEST_F(HostCancelledTakeoffTest, CancelUndoesWhatTheObjectToolsDid)
{
    // 1/8" = 1': 1350 pixels are 12.5 feet.
    OpenPlan("96");
    const TClicks room = Room();
    int row = 2;
    for (const TObjectTool& c : ObjectTools()) {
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

// The object tools, and the Negative mode, used in the first run of a new cell that is then
// cancelled: none of it stays, and the next run's room measures 156.25 square feet, once,
// positive.
TEST_F(HostCancelledTakeoffTest, ObjectToolsInACancelledFirstRunLeaveNothing)
{
    OpenPlan("96");
    const TClicks room = Room();
    std::vector<TObjectTool> tools = ObjectTools();
    tools.push_back({"Negative", [] {}});
    int row = 2;
    for (const TObjectTool& c : tools) {
        SCOPED_TRACE(c.Name);
        session_->SelectCell("Sheet1!$C$" + std::to_string(row++));
        const std::string fresh = DrawingData();
        const bool negative = c.Name == std::string("Negative");
        if (negative)
            Trigger("actNegative");
        session_->QueueTakeoff(room, {"Enter"});
        if (!negative) {
            Trigger("actSelectObject");
            session_->QueueTakeoff({room[1]}, {});
            c.Use();
        }
        std::vector<std::string> during;
        RecordRun(during);
        session_->QueueTakeoff({}, {"Alt+F4"});
        EXPECT_EQ(2, Request("digitize_Area").first);
        // Before its Cancel the run held what the tool made of the room: nothing once deleted,
        // else the room (twice once copied).
        if (c.Name == std::string("Delete Selected Object"))
            EXPECT_TRUE(during.empty());
        else
            EXPECT_GE(during.size(), room.size());
        EXPECT_EQ(fresh, DrawingData());
        EXPECT_EQ(0u, PointLines(DrawingData()));

        session_->QueueTakeoff(room, {"Enter", "Ctrl+F4"});
        const std::pair<int, double> taken = Request("digitize_Area");
        EXPECT_EQ(1, taken.first);
        EXPECT_DOUBLE_EQ(156.25, taken.second);
    }
}

} // namespace
} // namespace tarn::testing_support
