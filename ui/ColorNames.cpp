/*
 * Looks colours up in two fixed tables, a long one of named colours and a smaller one laid out as
 * the grid of standard colours. Both hold TColor values converted from RRGGBB notation, are built
 * on first use and are then shared read-only by the lookups. Turning a colour into a name, turning
 * a name into a colour and finding close colours all scan the long table from the top, so its
 * order decides which entry wins. The grid index comes from the standard table alone.
 */
#include "ui/ColorNames.h"

#include "Components/oem/TarnStrings.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace tarn {

namespace {

// #RRGGBB as written in colour tables to TColor (0x00BBGGRR).
TColor Hex(unsigned rrggbb)
{
    // The two notations hold red and blue at opposite ends, so the channels are taken apart and
    // put together again by RGB. Hex(0x6495ED) splits into red 100, green 149 and blue 237 and
    // gives the TColor 0x00ED9564.
    return RGB(static_cast<int>((rrggbb >> 16) & 0xFF), static_cast<int>((rrggbb >> 8) & 0xFF),
               static_cast<int>(rrggbb & 0xFF));
}

// The order of the rows is part of the behaviour: lookups return the first match, and close
// colours with equal differences are listed in this order. The names are also lookup keys for
// NameToColor, so a changed spelling makes the old one unknown.
const std::array<TTarnColorEntry, 137>& NamedTable()
{
    // The array size must follow the number of rows. Too small does not compile; too large fills
    // the end with entries of empty name and colour 0, which an empty text would then match in
    // NameToColor.
    static const std::array<TTarnColorEntry, 137> table = {{
        {"Alice Blue", Hex(0xF0F8FF)},
        {"Antique White", Hex(0xFAEBD7)},
        {"Aquamarine", Hex(0x7FFFD4)},
        {"Azure", Hex(0xF0FFFF)},
        {"Beige", Hex(0xF5F5DC)},
        {"Bisque", Hex(0xFFE4C4)},
        {"Blanched Almond", Hex(0xFFEBCD)},
        {"Blue Violet", Hex(0x8A2BE2)},
        {"Brown", Hex(0xA52A2A)},
        {"Burlywood", Hex(0xDEB887)},
        {"Cadet Blue", Hex(0x5F9EA0)},
        {"Chartreuse", Hex(0x7FFF00)},
        {"Chocolate", Hex(0xD2691E)},
        {"Coral", Hex(0xFF7F50)},
        {"Cornflower Blue", Hex(0x6495ED)},
        {"Cornsilk", Hex(0xFFF8DC)},
        {"Crimson", Hex(0xDC143C)},
        {"Dark Blue", Hex(0x00008B)},
        {"Dark Cyan", Hex(0x008B8B)},
        {"Dark Goldenrod", Hex(0xB8860B)},
        {"Pale Gray", Hex(0xA9A9A9)},
        {"Dark Green", Hex(0x006400)},
        {"Dark Khaki", Hex(0xBDB76B)},
        {"Dark Magenta", Hex(0x8B008B)},
        {"Dark Olive Green", Hex(0x556B2F)},
        {"Dark Orange", Hex(0xFF8C00)},
        {"Dark Orchid", Hex(0x9932CC)},
        {"Dark Red", Hex(0x8B0000)},
        {"Dark Salmon", Hex(0xE9967A)},
        {"Dark Sea Green", Hex(0x8FBC8F)},
        {"Dark Slate Blue", Hex(0x483D8B)},
        {"Dark Slate Gray", Hex(0x2F4F4F)},
        {"Dark Turquoise", Hex(0x00CED1)},
        {"Dark Violet", Hex(0x9400D3)},
        {"Deep Pink", Hex(0xFF1493)},
        {"Deep Sky Blue", Hex(0x00BFFF)},
        {"Dim Gray", Hex(0x696969)},
        {"Dodger Blue", Hex(0x1E90FF)},
        {"Firebrick", Hex(0xB22222)},
        {"Floral White", Hex(0xFFFAF0)},
        {"Forest Green", Hex(0x228B22)},
        {"Gainsboro", Hex(0xDCDCDC)},
        {"Ghost White", Hex(0xF8F8FF)},
        {"Gold", Hex(0xFFD700)},
        {"Goldenrod", Hex(0xDAA520)},
        {"Green Yellow", Hex(0xADFF2F)},
        {"Honeydew", Hex(0xF0FFF0)},
        {"Hot Pink", Hex(0xFF69B4)},
        {"Indian Red", Hex(0xCD5C5C)},
        {"Indigo", Hex(0x4B0082)},
        {"Ivory", Hex(0xFFFFF0)},
        {"Khaki", Hex(0xF0E68C)},
        {"Lavender", Hex(0xE6E6FA)},
        {"Lavender Blush", Hex(0xFFF0F5)},
        {"Lawn Green", Hex(0x7CFC00)},
        {"Lemon Chiffon", Hex(0xFFFACD)},
        {"Light Blue", Hex(0xADD8E6)},
        {"Light Coral", Hex(0xF08080)},
        {"Light Cyan", Hex(0xE0FFFF)},
        {"Light Goldenrod Yellow", Hex(0xFAFAD2)},
        {"Light Gray", Hex(0xD3D3D3)},
        {"Light Green", Hex(0x90EE90)},
        {"Light Pink", Hex(0xFFB6C1)},
        {"Light Salmon", Hex(0xFFA07A)},
        {"Light Sea Green", Hex(0x20B2AA)},
        {"Light Sky Blue", Hex(0x87CEFA)},
        {"Light Slate Gray", Hex(0x778899)},
        {"Light Steel Blue", Hex(0xB0C4DE)},
        {"Light Yellow", Hex(0xFFFFE0)},
        {"Lime Green", Hex(0x32CD32)},
        {"Linen", Hex(0xFAF0E6)},
        {"Medium Aquamarine", Hex(0x66CDAA)},
        {"Medium Blue", Hex(0x0000CD)},
        {"Medium Orchid", Hex(0xBA55D3)},
        {"Medium Purple", Hex(0x9370DB)},
        {"Medium Sea Green", Hex(0x3CB371)},
        {"Medium Slate Blue", Hex(0x7B68EE)},
        {"Medium Spring Green", Hex(0x00FA9A)},
        {"Medium Turquoise", Hex(0x48D1CC)},
        {"Medium Violet Red", Hex(0xC71585)},
        {"Midnight Blue", Hex(0x191970)},
        {"Mint Cream", Hex(0xF5FFFA)},
        {"Misty Rose", Hex(0xFFE4E1)},
        {"Moccasin", Hex(0xFFE4B5)},
        {"Navajo White", Hex(0xFFDEAD)},
        {"Old Lace", Hex(0xFDF5E6)},
        {"Olivedrab", Hex(0x6B8E23)},
        {"Orange", Hex(0xFFA500)},
        {"Orange Red", Hex(0xFF4500)},
        {"Orchid", Hex(0xDA70D6)},
        {"Pale Goldenrod", Hex(0xEEE8AA)},
        {"Pale Green", Hex(0x98FB98)},
        {"Pale Turquoise", Hex(0xAFEEEE)},
        {"Pale Violet Red", Hex(0xDB7093)},
        {"Papaya Whip", Hex(0xFFEFD5)},
        {"Peach Puff", Hex(0xFFDAB9)},
        {"Peru", Hex(0xCD853F)},
        {"Pink", Hex(0xFFC0CB)},
        {"Plum", Hex(0xDDA0DD)},
        {"Powder Blue", Hex(0xB0E0E6)},
        {"Rosy Brown", Hex(0xBC8F8F)},
        {"Royal Blue", Hex(0x4169E1)},
        {"Saddle Brown", Hex(0x8B4513)},
        {"Salmon", Hex(0xFA8072)},
        {"Sandy Brown", Hex(0xF4A460)},
        {"Sea Green", Hex(0x2E8B57)},
        {"Sea Shell", Hex(0xFFF5EE)},
        {"Sienna", Hex(0xA0522D)},
        {"Slate Blue", Hex(0x6A5ACD)},
        {"Slate Gray", Hex(0x708090)},
        {"Snow", Hex(0xFFFAFA)},
        {"Spring Green", Hex(0x00FF7F)},
        {"Steel Blue", Hex(0x4682B4)},
        {"Tan", Hex(0xD2B48C)},
        {"Thistle", Hex(0xD8BFD8)},
        {"Tomato", Hex(0xFF6347)},
        {"Turquoise", Hex(0x40E0D0)},
        {"Violet", Hex(0xEE82EE)},
        {"Wheat", Hex(0xF5DEB3)},
        {"Whitesmoke", Hex(0xF5F5F5)},
        {"Yellow Green", Hex(0x9ACD32)},
        {"Aqua", Hex(0x00FFFF)},
        {"Black", Hex(0x000000)},
        {"Blue", Hex(0x0000FF)},
        {"Dark Gray", Hex(0x606060)},
        {"Fuschia", Hex(0xFF00FF)},
        {"Gray", Hex(0x808080)},
        {"Green", Hex(0x008000)},
        {"Lime", Hex(0x00FF00)},
        {"Maroon", Hex(0x800000)},
        {"Navy", Hex(0x000080)},
        {"Olive", Hex(0x808000)},
        {"Purple", Hex(0x800080)},
        {"Red", Hex(0xFF0000)},
        {"Teal", Hex(0x008080)},
        {"White", Hex(0xFFFFFF)},
        {"Yellow", Hex(0xFFFF00)},
    }};
    return table;
}

// The position of an entry is its cell in the grid, eight to a row, so moving or inserting one
// shifts the cells after it. The names are separate from those of the named table: Silver, Money
// Green and Sky Blue stand here but not there.
const std::array<TTarnColorEntry, 40>& StandardTable()
{
    // The size has to stay StandardColorColumns x StandardColorRows, which is 8 x 5; nothing here
    // checks the two against each other.
    static const std::array<TTarnColorEntry, 40> table = {{
        // row 0
        {"Black", Hex(0x000000)},
        {"Dark Olive Green", Hex(0x556B2F)},
        {"Aqua", Hex(0x00FFFF)},
        {"Navy", Hex(0x000080)},
        {"Dark Orange", Hex(0xFF8C00)},
        {"Maroon", Hex(0x800000)},
        {"Purple", Hex(0x800080)},
        {"Brown", Hex(0xA52A2A)},
        // row 1
        {"Dark Gray", Hex(0x606060)},
        {"Dark Green", Hex(0x006400)},
        {"Auqamarine", Hex(0x7FFFD4)},
        {"Blue", Hex(0x0000FF)},
        {"Sandy Brown", Hex(0xF4A460)},
        {"Crimson", Hex(0xDC143C)},
        {"Indigo", Hex(0x4B0082)},
        {"Chocolate", Hex(0xD2691E)},
        // row 2
        {"Gray", Hex(0x808080)},
        {"Forest Green", Hex(0x228B22)},
        {"Teal", Hex(0x008080)},
        {"Steel Blue", Hex(0x4682B4)},
        {"Gold", Hex(0xFFD700)},
        {"Red", Hex(0xFF0000)},
        {"Plum", Hex(0xDDA0DD)},
        {"Dark Goldenrod", Hex(0xB8860B)},
        // row 3
        {"Silver", Hex(0xC0C0C0)},
        {"Green", Hex(0x008000)},
        {"Green Yellow", Hex(0xADFF2F)},
        {"Cornflower Blue", Hex(0x6495ED)},
        {"Yellow", Hex(0xFFFF00)},
        {"Salmon", Hex(0xFA8072)},
        {"Fuschia", Hex(0xFF00FF)},
        {"Goldenrod", Hex(0xDAA520)},
        // row 4
        {"White", Hex(0xFFFFFF)},
        {"Money Green", Hex(0xC0DCC0)},
        {"Lime", Hex(0x00FF00)},
        {"Sky Blue", Hex(0xA6CAF0)},
        {"Khaki", Hex(0xF0E68C)},
        {"Pink", Hex(0xFFC0CB)},
        {"Deep Pink", Hex(0xFF1493)},
        {"Olive", Hex(0x808000)},
    }};
    return table;
}

// Close colours differ by less than this sum of channel differences.
constexpr int kCloseColorLimit = 64;
// FindCloseColors holds one entry more than this for a moment, between inserting and cutting.
constexpr size_t kMaxCloseColors = 6;

} // namespace

std::span<const TTarnColorEntry> NamedColors()
{
    // The span points into the static table without copying it, so it stays valid after the call
    // and callers need not keep anything alive.
    return NamedTable();
}

std::span<const TTarnColorEntry> StandardColors()
{
    return StandardTable();
}

int StandardColorIndex(TColor color)
{
    // Compares the whole TColor value, so a nearly equal colour is not found. Crimson stands at
    // index 13, which the grid shows in column 5 of row 1 (5 + 1 x 8).
    const auto& table = StandardTable();
    const auto it = std::find_if(table.begin(), table.end(),
                                 [color](const TTarnColorEntry& e) { return e.Color == color; });
    // The distance from the start of the table is already the grid index, because the table is
    // stored row by row.
    return it == table.end() ? -1 : static_cast<int>(it - table.begin());
}

std::string ColorToName(TColor color)
{
    // Searches the named table, not the standard one, so Silver (0xC0C0C0) gets the text "RGB:
    // 192, 192, 192".
    for (const TTarnColorEntry& e : NamedTable())
        if (e.Color == color)
            return e.ColorName;
    // The TColor 0x00010203 has red in its low byte and becomes "RGB: 3, 2, 1". NameToColor does
    // not read this form back; it returns clNone for it.
    return "RGB: " + std::to_string(GetRValue(color)) + ", " + std::to_string(GetGValue(color)) +
           ", " + std::to_string(GetBValue(color));
}

TColor NameToColor(const std::string& name)
{
    // The spelling must be the table's apart from case: "fuschia" finds 0x00FF00FF, while
    // "Fuchsia" finds nothing.
    for (const TTarnColorEntry& e : NamedTable())
        if (SameText(e.ColorName, name))
            return e.Color;
    return clNone;
}

std::vector<TTarnCloseColorEntry> FindCloseColors(TColor color)
{
    // Kept sorted by difference throughout the scan, so the last entry is the worst one and the
    // first to go when the list is full.
    std::vector<TTarnCloseColorEntry> close;
    for (const TTarnColorEntry& e : NamedTable()) {
        // Summing the absolute differences keeps a gain in one channel from hiding a loss in
        // another. The sum runs from 0 for equal colours to 765 between black and white; 63 still
        // counts as close, 64 does not.
        const int difference = std::abs(GetRValue(e.Color) - GetRValue(color)) +
                               std::abs(GetGValue(e.Color) - GetGValue(color)) +
                               std::abs(GetBValue(e.Color) - GetBValue(color));
        if (difference >= kCloseColorLimit)
            continue;
        // Stops at the first entry that is strictly farther away, so an equal difference goes
        // behind those already there and keeps table order. With >= ties would come out reversed.
        const auto at = std::find_if(close.begin(), close.end(), [difference](const auto& c) {
            return c.Difference > difference;
        });
        close.insert(at, {e.ColorName, e.Color, difference});
        // For white, the list is full with Snow 10, Ghost White 14, Azure, Ivory and Mint Cream 15
        // each and Floral White 20 when White itself is reached late in the table. White goes in
        // front with difference 0, and Floral White drops off the end.
        if (close.size() > kMaxCloseColors)
            close.pop_back();
    }
    return close;
}

} // namespace tarn
