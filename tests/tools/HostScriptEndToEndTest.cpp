// takeoff-host --script as the add-in's stand-in, end to end in child processes: start-up,
// a generated drawing opened, its scale set, an area taken off by points, the cell's texts
// read, the workbook saved and reopened in a new process, a print run to a PDF file, and the
// printed lines compared with the expected transcript kept beside this test. Workbooks that
// cannot be opened leave the open one to be saved unchanged; a PDF page is chosen in the open
// dialog; a takeoff window with nothing queued ends rather than waiting.

#include "tests/tools/HostTestSupport.h"
#include "tools/host/HostValues.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

namespace tarn::testing_support {
namespace {

std::string HostTestData(const std::string& name)
{
    return std::string(TARN_HOST_TEST_DATA) + "/" + name;
}

std::vector<std::string> ExpectedLines(const std::string& name)
{
    std::ifstream in(HostTestData(name));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The printed value of the first line of a statement ("get DrawingData -> ...").
std::string PrintedValue(const std::vector<std::string>& lines, const std::string& statement)
{
    for (const std::string& line : lines)
        if (line.rfind(statement + " -> ", 0) == 0)
            return line.substr(statement.size() + 4);
    return "<no line for " + statement + ">";
}

class HostScriptEndToEndTest : public ::testing::Test {
protected:
    HostScriptEndToEndTest() { WriteHostTestPlan(folder.File("plan.pdf")); }

    // The area takeoff run, with its printed lines.
    std::vector<std::string> RunAreaTakeoff()
    {
        const THostRun run = folder.RunScript(HostTestData("AreaTakeoff.script"));
        EXPECT_EQ(0, run.ExitCode) << run.Err;
        return folder.Lines(run.Out);
    }

    THostFolder folder;
};

TEST_F(HostScriptEndToEndTest, AreaTakeoffPrintsTheExpectedTranscript)
{
    const std::vector<std::string> lines = RunAreaTakeoff();
    const std::vector<std::string> expected = ExpectedLines("AreaTakeoff.expected");
    ASSERT_FALSE(expected.empty());
    for (size_t i = 0; i < std::max(lines.size(), expected.size()); ++i)
        EXPECT_EQ(i < expected.size() ? expected[i] : "<no line>",
                  i < lines.size() ? lines[i] : "<no line>")
            << "line " << i + 1;

    // The start-up registered the control with the module beside the program.
    const std::string hive = ReadAll(folder.File("registry/HKEY_CLASSES_ROOT.reg"));
    EXPECT_NE(hive.find("[HKEY_CLASSES_ROOT\\SirvellaXL.ISirvella_IF\\CLSID]"), std::string::npos)
        << hive;
    const std::string module =
        (std::filesystem::path(TARN_HOST_PROGRAM).parent_path() / "libSirvellaXL.so").string();
    EXPECT_NE(hive.find("@=\"" + module + "\""), std::string::npos) << hive;

    // The print run wrote its PDF file.
    QFile printed(QString::fromStdString(folder.File("printed.pdf")));
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    EXPECT_TRUE(printed.read(5).startsWith("%PDF-"));
    EXPECT_GT(printed.size(), 1000);
}

TEST_F(HostScriptEndToEndTest, ReopenedWorkbookGivesBackTheSameDrawingDataAndQuantity)
{
    const std::vector<std::string> first = RunAreaTakeoff();
    const std::string drawingData = PrintedValue(first, "get DrawingData");
    ASSERT_EQ('"', drawingData.front()) << drawingData;

    // The saved workbook keeps the cell's text with its CR LF and the quantity.
    QFile file(QString::fromStdString(folder.File("book.json")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject book = QJsonDocument::fromJson(file.readAll()).object();
    const QJsonArray cells = book.value("cells").toArray();
    ASSERT_EQ(1, cells.size());
    const QJsonObject cell = cells[0].toObject();
    EXPECT_EQ("Sheet1!$B$2", cell.value("ref").toString().toStdString());
    EXPECT_EQ(PrintedValue(first, "call digitize_Area 0"),
              "1 Area=" +
                  QString::number(cell.value("quantity").toDouble(), 'g', 15).toStdString());
    EXPECT_TRUE(cell.value("takeoff").toString().startsWith("//Drawing Data//\r\n"));
    EXPECT_TRUE(book.value("project").toString().contains("\r\n//Drawing Data Part 2//\r\n"));

    const THostRun second = folder.RunScript(HostTestData("Reopen.script"));
    EXPECT_EQ(0, second.ExitCode) << second.Err;
    const std::vector<std::string> lines = folder.Lines(second.Out);
    EXPECT_EQ("opened 1 cells", PrintedValue(lines, "open \"book.json\""));
    EXPECT_EQ(drawingData, PrintedValue(lines, "get DrawingData"));
    EXPECT_EQ(PrintedValue(first, "get CellType"), PrintedValue(lines, "get CellType"));
    EXPECT_EQ(PrintedValue(first, "get FactorString"), PrintedValue(lines, "get FactorString"));
    EXPECT_EQ("1", PrintedValue(lines, "get DrawingCount"));
    EXPECT_EQ(PrintedValue(first, "call digitize_Area 0"),
              PrintedValue(lines, "call digitize_Area 0"));
}

// "Compress PDF Files" in the settings holds for the host's print to a file as it does for the
// preview's own button: set in the settings file between two processes, the same page printed
// again comes out with compressed streams, a fraction of the size.
TEST_F(HostScriptEndToEndTest, APrintToAPdfFileHonoursTheCompressSetting)
{
    RunAreaTakeoff();
    const std::string settings = folder.File("appdata/Quorvan/Sirvella XL/SirvellaXL.ini");
    std::string text = ReadAll(settings);
    const std::string off = "Compress PDF Files=0\r\n";
    const size_t at = text.find(off);
    ASSERT_NE(std::string::npos, at) << text;
    text.replace(at, off.size(), "Compress PDF Files=1\r\n");
    WriteAll(settings, text);
    const std::string script = folder.File("compressed.script");
    std::ofstream(script) << "open \"book.json\"\n"
                             "set SRC \"Sheet1!$B$2\"\n"
                             "answer 1\n"
                             "answer 2 \"\" \"compressed.pdf\"\n"
                             "print\n";
    const THostRun run = folder.RunScript(script);
    ASSERT_EQ(0, run.ExitCode) << run.Err;

    const std::string plain = ReadAll(folder.File("printed.pdf"));
    const std::string compressed = ReadAll(folder.File("compressed.pdf"));
    ASSERT_EQ(0u, compressed.rfind("%PDF-", 0)) << run.Out;
    EXPECT_EQ(std::string::npos, plain.find("/FlateDecode"));
    EXPECT_NE(std::string::npos, compressed.find("/FlateDecode"));
    EXPECT_LT(compressed.size() * 10, plain.size())
        << compressed.size() << " bytes compressed, " << plain.size() << " plain";
}

// A workbook nobody changed saves as it was read, in a new process as a person reopens it:
// saved at once, and again after the room's cell was chosen and asked about. The control, asked
// before any cell is chosen, names the drawing the workbook named as its last. A project text
// the control would write otherwise (the sample's, which lacks most keys) is kept as it was too.
TEST_F(HostScriptEndToEndTest, AnUnchangedWorkbookSavesAsItWasRead)
{
    RunAreaTakeoff();
    const std::string made = ReadAll(folder.File("book.json"));
    ASSERT_NE(std::string::npos, made.find("LastDrawing=0\\r\\n")) << made;
    const std::string sample = TARN_HOST_SAMPLE_DIR "/Sample.takeoff.json";
    const std::string script = folder.File("unchanged.script");
    std::ofstream(script) << "open \"book.json\"\n"
                             "get DefaultHeader\n"
                             "save \"same.json\"\n"
                             "set SRC \"Sheet1!$B$2\"\n"
                             "call IsSirvellaCell \"\" 5 \"\" \"\" \"\" false\n"
                             "save \"asked.json\"\n"
                             "open \""
                          << sample
                          << "\"\n"
                             "save \"sample.json\"\n";
    const THostRun run = folder.RunScript(script);
    ASSERT_EQ(0, run.ExitCode) << run.Err;
    const std::vector<std::string> lines = folder.Lines(run.Out);
    EXPECT_NE(std::string::npos,
              PrintedValue(lines, "get DefaultHeader").find("\\r\\nLastDrawing=0\\r\\n"))
        << run.Out;
    EXPECT_EQ(made, ReadAll(folder.File("same.json")));
    EXPECT_EQ(made, ReadAll(folder.File("asked.json")));
    const auto project = [](const std::string& file) {
        QFile in(QString::fromStdString(file));
        EXPECT_TRUE(in.open(QIODevice::ReadOnly)) << file;
        return QJsonDocument::fromJson(in.readAll())
            .object()
            .value("project")
            .toString()
            .toStdString();
    };
    EXPECT_EQ(project(sample), project(folder.File("sample.json")));
}

TEST_F(HostScriptEndToEndTest, StatementsThatCannotRunAreReportedAndTheScriptGoesOn)
{
    const std::string script = folder.File("errors.script");
    std::ofstream(script) << "frobnicate 1\n"
                             "call\n"
                             "set SRC \"unterminated\n"
                             "set SRC \"bad \\q escape\"\n"
                             "call digitize_ChangeStyle Sheet1\n"
                             "answer yes\n"
                             "takeoff 1,2 \"Enter\"\n"
                             "takeoff 1,2 NoSuchKey\n"
                             "open \"missing.json\"\n"
                             "\n"
                             "# a comment prints nothing\n"
                             "call NoSuchMember\n"
                             "get ManagerDrawingInfo 0\n"
                             "set WebShell\n"
                             "get WebShell\n"
                             "call digitize_ChangeStyle\n"
                             "call digitize_OpenRefFile\n";
    const THostRun run = folder.RunScript(script);
    EXPECT_EQ(1, run.ExitCode);
    const std::vector<std::string> expected = {
        "frobnicate 1 -> error: unknown statement frobnicate",
        "call -> error: call needs a member name",
        "set SRC \"unterminated -> error: text without its closing quote",
        "set SRC \"bad \\q escape\" -> error: unknown escape \\q",
        "call digitize_ChangeStyle Sheet1 -> error: not a value: Sheet1 (texts are written in "
        "double quotes)",
        "answer yes -> error: not a value: yes (texts are written in double quotes)",
        "takeoff 1,2 \"Enter\" -> error: the takeoff window has no action Enter",
        "takeoff 1,2 NoSuchKey -> error: not a key: NoSuchKey",
        "open \"missing.json\" -> error: Cannot open workbook missing.json: No such file or "
        "directory",
        "call NoSuchMember -> DISP_E_UNKNOWNNAME",
        "get ManagerDrawingInfo 0 -> DISP_E_EXCEPTION E_UNEXPECTED \"The drawing manager is "
        "not open.\"",
        "set WebShell -> error: set needs a value",
        "get WebShell -> DISP_E_MEMBERNOTFOUND",
        "call digitize_ChangeStyle -> DISP_E_BADPARAMCOUNT",
        "call digitize_OpenRefFile -> true",
    };
    EXPECT_EQ(expected, folder.Lines(run.Out));
}

// Copies of a saved workbook, damaged as a hand edit damages them: each open fails and says
// what is wrong, and the control, the cells and the current file stay as they were, so the
// save that follows writes the workbook byte for byte.
TEST_F(HostScriptEndToEndTest, AFailedOpenLeavesTheOpenWorkbookToBeSavedUnchanged)
{
    RunAreaTakeoff();
    const std::string saved = ReadAll(folder.File("book.json"));
    struct Case {
        const char* file;
        const char* from;
        const char* to;
        const char* message;
    };
    const Case cases[] = {
        {"paths.json", "PathCount=1\\r", "PathCount=7\\r",
         "the project text cannot be loaded: PathCount=7 (project line 25) and DrawingCount=1 "
         "(project line 13) call for 8 lines after \"//Drawing Data Part 2//\" (project line "
         "26), but 2 follow"},
        {"drawings.json", "DrawingCount=1\\r", "DrawingCount=3\\r",
         "the project text cannot be loaded: PathCount=1 (project line 25) and DrawingCount=3 "
         "(project line 13) call for 4 lines after \"//Drawing Data Part 2//\" (project line "
         "26), but 2 follow"},
        {"negative.json", "PathCount=1\\r", "PathCount=-1\\r",
         "the project text cannot be loaded: PathCount=-1 (project line 25) is below 0"},
        {"cut.json", "\"version\"", "", "is not valid JSON"},
    };
    std::string script = "open \"book.json\"\nget DrawingCount\n";
    for (const Case& c : cases) {
        std::string text = saved;
        const size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.from;
        text = c.to[0] != '\0' ? text.replace(at, std::strlen(c.from), c.to) : text.substr(0, at);
        std::ofstream(folder.File(c.file), std::ios::binary) << text;
        script += "open \"" + std::string(c.file) + "\"\nget DrawingCount\n";
    }
    script += "set SRC \"Sheet1!$B$2\"\nget CellType\nsave\n";
    std::ofstream(folder.File("failed.script")) << script;

    const THostRun run = folder.RunScript(folder.File("failed.script"));
    EXPECT_EQ(1, run.ExitCode) << run.Err;
    const std::vector<std::string> lines = folder.Lines(run.Out);
    ASSERT_EQ(2 + 2 * std::size(cases) + 3, lines.size()) << run.Out;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const std::string open =
            "open \"" + std::string(cases[i].file) + "\" -> error: Workbook " + cases[i].file;
        EXPECT_EQ(0u, lines[2 + 2 * i].rfind(open, 0)) << lines[2 + 2 * i];
        EXPECT_NE(lines[2 + 2 * i].find(cases[i].message), std::string::npos) << lines[2 + 2 * i];
        EXPECT_EQ("get DrawingCount -> 1", lines[3 + 2 * i]) << cases[i].file;
    }
    EXPECT_EQ("get CellType -> \"Area\"", lines[lines.size() - 2]);
    EXPECT_EQ("save -> saved 1 cells", lines.back());
    EXPECT_EQ(saved, ReadAll(folder.File("book.json")));
}

// A page of a PDF file picked in the open dialog's page box, a page the file does not have
// and a file the folder does not hold (both end the dialog with Cancel and say why), and an
// area takeoff with no clicks queued, which ends with Cancel instead of waiting for ever.
TEST_F(HostScriptEndToEndTest, OpenDialogTakesAPageAndATakeoffWithNothingQueuedEnds)
{
    {
        QPdfWriter writer(QString::fromStdString(folder.File("sheets.pdf")));
        writer.setResolution(72);
        QPainter painter(&writer);
        for (int page = 1; page <= 3; ++page) {
            if (page > 1)
                writer.newPage();
            painter.drawRect(QRectF(72, 72, 36.0 * page, 36));
        }
    }
    const std::string script = folder.File("pages.script");
    std::ofstream(script) << "set SRC \"Sheet1!$B$2\"\n"
                             "answer 1 \"Open Drawing File\" \"sheets.pdf\" 3\n"
                             "takeoff Ctrl+F4\n"
                             "call digitize_OpenDwgFile\n"
                             "get VisibleDrawingName 0\n"
                             "answer 1 \"Open Drawing File\" \"sheets.pdf\" 4\n"
                             "call digitize_OpenDwgFile\n"
                             "answer 1 \"Open Drawing File\" \"nothere.pdf\"\n"
                             "call digitize_OpenDwgFile\n"
                             "get DrawingCount\n"
                             "answer 1 \"AutoScale\"\n"
                             "answer 1 \"Scale\" 96\n"
                             "call digitize_Scale\n"
                             "call digitize_Area 0\n"
                             "answer 1 \"Open Drawing File\" \"sheets.pdf\" 0\n";
    const THostRun run = folder.RunScript(script);
    EXPECT_EQ(1, run.ExitCode) << run.Err;
    const std::vector<std::string> expected = {
        "set SRC \"Sheet1!$B$2\" -> S_OK",
        "answer 1 \"Open Drawing File\" \"sheets.pdf\" 3 -> queued",
        "takeoff Ctrl+F4 -> queued",
        "call digitize_OpenDwgFile -> true",
        "get VisibleDrawingName 0 -> \"sheets.pdf, Page 3\"",
        "answer 1 \"Open Drawing File\" \"sheets.pdf\" 4 -> queued",
        "call digitize_OpenDwgFile -> false",
        "answer 1 \"Open Drawing File\" \"nothere.pdf\" -> queued",
        "call digitize_OpenDwgFile -> false",
        "get DrawingCount -> 1",
        "answer 1 \"AutoScale\" -> queued",
        "answer 1 \"Scale\" 96 -> queued",
        "call digitize_Scale -> 1",
        "call digitize_Area 0 -> 2 Area=0",
        "answer 1 \"Open Drawing File\" \"sheets.pdf\" 0 -> error: an answer's page is a whole "
        "number from 1",
    };
    EXPECT_EQ(expected, folder.Lines(run.Out));
    for (const char* fault :
         {"takeoff-host: Open Drawing File: sheets.pdf has no page 4 (pages 1 to 3)",
          "takeoff-host: Open Drawing File: <dir> lists no file nothere.pdf",
          "takeoff-host: the takeoff window had no takeoff statement queued; it ended with "
          "Cancel"}) {
        const std::vector<std::string> err = folder.Lines(run.Err);
        EXPECT_NE(std::find(err.begin(), err.end(), fault), err.end()) << fault << "\n" << run.Err;
    }
}

// A nesting file as cutting machines get it: a row of eight 2440 × 1220 mm sheets, each
// with four parts cut 8 mm in from its edges, so that every sheet corner has a part's corner
// 11.3 mm away. The sheets and parts are closed light-weight polylines.
std::string CuttingSheetsDxf()
{
    std::ostringstream dxf;
    const auto rectangle = [&dxf](const char* layer, double x0, double y0, double x1, double y1) {
        dxf << "0\nLWPOLYLINE\n8\n" << layer << "\n90\n4\n70\n1\n";
        for (const auto& [x, y] : {std::pair{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}})
            dxf << "10\n" << x << "\n20\n" << y << "\n";
    };
    dxf << "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n9\n$INSUNITS\n70\n4\n0\nENDSEC\n"
           "0\nSECTION\n2\nENTITIES\n";
    const double gap = 8, w = (2440 - 3 * gap) / 2, h = (1220 - 3 * gap) / 2;
    for (int sheet = 0; sheet < 8; ++sheet) {
        const double left = sheet * 2540.0;
        rectangle("Sheet", left, 0, left + 2440, 1220);
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 2; ++j) {
                const double x = left + gap + i * (w + gap), y = gap + j * (h + gap);
                rectangle("Parts", x, y, x + w, y + h);
            }
    }
    dxf << "0\nENDSEC\n0\nEOF\n";
    return dxf.str();
}

// Clicks exactly on the corners of the first sheet take those corners, not the nearby corners
// of its parts, whatever screen pixel the corners fall in at the window's zoom.
TEST_F(HostScriptEndToEndTest, AreaByTheCornersOfACuttingSheetSnapsToThoseCorners)
{
    std::ofstream(folder.File("sheets.dxf"), std::ios::binary) << CuttingSheetsDxf();
    const std::string script = folder.File("sheet.script");
    std::ofstream(script) << "set SRC \"Sheet1!$B$2\"\n"
                             "answer 1 \"Open Drawing File\" \"sheets.dxf\"\n"
                             "answer 1 \"CAD Drawing Unit\"\n"
                             "takeoff Ctrl+F4\n"
                             "answer 2 \"AutoScale\"\n"
                             "call digitize_OpenDwgFile\n"
                             "answer 1 \"AutoScale\"\n"
                             "answer 1 \"Scale\"\n"
                             "call digitize_Scale\n"
                             "set SRC \"Sheet1!$B$3\"\n"
                             "takeoff 0,0 2440,0 2440,1220 0,1220 Enter Ctrl+F4\n"
                             "call digitize_Area 0\n"
                             "get DrawingData\n";
    const THostRun run = folder.RunScript(script);
    EXPECT_EQ(0, run.ExitCode) << run.Err;
    const std::vector<std::string> lines = folder.Lines(run.Out);
    EXPECT_EQ("1 Area=2976800", PrintedValue(lines, "call digitize_Area 0"));
    const std::string data = PrintedValue(lines, "get DrawingData");
    EXPECT_NE(std::string::npos, data.find("\\r\\n3,1,0,0\\r\\n3,3,2440,0\\r\\n3,3,2440,1220\\r\\n"
                                           "3,3,0,1220\\r\\n3,4,0,0\\r\\n"))
        << data;
}

// The drawing entries of a saved project text: the lines after "//Drawing Data Part 2//" and
// its PathCount path lines, each with the comment lines that follow it.
std::vector<std::string> SavedEntryLines(const std::string& workbook)
{
    QFile in(QString::fromStdString(workbook));
    EXPECT_TRUE(in.open(QIODevice::ReadOnly)) << workbook;
    const std::string project =
        QJsonDocument::fromJson(in.readAll()).object().value("project").toString().toStdString();
    const std::vector<std::string> lines = SplitLines(project);
    const auto part2 = std::find(lines.begin(), lines.end(), "//Drawing Data Part 2//");
    const auto paths = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.rfind("PathCount=", 0) == 0;
    });
    if (part2 == lines.end() || paths == lines.end())
        return {};
    return {part2 + 1 + std::stoi(paths->substr(10)), lines.end()};
}

// A drawing's annotations written back as the drawing manager's OK writes them (the entry line,
// then the annotations' text form), saved, and the workbook reopened in a new process three
// times, each saving again: both drawings keep their entries and every annotation, comments
// (one with "=" in its text), arrows and every highlight kind, and the cell of the second
// drawing still measures on it.
TEST_F(HostScriptEndToEndTest, DrawingAnnotationsWrittenBackSurviveEverySaveAndReopen)
{
    WriteHostTestPlan(folder.File("other.pdf"));
    const std::string measure = folder.File("measure.script");
    std::ofstream(measure) << "set SRC \"Sheet1!$B$1\"\n" + OpenScaledStatements("plan.pdf", "96") +
                                  "takeoff 864,864 Ctrl+F4\n"
                                  "call digitize_Count 0\n"
                                  "set SRC \"Sheet1!$C$1\"\n" +
                                  OpenScaledStatements("other.pdf", "96") +
                                  "takeoff 864,864 3024,864 Enter Ctrl+F4\n"
                                  "call digitize_ContLen 0\n"
                                  "save \"book.json\"\n";
    const THostRun first = folder.RunScript(measure);
    ASSERT_EQ(0, first.ExitCode) << first.Err;
    const std::string length = PrintedValue(folder.Lines(first.Out), "call digitize_ContLen 0");
    ASSERT_EQ(0u, length.rfind("1 ", 0)) << first.Out;
    const std::vector<std::string> entries = SavedEntryLines(folder.File("book.json"));
    ASSERT_EQ(2u, entries.size());
    ASSERT_EQ(0u, entries[0].rfind("plan.pdf,", 0)) << entries[0];
    ASSERT_EQ(0u, entries[1].rfind("other.pdf,", 0)) << entries[1];

    const std::string annotations[] = {
        "20,4100,2400,2,0\r\n27,0,0,1,255,-13,Arial,0,0,10,1,0,0,0\r\n21,0,0,NOTE\r\n"
        "21,0,0,Door A=B, see C\r\n22\r\n28,600,400,2,0,255,0,5\r\n29,650,450,\r\n30\r\n"
        "23,100,100,2,0,65535,255\r\n24,200,100,\r\n24,200,200,\r\n25,100,200\r\n",
        "20,0,0,2,0\r\n27,0,0,1,0,-16,Tahoma,0,0,12,0,1,0,0\r\n21,0,0,second\r\n22\r\n"
        "8,0,0,1,0,65280,255\r\n9,10,0\r\n10,5,5\r\n11,0,0,2,1,16711680,12\r\n12,10,0\r\n"
        "13,10,10\r\n31,50,50,4,3,128,255\r\n32,60,50\r\n"};
    const std::string annotate = folder.File("annotate.script");
    std::ofstream(annotate) << "open \"book.json\"\n"
                            << "set DrawingInfo 0 "
                            << QuoteText(entries[0] + "\r\n" + annotations[0])
                            << "\nset DrawingInfo 1 "
                            << QuoteText(entries[1] + "\r\n" + annotations[1])
                            << "\nsave \"saved1.json\"\n";
    const THostRun written = folder.RunScript(annotate);
    ASSERT_EQ(0, written.ExitCode) << written.Err;

    for (int save = 1; save <= 3; ++save) {
        const std::string from = "saved" + std::to_string(save) + ".json";
        const std::string to = "saved" + std::to_string(save + 1) + ".json";
        const std::string reopen = folder.File("reopen.script");
        std::ofstream(reopen) << "open \"" << from
                              << "\"\n"
                                 "get DrawingCount\n"
                                 "get DrawingInfo 0\n"
                                 "get DrawingInfo 1\n"
                                 "set SRC \"Sheet1!$C$1\"\n"
                                 "takeoff Ctrl+F4\n"
                                 "call digitize_ContLen 0\n"
                                 "save \""
                              << to << "\"\n";
        const THostRun run = folder.RunScript(reopen);
        ASSERT_EQ(0, run.ExitCode) << run.Err;
        const std::vector<std::string> lines = folder.Lines(run.Out);
        EXPECT_EQ("2", PrintedValue(lines, "get DrawingCount")) << from;
        for (int i = 0; i < 2; ++i) {
            const std::string info = PrintedValue(lines, "get DrawingInfo " + std::to_string(i));
            const std::string quoted = QuoteText(annotations[i]);
            const std::string tail = quoted.substr(1);
            EXPECT_EQ(0u, info.rfind(i == 0 ? "\"plan.pdf," : "\"other.pdf,", 0))
                << from << " drawing " << i << ": " << info;
            ASSERT_GE(info.size(), tail.size()) << from << " drawing " << i << ": " << info;
            EXPECT_EQ(tail, info.substr(info.size() - tail.size()))
                << from << " drawing " << i << ": " << info;
        }
        EXPECT_EQ(length, PrintedValue(lines, "call digitize_ContLen 0")) << from;
        // Saved again, each drawing's entry is followed by its annotations, once.
        const std::vector<std::string> saved = SavedEntryLines(folder.File(to));
        std::string text;
        for (const std::string& line : saved)
            text += line + "\r\n";
        for (int i = 0; i < 2; ++i) {
            const size_t at = text.find(annotations[i]);
            EXPECT_NE(std::string::npos, at) << to << "\n" << text;
            EXPECT_EQ(std::string::npos, text.find(annotations[i], at + 1)) << to << "\n" << text;
        }
        EXPECT_EQ(0u, text.find("plan.pdf,")) << to << "\n" << text;
        EXPECT_NE(std::string::npos, text.find(annotations[0] + "other.pdf,")) << to << "\n"
                                                                               << text;
    }
}

// The README's example of a scale set by measuring, run as written from the sample's folder:
// each statement prints the line the README shows for it.
TEST_F(HostScriptEndToEndTest, ReadmeScaleByMeasuringExampleRunsAsWritten)
{
    std::ifstream readme(TARN_HOST_TEST_DATA "/../../README.md");
    ASSERT_TRUE(readme.good());
    std::vector<std::string> example;
    bool found = false;
    for (std::string line; std::getline(readme, line);) {
        if (line.rfind("A scale set by measuring", 0) == 0)
            found = true;
        else if (found && line.rfind("    ", 0) == 0)
            example.push_back(line.substr(4));
        else if (found && !example.empty())
            break;
    }
    ASSERT_GT(example.size(), 10u);
    const std::string script = folder.File("measure.script");
    {
        std::ofstream out(script);
        for (const std::string& line : example)
            out << line.substr(0, line.find(" -> ")) << "\n";
    }
    const THostRun run = folder.RunScript(script, {}, {folder.Environment(), TARN_HOST_SAMPLE_DIR});
    EXPECT_EQ(0, run.ExitCode) << run.Err;
    EXPECT_EQ(example, folder.Lines(run.Out)) << run.Err;
    EXPECT_EQ(std::string::npos, run.Err.find("unanswered")) << run.Err;
}

} // namespace
} // namespace tarn::testing_support
