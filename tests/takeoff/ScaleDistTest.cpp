/*
 * Checks how the distance dialog turns its fields into a length. For feet, a numerator and a
 * denominator replace the fraction of the typed distance; for metric units, a choice between
 * meters and millimeters can scale it. Most checks end in Distance(), which returns the length or
 * throws: EFractionError for an unusable fraction, EConvertError for a distance out of range.
 * Tests of what the user sees run inside a scripted modal dialog, while the others set the fields
 * directly on a form that is not shown.
 */
#include "takeoff/FractionFields.h"
#include "takeoff/dlgAdvScaleDist.h"
#include "ui/TarnAdvFloatEdit.h"
#include "widgets/TarnAdvGroupBox.h"
#include "widgets/TarnAdvLabel.h"
#include "widgets/TarnAdvOfficeRadioGroup.h"
#include "widgets/UiExceptions.h"

#include "tests/takeoff/ScaleTestSupport.h"

#include <vector>

namespace tarn {
namespace {

class ScaleDistTest : public testing_support::DialogTest {};

TEST_F(ScaleDistTest, ShowingPicksTheInstructionAndTheCalculator)
{
    // Units 1 and 3 both ask for feet and show the fraction group. Units 2 hides that group and
    // offers the unit choice only when millimeters are allowed.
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
        // Set for all rows, so units 1 to 3 also show that the caller's text is replaced by the
        // time the dialog is up.
        form.SetInstruction("Measure it.");
        form.SetUnits(c.units);
        form.SetAllowMillimeters(c.allowMillimeters);
        script->Push({"Scale Distance", [&](QDialog& d) {
                          EXPECT_EQ(c.instruction, form.Instruction()) << c.units;
                          EXPECT_EQ(c.calculator, form.gbFraction->isVisible()) << c.units;
                          // isVisible() is true only while the window itself is shown, so these
                          // checks have to run inside the handler.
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
        // -1 marks a row where Distance() must throw. For 1/3 the field shows 10.3333 while 10 +
        // 1/3 is expected, so the result must not be read back from the rounded text.
        double feet;
    } cases[] = {
        {"10", "6", "12", "10.5000", 10.5},
        {"10.75", "3", "12", "10.2500", 10.25},
        {"10.75", "1", "3", "10.3333", 10 + 1.0 / 3},
        // A denominator of 0 leaves the distance shown; it is no fraction to take.
        {"7.5", "3", "0", "7.5", -1},
    };
    for (const Case& c : cases) {
        TdlgAdvScaleDist form;
        form.SetUnits(1);
        EXPECT_EQ("0.0000", form.edDistance->text().toStdString());
        EXPECT_EQ("0", form.edNumerator->text().toStdString());
        EXPECT_EQ("12", form.edDenominator->text().toStdString());
        form.edDistance->setText(c.distance);
        // The denominator goes in while the numerator still reads 0, so setting the numerator
        // completes the fraction: 10.75 with 3 over 12 drops the .75 and becomes 10 + 0.25.
        form.edDenominator->setText(c.denominator);
        form.edNumerator->setText(c.numerator);
        EXPECT_EQ(c.shown, form.edDistance->text().toStdString()) << c.distance;
        if (c.feet < 0)
            EXPECT_THROW(form.Distance(), EFractionError) << c.distance;
        else
            EXPECT_DOUBLE_EQ(c.feet, form.Distance()) << c.distance;
    }
}

// Typed key by key into the shown dialog, in every order, with keys deleted and typed again:
// the distance is the typed whole part plus the fraction as the fields read at the end (37
// 13/16 is 37.8125, never the 51.8125 of "13/1" on the way). Fields that hold no fraction at
// the end are refused.
TEST_F(ScaleDistTest, FractionTypedKeyByKeyInAnyOrderGivesTheFieldsAsTheyRead)
{
    enum Field { Whole, Numerator, Denominator };
    // One field typed: its text selected and replaced, key by key; "\b" is Backspace.
    struct Typing {
        Field field;
        const char* keys;
    };
    // Rows with 13/16 must all reach 37 + 0.8125, whichever field comes last. With the fraction
    // fields untouched, a typed decimal part stays: 10.75 is not cut to 10.
    struct Case {
        const char* name;
        std::vector<Typing> typing;
        double feet; // -1: refused
    } cases[] = {
        {"whole, numerator, denominator",
         {{Whole, "37"}, {Numerator, "13"}, {Denominator, "16"}},
         37.8125},
        {"denominator, numerator, whole",
         {{Denominator, "16"}, {Numerator, "13"}, {Whole, "37"}},
         37.8125},
        {"numerator, whole, denominator",
         {{Numerator, "13"}, {Whole, "37"}, {Denominator, "16"}},
         37.8125},
        {"numerator, denominator, whole",
         {{Numerator, "13"}, {Denominator, "16"}, {Whole, "37"}},
         37.8125},
        {"deleted and typed again",
         {{Whole, "38\b7"}, {Numerator, "15\b\b13"}, {Denominator, "1\b16"}},
         37.8125},
        {"a zero on the way", {{Whole, "37"}, {Numerator, "13"}, {Denominator, "0\b16"}}, 37.8125},
        {"whole typed again after the fraction",
         {{Whole, "40"}, {Numerator, "13"}, {Denominator, "16"}, {Whole, "37"}},
         37.8125},
        {"inches over the default 12", {{Whole, "10"}, {Numerator, "6"}}, 10.5},
        {"no fraction touched", {{Whole, "10.75"}}, 10.75},
        {"empty denominator", {{Whole, "37"}, {Numerator, "13"}, {Denominator, ""}}, -1},
        {"zero denominator", {{Whole, "37"}, {Numerator, "13"}, {Denominator, "16\b\b0"}}, -1},
    };
    for (const Case& c : cases) {
        TdlgAdvScaleDist form;
        form.SetINIFile(ini);
        form.SetUnits(1);
        // As the window shows it: the distance empty.
        form.edDistance->clear();
        // Tells whether the last field typed was part of the fraction, which decides below if the
        // distance field itself is checked.
        bool fractionLast = false;
        script->Push({"Scale Distance", [&](QDialog& d) {
                          for (const Typing& typing : c.typing) {
                              QLineEdit* edit = typing.field == Whole       ? form.edDistance
                                                : typing.field == Numerator ? form.edNumerator
                                                                            : form.edDenominator;
                              edit->setFocus();
                              // Clears the field before typing, including the default 12 in the
                              // denominator. This also runs for an empty key string, which is how
                              // the "empty denominator" row gets its empty field.
                              QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
                              QTest::keyClick(edit, Qt::Key_Delete);
                              // Keys go in one at a time so that the dialog reacts to each partial
                              // value. In "1\b16" the denominator reads 1, then nothing, then 1
                              // again and at last 16.
                              for (const char* key = typing.keys; *key != 0; ++key)
                                  if (*key == '\b')
                                      QTest::keyClick(edit, Qt::Key_Backspace);
                                  else
                                      QTest::keyClicks(edit, QString(QChar(*key)));
                              fractionLast = typing.field != Whole;
                          }
                          // Converted to std::string so that the text is compared and not the
                          // pointers.
                          if (std::string(c.name) == "deleted and typed again")
                              tarn::test::SaveScreenshot(d, "ScaleDistanceDialog_Fraction");
                          return mrOk;
                      }});
        ASSERT_EQ(mrOk, ExecModal(form)) << c.name;
        if (c.feet < 0) {
            // The dialog has ended with mrOk despite the bad fraction; the refusal comes when the
            // caller reads Distance().
            EXPECT_THROW(form.Distance(), EFractionError) << c.name;
            continue;
        }
        EXPECT_DOUBLE_EQ(c.feet, form.Distance()) << c.name;
        // When the whole part is typed last, the field may read just 37 while Distance() still
        // adds the fraction, so the field is compared only after a fraction edit. The expected
        // sums fit in four decimals, so the displayed rounding loses nothing.
        if (fractionLast) {
            EXPECT_DOUBLE_EQ(c.feet, form.edDistance->FloatValue()) << c.name;
        }
    }
}

// A distance the dialog cannot stand behind is a conversion error for the caller, which asks
// again; it never becomes a factor of 0.
TEST_F(ScaleDistTest, DistanceOutsideTheAcceptedRangeRaises)
{
    // The upper limit is inclusive: 1000000000 passes and 2e9 raises. Zero, negative, empty and
    // non-numeric text raise as well. The millimeter choice counts for units 2 alone: 2500 becomes
    // 2.5 there but stays 2500 for units 1.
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
        // Allowed in all rows, so the difference between the first three comes from the units and
        // the chosen item.
        form.SetAllowMillimeters(true);
        // Item 1 is millimeters and item 0 is meters.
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
