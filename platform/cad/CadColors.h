#pragma once
// Colours of CAD entities and layers. An entity colour is a colour index (1-255, the
// 256-entry index palette of DXF files), one of the two logical values below, or a true
// colour (TColor with TrueColorFlag set).

#include "platform/core/Color.h"

#include <cstdint>

namespace tarn {

constexpr int32_t ColorByBlock = 0;
constexpr int32_t ColorByLayer = 256;
constexpr int32_t TrueColorFlag = 0x40000000;

constexpr int32_t MakeTrueColor(TColor c)
{
    return (c & 0x00FFFFFF) | TrueColorFlag;
}
constexpr bool IsTrueColor(int32_t color)
{
    return (color & TrueColorFlag) != 0;
}

// The palette colour of an index; 7 is white (callers substitute the default colour).
// Indexes outside 1-255 give white.
TColor IndexToColor(int index);

// DXF true colour (group 420: 0x00RRGGBB) to TColor (0x00BBGGRR).
constexpr TColor DxfTrueColorToTColor(int32_t rgb)
{
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

} // namespace tarn
