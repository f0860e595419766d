/*
 * Turns colours, line styles and fill styles into pens and brushes, draws point markers and labels
 * on a surface, and converts layer texts between bits and hexadecimal. DrawPointStyleMarker
 * combines the six basic markers, so a change to one of them shows in each compound style that
 * uses it. The functions keep no state: a caller makes a pen first and hands it to the marker
 * functions together with the surface.
 */
#include "model/DrawPrimitives.h"

#include "model/ControlPixels.h"
#include "platform/core/HexDigit.h"

#include <algorithm>
#include <array>

namespace tarn {

namespace {
constexpr TArgb kOpaqueWhiteArgb = MakeArgb(255, 255, 255, 255);
constexpr TArgb kTransparentWhiteArgb = MakeArgb(0, 255, 255, 255);
} // namespace

uint32_t ColorToARGB(TColor color)
{
    TColor rgb = ColorToRGB(color);
    return 0xFF000000u | (static_cast<uint32_t>(GetRValue(rgb)) << 16) |
           (static_cast<uint32_t>(GetGValue(rgb)) << 8) | static_cast<uint32_t>(GetBValue(rgb));
}

int FillStyleToHatchStyle(int fillStyle)
{
    if (fillStyle == 0 || fillStyle == 1)
        return 0;
    if (fillStyle >= 2 && fillStyle <= 9)
        return fillStyle - 2;
    // 8 is the one hatch that the neighbouring ranges leave out: 2 to 9 end at 7, and 10 and up
    // start at 9, so that 53 gives 52.
    if (fillStyle == 255)
        return 8;
    return fillStyle - 1;
}

std::vector<double> LineStyleDashPattern(TPenStyle lineStyle)
{
    // The lengths scale with the pen: a dash of width 3 draws 18 pixels and leaves 6 open.
    switch (lineStyle) {
    case psDash:
        return {6, 2, 6, 2};
    case psDot:
        return {2, 2, 2, 2};
    case psDashDot:
        return {6, 2, 2, 2};
    case psDashDotDot:
        return {6, 2, 2, 2, 2, 2};
    default:
        return {};
    }
}

TStrokePen MakeStylePen(TColor color, int width, TPenStyle lineStyle)
{
    return TStrokePen{ColorToARGB(color), static_cast<double>(width),
                      LineStyleDashPattern(lineStyle)};
}

TStrokePen MakeStyleOrWhitePen(TColor color, int width, TPenStyle lineStyle, bool white)
{
    TStrokePen pen = MakeStylePen(color, width, lineStyle);
    if (white)
        pen.Color = kOpaqueWhiteArgb;
    return pen;
}

TFillBrush MakeSolidBrush(TColor color, bool white)
{
    return TFillBrush::MakeSolid(white ? kOpaqueWhiteArgb : ColorToARGB(color));
}

TFillBrush MakeHatchBrush(TColor color, int fillStyle, bool white, double pixelScale)
{
    const int hatch = FillStyleToHatchStyle(fillStyle);
    // The range is tested before the cast, so that an ordinal without a hatch never reaches the
    // brush: fill style 60 gives 59 and -3 gives -4, and both draw horizontally.
    const THatchStyle style =
        hatch >= 0 && hatch < HatchStyleCount ? static_cast<THatchStyle>(hatch) : hsHorizontal;
    TFillBrush brush = TFillBrush::MakeHatch(style, white ? kOpaqueWhiteArgb : ColorToARGB(color),
                                             kTransparentWhiteArgb);
    brush.HatchScale = std::max(1, ControlRound(pixelScale));
    return brush;
}

TDevicePoint MakeGPPoint(int x, int y)
{
    return {static_cast<double>(x), static_cast<double>(y)};
}

void DrawCrossMarker(TPoint p, int dx, int dy, TCanvas& surface, const TStrokePen& pen)
{
    // With P.X 10 and dx 3 the stroke runs from 7 to 14 and covers pixels 7 to 13; without the + 1
    // the right arm would be one pixel shorter than the left.
    surface.DrawLine(pen, MakeGPPoint(p.X - dx, p.Y), MakeGPPoint(p.X + dx + 1, p.Y));
    surface.DrawLine(pen, MakeGPPoint(p.X, p.Y - dy), MakeGPPoint(p.X, p.Y + dy + 1));
}

void DrawXMarker(TPoint p, int dx, int dy, TCanvas& surface, const TStrokePen& pen)
{
    surface.DrawLine(pen, MakeGPPoint(p.X - dx, p.Y - dy), MakeGPPoint(p.X + dx + 1, p.Y + dy + 1));
    // This stroke runs to the left, so its end moves one further left, not right: with p at 10,10
    // and both halves 3 it goes from 13,7 to 6,14.
    surface.DrawLine(pen, MakeGPPoint(p.X + dx, p.Y - dy), MakeGPPoint(p.X - dx - 1, p.Y + dy + 1));
}

void DrawBoxMarker(TPoint p, int dx, int dy, TCanvas& surface, const TStrokePen& pen)
{
    // No + 1 here: with P.X 10 and dx 3 the sides lie at 7 and 13, the first and last pixels of
    // the cross, so the two line up in the compound styles.
    surface.DrawRectangle(pen, TDeviceRect{static_cast<double>(p.X - dx),
                                           static_cast<double>(p.Y - dy), 2.0 * dx, 2.0 * dy});
}

void DrawCircleMarker(TPoint p, int dx, int dy, TCanvas& surface, const TStrokePen& pen)
{
    surface.DrawEllipse(pen, TDeviceRect{static_cast<double>(p.X - dx),
                                         static_cast<double>(p.Y - dy), 2.0 * dx, 2.0 * dy});
}

void DrawTriangleMarker(TPoint p, int dx, int dy, TCanvas& surface, const TStrokePen& pen)
{
    // The top point is listed again at the end so that the third side is drawn as well.
    const std::array<TDevicePoint, 4> points = {
        MakeGPPoint(p.X, p.Y - dy), MakeGPPoint(p.X + dx, p.Y + dy),
        MakeGPPoint(p.X - dx, p.Y + dy), MakeGPPoint(p.X, p.Y - dy)};
    surface.DrawLines(pen, points);
}

void DrawDiamondMarker(TPoint p, int dx, int dy, TCanvas& surface, const TStrokePen& pen)
{
    const std::array<TDevicePoint, 5> points = {
        MakeGPPoint(p.X, p.Y + dy), MakeGPPoint(p.X + dx, p.Y), MakeGPPoint(p.X, p.Y - dy),
        MakeGPPoint(p.X - dx, p.Y), MakeGPPoint(p.X, p.Y + dy)};
    surface.DrawLines(pen, points);
}

void DrawPointStyleMarker(TPoint p, int dx, int dy, TCanvas& surface, const TStrokePen& pen,
                          TVeskPointStyle style)
{
    // Compound styles hand the same dx and dy to both markers, so the X of a circle or diamond
    // reaches the corners of the box around it and sticks out past the outline.
    switch (style) {
    case veskpsCross:
        DrawCrossMarker(p, dx, dy, surface, pen);
        break;
    case veskpsX:
        DrawXMarker(p, dx, dy, surface, pen);
        break;
    case veskpsBox:
        DrawBoxMarker(p, dx, dy, surface, pen);
        break;
    case veskpsCircle:
        DrawCircleMarker(p, dx, dy, surface, pen);
        break;
    case veskpsTriangle:
        DrawTriangleMarker(p, dx, dy, surface, pen);
        break;
    case veskpsDiamond:
        DrawDiamondMarker(p, dx, dy, surface, pen);
        break;
    case veskpsBoxCross:
        DrawBoxMarker(p, dx, dy, surface, pen);
        DrawCrossMarker(p, dx, dy, surface, pen);
        break;
    case veskpsBoxX:
        DrawBoxMarker(p, dx, dy, surface, pen);
        DrawXMarker(p, dx, dy, surface, pen);
        break;
    case veskpsCircleCross:
        DrawCircleMarker(p, dx, dy, surface, pen);
        DrawCrossMarker(p, dx, dy, surface, pen);
        break;
    case veskpsCircleX:
        DrawCircleMarker(p, dx, dy, surface, pen);
        DrawXMarker(p, dx, dy, surface, pen);
        break;
    case veskpsDiamondCross:
        DrawDiamondMarker(p, dx, dy, surface, pen);
        DrawCrossMarker(p, dx, dy, surface, pen);
        break;
    case veskpsDiamondX:
        DrawDiamondMarker(p, dx, dy, surface, pen);
        DrawXMarker(p, dx, dy, surface, pen);
        break;
    case veskpsCustom:
        break;
    }
}

void DrawTextLabel(TPoint p, int, int, TCanvas& surface, const std::string& text,
                   const TCanvasFont& font, TColor color, bool cross, int crossWidth)
{
    if (text.empty())
        return;
    const std::string family = surface.FontFamilyExists(font.Name) ? font.Name : "Arial";
    const TSurfaceFont labelFont{family, static_cast<double>(font.Size()), TSurfaceFont::Bold,
                                 TFontUnit::Pixel};
    TDeviceRect box = surface.MeasureString(text, labelFont, MakeGPPoint(p.X, p.Y));
    // The box was measured from p downwards and now moves up by its own height: at P.Y 100 and a
    // height of 14 it covers 86 to 100.
    box.Y -= box.Height;
    surface.FillRectangle(MakeSolidBrush(clWhite, false), box);
    surface.DrawString(text, labelFont, TDevicePoint{box.X, box.Y}, MakeSolidBrush(color, false));
    if (!cross)
        return;
    const TStrokePen pen{ColorToARGB(color), static_cast<double>(std::max(crossWidth, 1)), {}};
    // Both arms take half the height of the box, so a height of 14 gives 7 pixels to each side of
    // p, however long the text is.
    const double half = box.Height / 2;
    surface.DrawLine(pen, TDevicePoint{p.X - half, static_cast<double>(p.Y)},
                     TDevicePoint{p.X + half, static_cast<double>(p.Y)});
    surface.DrawLine(pen, TDevicePoint{static_cast<double>(p.X), p.Y - half},
                     TDevicePoint{static_cast<double>(p.X), p.Y + half});
}

std::string ByteToBits(uint8_t b)
{
    std::string out(8, '0');
    for (int i = 0; i < 8; ++i)
        if (b & (0x80u >> i))
            out[static_cast<size_t>(i)] = '1';
    return out;
}

std::string LayerBitsToHex(std::string_view bits)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string padded(bits);
    // Seven zeros complete a started group of eight but never make a group of their own: 9
    // characters become 16 and give two groups, 8 become 15 and give one.
    padded.append(7, '0');
    std::string out;
    for (size_t i = 0; i + 8 <= padded.size(); i += 8) {
        unsigned byte = 0;
        for (size_t k = 0; k < 8; ++k)
            byte = (byte << 1) | (padded[i + k] == '1' ? 1u : 0u);
        out.push_back(digits[byte >> 4]);
        out.push_back(digits[byte & 0xF]);
    }
    return out;
}

std::string HexToLayerBits(std::string_view hex)
{
    std::string out;
    for (size_t i = 0; i < hex.size(); i += 2) {
        int hi = HexDigitValue(hex[i]);
        // A last digit on its own is taken as the value of the whole byte: "FF8" gives "11111111"
        // and then "00001000".
        if (i + 1 >= hex.size()) {
            out += ByteToBits(static_cast<uint8_t>(hi < 0 ? 255 : hi));
            break;
        }
        int lo = HexDigitValue(hex[i + 1]);
        out += ByteToBits(static_cast<uint8_t>(hi < 0 || lo < 0 ? 255 : hi * 16 + lo));
    }
    return out;
}

} // namespace tarn
