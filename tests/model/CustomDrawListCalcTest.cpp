#include "model/CalcEngineException.h"
#include "model/CustomDrawList.h"

#include "Components/oem/FormatSettings.h"
#include "TestDrawList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace tarn;
using tarn::test::Pt;
using tarn::test::TestDrawList;

namespace {

constexpr double kPi = std::numbers::pi;

struct Message {
    std::string Caption, Text;
    TMsgDlgType Type;
    TMsgDlgButtons Buttons;
    int Help;
    TMsgDlgBtn Default;
};

// Every engine below measures at 100 pixels per inch with 8 feet per drawing inch, so 100
// pixels are 8 ft and a square of 100 pixels is 64 sq ft.
class CalcTest : public ::testing::Test {
protected:
    CalcTest()
    {
        e.OnMessageEvent = [this](const std::string& c, const std::string& t, TMsgDlgType type,
                                  TMsgDlgButtons b, int help, TMsgDlgBtn def, int& result,
                                  TObject*) {
            messages.push_back({c, t, type, b, help, def});
            result = mrOk;
        };
    }
    ScopedFormatSettings pin{{'.', ','}};
    TestDrawList e;
    std::vector<Message> messages;
};

// --- Counts -------------------------------------------------------------------------------

TEST_F(CalcTest, CountTakesPointsAndDeductionPointsButNoAnnotationLines)
{
    e.NewCell("A1", taCount);
    e.Lines({{daPoint, 10, 10},
             {daNegPoint, 20, 20},
             {daAnnotateStart, 5, 5},
             {daAnnotateFont, 0, 0},
             {daAnnotateLine, 0, 0},
             {daAnnotateEnd, 0, 0},
             {daPoint, 30, 30},
             {daHighlightStart, 1, 1},
             {daHighlightEnd, 2, 2}});
    EXPECT_EQ(e.CalcCount(), 1);
    EXPECT_EQ(e.LastCount(), 3); // two points and one deduction point
    EXPECT_EQ(e.LastCountString(), "3");
    // Reading the count recounts every line that is not a comment or highlight line.
    EXPECT_EQ(e.digCount(), 3);
    EXPECT_EQ(e.digCountString(), "3");
}

TEST_F(CalcTest, CountNeedsNoResolution)
{
    e.NewCell("A1", taCount);
    e.SetXRes(0);
    e.Lines({{daPoint, 1, 1}});
    EXPECT_EQ(e.CalcCount(), 1);
    EXPECT_EQ(e.LastCount(), 1);
}

// --- Lengths ------------------------------------------------------------------------------

struct LengthCase {
    const char* name;
    TTabletAction kind;
    std::vector<Pt> points;
    double length;
    int count;
    int result;
};

TEST_F(CalcTest, SectionLengths)
{
    const LengthCase cases[] = {
        // 300 x 400 px = 3 x 4 in = 5 in * 8 = 40 ft.
        {"one section", taSecLine, {{daMove, 0, 0}, {daLine, 300, 400}}, 40, 2, 2},
        // 3 in * 8 + 1 in * 8 = 24 + 8.
        {"two sections",
         taSecLine,
         {{daMove, 0, 0}, {daLine, 300, 0}, {daMove, 0, 100}, {daLine, 100, 100}},
         32,
         4,
         2},
        // The section after a deduction move is subtracted: 24 - 8.
        {"deduction",
         taSecLine,
         {{daMove, 0, 0}, {daLine, 300, 0}, {daNegMove, 0, 100}, {daLine, 100, 100}},
         16,
         4,
         2},
        // A run of lines without a move: every line is a segment from the line before.
        {"no move", taSecLine, {{daLine, 0, 0}, {daLine, 100, 0}, {daLine, 100, 100}}, 16, 3, 1},
        {"one line", taSecLine, {{daMove, 0, 0}}, 0, 0, 2},
        {"empty", taSecLine, {}, 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        e.NewCell(c.name, c.kind);
        e.Lines(c.points);
        EXPECT_EQ(e.CalcSecLength(), c.result);
        EXPECT_NEAR(e.digLength(), c.length, 1e-9);
        EXPECT_EQ(e.LastCount(), c.count);
    }
}

TEST_F(CalcTest, ContinuousLengthsAndPerimeters)
{
    // Circle through (0,0), (200,0), (100,100) px: centre (1,0) in, radius 1 in.
    const std::vector<Pt> circle{{daCircle1, 0, 0}, {daCircle2, 200, 0}, {daCircle3, 100, 100}};
    const std::vector<Pt> negCircle{
        {daNegCircle1, 0, 0}, {daCircle2, 200, 0}, {daCircle3, 100, 100}};
    const std::vector<Pt> rect{{daRect1, 0, 0}, {daRect2, 300, 0}, {daRect3, 300, 400}};
    const std::vector<Pt> negRect{{daNegRect1, 0, 0}, {daRect2, 300, 0}, {daRect3, 300, 400}};
    const std::vector<Pt> runs{
        {daMove, 0, 0}, {daLine, 300, 0}, {daNegMove, 0, 100}, {daLine, 100, 100}};
    const LengthCase cases[] = {
        // 3 in + 4 in = 7 in * 8.
        {"run", taContLine, {{daMove, 0, 0}, {daLine, 300, 0}, {daLine, 300, 400}}, 56, 3, 2},
        // A closed triangle 3-4-5 in: 12 in * 8.
        {"closed",
         taContLine,
         {{daMove, 0, 0}, {daLine, 300, 0}, {daLine, 300, 400}, {daClose, 0, 0}},
         96,
         4,
         2},
        // The run after a deduction move is subtracted: 24 - 8 ...
        {"deduction run", taContLine, runs, 16, 4, 2},
        // ... but adds as the perimeter of an area: 24 + 8.
        {"deduction perimeter", taArea, runs, 32, 4, 2},
        // 8 ft * 2 pi * 1 in.
        {"circle", taContLine, circle, 16 * kPi, 3, 2},
        {"deduction circle", taContLine, negCircle, -16 * kPi, 3, 2},
        {"deduction circle perimeter", taArea, negCircle, 16 * kPi, 3, 2},
        // 2 * 4 in * 8 + 2 * 3 in * 8 = 64 + 48.
        {"rectangle", taContLine, rect, 112, 3, 2},
        {"deduction rectangle", taContLine, negRect, -112, 3, 2},
        {"deduction rectangle perimeter", taArea, negRect, 112, 3, 2},
        // Half a circle of radius 1 in from (0,0) over (1,1) to (2,0): 8 * pi * 1.
        {"arc", taContLine, {{daMove, 0, 0}, {daArc2, 100, 100}, {daArc3, 200, 0}}, 8 * kPi, 1, 2},
        // Collinear arc points count as the clicked path: 1 in + 1 in.
        {"flat arc", taContLine, {{daMove, 0, 0}, {daArc2, 100, 0}, {daArc3, 200, 0}}, 16, 1, 2},
        {"empty", taContLine, {}, 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        e.NewCell(c.name, c.kind);
        e.Lines(c.points);
        EXPECT_EQ(e.CalcContLength(), c.result);
        EXPECT_NEAR(e.digLength(), c.length, 1e-9);
        EXPECT_EQ(e.LastCount(), c.count);
    }
}

TEST_F(CalcTest, RoundingAppliesToEachSegmentNotToTheTotal)
{
    // 31 px = 0.31 in = 2.48 ft, rounded to 2 ft twice: 4 ft, where the total would give 5.
    e.NewCell("A1", taSecLine);
    e.List.celllist()->SetRounding(1);
    e.Lines({{daMove, 0, 0}, {daLine, 31, 0}, {daMove, 0, 0}, {daLine, 31, 0}});
    e.CalcSecLength();
    EXPECT_DOUBLE_EQ(e.digLength(), 4);
    // The same for a continuous run and for a rectangle's sides.
    e.NewCell("A2", taContLine);
    e.List.celllist()->SetRounding(1);
    e.Lines({{daMove, 0, 0}, {daLine, 31, 0}, {daLine, 62, 0}});
    e.CalcContLength();
    EXPECT_DOUBLE_EQ(e.digLength(), 4);
    e.NewCell("A3", taContLine);
    e.List.celllist()->SetRounding(1);
    e.Lines({{daRect1, 0, 0}, {daRect2, 31, 0}, {daRect3, 31, 31}});
    e.CalcContLength();
    EXPECT_DOUBLE_EQ(e.digLength(), 8);
}

TEST_F(CalcTest, ArcsAndCirclesAreNotRounded)
{
    e.NewCell("A1", taContLine);
    e.List.celllist()->SetRounding(1);
    e.Lines({{daCircle1, 0, 0}, {daCircle2, 200, 0}, {daCircle3, 100, 100}});
    e.CalcContLength();
    EXPECT_NEAR(e.digLength(), 16 * kPi, 1e-9);
}

// --- Rounding -----------------------------------------------------------------------------

struct RoundCase {
    int units;
    int code;
    bool up;
    double x;
    double expected;
};

TEST_F(CalcTest, RoundLengthByUnitsCodeAndRoundUp)
{
    const RoundCase cases[] = {
        {1, 1, false, 2.5, 2},         // halves to even
        {1, 1, false, 3.5, 4},         // halves to even
        {1, 1, true, 2.1, 3},          // up
        {1, 1, true, 2.9, 3},          // up
        {1, 1, true, 3.0, 3},          // on a step: stays
        {1, 2, false, 1.3, 1.5},       // 6 in: 2.6 steps -> 3 -> 1.5
        {1, 2, false, 1.25, 1.0},      // 2.5 steps -> 2 (even)
        {1, 2, false, 1.75, 2.0},      // 3.5 steps -> 4 (even)
        {1, 3, false, 1.2, 4.0 / 3},   // 4 in: 3.6 -> 4 steps of 1/3
        {1, 4, false, 1.1, 1.0},       // 3 in: 4.4 -> 4 steps of 1/4
        {1, 5, false, 1.0, 2 / 1.5},   // 8 in: 1.5 -> 2 steps of 2/3
        {1, 6, false, 1.04, 1.0},      // 1 in: 12.48 -> 12 steps of 1/12
        {1, 6, true, 1.01, 13.0 / 12}, // 12.12 -> 13
        {1, 2, true, 1.1, 1.5},        // 2.2 -> 3 steps of 1/2
        {1, 3, true, 1.1, 4.0 / 3},    // 3.3 -> 4 steps of 1/3
        {1, 4, true, 1.1, 1.25},       // 4.4 -> 5 steps of 1/4
        {1, 5, true, 0.7, 2 / 1.5},    // 1.05 -> 2 steps of 2/3
        {2, 1, true, 2.01, 3},         // 1 m up
        {2, 2, true, 1.01, 1.5},       // 2.02 -> 3 steps of 50 cm
        {1, 7, false, 3.1, 4.0},       // 2 ft: 1.55 -> 2 steps of 2
        {1, 7, true, 2.1, 4.0},        // 1.05 -> 2 steps of 2
        {3, 5, false, 1.0, 2 / 1.5},   // engineering feet as architectural
        {2, 1, false, 2.5, 2},         // 1 m
        {2, 2, false, 1.3, 1.5},       // 50 cm
        {2, 3, false, 0.34, 0.3},      // 10 cm: 3.4 -> 3
        {2, 3, true, 0.31, 0.4},       // 3.1 -> 4
        {2, 4, true, 0.07, 0.07},      // 0.07 * 100 is a hair above 7 in binary: stays
        {2, 4, true, 0.55, 0.55},      // 0.55 * 100 likewise
        {2, 4, true, 0.0700001, 0.08}, // truly above the step: up
        {2, 4, false, 12.3456, 12.35}, // 1 cm: 1234.56 -> 1235
        {2, 4, true, 12.3411, 12.35},  // 1234.11 -> 1235
        {2, 5, false, 1.2345, 1.2345}, // no such metric code
        {1, 8, false, 1.2345, 1.2345}, // no such code
        {1, 0, true, 1.2345, 1.2345},  // no rounding
        {4, 1, false, 1.2345, 1.2345}, // no unit conversion, no rounding
        {0, 1, true, 1.2345, 1.2345},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "units " << c.units << " code " << c.code << " up "
                                        << c.up << " x " << c.x);
        e.NewCell("A1", taSecLine, c.units);
        // Codes outside 1 to 3 reach the engine as its own units.
        if (c.units < 1 || c.units > 3)
            e.SetUnits(c.units);
        e.List.celllist()->setRoundingInfo(c.code, c.up);
        EXPECT_NEAR(e.RoundLength(c.x), c.expected, 1e-12);
    }
}

// --- Units and scales ---------------------------------------------------------------------

struct UnitsCase {
    const char* name;
    int units;
    uint16_t axisUnits;
    double res;
    double adjFactor;
    double dx;
    double length;
};

TEST_F(CalcTest, LengthsInEveryUnit)
{
    const UnitsCase cases[] = {
        // 100 px at 100 px/in = 1 in; 1/8" = 1'-0" is 8 ft per in.
        {"architectural", 1, 1, 100, 8, 100, 8},
        // 254 px at 100 px/cm = 2.54 cm = 1 in.
        {"architectural on a metric axis", 1, 2, 100, 8, 254, 8},
        // 1" = 100': 100 ft per in.
        {"engineering", 3, 1, 100, 100, 100, 100},
        // 100 px = 1 in = 2.54 cm; 1:100 is 1 m per cm.
        {"metric", 2, 1, 100, 1, 100, 2.54},
        // 100 px at 100 px/cm = 1 cm.
        {"metric on a metric axis", 2, 2, 100, 1, 100, 1},
        // Units without conversion: the drawing unit as it is.
        {"no units", 4, 2, 100, 1, 100, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TAXIS axis{0, 0, c.axisUnits, 0};
        e.SetXAxis(&axis);
        e.SetYAxis(&axis);
        e.NewCell(c.name, taSecLine, c.units);
        if (c.units > 3)
            e.SetUnits(c.units);
        e.SetXRes(c.res);
        e.SetYRes(c.res);
        e.SetAdjFactor(c.adjFactor);
        e.Lines({{daMove, 0, 0}, {daLine, c.dx, 0}});
        e.CalcSecLength();
        EXPECT_NEAR(e.digLength(), c.length, 1e-12);
        e.SetXAxis(nullptr);
        e.SetYAxis(nullptr);
    }
}

TEST_F(CalcTest, PlainScaleMeasures300By400PixelsAs40Feet)
{
    e.NewCell("A1", taSecLine);
    EXPECT_DOUBLE_EQ(e.ScaleSkew(), 0);
    EXPECT_FALSE(e.DualScale());
    EXPECT_NEAR(e.DualDistance({0, 0}, {3, 4}), 40, 1e-12);
    e.Lines({{daMove, 0, 0}, {daLine, 300, 400}});
    e.CalcSecLength();
    EXPECT_EQ(e.digLengthString(), "40.00");
}

TEST_F(CalcTest, DualScalesMeasureEachAxisWithItsOwnFactor)
{
    e.NewCell("A1", taSecLine);
    e.SetDualScale(true);
    e.SetAdjFactor(8);
    e.SetAdjFactorY(4);
    // Without skew: sqrt((3 * 8)^2 + (4 * 4)^2).
    EXPECT_NEAR(e.DualDistance({0, 0}, {3, 4}), std::sqrt(24.0 * 24 + 16 * 16), 1e-9);
    // Skewed 30 degrees: the segment (3, 4) in axes turned by 30 degrees has the legs
    // u = 3 cos 30 + 4 sin 30 and v = -3 sin 30 + 4 cos 30.
    e.SetScaleSkew(kPi / 6);
    double u = 3 * std::sqrt(3.0) / 2 + 2;
    double v = 2 * std::sqrt(3.0) - 1.5;
    EXPECT_NEAR(e.SlopeX(), std::tan(kPi / 6), 1e-15);
    EXPECT_NEAR(e.DualDistance({0, 0}, {3, 4}), std::hypot(u * 8, v * 4), 1e-9);
    // A skewed single scale is the plain distance.
    e.SetAdjFactorY(8);
    EXPECT_NEAR(e.DualDistance({1, 1}, {4, 5}), 40, 1e-9);
}

TEST_F(CalcTest, DualScaleCirclesAndArcsFollowTheChords)
{
    // A circle of radius 1 in with 8 ft along X and 4 ft along Y: 180 chords of the
    // ellipse with semi-axes 8 and 4, computed independently here.
    e.NewCell("A1", taContLine);
    e.SetDualScale(true);
    e.SetAdjFactor(8);
    e.SetAdjFactorY(4);
    double expected = 0;
    for (int k = 0; k < 180; ++k) {
        double a0 = k * kPi / 90, a1 = (k + 1) * kPi / 90;
        expected +=
            std::hypot(8 * (std::cos(a1) - std::cos(a0)), 4 * (std::sin(a1) - std::sin(a0)));
    }
    e.Lines({{daCircle1, 0, 0}, {daCircle2, 200, 0}, {daCircle3, 100, 100}});
    e.CalcContLength();
    EXPECT_NEAR(e.digLength(), expected, 1e-9);
    // Half of it for the half circle from (0,0) over (1,1) to (2,0) in: 90 chords.
    double half = 0;
    for (int k = 0; k < 90; ++k) {
        double a0 = kPi - k * kPi / 90, a1 = kPi - (k + 1) * kPi / 90;
        half += std::hypot(8 * (std::cos(a1) - std::cos(a0)), 4 * (std::sin(a1) - std::sin(a0)));
    }
    e.NewCell("A2", taContLine);
    e.Lines({{daMove, 0, 0}, {daArc2, 100, 100}, {daArc3, 200, 0}});
    e.CalcContLength();
    EXPECT_NEAR(e.digLength(), half, 1e-9);
}

// --- Areas --------------------------------------------------------------------------------

struct AreaCase {
    const char* name;
    std::vector<Pt> points;
    double area;
};

std::vector<Pt> Square(double x, double y, double side, TDrawAction move = daMove)
{
    return {{move, x, y},
            {daLine, x + side, y},
            {daLine, x + side, y + side},
            {daLine, x, y + side},
            {daClose, x, y}};
}

std::vector<Pt> Join(std::initializer_list<std::vector<Pt>> parts)
{
    std::vector<Pt> all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

TEST_F(CalcTest, Areas)
{
    const std::vector<Pt> circle{{daCircle1, 0, 0}, {daCircle2, 200, 0}, {daCircle3, 100, 100}};
    const std::vector<Pt> smallNegCircle{
        {daNegCircle1, 0, 0}, {daCircle2, 100, 0}, {daCircle3, 50, 50}};
    const std::vector<Pt> rect{{daRect1, 0, 0}, {daRect2, 300, 0}, {daRect3, 300, 400}};
    const std::vector<Pt> negRect{{daNegRect1, 0, 0}, {daRect2, 100, 0}, {daRect3, 100, 100}};
    const AreaCase cases[] = {
        // 1 in^2 * 8 * 8.
        {"square", Square(0, 0, 100), 64},
        // 4 in^2 * 64 - 1 in^2 * 64.
        {"deduction", Join({Square(0, 0, 200), Square(50, 50, 100, daNegMove)}), 192},
        // pi * 1 in^2 * 64.
        {"circle", circle, 64 * kPi},
        // 4 in^2 * 64 - pi * 0.25 in^2 * 64.
        {"deduction circle", Join({Square(0, 0, 200), smallNegCircle}), 256 - 16 * kPi},
        // Twice the triangle of the three corners: 2 * (3 * 4 / 2) in^2 * 64.
        {"rectangle", rect, 768},
        // 4 in^2 * 64 - 2 * (1 * 1 / 2) in^2 * 64.
        {"deduction rectangle", Join({Square(0, 0, 200), negRect}), 192},
        // A half disc of radius 1 in approximated by round(50 * pi * 1) = 157 arc points,
        // 156 equal chords: 156 triangles of area sin(pi / 156) / 2, times 64.
        {"arc",
         {{daMove, 0, 0}, {daLine, 200, 0}, {daArc2, 100, 100}, {daArc3, 0, 0}},
         78 * std::sin(kPi / 156) * 64},
        // A lone move before a circle or rectangle is not one of its points.
        {"move then circle", Join({{{daMove, 500, 500}}, circle}), 64 * kPi},
        {"move then rectangle", Join({{{daMove, 500, 500}}, rect}), 768},
        {"two areas", Join({Square(0, 0, 100), Square(300, 300, 100)}), 128},
        // Comment lines inside the list are skipped.
        {"comment between",
         Join({Square(0, 0, 100),
               {{daAnnotateStart, 5, 5}, {daAnnotateLine, 0, 0}, {daAnnotateEnd, 0, 0}},
               Square(300, 300, 100)}),
         128},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        e.NewCell(c.name, taArea);
        e.Lines(c.points);
        EXPECT_EQ(e.CalcArea(true), 1);
        EXPECT_NEAR(e.digArea(), c.area, 1e-9);
        EXPECT_TRUE(messages.empty());
    }
}

TEST_F(CalcTest, AreaWithFewLinesKeepsThePreviousValue)
{
    e.NewCell("A1", taArea);
    e.Lines(Square(0, 0, 100));
    e.CalcArea(false);
    EXPECT_EQ(e.digAreaString(), "64.00");
    e.NewCell("A2", taArea);
    e.Lines({{daMove, 0, 0}, {daLine, 100, 0}});
    EXPECT_EQ(e.CalcArea(false), 2);
    EXPECT_DOUBLE_EQ(e.digArea(), 64);
    e.NewCell("A3", taArea);
    EXPECT_EQ(e.CalcArea(false), 1);
    EXPECT_DOUBLE_EQ(e.digArea(), 0);
    EXPECT_EQ(e.digAreaString(), "0.00");
}

TEST_F(CalcTest, DualScaleAreaMultipliesBothFactors)
{
    e.NewCell("A1", taArea);
    e.SetDualScale(true);
    e.SetAdjFactor(8);
    e.SetAdjFactorY(4);
    e.Lines(Square(0, 0, 100));
    e.CalcArea(false);
    EXPECT_DOUBLE_EQ(e.digArea(), 32);
}

struct ErrorCase {
    const char* name;
    std::vector<Pt> points;
    bool showErrors;
    std::vector<std::pair<std::string, std::string>> messages;
    double area;
};

TEST_F(CalcTest, AreaErrorMessages)
{
    const ErrorCase cases[] = {
        {"unclosed polygon",
         {{daMove, 0, 0}, {daLine, 100, 0}, {daLine, 100, 100}, {daLine, 0, 100}},
         true,
         {{"Polygon Error", "Polygon not closed - can't calculate area."}},
         0},
        {"unclosed polygon, errors not shown",
         {{daMove, 0, 0}, {daLine, 100, 0}, {daLine, 100, 100}, {daLine, 0, 100}},
         false,
         {},
         0},
        // A move after one point leaves a sub-area of one vertex.
        {"too few points",
         Join({{{daMove, 0, 0}, {daLine, 100, 0}}, Square(0, 0, 100)}),
         true,
         {{"Polygon Error", "Not enough points to calculate area."}},
         64},
        // The circle's third point reached with one counted point: the counters stay.
        {"incomplete circle",
         Join({Square(0, 0, 100), {{daCircle1, 0, 0}, {daCircle3, 100, 100}}}),
         false,
         {{"Circle Error", "Trying to calculate circle area with 1 points."}},
         64},
        {"incomplete rectangle",
         Join({Square(0, 0, 100),
               {{daRect1, 0, 0}, {daRect2, 100, 0}, {daRect2, 100, 0}, {daRect3, 100, 100}}}),
         false,
         {{"Rectangle Error", "Trying to calculate rectangle area with 3 points."}},
         64},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        e.NewCell(c.name, taArea);
        e.Lines(c.points);
        e.CalcArea(c.showErrors);
        ASSERT_EQ(messages.size(), c.messages.size());
        for (size_t i = 0; i < messages.size(); ++i) {
            EXPECT_EQ(messages[i].Caption, c.messages[i].first);
            EXPECT_EQ(messages[i].Text, c.messages[i].second);
            EXPECT_EQ(messages[i].Type, mtWarning);
            EXPECT_EQ(messages[i].Buttons, TMsgDlgButtons{mbOK});
            EXPECT_EQ(messages[i].Help, 0);
            EXPECT_EQ(messages[i].Default, mbRetry);
        }
        EXPECT_NEAR(e.digArea(), c.area, 1e-9);
    }
}

TEST_F(CalcTest, SubAreasHoldAtMostTenThousandPoints)
{
    // A triangle with many points along its base of m px and a height of 100 px:
    // m * 100 / 2 px^2 = m * 0.005 in^2 = m * 0.32 sq ft. Its counter is m + 2.
    for (int m : {9998, 9999}) {
        SCOPED_TRACE(m);
        messages.clear();
        e.NewCell("M" + std::to_string(m), taArea);
        std::vector<Pt> points{{daMove, 0, 0}};
        for (int k = 1; k <= m; ++k)
            points.push_back({daLine, double(k), 0});
        points.push_back({daLine, 0, 100});
        points.push_back({daClose, 0, 0});
        e.Lines(points);
        e.CalcArea(false);
        if (m == 9998) {
            EXPECT_TRUE(messages.empty());
            EXPECT_NEAR(e.digArea(), m * 0.32, 1e-6);
        } else {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].Caption, "Area Elevation");
            EXPECT_EQ(messages[0].Text,
                      "Too many points to calculate area. Break area into several sub areas.");
            EXPECT_DOUBLE_EQ(e.digArea(), 0);
        }
    }
}

TEST_F(CalcTest, ArcPointsCountTowardsTheAreaLimit)
{
    // An arc from (2,0) over (1,20000) to (0,0) in runs almost once around a circle of radius
    // about 10000 in: some 3 million points at 50 per inch.
    e.NewCell("A1", taArea);
    e.Lines({{daMove, 0, 0}, {daLine, 200, 0}, {daArc2, 100, 2000000}, {daArc3, 0, 0}});
    e.CalcArea(false);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Caption, "Area Elevation");
}

// --- Sub-quantities -----------------------------------------------------------------------

TEST_F(CalcTest, SubQuantitiesAreReportedOnlyWithPrintMeasure)
{
    std::vector<std::pair<std::string, TTarnRealPoint>> reports;
    e.OnSubCalculation = [&](TObject*) {
        reports.emplace_back(e.digSubTotalString(), e.digAveCoord());
    };
    e.NewCell("A1", taArea);
    e.Lines(Join({Square(0, 0, 100), Square(300, 300, 200)}));
    e.CalcArea(false);
    EXPECT_TRUE(reports.empty());
    e.PrintMeasure = true;
    e.CalcArea(false);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].first, "64.00");
    EXPECT_EQ(reports[0].second, (TTarnRealPoint{50, 50}));
    EXPECT_EQ(reports[1].first, "256.00");
    EXPECT_EQ(reports[1].second, (TTarnRealPoint{400, 400}));

    // Sections: the segment text at the middle of the move point and the line's point.
    reports.clear();
    e.NewCell("A2", taSecLine);
    e.Lines({{daMove, 0, 0}, {daLine, 300, 400}, {daMove, 0, 100}, {daLine, 100, 100}});
    e.CalcSecLength();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].first, "40.00");
    EXPECT_EQ(reports[0].second, (TTarnRealPoint{150, 200}));
    EXPECT_EQ(reports[1].first, "8.00");

    // Runs: one report per run, at the middle of its last two lines before the next move.
    reports.clear();
    e.NewCell("A3", taContLine);
    e.Lines({{daMove, 0, 0},
             {daLine, 300, 0},
             {daLine, 300, 400},
             {daMove, 0, 100},
             {daLine, 100, 100}});
    e.CalcContLength();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].first, "56.00");
    EXPECT_EQ(reports[0].second, (TTarnRealPoint{300, 200}));
    EXPECT_EQ(reports[1].first, "8.00");
    EXPECT_EQ(reports[1].second, (TTarnRealPoint{50, 100}));
}

// --- Result texts -------------------------------------------------------------------------

TEST_F(CalcTest, ResultTextsFollowTheSeparatorModeAndDecimals)
{
    // A square of 1 in^2 with 1234.5 ft per in along X and 1 along Y: 1234.5 sq ft.
    e.NewCell("A1", taArea);
    e.SetDualScale(true);
    e.SetAdjFactor(1234.5);
    e.SetAdjFactorY(1);
    e.Lines(Square(0, 0, 100));
    struct {
        int mode;
        int decimals;
        const char* text;
    } cases[] = {{1, 2, "1234.50"}, {2, 2, "1234,50"}, {2, 3, "1234,500"}, {1, 0, "1235"}};
    for (const auto& c : cases) {
        e.SetDecimalSeparator(c.mode);
        e.NumDecimals = c.decimals;
        e.CalcArea(false);
        EXPECT_EQ(e.digAreaString(), c.text);
        EXPECT_EQ(e.DecimalSeparator(), c.mode);
    }
}

TEST_F(CalcTest, SegmentAndContinuousTextsUseTheProcessSettings)
{
    ScopedFormatSettings process({'.', ','});
    e.SetDecimalSeparator(2);
    e.NumDecimals = 3;
    e.NewCell("A1", taSecLine);
    e.Lines({{daMove, 0, 0}, {daLine, 300, 400}});
    e.CalcSecLength();
    EXPECT_EQ(e.digLengthString(), "40,000");
    EXPECT_EQ(e.digSegmentString(), "40.000");
    // The continuous length always has two decimals, in the process settings.
    e.NewCell("A2", taContLine);
    e.Lines({{daMove, 0, 0}, {daLine, 300, 400}});
    e.CalcContLength();
    EXPECT_EQ(e.digLengthString(), "40.00");
}

TEST_F(CalcTest, SeparatorModeZeroRestoresTheLocale)
{
    ScopedFormatSettings locale({',', '.'});
    e.SetDecimalSeparator(1);
    EXPECT_EQ(e.LocaleSettings().DecimalSeparator, '.');
    e.SetDecimalSeparator(7);
    EXPECT_EQ(e.LocaleSettings().DecimalSeparator, '.');
    EXPECT_EQ(e.DecimalSeparator(), 7);
    e.SetDecimalSeparator(0);
    EXPECT_EQ(e.LocaleSettings().DecimalSeparator, ',');
    EXPECT_EQ(e.LocaleSettings().ThousandSeparator, '.');
}

// --- Resolution ---------------------------------------------------------------------------

TEST_F(CalcTest, AZeroResolutionRaisesBeforeAnythingChanges)
{
    e.NewCell("A1", taArea);
    e.Lines(Square(0, 0, 100));
    e.CalcArea(false);
    for (auto zero : {0, 1}) {
        e.SetXRes(zero == 0 ? 0 : 100);
        e.SetYRes(zero == 0 ? 100 : 0);
        EXPECT_THROW(e.CalcArea(false), eTarnCalcEngineException);
        EXPECT_THROW(e.CalcSecLength(), eTarnCalcEngineException);
        EXPECT_THROW(e.CalcContLength(), eTarnCalcEngineException);
        // Measuring one segment would divide by the resolution too.
        EXPECT_THROW(e.LineLength(1, false), eTarnCalcEngineException);
        EXPECT_DOUBLE_EQ(e.digArea(), 64);
    }
    try {
        e.CalcArea(false);
    } catch (const eTarnCalcEngineException& x) {
        EXPECT_STREQ(x.what(), "XRes and/or YRes is 0.");
    }
}

TEST_F(CalcTest, PageAndDrawingUnitsConvertBothWays)
{
    TAXIS cm{0, 0, 2, 0};
    e.NewCell("A1", taSecLine, 2);
    e.SetXAxis(&cm);
    e.SetXRes(50);
    e.SetYRes(200);
    // X: 100 px / 50 px per cm = 2 cm; Y: 100 px / 200 px per in * 2.54 = 1.27 cm.
    RXYCoord r = e.PointRXY({100, 100});
    EXPECT_DOUBLE_EQ(r.X, 2);
    EXPECT_DOUBLE_EQ(r.Y, 1.27);
    double x = 0, y = 0;
    e.unRXY(r.X, r.Y, x, y);
    EXPECT_NEAR(x, 100, 1e-12);
    EXPECT_NEAR(y, 100, 1e-12);
    EXPECT_EQ(e.MakeRXY("3,100,100"), r);
    EXPECT_EQ(e.LongPointRXY({100, 100}), r);
}

TEST_F(CalcTest, ActionsOfLines)
{
    e.NewCell("A1", taArea);
    e.Lines({{daMove, 0, 0}, {daArc3, 1, 1}});
    e.CurrentList()->Add("x,1,1");
    EXPECT_EQ(e.GetAction(0), daMove);
    EXPECT_EQ(e.GetAction(1), daArc3);
    EXPECT_EQ(e.GetAction(2), daNone);
    EXPECT_EQ(e.GetAction(3), daNone);
}

TEST_F(CalcTest, ArcSetupGivesTheSweepAndThePointCount)
{
    e.NewCell("A1", taArea);
    struct {
        RXYCoord p1, p2, p3;
        int units;
        double sweep;
        int count;
    } cases[] = {
        // Clockwise half circle of radius 1 in from angle pi to 0: 50 * pi -> 157 points.
        {{0, 0}, {1, 1}, {2, 0}, 1, -kPi, 157},
        // Counter-clockwise through the bottom: +pi.
        {{0, 0}, {1, -1}, {2, 0}, 1, kPi, 157},
        // The same in centimetres: 20 * pi -> 63 points.
        {{0, 0}, {1, 1}, {2, 0}, 2, -kPi, 63},
        // Three quarters from angle 0 over pi to 3pi/2, radius 0.01: never below 3 points.
        {{0.02, 0}, {0, 0}, {0.01, -0.01}, 1, 3 * kPi / 2, 3},
    };
    for (const auto& c : cases) {
        e.List.celllist()->SetUnits(c.units);
        int count = 0;
        double a1 = 0, a3 = 0, sweep = 0;
        CircleEq circle = e.ArcSetupCountPoint(count, a1, a3, sweep, c.p1, c.p2, c.p3);
        EXPECT_NEAR(sweep, c.sweep, 1e-12);
        EXPECT_EQ(count, c.count);
        EXPECT_GT(circle.Rad, 0);
        double step = 0;
        e.ArcSetupPoint(count, a1, step, c.p1, c.p2, c.p3);
        EXPECT_NEAR(step, c.sweep / (c.count - 1), 1e-12);
    }
    int count = 7;
    double a1 = 0, a3 = 0, sweep = 0;
    EXPECT_EQ(e.ArcSetupCountPoint(count, a1, a3, sweep, {0, 0}, {1, 0}, {2, 0}).Rad, -1);
    std::vector<RXYCoord> points{{5, 5}};
    e.AddArcPoints(points, {0, 0}, {1, 0}, {2, 0});
    EXPECT_EQ(points, (std::vector<RXYCoord>{{5, 5}, {2, 0}}));
}

} // namespace
