// The host's print sequence on the main form: Print_Initiate, Print_Setup, Print_Append per
// takeoff cell and digitize_Print with its title dialog, the project's report titles for the
// run, the refusals, and the controller's scale and preview after every print.

#include "RequestsTestSupport.h"

#include "ui/AdvTitleDlg.h"
#include "ui/fAdvPrintPrvwOS.h"
#include "ui/frmAdvTitle.h"
#include "widgets/TarnAdvEdit.h"
#include "widgets/TarnAdvOfficeCheckBox.h"

#include <QLabel>

namespace tarn::test {
namespace {

// Queued answers name this caption to be matched with the preview window.
const char* const kPreviewCaption = "Sirvella XL Print Preview";

// Each case builds takeoff texts by clicking on real drawings and then replays the host's calls in
// their fixed order. A print result of 1 means that the preview was reached, and 2 that nothing
// was printed.
class RequestsPrintTest : public RequestsTest {
protected:
    RequestsPrintTest()
    {
        // The project's titles on the form differ from the controller's own, so it can be seen
        // which set a dialog shows and whether the controller gets its set back after the run.
        form->fPrintCaption1 = "Job No.:";
        form->fPrintCaption2 = "Site:";
        form->fPrintCaption3 = "Takeoff by:";
        controller().ReportTitle1 = "Project:";
        controller().ReportTitle2 = "Location:";
        controller().ReportTitle3 = "Estimator:";
    }

    // A count of three in cell `src` on a new 1/8" drawing; answers the cell's takeoff text.
    std::string CountOnNewDrawing(const std::string& file, const std::string& src, double y = 200)
    {
        const int drawing = LoadTiff(file);
        // The factor belongs to the scale: at 1/8 inch to the foot, 12 / 0.125 gives 96.
        SetDrawingScale(1, "1/8\"", 96);
        SelectCell(src, drawing);
        // Three clicks at the same height make the count of three.
        for (double x : {200.0, 300.0, 400.0})
            steps.Click(x, y);
        steps.Trigger("actClose");
        steps.Start();
        double count = 0;
        EXPECT_EQ(1, form->digitize_Count(count));
        return form->GetDrawingData();
    }

    // The host's print job of the cell texts, ended by digitize_Print.
    int PrintJob(const std::vector<std::string>& texts)
    {
        // Print_Initiate has to come first, because Print_Setup raises without a preview, and the
        // texts go into the preview that was set up.
        form->Print_Initiate();
        form->Print_Setup();
        for (const std::string& text : texts)
            form->Print_Append(text);
        return form->digitize_Print();
    }

    // The preview, ended by the user; counts its runs.
    void AnswerPreview(const char* screenshot = nullptr)
    {
        // The preview is always left with mrCancel, and the print still gives 1: closing the
        // preview is its normal end, not a refusal.
        answers_->Push({kPreviewCaption, [this, screenshot](QDialog& d) {
                            ++previews;
                            if (screenshot != nullptr)
                                SaveScreenshot(d, screenshot);
                            return static_cast<int>(mrCancel);
                        }});
    }

    // Called after each way a print can end, since the project's titles are only lent to the
    // controller for the run.
    void ExpectTitlesBack()
    {
        EXPECT_EQ("Project:", controller().ReportTitle1);
        EXPECT_EQ("Location:", controller().ReportTitle2);
        EXPECT_EQ("Estimator:", controller().ReportTitle3);
    }

    int previews = 0;
};

TEST_F(RequestsPrintTest, NoDrawingGivesTwoWithoutAMessage)
{
    form->SetSRC("Sheet1!B2");
    // Without a drawing the print is refused with 2 and stays silent, so the host has to react to
    // the number itself.
    EXPECT_EQ(2, PrintJob({}));
    EXPECT_TRUE(answers_->Asked().empty()) << Dialogs();
    EXPECT_TRUE(answers_->Unanswered().empty()) << Dialogs();
    ExpectTitlesBack();
}

TEST_F(RequestsPrintTest, PrintShowsTheTitleDialogWithTheProjectTitlesThenThePreview)
{
    const std::string text = CountOnNewDrawing("plan.tif", "Sheet1!B2");
    controller().SetJob("Old job");

    std::vector<std::string> labels;
    std::string job;
    answers_->Push({"Title Block Entries", [&](QDialog& d) {
                        auto& title = dynamic_cast<TfrmAdvTitle&>(d);
                        // Labels and job are read while the dialog is open and before the edits,
                        // so they show what it was filled with.
                        for (QLabel* label : {title.Label1, title.Label2, title.Label3})
                            labels.push_back(label->text().toStdString());
                        job = title.Edit1->text().toStdString();
                        SaveScreenshot(d, "requests_print_title");
                        title.Edit1->setText("Job 12");
                        title.Edit2->setText("Level 2");
                        title.Edit3->setText("h1");
                        // The tick box is a setting and not part of the title block; it must reach
                        // the controller along with the three texts.
                        title.cbOnlyShowNew->setChecked(true);
                        return static_cast<int>(mrOk);
                    }});
    AnswerPreview("requests_print_preview");
    EXPECT_EQ(1, PrintJob({text}));
    // These are the form's titles; "Project:" here would mean that the controller's own were not
    // replaced for the run.
    EXPECT_EQ((std::vector<std::string>{"Job No.:", "Site:", "Takeoff by:"}), labels);
    EXPECT_EQ("Old job", job);
    EXPECT_EQ(1, previews);
    EXPECT_EQ("Job 12", controller().Job());
    EXPECT_EQ("Level 2", controller().Location());
    EXPECT_EQ("h1", controller().Measurement());
    EXPECT_TRUE(controller().OnlyShowTitleNew());
    EXPECT_EQ(nullptr, controller().Preview());
    ExpectTitlesBack();
    EXPECT_TRUE(answers_->Unanswered().empty());
}

// With the dialog switched off nothing is asked. With "only new" set, a job or a location is
// enough to skip it, and it appears only when both are empty. Cancelling it ends the print with 2
// before the preview opens.
TEST_F(RequestsPrintTest, TitleDialogRules)
{
    const std::string text = CountOnNewDrawing("plan.tif", "Sheet1!B2");
    struct Case {
        const char* name;
        bool showTitleDialog;
        bool onlyNew;
        const char* job;
        const char* location;
        // -1: the dialog is not shown.
        int titleAnswer;
        int result;
    };
    const Case cases[] = {
        {"title dialog off", false, false, "", "", -1, 1},
        {"only new, job given", true, true, "Job 12", "", -1, 1},
        {"only new, location given", true, true, "", "Level 2", -1, 1},
        {"only new, nothing given", true, true, "", "", mrOk, 1},
        {"always, cancelled", true, false, "Job 12", "", mrCancel, 2},
    };
    // The takeoff window prints through the same rules.
    form->fShowPrintTitleDialog = false;
    // Switched off, the title step answers true, meaning go on, without asking; no answer is
    // queued for it.
    EXPECT_TRUE(controller().PrintTitleDialog());
    form->fShowPrintTitleDialog = true;
    answers_->Push(mrCancel, "Title Block Entries");
    // Cancelling the dialog answers false, which stops the print.
    EXPECT_FALSE(controller().PrintTitleDialog());

    for (const Case& c : cases) {
        form->fShowPrintTitleDialog = c.showTitleDialog;
        controller().SetOnlyShowTitleNew(c.onlyNew);
        controller().SetJob(c.job);
        controller().SetLocation(c.location);
        // Emptied in every case, so that only job and location can decide whether the dialog
        // appears.
        controller().SetMeasurement("");
        // Answers and the preview count start anew, because both are compared per case.
        answers_->Clear();
        previews = 0;
        if (c.titleAnswer != -1)
            answers_->Push(c.titleAnswer, "Title Block Entries");
        if (c.result == 1)
            AnswerPreview();
        EXPECT_EQ(c.result, PrintJob({text})) << c.name;
        // Asked holds title dialogs and previews together, so the previews are taken off: for
        // "only new, nothing given" 2 - 1 leaves the one title dialog.
        EXPECT_EQ(c.titleAnswer != -1 ? 1u : 0u, answers_->Asked().size() - previews) << c.name;
        EXPECT_EQ(c.result == 1 ? 1 : 0, previews) << c.name;
        EXPECT_TRUE(answers_->Unanswered().empty()) << c.name;
        EXPECT_EQ(nullptr, controller().Preview()) << c.name;
        EXPECT_EQ(c.job, controller().Job()) << c.name;
        ExpectTitlesBack();
    }
}

TEST_F(RequestsPrintTest, TakeoffsOfSeveralDrawingsAreNotPrinted)
{
    const std::string first = CountOnNewDrawing("plan.tif", "Sheet1!B2");
    // Each call loads its own drawing, so B2 and B3 belong to different ones.
    const std::string second = CountOnNewDrawing("section.tif", "Sheet1!B3", 300);

    answers_->Push(mrOk, "Print Error");
    // The refusal comes with a message, and neither title dialog nor preview is opened; the
    // comparison of all asked dialogs below proves it.
    EXPECT_EQ(2, PrintJob({first, second}));
    EXPECT_EQ(
        (std::vector<TDialogRequest>{
            {"Print Error", "Sirvella XL is unable to print takeoffs from multiple drawings."}}),
        answers_->Asked())
        << Dialogs();
    EXPECT_EQ(nullptr, controller().Preview());
    ExpectTitlesBack();
}

TEST_F(RequestsPrintTest, PreviewLeavesTheDrawingScaleAsItWasAndItsSettingsFaultLosesNothing)
{
    const std::string text = CountOnNewDrawing("plan.tif", "Sheet1!B2");
    form->fShowPrintTitleDialog = false;
    const std::string ini = form->SettingsFile();
    // The preview changes the controller's scale, and saving the window's print settings
    // afterwards fails: the fault is reported and the print still counts as done.
    answers_->Push({kPreviewCaption, [&](QDialog&) {
                        // Units, scale and factor are all changed, so each has to be put back
                        // after the preview.
                        controller().SetUnits(2);
                        controller().SetScale("1:100");
                        controller().SetFactor(100);
                        // Taking the file name away makes the later saving of the print settings
                        // fail.
                        window().SetINIFile("");
                        return static_cast<int>(mrCancel);
                    }});
    answers_->Push(mrOk, "");
    EXPECT_EQ(1, PrintJob({text}));
    // Given back before the checks, because a failing ASSERT would leave the test with the window
    // still without its file.
    window().SetINIFile(ini);
    ASSERT_EQ(2u, answers_->Asked().size()) << Dialogs();
    EXPECT_EQ("", answers_->Asked()[1].Caption);
    EXPECT_NE(std::string::npos, answers_->Asked()[1].Text.find("INI file not assigned"));
    EXPECT_TRUE(answers_->Unanswered().empty()) << Dialogs();

    EXPECT_EQ(1, controller().Units());
    EXPECT_EQ("1/8\"", controller().Scale());
    EXPECT_EQ(96, controller().Factor());
    // The drawing's entry is checked as well as the controller, since the preview's 1:100 could
    // otherwise have been stored with the drawing.
    EXPECT_EQ("1/8\"", list().getDrawingScale(0));
    EXPECT_EQ(nullptr, controller().Preview());
    ExpectTitlesBack();
}

TEST_F(RequestsPrintTest, AppendTakesOnlyTakeoffCellsOfThisSystem)
{
    const std::string text = CountOnNewDrawing("plan.tif", "Sheet1!B2");
    form->Print_Initiate();
    form->Print_Setup();
    ASSERT_NE(nullptr, controller().Preview());
    // Counts the cells in the preview's own drawing list, which is separate from the project's.
    auto cellsToPrint = [this] {
        auto& preview = dynamic_cast<TfrmAdvPrintPrvwOS&>(*controller().Preview());
        return preview.Engine().DrawingListOS().getCellCount(0);
    };
    form->Print_Append("a note of the workbook");
    // This text has the marker, a drawing line and a cell line, so the marker alone is not enough
    // for a text to be accepted.
    form->Print_Append("//Drawing Data//\r\n1,=1,1/8\",96,4,XL\r\n2,B2=" + std::string(30, ',') +
                       "\r\n");
    EXPECT_EQ(0, cellsToPrint());
    // The real takeoff text is added after the two refused ones, which shows that they did not
    // disturb the job.
    form->Print_Append(text);
    EXPECT_EQ(1, cellsToPrint());
    EXPECT_TRUE(answers_->Asked().empty());
    // Without a preview the setup raises; the member lets it pass.
    controller().PrintTerminate();
    EXPECT_THROW(form->Print_Setup(), eInvalidCall);
}

} // namespace
} // namespace tarn::test
