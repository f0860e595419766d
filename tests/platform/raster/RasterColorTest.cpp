/*
 * Checks how bitmaps are classed as grey, turned to grey, reduced to a palette, widened again and
 * counted by colour. Classing goes by storage and palette, while counting goes by the colours the
 * pixels use. A bilevel page keeps its one-bit storage through grey conversion and through
 * reduction to 8 bits, so the tests look at the format of Pixels as well as the reported depth.
 * The conversion functions return a code, and the tests assert it before they look at the pixels.
 */
#include "platform/raster/RasterColor.h"

#include "RasterTestImages.h"
#include "platform/raster/RasterCodes.h"

#include <gtest/gtest.h>
#include <set>

using namespace tarn;
using namespace tarn::test;

namespace {

// Builds n greys from black to white, or from white to black when inverse. It divides by n - 1, so
// n must be at least 2; with n = 256 entry i is grey i exactly.
QList<QRgb> Ramp(int n, bool inverse)
{
    QList<QRgb> t;
    for (int i = 0; i < n; ++i) {
        int v = i * 255 / (n - 1);
        if (inverse)
            v = 255 - v;
        t.push_back(qRgb(v, v, v));
    }
    return t;
}

TEST(RasterColor, GreyScaleTestByStorageAndPalette)
{
    const auto zero = [](int, int) { return 0; };
    // The pixels are uniform in each case, so the differing answers come from storage and palette
    // order. The 24-bit bitmap holds nothing but grey and still counts as not grey, since it has
    // no palette to judge by.
    const struct {
        const char* name;
        TRasterBitmap bitmap;
        int kind;
    } cases[] = {
        {"scan (white first)", MonoBitmap(4, 4, [](int, int) { return false; }),
         RASTER_GRAY_ORDERED_INVERSE},
        {"bilevel black first",
         MonoBitmap(
             4, 4, [](int, int) { return false; }, false),
         RASTER_GRAY_ORDERED_NORMAL},
        {"grey storage", GreyBitmap(2, 2, zero), RASTER_GRAY_ORDERED_NORMAL},
        {"16-bit grey", Grey16Bitmap(2, 2, zero), RASTER_GRAY_ORDERED_NORMAL},
        {"grey ramp palette", PaletteBitmap(2, 2, Ramp(256, false), zero),
         RASTER_GRAY_ORDERED_NORMAL},
        {"inverted palette", PaletteBitmap(2, 2, Ramp(256, true), zero),
         RASTER_GRAY_ORDERED_INVERSE},
        {"greys in no order",
         PaletteBitmap(2, 2, {qRgb(9, 9, 9), qRgb(3, 3, 3), qRgb(200, 200, 200)}, zero),
         RASTER_GRAY_NOT_ORDERED},
        {"colour palette", PaletteBitmap(2, 2, {qRgb(0, 0, 0), qRgb(255, 0, 0)}, zero),
         RASTER_GRAY_NO},
        {"24-bit grey pixels", RgbBitmap(2, 2, [](int, int) { return qRgb(5, 5, 5); }),
         RASTER_GRAY_NO},
        {"nothing", TRasterBitmap{}, RASTER_GRAY_NO},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RasterIsGrayScale(c.bitmap), c.kind) << c.name;
}

TEST(RasterColor, GreyScaleKeepsBilevelPagesAtOneBit)
{
    TRasterBitmap b = MonoBitmap(1000, 10, [](int x, int) { return x % 3 == 0; });
    const qsizetype bytes = b.Pixels.sizeInBytes();
    ASSERT_EQ(RasterGrayScale(b, 8), RASTER_SUCCESS);
    EXPECT_EQ(b.BitsPerPixel, 8);
    EXPECT_EQ(b.Pixels.format(), QImage::Format_Mono);
    // A row of 1000 one-bit pixels takes 128 bytes with padding, 1280 for the page; 8-bit storage
    // would need 10,000.
    EXPECT_EQ(b.Pixels.sizeInBytes(), bytes);
    EXPECT_EQ(RasterGetPixelColor(b, 0, 3), clBlack);
    EXPECT_EQ(RasterGetPixelColor(b, 0, 4), clWhite);
}

TEST(RasterColor, GreyScaleOfDeeperAndColourBitmaps)
{
    TRasterBitmap g16 = Grey16Bitmap(3, 1, [](int x, int) { return x * 30000; });
    ASSERT_EQ(RasterGrayScale(g16, 8), RASTER_SUCCESS);
    EXPECT_EQ(g16.BitsPerPixel, 8);
    EXPECT_EQ(RasterGetPixelColor(g16, 0, 2), RGB(234, 234, 234)); // 60000 >> 8
    TRasterBitmap rgb =
        RgbBitmap(2, 1, [](int x, int) { return x ? qRgb(255, 0, 0) : qRgb(0, 0, 255); });
    ASSERT_EQ(RasterGrayScale(rgb, 8), RASTER_SUCCESS);
    // qGray weighs red by 11/32, so pure red becomes 255 * 11 / 32 = 87, where a plain mean would
    // give 85.
    EXPECT_EQ(RasterGetPixelColor(rgb, 0, 1),
              RGB(qGray(255, 0, 0), qGray(255, 0, 0), qGray(255, 0, 0)));
    TRasterBitmap up = GreyBitmap(1, 1, [](int, int) { return 2; });
    ASSERT_EQ(RasterGrayScale(up, 16), RASTER_SUCCESS);
    // Multiplying by 257 repeats the byte in both halves of the sample: 2 becomes 0x0202 = 514,
    // and 255 would become 65535, so white stays full white.
    EXPECT_EQ(reinterpret_cast<const quint16*>(up.Pixels.constScanLine(0))[0], 2 * 257);
    EXPECT_EQ(RasterGrayScale(up, 4), RASTER_ERR_BITS_PER_PIXEL);
}

TEST(RasterColor, ReductionKeepsFewColoursExactly)
{
    const TRasterBitmap rgb = RgbBitmap(
        40, 30, [](int x, int y) { return qRgb((x % 5) * 60, (y % 7) * 40, ((x + y) % 3) * 100); });
    int before = 0;
    ASSERT_EQ(RasterColorCount(rgb, before), RASTER_SUCCESS);
    // At most 5 * 7 * 3 = 105 colours can occur. The exact match below depends on them all fitting
    // into 256 palette entries.
    ASSERT_LE(before, 256);
    TRasterBitmap reduced;
    ASSERT_EQ(RasterColorRes(rgb, reduced, 8, RASTER_CRF_OPTIMIZED_PALETTE, nullptr, 0),
              RASTER_SUCCESS);
    EXPECT_EQ(reduced.BitsPerPixel, 8);
    EXPECT_EQ(reduced.Pixels.format(), QImage::Format_Indexed8);
    EXPECT_TRUE(SamePicture(reduced, rgb));
    int after = 0;
    ASSERT_EQ(RasterColorCount(reduced, after), RASTER_SUCCESS);
    EXPECT_EQ(after, before);
}

TEST(RasterColor, ReductionOfManyColoursStaysClose)
{
    // Column and row each set a channel of their own, so all 4096 pixels differ in colour and 256
    // entries cannot hold them exactly.
    const TRasterBitmap rgb =
        RgbBitmap(64, 64, [](int x, int y) { return qRgb(x * 4, y * 4, (x ^ y) * 4); });
    TRasterBitmap reduced;
    ASSERT_EQ(RasterColorRes(rgb, reduced, 8, RASTER_CRF_OPTIMIZED_PALETTE, nullptr, 0),
              RASTER_SUCCESS);
    EXPECT_LE(reduced.Pixels.colorTable().size(), 256);
    double total = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const QRgb a = rgb.PixelRgb(x, y), b = reduced.PixelRgb(x, y);
            total += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                     std::abs(qBlue(a) - qBlue(b));
        }
    EXPECT_LT(total / (64 * 64 * 3), 12.0); // mean channel error of a 256-colour palette
    TRasterBitmap four;
    // At 4 bits the palette may have no more than 16 entries.
    ASSERT_EQ(RasterColorRes(rgb, four, 4, 0, nullptr, 0), RASTER_SUCCESS);
    EXPECT_EQ(four.BitsPerPixel, 4);
    EXPECT_LE(four.Pixels.colorTable().size(), 16);
}

TEST(RasterColor, ReductionToAGivenPaletteAndWidening)
{
    const TRasterBitmap rgb = RgbBitmap(3, 1, [](int x, int) {
        // The first two pixels are near red and near blue without equalling them, so the mapping
        // has to choose the closest entry of the given palette.
        return x == 0 ? qRgb(250, 10, 10) : x == 1 ? qRgb(10, 10, 240) : qRgb(128, 128, 128);
    });
    const QList<QRgb> palette{qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(255, 255, 255)};
    TRasterBitmap mapped;
    ASSERT_EQ(RasterColorRes(rgb, mapped, 8, 0, &palette, 0), RASTER_SUCCESS);
    EXPECT_EQ(RasterGetPixelColor(mapped, 0, 0), clRed);
    EXPECT_EQ(RasterGetPixelColor(mapped, 0, 1), clBlue);
    TRasterBitmap wide;
    // Going up to 24 bits replaces each index by its palette colour, so the picture must not
    // change.
    ASSERT_EQ(RasterColorRes(mapped, wide, 24, 0, nullptr, 0), RASTER_SUCCESS);
    EXPECT_EQ(wide.BitsPerPixel, 24);
    EXPECT_TRUE(SamePicture(wide, mapped));
    TRasterBitmap mono = MonoBitmap(9, 1, [](int x, int) { return x == 4; });
    TRasterBitmap still;
    ASSERT_EQ(RasterColorRes(mono, still, 8, RASTER_CRF_OPTIMIZED_PALETTE, nullptr, 0),
              RASTER_SUCCESS);
    // A one-bit page asked for at 8 bits is not expanded: its two colours already fit its storage.
    EXPECT_EQ(still.Pixels.format(), QImage::Format_Mono);
    EXPECT_TRUE(SamePicture(still, mono));
    EXPECT_EQ(RasterColorRes(TRasterBitmap{}, still, 8, 0, nullptr, 0), RASTER_ERR_NO_BITMAP);
    EXPECT_EQ(RasterColorRes(mono, still, 5, 0, nullptr, 0), RASTER_ERR_BITS_PER_PIXEL);
}

TEST(RasterColor, ColourCountByStorage)
{
    // The blank scan has a palette of two but uses one colour, so the count is 1. For the greys x
    // + y runs from 0 to 30, which gives 31 levels. Palette entries 0 and 1 are the same colour
    // and count once.
    const struct {
        const char* name;
        TRasterBitmap bitmap;
        int count;
    } cases[] = {
        {"blank scan", MonoBitmap(20, 3, [](int, int) { return false; }), 1},
        {"scan with ink", MonoBitmap(20, 3, [](int x, int) { return x == 19; }), 2},
        {"greys", GreyBitmap(16, 16, [](int x, int y) { return (x + y) * 3; }), 31},
        {"16-bit", Grey16Bitmap(5, 1, [](int x, int) { return x % 2 ? 7 : 9000; }), 2},
        {"palette, duplicates merged",
         PaletteBitmap(4, 1, {qRgb(1, 1, 1), qRgb(1, 1, 1), qRgb(9, 9, 9)},
                       [](int x, int) { return x % 3; }),
         2},
        {"rgb", RgbBitmap(10, 10, [](int x, int y) { return qRgb(x, y, 0); }), 100},
    };
    for (const auto& c : cases) {
        // Starting from -1 shows up a call that returns success without setting the count.
        int n = -1;
        ASSERT_EQ(RasterColorCount(c.bitmap, n), RASTER_SUCCESS) << c.name;
        EXPECT_EQ(n, c.count) << c.name;
    }
    int n = 5;
    EXPECT_EQ(RasterColorCount(TRasterBitmap{}, n), RASTER_ERR_NO_BITMAP);
    // On failure the count is cleared to 0, not left at the caller's 5.
    EXPECT_EQ(n, 0);
}

} // namespace
