// takeoff-host --script end to end: the quantity a request answers and the workbook keeps is
// the quantity of the points the cell holds, in the scale of the cell's own drawing, whatever
// ran before it in the process; a takeoff text that does not read back as written is reported
// and never read as other numbers.

#include "tests/platform/cad/DxfTestFile.h"
#include "tests/tools/HostScriptTest.h"
#include "tools/host/HostValues.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <filesystem>
#include <fstream>
#include <map>

namespace tarn::testing_support {
namespace {

// The statements that open plan.pdf (the room drawn at 1/8" from (864, 864) to (3024, 2484) at
// 864 pixels per inch) on cell B2 and give it the scale `factor`.
std::string OpenPlan(int factor)
{
    return "set SRC \"Sheet1!$B$2\"\n" + OpenScaledStatements("plan.pdf", std::to_string(factor));
}

// The statements that open sheet.dxf (a 1220 x 2440 sheet drawn in millimetres) with the
// drawing unit `unit` as the CAD unit dialog shows it: a listed name, or the factor in feet per
// drawing unit.
std::string OpenSheet(const std::string& unit)
{
    return "answer 1 \"Open Drawing File\" \"sheet.dxf\"\n"
           "takeoff Ctrl+F4\n"
           "answer 1 \"CAD Drawing Unit\" \"" +
           unit +
           "\"\n"
           "call digitize_OpenDwgFile\n";
}

// A millimetre in feet, the unit the dialog shows a factor in.
const char* const kMillimetreInFeet = "0.00328084";

// The room of plan.pdf taken off as an area in B2 at 1/4", then sheet.dxf opened after it.
std::string RoomThenSheet()
{
    return OpenPlan(48) +
           "takeoff 864,864 3024,864 3024,2484 864,2484 Enter Ctrl+F4\n"
           "call digitize_Area 0\n" +
           OpenSheet(kMillimetreInFeet);
}

class HostScriptQuantityTest : public THostScriptTest {
protected:
    HostScriptQuantityTest()
    {
        WriteHostTestPlan(folder.File("plan.pdf"));
        test::TDxfTestFile sheet;
        sheet.Begin("HEADER").G(9, "$INSUNITS").G(70, 4).End().Begin("ENTITIES");
        const double corners[][2] = {{0, 0}, {1220, 0}, {1220, 2440}, {0, 2440}};
        for (int i = 0; i < 4; ++i) {
            const auto& a = corners[i];
            const auto& b = corners[(i + 1) % 4];
            sheet.Line("SHEET", a[0], a[1], b[0], b[1]);
        }
        std::ofstream(folder.File("sheet.dxf")) << sheet.End().Eof().Ascii();
    }

    // Writes `book` as `name` with the takeoff texts of the cells in `takeoffs` replaced, as a
    // person editing the workbook's cells would.
    void WriteEditedBook(const std::string& name, QJsonObject book,
                         const std::map<std::string, QString>& takeoffs)
    {
        QJsonArray cells = book.value("cells").toArray();
        for (qsizetype i = 0; i < cells.size(); ++i) {
            QJsonObject cell = cells[i].toObject();
            const auto edited = takeoffs.find(cell.value("ref").toString().toStdString());
            if (edited == takeoffs.end())
                continue;
            cell.insert("takeoff", edited->second);
            cells[i] = cell;
        }
        book.insert("cells", cells);
        QFile out(QString::fromStdString(folder.File(name)));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(QJsonDocument(book).toJson());
    }
};

// A length read back from the workbook is measured from its points on the first request of
// the new process, before anything else has drawn them.
TEST_F(HostScriptQuantityTest, ReopenedLengthIsAcceptedUnchangedByTheFirstRequest)
{
    struct TCase {
        const char* Member;
        const char* Open;
        const char* Points;
    };
    const std::string plan = OpenPlan(96);
    const std::string sheet = OpenSheet(kMillimetreInFeet);
    const TCase cases[] = {
        {"digitize_ContLen", plan.c_str(), "864,864 3024,864 3024,2484"},
        {"digitize_SecLen", plan.c_str(), "864,864 3024,864 864,2484 3024,2484"},
        {"digitize_ContLen", sheet.c_str(), "0,0 1220,0 1220,2440"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Member) + " after " + c.Open);
        const std::string request = "call " + std::string(c.Member) + " 0";
        const std::vector<std::string> first =
            Run("measure.script", std::string(c.Open) + "set SRC \"Sheet1!$B$2\"\ntakeoff " +
                                      c.Points + " Ctrl+F4\n" + request + "\nsave \"book.json\"\n");
        const std::string measured = Value(first, request);
        ASSERT_EQ(0u, measured.rfind("1 Length=", 0)) << measured;
        ASSERT_NE("1 Length=0", measured);

        const std::vector<std::string> again =
            Run("reopen.script", "open \"book.json\"\n"
                                 "set SRC \"Sheet1!$B$2\"\n"
                                 "takeoff Ctrl+F4\n" +
                                     request + "\nsave \"again.json\"\n");
        EXPECT_EQ(measured, Value(again, request));
        EXPECT_EQ(SavedCell("book.json", "Sheet1!$B$2").value("quantity").toDouble(),
                  SavedCell("again.json", "Sheet1!$B$2").value("quantity").toDouble());
    }
}

// OK on an empty cell measures nothing, whatever the cell before it measured.
TEST_F(HostScriptQuantityTest, EmptyLengthTakeoffAnswersZeroAfterAMeasuredCell)
{
    // Each empty cell follows a cell just measured, so neither request can lean on the other.
    std::string script = OpenPlan(96);
    const char* const members[] = {"digitize_SecLen", "digitize_ContLen"};
    for (const char* member : members) {
        const std::string row = std::string(member).substr(9);
        script += "set SRC \"Sheet1!$B$" + row +
                  "\"\ntakeoff 864,864 1728,864 Ctrl+F4\ncall digitize_SecLen 0\n"
                  "set SRC \"Sheet1!$C$" +
                  row + "\"\ntakeoff Ctrl+F4\ncall " + member + " 0\n";
    }
    const std::vector<std::string> lines = Run("empty.script", script);
    EXPECT_EQ("1 Length=8", Value(lines, "call digitize_SecLen 0"));
    EXPECT_EQ("1 Length=0", Value(lines, "call digitize_SecLen 0", 1));
    EXPECT_EQ("1 Length=8", Value(lines, "call digitize_SecLen 0", 2));
    EXPECT_EQ("1 Length=0", Value(lines, "call digitize_ContLen 0"));
}

// The drawing just opened is the one a new cell is measured on, with its own scale, while the
// cell that was current keeps its takeoff on the first drawing.
TEST_F(HostScriptQuantityTest, NewCellAfterOpeningASecondDrawingIsMeasuredOnIt)
{
    const std::vector<std::string> lines =
        Run("second.script", RoomThenSheet() + "set SRC \"Sheet1!$B$3\"\n"
                                               "get AbsoluteDrawingIndex\n"
                                               "get VisibleDrawingIndex\n"
                                               "get CellScale\n"
                                               "takeoff 0,0 1220,0 1220,2440 0,2440 Enter Ctrl+F4\n"
                                               "call digitize_Area 0\n"
                                               "set SRC \"Sheet1!$B$2\"\n"
                                               "get VisibleDrawingIndex\n"
                                               "get CellScale\n");
    EXPECT_EQ("1 Area=75", Value(lines, "call digitize_Area 0"));
    EXPECT_EQ("1", Value(lines, "get AbsoluteDrawingIndex"));
    EXPECT_EQ("1", Value(lines, "get VisibleDrawingIndex"));
    // A millimetre names no unit of a drawing measured in feet.
    EXPECT_EQ("\"unknown\"", Value(lines, "get CellScale"));
    const std::string area = Value(lines, "call digitize_Area 0", 1);
    ASSERT_EQ(0u, area.rfind("1 Area=", 0)) << area;
    EXPECT_NEAR(32.04, std::stod(area.substr(7)), 0.005);
    EXPECT_EQ("0", Value(lines, "get VisibleDrawingIndex", 1));
    EXPECT_EQ("\"1/4\\\"\"", Value(lines, "get CellScale", 1));
}

// The CAD unit dialog takes what it shows: a unit by the name it lists, or a factor in feet per
// drawing unit; anything else ends it with Cancel and says why. The sheet's area follows the
// unit.
TEST_F(HostScriptQuantityTest, CadUnitAnsweredAsTheDialogShowsItGivesTheArea)
{
    const struct {
        const char* unit;
        double area;
        const char* scale;
    } cases[] = {
        {kMillimetreInFeet, 32.04, "\"unknown\""},
        {"foot", 2976800, "\"foot\""},
        {"Inch", 2976800.0 / 144, "\"inch\""},
        {"1", 2976800, "\"foot\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit);
        const std::vector<std::string> lines =
            Run("unit.script", "set SRC \"Sheet1!$B$2\"\n" + OpenSheet(c.unit) +
                                   "takeoff 0,0 1220,0 1220,2440 0,2440 Enter Ctrl+F4\n"
                                   "call digitize_Area 0\n"
                                   "get CellScale\n");
        EXPECT_EQ("true", Value(lines, "call digitize_OpenDwgFile"));
        const std::string area = Value(lines, "call digitize_Area 0");
        ASSERT_EQ(0u, area.rfind("1 Area=", 0)) << area;
        EXPECT_NEAR(c.area, std::stod(area.substr(7)), 0.005);
        EXPECT_EQ(c.scale, Value(lines, "get CellScale"));
        EXPECT_EQ(std::string::npos, last.Err.find("unused answer")) << last.Err;
    }

    const std::vector<std::string> lines =
        Run("meter.script", "set SRC \"Sheet1!$B$2\"\n" + OpenSheet("meter"));
    EXPECT_NE(std::string::npos,
              last.Err.find("takeoff-host: CAD Drawing Unit: meter is neither a unit the dialog "
                            "lists (inch, foot, unknown) nor a factor above 0"))
        << last.Err;
}

// A drawing the host chooses after the open outranks the drawing just opened.
TEST_F(HostScriptQuantityTest, DrawingChosenAfterAnOpenTakesTheNextNewCell)
{
    const std::vector<std::string> lines =
        Run("chosen.script", RoomThenSheet() + "call digitize_SelectDrawing 1\n"
                                               "set SRC \"Sheet1!$B$3\"\n"
                                               "get AbsoluteDrawingIndex\n"
                                               "get CellScale\n");
    EXPECT_EQ("true Drawing=0", Value(lines, "call digitize_SelectDrawing 1"));
    EXPECT_EQ("0", Value(lines, "get AbsoluteDrawingIndex"));
    EXPECT_EQ("\"1/4\\\"\"", Value(lines, "get CellScale"));
}

// A factor entered in the scale dialog takes the name of its scale, or "Nonstandard", in the
// cell and in its takeoff text.
TEST_F(HostScriptQuantityTest, EnteredFactorNamesItsOwnScale)
{
    const std::pair<int, std::string> cases[] = {{48, "1/4\\\""}, {250, "Nonstandard"}};
    for (const auto& [factor, name] : cases) {
        SCOPED_TRACE(factor);
        // The plan starts at 1/8" (96); the factor is entered over it.
        const std::vector<std::string> lines =
            Run("factor.script", OpenPlan(96) +
                                     "answer 1 \"AutoScale\"\n"
                                     "answer 1 \"Scale\" " +
                                     std::to_string(factor) +
                                     "\n"
                                     "call digitize_Scale\n"
                                     "get CellScale\n"
                                     "takeoff 864,864 3024,864 Ctrl+F4\n"
                                     "call digitize_SecLen 0\n"
                                     "get DrawingData\n");
        EXPECT_EQ("\"" + name + "\"", Value(lines, "get CellScale"));
        const std::string data = Value(lines, "get DrawingData");
        EXPECT_NE(std::string::npos,
                  data.find("1," + name + "," + std::to_string(factor) + ",4,OS"))
            << data;
        EXPECT_EQ(std::string::npos, data.find("1/8\\\"," + std::to_string(factor))) << data;
    }
}

// A takeoff text changed by hand so that a number no longer reads as a whole, or so that a
// point line holds no point of the page (a number beyond it or not finite, fields left over by
// a lost line break), is reported with its cell and line; the cell is not read, and the
// workbook keeps the text.
TEST_F(HostScriptQuantityTest, HandEditedTakeoffTextIsReportedAndNotReadAsOtherNumbers)
{
    Run("area.script", OpenPlan(96) + "takeoff 864,864 3024,864 3024,2484 864,2484 Enter "
                                      "Ctrl+F4\n"
                                      "call digitize_Area 0\n"
                                      "save \"book.json\"\n");
    const QJsonObject book = ReadBook("book.json");
    const QString text = book.value("cells").toArray()[0].toObject().value("takeoff").toString();
    const QString line = "\r\n3,3,3024,864\r\n";
    const qsizetype at = text.indexOf(line);
    ASSERT_GE(at, 0) << text.toStdString();
    const QString next = text.mid(at + line.size()).section("\r\n", 0, 0);
    const auto replaced = [&](const QString& by) { return QString(text).replace(line, by); };

    // The reader counts the lines after the "//Drawing Data//" line.
    struct TCase {
        QString Takeoff;
        std::string Error;
    };
    const TCase cases[] = {
        {replaced("\r\n3,3,3O24,864\r\n"),
         "Invalid drawing format in cell B2 on line 4 of 7 - \"3,3,3O24,864\"."},
        {text.left(at + 8), "Invalid drawing format in cell B2 on line 4 of 4 - \"3,3,30\"."},
        {replaced("\r\n3,3,1e308,864\r\n"),
         "Invalid drawing format in cell B2 on line 4 of 7 - \"3,3,1e308,864\"."},
        {replaced("\r\n3,3,-4180e200,864\r\n"),
         "Invalid drawing format in cell B2 on line 4 of 7 - \"3,3,-4180e200,864\"."},
        {replaced("\r\n3,3,3024,864"), "Invalid drawing format in cell B2 on line 4 of 6 - "
                                       "\"3,3,3024,864" +
                                           next.toStdString() + "\"."},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Error);
        WriteEditedBook("edited.json", book, {{"Sheet1!$B$2", c.Takeoff}});
        const std::vector<std::string> lines = Run("edited.script", "open \"edited.json\"\n"
                                                                    "set SRC \"Sheet1!$B$2\"\n"
                                                                    "get CellType\n"
                                                                    "get DrawingData\n"
                                                                    "save \"kept.json\"\n");
        EXPECT_NE(std::string::npos, last.Err.find(c.Error)) << last.Err;
        EXPECT_EQ("\"None\"", Value(lines, "get CellType"));
        EXPECT_EQ(std::string::npos, Value(lines, "get DrawingData").find("\\r\\n3,"));
        EXPECT_EQ(c.Takeoff, SavedCell("kept.json", "Sheet1!$B$2").value("takeoff").toString());
    }
}

// A takeoff text whose cell line has no point lines after it is an empty takeoff of its kind:
// the text an earlier build wrote for a cell whose points were all deleted (kind and extents
// kept), which a text cut at a line boundary cannot be told from. It opens without a word, and
// the workbook keeps it until the cell is measured again.
TEST_F(HostScriptQuantityTest, ATakeoffTextWithoutPointLinesOpensAsAnEmptyTakeoffOfItsKind)
{
    Run("cells.script", OpenPlan(96) + "takeoff 864,864 3024,864 3024,2484 864,2484 Enter "
                                       "Ctrl+F4\n"
                                       "call digitize_Area 0\n"
                                       "set SRC \"Sheet1!$C$2\"\n"
                                       "takeoff Ctrl+F4\n"
                                       "call digitize_Area 0\n"
                                       "save \"book.json\"\n");
    const QJsonObject book = ReadBook("book.json");
    const QJsonArray stored = book.value("cells").toArray();
    ASSERT_EQ(2, stored.size());
    const QString text = stored[0].toObject().value("takeoff").toString();
    const qsizetype points = text.indexOf("\r\n3,");
    ASSERT_GT(points, 0) << text.toStdString();
    ASSERT_FALSE(stored[1].toObject().value("takeoff").toString().contains("\r\n3,"));

    for (const QString& cut : {text.left(points + 2), text.left(points)}) {
        SCOPED_TRACE(cut.toStdString());
        WriteEditedBook("cut.json", book, {{"Sheet1!$B$2", cut}});
        const std::vector<std::string> lines = Run("cut.script", "open \"cut.json\"\n"
                                                                 "set SRC \"Sheet1!$B$2\"\n"
                                                                 "get CellType\n"
                                                                 "set SRC \"Sheet1!$C$2\"\n"
                                                                 "takeoff Ctrl+F4\n"
                                                                 "call digitize_Area 0\n"
                                                                 "save \"kept.json\"\n");
        EXPECT_EQ(std::string::npos, last.Err.find("Invalid drawing format")) << last.Err;
        EXPECT_EQ("\"Area\"", Value(lines, "get CellType"));
        EXPECT_EQ("1 Area=0", Value(lines, "call digitize_Area 0"));
        EXPECT_EQ(cut, SavedCell("kept.json", "Sheet1!$B$2").value("takeoff").toString());
    }
}

// A takeoff or a scale on a cell whose stored text was reported when the workbook was opened
// is refused without a window, whatever the statement would have done: the workbook keeps the
// cell's text and quantity. Opened again whole, the cell is measured as before. The cell read
// first (B4) puts the plan under the cells that no drawing holds.
TEST_F(HostScriptQuantityTest, ATakeoffOnACellWhoseTextWasNotReadIsRefusedAndTheTextKept)
{
    Run("cells.script", OpenPlan(96) + "takeoff 864,864 3024,864 3024,2484 864,2484 Enter "
                                       "Ctrl+F4\n"
                                       "call digitize_Area 0\n"
                                       "set SRC \"Sheet1!$B$3\"\n"
                                       "takeoff 864,864 1728,864 2592,864 Ctrl+F4\n"
                                       "call digitize_Count 0\n"
                                       "set SRC \"Sheet1!$B$4\"\n"
                                       "takeoff 864,864 Ctrl+F4\n"
                                       "call digitize_Count 0\n"
                                       "set SRC \"Sheet1!$B$5\"\n"
                                       "takeoff 864,864 1728,864 Ctrl+F4\n"
                                       "call digitize_Count 0\n"
                                       "save \"book.json\"\n");
    const QJsonObject book = ReadBook("book.json");
    const struct {
        std::string Ref;
        QString Line;
        QString Damaged;
        std::string Queued;
        std::string Request;
        std::string Answer;
    } cells[] = {
        {"Sheet1!$B$2", "\r\n3,3,3024,864\r\n", "\r\n3,3,3O24,864\r\n", "takeoff Ctrl+F4",
         "call digitize_Area 0", "2 Area=0"},
        {"Sheet1!$B$3", "\r\n3,2,1728,864\r\n", "\r\n3,2,1728,8b4\r\n", "takeoff Ctrl+F4",
         "call digitize_Count 0", "2 Count=0"},
        {"Sheet1!$B$5", "\r\n3,2,1728,864\r\n", "\r\n3,2,1728,8b4\r\n",
         "answer 1 \"AutoScale\"\nanswer 1 \"Scale\" 192", "call digitize_Scale", "3"},
    };
    std::map<std::string, QString> damaged;
    std::string script = "open \"edited.json\"\nset SRC \"Sheet1!$B$4\"\nget CellType\n";
    for (const auto& c : cells) {
        const QString text = SavedCell("book.json", c.Ref).value("takeoff").toString();
        ASSERT_TRUE(text.contains(c.Line)) << text.toStdString();
        damaged[c.Ref] = QString(text).replace(c.Line, c.Damaged);
        script += "set SRC \"" + c.Ref + "\"\n" + c.Queued + "\n" + c.Request + "\n";
    }
    WriteEditedBook("edited.json", book, damaged);

    const std::vector<std::string> lines = Run("refused.script", script + "save \"kept.json\"\n");
    for (const auto& c : cells) {
        SCOPED_TRACE(c.Ref);
        EXPECT_EQ(c.Answer, Value(lines, c.Request));
        const std::string cellPart = c.Ref.substr(8, 1) + c.Ref.substr(10);
        EXPECT_NE(std::string::npos,
                  last.Err.find("unanswered: Invalid Cell: The takeoff stored in cell " + cellPart +
                                " could not be read. It is kept as it is"))
            << last.Err;
        const QJsonObject kept = SavedCell("kept.json", c.Ref);
        EXPECT_EQ(damaged[c.Ref], kept.value("takeoff").toString());
        EXPECT_EQ(SavedCell("book.json", c.Ref).value("quantity").toDouble(),
                  kept.value("quantity").toDouble());
    }

    const std::vector<std::string> whole =
        Run("whole.script",
            "open \"book.json\"\nset SRC \"Sheet1!$B$2\"\ntakeoff Ctrl+F4\ncall digitize_Area 0\n");
    EXPECT_EQ("1 Area=300", Value(whole, "call digitize_Area 0"));
}

// A takeoff whose points were all deleted with Backspace before OK is stored as the same
// takeoff taken off without points, and the workbook opens again without a word with the
// cell empty.
TEST_F(HostScriptQuantityTest, ATakeoffWhosePointsWereAllDeletedOpensAgainAsAnEmptyCell)
{
    struct TCase {
        const char* Row;
        const char* Member;
        const char* Keys;
        const char* CellType;
        const char* Quantity;
    };
    const TCase cases[] = {
        {"2", "digitize_Area", "864,864 3024,864 3024,2484 Backspace Backspace Backspace",
         "\"Area\"", "1 Area=0"},
        {"3", "digitize_Count", "864,864 3024,864 Backspace Backspace", "\"Count\"", "1 Count=0"},
    };
    std::string script = OpenPlan(96);
    for (const TCase& c : cases)
        script += std::string("set SRC \"Sheet1!$C$") + c.Row + "\"\ntakeoff " + c.Keys +
                  " Ctrl+F4\ncall " + c.Member + " 0\nset SRC \"Sheet1!$D$" + c.Row +
                  "\"\ntakeoff Ctrl+F4\ncall " + c.Member + " 0\n";
    Run("emptied.script", script + "save \"book.json\"\n");

    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Member);
        const std::string row = c.Row;
        const QString emptied =
            SavedCell("book.json", "Sheet1!$C$" + row).value("takeoff").toString();
        QString fresh = SavedCell("book.json", "Sheet1!$D$" + row).value("takeoff").toString();
        fresh.replace(QString::fromStdString("\r\n2,D" + row + "="),
                      QString::fromStdString("\r\n2,C" + row + "="));
        EXPECT_EQ(fresh.toStdString(), emptied.toStdString());

        const std::string request = "call " + std::string(c.Member) + " 0";
        const std::vector<std::string> lines =
            Run("reopen.script", "open \"book.json\"\nset SRC \"Sheet1!$C$" + row +
                                     "\"\nget CellType\ntakeoff Ctrl+F4\n" + request + "\n");
        EXPECT_EQ(std::string::npos, last.Err.find("Invalid drawing format")) << last.Err;
        EXPECT_EQ(c.CellType, Value(lines, "get CellType"));
        EXPECT_EQ(c.Quantity, Value(lines, request));
    }
}

// The host's change of a cell's scale: `digitize_ChangeScale` to 1/8" (96) with `factor`.
std::string ChangeScaleTo(const std::string& factor)
{
    return "call digitize_ChangeScale 1 \"1/8\\\"\" \"\" " + factor + " " + factor;
}

// A changed scale is the cell's scale from then on: its readings, its takeoff text and the next
// run of the cell take it, and the run does not write the old one back.
TEST_F(HostScriptQuantityTest, AChangedScaleIsTheCellsScaleForEveryLaterReadingAndRun)
{
    // 2160 pixels at 864 per inch: 2.5", 80' at 1/32" and 20' at 1/8".
    const std::string change = ChangeScaleTo("96");
    const std::vector<std::string> lines =
        Run("change.script", OpenPlan(384) + "takeoff 864,864 3024,864 Ctrl+F4\n"
                                             "call digitize_ContLen 0\n" +
                                 change +
                                 "\n"
                                 "get CellScale\n"
                                 "takeoff Ctrl+F4\n"
                                 "call digitize_ContLen 0\n"
                                 "get DrawingData\n"
                                 "set SRC \"Sheet1!$C$2\"\n"
                                 "set SRC \"Sheet1!$B$2\"\n"
                                 "get CellScale\n"
                                 "save \"book.json\"\n");
    EXPECT_EQ("1 Length=80", Value(lines, "call digitize_ContLen 0"));
    EXPECT_EQ("20", Value(lines, change));
    EXPECT_EQ("\"1/8\\\"\"", Value(lines, "get CellScale"));
    EXPECT_EQ("1 Length=20", Value(lines, "call digitize_ContLen 0", 1));
    const std::string data = Value(lines, "get DrawingData");
    EXPECT_NE(std::string::npos, data.find("\\r\\n1,=1,1/8\\\",96,4,OS\\r\\n")) << data;
    EXPECT_EQ("\"1/8\\\"\"", Value(lines, "get CellScale", 1));
    EXPECT_EQ(20, SavedCell("book.json", "Sheet1!$B$2").value("quantity").toDouble());
}

// A scale changed on a cell that lies on another drawing than the one shown last works on that
// cell where it lies, with its own kind, in the session that measured it and straight after
// the workbook is opened again.
TEST_F(HostScriptQuantityTest, AChangedScaleOfACellOnAnotherDrawingMeasuresThatCell)
{
    const std::string change = ChangeScaleTo("96");
    const std::string check = "set SRC \"Sheet1!$B$2\"\n" + change + "\nget CellType\nget CellScale\n";
    const std::vector<std::string> first =
        Run("other.script", OpenPlan(384) + "takeoff 864,864 3024,864 Ctrl+F4\n"
                                            "call digitize_ContLen 0\n" +
                                OpenSheet(kMillimetreInFeet) +
                                "set SRC \"Sheet1!$C$2\"\n"
                                "takeoff 0,0 1220,0 Ctrl+F4\n"
                                "call digitize_ContLen 0\n"
                                "get AbsoluteDrawingIndex\n"
                                "save \"book.json\"\n" +
                                check + "get DrawingData\n");
    ASSERT_EQ("1", Value(first, "get AbsoluteDrawingIndex"));
    const std::vector<std::string> reopened = Run("reopen.script", "open \"book.json\"\n" + check);
    for (const std::vector<std::string>* lines : {&first, &reopened}) {
        SCOPED_TRACE(lines == &first ? "measured" : "reopened");
        EXPECT_EQ("20", Value(*lines, change));
        EXPECT_EQ("\"Cont. Ln.\"", Value(*lines, "get CellType"));
        EXPECT_EQ("\"1/8\\\"\"", Value(*lines, "get CellScale"));
    }
    const std::string data = Value(first, "get DrawingData");
    EXPECT_NE(std::string::npos, data.find("\\r\\n2,B2=")) << data;
    EXPECT_NE(std::string::npos, data.find("\\r\\n3,3,3024,864\\r\\n")) << data;
}

// A factor that is no scale (not above 0, or beyond any drawing's scale) is refused with the
// scale run's warning, and the cell keeps its scale and its takeoff text.
TEST_F(HostScriptQuantityTest, AChangedScaleWithAFactorThatIsNoScaleIsRefused)
{
    for (const char* factor : {"-1", "0", "1e308"}) {
        SCOPED_TRACE(factor);
        const std::string change = ChangeScaleTo(factor);
        const std::vector<std::string> lines =
            Run("refused.script", OpenPlan(384) + "takeoff 864,864 3024,864 Ctrl+F4\n"
                                                 "call digitize_ContLen 0\n"
                                                 "get DrawingData\n" +
                                      change + "\nget CellScale\nget DrawingData\n");
        EXPECT_EQ("2", Value(lines, change));
        EXPECT_NE(std::string::npos, last.Err.find("unanswered: Set Scale: Number can only contain "
                                                   "digits and decimal."))
            << last.Err;
        EXPECT_EQ("\"1/32\\\"\"", Value(lines, "get CellScale"));
        EXPECT_EQ(Value(lines, "get DrawingData"), Value(lines, "get DrawingData", 1));
    }
}

// The horizontal resolution a drawing entry gives: the second field after its "=".
double EntryResolution(const std::string& info)
{
    const size_t equals = info.find('=');
    const size_t second = info.find(',', equals + 1);
    return std::stod(info.substr(second + 1, info.find(',', second + 1) - second - 1));
}

// The cells of a day on page 2 of a real drawing set, each changed by a request after it was
// measured: a length rescaled from 1/4" to 1/8", an area whose Scale request gave 1/8", a
// count restyled. The saved workbook holds each cell's quantity at its new scale and the text
// the control gave after the request; read back in a new process, each cell keeps its scale and
// style and an accept unchanged answers the stored quantity.
TEST_F(HostScriptQuantityTest, ACellChangedByARequestIsStoredAsTheControlHoldsIt)
{
    const std::string fixtures = TARN_FIXTURES_DIR;
    if (fixtures.empty() || !std::filesystem::is_directory(fixtures))
        GTEST_SKIP() << "../shared/fixtures is absent";
    const std::string sheet = fixtures + "/pdf/od_lake_kegonsa_progress_11x17_12p_rot90.pdf";
    const std::string change = ChangeScaleTo("96");
    const std::vector<std::string> day =
        Run("day.script", "set SRC \"Sheet1!$B$2\"\n" + OpenScaledStatements(sheet, "48", "2") +
                              "get DrawingInfo 0\n"
                              "takeoff 1000,1000 1675,1000 Ctrl+F4\n"
                              "call digitize_ContLen 0\n"
                              "set SRC \"Sheet1!$C$2\"\n"
                              "takeoff 1000,2000 1300,2000 1300,2300 1000,2300 Enter Ctrl+F4\n"
                              "call digitize_Area 0\n"
                              "set SRC \"Sheet1!$D$2\"\n"
                              "takeoff 1000,3000 1100,3000 1200,3000 Ctrl+F4\n"
                              "call digitize_Count 0\n"
                              "set SRC \"Sheet1!$B$2\"\n" +
                              change +
                              "\n"
                              "get DrawingData\n"
                              "set SRC \"Sheet1!$C$2\"\n"
                              "answer 1 \"AutoScale\"\n"
                              "answer 1 \"Scale\" 96\n"
                              "call digitize_Scale\n"
                              "get DrawingData\n"
                              "set SRC \"Sheet1!$D$2\"\n"
                              "call digitize_ChangeStyle 3\n"
                              "get DrawingData\n"
                              "save \"day.json\"\n");
    const std::string entry = Value(day, "get DrawingInfo 0");
    ASSERT_NE(std::string::npos, entry.find('=')) << entry;
    const double resolution = EntryResolution(entry);
    ASSERT_GT(resolution, 0) << entry;
    // The sheet's true values: feet per pixel is the factor / 12 / the resolution.
    const double foot = 8 / resolution;
    const double length = 675 * foot;
    const double area = 300 * foot * 300 * foot;
    const auto measured = [&](const std::string& statement) {
        const std::string result = Value(day, statement);
        EXPECT_EQ(0u, result.rfind("1 ", 0)) << result;
        return std::stod(result.substr(result.find('=') + 1));
    };
    EXPECT_NEAR(length / 2, measured("call digitize_ContLen 0"), 0.005);
    EXPECT_NEAR(area / 4, measured("call digitize_Area 0"), 0.005);
    EXPECT_NEAR(length, std::stod(Value(day, change)), 0.005);
    EXPECT_EQ("1", Value(day, "call digitize_Scale", 1));

    struct TCell {
        const char* Ref;
        const char* Request;
        double Quantity;
        const char* Scale;
        const char* Style;
    };
    const TCell cells[] = {
        {"Sheet1!$B$2", "call digitize_ContLen 0", length, "\"1/8\\\"\"", nullptr},
        {"Sheet1!$C$2", "call digitize_Area 0", area, "\"1/8\\\"\"", nullptr},
        {"Sheet1!$D$2", "call digitize_Count 0", 3, "\"1/4\\\"\"", "3"},
    };
    std::string reopen = "open \"day.json\"\n";
    for (const TCell& c : cells)
        reopen += "set SRC \"" + std::string(c.Ref) +
                  "\"\nget CellScale\nget CellStyle\n"
                  "takeoff Ctrl+F4\n" +
                  c.Request + "\n";
    const std::vector<std::string> again = Run("reopen.script", reopen);
    for (size_t i = 0; i < std::size(cells); ++i) {
        const TCell& c = cells[i];
        SCOPED_TRACE(c.Ref);
        const QJsonObject saved = SavedCell("day.json", c.Ref);
        const double quantity = saved.value("quantity").toDouble();
        EXPECT_NEAR(c.Quantity, quantity, 0.005);
        // The text the control gave for the cell right after its request.
        EXPECT_EQ(Value(day, "get DrawingData", static_cast<int>(i)),
                  FormatValue(TVariant::Str(saved.value("takeoff").toString().toStdString())));
        EXPECT_EQ(c.Scale, Value(again, "get CellScale", static_cast<int>(i)));
        if (c.Style != nullptr) {
            EXPECT_EQ(c.Style, Value(again, "get CellStyle", static_cast<int>(i)));
        }
        const std::string accepted = Value(again, c.Request);
        ASSERT_NE(std::string::npos, accepted.find('=')) << accepted;
        EXPECT_NEAR(quantity, std::stod(accepted.substr(accepted.find('=') + 1)), 1e-9 * quantity);
    }
}

// The drawing manager closed with OK over a measured cell leaves the cell as the control holds
// it: it still reads as an area, and a scale changed on it right after (by digitize_ChangeScale
// or by the Scale request) measures the area at the new scale; the saved workbook keeps that
// quantity and the control's text, and a new process accepts the cell unchanged at it.
TEST_F(HostScriptQuantityTest, ACellTheDrawingManagerLeftIsRescaledAsTheAreaItHolds)
{
    // The room at 1/8" is 20' x 15'; at 1/4" it is a quarter of that.
    constexpr double kRoomAtAQuarterInch = 10.0 * 7.5;
    const struct {
        const char* Ref;
        std::string Rescale;
    } cells[] = {
        {"Sheet1!$B$2", "call digitize_ChangeScale 1 \"1/4\\\"\" \"\" 48 48\n"},
        {"Sheet1!$C$2", "answer 1 \"AutoScale\"\nanswer 1 \"Scale\" 48\ncall digitize_Scale\n"},
    };
    std::string day = OpenPlan(96);
    for (const auto& c : cells)
        day += "set SRC \"" + std::string(c.Ref) +
               "\"\n"
               "takeoff 864,864 3024,864 3024,2484 864,2484 Enter Ctrl+F4\n"
               "call digitize_Area 0\n"
               "answer 1 \"Sirvella XL Project/Drawing Manager\"\n"
               "call digitize_ManageDrawings false\n"
               "get CellType\n" +
               c.Rescale + "get DrawingData\n";
    const std::vector<std::string> lines = Run("day.script", day + "save \"day.json\"\n");
    std::string reopen = "open \"day.json\"\n";
    for (const auto& c : cells)
        reopen += "set SRC \"" + std::string(c.Ref) +
                  "\"\nget CellScale\ntakeoff Ctrl+F4\ncall digitize_Area 0\n";
    const std::vector<std::string> again = Run("reopen.script", reopen);
    for (size_t i = 0; i < std::size(cells); ++i) {
        SCOPED_TRACE(cells[i].Ref);
        const int n = static_cast<int>(i);
        EXPECT_EQ("true", Value(lines, "call digitize_ManageDrawings false", n));
        EXPECT_EQ("\"Area\"", Value(lines, "get CellType", n));
        const QJsonObject saved = SavedCell("day.json", cells[i].Ref);
        EXPECT_NEAR(kRoomAtAQuarterInch, saved.value("quantity").toDouble(), 0.005);
        EXPECT_EQ(Value(lines, "get DrawingData", n),
                  FormatValue(TVariant::Str(saved.value("takeoff").toString().toStdString())));
        EXPECT_EQ("\"1/4\\\"\"", Value(again, "get CellScale", n));
        const std::string accepted = Value(again, "call digitize_Area 0", n);
        EXPECT_EQ(0u, accepted.rfind("1 ", 0)) << accepted;
        ASSERT_NE(std::string::npos, accepted.find('=')) << accepted;
        EXPECT_NEAR(kRoomAtAQuarterInch, std::stod(accepted.substr(accepted.find('=') + 1)), 0.005);
    }
}

// A project text written, a new project or a cleared one while the workbook holds takeoff
// cells would put those cells on the new project's drawings: the call is refused with the
// cells named, nothing reaches the control, and the workbook saved and read back in a new
// process measures its cell on its own drawing. Without takeoff cells the text is taken.
TEST_F(HostScriptQuantityTest, ANewProjectIsRefusedWhileTheWorkbookHoldsTakeoffCells)
{
    const char* const calls[] = {
        "set DefaultHeader \"//Drawing Data//\\r\\nVersion=3\\r\\nProjectUnits=2\\r\\n\"",
        "set DefaultData \"//Drawing Data//\\r\\nVersion=3\\r\\n\"",
        "set DrawingData \"//Drawing Data//\\r\\nVersion=3\\r\\n\"",
        "call NewProject",
        "call Clear",
        "call Load \"\"",
    };
    for (const char* statement : calls) {
        SCOPED_TRACE(statement);
        std::ofstream(folder.File("new.script"))
            << OpenPlan(96) << "takeoff 864,864 3024,864 Ctrl+F4\ncall digitize_ContLen 0\n"
            << statement << "\nget DrawingCount\nsave \"book.json\"\n";
        last = folder.RunScript(folder.File("new.script"));
        EXPECT_EQ(1, last.ExitCode) << last.Err;
        const std::vector<std::string> lines = folder.Lines(last.Out);
        const std::string refused = Value(lines, statement);
        EXPECT_EQ(0u, refused.rfind("error: ", 0)) << refused;
        EXPECT_NE(std::string::npos, refused.find("(Sheet1!$B$2)")) << refused;
        EXPECT_EQ("1", Value(lines, "get DrawingCount"));

        const std::vector<std::string> again =
            Run("reopen.script", "open \"book.json\"\nset SRC \"Sheet1!$B$2\"\ntakeoff Ctrl+F4\n"
                                 "call digitize_ContLen 0\n");
        EXPECT_EQ("1 Length=20", Value(again, "call digitize_ContLen 0"));
    }
    const std::vector<std::string> fresh =
        Run("fresh.script",
            "set DefaultHeader \"//Drawing Data//\\r\\nVersion=3\\r\\nProjectUnits=2\\r\\n\"\n");
    EXPECT_EQ("S_OK", Value(fresh, "set DefaultHeader \"//Drawing Data//\\r\\nVersion=3\\r\\n"
                                   "ProjectUnits=2\\r\\n\""));
}

// Each cell's kind, style and takeoff text are its own, whatever was measured or opened
// before: a style chosen on the cell current when a sheet was opened stays through its run
// and in the saved workbook; the text of a measured cell is still its own after another
// drawing was opened; a new cell holds no other cell's line, and a Scale request on it gives
// it no kind, so a length may be measured on it after an area on the cell before.
TEST_F(HostScriptQuantityTest, EachCellKeepsItsOwnKindStyleAndText)
{
    const std::string fixtures = TARN_FIXTURES_DIR;
    if (fixtures.empty() || !std::filesystem::is_directory(fixtures))
        GTEST_SKIP() << "../shared/fixtures is absent";
    // The flange sheet (A3) is shown at 576 pixels to the inch: 576 pixels are 4' at 1/4".
    const std::vector<std::string> lines = Run(
        "cells.script",
        "set SRC \"Sheet1!$B$1\"\n" +
            OpenScaledStatements(fixtures + "/pdf/qcad_flange_A3.pdf", "48") +
            "call digitize_ChangeStyle 10\n"
            "takeoff 1000,1000 1576,1000 Ctrl+F4\n"
            "call digitize_ContLen 0\n"
            "get CellStyle\n"
            "get DrawingData\n"
            "answer 1 \"Open Drawing File\" \"plan.pdf\"\n"
            "takeoff Ctrl+F4\n"
            "answer 2 \"AutoScale\"\n"
            "call digitize_OpenDwgFile\n"
            "get DrawingData\n"
            "set SRC \"Sheet1!$B$2\"\n"
            "get DrawingData\n"
            "answer 1 \"AutoScale\"\n"
            "answer 1 \"Scale\" 48\n"
            "call digitize_Scale\n"
            "get CellType\n"
            "takeoff 864,864 1728,864 1728,1728 864,1728 Enter Ctrl+F4\n"
            "call digitize_Area 0\n"
            "set SRC \"Sheet1!$B$3\"\n"
            "answer 1 \"AutoScale\"\n"
            "answer 1 \"Scale\" 48\n"
            "call digitize_Scale\n"
            "get CellType\n"
            "takeoff 864,2000 1728,2000 Ctrl+F4\n"
            "call digitize_ContLen 0\n"
            "save \"cells.json\"\n");
    EXPECT_EQ("1 Length=4", Value(lines, "call digitize_ContLen 0"));
    EXPECT_EQ("10", Value(lines, "get CellStyle"));
    const std::string measured = Value(lines, "get DrawingData");
    EXPECT_NE(std::string::npos, measured.find("\\r\\n2,B1=")) << measured;
    EXPECT_EQ(measured, Value(lines, "get DrawingData", 1));
    EXPECT_EQ(std::string::npos, Value(lines, "get DrawingData", 2).find("\\r\\n2,"))
        << Value(lines, "get DrawingData", 2);
    EXPECT_EQ("\"None\"", Value(lines, "get CellType"));
    EXPECT_EQ("1 Area=16", Value(lines, "call digitize_Area 0"));
    // The cell after the area, scaled before anything is measured on it, takes a length.
    EXPECT_EQ("\"None\"", Value(lines, "get CellType", 1));
    EXPECT_EQ("1 Length=4", Value(lines, "call digitize_ContLen 0", 1));
    EXPECT_EQ(std::string::npos, last.Err.find("Invalid Cell")) << last.Err;

    // A new process on the saved workbook: the length keeps its style and its quantity.
    const std::vector<std::string> again = Run("again.script", "open \"cells.json\"\n"
                                                               "set SRC \"Sheet1!$B$1\"\n"
                                                               "get CellStyle\n"
                                                               "takeoff Ctrl+F4\n"
                                                               "call digitize_ContLen 0\n"
                                                               "get CellStyle\n");
    EXPECT_EQ("10", Value(again, "get CellStyle"));
    EXPECT_EQ("1 Length=4", Value(again, "call digitize_ContLen 0"));
    EXPECT_EQ("10", Value(again, "get CellStyle", 1));
}

// The cell line of a printed takeoff text: its scale and factor, and its vertical scale and
// factor (the 11th and 12th fields after its "=", and the two before its last).
struct TCellScales {
    std::string Scale, Factor, ScaleY, FactorY;
};
TCellScales CellScales(const std::string& printed)
{
    const size_t line = printed.find("\\r\\n2,");
    if (line == std::string::npos)
        return {"<no cell line>", "", "", ""};
    const size_t end = printed.find("\\r\\n", line + 4);
    const std::string cell = printed.substr(line, end - line);
    std::vector<std::string> fields;
    size_t start = cell.find('=') + 1;
    for (size_t comma; (comma = cell.find(',', start)) != std::string::npos; start = comma + 1)
        fields.push_back(cell.substr(start, comma - start));
    fields.push_back(cell.substr(start));
    if (fields.size() < 14)
        return {"<short cell line>", cell, "", ""};
    return {fields[10], fields[11], fields[fields.size() - 3], fields[fields.size() - 2]};
}

// A cell without a second scale holds, beside its vertical scale's name, that scale's factor:
// after its drawing was scaled, after a Scale request on it once measured, and on a new cell
// whose first run was cancelled before one was accepted.
TEST_F(HostScriptQuantityTest, VerticalFactorIsTheOneOfTheScaleNamedBesideIt)
{
    const std::vector<std::string> lines = Run("vertical.script",
                                               OpenPlan(1200) +
                                                   "takeoff 864,864 1728,864 Ctrl+F4\n"
                                                   "call digitize_ContLen 0\n"
                                                   "get DrawingData\n"
                                                   "answer 1 \"AutoScale\"\n"
                                                   "answer 1 \"Scale\" 2400\n"
                                                   "call digitize_Scale\n"
                                                   "get DrawingData\n"
                                                   "set SRC \"Sheet1!$B$3\"\n"
                                                   "takeoff 864,1728 1728,1728 Alt+F4\n"
                                                   "call digitize_ContLen 0\n"
                                                   "takeoff 864,1728 1728,1728 Ctrl+F4\n"
                                                   "call digitize_ContLen 0\n"
                                                   "get DrawingData\n");
    // 864 pixels are 1" on plan.pdf: 100' at 1" = 100', 200' at 1" = 200'.
    EXPECT_EQ("1 Length=100", Value(lines, "call digitize_ContLen 0"));
    EXPECT_EQ("2 Length=0", Value(lines, "call digitize_ContLen 0", 1));
    EXPECT_EQ("1 Length=200", Value(lines, "call digitize_ContLen 0", 2));
    const char* const steps[] = {"measured", "rescaled by a Scale request",
                                 "new, its first run cancelled, then accepted"};
    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE(steps[n]);
        const TCellScales cell = CellScales(Value(lines, "get DrawingData", n));
        EXPECT_EQ(n == 0 ? "1200" : "2400", cell.Factor);
        EXPECT_EQ(cell.Scale, cell.ScaleY);
        EXPECT_EQ(cell.Factor, cell.FactorY);
    }
}

// A scale or style request on one cell changes that cell alone: the other cells of its drawing,
// names alike or not, keep their texts as stored, in the control, in the workbook saved after
// each is accepted as it stands (byte for byte, the view each reopened at included), and in a
// new process on that workbook. A cell that holds
// nothing yet is the hard case: the scale request purges its empty line, which leaves the
// control's list on the line before it.
TEST_F(HostScriptQuantityTest, RequestsOnOneCellLeaveTheDrawingsOtherCellsAsStored)
{
    struct TCell {
        const char* Ref;
        const char* Points;
        const char* Request;
    };
    // Measured in this order, so that the new cell's line comes after AA2's.
    const TCell others[] = {
        {"Sheet1!$A$3", "864,864 3024,864 3024,2484 864,2484 Enter", "call digitize_Area 0"},
        {"Sheet1!$A$4", "1000,1000 1100,1000 1200,1000", "call digitize_Count 0"},
        {"Sheet1!$A$20", "864,2484 3024,2484", "call digitize_ContLen 0"},
        {"Sheet1!$AA$2", "864,864 864,2484", "call digitize_ContLen 0"},
    };
    const auto select = [](const TCell& c) { return "set SRC \"" + std::string(c.Ref) + "\"\n"; };
    std::string day = OpenPlan(96) + "set SRC \"Sheet1!$A$2\"\n"
                                     "takeoff 864,864 3024,864 Ctrl+F4\n"
                                     "call digitize_ContLen 0\n";
    for (const TCell& c : others)
        day += select(c) + "takeoff " + c.Points + " Ctrl+F4\n" + c.Request + "\n";
    day += "save \"before.json\"\n"
           "set SRC \"Sheet1!$A$2\"\n"
           "call digitize_ChangeScale 1 \"1/4\\\"\" \"\" 48 48\n"
           "call digitize_ChangeStyle 3\n"
           "set SRC \"Sheet1!$A$5\"\n"
           "answer 1 \"AutoScale\"\n"
           "answer 1 \"Scale\" 48\n"
           "call digitize_Scale\n"
           "call digitize_ChangeStyle 4\n"
           "takeoff 1000,2000 1100,2000 Ctrl+F4\n"
           "call digitize_Count 0\n";
    for (const TCell& c : others)
        day += select(c) + "get DrawingData\n";
    for (const TCell& c : others)
        day += select(c) + "takeoff Ctrl+F4\n" + c.Request + "\n";
    day += "save \"after.json\"\n";
    const std::vector<std::string> lines = Run("day.script", day);
    // 2160 pixels at 864 to the inch: 20' at 1/8", 10' at 1/4".
    EXPECT_EQ("10", Value(lines, "call digitize_ChangeScale 1 \"1/4\\\"\" \"\" 48 48"));
    EXPECT_EQ("1 Count=2", Value(lines, "call digitize_Count 0", 1));

    for (size_t i = 0; i < std::size(others); ++i) {
        const TCell& c = others[i];
        SCOPED_TRACE(c.Ref);
        const QJsonObject before = SavedCell("before.json", c.Ref);
        const std::string stored = before.value("takeoff").toString().toStdString();
        ASSERT_NE(std::string::npos, stored.find("\n2,")) << stored;
        EXPECT_EQ(FormatValue(TVariant::Str(stored)),
                  Value(lines, "get DrawingData", static_cast<int>(i)));
        const QJsonObject after = SavedCell("after.json", c.Ref);
        EXPECT_EQ(before, after)
            << QJsonDocument(before).toJson().toStdString()
            << QJsonDocument(after).toJson().toStdString();
    }
    // A new process on the saved workbook: each cell as it was stored, the two requested ones
    // with what was asked.
    struct TRead {
        const char* Ref;
        const char* Style;
        const char* Scale;
    };
    const TRead read[] = {
        {"Sheet1!$A$2", "3", "\"1/4\\\"\""},  {"Sheet1!$A$5", "4", "\"1/4\\\"\""},
        {"Sheet1!$A$3", "1", "\"1/8\\\"\""},  {"Sheet1!$A$4", "1", "\"1/8\\\"\""},
        {"Sheet1!$A$20", "1", "\"1/8\\\"\""}, {"Sheet1!$AA$2", "1", "\"1/8\\\"\""},
    };
    std::string reopen = "open \"after.json\"\n";
    for (const TRead& r : read)
        reopen += "set SRC \"" + std::string(r.Ref) + "\"\nget CellStyle\nget CellScale\n";
    const std::vector<std::string> again = Run("again.script", reopen);
    for (size_t i = 0; i < std::size(read); ++i) {
        SCOPED_TRACE(read[i].Ref);
        EXPECT_EQ(read[i].Style, Value(again, "get CellStyle", static_cast<int>(i)));
        EXPECT_EQ(read[i].Scale, Value(again, "get CellScale", static_cast<int>(i)));
    }
}

} // namespace
} // namespace tarn::testing_support
