// The multi-drawing controller with the window it owns: refusals without a drawing, the
// two-point scale with its naming and shortcuts, GetShortCut, the setup's failure result, the
// print requests and their refusals.

#include "takeoff/TarnAdvDigifOSM.h"
#include "takeoff/dlg_AdvSetupOS_V4.h"

#include "files/dlgShellOpenAdv.h"
#include "model/CellListOS.h"
#include "takeoff/dlgAdvScaleDist.h"
#include "takeoff/fAdvOSTakeoffMulti.h"
#include "ui/ShortCutKeys.h"
#include "ui/TarnAdvFloatEdit.h"
#include "ui/fAdvPrintPrvwOSM.h"

#include "tests/files/DrawingTestFiles.h"
#include "tests/takeoff/ControllerTestSupport.h"
#include "tests/takeoff/OSTakeoffMultiTestSupport.h"
#include "tests/takeoff/TakeoffSteps.h"

#include <QAction>
#include <QGuiApplication>
#include <cmath>
#include <filesystem>
#include <stdexcept>

namespace tarn {
namespace {

using namespace testing_support;

// A preview that cannot load any drawing.
class RefusingPreview : public TfrmAdvPrintPrvwOSM {
public:
    // Refuses whatever the path, so the controller takes its failed-load path with a drawing that
    // does exist on disk.
    bool LoadDrawingFile(const std::string&, int, int) override { return false; }
};

// The controller under test with its preview factory overridden, so a test can choose which
// preview the print requests work on.
class TestOSMController : public TTarnAdvDigitizer_InterfaceOSM {
public:
    // Read when a preview is created, not when it loads, so it has to be set before PrintInitiate;
    // a preview that exists already keeps its behaviour.
    bool RefuseLoads = false;

protected:
    std::unique_ptr<TfrmAdvPrintPrvw> CreatePreview() override
    {
        if (RefuseLoads)
            return std::make_unique<RefusingPreview>();
        return TTarnAdvDigitizer_InterfaceOSM::CreatePreview();
    }
};

// Debug-log lines written while it lives.
class DebugLog {
public:
    DebugLog()
    {
        // Set before the handler is installed, so the first message already finds a vector to
        // write to.
        lines_ = &lines;
        previous_ =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
                // The text is kept and not passed on to the previous handler, so these lines don't
                // appear in the test's normal output.
                lines_->push_back(text.toStdString());
            });
    }
    // The destructor's body runs before the members go, so the handler is replaced while `lines`
    // still exists.
    ~DebugLog() { qInstallMessageHandler(previous_); }
    std::vector<std::string> lines;

private:
    // Qt takes a plain function pointer as handler, so the lambda can capture nothing and reaches
    // the current object's lines through this static pointer. That allows one DebugLog at a time.
    static inline std::vector<std::string>* lines_ = nullptr;
    QtMessageHandler previous_;
};

// Builds a controller on a temporary folder with scripted dialog answers. The order of the members
// matters: the format, the screen metrics, the script and the folder come before the controller,
// so they are in place when it is built and outlast it when it is destroyed.
class ControllerOSMTest : public ::testing::Test {
protected:
    ControllerOSMTest()
    {
        controller.Loaded();
        controller.SetOpenDialog(&open);
        controller.SetINIFile(ini);
        controller.SetHelpFile(dir.File("help/SirvellaXL.chm"));
        window().resize(1000, 760);
        // Stands in for message boxes: each message is kept as "caption|text" and answered with 1,
        // so a test can compare the exact reports and nothing waits for a user.
        controller.OnMessageEvent = [this](const std::string& caption, const std::string& text,
                                           TMsgDlgType, TMsgDlgButtons, int, TMsgDlgBtn,
                                           int& result, TObject*) {
            messages.push_back(caption + "|" + text);
            result = 1;
        };
    }
    // `open` belongs to the fixture, so the controller lets go of it before the members are
    // destroyed.
    ~ControllerOSMTest() override { controller.SetOpenDialog(nullptr); }

    TfrmAdvOSTakeoffMulti& window() { return controller.MultiWindow(); }
    TTarnAdvDrawListN& engine() { return window().TarnDrawListOS1; }

    // Loads a 200 dpi TIFF without asking the user.
    std::string LoadTiff()
    {
        const std::string tif = dir.File("plan.tif");
        WriteTestTiff(tif, 1700, 1400, 1);
        window().RestoreSettings();
        window().SuppressAcceptDrawing = true;
        EXPECT_TRUE(controller.Digitize_OpenDrawingFile(tif, 1, false));
        return tif;
    }
    // Prepares a cell on the current drawing without any clicks. The cast is to a reference, so a
    // cell list of another type throws std::bad_cast instead of giving a null pointer.
    void Cell(const std::string& ref, TTabletAction kind)
    {
        controller.SetSRC(ref);
        auto& cells = dynamic_cast<TTarnCellListOS&>(*engine().DrawingListOS().celllist());
        cells.SetDrawingIndex(engine().DrawingIndex());
        cells.SetTabletAction(kind);
    }
    void AnswerDistance(const char* text) { PushDistanceAnswer(text); }
    // Looks the action up again at each call, so calls before, during and after a run show what
    // the shortcut is at that moment.
    TShortCut Shortcut(const char* action) { return ActionShortCut(*window().Action(action)); }

    ScopedFormatSettings format{TFormatSettings{'.', ','}};
    ScopedScreenMetrics screenMetrics{{96, 1280, 1024, {0, 0, 1280, 1024}}};
    ScopedScriptedAnswers script;
    TempFolder dir;
    // Needs `dir` declared above it. This only forms the path; no file is written here.
    std::string ini = dir.File("SirvellaXL.ini");
    TdlgShellOpenAdv open;
    TestOSMController controller;
    // Takes a function instead of a reference, so the window is asked for when a step needs it and
    // not while the fixture is being built.
    TakeoffSteps steps{[this]() -> TfrmAdvOSTakeoff_Base& { return window(); }};
    std::vector<std::string> messages;
};

TEST_F(ControllerOSMTest, RequestsWithoutADrawingAreRefusedWithoutShowingTheWindow)
{
    // 4 is a value that no refused request would produce, so finding it again shows that the
    // argument was left alone.
    double value = 4;
    // 2 is the answer for a request that is refused or cancelled. With the window detached,
    // further down, the same request answers 3, and 1 stands for a finished run in the other
    // tests.
    EXPECT_EQ(2, controller.Digitize_Count(value));
    EXPECT_EQ(2, controller.Digitize_SecLength(value));
    EXPECT_EQ(2, controller.Digitize_ContLength(value));
    EXPECT_EQ(2, controller.Digitize_Area(value));
    EXPECT_EQ(4, value);
    EXPECT_FALSE(window().isVisible());
    EXPECT_TRUE(script->Asked().empty());

    // Without its window the top level answers its fixed values.
    controller.SetFrmDigCtrl(nullptr);
    EXPECT_EQ(-1, controller.DrawingIndex());
    EXPECT_EQ("", controller.PathData());
    EXPECT_EQ(200, controller.DPI());
    EXPECT_FALSE(controller.MultiDrawingPrint());
    EXPECT_EQ(0, controller.PathCount());
    EXPECT_EQ("", controller.getDrawingInfo(0));
    EXPECT_EQ("", controller.getDrawingDescription(0));
    EXPECT_EQ("", controller.getXRefSearchPaths(0));
    // The next four calls have no result to compare; they must simply return when there is no
    // window to pass the values to.
    controller.setDrawingInfo(0, "plan.tif");
    controller.setXRefSearchPaths(0, "/xref");
    controller.LoadPathInfo("/plans");
    controller.AddSelectedCell("B2");
    EXPECT_EQ(3, controller.Digitize_Count(value));
    EXPECT_EQ(4, value);
    int units = 2;
    std::string scale = "kept";
    double factor = 5;
    double skew = 7;
    EXPECT_EQ(3, controller.Digitize_Scale_N(units, scale, factor, skew));
    EXPECT_EQ(2, units);
    EXPECT_EQ("kept", scale);
    EXPECT_EQ(5, factor);
    EXPECT_EQ(7, skew);
    EXPECT_FALSE(window().isVisible());
    // window() still finds the form while it is detached, as the check above uses it, so it can be
    // attached again before the fixture is torn down.
    controller.SetFrmDigCtrl(&window());
}

TEST_F(ControllerOSMTest, ScaleRunNamesTheFactorAndGivesTheShortcutsBack)
{
    LoadTiff();
    const TShortCut deleteLast = Shortcut("actDeleteLast");
    const TShortCut closeArea = Shortcut("actCloseArea_EndLine");
    // A shortcut that was 0 from the start would make the checks for "cleared" and "given back"
    // pass without proving anything, so the test stops here in that case.
    ASSERT_NE(0, deleteLast);
    ASSERT_NE(0, closeArea);

    struct Case {
        const char* distance;
        double factor;
        const char* name;
    };
    // 200 pixels are 1 in on the sheet.
    const Case cases[] = {
        {"8", 96, "1/8\""}, {"8.0833333333", 97, "1/8\""}, {"20.8333333333", 250, "Nonstandard"}};
    // The clicks are 200 pixels apart, 1 in on the sheet, and the answer is in feet: 8 ft is 96
    // in, so the factor is 96. 8.0833 ft gives 97, which still takes the name 1/8" while the
    // factor stays 97. 20.8333 ft gives 250, which is near no named scale.
    for (const Case& c : cases) {
        script->Push(mrOk, "Scale");
        AnswerDistance(c.distance);
        // Starts at 1, so a step that never ran fails the check for 0 below.
        TShortCut during = 1;
        std::string caption;
        steps.Click(200, 200);
        // Runs between the two clicks, while the scale run is active. The two shortcuts are joined
        // with |, so the result is 0 only if both are cleared.
        steps.Add([&] {
            during = Shortcut("actDeleteLast") | Shortcut("actCloseArea_EndLine");
            caption = window().windowTitle().toStdString();
        });
        steps.Click(400, 200);
        // Start comes before the call under test, because Digitize_Scale_N returns only when the
        // run is over; the queued steps have to be under way while it waits.
        steps.Start();
        int units = 1;
        std::string scale;
        double factor = 0;
        // Not 0, so the check below shows that a finished run writes the skew.
        double skew = 5;
        ASSERT_EQ(1, controller.Digitize_Scale_N(units, scale, factor, skew)) << c.distance;
        EXPECT_NEAR(c.factor, factor, 1e-6);
        EXPECT_EQ(c.name, scale);
        EXPECT_EQ(0, skew);
        EXPECT_EQ(1, units);
        EXPECT_EQ(0, during);
        EXPECT_EQ("Digitizer Control (Scale)", caption);
        EXPECT_EQ("**", engine().SRC());
        EXPECT_EQ(deleteLast, Shortcut("actDeleteLast"));
        EXPECT_EQ(closeArea, Shortcut("actCloseArea_EndLine"));
    }

    // Cancel at the scale question: the var arguments keep their values.
    script->Push(mrCancel, "Scale");
    steps.Start();
    int units = 3;
    std::string scale = "kept";
    double factor = 5;
    double skew = 7;
    // The shortcuts must come back on this path too, which ends before any point is clicked.
    EXPECT_EQ(2, controller.Digitize_Scale_N(units, scale, factor, skew));
    EXPECT_EQ(3, units);
    EXPECT_EQ("kept", scale);
    EXPECT_EQ(5, factor);
    EXPECT_EQ(7, skew);
    EXPECT_EQ(deleteLast, Shortcut("actDeleteLast"));
    EXPECT_EQ(closeArea, Shortcut("actCloseArea_EndLine"));
}

// The shortcuts are taken away for the run, so giving them back must not depend on the run
// reaching its normal end; an exception has to pass through that step as well.
TEST_F(ControllerOSMTest, ScaleRunThatThrowsStillGivesTheShortcutsBack)
{
    // A window without a settings file fails when the run loads the drawing and restores
    // its settings.
    const std::string tif = dir.File("plan.tif");
    WriteTestTiff(tif, 400, 300, 1);
    controller.SetINIFile("");
    // Only names the drawing. It is loaded inside Digitize_Scale_N, so the failure falls within
    // the run, after the shortcuts below have been read.
    controller.SetFileNamePaged(tif, 1);
    const TShortCut deleteLast = Shortcut("actDeleteLast");
    const TShortCut closeArea = Shortcut("actCloseArea_EndLine");
    int units = 1;
    std::string scale = "kept";
    double factor = 5;
    double skew = 0;
    EXPECT_THROW(controller.Digitize_Scale_N(units, scale, factor, skew), std::exception);
    EXPECT_EQ(deleteLast, Shortcut("actDeleteLast"));
    EXPECT_EQ(closeArea, Shortcut("actCloseArea_EndLine"));
    // The results are written only by a run that succeeds, so the caller's values survive the
    // exception.
    EXPECT_EQ("kept", scale);
    EXPECT_EQ(5, factor);
}

TEST_F(ControllerOSMTest, GetShortCutComparesNamesExactlyAndLogsTheSearch)
{
    DebugLog log;
    EXPECT_EQ(TShortCut(0x08), controller.GetShortCut("actDeleteLast"));
    // Names are compared with their case, and 0 is the answer for a name that differs only in case
    // just as for one that doesn't exist.
    EXPECT_EQ(TShortCut(0), controller.GetShortCut("actdeletelast"));
    EXPECT_EQ(TShortCut(0), controller.GetShortCut("actNoSuchAction"));
    // Stops the test before the indexes below could go past the end. The later searches log as
    // well, hence "at least" three.
    ASSERT_GE(log.lines.size(), 3u);
    EXPECT_EQ("  GetShortcut: actDeleteLast", log.lines[0]);
    EXPECT_EQ("  Action: 0  Name: actCloseArea_EndLine", log.lines[1]);
    // The search writes one line for the name asked for, then one for each action it visits. The
    // numbers follow the order of the window's actions, so an action put before these two changes
    // the expected lines.
    EXPECT_EQ("  Action: 1  Name: actDeleteLast", log.lines[2]);
}

TEST_F(ControllerOSMTest, SetupFailingOnTheWayAnswersThreeShowsWhyOnceAndFreesTheDialog)
{
    // Both the controller and the window lose their settings file, so the setup has none to fall
    // back on. The pushed mrOk answers the one message that reports the failure.
    controller.SetINIFile("");
    window().SetINIFile("");
    script->Push(mrOk);
    EXPECT_EQ(3, controller.Digitize_Setup());
    // The failure path must also undo a wait cursor; an override left behind would stay for the
    // whole application.
    EXPECT_EQ(nullptr, QGuiApplication::overrideCursor());
    ASSERT_EQ(1u, script->Asked().size());
    EXPECT_EQ("", script->Asked()[0].Caption);
    EXPECT_FALSE(script->Asked()[0].Text.empty());
    // Drops the record of the first part before the second one starts.
    script->Clear();

    window().SetINIFile(ini);
    // Read from the window instead of assumed, and inverted in the dialog, so the test holds
    // whichever way the setting starts.
    const bool layerList = window().ShowLayerPanel();
    window().SetEnableAutoScroll(false);
    window().ShowViewToolbar = false;
    window().SetUseVector(true);
    window().SetUseAcrobat(false);
    window().SoundFile = "/sounds/click.wav";
    // Plays the user. The first checks show that the dialog opens with the window's values, then
    // other values are entered, so the checks after the call can tell a copied value from one that
    // was never touched. The static_cast is unchecked and holds only for the setup dialog this
    // answer is meant for.
    script->Push({"Sirvella XL Setup", [&](QDialog& d) {
                      auto& form = static_cast<TdlgAdvOSSetup_V4&>(d);
                      EXPECT_EQ(layerList, form.ShowLayerPanel());
                      EXPECT_FALSE(form.EnableAutoScroll());
                      EXPECT_FALSE(form.ShowViewToolbar());
                      EXPECT_TRUE(form.UseVector());
                      EXPECT_FALSE(form.UseAcrobat());
                      form.SetUseStyles(false);
                      form.SetRubberbandWidth(3);
                      form.SetSoundAction(8);
                      form.SetSoundFile("/sounds/bell.wav");
                      form.SetSuppressAutoscale(true);
                      form.SetShowLayerPanel(!layerList);
                      form.SetEnableAutoScroll(true);
                      form.SetShowViewToolbar(true);
                      // Accepting the dialog is what lets its values reach the window and the
                      // controller.
                      return static_cast<int>(mrOk);
                  }});
    EXPECT_EQ(1, controller.Digitize_Setup());
    EXPECT_EQ(3, window().RubberbandWidth());
    EXPECT_EQ(8, window().SoundAction);
    EXPECT_EQ("/sounds/bell.wav", window().SoundFile);
    EXPECT_TRUE(controller.SuppressAutoscale);
    EXPECT_EQ(!layerList, window().ShowLayerPanel());
    EXPECT_TRUE(window().EnableAutoScroll());
    EXPECT_TRUE(window().ShowViewToolbar);
}

TEST_F(ControllerOSMTest, PrintIsReportedDoneOnlyWhenThePreviewShowed)
{
    const std::string tif = LoadTiff();
    Cell("Sheet1!$B$2", taCount);

    // No preview: reported, and not a success.
    EXPECT_EQ(3, controller.Digitize_Print(nullptr));
    EXPECT_EQ(std::vector<std::string>{"Internal Error|Preview form not created."}, messages);
    // Without a preview the two calls refuse differently: Digitize_Print reports a message and
    // answers 3, while PrintSetup throws.
    EXPECT_THROW(controller.PrintSetup(), eInvalidCall);

    // A drawing the preview cannot load: reported, the preview freed, not a success.
    controller.RefuseLoads = true;
    controller.PrintInitiate();
    controller.PrintSetup();
    EXPECT_EQ(3, controller.Digitize_Print(nullptr));
    EXPECT_EQ("Print|Unable to load drawing file - " + tif + ".", messages.back());
    // A failed preview must not linger: the next PrintInitiate has to create a new one, which then
    // follows the changed RefuseLoads.
    EXPECT_EQ(nullptr, controller.Preview());

    // A normal end of the preview, which shows in the window's style and hint setting.
    controller.RefuseLoads = false;
    // Set before PrintInitiate, since the preview already has the hint setting as soon as that
    // call returns.
    window().SetTheme(tsOffice2019Gray);
    window().SetShowHint(false);
    controller.PrintInitiate();
    ASSERT_NE(nullptr, controller.Preview());
    EXPECT_FALSE(controller.Preview()->ShowHint());
    controller.PrintSetup();
    // The order is PrintInitiate, PrintSetup, one PrintAppend with the drawing's data and its
    // cell, then Digitize_Print, which shows the preview.
    controller.PrintAppend(engine().compressDrawing(), "Sheet1!$B$2");
    // The preview prints on the printer of the window's "Print Setup...", and the printer
    // chosen in the preview stays the window's.
    window().PrinterIndex = 1;
    // Neither -1 nor tsWindows10 is an expected result, so the checks fail if the preview never
    // opens.
    int previewPrinter = -1;
    TTMSStyle previewStyle = tsWindows10;
    // Runs while the preview is open. It reads the printer the window handed over (1), chooses
    // another (2) and closes with 2. Digitize_Print still answers 1, because what counts is that
    // the preview was shown.
    script->Push({"", [&previewPrinter, &previewStyle](QDialog& d) {
                      test::SaveScreenshot(d, "controller_print_preview");
                      auto& preview = dynamic_cast<TfrmAdvPrintPrvw&>(d);
                      previewStyle = preview.Style();
                      previewPrinter = preview.PrinterIndex;
                      preview.PrinterIndex = 2;
                      return 2;
                  }});
    EXPECT_EQ(1, controller.Digitize_Print(nullptr));
    EXPECT_EQ(nullptr, controller.Preview());
    // The two messages are those of the refusals above; the successful print adds none.
    EXPECT_EQ(2u, messages.size());
    EXPECT_EQ(1, previewPrinter);
    EXPECT_EQ(2, window().PrinterIndex);
    EXPECT_EQ(tsOffice2019Gray, previewStyle);
}

TEST_F(ControllerOSMTest, PrintFromTakeoffNeedsTheTitleDialogAndRestoresTheTitles)
{
    LoadTiff();
    Cell("Sheet1!$B$2", taCount);
    controller.ReportTitle1 = "Project:";
    // No OnExecuteTitleDialog is set yet, and without a handler the title dialog counts as not
    // accepted.
    EXPECT_FALSE(controller.PrintTitleDialog());

    int asked = 0;
    // Changes a title and then answers 0, a refusal. The change must not survive, though it was
    // made straight on the controller.
    controller.OnExecuteTitleDialog = [&](int& result, TObject*) {
        ++asked;
        controller.ReportTitle1 = "Changed:";
        result = 0;
    };
    controller.PrintFromTakeoff();
    EXPECT_EQ(1, asked);
    EXPECT_EQ("Project:", controller.ReportTitle1);
    EXPECT_NE(nullptr, controller.Preview()) << "kept for the next PrintInitiate";

    controller.OnExecuteTitleDialog = [&](int& result, TObject*) {
        controller.ReportTitle1 = "Changed:";
        result = 1;
    };
    // With the titles accepted the preview does open, so it needs an answer. Above, nothing was
    // pushed because the refusal ends the print first.
    script->Push(2);
    controller.PrintFromTakeoff();
    EXPECT_EQ("Project:", controller.ReportTitle1);
    // A preview that was shown is freed, unlike the one kept after the refusal.
    EXPECT_EQ(nullptr, controller.Preview());
    EXPECT_TRUE(messages.empty());
}

TEST_F(ControllerOSMTest, PrintFromTakeoffRestoresAllThreeTitlesWhenTheTitleDialogFails)
{
    LoadTiff();
    Cell("Sheet1!$B$2", taCount);
    controller.ReportTitle1 = "Project:";
    controller.ReportTitle2 = "Location:";
    // Longer than a short-string buffer: the restore moves it back rather than copying it.
    controller.ReportTitle3 = std::string(300, 'E');
    // Changes all three titles before it throws, so restoring just the first, or restoring only
    // after a normal return, would fail the checks.
    controller.OnExecuteTitleDialog = [&](int&, TObject*) {
        controller.ReportTitle1 = "Changed 1";
        controller.ReportTitle2 = "Changed 2";
        controller.ReportTitle3 = "Changed 3";
        throw std::runtime_error("title dialog failed");
    };
    // The exception reaches the caller after the titles are restored, and it is not turned into a
    // message, as the empty list below shows.
    EXPECT_THROW(controller.PrintFromTakeoff(), std::runtime_error);
    EXPECT_EQ("Project:", controller.ReportTitle1);
    EXPECT_EQ("Location:", controller.ReportTitle2);
    EXPECT_EQ(std::string(300, 'E'), controller.ReportTitle3);
    EXPECT_TRUE(messages.empty());
}

} // namespace
} // namespace tarn

namespace tarn {
namespace {

// One complete takeoff as the host runs it: open and accept, a 1/8" scale from two points
// 2 in apart, a count of three, 4 in and a half circle of radius 1 in, and 4 in by 3 in less
// 1 in by 1 in. Positions are given in sheet inches and clicked in the drawing's units.
class ControllerEndToEndTest : public ControllerOSMTest {
protected:
    struct TTexts {
        std::string Count, Length, Area;
    };

    // After the drawing is open, when its units per inch are known.
    void ClickAt(double xInch, double yInch)
    {
        // Multiplies at the moment the step is queued, not when it runs, so unitsPerInch has to be
        // known first. 20/3 in at 150 units per inch becomes 1000.
        steps.Click(xInch * unitsPerInch, yInch * unitsPerInch);
    }

    // Runs the script on a drawing whose units per sheet inch the loaded drawing tells; the
    // drawing data texts after each takeoff come back.
    // `tolerance` is relative: a CAD viewer takes a click at its nearest screen pixel, so
    // the points of a CAD drawing lie up to a pixel's size off the positions given.
    TTexts RunScript(const std::string& file, int page, double tolerance = 1e-12)
    {
        TTexts texts;
        window().RestoreSettings();
        // Here the drawing has to be accepted, unlike in LoadTiff. The actClose step does that,
        // and it is started before the open call because that call waits for it.
        window().SuppressAcceptDrawing = false;
        steps.Trigger("actClose");
        steps.Start();
        // EXPECT and not ASSERT throughout, since the fatal GoogleTest macros return without a
        // value and this function returns the texts.
        EXPECT_TRUE(controller.Digitize_OpenDrawingFile(file, page, false));
        unitsPerInch = controller.DPI();
        EXPECT_GT(unitsPerInch, 0);

        script->Push(mrOk, "Scale");
        // 16 ft for points 2 in apart is 8 ft to the inch, and 8 * 12 gives the factor 96.
        AnswerDistance("16");
        ClickAt(20.0 / 3, 20.0 / 3);
        ClickAt(26.0 / 3, 20.0 / 3);
        steps.Start();
        int units = 1;
        std::string scale;
        double factor = 0;
        double skew = 5;
        EXPECT_EQ(1, controller.Digitize_Scale_N(units, scale, factor, skew));
        EXPECT_NEAR(96, factor, 96 * tolerance);
        EXPECT_EQ("1/8\"", scale);
        EXPECT_NEAR(0, skew, 1e-12);
        // The scale run hands its results back to the caller, so they are set on the controller,
        // as a host does, before anything is measured with them.
        controller.SetUnits(1);
        controller.SetScale(scale);
        controller.SetFactor(factor);

        controller.SetSRC("Sheet1!$B$2");
        for (double x : {20.0, 22.0, 24.0})
            ClickAt(x / 3, 10);
        steps.Trigger("actClose");
        steps.Start();
        double count = 0;
        EXPECT_EQ(1, controller.Digitize_Count(count));
        EXPECT_EQ(3, count);
        texts.Count = controller.compressDrawing();

        controller.SetSRC("Sheet1!$B$3");
        ClickAt(20.0 / 3, 40.0 / 3);
        ClickAt(32.0 / 3, 40.0 / 3);
        // The arc starts at the last point, goes through (35/3, 43/3) and ends at (32/3, 46/3).
        // The start and end are 2 in apart, so the radius is 1 in.
        steps.Trigger("actArc");
        ClickAt(35.0 / 3, 43.0 / 3);
        ClickAt(32.0 / 3, 46.0 / 3);
        steps.Trigger("actClose");
        steps.Start();
        double length = 0;
        EXPECT_EQ(1, controller.Digitize_ContLength(length));
        // At 8 ft to the inch the 4 in line is 32 ft, and the half circle, pi in long, is 8 * pi
        // ft.
        EXPECT_NEAR(32 + 8 * M_PI, length, (32 + 8 * M_PI) * tolerance);
        texts.Length = controller.compressDrawing();

        controller.SetSRC("Sheet1!$B$4");
        ClickAt(20.0 / 3, 20);
        ClickAt(32.0 / 3, 20);
        ClickAt(32.0 / 3, 23);
        ClickAt(20.0 / 3, 23);
        // Closes the outer outline first; what follows actNegative is then subtracted. The inner
        // rectangle needs three corners, as its fourth follows from them.
        steps.Trigger("actCloseArea_EndLine");
        steps.Trigger("actNegative");
        steps.Trigger("actRectangle");
        ClickAt(22.0 / 3, 62.0 / 3);
        ClickAt(25.0 / 3, 62.0 / 3);
        ClickAt(25.0 / 3, 65.0 / 3);
        // Taken before actClose ends the takeoff, so the picture shows it still in progress. The
        // units per inch in the name keep the pictures of the three drawings apart.
        steps.Add([this] {
            test::SaveScreenshot(
                window(), QString::fromStdString("controller_end_to_end_area_" +
                                                 std::to_string(static_cast<int>(unitsPerInch))));
        });
        steps.Trigger("actClose");
        steps.Start();
        double area = 0;
        EXPECT_EQ(1, controller.Digitize_Area(area));
        // One square inch is 8 * 8 = 64 square feet: 4 * 3 - 1 * 1 = 11 square inches give 704.
        EXPECT_NEAR(704, area, 704 * tolerance);
        texts.Area = controller.compressDrawing();
        // Each dialog answer pushed must have been used; one left over means that a question was
        // never asked.
        EXPECT_TRUE(script->Unanswered().empty());
        return texts;
    }

    // An empty result means that the fixtures folder is absent, and the tests then skip. It
    // doesn't check that the file itself exists.
    std::string Fixture(const std::string& relative)
    {
        const std::string fixtures = FixturesDir();
        return fixtures.empty() ? std::string() : fixtures + "/" + relative;
    }

    // 0 until RunScript has opened a drawing, so a ClickAt queued earlier would land on the
    // origin.
    double unitsPerInch = 0;
};

TEST_F(ControllerEndToEndTest, TakeoffOnTheRealScannedDrawingSet)
{
    const std::string tif = Fixture("tiff/DERIVED_od_lake_kegonsa_archE1_3p_150dpi_g4.tif");
    if (tif.empty())
        GTEST_SKIP() << "../shared/fixtures is absent";
    const TTexts texts = RunScript(tif, 1);
    EXPECT_EQ(150, unitsPerInch);
    EXPECT_EQ(bsft_LEAD, controller.FileType());
    EXPECT_EQ(1, controller.DrawingCount());
    EXPECT_EQ(0, controller.DrawingIndex());
    EXPECT_FALSE(controller.getHidden(0));
    EXPECT_FALSE(controller.getDrawingListItemChange());
    // An entry is a file together with its page: page 1 is found at index 0, page 2 of the same
    // file is not open.
    EXPECT_EQ(0, controller.IsAlreadyOpened(tif, 1));
    EXPECT_EQ(-1, controller.IsAlreadyOpened(tif, 2));
    EXPECT_EQ(150, controller.DPI());
    EXPECT_EQ(dir.File("help/SirvellaXL.chm"), window().HelpFile);

    // The cell info line carries the view the window had (zoom 13.83 at its size, its
    // toolbars in the rows its width needs).
    const std::string header = "1,=1,1/8\",96,4,OS\r\n";
    const std::string view = ",0,4,0,1/8\",96,2,RFU,,,13.83,,,,,,0,,0,0,-1,1,,1,3,1,80,,592,311,0,"
                             "1,0,0,1/8\",0,4\r\n";
    EXPECT_EQ(header + "2,B2=700,1900,768,1650,255,2,0" + view +
                  "3,2,1000,1500\r\n3,2,1100,1500\r\n3,2,1200,1500\r\n",
              texts.Count);
    // The point lines follow the clicks at 150 per inch: the arc's middle point is 35/3 * 150 =
    // 1750 and 43/3 * 150 = 2150.
    EXPECT_EQ(header + "2,B3=700,1900,768,2530,255,3,0" + view +
                  "3,1,1000,2000\r\n3,3,1600,2000\r\n3,6,1750,2150\r\n3,7,1600,2300\r\n",
              texts.Length);
    EXPECT_EQ(header + "2,B4=700,1900,768,3795,255,5,0" + view +
                  "3,1,1000,3000\r\n3,3,1600,3000\r\n3,3,1600,3450\r\n3,3,1000,3450\r\n"
                  "3,4,1000,3000\r\n3,15,1100,3100\r\n3,12,1250,3100\r\n3,13,1250,3250\r\n",
              texts.Area);
}

// The second page of a vector PDF set, drawn at 216 pixels per inch.
TEST_F(ControllerEndToEndTest, TakeoffOnAVectorPdfPage)
{
    const std::string pdf = Fixture("pdf/od_aalseth_lane_set_archE1_16p.pdf");
    if (pdf.empty())
        GTEST_SKIP() << "../shared/fixtures is absent";
    const TTexts texts = RunScript(pdf, 2);
    EXPECT_EQ(216, unitsPerInch);
    // Checks the header, then drops the cell info line, which depends on the view, and keeps the
    // points. Searching with the line break finds a line that starts with 3, not a 3 inside the
    // info line; adding 2 skips that line break.
    auto pointLines = [](const std::string& text) {
        EXPECT_EQ(0u, text.find("1,=1,1/8\",96,4,OS\r\n"));
        const size_t points = text.find("\r\n3,");
        return points == std::string::npos ? std::string() : text.substr(points + 2);
    };
    EXPECT_EQ("3,2,1440,2160\r\n3,2,1584,2160\r\n3,2,1728,2160\r\n", pointLines(texts.Count));
    EXPECT_EQ("3,1,1440,2880\r\n3,3,2304,2880\r\n3,6,2520,3096\r\n3,7,2304,3312\r\n",
              pointLines(texts.Length));
    // 25/3 * 216 is 1800, written here with three decimals unlike the whole numbers around it. The
    // comparison is of text, so the form counts too.
    EXPECT_EQ("3,1,1440,4320\r\n3,3,2304,4320\r\n3,3,2304,4968\r\n3,3,1440,4968\r\n"
              "3,4,1440,4320\r\n3,15,1584,4464\r\n3,12,1800.000,4464\r\n"
              "3,13,1800.000,4680\r\n",
              pointLines(texts.Area));
}

// A CAD drawing in its own units, 100 to the sheet inch.
TEST_F(ControllerEndToEndTest, TakeoffOnACadDrawing)
{
    const std::string dxf = Fixture("dxf/qcad_flange_layouts_viewports.dxf");
    if (dxf.empty())
        GTEST_SKIP() << "../shared/fixtures is absent";
    // Half a percent allows for the snap to screen pixels: the area may be off by 3.52 from 704.
    const TTexts texts = RunScript(dxf, 1, 0.005);
    EXPECT_EQ(100, unitsPerInch);
    EXPECT_EQ(bsft_CAD, controller.FileType());
    // The snapped points can't be compared digit by digit, so this only checks that the subtracted
    // rectangle, whose first corner has this line, is in the data.
    EXPECT_NE(std::string::npos, texts.Area.find("\r\n3,15,"));
}

} // namespace
} // namespace tarn
