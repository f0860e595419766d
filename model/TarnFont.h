#pragma once
// A font as the model stores it (comments, print settings): a plain value, drawn through
// the canvas layer. Height is in pixels (negative: character height without internal
// leading); Size in points is derived from it at PixelsPerInch, as the class library does.

#include "platform/core/Color.h"

#include <cstdint>
#include <string>

namespace tarn {

enum TFontStyle : uint8_t { fsBold, fsItalic, fsUnderline, fsStrikeOut };
// A set of TFontStyle as bits.
using TFontStyles = uint8_t;
constexpr TFontStyles FontStyleBit(TFontStyle s)
{
    return static_cast<TFontStyles>(1u << s);
}

enum TFontPitch : uint8_t { fpDefault, fpVariable, fpFixed };

struct TarnFont {
    uint8_t Charset = 1; // DEFAULT_CHARSET
    TColor Color = clWindowText;
    int Height = -11;
    std::string Name = "Tahoma";
    int Orientation = 0;
    TFontPitch Pitch = fpDefault;
    TFontStyles Style = 0;
    int PixelsPerInch = 96;

    int Size() const;
    // Sets Height from the size in points.
    void SetSize(int points);
    bool Has(TFontStyle s) const { return (Style & FontStyleBit(s)) != 0; }
    void Include(TFontStyle s) { Style |= FontStyleBit(s); }

    friend bool operator==(const TarnFont&, const TarnFont&) = default;
};

// Eleven comma-separated fields: charset, colour, height, name, orientation, pitch, size, then
// 1 or 0 for bold, italic, underline and strike-out: "1,255,-13,Arial,0,0,10,1,0,0,0".
std::string FontToText(const TarnFont& font);

// Reads the fields of FontToText in order, each set on the font in turn (the size after the
// height, so the size decides). Defaults: charset 1, colour 255, height -10, orientation 0,
// pitch 0, size 12; the name is taken as it stands, also when empty. A style field other
// than "0" adds its style (so does a missing one); no style is removed.
void TextToFont(TarnFont& font, const std::string& text);

// GDI+ font style of a style set: 8 with strike-out, else 4 with underline, else bold (1)
// and italic (2) combined.
int GPFontStyle(TFontStyles styles);

} // namespace tarn
