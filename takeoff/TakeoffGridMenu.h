#pragma once
// The three grid sizes the multi-drawing window's Grid menu offers for a drawing's units and
// scale factor, and the grid step stored for a chosen item.
//
// Sizes are real lengths: feet for drawings in feet (units 1 and 3, and any units code other
// than metric, which counts as 1), millimetres, centimetres or metres for metric drawings
// (units 2). An item's tag is its size in hundredths of a foot, or in millimetres; the stored
// grid step (the drawing entry's GridSize) is feet, or metres.

#include <array>
#include <optional>
#include <string>

namespace tarn {

struct TGridMenuItem {
    // The size in the menu's unit, as its caption shows it.
    int Size = 0;
    // The size followed by the unit: "50cm", "4'".
    std::string Caption;
    // Size × the unit's multiplier: hundredths of a foot, or millimetres.
    int Tag = 0;
};

struct TGridMenuSizes {
    std::string Unit;   // "'", "mm", "cm" or "m"
    int Multiplier = 1; // 100 for feet; 1, 10 or 1000 for the metric units
    std::array<TGridMenuItem, 3> Items;
};

// The sizes around the real length of a quarter inch (5 mm for metric drawings) on the
// drawing at `factor` (real length per drawing length), normalised to 1 to 10 times a power
// of ten (rounding halves to even): 1, 2, 4 for 0 and 1; 2, 4, 8 for 2 and 3; 5, 10, 20 for
// 4 to 6; 8, 16, 32 for 7 and 8; 10, 20, 40 for 9 and 10. Empty when the factor is not a
// number, is negative, or is so large that a tag would not fit an int.
std::optional<TGridMenuSizes> GridMenuSizes(int units, double factor);

// The grid step stored for an item's tag: tag / 100 feet, or tag / 1000 metres.
double GridSizeOfTag(int units, int tag);

// True when the item of `tag` names the stored grid step `gridSize` (feet or metres).
bool GridTagMatches(int units, int tag, double gridSize);

} // namespace tarn
