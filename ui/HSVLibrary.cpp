/*
 * Converts colours between TColor, RGB triples and integer HSV, and uses HSVToRGB to paint the
 * colour circle pixel by pixel.
 */
#include "ui/HSVLibrary.h"

#include "Components/oem/TarnNumbers.h"
#include "platform/qt/QtConvert.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tarn {

TRGBTriple ColorToRGBTriple(TColor color)
{
    return MakeRGBTriple(GetRValue(color), GetGValue(color), GetBValue(color));
}

TRGBTriple MakeRGBTriple(int red, int green, int blue)
{
    // The casts keep the low eight bits, so channels must be within 0 to 255; 256 would become 0.
    return {static_cast<uint8_t>(blue), static_cast<uint8_t>(green), static_cast<uint8_t>(red)};
}

TColor RGBTripleToColor(const TRGBTriple& triple)
{
    return RGB(triple.rgbtRed, triple.rgbtGreen, triple.rgbtBlue);
}

TRGBTriple HSVToRGB(int hue, int saturation, int value)
{
    if (hue == 360)
        hue = 0;
    if (saturation == 0)
        return MakeRGBTriple(value, value, value);
    // The hue picks one of six 60 degree sectors and f is the position inside it; 15300 is 255 x
    // 60. Hue 90, saturation 255 and value 200 give f 30, p 0 and q 100, so sector 1 returns (100,
    // 200, 0).
    const int f = hue % 60;
    const int p = value - saturation * value / 255;
    const int q = value - saturation * value * f / 15300;
    const int t = value - saturation * value * (60 - f) / 15300;
    switch (hue / 60) {
    case 0:
        return MakeRGBTriple(value, t, p);
    case 1:
        return MakeRGBTriple(q, value, p);
    case 2:
        return MakeRGBTriple(p, value, t);
    case 3:
        return MakeRGBTriple(p, q, value);
    case 4:
        return MakeRGBTriple(t, p, value);
    case 5:
        return MakeRGBTriple(value, p, q);
    // Coloured hues above 360 end here and give black.
    default:
        return {};
    }
}

THSV RGBToHSV(const TRGBTriple& triple)
{
    const int red = triple.rgbtRed;
    const int green = triple.rgbtGreen;
    const int blue = triple.rgbtBlue;
    const int largest = std::max({red, green, blue});
    const int smallest = std::min({red, green, blue});
    THSV hsv;
    hsv.Value = largest;
    hsv.Saturation = largest == 0 ? 0 : MulDiv(largest - smallest, 255, largest);
    // Grey has no hue, so it stays 0. Leaving here also keeps d from being 0 in the divisions
    // below.
    if (hsv.Saturation == 0)
        return hsv;
    const int d = largest - smallest;
    // Red 200, green 0, blue 100 gives -100 x 60 / 200 = -30, which becomes 330 below.
    if (red == largest)
        hsv.Hue = MulDiv(green - blue, 60, d);
    else if (green == largest)
        hsv.Hue = MulDiv(blue - red, 60, d) + 120;
    else
        hsv.Hue = MulDiv(red - green, 60, d) + 240;
    if (hsv.Hue < 0)
        hsv.Hue += 360;
    return hsv;
}

QImage MakeColorCircle(int size, int value, TColor background)
{
    QImage image(size, size, QImage::Format_RGB888);
    // Pixels outside the disc are skipped in the loop and keep this colour.
    image.fill(ToQColor(background));
    const int r = size / 2;
    for (int y = 0; y < size; ++y) {
        uchar* row = image.scanLine(y);
        for (int x = 0; x < size; ++x) {
            const int dx = x - r;
            const int dy = y - r;
            const int d2 = dx * dx + dy * dy;
            if (d2 > r * r)
                continue;
            const int saturation = static_cast<int>(Round(std::sqrt(d2) * 255 / r));
            const int a = static_cast<int>(Round(
                (std::atan2(static_cast<double>(dx), static_cast<double>(dy)) / std::numbers::pi +
                 1) *
                180));
            // Turns the angle so that hue 0 lies at the right and grows anticlockwise: the top has
            // a = 360 and gets 90, the left has a = 90 and gets 180.
            const int hue = a + 90 > 360 ? a - 270 : a + 90;
            const TRGBTriple c = HSVToRGB(hue, saturation, value);
            // Format_RGB888 stores red first, the reverse of TRGBTriple, so the bytes are set one
            // by one.
            row[x * 3] = c.rgbtRed;
            row[x * 3 + 1] = c.rgbtGreen;
            row[x * 3 + 2] = c.rgbtBlue;
        }
    }
    return image;
}

QImage MakeGreyStrip(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y) {
        uchar* row = image.scanLine(y);
        for (int i = 0; i < width; ++i) {
            // With a width of 256, column 128 gets 127 and the last column 254.
            const auto level = static_cast<uchar>(i * 255 / width);
            row[i * 3] = row[i * 3 + 1] = row[i * 3 + 2] = level;
        }
    }
    return image;
}

} // namespace tarn
