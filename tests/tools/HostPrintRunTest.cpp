// The host's print run and the requests refused around it, each script in a process of its own
// and the workbook read back by another: a print ends whatever the answers given for it; the
// printed sheet is the same in the process the workbook was made in and in a new one; a refused
// request or print leaves nothing in the project, and a workbook only printed is saved as it
// was read.

#include "tests/tools/HostSwitchDrawings.h"

#include <QImage>
#include <QProcess>
#include <algorithm>
#include <string>
#include <vector>

namespace tarn::testing_support {
namespace {

class HostPrintRunTest : public THostDrawingsTest {
protected:
    // The first page of a printed PDF file as the picture it holds, extracted by pdfimages.
    QImage PrintedPage(const std::string& pdf) const
    {
        const std::string prefix = folder.File(pdf + "-page");
        QProcess tool;
        tool.start("pdfimages",
                   {"-png", "-f", "1", "-l", "1", QString::fromStdString(folder.File(pdf)),
                    QString::fromStdString(prefix)});
        EXPECT_TRUE(tool.waitForFinished(60000)) << pdf;
        const QImage page(QString::fromStdString(prefix + "-000.png"));
        EXPECT_FALSE(page.isNull()) << pdf;
        return page;
    }

    // The project text of a saved workbook.
    std::string Project(const std::string& book) const
    {
        return ReadBook(book).value("project").toString().toStdString();
    }

    // The line of a project text that starts with `key`.
    static std::string ProjectLine(const std::string& project, const std::string& key)
    {
        const size_t at = project.find("\r\n" + key);
        return at == std::string::npos
                   ? "<no " + key + ">"
                   : project.substr(at + 2, project.find('\r', at + 2) - at - 2);
    }

    // How many lines of the last run's standard error start with `start`.
    size_t ErrLinesStarting(const std::string& start) const
    {
        const std::vector<std::string> lines = folder.Lines(last.Err);
        return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const auto& line) {
            return line.rfind(start, 0) == 0;
        }));
    }
};

// A metric project whose plan is scaled and holds no takeoff: the preview finds nothing to print
// and says so ("Print Error") while it is shown. Whatever the answers queued for the print, the
// preview's own among them, each print ends and the script goes on; the one that gives the
// message a value it cannot take is told on the standard error.
TEST_F(HostPrintRunTest, APrintEndsWhateverItsAnswers)
{
    const char* const answerSets[] = {
        "answer 1\nanswer 2 \"\" \"printed.pdf\"\n",
        "answer 2 \"\" \"printed.pdf\"\nanswer 1\n",
        "answer 1 \"\" \"printed.pdf\"\n",
        "answer 1\nanswer 1\n",
        "",
    };
    std::string script =
        "set DefaultHeader \"//Drawing Data//\\r\\nVersion=3\\r\\nProjectUnits=2\\r\\n\"\n"
        "set SRC \"Sheet1!$B$2\"\n" +
        OpenScaled("set.pdf", 1, 200) + "get CellScale\n";
    for (const char* answers : answerSets)
        script += std::string(answers) + "print\n";
    script += "get DrawingCount\n";
    const std::vector<std::string> lines = Run(script);
    ASSERT_EQ("\"1:200\"", Value(lines, "get CellScale"));
    EXPECT_EQ(std::vector<std::string>(std::size(answerSets), "1"), Values(lines, "print"))
        << last.Err;
    EXPECT_EQ("1", Value(lines, "get DrawingCount")) << last.Err;
    EXPECT_EQ(1u, ErrLinesStarting("takeoff-host: Print Error: the dialog takes no value "
                                   "printed.pdf"))
        << last.Err;
    EXPECT_EQ(0u, ErrLinesStarting("unused answer")) << last.Err;
}

// B2 measured on plan.jpg at 1/8"; then C2, with no takeoff, opens page 1 of set.pdf at 1/4".
// Printed with C2 current, with B2 current, and from the saved workbook in a new process, the
// sheet is the same: plan.jpg under B2's takeoff, and in its footer the print scale of that
// takeoff, not of C2's page. C2 stays on its page at its scale after the print.
TEST_F(HostPrintRunTest, ThePrintedSheetIsTheSameInTheProcessAndAfterTheWorkbookIsRead)
{
    const std::string printTo = "answer 1\nanswer 1 \"Sirvella XL Print Preview\" ";
    const std::vector<std::string> made =
        Run("set SRC \"Sheet1!$B$2\"\n" + OpenScaled("plan.jpg", 1, 96) +
            Measure("B$2", -1, "100,100 700,100") + "set SRC \"Sheet1!$C$2\"\n" +
            OpenScaled("set.pdf", 1, 48) +
            "get CellScale\nget VisibleDrawingIndex\nsave \"book.json\"\n" + printTo +
            "\"current.pdf\"\nprint\nget CellScale\nget VisibleDrawingIndex\n"
            "set SRC \"Sheet1!$B$2\"\n" +
            printTo + "\"measured.pdf\"\nprint\n");
    ASSERT_EQ("1 Length=48", Value(made, "call digitize_ContLen 0")) << last.Err;
    EXPECT_EQ(std::vector<std::string>({"\"1/4\\\"\"", "\"1/4\\\"\""}),
              Values(made, "get CellScale"));
    EXPECT_EQ(std::vector<std::string>({"1", "1"}), Values(made, "get VisibleDrawingIndex"));
    EXPECT_EQ(std::vector<std::string>({"1", "1"}), Values(made, "print")) << last.Err;

    const std::vector<std::string> read =
        Run("open \"book.json\"\n" + printTo + "\"reopened.pdf\"\nprint\n");
    EXPECT_EQ("1", Value(read, "print")) << last.Err;

    const QImage measured = PrintedPage("measured.pdf");
    EXPECT_TRUE(PrintedPage("current.pdf") == measured)
        << "printed with the new cell on another drawing current";
    EXPECT_TRUE(PrintedPage("reopened.pdf") == measured) << "printed in a new process";
}

// On an empty workbook every request is refused ("Load Drawing" is not answered) and the print
// has nothing to print: none of them leaves a drawing in the project, in the process or in the
// workbook saved after them, and the print looks for no drawing file.
TEST_F(HostPrintRunTest, ARefusedRequestLeavesNoDrawingBehind)
{
    const char* const requests[] = {
        "call digitize_ChangeScale 1 \"1/4\\\"\" \"\" 48 48",
        "call digitize_ChangeStyle 3",
        "call digitize_Count 0",
        "call digitize_ContLen 0",
        "call digitize_SecLen 0",
        "call digitize_Area 0",
        "call digitize_Scale",
        "print",
        "print",
    };
    std::string script = "set SRC \"Sheet1!$B$2\"\n";
    for (const char* request : requests)
        script += std::string(request) + "\nget DrawingCount\n";
    const std::vector<std::string> lines = Run(script + "save \"empty.json\"\n");
    EXPECT_EQ(std::vector<std::string>(std::size(requests), "0"), Values(lines, "get DrawingCount"))
        << last.Out;
    EXPECT_EQ(std::vector<std::string>({"2", "2"}), Values(lines, "print"));
    EXPECT_EQ(0u, ErrLinesStarting("unanswered: File Does Not Exist")) << last.Err;

    const std::string project = Project("empty.json");
    EXPECT_EQ("DrawingCount=0", ProjectLine(project, "DrawingCount")) << project;
    EXPECT_EQ("PathCount=0", ProjectLine(project, "PathCount")) << project;
    const std::vector<std::string> read =
        Run("open \"empty.json\"\nget DrawingCount\nset SRC \"Sheet1!$B$2\"\nprint\n"
            "get DrawingCount\n");
    EXPECT_EQ(std::vector<std::string>({"0", "0"}), Values(read, "get DrawingCount")) << last.Err;
}

// A workbook of four drawings, sheet.dxf first, saved with B2 (on sheet.dxf) current, so its
// last drawing is 0. Read in a new process and printed, the print is refused (its cells lie on
// several drawings); saved then, the workbook is written as it was read: its last drawing, and
// the view stored with sheet.dxf, which showing the drawing for the print would have rewritten.
TEST_F(HostPrintRunTest, AWorkbookOnlyPrintedIsSavedAsItWasRead)
{
    const std::vector<std::string> made =
        Run("set SRC \"Sheet1!$B$2\"\n"
            "answer 1 \"Open Drawing File\" \"sheet.dxf\"\ntakeoff Ctrl+F4\n"
            "answer 1 \"CAD Drawing Unit\" \"foot\"\ncall digitize_OpenDwgFile\n" +
            Measure("B$2", 0, "0,2440 1220,2440") + "set SRC \"Sheet1!$C$2\"\n" +
            OpenScaled("set.pdf", 1, 48) + Measure("C$2", 1, "864,864 3024,864") +
            "set SRC \"Sheet1!$D$2\"\n" + OpenScaled("plan.jpg", 1, 48) +
            Measure("D$2", 2, "100,100 700,100") + "set SRC \"Sheet1!$E$2\"\n" +
            OpenScaled("set.pdf", 2, 48) + Measure("E$2", 3, "432,432 2592,432") +
            "set SRC \"Sheet1!$B$2\"\nsave \"book.json\"\n");
    ASSERT_EQ(
        std::vector<std::string>({"1 Length=1220", "1 Length=10", "1 Length=24", "1 Length=40"}),
        Values(made, "call digitize_ContLen 0"))
        << last.Err;
    const std::string project = Project("book.json");
    ASSERT_EQ("LastDrawing=0", ProjectLine(project, "LastDrawing"));

    const std::vector<std::string> printed =
        Run("open \"book.json\"\nanswer 1 \"Print Error\"\nprint\nsave \"again.json\"\n");
    EXPECT_EQ("2", Value(printed, "print"));
    EXPECT_EQ(0u, ErrLinesStarting("unanswered")) << last.Err;
    EXPECT_EQ(0u, ErrLinesStarting("unused answer")) << last.Err;
    EXPECT_EQ(project, Project("again.json"));
    EXPECT_EQ(SavedCells("book.json"), SavedCells("again.json"));
}

} // namespace
} // namespace tarn::testing_support
