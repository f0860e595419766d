// The script's texts: statements split into tokens with C escapes, literals typed as a
// late-binding host types them, and values printed back the way the transcript shows them.

#include "tools/host/HostValues.h"

#include <gtest/gtest.h>

#include <limits>

namespace tarn {
namespace {

TEST(HostValuesTest, StatementsSplitIntoWordsAndEscapedTexts)
{
    struct Case {
        const char* line;
        // The flag is the expected Quoted value. It has to survive splitting because LiteralValue
        // types 16 as a number when bare and as a text when quoted.
        std::vector<std::pair<std::string, bool>> tokens;
    };
    // Blanks and tabs around tokens are dropped, an empty quoted text still counts as a token, and
    // a closing quote ends its token even when a word follows directly. The expected text that
    // starts with a NUL is given its length of 4, since otherwise it would end at that byte.
    const Case cases[] = {
        {"call digitize_Area 0", {{"call", false}, {"digitize_Area", false}, {"0", false}}},
        {"  set\tSRC  \"Sheet1!$B$2\"  ", {{"set", false}, {"SRC", false}, {"Sheet1!$B$2", true}}},
        {"set X \"a\\r\\nb\\t\\\"q\\\"\\\\\"",
         {{"set", false}, {"X", false}, {"a\r\nb\t\"q\"\\", true}}},
        {"set X \"\\x00\\x7f\\xC3\\xA9\"",
         {{"set", false}, {"X", false}, {std::string("\0\x7F\xC3\xA9", 4), true}}},
        {"set X \"\"", {{"set", false}, {"X", false}, {"", true}}},
        {"set X \"two words\"next",
         {{"set", false}, {"X", false}, {"two words", true}, {"next", false}}},
    };
    for (const Case& c : cases) {
        const std::vector<THostToken> tokens = SplitStatement(c.line);
        // Stops on a wrong count, as the loop below indexes both lists by the same i.
        ASSERT_EQ(c.tokens.size(), tokens.size()) << c.line;
        for (size_t i = 0; i < tokens.size(); ++i) {
            EXPECT_EQ(c.tokens[i].first, tokens[i].Text) << c.line;
            EXPECT_EQ(c.tokens[i].second, tokens[i].Quoted) << c.line;
        }
    }
    // In turn: a quote never closed, an unknown escape, one hex digit where two are needed, and a
    // line ending on the backslash.
    for (const char* bad : {"set X \"open", "set X \"\\q\"", "set X \"\\x4\"", "set X \"\\"})
        EXPECT_THROW(SplitStatement(bad), EHostScriptError) << bad;
}

TEST(HostValuesTest, LiteralsTakeTheTypeTheirTextShows)
{
    EXPECT_EQ(TVariant::I4(16), LiteralValue({"16", false}));
    // Written as a subtraction because 2147483648 alone does not fit an int. One past the int
    // maximum, in the next case, becomes a double instead of wrapping.
    EXPECT_EQ(TVariant::I4(-2147483647 - 1), LiteralValue({"-2147483648", false}));
    EXPECT_EQ(TVariant::R8(2147483648.0), LiteralValue({"2147483648", false}));
    EXPECT_EQ(TVariant::R8(96.5), LiteralValue({"96.5", false}));
    EXPECT_EQ(TVariant::R8(1e-3), LiteralValue({"1e-3", false}));
    EXPECT_EQ(TVariant::Bool(true), LiteralValue({"true", false}));
    EXPECT_EQ(TVariant::Bool(false), LiteralValue({"false", false}));
    EXPECT_EQ(TVariant::Str("16"), LiteralValue({"16", true}));
    // Bare words, capitalised True, decimal commas, hex, nan and numbers too large for a double
    // are refused, not passed on as texts.
    for (const char* bad : {"Sheet1", "True", "1,5", "0x10", "1.2.3", "nan", "1e999"})
        EXPECT_THROW(LiteralValue({bad, false}), EHostScriptError) << bad;
}

TEST(HostValuesTest, ValuesPrintQuotedEscapedAndInTheGeneralFormat)
{
    // Control bytes and 0x7F print as two uppercase hex digits, while the UTF-8 bytes C3 A9 stay
    // as they are.
    EXPECT_EQ("\"//Drawing Data//\\r\\n1,\\\"a\\\"\\\\b\\t\\x01\\x7F\xC3\xA9\"",
              FormatValue(TVariant::Str("//Drawing Data//\r\n1,\"a\"\\b\t\x01\x7F\xC3\xA9")));
    EXPECT_EQ("300", FormatValue(TVariant::R8(300)));
    EXPECT_EQ("0.1", FormatValue(TVariant::R8(0.1)));
    // Fifteen significant digits: three before the point and twelve after it.
    EXPECT_EQ("333.333333333333", FormatValue(TVariant::R8(1000.0 / 3)));
    EXPECT_EQ("1.79769313486232E308",
              FormatValue(TVariant::R8(std::numeric_limits<double>::max())));
    EXPECT_EQ("-7", FormatValue(TVariant::I4(-7)));
    EXPECT_EQ("true", FormatValue(TVariant::BoolValue(1)));
    EXPECT_EQ("false", FormatValue(TVariant::Bool(false)));
    EXPECT_EQ("empty", FormatValue(TVariant()));
    TVariant target = TVariant::R8(2.5);
    EXPECT_EQ("2.5", FormatValue(TVariant::ByRefVariant(target)));

    // A printed text reads back as the same text.
    const std::string text = "a\r\n\"b\"\\\x02";
    EXPECT_EQ(text, SplitStatement(QuoteText(text)).at(0).Text);
}

} // namespace
} // namespace tarn
