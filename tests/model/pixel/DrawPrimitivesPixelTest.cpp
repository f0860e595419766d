// Pixel probes of the drawing primitives painted through the QPainter canvas: marker ends,
// dash patterns, solid, hatch and white fills, and the text label.
#include "model/DrawPrimitives.h"

#include "platform/canvas/PainterCanvas.h"
#include "tests/platform/canvas/PixelProbe.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace tarn;
using namespace tarn::test;

namespace {

// Row y from x0 to x1 inclusive as '#' (colour c) and '.' (anything else).
std::string Row(const QImage& img, int y, int x0, int x1, TColor c = clBlack)
{
    std::string s;
    for (int x = x0; x <= x1; ++x)
        s += At(img, x, y) == c ? '#' : '.';
    return s;
}

std::string Column(const QImage& img, int x, int y0, int y1, TColor c = clBlack)
{
    std::string s;
    for (int y = y0; y <= y1; ++y)
        s += At(img, x, y) == c ? '#' : '.';
    return s;
}

using Marker = std::function<void(TPoint, int, int, TCanvas&, const TStrokePen&)>;

// The takeoff draws square markers. Each one at P = (30, 30) with dx = dy = 5 stays inside
// P - 5 ... P + 5 in both axes and reaches each of those four edges.
TEST(MarkerPixels, EveryMarkerSpansExactlyItsHalfSizes)
{
    const std::pair<const char*, Marker> markers[] = {
        {"cross", DrawCrossMarker},     {"x", DrawXMarker},
        {"box", DrawBoxMarker},         {"circle", DrawCircleMarker},
        {"diamond", DrawDiamondMarker},
    };
    for (const auto& [name, draw] : markers) {
        QImage img = MakeImage(60, 60);
        {
            TPainterCanvas canvas(img);
            draw({30, 30}, 5, 5, canvas, MakeStylePen(clBlack, 1, psSolid));
        }
        EXPECT_EQ(InkBounds(img, clWhite), (TRect{25, 25, 36, 36})) << name;
    }
}

TEST(MarkerPixels, TriangleCorners)
{
    QImage img = MakeImage(60, 60);
    {
        TPainterCanvas canvas(img);
        DrawTriangleMarker({30, 30}, 5, 5, canvas, MakeStylePen(clBlack, 1, psSolid));
    }
    EXPECT_EQ(At(img, 30, 25), clBlack); // apex
    EXPECT_EQ(At(img, 25, 35), clBlack); // left base corner
    EXPECT_EQ(Row(img, 35, 23, 36).substr(0, 12), "..##########");
    const std::optional<TRect> ink = InkBounds(img, clWhite);
    ASSERT_TRUE(ink);
    EXPECT_EQ(ink->Left, 25);
    EXPECT_EQ(ink->Top, 25);
    EXPECT_EQ(ink->Bottom, 36);
    EXPECT_LE(ink->Right, 36);
}

// Every corner of the triangle and the diamond is drawn, also where both strokes at a corner
// end there or leave it towards the left or the top.
TEST(MarkerPixels, TriangleAndDiamondCoverEveryCorner)
{
    QImage img = MakeImage(80, 60);
    {
        TPainterCanvas canvas(img);
        const TStrokePen pen = MakeStylePen(clBlack, 1, psSolid);
        DrawTriangleMarker({20, 30}, 5, 5, canvas, pen);
        DrawDiamondMarker({55, 30}, 6, 4, canvas, pen);
    }
    for (TPoint corner : {TPoint{20, 25}, TPoint{25, 35}, TPoint{15, 35}, TPoint{55, 34},
                          TPoint{61, 30}, TPoint{55, 26}, TPoint{49, 30}})
        EXPECT_EQ(At(img, corner.X, corner.Y), clBlack) << corner.X << "," << corner.Y;
    EXPECT_EQ(InkBounds(img.copy(0, 0, 40, 60), clWhite), (TRect{15, 25, 26, 36}));
    EXPECT_EQ(Row(img, 35, 13, 27), "..###########..");
}

TEST(MarkerPixels, CrossAndXEndPoints)
{
    QImage img = MakeImage(60, 60);
    {
        TPainterCanvas canvas(img);
        const TStrokePen pen = MakeStylePen(clBlack, 1, psSolid);
        DrawCrossMarker({15, 15}, 6, 4, canvas, pen);
        DrawXMarker({40, 40}, 5, 5, canvas, pen);
    }
    EXPECT_EQ(Row(img, 15, 7, 23), "..#############..");
    EXPECT_EQ(Column(img, 15, 9, 21), "..#########..");
    for (TPoint end : {TPoint{35, 35}, TPoint{45, 45}, TPoint{45, 35}, TPoint{35, 45}})
        EXPECT_EQ(At(img, end.X, end.Y), clBlack) << end.X << "," << end.Y;
    for (TPoint beyond : {TPoint{34, 34}, TPoint{46, 46}, TPoint{46, 34}, TPoint{34, 46}})
        EXPECT_EQ(At(img, beyond.X, beyond.Y), clWhite) << beyond.X << "," << beyond.Y;
}

TEST(MarkerPixels, BoxCornersAndEmptyInside)
{
    QImage img = MakeImage(60, 60);
    {
        TPainterCanvas canvas(img);
        DrawBoxMarker({30, 30}, 6, 4, canvas, MakeStylePen(clBlack, 1, psSolid));
    }
    EXPECT_EQ(Row(img, 26, 22, 38), "..#############..");
    EXPECT_EQ(Row(img, 34, 22, 38), "..#############..");
    EXPECT_EQ(Column(img, 24, 24, 36), "..#########..");
    EXPECT_EQ(CountColor(img, {25, 27, 36, 34}, clBlack), 0);
}

// Dash and gap lengths are in units of the pen width; the run is read along the middle row.
TEST(PenPixels, DashPatternsScaleWithTheWidth)
{
    struct Case {
        TPenStyle style;
        int width;
        const char* run;
    };
    const Case cases[] = {
        {psSolid, 1, "################"},      {psDash, 1, "######..######.."},
        {psDot, 1, "##..##..##..##.."},        {psDashDot, 1, "######..##..####"},
        {psDashDotDot, 1, "######..##..##.."}, {psDash, 2, "############...."},
        {psClear, 1, "################"},
    };
    for (const Case& c : cases) {
        QImage img = MakeImage(80, 20);
        {
            TPainterCanvas canvas(img);
            canvas.DrawLine(MakeStylePen(clBlack, c.width, c.style), MakeGPPoint(0, 10),
                            MakeGPPoint(80, 10));
        }
        EXPECT_EQ(Row(img, 10, 0, 15), c.run) << int(c.style) << " width " << c.width;
    }
}

// Fills over a grey picture: the hatch's background is transparent, so grey shows between
// its lines.
TEST(FillPixels, SolidAndHatchFills)
{
    const TColor grey = RGB(128, 128, 128);
    struct Case {
        const char* name;
        TFillBrush brush;
        THatchStyle hatch; // for hatches
    };
    const Case cases[] = {
        {"solid", MakeSolidBrush(clBlue, false), hsHorizontal},
        {"fill style 2", MakeHatchBrush(clBlue, 2, false), hsHorizontal},
        {"fill style 255", MakeHatchBrush(clBlue, 255, false), hs20Percent},
        {"fill style 7", MakeHatchBrush(clBlue, 7, false), hsDiagonalCross},
    };
    for (const Case& c : cases) {
        QImage img = MakeImage(40, 40, grey);
        {
            TPainterCanvas canvas(img);
            const TDevicePoint square[] = {MakeGPPoint(8, 8), MakeGPPoint(24, 8),
                                           MakeGPPoint(24, 24), MakeGPPoint(8, 24)};
            canvas.FillPolygon(c.brush, square);
        }
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) {
                const bool inside = x >= 8 && x < 24 && y >= 8 && y < 24;
                TColor expected = grey;
                if (inside)
                    expected = c.brush.Kind == TFillBrush::Solid || HatchPixel(c.hatch, x, y)
                                   ? clBlue
                                   : grey;
                ASSERT_EQ(At(img, x, y), expected) << c.name << " at " << x << "," << y;
            }
    }
}

// A deduction inside an area is painted white: its solid fill, its hatch and its outline.
TEST(FillPixels, DeductionsArePaintedWhite)
{
    QImage img = MakeImage(60, 60, clBlue);
    {
        TPainterCanvas canvas(img);
        const TDevicePoint hole[] = {MakeGPPoint(10, 10), MakeGPPoint(30, 10), MakeGPPoint(30, 30),
                                     MakeGPPoint(10, 30)};
        canvas.FillPolygon(MakeSolidBrush(clBlue, true), hole);
        const TDevicePoint hatched[] = {MakeGPPoint(40, 10), MakeGPPoint(56, 10),
                                        MakeGPPoint(56, 26), MakeGPPoint(40, 26)};
        canvas.FillPolygon(MakeHatchBrush(clBlue, 2, true), hatched);
        canvas.DrawLine(MakeStyleOrWhitePen(clBlue, 3, psSolid, true), MakeGPPoint(10, 45),
                        MakeGPPoint(50, 45));
    }
    EXPECT_EQ(CountColor(img, {10, 10, 30, 30}, clWhite), 400);
    EXPECT_EQ(At(img, 9, 20), clBlue);
    EXPECT_EQ(At(img, 30, 20), clBlue);
    for (int y = 10; y < 26; ++y)
        for (int x = 40; x < 56; ++x)
            ASSERT_EQ(At(img, x, y), HatchPixel(hsHorizontal, x, y) ? clWhite : clBlue)
                << x << "," << y;
    EXPECT_EQ(Column(img, 30, 42, 48, clWhite), "..###..");
}

TEST(LabelPixels, WhiteBoxAboveThePointWithTextAndCrossHair)
{
    const TColor grey = RGB(128, 128, 128);
    QImage img = MakeImage(120, 100, grey);
    TCanvasFont font;
    font.Name = "Arial";
    font.Height = -16;
    {
        TPainterCanvas canvas(img);
        DrawTextLabel({40, 60}, 0, 0, canvas, "A12", font, clRed, true);
    }
    // Everything above the point's row that is not grey belongs to the label's box, whose
    // bottom edge is the point's row.
    QImage above = img.copy(0, 0, 120, 60);
    const std::optional<TRect> box = InkBounds(above, grey);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->Left, 40);
    EXPECT_EQ(box->Bottom, 60);
    EXPECT_GT(box->Height(), 12);
    EXPECT_EQ(At(img, 41, box->Top), clWhite);
    int ink = 0;
    for (int y = box->Top; y < box->Bottom; ++y)
        for (int x = box->Left + 1; x < box->Right; ++x)
            ink += At(img, x, y) != clWhite ? 1 : 0;
    EXPECT_GT(ink, 20); // the text
    // The cross-hair: as wide and high as the box, centred on the point.
    const int half = box->Height() / 2;
    EXPECT_EQ(At(img, 40 - half + 1, 60), clRed);
    EXPECT_EQ(At(img, 40 + half - 1, 60), clRed);
    EXPECT_EQ(At(img, 40, 60 + half - 1), clRed);
    EXPECT_EQ(At(img, 40 - half - 2, 60), grey);
    EXPECT_EQ(At(img, 40, 60 + half + 2), grey);
    EXPECT_EQ(At(img, 43, 63), grey);
}

} // namespace
