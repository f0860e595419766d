/*
 * Turns a font into one comma-separated line and back, and converts between point size and pixel
 * height. Writer and reader share nothing but the field order, so a change to one needs the same
 * change in the other. Reading ends in SetSize, so the stored height never outlives the stored
 * size.
 */
#include "model/TarnFont.h"

#include "Components/oem/TarnNumbers.h"
#include "Components/oem/TarnStrings.h"

namespace tarn {

namespace {

// Sizes and heights come from stored texts: the one value without a positive counterpart
// wraps to itself, as the integer arithmetic these texts were written with did.
int Negated(int v)
{
    return static_cast<int>(0u - static_cast<unsigned>(v));
}

} // namespace

int TarnFont::Size() const
{
    // Height -13 at 96 pixels per inch is -9.75, rounded to -10 and negated to 10 points.
    return Negated(MulDiv(Height, 72, PixelsPerInch));
}

void TarnFont::SetSize(int points)
{
    Height = Negated(MulDiv(points, PixelsPerInch, 72));
}

std::string FontToText(const TarnFont& font)
{
    auto flag = [&](TFontStyle s) { return font.Has(s) ? "1" : "0"; };
    return IntToStr(font.Charset) + "," + IntToStr(font.Color) + "," + IntToStr(font.Height) + "," +
           font.Name + "," + IntToStr(font.Orientation) + "," + IntToStr(font.Pitch) + "," +
           IntToStr(font.Size()) + "," + flag(fsBold) + "," + flag(fsItalic) + "," +
           flag(fsUnderline) + "," + flag(fsStrikeOut);
}

void TextToFont(TarnFont& font, const std::string& text)
{
    std::string rest = text;
    font.Charset = static_cast<uint8_t>(StrToIntDef(NextCommaToken(rest), 1));
    font.Color = StrToIntDef(NextCommaToken(rest), 255);
    font.Height = StrToIntDef(NextCommaToken(rest), -10);
    font.Name = NextCommaToken(rest);
    font.Orientation = StrToIntDef(NextCommaToken(rest), 0);
    int pitch = StrToIntDef(NextCommaToken(rest), 0);
    // A number outside the enum falls back to fpDefault instead of being cast.
    font.Pitch =
        (pitch >= fpDefault && pitch <= fpFixed) ? static_cast<TFontPitch>(pitch) : fpDefault;
    // Height -10 at 96 pixels per inch is written with size 8, which reads back as -11.
    font.SetSize(StrToIntDef(NextCommaToken(rest), 12));
    for (TFontStyle s : {fsBold, fsItalic, fsUnderline, fsStrikeOut})
        if (NextCommaToken(rest) != "0")
            font.Include(s);
}

// Bold with underline gives 4, not 5; bold with italic gives 3.
int GPFontStyle(TFontStyles styles)
{
    if (styles & FontStyleBit(fsStrikeOut))
        return 8;
    if (styles & FontStyleBit(fsUnderline))
        return 4;
    return ((styles & FontStyleBit(fsBold)) ? 1 : 0) | ((styles & FontStyleBit(fsItalic)) ? 2 : 0);
}

} // namespace tarn
