// The host's requests on a project of several drawings, one of them turned: the rotation and
// the turned size belong to the drawing that was turned, in every entry the host reads and
// after the workbook is saved and opened again; the turns are no keyboard shortcuts.

#include "tests/files/DrawingTestFiles.h"
#include "tests/support/Screenshot.h"
#include "tests/tools/HostSessionTest.h"
#include "tests/tools/TakeoffWindowSteps.h"

#include "control/ControlFolders.h"
#include "control/com/ComTypes.h"
#include "display/takeoff/TarnAdvVectorViewer.h"
#include "files/dlgAdvDwgMgr_OS.h"
#include "takeoff/fAdvOSTakeoffMulti.h"
#include "ui/ShortCutKeys.h"
#include "ui/dlgAdvShortcutEditor.h"

#include <QAction>
#include <QDialog>
#include <fstream>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace tarn::testing_support {
namespace {

// Rotation (hundredths of a degree), width and height as a drawing's entry keeps them.
using TEntryTurn = std::tuple<int, int, int>;

class HostDrawingRotationTest : public THostSessionTest {
protected:
    HostDrawingRotationTest()
    {
        WriteTestTiff(folder_.File("plan.tif"), 1700, 1100, 1);
        WriteTestTiff(folder_.File("scan.tif"), 1000, 600, 1);
        WriteHostTestPlan(folder_.File("plan.pdf"));
        // The start-up's warning that the install folder holds no style file is not looked at.
        script_->Clear();
    }

    // A new host, as after the person closed the program and started it again.
    void Restart()
    {
        session_.reset();
        session_ = std::make_unique<THostSession>(folder_.File("install") + "/", "7.0.0.0");
        script_->Clear();
    }

    TfrmAdvOSTakeoffMulti& Window() { return session_->Control().TakeoffWindow(); }

    // Opens `file` on the current cell as the host's Open Drawing button does; `steps` run in
    // the window that shows it, which then closes with OK (keeping the file as it is when the
    // steps turned it). The scale question that follows is cancelled.
    void Open(const std::string& file, const std::vector<std::function<void()>>& steps = {},
              bool turned = false)
    {
        THostSession::QueueAnswer(1, "Open Drawing File", folder_.File(file));
        if (turned)
            THostSession::QueueAnswer(2, "Save Drawing Changes", "");
        THostSession::QueueAnswer(2, "AutoScale", "");
        for (const std::function<void()>& step : steps)
            session_->QueueTakeoffStep(step);
        session_->QueueTakeoff({}, {"Ctrl+F4"});
        const THostCallResult call = session_->Invoke("digitize_OpenDwgFile", DISPATCH_METHOD, {});
        ASSERT_TRUE(call.Succeeded()) << call.FailureText();
        ASSERT_EQ(VARIANT_TRUE, call.Value.boolVal) << file;
    }

    // Sets the current cell's scale to 1/4" = 1'-0" through the host's Scale button.
    void Scale()
    {
        THostSession::QueueAnswer(1, "AutoScale", "");
        THostSession::QueueAnswer(1, "Scale", "48");
        const THostCallResult call = session_->Invoke("digitize_Scale", DISPATCH_METHOD, {});
        ASSERT_TRUE(call.Succeeded()) << call.FailureText();
    }

    // A count of the current cell at `point`, accepted; `steps` run in its window first.
    void Count(const TTarnRealPoint& point, const std::vector<std::function<void()>>& steps = {})
    {
        for (const std::function<void()>& step : steps)
            session_->QueueTakeoffStep(step);
        session_->QueueTakeoff({point}, {"Ctrl+F4"});
        ASSERT_EQ(1, session_->Takeoff("digitize_Count"));
    }

    // The host's Manage Drawings button: the scale of drawing `scaled` is asked for and
    // cancelled, then drawing `turned` is turned with the Rotate button, whose window runs
    // `steps` and then closes with OK, keeping the file as it is; the manager closes with OK.
    void RotateInManager(int scaled, int turned, const std::vector<std::function<void()>>& steps)
    {
        for (const std::function<void()>& step : steps)
            session_->QueueTakeoffStep(step);
        TScriptedAnswers::Instance().Push(
            {"Sirvella XL Project/Drawing Manager", [scaled, turned](QDialog& d) {
                 auto& manager = dynamic_cast<TdlgAdvDwgMgr_OS&>(d);
                 manager.SetDrawingIndex(scaled);
                 THostSession::QueueAnswer(2, "AutoScale", "");
                 manager.Action("actScaleDrawing")->trigger();
                 manager.SetDrawingIndex(turned);
                 manager.Action("actRotateDrawing")->trigger();
                 test::SaveTestScreenshot(manager);
                 return static_cast<int>(mrOk);
             }});
        const THostCallResult call =
            session_->Invoke("digitize_ManageDrawings", DISPATCH_METHOD, {TVariant::Bool(false)});
        ASSERT_TRUE(call.Succeeded()) << call.FailureText();
    }

    // The rotation, width and height in the entry of `drawing` as the host reads it.
    TEntryTurn Entry(int drawing)
    {
        const std::string info = FromBSTR(
            session_->Control().Get("DrawingInfo", {TVariant::I4(drawing)}).Deref().bstrVal);
        std::string rest = info.substr(0, info.find_first_of("\r\n"));
        rest = rest.substr(rest.find('=') + 1);
        std::vector<int> fields;
        for (int i = 0; i < 6; ++i) {
            const size_t comma = rest.find(',');
            fields.push_back(std::stoi(rest.substr(0, comma)));
            rest = comma == std::string::npos ? std::string() : rest.substr(comma + 1);
        }
        return {fields[5], fields[3], fields[4]};
    }

    // A window step: the action `name` is chosen, and the window's look kept.
    std::function<void()> Choose(const char* name)
    {
        return [this, name] {
            Window().Action(name)->trigger();
            test::SaveTestScreenshot(Window());
        };
    }

    // A window step that records the shown drawing's turn: the viewer's rotation and the
    // drawing the viewer shows.
    std::function<void()> Record(std::vector<std::pair<int, int>>& seen)
    {
        return [this, &seen] {
            seen.emplace_back(Window().LEADViewer->Rotation(), Window().LEADViewer->DrawingIndex());
        };
    }

    // The last window step: OK. The save questions that follow, `questions` of them, are
    // answered No, keeping the file as it is.
    std::function<void()> CloseKeepingTheFile(int questions)
    {
        return [this, questions] {
            test::SaveTestScreenshot(Window());
            for (int i = 0; i < questions; ++i)
                THostSession::QueueAnswer(2, "Save Drawing Changes", "");
            Window().Action("actClose")->trigger();
        };
    }

    // A window step: Deskew by the points `first` and `second`.
    std::function<void()> Deskew(const TTarnRealPoint& first, const TTarnRealPoint& second)
    {
        return [this, first, second] { DeskewByTwoPoints(Window(), first, second); };
    }

    // "caption: text" of each dialog.
    static std::vector<std::string> Listed(const std::vector<TDialogRequest>& requests)
    {
        std::vector<std::string> lines;
        for (const TDialogRequest& request : requests)
            lines.push_back(request.Caption + ": " + request.Text);
        return lines;
    }

    // No message said that a drawing could not be turned.
    void ExpectNoRotationError()
    {
        for (const TDialogRequest& asked : script_->Asked())
            EXPECT_EQ(std::string::npos, asked.Text.find("could not be rotated")) << asked.Text;
        for (const TDialogRequest& asked : script_->Unanswered())
            EXPECT_EQ(std::string::npos, asked.Text.find("could not be rotated")) << asked.Text;
    }
};

// A quarter turn of a raster drawing as it is opened, in a project with a PDF and another
// raster drawing: its entry keeps the turn and the turned size, and the others keep theirs
// through counts on each (the drawings shown again come from the drawing cache), through a
// save of the workbook and its opening by a new host; nothing but the turned drawing is shown
// turned.
TEST_F(HostDrawingRotationTest, QuarterTurnStaysWithItsDrawingThroughRunsAndAReopen)
{
    const struct {
        const char* ref;
        const char* file;
        TTarnRealPoint point;
    } drawings[] = {
        {"Sheet1!$B$2", "plan.pdf", {900, 900}},
        {"Sheet1!$B$3", "plan.tif", {400, 400}},
        {"Sheet1!$B$4", "scan.tif", {300, 300}},
    };
    for (const auto& d : drawings) {
        session_->SelectCell(d.ref);
        const bool turned = std::string(d.file) == "scan.tif";
        Open(d.file,
             turned ? std::vector<std::function<void()>>{Choose("actRotCW90")}
                    : std::vector<std::function<void()>>{},
             turned);
        Scale();
        Count(d.point);
    }
    const TEntryTurn pdf = Entry(0);
    const TEntryTurn plan = Entry(1);
    EXPECT_EQ(0, std::get<0>(pdf));
    EXPECT_EQ(TEntryTurn(0, 1700, 1100), plan);
    const TEntryTurn turned(-9000, 600, 1000);
    EXPECT_EQ(turned, Entry(2));

    // Each cell's count, twice round; the turn each window shows.
    const auto countEach = [&] {
        std::vector<std::pair<int, int>> seen;
        for (int round = 0; round < 2; ++round)
            for (const auto& d : drawings) {
                session_->SelectCell(d.ref);
                Count(d.point, {Record(seen)});
            }
        return seen;
    };
    const std::vector<std::pair<int, int>> shown = {{0, 0}, {0, 1}, {-9000, 2},
                                                    {0, 0}, {0, 1}, {-9000, 2}};
    EXPECT_EQ(shown, countEach());
    EXPECT_EQ(pdf, Entry(0));
    EXPECT_EQ(plan, Entry(1));
    EXPECT_EQ(turned, Entry(2));

    const std::string workbook = folder_.File("project.json");
    session_->SaveWorkbook(workbook);
    Restart();
    session_->OpenWorkbook(workbook);
    EXPECT_EQ(shown, countEach());
    EXPECT_EQ(pdf, Entry(0));
    EXPECT_EQ(plan, Entry(1));
    EXPECT_EQ(turned, Entry(2));
    ExpectNoRotationError();
}

// The manager's Rotate button on the second drawing after the scale of the first one was
// asked for and cancelled, which leaves the first one its no-cell entry: the quarter turn and
// the deskew go to the drawing turned.
TEST_F(HostDrawingRotationTest, ManagerRotationAndDeskewGoToTheDrawingTurned)
{
    using TSteps = std::vector<std::function<void()>>;
    // Save questions: the manager asks when it shows the turned drawing again; the window asks
    // too once the deskew has ended its point input, as a run without takeoff.
    struct Case {
        const char* name;
        std::function<TSteps()> steps;
        int rotation;
    };
    const Case cases[] = {
        {"quarter turn",
         [this] {
             return TSteps{Choose("actRotCW90"), CloseKeepingTheFile(1)};
         },
         -9000},
        {"deskew",
         [this] {
             return TSteps{Deskew({0, 0}, {1000, 10}), CloseKeepingTheFile(2)};
         },
         57},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        session_->SelectCell("Sheet1!$B$2");
        Open("plan.tif");
        session_->SelectCell("Sheet1!$B$3");
        Open("scan.tif");
        RotateInManager(0, 1, c.steps());
        const auto [rotation, width, height] = Entry(1);
        EXPECT_EQ(c.rotation, rotation);
        EXPECT_NE(std::make_pair(1000, 600), std::make_pair(width, height));
        EXPECT_EQ(TEntryTurn(0, 1700, 1100), Entry(0));
        EXPECT_EQ(std::vector<std::string>(), Listed(script_->Unanswered()));
        EXPECT_EQ(0u, script_->Pending());
    }
}

// The drawing's turns and Hide Empty are no shortcuts of their own: a key stored for one by
// an older version is not read, the shortcut editor does not list them, and closing the window
// stores none for them.
TEST_F(HostDrawingRotationTest, DrawingActionsAreNeitherEditedNorStoredAsShortcuts)
{
    const std::string settings = PerUserSettingsFile();
    constexpr TShortCut kCtrlQ = scCtrl | 'Q';
    std::ofstream(settings, std::ios::app)
        << "[Keyboard Shortcuts]\r\nClockwise 90 Shortcut=" << kCtrlQ << "\r\n";
    const char* const names[] = {"actRotCCW90", "actRotCW90",  "actRotCW180", "actRotOther",
                                 "actDeskew",   "actRotReset", "actHideEmpty"};
    std::vector<std::string> listed;
    std::vector<TShortCut> keys;
    THostSession::QueueAnswer(1, "Open Drawing File", folder_.File("plan.tif"));
    script_->Push({"Edit Keyboard Shortcuts", [&listed](QDialog& d) {
                       auto& editor = dynamic_cast<TdlgAdvShortcutEditor&>(d);
                       for (int i = 0; i < editor.EntryCount(); ++i)
                           listed.push_back(editor.EntryLine(i));
                       test::SaveTestScreenshot(editor);
                       return static_cast<int>(mrCancel);
                   }});
    THostSession::QueueAnswer(2, "AutoScale", "");
    session_->QueueTakeoffStep([&] {
        for (const char* name : names)
            keys.push_back(ActionShortCut(*Window().Action(name)));
        Window().mnuEditShortcuts->trigger();
    });
    session_->QueueTakeoff({}, {"Ctrl+F4"});
    ASSERT_TRUE(session_->Invoke("digitize_OpenDwgFile", DISPATCH_METHOD, {}).Succeeded());

    EXPECT_EQ(std::vector<TShortCut>(std::size(names), 0), keys);
    ASSERT_FALSE(listed.empty());
    const std::string stored = ReadAll(settings);
    for (const char* name : names) {
        const std::string caption = Window().Action(name)->text().toStdString();
        // The editor lists a caption without its "..." (none of these has a "&").
        const std::string function = caption.substr(0, caption.find("..."));
        for (const std::string& line : listed)
            EXPECT_NE(function, line.substr(0, line.find('='))) << line;
        EXPECT_EQ(name == std::string("actRotCW90"),
                  stored.find(caption + " Shortcut=") != std::string::npos)
            << caption;
    }
    EXPECT_NE(std::string::npos,
              stored.find("Clockwise 90 Shortcut=" + std::to_string(kCtrlQ) + "\r\n"));
    EXPECT_NE(std::string::npos, stored.find("Stop Takeoff Shortcut=35\r\n"))
        << "the other actions' keys are stored";
    EXPECT_EQ(std::vector<std::string>(), Listed(script_->Unanswered()));
}

} // namespace
} // namespace tarn::testing_support
