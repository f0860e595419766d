/*
 * Checks the plain text functions behind the takeoff cells, without a form. They sort a cell's
 * text into new, foreign or takeoff, cut the drawing data out from behind its marker, limit its
 * length, and write the display texts and the project header. Most tests build their input from
 * the same marker and two data lines, varying the line ends, the source field or the number of
 * commas.
 */
#include "control/TakeoffTexts.h"

#include <gtest/gtest.h>

#include <string>

namespace tarn {
namespace {

// Holds no line end, so each test chooses CR LF, a lone LF or none.
const std::string kMarker = "//Drawing Data//";
// The source, here OS, is the fifth value after the "=".
const std::string kLine1 = "1,=Job,Loc,JS,3,OS,x";
// Has two commas after its first "=", far fewer than an unknown source needs; with source OS that
// is enough.
const std::string kLine2 = "2,=B4=1,2,3";

std::string Commas(int n)
{
    return std::string(static_cast<size_t>(n), ',');
}

TEST(TakeoffTexts, CellTextCases)
{
    struct Case {
        const char* name;
        std::string text;
        TCellTextKind kind;
    };
    // Without the marker a text is a new cell. With it, the first two lines that are not blank
    // must start with "1," and "2,". Source OS then makes a takeoff cell and XL a foreign one,
    // whatever the commas; another source needs 25 commas after the first "=" of the cell line,
    // wherever they stand. The row with 4 commas before the "=" and 22 after it has 26 in all and
    // is still foreign.
    const Case cases[] = {
        {"empty text", "", TCellTextKind::NewCell},
        {"plain text", "12.5", TCellTextKind::NewCell},
        {"single line", kMarker + "\r\n" + kLine1 + "\r\n", TCellTextKind::Foreign},
        {"second line 3,", kMarker + "\r\n" + kLine1 + "\r\n3,=x\r\n", TCellTextKind::Foreign},
        {"first line 2,", kMarker + "\r\n" + kLine2 + "\r\n" + kLine2 + "\r\n",
         TCellTextKind::Foreign},
        {"OS with CR LF", kMarker + "\r\n" + kLine1 + "\r\n" + kLine2 + "\r\n",
         TCellTextKind::Takeoff},
        {"OS with lone LF", kMarker + "\n" + kLine1 + "\n" + kLine2 + "\n", TCellTextKind::Takeoff},
        {"text before the marker", "note " + kMarker + "\r\n" + kLine1 + "\r\n" + kLine2,
         TCellTextKind::Takeoff},
        {"XL with 30 commas", kMarker + "\r\n1,=a,b,c,d,XL\r\n2,=B4=" + Commas(30) + "\r\n",
         TCellTextKind::Foreign},
        {"other source, 25 commas at the ends",
         kMarker + "\r\n1,=a,b,c,d,ZZ\r\n2,=B4=" + Commas(1) + "x" + Commas(23) + "y" + Commas(1),
         TCellTextKind::Takeoff},
        {"other source, 25 commas first", kMarker + "\r\n1,=a,b,c,d,ZZ\r\n2,=" + Commas(25) + "z",
         TCellTextKind::Takeoff},
        {"other source, 24 commas", kMarker + "\r\n1,=a,b,c,d,ZZ\r\n2,=B4=" + Commas(24),
         TCellTextKind::Foreign},
        {"commas before the first = do not count",
         kMarker + "\r\n1,=a,b,c,d,\r\n2,,,,=" + Commas(22) + "\r\n", TCellTextKind::Foreign},
        {"blank and whitespace lines between",
         kMarker + "\r\n\r\n  \t\r\n" + kLine1 + "\r\n \r\n\r\n" + kLine2 + "\r\n",
         TCellTextKind::Takeoff},
    };
    for (const Case& c : cases) {
        const TCellTextTest test = TestCellText(c.text);
        EXPECT_EQ(test.Kind, c.kind) << c.name;
        if (c.kind == TCellTextKind::Takeoff) {
            // CellLine must be the second data line even where blank lines come before it.
            EXPECT_TRUE(test.CellLine.starts_with("2,")) << c.name;
        }
    }
}

TEST(TakeoffTexts, LoneLineFeedAfterTheOpeningLineKeepsTheFirstCharacter)
{
    // A host that turns CR LF into LF must not lose the "1" of the first drawing data line.
    const std::string crlf = kMarker + "\r\n" + kLine1 + "\r\n" + kLine2 + "\r\n";
    const std::string lf = kMarker + "\n" + kLine1 + "\n" + kLine2 + "\n";
    // The body is rewritten with CR LF, so texts with either line end give equal results.
    EXPECT_EQ(DrawingDataBody(lf), DrawingDataBody(crlf));
    EXPECT_EQ(DrawingDataBody(crlf), kLine1 + "\r\n" + kLine2 + "\r\n");
    EXPECT_EQ(TestCellText(lf).Kind, TCellTextKind::Takeoff);
}

TEST(TakeoffTexts, BodyDropsBlankLinesAndEndsEveryLineWithCrLf)
{
    EXPECT_EQ(DrawingDataBody("no marker"), "");
    // A lone CR ends a line just as LF does, a line of a space and a control character counts as
    // blank, and the last line gets the CR LF it lacks.
    EXPECT_EQ(DrawingDataBody(kMarker), "");
    EXPECT_EQ(DrawingDataBody(kMarker + "\r\n\r\n0,=a\r1,=b\n \x01\r\n2,=c"),
              "0,=a\r\n1,=b\r\n2,=c\r\n");
    // Positions are found in the text as written, so characters of several bytes stay whole.
    EXPECT_EQ(DrawingDataBody("Zürich " + kMarker + "\r\n1,=Straße\r\n"), "1,=Straße\r\n");
    // The start lies behind the marker's line end: 2 + 16 + 2 = 20.
    EXPECT_EQ(DrawingDataStart("ab" + kMarker + "\r\nX"), 2 + kMarker.size() + 2);
    EXPECT_EQ(DrawingDataStart("ab"), std::string::npos);
}

TEST(TakeoffTexts, LengthLimitCountsUtf16Units)
{
    // "é" is two bytes and one unit, "𝄞" four bytes and two units.
    const std::string body = kMarker + "\r\n1,=é𝄞";
    // 16 for the marker, 2 for CR LF, 3 for "1,=", 1 and 2 for the two characters: 24 units, so
    // 32736 fillers reach the limit. In bytes the same text is 32763 long and would be refused.
    const size_t units = kMarker.size() + 2 + 3 + 1 + 2;
    const std::string atLimit = body + std::string(32760 - units, 'x');
    EXPECT_NO_THROW(CheckTakeoffTextLength(atLimit));
    // A try block instead of EXPECT_THROW, because the message is checked too.
    try {
        CheckTakeoffTextLength(atLimit + "é");
        FAIL() << "no exception";
    } catch (const eDwgTooLargeException& e) {
        EXPECT_EQ(e.Message(), "Drawing data is larger than allowed. Try breaking the "
                               "measurement into several parts");
    }
    // 65520 bytes, 32760 units.
    std::string clefs;
    for (int i = 0; i < 16380; ++i)
        clefs += "𝄞";
    EXPECT_NO_THROW(CheckTakeoffTextLength(clefs));
    EXPECT_THROW(CheckTakeoffTextLength(clefs + "x"), eDwgTooLargeException);
}

TEST(TakeoffTexts, KindAndDualTexts)
{
    // Actions 2 to 5 have a text of their own; 0, 1, 6 and the -1 below give "None".
    const char* expected[] = {"None", "None", "Count", "Cont. Ln.", "Sec. Ln.", "Area", "None"};
    for (int action = 0; action <= 6; ++action)
        EXPECT_EQ(CellTypeText(action), expected[action]) << action;
    EXPECT_EQ(CellTypeText(-1), "None");
    // With dual scale on, the dash is written even when the second text is empty; with it off, the
    // second text is ignored.
    EXPECT_EQ(DualText("1/8\"", true, ""), "1/8\"-");
    EXPECT_EQ(DualText("1/8\"", false, "1/4\""), "1/8\"");
}

TEST(TakeoffTexts, ProjectHeaderIsWrittenByteExact)
{
    TProjectHeaderValues v;
    v.Job = "Job 12";
    v.Location = "Level 1";
    v.Measurement = "JS";
    v.CreatedWithVersion = "9.1.6.0";
    v.UpdatedWithVersion = "9.2.0.0";
    v.LastDrawing = 2;
    v.LastManagerTab = 1;
    v.DualScale = true;
    v.ProjectUnits = 2;
    v.DrawingCount = 3;
    v.CADColor = false;
    v.CADWhiteBackground = true;
    v.CADThickLines = true;
    v.LengthRounding = 4;
    v.RoundUp = true;
    // The other two dual scale flags are true, so a mix-up with either would show in the
    // DefaultUseDualScale line.
    v.UseDualScale = false;
    v.DualScaleDefault = true;
    // The lines up to DefaultDualScale are the same in both calls; what follows depends on the
    // captions.
    const std::string common = "//Drawing Data//\r\nSource=OS\r\nJob=Job 12\r\nLocation=Level 1\r\n"
                               "Measurement=JS\r\nVersion=3\r\nCreated With Version=9.1.6.0\r\n"
                               "Updated With Version=9.2.0.0\r\nLastDrawing=2\r\n"
                               "Last Manager Tab=1\r\nDualScale=1\r\nProjectUnits=2\r\n"
                               "DrawingCount=3\r\nDefaultCADColor=0\r\nCADWhiteBackground=1\r\n"
                               "DefaultCADThickLines=1\r\nDefaultLengthRounding=4\r\n"
                               "DefaultRound Up=1\r\nDefaultUseDualScale=0\r\n"
                               "DefaultDualScale=1\r\n";
    // With all three captions empty no caption lines are written, and the flag goes out as 1
    // although it is false here.
    v.ShowPrintTitleDialog = false;
    EXPECT_EQ(MakeProjectHeader(v), common + "ShowPrintTitleDialog=1\r\n");

    // One caption that is set brings in all three caption lines, the empty ones included, and the
    // flag is written as it stands, 0.
    v.PrintCaption2 = "Location:";
    EXPECT_EQ(MakeProjectHeader(v), common + "PrintCaption1=\r\nPrintCaption2=Location:\r\n"
                                             "PrintCaption3=\r\nShowPrintTitleDialog=0\r\n");
}

} // namespace
} // namespace tarn
