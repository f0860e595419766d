/*
 * Checks the CAD scale dialog, where one drawing unit is taken to be an inch, a foot, a millimeter
 * or a meter. The component holds units, scale name and takeoff factor; Load() sets them up,
 * Execute_Int() or Execute_2() runs the form, and after mrOk the results are read back from the
 * component. The form works with an internal factor in feet or meters and converts on the way in
 * and out. A measured, typed or handed-in factor near a known unit brings up a question, whose
 * answer has to be in the script behind the entry for the dialog itself.
 */
#include "takeoff/TarnAdvCalcEdit.h"
#include "takeoff/TarnAdvScaleDlg_CAD.h"
#include "takeoff/dlgAdvGetFactorCAD.h"
#include "takeoff/dlgAdvScale_cad.h"
#include "widgets/TarnAdvGlowButton.h"
#include "widgets/TarnAdvLabel.h"
#include "widgets/TarnAdvOfficeCheckBox.h"
#include "widgets/TarnAdvOfficeRadioButton.h"
#include "widgets/TarnAdvOfficeRadioGroup.h"

#include "tests/takeoff/ScaleTestSupport.h"

namespace tarn {
namespace {

using testing_support::ClickItem;
using testing_support::SelectedText;

class ScaleDlgCadTest : public testing_support::ScaleDialogTest<TTarnAdvScaleDlg_CAD> {
protected:
    // The cast is unchecked, so pass it only the scale form. The manual factor dialog is another
    // type and gets its own cast in the last test.
    static TdlgAdvScale_cad& Form(QDialog& d) { return static_cast<TdlgAdvScale_cad&>(d); }
};

TEST_F(ScaleDlgCadTest, UnitsSetterNamesTheUnitWithFactorOne)
{
    // Units 5 is not accepted and is stored as 1, with the foot as its scale name.
    struct Case {
        int units;
        int stored;
        const char* scale;
    } cases[] = {{2, 2, "meter"}, {1, 1, "foot"}, {3, 3, "foot"}, {5, 1, "foot"}};
    for (const Case& c : cases) {
        // Moves the factor away from 1 first, so the 1 expected below has to come from SetUnits.
        dialog.SetFactor(1200);
        dialog.SetUnits(c.units);
        EXPECT_EQ(c.stored, dialog.GetUnits());
        EXPECT_EQ(c.scale, dialog.GetScale());
        EXPECT_EQ(1, dialog.GetFactor());
    }
    EXPECT_EQ("CAD Scale Dialog", dialog.GetINISection());
    EXPECT_EQ(100, dialog.DPI);
    EXPECT_EQ(121, dialog.HelpContext);
}

// The takeoff factor is the internal factor (length of a drawing unit in feet or metres)
// × 1200, × 3.280833 more for metric units.
TEST_F(ScaleDlgCadTest, ChosenUnitGivesTheTakeoffFactor)
{
    // An inch is 1/12 foot, and 1/12 * 1200 gives 100. A millimeter is 0.001 * 1200 * 3.280833 =
    // 3.9369996. The label shows the internal factor with four decimals, so the millimeter reads
    // 0.0010.
    struct Case {
        int units;
        const char* unit;
        double internal;
        double factor;
        const char* label;
    } cases[] = {
        {2, "meter", 1, 3936.9996, "1.0000"}, {2, "millimeter", 0.001, 3.9369996, "0.0010"},
        {1, "inch", 1.0 / 12, 100, "0.0833"}, {1, "foot", 1, 1200, "1.0000"},
        {3, "inch", 1.0 / 12, 100, "0.0833"},
    };
    for (const Case& c : cases) {
        // 600 is none of the expected factors, so the click on the list item must set the factor
        // even where the loaded name is already the chosen unit.
        Load(c.units, c.units == 2 ? "millimeter" : "foot", 600);
        // Accepting a unit must reset this skew to 0, which the end of the row checks.
        dialog.SetScaleSkew(0.5);
        std::string label;
        script->Push(WhenShown([&](QDialog& d) {
            TdlgAdvScale_cad& form = Form(d);
            ClickItem(*form.lbScale, c.unit);
            EXPECT_EQ(c.internal, form.InternalFactor()) << c.unit;
            label = form.lblFactor->text().toStdString();
            return mrOk;
        }));
        EXPECT_EQ(mrOk, dialog.Execute_Int());
        EXPECT_NEAR(c.factor, dialog.GetFactor(), 1e-9) << c.unit;
        EXPECT_EQ(c.unit, dialog.GetScale());
        EXPECT_EQ(c.label, label) << c.unit;
        EXPECT_EQ(0, dialog.ScaleSkew());
    }
}

// A metric factor handed in and accepted unchanged comes back unchanged: the setters divide
// by the same feet per metre that the getter multiplies by.
TEST_F(ScaleDlgCadTest, UnchangedFactorComesBackUnchanged)
{
    struct Case {
        int units;
        double factor;
    } cases[] = {{2, 3936.9996}, {2, 1234.5}, {2, 3.9369996}, {1, 1234.5}, {3, 100}};
    for (const Case& c : cases) {
        Load(c.units, "", c.factor);
        script->Push(WhenShown([](QDialog&) { return mrOk; }));
        ASSERT_EQ(mrOk, dialog.Execute_Int());
        EXPECT_DOUBLE_EQ(c.factor, dialog.GetFactor()) << c.units << " " << c.factor;
        // Ten more runs do not let it drift.
        for (int i = 0; i < 10; ++i) {
            // Load() is not repeated, so each run starts from the factor the previous one stored,
            // and a small loss in dividing and multiplying would add up.
            script->Push(WhenShown([](QDialog&) { return mrOk; }));
            dialog.Execute_Int();
        }
        EXPECT_DOUBLE_EQ(c.factor, dialog.GetFactor()) << c.units << " " << c.factor;
    }
}

// A measured factor close to a known unit is offered; the answer decides.
TEST_F(ScaleDlgCadTest, MeasuredFactorIsOfferedAsTheNearestUnit)
{
    // Yes snaps to the exact unit; No keeps the measured factor and selects "unknown". 0.083 is
    // within half a percent of 1/12 and is offered as an inch, but 0.09 is 8 percent off and
    // brings no question, which a null in asked stands for.
    struct Case {
        int units;
        double internal;
        int answer;
        const char* asked;
        const char* selected;
        double result;
    } cases[] = {
        {1, 1.01, mrYes, "a foot", "foot", 1},
        {1, 1.01, mrNo, "a foot", "unknown", 1.01},
        {1, 0.083, mrYes, "an inch", "inch", 1.0 / 12},
        {3, 0.083, mrNo, "an inch", "unknown", 0.083},
        {1, 0.09, 0, nullptr, "unknown", 0.09},
        {2, 0.00099, mrYes, "a millimeter", "millimeter", 0.001},
        {2, 0.99, mrYes, "a meter", "meter", 1},
        {2, 0.99, mrNo, "a meter", "unknown", 0.99},
        {2, 0.5, 0, nullptr, "unknown", 0.5},
    };
    for (const Case& c : cases) {
        // Requests are counted per row below, so those of the previous row must be gone first.
        script->Clear();
        Load(c.units, "", 1200);
        // The measurement arrives as a takeoff factor: 0.99 meters goes in as 0.99 * 1200 *
        // 3.280833, about 3897.63, and the form must turn it back into 0.99.
        const double takeoff =
            c.internal * 1200 * (c.units == 2 ? TdlgAdvScale_cad::FeetPerMetre : 1);
        // Returning 1 reports a successful measurement and leaves the scale dialog open; the next
        // test covers results that close it.
        dialog.OnDigitizeScale = [&](TObject* sender) {
            dynamic_cast<TdlgAdvScale_base&>(*sender).SetAutoScaleFactor(takeoff);
            return 1;
        };
        std::string selected;
        double internal = 0;
        bool stayedOpen = false;
        script->Push(WhenShown([&](QDialog& d) {
            TdlgAdvScale_cad& form = Form(d);
            form.btnDigitize->click();
            // The measurement and its question have to be finished before the selection and the
            // factor are read.
            ProcessMessages();
            stayedOpen = form.isVisible();
            selected = SelectedText(*form.lbScale).toStdString();
            internal = form.InternalFactor();
            return mrOk;
        }));
        if (c.asked != nullptr)
            script->Push(c.answer, "Set Drawing Unit");
        EXPECT_EQ(mrOk, dialog.Execute_Int());
        EXPECT_TRUE(stayedOpen);
        EXPECT_EQ(c.selected, selected) << c.units << " " << c.internal << " " << c.answer;
        EXPECT_EQ(c.selected, dialog.GetScale());
        EXPECT_NEAR(c.result, internal, 1e-12) << c.units << " " << c.internal;
        // The scale dialog is itself the first request, so a question makes two and sits at index
        // 1. The assertion also protects that index.
        ASSERT_EQ(c.asked != nullptr ? 2u : 1u, script->Asked().size());
        if (c.asked != nullptr) {
            const std::string unit = c.asked;
            EXPECT_EQ(
                (TDialogRequest{"Set Drawing Unit",
                                "The drawing unit appears to be " + unit +
                                    ". Press \"Yes\" if you want to set the drawing unit to " +
                                    unit + "."}),
                script->Asked()[1]);
        }
        EXPECT_TRUE(script->Unanswered().empty());
    }
}

TEST_F(ScaleDlgCadTest, FailedMeasurementClosesWithTheHandlersResult)
{
    for (const int handlerResult : {2, 3, -1}) {
        Load(1, "foot", 1200);
        int changes = 0;
        dialog.OnChangeScale = [&](TObject*, const std::string&, double, int) { ++changes; };
        // The handler delivers a factor of 100 and still reports failure. The component must then
        // keep 1200 and raise no OnChangeScale.
        dialog.OnDigitizeScale = [&](TObject* sender) {
            dynamic_cast<TdlgAdvScale_base&>(*sender).SetAutoScaleFactor(100);
            return handlerResult;
        };
        script->Push(WhenShown([](QDialog& d) {
            Form(d).btnDigitize->click();
            ProcessMessages();
            // The handler's result must win over this mrOk.
            return mrOk;
        }));
        EXPECT_EQ(handlerResult, dialog.Execute_Int());
        EXPECT_EQ(1200, dialog.GetFactor());
        EXPECT_EQ(0, changes);
    }
}

TEST_F(ScaleDlgCadTest, ElevationAndDisplayFeetOnlyTravel)
{
    TdlgAdvScale_cad form;
    form.SetUnits(1);
    form.SetStandardElevation(false);
    // isHidden() reports explicit hiding and so works on a form that was never shown, where
    // isVisible() is false for all widgets.
    EXPECT_TRUE(form.rgElevation->isHidden());
    EXPECT_TRUE(form.StandardElevation()) << "hidden, whatever it shows";
    form.SetDisplayFeet(false);
    // The getter gives true although the box was just unchecked: while display in feet is not
    // allowed, the box does not count.
    EXPECT_TRUE(form.DisplayFeet());
    EXPECT_FALSE(form.cbDisplayFeet->isChecked());
    form.SetAllowDisplayFeet(true);
    EXPECT_TRUE(form.cbDisplayFeet->isHidden());
    // A factor near no unit shows the elevation choice when display in feet is allowed.
    form.SetFactor(0.09 * 1200);
    form.GuessCadDrawingUnit();
    EXPECT_FALSE(form.rgElevation->isHidden());
    // The false set while the group was hidden was kept, and it counts now that the group is
    // shown.
    EXPECT_FALSE(form.StandardElevation());
    EXPECT_EQ("Feet", form.rgElevation->Items()[0].toStdString());
    tarn::test::SaveScreenshot(form, "CadScaleDialog_Elevation");
    form.SetUnits(2);
    EXPECT_EQ("Meters", form.rgElevation->Items()[0].toStdString());
    // Renaming the items from feet to meters must not lose the selection; index 1 is the choice
    // that StandardElevation() reports as false.
    EXPECT_EQ(1, form.rgElevation->ItemIndex());

    Load(2, "meter", 3936.9996);
    dialog.AllowDisplayFeet = true;
    // Goes in as false and is expected back as true, even with display in feet allowed. The
    // elevation set to false in the handler likewise comes back as true, because its group is
    // hidden.
    dialog.DisplayFeet = false;
    script->Push(WhenShown([](QDialog& d) {
        Form(d).SetStandardElevation(false);
        EXPECT_TRUE(Form(d).rgElevation->isHidden());
        EXPECT_TRUE(Form(d).rbArchitectural->isHidden());
        EXPECT_TRUE(Form(d).rbEngineering->isHidden());
        EXPECT_EQ(100, Form(d).DPI());
        EXPECT_TRUE(Form(d).AllowDisplayFeet());
        return mrOk;
    }));
    EXPECT_EQ(mrOk, dialog.Execute_Int());
    EXPECT_TRUE(dialog.DisplayFeet);
    EXPECT_TRUE(dialog.StandardElevation);
}

TEST_F(ScaleDlgCadTest, ChangingTheUnitsNamesTheirUnit)
{
    Load(1, "foot", 1200);
    std::vector<int> raised;
    // Attached before the dialog runs, so the final list also shows that opening it raises
    // nothing: the two clicks give 2 and then 1.
    dialog.OnChangeUnits = [&](TObject*, int units) { raised.push_back(units); };
    struct Seen {
        int units;
        std::string scale;
        double factor;
        std::string elevation;
    };
    std::vector<Seen> seen;
    script->Push(WhenShown([&](QDialog& d) {
        TdlgAdvScale_cad& form = Form(d);
        // Copies the form's state after each click, because the checks run after the dialog has
        // ended.
        const auto note = [&] {
            seen.push_back({form.Units(), form.Scale(), form.Factor(),
                            form.rgElevation->Items()[0].toStdString()});
        };
        form.rgUnits->Button(1)->click();
        note();
        form.rgUnits->Button(0)->click();
        note();
        tarn::test::SaveScreenshot(d, "CadScaleDialog");
        return mrCancel;
    }));
    dialog.Execute_Int();
    ASSERT_EQ(2u, seen.size());
    EXPECT_EQ(2, seen[0].units);
    EXPECT_EQ("meter", seen[0].scale);
    EXPECT_NEAR(3936.9996, seen[0].factor, 1e-9);
    EXPECT_EQ("Meters", seen[0].elevation);
    EXPECT_EQ(1, seen[1].units);
    // Returning to feet selects the inch, not the foot loaded at the start, so the factor becomes
    // 100 and not 1200.
    EXPECT_EQ("inch", seen[1].scale);
    EXPECT_NEAR(100, seen[1].factor, 1e-9);
    EXPECT_EQ("Feet", seen[1].elevation);
    EXPECT_EQ((std::vector<int>{2, 1}), raised);
}

TEST_F(ScaleDlgCadTest, CaptionFollowsTheDualScales)
{
    // With DualScales off the caption has no suffix, although XScale is true in that row.
    struct Case {
        bool dual;
        bool xScale;
        const char* caption;
    } cases[] = {{false, true, "CAD Drawing Unit"},
                 {true, true, "CAD Drawing Unit (Horizontal)"},
                 {true, false, "CAD Drawing Unit (Vertical)"}};
    for (const Case& c : cases) {
        Load(1, "foot", 1200);
        dialog.DualScales = c.dual;
        dialog.XScale = c.xScale;
        std::string caption;
        script->Push(WhenShown([&](QDialog& d) {
            caption = d.windowTitle().toStdString();
            return mrCancel;
        }));
        dialog.Execute_Int();
        EXPECT_EQ(c.caption, caption);
    }
}

// The second phase checks the factor handed in; the manual factor is the internal factor.
TEST_F(ScaleDlgCadTest, SecondPhaseAndManualFactorAreChecked)
{
    // 1212 / 1200 is 1.01, close to a foot although the loaded name is "inch". Execute_2() must
    // ask without any button being pressed, and Yes then sets the foot with exactly 1200.
    Load(1, "inch", 1212);
    script->Push(WhenShown([](QDialog&) { return mrOk; }));
    script->Push(mrYes, "Set Drawing Unit");
    EXPECT_EQ(mrOk, dialog.Execute_2());
    EXPECT_EQ("foot", dialog.GetScale());
    EXPECT_EQ(1200, dialog.GetFactor());

    // 0.0834 is near 1/12, so Yes turns it into an inch with factor 100. A typed 0 is not taken:
    // the loaded 600 stays, which is half a foot and therefore "unknown", not the loaded "foot".
    struct Case {
        const char* typed;
        int answer;
        const char* selected;
        double factor;
    } cases[] = {{"0.0834", mrYes, "inch", 100}, {"0", 0, "unknown", 600}};
    for (const Case& c : cases) {
        script->Clear();
        Load(1, "foot", 600);
        script->Push(WhenShown([](QDialog& d) {
            Form(d).btnManual->click();
            return mrOk;
        }));
        // Entries are used in the order the windows open: the scale dialog, the manual dialog its
        // button brings up, and then the question if there is one.
        script->Push({"Enter Scale Factor", [&](QDialog& d) {
                          // A cast to a reference throws if another dialog turns up here, so the
                          // fields below are never read from the wrong type.
                          auto& cad = dynamic_cast<TdlgAdvGetFactorCAD&>(d);
                          EXPECT_EQ("CAD Scale Dialog Manual", cad.INISection());
                          EXPECT_EQ(5430, cad.HelpContext);
                          cad.edFactor->setText(c.typed);
                          return mrOk;
                      }});
        if (c.answer != 0)
            script->Push(c.answer, "Set Drawing Unit");
        EXPECT_EQ(mrOk, dialog.Execute_Int());
        EXPECT_EQ(c.selected, dialog.GetScale()) << c.typed;
        EXPECT_NEAR(c.factor, dialog.GetFactor(), 1e-9) << c.typed;
        EXPECT_TRUE(script->Unanswered().empty());
    }
}

} // namespace
} // namespace tarn
