#pragma once
// Drawing vocabulary shared by the takeoff drawing, the annotations and the style samples:
// colour conversion, the fill-style to hatch-style mapping and the hexadecimal form of layer
// visibility texts.

#include "platform/core/Color.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tarn {

// 0xAARRGGBB, opaque. System colours resolve through ColorToRGB first.
uint32_t ColorToARGB(TColor color);

// Hatch style (0 to 52) of a fill style: 0 and 1 (solid and clear, which callers draw
// without a hatch) give 0, 2 to 9 give 0 to 7, 255 gives 8, any other n gives n - 1. Fill
// styles outside 0..53 and 255 give values outside the hatch range; callers check.
int FillStyleToHatchStyle(int fillStyle);

// Eight "0"/"1" characters, the most significant bit first.
std::string ByteToBits(uint8_t b);

// "0"/"1" layer text to hexadecimal: eight layers per two upper-case digits, the first
// layer in the highest bit, the last group padded with "0" ("111111111" -> "FF80").
// Any character other than "1" is a clear bit. "" gives "".
std::string LayerBitsToHex(std::string_view bits);

// Back: each pair of digits to eight characters, a pair that is not hexadecimal to
// "11111111", a last single digit alone ("0000" and its four bits). "" gives "".
std::string HexToLayerBits(std::string_view hex);

} // namespace tarn
