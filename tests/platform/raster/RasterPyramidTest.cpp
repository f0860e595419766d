#include "platform/raster/RasterPyramid.h"

#include "RasterTestImages.h"

#include <QImage>
#include <gtest/gtest.h>
#include <random>
#include <vector>

using namespace tarn;
using namespace tarn::test;

namespace {

// The levels by their definition, computed the slow way: level 2 holds the rounded mean of
// each 4 x 4 block of the bitmap's grey levels (or colours), every further level the rounded
// mean of each 2 x 2 block of the level above; blocks are cut by the right and bottom edges.
struct Level {
    int width = 0;
    int height = 0;
    int channels = 1;
    std::vector<int> values; // row by row, channels per pixel (B, G, R for colour)

    int At(int x, int y, int c) const
    {
        return values[(static_cast<size_t>(y) * width + x) * channels + c];
    }
};

Level BlockMeans(const Level& in, int block)
{
    Level out;
    out.width = (in.width + block - 1) / block;
    out.height = (in.height + block - 1) / block;
    out.channels = in.channels;
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            for (int c = 0; c < in.channels; ++c) {
                int sum = 0, n = 0;
                for (int sy = y * block; sy < std::min(in.height, (y + 1) * block); ++sy)
                    for (int sx = x * block; sx < std::min(in.width, (x + 1) * block); ++sx, ++n)
                        sum += in.At(sx, sy, c);
                out.values.push_back((sum + n / 2) / n);
            }
    return out;
}

std::vector<Level> ReferenceLevels(const TRasterBitmap& b, int deepest)
{
    Level pixels;
    pixels.width = b.Width();
    pixels.height = b.Height();
    pixels.channels = b.IsGreyView() ? 1 : 3;
    std::vector<uint8_t> grey(static_cast<size_t>(b.Width()));
    std::vector<QRgb> rgb(static_cast<size_t>(b.Width()));
    for (int y = 0; y < b.Height(); ++y) {
        if (pixels.channels == 1) {
            b.ReadRowGrey(y, 0, b.Width(), grey.data());
            pixels.values.insert(pixels.values.end(), grey.begin(), grey.end());
        } else {
            b.ReadRowRgb(y, 0, b.Width(), rgb.data());
            for (QRgb p : rgb)
                pixels.values.insert(pixels.values.end(), {qBlue(p), qGreen(p), qRed(p)});
        }
    }
    std::vector<Level> levels{BlockMeans(pixels, 4)};
    while (static_cast<int>(levels.size()) < deepest - 1)
        levels.push_back(BlockMeans(levels.back(), 2));
    return levels;
}

// The first differing pixel of a level and its reference, as text; empty when they agree.
std::string Difference(const QImage* image, const Level& want)
{
    if (!image)
        return "no level";
    if (image->width() != want.width || image->height() != want.height)
        return "size differs";
    const bool grey = want.channels == 1;
    if (image->format() != (grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32))
        return "format differs";
    for (int y = 0; y < want.height; ++y)
        for (int x = 0; x < want.width; ++x)
            for (int c = 0; c < want.channels; ++c) {
                const int got = image->constScanLine(y)[x * (grey ? 1 : 4) + c];
                if (got != want.At(x, y, c))
                    return "pixel " + std::to_string(x) + "," + std::to_string(y) + " channel " +
                           std::to_string(c) + ": " + std::to_string(got) + " instead of " +
                           std::to_string(want.At(x, y, c));
            }
    if (!grey)
        for (int y = 0; y < want.height; ++y)
            for (int x = 0; x < want.width; ++x)
                if (qAlpha(reinterpret_cast<const QRgb*>(image->constScanLine(y))[x]) != 255)
                    return "not opaque";
    return {};
}

// A bilevel scan-like page written byte by byte: mostly paper, runs of solid ink, and noise,
// with ink in the padding bits past the width (which must not count).
TRasterBitmap ScanPage(int w, int h, bool minIsWhite, uint32_t seed)
{
    TRasterBitmap b = MonoBitmap(
        1, 1, [](int, int) { return false; }, minIsWhite);
    QImage img(w, h, QImage::Format_Mono);
    img.setColorTable(b.Pixels.colorTable());
    std::mt19937 rng(seed);
    for (int y = 0; y < h; ++y) {
        uchar* line = img.scanLine(y);
        for (qsizetype i = 0; i < img.bytesPerLine(); ++i) {
            const int band = (y / 37 + static_cast<int>(i) / 11) % 7;
            line[i] = band < 4 ? 0x00 : band == 4 ? 0xFF : static_cast<uchar>(rng());
        }
        if (w % 8)
            line[w / 8] |= static_cast<uchar>(0xFF >> (w % 8));
    }
    b.Pixels = img;
    return b;
}

struct Case {
    const char* name;
    TRasterBitmap bitmap;
};

std::vector<Case> Cases()
{
    std::vector<Case> cases;
    // Large enough to be split between threads; widths with and without a partial last word.
    cases.push_back({"scan, paper is entry 0", ScanPage(1093, 1290, true, 1)});
    cases.push_back({"scan, paper is entry 1", ScanPage(1024, 1031, false, 2)});
    cases.push_back({"narrow scan", ScanPage(61, 9, true, 3)});
    TRasterBitmap grey8 = ScanPage(203, 75, true, 4);
    grey8.BitsPerPixel = 8; // a bilevel page reduced to 8 bits keeps its bits
    cases.push_back({"bilevel reported as grey", grey8});
    cases.push_back(
        {"two colours", MonoBitmap(
                            77, 45, [](int x, int y) { return (x * y) % 5 == 0; }, true)});
    cases.back().bitmap.Pixels.setColorTable({qRgb(0, 0, 200), qRgb(250, 240, 10)});
    cases.push_back(
        {"grey", GreyBitmap(1030, 1027, [](int x, int y) { return (x * 7 + y * 13) % 256; })});
    cases.push_back({"grey 16", Grey16Bitmap(45, 38, [](int x, int y) {
                         return (x * 977 + y * 331) % 65536;
                     })});
    cases.push_back({"colour", RgbBitmap(1029, 1025, [](int x, int y) {
                         return qRgb((x * 3) % 256, (y * 5) % 256, (x + y) % 256);
                     })});
    cases.push_back({"grey palette",
                     PaletteBitmap(33, 70, {qRgb(0, 0, 0), qRgb(90, 90, 90), qRgb(255, 255, 255)},
                                   [](int x, int y) { return (x + 2 * y) % 3; })});
    cases.push_back(
        {"colour palette", PaletteBitmap(70, 33, {qRgb(255, 0, 0), qRgb(0, 128, 255)},
                                         [](int x, int y) { return (x / 3 + y) % 2; })});
    return cases;
}

TEST(RasterPyramid, EveryLevelIsTheMeanOfItsBlocksInWhateverOrderTheLevelsAreAskedFor)
{
    // Deepest first (built alone, the larger ones by the worker), from the top down, and a
    // middle one first (the deeper ones then come from it).
    const std::vector<std::vector<int>> orders = {{6, 5, 4, 3, 2}, {2, 3, 4, 5, 6}, {4, 6, 2}};
    for (const Case& c : Cases()) {
        const std::vector<Level> want = ReferenceLevels(c.bitmap, 6);
        for (const std::vector<int>& order : orders) {
            SCOPED_TRACE(testing::Message() << c.name << ", first level " << order.front());
            TRasterPyramid pyramid;
            pyramid.Attach(c.bitmap);
            for (int k : order)
                ASSERT_EQ(Difference(pyramid.Level(k), want[static_cast<size_t>(k - 2)]), "")
                    << "level " << k;
            for (int k = 2; k <= 6; ++k)
                ASSERT_EQ(Difference(pyramid.Level(k), want[static_cast<size_t>(k - 2)]), "")
                    << "level " << k << " asked again";
        }
    }
}

TEST(RasterPyramid, LevelsBuiltAfterTheFirstAreTakenOverAndCounted)
{
    const TRasterBitmap page = ScanPage(2000, 1500, true, 5);
    TRasterPyramid pyramid;
    pyramid.Attach(page);
    ASSERT_NE(pyramid.Level(5), nullptr);
    const int64_t first = pyramid.MemoryBytes();
    EXPECT_EQ(first, pyramid.Level(5)->sizeInBytes());
    // Level 2 is the worker's: asking for it waits for it and takes over levels 2 to 4.
    const QImage* level2 = pyramid.Level(2);
    ASSERT_NE(level2, nullptr);
    EXPECT_EQ(level2->size(), QSize(500, 375));
    int64_t taken = first;
    for (int k = 2; k <= 4; ++k)
        taken += pyramid.Level(k)->sizeInBytes();
    EXPECT_EQ(pyramid.MemoryBytes(), taken);
    EXPECT_EQ(pyramid.Level(1), nullptr);
}

TEST(RasterPyramid, ChangedOrClearedPixelsStopTheWorkerAndDropItsLevels)
{
    TRasterBitmap page = ScanPage(1600, 1200, true, 6);
    TRasterPyramid pyramid;
    pyramid.Attach(page);
    ASSERT_NE(pyramid.Level(4), nullptr);
    // The worker may still be building levels 2 and 3 of the old pixels.
    page.Pixels.fill(1);
    pyramid.Attach(page);
    EXPECT_EQ(pyramid.MemoryBytes(), 0);
    const QImage* level2 = pyramid.Level(2);
    ASSERT_NE(level2, nullptr);
    EXPECT_EQ(level2->constScanLine(0)[0], 0);
    EXPECT_EQ(level2->constScanLine(level2->height() - 1)[level2->width() - 1], 0);
    ASSERT_NE(pyramid.Level(5), nullptr);
    pyramid.Clear();
    EXPECT_EQ(pyramid.MemoryBytes(), 0);
    EXPECT_EQ(pyramid.Level(3), nullptr);
    // Destroyed while its worker runs.
    TRasterPyramid other;
    other.Attach(page);
    EXPECT_NE(other.Level(6), nullptr);
}

} // namespace
