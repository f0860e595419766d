/*
 * Checks three independent helpers: the choice of file type from a drawing's name, the display
 * names of viewer types, and the enlargement factor for an image of a given pixel count.
 */
#include "model/TarnScreenConst.h"

#include <gtest/gtest.h>

using namespace tarn;

namespace {

TEST(DrawingFileType, DecidedByExtensionSubstring)
{
    // The extension, dot included and case ignored, is sought inside lists of known extensions,
    // CAD first. So ".d" is CAD although ".dwf" also contains it, and ".p" is CAD before PDF is
    // tried. The dot is why ".df" does not match ".pdf". A name without an extension, or with an
    // unlisted one, ends as bsft_LEAD.
    const std::pair<const char*, TbsFileType> cases[] = {
        {"Plan.DWG", bsft_CAD},
        {"site.Dxf", bsft_CAD},
        {"x.plt", bsft_CAD},
        {"a.hpgl2", bsft_CAD},
        {"b.PRN", bsft_CAD},
        {"model.dwf", bsft_CAD2},
        {"Sheet.PDF", bsft_PDF},
        {"scan.tif", bsft_LEAD},
        {"photo.jpeg", bsft_LEAD},
        {"noextension", bsft_LEAD},
        {"dir.d/noext", bsft_LEAD}, // the file name's dot decides
        // Short extensions match longer entries of the lists.
        {"a.h", bsft_CAD},
        {"a.hp", bsft_CAD},
        {"a.d", bsft_CAD},
        {"a.dw", bsft_CAD},
        {"a.g", bsft_CAD},
        {"a.p", bsft_CAD},
        {"a.s", bsft_CAD},
        {"a.pd", bsft_PDF},
        {"a.df", bsft_LEAD},
        {"a.", bsft_CAD},
        {"C:\\Plans\\Level.1\\A", bsft_LEAD},
    };
    for (auto [name, kind] : cases)
        EXPECT_EQ(DrawingFileType(name), kind) << name;
}

TEST(ViewerTypeName, DisplayNames)
{
    EXPECT_EQ(ViewerTypeName(tv_Default, false), "Default");
    EXPECT_EQ(ViewerTypeName(tv_Raster, true), "Raster");
    EXPECT_EQ(ViewerTypeName(tv_Acrobat, false), "Acrobat");
    EXPECT_EQ(ViewerTypeName(tv_CAD, false), "CAD");
    // The flag changes the wording for tv_Vector: true gives "Vector PDF", false plain "PDF".
    EXPECT_EQ(ViewerTypeName(tv_Vector, true), "Vector PDF");
    EXPECT_EQ(ViewerTypeName(tv_Vector, false), "PDF");
    EXPECT_EQ(ViewerTypeName(tv_RasterPDF, false), "Raster (PDF)");
    EXPECT_EQ(ViewerTypeName(tv_Unknown, false), "Unknown");
    EXPECT_EQ(ViewerTypeName(tv_RFU, false), "Unknown");
    EXPECT_EQ(ViewerTypeName(tv_RasterPDF_L, true), "Unknown");
}

TEST(ImageScaleForPixels, BoundedEnlargement)
{
    // The factor applies to each side, hence the square root: a quarter of 8323072 pixels gives 2,
    // and half gives 1.41 at two decimals. Only enlargement is capped, at 3; four times the pixels
    // gives 0.5. Zero and negative counts, which have no usable root, take the cap.
    EXPECT_DOUBLE_EQ(ImageScaleForPixels(8323072), 1);
    EXPECT_DOUBLE_EQ(ImageScaleForPixels(8323072 / 4.0), 2);
    EXPECT_DOUBLE_EQ(ImageScaleForPixels(8323072 / 2.0), 1.41);
    EXPECT_DOUBLE_EQ(ImageScaleForPixels(612 * 792), 3); // 4.14 limited to 3
    EXPECT_DOUBLE_EQ(ImageScaleForPixels(100), 3);
    EXPECT_DOUBLE_EQ(ImageScaleForPixels(8323072.0 * 4), 0.5);
    EXPECT_DOUBLE_EQ(ImageScaleForPixels(0), 3);
    EXPECT_DOUBLE_EQ(ImageScaleForPixels(-10), 3);
}

} // namespace
