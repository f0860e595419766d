// The drawing manager's preview on a measured project: it shows each drawing's file and leaves
// the drawing's entry (resolution, size, turned size) as the takeoff was measured on it. A file
// that no longer fits its entry is shown at the entry's resolution and told as the takeoff
// window tells it, and no quantity changes, in the process nor in the workbook saved.

#include "tests/support/Screenshot.h"
#include "tests/tools/HostSessionTest.h"
#include "tests/tools/HostSwitchDrawings.h"

#include "control/com/ComTypes.h"
#include "display/raster/TarnLEADImage.h"
#include "display/takeoff/TarnAdvVectorViewer.h"
#include "files/dlgAdvDwgMgr_OS.h"

#include <QCoreApplication>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <tuple>

namespace tarn::testing_support {
namespace {

class HostDrawingManagerEntryTest : public THostDrawingsTest {
protected:
    // The lines of the last run's standard error that start with "unanswered: ", the test's
    // folder written "<dir>", each with the lines of its text.
    std::vector<std::string> Unanswered() const
    {
        std::vector<std::string> found;
        for (const std::string& line : folder.Lines(last.Err)) {
            if (line.rfind("unanswered: ", 0) == 0)
                found.push_back(line);
            else if (!found.empty() && line.rfind("takeoff-host:", 0) != 0 &&
                     line.find("propagateSizeHints") == std::string::npos)
                found.back() += "\n" + line;
        }
        return found;
    }
};

// The host's Manage Drawings button, the manager closed with OK as soon as it shows.
const std::string kManager = "answer 1 \"Sirvella XL Project/Drawing Manager\"\n"
                             "call digitize_ManageDrawings false\n";

// A drawing measured and saved, then its file replaced under its name (or left as it is), and
// the workbook opened again in a new process with the manager opened first: the entry the host
// reads after the manager's OK is the one measured on, the cell reopened and accepted keeps its
// quantity in the process and in the workbook, and the manager tells what changed, once.
TEST_F(HostDrawingManagerEntryTest, TheManagerKeepsTheEntryAndTellsAReplacedFile)
{
    // plan.jpg turned a quarter clockwise as it is opened, its file left as it is: its entry
    // keeps the turned size, and nothing is told.
    std::vector<TReplacedDrawing> cases = ReplacedDrawings(folder);
    cases.push_back(
        {"plan.jpg turned", kOpenPlanTurned, "1000,100 1000,700", "1 Length=24", [] {}, ""});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        WriteSwitchDrawings(folder);
        const std::vector<std::string> measured = Run(c.MeasuredAndSaved());
        ASSERT_EQ(std::vector<std::string>({c.Length}),
                  Values(measured, "call digitize_ContLen 0"));
        const std::vector<std::string> entry = Values(measured, "get DrawingInfo 0");
        c.Replace();

        const std::vector<std::string> lines =
            Run("open \"book.json\"\n" + kManager + "get DrawingInfo 0\n" + Measure("B$2") +
                "save \"again.json\"\n");
        EXPECT_EQ(std::vector<std::string>({"true"}),
                  Values(lines, "call digitize_ManageDrawings false"));
        EXPECT_EQ(entry, Values(lines, "get DrawingInfo 0"));
        EXPECT_EQ(std::vector<std::string>({c.Length}), Values(lines, "call digitize_ContLen 0"));
        EXPECT_EQ(SavedCells("book.json"), SavedCells("again.json"));

        const std::vector<std::string> unanswered = Unanswered();
        if (!*c.Told) {
            EXPECT_EQ(std::vector<std::string>{}, unanswered);
            continue;
        }
        EXPECT_EQ(1u, unanswered.size()) << last.Err;
        for (const std::string& told : unanswered) {
            EXPECT_EQ(0u, told.find("unanswered: Drawing Changed: The drawing file\n<dir>/"))
                << told;
            EXPECT_NE(std::string::npos, told.find(c.Told)) << told;
        }
    }
}

// The same replaced photo in the manager of a host in this process: the preview shows it at the
// resolution its entry keeps (half the file's pixels each way), names it in "Drawing Changed",
// and the entry comes back from the manager unchanged.
class HostDrawingManagerPreviewTest : public THostSessionTest {
protected:
    HostDrawingManagerPreviewTest()
    {
        WritePlanJpeg(folder_.File("plan.jpg"), 1);
        script_->Clear();
    }
    std::string Entry()
    {
        return FromBSTR(session_->Control().Get("DrawingInfo", {TVariant::I4(0)}).Deref().bstrVal);
    }
};

TEST_F(HostDrawingManagerPreviewTest, TheReplacedFileIsShownAtItsEntrysResolution)
{
    session_->SelectCell("Sheet1!$B$2");
    OpenScaled(folder_.File("plan.jpg"));
    session_->QueueTakeoff({{100, 100}, {700, 100}}, {"Enter", "Ctrl+F4"});
    ASSERT_EQ(1, session_->Takeoff("digitize_ContLen"));
    const std::string entry = Entry();
    const std::string workbook = folder_.File("book.json");
    session_->SaveWorkbook(workbook);
    WritePlanJpeg(folder_.File("plan.jpg"), 2);

    Restart();
    session_->OpenWorkbook(workbook);
    TTarnCustomViewer* shown = nullptr;
    int width = 0, height = 0, dpi = 0;
    TScriptedAnswers::Instance().Push(
        {"Sirvella XL Project/Drawing Manager", [&](QDialog& d) {
             auto& manager = dynamic_cast<TdlgAdvDwgMgr_OS&>(d);
             EXPECT_TRUE(QTest::qWaitFor([&] { return manager.SelectedViewer() != nullptr; }));
             shown = manager.SelectedViewer();
             const TTarnLEADImage* image = manager.LEADViewer->LEADImage();
             width = image->BitmapWidth();
             height = image->BitmapHeight();
             dpi = image->BitmapXRes();
             manager.pcMain->setCurrentWidget(manager.tsDrawings);
             QCoreApplication::processEvents();
             test::SaveTestScreenshot(manager);
             return static_cast<int>(mrOk);
         }});
    const THostCallResult call =
        session_->Invoke("digitize_ManageDrawings", DISPATCH_METHOD, {TVariant::Bool(false)});
    ASSERT_TRUE(call.Succeeded()) << call.FailureText();
    EXPECT_NE(nullptr, shown);
    EXPECT_EQ(std::make_tuple(1700, 1100, 100), std::make_tuple(width, height, dpi));
    EXPECT_EQ(entry, Entry());
    // The message comes as the preview shows, before the manager takes its answer: nobody
    // answers it.
    std::vector<std::string> told;
    for (const TDialogRequest& asked : script_->Unanswered())
        if (asked.Caption == "Drawing Changed")
            told.push_back(asked.Text);
    ASSERT_EQ(1u, told.size());
    EXPECT_NE(std::string::npos, told[0].find(folder_.File("plan.jpg"))) << told[0];
    EXPECT_NE(std::string::npos, told[0].find("it is now 200 dpi, 3400 x 2200 pixels")) << told[0];
}

} // namespace
} // namespace tarn::testing_support
