// The controller's first three levels against the on-screen takeoff window: the forwarding
// properties and their answers without a window, scale names, factors, the requests with
// their captions and results, the open-drawing run and the setup exchange.

#include "takeoff/TarnAdvDigifOS.h"
#include "takeoff/dlg_AdvSetupOS_V4.h"

#include "model/DrawingListOS.h"
#include "ui/frmAdvStyleSet.h"
#include "widgets/AdvStyleSet.h"
#include "widgets/TarnAdvOfficeCheckBox.h"
#include "widgets/TarnAdvOfficeRadioGroup.h"

#include "tests/takeoff/ControllerTestSupport.h"

#include <QGuiApplication>
#include <QLabel>
#include <QTabWidget>
#include <QTest>
#include <filesystem>
#include <functional>

namespace tarn {
namespace {

using testing_support::ControllerTest;

// Attach is not called here, so the controller has no window behind it. The setters drop their
// value and the getters answer constants. Each value written differs from its constant, for
// example units 2 against the answer 1 and factor 50 against 1.0, so a setter that kept its value
// would show at once.
TEST_F(ControllerTest, WithoutAWindowReadsAnswerFixedValuesAndWritesAreIgnored)
{
    controller.SetUnits(2);
    controller.SetFactor(50);
    controller.SetScale("1:100");
    controller.SetJob("Hall");
    controller.SetSelectionColor(0xFF);
    controller.SetDrawingIndex(4);
    EXPECT_EQ(1, controller.Units());
    EXPECT_EQ(1.0, controller.Factor());
    EXPECT_EQ(1.0, controller.FactorY());
    EXPECT_EQ("", controller.Scale());
    EXPECT_EQ("", controller.ScaleY());
    EXPECT_FALSE(controller.DualScale());
    EXPECT_EQ(0.0, controller.ScaleSkew());
    EXPECT_EQ(0, controller.Rounding());
    EXPECT_EQ("", controller.Job());
    EXPECT_EQ(TColor(0), controller.LineColor());
    EXPECT_EQ(TColor(0x00FFFF00), controller.SelectionColor());
    // The count without a window is -1, not 0, so code that loops or sizes by it must expect a
    // negative number.
    EXPECT_EQ(-1, controller.DrawingCount());
    EXPECT_EQ("", controller.DrawingData());
    EXPECT_EQ(0, controller.DrawingIndex());
    EXPECT_EQ(200, controller.DPI());
    EXPECT_FALSE(controller.DrawingLoaded());
    EXPECT_EQ(0, controller.SnapAngle());
    EXPECT_FALSE(controller.ShowClosePrompt());
    EXPECT_EQ("", controller.compressDrawing());
    // The trailing space belongs to the value. Request titles are built on it, which is why
    // "(Count)" follows after one space and " (Open Drawing)" after two in the tests further down.
    EXPECT_EQ("Digitizer Control ", controller.Caption);
    EXPECT_FALSE(controller.Digitize_Test());
    // Unlike the properties above, the help file is kept by the controller itself and can be read
    // back before a window exists.
    controller.SetHelpFile("/help/tarn.chm");
    EXPECT_EQ("/help/tarn.chm", controller.HelpFile());
    // The qualified name calls the base level's StyleSetControl directly, without virtual
    // dispatch, so it is this level's null answer that is checked.
    EXPECT_EQ(nullptr, controller.TTarnAdvCustomDigitizer_InterfaceOnScreen::StyleSetControl());
    controller.SetInternalStyleFile("/styles/StyleSets.ini");
    EXPECT_EQ("", controller.InternalStyleFile());

    // The sheet event does not depend on a window. SetSRC and SetSheet fire it once each, giving
    // 2, although the cell address itself is dropped and SRC still reads empty.
    int sheetChanges = 0;
    controller.OnSheetChange = [&](TObject*) { ++sheetChanges; };
    controller.SetSRC("Sheet1!$B$2");
    controller.SetSheet("Sheet1");
    EXPECT_EQ(2, sheetChanges);
    EXPECT_EQ("", controller.SRC());

    // Result 3 stands for a request that could not run, apart from 1 for accepted and 2 for
    // cancelled. The output argument must keep the caller's 7, so callers have to look at the
    // result before the value.
    double count = 7;
    EXPECT_EQ(3, controller.Digitize_Count(count));
    EXPECT_EQ(7, count);

    std::vector<std::string> messages;
    // The handler stands in for the message box: it checks the arguments, records caption and
    // text, and gives its answer through the result reference. Comparing the whole vector
    // afterwards also proves that exactly one message was sent.
    controller.OnMessageEvent = [&](const std::string& caption, const std::string& text,
                                    TMsgDlgType type, TMsgDlgButtons buttons, int help,
                                    TMsgDlgBtn def, int& result, TObject*) {
        EXPECT_EQ(mtInformation, type);
        EXPECT_EQ(TMsgDlgButtons{mbOK}, buttons);
        EXPECT_EQ(0, help);
        EXPECT_EQ(mbRetry, def);
        messages.push_back(caption + "|" + text);
        result = 1;
    };
    EXPECT_EQ(0.0, controller.Digitize_ChangeScale());
    EXPECT_EQ(std::vector<std::string>{"ChangeScale|Digitize Test failed."}, messages);
    // EXPECT_THROW only checks the type of the exception, so the inner handler checks the text and
    // throws it again. Without that second throw the outer macro would see no exception and fail.
    EXPECT_THROW(
        {
            try {
                controller.Digitize_Scale();
            } catch (const eInvalidCall& e) {
                EXPECT_STREQ("Entry Digitize_Scale has been replaced by Digitize_Scale_N",
                             e.what());
                throw;
            }
        },
        eInvalidCall);
}

// Most values are written through the controller and read from the window or the engine, so a
// setter that only remembered the value in the controller would fail here.
TEST_F(ControllerTest, PropertiesForwardToTheWindowAndItsEngine)
{
    Attach();
    Cell("B2", taCount);
    controller.SetJob("Hall");
    controller.SetLocation("Main St");
    controller.SetMeasurement("JS");
    controller.SetAppProgram("Sheet");
    controller.SetSheetDescription("Level 1");
    controller.SetScaleSkew(0.25);
    // The takeoff's own colour shows while styles are off; with styles the style's shows.
    controller.SetLineColor(0xFF);
    EXPECT_EQ(TColor(0xFF), controller.LineColor());
    controller.SetUseStyles(true);
    controller.SetSelectionColor(0xFF00);
    controller.SetFastMode(true);
    controller.SetOnlyShowTitleNew(true);
    controller.SetShowClosePrompt(false);
    controller.SetAlwaysSaveChanges(true);
    controller.SetSnapAngle(2);
    controller.SetDrawingFilePath("/plans");
    controller.SetVersion(5);
    EXPECT_EQ("Hall", engine.Job);
    EXPECT_EQ("Main St", engine.Location);
    EXPECT_EQ("JS", engine.Measurement);
    EXPECT_EQ("Sheet", controller.AppProgram());
    EXPECT_EQ("Level 1", engine.SheetDescription());
    EXPECT_EQ(0.25, engine.ScaleSkew());
    EXPECT_EQ(TColor(0xFF00), window.SelectionColor());
    EXPECT_TRUE(window.UseStyles());
    EXPECT_TRUE(window.FastMode);
    EXPECT_TRUE(window.OnlyShowTitleNew);
    EXPECT_FALSE(window.ShowClosePrompt);
    EXPECT_TRUE(window.AlwaysSaveChanges);
    EXPECT_EQ(2, controller.SnapAngle());
    EXPECT_EQ("/plans", window.DrawingFilePath);
    EXPECT_EQ(5, engine.Version);
    EXPECT_EQ(1, controller.DrawingCount());
    // DrawingData is the text of the drawing list with a line end after the entry, even when there
    // is only one.
    EXPECT_EQ(engine.DrawingListOS().Get(0) + "\r\n", controller.DrawingData());
    // The count comes from the drawing list and cannot be set: after writing 9 it still answers 1.
    controller.SetDrawingCount(9);
    EXPECT_EQ(1, controller.DrawingCount());
    EXPECT_EQ(200, controller.DPI());
    EXPECT_TRUE(controller.Digitize_Test());

    controller.SetINIFile(dir.File("other.ini"));
    controller.SetINISection("Main");
    EXPECT_EQ(dir.File("other.ini"), window.Saver().IniName());
    EXPECT_EQ("Main", window.Saver().IniSection());
    // "Control Form" is appended to the key as it stands, so the host has to pass the key with its
    // closing backslash.
    controller.SetButtonKey("software\\quorvan\\");
    EXPECT_EQ("software\\quorvan\\Control Form", window.Saver().RegKey());
    controller.SetUnits(2);
    EXPECT_EQ(2, window.Units());
    EXPECT_EQ(2, controller.Units());

    // The help file goes to the window and is read from it.
    controller.SetHelpFile("/help/tarn.chm");
    EXPECT_EQ("/help/tarn.chm", window.HelpFile);
    // Changing the window's field behind the controller's back shows that the getter asks the
    // window and does not answer from a copy made by the setter.
    window.HelpFile = "/help/window.chm";
    EXPECT_EQ("/help/window.chm", controller.HelpFile());
    controller.SetStyleSet("Walls");
    EXPECT_EQ("Walls", controller.StyleSet());

    // The window's style-set component, whether styles are used or not.
    for (bool styles : {true, false}) {
        controller.SetUseStyles(styles);
        EXPECT_EQ(&window.StyleSetControl(),
                  controller.TTarnAdvCustomDigitizer_InterfaceOnScreen::StyleSetControl());
    }
    // The loop ends with styles off, so they are turned on again for the rest of the test.
    controller.SetUseStyles(true);

    // The host's style file reaches the window, which reads its style sets from it.
    const std::string styleFile = dir.File("StyleSets.ini");
    testing_support::WriteAll(styleFile, "[Walls]=0\r\n  Exterior=255,0,0,1,2,1\r\n");
    // StyleFile is the name the host knows and InternalStyleFile the path that is actually read.
    // They are the same here because nothing is mapped, but both have to be handed over.
    controller.SetStyleFile(styleFile);
    controller.SetInternalStyleFile(styleFile);
    EXPECT_EQ(styleFile, controller.InternalStyleFile());
    EXPECT_EQ(styleFile, window.InternalStyleFile());
    EXPECT_EQ("  Exterior=255,0,0,1,2,1", window.StyleSetControl().SetList().Lines.at(1));

    int helpCalls = 0;
    controller.SetOnHelpAbout([&](TObject*) { ++helpCalls; });
    // Firing the window's event directly proves that the controller passed the handler on to the
    // window.
    window.OnHelpAbout(nullptr);
    EXPECT_EQ(1, helpCalls);
}

TEST_F(ControllerTest, ScaleNamesSetTheFactorOfTheUnitsPresetExactly)
{
    Attach();
    struct Case {
        int units;
        std::string name;
        double factor; // expected factor after assigning, starting from 7
    };
    // Units 2 read "1:100" as 100, units 3 as 100 * 12 = 1200. Units 1 know the inch names, where
    // 1/8" to the foot gives 12 / 0.125 = 96. A name must match exactly: one trailing space or
    // letter leaves the factor at 7. The empty name sets 0 for units 2 and 3 but changes nothing
    // for units 1.
    const Case cases[] = {
        {2, "1:100", 100}, {3, "1:100", 1200}, {1, "1:100", 7}, {1, "1/8\"", 96}, {1, "1/8\" ", 7},
        {2, "1:100 ", 7},  {3, "1:100a", 7},   {2, "", 0},      {3, "", 0},       {1, "", 7},
    };
    for (const Case& c : cases) {
        Cell("B2", taCount, c.units);
        // Dual scale goes off first so that the vertical name follows the horizontal one, and the
        // factor starts from 7 so that a row without a match can be told from one that set a
        // value.
        controller.SetDualScale(false);
        controller.SetFactor(7);
        controller.SetScale(c.name);
        EXPECT_EQ(c.factor, controller.Factor()) << c.units << " '" << c.name << "'";
        // The name is stored even when it matches no preset, so Scale and Factor may disagree and
        // neither can be worked out from the other.
        EXPECT_EQ(c.name, controller.Scale());
        EXPECT_EQ(c.name, controller.ScaleY()) << "the vertical scale follows";
    }

    // With a dual scale the vertical scale keeps its own name and factor.
    Cell("B3", taCount, 2);
    controller.SetDualScale(true);
    // The vertical name is set before the horizontal one on purpose: if SetScale still copied its
    // name over, ScaleY would read "1:100" and FactorY 100 instead of 200.
    controller.SetScaleY("1:200");
    controller.SetScale("1:100");
    EXPECT_EQ("1:200", controller.ScaleY());
    EXPECT_EQ(200, controller.FactorY());
    // An empty vertical name leaves the factor of 5 alone, whereas an empty horizontal name with
    // the same units 2 sets the factor to 0, as the table above shows.
    controller.SetFactorY(5);
    controller.SetScaleY("");
    EXPECT_EQ(5, controller.FactorY());

    // Without a dual scale the vertical factor is not the controller's to set.
    controller.SetDualScale(false);
    controller.SetFactorY(3);
    EXPECT_EQ(5, controller.FactorY());
}

TEST_F(ControllerTest, FactorGivesTheWindowItsDrawingInchAndLabel)
{
    Attach();
    struct Case {
        int units;
        double factor;
        double adj;
        const char* label;
    };
    // The engine works with the length of one drawing inch in the current units: 96 / 12 = 8 for
    // units 1, 100 / 100 = 1 for units 2 and 12.5 / 12 for units 3. The label shows the plain
    // factor with two decimals. Both axes get the same value because no dual scale is set.
    const Case cases[] = {
        {1, 96, 8, "96.00"}, {2, 100, 1, "100.00"}, {3, 12.5, 12.5 / 12, "12.50"}};
    for (const Case& c : cases) {
        Cell("B2", taCount, c.units);
        controller.SetFactor(c.factor);
        EXPECT_DOUBLE_EQ(c.adj, engine.AdjFactor());
        EXPECT_DOUBLE_EQ(c.adj, engine.AdjFactorY());
        EXPECT_EQ(c.label, window.lblFactor->text().toStdString());
    }
    // The sheet refreshes the drawing inch from the engine and is never stored.
    engine.SetAdjFactor(1);
    int changes = 0;
    controller.OnSheetChange = [&](TObject*) { ++changes; };
    // The loop ended with units 3 and factor 12.5, and the engine's value was then overwritten
    // with 1. Getting 12.5 / 12 back can therefore only come from SetSheet working it out again.
    controller.SetSheet("Sheet2");
    EXPECT_DOUBLE_EQ(12.5 / 12, engine.AdjFactor());
    EXPECT_EQ("", controller.Sheet());
    EXPECT_EQ(1, changes);
}

TEST_F(ControllerTest, SrcClearsLoadMessageSuppressionAndFiresTheSheetChange)
{
    Attach();
    // The flag is raised beforehand, so finding it down afterwards is the work of SetSRC and not
    // the starting state.
    window.SuppressLoadMessages = true;
    std::vector<std::string> seen;
    // The handler reads SRC while the event runs. Seeing the new address there proves that the
    // engine gets it before the event fires, and hosts that read SRC in their handler depend on
    // that order.
    controller.OnSheetChange = [&](TObject*) { seen.push_back(controller.SRC()); };
    controller.SetSRC("Sheet1!$C$4");
    EXPECT_FALSE(window.SuppressLoadMessages);
    EXPECT_EQ(std::vector<std::string>{"Sheet1!$C$4"}, seen);
    EXPECT_EQ("Sheet1!$C$4", engine.SRC());
}

TEST_F(ControllerTest, SetFileNamePagedIgnoresEmptyAndNoneNames)
{
    Attach();
    const std::string before = window.GetFileName();
    // The whole call is ignored, page included: with page 2 asked for, both the file name and page
    // 1 stay as they were. "(None)" counts as no file, just like the empty name.
    controller.SetFileNamePaged("", 2);
    controller.SetFileNamePaged("(None)", 2);
    EXPECT_EQ(before, window.GetFileName());
    EXPECT_EQ(1, window.GetPageNo());
}

// A drawing changed in the project list is reported for update types above 0 only.
TEST_F(ControllerTest, DrawingListItemChangeNeedsAnUpdateTypeAboveZero)
{
    Attach();
    // The rows sit on both sides of the limit: 0 still answers false and 1 is the first to answer
    // true. No drawing is edited, so the update type alone decides here.
    for (const auto& [type, changed] :
         std::vector<std::pair<int, bool>>{{-1, false}, {0, false}, {1, true}, {2, true}}) {
        controller.UpdateType = type;
        EXPECT_EQ(changed, controller.getDrawingListItemChange()) << type;
    }
}

// Each request runs twice, cancelled and then accepted. The steps are queued before the request is
// made, because the request does not return until the window is closed by actClose or actCancel.
TEST_F(ControllerTest, TakeoffRequestsRunTheWindowWithTheirCaptionAndWriteOnlyOnOk)
{
    Attach();
    struct Case {
        const char* caption;
        // A pointer to member lets one loop call all four requests, which works only as long as
        // they share the signature int(double&).
        int (TTarnAdvCustomDigitizerInterface::*request)(double&);
        TTabletAction kind;
    };
    const Case cases[] = {
        {"Digitizer Control (Count)", &TTarnAdvCustomDigitizerInterface::Digitize_Count, taCount},
        {"Digitizer Control (Section Length)",
         &TTarnAdvCustomDigitizerInterface::Digitize_SecLength, taSecLine},
        {"Digitizer Control (Continuous Length)",
         &TTarnAdvCustomDigitizerInterface::Digitize_ContLength, taContLine},
        {"Digitizer Control (Area)", &TTarnAdvCustomDigitizerInterface::Digitize_Area, taArea},
    };
    controller.SetHelpFile("/help/tarn.chm");
    // Each of the eight runs gets a cell of its own, B2 to B9, so points from one run cannot be
    // counted in the next.
    int row = 2;
    for (const Case& c : cases) {
        for (bool ok : {false, true}) {
            // The host sets the help file once, before the loop. Clearing the window's copy here
            // shows that every run hands it over again.
            window.HelpFile.clear();
            Cell("B" + std::to_string(row++), taNone);
            controller.SetFactor(96);
            std::string caption;
            Click(100, 100);
            Click(300, 100);
            Click(300, 400);
            // An area has to be closed as a shape before the window is accepted, while the other
            // kinds end with the last click.
            if (c.kind == taArea)
                Trigger("actCloseArea_EndLine");
            // The title is read from inside the run, as a queued step, since that is when the
            // request's caption is showing.
            Step([&] { caption = window.windowTitle().toStdString(); });
            Trigger(ok ? "actClose" : "actCancel");
            StartSteps();
            // No takeoff gives -5, so finding it after a cancel proves that the output argument
            // was not touched.
            double value = -5;
            const int result = (controller.*c.request)(value);
            EXPECT_EQ(c.caption, caption);
            EXPECT_EQ("/help/tarn.chm", window.HelpFile);
            EXPECT_EQ(ok ? 1 : 2, result) << c.caption;
            if (!ok) {
                EXPECT_EQ(-5, value) << c.caption;
                continue;
            }
            switch (c.kind) {
            case taCount:
                EXPECT_EQ(3, value);
                break;
            // 1 in and 1.5 in on a 200 dpi sheet at 1/8": 8 ft and 12 ft; a section is the
            // first pair of points only.
            case taSecLine:
                EXPECT_DOUBLE_EQ(8, value);
                break;
            case taContLine:
                EXPECT_DOUBLE_EQ(8 + 12, value);
                break;
            // The three clicks form a right triangle with sides of 8 ft and 12 ft, so the area is
            // 8 * 12 / 2 = 48.
            default:
                EXPECT_DOUBLE_EQ(8 * 12 / 2.0, value);
                break;
            }
        }
    }
    EXPECT_TRUE(script->Unanswered().empty());
}

TEST_F(ControllerTest, ChangeScaleMeasuresTheCurrentCellAgain)
{
    Attach();
    Cell("B2", taNone);
    controller.SetFactor(96);
    Click(100, 100);
    Click(300, 100);
    Trigger("actClose");
    StartSteps();
    double length = 0;
    // The rest of the test measures this takeoff again, so it stops here if the run was not
    // accepted.
    ASSERT_EQ(1, controller.Digitize_ContLength(length));
    EXPECT_DOUBLE_EQ(8, length);
    // One inch on the sheet is 96 / 12 = 8 ft at first and 192 / 12 = 16 ft now. No steps are
    // queued for the second measurement: ChangeScale works from the points already stored and
    // opens no run.
    controller.SetFactor(192);
    EXPECT_DOUBLE_EQ(16, controller.Digitize_ChangeScale());
}

TEST_F(ControllerTest, OpenDrawingFileAcceptsWithoutARunOrThroughTheUsersAnswer)
{
    Attach();
    Cell("**", taNone);
    // With acceptance suppressed the call answers true as soon as the drawing has loaded, so no
    // steps are queued. The recorded request shows file, page and preview mode.
    window.SuppressAcceptDrawing = true;
    EXPECT_TRUE(controller.Digitize_OpenDrawingFile("/plans/a.tif", 2, false));
    EXPECT_EQ(std::vector<std::string>{"/plans/a.tif|2|preview"}, window.LoadRequests);

    window.SuppressAcceptDrawing = false;
    struct Case {
        bool rotate;
        const char* action;
        bool result;
        const char* caption;
    };
    // The captions have two spaces because the controller's caption already ends in one. In these
    // rows the rotate flag changes only the title, and the answer follows the closing action.
    const Case cases[] = {{false, "actClose", true, "Digitizer Control  (Open Drawing)"},
                          {false, "actCancel", false, "Digitizer Control  (Open Drawing)"},
                          {true, "actClose", true, "Digitizer Control  (Rotate/Deskew Drawing)"}};
    for (const Case& c : cases) {
        std::string caption;
        Step([&] { caption = window.windowTitle().toStdString(); });
        Trigger(c.action);
        StartSteps();
        EXPECT_EQ(c.result, controller.Digitize_OpenDrawingFile("/plans/a.tif", 1, c.rotate));
        EXPECT_EQ(c.caption, caption);
    }
    // A failed load answers false straight away. No steps are queued, although acceptance is no
    // longer suppressed, so the run must not start without a drawing.
    window.LoadAnswer = false;
    EXPECT_FALSE(controller.Digitize_OpenDrawingFile("/plans/missing.tif", 1, false));
    EXPECT_EQ(nullptr, QGuiApplication::overrideCursor());
}

// The load shows its hourglass over the caller's and takes away only its own, whether the
// drawing loads or not.
TEST_F(ControllerTest, OpenDrawingFileKeepsTheCallersHourglass)
{
    Attach();
    Cell("**", taNone);
    window.SuppressAcceptDrawing = true;
    using Shapes = std::vector<Qt::CursorShape>;
    for (const bool loads : {true, false}) {
        SCOPED_TRACE(loads);
        {
            // Qt keeps override cursors on a stack. The inner block ends the caller's hourglass at
            // its brace, so the stack can be checked at three points: two entries while loading,
            // one after the call and none after the block.
            const THourglassCursor caller;
            window.LoadAnswer = loads;
            EXPECT_EQ(loads, controller.Digitize_OpenDrawingFile("/plans/a.tif", 1, false));
            EXPECT_EQ((Shapes{Qt::WaitCursor, Qt::WaitCursor}), window.CursorsWhileLoading);
            EXPECT_EQ(Shapes{Qt::WaitCursor}, test::OverrideCursorShapes());
        }
        EXPECT_EQ(Shapes{}, test::OverrideCursorShapes());
    }
}

TEST_F(ControllerTest, SetupFillsTheDialogAndWritesBackOnlyOnOk)
{
    Attach();
    Cell("B2", taCount);
    window.SetUseStyles(true);
    window.ShowClosePrompt = true;
    window.AlwaysSaveChanges = true;
    window.SetCursorStyle(1);
    window.SuppressAcceptDrawing = true;
    window.SetTakeoffCurrent(false);
    window.SetAllCells(false);
    controller.ReportTitle1 = "Job:";
    controller.DefaultUnits = 3;
    controller.SetupTheme = 14;
    controller.DefaultCADColor = false;
    window.SetTheme(tsOffice2016Black);

    // Cancel comes first because it must change nothing: the accepted pass then starts from the
    // same settings, and one set of expectations in the dialog serves both passes.
    for (int answer : {mrCancel, mrOk}) {
        // The dialog is made beforehand so that the script can reach it through the pointer.
        // Digitize_Setup then runs that same dialog, and FreeSetupDialog ends its life, after
        // which the pointer must not be used.
        TdlgAdvOSSetup_V4* form = controller.MakeSetupDialog();
        script->Push({"Sirvella XL Setup", [&](QDialog&) {
                          EXPECT_EQ(tsOffice2016Black, form->Theme()) << "the window's style";
                          form->pcSetup->setCurrentIndex(TdlgAdvSetup_Base::pgThemes);
                          test::SaveScreenshot(*form, "setup_in_the_windows_style");
                          EXPECT_TRUE(form->ShowSave()) << "prompt wins over always";
                          EXPECT_EQ(1, form->CursorStyle());
                          // The check box asks the opposite question: it is off because the window
                          // suppresses the acceptance of drawings.
                          EXPECT_FALSE(form->cbAcceptSingle->isChecked());
                          EXPECT_TRUE(form->TakeoffCurrent());
                          EXPECT_EQ("Job:", form->ReportTitle1());
                          EXPECT_EQ(3, form->DefaultUnits());
                          EXPECT_EQ(14, form->SetupTheme());
                          EXPECT_FALSE(form->DefaultCADColor());
                          EXPECT_TRUE(form->UseStyles());
                          EXPECT_TRUE(form->OnEditMenuShortcuts);
                          if (form->OnEditMenuShortcuts)
                              form->OnEditMenuShortcuts(form);
                          // Each value written from here on differs from what the window or
                          // controller holds, so the checks after the dialog can tell a setting
                          // that was written back from one that was not.
                          form->SetUseStyles(false);
                          form->SetAlwaysSave(true);
                          form->SetCursorStyle(2);
                          form->SetSuppressAcceptDrawing(false);
                          form->SetShowAll(true);
                          form->SetReportTitle1("Project:");
                          form->SetDefaultUnits(2);
                          form->SetDefaultCADColor(true);
                          form->SetSnapGrid(3);
                          return answer;
                      }});
        EXPECT_EQ(answer, controller.Digitize_Setup());
        controller.FreeSetupDialog();
        const bool ok = answer == mrOk;
        EXPECT_EQ(!ok, window.UseStyles());
        // The two options exclude each other when written back: accepting "always save" also turns
        // the closing prompt off, though both were on at the start.
        EXPECT_EQ(ok, window.AlwaysSaveChanges && !window.ShowClosePrompt);
        EXPECT_EQ(ok ? 2 : 1, window.CursorStyle());
        EXPECT_EQ(!ok, window.SuppressAcceptDrawing);
        EXPECT_EQ(ok, window.AllCells());
        EXPECT_EQ(ok ? "Project:" : "Job:", controller.ReportTitle1);
        EXPECT_EQ(ok ? 2 : 3, controller.DefaultUnits);
        EXPECT_EQ(ok, controller.DefaultCADColor);
        EXPECT_EQ(ok ? 3 : 0, window.SnapGrid());
        // Editing the shortcuts acts at once and is not undone by a cancel. The handler is called
        // once in each pass, so the counter reads 1 after the cancelled pass and 2 after the
        // accepted one.
        EXPECT_EQ(ok ? 2 : 1, window.ShortcutEdits);
    }
    // Turning styles off reset the drawing list's default style.
    const TTarnDrawingListOS& list = engine.DrawingListOS();
    // The reset belongs to the change from styles on to styles off. A setup accepted with styles
    // already off keeps the default style, which a later test checks.
    EXPECT_EQ(TColor(0x00FF0000), list.DefaultLineColor());
    EXPECT_EQ(2, list.DefaultLineWidth());
    EXPECT_EQ(psSolid, list.DefaultLineStyle());
    EXPECT_EQ(5, list.DefaultFillStyle());
    EXPECT_EQ(veskpsCross, list.DefaultPointStyle());
    EXPECT_EQ(nullptr, QGuiApplication::overrideCursor());
    EXPECT_TRUE(script->Unanswered().empty());
}

// Every setting goes to its own control and comes back to its own place: each row names
// where the setting lives and the dialog's property for it.
TEST_F(ControllerTest, SetupExchangesEverySettingWithItsOwnField)
{
    Attach();
    window.SetUseStyles(false);
    struct Row {
        const char* name;
        // The source side is held as functions because some settings are plain fields and others
        // sit behind a getter and setter. The dialog side can use member pointers, since all its
        // properties have the same form.
        std::function<void(bool)> setSource;
        std::function<bool()> readSource;
        bool (TdlgAdvOSSetup_V4::*formRead)() const;
        void (TdlgAdvOSSetup_V4::*formWrite)(bool);
    };
    using D = TdlgAdvOSSetup_V4;
    // The returned functions hold a reference to the flag itself, not its value, so they see later
    // changes and must not outlive the window or controller that owns it.
    auto field = [](bool& f) {
        return std::pair<std::function<void(bool)>, std::function<bool()>>{[&f](bool v) { f = v; },
                                                                           [&f] { return f; }};
    };
    // The dialog's name and the field's name are not always the same: ShowStylePanel lives in
    // ShowStylePalette, and SuppressPrintScale in SuppressScaleMessage. A new setting only needs a
    // row here, as the number of passes follows from the table's size.
    const Row rows[] = {
        {"FastMode", field(window.FastMode).first, field(window.FastMode).second, &D::FastMode,
         &D::SetFastMode},
        {"AutoUpdate", field(controller.EnableAutoUpdate).first,
         field(controller.EnableAutoUpdate).second, &D::AutoUpdate, &D::SetAutoUpdate},
        {"AutomaticV5Conversion", field(controller.AutoConvert).first,
         field(controller.AutoConvert).second, &D::AutomaticV5Conversion,
         &D::SetAutomaticV5Conversion},
        {"ShareStyles", field(window.ShareStyles).first, field(window.ShareStyles).second,
         &D::ShareStyles, &D::SetShareStyles},
        {"AllowWriting", field(window.AllowWriting).first, field(window.AllowWriting).second,
         &D::AllowWriting, &D::SetAllowWriting},
        {"ShowStylePanel", field(window.ShowStylePalette).first,
         field(window.ShowStylePalette).second, &D::ShowStylePanel, &D::SetShowStylePanel},
        {"AutoHideStylePanel", field(window.AutoHideStylePalette).first,
         field(window.AutoHideStylePalette).second, &D::AutoHideStylePanel,
         &D::SetAutoHideStylePanel},
        {"ShowRoundingToolbar", [&](bool v) { window.SetShowRoundingToolbar(v); },
         [&] { return window.ShowRoundingToolbar(); }, &D::ShowRoundingToolbar,
         &D::SetShowRoundingToolbar},
        {"PrintStyle_2nd", field(window.PrintStyle_2nd).first, field(window.PrintStyle_2nd).second,
         &D::PrintStyle_2nd, &D::SetPrintStyle_2nd},
        {"CompressPDF", field(window.CompressPDF).first, field(window.CompressPDF).second,
         &D::CompressPDF, &D::SetCompressPDF},
        {"OnlyShowTitleNew", field(window.OnlyShowTitleNew).first,
         field(window.OnlyShowTitleNew).second, &D::OnlyShowTitleNew, &D::SetOnlyShowTitleNew},
        {"DefaultRoundUp", field(controller.DefaultRoundUp).first,
         field(controller.DefaultRoundUp).second, &D::DefaultRoundUp, &D::SetDefaultRoundUp},
        {"UseDualScaleDefault", field(controller.UseDualScaleDefault).first,
         field(controller.UseDualScaleDefault).second, &D::UseDualScaleDefault,
         &D::SetUseDualScaleDefault},
        {"DualScaleDefault", field(controller.DualScaleDefault).first,
         field(controller.DualScaleDefault).second, &D::DualScaleDefault, &D::SetDualScaleDefault},
        {"ScalePrompt", field(window.ScalePrompt).first, field(window.ScalePrompt).second,
         &D::ScalePrompt, &D::SetScalePrompt},
        {"MultiPreview", field(window.MultiPreview).first, field(window.MultiPreview).second,
         &D::MultiPreview, &D::SetMultiPreview},
        {"SuppressAcrobat", field(window.SuppressAcrobat).first,
         field(window.SuppressAcrobat).second, &D::SuppressAcrobat, &D::SetSuppressAcrobat},
        {"SuppressAcceptDrawing", field(window.SuppressAcceptDrawing).first,
         field(window.SuppressAcceptDrawing).second, &D::SuppressAcceptDrawing,
         &D::SetSuppressAcceptDrawing},
        {"SuppressPrintScale", field(window.SuppressScaleMessage).first,
         field(window.SuppressScaleMessage).second, &D::SuppressPrintScale,
         &D::SetSuppressPrintScale},
        {"ShowSnapToolbar", field(window.ShowSnapToolbar).first,
         field(window.ShowSnapToolbar).second, &D::ShowSnapToolbar, &D::SetShowSnapToolbar},
        {"DefaultCADColor", field(controller.DefaultCADColor).first,
         field(controller.DefaultCADColor).second, &D::DefaultCADColor, &D::SetDefaultCADColor},
        {"DefaultCADBonW", field(controller.DefaultCADBonW).first,
         field(controller.DefaultCADBonW).second, &D::DefaultCADBonW, &D::SetDefaultCADBonW},
        {"DefaultCADThickLines", field(controller.DefaultCADThickLines).first,
         field(controller.DefaultCADThickLines).second, &D::DefaultCADThickLines,
         &D::SetDefaultCADThickLines},
    };

    // Row i takes bit `pass` of i, so any two rows differ in some pass and a setting read
    // from or written to another row's place shows.
    const int rowCount = static_cast<int>(std::size(rows));
    // Row 5 is binary 101, so it starts as true, false, true in passes 0, 1 and 2. Row 7 is 111
    // and differs from it in pass 1, which is where a mix-up of these two would show.
    auto bit = [](int i, int pass) { return ((i >> pass) & 1) != 0; };
    // The passes go on while 1 << pass is below the row count, which covers every bit of the
    // highest index. With 23 rows that is five passes, 0 to 4.
    for (int pass = 0; (1 << pass) < rowCount; ++pass) {
        // Texts, numbers and colours cannot use the bit pattern, so they switch between two sets
        // of values from one pass to the next.
        const bool start = pass % 2 == 0;
        for (int i = 0; i < rowCount; ++i)
            rows[i].setSource(bit(i, pass));
        controller.ReportTitle2 = start ? "Site:" : "Area:";
        controller.ReportTitle3 = start ? "By:" : "Checked:";
        controller.DefaultUnits = 1;
        controller.DefaultLengthRounding = start ? 2 : 5;
        controller.SetupTheme = start ? 18 : 22;
        controller.DefaultTheme = start ? 13 : 15;
        window.SetSelectionColor(start ? 0x00FF00 : 0x0000FF);
        window.SetSnapAngle(start ? 1 : 3);
        TdlgAdvOSSetup_V4* form = controller.MakeSetupDialog();
        script->Push({"Sirvella XL Setup", [&](QDialog&) {
                          for (int i = 0; i < rowCount; ++i) {
                              // Each row is flipped right after it is read, so a dialog setter
                              // that also disturbs a later row's setting is caught when that row
                              // is read.
                              EXPECT_EQ(bit(i, pass), (form->*rows[i].formRead)()) << rows[i].name;
                              (form->*rows[i].formWrite)(!bit(i, pass));
                          }
                          EXPECT_EQ(start ? "Site:" : "Area:", form->ReportTitle2());
                          EXPECT_EQ(start ? "By:" : "Checked:", form->ReportTitle3());
                          EXPECT_EQ(start ? 2 : 5, form->DefaultLengthRounding());
                          EXPECT_EQ(start ? 18 : 22, form->SetupTheme());
                          EXPECT_EQ(start ? 13 : 15, form->DefaultTheme());
                          EXPECT_EQ(TColor(start ? 0x00FF00 : 0x0000FF), form->SelectionColor());
                          EXPECT_EQ(start ? 1 : 3, form->SnapAngle());
                          form->SetReportTitle2("Two:");
                          form->SetReportTitle3("Three:");
                          form->SetDefaultLengthRounding(start ? 4 : 6);
                          form->SetSetupTheme(start ? 23 : 14);
                          // 17 is neither of the two starting values, 13 and 15, so it would be
                          // noticed if the dialog's default theme reached the controller.
                          form->SetDefaultTheme(17);
                          form->SetSelectionColor(0x808080);
                          form->SetSnapAngle(2);
                          return static_cast<int>(mrOk);
                      }});
        EXPECT_EQ(mrOk, controller.Digitize_Setup());
        controller.FreeSetupDialog();
        // The dialog is gone by now, so these reads come from the window and the controller. Each
        // setting must hold the opposite of what the pass started with.
        for (int i = 0; i < rowCount; ++i)
            EXPECT_EQ(!bit(i, pass), rows[i].readSource()) << rows[i].name;
        EXPECT_EQ("Two:", controller.ReportTitle2);
        EXPECT_EQ("Three:", controller.ReportTitle3);
        EXPECT_EQ(start ? 4 : 6, controller.DefaultLengthRounding);
        EXPECT_EQ(start ? 23 : 14, controller.SetupTheme);
        EXPECT_EQ(start ? 13 : 15, controller.DefaultTheme) << "never written back";
        EXPECT_EQ(TColor(0x808080), window.SelectionColor());
        EXPECT_EQ(2, window.SnapAngle());
    }
    EXPECT_EQ(nullptr, QGuiApplication::overrideCursor());
}

TEST_F(ControllerTest, SetupKeepsTheDefaultStyleWhenStylesWereAlreadyOff)
{
    Attach();
    window.SetUseStyles(false);
    TTarnDrawingListOS& list = engine.DrawingListOS();
    // The colour differs from the 0x00FF0000 that a reset would put there, so a reset on OK could
    // not go unnoticed.
    list.SetDefaultLineColor(0x123456);
    // The dialog's pointer is not needed, since the script accepts the setup without changing
    // anything.
    controller.MakeSetupDialog();
    script->Push(mrOk, "Sirvella XL Setup");
    EXPECT_EQ(mrOk, controller.Digitize_Setup());
    controller.FreeSetupDialog();
    EXPECT_EQ(TColor(0x123456), list.DefaultLineColor());
}

TEST_F(ControllerTest, SetupStyleFileChangesAreMappedAndACancelDropsStyleEdits)
{
    Attach();
    const std::string file = dir.File("StyleSets.ini");
    const std::string content = "[Default]=0\r\n  Default=0,0,0,1,2,1\r\n";
    testing_support::WriteAll(file, content);
    TTarnAdvStyleSet styles;
    // The path has to be set before LoadStyleSets, which reads from it.
    styles.StyleFile = file;
    styles.LoadStyleSets();
    controller.Styles = &styles;
    window.SetUseStyles(true);
    // The "M:" prefix makes a mapped path easy to tell from the one that was chosen.
    controller.OnMapRedirect = [](const std::string& path, std::string& mapped, TObject*) {
        mapped = "M:" + path;
    };

    TdlgAdvOSSetup_V4* form = controller.MakeSetupDialog();
    std::filesystem::create_directories(dir.File("shared"));
    const std::string other = dir.File("shared/StyleSets.ini");
    testing_support::WriteAll(other, content);
    script->Push({"Sirvella XL Setup", [&](QDialog&) {
                      EXPECT_EQ(file, form->StyleFile());
                      // The dialog works on the controller's own list, not on a copy. Edits
                      // therefore take effect in it at once, and a cancel has to load the list
                      // again to get rid of them.
                      EXPECT_EQ(&styles.SetList(), form->SetList());
                      TStyleStringList* answered = nullptr;
                      form->OnChangeStyleFile(other, answered, form);
                      EXPECT_EQ(&styles.SetList(), answered);
                      styles.SetList().Lines.at(1) = "  Edited=255,0,0,1,2,1";
                      return static_cast<int>(mrCancel);
                  }});
    EXPECT_EQ(mrCancel, controller.Digitize_Setup());
    controller.FreeSetupDialog();
    // Choosing another style file holds even though the setup was cancelled. Only the style edits
    // are dropped: the name stays as chosen, the internal path is the mapped one, and the first
    // file keeps its content.
    EXPECT_EQ(other, controller.StyleFile());
    EXPECT_EQ("M:" + other, controller.InternalStyleFile());
    EXPECT_EQ(content, testing_support::ReadAll(file));

    // The same file again is not mapped again; a cancel reloads the edited list.
    controller.SetStyleFile(file);
    controller.OnMapRedirect = nullptr;
    form = controller.MakeSetupDialog();
    script->Push({"Sirvella XL Setup", [&](QDialog&) {
                      TStyleStringList* answered = nullptr;
                      // The name equals the current StyleFile, so the internal path is left alone.
                      // Had the change been carried out, the old "M:" path would have been
                      // replaced.
                      form->OnChangeStyleFile(file, answered, form);
                      styles.SetList().Lines.at(1) = "  Edited=255,0,0,1,2,1";
                      return static_cast<int>(mrCancel);
                  }});
    EXPECT_EQ(mrCancel, controller.Digitize_Setup());
    controller.FreeSetupDialog();
    EXPECT_EQ("M:" + other, controller.InternalStyleFile());
    EXPECT_EQ("  Default=0,0,0,1,2,1", styles.SetList().Lines.at(1));
    EXPECT_EQ(content, testing_support::ReadAll(file));
}

// A style file chosen in the setup is read into the window's own style sets, through the
// host's mapped form when it gives one.
TEST_F(ControllerTest, ChosenStyleFileIsReadIntoTheWindowsStyleSets)
{
    Attach();
    window.SetUseStyles(false);
    // The controller is given the window's own style sets, so what the dialog loads is what the
    // window draws with.
    controller.Styles = &window.StyleSetControl();
    std::filesystem::create_directories(dir.File("local"));
    std::filesystem::create_directories(dir.File("mapped"));
    const std::string local = dir.File("local/StyleSets.ini");
    const std::string mapped = dir.File("mapped/StyleSets.ini");
    testing_support::WriteAll(local, "[Local]=0\r\n  One=255,0,0,1,2,1\r\n");
    testing_support::WriteAll(mapped, "[Mapped]=0\r\n  Two=255,0,0,1,2,1\r\n");
    TdlgAdvOSSetup_V4* form = controller.MakeSetupDialog();
    script->Push(
        {"Sirvella XL Setup", [&](QDialog&) {
             TStyleStringList* answered = nullptr;
             form->OnChangeStyleFile(local, answered, form);
             EXPECT_EQ(&window.StyleSetControl().SetList(), answered);
             EXPECT_EQ("  One=255,0,0,1,2,1", window.StyleSetControl().SetList().Lines.at(1));
             // Without a redirect handler the chosen path itself becomes the internal one.
             EXPECT_EQ(local, window.InternalStyleFile());

             // The handler is installed while the dialog is open and already counts for the next
             // choice, so it is looked up at each change. The path chosen next is never created;
             // only the mapped file has to exist.
             controller.OnMapRedirect = [&](const std::string&, std::string& to, TObject*) {
                 to = mapped;
             };
             form->OnChangeStyleFile("/share/StyleSets.ini", answered, form);
             EXPECT_EQ("  Two=255,0,0,1,2,1", window.StyleSetControl().SetList().Lines.at(1));
             EXPECT_EQ(mapped, controller.InternalStyleFile());
             return static_cast<int>(mrCancel);
         }});
    EXPECT_EQ(mrCancel, controller.Digitize_Setup());
    controller.FreeSetupDialog();
    EXPECT_TRUE(script->Unanswered().empty());
}

TEST_F(ControllerTest, SetupSavesEditedStylesOnOkAndTheHourglassGoesWhenTheSaveFails)
{
    Attach();
    const std::string file = dir.File("StyleSets.ini");
    testing_support::WriteAll(file, "[Default]=0\r\n  Default=0,0,0,1,2,1\r\n");
    TTarnAdvStyleSet styles;
    styles.StyleFile = file;
    styles.LoadStyleSets();
    controller.Styles = &styles;
    window.SetUseStyles(true);
    auto addGroupAndOk = [&](TdlgAdvOSSetup_V4* form) {
        // The form is captured by value because the script runs later, inside Digitize_Setup, when
        // this helper has returned and its parameter no longer exists.
        script->Push({"Sirvella XL Setup", [form](QDialog&) {
                          form->pcSetup->setCurrentIndex(TdlgAdvSetup_Base::pgStyles);
                          TfrmAdvStyleSet& frame = *form->StyleFrame;
                          // A node is selected before the group is added, and child 0 of the root
                          // is the [Default] group loaded from the file.
                          frame.Select(static_cast<TStyleNode*>(frame.Root()->child(0)));
                          frame.btnAddGroupClick();
                          // The dialog's own OK handling runs first; the returned mrOk then ends
                          // the dialog.
                          form->btnOKClick();
                          return static_cast<int>(mrOk);
                      }});
    };

    addGroupAndOk(controller.MakeSetupDialog());
    EXPECT_EQ(mrOk, controller.Digitize_Setup());
    controller.FreeSetupDialog();
    // The file gave two lines, the [Default] section and its style, and the new group adds a
    // third. The file must then match the list exactly.
    EXPECT_EQ(3u, styles.SetList().Lines.size());
    EXPECT_EQ(styles.SetList().Text(), testing_support::ReadAll(file));

    // A save that fails passes its error on, without leaving the hourglass behind.
    styles.SetList().FileOps.Write = [](const std::string&, const std::string&, const std::string&,
                                        int& error) {
        // The replaced write function reports failure both ways, through the error number and the
        // false result, and never touches the disk.
        error = 13;
        return false;
    };
    // Another group is added so that there is an edit to save; the failing write is only reached
    // through a save.
    addGroupAndOk(controller.MakeSetupDialog());
    EXPECT_ANY_THROW(controller.Digitize_Setup());
    // The dialog is still there after the exception, so the caller has to free it on the failure
    // path as well.
    controller.FreeSetupDialog();
    EXPECT_EQ(nullptr, QGuiApplication::overrideCursor());
}

} // namespace
} // namespace tarn
