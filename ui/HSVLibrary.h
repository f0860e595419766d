#pragma once
// Colour arithmetic of the colour dialog, without widgets: RGB triples, HSV conversion and the
// two pictures the dialog shows (the hue/saturation circle and the grey strip). HSV values are
// integers: hue 0 to 359 degrees, saturation and value 0 to 255. Integer divisions truncate.

#include "platform/core/Color.h"

#include <QImage>
#include <cstdint>

namespace tarn {

// Three bytes in the order of a 24-bit bitmap row: blue, green, red.
struct TRGBTriple {
    uint8_t rgbtBlue = 0;
    uint8_t rgbtGreen = 0;
    uint8_t rgbtRed = 0;
    friend bool operator==(const TRGBTriple&, const TRGBTriple&) = default;
};

struct THSV {
    int Hue = 0;
    int Saturation = 0;
    int Value = 0;
    friend bool operator==(const THSV&, const THSV&) = default;
};

// The channels of a plain 0x00BBGGRR colour.
TRGBTriple ColorToRGBTriple(TColor color);
TRGBTriple MakeRGBTriple(int red, int green, int blue);
TColor RGBTripleToColor(const TRGBTriple& triple);

// A hue of 360 counts as 0; saturation 0 gives grey of the value.
TRGBTriple HSVToRGB(int hue, int saturation, int value);
// Saturation and hue divide with MulDiv (halves away from zero); a negative hue gets 360 added.
THSV RGBToHSV(const TRGBTriple& triple);

// A size x size 24-bit picture in the background colour with the colour disc of radius
// size div 2 about (size div 2, size div 2): hue by angle, saturation by distance, all at
// `value`.
QImage MakeColorCircle(int size, int value, TColor background);
// A width x height 24-bit picture whose column i is grey of level i x 255 / width.
QImage MakeGreyStrip(int width, int height);

} // namespace tarn
