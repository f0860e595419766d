// Resolution fields of TIFF pages: read into whole pixels per inch, and refused as damage
// when no pixel count can hold them.

#include "platform/raster/RasterCodes.h"
#include "platform/raster/RasterFile.h"

#include <tiffio.h>

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

using namespace tarn;

namespace {

// One 8 x 8 grey page with the given resolution fields, written by libtiff.
void WriteGreyPage(const std::string& path, float xRes, float yRes, uint16_t unit)
{
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    // A failed ASSERT returns from this helper alone; the calling test carries on.
    ASSERT_NE(nullptr, tif);
    // TIFFSetField takes variable arguments and cannot convert them, so each value must have the
    // type libtiff expects for its tag, here unsigned for a 32-bit field.
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 8u);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 8u);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 8u);
    TIFFSetField(tif, TIFFTAG_XRESOLUTION, xRes);
    TIFFSetField(tif, TIFFTAG_YRESOLUTION, yRes);
    TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, unit);
    // Eight samples of one byte make up one row, and the same row serves for all eight lines.
    std::vector<uint8_t> row(8, 0x80);
    for (uint32_t y = 0; y < 8; ++y)
        ASSERT_EQ(1, TIFFWriteScanline(tif, row.data(), y, 0));
    // Closing writes what is still buffered and the page directory, so the file cannot be read as
    // a TIFF before this.
    TIFFClose(tif);
}

TEST(TiffResolutionTest, ResolutionsNoPixelCountCanHoldAreRefusedAsDamage)
{
    const struct {
        const char* name;
        // Near 2^31 floats lie 128 apart, so 2147483520 = 2^31 - 128 is the largest one below the
        // limit.
        float xRes;
        float yRes;
        uint16_t unit;
        int code;
        // Compared on success only, so the refused cases carry 0. Values are rounded, not cut:
        // 118.11 per centimetre * 2.54 = 299.9994 gives 300.
        int xDpi;
        int yDpi;
    } cases[] = {
        {"x beyond 2^31", 4000000000.0f, 300, RESUNIT_INCH, RASTER_ERR_FILE_CORRUPT, 0, 0},
        {"y beyond 2^31", 300, 4000000000.0f, RESUNIT_INCH, RASTER_ERR_FILE_CORRUPT, 0, 0},
        // 1e9 per centimetre is 2.54e9 per inch.
        {"beyond 2^31 once in inches", 1.0e9f, 1.0e9f, RESUNIT_CENTIMETER, RASTER_ERR_FILE_CORRUPT,
         0, 0},
        {"largest that fits", 2147483520.0f, 2.0e9f, RESUNIT_INCH, RASTER_SUCCESS, 2147483520,
         2000000000},
        {"centimetres", 118.11f, 78.74f, RESUNIT_CENTIMETER, RASTER_SUCCESS, 300, 200},
        {"inches", 400, 200, RESUNIT_INCH, RASTER_SUCCESS, 400, 200},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.filePath("page.tif").toStdString();
        WriteGreyPage(path, c.xRes, c.yRes, c.unit);

        TRasterFileInfo info;
        // Reading the page's information and loading its pixels are separate calls, and both must
        // return the same code.
        ASSERT_EQ(c.code, RasterFileInfo(path, info, RASTER_INFO_TOTALPAGES, nullptr));
        TRasterBitmap bitmap;
        ASSERT_EQ(c.code, RasterLoadBitmap(path, bitmap, 0, 0, nullptr, nullptr));
        // A refused page must leave the bitmap without pixels, and there is no resolution to
        // compare.
        if (c.code != RASTER_SUCCESS) {
            EXPECT_FALSE(bitmap.Allocated());
            continue;
        }
        EXPECT_EQ(c.xDpi, info.XResolution);
        EXPECT_EQ(c.yDpi, info.YResolution);
        EXPECT_EQ(c.xDpi, bitmap.XResolution);
        EXPECT_EQ(c.yDpi, bitmap.YResolution);
    }
}

} // namespace
