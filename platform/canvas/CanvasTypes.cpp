/*
 * Converts canvas font sizes between pixels and points, combines pen and pixel colours bit by bit,
 * and maps brush styles to hatches. The functions depend only on their arguments or on the font's
 * own fields.
 */
#include "platform/canvas/CanvasTypes.h"

#include <cmath>

namespace tarn {
namespace {

// a * b / c rounded half away from zero; the text number helpers sit above this layer.
int ScaleFontUnits(int a, int b, int c)
{
    if (c == 0)
        return 0;
    // The product is formed in double, so large operands don't overflow int before the division.
    return static_cast<int>(std::lround(static_cast<double>(a) * b / c));
}

int FontPixelsPerInch(int ppi)
{
    return ppi > 0 ? ppi : 96;
}

} // namespace

int TCanvasFont::Size() const
{
    // Height -11 at 96 pixels per inch gives 8.25, so 8 points; a positive cell height gives a
    // negative size.
    return -ScaleFontUnits(Height, 72, FontPixelsPerInch(PixelsPerInch));
}

void TCanvasFont::SetSize(int points)
{
    // 8 points at 96 pixels per inch give 10.67, so Height becomes -11, an em height.
    Height = -ScaleFontUnits(points, FontPixelsPerInch(PixelsPerInch), 72);
}

TColor ApplyPenMode(TPenMode mode, TColor pen, TColor dst)
{
    // Only the pen goes through ColorToRGB, so dst must already be a plain RGB value.
    const uint32_t p = static_cast<uint32_t>(ColorToRGB(pen)), d = static_cast<uint32_t>(dst);
    uint32_t r = d;
    switch (mode) {
    case pmBlack:
        r = 0;
        break;
    case pmWhite:
        r = ~0u;
        break;
    case pmNop:
        r = d;
        break;
    case pmNot:
        r = ~d;
        break;
    case pmCopy:
        r = p;
        break;
    case pmNotCopy:
        r = ~p;
        break;
    case pmMergePenNot:
        r = p | ~d;
        break;
    case pmMaskPenNot:
        r = p & ~d;
        break;
    case pmMergeNotPen:
        r = ~p | d;
        break;
    case pmMaskNotPen:
        r = ~p & d;
        break;
    case pmMerge:
        r = p | d;
        break;
    case pmNotMerge:
        r = ~(p | d);
        break;
    case pmMask:
        r = p & d;
        break;
    case pmNotMask:
        r = ~(p & d);
        break;
    case pmXor:
        r = p ^ d;
        break;
    case pmNotXor:
        r = ~(p ^ d);
        break;
    }
    // The complementing modes also set the high byte, which must be cleared to leave a plain
    // colour.
    return static_cast<TColor>(r & 0x00FFFFFFu);
}

std::optional<THatchStyle> HatchForBrushStyle(TBrushStyle style)
{
    switch (style) {
    case bsHorizontal:
        return hsHorizontal;
    case bsVertical:
        return hsVertical;
    case bsFDiagonal:
        return hsForwardDiagonal;
    case bsBDiagonal:
        return hsBackwardDiagonal;
    case bsCross:
        return hsCross;
    case bsDiagCross:
        return hsDiagonalCross;
    case bsSolid:
    case bsClear:
        break;
    }
    // Solid and clear leave the switch without a hatch, so callers must tell those two apart
    // themselves.
    return std::nullopt;
}

} // namespace tarn
