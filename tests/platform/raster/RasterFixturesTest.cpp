// Real-world TIFF scans made by others (see the fixtures' SOURCES.tsv): Group 3 and 4 in both
// bit orders, multi-page files and mixed page types.

#include "platform/raster/RasterBitmap.h"
#include "platform/raster/RasterCodes.h"
#include "platform/raster/RasterColor.h"
#include "platform/raster/RasterFile.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace tarn;

namespace {

// Tests built on this fixture need scan files on disk. A skip raised in SetUp keeps the test body
// from running, so a checkout without the folder reports skipped tests instead of load failures.
class RasterFixtures : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!QFileInfo(dir).isDir())
            GTEST_SKIP() << "real-world drawings not found in " << dir.toStdString();
    }
    std::string Path(const char* name) const { return (dir + "/" + name).toStdString(); }
    // Initialised when the fixture object is constructed, which gtest does before it calls SetUp,
    // so the folder check there can already use it.
    const QString dir = QString(TARN_FIXTURES_DIR) + "/tiff";
};

// Share of black pixels of a bilevel page.
double InkShare(const TRasterBitmap& b)
{
    std::vector<uint8_t> row(static_cast<size_t>(b.Width()));
    int64_t ink = 0;
    for (int y = 0; y < b.Height(); ++y) {
        b.ReadRowGrey(y, 0, b.Width(), row.data());
        // Grey 0 to 127 counts as ink and 128 to 255 as paper. The row holds exactly one page
        // width, so no stale or padding values are counted.
        for (uint8_t v : row)
            ink += v < 128;
    }
    // The area is multiplied as double so that a large page can't overflow int. A page with no
    // pixels gives 0/0, a NaN, which fails both bounds the callers check.
    return static_cast<double>(ink) / (static_cast<double>(b.Width()) * b.Height());
}

TEST_F(RasterFixtures, EveryPageOfEveryScanLoadsAsItsInformationSays)
{
    const QStringList files = QDir(dir).entryList({"*.tif", "*.tiff"}, QDir::Files);
    // Without this an empty folder would pass, as the loop below would check nothing.
    ASSERT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        const std::string path = (dir + "/" + name).toStdString();
        TRasterFileInfo first;
        // This first query supplies the page count that bounds the loop below; the later queries
        // pass 0 instead of the flag and pick their page through the options.
        ASSERT_EQ(RasterFileInfo(path, first, RASTER_INFO_TOTALPAGES, nullptr), RASTER_SUCCESS)
            << name.toStdString();
        ASSERT_GE(first.TotalPages, 1);
        for (int page = 1; page <= first.TotalPages; ++page) {
            SCOPED_TRACE(name.toStdString() + " page " + std::to_string(page));
            TRasterLoadOptions options;
            options.PageNumber = page;
            TRasterFileInfo info;
            ASSERT_EQ(RasterFileInfo(path, info, 0, &options), RASTER_SUCCESS);
            TRasterBitmap b;
            TRasterFileInfo loaded;
            ASSERT_EQ(RasterLoadBitmap(path, b, 0, 1, &options, &loaded), RASTER_SUCCESS);
            EXPECT_EQ(b.Width(), info.Width);
            EXPECT_EQ(b.Height(), info.Height);
            EXPECT_EQ(b.BitsPerPixel, info.BitsPerPixel);
            EXPECT_EQ(loaded.TotalPages, first.TotalPages);
            EXPECT_EQ(loaded.PageNumber, page);
            if (info.BitsPerPixel == 1) {
                EXPECT_EQ(b.Pixels.format(), QImage::Format_Mono);
                const double ink = InkShare(b);
                // Both bounds are strict: a blank page gives 0.0 and fails, and a page with 5% ink
                // decoded with black and white swapped gives 0.95 and fails too.
                EXPECT_GT(ink, 0.0);
                EXPECT_LT(ink, 0.5); // drawings are dark lines on white paper
            }
        }
    }
}

TEST_F(RasterFixtures, GroupThreeAndGroupFourOfTheSameChartDecodeAlike)
{
    TRasterBitmap g3, g4;
    TRasterFileInfo info3, info4;
    ASSERT_EQ(RasterLoadBitmap(Path("libtiffnet_G32D.tif"), g3, 0, 1, nullptr, &info3),
              RASTER_SUCCESS);
    ASSERT_EQ(
        RasterLoadBitmap(Path("libtiffnet_G4_kofax_testchart.tif"), g4, 0, 1, nullptr, &info4),
        RASTER_SUCCESS);
    EXPECT_EQ(info3.Format, rffTiffG3);
    EXPECT_EQ(info4.Format, rffTiffG4);
    // The size checks are fatal because the loop below reads 2464 pixels per row into fixed
    // buffers and uses the height of g3 for both bitmaps.
    ASSERT_EQ(g3.Width(), 2464);
    ASSERT_EQ(g3.Height(), 3248);
    EXPECT_EQ(info3.XResolution, 300);
    ASSERT_EQ(g4.Width(), g3.Width());
    ASSERT_EQ(g4.Height(), g3.Height());
    // Differences are summed over all 2464 x 3248 = 8,003,072 pixels and checked once, so a bad
    // decode gives one failure with a count, not one per pixel.
    int64_t differ = 0;
    std::vector<uint8_t> a(2464), b(2464);
    for (int y = 0; y < g3.Height(); ++y) {
        g3.ReadRowGrey(y, 0, 2464, a.data());
        g4.ReadRowGrey(y, 0, 2464, b.data());
        for (int x = 0; x < 2464; ++x)
            differ += a[static_cast<size_t>(x)] != b[static_cast<size_t>(x)];
    }
    EXPECT_EQ(differ, 0);
}

TEST_F(RasterFixtures, MixedPagesKeepTheirOwnDepthsAndSizes)
{
    const std::string path = Path("libtiffnet_multipage_g3_lzw.tif");
    // Indexed by page - 1, as pages count from 1: page 2 is expected to have 4 bits.
    const int expectedBits[] = {1, 4, 8};
    for (int page = 1; page <= 3; ++page) {
        TRasterLoadOptions options;
        options.PageNumber = page;
        TRasterBitmap b;
        TRasterFileInfo info;
        ASSERT_EQ(RasterLoadBitmap(path, b, 0, 1, &options, &info), RASTER_SUCCESS) << page;
        EXPECT_EQ(b.BitsPerPixel, expectedBits[page - 1]) << page;
        EXPECT_EQ(info.Format, page == 1 ? rffTiffG3 : rffTiffLzw) << page;
        // Every page comes down to 8 bits per pixel the way the page source reduces it.
        const int rc = RasterIsGrayScale(b) != RASTER_GRAY_NO
                           ? RasterGrayScale(b, 8)
                           : RasterColorRes(b, b, 8, RASTER_CRF_OPTIMIZED_PALETTE, nullptr, 0);
        // Grey pages are reduced in place by RasterGrayScale; the others go through RasterColorRes
        // with the same bitmap as source and target.
        ASSERT_EQ(rc, RASTER_SUCCESS) << page;
        EXPECT_EQ(b.BitsPerPixel, 8);
    }
}

TEST_F(RasterFixtures, CircuitDrawingStoredLeastSignificantBitFirst)
{
    TRasterBitmap b;
    TRasterFileInfo info;
    ASSERT_EQ(RasterLoadBitmap(Path("libtiffnet_CCITT_2_circuit_drawing_g4.tif"), b, 0, 1, nullptr,
                               &info),
              RASTER_SUCCESS);
    EXPECT_EQ(b.Width(), 1728);
    EXPECT_EQ(b.Height(), 2376);
    EXPECT_EQ(info.XResolution, 200);
    // The size comes from the TIFF tags, so it can be right even when the pixel data decodes
    // badly. The ink share tests the pixels: of 1728 x 2376 = 4,105,728, between 41,058 and
    // 821,145 must be dark.
    const double ink = InkShare(b);
    EXPECT_GT(ink, 0.01);
    EXPECT_LT(ink, 0.2);
}

} // namespace
