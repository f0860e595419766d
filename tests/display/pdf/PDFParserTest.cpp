/*
 * Checks what the page parser stores for a content stream: paths, text, images, colours, line
 * widths and errors. The helpers build a small PDF in memory, load it into a library object, parse
 * its first page and copy the stored entities out, so the tests can look at them after the library
 * is gone. Expected coordinates are in bitmap pixels with y growing downwards, which is why
 * user-space heights are subtracted from the page height. Many tests paint a small shape after the
 * operator in question, because graphics state can be seen here through the entities it ends up
 * in.
 */
#include "display/pdf/PDFParser.h"
#include "display/pdf/TarnPDFLibrary.h"
#include "tests/display/pdf/PdfParseTestDoc.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

using test::TOcTestDoc;

// Parses one page whose content lies outside any group (layer 1) and returns its entities
// in emission order.
struct TParseResult {
    std::vector<TTarnPDFEntity> Entities;
    // Holds the parser's last error text; a test that parses a sound inline image expects it to be
    // empty.
    std::string Error;
};

// Loads, parses and copies, in that order, since the stored page belongs to the local library. The
// checks are EXPECT because the ASSERT macros cannot be used in a function that returns a value.
// If no page was stored, the result has no entities and the size checks in the tests fail.
TParseResult Parse(const TOcTestDoc& doc, double dpi)
{
    TTarnPDFLibrary lib;
    EXPECT_EQ(lib.LoadFromString(test::MakeOcTestPdf(doc), ""), 1);
    int id = lib.SelectedDocument();
    EXPECT_EQ(test::ParseTestPage(lib, id, 1, dpi), 1);
    TParseResult result;
    result.Error = lib.PageParser()->FLastRenderError;
    if (const TParsedPage* page = test::StoredTestPage(lib, id, 1))
        for (int n = 0; n < page->EntityCount(); ++n) {
            // Entities are stored per layer, so walking the layers would lose the order of
            // painting. ByNumber leads from the running entity number to the layer and the index
            // within it.
            const TEntityLocation& at = page->ByNumber[n];
            result.Entities.push_back(page->Layers[at.Layer][at.Index]);
        }
    return result;
}

// At the default 72 dpi one point is one pixel, which keeps expected values equal to user units on
// the 612 x 792 page. Extra objects are numbered from 3, so a resource string refers to the first
// one as "3 0 R".
TParseResult ParseContent(const std::string& content, double dpi = 72,
                          const std::string& pageEntries = "/MediaBox [0 0 612 792]",
                          const std::string& resources = "",
                          const std::vector<std::string>& extraObjects = {})
{
    TOcTestDoc doc;
    doc.Contents = {content};
    doc.PageEntries = pageEntries;
    doc.Resources = resources;
    doc.ExtraObjects = extraObjects;
    return Parse(doc, dpi);
}

// Compares with a small tolerance, as the coordinates have gone through matrix arithmetic; the
// point type must match exactly.
void ExpectPoint(const TTarnEntityPoint& p, double x, double y, TTarnEntityPointType type)
{
    EXPECT_NEAR(p.Point.X, x, 1e-9);
    EXPECT_NEAR(p.Point.Y, y, 1e-9);
    EXPECT_EQ(p.PointType, type);
}

// The closing operators "s", "b" and "b*" give a polygon and the others a polyline, while a star
// on the painting operator selects the alternate fill. "W* f" shows that the star of a clip
// operator does not affect the fill. The rectangle runs from (10, 20) to (40, 60), so its y values
// become 792 - 20 = 772 and 792 - 60 = 732.
TEST(PDFParserTest, RectangleWithEveryPaintingOperator)
{
    const struct {
        const char* Op;
        bool Emits;
        TTarnPDFEntityType Kind;
        TPDFFillMode Fill;
    } cases[] = {
        {"S", true, pde_PolyLine, pfUnknown},    {"s", true, pde_Polygon, pfUnknown},
        {"f", true, pde_PolyLine, pfWinding},    {"F", true, pde_PolyLine, pfWinding},
        {"f*", true, pde_PolyLine, pfAlternate}, {"B", true, pde_PolyLine, pfWinding},
        {"B*", true, pde_PolyLine, pfAlternate}, {"b", true, pde_Polygon, pfWinding},
        {"b*", true, pde_Polygon, pfAlternate},  {"n", false, pde_Unknown, pfUnknown},
        {"W n", false, pde_Unknown, pfUnknown},  {"W* f", true, pde_PolyLine, pfWinding},
    };
    for (const auto& c : cases) {
        TParseResult r = ParseContent(std::string("10 20 30 40 re ") + c.Op);
        ASSERT_EQ(r.Entities.size(), c.Emits ? 1u : 0u) << c.Op;
        if (!c.Emits)
            continue;
        const TTarnPDFEntity& e = r.Entities[0];
        EXPECT_EQ(e.FEntityType, c.Kind) << c.Op;
        EXPECT_EQ(e.FFillMode, c.Fill) << c.Op;
        // "re" records a move and four lines, the last one back to the start. The closing
        // operators must not add a sixth point to it.
        ASSERT_EQ(e.fPath.size(), 5u) << c.Op;
        // At 72 dpi a point is a pixel; y grows downwards from the top of the 792 pt page.
        ExpectPoint(e.fPath[0], 10, 772, ept_Move);
        ExpectPoint(e.fPath[1], 40, 772, ept_Line);
        ExpectPoint(e.fPath[2], 40, 732, ept_Line);
        ExpectPoint(e.fPath[3], 10, 732, ept_Line);
        ExpectPoint(e.fPath[4], 10, 772, ept_Line);
        EXPECT_EQ(e.FSelectedPoint, -1);
        EXPECT_EQ(e.FLayer, 1);
        EXPECT_TRUE(e.FText.empty());
        EXPECT_EQ(e.FTextSize, 0);
    }
}

// Curves are kept as their three control points instead of being broken into lines. The resolution
// of 144 dpi doubles each user unit, so x = 10 becomes 20 and y = 10 becomes 1584 - 20.
TEST(PDFParserTest, PathOperatorsRecordPointsAndCurvesUnflattened)
{
    TParseResult r =
        ParseContent("0 0 m 10 0 l 10 10 20 10 20 0 c 30 10 30 0 v 40 10 40 0 y S", 144);
    ASSERT_EQ(r.Entities.size(), 1u);
    const auto& p = r.Entities[0].fPath;
    ASSERT_EQ(p.size(), 11u);
    const double h = 1584; // 792 pt at 144 dpi
    ExpectPoint(p[0], 0, h, ept_Move);
    ExpectPoint(p[1], 20, h, ept_Line);
    ExpectPoint(p[2], 20, h - 20, ept_Curve2);
    ExpectPoint(p[3], 40, h - 20, ept_Curve3);
    ExpectPoint(p[4], 40, h, ept_Curve4);
    ExpectPoint(p[5], 40, h, ept_Curve2); // "v": the current point is the first control
    ExpectPoint(p[6], 60, h - 20, ept_Curve3);
    ExpectPoint(p[7], 60, h, ept_Curve4);
    ExpectPoint(p[8], 80, h - 20, ept_Curve2);
    ExpectPoint(p[9], 80, h, ept_Curve3); // "y": the end point is the second control
    ExpectPoint(p[10], 80, h, ept_Curve4);
}

// Both ends map to (10, 782), but the second is stored as (9.98, 781.98), so a dot drawn as a line
// does not collapse into a single place.
TEST(PDFParserTest, ZeroLengthLineKeepsItsTwoPointsApart)
{
    TParseResult r = ParseContent("2 w 10 10 m 10 10 l S");
    ASSERT_EQ(r.Entities.size(), 1u);
    const auto& p = r.Entities[0].fPath;
    ASSERT_EQ(p.size(), 2u);
    ExpectPoint(p[0], 10, 782, ept_Move);
    ExpectPoint(p[1], 10 - 0.02, 782 - 0.02, ept_Line);
}

// The first "S" paints two subpaths as one entity, with a second move at index 2. It also ends the
// path, so the later line starts afresh with two points and the next number, 1.
TEST(PDFParserTest, SubpathsOfOnePathStayInOneEntity)
{
    TParseResult r = ParseContent("0 0 m 10 0 l 20 20 m 30 20 l h S 5 5 m 6 6 l S");
    ASSERT_EQ(r.Entities.size(), 2u);
    const auto& p = r.Entities[0].fPath;
    ASSERT_EQ(p.size(), 5u);
    EXPECT_EQ(p[2].PointType, ept_Move);
    ExpectPoint(p[4], 20, 772, ept_Line); // "h" closes the last subpath only
    EXPECT_EQ(r.Entities[1].fPath.size(), 2u);
    EXPECT_EQ(r.Entities[1].FEntityNumber, 1);
}

// Point 2 of a unit rectangle is its far corner (1, 1). The inner matrix applies before the outer
// one: (1 + 10) * 2 = 22 across, and 792 - 2 = 790 down. Reversing the order would give 12
// instead.
TEST(PDFParserTest, NestedSaveRestoreAndMatrices)
{
    TParseResult r = ParseContent("q 2 0 0 2 0 0 cm q 1 0 0 1 10 0 cm 0 0 1 1 re f Q "
                                  "0 0 1 1 re f Q 0 0 1 1 re f Q 0 0 1 1 re f");
    ASSERT_EQ(r.Entities.size(), 4u);
    ExpectPoint(r.Entities[0].fPath[2], 22, 790, ept_Line); // scaled twice, moved 10 units
    ExpectPoint(r.Entities[1].fPath[2], 2, 790, ept_Line);
    ExpectPoint(r.Entities[2].fPath[2], 1, 791, ept_Line);
    // "Q" without "q" keeps the state.
    ExpectPoint(r.Entities[3].fPath[2], 1, 791, ept_Line);
}

// A quarter turn swaps the bitmap's sides to 1584 x 1224. At 90 degrees the user-space origin
// lands in the top left corner and the page's bottom edge runs down the left side. An angle of 450
// is reduced to 90.
TEST(PDFParserTest, RotatedPagesMapUserSpaceOntoTheRotatedBitmap)
{
    // Media box 612 x 792 at 144 dpi; a line from the user-space origin to (612, 0).
    const struct {
        const char* Rotate;
        double X0, Y0, X1, Y1;
    } cases[] = {
        {"", 0, 1584, 1224, 1584},
        {"/Rotate 90", 0, 0, 0, 1224},
        {"/Rotate 180", 1224, 0, 0, 0},
        {"/Rotate 270", 1584, 1224, 1584, 0},
        {"/Rotate -90", 1584, 1224, 1584, 0}, // normalised to 270, as the renderer does
        {"/Rotate 450", 0, 0, 0, 1224},
    };
    for (const auto& c : cases) {
        TParseResult r = ParseContent("0 0 m 612 0 l S", 144,
                                      std::string("/MediaBox [0 0 612 792] ") + c.Rotate);
        ASSERT_EQ(r.Entities.size(), 1u) << c.Rotate;
        ExpectPoint(r.Entities[0].fPath[0], c.X0, c.Y0, ept_Move);
        ExpectPoint(r.Entities[0].fPath[1], c.X1, c.Y1, ept_Line);
    }
}

// The visible area is the part the two boxes share, so an oversized crop box leaves the media box
// in charge. In each case that area spans y from 200 to 500, which puts the point (100, 200) at x
// = 0 and y = 300.
TEST(PDFParserTest, PageBoxesPlaceTheOrigin)
{
    const struct {
        const char* Name;
        std::string PageEntries;
        std::vector<std::string> Extra;
        double X, Y;
    } cases[] = {
        // The crop box's corner (100, 200) is the bitmap's bottom left; height 300 pt.
        {"crop", "/MediaBox [0 0 612 792] /CropBox [100 200 400 500]", {}, 0, 300},
        {"crop larger than media",
         "/MediaBox [100 200 400 500] /CropBox [0 0 612 792]",
         {},
         0,
         300},
        // Objects 3 and 4 are numbers (objects 1 and 2 are the group and the font).
        {"indirect box items", "/MediaBox [100 200 3 0 R 4 0 R]", {"400", "500"}, 0, 300},
    };
    for (const auto& c : cases) {
        TParseResult r = ParseContent("100 200 m 110 200 l S", 72, c.PageEntries, "", c.Extra);
        ASSERT_EQ(r.Entities.size(), 1u) << c.Name;
        ExpectPoint(r.Entities[0].fPath[0], c.X, c.Y, ept_Move);
    }
}

TEST(PDFParserTest, PixelHeightRoundsUp)
{
    // 100.5 pt at 72 dpi is 100.5 pixels: the bitmap is 101 high, so y = 0 maps to 101.
    TParseResult r = ParseContent("0 0 m 1 0 l S", 72, "/MediaBox [0 0 50 100.5]");
    ASSERT_EQ(r.Entities.size(), 1u);
    EXPECT_DOUBLE_EQ(r.Entities[0].fPath[0].Point.Y, 101);
}

// The commented rectangle would add an entity if it were read. In the second line "%" also ends
// the token "re", and the "S" after it must not paint; the one on the next line does.
TEST(PDFParserTest, CommentsAreSkipped)
{
    TParseResult r = ParseContent("% 0 0 10 10 re f\n0 0 5 5 re%comment S\nS");
    ASSERT_EQ(r.Entities.size(), 1u);
    ExpectPoint(r.Entities[0].fPath[2], 5, 787, ept_Line);
}

// In the first stream 4 x 1 samples of 8 bits make four bytes: "E", a newline, "I" and ")".
// Reading resumes right behind them, so the stray ")" never reaches the tokenizer. In the second,
// the filter means the length cannot be worked out from the dimensions, and an unclosed "(" in the
// data must not swallow the operators that follow.
TEST(PDFParserTest, InlineImagesEmitAnEntityAndSkipTheirData)
{
    // The data holds "EI" and delimiters; its length follows from width, height and depth.
    TParseResult r = ParseContent("BI /W 4 /H 1 /CS /G /BPC 8 ID E\nI) EI 0 0 5 5 re S");
    ASSERT_EQ(r.Entities.size(), 2u);
    EXPECT_EQ(r.Entities[0].FEntityType, pde_Image);
    EXPECT_TRUE(r.Entities[0].fPath.empty());
    EXPECT_EQ(r.Entities[1].FEntityType, pde_PolyLine);
    EXPECT_TRUE(r.Error.empty());

    // Compressed data: the end is found by the "EI" that follows white space.
    r = ParseContent("BI /W 4 /H 4 /CS /RGB /BPC 8 /F /Fl ID xx(yy EI 1 1 2 2 re f");
    ASSERT_EQ(r.Entities.size(), 2u);
    EXPECT_EQ(r.Entities[1].FEntityType, pde_PolyLine);
}

// The second entity comes from the image itself, which is emitted although its end is never found.
TEST(PDFParserTest, ErrorStopsAtItsTokenAndKeepsWhatWasEmitted)
{
    TParseResult r = ParseContent("0 0 5 5 re S BI /W 4 /H 4 ID garbage without end");
    ASSERT_EQ(r.Entities.size(), 2u);
    EXPECT_EQ(r.Entities[0].FEntityType, pde_PolyLine);
    // A result of 0 from rfind with start 0 means that the error begins with this text. The
    // position number after it is left open.
    EXPECT_EQ(r.Error.rfind("Rendering exception: Inline image without EI\r\nToken position ", 0),
              0u)
        << r.Error;
}

// A layer is given room at once for the entities the rest of the content can hold; the
// stored page keeps at most half again the room its entities take, on a dense page and on a
// sparse one alike, and every entity in order.
TEST(PDFParserTest, StoredLayersKeepLittleMoreRoomThanTheirEntitiesTake)
{
    // The dense content is nearly all line operators, while the sparse one has 2000 characters of
    // comment before each line. Room guessed from the length of the text alone would be far too
    // large for the second.
    std::string dense, sparse;
    for (int i = 0; i < 3000; ++i)
        dense += "0 0 m " + std::to_string(i) + " 9 l S\n";
    for (int i = 0; i < 40; ++i)
        sparse += "% " + std::string(2000, 'x') + "\n0 0 m " + std::to_string(i) + " 9 l S\n";
    for (const auto& [content, count] : {std::pair{dense, 3000}, std::pair{sparse, 40}}) {
        TOcTestDoc doc;
        doc.Contents = {content};
        // The library is used directly here instead of through Parse, because Parse hands back a
        // copied vector whose capacity says nothing about the stored one.
        TTarnPDFLibrary lib;
        ASSERT_EQ(lib.LoadFromString(test::MakeOcTestPdf(doc), ""), 1);
        const int id = lib.SelectedDocument();
        ASSERT_EQ(test::ParseTestPage(lib, id, 1, 72), 1);
        const TParsedPage* page = test::StoredTestPage(lib, id, 1);
        ASSERT_NE(page, nullptr);
        const TTarnPDFEntityArray& layer = page->Layers.at(1);
        ASSERT_EQ(layer.size(), static_cast<size_t>(count)) << count;
        EXPECT_LE(layer.capacity(), layer.size() + layer.size() / 2) << count;
        for (int i = 0; i < count; ++i)
            ASSERT_EQ(layer[static_cast<size_t>(i)].fPath.back().Point.X, i) << count;
    }
}

// The final "S" is the sole painting operator, so losing it at the end of the content would leave
// no entity. It follows a space, "]", ")" or "'" in turn, since these characters end the previous
// token in different ways.
TEST(PDFParserTest, LastSingleCharacterTokenIsRead)
{
    for (const char* content :
         {"0 0 m 10 10 l S", "0 0 m 1 1 l [1 2]S", "0 0 m 1 1 l (x)S", "0 0 m 1 1 l 'S"}) {
        TParseResult r = ParseContent(content);
        EXPECT_EQ(r.Entities.size(), 1u) << content;
    }
}

// Text drawn with the page's font /F1 at size 10.
TEST(PDFParserTest, TextOperatorsEmitOneEntityPerString)
{
    // The adjustment -250 at size 10 moves the position by 250 / 1000 * 10 = 2.5, so "D" starts at
    // 102.5. The strings shown add no advance here: "B" still starts at 100 after "A". The "'"
    // operator goes back to the line start at 100, dropping the 2.5, and '"' takes two numbers
    // before its string that do not move it.
    TParseResult r =
        ParseContent("BT /F1 10 Tf 100 200 Td (A) Tj [(B) -250 (C)] TJ (D) Tj 12 TL (E) ' "
                     "1 2 (F) \" ET");
    ASSERT_EQ(r.Entities.size(), 6u);
    const double base = 792 - 200;
    ExpectPoint(r.Entities[0].fPath[0], 100, base, ept_Move);
    EXPECT_EQ(r.Entities[0].FText, "A");
    EXPECT_EQ(r.Entities[0].FEntityType, pde_Text);
    EXPECT_EQ(r.Entities[0].FTextFont, "/F1");
    EXPECT_DOUBLE_EQ(r.Entities[0].FTextSize, 10);
    EXPECT_DOUBLE_EQ(r.Entities[0].FTextScaling, 100);
    EXPECT_EQ(r.Entities[0].FFillMode, pfUnknown);
    EXPECT_EQ(r.Entities[0].fPath.size(), 1u);
    // Strings of one show share its position; the number moves the next show.
    ExpectPoint(r.Entities[1].fPath[0], 100, base, ept_Move);
    ExpectPoint(r.Entities[2].fPath[0], 100, base, ept_Move);
    ExpectPoint(r.Entities[3].fPath[0], 102.5, base, ept_Move);
    // "'" and '"' start the next line, 12 units down.
    ExpectPoint(r.Entities[4].fPath[0], 100, base + 12, ept_Move);
    EXPECT_EQ(r.Entities[4].FText, "E");
    ExpectPoint(r.Entities[5].fPath[0], 100, base + 24, ept_Move);
    EXPECT_EQ(r.Entities[5].FText, "F");
}

// The move is 1000 / 1000 * 10 * 0.5 = 5. Applying the scaling a second time would give 2.5 and
// put "B" at 102.5.
TEST(PDFParserTest, HorizontalScalingMovesTextOnce)
{
    // At 50 % scaling a -1000 adjustment at size 10 moves the text 5 units.
    TParseResult r = ParseContent("BT /F1 10 Tf 50 Tz 100 100 Td [(A) -1000] TJ (B) Tj ET");
    ASSERT_EQ(r.Entities.size(), 2u);
    ExpectPoint(r.Entities[1].fPath[0], 105, 692, ept_Move);
    EXPECT_DOUBLE_EQ(r.Entities[1].FTextScaling, 50);
}

TEST(PDFParserTest, Type3FontsMoveTextInTextSpace)
{
    // A Type 3 font with the usual 1/1000 glyph matrix: TJ numbers are thousandths of text
    // space as for every font, so -500 at size 10 moves 5 units.
    TOcTestDoc doc;
    doc.Contents = {"BT /T3 10 Tf 100 100 Td [(A) -500] TJ (B) Tj ET"};
    // Object 3 is the first of the extra objects, the Type 3 font below.
    doc.FontEntries = "/T3 3 0 R";
    doc.ExtraObjects = {"<< /Type /Font /Subtype /Type3 /FontMatrix [0.001 0 0 0.001 0 0] "
                        "/FontBBox [0 0 1 1] /CharProcs << >> /Encoding << >> /FirstChar 0 "
                        "/LastChar 0 /Widths [0] >>"};
    TParseResult r = Parse(doc, 72);
    ASSERT_EQ(r.Entities.size(), 2u);
    ExpectPoint(r.Entities[0].fPath[0], 100, 692, ept_Move);
    ExpectPoint(r.Entities[1].fPath[0], 105, 692, ept_Move);
}

// Text is dropped without an entity when no font was selected, when the font name is not in the
// resources, or when the size is 0.
TEST(PDFParserTest, TextNeedsAFontAndASize)
{
    EXPECT_TRUE(ParseContent("BT 100 100 Td (A) Tj ET").Entities.empty());
    EXPECT_TRUE(ParseContent("BT /Missing 10 Tf (A) Tj ET").Entities.empty());
    EXPECT_TRUE(ParseContent("BT /F1 0 Tf (A) Tj ET").Entities.empty());
}

// The matrix 0 1 -1 0 turns the baseline a quarter turn, reported as 90 degrees. The bytes FEFF
// mark the string as UTF-16, and the unit 00E9 after them comes out as the two UTF-8 bytes C3 A9.
TEST(PDFParserTest, TextRotationAndUtf16Strings)
{
    TParseResult r = ParseContent("BT /F1 10 Tf 0 1 -1 0 300 300 Tm <FEFF00E9> Tj ET");
    ASSERT_EQ(r.Entities.size(), 1u);
    EXPECT_EQ(r.Entities[0].FTextRotation, 90);
    EXPECT_EQ(r.Entities[0].FText, "\xC3\xA9");
    ExpectPoint(r.Entities[0].fPath[0], 300, 492, ept_Move);
}

// Widths stay in user units, so one pixel at 144 dpi is 72 / 144 = 0.5. An oversized "w" operand
// falls back to 1, but the same 5000 from the graphics state dictionary is kept, so the two routes
// must not share the limit.
TEST(PDFParserTest, LineWidthRules)
{
    const struct {
        const char* Content;
        double Width;
    } cases[] = {
        {"0 w", 0.5},      // one pixel at 144 dpi
        {"5000 w", 1},     // beyond any drawing
        {"/GS1 gs", 5000}, // the "LW" key is taken as it stands
        {"3 w", 3},
    };
    for (const auto& c : cases) {
        TParseResult r =
            ParseContent(std::string(c.Content) + " 0 0 m 1 1 l S", 144, "/MediaBox [0 0 612 792]",
                         "/ExtGState << /GS1 << /LW 5000 >> >>");
        ASSERT_EQ(r.Entities.size(), 1u) << c.Content;
        EXPECT_DOUBLE_EQ(r.Entities[0].FLineWidth, c.Width) << c.Content;
    }
}

// The "B" operator makes both colours visible in one entity. Components scale by 255 and round, so
// 0.5 becomes 127.5 and then 128. /CS3 is an ICC profile with three components and is reported as
// DeviceRGB. An unknown space name also yields DeviceRGB, with the colour at 0.
TEST(PDFParserTest, DeviceColours)
{
    const struct {
        const char* Content;
        TColor Fill, Stroke;
        const char* FillSpace;
        const char* StrokeSpace;
    } cases[] = {
        {"", 0, 0, "DeviceGray", "DeviceGray"},
        {"0.5 g", RGB(128, 128, 128), 0, "DeviceGray", "DeviceGray"},
        {"1.5 g -1 G", RGB(255, 255, 255), 0, "DeviceGray", "DeviceGray"}, // clipped to 0..1
        {"1 0 0 RG 0 0 1 rg", RGB(0, 0, 255), RGB(255, 0, 0), "DeviceRGB", "DeviceRGB"},
        {"0 0 0 1 k 1 0 0 0 K", RGB(0, 0, 0), RGB(0, 255, 255), "DeviceCMYK", "DeviceCMYK"},
        {"/CS3 cs 0 1 0 sc", RGB(0, 255, 0), 0, "DeviceRGB", "DeviceGray"},
        {"/DeviceRGB CS 0.2 0.4 0.6 SC", 0, RGB(51, 102, 153), "DeviceGray", "DeviceRGB"},
        {"/Nothing cs", 0, 0, "DeviceRGB", "DeviceGray"},
    };
    for (const auto& c : cases) {
        TParseResult r =
            ParseContent(std::string(c.Content) + " 0 0 5 5 re B", 72, "/MediaBox [0 0 612 792]",
                         "/ColorSpace << /CS3 [/ICCBased 3 0 R] >>",
                         {"<< /N 3 /Length 0 >>\nstream\n\nendstream"});
        ASSERT_EQ(r.Entities.size(), 1u) << c.Content;
        EXPECT_EQ(r.Entities[0].FFillColor, c.Fill) << c.Content;
        EXPECT_EQ(r.Entities[0].FStrokeColor, c.Stroke) << c.Content;
        EXPECT_EQ(r.Entities[0].FFillColorSpace, c.FillSpace) << c.Content;
        EXPECT_EQ(r.Entities[0].FStrokeColorSpace, c.StrokeSpace) << c.Content;
    }
}

// Resource spaces: /Sep (separation into CMYK), /Lab, /Pat (pattern), /Idx (indexed).
const std::string SpaceResources =
    "/ColorSpace << /Sep [/Separation /Spot /DeviceCMYK << /FunctionType 2 /Domain [0 1] "
    "/C0 [0 0 0 0] /C1 [0 1 1 0] /N 1 >>] /Lab [/Lab << /WhitePoint [0.9505 1 1.089] >>] "
    "/Pat [/Pattern /DeviceRGB] /Idx [/Indexed /DeviceRGB 1 <FF000000FF00>] >>";

// The resolution and page box are spelled out because the resources argument comes after them.
TParseResult ParseWithSpaces(const std::string& content)
{
    return ParseContent(content, 72, "/MediaBox [0 0 612 792]", SpaceResources);
}

// Both uses carry the same number in the space name, which shows that the second "cs" reused the
// first load. Tint 1 gives full magenta and yellow, hence red; tint 0.5 is halfway along the
// function, so green and blue become 255 * 0.5, rounded to 128.
TEST(PDFParserTest, SeparationSpacesAreCachedByResourceName)
{
    TParseResult r = ParseWithSpaces("/Sep cs 1 sc 0 0 1 1 re f /Sep cs 0.5 sc 0 0 1 1 re f");
    ASSERT_EQ(r.Entities.size(), 2u);
    EXPECT_EQ(r.Entities[0].FFillColorSpace, "Separation1476395008");
    EXPECT_EQ(r.Entities[1].FFillColorSpace, r.Entities[0].FFillColorSpace);
    EXPECT_EQ(r.Entities[0].FFillColor, RGB(255, 0, 0));
    EXPECT_EQ(r.Entities[1].FFillColor, RGB(255, 128, 128));
}

// The number at the end of the name goes up by one with each load, even for the same resource
// name, and the count is shared by Lab and Indexed spaces and by fill and stroke.
TEST(PDFParserTest, LabAndIndexedSpacesAreLoadedAtEveryUse)
{
    TParseResult r = ParseWithSpaces(
        "/Lab cs 100 0 0 sc 0 0 1 1 re f /Lab cs 0 0 0 sc 0 0 1 1 re f /Idx CS 1 SC 0 0 1 1 re S");
    ASSERT_EQ(r.Entities.size(), 3u);
    EXPECT_EQ(r.Entities[0].FFillColorSpace, "Lab1476395008");
    EXPECT_EQ(r.Entities[1].FFillColorSpace, "Lab1476395009");
    EXPECT_EQ(r.Entities[0].FFillColor, RGB(255, 255, 255));
    EXPECT_EQ(r.Entities[1].FFillColor, RGB(0, 0, 0));
    EXPECT_EQ(r.Entities[2].FStrokeColorSpace, "Indexed1476395010");
    EXPECT_EQ(r.Entities[2].FStrokeColor, RGB(0, 255, 0));
}

// The pattern name becomes part of the space name and the fill colour is set to white. A pattern
// space with a base space shows it in brackets. "sh" emits no entity of its own, but its name
// replaces /P3 for the next fill.
TEST(PDFParserTest, PatternsAreNamedButNotResolved)
{
    TParseResult r = ParseWithSpaces("/Pattern cs /P1 scn 0 0 1 1 re f /P2 scn 0 0 1 1 re f "
                                     "/Pat cs /P3 scn 0 0 1 1 re f /Sh1 sh 0 0 1 1 re f");
    ASSERT_EQ(r.Entities.size(), 4u);
    EXPECT_EQ(r.Entities[0].FFillColorSpace, "Pattern:/P1");
    EXPECT_EQ(r.Entities[0].FFillColor, clWhite);
    EXPECT_EQ(r.Entities[1].FFillColorSpace, "Pattern:/P2");
    EXPECT_EQ(r.Entities[2].FFillColorSpace, "Pattern[DeviceRGB]:/P3");
    EXPECT_EQ(r.Entities[3].FFillColorSpace, "Pattern:/Sh1");
}

// In PDF, "d1" declares a glyph that takes its colour from outside, so colour operators after it
// are ignored. The red set before it must survive both the "rg" and the "cs".
TEST(PDFParserTest, ColourOperatorsChangeNothingAfterD1)
{
    TParseResult r = ParseContent("1 0 0 rg 0 0 d1 0 0 1 rg /DeviceGray cs 0 0 1 1 re f");
    ASSERT_EQ(r.Entities.size(), 1u);
    EXPECT_EQ(r.Entities[0].FFillColor, RGB(255, 0, 0));
    EXPECT_EQ(r.Entities[0].FFillColorSpace, "DeviceRGB");
}

// A dictionary is passed over when its /Type names something else, and a width that is a name
// instead of a number is ignored. Those cases and the missing /Z keep the initial width of 1; none
// of them stops the parse.
TEST(PDFParserTest, GraphicsStateDictionaryRules)
{
    const std::string resources =
        "/ExtGState << /A << /Type /ExtGState /LW 7 >> /B << /Type /Other /LW 8 >> "
        "/C << /LW /Wide >> >>";
    const struct {
        const char* Content;
        double Width;
    } cases[] = {{"/A gs", 7}, {"/B gs", 1}, {"/C gs", 1}, {"/Z gs", 1}};
    for (const auto& c : cases) {
        TParseResult r = ParseContent(std::string(c.Content) + " 0 0 m 1 1 l S", 72,
                                      "/MediaBox [0 0 612 792]", resources);
        ASSERT_EQ(r.Entities.size(), 1u);
        EXPECT_DOUBLE_EQ(r.Entities[0].FLineWidth, c.Width) << c.Content;
    }
}

// "Do" neither emits an entity nor uses up a number, so the rectangle after it is still number 0.
TEST(PDFParserTest, XObjectsAreNotEntered)
{
    TParseResult r = ParseContent("/Fm1 Do 0 0 1 1 re f");
    ASSERT_EQ(r.Entities.size(), 1u);
    EXPECT_EQ(r.Entities[0].FEntityNumber, 0);
}

} // namespace
} // namespace tarn
