// Select Object and the tools that act on the piece it picks, in a run on a scan after a count
// there and a section length on a large CAD drawing: the pick takes the piece under the click,
// within a few screen pixels, whatever drawing was shown before, and the tools act on that
// piece; a later selection starts with nothing picked. Comments on the scan are drawn as large
// after the CAD drawing as before it.

#include "tests/files/DrawingTestFiles.h"
#include "tests/platform/cad/DxfTestFile.h"
#include "tests/support/Screenshot.h"
#include "tests/tools/HostSessionTest.h"
#include "tests/tools/HostTestSupport.h"

#include "model/Annotation.h"
#include "model/DrawingListOS.h"
#include "model/PointList.h"
#include "takeoff/fAdvOSTakeoffMulti.h"
#include "tools/host/HostScript.h"
#include "ui/dlgAdvAnnotate.h"

#include <QAction>
#include <QPlainTextEdit>
#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace tarn::testing_support {
namespace {

class HostObjectPickTest : public THostSessionTest {
protected:
    HostObjectPickTest()
    {
        // 1700 x 1100 pixels at 200 dpi.
        WriteTestTiff(folder_.File("scan.tif"), 1700, 1100, 1);
        // A sheet a kilometre wide in millimetres: 8 screen pixels on it are metres.
        test::TDxfTestFile sheet;
        sheet.Begin("HEADER").G(9, "$INSUNITS").G(70, 4).End().Begin("ENTITIES");
        sheet.Line("SHEET", 0, 0, 1000000, 0).Line("SHEET", 1000000, 0, 1000000, 600000);
        std::ofstream(folder_.File("sheet.dxf")) << sheet.End().Eof().Ascii();
        script_->Clear();
    }

    // A script statement run in the session; its printed value.
    std::string Run(const std::string& statement)
    {
        const std::string line = host_.Run(statement);
        const size_t arrow = line.find(" -> ");
        EXPECT_NE(std::string::npos, arrow) << line;
        return arrow == std::string::npos ? line : line.substr(arrow + 4);
    }

    // The scan at 1/4" = 1'-0" (200 pixels are 4 feet) with a count on it, and the CAD sheet.
    void OpenDrawings()
    {
        OpenScan();
        OpenSheet();
    }

    // The scan at 1/4" = 1'-0" with a count on it.
    void OpenScan()
    {
        RunLines("set SRC \"Sheet1!$B$2\"\n" +
                 OpenScaledStatements(folder_.File("scan.tif"), "48") +
                 "set SRC \"Sheet1!$B$3\"\n"
                 "takeoff 1500,1000 Ctrl+F4\n"
                 "call digitize_Count 0\n");
    }

    // The CAD sheet opened on cell B4.
    void OpenSheet()
    {
        RunLines("set SRC \"Sheet1!$B$4\"\n"
                 "answer 1 \"Open Drawing File\" \"" +
                 folder_.File("sheet.dxf") +
                 "\"\n"
                 "takeoff Ctrl+F4\n"
                 "answer 1 \"CAD Drawing Unit\" \"0.00328084\"\n"
                 "call digitize_OpenDwgFile\n");
    }

    // Script statements, one a line, run in the session in turn.
    void RunLines(const std::string& text)
    {
        std::istringstream lines(text);
        for (std::string statement; std::getline(lines, statement);)
            Run(statement);
    }

    // A section length run on the CAD sheet, then `cell`, a new cell, on the scan.
    void NewCellOnTheScanAfterTheCadSheet(const std::string& cell)
    {
        Run("set SRC \"Sheet1!$B$4\"");
        Run("takeoff 0,0 500000,0 Enter Ctrl+F4");
        ASSERT_EQ(0u, Run("call digitize_SecLen 0").rfind("1 Length=", 0));
        Run("set SRC \"" + cell + "\"");
        Run("set VisibleDrawingIndex 0");
    }

    // The quantity a takeoff request answered ("1 Length=6"); -1 for any other result.
    static double Answered(const std::string& printed)
    {
        const size_t equals = printed.find('=');
        return printed.rfind("1 ", 0) == 0 && equals != std::string::npos
                   ? std::stod(printed.substr(equals + 1))
                   : -1;
    }

    // The point lines of the engine's current cell, read inside a run.
    std::vector<std::string> RunLines()
    {
        const TTarnPointList* points = Window().DrawList()->CurrentList();
        return points != nullptr ? points->Lines() : std::vector<std::string>{};
    }

    void Trigger(const char* action)
    {
        session_->QueueTakeoffStep([this, action] { Window().Action(action)->trigger(); });
    }

    // A press at `from`, a move to `to` and the release there, as the viewer reports them.
    void Drag(const TTarnRealPoint& from, const TTarnRealPoint& to)
    {
        session_->QueueTakeoffStep([this, from, to] {
            TfrmAdvOSTakeoffMulti& w = Window();
            const TPoint a = w.SelectedViewer()->PointDrawingToScreen(from);
            const TPoint b = w.SelectedViewer()->PointDrawingToScreen(to);
            w.ViewerMouseMove(0, a.X, a.Y);
            w.ViewerMouseDown(mbLeft, 0, a.X, a.Y);
            w.ViewerMouseMove(0, b.X, b.Y);
            w.ViewerMouseUp(mbLeft, 0, b.X, b.Y);
        });
    }

    THostScript host_{*session_};
};

// Two lines on the scan, 12 and 18 feet; the click on the first line's first point lies 100
// pixels from the second line's first point: some 46 screen pixels in the fitted view, beyond
// a pick's reach there, but within the reach of 8 screen pixels on the CAD sheet.
TEST_F(HostObjectPickTest, ToolsActOnThePieceUnderTheClickAfterACadDrawing)
{
    const TTarnRealPoint first{300, 300};
    const std::vector<TTarnRealPoint> lines{first, {300, 900}, {400, 300}, {1300, 300}};
    const std::vector<std::string> second{"1,400,300", "3,1300,300"};
    struct TTool {
        const char* Name;
        std::function<void()> Use;
        double Length;
        // The first line's lines after the tool, when they are to be checked.
        std::vector<std::string> First;
    };
    const TTool tools[] = {
        {"Change Sign",
         [this] { Trigger("actTOChangeSign"); },
         18 - 12,
         {"5,300,300", "3,300,900"}},
        {"Delete Selected Object", [this] { Trigger("actToDelSelObj"); }, 18, {}},
        {"Copy Selected Object",
         [this] {
             Trigger("actTOCopy");
             session_->QueueTakeoff({{800, 700}}, {});
             Trigger("actTOStopCopy");
         },
         12 + 18 + 12,
         {"1,300,300", "3,300,900"}},
        {"Move Selected Object",
         [this] {
             Trigger("actTOMove");
             session_->QueueTakeoff({{800, 700}}, {});
         },
         12 + 18,
         {}},
        // The first point's handle dragged up by 100 pixels: the first line is 14 feet.
        {"Edit Selected Object",
         [this, first] {
             Trigger("actTOEdit");
             Drag(first, {300, 200});
             Trigger("actTOEditFinish");
         },
         14 + 18,
         {}},
    };
    OpenDrawings();
    int row = 5;
    for (const TTool& tool : tools) {
        SCOPED_TRACE(tool.Name);
        NewCellOnTheScanAfterTheCadSheet("Sheet1!$B$" + std::to_string(row++));
        session_->QueueTakeoff({lines[0], lines[1]}, {"Enter"});
        session_->QueueTakeoff({lines[2], lines[3]}, {"Enter"});
        Trigger("actSelectObject");
        session_->QueueTakeoff({first}, {});
        tool.Use();
        std::vector<std::string> after;
        session_->QueueTakeoffStep([this, &after] {
            test::SaveTestScreenshot(Window());
            after = RunLines();
        });
        session_->QueueTakeoff({}, {"Ctrl+F4"});
        // A dragged handle lands on the drawing point of its screen pixel.
        EXPECT_NEAR(tool.Length, Answered(Run("call digitize_ContLen 0")), 0.1);
        ASSERT_GE(after.size(), 2u);
        const auto has = [&after](const std::vector<std::string>& piece) {
            for (size_t i = 0; i + piece.size() <= after.size(); ++i)
                if (std::equal(piece.begin(), piece.end(), after.begin() + i))
                    return true;
            return false;
        };
        EXPECT_TRUE(has(second)) << "the second line stays as drawn:\n"
                                 << ::testing::PrintToString(after);
        if (!tool.First.empty()) {
            EXPECT_TRUE(has(tool.First)) << ::testing::PrintToString(after);
        }
    }
}

// A piece picked before, in an earlier run or before the selection was switched off, is no
// pick of the selection started now: the tools find nothing selected until a click picks.
TEST_F(HostObjectPickTest, SelectionStartsWithNothingPicked)
{
    OpenDrawings();
    const std::vector<TTarnRealPoint> lines{{300, 300}, {300, 900}, {400, 300}, {1300, 300}};
    const auto drawLines = [&] {
        session_->QueueTakeoff({lines[0], lines[1]}, {"Enter"});
        session_->QueueTakeoff({lines[2], lines[3]}, {"Enter"});
    };
    struct TCase {
        const char* Name;
        const char* Tool;
        // Whether the pick comes in a run before the one the tool is used in.
        bool EarlierRun;
    };
    const TCase cases[] = {
        {"Delete Selected Object, a later run", "actToDelSelObj", true},
        {"Change Sign, a later run", "actTOChangeSign", true},
        {"Delete Selected Object, the selection switched off and on", "actToDelSelObj", false},
        {"Change Sign, the selection switched off and on", "actTOChangeSign", false},
    };
    int row = 20;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        NewCellOnTheScanAfterTheCadSheet("Sheet1!$B$" + std::to_string(row++));
        drawLines();
        Trigger("actSelectObject");
        session_->QueueTakeoff({lines[2]}, {});
        if (c.EarlierRun) {
            session_->QueueTakeoff({}, {"Ctrl+F4"});
            ASSERT_NEAR(30, Answered(Run("call digitize_ContLen 0")), 1e-9);
            Run("set SRC \"Sheet1!$B$" + std::to_string(row++) + "\"");
            drawLines();
        } else {
            Trigger("actTOCancelSelect");
        }
        Trigger("actSelectObject");
        Trigger(c.Tool);
        std::vector<std::string> after;
        session_->QueueTakeoffStep([this, &after] {
            test::SaveTestScreenshot(Window());
            after = RunLines();
        });
        session_->QueueTakeoff({}, {"Ctrl+F4"});
        EXPECT_NEAR(30, Answered(Run("call digitize_ContLen 0")), 1e-9);
        EXPECT_EQ((std::vector<std::string>{"1,300,300", "3,300,900", "1,400,300", "3,1300,300"}),
                  after);
    }
}

// A comment is drawn at the zoom of the view that shows it: on the scan shown again after the
// CAD sheet, at the same view, a comment placed in a run and one of the drawing's own comments
// are as large as they were on the scan before the CAD sheet was shown.
TEST_F(HostObjectPickTest, CommentsOnTheScanKeepTheirSizeAfterACadDrawing)
{
    // The boxes, in screen pixels, of the comment placed in a length run on `cell` and of the
    // drawing's comment, as the window draws them.
    const auto commentBoxes = [this](const std::string& cell) {
        std::vector<TRect> boxes;
        Run("set SRC \"" + cell + "\"");
        script_->Push({"Comment Properties", [](QDialog& dialog) {
                           dynamic_cast<TdlgAdvAnnotate&>(dialog).memAnnotate->setPlainText(
                               "Check the span");
                           return static_cast<int>(mrOk);
                       }});
        Trigger("actAnnotate");
        session_->QueueTakeoff({{800, 500}}, {});
        session_->QueueTakeoffStep([this, &boxes] {
            test::SaveTestScreenshot(Window());
            for (const TAnnotation* comments :
                 {&Window().DrawList()->Annotation(), &Window().DrawingComments})
                if (comments->CommentCount() == 1)
                    boxes.push_back(comments->getCommentInfo(0).Box);
        });
        session_->QueueTakeoff({}, {"Ctrl+F4"});
        EXPECT_EQ(0, Answered(Run("call digitize_ContLen 0")));
        return boxes;
    };
    OpenScan();
    Window().DrawList()->DrawingListOS().setDrawingComments(
        0, "20,300,800,2,0\r\n27,0,0,1,255,-13,Arial,0,0,10,1,0,0,0\r\n21,0,0,Door 3\r\n22\r\n");
    const std::vector<TRect> before = commentBoxes("Sheet1!$B$5");
    ASSERT_EQ(2u, before.size()) << "the cell's comment and the drawing's";
    for (const TRect& box : before)
        ASSERT_GT(box.Bottom - box.Top, 12) << "readable at the fitted view";
    OpenSheet();
    NewCellOnTheScanAfterTheCadSheet("Sheet1!$B$6");
    const std::vector<TRect> after = commentBoxes("Sheet1!$B$6");
    ASSERT_EQ(2u, after.size());
    for (size_t i = 0; i < after.size(); ++i) {
        SCOPED_TRACE(i == 0 ? "the cell's comment" : "the drawing's comment");
        EXPECT_EQ(before[i].Right - before[i].Left, after[i].Right - after[i].Left);
        EXPECT_EQ(before[i].Bottom - before[i].Top, after[i].Bottom - after[i].Top);
    }
}

} // namespace
} // namespace tarn::testing_support
