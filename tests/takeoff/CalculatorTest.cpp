/*
 * Presses keys one by one on a calculator and compares the text it shows and the number it holds,
 * with the separators fixed per test so the machine's locale has no say.
 */
#include "takeoff/TarnCalculator.h"

#include "Components/oem/FormatSettings.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

TEST(CalculatorTest, KeysGiveTheDisplayAndValue)
{
    ScopedFormatSettings format(TFormatSettings{'.', ','});
    struct Case {
        double start;
        const char* keys;
        const char* display;
        double value;
    } cases[] = {
        {0, "12+3=", "15", 15},  {0, "2+3*4=", "20", 20}, {96, "/8=", "12", 12},
        {0, "1.5*2=", "3", 3},   {0, "12.", "12.", 12},   {0, "7-10=", "-3", -3},
        {5, "~", "-5", -5},      {0, "123\b\b", "1", 1},  {0, "9+*2=", "18", 18},
        {0, "1/0=", "Error", 0}, {0, "1/0=4", "4", 4},    {42, "C", "0", 0},
        {0, "2+3==", "5", 5},    {0, "..5", "0.5", 0.5},
    };
    // Operators apply from left to right, so 2+3*4= gives 20. In 9+*2= the later operator replaces
    // the earlier one (18), a second = repeats nothing, and a digit after Error starts afresh.
    for (const Case& c : cases) {
        TTarnCalculator calc;
        calc.Reset(c.start);
        for (const char* k = c.keys; *k != 0; ++k)
            EXPECT_TRUE(calc.Key(*k)) << c.keys;
        EXPECT_EQ(c.display, calc.Display()) << c.keys;
        EXPECT_DOUBLE_EQ(c.value, calc.Value()) << c.keys;
    }
    TTarnCalculator calc;
    EXPECT_FALSE(calc.Key('x'));
}

TEST(CalculatorTest, DisplayUsesTheUsersDecimalSeparator)
{
    // The decimal key is the comma here as well, so 0.25 * 1,5 gives 0,375.
    ScopedFormatSettings format(TFormatSettings{',', '.'});
    TTarnCalculator calc;
    calc.Reset(0.25);
    EXPECT_EQ("0,25", calc.Display());
    calc.Key('*');
    calc.Key('1');
    calc.Key(',');
    calc.Key('5');
    calc.Key('=');
    EXPECT_EQ("0,375", calc.Display());
    EXPECT_DOUBLE_EQ(0.375, calc.Value());
}

} // namespace
} // namespace tarn
