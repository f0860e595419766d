// A drawing's entry is written only by an accepted request on the drawing or by its first
// opening: a run opened and cancelled on a cell of other units, a page turned and turned back,
// a page read again, a new cell shown on it, leave the scale, units, resolution, size and view
// the drawing's takeoffs were measured on. Each case runs through the host and is read back by
// a new process.

#include "tests/tools/HostSwitchDrawings.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

namespace tarn::testing_support {
namespace {

// plan.pdf is a letter page shown at 864 pixels per inch: its wall from (864, 864) to
// (3024, 864) is 2.5" of sheet, 20' at 1/8" and 6.35 m at 1:100.
class HostDrawingEntryOwnerTest : public THostScriptTest {
protected:
    HostDrawingEntryOwnerTest() { WriteHostTestPlan(folder.File("plan.pdf")); }
};

const char* const kPlanWall = "takeoff 864,864 3024,864 Enter Ctrl+F4\ncall digitize_ContLen 0\n";

// B2 and B3 measure the wall at the project's scale; B3's scale is changed, which is the
// drawing's; B2's run is opened and cancelled (after a quarter turn, kept, in some cases); a new
// cell B4 measures the wall at the drawing's scale, in its units, in this process and the next.
TEST_F(HostDrawingEntryOwnerTest, ARunCancelledOnACellOfOtherUnitsLeavesTheDrawingsScale)
{
    struct Case {
        const char* name;
        const char* project;
        const char* factor;
        const char* changeScale;
        const char* cancelled;
        const char* wall;
    };
    const Case cases[] = {
        {"architectural project, the drawing made 1:100", "", "96",
         "call digitize_ChangeScale 2 \"1:100\" \"\" 100 100\n", "takeoff Alt+F4\n",
         "1 Length=6.35"},
        {"metric project, the drawing made 1/8\", a quarter turn in the cancelled run",
         "set DefaultHeader \"//Drawing Data//\\r\\nVersion=3\\r\\nProjectUnits=2\\r\\n\"\n", "100",
         "call digitize_ChangeScale 1 \"1/8\\\"\" \"\" 96 96\n",
         "takeoff \"Clockwise 90\" Alt+F4\nanswer 2 \"Save Drawing Changes\"\n", "1 Length=20"},
        {"engineering project, the drawing made 1:100",
         "set DefaultHeader \"//Drawing Data//\\r\\nVersion=3\\r\\nProjectUnits=3\\r\\n\"\n", "120",
         "call digitize_ChangeScale 2 \"1:100\" \"\" 100 100\n", "takeoff Alt+F4\n",
         "1 Length=6.35"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> first = Run(
            "first.script",
            std::string(c.project) + "set SRC \"Sheet1!$B$2\"\n" +
                OpenScaledStatements("plan.pdf", c.factor) + kPlanWall + "set SRC \"Sheet1!$B$3\"\n" +
                kPlanWall + c.changeScale + "set SRC \"Sheet1!$B$2\"\n" + c.cancelled +
                "call digitize_ContLen 0\nset SRC \"Sheet1!$B$4\"\n" + kPlanWall +
                "save \"book.json\"\n");
        ASSERT_EQ(4u, Values(first, "call digitize_ContLen 0").size()) << last.Out;
        EXPECT_EQ(0u, Value(first, "call digitize_ContLen 0", 2).rfind("2 ", 0))
            << "B2's run is cancelled";
        EXPECT_EQ(c.wall, Value(first, "call digitize_ContLen 0", 3)) << "the new cell B4";
        EXPECT_EQ(c.wall, "1 Length=" + QString::number(SavedCell("book.json", "Sheet1!$B$4")
                                                            .value("quantity")
                                                            .toDouble(),
                                                        'g', 15)
                                            .toStdString());

        const std::vector<std::string> next =
            Run("next.script", "open \"book.json\"\nset SRC \"Sheet1!$B$4\"\ntakeoff Ctrl+F4\n"
                               "call digitize_ContLen 0\nset SRC \"Sheet1!$B$5\"\n"
                               "set VisibleDrawingIndex 0\n" +
                                   std::string(kPlanWall));
        EXPECT_EQ((std::vector<std::string>{c.wall, c.wall}), Values(next, "call digitize_ContLen 0"))
            << "B4 opened again and a new cell B5, in a new process";
    }
}

// A 1500 x 1000 scan at 150 px/in, its width measured by B2 (1499 pixels: 79.95' at 1/8"),
// is replaced under its name by a 4000 x 2667 scan at 400 px/in of the same sheet. The next
// day's run turns it a quarter and back (Reset), which reads the page again: at the entry's
// resolution, as on its opening, so a new cell measures the width as B2 did and the entry is
// not rewritten; the process after that still tells the change.
TEST_F(HostDrawingEntryOwnerTest, APageReadAgainIsFittedToItsEntryAsOnItsOpening)
{
    WriteScan(folder.File("scan.tif"), 1500, 1000, 150);
    const char* const width = "0,500 1499,500";
    const std::string entry = "=0,150,150,1500,1000,0,";
    const std::vector<std::string> measured =
        Run("measure.script", "set SRC \"Sheet1!$B$2\"\n" + OpenScaledStatements("scan.tif", "96") +
                                  "takeoff " + width +
                                  " Enter Ctrl+F4\ncall digitize_ContLen 0\nget DrawingInfo 0\n"
                                  "save \"book.json\"\n");
    const std::string sheet = "1 Length=79.9466666666667";
    ASSERT_EQ(sheet, Value(measured, "call digitize_ContLen 0"));
    ASSERT_NE(std::string::npos, Value(measured, "get DrawingInfo 0").find(entry));

    WriteScan(folder.File("scan.tif"), 4000, 2667, 400);
    const std::vector<std::string> turned = Run(
        "turned.script", "open \"book.json\"\nset SRC \"Sheet1!$C$2\"\nset VisibleDrawingIndex 0\n"
                         "answer 1 \"Drawing Changed\"\ntakeoff \"Clockwise 90\" \"actRotReset\" " +
                             std::string(width) +
                             " Enter Ctrl+F4\ncall digitize_ContLen 0\nget DrawingInfo 0\n"
                             "save \"book2.json\"\n");
    EXPECT_EQ(sheet, Value(turned, "call digitize_ContLen 0")) << "the new cell after the reset";
    EXPECT_NE(std::string::npos, Value(turned, "get DrawingInfo 0").find(entry))
        << Value(turned, "get DrawingInfo 0");
    EXPECT_EQ(std::string::npos, last.Err.find("unused answer")) << last.Err;

    const std::vector<std::string> next =
        Run("next.script", "open \"book2.json\"\nanswer 1 \"Drawing Changed\"\n"
                           "set SRC \"Sheet1!$B$2\"\ntakeoff Ctrl+F4\ncall digitize_ContLen 0\n"
                           "set SRC \"Sheet1!$C$2\"\ntakeoff Ctrl+F4\ncall digitize_ContLen 0\n"
                           "get DrawingInfo 0\n");
    EXPECT_EQ((std::vector<std::string>{sheet, sheet}), Values(next, "call digitize_ContLen 0"));
    EXPECT_NE(std::string::npos, Value(next, "get DrawingInfo 0").find(entry));
    EXPECT_EQ(std::string::npos, last.Err.find("unused answer")) << "the change is told again";
}

// The page is turned a quarter in B2's run, chosen again in the open dialog for B3 (whose
// preview reads the page afresh, unturned) and turned back in B4's run: the entry ends as the
// page was first opened, 7344 x 9504 unturned, and the next process finds the file as its entry
// has it.
TEST_F(HostDrawingEntryOwnerTest, APageTurnedAndTurnedBackAcrossAlreadyLoadedKeepsItsSize)
{
    const std::string wall = "takeoff 864,864 3024,864 Enter Ctrl+F4\ncall digitize_ContLen 0\n";
    const std::vector<std::string> first = Run(
        "first.script",
        "set SRC \"Sheet1!$B$2\"\n" + OpenScaledStatements("plan.pdf", "96") +
            "takeoff \"Clockwise 90\" 864,864 3024,864 Enter Ctrl+F4\ncall digitize_ContLen 0\n"
            "get DrawingInfo 0\nset SRC \"Sheet1!$B$3\"\n"
            "answer 1 \"Open Drawing File\" \"plan.pdf\" 1\nanswer 1 \"Already Loaded\"\n"
            "call digitize_OpenDwgFile\n" +
            wall +
            "get DrawingInfo 0\nset SRC \"Sheet1!$B$4\"\nset VisibleDrawingIndex 0\n"
            "takeoff \"Counterclockwise 90\" 864,864 3024,864 Enter Ctrl+F4\n"
            "call digitize_ContLen 0\nget DrawingInfo 0\nsave \"book.json\"\n");
    EXPECT_EQ(std::string::npos, last.Err.find("unused answer")) << last.Err;
    EXPECT_EQ((std::vector<std::string>(3, "1 Length=20")), Values(first, "call digitize_ContLen 0"));
    const std::vector<std::string> entries = Values(first, "get DrawingInfo 0");
    ASSERT_EQ(3u, entries.size());
    EXPECT_NE(std::string::npos, entries[0].find("=0,864,864,9504,7344,-9000,")) << entries[0];
    EXPECT_NE(std::string::npos, entries[1].find("=0,864,864,9504,7344,-9000,")) << entries[1];
    EXPECT_NE(std::string::npos, entries[2].find("=0,864,864,7344,9504,0,")) << entries[2];

    const std::vector<std::string> next =
        Run("next.script", "open \"book.json\"\nset SRC \"Sheet1!$B$4\"\ntakeoff Ctrl+F4\n"
                           "call digitize_ContLen 0\nget DrawingInfo 0\n");
    EXPECT_EQ("1 Length=20", Value(next, "call digitize_ContLen 0"));
    EXPECT_NE(std::string::npos, Value(next, "get DrawingInfo 0").find("=0,864,864,7344,9504,0,"));
    EXPECT_EQ(std::string::npos, last.Err.find("Drawing Changed")) << last.Err;
}

// The zoom field of `file`'s drawing entry in a saved workbook's project text, as written.
std::string SavedEntryZoom(const QJsonObject& book, const std::string& file)
{
    for (const QString& line : book.value("project").toString().split("\r\n"))
        if (line.startsWith(QString::fromStdString(file) + ",")) {
            const QStringList fields = line.mid(line.indexOf('=') + 1).split(',');
            return fields.size() > 22 ? fields[22].toStdString() : "<short entry>";
        }
    return "<no entry for " + file + ">";
}

// A cell's takeoff text keeps its view's zoom to four figures. A workbook read in a new process
// and given a new cell on its drawing, whose run ends at once, is saved with the drawing's view
// as it was read, to the last digit: the new cell shows the drawing as its entry holds it.
TEST_F(HostDrawingEntryOwnerTest, ANewCellShowsItsDrawingAtTheZoomItsEntryHolds)
{
    WriteSheetEdgeDxf(folder.File("sheet.dxf"));
    const struct {
        const char* file;
        std::string open;
        const char* edge;
    } cases[] = {
        {"sheet.dxf",
         "answer 1 \"Open Drawing File\" \"sheet.dxf\"\ntakeoff Ctrl+F4\n"
         "answer 1 \"CAD Drawing Unit\" \"foot\"\ncall digitize_OpenDwgFile\n",
         "takeoff 0,2440 1220,2440 Enter Ctrl+F4\ncall digitize_ContLen 0\n"},
        {"plan.pdf", OpenScaledStatements("plan.pdf", "96"), kPlanWall},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::vector<std::string> day = Run(
            "day.script", "set SRC \"Sheet1!$B$2\"\n" + c.open + c.edge + "save \"book.json\"\n");
        ASSERT_EQ(0u, Value(day, "call digitize_ContLen 0").rfind("1 ", 0)) << last.Err;
        const std::string zoom = SavedEntryZoom(ReadBook("book.json"), c.file);
        ASSERT_GT(zoom.size(), 6u) << "a fitted view's zoom has more than four figures: " << zoom;

        const std::vector<std::string> next =
            Run("next.script", "open \"book.json\"\nset SRC \"Sheet1!$C$2\"\n"
                               "set VisibleDrawingIndex 0\ntakeoff Ctrl+F4\n"
                               "call digitize_ContLen 0\nsave \"again.json\"\n");
        EXPECT_EQ("1 Length=0", Value(next, "call digitize_ContLen 0")) << last.Err;
        EXPECT_EQ(zoom, SavedEntryZoom(ReadBook("again.json"), c.file));
    }
}

} // namespace
} // namespace tarn::testing_support
