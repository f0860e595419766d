/*
 * Checks the rules around a takeoff run: when to ask before replacing a cell's information,
 * whether a run may end, and how a drawn line becomes a scale factor and its labels. The functions
 * take plain values and return their results, so the tests need no window and share no state. Most
 * rules are tables of inputs and expected results. The scale rules follow the order of the
 * calculation: two points give a distance and skew, a distance gives a factor, and a factor gives
 * the texts.
 */
#include "takeoff/TakeoffRunRules.h"

#include "model/ModelExceptions.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tarn {
namespace {

// The rule is not symmetric. A sectional line requested over scale information asks, but scale
// requested over a count does not. A cell holding taNone or taDisplay raises no question for an
// area.
TEST(TakeoffRunRulesTest, InvalidCellIsAskedOnlyForAnotherKindOfTakeoff)
{
    struct Case {
        TTabletAction requested;
        TTabletAction cell;
        bool ask;
    } cases[] = {
        {taArea, taCount, true},     {taCount, taArea, true},   {taContLine, taSecLine, true},
        {taSecLine, taScale, true},  {taArea, taArea, false},   {taArea, taNone, false},
        {taArea, taDisplay, false},  {taScale, taCount, false}, {taPrint, taCount, false},
        {taDisplay, taCount, false}, {taNone, taArea, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.ask, NeedsInvalidCellQuestion(c.requested, c.cell))
            << int(c.requested) << " " << int(c.cell);
}

TEST(TakeoffRunRulesTest, InvalidCellTextNamesBothKinds)
{
    // The cell's present kind comes first here and the requested one second, the reverse of
    // NeedsInvalidCellQuestion. Both parameters take the same enum, so swapped arguments would
    // compile and only the wording would show it.
    EXPECT_EQ("This cell currently contains count information. You are trying to digitize area "
              "information.\n\nPress OK to clear the current information and start digitizing. "
              "Press Cancel to save the current information and return to the workbook.",
              InvalidCellText(taCount, taArea));
    // Actions without a word of their own give "no", so the sentence still reads: "contains no
    // information".
    const std::pair<TTabletAction, const char*> words[] = {
        {taScale, "scale"},
        {taCount, "count"},
        {taContLine, "continuous line"},
        {taSecLine, "sectional line"},
        {taArea, "area"},
        {taPrint, "print"},
        {taNone, "no"},
        {taDeskew, "no"},
        {taHighlight, "no"},
    };
    for (const auto& [action, word] : words)
        EXPECT_EQ(word, TabletActionWord(action));
}

// Every unfinished figure refuses the end of a line or area run; an open area of two points
// or fewer is refused, of three or more it is closed first; section lines are never refused.
TEST(TakeoffRunRulesTest, TakeoffEndCheckForEveryUnfinishedAction)
{
    using K = TTakeoffEnd::TKind;
    struct Case {
        TTabletAction run;
        // When set, the check is lifted: an area whose last action is daCircle2 with two points is
        // refused without it and free with it.
        bool firstPoint;
        TDrawAction last;
        // Decides only when no figure is unfinished. An area with five points is still refused
        // after daRect0, although three points after daLine are enough to close it, and a circle
        // at two points gets the circle's text rather than the area's.
        int points;
        K kind;
        const char* caption;
        const char* text;
    } cases[] = {
        {taContLine, false, daArc0, 2, K::Refused, "Line Takeoff",
         "Complete the arc before ending the takeoff."},
        {taContLine, false, daArc2, 3, K::Refused, "Line Takeoff",
         "Complete the arc before ending the takeoff."},
        {taContLine, false, daCircle0, 2, K::Refused, "Line Takeoff",
         "Complete the circle before ending the takeoff."},
        {taContLine, false, daCircle1, 1, K::Refused, "Line Takeoff",
         "Complete the circle before ending the takeoff."},
        {taContLine, false, daCircle2, 2, K::Refused, "Line Takeoff",
         "Complete the circle before ending the takeoff."},
        {taContLine, false, daNegCircle1, 1, K::Refused, "Line Takeoff",
         "Complete the circle before ending the takeoff."},
        {taContLine, false, daRect0, 2, K::Refused, "Line Takeoff",
         "Complete the rectangle before ending the takeoff."},
        {taContLine, false, daRect1, 1, K::Refused, "Line Takeoff",
         "Complete the rectangle before ending the takeoff."},
        {taContLine, false, daRect2, 2, K::Refused, "Line Takeoff",
         "Complete the rectangle before ending the takeoff."},
        {taContLine, false, daNegRect1, 1, K::Refused, "Line Takeoff",
         "Complete the rectangle before ending the takeoff."},
        {taArea, false, daArc2, 4, K::Refused, "Area Takeoff",
         "Complete the arc before ending the takeoff."},
        {taArea, false, daCircle2, 2, K::Refused, "Area Takeoff",
         "Complete the circle before ending the takeoff."},
        {taArea, false, daRect0, 5, K::Refused, "Area Takeoff",
         "Complete the rectangle before ending the takeoff."},
        {taArea, false, daLine, 2, K::Refused, "Area Takeoff",
         "Complete the area before ending the takeoff."},
        {taArea, false, daMove, 1, K::Refused, "Area Takeoff",
         "Complete the area before ending the takeoff."},
        {taArea, false, daLine, 3, K::CloseFirst, "", ""},
        {taArea, true, daCircle2, 2, K::Free, "", ""},
        {taContLine, false, daLine, 1, K::Free, "", ""},
        {taContLine, true, daArc2, 3, K::Free, "", ""},
        {taSecLine, false, daCircle1, 1, K::Free, "", ""},
        {taCount, false, daPoint, 1, K::Free, "", ""},
    };
    for (const Case& c : cases) {
        const TTakeoffEnd end = TakeoffEndCheck(c.run, c.firstPoint, c.last, c.points);
        EXPECT_EQ(c.kind, end.Kind) << int(c.run) << " " << int(c.last);
        // Caption and text are filled only for a refusal; CloseFirst and Free leave both empty.
        EXPECT_EQ(c.caption, end.Caption) << int(c.run) << " " << int(c.last);
        EXPECT_EQ(c.text, end.Text) << int(c.run) << " " << int(c.last);
    }
}

// Of the counts tried, one point alone gives 2, the cancel result. No points at all gives 1, the
// same as a complete line, so the rule must not be widened to "fewer than two".
TEST(TakeoffRunRulesTest, ALineOfOnePointEndsAsCancel)
{
    EXPECT_EQ(1, LineFinishResult(0));
    EXPECT_EQ(2, LineFinishResult(1));
    EXPECT_EQ(1, LineFinishResult(2));
}

// A line drawn right to left measures as the same line drawn left to right.
TEST(TakeoffRunRulesTest, ScaleLineIgnoresTheDirectionItWasDrawnIn)
{
    const auto ltr = ScaleLineFromPoints({{0.5, 0.5}, {1.5, 1.0}});
    // The third point is ignored: only the first two are measured.
    const auto rtl = ScaleLineFromPoints({{1.5, 1.0}, {0.5, 0.5}, {9, 9}});
    // Stops the test here if either result is empty, since the lines below dereference both.
    ASSERT_TRUE(ltr && rtl);
    // The points differ by 1.0 in X and 0.5 in Y, so the length is the root of 1 + 0.25, about
    // 1.118, and the skew is about 0.464 radians.
    EXPECT_DOUBLE_EQ(std::sqrt(1.25), ltr->Distance);
    EXPECT_DOUBLE_EQ(std::atan2(0.5, 1.0), ltr->Skew);
    EXPECT_DOUBLE_EQ(ltr->Distance, rtl->Distance);
    EXPECT_DOUBLE_EQ(ltr->Skew, rtl->Skew);

    // Taken as drawn, this line has an X difference of -2 and its angle would be pi. Measured from
    // left to right it is 0.
    const auto flat = ScaleLineFromPoints({{3, 2}, {1, 2}});
    ASSERT_TRUE(flat);
    EXPECT_EQ(2.0, flat->Distance);
    EXPECT_EQ(0.0, flat->Skew);
}

// Fewer than two points, or two at one spot, measure nothing: a factor from them would be
// infinite or read past the list.
TEST(TakeoffRunRulesTest, ScaleLineNeedsTwoDistinctPoints)
{
    EXPECT_FALSE(ScaleLineFromPoints({}));
    EXPECT_FALSE(ScaleLineFromPoints({{1, 1}}));
    EXPECT_FALSE(ScaleLineFromPoints({{1, 1}, {1, 1}}));
}

TEST(TakeoffRunRulesTest, ScaleFactorPerUnits)
{
    // Units 1 and 3 multiply by 12 and units 2 by 100 before dividing by the second argument: 8 *
    // 12 / 1 = 96, 16 * 12 / 2 = 96 and 5 * 100 / 2 = 250.
    EXPECT_DOUBLE_EQ(96, ScaleFactorFromDistance(8, 1, 1));
    EXPECT_DOUBLE_EQ(96, ScaleFactorFromDistance(16, 2, 3));
    EXPECT_DOUBLE_EQ(250, ScaleFactorFromDistance(5, 2, 2));
    for (int units : {0, 4}) {
        try {
            ScaleFactorFromDistance(8, 1, units);
            // Reached only when nothing was thrown. It records the failure without leaving the
            // loop, so the other units value is still tried.
            ADD_FAILURE() << units;
        } catch (const eMyException& e) {
            EXPECT_STREQ("Units not set", e.what());
        }
    }
}

TEST(TakeoffRunRulesTest, ScaleLabelsForSingleAndDualScales)
{
    // The decimal separator comes first, then the thousands separator. Factors are written with
    // four decimals and no grouping, so 10000 reads 10000.0000 and 12.34567 rounds to 12.3457.
    const TFormatSettings fs{'.', ','};
    struct Case {
        const char* name;
        double factor;
        // When set, the second name and factor follow the first after a hyphen. The units suffix,
        // "(Metric)" for 2 and "(English)" for 3, is added once at the end; units 1 adds none.
        bool dual;
        const char* nameY;
        double factorY;
        int units;
        const char* scale;
        const char* factorText;
    } cases[] = {
        {"1/8\" = 1'-0\"", 96, false, "", 0, 1, "Scale: 1/8\" = 1'-0\"", "Factor: 96.0000"},
        {"1:50", 5000, false, "", 0, 2, "Scale: 1:50(Metric)", "Factor: 5000.0000"},
        {"1:2", 12.34567, false, "", 0, 3, "Scale: 1:2(English)", "Factor: 12.3457"},
        {"1/4\" = 1'-0\"", 48, true, "1/8\" = 1'-0\"", 96, 1,
         "Scale: 1/4\" = 1'-0\"-1/8\" = 1'-0\"", "Factor: 48.0000-96.0000"},
        {"1:100", 10000, true, "1:50", 5000, 2, "Scale: 1:100-1:50(Metric)",
         "Factor: 10000.0000-5000.0000"},
    };
    for (const Case& c : cases) {
        const TScaleLabels l =
            MakeScaleLabels(c.name, c.factor, c.dual, c.nameY, c.factorY, c.units, fs);
        EXPECT_EQ(c.scale, l.Scale);
        EXPECT_EQ(c.factorText, l.Factor);
        EXPECT_EQ(std::string(c.scale) + "  " + c.factorText, l.Panel());
    }
    // With a comma as the decimal separator the factor follows the settings passed in, not a fixed
    // point.
    EXPECT_EQ("Factor: 96,0000", MakeScaleLabels("x", 96, false, "", 0, 1, {',', '.'}).Factor);
}

} // namespace
} // namespace tarn
