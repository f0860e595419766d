/*
 * Pins down how VariantChangeType converts between the variant types, and the string and
 * result-code helpers around it. A table of conversions runs under fixed format settings, and a
 * second test changes the decimal separator to show that text conversion follows those settings in
 * both directions. The remaining tests cover variants that refer to another variable, UTF-16
 * strings and the numbers and names of the HRESULT codes.
 */
#include "control/com/Variant.h"

#include "Components/oem/FormatSettings.h"

#include <gtest/gtest.h>

namespace tarn::test {
namespace {

// One conversion: from is changed to the type to, and what labels the row in a failure report. The
// field expected counts only when hr is S_OK, so rows that fail carry an empty TVariant there.
struct ChangeCase {
    const char* what;
    TVariant from;
    uint16_t to;
    HRESULT hr;
    TVariant expected;
};

// Halves go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. Values out of range are refused
// and not cut off: 3e9 is above 2147483647 and 40000 above 32767. A true value becomes -1 as a
// number, yet a boolean sent as 1 keeps that 1.
TEST(VariantTest, ChangeTypeConvertsAsALateBindingHost)
{
    // Rows such as "1.25" need the point as decimal separator, whatever the machine's own settings
    // are.
    ScopedFormatSettings pinned(TFormatSettings{'.', ','});
    const ChangeCase cases[] = {
        {"empty to long", TVariant(), VT_I4, S_OK, TVariant::I4(0)},
        {"empty to text", TVariant(), VT_BSTR, S_OK, TVariant::Str(BSTR())},
        {"empty to bool", TVariant(), VT_BOOL, S_OK, TVariant::Bool(false)},
        {"short to long", TVariant::I2(-7), VT_I4, S_OK, TVariant::I4(-7)},
        {"double to long rounds half to even", TVariant::R8(2.5), VT_I4, S_OK, TVariant::I4(2)},
        {"double to long rounds", TVariant::R8(3.5), VT_I4, S_OK, TVariant::I4(4)},
        {"double beyond long", TVariant::R8(3e9), VT_I4, DISP_E_TYPEMISMATCH, TVariant()},
        {"long beyond short", TVariant::I4(40000), VT_I2, DISP_E_TYPEMISMATCH, TVariant()},
        {"text to long", TVariant::Str(std::string(" 42")), VT_I4, S_OK, TVariant::I4(42)},
        {"text to double", TVariant::Str(std::string("1.25")), VT_R8, S_OK, TVariant::R8(1.25)},
        {"word to double", TVariant::Str(std::string("abc")), VT_R8, DISP_E_TYPEMISMATCH,
         TVariant()},
        {"double to text, general format", TVariant::R8(1.0 / 3), VT_BSTR, S_OK,
         TVariant::Str(std::string("0.333333333333333"))},
        {"long to text", TVariant::I4(-12), VT_BSTR, S_OK, TVariant::Str(std::string("-12"))},
        {"true to text", TVariant::Bool(true), VT_BSTR, S_OK, TVariant::Str(std::string("True"))},
        {"true to long is -1", TVariant::Bool(true), VT_I4, S_OK, TVariant::I4(-1)},
        {"bool 1 stays as sent", TVariant::BoolValue(1), VT_BOOL, S_OK, TVariant::BoolValue(1)},
        {"number to bool", TVariant::I4(5), VT_BOOL, S_OK, TVariant::Bool(true)},
        {"zero to bool", TVariant::R8(0), VT_BOOL, S_OK, TVariant::Bool(false)},
        {"text false to bool", TVariant::Str(std::string("fALSE")), VT_BOOL, S_OK,
         TVariant::Bool(false)},
        {"text number to bool", TVariant::Str(std::string("-1")), VT_BOOL, S_OK,
         TVariant::Bool(true)},
        {"word to bool", TVariant::Str(std::string("yes")), VT_BOOL, DISP_E_TYPEMISMATCH,
         TVariant()},
    };
    for (const ChangeCase& c : cases) {
        TVariant out;
        EXPECT_EQ(VariantChangeType(out, c.from, c.to), c.hr) << c.what;
        if (c.hr == S_OK) {
            EXPECT_TRUE(out == c.expected) << c.what;
        }
    }
}

TEST(VariantTest, TextUsesTheProcessDecimalSeparator)
{
    // The first character is the decimal separator, the second the thousands separator; here they
    // are swapped against the table test.
    ScopedFormatSettings pinned(TFormatSettings{',', '.'});
    TVariant out;
    ASSERT_EQ(VariantChangeType(out, TVariant::R8(1.5), VT_BSTR), S_OK);
    EXPECT_EQ(FromBSTR(out.bstrVal), "1,5");
    ASSERT_EQ(VariantChangeType(out, TVariant::Str(std::string("2,25")), VT_R8), S_OK);
    EXPECT_EQ(out.dblVal, 2.25);
}

TEST(VariantTest, ReferencesAreFollowed)
{
    // The reference points at this variable, so host has to outlive ref.
    TVariant host = TVariant::R8(7.4);
    const TVariant ref = TVariant::ByRef(host);
    EXPECT_EQ(ref.vt, VT_BYREF | VT_R8);
    TVariant out;
    ASSERT_EQ(VariantChangeType(out, ref, VT_I4), S_OK);
    // 7.4 is read through the reference and then rounded like a plain double.
    EXPECT_EQ(out.lVal, 7);
    EXPECT_EQ(TVariant::ByRefVariant(host).vt, VT_BYREF | VT_VARIANT);
}

TEST(VariantTest, WideStringsAreUtf16)
{
    const std::string text = "\xC3\xA9 \xF0\x9D\x84\x9E\r\n"; // é, a clef outside the BMP
    const BSTR wide = ToBSTR(text);
    // One unit each for the accented letter, the space, the carriage return and the line feed,
    // plus two for the clef.
    EXPECT_EQ(wide.size(), 6u); // the clef takes a surrogate pair
    EXPECT_EQ(wide[0], u'\u00E9');
    EXPECT_EQ(FromBSTR(wide), text);
}

TEST(VariantTest, HResultsHaveTheirWindowsNumbersAndNames)
{
    // HRESULT is signed and these codes have the top bit set, so they are compared as unsigned
    // numbers.
    EXPECT_EQ(static_cast<uint32_t>(E_UNEXPECTED), 0x8000FFFFu);
    EXPECT_EQ(static_cast<uint32_t>(DISP_E_MEMBERNOTFOUND), 0x80020003u);
    EXPECT_EQ(static_cast<uint32_t>(DISP_E_UNKNOWNNAME), 0x80020006u);
    EXPECT_EQ(static_cast<uint32_t>(DISP_E_BADPARAMCOUNT), 0x8002000Eu);
    EXPECT_EQ(static_cast<uint32_t>(DISP_E_TYPEMISMATCH), 0x80020005u);
    EXPECT_EQ(static_cast<uint32_t>(DISP_E_EXCEPTION), 0x80020009u);
    EXPECT_EQ(HResultName(DISP_E_EXCEPTION), "DISP_E_EXCEPTION");
    // A code without a known name comes back as eight hexadecimal digits.
    EXPECT_EQ(HResultName(static_cast<HRESULT>(0x80004005u)), "0x80004005");
}

} // namespace
} // namespace tarn::test
