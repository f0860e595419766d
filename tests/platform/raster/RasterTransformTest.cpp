/*
 * Checks turning, resizing and sharpening, each of which changes a bitmap in place and returns a
 * code. A test builds a bitmap from a pixel function, runs one operation and reads the pixels
 * back; it asks for exact values where the geometry is exact and for a range or a direction of
 * change elsewhere. Angles are hundredths of a degree, clockwise when positive. The status
 * callback is installed separately from the operations it watches, so the cancellation test holds
 * it in a guard that clears it again.
 */
#include "platform/raster/RasterTransform.h"

#include "RasterTestImages.h"
#include "platform/raster/RasterCodes.h"
#include "platform/raster/RasterColor.h"

#include <gtest/gtest.h>

using namespace tarn;
using namespace tarn::test;

namespace {

// The ink repeats every 7 pixels along a row. The extra dot at (1, 0), where 5 % 7 = 5 would leave
// paper, breaks that regularity, which helps to expose a wrong turn.
bool Pattern(int x, int y)
{
    return (x * 5 + y * 3) % 7 < 2 || (x == 1 && y == 0);
}

// Installs a status callback for one test and removes it afterwards.
struct ScopedStatus {
    explicit ScopedStatus(TRasterStatusCallback cb) { RasterSetStatusCallback(std::move(cb)); }
    // Runs even when a failed ASSERT leaves the test early, so the callback cannot outlive the
    // local data it refers to.
    ~ScopedStatus() { RasterSetStatusCallback({}); }
};

TEST(RasterRotate, QuarterTurnsAreExactAndClockwiseForPositiveAngles)
{
    // Unequal sides reveal a missing swap, and neither is a multiple of 8, so bilevel rows end in
    // a partial byte. Being constants, both can be used in the lambdas without a capture.
    const int W = 13, H = 6;
    const struct {
        int angle;
        // Source (column, row) shown at (x, y) of the turned picture.
        std::function<std::pair<int, int>(int, int)> source;
        bool swapped;
    } cases[] = {
        {9000,
         [](int x, int y) {
             // Clockwise quarter turn: the new top left pixel (0, 0) comes from (0, 5), the old
             // bottom left.
             return std::pair{y, H - 1 - x};
         },
         true},
        {-27000,
         [](int x, int y) {
             // Three quarters anticlockwise must equal one quarter clockwise, hence the same
             // mapping as for 9000.
             return std::pair{y, H - 1 - x};
         },
         true},
        {-9000,
         [](int x, int y) {
             // Anticlockwise quarter turn: the new (0, 0) comes from (12, 0), the old top right.
             return std::pair{W - 1 - y, x};
         },
         true},
        {27000,
         [](int x, int y) {
             return std::pair{W - 1 - y, x};
         },
         true},
        {18000,
         [](int x, int y) {
             // Half a turn reverses both axes, so (0, 0) comes from (12, 5), and the size stays.
             return std::pair{W - 1 - x, H - 1 - y};
         },
         false},
        {-18000,
         [](int x, int y) {
             return std::pair{W - 1 - x, H - 1 - y};
         },
         false},
        {36000,
         [](int x, int y) {
             // A full turn is the largest angle accepted and must give back the same picture.
             return std::pair{x, y};
         },
         false},
    };
    for (bool mono : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.angle << (mono ? " mono" : " grey"));
            const TRasterBitmap original =
                mono ? MonoBitmap(W, H, Pattern)
                     : GreyBitmap(W, H, [](int x, int y) { return Pattern(x, y) ? 0 : 255; });
            // The operation works in place, so the original is kept aside to compare with.
            TRasterBitmap b = original;
            // Different resolutions per axis make it visible that a quarter turn swaps them along
            // with the sides.
            b.XResolution = 300;
            b.YResolution = 150;
            ASSERT_EQ(RasterRotate(b, c.angle, RASTER_ROTATE_RESIZE, clRed), RASTER_SUCCESS);
            ASSERT_EQ(b.Width(), c.swapped ? H : W);
            ASSERT_EQ(b.Height(), c.swapped ? W : H);
            EXPECT_EQ(b.XResolution, c.swapped ? 150 : 300);
            EXPECT_EQ(b.Pixels.format(), original.Pixels.format());
            for (int y = 0; y < b.Height(); ++y)
                for (int x = 0; x < b.Width(); ++x) {
                    const auto [sc, sr] = c.source(x, y);
                    ASSERT_EQ(b.PixelRgb(x, y), original.PixelRgb(sc, sr)) << x << "," << y;
                }
        }
    }
}

TEST(RasterRotate, FreeAnglesGrowTheBitmapAndFillTheCorners)
{
    // The single black dot lies 30 pixels right of the centre column 50, on the middle row.
    const TRasterBitmap original = RgbBitmap(100, 50, [](int x, int y) {
        return x == 80 && y == 25 ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
    });
    TRasterBitmap b = original;
    ASSERT_EQ(RasterRotate(b, 3000, RASTER_ROTATE_RESIZE, clRed), RASTER_SUCCESS);
    // 86.6 + 25 = 111.6 and 50 + 43.3 = 93.3, both rounded up so that the turned corners fit.
    EXPECT_EQ(b.Width(), 112); // ceil(100 cos 30 + 50 sin 30)
    EXPECT_EQ(b.Height(), 94); // ceil(100 sin 30 + 50 cos 30)
    EXPECT_EQ(RasterGetPixelColor(b, 0, 0), clRed);
    // RasterGetPixelColor takes the row before the column: this is the bottom right corner of a
    // 112 x 94 bitmap.
    EXPECT_EQ(RasterGetPixelColor(b, 93, 111), clRed);
    EXPECT_EQ(RasterGetPixelColor(b, 47, 56), clWhite);
    // The dot 30 pixels right of the centre turns clockwise: down and to the left of where it
    // was, 26 right of and 15 below the new centre.
    bool found = false;
    // 30 cos 30 = 26 and 30 sin 30 = 15 put the dot near column 82 and row 62. The window of
    // columns 79 to 84 and rows 59 to 64 leaves room for rounding of the centre, but the colour
    // must be exactly black.
    for (int y = 47 + 12; y <= 47 + 17 && !found; ++y)
        for (int x = 56 + 23; x <= 56 + 28 && !found; ++x)
            found = RasterGetPixelColor(b, y, x) == clBlack;
    EXPECT_TRUE(found);

    TRasterBitmap same = original;
    // Without the resize flag the bitmap keeps its size.
    ASSERT_EQ(RasterRotate(same, 3000, 0, clRed), RASTER_SUCCESS);
    EXPECT_EQ(same.Width(), 100);
    EXPECT_EQ(same.Height(), 50);
}

TEST(RasterRotate, BilevelPageFilledWithWhiteStaysOneBit)
{
    TRasterBitmap b = MonoBitmap(64, 40, Pattern);
    // The angle is 1.5 degrees. White is already in the two-entry colour table, so the uncovered
    // corners need no deeper format.
    ASSERT_EQ(RasterRotate(b, 150, RASTER_ROTATE_RESIZE, clWhite), RASTER_SUCCESS);
    EXPECT_EQ(b.Pixels.format(), QImage::Format_Mono);
    EXPECT_EQ(RasterGetPixelColor(b, 0, b.Width() - 1), clWhite);
    // One hundredth of a degree more than a full turn is refused.
    EXPECT_EQ(RasterRotate(b, 36001, 0, clWhite), RASTER_ERR_INVALID_PARAMETER);
    TRasterBitmap none;
    EXPECT_EQ(RasterRotate(none, 100, 0, clWhite), RASTER_ERR_NO_BITMAP);
}

TEST(RasterTransform, CancelledOperationsLeaveTheBitmapAsItWas)
{
    // One entry for each way of working: free angle, exact quarter turn, both resize modes and
    // sharpening.
    const std::function<int(TRasterBitmap&)> operations[] = {
        [](TRasterBitmap& b) { return RasterRotate(b, 1000, RASTER_ROTATE_RESIZE, clWhite); },
        [](TRasterBitmap& b) { return RasterRotate(b, 9000, RASTER_ROTATE_RESIZE, clWhite); },
        [](TRasterBitmap& b) { return RasterResize(b, 50, 30, RASTER_SIZE_RESAMPLE); },
        [](TRasterBitmap& b) { return RasterResize(b, 50, 30, RASTER_SIZE_NORMAL); },
        [](TRasterBitmap& b) { return RasterSharpen(b, 500); },
    };
    for (size_t i = 0; i < std::size(operations); ++i) {
        SCOPED_TRACE(i);
        std::vector<int> seen;
        // Lets the work start and stops it at the first report of 40 percent or more. Each
        // operation therefore has to report at least once from there on, or it would end in
        // success.
        ScopedStatus status([&seen](int percent) {
            seen.push_back(percent);
            return percent >= 40 ? RASTER_ERR_USER_ABORT : RASTER_SUCCESS;
        });
        TRasterBitmap b = GreyBitmap(40, 20, [](int x, int) { return x * 6; });
        // constBits does not detach the image, so an equal address afterwards shows that the pixel
        // buffer was not replaced.
        const uchar* before = b.Pixels.constBits();
        EXPECT_EQ(operations[i](b), RASTER_ERR_USER_ABORT);
        EXPECT_EQ(b.Pixels.constBits(), before);
        EXPECT_EQ(b.Width(), 40);
        ASSERT_FALSE(seen.empty());
        // Progress may repeat a value but must not go back.
        EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    }
}

TEST(RasterResize, NearestKeepsBilevelAndResampleAverages)
{
    // Ink at (0, 0) and (1, 1); doubling turns each source pixel into a 2 x 2 block, so halving
    // the target coordinates finds its source.
    TRasterBitmap mono = MonoBitmap(4, 2, [](int x, int y) { return x == y; });
    ASSERT_EQ(RasterResize(mono, 8, 4, RASTER_SIZE_NORMAL), RASTER_SUCCESS);
    EXPECT_EQ(mono.Pixels.format(), QImage::Format_Mono);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(RasterGetPixelColor(mono, y, x), x / 2 == y / 2 ? clBlack : clWhite);

    // Each 2 x 2 block has two black and two white pixels, a mean of 127.5; the tolerance of 1
    // admits either rounding.
    TRasterBitmap board = MonoBitmap(8, 8, [](int x, int y) { return (x + y) % 2 == 0; });
    ASSERT_EQ(RasterGrayScale(board, 8), RASTER_SUCCESS);
    ASSERT_EQ(RasterResize(board, 4, 4, RASTER_SIZE_RESAMPLE), RASTER_SUCCESS);
    EXPECT_EQ(board.BitsPerPixel, 8);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_NEAR(qRed(board.PixelRgb(x, y)), 128, 1);

    // Two pixels become one, with each channel averaged separately: red 200 / 2, blue 100 / 2.
    TRasterBitmap rgb =
        RgbBitmap(2, 1, [](int x, int) { return x ? qRgb(200, 0, 0) : qRgb(0, 0, 100); });
    ASSERT_EQ(RasterResize(rgb, 1, 1, RASTER_SIZE_RESAMPLE), RASTER_SUCCESS);
    EXPECT_EQ(rgb.BitsPerPixel, 24);
    EXPECT_EQ(rgb.PixelRgb(0, 0), qRgb(100, 0, 50));
    EXPECT_EQ(RasterResize(rgb, 0, 3, 0), RASTER_ERR_INVALID_PARAMETER);
}

TEST(RasterSharpen, RaisesOrLowersTheContrastOfAnEdge)
{
    // The step lies between columns 4 and 5. Three rows give the row under test a neighbour above
    // and below.
    const auto edge = [](int x, int) { return x < 5 ? 100 : 150; };
    TRasterBitmap sharp = GreyBitmap(10, 3, edge);
    ASSERT_EQ(RasterSharpen(sharp, 500), RASTER_SUCCESS);
    // Sharpening overshoots on both sides of the step, while columns 1 and 8 are too far from it
    // to change.
    EXPECT_LT(qRed(sharp.PixelRgb(4, 1)), 100);
    EXPECT_GT(qRed(sharp.PixelRgb(5, 1)), 150);
    EXPECT_EQ(qRed(sharp.PixelRgb(1, 1)), 100);
    EXPECT_EQ(qRed(sharp.PixelRgb(8, 1)), 150);
    TRasterBitmap soft = GreyBitmap(10, 3, edge);
    // A negative amount softens: the two columns at the step move towards each other.
    ASSERT_EQ(RasterSharpen(soft, -1000), RASTER_SUCCESS);
    EXPECT_GT(qRed(soft.PixelRgb(4, 1)), 100);
    EXPECT_LT(qRed(soft.PixelRgb(5, 1)), 150);
    TRasterBitmap same = GreyBitmap(10, 3, edge);
    const uchar* before = same.Pixels.constBits();
    EXPECT_EQ(RasterSharpen(same, 0), RASTER_SUCCESS);
    // Amount 0 succeeds without even replacing the pixel buffer. The accepted range ends at 1000,
    // so 1001 is an error.
    EXPECT_EQ(same.Pixels.constBits(), before);
    EXPECT_EQ(RasterSharpen(same, 1001), RASTER_ERR_INVALID_PARAMETER);
}

} // namespace
