// Pixel probes of annotations painted through the QPainter canvas: comments below and above
// the readable size, the arrow head's size, a hatched rectangle highlight, and annotations
// drawn between the two passes of an inverting cursor.
#include "model/Annotation.h"

#include "platform/canvas/PainterCanvas.h"
#include "tests/platform/canvas/PixelProbe.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace tarn;
using namespace tarn::test;

namespace {

// Drawing coordinates are the image's pixels.
void IdentityMapping(TAnnotation& a)
{
    a.OffsetScalePointEvent = [](double x, double y, TPoint& p, TObject*) {
        p = {static_cast<int>(x), static_cast<int>(y)};
    };
}

TCommentInfo Comment(double x, double y, std::vector<std::string> lines)
{
    TCommentInfo c;
    c.X = x;
    c.Y = y;
    c.Width = 1;
    c.Font.Name = "Arial";
    c.Font.SetSize(10);
    c.Font.Color = clBlue;
    c.Comment = std::move(lines);
    return c;
}

// Row y from x0 to x1 inclusive as '#' (colour c) and '.' (anything else).
std::string InkRow(const QImage& img, int y, int x0, int x1, TColor c = clBlue)
{
    std::string s;
    for (int x = x0; x <= x1; ++x)
        s += At(img, x, y) == c ? '#' : '.';
    return s;
}

// Pixels inside the comment's frame (one pixel in from it) that are not white.
std::vector<TPoint> InkInsideFrame(const QImage& img, const TRect& box)
{
    std::vector<TPoint> ink;
    for (int y = box.Top + 1; y < box.Bottom - 1; ++y)
        for (int x = box.Left + 1; x < box.Right - 1; ++x)
            if (At(img, x, y) != clWhite)
                ink.push_back({x, y});
    return ink;
}

// Font 10 at zoom 0.5 is 5 pixels, too small to read: the box holds only the reading lines,
// whole rows of the line colour. At zoom 0.6 (6 pixels) the text is drawn.
TEST(CommentPixels, BelowAndAboveTheReadableSize)
{
    for (double zoom : {0.5, 0.6}) {
        QImage img = MakeImage(200, 120);
        TAnnotation a;
        IdentityMapping(a);
        a.Zoom = zoom;
        a.AddComment(Comment(20, 20, {"Verify header size", "at grid C4"}));
        {
            TPainterCanvas canvas(img);
            a.Canvas = &canvas;
            a.Draw();
            a.Canvas = nullptr;
        }
        const TRect box = a.getCommentInfo(0).Box;
        ASSERT_GT(box.Width(), 10) << zoom;
        const std::vector<TPoint> ink = InkInsideFrame(img, box);
        ASSERT_FALSE(ink.empty()) << zoom;
        std::set<int> rows;
        bool onlyLineColour = true;
        for (TPoint p : ink) {
            rows.insert(p.Y);
            onlyLineColour = onlyLineColour && At(img, p.X, p.Y) == clBlue;
        }
        if (zoom < 0.6) {
            // Three lines (two text lines and one more) from four pixels right of the anchor,
            // evenly spaced below it.
            EXPECT_TRUE(onlyLineColour);
            ASSERT_EQ(rows.size(), 3u);
            const int spacing = *rows.begin() - 20;
            EXPECT_GT(spacing, 0);
            EXPECT_EQ(rows, (std::set<int>{20 + spacing, 20 + 2 * spacing, 20 + 3 * spacing}));
            for (int y : rows)
                EXPECT_EQ(InkRow(img, y, 22, 25), "..##") << y;
        } else {
            EXPECT_GT(rows.size(), 4u);   // glyphs span many rows
            EXPECT_FALSE(onlyLineColour); // smoothed text edges
        }
    }
}

// A horizontal arrow to the tip (100, 50) in a lime selection colour with a red head: the
// red pixels are the head, whose base lies h pixels back from the tip and is h wide. (The
// pixel columns from the base up to the tip are filled; the last one, narrower than a
// pixel, is left out.)
TEST(ArrowPixels, HeadLengthAndItsMinimum)
{
    struct Case {
        double scale;
        int length;
    };
    for (const Case& c : {Case{0, 6}, Case{10, 6}, Case{96, 24}}) {
        QImage img = MakeImage(140, 100);
        TAnnotation a;
        IdentityMapping(a);
        a.Scale = c.scale;
        a.DpiX = 96;
        a.SelectionColor = clLime;
        TArrowInfo arrow;
        arrow.PointList = {{10, 50}, {100, 50}};
        arrow.Color = clRed;
        arrow.Width = 1;
        a.AddArrow(arrow);
        a.Selected = ats_Arrow;
        a.SelectedIndex = 0;
        {
            TPainterCanvas canvas(img);
            a.Canvas = &canvas;
            a.Draw();
            a.Canvas = nullptr;
        }
        QImage red = img.copy();
        for (int y = 0; y < red.height(); ++y)
            for (int x = 0; x < red.width(); ++x)
                if (At(red, x, y) != clRed)
                    red.setPixelColor(x, y, Qt::white);
        const std::optional<TRect> head = InkBounds(red, clWhite);
        ASSERT_TRUE(head) << c.scale;
        EXPECT_EQ(head->Left, 100 - c.length) << c.scale;
        EXPECT_EQ(head->Right, 99) << c.scale;
        EXPECT_EQ(head->Height(), c.length) << c.scale;
        EXPECT_EQ(At(img, 50, 50), clLime);
    }
}

// A rectangle from three corners gets its fourth corner: the hatch reaches all four.
TEST(HighlightPixels, RectangleHatchReachesTheFourthCorner)
{
    QImage img = MakeImage(120, 120);
    TAnnotation a;
    IdentityMapping(a);
    THighlightInfo h;
    h.Action = daRect1;
    h.PointList = {{20, 20}, {100, 20}, {100, 80}};
    h.Color = clRed;
    h.Width = 1;
    h.FillStyle = 3; // vertical hatch
    a.AddHighlight(h);
    {
        TPainterCanvas canvas(img);
        a.Canvas = &canvas;
        a.Draw();
        a.Canvas = nullptr;
    }
    EXPECT_EQ(InkBounds(img, clWhite), (TRect{20, 20, 101, 81}));
    EXPECT_EQ(At(img, 20, 80), clRed); // the fourth corner's outline
    for (int x = 22; x < 99; ++x)
        ASSERT_EQ(At(img, x, 70), HatchPixel(hsVertical, x, 70) ? clRed : clWhite) << x;
}

// The cursor is drawn with the canvas pen in XOR mode; annotations painted between its two
// passes keep their own colours and leave the pen mode alone, so the second pass removes the
// cursor and the picture is the annotations alone.
TEST(AnnotationPixels, InvertingCursorDrawnTwiceAroundAnnotationsLeavesNoTrace)
{
    auto annotate = [](TAnnotation& a) {
        IdentityMapping(a);
        a.AddComment(Comment(20, 20, {"Door D3"}));
        TArrowInfo arrow;
        arrow.PointList = {{20, 100}, {120, 140}};
        a.AddArrow(arrow);
        THighlightInfo h;
        h.Action = daCircleCtr;
        h.PointList = {{150, 60}, {170, 60}};
        h.Color = clGreen;
        a.AddHighlight(h);
    };
    auto cursor = [](TCanvas& canvas) {
        canvas.MoveTo(200, 150);
        canvas.LineTo(200, 181);
        canvas.MoveTo(185, 165);
        canvas.LineTo(216, 165);
    };

    const QImage noise = NoiseImage(240, 200);
    QImage expected = noise.copy();
    {
        TAnnotation a;
        annotate(a);
        TPainterCanvas canvas(expected);
        a.Canvas = &canvas;
        a.Draw();
        a.Canvas = nullptr;
    }

    QImage img = noise.copy();
    {
        TAnnotation a;
        annotate(a);
        TPainterCanvas canvas(img);
        canvas.Pen.Color = clWhite;
        canvas.Pen.Mode = pmXor;
        cursor(canvas);
        a.Canvas = &canvas;
        a.Draw();
        a.Canvas = nullptr;
        EXPECT_EQ(canvas.Pen.Mode, pmXor);
        EXPECT_EQ(canvas.Pen.Width, 1);
        cursor(canvas);
    }
    EXPECT_NE(expected, noise);
    EXPECT_EQ(img, expected);
}

} // namespace
