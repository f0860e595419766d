// The drawing data text of the multi-drawing engine: writing a cell, reading it back through
// Append and Load, and the errors of malformed texts.

#include "model/AdvDrawListN.h"

#include "Components/oem/FormatSettings.h"
#include "Components/oem/TarnNumbers.h"
#include "TestDrawList.h"
#include "model/CellInfoOS.h"
#include "model/ModelExceptions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

using namespace tarn;
using tarn::test::TestControl;

namespace {

// The cell info string of a cell of drawing `drawing`, a count unless told, at 1/8" = 1'-0".
std::string CellLine(const std::string& ref, int drawing, TTabletAction kind = taCount)
{
    TTarnCellInfoOS ci(1);
    ci.CellRef = ref;
    ci.DrawingIndex = drawing;
    ci.TabletAction = kind;
    ci.Scale = "1/8\"";
    ci.Factor = 96;
    return ci.MakeCellInfoString(4);
}

// The cell info string of an old text (version 1), which names its drawing by file name
// (field 14) and page (after field 24).
std::string OldCellLine(const std::string& ref, const std::string& fileName, int page)
{
    TTarnCellInfoOS ci(1);
    ci.CellRef = ref;
    ci.TabletAction = taCount;
    std::string cell = ci.MakeCellInfoString(4);
    std::string head = cell.substr(0, cell.find('='));
    std::string rest = cell.substr(cell.find('=') + 1);
    std::vector<std::string> fields;
    while (!rest.empty())
        fields.push_back(NextCommaToken(rest));
    std::string old = head + "=";
    for (int f = 1; f <= 24; ++f)
        old += (f == 14 ? fileName : fields[static_cast<size_t>(f - 1)]) + ",";
    return old + IntToStr(page);
}

// A point line of a drawing data text.
std::string PointLine(TDrawAction a, const std::string& x, const std::string& y)
{
    return "3," + IntToStr(a) + "," + x + "," + y + "\r\n";
}

struct Box {
    std::string Caption, Text;
    TMsgDlgType Type;
};

class DataTextTest : public ::testing::Test {
protected:
    DataTextTest()
    {
        SetTolerance(1e-12);
        e.SetPaintBox(&control);
        e.OnMessageBox = [this](const std::string& c, const std::string& t, TMsgDlgType type,
                                TMsgDlgButtons, int, TMsgDlgBtn, int& r, TObject*) {
            boxes.push_back({c, t, type});
            r = mrOk;
        };
    }

    // A cell as the host makes one: current, with its kind, scale and drawing, and points.
    void AddCell(const std::string& ref, TTabletAction kind, int units, const std::string& scale,
                 double factor, std::initializer_list<std::tuple<TDrawAction, double, double>> pts)
    {
        e.SetSRC(ref);
        TTarnCustomCellList& cells = *e.DrawingListOS().celllist();
        cells.SetDrawingIndex(e.DrawingIndex());
        cells.SetTabletAction(kind);
        cells.setScaleInfo(units, scale, factor);
        e.ApplySettings();
        for (auto [a, x, y] : pts)
            e.AddPoint(x, y, a);
    }

    // Every quantity of the current cell, as a text.
    std::string Quantities(TTarnAdvDrawListN& engine)
    {
        engine.ApplySettings();
        engine.CalcCount();
        std::string count = engine.LastCountString();
        engine.CalcSecLength();
        std::string sec = engine.digLengthString();
        engine.CalcContLength();
        std::string cont = engine.digLengthString();
        engine.CalcArea(false);
        return count + " " + sec + " " + cont + " " + engine.digAreaString();
    }

    ScopedFormatSettings pin{{'.', ','}};
    TTarnAdvDrawListN e;
    TestControl control;
    std::vector<Box> boxes;
};

// A project of two drawings and four cells.
class ProjectTest : public DataTextTest {
protected:
    ProjectTest()
    {
        e.setDrawingFileInfo("C:\\Plans\\A.pdf", 1, 200, 200, 1700, 2200);
        AddCell("Sheet1!$B$2", taArea, 1, "1/8\"", 96,
                {{daMove, 0, 0},
                 {daLine, 400, 0},
                 {daLine, 400, 400},
                 {daLine, 0, 400},
                 {daClose, 0, 0},
                 {daNegCircle1, 100, 200},
                 {daCircle2, 300, 200},
                 {daCircle3, 200, 300}});
        AddCell("Sheet1!$B$3", taCount, 1, "1/8\"", 96,
                {{daPoint, 10, 10},
                 {daPoint, 20.5, 30.25},
                 {daAnnotateStart, 50, 50},
                 {daAnnotateEnd, 0, 0},
                 {daNegPoint, 5, 5}});
        e.setDrawingFileInfo("C:\\Plans\\B.pdf", 2, 300, 300, 5100, 6600);
        AddCell("Sheet1!$C$4", taContLine, 2, "1:100", 100,
                {{daMove, 0, 0}, {daLine, 300, 0}, {daArc2, 450, 150}, {daArc3, 600, 0}});
        AddCell("Sheet2!$C$5", taSecLine, 3, "1\" = 10'", 120,
                {{daMove, 0, 0}, {daLine, 93, 0}, {daMove, 0, 0}, {daLine, 0, 186}});
        e.DrawingListOS().celllist()->setRoundingInfo(1, false);
        for (const char* ref : kRefs) {
            e.SetSRC(ref);
            texts[ref] = e.compressDrawing();
            quantities[ref] = Quantities(e);
        }
    }

    // A second engine given the project's drawings the way the host stores them.
    void LoadDrawings(TTarnAdvDrawListN& other)
    {
        other.DrawingListOS().SetPathData(e.PathData());
        for (int i = 0; i < e.DrawingListOS().Count(); ++i)
            other.DrawingListOS().LoadDrawingInfo_V3(e.DrawingListOS().getDrawingInfo(i));
    }

    static constexpr const char* kRefs[] = {"Sheet1!$B$2", "Sheet1!$B$3", "Sheet1!$C$4",
                                            "Sheet2!$C$5"};
    std::map<std::string, std::string> texts;
    std::map<std::string, std::string> quantities;
};

TEST_F(ProjectTest, TextsHoldTheCellAndItsPointsLineByLine)
{
    const std::string& text = texts["Sheet1!$B$3"];
    std::vector<std::string> lines = SplitLines(text);
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "1,=1,1/8\",96,4,OS");
    EXPECT_EQ(lines[1].substr(0, 5), "2,B3=");
    EXPECT_EQ(EntryField(lines[1].substr(2), 27), "0");
    EXPECT_EQ(lines[3], "3,2,20.500,30.250");
    EXPECT_EQ(lines[6], "3,26,5,5");
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    EXPECT_EQ(SplitLines(texts["Sheet1!$C$4"])[0], "1,=2,1:100,100,4,OS");
    EXPECT_EQ(EntryField(SplitLines(texts["Sheet1!$C$4"])[1].substr(2), 27), "1");
    // The quantities the project measures, by hand: 4 in^2 * 64 - pi * 0.25 in^2 * 64; the
    // counted and deduction points; 1 in * 2.54 + a half circle of 0.5 in * 2.54 (in metres,
    // 1:100); sections of 93 and 186 px at 300 px/in and 10 ft per in, 3.1 and 6.2 ft,
    // rounded to 3 and 6 ft.
    EXPECT_EQ(quantities["Sheet1!$B$2"].substr(quantities["Sheet1!$B$2"].rfind(' ') + 1), "205.73");
    EXPECT_EQ(quantities["Sheet1!$B$3"].substr(0, 2), "3 ");
    EXPECT_EQ(quantities["Sheet1!$C$4"].substr(0, 9), "0 2.54 6.");
    EXPECT_EQ(quantities["Sheet2!$C$5"].substr(0, 7), "0 9.00 ");
}

TEST_F(ProjectTest, AppendedTextsRebuildTheSameProject)
{
    TTarnAdvDrawListN other;
    LoadDrawings(other);
    other.ListCleared = true;
    for (const char* ref : kRefs)
        other.Append(texts[ref], TTarnCustomDrawList::CellPartOf(ref));
    other.ListCleared = false;
    EXPECT_EQ(other.DrawingData(), e.DrawingData());
    EXPECT_EQ(other.PathData(), e.PathData());
    EXPECT_EQ(other.DrawingListOS().getCellCount(0), 2);
    EXPECT_EQ(other.DrawingListOS().getCellCount(1), 2);
    for (const char* ref : kRefs) {
        SCOPED_TRACE(ref);
        other.SetSRC(ref);
        EXPECT_EQ(other.compressDrawing(), texts[ref]);
        EXPECT_EQ(Quantities(other), quantities[ref]);
    }
    // Appending a cell again replaces it: its points are not doubled.
    other.Append(texts["Sheet1!$B$3"], "B3");
    EXPECT_EQ(other.DrawingListOS().getCellCount(0), 2);
    EXPECT_EQ(other.compressDrawing(), texts["Sheet1!$B$3"]);
}

// A cell line with no point lines after it is a takeoff without points, whatever kind and
// extents it keeps: the writer wrote such texts for cells whose points were all deleted, and a
// text cut at a line boundary cannot be told from one. It reads as an empty takeoff of its
// kind, replacing the cell, without a word.
TEST_F(ProjectTest, ACellLineWithoutPointLinesReadsAsAnEmptyTakeoffOfItsKind)
{
    TTarnAdvDrawListN other;
    LoadDrawings(other);
    other.ListCleared = true;
    for (const char* ref : kRefs)
        other.Append(texts[ref], TTarnCustomDrawList::CellPartOf(ref));
    other.ListCleared = false;
    TTarnAdvDrawListN empty;
    LoadDrawings(empty);
    empty.ListCleared = true;
    for (const char* ref : kRefs) {
        SCOPED_TRACE(ref);
        const std::string cell = TTarnCustomDrawList::CellPartOf(ref);
        const std::string& text = texts[ref];
        const std::string cut = text.substr(0, text.find("\r\n3,") + 2);
        TTarnCellInfoOS stored(1);
        stored.ExtractFromString(4, SplitLines(cut)[1].substr(2));
        ASSERT_NE(stored.MaxX, -1);
        for (TTarnAdvDrawListN* engine : {&other, &empty}) {
            ASSERT_NO_THROW(engine->Append(cut, cell));
            TTarnCustomCellList& cells = *engine->DrawingListOS().celllist();
            EXPECT_EQ(cells.CellRef(), cell);
            EXPECT_EQ(cells.TabletAction(), stored.TabletAction);
            EXPECT_EQ(cells.pointlist()->Count(), 0);
        }
    }
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(other.DrawingListOS().getCellCount(0), 2);
    EXPECT_EQ(other.DrawingListOS().getCellCount(1), 2);
    EXPECT_EQ(empty.DrawingListOS().getCellCount(0), 2);
    EXPECT_EQ(empty.DrawingListOS().getCellCount(1), 2);
}

// A cell taken off with no points has a kind but no extents: its text is whole and reads as
// an empty cell.
TEST_F(DataTextTest, ACellTakenOffWithoutPointsReadsAsAnEmptyCell)
{
    e.setDrawingFileInfo("C:\\Plans\\A.pdf", 1, 200, 200, 1700, 2200);
    for (TTabletAction kind : {taNone, taCount, taContLine, taSecLine, taArea}) {
        SCOPED_TRACE(static_cast<int>(kind));
        e.Append("1,=1,1/8\",96,4,OS\r\n2," + CellLine("B5", 0, kind) + "\r\n", "B5");
        ASSERT_EQ(e.DrawingListOS().getCellCount(0), 1);
        EXPECT_EQ(e.DrawingListOS().celllist()->TabletAction(), kind);
        EXPECT_EQ(e.DrawingListOS().celllist()->pointlist()->Count(), 0);
    }
}

TEST_F(ProjectTest, LoadEmptiesTheEngineBeforeReading)
{
    ASSERT_EQ(e.DrawingListOS().Count(), 2);
    ASSERT_FALSE(e.SRC().empty());
    // An empty text only empties: drawings, cells, path table and the current cell go.
    e.Load("");
    EXPECT_EQ(e.DrawingListOS().Count(), 0);
    EXPECT_EQ(e.DrawingListOS().DrawingNo(), -1);
    EXPECT_EQ(e.PathCount(), 0);
    EXPECT_EQ(e.SRC(), "");
    EXPECT_EQ(e.compressDrawing(), "");
    EXPECT_TRUE(boxes.empty());

    // A cell text names its drawing by number, and the emptied engine holds none: the
    // missing-drawing message, again on every Load since Load empties its flag too.
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        e.Load(texts["Sheet1!$B$3"]);
        ASSERT_EQ(boxes.size(), static_cast<size_t>(run));
        EXPECT_EQ(boxes.back().Caption, "Missing Information");
        EXPECT_TRUE(boxes.back().Text.ends_with("process takeoff cell ."));
        EXPECT_EQ(e.DrawingListOS().Count(), 0);
    }

    // An old text carries its drawing's file: it is read into the emptied engine.
    e.Load("1,=1,,0,x,OS\r\n2," + OldCellLine("B7", "D:\\Old\\Site.tif", 3) + "\r\n" +
           PointLine(daPoint, "5", "5"));
    ASSERT_EQ(e.DrawingListOS().Count(), 1);
    EXPECT_EQ(e.DrawingListOS().getDrawingAndPath(0), "D:\\Old\\Site.tif");
    EXPECT_EQ(e.PathData(), "D:\\Old\\\r\n");
    EXPECT_EQ(e.DrawingListOS().getCellCount(0), 1);
    EXPECT_EQ(e.SRC(), "");
}

TEST_F(DataTextTest, WritingWithoutADrawingOrCells)
{
    EXPECT_EQ(e.compressDrawing(), "");
    e.setDrawingFileInfo("C:\\Plans\\A.pdf", 1, 200, 200, 1700, 2200);
    e.DrawingListOS().SetFactor(0.5);
    // The factor keeps its "." whatever the locale.
    ScopedFormatSettings comma({',', '.'});
    e.SetDecimalSeparator(0);
    std::vector<std::string> header = SplitLines(e.compressDrawing());
    ASSERT_EQ(header.size(), 1u);
    EXPECT_TRUE(header[0].starts_with("1,="));
    EXPECT_TRUE(header[0].ends_with(",,0.5,4,OS"));
    e.SetSRC("A1");
    std::vector<std::string> lines = SplitLines(e.compressDrawing());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].substr(0, 5), "2,A1=");
}

TEST_F(DataTextTest, AppendFilesTheCellUnderTheGivenReference)
{
    e.setDrawingFileInfo("C:\\Plans\\A.pdf", 1, 200, 200, 1700, 2200);
    const std::string text = "1,=1,,0,4,OS\r\n2," + CellLine("B5", 0) + "\r\n3,2,1,1\r\n";
    e.Append(text, "A1");
    TTarnCustomCellList& cells = *e.DrawingListOS().celllist();
    ASSERT_EQ(cells.Count(), 1);
    EXPECT_EQ(cells.Name(0), "A1");
    EXPECT_EQ(cells.pointlist()->Lines(), std::vector<std::string>{"2,1,1"});
    // Again for the same cell: replaced, not doubled.
    e.Append(text, "A1");
    EXPECT_EQ(cells.Count(), 1);
    EXPECT_EQ(cells.pointlist()->Count(), 1);
    // While the host reloads the whole list, every text adds a line.
    e.ListCleared = true;
    e.Append(text, "A1");
    EXPECT_EQ(cells.Count(), 2);
    e.ListCleared = false;
    // An empty text deletes the line named by the cell; an unknown cell changes nothing.
    e.Append("", "Z9");
    EXPECT_EQ(cells.Count(), 2);
    e.Append("", "A1");
    EXPECT_EQ(cells.Count(), 1);
}

TEST_F(DataTextTest, ShortLinesAndAKindZeroLine)
{
    e.setDrawingFileInfo("C:\\Plans\\A.pdf", 1, 200, 200, 1700, 2200);
    const std::string text = "0,Hospital|Main St|4\r\n\r\n1,=1,,0,4,OS\r\nx\r\n\r\n2," +
                             CellLine("B5", 0) + "\r\n3,2,1,1\r\n\r\nab\r\n3,2,2,2\r\n\n";
    e.Append(text, "B5");
    EXPECT_EQ(e.Job, "Hospital");
    EXPECT_EQ(e.Location, "Main St");
    EXPECT_EQ(e.Version, 4);
    EXPECT_EQ(e.DrawingListOS().celllist()->pointlist()->Lines(),
              (std::vector<std::string>{"2,1,1", "2,2,2"}));
    // An older text whose first line starts with "Scale=" is not read at all.
    e.Append("Scale=1/8\"\r\n1,=1,,0,4,OS\r\n2," + CellLine("B6", 0) + "\r\n", "B6");
    EXPECT_EQ(e.DrawingListOS().celllist()->Count(), 1);
}

TEST_F(DataTextTest, OldTextsNameTheirDrawingByFileAndPage)
{
    // A version field that is not a number selects the old reading: cell info field 14 is
    // the file name and what follows field 24 the page.
    const std::string old = OldCellLine("B7", "D:\\Old\\Site.tif", 3);
    e.Append("1,=1,,0,x,OS\r\n2," + old + "\r\n3,2,5,5\r\n", "B7");
    EXPECT_EQ(e.Version, 1);
    ASSERT_EQ(e.DrawingListOS().Count(), 1);
    EXPECT_EQ(e.DrawingListOS().getDrawingAndPath(0), "D:\\Old\\Site.tif");
    EXPECT_EQ(e.DrawingListOS().getPage(0), 3);
    EXPECT_EQ(e.DrawingListOS().getCellCount(0), 1);
    EXPECT_EQ(e.DrawingListOS().celllist()->GetDrawingIndex(), 0);
    // The same file and page again: the entry is found, not added.
    e.Append("1,=1,,0,x,OS\r\n2," + old + "\r\n", "B8");
    EXPECT_EQ(e.DrawingListOS().Count(), 1);
    EXPECT_EQ(e.DrawingListOS().getCellCount(0), 2);
}

TEST_F(DataTextTest, MisplacedLinesStopTheReadingWithTheirPosition)
{
    e.setDrawingFileInfo("C:\\Plans\\A.pdf", 1, 200, 200, 1700, 2200);
    const std::string cell = "2," + CellLine("B5", 0);
    struct {
        const char* name;
        std::string text;
        std::string message;
        int cellsRead;
    } cases[] = {
        {"second kind 0 line", "0,J|L|4\r\n0,J|L|4\r\n",
         "Invalid drawing format in cell C9 on line 2 of 2 - \"0,J|L|4\".", 0},
        {"cell before a header", cell + "\r\n",
         "Invalid drawing format in cell C9 on line 1 of 1 - \"" + cell + "\".", 0},
        {"point after a short line", "1,=1,,0,4,OS\r\n" + cell + "\r\n\r\n3,2,1,1\r\n",
         "Invalid drawing format in cell C9 on line 4 of 4 - \"3,2,1,1\".", 1},
        {"point before a cell", "1,=1,,0,4,OS\r\n3,2,1,1\r\n",
         "Invalid drawing format in cell C9 on line 2 of 2 - \"3,2,1,1\".", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        e.DrawingListOS().ClearCellLists();
        try {
            e.Append(c.text, "Sheet1!$C$9");
            ADD_FAILURE() << "no exception";
        } catch (const eDrawListException& x) {
            EXPECT_EQ(x.Message(), c.message);
        }
        // What was read before the bad line stays.
        EXPECT_EQ(e.DrawingListOS().getCellCount(0), c.cellsRead);
    }
    try {
        e.Load("1,=1,,0,4,OS\r\nxyz\r\n");
        ADD_FAILURE() << "no exception";
    } catch (const eDrawListException& x) {
        EXPECT_EQ(x.Message(), "Invalid drawing format in cell  on line 2 of 2 - \"xyz\".");
    }
}

// A point line that cannot be a point of its drawing stops the reading as a damaged line, and
// the cell is not read: a number beyond the drawing (10^9 pixels of a page, 10^15 units of a
// CAD drawing) or not finite, or fields left over after Y, as a lost line break leaves them. A
// comment's text line keeps its commas.
TEST_F(DataTextTest, PointLinesThatCannotBeAPointOfTheirDrawingAreReported)
{
    e.setDrawingFileInfo("C:\\Plans\\A.pdf", 1, 200, 200, 1700, 2200);
    e.setDrawingFileInfo("C:\\Plans\\B.dxf", 1, 200, 200, 1700, 2200);
    const struct {
        int drawing;
        const char* point;
        bool read;
    } cases[] = {
        {0, "3,1000000000,-1000000000", true},
        {0, "3,1000000001,5", false},
        {0, "3,5,1e308", false},
        {0, "3,-4180e200,5", false},
        {0, "3,1e400,5", false},
        {0, "4,4000,30003,3,4180,3180", false},
        {0, "21,0,0,Note, with, commas", true},
        // The first lines of a cell's comment, arrows and highlights carry their look.
        {0, "20,250,300,2,0", true},
        {0, "23,250,300,1,0,255,255", true},
        {0, "8,250,300,2,0,255,4", true},
        {0, "11,250,300,2,0,255,4", true},
        {0, "31,250,300,2,0,255,4", true},
        {0, "28,250,300,2,0,255,-1,0", true},
        {0, "29,400,300,", true},
        {0, "23,250,1e308,1,0,255,255", false},
        {1, "3,1000000001,-1e15", true},
        {1, "3,2e15,5", false},
        {1, "3,5,1e308", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.point);
        e.DrawingListOS().ClearCellLists();
        const std::string text = "1,=1,1/8\",96,4,OS\r\n2," + CellLine("C9", c.drawing) +
                                 "\r\n3,2,10,10\r\n3," + c.point + "\r\n";
        if (c.read) {
            ASSERT_NO_THROW(e.Append(text, "C9"));
            EXPECT_EQ(e.DrawingListOS().celllist()->pointlist()->Lines(),
                      (std::vector<std::string>{"2,10,10", c.point}));
            continue;
        }
        try {
            e.Append(text, "C9");
            ADD_FAILURE() << "no exception";
        } catch (const eDrawListException& x) {
            EXPECT_EQ(x.Message(), "Invalid drawing format in cell C9 on line 4 of 4 - \"3," +
                                       std::string(c.point) + "\".");
        }
        EXPECT_EQ(e.DrawingListOS().getCellCount(c.drawing), 0);
    }
}

TEST_F(DataTextTest, AMissingDrawingIsReportedOnceUntilTheEngineIsEmptied)
{
    const std::string text = "1,=1,,0,4,OS\r\n2," + CellLine("B5", 0) + "\r\n3,2,1,1\r\n";
    e.Append(text, "B5");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Caption, "Missing Information");
    EXPECT_EQ(boxes[0].Text, "The default cell containing drawing information appears to be "
                             "missing. Sirvella is unable to correctly process takeoff cell B5.");
    EXPECT_EQ(boxes[0].Type, mtError);
    e.Append(text, "B5");
    EXPECT_EQ(boxes.size(), 1u);
    e.Empty();
    e.Append(text, "B5");
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_EQ(e.DrawingListOS().Count(), 0);
}

TEST_F(DataTextTest, ACellOfAnUnknownDrawingIsFiledUnderTheCurrentOne)
{
    e.setDrawingFileInfo("C:\\Plans\\A.pdf", 1, 200, 200, 1700, 2200);
    e.setDrawingFileInfo("C:\\Plans\\B.pdf", 1, 200, 200, 1700, 2200);
    e.SetSRC("A1");
    ASSERT_EQ(e.DrawingIndex(), 1);
    for (int number : {7, -1}) {
        SCOPED_TRACE(number);
        const std::string ref = number < 0 ? "B6" : "B5";
        e.Append("1,=1,,0,4,OS\r\n2," + CellLine(ref, number) + "\r\n3,2,1,1\r\n", ref);
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(e.DrawingIndex(), 1);
        TTarnCustomCellList& cells = *e.DrawingListOS().celllist();
        EXPECT_EQ(cells.CellRef(), ref);
        // The cell keeps the number its text gave.
        EXPECT_EQ(cells.GetDrawingIndex(), number);
        EXPECT_EQ(cells.pointlist()->Lines(), std::vector<std::string>{"2,1,1"});
    }
    EXPECT_EQ(e.DrawingListOS().getCellCount(0), 0);
    EXPECT_EQ(e.DrawingListOS().getCellCount(1), 3);
}

TEST_F(DataTextTest, AnArcThroughAPointAtTheEndOfTheRealRangeIsMeasuredAsItsPath)
{
    // Found by fuzzing: a middle point at 1E308 made the arc's point count NaN or infinite,
    // which passed the cap on arc points and failed in the integer conversion. The reader now
    // refuses such points; the lines are put into the cells' lists directly, as the
    // calculation must hold for any point it is given.
    e.setDrawingFileInfo("C:\\Plans\\A.pdf", 1, 200, 200, 1700, 2200);
    const std::pair<const char*, const char*> middles[] = {
        {"1E308", "150"}, {"1E308", "1E308"}, {"300", "1.7E308"}};
    const auto cellWith = [this](const std::string& ref, TTabletAction kind,
                                 const std::string& points) {
        e.Append("1,=1,1/8\",96,4,OS\r\n2," + CellLine(ref, 0, kind) + "\r\n", ref);
        for (const std::string& line : SplitLines(points))
            e.CurrentList()->Add(line.substr(2));
    };
    for (auto [mx, my] : middles) {
        SCOPED_TRACE(std::string(mx) + "," + my);
        e.DrawingListOS().ClearCellLists();
        // A continuous line: a line, then the arc; an area closed by the arc.
        cellWith("C4", taContLine,
                 PointLine(daMove, "0", "0") + PointLine(daLine, "300", "0") +
                     PointLine(daArc2, mx, my) + PointLine(daArc3, "600", "0"));
        cellWith("C5", taArea,
                 PointLine(daMove, "0", "0") + PointLine(daLine, "600", "0") +
                     PointLine(daArc2, mx, my) + PointLine(daArc3, "0", "0") +
                     PointLine(daClose, "0", "0"));
        ASSERT_EQ(e.DrawingListOS().getCellCount(0), 2);

        e.SetSRC("C4");
        e.ApplySettings();
        TTarnPointList& points = *e.CurrentList();
        const RXYCoord start = e.MakeRXY(points.Get(1));
        const RXYCoord middle = e.MakeRXY(points.Get(2));
        const RXYCoord end = e.MakeRXY(points.Get(3));
        int count = 0;
        double a1 = 0, a3 = 0, sweep = 0;
        EXPECT_EQ(e.ArcSetupCountPoint(count, a1, a3, sweep, start, middle, end).Rad, -1);
        ASSERT_NO_THROW(e.CalcContLength());
        // The line, then the path the user clicked, as for three points on a line (the
        // chords may leave the range of a double).
        EXPECT_THAT(e.digLength(),
                    testing::NanSensitiveDoubleEq(e.DualDistance(e.MakeRXY(points.Get(0)), start) +
                                                  e.DualDistance(start, middle) +
                                                  e.DualDistance(middle, end)));
        // In a polygon such an arc is a straight edge to its end point.
        std::vector<RXYCoord> polygon;
        e.AddArcPoints(polygon, start, middle, end);
        ASSERT_EQ(polygon.size(), 1u);
        EXPECT_EQ(polygon[0].X, end.X);

        e.SetSRC("C5");
        ASSERT_NO_THROW(Quantities(e));
    }
}

} // namespace
