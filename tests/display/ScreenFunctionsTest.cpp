/*
 * Checks the hit test that turns a point into control coordinates, and the enlarging of image
 * lists for a higher screen resolution. The resampling tests take a white 16 by 16 picture with
 * one red corner pixel and read single pixels of the result to see where the old picture landed.
 * Between them they cover the three outcomes: unchanged, centred at the old size, and stretched.
 */
#include "display/ScreenFunctions.h"

#include <QPainter>
#include <QWidget>
#include <gtest/gtest.h>

using namespace tarn;

namespace {

TEST(PointToControl, BothEdgesIncludedAndRelativeResult)
{
    QWidget parent;
    QWidget child(&parent);
    child.setGeometry(10, 20, 30, 40);
    // The child spans x 10 to 40 and y 20 to 60 with both ends counted, one pixel more than Qt's
    // own rectangle, which ends at 39 and 59. So (40, 60) is inside and becomes (30, 40), while
    // (41, 30) is outside and must come back untouched.
    const std::tuple<TPoint, bool, TPoint> cases[] = {
        {{10, 20}, true, {0, 0}},  {{40, 60}, true, {30, 40}},  {{25, 30}, true, {15, 10}},
        {{9, 30}, false, {9, 30}}, {{41, 30}, false, {41, 30}}, {{25, 61}, false, {25, 61}},
    };
    for (auto [in, inside, out] : cases) {
        TPoint p = in;
        EXPECT_EQ(PointToControl(&child, p), inside) << in.X << "," << in.Y;
        EXPECT_EQ(p, out);
    }
}

QImage Marked(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    img.setPixel(0, 0, qRgb(255, 0, 0));
    return img;
}

TEST(ResampleImagesForDpi, OnlyEnlarges)
{
    for (auto [from, to] : {std::pair{96, 96}, std::pair{144, 96}}) {
        TImageList list(16, 16);
        list.Add(Marked(16, 16));
        ResampleImagesForDpi(list, from, to, false);
        EXPECT_EQ(list.Width(), 16);
        EXPECT_EQ(list.Height(), 16);
        EXPECT_EQ(list.Count(), 1);
        EXPECT_EQ(list.Image(0).pixel(0, 0), qRgb(255, 0, 0));
    }
}

TEST(ResampleImagesForDpi, StretchesAboveRatioOnePointTwo)
{
    TImageList list(16, 16);
    list.Add(Marked(16, 16));
    // 120 / 96 is 1.25, above the limit, and 16 * 1.25 gives 20.
    ResampleImagesForDpi(list, 96, 120, false);
    ASSERT_EQ(list.Height(), 20);
    ASSERT_EQ(list.Count(), 1);
    const QImage& img = list.Image(0);
    EXPECT_EQ(img.pixel(0, 0), qRgb(255, 0, 0)); // stretched from the corner
    EXPECT_EQ(qAlpha(img.pixel(19, 19)), 0);     // the olive edge is transparent
    EXPECT_EQ(img.pixel(10, 10), qRgb(255, 255, 255));
}

TEST(ResampleImagesForDpi, CentresAtOldSizeUpToRatioOnePointTwo)
{
    TImageList list(16, 16);
    list.Add(Marked(16, 16));
    // 110 / 96 is about 1.15, so 16 grows to 18. The two extra pixels are split evenly, and the
    // old picture covers 1 to 16 in both directions.
    ResampleImagesForDpi(list, 96, 110, false);
    ASSERT_EQ(list.Height(), 18);
    const QImage& img = list.Image(0);
    EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0);       // olive border, see-through
    EXPECT_EQ(img.pixel(1, 1), qRgb(255, 0, 0)); // the old image starts at (1, 1)
    EXPECT_EQ(img.pixel(16, 16), qRgb(255, 255, 255));
}

TEST(ResampleImagesForDpi, ShowsTheInformationText)
{
    std::string shown;
    SetResampleInfoHandler([&](const std::string& t) { shown = t; });
    TImageList list(24, 16);
    // Equal resolutions leave the list alone, yet the text is still reported. It prints the second
    // constructor argument, 16, before the first, 24.
    ResampleImagesForDpi(list, 96, 96, true);
    EXPECT_EQ(shown, "Input ImageSize: 16 X 24\nInputDPI: 96\nOutputDPI: 96");
}

} // namespace
