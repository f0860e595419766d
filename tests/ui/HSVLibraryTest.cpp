/*
 * Checks the integer conversions between HSV and RGB triples and the two images built for colour
 * picking. Hue runs in degrees, with 360 treated as 0, while saturation and value run from 0 to
 * 255. The expected numbers depend on where each formula truncates or rounds, so a change to
 * floating point or to the order of operations can shift them by one.
 */
#include "ui/HSVLibrary.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

// Returns the bitmap triple, unlike RGB(), which returns a TColor.
TRGBTriple Rgb(int r, int g, int b)
{
    return MakeRGBTriple(r, g, b);
}

TEST(HSVToRGB, SectorsGreyAndTheFullTurn)
{
    // Saturation 0 gives grey whatever the hue. In the rows with saturation 100 and value 200 the
    // smallest channel is 200 - 100 x 200 / 255 = 200 - 78 = 122. The divisor 15300 is 255 x 60.
    struct Case {
        int h, s, v;
        TRGBTriple rgb;
    } cases[] = {
        {360, 255, 255, Rgb(255, 0, 0)}, // 360 counts as 0
        {0, 255, 255, Rgb(255, 0, 0)},
        {0, 0, 128, Rgb(128, 128, 128)},
        {200, 0, 77, Rgb(77, 77, 77)},
        {120, 255, 255, Rgb(0, 255, 0)},
        {240, 255, 255, Rgb(0, 0, 255)},
        {300, 255, 255, Rgb(255, 0, 255)},
        // sector 0 with f = 30: t = 200 - 100 x 200 x 30 / 15300 = 200 - 39 (truncated)
        {30, 100, 200, Rgb(200, 161, 122)},
        {90, 100, 200, Rgb(161, 200, 122)},
        {400, 255, 255, Rgb(0, 0, 0)}, // no sector: black
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.rgb, HSVToRGB(c.h, c.s, c.v)) << c.h << " " << c.s << " " << c.v;
}

TEST(RGBToHSV, HueBySectorWithMulDivRounding)
{
    // MulDiv rounds to nearest: 100 x 255 / 200 = 127.5 becomes 128. Black and grey have no spread
    // between channels to divide by, so hue and saturation are expected as 0.
    struct Case {
        TRGBTriple rgb;
        THSV hsv;
    } cases[] = {
        {Rgb(0, 0, 255), {240, 255, 255}},
        {Rgb(255, 0, 255), {300, 255, 255}},
        {Rgb(255, 0, 0), {0, 255, 255}},
        {Rgb(0, 0, 0), {0, 0, 0}},
        {Rgb(90, 90, 90), {0, 0, 90}},
        // d = 100: hue = MulDiv(-50, 60, 100) = -30 -> 330; saturation MulDiv(100, 255, 200)
        {Rgb(200, 100, 150), {330, 128, 200}},
        // green largest: MulDiv(10 - 0, 60, 200) + 120 = 3 + 120
        {Rgb(0, 200, 10), {123, 255, 200}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.hsv, RGBToHSV(c.rgb))
            << int(c.rgb.rgbtRed) << "," << int(c.rgb.rgbtGreen) << "," << int(c.rgb.rgbtBlue);
    }
}

TEST(ColorTriples, KeepBitmapByteOrder)
{
    // Three different values, so swapped channels would show.
    const TRGBTriple t = ColorToRGBTriple(RGB(1, 2, 3));
    EXPECT_EQ(1, t.rgbtRed);
    EXPECT_EQ(2, t.rgbtGreen);
    EXPECT_EQ(3, t.rgbtBlue);
    EXPECT_EQ(RGB(1, 2, 3), RGBTripleToColor(t));
}

TEST(MakeColorCircle, DiscOfHueAndSaturationOnTheBackground)
{
    // An odd size gives a true centre pixel, 64, with 64 pixels on either side.
    const QImage circle = MakeColorCircle(129, 200, RGB(10, 20, 30));
    ASSERT_EQ(QSize(129, 129), circle.size());
    EXPECT_EQ(24, circle.depth());
    // Centre: saturation 0, grey of the value.
    EXPECT_EQ(qRgb(200, 200, 200), circle.pixel(64, 64));
    // Corners lie outside the radius of 64.
    EXPECT_EQ(qRgb(10, 20, 30), circle.pixel(0, 0));
    EXPECT_EQ(qRgb(10, 20, 30), circle.pixel(128, 128));
    // Right of the centre on the edge: atan2(64, 0) = pi / 2 gives a = 270 and hue 0 (red).
    EXPECT_EQ(qRgb(200, 0, 0), circle.pixel(128, 64));
    // Below the centre: atan2(0, 64) = 0 gives a = 180, hue 270.
    const TRGBTriple below = HSVToRGB(270, 255, 200);
    // The expected colour comes from HSVToRGB, so this checks the angle and radius, not the
    // conversion.
    EXPECT_EQ(qRgb(below.rgbtRed, below.rgbtGreen, below.rgbtBlue), circle.pixel(64, 128));
}

TEST(MakeGreyStrip, ColumnLevelsTruncate)
{
    const QImage strip = MakeGreyStrip(128, 3);
    ASSERT_EQ(QSize(128, 3), strip.size());
    EXPECT_EQ(24, strip.depth());
    for (int i : {0, 1, 50, 127}) {
        // Column 50 gives 12750 / 128 = 99 and the last column 32385 / 128 = 253, so the strip
        // ends short of full white.
        const int level = i * 255 / 128;
        EXPECT_EQ(qRgb(level, level, level), strip.pixel(i, 2)) << i;
    }
    EXPECT_EQ(qRgb(1, 1, 1), strip.pixel(1, 0)) << "255 / 128 truncates to 1";
}

} // namespace
} // namespace tarn
