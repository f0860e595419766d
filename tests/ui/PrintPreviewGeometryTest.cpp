// The print preview's arithmetic without widgets: page layout, stored margins, the preset a
// takeoff prints at, the fit factor, the views of a scale and the printed view's fit.

#include "ui/fAdvPrintPrvwGeometry.h"

#include "Components/oem/FormatSettings.h"
#include "platform/cad/CadGeometry.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

// Letter paper at 600 dpi with unprintable edges of 0.3 inch left and 0.2 inch top.
TPrinterCaps Letter(int ox = 180, int oy = 120)
{
    return TPrinterCaps{"Letter", 600, 600, 5100, 6600, ox, oy, -1, 1, true};
}

TEST(PrintPreviewLayoutTest, PortraitPageOnTheScreenWithMarginsRaisedToTheOffsets)
{
    // 0.25 inch (150 pixels) is raised to the 0.3-inch left and right edge; top and bottom
    // keep it over the 0.2-inch edge.
    const TPrintPageLayout L =
        LayoutPrintPage(Letter(), true, {0.25, 0.25, 0.25, 0.25}, 768, 0, 62);
    EXPECT_EQ(180, L.MarginLeft);
    EXPECT_EQ(180, L.MarginRight);
    EXPECT_EQ(150, L.MarginTop);
    EXPECT_EQ(150, L.MarginBottom);
    EXPECT_EQ(5100 - 360, L.PageWidth);
    EXPECT_EQ(6600 - 300, L.PageHeight);
    // The window is 95 % of the screen high (730); the page takes 730 - 62 pixels.
    EXPECT_DOUBLE_EQ(6600.0 / 668, L.ScrnToPrnt);
    EXPECT_EQ(516 + 0, L.WindowWidth);
    EXPECT_EQ(668 + 62, L.WindowHeight);
    EXPECT_EQ(18, L.PanelLeft); // 180 / 9.88 = 18.2
    EXPECT_EQ(15, L.PanelTop);  // 150 / 9.88 = 15.2
    EXPECT_EQ(516 - 36, L.AreaWidth);
    EXPECT_EQ(668 - 30, L.AreaHeight);
    // The bottom inch (600 / 9.88 = 60.7 pixels, truncated), full width below 8 inches.
    EXPECT_EQ((TRect{0, 638 - 60, 480, 638}), L.TitleRect);
    EXPECT_EQ((TRect{0, 0, 480, 638 - 60}), L.LegendRect);
}

TEST(PrintPreviewLayoutTest, LandscapeSwapsThePaperAndTheOffsetsAndNarrowsTheTitleBlock)
{
    const TPrintPageLayout L =
        LayoutPrintPage(Letter(), false, {0.25, 0.25, 0.25, 0.25}, 768, 0, 62);
    EXPECT_EQ(6600, L.PaperWidth);
    EXPECT_EQ(5100, L.PaperHeight);
    EXPECT_EQ(150, L.MarginLeft) << "left and right against the top offset";
    EXPECT_EQ(180, L.MarginTop) << "top and bottom against the left offset";
    // The page area is min(62 + 800, 768) = 768 pixels wide for the long side.
    EXPECT_DOUBLE_EQ(6600.0 / 768, L.ScrnToPrnt);
    EXPECT_EQ(768, L.WindowWidth);
    EXPECT_EQ(593 + 62, L.WindowHeight);
    // 10.5 inches of printable width: the title block takes the rightmost 7.5 (524 pixels).
    EXPECT_EQ(L.AreaWidth - 524, L.TitleRect.Left);
    EXPECT_EQ(L.AreaWidth, L.TitleRect.Right);
    EXPECT_EQ(L.AreaHeight - 69, L.TitleRect.Top);
    EXPECT_EQ((TRect{0, 0, L.AreaWidth, L.TitleRect.Top}), L.LegendRect);
}

TEST(PrintPreviewLayoutTest, PaperTextNamesTheOrientationOrThePrinter)
{
    const ScopedFormatSettings comma({',', '.'});
    EXPECT_EQ("Paper: 8,5 X 11 (Portrait)", PaperText(Letter(), true, true));
    EXPECT_EQ("Paper: 11 X 8,5 (Landscape)", PaperText(Letter(), false, true));
    EXPECT_EQ("Paper: 8,5 X 11 (Printer)", PaperText(Letter(), true, false));
    const TPrinterCaps a4{"A4", 600, 600, 4961, 7016, 0, 0, -1, 1, true};
    EXPECT_EQ("Paper: 8,3 X 11,7 (Portrait)", PaperText(a4, true, true));
}

TEST(PrintPreviewMarginsTest, UnreadableStoredMarginsReadAsTheDefault)
{
    struct Case {
        const char* text;
        double expected;
    } cases[] = {{"abc", 0.5}, {"-1", 0.5},    {"20", 0.5},  {"", 0.5},
                 {"nan", 0.5}, {"0.25", 0.25}, {"1", 1},     {"0", 0},
                 {"3.7", 3.7}, {"3.75", 0.5},  {"0,25", 0.5}};
    for (bool commaLocale : {false, true}) {
        const ScopedFormatSettings locale(commaLocale ? TFormatSettings{',', '.'}
                                                      : TFormatSettings{'.', ','});
        for (const Case& c : cases)
            EXPECT_DOUBLE_EQ(c.expected, ReadStoredMargin(c.text, Letter()))
                << "\"" << c.text << "\" comma locale " << commaLocale;
        EXPECT_EQ("0.25", StoredMarginText(0.25));
        EXPECT_EQ("1.00", StoredMarginText(1));
    }
}

TEST(PrintPreviewScaleTest, TheSmallestPresetThatShowsTheWholeTakeoff)
{
    const TPrintScaleChoice arch = ChoosePrintScale(ArchScales(), 100);
    EXPECT_EQ("3/32\"", arch.Name) << "the preset of factor 96 is too small";
    EXPECT_DOUBLE_EQ(128, arch.Factor);
    EXPECT_EQ(17, arch.Row);
    const TPrintScaleChoice exact = ChoosePrintScale(ArchScales(), 96);
    EXPECT_EQ("3/32\"", exact.Name) << "a factor must lie above the fit";
    const TPrintScaleChoice none = ChoosePrintScale(ArchScales(), 10000);
    EXPECT_EQ("Unscaled", none.Name);
    EXPECT_DOUBLE_EQ(10000, none.Factor);
    EXPECT_EQ(-1, none.Row);
    const TPrintScaleChoice zero = ChoosePrintScale(MetricScales(), 0);
    EXPECT_EQ("1:10", zero.Name) << "a takeoff of no extent: the smallest preset";
    // The unused rows of the metric table (factor 0, no name) are never chosen.
    EXPECT_EQ("Unscaled", ChoosePrintScale(MetricScales(), 60000).Name);
}

TEST(PrintPreviewScaleTest, FitFactorOfTheTakeoffExtents)
{
    // Letter page inside 0.5-inch margins at 600 dpi, drawing at 100 units per inch, the
    // takeoff measured at factor 96.
    const TPreviewViewInput in{4500, 6000, 600, 600, 96, 100, 100};
    // Width limits: 600 units over 4500 x 100 / 600 / 96 units per printed factor.
    EXPECT_DOUBLE_EQ(600 / (4500.0 * 100 / 600 / 96),
                     PreviewFitFactor(in, false, 450, 600, 100, 100, 700, 100));
    // A raster takeoff of 50 x 20 units is framed as 200 x 200 (two inches); its height
    // limits on a page box of 600 x 450 pixels.
    const double twoInches = 200 / ((6000.0 - 600) * 100 / 600 / 96);
    EXPECT_DOUBLE_EQ(twoInches, PreviewFitFactor(in, false, 600, 450, 100, 100, 150, 120));
    // CAD: no framing; a single count point has no extent and fits at 0.
    EXPECT_DOUBLE_EQ(0, PreviewFitFactor(in, true, 450, 600, 40, 40, 40, 40));
    EXPECT_DOUBLE_EQ(50 / (4500.0 * 100 / 600 / 96),
                     PreviewFitFactor(in, true, 450, 600, 0, 0, 50, 0));
    EXPECT_DOUBLE_EQ(50 / ((6000.0 - 600) * 100 / 600 / 96),
                     PreviewFitFactor(in, true, 450, 600, 0, 0, 0, 50));
}

TEST(PrintPreviewViewTest, SpansAreHeldInsideTheirBounds)
{
    struct Case {
        double start, length, lo, hi, expectedStart, expectedEnd;
    } cases[] = {
        {10, 20, 0, 100, 10, 30},  // inside
        {-5, 20, 0, 100, 0, 20},   // before the start
        {90, 20, 0, 100, 80, 100}, // past the end: moved back
        {10, 150, 0, 100, 0, 150}, // longer than the bounds: held at the start
        {0, 150, 0, 100, 0, 150},
    };
    for (const Case& c : cases) {
        const TSpan s = HoldSpan(c.start, c.length, c.lo, c.hi);
        EXPECT_DOUBLE_EQ(c.expectedStart, s.Start) << c.start << " " << c.length;
        EXPECT_DOUBLE_EQ(c.expectedEnd, s.End) << c.start << " " << c.length;
    }
}

TEST(PrintPreviewViewTest, RasterAndCadViewsOfAScale)
{
    const TPreviewViewInput in{4500, 6000, 600, 600, 96, 100, 100};
    // At the takeoff's own factor the page shows 4500 / 6 = 750 bitmap pixels across and 1.2
    // times that down, held inside the 850 x 1100 bitmap.
    const TRasterPreviewView raster = RasterPreviewView(in, 96, 400, 100, 100, 850, 1100);
    EXPECT_FALSE(raster.TooSmall);
    EXPECT_EQ(MakeFRect(25, 0, 775, 900), raster.View);
    // A scale 40 times the takeoff's spans more than five pages each way: too small.
    EXPECT_TRUE(RasterPreviewView(in, 96 * 40, 400, 100, 100, 850, 1100).TooSmall);
    EXPECT_FALSE(RasterPreviewView(in, 96 * 30, 400, 100, 100, 850, 1100).TooSmall);

    double scale = 0;
    const TFRect cad = CADPreviewView(in, 192, 500, 500, MakeFRect(0, 1000, 1000, 0), scale);
    EXPECT_DOUBLE_EQ(100.0 / 600 * 2, scale);
    // 1500 x 1800 units: wider and higher than the drawing, held at its left and bottom.
    EXPECT_EQ(MakeFRect(0, 1800, 1500, 0), cad);
    // Turned about the origin: the centre (750, 900) goes to (-900, 750).
    EXPECT_EQ(MakeFRect(-900 - 750, 750 + 900, -900 + 750, 750 - 900), RotatedCADSource(cad));
}

TEST(PrintPreviewViewTest, PrintedViewFitsTheSourceOrStaysWithoutOne)
{
    const TRect page{0, 0, 375, 450};
    // Same proportions: unchanged.
    EXPECT_EQ(page, FitViewToSource(page, MakeFRect(25, 0, 775, 900)));
    // A wide source narrows the view's height, centred.
    EXPECT_EQ((TRect{0, 75, 375, 375}), FitViewToSource(page, MakeFRect(0, 0, 1000, 800)));
    // A tall source narrows its width.
    EXPECT_EQ((TRect{75, 0, 300, 450}), FitViewToSource(page, MakeFRect(0, 0, 500, 1000)));
    // CAD sources run upwards; only the sizes count.
    EXPECT_EQ((TRect{0, 75, 375, 375}), FitViewToSource(page, MakeFRect(0, 800, 1000, 0)));
    // No drawing: no width or no height leaves nothing to fit (not 0 / 0).
    EXPECT_EQ(std::nullopt, FitViewToSource(page, TFRect{}));
    EXPECT_EQ(std::nullopt, FitViewToSource(page, MakeFRect(0, 0, 100, 0)));
    EXPECT_EQ(std::nullopt, FitViewToSource(page, MakeFRect(0, 0, 0, 100)));
}

} // namespace
} // namespace tarn
