/*
 * Exercises reading, writing, sharing and importing the pixels of a TRasterBitmap, and passing a
 * picture through the clipboard. The depth a bitmap reports in BitsPerPixel can differ from the
 * format of the QImage in Pixels, so several tests check the two separately. Test pictures are
 * built from a function of column and row, while RasterGetPixelColor takes the row first and
 * PixelRgb the column first.
 */
#include "platform/raster/RasterBitmap.h"

#include "RasterTestImages.h"
#include "platform/raster/RasterClipboard.h"
#include "platform/raster/RasterCodes.h"
#include "platform/raster/RasterColor.h"

#include <gtest/gtest.h>

using namespace tarn;
using namespace tarn::test;

namespace {

// Along a row one pixel in five is ink. Five and eight share no factor, so neighbouring bytes
// differ and a read that starts at the wrong bit gives wrong values; in row 2 the ink is at
// columns 2, 7, 12 and so on.
bool Ink(int x, int y)
{
    return (x * 7 + y * 3) % 5 == 0;
}

TEST(RasterBitmap, BilevelRowsExpandFromAnyColumn)
{
    TRasterBitmap b = MonoBitmap(45, 3, Ink);
    // This raises the reported depth to 8 and leaves the pixels at one bit, so ReadRow8 on b has
    // to give grey levels, not the indices 0 and 1.
    ASSERT_EQ(RasterGrayScale(b, 8), RASTER_SUCCESS);
    ASSERT_EQ(b.Pixels.format(), QImage::Format_Mono);
    ASSERT_EQ(b.BitsPerPixel, 8);
    // The starts lie on and beside byte boundaries; 40 is the first pixel of the last, partly used
    // byte of a 45-pixel row.
    for (int x0 : {0, 1, 7, 8, 13, 40}) {
        for (int count : {1, 5, 45 - x0}) {
            if (x0 + count > 45)
                continue;
            std::vector<uint8_t> grey(static_cast<size_t>(count)), view(static_cast<size_t>(count));
            std::vector<QRgb> rgb(static_cast<size_t>(count));
            b.ReadRowGrey(2, x0, count, grey.data());
            b.ReadRow8(2, x0, count, view.data());
            b.ReadRowRgb(2, x0, count, rgb.data());
            for (int i = 0; i < count; ++i) {
                const uint8_t expected = Ink(x0 + i, 2) ? 0 : 255;
                ASSERT_EQ(grey[static_cast<size_t>(i)], expected) << x0 << "+" << i;
                ASSERT_EQ(view[static_cast<size_t>(i)], expected);
                ASSERT_EQ(rgb[static_cast<size_t>(i)], qRgb(expected, expected, expected));
            }
        }
    }
    // Reported as one bit, the same pixels read as palette indices.
    TRasterBitmap raw = MonoBitmap(10, 1, Ink);
    std::vector<uint8_t> idx(10);
    raw.ReadRow8(0, 0, 10, idx.data());
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(idx[static_cast<size_t>(x)], Ink(x, 0) ? 1 : 0);
    // The palette goes by the reported depth: two entries at one bit, 256 at eight, though both
    // bitmaps store one bit.
    EXPECT_EQ(raw.ViewPalette().size(), 2);
    EXPECT_EQ(b.ViewPalette().size(), 256);
}

TEST(RasterBitmap, CopiesShareThePixelsUntilOneIsWritten)
{
    TRasterBitmap a = GreyBitmap(100, 100, [](int, int) { return 10; });
    TRasterBitmap b;
    ASSERT_EQ(RasterCopyBitmap(b, a, 1), RASTER_SUCCESS);
    // constBits does not detach a shared QImage, as bits would, so equal addresses mean one block
    // of memory.
    EXPECT_EQ(a.Pixels.constBits(), b.Pixels.constBits());
    const uint8_t row[3] = {1, 2, 3};
    ASSERT_EQ(RasterPutBitmapRow(b, row, 5, 3), RASTER_SUCCESS);
    EXPECT_NE(a.Pixels.constBits(), b.Pixels.constBits());
    EXPECT_EQ(RasterGetPixelColor(a, 5, 1), RGB(10, 10, 10));
    EXPECT_EQ(RasterGetPixelColor(b, 5, 1), RGB(2, 2, 2));
    TRasterBitmap none;
    EXPECT_EQ(RasterCopyBitmap(b, none, 1), RASTER_ERR_NO_BITMAP);
}

TEST(RasterBitmap, CreatedBitmapsTakePaletteAndRows)
{
    // Each row holds two pixels, the first black. 0x40 is 01000000, so the second one-bit pixel is
    // 1. At 24 bits the bytes run red, green, blue, but at 32 bits blue, green, red, alpha.
    const struct {
        int bits;
        std::vector<uint8_t> row;
        QRgb second;
    } cases[] = {
        {1, {0x40}, qRgb(255, 255, 255)}, // bit 1 of {black, white}
        {4, {0x0F}, qRgb(255, 255, 255)}, // second nibble: grey level 15 of 16
        {8, {0, 200}, qRgb(200, 200, 200)},
        {24, {0, 0, 0, 10, 20, 30}, qRgb(10, 20, 30)},
        {32, {0, 0, 0, 0, 30, 20, 10, 255}, qRgb(10, 20, 30)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bits);
        TRasterBitmap b;
        ASSERT_EQ(RasterCreateBitmap(b, 4, 2, c.bits, 1, nullptr, vpTopLeft), RASTER_SUCCESS);
        EXPECT_EQ(b.BitsPerPixel, c.bits);
        ASSERT_EQ(RasterPutBitmapRow(b, c.row.data(), 1, static_cast<int>(c.row.size())),
                  RASTER_SUCCESS);
        EXPECT_EQ(b.PixelRgb(1, 1), c.second);
        // Row 0 is not written, so this requires a new bitmap to start out black.
        EXPECT_EQ(b.PixelRgb(0, 0), qRgb(0, 0, 0));
    }
    TRasterBitmap b;
    EXPECT_EQ(RasterCreateBitmap(b, 0, 2, 8, 1, nullptr, 1), RASTER_ERR_INVALID_PARAMETER);
    EXPECT_EQ(RasterCreateBitmap(b, 2, 2, 7, 1, nullptr, 1), RASTER_ERR_BITS_PER_PIXEL);
    ASSERT_EQ(RasterCreateBitmap(b, 2, 1, 8, 1, nullptr, 1), RASTER_SUCCESS);
    const QList<QRgb> palette{qRgb(1, 2, 3), qRgb(250, 0, 0)};
    ASSERT_EQ(RasterSetBitmapPalette(b, palette), RASTER_SUCCESS);
    const uint8_t row[2] = {1, 0};
    ASSERT_EQ(RasterPutBitmapRow(b, row, 0, 2), RASTER_SUCCESS);
    EXPECT_EQ(RasterGetPixelColor(b, 0, 0), RGB(250, 0, 0));
    EXPECT_EQ(RasterPutBitmapRow(b, row, 1, 2), RASTER_ERR_INVALID_PARAMETER);
}

TEST(RasterBitmap, PixelColourOutsideOrUnallocatedIsWhite)
{
    // All pixels are black, so a white answer below can come only from the rule for positions
    // outside.
    const TRasterBitmap b = GreyBitmap(3, 3, [](int, int) { return 0; });
    EXPECT_EQ(RasterGetPixelColor(b, 1, 1), clBlack);
    for (auto [row, col] : {std::pair{-1, 0}, std::pair{0, -1}, std::pair{3, 0}, std::pair{0, 3}})
        EXPECT_EQ(RasterGetPixelColor(b, row, col), clWhite);
    EXPECT_EQ(RasterGetPixelColor(TRasterBitmap{}, 0, 0), clWhite);
}

TEST(RasterBitmap, DeviceImagesComeInAtTheirDepth)
{
    QImage argb(3, 2, QImage::Format_ARGB32_Premultiplied);
    argb.fill(qRgb(5, 6, 7));
    // Qt keeps whole dots per metre: 96 / 0.0254 rounds to 3780, which is 96.01 dots per inch and
    // must read back as 96.
    argb.setDotsPerMeterX(qRound(96 / 0.0254));
    argb.setDotsPerMeterY(qRound(96 / 0.0254));
    TRasterBitmap b;
    ASSERT_EQ(RasterConvertFromImage(b, argb), RASTER_SUCCESS);
    EXPECT_EQ(b.BitsPerPixel, 24);
    EXPECT_EQ(b.XResolution, 96);
    EXPECT_EQ(RasterGetPixelColor(b, 1, 2), RGB(5, 6, 7));
    QImage mono(9, 1, QImage::Format_MonoLSB);
    mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    mono.fill(1);
    // Pixel 8 is the lowest bit of the second byte in MonoLSB but the highest in Mono, so bytes
    // taken over without reversing their bits would show white here.
    mono.setPixel(8, 0, 0);
    ASSERT_EQ(RasterConvertFromImage(b, mono), RASTER_SUCCESS);
    EXPECT_EQ(b.BitsPerPixel, 1);
    EXPECT_EQ(b.Pixels.format(), QImage::Format_Mono);
    EXPECT_EQ(RasterGetPixelColor(b, 0, 8), clBlack);
    EXPECT_EQ(RasterGetPixelColor(b, 0, 7), clWhite);
    EXPECT_EQ(RasterConvertFromImage(b, QImage()), RASTER_ERR_INVALID_PARAMETER);
}

TEST(RasterClipboard, ImagesGoOutAndComeBack)
{
    const TRasterBitmap rgb = RgbBitmap(6, 4, [](int x, int y) { return qRgb(x * 40, y * 60, 7); });
    ASSERT_EQ(RasterCopyToClipboard(rgb, 0), RASTER_SUCCESS);
    ASSERT_TRUE(RasterClipboardReady());
    TRasterBitmap back;
    ASSERT_EQ(RasterCopyFromClipboard(back), RASTER_SUCCESS);
    EXPECT_TRUE(SamePicture(back, rgb));
    EXPECT_EQ(RasterCopyToClipboard(TRasterBitmap{}, 0), RASTER_ERR_NO_BITMAP);
}

} // namespace
