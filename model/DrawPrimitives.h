#pragma once
// Drawing vocabulary shared by the takeoff drawing, the annotations and the style samples:
// colour conversion, pens with the dash patterns of the line styles, solid and hatch brushes
// for the fill styles, the point markers, the boxed text label of a custom marker, and the
// hexadecimal form of layer visibility texts.
//
// Pens, brushes and fonts are values handed to each surface call (TCanvas's explicit-pen
// operations); every coordinate is in device pixels of that surface (screen, control or
// page bitmap), Y growing downwards.

#include "model/TarnBaseConst.h"
#include "platform/canvas/Canvas.h"
#include "platform/core/Color.h"
#include "platform/core/Geometry.h"
#include "platform/core/PenStyle.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarn {

// 0xAARRGGBB, opaque. System colours resolve through ColorToRGB first.
uint32_t ColorToARGB(TColor color);

// Hatch style (0 to 52) of a fill style: 0 and 1 (solid and clear, which callers draw
// without a hatch) give 0, 2 to 9 give 0 to 7, 255 gives 8, any other n gives n - 1. Fill
// styles outside 0..53 and 255 give values outside the hatch range; callers check.
int FillStyleToHatchStyle(int fillStyle);

// --- Pens and brushes -------------------------------------------------------------------

// Dash and gap lengths, alternating, in units of the pen width: dash 6,2,6,2; dot 2,2,2,2;
// dash-dot 6,2,2,2; dash-dot-dot 6,2,2,2,2,2; empty (solid) for every other style.
std::vector<double> LineStyleDashPattern(TPenStyle lineStyle);

// A pen of the colour and width (device pixels) with the dash pattern of the line style.
TStrokePen MakeStylePen(TColor color, int width, TPenStyle lineStyle);
// The same, of opaque white when white is set (a deduction).
TStrokePen MakeStyleOrWhitePen(TColor color, int width, TPenStyle lineStyle, bool white);
// A solid brush of the colour, or of opaque white when white is set.
TFillBrush MakeSolidBrush(TColor color, bool white);
// A hatch of the fill style's hatch (FillStyleToHatchStyle) in the colour, or in opaque white
// when white is set, on a fully transparent background. A fill style whose hatch lies outside
// the 53 styles draws the horizontal hatch, as fill styles 0 and 1 do. pixelScale is the
// surface's device pixels per screen pixel: the pattern is drawn that many times as coarse
// (rounded, at least 1), so that it shows as on screen.
TFillBrush MakeHatchBrush(TColor color, int fillStyle, bool white, double pixelScale = 1);
// An integer point for the surface calls.
TDevicePoint MakeGPPoint(int x, int y);

// --- Point markers ----------------------------------------------------------------------
// p is the centre, dx and dy the half width and half height, all in device pixels. Strokes
// end flat, so a one-pixel stroke to (x + 1, y) stops at pixel x: a cross covers P.X - dx to
// P.X + dx exactly.

void DrawCrossMarker(TPoint p, int dx, int dy, TCanvas& surface, const TStrokePen& pen);
void DrawXMarker(TPoint p, int dx, int dy, TCanvas& surface, const TStrokePen& pen);
void DrawBoxMarker(TPoint p, int dx, int dy, TCanvas& surface, const TStrokePen& pen);
void DrawCircleMarker(TPoint p, int dx, int dy, TCanvas& surface, const TStrokePen& pen);
void DrawTriangleMarker(TPoint p, int dx, int dy, TCanvas& surface, const TStrokePen& pen);
void DrawDiamondMarker(TPoint p, int dx, int dy, TCanvas& surface, const TStrokePen& pen);

// The marker of a point style: one of the six above, or two of them for the compound styles
// (box, circle or diamond with a cross or an X). veskpsCustom draws nothing here: its label
// is DrawTextLabel's.
void DrawPointStyleMarker(TPoint p, int dx, int dy, TCanvas& surface, const TStrokePen& pen,
                          TVeskPointStyle style);

// A text label on white whose lower-left corner is p, in bold of font's family (Arial when
// the surface cannot draw that family) at font's point size taken as pixels, in color. With
// cross, a cross-hair of crossWidth pixels, as wide and high as the label's box, is centred
// on p. dx and dy are not used. An empty text draws nothing.
void DrawTextLabel(TPoint p, int dx, int dy, TCanvas& surface, const std::string& text,
                   const TCanvasFont& font, TColor color, bool cross, int crossWidth = 1);

// --- Layer visibility -------------------------------------------------------------------

// Eight "0"/"1" characters, the most significant bit first.
std::string ByteToBits(uint8_t b);

// "0"/"1" layer text to hexadecimal: eight layers per two upper-case digits, the first
// layer in the highest bit, the last group padded with "0" ("111111111" -> "FF80").
// Any character other than "1" is a clear bit. "" gives "".
std::string LayerBitsToHex(std::string_view bits);

// Back: each pair of digits to eight characters, a pair that is not hexadecimal to
// "11111111", a last single digit alone ("0000" and its four bits). "" gives "".
std::string HexToLayerBits(std::string_view hex);

} // namespace tarn
