/*
 * Turns a stored colour value into one that can be painted, by table lookup for system colours and
 * by masking for plain ones.
 */
#include "platform/core/Color.h"

#include <array>

namespace tarn {

TColor ColorToRGB(TColor color)
{
    // The classic desktop palette; indexes as in SystemColor().
    static constexpr std::array<TColor, 25> sys = {
        RGB(200, 200, 200), RGB(0, 0, 0),       RGB(153, 180, 209), RGB(191, 205, 219),
        RGB(240, 240, 240), RGB(255, 255, 255), RGB(100, 100, 100), RGB(0, 0, 0),
        RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(180, 180, 180), RGB(244, 247, 252),
        RGB(171, 171, 171), RGB(0, 120, 215),   RGB(255, 255, 255), RGB(240, 240, 240),
        RGB(160, 160, 160), RGB(109, 109, 109), RGB(0, 0, 0),       RGB(0, 0, 0),
        RGB(255, 255, 255), RGB(105, 105, 105), RGB(227, 227, 227), RGB(0, 0, 0),
        RGB(255, 255, 225)};
    if ((static_cast<uint32_t>(color) & 0xFF000000u) == 0xFF000000u) {
        uint32_t index = static_cast<uint32_t>(color) & 0xFFu;
        // Only the low byte is the index: 0xFF00000F gives entry 15, and an index past the table
        // gives black.
        return index < sys.size() ? sys[index] : clBlack;
    }
    // Tested before the mask, which would turn clNone into white.
    if (color == clNone || color == clDefault)
        return clBlack;
    return color & 0x00FFFFFF;
}

} // namespace tarn
