#include "ui/TarnAdvFloatEdit.h"
#include "takeoff/dlgAdvScaleDist.h"
#include "widgets/TarnAdvGroupBox.h"
#include "widgets/TarnAdvLabel.h"
#include "widgets/TarnAdvOfficeRadioGroup.h"
#include "widgets/UiExceptions.h"

#include "tests/takeoff/ScaleTestSupport.h"

namespace tarn {
namespace {

class ScaleDistTest : public testing_support::DialogTest {};

TEST_F(ScaleDistTest, ShowingPicksTheInstructionAndTheCalculator)
{
    struct Case {
        int units;
        bool allowMillimeters;
        const char* instruction;
        bool calculator;
        bool unitChoice;
    } cases[] = {
        {1, true, "Enter the distance in feet.", true, false},
        {3, false, "Enter the distance in feet.", true, false},
        {2, true, "Enter the distance in meters or millimeters.", false, true},
        {2, false, "Enter the distance in meters.", false, false},
        // Other units keep whatever instruction the caller gave.
        {0, true, "Measure it.", false, false},
        {4, false, "Measure it.", false, false},
    };
    for (const Case& c : cases) {
        TdlgAdvScaleDist form;
        form.SetINIFile(ini);
        form.SetInstruction("Measure it.");
        form.SetUnits(c.units);
        form.SetAllowMillimeters(c.allowMillimeters);
        script->Push({"Scale Distance", [&](QDialog& d) {
                          EXPECT_EQ(c.instruction, form.Instruction()) << c.units;
                          EXPECT_EQ(c.calculator, form.gbFraction->isVisible()) << c.units;
                          EXPECT_EQ(c.unitChoice, form.rgUnits->isVisible()) << c.units;
                          if (c.units == 2 && c.allowMillimeters)
                              tarn::test::SaveScreenshot(d, "ScaleDistanceDialog_Metric");
                          if (c.units == 1)
                              tarn::test::SaveScreenshot(d, "ScaleDistanceDialog");
                          return mrCancel;
                      }});
        EXPECT_EQ(mrCancel, ExecModal(form));
    }
}

// With the default denominator 12 the numerator counts inches and replaces the fraction.
TEST_F(ScaleDistTest, FractionReplacesTheDistancesFraction)
{
    struct Case {
        const char* distance;
        const char* numerator;
        const char* denominator;
        const char* shown;
        double feet;
    } cases[] = {
        {"10", "6", "12", "10.5000", 10.5},
        {"10.75", "3", "12", "10.2500", 10.25},
        {"10.75", "1", "3", "10.3333", 10 + 1.0 / 3},
        {"7.5", "3", "0", "7.5", 7.5},
    };
    for (const Case& c : cases) {
        TdlgAdvScaleDist form;
        form.SetUnits(1);
        EXPECT_EQ("0.0000", form.edDistance->text().toStdString());
        EXPECT_EQ("0", form.edNumerator->text().toStdString());
        EXPECT_EQ("12", form.edDenominator->text().toStdString());
        form.edDistance->setText(c.distance);
        form.edDenominator->setText(c.denominator);
        form.edNumerator->setText(c.numerator);
        EXPECT_EQ(c.shown, form.edDistance->text().toStdString()) << c.distance;
        EXPECT_DOUBLE_EQ(c.feet, form.Distance()) << c.distance;
    }
}

// A distance the dialog cannot stand behind is a conversion error for the caller, which asks
// again; it never becomes a factor of 0.
TEST_F(ScaleDistTest, DistanceOutsideTheAcceptedRangeRaises)
{
    struct Case {
        int units;
        bool millimeters;
        const char* typed;
        double distance;
        bool raises;
    } cases[] = {
        {2, true, "2500", 2.5, false},  {2, false, "2500", 2500, false},
        {1, true, "2500", 2500, false}, {1, false, "0.0000", 0, true},
        {1, false, "0", 0, true},       {1, false, "", 0, true},
        {1, false, "-3", 0, true},      {1, false, "2e9", 0, true},
        {1, false, "abc", 0, true},     {1, false, "1000000000", 1000000000, false},
    };
    for (const Case& c : cases) {
        TdlgAdvScaleDist form;
        form.SetUnits(c.units);
        form.SetAllowMillimeters(true);
        form.rgUnits->SetItemIndex(c.millimeters ? 1 : 0);
        form.edDistance->setText(c.typed);
        if (c.raises)
            EXPECT_THROW(form.Distance(), EConvertError) << c.typed;
        else
            EXPECT_DOUBLE_EQ(c.distance, form.Distance()) << c.typed;
    }
}

} // namespace
} // namespace tarn
