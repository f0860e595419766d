// Pixel probes of one-pixel lines on the QPainter canvas: whichever way a line runs it covers
// its start and leaves out its end, and joined lines cover every vertex.
#include "PixelProbe.h"
#include "platform/canvas/PainterCanvas.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace tarn;
using namespace tarn::test;

namespace {

// Character i stands for column x0 + i, and x1 is included. Only exact black gives '#', so a
// softened grey pixel shows as a gap and fails the comparison.
std::string RowOf(const QImage& img, int y, int x0, int x1)
{
    std::string s;
    for (int x = x0; x <= x1; ++x)
        s += At(img, x, y) == clBlack ? '#' : '.';
    return s;
}

// Reads downwards whichever way the line was drawn, so a line drawn upwards has its left-out end
// at the start of the string.
std::string ColumnOf(const QImage& img, int x, int y0, int y1)
{
    std::string s;
    for (int y = y0; y <= y1; ++y)
        s += At(img, x, y) == clBlack ? '#' : '.';
    return s;
}

// Each case draws on a fresh image and compares one row or column with a picture of it. From (10,
// 5) to (2, 5) the pixels 10 down to 3 are covered, so the string has '#' at indexes 3 to 10;
// drawn the other way it has them at 2 to 9.
TEST(TPainterCanvasThinLines, EveryDirectionCoversItsStartAndLeavesOutItsEnd)
{
    struct Case {
        const char* name;
        std::function<void(TCanvas&)> draw;
        std::function<std::string(const QImage&)> probe;
        std::string pixels;
    };
    const TStrokePen pen{};
    const Case cases[] = {
        {"surface, right to left",
         [&](TCanvas& c) {
             c.DrawLine(pen, {10, 5}, {2, 5});
         },
         [](const QImage& img) { return RowOf(img, 5, 0, 12); }, "...########.."},
        {"surface, bottom to top",
         [&](TCanvas& c) {
             c.DrawLine(pen, {5, 10}, {5, 2});
         },
         [](const QImage& img) { return ColumnOf(img, 5, 0, 12); }, "...########.."},
        {"surface, left to right",
         [&](TCanvas& c) {
             c.DrawLine(pen, {2, 5}, {10, 5});
         },
         [](const QImage& img) { return RowOf(img, 5, 0, 12); }, "..########..."},
        {"canvas, right to left",
         [](TCanvas& c) {
             c.MoveTo(10, 5);
             c.LineTo(2, 5);
         },
         [](const QImage& img) { return RowOf(img, 5, 0, 12); }, "...########.."},
        {"canvas, bottom to top",
         [](TCanvas& c) {
             c.MoveTo(5, 10);
             c.LineTo(5, 2);
         },
         [](const QImage& img) { return ColumnOf(img, 5, 0, 12); }, "...########.."},
        {"surface dashes start at the start",
         [](TCanvas& c) {
             // Counted from the start at 12: 12 to 10 are drawn, 9 is a gap, 8 to 6 drawn, 5 a
             // gap, 4 to 2 drawn, 1 a gap, and 0 is the end left out.
             c.DrawLine({MakeArgb(255, 0, 0, 0), 1, {3, 1}}, {12, 5}, {0, 5});
         },
         [](const QImage& img) { return RowOf(img, 5, 0, 12); }, "..###.###.###"},
    };
    for (const Case& k : cases) {
        QImage img = MakeImage(16, 16);
        {
            TPainterCanvas c(img);
            k.draw(c);
        }
        EXPECT_EQ(k.probe(img), k.pixels) << k.name;
    }
}

TEST(TPainterCanvasThinLines, JoinedLinesCoverEveryVertex)
{
    QImage img = MakeImage(60, 60);
    {
        TPainterCanvas c(img);
        // Both segments at the lower right corner end there or start there going left.
        const TDevicePoint triangle[] = {{30, 25}, {35, 35}, {25, 35}, {30, 25}};
        c.DrawLines(TStrokePen{}, triangle);
        const TDevicePoint square[] = {{40, 40}, {40, 50}, {50, 50}, {50, 40}};
        // DrawPolygon closes the figure itself, while DrawLines and Polyline are given the first
        // point again at the end.
        c.DrawPolygon(TStrokePen{}, square);
        const TPoint canvasSquare[] = {{5, 40}, {5, 50}, {15, 50}, {15, 40}, {5, 40}};
        c.Polyline(canvasSquare);
    }
    for (TPoint v : {TPoint{30, 25}, TPoint{35, 35}, TPoint{25, 35}, TPoint{40, 40}, TPoint{40, 50},
                     TPoint{50, 50}, TPoint{50, 40}, TPoint{5, 50}, TPoint{15, 50}, TPoint{15, 40},
                     TPoint{5, 40}})
        EXPECT_EQ(At(img, v.X, v.Y), clBlack) << v.X << "," << v.Y;
    // The bottom edge must include both corners, 40 and 50, which makes eleven pixels.
    EXPECT_EQ(RowOf(img, 50, 38, 52), "..###########..");
}

// Inverting a pixel an even number of times restores it. The spokes overlap within a pass, but the
// second pass covers the same pixels as the first, so every count becomes even. A pixel blended
// rather than inverted would not come back.
TEST(TPainterCanvasThinLines, InvertingLinesInEveryDirectionDrawnTwiceLeaveNoTrace)
{
    const QImage before = NoiseImage(40, 40);
    QImage img = before.copy();
    {
        TPainterCanvas c(img);
        c.Pen.Mode = pmXor;
        c.Pen.Color = clWhite;
        for (int pass = 0; pass < 2; ++pass) {
            const TPoint star[] = {{20, 20}, {35, 5},  {20, 20}, {5, 35},  {20, 20},
                                   {5, 5},   {20, 20}, {35, 35}, {30, 22}, {2, 18}};
            c.Polyline(star);
            c.MoveTo(38, 1);
            c.LineTo(1, 38);
        }
    }
    EXPECT_EQ(img, before);
}

TEST(TPainterCanvasThinLines, ThinLinesStayInsideTheClip)
{
    QImage img = MakeImage(30, 30);
    {
        TPainterCanvas c(img);
        c.SetClipRect({10, 10, 20, 20});
        // The ends lie far outside the image; the two lines cross inside the clip and together
        // touch all four of its sides, right and bottom exclusive.
        c.DrawLine(TStrokePen{}, {-1e9, 15}, {1e9, 15});
        c.MoveTo(15, 1000000);
        c.LineTo(15, -1000000);
    }
    EXPECT_EQ(InkBounds(img, clWhite), (TRect{10, 10, 20, 20}));
    EXPECT_EQ(RowOf(img, 15, 8, 21), "..##########..");
}

} // namespace
