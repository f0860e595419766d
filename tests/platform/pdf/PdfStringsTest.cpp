/*
 * Checks the decoding of PDF string tokens, literal and hexadecimal, into bytes, and of content
 * strings into UTF-8.
 */
#include "platform/pdf/PdfStrings.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

// An octal escape takes at most three digits: "\0537" is "\053", a plus sign, followed by the
// digit 7.
TEST(PdfStringsTest, LiteralStringEscapes)
{
    const struct {
        const char* Token;
        std::string Expected;
    } cases[] = {
        {"(abc)", "abc"},
        {"(a\\(b\\)c)", "a(b)c"},
        {"(a(b)c)", "a(b)c"},
        {"(\\n\\r\\t\\b\\f\\\\)", "\n\r\t\b\f\\"},
        {"(\\101\\7\\0537)", std::string("A\x07+7")},
        {"(line\\\ncontinued)", "linecontinued"},
        {"(a\r\nb)", "a\nb"},
        {"(\\q)", "q"},
        {"(unterminated", "unterminated"},
        {"()", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodePdfStringToken(c.Token), c.Expected) << c.Token;
}

TEST(PdfStringsTest, HexStringsIgnoreSpaceAndPadOddDigits)
{
    EXPECT_EQ(DecodePdfStringToken("<48 65 6c6C6f>"), "Hello");
    // The missing last digit counts as 0, so 414 reads as 41 40.
    EXPECT_EQ(DecodePdfStringToken("<414>"), "A@");
    EXPECT_EQ(DecodePdfStringToken("<>"), "");
}

TEST(PdfStringsTest, ContentTextConversion)
{
    // UTF-16 only for hexadecimal strings of more than two bytes with the byte-order mark.
    EXPECT_EQ(PdfContentStringToUtf8("<FEFF00410042>"), "AB");
    // A surrogate pair has to become one four-byte character.
    EXPECT_EQ(PdfContentStringToUtf8("<FEFFD83DDE00>"), "\xF0\x9F\x98\x80");
    EXPECT_EQ(PdfContentStringToUtf8("<FEFF>"), "\xC3\xBE\xC3\xBF");
    // The expected length is explicit because the text contains a NUL.
    EXPECT_EQ(PdfContentStringToUtf8("(\\376\\377\\000A)"), std::string("\xC3\xBE\xC3\xBF\0A", 6));
    // Code page 1252 for 8-bit text.
    EXPECT_EQ(PdfContentStringToUtf8("(\\200 \\351)"), "\xE2\x82\xAC \xC3\xA9");
}

} // namespace
} // namespace tarn
