// Text on the QPainter canvas: measuring against the drawn ink, cell backgrounds, alignment,
// orientation, clipped text, and the string boxes of the surface text.
#include "PixelProbe.h"
#include "platform/canvas/PainterCanvas.h"

#include <QFontDatabase>
#include <gtest/gtest.h>

#include <cmath>

using namespace tarn;
using namespace tarn::test;

namespace {

// GTEST_SKIP in SetUp keeps the test body from running, so a machine without the font family
// reports skipped tests rather than failed measurements.
class TPainterCanvasText : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!QFontDatabase::hasFamily("Liberation Sans"))
            GTEST_SKIP() << "Liberation Sans is not installed (scripts/install-deps adds it)";
    }
};

// Edges may coincide. Right and Bottom are exclusive in both rectangles, as InkBounds returns
// them, so they compare directly with no adjustment by one.
bool Inside(const TRect& inner, const TRect& outer)
{
    return inner.Left >= outer.Left && inner.Top >= outer.Top && inner.Right <= outer.Right &&
           inner.Bottom <= outer.Bottom;
}

TEST_F(TPainterCanvasText, TextOutInkLiesInTheMeasuredCell)
{
    QImage img = MakeImage(300, 100);
    TSize extent;
    {
        // The canvas lives only in this block, so painting has ended before the image is probed;
        // the extent is declared outside because the checks need it afterwards.
        TPainterCanvas c(img);
        c.Font.Name = "Arial";
        c.Font.Height = -32;
        c.Font.Color = clBlack;
        c.Brush.Style = bsClear;
        extent = c.TextExtent("Hgjy");
        c.TextOut(20, 30, "Hgjy");
    }
    const auto ink = InkBounds(img, clWhite);
    ASSERT_TRUE(ink.has_value());
    EXPECT_TRUE(Inside(*ink, {20, 30, 20 + extent.cx, 30 + extent.cy}))
        << ink->Left << "," << ink->Top << " " << ink->Right << "," << ink->Bottom << " vs cell "
        << extent.cx << "x" << extent.cy;
    // The capital reaches well up into the cell and the descenders well down.
    EXPECT_LT(ink->Top, 30 + extent.cy / 4);
    // For a cell 36 high the ink must start above row 39 and end below row 57, so text drawn at
    // half size or shifted within the cell fails even though it stays inside.
    EXPECT_GT(ink->Bottom, 30 + extent.cy * 3 / 4);
    EXPECT_GT(extent.cy, 32); // the cell is taller than the em
}

TEST_F(TPainterCanvasText, MeasuresScaleWithTheFontAndDependOnTheText)
{
    QImage img = MakeImage(10, 10);
    TPainterCanvas c(img);
    c.Font.Name = "Arial";
    c.Font.Height = -20;
    const TSize small = c.TextExtent("Quantity 12");
    c.Font.Height = -40;
    const TSize large = c.TextExtent("Quantity 12");
    // Extents are whole pixels, so twice a rounded small extent can differ from the large one by a
    // pixel.
    EXPECT_NEAR(large.cx, 2 * small.cx, 1);
    EXPECT_NEAR(large.cy, 2 * small.cy, 1);
    EXPECT_GT(c.TextWidth("WWWW"), 2 * c.TextWidth("iiii"));
    const int regular = c.TextWidth("Quantity 12");
    c.Font.Bold = true;
    // The same canvas is measured again after each change of Font, so a width kept from the
    // earlier font would fail here.
    EXPECT_GT(c.TextWidth("Quantity 12"), regular);
    EXPECT_EQ(c.TextWidth(""), 0);
    // 12 points at 96 pixels per inch is a 16-pixel em.
    c.Font.Bold = false;
    c.Font.SetSize(12);
    const int at12pt = c.TextWidth("Quantity 12");
    c.Font.Height = -16;
    EXPECT_EQ(c.TextWidth("Quantity 12"), at12pt);
    // A positive height is the cell: ascent plus descent come to it.
    c.Font.Height = 30;
    EXPECT_EQ(c.TextHeight("Hg"), 30);
}

// Runs once per brush style and probes the corners of the cell. With an extent of 42x24 the last
// pixel of the cell is (51, 33), and the probe at (53, 10) lies just beyond its right edge, where
// even the solid brush must leave white.
TEST_F(TPainterCanvasText, SolidBrushFillsTheCellAndClearBrushLeavesTheBackground)
{
    for (bool solid : {true, false}) {
        QImage img = MakeImage(200, 60);
        TSize extent;
        {
            TPainterCanvas c(img);
            c.Font.Name = "Tahoma";
            c.Font.Height = -20;
            c.Brush.Color = clYellow;
            c.Brush.Style = solid ? bsSolid : bsClear;
            extent = c.TextExtent("Area");
            c.TextOut(10, 10, "Area");
        }
        EXPECT_EQ(At(img, 10, 10), solid ? clYellow : clWhite);
        EXPECT_EQ(At(img, 10 + extent.cx - 1, 10 + extent.cy - 1), solid ? clYellow : clWhite);
        EXPECT_EQ(At(img, 10 + extent.cx + 1, 10), clWhite);
        // With the clear brush not a single yellow pixel may appear, although Brush.Color is still
        // yellow.
        EXPECT_EQ(CountColor(img, {0, 0, 200, 60}, clYellow) > 0, solid);
    }
}

// Right and baseline alignment put the end of the text at x 150 and its baseline at y 60. The
// turned text keeps the default alignment, so its cell starts at (100, 150), runs up by the text
// width and extends right by the text height. The checks allow a pixel of slack for soft glyph
// edges.
TEST_F(TPainterCanvasText, AlignmentAndOrientationMoveTheInkAroundTheReferencePoint)
{
    QImage right = MakeImage(200, 100);
    QImage turned = MakeImage(200, 200);
    TSize extent;
    {
        TPainterCanvas c(right);
        c.Font.Name = "Arial";
        c.Font.Height = -24;
        c.Brush.Style = bsClear;
        c.TextAlign = {THorzTextAlign::Right, TVertTextAlign::Baseline};
        extent = c.TextExtent("AREA 12");
        c.TextOut(150, 60, "AREA 12");
        TPainterCanvas t(turned);
        t.Font = c.Font;
        t.Brush.Style = bsClear;
        // Orientation counts tenths of a degree, so 900 is a quarter turn; the font was copied
        // from the upright canvas, whose extent therefore fits both pictures.
        t.Font.Orientation = 900; // reads upwards
        t.TextOut(100, 150, "AREA 12");
    }
    auto ink = InkBounds(right, clWhite);
    ASSERT_TRUE(ink.has_value());
    EXPECT_LE(ink->Right, 151);
    EXPECT_GE(ink->Left, 150 - extent.cx - 1);
    EXPECT_LE(ink->Bottom, 61); // capitals and figures sit on the baseline
    EXPECT_GE(ink->Bottom, 59);

    ink = InkBounds(turned, clWhite);
    ASSERT_TRUE(ink.has_value());
    EXPECT_GE(ink->Left, 100);
    EXPECT_LE(ink->Right, 100 + extent.cy + 1);
    EXPECT_LE(ink->Bottom, 151);
    EXPECT_GE(ink->Top, 150 - extent.cx - 1);
    EXPECT_GT(ink->Height(), ink->Width());
}

// The rectangle is 50 pixels wide and the text much longer. Ink bounds equal to the rectangle
// prove two things at once: the fill reaches all four edges and no glyph passes them.
TEST_F(TPainterCanvasText, TextRectClipsTheTextAndFillsTheRectangle)
{
    QImage img = MakeImage(200, 60);
    {
        TPainterCanvas c(img);
        c.Font.Name = "Arial";
        c.Font.Height = -20;
        c.Brush.Color = clAqua;
        c.TextRect({10, 10, 60, 40}, 12, 12, "A long title that does not fit");
    }
    const auto ink = InkBounds(img, clWhite);
    ASSERT_TRUE(ink.has_value());
    EXPECT_EQ(*ink, (TRect{10, 10, 60, 40}));
    EXPECT_GT(
        CountColor(img, {10, 10, 60, 40}, clBlack) + CountColor(img, {10, 10, 60, 40}, clAqua), 0);
    // Column 10 is left of the text, which starts at 12, and 39 is the last row because the bottom
    // edge is exclusive.
    EXPECT_EQ(At(img, 10, 39), clAqua);
}

TEST_F(TPainterCanvasText, StringBoxesHoldTheirTextWithASixthOfTheEmEitherSide)
{
    QImage img = MakeImage(300, 150);
    const TSurfaceFont font{"Arial", 24, TSurfaceFont::Regular, TFontUnit::Pixel};
    TDeviceRect one, two;
    int canvasWidth = 0;
    {
        TPainterCanvas c(img);
        c.Font.Name = "Arial";
        c.Font.Height = -24;
        canvasWidth = c.TextWidth("Comment");
        one = c.MeasureString("Comment", font, {20, 10});
        two = c.MeasureString("Comment\r\nsecond line", font, {20, 10});
        c.DrawString("Comment\r\nsecond line", font, {20, 10},
                     TFillBrush::MakeSolid(MakeArgb(255, 0, 0, 255)));
        // 18 points on a 96-per-inch image is the same 24-pixel em.
        const TDeviceRect inPoints = c.MeasureString(
            "Comment", {"Arial", 18, TSurfaceFont::Regular, TFontUnit::Point}, {20, 10});
        EXPECT_NEAR(inPoints.Width, one.Width, 1e-6);
    }
    // A sixth of the 24-pixel em is 4 on each side, 8 in all. The canvas width is a whole number
    // while the box is fractional, hence the tolerance of just over half a pixel.
    EXPECT_NEAR(one.Width, canvasWidth + 24.0 / 3, 0.6);
    // Exactly two line heights: the carriage return and line feed together make one break, not
    // two.
    EXPECT_NEAR(two.Height, 2 * one.Height, 1e-9);
    EXPECT_GT(two.Width, one.Width);
    const auto ink = InkBounds(img, clWhite);
    ASSERT_TRUE(ink.has_value());
    // Rounding the far edges up keeps a partly covered last column or row inside the box.
    const TRect box{20, 10, static_cast<int>(std::ceil(20 + two.Width)),
                    static_cast<int>(std::ceil(10 + two.Height))};
    EXPECT_TRUE(Inside(*ink, box));
    EXPECT_GE(ink->Left, 20 + 24 / 6 - 1);                     // the padding stays clear
    EXPECT_GT(ink->Bottom, 10 + static_cast<int>(one.Height)); // the second line is drawn
    EXPECT_GT(CountColor(img, *ink, clBlue), 0);
}

// The angle is in degrees here, not the tenths of Font.Orientation. A turn of 90 makes the text
// read upwards from (100, 150), so its ink lies above and to the right of that point.
TEST_F(TPainterCanvasText, TurnedStringsRotateAboutTheirOrigin)
{
    QImage img = MakeImage(200, 200);
    const TSurfaceFont font{"Arial", 20, TSurfaceFont::Bold, TFontUnit::Pixel};
    {
        TPainterCanvas c(img);
        c.DrawString("Vertical", font, {100, 150}, TFillBrush::MakeSolid(MakeArgb(255, 0, 0, 0)),
                     90);
    }
    const auto ink = InkBounds(img, clWhite);
    ASSERT_TRUE(ink.has_value());
    EXPECT_GE(ink->Left, 100);
    EXPECT_LE(ink->Bottom, 150);
    EXPECT_GT(ink->Height(), 2 * ink->Width());
}

} // namespace
