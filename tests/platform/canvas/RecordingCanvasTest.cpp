/*
 * Drives a canvas that keeps a list of drawing calls instead of pixels, and reads that list back.
 * An entry holds the operation, its points and the pen, brush, font or clip in force when the call
 * was made, so later changes to the canvas must not alter it. Entries are checked by index, in the
 * order of the calls. Pen moves and text measuring add no entry, and figures with too few points
 * are dropped.
 */
#include "platform/canvas/RecordingCanvas.h"

#include <gtest/gtest.h>

using namespace tarn;

namespace {

TEST(TRecordingCanvas, LineToRecordsFromThePenPositionWithThePenOfThatMoment)
{
    TRecordingCanvas c;
    c.Pen.Color = clRed;
    c.Pen.Mode = pmXor;
    c.MoveTo(10, 20);
    c.LineTo(30, 20);
    // Changing the mode between two LineTo calls shows that each entry has its own copy of the
    // pen; a reference to the canvas pen would give pmCopy for both.
    c.Pen.Mode = pmCopy;
    c.LineTo(30, 40);
    EXPECT_EQ(c.PenPos(), (TPoint{30, 40}));

    const auto& calls = c.Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].Op, TCanvasOp::LineTo);
    EXPECT_EQ(calls[0].Points, (std::vector<TDevicePoint>{{10, 20}, {30, 20}}));
    EXPECT_EQ(calls[0].Pen.Mode, pmXor);
    EXPECT_EQ(calls[0].Pen.Color, clRed);
    EXPECT_EQ(calls[1].Points, (std::vector<TDevicePoint>{{30, 20}, {30, 40}}));
    EXPECT_EQ(calls[1].Pen.Mode, pmCopy);
    // Colours print as the TColor number, with red in the low byte, so clRed reads #0000FF.
    EXPECT_EQ(calls[0].Describe(),
              "LineTo (10,20) (30,20) pen #0000FF w1 psSolid pmXor brush #FFFFFF/0");
}

// One point is too few for a polyline or polygon, and three are too few for a Bezier curve, so
// nothing is recorded. The five valid figures that follow leave the pen at (5, 5), unlike LineTo.
TEST(TRecordingCanvas, FiguresKeepThePenPositionAndNeedEnoughPoints)
{
    TRecordingCanvas c;
    c.MoveTo(5, 5);
    const TPoint one[] = {{1, 1}};
    c.Polyline(one);
    c.Polygon(one);
    const TPoint three[] = {{0, 0}, {1, 1}, {2, 2}};
    c.PolyBezier(three);
    EXPECT_TRUE(c.Calls().empty());

    const TPoint square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    c.Polyline(square);
    c.Polygon(square);
    c.Rectangle(TRect{1, 2, 3, 4});
    c.Ellipse(1, 2, 3, 4);
    c.Arc(0, 0, 10, 10, 10, 5, 5, 0);
    EXPECT_EQ(c.PenPos(), (TPoint{5, 5}));
    ASSERT_EQ(c.Calls().size(), 5u);
    // A rectangle is kept as two opposite corners, and the eight coordinates of an arc as four
    // points.
    EXPECT_EQ(c.Calls()[2].Points, (std::vector<TDevicePoint>{{1, 2}, {3, 4}}));
    EXPECT_EQ(c.Calls()[4].Points.size(), 4u);
}

// A curve takes one starting point and three more for each piece. Nine given points make 1 + 2 * 3
// = 7 and the last two are dropped; three cannot make a piece, so no call is recorded. Canvas and
// surface curves follow the same rule.
TEST(TRecordingCanvas, BezierPiecesAreWholeOrLeftOut)
{
    struct Case {
        size_t given;
        size_t drawn;
    };
    const Case cases[] = {{3, 0}, {4, 4}, {5, 4}, {6, 4}, {7, 7}, {9, 7}, {10, 10}};
    for (const Case& k : cases) {
        TRecordingCanvas c;
        std::vector<TPoint> canvasPoints(k.given);
        std::vector<TDevicePoint> surfacePoints(k.given);
        for (size_t i = 0; i < k.given; ++i) {
            canvasPoints[i] = {static_cast<int>(i), 0};
            surfacePoints[i] = {static_cast<double>(i), 0};
        }
        c.PolyBezier(canvasPoints);
        c.DrawBeziers(TStrokePen{}, surfacePoints);
        if (k.drawn == 0) {
            EXPECT_TRUE(c.Calls().empty()) << k.given;
            continue;
        }
        ASSERT_EQ(c.Calls().size(), 2u) << k.given;
        EXPECT_EQ(c.Calls()[0].Points.size(), k.drawn) << k.given;
        EXPECT_EQ(c.Calls()[1].Points.size(), k.drawn) << k.given;
    }
}

TEST(TRecordingCanvas, SurfaceCallsKeepTheirOwnPenBrushAndFont)
{
    TRecordingCanvas c;
    TStrokePen pen{MakeArgb(255, 255, 0, 0), 3, {6, 2, 6, 2}};
    const TFillBrush hatch = TFillBrush::MakeHatch(hsCross, MakeArgb(255, 0, 0, 255), 0);
    c.DrawLine(pen, {1.5, 2}, {10, 2});
    c.FillRectangle(hatch, {10, 20, 30, 40});
    c.DrawArc(pen, {0, 0, 20, 20}, 45, -90);
    TSurfaceFont font{"Tahoma", 14, TSurfaceFont::Bold, TFontUnit::Pixel};
    c.DrawString("Note", font, {5, 6}, TFillBrush::MakeSolid(MakeArgb(255, 0, 0, 0)), 30);

    const auto& calls = c.Calls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].StrokePen, pen);
    EXPECT_EQ(calls[0].Points, (std::vector<TDevicePoint>{{1.5, 2}, {10, 2}}));
    EXPECT_EQ(calls[1].FillBrush, hatch);
    // The surface rectangle is given as position and size, so 10 + 30 and 20 + 40 make the far
    // corner (40, 60).
    EXPECT_EQ(calls[1].Points, (std::vector<TDevicePoint>{{10, 20}, {40, 60}}));
    // The start angle comes first, then the sweep, whose sign is kept.
    EXPECT_EQ(calls[2].Angles, (std::vector<double>{45, -90}));
    EXPECT_EQ(calls[3].SurfaceFont, font);
    EXPECT_EQ(calls[3].Text, "Note");
    EXPECT_EQ(calls[3].Angles, (std::vector<double>{30}));
    EXPECT_EQ(c.CallsOf(TCanvasOp::DrawString).size(), 1u);
}

// Each character is half an em wide, so results do not depend on installed fonts: five characters
// at an em of 20 give 50. Width counts characters, not UTF-8 bytes.
TEST(TRecordingCanvas, TextIsMeasuredWithFixedProportionsAndNotRecorded)
{
    TRecordingCanvas c;
    c.Font.Height = -20;
    EXPECT_EQ(c.TextExtent("Hello"), (TSize{50, 20}));
    EXPECT_EQ(c.TextWidth("\xC3\xA9t\xC3\xA9"), 30); // three characters in five bytes
    c.Font.Height = 24; // a cell height: ascent plus descent is the em here
    EXPECT_EQ(c.TextExtent("ab"), (TSize{24, 24}));
    c.Font.SetSize(12); // 16 pixels at 96 per inch
    EXPECT_EQ(c.TextHeight("x"), 16);

    const TSurfaceFont px{"Arial", 12, TSurfaceFont::Regular, TFontUnit::Pixel};
    const TDeviceRect box = c.MeasureString("ab\r\ncde", px, {100, 50});
    EXPECT_DOUBLE_EQ(box.X, 100);
    EXPECT_DOUBLE_EQ(box.Y, 50);
    EXPECT_DOUBLE_EQ(box.Width, 3 * 6 + 2 * 2); // widest line plus a sixth of the em each side
    // A line is 1.2 em high: 12 * 1.2 = 14.4.
    EXPECT_DOUBLE_EQ(box.Height, 2 * 14.4);
    // A lone line feed, a lone carriage return and the pair each count as one break, so both texts
    // have three lines.
    EXPECT_EQ(c.MeasureString("a\nb\rc", px, {}).Height,
              c.MeasureString("a\r\nb\r\nc", px, {}).Height);

    const TSurfaceFont pt{"Arial", 9, TSurfaceFont::Regular, TFontUnit::Point};
    // 9 points at 96 per inch are 9 * 96 / 72 = 12 pixels.
    EXPECT_DOUBLE_EQ(c.MeasureString("ab", pt, {}).Width, c.MeasureString("ab", px, {}).Width);
    // Empty text gets no padding either, only its origin.
    EXPECT_EQ(c.MeasureString("", px, {7, 8}), (TDeviceRect{7, 8, 0, 0}));
    EXPECT_TRUE(c.Calls().empty());
}

// Names match without regard to case, and an unknown family exists only once it has been added.
TEST(TRecordingCanvas, FontFamiliesKnownByStandInOrAddedExist)
{
    TRecordingCanvas c;
    EXPECT_TRUE(c.FontFamilyExists("Arial"));
    EXPECT_TRUE(c.FontFamilyExists("ms sans serif"));
    EXPECT_FALSE(c.FontFamilyExists(""));
    EXPECT_FALSE(c.FontFamilyExists("Draftsman Script"));
    c.AddFontFamily("Draftsman Script");
    EXPECT_TRUE(c.FontFamilyExists("DRAFTSMAN SCRIPT"));
}

// ClipRect gives the clip cut to the 200x100 device, but the recorded entry keeps the rectangle as
// it was passed, with -10 and 300. A clip wholly off the device comes out with no width.
TEST(TRecordingCanvas, ClipIsRecordedCarriedByLaterCallsAndBoundedByTheDevice)
{
    TRecordingCanvas c(TSize{200, 100});
    EXPECT_EQ(c.ClipRect(), (TRect{0, 0, 200, 100}));
    c.SetClipRect({-10, 20, 150, 300});
    EXPECT_EQ(c.ClipRect(), (TRect{0, 20, 150, 100}));
    c.FillRect({0, 0, 5, 5});
    c.ResetClip();
    c.FillRect({0, 0, 5, 5});
    c.SetClipRect({300, 300, 400, 400});
    EXPECT_EQ(c.ClipRect().Width(), 0);

    const auto& calls = c.Calls();
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0].Op, TCanvasOp::SetClipRect);
    EXPECT_EQ(calls[1].Clip, (TRect{-10, 20, 150, 300}));
    EXPECT_EQ(calls[2].Op, TCanvasOp::ResetClip);
    EXPECT_FALSE(calls[3].Clip.has_value());
}

TEST(TRecordingCanvas, PixelsAreRecordedButNotKept)
{
    TRecordingCanvas c;
    c.SetPixel(3, 4, clLime);
    ASSERT_EQ(c.Calls().size(), 1u);
    EXPECT_EQ(c.Calls()[0].Color, clLime);
    EXPECT_EQ(c.Calls()[0].Points, (std::vector<TDevicePoint>{{3, 4}}));
    // Nothing is painted, so reading a pixel yields no value, even one just set.
    EXPECT_EQ(c.Pixel(3, 4), std::nullopt);
}

} // namespace
