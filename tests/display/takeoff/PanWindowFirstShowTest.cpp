// The raster and PDF viewer's pan window as it is first shown: an overview of the whole page,
// painted at once, not only once a resize has run its timer out.

#include "display/raster/TarnPaintBox.h"
#include "tests/display/raster/ShownViewer.h"
#include "tests/display/takeoff/TestAdvVectorViewer.h"
#include "tests/platform/raster/RasterTestImages.h"
#include "tests/platform/settings/TempFolder.h"
#include "tests/support/Screenshot.h"
#include "widgets/ScreenInfo.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

// A light page of 1200 x 800 pixels in a black frame 20 pixels wide.
int FramedPagePixel(int x, int y)
{
    const bool frame = x < 20 || y < 20 || x >= 1180 || y >= 780;
    return frame ? 0 : 230;
}

TEST(PanWindowFirstShow, ShowsTheWholePageFittedAsSoonAsItIsShown)
{
    ScopedScreenMetrics screen{TScreenMetrics{}};
    testing_support::TempFolder settings;
    TTarnLEADImage image;
    test::TestAdvVectorViewer viewer;
    viewer.SetININame(settings.File("Tarn.ini"));
    ASSERT_TRUE(test::ShowPageFitted(viewer, image, test::GreyBitmap(1200, 800, FramedPagePixel),
                                     200, 400));

    TfrmAdvLPan* pan = viewer.OpenPanWindow();
    ASSERT_NE(nullptr, pan);
    test::SaveScreenshot(*pan, "PanWindowFirstShown");

    // The frame's black lies along every edge of the paint box: the page fills it. (The blue
    // rectangle of the view is not part of the page.)
    const QImage shown = pan->PaintBox1->grab().toImage();
    QRect ink;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (const QRgb c = shown.pixel(x, y); qRed(c) < 60 && qGreen(c) < 60 && qBlue(c) < 60)
                ink |= QRect(x, y, 1, 1);
    ASSERT_FALSE(ink.isNull()) << "the page is painted";
    EXPECT_LE(ink.left(), 1);
    EXPECT_LE(ink.top(), 1);
    EXPECT_GE(ink.right(), shown.width() - 2);
    EXPECT_GE(ink.bottom(), shown.height() - 2);
    // Inside the frame, the page's light paper.
    EXPECT_GT(qGray(shown.pixel(shown.width() / 2, shown.height() / 2)), 200);
}

} // namespace
} // namespace tarn
