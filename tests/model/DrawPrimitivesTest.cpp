/*
 * Checks the free functions that turn colours, fill styles and layer bit strings into other forms,
 * and the ones that draw point markers and text labels. The converters are compared with literal
 * results. The drawing functions get a TRecordingCanvas, which keeps the operation, points, pen,
 * brush, font and text of a call, so strokes are compared exactly and in order.
 */
#include "model/DrawPrimitives.h"
#include "DevicePoints.h"

#include "platform/canvas/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tarn;
using tarn::test::Pts;

namespace {

constexpr TArgb kOpaqueWhite = 0xFFFFFFFFu;

TEST(ColorToARGB, SwapsRedAndBlueAndIsOpaque)
{
    // A TColor holds red in its lowest byte, so 255 is pure red; the ARGB value has red in bits 16
    // to 23 and an alpha of FF on top.
    EXPECT_EQ(ColorToARGB(255), 0xFFFF0000u);
    EXPECT_EQ(ColorToARGB(RGB(1, 2, 3)), 0xFF010203u);
    EXPECT_EQ(ColorToARGB(clBlack), 0xFF000000u);
    TColor face = ColorToRGB(clBtnFace);
    EXPECT_EQ(ColorToARGB(clBtnFace), 0xFF000000u | (uint32_t(GetRValue(face)) << 16) |
                                          (uint32_t(GetGValue(face)) << 8) | GetBValue(face));
}

TEST(FillStyleToHatchStyle, Mapping)
{
    // The rows fit three rules: 2 to 9 lose two (5 gives 3, 9 gives 7), 10 to 53 lose one (10
    // gives 9, 53 gives 52), and 255 takes the 8 left free between them. 0 and 1 share hatch 0
    // with 2.
    const std::pair<int, int> cases[] = {{0, 0},  {1, 0},   {2, 0},   {5, 3},  {9, 7},
                                         {10, 9}, {53, 52}, {255, 8}, {30, 29}};
    for (auto [fill, hatch] : cases)
        EXPECT_EQ(FillStyleToHatchStyle(fill), hatch) << fill;
}

TEST(LayerBits, ToHexadecimal)
{
    // The first character is the highest bit, and a short last byte is filled with zeros: "1" is
    // read as 10000000, which is 80. A character other than 1 counts as 0, so "x1y1" is 0101 and
    // gives 50.
    const std::pair<const char*, const char*> cases[] = {
        {"1", "80"},    {"111111111", "FF80"}, {"01", "40"}, {"", ""},       {"10100000", "A0"},
        {"x1y1", "50"}, {"11111111", "FF"},    {"0", "00"},  {"1101", "D0"},
    };
    for (auto [bits, hex] : cases)
        EXPECT_EQ(LayerBitsToHex(bits), hex) << bits;
}

TEST(LayerBits, FromHexadecimal)
{
    // One bad digit is enough to set the whole byte to ones, as "G1" and "0Z" show from either
    // side. A lone "8" is the value 08, not 80, so its bit lands in the lower half.
    const std::pair<const char*, const char*> cases[] = {
        {"80", "10000000"},
        {"G1", "11111111"}, // not hexadecimal
        {"FF80", "1111111110000000"},
        {"a0", "10100000"},
        {"8", "00001000"}, // a last single digit is read alone
        {"", ""},
        {"0Z", "11111111"},
    };
    for (auto [hex, bits] : cases)
        EXPECT_EQ(HexToLayerBits(hex), bits) << hex;
    EXPECT_EQ(ByteToBits(0xA5), "10100101");
}

TEST(LayerBits, RoundTripPadsToWholeBytes)
{
    for (const char* bits : {"1", "0110", "1111111101", "000000001"}) {
        std::string padded = bits;
        // The length in bits is lost on the way through hexadecimal, so the result comes back in
        // whole bytes. Ten bits become (10 + 7) / 8 * 8 = 16, with the division dropping its
        // remainder.
        padded.resize((padded.size() + 7) / 8 * 8, '0');
        EXPECT_EQ(HexToLayerBits(LayerBitsToHex(bits)), padded) << bits;
    }
}

} // namespace

namespace {

TEST(StylePens, DashPatternOfEveryLineStyle)
{
    // The numbers alternate stroke and gap, 6 for a dash and 2 for a dot or a gap. Styles without
    // a pattern, psClear and the out-of-range 200 included, give an empty list, the same as
    // psSolid.
    const std::pair<TPenStyle, std::vector<double>> cases[] = {
        {psSolid, {}},
        {psDash, {6, 2, 6, 2}},
        {psDot, {2, 2, 2, 2}},
        {psDashDot, {6, 2, 2, 2}},
        {psDashDotDot, {6, 2, 2, 2, 2, 2}},
        {psClear, {}},
        {psInsideFrame, {}},
        {static_cast<TPenStyle>(200), {}},
    };
    for (const auto& [style, pattern] : cases) {
        EXPECT_EQ(LineStyleDashPattern(style), pattern) << int(style);
        const TStrokePen pen = MakeStylePen(RGB(10, 20, 30), 3, style);
        EXPECT_EQ(pen.Color, 0xFF0A141Eu);
        EXPECT_EQ(pen.Width, 3.0);
        EXPECT_EQ(pen.DashPattern, pattern) << int(style);
    }
}

TEST(StylePens, WhiteFlagTurnsOnlyTheColourWhite)
{
    const TStrokePen normal = MakeStyleOrWhitePen(clRed, 4, psDashDot, false);
    EXPECT_EQ(normal, MakeStylePen(clRed, 4, psDashDot));
    const TStrokePen white = MakeStyleOrWhitePen(clRed, 4, psDashDot, true);
    EXPECT_EQ(white.Color, kOpaqueWhite);
    EXPECT_EQ(white.Width, 4.0);
    EXPECT_EQ(white.DashPattern, (std::vector<double>{6, 2, 2, 2}));
}

TEST(Brushes, SolidAndWhite)
{
    EXPECT_EQ(MakeSolidBrush(clBlue, false), TFillBrush::MakeSolid(0xFF0000FFu));
    EXPECT_EQ(MakeSolidBrush(clBlue, true), TFillBrush::MakeSolid(kOpaqueWhite));
}

TEST(Brushes, HatchOfFillStyleOnTransparentBackground)
{
    // Outside 2 to 53 the hatch falls back to hsHorizontal, with 255 as the one exception among
    // these rows.
    const std::pair<int, THatchStyle> cases[] = {
        {255, hs20Percent}, {10, hs25Percent},    {2, hsHorizontal},  {3, hsVertical},
        {9, hs10Percent},   {53, hsSolidDiamond}, {0, hsHorizontal},  {1, hsHorizontal},
        {54, hsHorizontal}, {100, hsHorizontal},  {-4, hsHorizontal},
    };
    for (auto [fill, hatch] : cases) {
        const TFillBrush b = MakeHatchBrush(clGreen, fill, false);
        EXPECT_EQ(b.Kind, TFillBrush::Hatch) << fill;
        EXPECT_EQ(b.HatchStyle, hatch) << fill;
        EXPECT_EQ(b.Color, 0xFF008000u) << fill;
        // Alpha 0 makes the background fully transparent, so what lies under the hatch shows
        // between its lines.
        EXPECT_EQ(b.BackColor, 0x00FFFFFFu) << fill;
    }
    const TFillBrush white = MakeHatchBrush(clGreen, 4, true);
    EXPECT_EQ(white.HatchStyle, hsForwardDiagonal);
    EXPECT_EQ(white.Color, kOpaqueWhite);
    EXPECT_EQ(white.BackColor, 0x00FFFFFFu);
    // A surface of finer pixels draws the pattern coarser by its scale, never finer.
    const std::pair<double, int> scales[] = {{1, 1}, {3.125, 3}, {0.52, 1}, {0, 1}, {1.6, 2}};
    // The scale is rounded to the nearest whole number and held at 1 or more: 3.125 gives 3, 1.6
    // gives 2, and 0 is raised to 1.
    for (auto [scale, hatchScale] : scales)
        EXPECT_EQ(MakeHatchBrush(clGreen, 2, false, scale).HatchScale, hatchScale) << scale;
}

// The six markers at P = (50, 40) with dx = 5, dy = 3, as the surface receives them.
TEST(PointMarkers, ExactStrokes)
{
    using Marker = std::function<void(TPoint, int, int, TCanvas&, const TStrokePen&)>;
    struct Case {
        const char* name;
        Marker draw;
        std::vector<std::pair<TCanvasOp, std::vector<TDevicePoint>>> calls;
    };
    // Cross and X strokes run one pixel past the far side, to 50 + 5 + 1 = 56 and 40 + 3 + 1 = 44;
    // the second X stroke ends at X 50 - 5 - 1 = 44 likewise. The other shapes stop at 55 and 43.
    // Triangle and diamond repeat their first point to close the figure.
    const Case cases[] = {
        {"cross",
         DrawCrossMarker,
         {{TCanvasOp::DrawLine, Pts({{45, 40}, {56, 40}})},
          {TCanvasOp::DrawLine, Pts({{50, 37}, {50, 44}})}}},
        {"x",
         DrawXMarker,
         {{TCanvasOp::DrawLine, Pts({{45, 37}, {56, 44}})},
          {TCanvasOp::DrawLine, Pts({{55, 37}, {44, 44}})}}},
        {"box", DrawBoxMarker, {{TCanvasOp::DrawRectangle, Pts({{45, 37}, {55, 43}})}}},
        {"circle", DrawCircleMarker, {{TCanvasOp::DrawEllipse, Pts({{45, 37}, {55, 43}})}}},
        {"triangle",
         DrawTriangleMarker,
         {{TCanvasOp::DrawLines, Pts({{50, 37}, {55, 43}, {45, 43}, {50, 37}})}}},
        {"diamond",
         DrawDiamondMarker,
         {{TCanvasOp::DrawLines, Pts({{50, 43}, {55, 40}, {50, 37}, {45, 40}, {50, 43}})}}},
    };
    const TStrokePen pen = MakeStylePen(clRed, 2, psSolid);
    for (const Case& c : cases) {
        TRecordingCanvas canvas;
        c.draw({50, 40}, 5, 3, canvas, pen);
        ASSERT_EQ(canvas.Calls().size(), c.calls.size()) << c.name;
        for (size_t i = 0; i < c.calls.size(); ++i) {
            const TCanvasCall& call = canvas.Calls()[i];
            EXPECT_EQ(call.Op, c.calls[i].first) << c.name << ": " << call.Describe();
            EXPECT_EQ(call.Points, c.calls[i].second) << c.name << ": " << call.Describe();
            EXPECT_EQ(call.StrokePen, pen) << c.name;
        }
    }
}

TEST(PointMarkers, CompoundStylesDrawTwoMarkers)
{
    // The base shape comes first and the cross or X second, so those strokes lie on top of it.
    // veskpsCustom draws nothing here.
    const std::pair<TVeskPointStyle, std::vector<TCanvasOp>> cases[] = {
        {veskpsCross, {TCanvasOp::DrawLine, TCanvasOp::DrawLine}},
        {veskpsBox, {TCanvasOp::DrawRectangle}},
        {veskpsCircle, {TCanvasOp::DrawEllipse}},
        {veskpsTriangle, {TCanvasOp::DrawLines}},
        {veskpsBoxCross, {TCanvasOp::DrawRectangle, TCanvasOp::DrawLine, TCanvasOp::DrawLine}},
        {veskpsBoxX, {TCanvasOp::DrawRectangle, TCanvasOp::DrawLine, TCanvasOp::DrawLine}},
        {veskpsCircleCross, {TCanvasOp::DrawEllipse, TCanvasOp::DrawLine, TCanvasOp::DrawLine}},
        {veskpsCircleX, {TCanvasOp::DrawEllipse, TCanvasOp::DrawLine, TCanvasOp::DrawLine}},
        {veskpsDiamondCross, {TCanvasOp::DrawLines, TCanvasOp::DrawLine, TCanvasOp::DrawLine}},
        {veskpsDiamondX, {TCanvasOp::DrawLines, TCanvasOp::DrawLine, TCanvasOp::DrawLine}},
        {veskpsCustom, {}},
    };
    for (const auto& [style, ops] : cases) {
        TRecordingCanvas canvas;
        DrawPointStyleMarker({50, 40}, 5, 3, canvas, TStrokePen{}, style);
        std::vector<TCanvasOp> seen;
        for (const TCanvasCall& call : canvas.Calls())
            seen.push_back(call.Op);
        EXPECT_EQ(seen, ops) << int(style);
    }
    // The X of a compound style is the X marker's, not the cross's.
    TRecordingCanvas canvas;
    DrawPointStyleMarker({50, 40}, 5, 3, canvas, TStrokePen{}, veskpsBoxX);
    // Call 1 is the first stroke after the rectangle. The X gives a diagonal from 45, 37; the
    // cross would give the level line from 45, 40 to 56, 40.
    EXPECT_EQ(canvas.Calls()[1].Points, Pts({{45, 37}, {56, 44}}));
}

// The recording canvas measures each character as half an em, lines as 1.2 em and pads a
// string's box by a sixth of the em on either side.
TEST(TextLabel, BoxAboveThePointTextAndCrossHair)
{
    TRecordingCanvas canvas;
    TCanvasFont font;
    font.Name = "Arial";
    font.Height = -16; // 12 points at 96 pixels per inch: a 12-pixel em
    DrawTextLabel({100, 200}, 7, 9, canvas, "AB", font, clRed, true);
    // The order matters: the white box has to come before the text, or it would cover it.
    ASSERT_EQ(canvas.Calls().size(), 4u);

    const TCanvasCall& fill = canvas.Calls()[0];
    EXPECT_EQ(fill.Op, TCanvasOp::FillRectangle);
    EXPECT_EQ(fill.FillBrush, TFillBrush::MakeSolid(kOpaqueWhite));
    ASSERT_EQ(fill.Points.size(), 2u);
    // Two characters of 6 plus 2 of padding on either side make a box 16 wide, and 1.2 * 12 makes
    // it 14.4 high. It stands on the point's Y, so it reaches from 185.6 down to 200.
    EXPECT_DOUBLE_EQ(fill.Points[0].X, 100);
    EXPECT_DOUBLE_EQ(fill.Points[0].Y, 200 - 14.4);
    EXPECT_DOUBLE_EQ(fill.Points[1].X, 116);
    EXPECT_DOUBLE_EQ(fill.Points[1].Y, 200);

    const TCanvasCall& text = canvas.Calls()[1];
    EXPECT_EQ(text.Op, TCanvasOp::DrawString);
    EXPECT_EQ(text.Text, "AB");
    EXPECT_EQ(text.SurfaceFont, (TSurfaceFont{"Arial", 12, TSurfaceFont::Bold, TFontUnit::Pixel}));
    EXPECT_DOUBLE_EQ(text.Points[0].X, 100);
    EXPECT_DOUBLE_EQ(text.Points[0].Y, 200 - 14.4);
    EXPECT_EQ(text.FillBrush, TFillBrush::MakeSolid(0xFFFF0000u));

    const TStrokePen onePixel{0xFFFF0000u, 1, {}};
    const TCanvasCall& across = canvas.Calls()[2];
    EXPECT_EQ(across.StrokePen, onePixel);
    // The arms reach 7.2 from the point, half the 14.4 line height, in both directions.
    EXPECT_DOUBLE_EQ(across.Points[0].X, 100 - 7.2);
    EXPECT_DOUBLE_EQ(across.Points[1].X, 100 + 7.2);
    EXPECT_DOUBLE_EQ(across.Points[0].Y, 200);
    const TCanvasCall& down = canvas.Calls()[3];
    EXPECT_EQ(down.StrokePen, onePixel);
    EXPECT_DOUBLE_EQ(down.Points[0].Y, 200 - 7.2);
    EXPECT_DOUBLE_EQ(down.Points[1].Y, 200 + 7.2);
    EXPECT_DOUBLE_EQ(down.Points[0].X, 100);

    // On a page of finer pixels the cross-hair is as wide as asked.
    canvas.ClearCalls();
    DrawTextLabel({100, 200}, 7, 9, canvas, "AB", font, clRed, true, 3);
    ASSERT_EQ(canvas.Calls().size(), 4u);
    EXPECT_EQ(canvas.Calls()[2].StrokePen, (TStrokePen{0xFFFF0000u, 3, {}}));
    EXPECT_EQ(canvas.Calls()[3].StrokePen, (TStrokePen{0xFFFF0000u, 3, {}}));
}

TEST(TextLabel, FamilyFallsBackToArialAndEmptyTextDrawsNothing)
{
    TCanvasFont font;
    font.Height = -16;
    struct Case {
        const char* family;
        const char* drawn;
    };
    // "Site Stencil" is kept because the canvas has it added below; Tahoma is known without that.
    // An unknown or empty name is drawn in Arial.
    for (const Case& c : {Case{"No Such Family", "Arial"}, Case{"Site Stencil", "Site Stencil"},
                          Case{"", "Arial"}, Case{"Tahoma", "Tahoma"}}) {
        TRecordingCanvas canvas;
        canvas.AddFontFamily("Site Stencil");
        font.Name = c.family;
        DrawTextLabel({10, 10}, 0, 0, canvas, "7", font, clBlack, false);
        const auto strings = canvas.CallsOf(TCanvasOp::DrawString);
        ASSERT_EQ(strings.size(), 1u) << c.family;
        EXPECT_EQ(strings[0].SurfaceFont.Family, c.drawn);
        EXPECT_TRUE(canvas.CallsOf(TCanvasOp::DrawLine).empty());
    }
    TRecordingCanvas canvas;
    font.Name = "Arial";
    DrawTextLabel({10, 10}, 0, 0, canvas, "", font, clBlack, true);
    // Nothing is recorded although the cross-hair was asked for, so empty text suppresses the box
    // and the lines as well.
    EXPECT_TRUE(canvas.Calls().empty());
}

} // namespace
