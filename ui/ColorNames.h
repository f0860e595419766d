#pragma once
// Colour names: the table of 137 named colours, the 40 standard colours of the colour
// dialog's grid, the name of any colour and the named colours close to one. The tables keep
// their historical spellings ("Auqamarine", "Fuschia", "Whitesmoke", "Olivedrab"), because the
// names are shown and stored as colour names.

#include "platform/core/Color.h"

#include <span>
#include <string>
#include <vector>

namespace tarn {

struct TTarnColorEntry {
    std::string ColorName;
    TColor Color = 0;
    friend bool operator==(const TTarnColorEntry&, const TTarnColorEntry&) = default;
};
using TTarnColorArray = std::vector<TTarnColorEntry>;

struct TTarnCloseColorEntry {
    std::string ColorName;
    TColor Color = 0;
    // |Δred| + |Δgreen| + |Δblue|.
    int Difference = 0;
    friend bool operator==(const TTarnCloseColorEntry&, const TTarnCloseColorEntry&) = default;
};

// The 137 named colours in table order.
std::span<const TTarnColorEntry> NamedColors();

// The 40 standard colours by grid index: column + row x 8 of an 8 x 5 grid.
constexpr int StandardColorColumns = 8;
constexpr int StandardColorRows = 5;
std::span<const TTarnColorEntry> StandardColors();
// The grid index of the first standard colour equal to the colour; -1 when none.
int StandardColorIndex(TColor color);

// The first named colour equal to the colour, else "RGB: " + red + ", " + green + ", " + blue.
std::string ColorToName(TColor color);
// The first named colour whose name equals the text ignoring case; clNone when none does.
TColor NameToColor(const std::string& name);

// At most six named colours whose difference to the colour is below 64, by ascending
// difference; equal differences keep table order.
std::vector<TTarnCloseColorEntry> FindCloseColors(TColor color);

} // namespace tarn
