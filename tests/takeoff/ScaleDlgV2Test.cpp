/*
 * Tests a modal scale dialog, partly through the dialog object that owns the form and partly on
 * the form itself. In a full run, Load sets units, scale name and factor, a scripted answer is
 * pushed, and an Execute call opens the form; the answer's callback then works the controls and
 * returns the dialog result. Answers have to be pushed before the Execute call, which returns only
 * when the form has closed. Results are read from the dialog object afterwards. Scale name,
 * numeric factor and selected list item are checked separately, since they can differ from one
 * another.
 */
#include "takeoff/FractionFields.h"
#include "takeoff/TarnAdvCalcEdit.h"
#include "takeoff/TarnAdvScaleDlg_v2.h"
#include "takeoff/dlgAdvGetFactor.h"
#include "takeoff/dlgAdvGetFactorCAD.h"
#include "takeoff/dlgAdvScale_v2.h"
#include "ui/TarnAdvFloatEdit.h"
#include "widgets/FormStyler.h"
#include "widgets/TarnAdvGlowButton.h"
#include "widgets/TarnAdvLabel.h"
#include "widgets/TarnAdvOfficeRadioButton.h"
#include "widgets/TarnAdvOfficeRadioGroup.h"

#include "tests/takeoff/ScaleTestSupport.h"

#include <QRadioButton>
#include <algorithm>
#include <stdexcept>
#include <vector>

namespace tarn {
namespace {

using testing_support::ClickItem;
using testing_support::SelectedText;

// Adds a settings section and a help file to the shared scale dialog fixture. Both strings come
// back in expectations further down, so they can't be changed here alone.
class ScaleDlgV2Test : public testing_support::ScaleDialogTest<TTarnAdvScaleDlg_v2> {
protected:
    // The base SetUp has to be called by hand because this override replaces it; without it the
    // dialog would have no settings file and its questions would not reach the message box that
    // the script answers.
    void SetUp() override
    {
        ScaleDialogTest::SetUp();
        // The manual factor test expects this name with " Manual" appended as the factor dialog's
        // section.
        dialog.SetINISection("CAD Scale Dialog");
        dialog.HelpFile = "/opt/SirvellaXL.chm";
    }

    // An unchecked cast, valid only inside an answer given to the scale form itself. Callbacks
    // that may receive another dialog use dynamic_cast instead.
    static TdlgAdvScale_v2& Form(QDialog& d) { return static_cast<TdlgAdvScale_v2&>(d); }
};

// Only SetUnits is called, so name and factor must both come from the units. Units 7 and 0 are
// stored as 1. The factors follow from the names: 1/8" to the foot is 12 / 0.125 = 96, 1:1000 in
// units 2 is 1000 as it stands, and 1:100 in units 3 counts feet per inch, 100 * 12 = 1200.
TEST_F(ScaleDlgV2Test, UnitsSetterGivesTheUnitsDefaults)
{
    struct Case {
        int units;
        int stored;
        const char* scale;
        double factor;
    } cases[] = {
        {7, 1, "1/8\"", 96}, {0, 1, "1/8\"", 96}, {2, 2, "1:1000", 1000}, {3, 3, "1:100", 1200}};
    for (const Case& c : cases) {
        dialog.SetUnits(c.units);
        EXPECT_EQ(c.stored, dialog.GetUnits()) << c.units;
        EXPECT_EQ(c.scale, dialog.GetScale()) << c.units;
        EXPECT_EQ(c.factor, dialog.GetFactor()) << c.units;
    }
    // Neither the fixture nor this test sets the topic, so 121 is the dialog's own default; the
    // help button test relies on it too.
    EXPECT_EQ(121, dialog.HelpContext);
}

// The list shows the preset within 10 % of the factor; the name stays as given (the second
// phase names the factor, see below).
TEST_F(ScaleDlgV2Test, FactorSelectsTheClosestPreset)
{
    // The defaults for factor 0 are not those of the units setter above: units 3 give 240 (20 *
    // 12) here but 1200 there, units 2 give 250 here but 1000 there. Units 1 give 96 in both.
    struct Case {
        int units;
        const char* scale;
        double factor;
        double shown;
        const char* label;
        const char* selected;
    } cases[] = {
        // 0 takes the units' default factor.
        {3, "1:100", 0, 240, "240.0000", "1:20"},
        {1, "1/4\"", 0, 96, "96.0000", "1/8\""},
        {2, "1:100", 0, 250, "250.0000", "1:250"},
        // Within 10 % of 1/8" (96): the factor stays, the list follows.
        {1, "1/4\"", 97, 97, "97.0000", "1/8\""},
        // Nothing within 10 %: the list keeps its selection.
        {1, "1/4\"", 250, 250, "250.0000", "1/4\""},
        {2, "1:100", 1000, 1000, "1000.0000", "1:1000"},
    };
    // A new form for each row, because the "nothing within 10 %" case keeps whatever was selected
    // before; a shared form would let one row's selection leak into the next.
    for (const Case& c : cases) {
        TdlgAdvScale_v2 form;
        form.SetUnits(c.units);
        form.SetScale(c.scale);
        form.SetFactor(c.factor);
        EXPECT_EQ(c.shown, form.Factor()) << c.factor;
        // Before the form is shown the label has four decimals. The after-show step rewrites it
        // with two, as the later tests see.
        EXPECT_EQ(c.label, form.lblFactor->text().toStdString()) << c.factor;
        EXPECT_EQ(c.scale, form.Scale()) << c.factor;
        EXPECT_EQ(c.selected, SelectedText(*form.lbScale).toStdString()) << c.factor;
    }
    // Naming the factor would give Nonstandard for 250 in units 1, yet the form above kept 1/4"
    // for the same values. That shows SetFactor leaves the name alone.
    EXPECT_EQ("Nonstandard", LookupScaleName(1, 250).Name);
}

TEST_F(ScaleDlgV2Test, ListsRunFromTheLargestFactorToNonstandard)
{
    // One form serves all the rows, so each SetUnits has to replace the list left by the row
    // before. Units 9 must end with the same list as units 1.
    TdlgAdvScale_v2 form;
    struct Case {
        int units;
        int count;
        const char* first;
        const char* beforeLast;
    } cases[] = {{1, 28, "1/512\"", "3\""},
                 {3, 24, "1:10000", "1:10"},
                 {2, 23, "1:50000", "1:10"},
                 {9, 28, "1/512\"", "3\""}};
    for (const Case& c : cases) {
        form.SetUnits(c.units);
        const TTarnScaleListBox& list = *form.lbScale;
        // Fatal on purpose of the indexes below: they are computed from the expected count, so a
        // shorter list must stop the test here.
        ASSERT_EQ(c.count, list.count()) << c.units;
        EXPECT_EQ(c.first, list.ItemText(0).toStdString());
        EXPECT_EQ(c.beforeLast, list.ItemText(c.count - 2).toStdString());
        EXPECT_EQ("Nonstandard", list.ItemText(c.count - 1).toStdString());
        // The radio group has one entry for units 1 and 3 together (item 0) and one for units 2
        // (item 1). The Architectural and Engineering buttons tell 1 from 3, so Architectural is
        // hidden in units 2.
        EXPECT_EQ(c.units == 2 ? 1 : 0, form.rgUnits->ItemIndex());
        EXPECT_EQ(c.units == 2, form.rbArchitectural->isHidden());
    }
    form.SetUnits(1);
    form.SetScale("");
    EXPECT_EQ("1/8\"", form.Scale()) << "an empty name takes the units' default";
    form.SetUnits(3);
    form.SetScale("");
    // This is the name belonging to the form's factor default of 240 for units 3, not the 1:100
    // that the dialog's units setter gives.
    EXPECT_EQ("1:20", form.Scale());
}

// The item selected when the dialog opened asks before its factor replaces the current one;
// any other item is taken at once.
TEST_F(ScaleDlgV2Test, ReselectingTheOpeningItemAsksFirst)
{
    struct Case {
        int answer;
        double factor;
    } cases[] = {{mrYes, 96}, {mrNo, 97}};
    for (const Case& c : cases) {
        // The script outlives the pass, and the request count below is exact, so requests of the
        // previous row have to go first.
        script->Clear();
        // 97 is about 1 % from 96, so the list opens on 1/8" although the factor is not the
        // preset's. The click below therefore hits the item that was selected at opening.
        Load(1, "1/8\"", 97);
        dialog.SetScaleSkew(0.25);
        double afterQuestion = 0;
        double afterOther = 0;
        std::string shownAtOpening;
        // Pushed first because the scale form opens first. The question appears while this
        // callback is still running, inside ClickItem, and takes the answer pushed after it.
        script->Push(WhenShown([&](QDialog& d) {
            TdlgAdvScale_v2& form = Form(d);
            shownAtOpening = form.lblFactor->text().toStdString();
            EXPECT_EQ(form.lbScale->IndexOf("1/8\""), form.OldIndex());
            ClickItem(*form.lbScale, "1/8\"");
            afterQuestion = form.Factor();
            // The skew reads 0 for both answers: No keeps the factor 97 but not the 0.25 given to
            // the dialog.
            EXPECT_EQ(0, form.ScaleSkew());
            ClickItem(*form.lbScale, "1/4\"");
            afterOther = form.Factor();
            return mrOk;
        }));
        script->Push(c.answer, "Scale");
        EXPECT_EQ(mrOk, dialog.Execute_Int());
        EXPECT_EQ("97.00", shownAtOpening);
        EXPECT_EQ(c.factor, afterQuestion) << c.answer;
        // 1/4" to the foot is 12 / 0.25 = 48, taken whether the question before was answered with
        // Yes or No.
        EXPECT_EQ(48, afterOther);
        // Request 0 is the scale dialog and request 1 the question. A third would mean that the
        // click on 1/4" had asked as well.
        ASSERT_EQ(2u, script->Asked().size());
        EXPECT_EQ((TDialogRequest{"Scale", "Change scale factor to 96.00?"}), script->Asked()[1]);
        EXPECT_TRUE(script->Unanswered().empty());
    }
}

// A keyboard move of the selection is a user's choice like a click; setting the properties
// is not.
TEST_F(ScaleDlgV2Test, KeyboardMoveTakesThePreset)
{
    Load(1, "1/8\"", 96);
    double factor = 0;
    std::string scale;
    script->Push(WhenShown([&](QDialog& d) {
        TdlgAdvScale_v2& form = Form(d);
        form.lbScale->setFocus();
        // The list runs from large factors to small ones, so Up from 1/8" (96) reaches the next
        // larger factor, 3/32": 12 / 0.09375 = 128.
        QTest::keyClick(form.lbScale, Qt::Key_Up);
        factor = form.Factor();
        scale = form.Scale();
        return mrOk;
    }));
    EXPECT_EQ(mrOk, dialog.Execute_Int());
    EXPECT_EQ(128, factor);
    EXPECT_EQ("3/32\"", scale);
    EXPECT_TRUE(script->Unanswered().empty()) << "no question for another item";
}

TEST_F(ScaleDlgV2Test, ChangingTheUnitsSetsTheirDefaults)
{
    std::vector<std::pair<TObject*, int>> raised;
    // The handler notes who raised the event. It is the open form that does, not the dialog
    // object, which the comparison with formSender checks.
    dialog.OnChangeUnits = [&](TObject* sender, int units) { raised.emplace_back(sender, units); };
    Load(1, "1/4\"", 48);
    dialog.SetScaleSkew(0.5);
    TObject* formSender = nullptr;
    struct Seen {
        int units;
        std::string scale;
        double factor;
        double skew;
        bool archHidden;
    };
    std::vector<Seen> seen;
    script->Push(WhenShown([&](QDialog& d) {
        TdlgAdvScale_v2& form = Form(d);
        formSender = &form;
        // Takes a snapshot after each click, since the next click overwrites the values and the
        // form is gone once Execute_Int returns.
        const auto note = [&] {
            seen.push_back({form.Units(), form.Scale(), form.Factor(), form.ScaleSkew(),
                            form.rbArchitectural->isHidden()});
        };
        // Goes to units 2, then back to item 0, where the still checked Architectural button makes
        // it units 1, and then to Engineering, units 3. Each change must bring the defaults of its
        // units and a skew of 0.
        form.rgUnits->Button(1)->click();
        note();
        form.rgUnits->Button(0)->click();
        note();
        form.rbEngineering->click();
        note();
        // After a change of units there is no opening item left to compare a click with, so the
        // remembered index is -1.
        EXPECT_EQ(-1, form.OldIndex());
        return mrCancel;
    }));
    EXPECT_EQ(mrCancel, dialog.Execute_Int());
    ASSERT_EQ(3u, seen.size());
    EXPECT_EQ(2, seen[0].units);
    EXPECT_EQ("1:1000", seen[0].scale);
    EXPECT_EQ(1000, seen[0].factor);
    EXPECT_EQ(0, seen[0].skew);
    EXPECT_TRUE(seen[0].archHidden);
    EXPECT_EQ(1, seen[1].units) << "Architectural is still checked";
    EXPECT_EQ("1/8\"", seen[1].scale);
    EXPECT_EQ(96, seen[1].factor);
    EXPECT_FALSE(seen[1].archHidden);
    EXPECT_EQ(3, seen[2].units);
    EXPECT_EQ("1:100", seen[2].scale);
    EXPECT_EQ(1200, seen[2].factor);
    // One event per change, in click order. formSender is used here as an address to compare and
    // must not be dereferenced, because the form has been destroyed.
    EXPECT_EQ(
        (std::vector<std::pair<TObject*, int>>{{formSender, 2}, {formSender, 1}, {formSender, 3}}),
        raised);
    EXPECT_EQ(1, dialog.GetUnits()) << "Cancel copies nothing back";
}

TEST_F(ScaleDlgV2Test, DualScalesNameTheScaleAndLockTheVerticalUnits)
{
    // The caption given to the dialog shows only while DualScales is off; with it on, XScale
    // decides the title. The units controls are locked just for the vertical scale.
    struct Case {
        bool dual;
        bool xScale;
        const char* caption;
        bool unitsEnabled;
    } cases[] = {{false, false, "Scale", true},
                 {true, true, "Horizontal Scale", true},
                 {true, false, "Vertical Scale", false}};
    for (const Case& c : cases) {
        Load(1, "1/8\"", 96);
        dialog.Caption = "Scale";
        dialog.DualScales = c.dual;
        dialog.XScale = c.xScale;
        script->Push(WhenShown([&](QDialog& d) {
            TdlgAdvScale_v2& form = Form(d);
            EXPECT_EQ(c.caption, form.windowTitle().toStdString());
            EXPECT_EQ(c.unitsEnabled, form.rgUnits->isEnabled());
            EXPECT_EQ(c.unitsEnabled, form.rbArchitectural->isEnabled());
            EXPECT_EQ(c.unitsEnabled, form.rbEngineering->isEnabled());
            if (c.dual && !c.xScale)
                tarn::test::SaveScreenshot(d, "ScaleDialog_Vertical");
            return mrCancel;
        }));
        dialog.Execute_Int();
    }
}

// Execute_2 names the factor when the form shows; Execute_Int keeps the name it was given.
TEST_F(ScaleDlgV2Test, SecondPhaseReplacesANameThatDoesNotMatchTheFactor)
{
    struct Case {
        bool phase2;
        const char* scale;
    } cases[] = {{true, "1/8\""}, {false, "1/4\""}};
    for (const Case& c : cases) {
        Load(1, "1/4\"", 48);
        // Leaves name and factor in disagreement: 1/4" stands for 48, while 96 is 1/8". The list
        // selects 1/8" in both kinds of run, but only Execute_2 changes the name to match.
        dialog.SetFactor(96);
        std::string selected;
        script->Push(WhenShown([&](QDialog& d) {
            selected = SelectedText(*Form(d).lbScale).toStdString();
            return mrOk;
        }));
        EXPECT_EQ(mrOk, c.phase2 ? dialog.Execute_2() : dialog.Execute_Int());
        EXPECT_EQ(c.scale, dialog.GetScale()) << c.phase2;
        EXPECT_EQ("1/8\"", selected) << "the list shows the factor's preset";
        EXPECT_EQ(96, dialog.GetFactor());
    }
}

TEST_F(ScaleDlgV2Test, AcceptedRunCopiesTheResultsAndRaisesOnChangeScaleOnce)
{
    Load(1, "1/8\"", 96);
    struct Raised {
        TObject* sender;
        std::string scale;
        double factor;
        int units;
        bool formExists;
    };
    std::vector<Raised> raised;
    // Also records whether the form was still there, because the event has to come before the form
    // is freed: a handler may want to read it.
    dialog.OnChangeScale = [&](TObject* sender, const std::string& scale, double factor,
                               int units) {
        raised.push_back({sender, scale, factor, units, dialog.ScaleForm() != nullptr});
    };
    // The host measures 0.25" = 1 ft in metric units and writes it into the open form.
    TObject* digitizeSender = nullptr;
    // The sender is the open form. The reference cast throws if it is anything else, so a wrong
    // sender cannot go unnoticed.
    dialog.OnDigitizeScale = [&](TObject* sender) {
        digitizeSender = sender;
        auto& form = dynamic_cast<TdlgAdvScale_base&>(*sender);
        // Units go first, as in Load, because setting units can bring in default values that would
        // replace a name, factor or skew written earlier.
        form.SetUnits(2);
        form.SetScale("1:50");
        form.SetAutoScaleFactor(52);
        form.SetScaleSkew(0.125);
        // With 1 the form stays open and the user still has to accept it. The next test shows that
        // 0 and 3 end the run with -1.
        return 1;
    };
    bool stayedOpen = false;
    std::string label;
    script->Push(WhenShown([&](QDialog& d) {
        TdlgAdvScale_v2& form = Form(d);
        form.btnDigitize->click();
        // Work posted by the click has to run before visibility and label are read; otherwise a
        // form about to close would still count as open.
        ProcessMessages();
        stayedOpen = form.isVisible();
        label = form.lblFactor->text().toStdString();
        tarn::test::SaveScreenshot(d, "ScaleDialog");
        return mrOk;
    }));
    EXPECT_EQ(mrOk, dialog.Execute_Int());
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ("52.0000", label);
    EXPECT_EQ(nullptr, dialog.Form()) << "the form exists only while the dialog runs";
    EXPECT_EQ(2, dialog.GetUnits());
    // 52 is 4 % from 50, so the name 1:50 stands beside the factor 52, and both are copied back
    // unchanged.
    EXPECT_EQ("1:50", dialog.GetScale());
    EXPECT_EQ(52, dialog.GetFactor());
    EXPECT_EQ(0.125, dialog.ScaleSkew());
    ASSERT_EQ(1u, raised.size());
    // Unlike the units and digitize events, this one names the dialog object as its sender.
    EXPECT_EQ(&dialog, raised[0].sender);
    EXPECT_EQ("1:50", raised[0].scale);
    EXPECT_EQ(52, raised[0].factor);
    EXPECT_EQ(2, raised[0].units);
    EXPECT_TRUE(raised[0].formExists);
    EXPECT_NE(nullptr, digitizeSender);
    EXPECT_NE(static_cast<TObject*>(&dialog), digitizeSender) << "the handler gets the form";
}

// Cancel, a failed measurement (-1) and an exception copy nothing and raise nothing.
TEST_F(ScaleDlgV2Test, UnacceptedRunsCopyNothing)
{
    // The -1 rows cover two different handler results, 0 and 3. The result in the raising row is
    // not compared, as that branch just checks that the run did not end with mrOk.
    struct Case {
        const char* name;
        int digitizeResult;
        bool raise;
        int result;
    } cases[] = {{"cancel", 1, false, mrCancel},
                 {"measurement failed", 3, false, -1},
                 {"measurement cancelled", 0, false, -1},
                 {"handler raised", 1, true, 0}};
    for (const Case& c : cases) {
        Load(3, "1:100", 1200);
        int changes = 0;
        // Both handlers capture variables of this pass by reference. They are assigned again at
        // the start of each pass, before the dialog runs, so no run calls one that refers to an
        // earlier pass.
        dialog.OnChangeScale = [&](TObject*, const std::string&, double, int) { ++changes; };
        dialog.OnDigitizeScale = [&](TObject* sender) {
            auto& form = dynamic_cast<TdlgAdvScale_base&>(*sender);
            // Changes the form before failing; if an unaccepted run copied values back, the factor
            // would read 2400 instead of 1200.
            form.SetAutoScaleFactor(2400);
            if (c.raise)
                throw std::runtime_error("no drawing");
            return c.digitizeResult;
        };
        script->Push(WhenShown([&](QDialog& d) {
            if (std::string(c.name) != "cancel") {
                Form(d).btnDigitize->click();
                ProcessMessages();
            }
            // After a failed measurement this value must not become the result: the click has
            // already ended the form with -1, which is what the table expects.
            return mrCancel;
        }));
        if (c.raise) {
            // The dialog shows the handler's error itself; its caller only sees the result.
            script->Push(mrOk);
            EXPECT_NE(mrOk, dialog.Execute_Int());
            size_t shown = 0;
            // The script also records the scale dialog itself, so the error is counted by its text
            // and must appear exactly once.
            for (const TDialogRequest& r : script->Asked())
                shown += r.Text == "no drawing" ? 1 : 0;
            EXPECT_EQ(1u, shown);
        } else {
            EXPECT_EQ(c.result, dialog.Execute_Int()) << c.name;
        }
        EXPECT_EQ(nullptr, dialog.Form()) << c.name;
        EXPECT_EQ(1200, dialog.GetFactor()) << c.name;
        EXPECT_EQ("1:100", dialog.GetScale()) << c.name;
        EXPECT_EQ(0, changes) << c.name;
        script->Clear();
    }
}

TEST_F(ScaleDlgV2Test, ExecuteIsTrueOnlyForOk)
{
    // The 4 is neither OK nor Cancel and must give false like Cancel, so a test for "not
    // cancelled" in Execute would fail here.
    for (const int result : {int{mrOk}, int{mrCancel}, 4}) {
        Load(1, "1/8\"", 96);
        script->Push(WhenShown([result](QDialog&) { return result; }));
        EXPECT_EQ(result == mrOk, dialog.Execute()) << result;
    }
}

// Architectural units get the distance dialog, any other units the CAD factor dialog, both
// in the scale dialog's section followed by " Manual" with help topic 5430.
TEST_F(ScaleDlgV2Test, ManualButtonTakesTheEnteredFactor)
{
    // Here the name does follow the factor, unlike with the setters. 310 is within 10 % of 300, so
    // the factor stays 310 and the name becomes 1:300; 7777 has no preset near it and becomes
    // Nonstandard. In the first row 4 ft over 0.5 in gives 48 / 0.5 = 96.
    struct Case {
        int units;
        bool cadDialog;
        int answer;
        const char* typed;
        double factor;
        const char* scale;
        const char* selected;
    } cases[] = {
        {1, false, mrOk, "", 96, "1/8\"", "1/8\""},
        {2, true, mrOk, "310", 310, "1:300", "1:300"},
        {3, true, mrOk, "7777", 7777, "Nonstandard", "Nonstandard"},
        {1, false, mrCancel, "", 48, "1/4\"", "1/4\""},
        // No factor entered: the scale stays.
        {2, true, mrOk, "0", 500, "1:500", "1:500"},
    };
    for (const Case& c : cases) {
        // Name and factor start in agreement (48, 500 and 100 * 12 = 1200), so a mismatch
        // afterwards comes from the manual dialog.
        const std::string start = c.units == 1 ? "1/4\"" : c.units == 2 ? "1:500" : "1:100";
        Load(c.units, start, c.units == 1 ? 48 : c.units == 2 ? 500 : 1200);
        std::string selected;
        std::string label;
        script->Push(WhenShown([&](QDialog& d) {
            Form(d).btnManual->click();
            selected = SelectedText(*Form(d).lbScale).toStdString();
            label = Form(d).lblFactor->text().toStdString();
            EXPECT_EQ(nullptr, Form(d).FactorDialog()) << "freed after use";
            return mrOk;
        }));
        // Meant for the factor dialog, which opens inside the click on Manual while the first
        // answer is still running.
        script->Push({"Enter Scale Factor", [&](QDialog& d) {
                          auto& factorDialog = static_cast<TdlgAdvBaseNP&>(d);
                          EXPECT_EQ("CAD Scale Dialog Manual", factorDialog.INISection());
                          EXPECT_EQ(5430, factorDialog.HelpContext);
                          EXPECT_EQ(ini, factorDialog.INIFile());
                          // Both factor dialogs have the same caption, so the type decides which
                          // one came up, and each branch checks that it was the right one for the
                          // units.
                          if (auto* cad = dynamic_cast<TdlgAdvGetFactorCAD*>(&d)) {
                              EXPECT_TRUE(c.cadDialog);
                              cad->edFactor->setText(c.typed);
                          } else {
                              auto& plain = dynamic_cast<TdlgAdvGetFactor&>(d);
                              EXPECT_FALSE(c.cadDialog);
                              EXPECT_EQ("in", plain.lblDrawingUnit->text().toStdString());
                              plain.edDrawingDistance->setText("0.5");
                              plain.edRealDistance->setText("4");
                          }
                          return c.answer;
                      }});
        EXPECT_EQ(mrOk, dialog.Execute_Int());
        EXPECT_EQ(c.factor, dialog.GetFactor()) << c.units << " " << c.typed;
        EXPECT_EQ(c.scale, dialog.GetScale()) << c.units << " " << c.typed;
        EXPECT_EQ(c.selected, selected);
        EXPECT_TRUE(script->Unanswered().empty());
        script->Clear();
    }
}

// The manual factor dialog's fraction typed key by key: the drawing distance is the fraction
// as its fields read at the end, whatever order they were typed in; OK on a fraction with an
// empty or zero denominator is refused with a message and the dialog comes again.
TEST_F(ScaleDlgV2Test, ManualFractionIsTakenAsTypedAndAZeroDenominatorRefused)
{
    struct Case {
        const char* name;
        const char* numerator;
        const char* denominator;
        bool numeratorFirst;
        bool refused;
    } cases[] = {
        {"numerator first", "3", "16", true, false},
        {"denominator first", "3", "16", false, false},
        {"empty denominator", "3", "", true, true},
        {"zero denominator", "3", "0", false, true},
    };
    for (const Case& c : cases) {
        // Starts from 48, so that the 128 expected at the end can only come from the typed
        // fraction.
        Load(1, "1/4\"", 48);
        std::vector<std::string> drawing;
        script->Push(WhenShown([&](QDialog& d) {
            Form(d).btnManual->click();
            return mrOk;
        }));
        // Selects and deletes the old text before typing. With empty keys the field is left empty,
        // which is how the "empty denominator" row gets its input.
        const auto type = [](QLineEdit* edit, const char* keys) {
            edit->setFocus();
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(edit, Qt::Key_Delete);
            QTest::keyClicks(edit, keys);
        };
        script->Push({"Enter Scale Factor", [&](QDialog& d) {
                          auto& plain = dynamic_cast<TdlgAdvGetFactor&>(d);
                          type(plain.edRealDistance, "2");
                          type(c.numeratorFirst ? plain.edNumerator : plain.edDenominator,
                               c.numeratorFirst ? c.numerator : c.denominator);
                          type(c.numeratorFirst ? plain.edDenominator : plain.edNumerator,
                               c.numeratorFirst ? c.denominator : c.numerator);
                          drawing.push_back(plain.edDrawingDistance->text().toStdString());
                          if (c.refused)
                              tarn::test::SaveScreenshot(d, "ScaleFactorDialog_ZeroDenominator");
                          return mrOk;
                      }});
        // A refused OK needs three more answers in this order: the first accepts the message,
        // which has the same caption as the dialog, and the second completes the fraction when the
        // dialog comes again. Only the denominator is retyped, so the 3 and the 2 ft must have
        // survived the refusal.
        if (c.refused) {
            script->Push({"Enter Scale Factor", [](QDialog&) { return mrOk; }});
            script->Push({"Enter Scale Factor", [&](QDialog& d) {
                              auto& plain = dynamic_cast<TdlgAdvGetFactor&>(d);
                              type(plain.edDenominator, "16");
                              return mrOk;
                          }});
        }
        EXPECT_EQ(mrOk, dialog.Execute_Int()) << c.name;
        // 2 ft over 3/16 in: 128.
        EXPECT_DOUBLE_EQ(128, dialog.GetFactor()) << c.name;
        if (c.refused) {
            const std::vector<TDialogRequest>& asked = script->Asked();
            // The four requests are the scale dialog, the factor dialog, the refusal and the
            // factor dialog again, which puts the message at index 2.
            ASSERT_EQ(4u, asked.size()) << c.name;
            EXPECT_EQ((TDialogRequest{"Enter Scale Factor", kFractionMessage}), asked[2]) << c.name;
        } else
            EXPECT_EQ((std::vector<std::string>{"0.19"}), drawing) << c.name;
        EXPECT_TRUE(script->Unanswered().empty()) << c.name;
        script->Clear();
    }
}

TEST_F(ScaleDlgV2Test, HelpButtonShowsTheDialogsTopic)
{
    struct Case {
        bool showHelpButton;
    } cases[] = {{true}, {false}};
    for (const Case& c : cases) {
        // The viewer belongs to the fixture, so a call recorded in the first row would otherwise
        // make the second row look as if help had been shown.
        help.Calls.clear();
        Load(1, "1/8\"", 96);
        dialog.ShowHelpButton = c.showHelpButton;
        bool hidden = false;
        script->Push(WhenShown([&](QDialog& d) {
            hidden = Form(d).btnHelp->isHidden();
            if (!hidden)
                Form(d).btnHelp->click();
            return mrCancel;
        }));
        dialog.Execute_Int();
        EXPECT_EQ(!c.showHelpButton, hidden);
        const bool shown = std::find(help.Calls.begin(), help.Calls.end(),
                                     TRecordingHelpViewer::Call{"topic", "/opt/SirvellaXL.chm",
                                                                121}) != help.Calls.end();
        EXPECT_EQ(c.showHelpButton, shown);
    }
}

// Fills the list as the preset form does, noting whether changes were inhibited then.
class InhibitProbeForm : public TdlgAdvScale_v2 {
public:
    // Stays true once a fill has happened under inhibition, so later fills can't hide it.
    bool filledInhibited = false;
    void FillScaleList(bool withNonstandard) override
    {
        filledInhibited = filledInhibited || InhibitChanges();
        TdlgAdvScale_v2::FillScaleList(withNonstandard);
    }
};

TEST_F(ScaleDlgV2Test, AfterShowStepRunsWithChangesInhibited)
{
    InhibitProbeForm form;
    form.SetINIFile(ini);
    form.SetUnits(3);
    form.SetScale("1:100");
    form.SetFactor(1200);
    // The setters before the form is shown don't fill the list under inhibition. This makes sure
    // that a true value at the end was caused by the after-show step.
    EXPECT_FALSE(form.filledInhibited);
    // Emptied by hand so that the after-show step has to fill it; that fill is what the probe
    // watches.
    form.lbScale->SetItems({});
    form.show();
    EXPECT_EQ("1200.0000", form.lblFactor->text().toStdString()) << "the step is posted";
    ProcessMessages();
    EXPECT_EQ("1200.00", form.lblFactor->text().toStdString());
    EXPECT_TRUE(form.filledInhibited);
    // Units 3 have 24 entries with Nonstandard, as the list test counts them, hence 23 without it.
    EXPECT_EQ(23, form.lbScale->count()) << "an empty list is filled without Nonstandard";
    EXPECT_EQ("1:100", SelectedText(*form.lbScale).toStdString());
    // The after-show step also remembers the opening item, on which the question about reselecting
    // it depends, and then allows changes again.
    EXPECT_EQ(form.lbScale->IndexOf("1:100"), form.OldIndex());
    EXPECT_FALSE(form.InhibitChanges());
    form.close();
}

} // namespace
} // namespace tarn
