// The drawing manager exchange: the manager filled from the project, answered while it runs,
// read back only after OK, and gone on every way out.

#include "DrawingRequestsTestSupport.h"

#include "files/dlgAdvDwgMgr_OS.h"
#include "model/DrawingListOS.h"
#include "model/ModelExceptions.h"
#include "takeoff/TarnAdvScaleDlg_v2.h"
#include "takeoff/dlgAdvSaveDrawing.h"
#include "takeoff/dlgAdvScale_base.h"
#include "ui/ShortCutKeys.h"
#include "widgets/TarnSaver.h"

#include <algorithm>
#include <stdexcept>

namespace tarn::test {
namespace {

// Cases queue what the manager's dialog shall do before they call digitize_ManageDrawings, and the
// queued code then runs inside that call. Checks within the queued code see the open manager;
// checks after the call see what the host kept. Form, controller and drawing list are shared by
// all steps of one case.
class ManagerExchangeTest : public DrawingRequestsTest {
protected:
    // Three TIFF drawings of the project; drawing 0 is hidden. The controller and the
    // current cell are on drawing 2.
    void AddThree()
    {
        // The name is wrapped in std::string so that the text is compared; two char pointers would
        // be compared by address. Only index 0 is added as hidden.
        for (const char* name : {"hidden.tif", "level1.tif", "level2.tif"})
            AddEntry(WriteTiff(name), 1, std::string(name) == "hidden.tif");
        controller().SetJob("Tower");
        controller().SetDrawingIndex(2);
        form->SetSRC("Sheet1!B2");
        // A visible index skips hidden drawings: with drawing 0 hidden, visible 0 is drawing 1 and
        // visible 1 is drawing 2, which the next line confirms.
        form->SetVisibleDrawingIndex(1);
        ASSERT_EQ(2, form->CurrentCell().DrawingIndex);
    }

    // Answers the manager's run: `act` works on the shown manager, then it ends with `result`.
    void AnswerManager(int result, std::function<void(TdlgAdvDwgMgr_OS&)> act,
                       const std::string& screenshot = {})
    {
        // The answer runs only later, when the dialog is shown, so `act`, `result` and
        // `screenshot` are captured by value. Locals that a case's `act` takes by reference must
        // live until digitize_ManageDrawings has returned.
        answers_->Push({"Sirvella XL Project/Drawing Manager", [=, this](QDialog& d) {
                            // The cast to a reference throws std::bad_cast if another kind of
                            // dialog is given this answer.
                            auto& manager = dynamic_cast<TdlgAdvDwgMgr_OS&>(d);
                            ProcessMessages();
                            // The form's pointer must already be set while the manager runs,
                            // because the form's manager requests depend on it.
                            EXPECT_EQ(&manager, form->dlgDwgMgr);
                            act(manager);
                            // Counted after `act`, so a run whose `act` throws is not counted.
                            ++managerRuns;
                            if (!screenshot.empty())
                                SaveScreenshot(manager, QString::fromStdString(screenshot));
                            return result;
                        }});
    }

    // Checks inside a queued answer prove nothing if the answer is not used. Comparing this count
    // with 1 after the call shows that they were reached.
    int managerRuns = 0;

    // Takes a copy of every drawing's text, so that the whole project list can be compared before
    // and after a run.
    std::vector<std::string> Entries()
    {
        std::vector<std::string> entries;
        for (int i = 0; i < list().Count(); ++i)
            entries.push_back(list().getDrawingInfo(i));
        return entries;
    }
};

// The manager works on its own copy of the project. The case edits that copy in four ways,
// cancels, and then expects the controller, the form's units and every drawing entry to hold their
// earlier values.
TEST_F(ManagerExchangeTest, TheManagerShowsTheProjectAndCancelChangesNothing)
{
    AddThree();
    form->fPrintCaption1 = "Job:";
    const std::vector<std::string> entries = Entries();
    AnswerManager(
        mrCancel,
        [&](TdlgAdvDwgMgr_OS& manager) {
            // These checks come before the edits below, so they see the manager just as it was
            // filled from the project.
            EXPECT_EQ("Tower", manager.Job());
            EXPECT_EQ("Job:", manager.PrintCaption(1));
            EXPECT_EQ(3, manager.PrivateList().Count());
            EXPECT_EQ(2, manager.DrawingIndex());
            EXPECT_EQ(list().getDrawingInfo(1), form->getManagerDrawingInfo(1));
            EXPECT_EQ(controller().PathData(), form->GetmanagerPathData());
            EXPECT_EQ(3, form->GetManagerDrawingCount());
            manager.SetJob("Other");
            manager.SetDefaultUnits(2);
            manager.PrivateList().setDescription(1, "Changed");
            // Writes through the form into the manager's copy: drawing 2 there takes the entry of
            // drawing 1, including its changed description. The project's drawing 2 must not
            // follow.
            form->setManagerDrawingInfo(2, manager.getDrawingInfo(1));
        },
        "DrawingManager");
    // The result tells how the manager ended: false after Cancel, true after OK.
    EXPECT_FALSE(form->digitize_ManageDrawings(false));
    EXPECT_EQ(1, managerRuns);
    // The pointer is cleared at the end of the run, so that no later request can reach a dialog
    // that is gone.
    EXPECT_EQ(nullptr, form->dlgDwgMgr);
    EXPECT_EQ("Tower", controller().Job());
    // The manager was given units 2 before it was cancelled; the project keeps 1.
    EXPECT_EQ(1, form->fProjectUnits);
    EXPECT_EQ(entries, Entries());
    EXPECT_EQ(2, form->CurrentCell().DrawingIndex);
    EXPECT_EQ("B2", form->CurrentCell().CellRef);
    // Once the manager is closed, the form's manager requests raise instead of answering from the
    // project's own list.
    EXPECT_THROW(form->getManagerDrawingInfo(0), std::logic_error);
}

// The manager's copy of the drawing list takes the host's drawing numbers by the list's rule:
// one past what a project holds fails and adds no drawing to the copy.
TEST_F(ManagerExchangeTest, AManagerDrawingNumberPastWhatAProjectHoldsChangesNothing)
{
    AddThree();
    AnswerManager(mrCancel, [&](TdlgAdvDwgMgr_OS& manager) {
        // The entry is read from drawing 2 and is therefore well formed, which leaves the number
        // as the only cause of the failure below.
        const std::string entry = form->getManagerDrawingInfo(2);
        EXPECT_THROW(form->setManagerDrawingInfo(TTarnDrawingListOS::MaxDrawings, entry),
                     EStringListError);
        // Numbers count from zero, so MaxDrawings itself is the first one refused. The copy must
        // not have grown towards it before the failure.
        EXPECT_EQ(3, manager.PrivateList().Count());
        EXPECT_EQ(entry, form->getManagerDrawingInfo(2));
    });
    form->digitize_ManageDrawings(false);
    EXPECT_EQ(1, managerRuns);
}

// OK writes the manager's job, captions, units and descriptions to the project in both cases. Only
// the drawing differs: the manager ends on drawing 1, which is taken for a new cell, while an
// existing cell keeps its drawing 2.
TEST_F(ManagerExchangeTest, OkReadsTheProjectBackAndChoosesTheDrawingByNewCell)
{
    struct Case {
        bool newCell;
        int drawing;
    };
    // Without a new cell the controller goes back to drawing 2, behind the hidden one.
    for (const Case c : {Case{false, 2}, Case{true, 1}}) {
        // The second case needs a fresh start: otherwise AddThree would append to the first case's
        // drawings, and drawing 1 would already be described as "Level 1".
        answers_->Clear();
        list().Empty();
        AddThree();
        AnswerManager(mrOk, [](TdlgAdvDwgMgr_OS& manager) {
            manager.SetJob("Tower B");
            manager.SetPrintCaption(2, "Floor:");
            manager.SetDefaultUnits(2);
            manager.SetDefaultCADColor(false);
            manager.PrivateList().setDescription(1, "Level 1");
            manager.SetDrawingIndex(1);
        });
        EXPECT_TRUE(form->digitize_ManageDrawings(c.newCell)) << c.newCell;
        // No pending answer means that the manager was shown. The run count is not used here
        // because it adds up over both cases.
        EXPECT_EQ(0u, answers_->Pending());
        EXPECT_EQ("Tower B", controller().Job());
        EXPECT_EQ("Floor:", form->fPrintCaption2);
        EXPECT_EQ(2, form->fProjectUnits);
        EXPECT_EQ("Level 1", list().getDescription(1));
        EXPECT_EQ(c.drawing, controller().DrawingIndex()) << c.newCell;
        // The current cell has to follow the controller, or the two would point at different
        // drawings.
        EXPECT_EQ(c.drawing, form->CurrentCell().DrawingIndex) << c.newCell;
        EXPECT_EQ("B2", form->CurrentCell().CellRef);
        // Drawings opened from now on get the manager's CAD colour default.
        form->ApplyProjectDefaults(0, true);
        // The manager's SetDefaultCADColor(false) and SetDefaultUnits(2) arrive here by way of the
        // project defaults applied just above.
        EXPECT_FALSE(list().ShowColors());
        EXPECT_EQ(2, list().GetUnits());
    }
}

TEST_F(ManagerExchangeTest, TheDefaultsComeFromTheSettings)
{
    WriteFile(form->SettingsFile(), "[Main]\r\n"
                                    "Report Title 1=Client:\r\n"
                                    "Only Show Title on New Project=1\r\n"
                                    "Default Units=3\r\n"
                                    "Default Use Dual Scale=1\r\n"
                                    "Default Dual Scale=0\r\n"
                                    "Default CAD Thick Lines=0\r\n");
    // Restore reads the file written above into the form. It has to come before the manager is
    // opened, since the manager takes its defaults from the form's side.
    form->TarnSaver1->Restore();
    AnswerManager(mrCancel, [](TdlgAdvDwgMgr_OS& manager) {
        // Both values are set to the opposite of the file's, so the checks below can hold only if
        // actDefault brings the file's values back: false returns to 1 and true returns to 0.
        manager.SetUseDualScaleDefault(false);
        manager.SetDualScaleDefault(true);
        manager.Action("actDefault")->trigger();
        EXPECT_EQ("Client:", manager.PrintCaption(1));
        // The meaning is turned round: "Only Show Title on New Project=1" in the file means that
        // the manager does not show the title dialog each time.
        EXPECT_FALSE(manager.ShowReportTitleDialog());
        EXPECT_EQ(3, manager.DefaultUnits());
        EXPECT_TRUE(manager.UseDualScaleDefault());
        EXPECT_FALSE(manager.DualScaleDefault());
        EXPECT_FALSE(manager.DefaultCADThickLines());
        // The file has no key for the CAD colour, so the built-in default, true, remains.
        EXPECT_TRUE(manager.DefaultCADColor());
    });
    EXPECT_FALSE(form->digitize_ManageDrawings(true));
    EXPECT_EQ(1, managerRuns);
    EXPECT_TRUE(answers_->Unanswered().empty());
}

// The prompt translates the dialog's result: mrOk becomes mrYes and mrCancel becomes mrNo. The two
// tick boxes come back through the reference arguments in either case.
TEST_F(ManagerExchangeTest, TheManagersSaveQuestionIsTheSaveDrawingDialog)
{
    AddThree();
    for (const auto& [dialogResult, expected] : {std::pair{mrOk, mrYes}, {mrCancel, mrNo}}) {
        int answer = 0;
        // Both flags start opposite to what the dialog will set, so an argument left unwritten
        // would show.
        bool alwaysSave = false;
        bool showAgain = true;
        AnswerManager(mrCancel, [&](TdlgAdvDwgMgr_OS& manager) {
            answer = manager.OnSaveDrawingPrompt(alwaysSave, showAgain, &manager);
        });
        // Queued second because it is needed second: the prompt opens this dialog from inside the
        // manager's answer, while the manager is still running.
        answers_->Push({"Save Drawing Changes", [result = dialogResult](QDialog& d) {
                            auto& dialog = dynamic_cast<Tdlg_AdvSaveDrawing&>(d);
                            ProcessMessages();
                            dialog.SetShowAgain(false);
                            dialog.SetAlwaysSave(true);
                            SaveScreenshot(dialog, "ManagerSaveDrawingChanges");
                            return static_cast<int>(result);
                        }});
        EXPECT_FALSE(form->digitize_ManageDrawings(false));
        EXPECT_EQ(expected, answer);
        // Cancelling the question does not discard the tick boxes; they are expected with both
        // results.
        EXPECT_TRUE(alwaysSave);
        EXPECT_FALSE(showAgain);
    }
}

TEST_F(ManagerExchangeTest, ADrawingOpenedInTheManagerJoinsTheProjectAndTheManagersList)
{
    AddThree();
    const std::string added = WriteTiff("level3.tif");
    AnswerManager(mrOk, [&](TdlgAdvDwgMgr_OS& manager) {
        // The action asks for a file and receives the one that ChooseFile sets below, before the
        // manager is opened.
        manager.Action("actOpenDrawing")->trigger();
        EXPECT_EQ(6120, form->OpenDialog()->HelpContext);
        // Index 3 is read next, so the count is asserted first. A failure leaves only this lambda;
        // the manager's run still ends with OK.
        ASSERT_EQ(4, manager.PrivateList().Count());
        EXPECT_EQ(added, manager.PrivateList().getDrawingAndPath(3));
        EXPECT_EQ(controller().PathData(), manager.PathData());
    });
    ChooseFile(added);
    EXPECT_TRUE(form->digitize_ManageDrawings(false));
    EXPECT_EQ(0u, answers_->Pending());
    ASSERT_EQ(4, list().Count());
    EXPECT_EQ(added, list().getDrawingAndPath(3));
    // Opening a file in the manager adds an entry to the project but leaves no drawing loaded in
    // the controller.
    EXPECT_FALSE(controller().DrawingLoaded());
}

// Rotation acts on the project's drawing, not on the manager's copy alone. The controller moves
// from drawing 2 to the manager's drawing 1 and loads it, and the manager's entry is then renewed
// to equal the project's.
TEST_F(ManagerExchangeTest, RotatingInTheManagerReloadsTheDrawingAndRefreshesItsEntry)
{
    AddThree();
    window().RestoreSettings();
    window().SuppressAcceptDrawing = true;
    controller().SetSRC("B2");
    AnswerManager(mrCancel, [&](TdlgAdvDwgMgr_OS& manager) {
        manager.SetDrawingIndex(1);
        manager.Action("actRotateDrawing")->trigger();
        // The cell set before the run is replaced by "**" during the rotation, so the work is not
        // tied to cell B2.
        EXPECT_EQ("**", controller().SRC());
        EXPECT_EQ(1, controller().DrawingIndex());
        EXPECT_TRUE(controller().DrawingLoaded());
        EXPECT_EQ(list().getDrawingInfo(1), manager.getDrawingInfo(1));
    });
    EXPECT_FALSE(form->digitize_ManageDrawings(false));
    EXPECT_EQ(1, managerRuns);
}

// "Set to Takeoff Window" asks the takeoff window for the keys of its actions by name: each
// paired item of the manager takes the key of the takeoff action it stands for.
TEST_F(ManagerExchangeTest, SetToTakeoffWindowTakesTheKeysOfTheTakeoffWindowsActions)
{
    TfrmAdvOSTakeoffMulti& takeoff = window();
    // The takeoff side is named by its action and the manager side by its caption, because the two
    // texts can differ: actHighlight stands for "Polygon". The captions include the "&" of the
    // menu text.
    const std::pair<QAction*, const char*> pairs[] = {
        {takeoff.actZoomMax, "Fit in Window"}, {takeoff.actZoomSelection, "Zoom to Selection"},
        {takeoff.actAnnotate, "Add Comment"},  {takeoff.actSelectObject, "Select Object"},
        {takeoff.actHighlight, "Polygon"},     {takeoff.actClose, "E&xit (OK)"},
        {takeoff.actCancel, "Close (Cancel)"},
    };
    // Keys neither window holds by default, one per pair.
    constexpr TShortCut first = scCtrl | scShift | 'A';
    // The keys run upwards with the pairs: Ctrl+Shift+A for the first, B for the second and G for
    // the seventh. The check below counts in the same order, so an exchanged pair is noticed.
    TShortCut key = first;
    for (const auto& [action, caption] : pairs)
        SetActionShortCut(*action, key++);
    AnswerManager(mrCancel, [&](TdlgAdvDwgMgr_OS& manager) {
        manager.mniSetToTakeoff->trigger();
        TShortCut expected = first;
        for (const auto& [action, caption] : pairs) {
            QAction* item = manager.ActionByCaption(caption);
            // The item is dereferenced on the next line, so an unknown caption has to stop the
            // check here.
            ASSERT_NE(nullptr, item) << caption;
            EXPECT_EQ(expected++, ActionShortCut(*item)) << caption;
        }
    });
    EXPECT_FALSE(form->digitize_ManageDrawings(true));
    EXPECT_EQ(1, managerRuns);
}

// Adds a drawing whose units differ from the project's, so that units changed for a scale run and
// not given back afterwards become visible.
class ManagerScaleTest : public ManagerExchangeTest {
protected:
    // Drawing 1 is metric; the project stays architectural.
    void Prepare()
    {
        AddThree();
        // The list applies SetUnits to its current drawing, so drawing 1 has to be selected first.
        list().SetDrawingIndex(1);
        list().SetUnits(2);
        // Drawing 0 is hidden, so visible index 0 is drawing 1, the metric one.
        form->SetVisibleDrawingIndex(0);
        form->fProjectUnits = 1;
    }
    // Starts at 0, which is neither the project's 1 nor the drawing's 2, so a scale dialog that
    // was not shown cannot pass as correct.
    int unitsShown = 0;
};

TEST_F(ManagerScaleTest, ScalingInTheManagerUsesTheDrawingsUnitsAndRefreshesItsEntry)
{
    Prepare();
    AnswerManager(mrCancel, [this](TdlgAdvDwgMgr_OS& manager) {
        manager.Action("actScaleDrawing")->trigger();
        // The manager's copy must hold the new scale as soon as the action returns, while the
        // manager is still open.
        EXPECT_EQ("1:100", manager.PrivateList().getDrawingScale(1));
        EXPECT_EQ(100, manager.PrivateList().getDrawingFactor(1));
    });
    answers_->Push({"Scale", [this](QDialog& d) {
                        auto& dialog = dynamic_cast<TdlgAdvScale_base&>(d);
                        ProcessMessages();
                        // Read before SetUnits below, so it is the value the dialog was opened
                        // with: the drawing's 2, not the project's 1.
                        unitsShown = dialog.Units();
                        dialog.SetUnits(2);
                        dialog.SetScale("1:100");
                        dialog.SetFactor(100);
                        return static_cast<int>(mrOk);
                    }});
    EXPECT_FALSE(form->digitize_ManageDrawings(false));
    EXPECT_EQ(0u, answers_->Pending());
    EXPECT_EQ(2, unitsShown);
    EXPECT_EQ(1, form->fProjectUnits);
    // What the scale run did stays with the drawing, although the manager was cancelled.
    EXPECT_EQ("1:100", list().getDrawingScale(1));
}

TEST_F(ManagerScaleTest, AScaleRunThatRaisesStillGivesTheProjectItsUnitsBack)
{
    Prepare();
    // The handler raises after the scale dialog was accepted, when the units may already have been
    // changed for the run.
    form->ScaleDlg->OnChangeScale = [](TObject*, const std::string&, double, int) {
        throw std::runtime_error("The scale could not be applied.");
    };
    AnswerManager(mrOk, [this](TdlgAdvDwgMgr_OS& manager) {
        manager.Action("actScaleDrawing")->trigger();
        // The exception does not leave the trigger call, and the project's units are back before
        // the manager closes.
        EXPECT_EQ(1, form->fProjectUnits);
    });
    // The first answer accepts the scale dialog; the second closes the message that reports the
    // exception, whose text is looked up at the end.
    answers_->Push(mrOk, "Scale");
    answers_->Push(mrOk);
    EXPECT_TRUE(form->digitize_ManageDrawings(false));
    EXPECT_EQ(0u, answers_->Pending());
    EXPECT_EQ(1, form->fProjectUnits);
    const std::vector<std::string> asked = AskedTexts();
    EXPECT_NE(asked.end(),
              std::find(asked.begin(), asked.end(), "Error: The scale could not be applied."));
}

} // namespace
} // namespace tarn::test
