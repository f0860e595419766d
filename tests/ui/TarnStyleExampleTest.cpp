#include "ui/TarnStyleExample.h"

#include "tests/support/Screenshot.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

TEST(TarnStyleExample, PaintsTheStyleThroughItsPaintHandler)
{
    TTarnStyleExample sample;
    sample.resize(112, 74);
    sample.LineColor = clRed;
    sample.FillStyle = 0;
    sample.LineWidth = 2;
    sample.PointStyle = veskpsBox;
    int paints = 0;
    sample.OnPaint = [&](TObject* sender) {
        EXPECT_EQ(&sample, sender);
        ++paints;
        sample.PaintStyle();
    };
    const QImage small = sample.grab().toImage();
    EXPECT_GT(paints, 0);
    // The fill sample (5/8 to 7/8 of the width, a quarter to three quarters of the height)
    // is solid red; the rest of the control is white.
    EXPECT_EQ(qRgb(255, 0, 0), small.pixel(83, 36));
    EXPECT_EQ(qRgb(255, 255, 255), small.pixel(55, 10));
    tarn::test::SaveScreenshot(sample, "StyleExample");

    sample.LargeExample = true;
    const QImage large = sample.grab().toImage();
    EXPECT_EQ(qRgb(255, 0, 0), large.pixel(60, 36)) << "the fill takes the right half";
}

TEST(TarnStyleExample, WithoutAPaintHandlerOnlyThePanelPaints)
{
    TTarnStyleExample sample;
    sample.resize(60, 40);
    sample.LineColor = clRed;
    sample.FillStyle = 0;
    const QImage image = sample.grab().toImage();
    EXPECT_NE(qRgb(255, 0, 0), image.pixel(45, 20));
}

} // namespace
} // namespace tarn
