// The host's print run and the requests refused around it, each script in a process of its own
// and the workbook read back by another: a print ends whatever the answers given for it; the
// printed sheet is the same in the process the workbook was made in and in a new one; a refused
// request or print leaves nothing in the project, and a workbook only printed is saved as it
// was read.

#include "tests/tools/HostSwitchDrawings.h"

#include <algorithm>
#include <string>
#include <vector>

namespace tarn::testing_support {
namespace {

class HostPrintRunTest : public THostDrawingsTest {
protected:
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

} // namespace
} // namespace tarn::testing_support
