/*
 * Checks how a page's boxes and rotation are worked out from its own entries and those inherited
 * from the page tree. LoadPage writes a one-page file from raw PDF text and returns the page
 * dictionary, which goes to the geometry functions; some tests also ask the library for the same
 * values. Boxes are given as left, bottom, right, top.
 */
#include "platform/pdf/PdfPageGeometry.h"
#include "platform/pdf/PdfLibrary.h"
#include "tests/platform/pdf/PdfTestFile.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

using test::TPdfTestFile;

// One page with the given page entries under a page-tree node with the given entries.
TPdfObject LoadPage(TPdfLibrary& lib, const std::string& pageEntries,
                    const std::string& treeEntries = "", const std::vector<std::string>& extra = {})
{
    // The extra objects go in first so that they are numbered from 1 and the page text can refer
    // to them.
    TPdfTestFile f;
    for (const auto& e : extra)
        f.Add(e);
    int catalog = f.Reserve();
    int pages = f.Reserve();
    int content = f.AddStream("", "");
    int page = f.Add("<< /Type /Page /Parent " + std::to_string(pages) + " 0 R /Contents " +
                     std::to_string(content) + " 0 R " + pageEntries + " >>");
    f.Set(pages, "<< /Type /Pages /Kids [" + std::to_string(page) + " 0 R] /Count 1 " +
                     treeEntries + " >>");
    f.Set(catalog, "<< /Type /Catalog /Pages " + std::to_string(pages) + " 0 R >>");
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and so need
    // a void function.
    EXPECT_EQ(lib.LoadFromString(f.Bytes(catalog), ""), 1);
    return lib.PageDictionary();
}

struct TBoxCase {
    const char* Name;
    std::string PageEntries;
    // Entries of the parent node, which the page inherits unless it has its own.
    std::string TreeEntries;
    TPdfBox Visible;
};

// The crop [-50 -50 500 500] on media [0 0 200 100] is cut to [0 0 200 100]. A box counts only
// with four numbers: a bad crop falls back to the media box, and a bad or absent media box to
// Letter, 612 by 792 points.
TEST(PdfPageGeometryTest, VisibleBoxIsCropIntersectedWithMedia)
{
    const TBoxCase cases[] = {
        {"media only", "/MediaBox [0 0 200 100]", "", {0, 0, 200, 100}},
        {"crop inside media",
         "/MediaBox [0 0 200 100] /CropBox [10 20 110 70]",
         "",
         {10, 20, 110, 70}},
        {"crop larger than media",
         "/MediaBox [0 0 200 100] /CropBox [-50 -50 500 500]",
         "",
         {0, 0, 200, 100}},
        {"corners reversed", "/MediaBox [200 100 0 0]", "", {0, 0, 200, 100}},
        {"inherited media", "", "/MediaBox [0 0 300 400]", {0, 0, 300, 400}},
        {"page overrides tree", "/MediaBox [0 0 50 60]", "/MediaBox [0 0 300 400]", {0, 0, 50, 60}},
        {"no box is Letter", "", "", {0, 0, 612, 792}},
        {"crop with a name item falls back to media",
         "/MediaBox [0 0 200 100] /CropBox [0 0 /A 5]",
         "",
         {0, 0, 200, 100}},
        {"three items are no box", "/MediaBox [0 0 200]", "", {0, 0, 612, 792}},
    };
    for (const auto& c : cases) {
        TPdfLibrary lib;
        TPdfObject page = LoadPage(lib, c.PageEntries, c.TreeEntries);
        EXPECT_EQ(PdfVisibleBox(page, pbCropBox), c.Visible) << c.Name;
    }
}

TEST(PdfPageGeometryTest, BoxItemsGivenAsIndirectNumbersAreResolved)
{
    TPdfLibrary lib;
    // Objects 1 and 2 are the numbers 300 and 400.
    TPdfObject page = LoadPage(lib, "/MediaBox [0 0 1 0 R 2 0 R]", "", {"300", "400"});
    EXPECT_EQ(PdfVisibleBox(page, pbCropBox), (TPdfBox{0, 0, 300, 400}));
    EXPECT_DOUBLE_EQ(lib.PageWidth(), 300);
    EXPECT_DOUBLE_EQ(lib.PageHeight(), 400);
}

// The page has no bleed or trim box, so both give the crop box. The art box is present and is
// returned as written.
TEST(PdfPageGeometryTest, MissingPrintBoxesFallBackToCropThenMedia)
{
    TPdfLibrary lib;
    TPdfObject page =
        LoadPage(lib, "/MediaBox [0 0 200 100] /CropBox [5 5 50 50] /ArtBox [1 2 3 4]");
    EXPECT_EQ(PdfPageBox(page, pbBleedBox), (TPdfBox{5, 5, 50, 50}));
    EXPECT_EQ(PdfPageBox(page, pbTrimBox), (TPdfBox{5, 5, 50, 50}));
    EXPECT_EQ(PdfPageBox(page, pbArtBox), (TPdfBox{1, 2, 3, 4}));
    EXPECT_EQ(PdfPageBox(page, pbMediaBox), (TPdfBox{0, 0, 200, 100}));
}

// Odd angles lose their remainder towards zero before being brought into 0 to 270: 135 becomes 90,
// and -135 becomes -90 and then 270. Rounding down instead would turn -45 into 270 rather than 0.
TEST(PdfPageGeometryTest, RotationIsNormalisedToQuarterTurns)
{
    const struct {
        long long Degrees;
        int Expected;
    } cases[] = {{0, 0},     {90, 90},  {180, 180}, {270, 270}, {360, 0},  {-90, 270}, {-180, 180},
                 {-270, 90}, {450, 90}, {540, 180}, {45, 0},    {135, 90}, {-45, 0},   {-135, 270}};
    for (const auto& c : cases)
        EXPECT_EQ(NormalizePdfRotation(c.Degrees), c.Expected) << c.Degrees;
}

TEST(PdfPageGeometryTest, PageRotationIsInheritedAndNormalised)
{
    TPdfLibrary lib;
    TPdfObject page = LoadPage(lib, "/MediaBox [0 0 10 10]", "/Rotate -90");
    EXPECT_EQ(PdfPageRotation(page), 270);
    EXPECT_EQ(lib.PageRotation(), 270);
    // A library for each page keeps every handle tied to a document of its own.
    TPdfLibrary lib2;
    EXPECT_EQ(PdfPageRotation(LoadPage(lib2, "/Rotate 450")), 90);
    TPdfLibrary lib3;
    // A rotation that is not a number counts as none.
    EXPECT_EQ(PdfPageRotation(LoadPage(lib3, "/Rotate /Ninety")), 0);
}

} // namespace
} // namespace tarn
