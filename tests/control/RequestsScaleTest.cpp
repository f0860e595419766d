// The host's scale request and the scale road it shares with the gates: the dialog of the
// drawing's kind, its start values from the last accepted scale, the AutoScale notice, dual
// scales, the measurement on the drawing from the dialog, and what the controller and the
// current cell take afterwards.

#include "RequestsTestSupport.h"

#include "takeoff/TarnAdvScaleDlg_CAD.h"
#include "takeoff/dlgAdvScaleDist.h"
#include "takeoff/dlgAdvScale_base.h"
#include "ui/TarnAdvFloatEdit.h"
#include "widgets/FormStyler.h"
#include "widgets/TarnAdvGlowButton.h"

namespace tarn::test {
namespace {

// What a scale dialog showed when it opened.
struct ScaleDialogSeen {
    std::string caption;
    int units = 0;
    std::string scale;
    double factor = -1;
    bool dual = false;
    bool horizontal = false;
    int helpContext = 0;
    TTMSStyle theme = tsCustom;
};

class RequestsScaleTest : public RequestsTest {
protected:
    // Answers the next scale dialog: records what it showed, then enters the scale (empty
    // leaves the dialog's own) and ends with `result`.
    void AnswerScale(int result, int units = 0, const std::string& scale = {}, double factor = 0,
                     const char* screenshot = nullptr)
    {
        answers_->Push({"", [=, this](QDialog& d) {
                            auto& form = dynamic_cast<TdlgAdvScale_base&>(d);
                            ProcessMessages();
                            if (screenshot != nullptr)
                                SaveScreenshot(d, screenshot);
                            seen.push_back({d.windowTitle().toStdString(), form.Units(),
                                            form.Scale(), form.Factor(), form.DualScales(),
                                            form.XScale(), form.HelpContext, form.Theme()});
                            if (units != 0) {
                                form.SetUnits(units);
                                form.SetScale(scale);
                                form.SetFactor(factor);
                            }
                            return result;
                        }});
    }

    std::vector<ScaleDialogSeen> seen;
};

TEST_F(RequestsScaleTest, ScaleOfANewCellGoesToTheControllerTheCellAndTheDrawing)
{
    LoadTiff("plan.tif");
    SelectCell("Sheet1!B2", 0);
    // The dialog takes the takeoff window's look, not the form's.
    form->afsMain->SetStyle(tsOffice2003Blue);
    controller().FormStyler()->SetStyle(tsOffice2007Obsidian);
    AnswerScale(mrOk, 1, "1/4\"", 48, "requests_scale_dialog");
    EXPECT_EQ(1, form->digitize_Scale());
    ASSERT_EQ(1u, seen.size());
    EXPECT_EQ("Scale", seen[0].caption);
    EXPECT_EQ(121, seen[0].helpContext);
    EXPECT_EQ(tsOffice2007Obsidian, seen[0].theme);
    EXPECT_FALSE(seen[0].dual);
    EXPECT_TRUE(seen[0].horizontal);

    EXPECT_EQ("1/4\"", form->GetCellScale());
    EXPECT_EQ(48, form->GetFactor());
    EXPECT_EQ("1/4\"", form->GetScaleY());
    EXPECT_EQ(48, form->GetFactorY());
    EXPECT_EQ(1, form->GetUnits());
    EXPECT_EQ("1/4\"", controller().Scale());
    EXPECT_EQ(48, controller().Factor());
    EXPECT_EQ("1/4\"", list().getDrawingScale(0));
    EXPECT_EQ("**", list().LastTakeoffCell());
    // The scale's cell "**" is no takeoff and is purged afterwards.
    TTarnCustomCellList& cells = *list().celllist();
    EXPECT_EQ(-1, cells.IndexOfName("**"));
    EXPECT_EQ(1, form->fLastUnits);
    EXPECT_EQ("1/4\"", form->fLastScale);
    EXPECT_EQ(48, form->fLastFactor);

    // Cancel changes nothing.
    AnswerScale(mrCancel, 1, "1/2\"", 24);
    EXPECT_EQ(2, form->digitize_Scale());
    EXPECT_EQ("1/4\"", form->GetCellScale());
    EXPECT_EQ("1/4\"", controller().Scale());
    EXPECT_EQ("1/4\"", form->fLastScale);
}

TEST_F(RequestsScaleTest, ScaleWithoutADrawingGivesThree)
{
    form->SetSRC("Sheet1!B2");
    answers_->Push(mrCancel, "Load Drawing");
    EXPECT_EQ(3, form->digitize_Scale());
    EXPECT_EQ((std::vector<std::string>{"Load Drawing"}), AskedCaptions());
}

TEST_F(RequestsScaleTest, DialogStartsFromTheLastScaleOfItsKindWhileTheProjectUnitsStay)
{
    const int plan = LoadTiff("plan.tif");
    const int cad = LoadDxf("plan.dxf");
    const int section = LoadTiff("section.tif");
    ASSERT_EQ((std::vector<int>{0, 1, 2}), (std::vector<int>{plan, cad, section}));
    SetDrawingScale(1, "1/2\"", 24);
    form->SetSRC("Sheet1!B2");

    // The first raster dialog of the session starts empty: the dialog's default.
    form->SetVisibleDrawingIndex(plan);
    AnswerScale(mrOk, 1, "1/4\"", 48);
    EXPECT_EQ(1, form->digitize_Scale());
    // The next raster drawing starts from that scale, not from its own.
    form->SetVisibleDrawingIndex(section);
    AnswerScale(mrOk, 1, "3/8\"", 32);
    EXPECT_EQ(1, form->digitize_Scale());
    // A CAD drawing gets the CAD dialog, started empty.
    form->SetVisibleDrawingIndex(cad);
    AnswerScale(mrOk, 0, {}, 0, "requests_scale_cad_dialog");
    EXPECT_EQ(1, form->digitize_Scale());
    // A raster drawing after the CAD dialog starts empty again.
    form->SetVisibleDrawingIndex(plan);
    AnswerScale(mrOk);
    EXPECT_EQ(1, form->digitize_Scale());
    // Other project units: the controller's scale of the drawing is offered.
    form->fProjectUnits = 3;
    form->SetVisibleDrawingIndex(section);
    AnswerScale(mrCancel);
    EXPECT_EQ(2, form->digitize_Scale());

    ASSERT_EQ(5u, seen.size());
    EXPECT_EQ("Scale", seen[0].caption);
    EXPECT_EQ("1/8\"", seen[0].scale);
    EXPECT_EQ(96, seen[0].factor);
    EXPECT_EQ("1/4\"", seen[1].scale);
    EXPECT_EQ(48, seen[1].factor);
    EXPECT_EQ("CAD Drawing Unit", seen[2].caption);
    EXPECT_EQ(121, seen[2].helpContext);
    EXPECT_EQ(100, form->ScaleDlg_CAD->DPI);
    EXPECT_EQ("Scale", seen[3].caption);
    EXPECT_EQ("1/8\"", seen[3].scale);
    EXPECT_EQ(96, seen[3].factor);
    EXPECT_EQ(3, seen[4].units);
    EXPECT_EQ("3/8\"", seen[4].scale);
    EXPECT_EQ(32, seen[4].factor);
}

TEST_F(RequestsScaleTest, AutoScaleNoticeAnswersOtherThanOkEndTheRequest)
{
    LoadTiff("plan.tif");
    SelectCell("Sheet1!B2", 0);
    controller().SuppressAutoscale = false;
    const char* notice =
        "This drawing format does not provide enough information to guarantee that the scales "
        "shown on the drawing are correct.\n\nPlease use autoscaling to set the scale from a "
        "known dimension.";
    answers_->Push(mrCancel, "AutoScale");
    EXPECT_EQ(2, form->digitize_Scale());
    EXPECT_EQ((std::vector<TDialogRequest>{{"AutoScale", notice}}), answers_->Asked());

    answers_->Clear();
    answers_->Push(mrOk, "AutoScale");
    AnswerScale(mrOk, 1, "1/4\"", 48);
    EXPECT_EQ(1, form->digitize_Scale());
    EXPECT_EQ(1u, seen.size());
    EXPECT_EQ("1/4\"", form->GetCellScale());
}

TEST_F(RequestsScaleTest, DualScaleDrawingAsksForBothScales)
{
    LoadTiff("plan.tif");
    list().SetDualScale(true);
    ASSERT_TRUE(list().getDrawingDualScale(0));
    const char* question =
        "This drawing is specified as using separate horizontal and vertical scales. Do you "
        "want to set both scales?\nIf you only set one, it will be used for both the horizontal "
        "and the vertical scales.\n\nPress Yes to set both scales, Press No to set a single "
        "scale.";

    // Cancel: 2 without a scale dialog.
    SelectCell("Sheet1!B2", 0);
    answers_->Push(mrCancel, "Multiple Scales");
    EXPECT_EQ(2, form->digitize_Scale());
    EXPECT_EQ((std::vector<TDialogRequest>{{"Multiple Scales", question}}), answers_->Asked());
    EXPECT_TRUE(seen.empty());

    // No: one dialog, and the vertical scale is the horizontal one.
    answers_->Push(mrNo, "Multiple Scales");
    AnswerScale(mrOk, 1, "1/4\"", 48);
    EXPECT_EQ(1, form->digitize_Scale());
    ASSERT_EQ(1u, seen.size());
    EXPECT_FALSE(seen[0].dual);
    EXPECT_FALSE(form->CurrentCell().DualScale);
    EXPECT_FALSE(list().getDrawingDualScale(0));
    EXPECT_EQ("1/4\"", form->GetScaleY());
    EXPECT_EQ(48, form->GetFactorY());
    EXPECT_EQ("1/4\"", form->GetCellScale());

    // The single scale made the drawing single-scaled; it is dual again.
    list().SetDualScale(true);

    // Yes: the horizontal, then the vertical dialog.
    seen.clear();
    answers_->Push(mrYes, "Multiple Scales");
    AnswerScale(mrOk, 1, "1/2\"", 24);
    AnswerScale(mrOk, 1, "1\"", 12);
    EXPECT_EQ(1, form->digitize_Scale()) << Dialogs();
    ASSERT_EQ(2u, seen.size());
    EXPECT_TRUE(seen[0].dual);
    EXPECT_TRUE(seen[0].horizontal);
    EXPECT_TRUE(seen[1].dual);
    EXPECT_FALSE(seen[1].horizontal);
    EXPECT_TRUE(form->CurrentCell().DualScale);
    EXPECT_EQ("1/2\"-1\"", form->GetCellScale());
    EXPECT_EQ(24, form->GetFactor());
    EXPECT_EQ(12, form->GetFactorY());
    EXPECT_TRUE(controller().DualScale());
    EXPECT_EQ("1\"", controller().ScaleY());
    EXPECT_EQ(12, controller().FactorY());

    // Cancel of the vertical dialog keeps the scales as they were.
    seen.clear();
    answers_->Push(mrYes, "Multiple Scales");
    AnswerScale(mrOk, 1, "1/8\"", 96);
    AnswerScale(mrCancel);
    EXPECT_EQ(2, form->digitize_Scale());
    EXPECT_EQ("1/2\"-1\"", form->GetCellScale());
    EXPECT_EQ("1/2\"", controller().Scale());
}

TEST_F(RequestsScaleTest, DialogMeasuresTheScaleOnTheDrawing)
{
    LoadTiff("plan.tif");
    SelectCell("Sheet1!B2", 0);
    int unitsAfterChange = 0;
    answers_->Push({"Scale", [&](QDialog& d) {
                        auto& dialog = dynamic_cast<TdlgAdvScale_base&>(d);
                        ProcessMessages();
                        // The user picks metric units, then measures.
                        dialog.SetUnits(2);
                        dialog.OnChangeUnits(&dialog, 2);
                        unitsAfterChange = controller().Units();
                        dialog.btnDigitize->click();
                        ProcessMessages();
                        seen.push_back({"", dialog.Units(), dialog.Scale(), dialog.Factor()});
                        return static_cast<int>(mrOk);
                    }});
    // The measurement's own questions: the scale prompt and the distance between the points,
    // 400 drawing units or 5.08 cm on the sheet, which at 1:100 are 5.08 m.
    answers_->Push(mrOk, "Scale");
    answers_->Push({"", [](QDialog& d) {
                        static_cast<TdlgAdvScaleDist&>(d).edDistance->setText("5.08");
                        return static_cast<int>(mrOk);
                    }});
    steps.Click(200, 200);
    steps.Click(600, 200);
    steps.Start();
    EXPECT_EQ(1, form->digitize_Scale());
    EXPECT_EQ(2, unitsAfterChange);
    ASSERT_EQ(1u, seen.size());
    EXPECT_EQ(2, seen[0].units);
    EXPECT_NEAR(100, seen[0].factor, 1e-9);
    EXPECT_EQ("1:100", seen[0].scale);
    EXPECT_EQ(2, form->GetUnits());
    EXPECT_EQ("1:100", form->GetCellScale());
    EXPECT_NEAR(100, form->GetFactor(), 1e-9);

    // A measurement the user cancels closes the scale dialog unaccepted (-1); the cell keeps
    // its scale.
    answers_->Push({"Scale", [](QDialog& d) {
                        ProcessMessages();
                        dynamic_cast<TdlgAdvScale_base&>(d).btnDigitize->click();
                        ProcessMessages();
                        return static_cast<int>(mrOk);
                    }});
    answers_->Push(mrCancel, "Scale");
    steps.Start();
    EXPECT_EQ(-1, form->digitize_Scale());
    EXPECT_EQ("1:100", form->GetCellScale());
    EXPECT_NEAR(100, form->GetFactor(), 1e-9);
}

} // namespace
} // namespace tarn::test
