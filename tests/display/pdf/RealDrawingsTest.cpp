// Real plan sets and CAD plots from other producers (read-only fixtures): the library reads
// their page geometry and layers, the page source and extraction handle them.

#include "display/pdf/PDFRenderResolution.h"
#include "display/pdf/TarnVectorImage.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tarn {
namespace {

std::string FixturePdf(const std::string& name)
{
    return std::string(TARN_FIXTURES_DIR) + "/pdf/" + name;
}

bool FixturesPresent()
{
    // The tests skip themselves when the folder is absent, so a checkout without the drawings
    // still passes.
    return std::filesystem::is_directory(std::string(TARN_FIXTURES_DIR) + "/pdf");
}

struct TRealDrawing {
    const char* File;
    int Pages;
    // Page size in points before rotation: the 11x17 set is stored upright as 792 by 1224 and
    // turned by its Rotation of 90.
    double Width, Height;
    int Rotation;
    // Entries in the default layer order. Zero marks a drawing that the vector loader is expected
    // to refuse.
    int OrderItems;
};

const TRealDrawing RealDrawings[] = {
    {"mapmystuff_mit_n51_floor_plan_archE1.pdf", 1, 3024, 2160, 0, 1},
    {"od_aalseth_lane_set_archE1_16p.pdf", 16, 3024, 2160, 0, 0},
    {"od_lake_kegonsa_progress_11x17_12p_rot90.pdf", 12, 792, 1224, 90, 0},
    {"pdfjs_autocad2012_simple_ocg_rot270_measure.pdf", 1, 595, 842, 270, 1},
    {"pdfjs_issue14497_A0_rot90.pdf", 1, 2384, 3370, 90, 0},
    {"pdfjs_issue21570_freecad_techdraw_A4.pdf", 1, 842, 595, 0, 0},
    {"pdfjs_test-plusminus_ansiC_3ocg.pdf", 1, 1584, 1224, 0, 3},
    {"qcad_flange_A3.pdf", 1, 1191, 842, 0, 0},
};

TEST(RealDrawingsTest, PageGeometryAndLayers)
{
    if (!FixturesPresent())
        GTEST_SKIP() << "real-world drawings not found in " << TARN_FIXTURES_DIR;
    for (const auto& d : RealDrawings) {
        // A new library for each drawing, so no document or selected page carries over from the
        // one before.
        TTarnPDFLibrary lib;
        ASSERT_EQ(lib.LoadFromFile(FixturePdf(d.File), ""), 1) << d.File;
        EXPECT_EQ(lib.PageCount(), d.Pages) << d.File;
        EXPECT_DOUBLE_EQ(lib.PageWidth(), d.Width) << d.File;
        EXPECT_DOUBLE_EQ(lib.PageHeight(), d.Height) << d.File;
        EXPECT_EQ(lib.PageRotation(), d.Rotation) << d.File;
        EXPECT_EQ(lib.GetOCGConfigOrderCount(1), d.OrderItems) << d.File;

        // A small render of the first page shows a drawing, not a blank sheet.
        const bool turned = d.Rotation == 90 || d.Rotation == 270;
        // The target has the shape of the sheet as shown, so the sides swap for a quarter turn:
        // the A0 page of 2384 by 3370 points becomes 421 by 298 pixels.
        QSize size(static_cast<int>((turned ? d.Height : d.Width) / 8),
                   static_cast<int>((turned ? d.Width : d.Height) / 8));
        QImage img;
        ASSERT_EQ(lib.RenderPage(1, size, QRect(), img), 1) << d.File << lib.LastRenderError();
        // Counts pixels with a grey value below 160. Asking for more than 20 tells thin line work
        // from an empty page without fixing the exact rendering.
        int dark = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                dark += qGray(img.pixel(x, y)) < 160;
        EXPECT_GT(dark, 20) << d.File;
    }
}

TEST(RealDrawingsTest, LayeredPlotsOpenAsVectorPages)
{
    if (!FixturesPresent())
        GTEST_SKIP() << "real-world drawings not found in " << TARN_FIXTURES_DIR;
    for (const auto& d : RealDrawings) {
        TTarnPDFLibrary lib;
        TTarnVectorImage image;
        // The image works through this pointer. The library is declared first and so destroyed
        // last, which keeps the pointer valid for the image's whole life.
        image.QuickPDF = &lib;
        image.ScreenPPI = 96;
        const bool loaded = image.LoadPDFFile(FixturePdf(d.File), 1, -1);
        // Loading succeeds just for drawings with a layer order, three of the eight rows; the
        // others must fail with the message below and are not examined further.
        EXPECT_EQ(loaded, d.OrderItems > 0) << d.File;
        if (!loaded) {
            EXPECT_EQ(image.ErrorMsg(), "Error converting TBitmap to Dib") << d.File;
            continue;
        }
        image.UsingPDFLibrary = true;
        // The screen density is set before loading, and the resolution is updated before the page
        // is selected; the checks below read the state that SetPage leaves.
        image.UpdateDPI(-1, -1);
        image.SetPage(1);
        ASSERT_FALSE(image.QuickPDFError) << d.File;
        // The image must arrive at the same values as the free functions. The 3024 by 2160 sheet
        // gives 216 dpi and a bitmap of 9072 by 6480 pixels.
        TPDFRenderResolution r = PDFRenderResolution(d.Width, d.Height, d.Rotation, 96);
        EXPECT_EQ(image.RenderResolution(), r.Resolution) << d.File;
        const TSize size = PDFPageBitmapSize(d.Width, d.Height, d.Rotation, r.Resolution);
        EXPECT_EQ(image.BitmapWidth(), size.cx) << d.File;
        EXPECT_EQ(image.BitmapHeight(), size.cy) << d.File;
        EXPECT_TRUE(image.IsVector()) << d.File;
        EXPECT_GT(image.GetPageLayerCount(0), 0) << d.File;
        // Layers alone are not enough: the page must also have yielded entities, which shows that
        // its content was really parsed.
        EXPECT_GT(image.GetPageEntityCount(0), 0) << d.File;
        EXPECT_EQ(lib.PageParser()->FLastRenderError, "") << d.File;
    }
}

TEST(RealDrawingsTest, TitleBlockLayersKeepTheirNames)
{
    if (!FixturesPresent())
        GTEST_SKIP() << "real-world drawings not found in " << TARN_FIXTURES_DIR;
    TTarnPDFLibrary lib;
    TTarnVectorImage image;
    image.QuickPDF = &lib;
    ASSERT_TRUE(image.LoadPDFFile(FixturePdf("pdfjs_test-plusminus_ansiC_3ocg.pdf"), 1, -1));
    // Names are available straight after loading, before any page is set. Layer numbers start at
    // 1, and here each of the three order entries is a layer.
    EXPECT_EQ(image.LayerCount(), 3);
    EXPECT_EQ(image.getLayerName(1), "Border (ANSI)");
    EXPECT_EQ(image.getLayerName(2), "Title (ANSI)");
    EXPECT_EQ(image.getLayerName(3), "Symbol (ANSI)");
}

} // namespace
} // namespace tarn
