// The host with drawing files as they live on real projects: a file whose name the project
// cannot hold, a missing file shown as a blank sheet, a file replaced under its name, and files
// that lost a page or cannot be read. Each is measured in one process and reopened in another.

#include "tests/tools/HostSwitchDrawings.h"

#include <QFile>
#include <QImage>
#include <filesystem>
#include <fstream>

namespace tarn::testing_support {
namespace {

class HostDrawingFilesTest : public THostDrawingsTest {
protected:
    // The lines of the last run's standard error, the test's folder written "<dir>".
    std::vector<std::string> ErrLines() const { return folder.Lines(last.Err); }

    // How many dialogs the last run met without an answer.
    size_t UnansweredCount() const
    {
        size_t count = 0;
        for (const std::string& line : ErrLines())
            count += line.rfind("unanswered: ", 0) == 0 ? 1 : 0;
        return count;
    }

    // The last run's standard error as one text, the test's folder written "<dir>".
    std::string ErrText() const
    {
        std::string text;
        for (const std::string& line : ErrLines())
            text += line + "\n";
        return text;
    }

    // The saved workbook's text.
    std::string BookText(const std::string& book) const
    {
        QFile file(QString::fromStdString(folder.File(book)));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << book;
        return file.readAll().toStdString();
    }
};

// B2 on page 2 of set.pdf, C2 on plan.jpg, D2 on sheet.dxf, each a length measured along its
// rectangle's top edge (40, 24 and 1220), saved as three.json with the drawings' entries listed.
std::string ThreeDrawingBook()
{
    return "set SRC \"Sheet1!$B$2\"\n" + OpenScaled("set.pdf", 2, 48) +
           Measure("B$2", 0, "432,432 2592,432") + "set SRC \"Sheet1!$C$2\"\n" +
           OpenScaled("plan.jpg", 1, 48) + Measure("C$2", 1, "100,100 700,100") +
           "set SRC \"Sheet1!$D$2\"\n"
           "answer 1 \"Open Drawing File\" \"sheet.dxf\"\ntakeoff Ctrl+F4\n"
           "answer 1 \"CAD Drawing Unit\" \"foot\"\ncall digitize_OpenDwgFile\n" +
           Measure("D$2", 2, "0,2440 1220,2440") +
           "get DrawingInfo 0\nget DrawingInfo 1\nget DrawingInfo 2\nsave \"three.json\"\n";
}

const std::vector<std::string> kThreeLengths = {"1 Length=40", "1 Length=24", "1 Length=1220"};

// A file named with an equal sign is refused when chosen: the one message says so, the request
// opens nothing, and neither the drawing nor its folder reaches the project, also once a good
// drawing is opened and the workbook saved.
TEST_F(HostDrawingFilesTest, ARefusedFileNameAddsNothingToTheProject)
{
    std::filesystem::create_directories(folder.File("refused"));
    std::filesystem::copy_file(folder.File("set.pdf"), folder.File("refused/plan=rev2.pdf"));
    const std::vector<std::string> lines =
        Run("set SRC \"Sheet1!$B$2\"\n"
            "answer 1 \"Open Drawing File\" \"refused/plan=rev2.pdf\"\n"
            "answer 1 \"Invalid Filename\"\n"
            "call digitize_OpenDwgFile\n"
            "get DrawingCount\nget PathData\n" +
            OpenScaled("set.pdf", 1, 48) + Measure("B$2", 0, "864,864 3024,864") +
            "get DrawingCount\nget PathData\nsave \"book.json\"\n");
    EXPECT_EQ(std::vector<std::string>({"false", "true"}),
              Values(lines, "call digitize_OpenDwgFile"));
    EXPECT_EQ(std::vector<std::string>({"0", "1"}), Values(lines, "get DrawingCount"));
    for (const std::string& paths : Values(lines, "get PathData"))
        EXPECT_EQ(std::string::npos, paths.find("refused")) << paths;
    EXPECT_EQ(std::vector<std::string>({"1 Length=10"}), Values(lines, "call digitize_ContLen 0"));
    EXPECT_EQ(0u, UnansweredCount()) << last.Err;
    EXPECT_EQ(std::string::npos, last.Err.find("unused answer")) << last.Err;
    const std::string book = BookText("book.json");
    EXPECT_NE(std::string::npos, book.find("DrawingCount=1")) << book;
    EXPECT_EQ(std::string::npos, book.find("rev2")) << book;
    EXPECT_EQ(std::string::npos, book.find("refused")) << book;
}

// Every drawing of a workbook gone in a new process, each answered with Blank: the blank sheet
// opens without a message whatever kind of drawing it stands in for, each cell reads the
// quantity it was measured at, and the entries and the saved cells stay as they were.
TEST_F(HostDrawingFilesTest, BlankStandsInForAMissingDrawingOfEveryKind)
{
    const std::vector<std::string> book = Run(ThreeDrawingBook());
    ASSERT_EQ(kThreeLengths, Values(book, "call digitize_ContLen 0"));
    const std::vector<std::string> entries = Values(book, "get DrawingInfo");
    for (const char* name : {"set.pdf", "plan.jpg", "sheet.dxf"})
        std::filesystem::rename(folder.File(name), folder.File(std::string(name) + ".gone"));

    std::string reopen = "open \"three.json\"\n";
    for (const char* cell : {"B$2", "C$2", "D$2", "B$2"})
        reopen += "answer 5 \"File Does Not Exist\"\n" + Measure(cell);
    const std::vector<std::string> lines = Run(
        reopen + "get DrawingInfo 0\nget DrawingInfo 1\nget DrawingInfo 2\nsave \"again.json\"\n");
    EXPECT_EQ(std::vector<std::string>(
                  {kThreeLengths[0], kThreeLengths[1], kThreeLengths[2], kThreeLengths[0]}),
              Values(lines, "call digitize_ContLen 0"));
    EXPECT_EQ(0u, UnansweredCount()) << last.Err;
    EXPECT_EQ(std::string::npos, last.Err.find("unused answer")) << last.Err;
    EXPECT_EQ(entries, Values(lines, "get DrawingInfo"));
    EXPECT_EQ(SavedCells("three.json"), SavedCells("again.json"));
}

// A drawing's file replaced under its name by one that no longer fits its entry: the estimator
// is told once when it opens, and its cell reopened and accepted unchanged keeps its quantity,
// in the process and in the workbook it saves. A scan of twice the resolution is shown at the
// resolution the takeoff was measured at.
TEST_F(HostDrawingFilesTest, AFileReplacedUnderItsNameIsToldAndKeepsItsQuantities)
{
    for (const TReplacedDrawing& c : ReplacedDrawings(folder)) {
        SCOPED_TRACE(c.Name);
        WriteSwitchDrawings(folder);
        const std::vector<std::string> measured =
            Values(Run(c.MeasuredAndSaved()), "call digitize_ContLen 0");
        ASSERT_EQ(std::vector<std::string>({c.Length}), measured);
        c.Replace();

        const std::vector<std::string> lines =
            Run("open \"book.json\"\nanswer 1 \"Drawing Changed\"\n" + Measure("B$2") +
                Measure("B$2") + "save \"again.json\"\n");
        EXPECT_EQ(std::vector<std::string>({c.Length, c.Length}),
                  Values(lines, "call digitize_ContLen 0"));
        EXPECT_EQ(0u, UnansweredCount()) << last.Err;
        EXPECT_EQ(std::string::npos, last.Err.find("unused answer")) << last.Err;
        EXPECT_EQ(SavedCells("book.json"), SavedCells("again.json"));

        // Nobody answers: the message names the file and what changed.
        Run("open \"book.json\"\n" + Measure("B$2"));
        EXPECT_EQ(1u, UnansweredCount()) << last.Err;
        const std::string told = ErrText();
        EXPECT_NE(std::string::npos,
                  told.find("unanswered: Drawing Changed: The drawing file\n<dir>/" +
                            std::string(c.Name) + "\n"))
            << told;
        EXPECT_NE(std::string::npos, told.find(c.Told)) << told;
    }
}

// The resolutions and size a "get DrawingInfo" value holds (its fields 2 to 5, after the drawing's
// name and page): "864,864,7344,9504".
std::string EntryExtent(const std::vector<std::string>& values)
{
    if (values.size() != 1 || values[0].find('=') == std::string::npos)
        return "no entry";
    std::string fields = values[0].substr(values[0].find('=') + 1);
    fields = fields.substr(fields.find(',') + 1);
    size_t end = 0;
    for (int field = 0; field < 4 && end != std::string::npos; ++field)
        end = fields.find(',', end + 1);
    return fields.substr(0, end);
}

// The replaced drawings above, and plan.jpg replaced by a photo of a larger sheet at its own
// resolution, as it was opened and turned a quarter: a workbook saved by the process that was
// told keeps the entry measured on, so the next process that opens it is told the same, with
// the same "was".
TEST_F(HostDrawingFilesTest, AReplacedFileIsToldAgainFromTheWorkbookSavedAfterItWasTold)
{
    const auto largerSheet = [this] {
        QImage larger(1900, 1100, QImage::Format_RGB32);
        larger.fill(Qt::white);
        larger.setDotsPerMeterX(3937);
        larger.setDotsPerMeterY(3937);
        EXPECT_TRUE(larger.save(QString::fromStdString(folder.File("plan.jpg"))));
    };
    std::vector<TReplacedDrawing> cases = ReplacedDrawings(folder);
    cases.push_back({"plan.jpg", OpenScaled("plan.jpg", 1, 48), "100,100 700,100", "1 Length=24",
                     largerSheet,
                     "it is now 100 dpi, 1900 x 1100 pixels (it was 100 dpi, 1700 x 1100 pixels)"});
    cases.push_back({"plan.jpg", kOpenPlanTurned, "1000,100 1000,700", "1 Length=24", largerSheet,
                     "it is now 100 dpi, 1900 x 1100 pixels (it was 100 dpi, 1100 x 1700 pixels)"});
    for (const TReplacedDrawing& c : cases) {
        SCOPED_TRACE(c.Told);
        WriteSwitchDrawings(folder);
        const std::vector<std::string> measured = Run(c.MeasuredAndSaved());
        c.Replace();
        const std::vector<std::string> told =
            Run("open \"book.json\"\nanswer 1 \"Drawing Changed\"\n" + Measure("B$2") +
                "get DrawingInfo 0\nsave \"again.json\"\n");
        EXPECT_EQ(0u, UnansweredCount()) << last.Err;
        EXPECT_EQ(std::string::npos, last.Err.find("unused answer")) << last.Err;
        const std::string entry = EntryExtent(Values(measured, "get DrawingInfo 0"));
        EXPECT_NE("no entry", entry);
        EXPECT_EQ(entry, EntryExtent(Values(told, "get DrawingInfo 0")));

        EXPECT_EQ(std::vector<std::string>({c.Length}),
                  Values(Run("open \"again.json\"\n" + Measure("B$2")), "call digitize_ContLen 0"));
        EXPECT_EQ(1u, UnansweredCount()) << last.Err;
        EXPECT_NE(std::string::npos, ErrText().find(c.Told)) << last.Err;
    }
}

// A cell on page 2 of set.pdf reopened after the file changed: one message that names the file
// and says what went wrong.
TEST_F(HostDrawingFilesTest, AFileThatCannotBeShownSaysWhyInOneMessage)
{
    const auto onePage = [this] {
        test::WriteTestFile(folder.File("set.pdf"),
                            SwitchTestPdf({{"/MediaBox [0 0 612 792]", "72 585 180 135 re S"}}));
    };
    const auto damaged = [this] {
        test::WriteTestFile(folder.File("set.pdf"), "%PDF-1.4\nnot a drawing\n");
    };
    const auto folderInItsPlace = [this] {
        std::filesystem::remove(folder.File("set.pdf"));
        std::filesystem::create_directory(folder.File("set.pdf"));
    };
    const auto gone = [this] { std::filesystem::remove(folder.File("set.pdf")); };
    const struct {
        const char* Name;
        std::function<void()> Change;
        std::vector<std::string> Told;
    } cases[] = {
        {"a page lost",
         onePage,
         {"unanswered: Error Opening Drawing: The drawing file\n<dir>/set.pdf\n"
          "has no page 2: it has 1 page.\n"}},
        {"damaged",
         damaged,
         {"unanswered: PDF Error: Invalid file structure, file is damaged (409)\n\n"
          "<dir>/set.pdf\n\n"}},
        {"a folder in its place",
         folderInItsPlace,
         {"unanswered: PDF Error: Could not open input file (401)\n\n<dir>/set.pdf\n\n"
          "It is not a file.\n"}},
        {"missing",
         gone,
         {"unanswered: File Does Not Exist: <dir>/set.pdf, Page 2\n"
          "The drawing file does not exist. Press Browse to locate the file manually. Press "
          "Blank to load an empty drawing file. Press Cancel to abort.\n"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        if (std::filesystem::is_directory(folder.File("set.pdf")))
            std::filesystem::remove(folder.File("set.pdf"));
        WriteSwitchDrawings(folder);
        ASSERT_EQ(std::vector<std::string>({"1 Length=40"}),
                  Values(Run("set SRC \"Sheet1!$B$2\"\n" + OpenScaled("set.pdf", 2, 48) +
                             Measure("B$2", 0, "432,432 2592,432") + "save \"book.json\"\n"),
                         "call digitize_ContLen 0"));
        c.Change();
        Run("open \"book.json\"\n" + Measure("B$2"));
        EXPECT_EQ(1u, UnansweredCount()) << last.Err;
        const std::string told = ErrText();
        for (const std::string& text : c.Told)
            EXPECT_NE(std::string::npos, told.find(text)) << told;
    }
}

} // namespace
} // namespace tarn::testing_support
