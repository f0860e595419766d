/*
 * Checks the resolution, zoom limit and bitmap size chosen for a PDF page, and the texts given for
 * library error codes. The resolution answered for a page is passed on to the bitmap size
 * function, so the expected sizes hold for the two together. The zoom limit of a bitmap already
 * held depends on its pixel size alone.
 */
#include "display/pdf/PDFRenderResolution.h"
#include "display/pdf/PDFErrorText.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

TEST(PDFRenderResolutionTest, CommonSheetSizes)
{
    // Sizes in points; a 96 pixels-per-inch screen unless given.
    const struct {
        const char* Sheet;
        double W, H;
        int Rotation, PPI;
        // Whole multiples of 72 that fit the longer side, in rounded points, into 10000 pixels:
        // for Letter 10000 / 792 is 12.6, cut to 12, and 12 * 72 = 864. The 16 ft square fits less
        // than once and still gets 72.
        int Resolution;
        // Percentage at which the longer side reaches 10000 screen pixels, to two decimals: Letter
        // is 792 * 96 / 72 = 1056 pixels high at 100, and 10000 / 1056 gives 946.97.
        double MaxZoom;
        // Taken from the unrounded points and rounded up, so no part of the sheet is cut off: A4
        // is 595.276 * 11 = 6548.04, hence 6549 pixels wide.
        TSize Bitmap;
    } cases[] = {
        {"Letter", 612, 792, 0, 96, 864, 946.97, {7344, 9504}},
        {"Letter turned", 612, 792, 90, 96, 864, 946.97, {9504, 7344}},
        {"Tabloid", 792, 1224, 0, 96, 576, 612.75, {6336, 9792}},
        {"ARCH D", 1728, 2592, 0, 96, 216, 289.35, {5184, 7776}},
        {"ARCH E1 landscape", 3024, 2160, 0, 96, 216, 248.02, {9072, 6480}},
        {"ARCH E", 2592, 3456, 0, 96, 144, 217.01, {5184, 6912}},
        {"ANSI E", 2448, 3168, 0, 96, 216, 236.74, {7344, 9504}},
        {"A4", 595.276, 841.89, 0, 96, 792, 890.74, {6549, 9261}},
        {"A3", 841.89, 1190.55, 0, 96, 576, 629.72, {6736, 9525}},
        {"A1", 1683.78, 2383.94, 0, 96, 288, 314.6, {6736, 9536}},
        {"A0 turned", 2383.94, 3370.39, 90, 96, 144, 222.55, {6741, 4768}},
        {"Letter at 120 ppi", 612, 792, 0, 120, 864, 757.58, {7344, 9504}},
        {"Letter at 144 ppi", 612, 792, 0, 144, 864, 631.31, {7344, 9504}},
        {"16 ft square", 14400, 14400, 0, 96, 72, 52.08, {14400, 14400}},
        // The width rounds to 100 points (half to even), not 101 (which gives 7128 dpi).
        {"Half-point width", 100.5, 100, 0, 96, 7200, 7500, {10050, 10000}},
    };
    for (const auto& c : cases) {
        TPDFRenderResolution r = PDFRenderResolution(c.W, c.H, c.Rotation, c.PPI);
        EXPECT_EQ(r.Resolution, c.Resolution) << c.Sheet;
        EXPECT_DOUBLE_EQ(r.MaxZoom, c.MaxZoom) << c.Sheet;
        EXPECT_EQ(PDFPageBitmapSize(c.W, c.H, c.Rotation, r.Resolution), c.Bitmap) << c.Sheet;
    }
}

TEST(PDFRenderResolutionTest, ZeroSideRendersAt72OnAnyScreen)
{
    for (int ppi : {72, 96, 120, 300}) {
        EXPECT_EQ(PDFRenderResolution(0, 792, 0, ppi).Resolution, 72) << ppi;
        EXPECT_EQ(PDFRenderResolution(612, 0, 90, ppi).Resolution, 72) << ppi;
    }
    EXPECT_DOUBLE_EQ(PDFRenderResolution(0, 792, 0, 96).MaxZoom, 112.5);
}

TEST(PDFRenderResolutionTest, HeldBitmapLimitsTheZoom)
{
    EXPECT_DOUBLE_EQ(PDFHeldBitmapMaxZoom(7344, 9504), 400);
    EXPECT_DOUBLE_EQ(PDFHeldBitmapMaxZoom(100000, 80000), 262); // 2.62 times 100
    // An empty bitmap has no side to divide by and gets the same limit as the Letter render.
    EXPECT_DOUBLE_EQ(PDFHeldBitmapMaxZoom(0, 0), 400);
}

TEST(PDFErrorTextTest, CodesReadWithTheirNumber)
{
    EXPECT_EQ(PDFLibraryErrorText(411), "File not found (411)");
    EXPECT_EQ(PDFLibraryErrorText(409), "Invalid file structure, file is damaged (409)");
    EXPECT_EQ(PDFLibraryErrorText(404), "Invalid password (404)");
    // Codes without a text of their own, zero included, still show their number.
    EXPECT_EQ(PDFLibraryErrorText(0), "Unknown error (0)");
    EXPECT_EQ(PDFLibraryErrorText(999), "Unknown error (999)");
}

} // namespace
} // namespace tarn
