/*
 * Pins down how numbers become text and text becomes numbers, and how the rounding helpers treat
 * halves, range limits and bad input. Values go through the formatters with explicit separator
 * settings, except in one test that relies on the process-wide ones. The rule for halves differs:
 * FormatFixed and MulDiv move them away from zero, Round and RoundTo to the even neighbour. The
 * parsers also differ in the blanks, separators and prefixes they accept. A closing round trip
 * ties the general format to the parser.
 */
#include "Components/oem/TarnNumbers.h"

#include "Components/oem/OemErrors.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

using namespace tarn;

namespace {
// The first character is the decimal separator, the second groups thousands.
const TFormatSettings dot{'.', ','};
const TFormatSettings comma{',', '.'};

struct GeneralCase {
    double value;
    const char* text;
};

TEST(FloatToStr, GeneralFormatWithFifteenDigits)
{
    // The exponent form is chosen after rounding to fifteen digits: 99999999999999.95 becomes
    // 100000000000000, which still has fifteen integer digits, while 999999999999999.5 carries
    // into a sixteenth and prints as 1E15. On the small side 0.0001 stays plain and 0.00001 turns
    // into 1E-5.
    const GeneralCase cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {1.5, "1.5"},
        {-2.5, "-2.5"},
        {96, "96"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E15"},
        {1234567890123456.0, "1.23456789012346E15"},
        {0.0001, "0.0001"},
        {0.00001, "1E-5"},
        {-1.25e-10, "-1.25E-10"},
        {DBL_MAX, "1.79769313486232E308"},
        {1e300 * 1.5, "1.5E300"},
        {0.125, "0.125"},
        {99999999999999.95, "100000000000000"}, // the carry runs through every digit
        {999999999999999.5, "1E15"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FloatToStr(c.value, dot), c.text) << c.value;
}

TEST(FloatToStr, SpecialValuesAndSeparator)
{
    EXPECT_EQ(FloatToStr(123.456, comma), "123,456");
    EXPECT_EQ(FloatToStr(1.5e-7, comma), "1,5E-7");
    EXPECT_EQ(FloatToStr(std::numeric_limits<double>::quiet_NaN(), dot), "NAN");
    EXPECT_EQ(FloatToStr(std::numeric_limits<double>::infinity(), dot), "INF");
    EXPECT_EQ(FloatToStr(-std::numeric_limits<double>::infinity(), dot), "-INF");
}

TEST(FloatToStr, UsesTheProcessWideSettings)
{
    // The one-argument overload takes no settings, so they are pinned first. The pin is a named
    // local because a temporary would be gone before FloatToStr runs.
    ScopedFormatSettings pin(comma);
    EXPECT_EQ(FloatToStr(0.5), "0,5");
}

struct FixedCase {
    double value;
    int decimals;
    // Significant digits kept over the whole number. It can cut into the decimals: 12345678.1234
    // at 10 keeps 12345678.12, and the third decimal is filled with 0.
    int precision;
    const char* text;
};

TEST(FormatFixed, RoundsTheDecimalExpansionHalfAwayFromZero)
{
    // Rounding works on the exact binary value, not on its fifteen-digit form: 2.675 would read
    // 2.67500000000000 there and give 2.68. When the integer part alone needs more digits than the
    // precision, as with 123456789012.5 at 10, the text switches to the exponent form without
    // trailing zeros.
    const FixedCase cases[] = {
        {2.675, 2, 15, "2.67"}, // binary value lies below the half
        {0.125, 2, 15, "0.13"}, // exact half
        {-0.125, 2, 15, "-0.13"},
        {12.5, 0, 15, "13"},
        {-12.5, 0, 15, "-13"},
        {1234.5, 2, 16, "1234.50"},
        {-0.001, 2, 15, "0.00"}, // rounds to zero: no sign
        {-0.0, 3, 10, "0.000"},
        {0.0, 0, 15, "0"},
        {999.995, 2, 15, "1000.00"},
        {9.9999, 3, 15, "10.000"},
        {1234.5678, 3, 10, "1234.568"},
        {12345678.1234, 3, 10, "12345678.120"},   // ten significant digits, then zeros
        {123456789012.5, 3, 10, "1.23456789E11"}, // more integer digits than the precision
        {0.0004, 3, 10, "0.000"},
        {0.0005, 3, 10, "0.001"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatFixed(c.value, c.decimals, c.precision, dot), c.text)
            << c.value << " " << c.decimals << " " << c.precision;
}

TEST(FloatToStrF, NumberFormatGroupsThousands)
{
    EXPECT_EQ(FloatToStrF(1234567.891, TFloatFormat::ffNumber, 15, 2, dot), "1,234,567.89");
    EXPECT_EQ(FloatToStrF(-1234.5, TFloatFormat::ffNumber, 15, 2, comma), "-1.234,50");
    EXPECT_EQ(FloatToStrF(999, TFloatFormat::ffNumber, 15, 0, dot), "999");
}

TEST(Round, HalvesGoToTheEvenNeighbour)
{
    // Only exact halves look for the even neighbour: 2.5 gives 2, while 2.5001 goes to 3.
    const std::pair<double, int64_t> cases[] = {{0.5, 0},    {1.5, 2},   {2.5, 2},   {3.5, 4},
                                                {-0.5, 0},   {-1.5, -2}, {-2.5, -2}, {2.4999, 2},
                                                {2.5001, 3}, {-7.7, -8}};
    for (auto [v, r] : cases)
        EXPECT_EQ(Round(v), r) << v;
}

TEST(Round, RejectsValuesOutsideTheIntegerRangeWithTheSystemsOwnError)
{
    // The last entry is 2^63, the smallest positive double that no longer fits int64_t, whose
    // maximum is 2^63 - 1.
    const double cases[] = {std::numeric_limits<double>::quiet_NaN(),
                            std::numeric_limits<double>::infinity(), 1e19, -1e19,
                            9223372036854775808.0};
    for (double v : cases) {
        SCOPED_TRACE(v);
        EXPECT_THROW(Round(v), EInvalidOp);
        EXPECT_THROW(Trunc(v), EInvalidOp);
        // Handlers of the model's errors catch it as one of theirs.
        try {
            // A missing throw needs no ADD_FAILURE here, since EXPECT_THROW above has already
            // checked for it; this pass is about the message text.
            Round(v);
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), "Invalid floating point operation");
        }
    }
    // Doubles just below 2^63 are 1024 apart, so this value, 2^63 - 1024, is the largest one that
    // must still be accepted.
    EXPECT_EQ(Round(9223372036854774784.0), 9223372036854774784);
}

TEST(Trunc, GoesTowardZero)
{
    EXPECT_EQ(Trunc(1.9), 1);
    EXPECT_EQ(Trunc(-1.9), -1);
    EXPECT_EQ(Trunc(-0.2), 0);
}

TEST(RoundTo, RoundsAtTheGivenPowerOfTenHalvesToEven)
{
    // The second argument is the power of ten to round at: -2 means hundredths, 2 means hundreds.
    // 1250 is 12.5 hundreds and goes to the even 12, giving 1200; 1350 is 13.5 hundreds and gives
    // 1400.
    EXPECT_DOUBLE_EQ(RoundTo(4.14159, -2), 4.14);
    EXPECT_DOUBLE_EQ(RoundTo(0.125, -2), 0.12);
    EXPECT_DOUBLE_EQ(RoundTo(0.375, -2), 0.38);
    EXPECT_DOUBLE_EQ(RoundTo(1250, 2), 1200);
    EXPECT_DOUBLE_EQ(RoundTo(1350, 2), 1400);
    EXPECT_DOUBLE_EQ(RoundTo(-2.5, 0), -2);
}

TEST(MulDiv, RoundsHalvesAwayFromZeroAndAnswersMinusOneForZeroDivisor)
{
    // 5 * 3 / 2 is 7.5 and moves outward to 8; 16 * 110 / 96 is about 18.33 and gives 18. A true
    // quotient can be -1 too, so a caller that must tell it from a zero divisor has to check the
    // divisor itself.
    EXPECT_EQ(MulDiv(5, 3, 2), 8);
    EXPECT_EQ(MulDiv(-5, 3, 2), -8);
    EXPECT_EQ(MulDiv(16, 120, 96), 20);
    EXPECT_EQ(MulDiv(16, 110, 96), 18);
    EXPECT_EQ(MulDiv(1, 1, 0), -1);
}

TEST(StrToInt, AcceptsDecimalAndHexWithLeadingBlanksOnly)
{
    // -99 marks texts that must be refused, so no accepted text may stand for -99. The lowest int
    // is written as a difference because 2147483648 alone doesn't fit an int.
    const std::pair<const char*, int> cases[] = {{"12", 12},
                                                 {" 12", 12},
                                                 {"-5", -5},
                                                 {"+7", 7},
                                                 {"$1F", 31},
                                                 {"0x10", 16},
                                                 {"12 ", -99},
                                                 {"", -99},
                                                 {"1.5", -99},
                                                 {"abc", -99},
                                                 {"99999999999", -99},
                                                 {"-2147483648", -2147483647 - 1},
                                                 {"2147483648", -99},
                                                 {"-", -99},
                                                 {"$", -99}};
    for (auto [text, expected] : cases) {
        SCOPED_TRACE('"' + std::string(text) + '"');
        EXPECT_EQ(StrToIntDef(text, -99), expected);
        if (expected != -99) {
            EXPECT_EQ(StrToInt(text), expected);
            continue;
        }
        try {
            StrToInt(text);
            ADD_FAILURE() << "no exception";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), "'" + std::string(text) + "' is not a valid integer value");
        }
    }
}

TEST(StrToFloat, UsesTheGivenDecimalSeparator)
{
    double v = 0;
    EXPECT_TRUE(TryStrToFloat("1,5", v, comma));
    EXPECT_DOUBLE_EQ(v, 1.5);
    EXPECT_FALSE(TryStrToFloat("1.5", v, comma));
    // Unlike in StrToInt, a trailing blank is accepted here.
    EXPECT_TRUE(TryStrToFloat(" 2 ", v, dot));
    EXPECT_DOUBLE_EQ(v, 2);
    EXPECT_TRUE(TryStrToFloat("1e3", v, dot));
    EXPECT_DOUBLE_EQ(v, 1000);
    EXPECT_TRUE(TryStrToFloat("-.5", v, dot));
    EXPECT_DOUBLE_EQ(v, -0.5);
    // The written form of the largest double rounds above it; it still reads back.
    EXPECT_TRUE(TryStrToFloat("1.79769313486232E308", v, dot));
    EXPECT_EQ(v, DBL_MAX);
    EXPECT_TRUE(TryStrToFloat("-1.79769313486232E308", v, dot));
    EXPECT_EQ(v, -DBL_MAX);
    EXPECT_FALSE(TryStrToFloat("1,000.5", v, dot));
    EXPECT_FALSE(TryStrToFloat(".", v, dot));
    EXPECT_FALSE(TryStrToFloat("1e", v, dot));
    EXPECT_FALSE(TryStrToFloat("", v, dot));
    // The leniency for the largest double doesn't extend to a real overflow.
    EXPECT_FALSE(TryStrToFloat("1e999", v, dot));
    EXPECT_DOUBLE_EQ(StrToFloatDef("x", 7.5, dot), 7.5);
}

TEST(ValFloat, AcceptsOnlyThePointAndReportsTheOffendingPosition)
{
    double v = -1;
    EXPECT_EQ(ValFloat("1.5", v), 0);
    EXPECT_DOUBLE_EQ(v, 1.5);
    EXPECT_EQ(ValFloat("  3", v), 0);
    EXPECT_DOUBLE_EQ(v, 3);
    // A failure returns the one-based position of the offending character, here the comma, and
    // sets the value to 0, overwriting the 3 read before.
    EXPECT_EQ(ValFloat("1,5", v), 2);
    EXPECT_DOUBLE_EQ(v, 0);
    EXPECT_EQ(ValFloat("3 ", v), 2);
    EXPECT_EQ(ValFloat("abc", v), 1);
    EXPECT_NE(ValFloat("", v), 0);
}

TEST(GeneralFormat, RoundTripsThroughTheParser)
{
    const double values[] = {0.1, 1.0 / 7, 96, 13.71, 1e-12, 123456.789, -3.5e200};
    for (double x : values) {
        double back = 0;
        ASSERT_TRUE(TryStrToFloat(FloatToStr(x, dot), back, dot));
        // Fifteen digits don't pin down every double, so an exact match can't be expected.
        // Rounding to them shifts a value by at most about 5e-15 of its size, which the tolerance
        // covers.
        EXPECT_NEAR(back, x, std::fabs(x) * 1e-14) << x;
    }
}

} // namespace
