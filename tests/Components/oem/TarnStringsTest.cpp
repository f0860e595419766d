/*
 * Covers small text helpers for delimited keys, tagged text, file names and number output. The
 * cutters take the string by reference, return one piece and leave the remainder in it, so
 * repeated calls walk through a record. The tag helpers work as a pair, one reading an element and
 * the other returning what follows it. FormatSignificant falls back on process-wide separators
 * unless settings are passed, so tests that compare its text without passing any pin them first.
 */
#include "Components/oem/TarnStrings.h"

#include "Components/oem/FormatSettings.h"
#include "Components/oem/OemErrors.h"

#include <gtest/gtest.h>

using namespace tarn;

namespace {

TEST(NextCommaToken, MissingFieldsReadAsEmpty)
{
    std::string s = "a,,b";
    EXPECT_EQ(NextCommaToken(s), "a");
    EXPECT_EQ(NextCommaToken(s), "");
    EXPECT_EQ(NextCommaToken(s), "b");
    // The source is used up here; further calls keep returning empty text, so a short record can
    // be read without checking its length.
    EXPECT_EQ(s, "");
    EXPECT_EQ(NextCommaToken(s), "");
    EXPECT_EQ(NextCommaToken(s), "");
}

TEST(NextToken, EachDelimiter)
{
    struct Case {
        std::string (*fn)(std::string&);
        const char* source;
        const char* token;
        const char* rest;
    };
    const Case cases[] = {
        {NextEqualsToken, "A1=2,3", "A1", "2,3"},
        {NextTabToken, "x\ty\tz", "x", "y\tz"},
        {NextBarToken, "a|b", "a", "b"},
        {NextDotToken, "file.name.pdf", "file", "name.pdf"},
        {NextCommaToken, ",x", "", "x"},
        {NextCommaToken, "whole", "whole", ""},
        {NextCommaToken, "", "", ""},
        {NextCommaToken, "a,", "a", ""},
    };
    for (const auto& c : cases) {
        // Each row gets its own copy, since the call changes its argument. The cut is made at the
        // first delimiter: file.name.pdf leaves name.pdf.
        std::string s = c.source;
        EXPECT_EQ(c.fn(s), c.token) << c.source;
        EXPECT_EQ(s, c.rest) << c.source;
    }
}

TEST(CutBeforeLastComma, SplitsAtTheLastComma)
{
    std::string s = "x,y,z";
    EXPECT_EQ(CutBeforeLastComma(s), "x,y");
    EXPECT_EQ(s, "z");
    s = "xyz";
    // Without a comma the whole text is the piece and nothing remains.
    EXPECT_EQ(CutBeforeLastComma(s), "xyz");
    EXPECT_EQ(s, "");
    s = "a,";
    EXPECT_EQ(CutBeforeLastComma(s), "a");
    EXPECT_EQ(s, "");
}

TEST(CutBeforeLastDelimiter, KeepsAtMost999CharactersAfterIt)
{
    std::string s = "head|" + std::string(1200, 'q');
    EXPECT_EQ(CutBeforeLastDelimiter(s, '|'), "head");
    EXPECT_EQ(s.size(), 999u);
}

TEST(SplitDrawingKey, FileNamesMayHoldCommas)
{
    // The first equals sign separates the rest. Page and path index are the last two comma fields
    // before it, so any comma further left belongs to the file name.
    TDrawingKey k = SplitDrawingKey("C:\\a,b.pdf,2,1=0,1,96");
    EXPECT_EQ(k.FileName, "C:\\a,b.pdf");
    EXPECT_EQ(k.Page, 2);
    EXPECT_EQ(k.PathIndex, 1);
    EXPECT_EQ(k.Rest, "0,1,96");

    k = SplitDrawingKey("plan.tif=x=y");
    EXPECT_EQ(k.FileName, "plan.tif");
    EXPECT_EQ(k.Page, 0);
    EXPECT_EQ(k.PathIndex, -1);
    EXPECT_EQ(k.Rest, "x=y");

    // Fields that aren't numbers fall back to page 0 and path index -1, the same values that
    // missing fields give.
    k = SplitDrawingKey("plan.tif,p,q=");
    EXPECT_EQ(k.FileName, "plan.tif");
    EXPECT_EQ(k.Page, 0);
    EXPECT_EQ(k.PathIndex, -1);
    EXPECT_EQ(k.Rest, "");
}

TEST(TrimTrailingCRLF, OnlyAWholeCRLFIsCut)
{
    EXPECT_EQ(TrimTrailingCRLF("a\r\n"), "a");
    EXPECT_EQ(TrimTrailingCRLF("a\n"), "a\n");
    EXPECT_EQ(TrimTrailingCRLF("a\r"), "a\r");
    EXPECT_EQ(TrimTrailingCRLF("\r\n"), "");
    EXPECT_EQ(TrimTrailingCRLF(""), "");
}

TEST(PageFileName, InsertsThePageBeforeTheLastExtension)
{
    // A dot in the folder, as in dir.v2, must not be taken for the start of an extension; without
    // an extension the page goes at the end.
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\Plans\\Level 1.pdf", "C:\\Plans\\Level 1 - Page 3.pdf"},
        {"site.plan.tif", "site.plan - Page 3.tif"},
        {"/home/est/plans/A1", "/home/est/plans/A1 - Page 3"},
        {"C:\\dir.v2\\noext", "C:\\dir.v2\\noext - Page 3"},
        {"D:x.pdf", "D:x - Page 3.pdf"},
    };
    for (auto [in, out] : cases)
        EXPECT_EQ(PageFileName(in, 3), out) << in;
}

TEST(TagText, ContentBetweenFirstOpeningAndClosingTag)
{
    EXPECT_EQ(GetTagText("Name", "<Name>abc</Name>"), "abc");
    EXPECT_EQ(GetTagText("Name", "x<Name></Name>y"), "");
    EXPECT_EQ(GetTagText("Name", "abc</Name>"), "");
    EXPECT_EQ(GetTagText("Name", "<Name>abc"), "");
    EXPECT_EQ(GetTagText("Name", "</Name><Name>"), "");
    EXPECT_EQ(AfterTag("File", "<File>a</File><File>b</File>"), "<File>b</File>");
    EXPECT_EQ(AfterTag("File", "<File>a"), "");
}

TEST(TagText, WalksARepeatedList)
{
    std::string data = "<Files><File>a.exe</File><File>b.dll</File></Files>";
    std::vector<std::string> names;
    std::string rest = GetTagText("Files", data);
    // In the step, rest must move on before item is read again. An empty item ends the loop, so an
    // element without text would stop the walk as well.
    for (std::string item = GetTagText("File", rest); !item.empty();
         rest = AfterTag("File", rest), item = GetTagText("File", rest))
        names.push_back(item);
    EXPECT_EQ(names, (std::vector<std::string>{"a.exe", "b.dll"}));
}

TEST(FindAnsiText, ZeroForEmptyOrLongerOrAbsent)
{
    // Positions count from 1, which leaves 0 free for not found.
    EXPECT_EQ(FindAnsiText("b", "abc"), 2);
    EXPECT_EQ(FindAnsiText("", "abc"), 0);
    EXPECT_EQ(FindAnsiText("b", ""), 0);
    EXPECT_EQ(FindAnsiText("abcd", "abc"), 0);
    EXPECT_EQ(FindAnsiText("x", "abc"), 0);
}

TEST(FormatSignificant, DigitsAndTies)
{
    ScopedFormatSettings pin({'.', ','});
    // Leading zeros don't count as significant: 0.000123456 at two digits gives 0.00012. Integer
    // digits beyond the count become zeros, so 12345 gives 12000.
    const std::tuple<double, int, const char*> cases[] = {
        {123.456, 4, "123.5"},
        {0.25, 4, "0.2500"},
        {-1, 4, "-1.000"},
        {12345, 2, "12000"},
        {0, 3, "0.00"},
        {-0.0, 3, "0.00"},
        {0.000123456, 2, "0.00012"},
        // Ties go to the even neighbour in both branches.
        {0.125, 2, "0.12"},
        {0.375, 2, "0.38"},
        {2.5, 1, "2"},
        {3.5, 1, "4"},
        {12500, 2, "12000"},
        {13500, 2, "14000"},
        {-12500, 2, "-12000"},
    };
    for (auto [v, d, text] : cases)
        EXPECT_EQ(FormatSignificant(v, d), text) << v << " " << d;
}

TEST(FormatSignificant, FewerThanOneDigitFailsInEveryBuild)
{
    // The failure has to be an exception; the standard assert macro would disappear under NDEBUG.
    EXPECT_THROW(FormatSignificant(1.5, 0), EAssertionFailed);
    EXPECT_THROW(FormatSignificant(1.5, -3), EAssertionFailed);
}

TEST(FormatSignificant, UsesTheProcessWideSeparator)
{
    ScopedFormatSettings pin({',', '.'});
    EXPECT_EQ(FormatSignificant(123.456, 4), "123,5");
}

TEST(FormatSignificant, GivenSettingsOverrideTheProcessWideOnes)
{
    ScopedFormatSettings pin({',', '.'});
    EXPECT_EQ(FormatSignificant(-1, 4, TFormatSettings::Invariant()), "-1.000");
    EXPECT_EQ(FormatSignificant(0.5, 2, TFormatSettings{';', ' '}), "0;50");
}

TEST(Utf16, LengthCountsCodeUnits)
{
    EXPECT_EQ(Utf16Length("abc"), 3u);
    EXPECT_EQ(Utf16Length("\xC3\xA9"), 1u);         // é
    EXPECT_EQ(Utf16Length("\xF0\x9F\x93\x90"), 2u); // a character beyond the basic plane
    // The second character needs two code units and only one is left after the a, so it is dropped
    // whole rather than split. The literal is broken in two because the b would otherwise be read
    // as part of the hex escape.
    EXPECT_EQ(Utf16Left("a\xF0\x9F\x93\x90"
                        "b",
                        2),
              "a");
    EXPECT_EQ(Utf16Left("a\xC3\xA9"
                        "b",
                        2),
              "a\xC3\xA9");
}

} // namespace
