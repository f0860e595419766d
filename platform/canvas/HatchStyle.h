#pragma once
// The 53 hatch styles of the fill brushes, numbered as the stored fill styles map onto them
// (0 horizontal ... 52 solid diamond), and the 8x8 pattern each one repeats.

#include <array>
#include <cstdint>

namespace tarn {

enum THatchStyle : uint8_t {
    hsHorizontal,
    hsVertical,
    hsForwardDiagonal,
    hsBackwardDiagonal,
    hsCross,
    hsDiagonalCross,
    hs05Percent,
    hs10Percent,
    hs20Percent,
    hs25Percent,
    hs30Percent,
    hs40Percent,
    hs50Percent,
    hs60Percent,
    hs70Percent,
    hs75Percent,
    hs80Percent,
    hs90Percent,
    hsLightDownwardDiagonal,
    hsLightUpwardDiagonal,
    hsDarkDownwardDiagonal,
    hsDarkUpwardDiagonal,
    hsWideDownwardDiagonal,
    hsWideUpwardDiagonal,
    hsLightVertical,
    hsLightHorizontal,
    hsNarrowVertical,
    hsNarrowHorizontal,
    hsDarkVertical,
    hsDarkHorizontal,
    hsDashedDownwardDiagonal,
    hsDashedUpwardDiagonal,
    hsDashedHorizontal,
    hsDashedVertical,
    hsSmallConfetti,
    hsLargeConfetti,
    hsZigZag,
    hsWave,
    hsDiagonalBrick,
    hsHorizontalBrick,
    hsWeave,
    hsPlaid,
    hsDivot,
    hsDottedGrid,
    hsDottedDiamond,
    hsShingle,
    hsTrellis,
    hsSphere,
    hsSmallGrid,
    hsSmallCheckerBoard,
    hsLargeCheckerBoard,
    hsOutlinedDiamond,
    hsSolidDiamond
};
constexpr int HatchStyleCount = 53;

// One byte per row, top row first; the most significant bit is the leftmost pixel, a set bit
// is drawn in the fore colour and a clear bit in the back colour.
using THatchPattern = std::array<uint8_t, 8>;

// The pattern of a style; a value outside the 53 styles gives the horizontal hatch.
const THatchPattern& HatchPattern(THatchStyle style);

// Whether the pattern sets device pixel (x, y); the pattern repeats every 8 pixels from the
// device origin, negative coordinates included.
bool HatchPixel(THatchStyle style, int x, int y);

} // namespace tarn
