/*
 * Checks that painting a raster bitmap onto a QPainter device copies, enlarges and averages pixels
 * correctly, and that the reduced grey levels of a pyramid hold the right block means. The
 * painting tests build a small bitmap from a pixel function, paint it onto a canvas prefilled with
 * a marker colour and compare pixels, so a stray write outside the destination shows up as well.
 * The pyramid tests attach a bitmap and read its levels directly; a pixel of level n stands for a
 * block of 2^n x 2^n source pixels. A pyramid handed to two paints in a row must notice that the
 * bitmap changed in between.
 */
#include "platform/raster/RasterRender.h"

#include "RasterTestImages.h"
#include "platform/raster/RasterCodes.h"
#include "platform/raster/RasterColor.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace tarn;
using namespace tarn::test;

namespace {

// A grey test picture cannot contain this colour, so finding it proves that the pixel was not
// painted. The alpha byte is written out because QImage::pixel returns opaque values for
// Format_RGB32.
constexpr QRgb kUntouched = 0xFFFF0000; // opaque red

QImage Canvas(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    // A new QImage holds uninitialised memory, so without the fill an unpainted pixel could not be
    // told apart.
    img.fill(kUntouched);
    return img;
}

// Paints src of b into dst on a fresh canvas of cw x ch and returns the canvas. A null clip means
// the whole canvas. Success is expected here, so a test of an error code has to call RasterPaint
// itself.
QImage Paint(const TRasterBitmap& b, const TRect& src, const TRect& dst, int cw, int ch,
             TRasterPyramid* pyramid = nullptr, const TRect* clip = nullptr)
{
    QImage canvas = Canvas(cw, ch);
    QPainter p(&canvas);
    const TRect all{0, 0, cw, ch};
    EXPECT_EQ(RasterPaint(p, b, src, dst, clip ? *clip : all, pyramid), RASTER_SUCCESS);
    // Painting is finished before the image is handed back, so the painter no longer works on it.
    p.end();
    return canvas;
}

TEST(RasterPaint, OneToOneCopiesThePixelsIntoTheDestinationOnly)
{
    const TRasterBitmap b = GreyBitmap(20, 10, [](int x, int y) { return x * 10 + y; });
    // Right and bottom are exclusive: 5 to 25 and 3 to 13 give 20 x 10 device pixels, the size of
    // the source.
    const QImage out = Paint(b, {0, 0, 20, 10}, {5, 3, 25, 13}, 40, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) {
            const bool inside = x >= 5 && x < 25 && y >= 3 && y < 13;
            // Device (24, 12) is source (19, 9): 190 + 9 = 199, the largest value, which still
            // fits a byte. Outside the destination v is meaningless and not used.
            const int v = (x - 5) * 10 + (y - 3);
            ASSERT_EQ(out.pixel(x, y), inside ? qRgb(v, v, v) : kUntouched) << x << "," << y;
        }
}

TEST(RasterPaint, EnlargementRepeatsPixels)
{
    const TRasterBitmap b = RgbBitmap(4, 2, [](int x, int y) { return qRgb(x * 60, y * 100, 9); });
    // Both directions grow by 3, so device column 7 shows source column 7 / 3 = 2 with red 120.
    const QImage out = Paint(b, {0, 0, 4, 2}, {0, 0, 12, 6}, 12, 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 12; ++x)
            ASSERT_EQ(out.pixel(x, y), qRgb(x / 3 * 60, y / 3 * 100, 9)) << x << "," << y;
}

TEST(RasterPaint, ReductionAveragesWithOrWithoutPyramid)
{
    // Half of a checkerboard is black, so a true average is near 127.5 at each size, while picking
    // single pixels would give 0 or 255. Size 5 makes blocks of 12.8 pixels, whose uneven edges
    // are a reason for the tolerance of 2.
    TRasterBitmap board = MonoBitmap(64, 64, [](int x, int y) { return (x + y) % 2 == 0; });
    ASSERT_EQ(RasterGrayScale(board, 8), RASTER_SUCCESS);
    for (int size : {32, 16, 8, 5}) {
        for (bool withPyramid : {false, true}) {
            SCOPED_TRACE(testing::Message() << size << (withPyramid ? " pyramid" : ""));
            // Made anew for each pass, so no level is left over from the size before.
            TRasterPyramid pyramid;
            const QImage out = Paint(board, {0, 0, 64, 64}, {0, 0, size, size}, size, size,
                                     withPyramid ? &pyramid : nullptr);
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x)
                    ASSERT_NEAR(qRed(out.pixel(x, y)), 128, 2) << x << "," << y;
        }
    }
    // Each 4 x 4 block has two blue and two red columns: red 200 / 2 = 100, blue 100 / 2 = 50. The
    // channels must be averaged separately for this to come out.
    const TRasterBitmap rgb =
        RgbBitmap(8, 8, [](int x, int) { return x % 2 ? qRgb(200, 0, 0) : qRgb(0, 0, 100); });
    TRasterPyramid pyramid;
    const QImage out = Paint(rgb, {0, 0, 8, 8}, {0, 0, 2, 2}, 2, 2, &pyramid);
    EXPECT_EQ(out.pixel(1, 1), qRgb(100, 0, 50));
}

TEST(RasterPyramid, LevelTwoCountsTheInkOfEachBlock)
{
    // 10 x 6: blocks of 4 x 4, 4 x 2 at the bottom, 2 columns at the right.
    TRasterBitmap b = MonoBitmap(10, 6, [](int x, int y) {
        // Three dots in the top left block, a full 2 x 2 block in the bottom right corner, and one
        // dot at (5, 5) in the bottom middle block.
        return (x < 3 && y == 0) || (x >= 8 && y >= 4) || (x == 5 && y == 5);
    });
    ASSERT_EQ(RasterGrayScale(b, 8), RASTER_SUCCESS);
    TRasterPyramid pyramid;
    pyramid.Attach(b);
    const QImage* level = pyramid.Level(2);
    ASSERT_NE(level, nullptr);
    // Partial blocks get a pixel of their own: 10 / 4 and 6 / 4 are rounded up to 3 and 2.
    ASSERT_EQ(level->size(), QSize(3, 2));
    // Levels are read as one grey byte per pixel.
    const auto grey = [&](int x, int y) { return level->constScanLine(y)[x]; };
    EXPECT_EQ(grey(0, 0), 207); // 3 of 16 black: 255 * 13 / 16 = 207.2
    EXPECT_EQ(grey(1, 0), 255);
    EXPECT_EQ(grey(2, 0), 255); // 2 x 4 block, no ink
    EXPECT_EQ(grey(0, 1), 255);
    EXPECT_EQ(grey(1, 1), 223); // 1 of 8: 255 * 7 / 8 = 223.1
    EXPECT_EQ(grey(2, 1), 0);   // 2 x 2 block, all ink
    const QImage* level3 = pyramid.Level(3);
    ASSERT_NE(level3, nullptr);
    EXPECT_EQ(level3->size(), QSize(2, 1));
    // This pixel covers column 2 of level 2, where only two pixels exist, 255 above 0. The absent
    // neighbours must not enter the mean.
    EXPECT_EQ(level3->constScanLine(0)[1], 128); // (255 + 0) / 2, halves up
    // The pyramid offers no level for a plain halving, so callers have to expect null.
    EXPECT_EQ(pyramid.Level(1), nullptr);
    EXPECT_GT(pyramid.MemoryBytes(), 0);
}

TEST(RasterPyramid, LevelTwoOfALargeBilevelPageMatchesTheBlockMeans)
{
    // Wide enough for whole words and a partial last byte, tall enough to be split between
    // threads, with random ink.
    const int w = 203, h = 1030;
    std::vector<uint32_t> seeds(static_cast<size_t>(w) * h);
    uint32_t state = 12345;
    for (auto& v : seeds) {
        // A linear congruential generator with a fixed start gives the same ink on each run. The
        // unsigned product wraps by design, and the upper half is taken because the low bits
        // repeat after short periods.
        state = state * 1103515245u + 12345u;
        v = state >> 16;
    }
    TRasterBitmap b = MonoBitmap(
        w, h, [&](int x, int y) { return seeds[static_cast<size_t>(y) * w + x] % 3 == 0; });
    // Ink in the bits past the width must not count.
    for (int y = 0; y < h; ++y) {
        uchar* line = b.Pixels.scanLine(y);
        // The leftmost pixel sits in the highest bit, so 0xFF >> 3 = 0x1F sets just the five bits
        // behind the last three pixels. A set bit is black with the default colour table of
        // MonoBitmap.
        line[w / 8] |= 0xFF >> (w % 8);
        // QImage pads rows to four bytes: 203 pixels need 26 bytes but occupy 28, so bytes 26 and
        // 27 are filled too.
        for (qsizetype i = w / 8 + 1; i < b.Pixels.bytesPerLine(); ++i)
            line[i] = 0xFF;
    }
    TRasterPyramid pyramid;
    pyramid.Attach(b);
    const QImage* level = pyramid.Level(2);
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->size(), QSize(51, 258));
    for (int oy = 0; oy < 258; ++oy)
        for (int ox = 0; ox < 51; ++ox) {
            // The expected mean is counted pixel by pixel. n is 16 inside the page and 12, 8 or 6
            // at its edges; adding n / 2 rounds halves up.
            int sum = 0, n = 0;
            for (int y = oy * 4; y < std::min(oy * 4 + 4, h); ++y)
                for (int x = ox * 4; x < std::min(ox * 4 + 4, w); ++x, ++n)
                    sum += qGray(b.PixelRgb(x, y));
            ASSERT_EQ(level->constScanLine(oy)[ox], (sum + n / 2) / n) << ox << "," << oy;
        }
}

TEST(RasterPyramid, LevelsFollowChangedPixels)
{
    TRasterBitmap b = GreyBitmap(16, 16, [](int, int) { return 200; });
    TRasterPyramid pyramid;
    const QImage before = Paint(b, {0, 0, 16, 16}, {0, 0, 4, 4}, 4, 4, &pyramid);
    EXPECT_EQ(qRed(before.pixel(0, 0)), 200);
    // Blackens the top left 4 x 4 pixels, which at this reduction are exactly the source of device
    // pixel (0, 0).
    for (int y = 0; y < 4; ++y) {
        const uint8_t dark[4] = {0, 0, 0, 0};
        ASSERT_EQ(RasterPutBitmapRow(b, dark, y, 4), RASTER_SUCCESS);
    }
    // The same pyramid is passed again: a level kept from the first paint would still show 200
    // here. Pixel (1, 0) checks that its neighbour kept its value.
    const QImage after = Paint(b, {0, 0, 16, 16}, {0, 0, 4, 4}, 4, 4, &pyramid);
    EXPECT_EQ(qRed(after.pixel(0, 0)), 0);
    EXPECT_EQ(qRed(after.pixel(1, 0)), 200);
}

TEST(RasterPaint, OnlyInsideClipAndOnlyWhereTheSourceLies)
{
    const TRasterBitmap b = GreyBitmap(10, 10, [](int, int) { return 50; });
    // The clip's right edge is exclusive too, so column 4 is painted and column 5 is not.
    const TRect clip{0, 0, 5, 10};
    const QImage clipped = Paint(b, {0, 0, 10, 10}, {0, 0, 10, 10}, 10, 10, nullptr, &clip);
    EXPECT_EQ(clipped.pixel(4, 4), qRgb(50, 50, 50));
    EXPECT_EQ(clipped.pixel(5, 4), kUntouched);
    // Half of the source lies left of the bitmap: the left half of the device stays as it was.
    const QImage shifted = Paint(b, {-10, 0, 10, 10}, {0, 0, 20, 10}, 20, 10);
    EXPECT_EQ(shifted.pixel(9, 5), kUntouched);
    EXPECT_EQ(shifted.pixel(10, 5), qRgb(50, 50, 50));
    EXPECT_EQ(shifted.pixel(19, 5), qRgb(50, 50, 50));
    // Degenerate rectangles paint nothing and are not an error.
    const QImage none = Paint(b, {0, 0, 0, 10}, {0, 0, 10, 10}, 10, 10);
    EXPECT_EQ(none.pixel(5, 5), kUntouched);
    QImage canvas = Canvas(2, 2);
    QPainter p(&canvas);
    // The rectangles are valid, so the error can come from the empty bitmap alone.
    EXPECT_EQ(RasterPaint(p, TRasterBitmap{}, {0, 0, 1, 1}, {0, 0, 1, 1}, {0, 0, 2, 2}, nullptr),
              RASTER_ERR_NO_BITMAP);
}

} // namespace
