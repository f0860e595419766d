/*
 * Checks how the two factor dialogs arrive at a scale factor: from a pair of distances, from a
 * fraction, from typing, or from the calculator that drops down from an edit. The forms are driven
 * directly, without a modal loop: setting an edit's text recalculates at once, and Factor() and
 * the edit's text are then compared. Units have to be set first, since they choose the formula and
 * give the starting factor. The last test checks that a theme reaches the borders of groups and
 * edits.
 */
#include "takeoff/TarnAdvCalcEdit.h"
#include "takeoff/dlgAdvGetFactor.h"
#include "takeoff/dlgAdvGetFactorCAD.h"
#include "widgets/FormStyler.h"
#include "widgets/TarnAdvGroupBox.h"
#include "widgets/TarnAdvLabel.h"

#include "tests/takeoff/ScaleTestSupport.h"

#include <QToolButton>

namespace tarn {
namespace {

class GetFactorTest : public testing_support::DialogTest {};

// Units 2: real metres per drawing centimetre × 100; otherwise real feet per drawing inch × 12.
TEST_F(GetFactorTest, DistancesGiveTheFactor)
{
    // Worked rows: 4 ft for 0.5 in is 4 / 0.5 × 12 = 96, and 5 m for 2 cm is 5 / 2 × 100 = 250.
    struct Case {
        int units;
        const char* drawing;
        const char* real;
        double factor;
        const char* shown;
    } cases[] = {
        {1, "0.5", "4", 96, "96.0000"},
        {3, "1", "100", 1200, "1200.0000"},
        {2, "1", "1", 100, "100.0000"},
        {2, "2", "5", 250, "250.0000"},
        // A drawing distance of 0 (or no number yet) leaves the factor.
        {1, "0", "4", 12, "12.0000"},
        {1, "", "4", 12, "12.0000"},
    };
    for (const Case& c : cases) {
        // A new form for each row, because the last two rows expect the 12 that SetUnits(1) gives
        // while both distances are still 1.
        TdlgAdvGetFactor form;
        form.SetUnits(c.units);
        form.edDrawingDistance->setText(c.drawing);
        form.edRealDistance->setText(c.real);
        EXPECT_EQ(c.factor, form.Factor()) << c.units << " " << c.drawing << " " << c.real;
        EXPECT_EQ(c.shown, form.edFactor->text().toStdString());
    }
}

TEST_F(GetFactorTest, UnitsSetTheLabelsAndTheFactor)
{
    TdlgAdvGetFactor form;
    EXPECT_EQ("in", form.lblDrawingUnit->text().toStdString());
    EXPECT_EQ("ft", form.lblRealUnit->text().toStdString());
    EXPECT_EQ("0.0000", form.edFactor->text().toStdString());
    EXPECT_EQ("1.00", form.edDrawingDistance->text().toStdString());
    EXPECT_EQ("1.00", form.edDenominator->text().toStdString());
    struct Case {
        int units;
        const char* drawingUnit;
        const char* realUnit;
        double factor;
    } cases[] = {
        {2, "cm", "m", 100}, {1, "in", "ft", 12}, {3, "in", "ft", 12}, {0, "in", "ft", 12}};
    for (const Case& c : cases) {
        // The same form takes all the rows, so going from 2 to 1 also shows that the labels change
        // back. Units of 0 act as inches and feet.
        form.SetUnits(c.units);
        EXPECT_EQ(c.units, form.Units());
        EXPECT_EQ(c.drawingUnit, form.lblDrawingUnit->text().toStdString());
        EXPECT_EQ(c.realUnit, form.lblRealUnit->text().toStdString());
        EXPECT_EQ(c.factor, form.Factor());
    }
}

// The fraction sets the drawing distance; the factor uses the fraction itself, not the two
// decimals shown (3/32" is 128, not 12 / 0.09).
TEST_F(GetFactorTest, FractionSetsTheDrawingDistance)
{
    // For 3/16 the edit shows 0.19, but the factor is 12 / 0.1875 = 64; from the shown text it
    // would be about 63.16.
    struct Case {
        const char* numerator;
        const char* denominator;
        const char* drawing;
        double factor;
    } cases[] = {
        {"1", "4", "0.25", 48},
        {"3", "32", "0.09", 128},
        {"3", "16", "0.19", 64},
        // A denominator of 0 changes nothing.
        {"1", "0", "0.50", 24},
    };
    for (const Case& c : cases) {
        TdlgAdvGetFactor form;
        form.SetUnits(1);
        // Half an inch for one foot is a factor of 24, which the row with the denominator of 0 has
        // to keep.
        form.edDrawingDistance->setText("0.50");
        form.edRealDistance->setText("1");
        // The denominator goes in first. Were the numerator set while the denominator is still
        // 1.00, the last row would calculate 1 / 1 and replace the 0.50 it has to keep.
        form.edDenominator->setText(c.denominator);
        form.edNumerator->setText(c.numerator);
        EXPECT_EQ(c.drawing, form.edDrawingDistance->text().toStdString()) << c.denominator;
        EXPECT_DOUBLE_EQ(c.factor, form.Factor()) << c.numerator << "/" << c.denominator;
    }
}

TEST_F(GetFactorTest, CadFactorIsTypedOrCalculated)
{
    TdlgAdvGetFactorCAD form;
    EXPECT_EQ("0.0000", form.edFactor->text().toStdString());
    EXPECT_EQ(0, form.Factor());
    form.SetUnits(2);
    EXPECT_EQ(2, form.Units());
    form.edFactor->setText("3936.9996");
    EXPECT_EQ(3936.9996, form.Factor());
    // Text that is no number reads as 0 here, unlike an empty drawing distance in the other
    // dialog, which leaves the factor alone.
    form.edFactor->setText("abc");
    EXPECT_EQ(0, form.Factor());

    form.edFactor->setText("0.3048");
    form.show();
    form.edFactor->DropDownButton()->click();
    TTarnCalculatorPopup* calculator = form.edFactor->Calculator();
    ASSERT_NE(nullptr, calculator);
    EXPECT_EQ("0.3048", calculator->DisplayText().toStdString());
    QTest::keyClicks(calculator, "*1000");
    tarn::test::SaveScreenshot(*calculator, "Calculator");
    QTest::keyClick(calculator, Qt::Key_Return);
    // The result and the popup's removal are checked only after pending events have been handled.
    ProcessMessages();
    EXPECT_EQ(nullptr, form.edFactor->Calculator());
    EXPECT_EQ("304.8", form.edFactor->text().toStdString()) << "precision 0: as it is";
    EXPECT_DOUBLE_EQ(304.8, form.Factor());
    form.close();
}

TEST_F(GetFactorTest, CalculatorResultTakesTheEditsDecimals)
{
    TdlgAdvGetFactor form;
    form.SetUnits(1);
    form.show();
    form.edFactor->setFocus();
    QTest::keyClick(form.edFactor, Qt::Key_F4);
    TTarnCalculatorPopup* calculator = form.edFactor->Calculator();
    ASSERT_NE(nullptr, calculator);
    // The popup starts from the edit's value without its trailing zeros; 12 × 8 = 96 then comes
    // back with the edit's four decimals.
    EXPECT_EQ("12", calculator->DisplayText().toStdString());
    calculator->PressKey('*');
    calculator->PressKey('8');
    // The letter O, not a zero: it accepts the result, as Return does in the CAD test.
    calculator->PressKey('O');
    ProcessMessages();
    EXPECT_EQ("96.0000", form.edFactor->text().toStdString());
    EXPECT_EQ(96, form.Factor());
    // Escape closes without a result.
    form.edFactor->ShowCalculator();
    // Had Escape passed the entry on, the factor would no longer be 96.
    QTest::keyClicks(form.edFactor->Calculator(), "5");
    QTest::keyClick(form.edFactor->Calculator(), Qt::Key_Escape);
    ProcessMessages();
    EXPECT_EQ(96, form.Factor());
    tarn::test::SaveScreenshot(form, "GetFactorDialog");
    form.close();
}

TEST_F(GetFactorTest, GroupsFollowTheStyle)
{
    TdlgAdvGetFactor form;
    form.SetTheme(tsOffice2019Gray);
    // The expected colour comes from the style functions, so the test checks that the theme is
    // passed on, not a particular colour.
    const TColor border = StyleBorderColor(ToAdvTarnStyle(tsOffice2019Gray));
    EXPECT_EQ(border, form.gbScaleInfo->BorderColor());
    EXPECT_EQ(border, form.gbFactor->BorderColor());
    EXPECT_EQ(border, form.edDrawingDistance->BorderColor());
    EXPECT_EQ(border, form.edDenominator->BorderColor());
    TdlgAdvGetFactorCAD cad;
    cad.SetTheme(tsOffice2019Gray);
    EXPECT_EQ(border, cad.gbFactor->BorderColor());
    tarn::test::SaveScreenshot(cad, "GetFactorCadDialog");
}

} // namespace
} // namespace tarn
