/*
 * Answers colour indexes from a 256-entry table that is computed on the first lookup and kept from
 * then on. A few entries are fixed; the rest are computed from hue, saturation and brightness.
 */
#include "platform/cad/CadColors.h"

#include <array>
#include <cmath>

namespace tarn {
namespace {

TColor HsvColor(double hueDegrees, double saturation, double value)
{
    // c is the spread between the largest and smallest channel, and m lifts all three to the
    // wanted brightness. Hue 15, saturation 0.5, value 1 gives c 0.5, x 0.125, m 0.5, so RGB 255,
    // 159, 128.
    double c = value * saturation;
    double h = std::fmod(hueDegrees, 360.0) / 60.0;
    double x = c * (1 - std::fabs(std::fmod(h, 2.0) - 1));
    double r = 0, g = 0, b = 0;
    if (h < 1) {
        r = c, g = x;
    } else if (h < 2) {
        r = x, g = c;
    } else if (h < 3) {
        g = c, b = x;
    } else if (h < 4) {
        g = x, b = c;
    } else if (h < 5) {
        r = x, b = c;
    } else {
        r = c, b = x;
    }
    double m = value - c;
    auto byte = [](double v) { return static_cast<int>(std::lround(v * 255)); };
    return RGB(byte(r + m), byte(g + m), byte(b + m));
}

// Index 10-249: 24 hues 15 degrees apart, each in five brightness steps, full and half
// saturation alternating; 250-255 a grey ramp.
std::array<TColor, 256> BuildPalette()
{
    std::array<TColor, 256> p{};
    p[0] = clBlack;
    p[1] = clRed;
    p[2] = clYellow;
    p[3] = clLime;
    p[4] = clAqua;
    p[5] = clBlue;
    p[6] = clFuchsia;
    p[7] = clWhite;
    p[8] = RGB(128, 128, 128);
    p[9] = RGB(192, 192, 192);
    static constexpr double values[5] = {1.0, 0.8, 0.6, 0.5, 0.3};
    for (int i = 10; i < 250; ++i) {
        int hue = (i - 10) / 10;
        int step = (i - 10) % 10;
        // Index 23 has hue 1 * 15 degrees and step 3, so saturation 0.5 and value 0.8.
        p[i] = HsvColor(hue * 15.0, step % 2 == 0 ? 1.0 : 0.5, values[step / 2]);
    }
    static constexpr int greys[6] = {51, 91, 132, 173, 214, 255};
    for (int i = 0; i < 6; ++i)
        p[250 + i] = RGB(greys[i], greys[i], greys[i]);
    return p;
}

} // namespace

TColor IndexToColor(int index)
{
    static const std::array<TColor, 256> palette = BuildPalette();
    // Keeps ColorByBlock, ColorByLayer and flagged true colours from being used as table
    // positions; entry 0 is therefore never returned.
    if (index < 1 || index > 255)
        return clWhite;
    return palette[static_cast<size_t>(index)];
}

} // namespace tarn
