// One scale per drawing, whichever path sets or shows it: a scale set on a measured cell by a
// typed factor or by measuring, a factor given without its name, a drawing shown again through
// the open dialog or by its index, a scan turned in a new cell's cancelled first run, and a
// dual-scale cell opened again after a drawing at its vertical factor. Each cell, its text and
// its drawing agree in the session, in the saved workbook and in a new process that reads it.

#include "tests/files/DrawingTestFiles.h"
#include "tests/tools/HostScriptTest.h"

#include <string>
#include <utility>
#include <vector>

namespace tarn::testing_support {
namespace {

// plan.pdf is a letter page shown at 864 pixels per inch: its wall from (864, 864) to
// (3024, 864) is 2.5" of sheet. scan.tif is 1000 x 600 pixels at 200 pixels per inch.
class HostDrawingScaleTest : public THostScriptTest {
protected:
    HostDrawingScaleTest()
    {
        WriteHostTestPlan(folder.File("plan.pdf"));
        WriteTestTiff(folder.File("scan.tif"), 1000, 600, 1);
    }

    // `statements` run by a new host process on the workbook the test saved as book.json.
    std::vector<std::string> ReadBack(const std::string& statements)
    {
        return Run("next.script", "open \"book.json\"\n" + statements);
    }

    // The stored quantity and the scale field of the cell line of `ref` in the workbook `book`.
    std::pair<double, std::string> Stored(const std::string& book, const std::string& ref) const
    {
        const QJsonObject cell = SavedCell(book, ref);
        const std::string text = cell.value("takeoff").toString().toStdString();
        const size_t line = text.find("\r\n2,");
        std::vector<std::string> fields;
        if (line != std::string::npos) {
            const std::string cellLine =
                text.substr(line + 2, text.find("\r\n", line + 2) - line - 2);
            size_t start = cellLine.find('=') + 1;
            for (size_t comma; (comma = cellLine.find(',', start)) != std::string::npos;
                 start = comma + 1)
                fields.push_back(cellLine.substr(start, comma - start));
        }
        // The cell info string's scale name is its 11th field.
        return {cell.value("quantity").toDouble(), fields.size() > 10 ? fields[10] : "<none>"};
    }
};

const char* const kWall = "takeoff 864,864 3024,864 Enter Ctrl+F4\ncall digitize_ContLen 0\n";

// A project of dual scales: B2 opens the scan at 1/4" across and 1/8" down and measures an
// inch down it, 8'.
const std::string kDualScan =
    "set DefaultHeader \"//Drawing Data//\\r\\nVersion=3\\r\\nProjectUnits=1\\r\\n"
    "DefaultUseDualScale=1\\r\\nDefaultDualScale=1\\r\\n\"\n"
    "set SRC \"Sheet1!$B$2\"\n"
    "answer 1 \"Open Drawing File\" \"scan.tif\"\n"
    "takeoff Ctrl+F4\n"
    "answer 1 \"AutoScale\"\n"
    "answer 6 \"Multiple Scales\"\n"
    "answer 1 \"Horizontal Scale\" 48\n"
    "answer 1 \"Vertical Scale\" 96\n"
    "call digitize_OpenDwgFile\n"
    "takeoff 100,100 100,300 Enter Ctrl+F4\n"
    "call digitize_ContLen 0\n";

// A measured wall given 1/16" by a typed factor and by measuring an inch of sheet as 16': the
// cell, its text and a new cell on its drawing take it, and so does the workbook read back.
TEST_F(HostDrawingScaleTest, AScaleSetOnAMeasuredCellIsTheCellsTypedOrMeasured)
{
    struct TCase {
        const char* Name;
        std::string Rescale;
    };
    const TCase cases[] = {
        {"typed", "answer 1 \"AutoScale\"\nanswer 1 \"Scale\" 192\ncall digitize_Scale\n"},
        {"measured", "answer 1 \"AutoScale\"\n" +
                         MeasuredScaleAnswers("Scale", "864,2484", "1728,2484", "16") +
                         "call digitize_Scale\n"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::vector<std::string> day =
            Run("day.script", "set SRC \"Sheet1!$B$2\"\n" + OpenScaledStatements("plan.pdf", "96") +
                                  kWall + c.Rescale +
                                  "get CellScale\n"
                                  "save \"book.json\"\n"
                                  "set SRC \"Sheet1!$C$2\"\n"
                                  "get CellScale\n"
                                  "set SRC \"Sheet1!$B$2\"\n"
                                  "takeoff Ctrl+F4\n"
                                  "call digitize_ContLen 0\n");
        EXPECT_EQ("1 Length=20", Value(day, "call digitize_ContLen 0"));
        EXPECT_EQ("1", Value(day, "call digitize_Scale", 1));
        EXPECT_EQ("\"1/16\\\"\"", Value(day, "get CellScale"));
        EXPECT_EQ("\"1/16\\\"\"", Value(day, "get CellScale", 1)) << "a new cell";
        EXPECT_EQ("1 Length=40", Value(day, "call digitize_ContLen 0", 1));
        EXPECT_EQ(std::make_pair(40.0, std::string("1/16\"")), Stored("book.json", "Sheet1!$B$2"));

        const std::vector<std::string> next = ReadBack("set SRC \"Sheet1!$B$2\"\n"
                                                       "get CellScale\n"
                                                       "takeoff Ctrl+F4\n"
                                                       "call digitize_ContLen 0\n"
                                                       "set SRC \"Sheet1!$C$2\"\n"
                                                       "get CellScale\n");
        EXPECT_EQ("\"1/16\\\"\"", Value(next, "get CellScale"));
        EXPECT_EQ("1 Length=40", Value(next, "call digitize_ContLen 0"));
        EXPECT_EQ("\"1/16\\\"\"", Value(next, "get CellScale", 1)) << "a new cell";
    }
}

// A factor given without a scale name is named as the scale dialog names a typed factor, so
// that the cell, and every new cell on its drawing, can be measured again.
TEST_F(HostDrawingScaleTest, AFactorChangedWithoutANameIsNamedAndMeasuresAgain)
{
    const std::vector<std::string> day = Run(
        "day.script", "set SRC \"Sheet1!$B$2\"\n" + OpenScaledStatements("plan.pdf", "96") + kWall +
                          "call digitize_ChangeScale 1 \"\" \"\" 192 192\n"
                          "get CellScale\n"
                          "save \"book.json\"\n"
                          "set SRC \"Sheet1!$C$2\"\n" +
                          kWall +
                          "set SRC \"Sheet1!$B$2\"\n"
                          "takeoff Ctrl+F4\n"
                          "call digitize_ContLen 0\n");
    EXPECT_EQ("40", Value(day, "call digitize_ChangeScale 1 \"\" \"\" 192 192"));
    EXPECT_EQ("\"1/16\\\"\"", Value(day, "get CellScale"));
    EXPECT_EQ("1 Length=40", Value(day, "call digitize_ContLen 0", 1)) << "a new cell";
    EXPECT_EQ("1 Length=40", Value(day, "call digitize_ContLen 0", 2));
    EXPECT_EQ(std::make_pair(40.0, std::string("1/16\"")), Stored("book.json", "Sheet1!$B$2"));

    const std::vector<std::string> next = ReadBack("set SRC \"Sheet1!$B$2\"\n"
                                                   "takeoff Ctrl+F4\n"
                                                   "call digitize_ContLen 0\n");
    EXPECT_EQ("1 Length=40", Value(next, "call digitize_ContLen 0"));
}

// On a CAD drawing a factor given without a name is named as the CAD unit dialog names it: by
// the drawing unit it makes the takeoff count in, "unknown" for none of them. The quantity is
// measured at the factor, in this process and the next.
TEST_F(HostDrawingScaleTest, ACadFactorChangedWithoutANameIsNamedByItsUnit)
{
    WriteSheetEdgeDxf(folder.File("sheet.dxf"));
    const struct {
        const char* factor;
        const char* name;
        const char* edge;
    } cases[] = {
        {"1200", "foot", "1220"},
        {"100", "inch", "101.666666666667"},
        {"600", "unknown", "610"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.factor);
        const std::string change = std::string("call digitize_ChangeScale 1 \"\" \"\" ") +
                                   c.factor + " " + c.factor;
        const std::vector<std::string> day =
            Run("day.script", "set SRC \"Sheet1!$B$2\"\n"
                              "answer 1 \"Open Drawing File\" \"sheet.dxf\"\ntakeoff Ctrl+F4\n"
                              "answer 1 \"CAD Drawing Unit\" \"inch\"\n"
                              "call digitize_OpenDwgFile\n"
                              "takeoff 0,2440 1220,2440 Enter Ctrl+F4\ncall digitize_ContLen 0\n" +
                                  change + "\nget CellScale\nsave \"book.json\"\n");
        EXPECT_EQ(c.edge, Value(day, change));
        EXPECT_EQ(std::string("\"") + c.name + "\"", Value(day, "get CellScale"));
        EXPECT_EQ(c.name, Stored("book.json", "Sheet1!$B$2").second);

        const std::vector<std::string> next =
            ReadBack("set SRC \"Sheet1!$B$2\"\ntakeoff Ctrl+F4\ncall digitize_ContLen 0\n"
                     "get CellScale\n");
        EXPECT_EQ(std::string("1 Length=") + c.edge, Value(next, "call digitize_ContLen 0"));
        EXPECT_EQ(std::string("\"") + c.name + "\"", Value(next, "get CellScale"));
    }
}

// Units no scale table knows are refused, as a factor the scale dialog refuses is, in a box
// captioned "Set Scale": the cell keeps its scale and measures as before, and so does a new cell
// on its drawing.
TEST_F(HostDrawingScaleTest, AScaleChangeInUnknownUnitsIsRefused)
{
    for (const char* units : {"0", "4", "7"}) {
        SCOPED_TRACE(units);
        const std::string change =
            "call digitize_ChangeScale " + std::string(units) + " \"1/4\\\"\" \"\" 48 48";
        const std::vector<std::string> day =
            Run("day.script", "set SRC \"Sheet1!$B$2\"\n" + OpenScaledStatements("plan.pdf", "96") +
                                  kWall + change +
                                  "\nget Units\n"
                                  "get CellScale\n"
                                  "takeoff Ctrl+F4\n"
                                  "call digitize_ContLen 0\n"
                                  "set SRC \"Sheet1!$C$2\"\n" +
                                  kWall);
        EXPECT_EQ("2", Value(day, change));
        EXPECT_NE(std::string::npos,
                  last.Err.find("unanswered: Set Scale: Units must be 1 (architectural), 2 "
                                "(metric) or 3 (engineering)."))
            << last.Err;
        EXPECT_EQ("1", Value(day, "get Units"));
        EXPECT_EQ("\"1/8\\\"\"", Value(day, "get CellScale"));
        EXPECT_EQ("1 Length=20", Value(day, "call digitize_ContLen 0", 1));
        EXPECT_EQ("1 Length=20", Value(day, "call digitize_ContLen 0", 2)) << "a new cell";
    }
}

// A drawing rescaled to 1/4" through one of its cells while another cell there stays at 1/32",
// then shown again for a new cell whose run is cancelled, through the open dialog ("Already
// Loaded") or by its index: a new cell after it measures at 1/4" either way, and so does one
// in a new process.
TEST_F(HostDrawingScaleTest, ADrawingShownAgainKeepsTheScaleItWasGivenLast)
{
    struct TCase {
        const char* Name;
        const char* Show;
    };
    const TCase cases[] = {
        {"open dialog", "answer 1 \"Open Drawing File\" \"plan.pdf\"\n"
                        "answer 1 \"Already Loaded\"\n"
                        "call digitize_OpenDwgFile\n"},
        {"index", "set VisibleDrawingIndex 0\n"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::vector<std::string> day =
            Run("day.script", "set SRC \"Sheet1!$B$2\"\n" +
                                  OpenScaledStatements("plan.pdf", "384") + kWall +
                                  "set SRC \"Sheet1!$B$3\"\n"
                                  "takeoff 864,2484 3024,2484 Enter Ctrl+F4\n"
                                  "call digitize_ContLen 0\n"
                                  "set SRC \"Sheet1!$C$2\"\n" +
                                  OpenScaledStatements("scan.tif", "96") +
                                  "takeoff 100,100 500,100 Enter Ctrl+F4\n"
                                  "call digitize_ContLen 0\n"
                                  "set SRC \"Sheet1!$B$2\"\n"
                                  "call digitize_ChangeScale 1 \"1/4\\\"\" \"\" 48 48\n"
                                  "set SRC \"Sheet1!$C$3\"\n"
                                  "set VisibleDrawingIndex 1\n"
                                  "takeoff 100,300 500,300 Enter Ctrl+F4\n"
                                  "call digitize_ContLen 0\n"
                                  "set SRC \"Sheet1!$B$4\"\n" +
                                  c.Show +
                                  "get CellScale\n"
                                  "takeoff 864,1728 Alt+F4\n"
                                  "call digitize_Count 0\n"
                                  "set SRC \"Sheet1!$B$5\"\n"
                                  "set VisibleDrawingIndex 0\n"
                                  "get CellScale\n" +
                                  kWall + "save \"book.json\"\n");
        EXPECT_EQ("1 Length=80", Value(day, "call digitize_ContLen 0"));
        EXPECT_EQ("10", Value(day, "call digitize_ChangeScale 1 \"1/4\\\"\" \"\" 48 48"));
        EXPECT_EQ("2 Count=0", Value(day, "call digitize_Count 0"));
        EXPECT_EQ("\"1/4\\\"\"", Value(day, "get CellScale"))
            << "the cell the drawing was shown for";
        EXPECT_EQ("\"1/4\\\"\"", Value(day, "get CellScale", 1)) << "the next new cell";
        EXPECT_EQ("1 Length=10", Value(day, "call digitize_ContLen 0", 4));
        EXPECT_EQ(std::make_pair(10.0, std::string("1/4\"")), Stored("book.json", "Sheet1!$B$5"));
        EXPECT_EQ(std::make_pair(80.0, std::string("1/32\"")), Stored("book.json", "Sheet1!$B$3"));

        const std::vector<std::string> next = ReadBack("set SRC \"Sheet1!$B$3\"\n"
                                                       "set SRC \"Sheet1!$B$6\"\n"
                                                       "get CellScale\n" +
                                                       std::string(kWall));
        EXPECT_EQ("\"1/4\\\"\"", Value(next, "get CellScale"));
        EXPECT_EQ("1 Length=10", Value(next, "call digitize_ContLen 0"));
    }
}

// A new cell opens a scan that holds no cell yet and scales it to 1/8"; its first run turns the
// scan a quarter and is cancelled. The page stays turned, and the cell's next run measures on
// the scan at the scan's own scale and resolution, not on the page measured before it.
TEST_F(HostDrawingScaleTest, ATurnInACancelledFirstRunLeavesTheNewCellOnItsScan)
{
    const std::vector<std::string> day = Run(
        "day.script", "set SRC \"Sheet1!$B$2\"\n" + OpenScaledStatements("plan.pdf", "48") + kWall +
                          "set SRC \"Sheet1!$C$2\"\n" + OpenScaledStatements("scan.tif", "96") +
                          "takeoff \"Clockwise 90\" Alt+F4\n"
                          "call digitize_ContLen 0\n"
                          "get VisibleDrawingIndex\n"
                          "takeoff 100,100 100,500 Enter Ctrl+F4\n"
                          "call digitize_ContLen 0\n"
                          "get CellScale\n"
                          "save \"book.json\"\n");
    EXPECT_EQ("1 Length=10", Value(day, "call digitize_ContLen 0"));
    EXPECT_EQ("2 Length=0", Value(day, "call digitize_ContLen 0", 1));
    EXPECT_EQ("1", Value(day, "get VisibleDrawingIndex"));
    EXPECT_EQ("1 Length=16", Value(day, "call digitize_ContLen 0", 2));
    EXPECT_EQ("\"1/8\\\"\"", Value(day, "get CellScale"));
    EXPECT_EQ(std::make_pair(16.0, std::string("1/8\"")), Stored("book.json", "Sheet1!$C$2"));

    const std::vector<std::string> next = ReadBack("set SRC \"Sheet1!$C$2\"\n"
                                                   "get VisibleDrawingIndex\n"
                                                   "takeoff Ctrl+F4\n"
                                                   "call digitize_ContLen 0\n");
    EXPECT_EQ("1", Value(next, "get VisibleDrawingIndex"));
    EXPECT_EQ("1 Length=16", Value(next, "call digitize_ContLen 0"));
}

// A scan at 1/4" across and 1/8" down holds B2 and B3; B2 is rescaled to 1/2"-1/2"; a page at
// 1/8" is measured; B3 is opened again. A new cell on the scan then measures at B3's two
// scales, the scales the scan was last measured by, in the session and in a new process.
TEST_F(HostDrawingScaleTest, ADualScaleCellOpenedAgainGivesItsDrawingBothItsScales)
{
    const char* const down = "takeoff 500,100 500,300 Enter Ctrl+F4\ncall digitize_ContLen 0\n";
    const std::vector<std::string> day = Run(
        "day.script", kDualScan +
                          std::string("set SRC \"Sheet1!$B$3\"\n"
                                      "takeoff 300,100 300,300 Enter Ctrl+F4\n"
                                      "call digitize_ContLen 0\n"
                                      "set SRC \"Sheet1!$B$2\"\n"
                                      "call digitize_ChangeScale 1 \"1/2\\\"\" \"1/2\\\"\" 24 24\n"
                                      "set SRC \"Sheet1!$C$2\"\n"
                                      "answer 1 \"Open Drawing File\" \"plan.pdf\"\n"
                                      "takeoff Ctrl+F4\n"
                                      "answer 1 \"AutoScale\"\n"
                                      "answer 7 \"Multiple Scales\"\n"
                                      "answer 1 \"Scale\" 96\n"
                                      "call digitize_OpenDwgFile\n"
                                      "takeoff 864,864 864,1728 Enter Ctrl+F4\n"
                                      "call digitize_ContLen 0\n"
                                      "set SRC \"Sheet1!$B$3\"\n"
                                      "takeoff Ctrl+F4\n"
                                      "call digitize_ContLen 0\n"
                                      "set SRC \"Sheet1!$B$4\"\n"
                                      "set VisibleDrawingIndex 0\n"
                                      "get CellScale\n") +
                          down + "save \"book.json\"\n");
    EXPECT_EQ("1 Length=8", Value(day, "call digitize_ContLen 0", 1)) << "B3";
    EXPECT_EQ("2", Value(day, "call digitize_ChangeScale 1 \"1/2\\\"\" \"1/2\\\"\" 24 24"));
    EXPECT_EQ("1 Length=8", Value(day, "call digitize_ContLen 0", 2)) << "the page at 1/8\"";
    EXPECT_EQ("1 Length=8", Value(day, "call digitize_ContLen 0", 3)) << "B3 opened again";
    EXPECT_EQ("\"1/4\\\"-1/8\\\"\"", Value(day, "get CellScale"));
    EXPECT_EQ("1 Length=8", Value(day, "call digitize_ContLen 0", 4)) << "a new cell";
    EXPECT_EQ(std::make_pair(2.0, std::string("1/2\"")), Stored("book.json", "Sheet1!$B$2"));
    EXPECT_EQ(std::make_pair(8.0, std::string("1/4\"")), Stored("book.json", "Sheet1!$B$4"));

    const std::vector<std::string> next = ReadBack(std::string("set SRC \"Sheet1!$B$3\"\n"
                                                               "set SRC \"Sheet1!$B$5\"\n"
                                                               "get CellScale\n") +
                                                   down);
    EXPECT_EQ("\"1/4\\\"-1/8\\\"\"", Value(next, "get CellScale"));
    EXPECT_EQ("1 Length=8", Value(next, "call digitize_ContLen 0"));
}

// A sheet at 1/32" holds B2 and B3; B2 is rescaled to 1/4". A request on B3 that is not
// accepted shows the sheet at B3's 1/32" while it runs, but leaves the sheet at 1/4": a new
// cell after it measures at 1/4", in the session and in a new process, and B3 keeps its own.
TEST_F(HostDrawingScaleTest, ARequestNotAcceptedLeavesItsDrawingAtItsScale)
{
    struct TCase {
        const char* Name;
        std::string Request;
        const char* Answer;
        // Which line of the request's statement is its own: the script measures with
        // digitize_ContLen twice and scales once before it.
        int Nth;
    };
    const TCase cases[] = {
        {"a cancelled run", "takeoff 864,1728 Alt+F4\ncall digitize_ContLen 0\n", "2 Length=0", 2},
        {"a Scale request cancelled after measuring",
         "answer 1 \"AutoScale\"\n" +
             MeasuredScaleAnswers("Scale", "864,1728", "1728,1728", "16", 2) +
             "call digitize_Scale\n",
         "2", 1},
        {"a print declined at its title block",
         "answer 2 \"Title Block Entries\"\ncall digitize_Print\n", "2", 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string& request = c.Request;
        const std::string call = request.substr(request.rfind("call "));
        const std::vector<std::string> day =
            Run("day.script", "set SRC \"Sheet1!$B$2\"\n" +
                                  OpenScaledStatements("plan.pdf", "384") + kWall +
                                  "set SRC \"Sheet1!$B$3\"\n"
                                  "takeoff 864,2484 3024,2484 Enter Ctrl+F4\n"
                                  "call digitize_ContLen 0\n"
                                  "set SRC \"Sheet1!$B$2\"\n"
                                  "call digitize_ChangeScale 1 \"1/4\\\"\" \"\" 48 48\n"
                                  "set SRC \"Sheet1!$B$3\"\n" +
                                  request +
                                  "get CellScale\n"
                                  "set SRC \"Sheet1!$B$5\"\n"
                                  "get CellScale\n" +
                                  kWall + "save \"book.json\"\n");
        EXPECT_EQ(c.Answer, Value(day, call.substr(0, call.size() - 1), c.Nth));
        EXPECT_EQ("\"1/32\\\"\"", Value(day, "get CellScale")) << "B3";
        EXPECT_EQ("\"1/4\\\"\"", Value(day, "get CellScale", 1)) << "a new cell";
        EXPECT_EQ("1 Length=10", Values(day, "call digitize_ContLen 0").back());
        EXPECT_EQ(std::make_pair(80.0, std::string("1/32\"")), Stored("book.json", "Sheet1!$B$3"));
        EXPECT_EQ(std::make_pair(10.0, std::string("1/4\"")), Stored("book.json", "Sheet1!$B$5"));

        const std::vector<std::string> next = ReadBack("set SRC \"Sheet1!$B$3\"\n"
                                                       "set SRC \"Sheet1!$B$6\"\n"
                                                       "get CellScale\n");
        EXPECT_EQ("\"1/4\\\"\"", Value(next, "get CellScale"));
    }
}

// A dual-scale cell at 1/2"-1/2" given 1" across, typed or measured on the scan, and the
// vertical scale accepted as the dialog offers it: the dialog offers the cell's own 1/2", so
// the cell is at 1"-1/2" either way and an inch down it measures 2'.
TEST_F(HostDrawingScaleTest, TheVerticalScaleDialogStartsFromTheCellsOwnScale)
{
    struct TCase {
        const char* Name;
        std::string Horizontal;
    };
    const TCase cases[] = {
        {"typed", "answer 1 \"Horizontal Scale\" 12\n"},
        // An inch of the scan (200 pixels) measured as 1'.
        {"measured", MeasuredScaleAnswers("Horizontal Scale", "100,500", "300,500", "1")},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::vector<std::string> day =
            Run("day.script",
                kDualScan +
                    std::string("call digitize_ChangeScale 1 \"1/2\\\"\" \"1/2\\\"\" 24 24\n"
                                "answer 1 \"AutoScale\"\n"
                                "answer 6 \"Multiple Scales\"\n") +
                    c.Horizontal +
                    "answer 1 \"Vertical Scale\"\n"
                    "call digitize_Scale\n"
                    "get CellScale\n"
                    "takeoff Ctrl+F4\n"
                    "call digitize_ContLen 0\n"
                    "save \"book.json\"\n");
        EXPECT_EQ("1", Value(day, "call digitize_Scale"));
        EXPECT_EQ("\"1\\\"-1/2\\\"\"", Value(day, "get CellScale"));
        EXPECT_EQ("1 Length=2", Value(day, "call digitize_ContLen 0", 1));
        EXPECT_EQ(2.0, Stored("book.json", "Sheet1!$B$2").first);
    }
}

} // namespace
} // namespace tarn::testing_support
