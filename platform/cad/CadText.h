#pragma once
// Texts of CAD drawings: where a text sits (shared by extents, drawing and snap), the lines
// of multi-line text with its formatting codes removed, and decoding of the text values
// of DXF files.

#include "platform/cad/CadGeometry.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tarn {

class TsgDXFText;
class TsgDXFMText;

// A text's frame in drawing units: the first line's baseline starts at Origin and runs
// along Angle (degrees); lines follow downwards LineAdvance apart. Each line is shifted
// along the baseline by (Width - its width) * AlignFraction.
struct TTextPlacement {
    TFPoint Origin;
    double Angle = 0;
    double Height = 1; // capital height
    double Width = 0;  // drawn width of the widest line
    double XScale = 1; // horizontal stretch of the glyphs
    double AlignFraction = 0;
    int LineCount = 1;
    double LineAdvance = 0;
    bool Mirrored = false;
    bool UpsideDown = false;
    // The rectangle the lines cover, with room for descenders.
    TCadBox Box() const;
};

// A TEXT entity's width factor; one that is not positive draws at 1.
double WidthFactorOf(const TsgDXFText& text);

// naturalWidth: the text's width at its height and width factor in the font it is drawn in
// (TCadTextMetrics).
TTextPlacement PlaceText(const TsgDXFText& text, double naturalWidth);
TTextPlacement PlaceMText(const TsgDXFMText& text, double width, int lineCount);

// A width for texts that are not measured (a text drawn as a line, any text where there are
// no fonts): 0.75 of the height per character, on the wide side of Latin letters.
double EstimateTextWidth(std::string_view utf8, double height, double widthFactor);

// The shown lines of a multi-line text value: paragraph breaks become lines, font, height,
// colour and other switches are dropped, stacked fractions read "a/b".
std::vector<std::string> MTextLines(std::string_view raw);

// Windows-1252 bytes (text values of files before the UTF-8 versions) to UTF-8.
std::string AnsiToUtf8(std::string_view ansi);
// Lines broken at blanks so that none is wider than `width` by `measure` (a single word
// wider stays whole); lines are kept as they are when width is not positive.
std::vector<std::string> WrapMTextLines(const std::vector<std::string>& lines, double width,
                                        const std::function<double(const std::string&)>& measure);

// A single-line text value (UTF-8) as shown: "\U+00B0" escapes and the %%c, %%d, %%p, %%%
// codes become their characters; the %%u and %%o switches are dropped.
std::string DecodeDxfText(std::string_view utf8);
// Only the "\U+" escapes (names of layers and blocks).
std::string DecodeDxfName(std::string_view utf8);

} // namespace tarn
