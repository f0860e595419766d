#pragma once
// Value types of the drawing surface. Two families live side by side, as they do in the code
// that draws: the stateful canvas pen, brush and font (integer device pixels, TColor, pen
// modes for inverting drawing), and the explicit stroke pen, fill brush and surface font
// that the takeoff marks, markers, annotations and style samples hand to each call
// (fractional device pixels, 0xAARRGGBB colours with alpha, dash patterns, hatches).
// Nothing here depends on Qt: the model draws through these types.

#include "platform/canvas/HatchStyle.h"
#include "platform/core/Color.h"
#include "platform/core/Geometry.h"
#include "platform/core/PenStyle.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarn {

// How a canvas pen or brush combines with the pixels under it, with the class library's
// ordinals (pmXor is 14, pmNotXor 15): P is the pen colour, D the pixel before drawing.
enum TPenMode : uint8_t {
    pmBlack,       // 0
    pmWhite,       // 1
    pmNop,         // D
    pmNot,         // not D
    pmCopy,        // P
    pmNotCopy,     // not P
    pmMergePenNot, // P or not D
    pmMaskPenNot,  // P and not D
    pmMergeNotPen, // not P or D
    pmMaskNotPen,  // not P and D
    pmMerge,       // P or D
    pmNotMerge,    // not (P or D)
    pmMask,        // P and D
    pmNotMask,     // not (P and D)
    pmXor,         // P xor D
    pmNotXor       // not (P xor D)
};

// The colour a pixel of colour dst takes when a pen of colour pen (system colours resolved)
// draws over it in mode; the operations work bit by bit on the 24 colour bits.
TColor ApplyPenMode(TPenMode mode, TColor pen, TColor dst);

// Canvas brush styles with the class library's ordinals. The six hatches draw the brush colour
// on a transparent background.
enum TBrushStyle : uint8_t {
    bsSolid,
    bsClear,
    bsHorizontal,
    bsVertical,
    bsFDiagonal,
    bsBDiagonal,
    bsCross,
    bsDiagCross
};

// The canvas pen. Width is in device pixels; 0 and 1 both draw one pixel wide, and such thin
// lines leave out their last pixel so that joined LineTo calls touch each pixel once. Wider
// solid lines have round ends and joins. Mode applies to lines and to the brush fills of
// Rectangle, Ellipse and Polygon; text, FillRect and the explicit-pen calls ignore it.
struct TPen {
    TColor Color = clBlack;
    int Width = 1;
    TPenStyle Style = psSolid;
    TPenMode Mode = pmCopy;
    friend bool operator==(const TPen&, const TPen&) = default;
};

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
    friend bool operator==(const TBrush&, const TBrush&) = default;
};

// The hatch a canvas brush style draws; none for bsSolid and bsClear.
std::optional<THatchStyle> HatchForBrushStyle(TBrushStyle style);

// The canvas font. Height is in device pixels: negative gives the em height, positive the
// height of the character cell (ascent plus descent); Size is in points at PixelsPerInch and
// is derived from Height, so setting one changes the other. Orientation is the text angle in
// tenths of a degree, counter-clockwise. Charset and Pitch are carried for the stored font
// text and do not change the drawing.
struct TCanvasFont {
    std::string Name = "Tahoma";
    int Height = -11;
    int PixelsPerInch = 96;
    TColor Color = clWindowText;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    int Orientation = 0;
    int Charset = 1;
    int Pitch = 0;

    // -Height * 72 / PixelsPerInch and its inverse, rounded half away from zero.
    int Size() const;
    void SetSize(int points);
    friend bool operator==(const TCanvasFont&, const TCanvasFont&) = default;
};

// Where TextOut places its reference point on the text.
enum class THorzTextAlign : uint8_t { Left, Center, Right };
enum class TVertTextAlign : uint8_t { Top, Baseline, Bottom };
struct TTextAlign {
    THorzTextAlign Horizontal = THorzTextAlign::Left;
    TVertTextAlign Vertical = TVertTextAlign::Top;
    friend bool operator==(const TTextAlign&, const TTextAlign&) = default;
};

// A fractional position in device pixels (screen, control or page bitmap pixels). The pixel
// (x, y) is covered by the square from x to x + 1.
struct TDevicePoint {
    double X = 0;
    double Y = 0;
    constexpr TDevicePoint() = default;
    constexpr TDevicePoint(double x, double y) : X(x), Y(y) {}
    constexpr TDevicePoint(const TPoint& p) : X(p.X), Y(p.Y) {}
    friend bool operator==(const TDevicePoint&, const TDevicePoint&) = default;
};

struct TDeviceRect {
    double X = 0;
    double Y = 0;
    double Width = 0;
    double Height = 0;
    friend bool operator==(const TDeviceRect&, const TDeviceRect&) = default;
};

// 0xAARRGGBB: alpha in the high byte, then red, green, blue.
using TArgb = uint32_t;
constexpr TArgb MakeArgb(int a, int r, int g, int b)
{
    return (static_cast<TArgb>(a & 0xFF) << 24) | (static_cast<TArgb>(r & 0xFF) << 16) |
           (static_cast<TArgb>(g & 0xFF) << 8) | static_cast<TArgb>(b & 0xFF);
}
constexpr int ArgbAlpha(TArgb c)
{
    return static_cast<int>(c >> 24);
}
constexpr int ArgbRed(TArgb c)
{
    return static_cast<int>((c >> 16) & 0xFF);
}
constexpr int ArgbGreen(TArgb c)
{
    return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int ArgbBlue(TArgb c)
{
    return static_cast<int>(c & 0xFF);
}

// A pen passed to one call. Width is in device pixels (below 1 draws one pixel wide); ends are
// flat, so a one-pixel line stops just before its end point; joins are mitred. DashPattern
// holds dash and gap lengths in units of the width, alternating; empty draws solid, and a
// pattern with an entry that is not a positive number draws solid too.
struct TStrokePen {
    TArgb Color = MakeArgb(255, 0, 0, 0);
    double Width = 1;
    std::vector<double> DashPattern;
    friend bool operator==(const TStrokePen&, const TStrokePen&) = default;
};

// A brush passed to one call: one colour, or an 8x8 hatch of the fore colour on the back
// colour. Hatches are aligned to the device origin, so neighbouring fills join seamlessly.
// Each pattern pixel covers HatchScale x HatchScale device pixels (below 1 counts as 1), so
// a surface of finer pixels (a printed page) shows the hatch as coarse as the screen does.
struct TFillBrush {
    enum TKind : uint8_t { Solid, Hatch };
    TKind Kind = Solid;
    TArgb Color = MakeArgb(255, 0, 0, 0);
    TArgb BackColor = MakeArgb(0, 255, 255, 255);
    THatchStyle HatchStyle = hsHorizontal;
    int HatchScale = 1;

    static TFillBrush MakeSolid(TArgb color)
    {
        return {Solid, color, MakeArgb(0, 255, 255, 255), hsHorizontal, 1};
    }
    static TFillBrush MakeHatch(THatchStyle style, TArgb fore, TArgb back)
    {
        return {Hatch, fore, back, style, 1};
    }
    friend bool operator==(const TFillBrush&, const TFillBrush&) = default;
};

enum class TFontUnit : uint8_t { Pixel, Point };

// A font passed to one call: a family name, an em size in Unit and style bits (the values
// are those the stored font texts use: bold 1, italic 2, underline 4, strike-out 8).
struct TSurfaceFont {
    enum : int { Regular = 0, Bold = 1, Italic = 2, Underline = 4, Strikeout = 8 };
    std::string Family = "Arial";
    double EmSize = 12;
    int Style = Regular;
    TFontUnit Unit = TFontUnit::Pixel;
    friend bool operator==(const TSurfaceFont&, const TSurfaceFont&) = default;
};

} // namespace tarn
