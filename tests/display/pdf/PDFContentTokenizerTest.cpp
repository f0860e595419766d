/*
 * Pins down how content stream text is cut into tokens, how paintable items are counted ahead of
 * parsing and how number tokens become doubles. The table-driven tests feed short literal streams
 * and compare the result with the expected tokens, counts or values, printing the input on a
 * mismatch. Tokens are pulled one at a time from a tokenizer that keeps its own read position, so
 * the tests on it depend on calling it in sequence. The counting and number functions take plain
 * text and need no tokenizer.
 */
#include "display/pdf/PDFContentTokenizer.h"

#include <gtest/gtest.h>

#include <charconv>
#include <random>
#include <string>
#include <vector>

namespace tarn {
namespace {

// Drains the tokenizer into owned strings. An empty view is the end mark, so this loop relies on
// real tokens having at least one character.
std::vector<std::string> Tokens(std::string_view content)
{
    TPDFContentTokenizer t(content);
    std::vector<std::string> out;
    for (std::string_view tok = t.Next(); !tok.empty(); tok = t.Next())
        out.emplace_back(tok);
    return out;
}

// Nested parentheses and dictionaries come back as one token, and an escaped ")" does not close a
// string. A dictionary ends at its matching ">>", so the surplus pair in the "/OC" case sticks to
// the operator as ">>BDC". Inside a plain word ")", ">", "{" and "}" split nothing, and an
// unclosed string runs to the end of the content.
TEST(PDFContentTokenizerTest, TokenKinds)
{
    const struct {
        const char* Content;
        std::vector<std::string> Expected;
    } cases[] = {
        {"10 20 m", {"10", "20", "m"}},
        {"  \t\r\n\f", {}},
        {"/F1/F2 12 Tf", {"/F1", "/F2", "12", "Tf"}},
        {"(a (nested) \\) string)Tj", {"(a (nested) \\) string)", "Tj"}},
        {"<48656C>Tj", {"<48656C>", "Tj"}},
        {"/OC <</MCID 3 /Sub <</A 1>> >>BDC", {"/OC", "<</MCID 3 /Sub <</A 1>>", ">>BDC"}},
        {"[(A)-250(B)]TJ", {"[", "(A)", "-250", "(B)", "]", "TJ"}},
        {"(x)'", {"(x)", "'"}},
        {"1 2 (x)\"", {"1", "2", "(x)", "\""}},
        {"a)b>c{d}", {"a)b>c{d}"}},
        {"S", {"S"}},
        {"(unterminated", {"(unterminated"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Tokens(c.Content), c.Expected) << c.Content;
}

// A lone "\r" ends a comment just as "\n" does, while "%" inside a string is ordinary text. A
// comment that runs into the end of the content yields no token.
TEST(PDFContentTokenizerTest, CommentsAreSkippedToTheEndOfTheLine)
{
    const struct {
        const char* Content;
        std::vector<std::string> Expected;
    } cases[] = {
        {"% whole line\n1 w", {"1", "w"}},
        {"1 w% trailing\r0 J", {"1", "w", "0", "J"}},
        {"%a\n%b\r\n%c", {}},
        {"(100%)Tj", {"(100%)", "Tj"}},
        {"S %no end of line", {"S"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Tokens(c.Content), c.Expected) << c.Content;
}

// After "ab" two characters are consumed and the position is 3; after "cd" it is 6, one past the
// five characters of content.
TEST(PDFContentTokenizerTest, PositionCountsFromOne)
{
    TPDFContentTokenizer t("ab cd");
    t.Next();
    EXPECT_EQ(t.Position(), 3u);
    t.Next();
    EXPECT_EQ(t.Position(), 6u);
    EXPECT_TRUE(t.Next().empty());
}

// The interpreter sizes its entity arrays by this count: painting operators and strings,
// nothing else that looks like them.
TEST(PDFContentTokenizerTest, EntityTokensAreCountedWithoutTokenizing)
{
    // In "[(A) -20 <0102> 5 (B)] TJ" the three strings count and the operator adds nothing. "f*"
    // counts once, and names such as "/S1" must not be taken for the operator they begin with.
    const struct {
        const char* Content;
        size_t Count;
    } cases[] = {
        {"", 0},
        {"0 0 m 1 1 l S", 1},
        {"0 0 10 10 re f*", 1},
        {"S\ns\rf\tF B b B* b* f*", 9},
        {"BT /F1 12 Tf (AB) Tj ET", 1},
        {"[(A) -20 <0102> 5 (B)] TJ", 3},
        {"/OC << /MCID 0 >> BDC EMC", 0},
        {"q /Sh sh /S1 gs /Fm0 Do Q", 0},
        {"1 0 0 RG 0 g 0 0 1 1 re W n", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PDFCountEntityTokens(c.Content), c.Count) << c.Content;
}

// The reader takes the longest sensible start of a token and never reports failure: "12abc" gives
// 12, "1.5.5" gives 1.5, and text without digits gives 0. Repeated minus signs act as one, so
// "--2" is -2.
TEST(PDFContentTokenizerTest, NumberReader)
{
    const struct {
        const char* Token;
        double Value;
    } cases[] = {
        {"12", 12}, {"-3.5", -3.5}, {".25", 0.25}, {"4.", 4},     {"--2", -2},
        {"+7", 7},  {"12abc", 12},  {"/Name", 0},  {"", 0},       {"-", 0},
        {"  8", 8}, {"1.5.5", 1.5}, {"0.1", 0.1},  {"-.5", -0.5},
        {".", 0},   {"-.", 0},      {"100.00000000000000000", 100},
        {"0.00000000000000000000000000000025", 2.5e-31},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(PDFStrToFloat(c.Token), c.Value) << c.Token;
}

// Coordinates become stored takeoff points, so every number must read as the very double a
// correctly rounded conversion gives, whatever its count of digits.
TEST(PDFContentTokenizerTest, NumbersReadAsTheCorrectlyRoundedDouble)
{
    // The fixed seed makes the sequence repeatable, so a mismatch can be reproduced.
    std::mt19937 rng(17);
    std::uniform_int_distribution<int> digitCount(1, 20), digit(0, 9);
    int mismatches = 0;
    for (int n = 0; n < 20000; ++n) {
        const int count = digitCount(rng);
        std::string text;
        for (int i = 0; i < count; ++i)
            text += static_cast<char>('0' + digit(rng));
        // A point equal to count means that no decimal point goes in. The padding steps below rely
        // on this to tell integers from fractions.
        const int point = std::uniform_int_distribution<int>(0, count)(rng);
        if (point < count)
            text.insert(text.begin() + point, '.');
        // Some writers pad every number with zeros to a fixed count of places.
        if (n % 3 == 0)
            text += (point < count ? "" : ".") + std::string(digitCount(rng), '0');
        // Small values: many zeros before the first significant digit.
        if (n % 3 == 1 && point == count)
            text = "0." + std::string(digitCount(rng), '0') + text;
        double expected = 0;
        std::from_chars(text.data(), text.data() + text.size(), expected);
        // The comparison is exact, without the tolerance of EXPECT_DOUBLE_EQ. The two checks are
        // joined by "||", so a text adds at most one even if both signs read wrong.
        mismatches += PDFStrToFloat(text) != expected || PDFStrToFloat("-" + text) != -expected;
    }
    EXPECT_EQ(mismatches, 0);
}

} // namespace
} // namespace tarn
