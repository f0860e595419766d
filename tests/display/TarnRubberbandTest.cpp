/*
 * Checks a rubber band made of up to two segments and an optional snap square. Rubberband shows it
 * in an inverting pen, and drawing the same lines again removes it. The fixture gives the band a
 * recording canvas and a scaling event, so the tests read the LineTo calls in canvas pixels. What
 * the band remembers between calls, such as points, snap state and pen settings, decides what the
 * next call erases, so the order of calls in a test matters. The last test repeats the idea on
 * real pixels.
 */
#include "display/TarnRubberband.h"
#include "platform/canvas/PainterCanvas.h"
#include "platform/canvas/RecordingCanvas.h"

#include <QImage>
#include <gtest/gtest.h>

namespace tarn {
namespace {

// Drawing points map to canvas pixels by doubling.
class RubberbandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        band.SetCanvas(&canvas);
        band.OnGetScaledPoint = [](double X, double Y, TPoint& P, TObject*) {
            P = {static_cast<int>(X * 2), static_cast<int>(Y * 2)};
        };
    }
    std::vector<TCanvasCall> Lines() const { return canvas.CallsOf(TCanvasOp::LineTo); }
    static std::vector<TDevicePoint> Segment(int x0, int y0, int x1, int y1)
    {
        return {{static_cast<double>(x0), static_cast<double>(y0)},
                {static_cast<double>(x1), static_cast<double>(y1)}};
    }

    // The band keeps the address of this canvas; declared first, the canvas is destroyed after the
    // band.
    TRecordingCanvas canvas;
    TTarnRubberband band;
};

TEST_F(RubberbandTest, TwoSegmentsWithSnapSquareInTheInvertingPen)
{
    band.SetLineColor(clRed);
    band.SetLineWidth(2);
    // Mode and width differ from those the band draws with, so the checks at the end show that
    // they were put back.
    canvas.Pen.Mode = pmCopy;
    canvas.Pen.Width = 3;
    band.Rubberband({10, 10}, {50, 20}, {60, 70}, true, true, 2);
    const std::vector<TCanvasCall> lines = Lines();
    ASSERT_EQ(lines.size(), 6u);
    // The square of half side 5 x LineWidth around S2 = (100, 40), from its upper-left corner.
    EXPECT_EQ(lines[0].Points, Segment(90, 30, 110, 30));
    EXPECT_EQ(lines[1].Points, Segment(110, 30, 110, 50));
    EXPECT_EQ(lines[2].Points, Segment(110, 50, 90, 50));
    EXPECT_EQ(lines[3].Points, Segment(90, 50, 90, 30));
    EXPECT_EQ(lines[4].Points, Segment(20, 20, 100, 40));
    EXPECT_EQ(lines[5].Points, Segment(100, 40, 120, 140));
    for (const TCanvasCall& c : lines) {
        // A not-xor pen gives back the old pixels when the same line is drawn twice, which is what
        // erasing relies on.
        EXPECT_EQ(c.Pen.Mode, pmNotXor) << c.Describe();
        EXPECT_EQ(c.Pen.Color, clRed);
        EXPECT_EQ(c.Pen.Width, 2);
        EXPECT_EQ(c.Pen.Style, psSolid);
    }
    // Afterwards the pen is black and solid with its former mode and width; the pen stands
    // at S1.
    EXPECT_EQ(canvas.Pen.Color, clBlack);
    EXPECT_EQ(canvas.Pen.Mode, pmCopy);
    EXPECT_EQ(canvas.Pen.Width, 3);
    EXPECT_EQ(canvas.PenPos(), (TPoint{20, 20}));
    EXPECT_TRUE(band.RubberBandOn());
    EXPECT_TRUE(band.Snap());
    EXPECT_EQ(band.BandCount(), 2);
}

TEST_F(RubberbandTest, SegmentCountDecidesWhatIsDrawn)
{
    const struct {
        int count;
        bool snap;
        // The square takes four lines whatever the count, and a count above two still draws two
        // segments: {5, true} gives 4 + 2 = 6.
        size_t lines;
    } cases[] = {{0, false, 0}, {0, true, 4}, {1, false, 1}, {2, false, 2}, {5, true, 6}};
    for (const auto& c : cases) {
        TRecordingCanvas fresh;
        band.SetCanvas(&fresh);
        band.Rubberband({1, 1}, {2, 2}, {3, 3}, true, c.snap, c.count);
        EXPECT_EQ(fresh.CallsOf(TCanvasOp::LineTo).size(), c.lines)
            << "count " << c.count << " snap " << c.snap;
        // The local canvas dies with this pass, so the band lets go of it first; BandOff then
        // leaves nothing for the next case to erase.
        band.SetCanvas(nullptr);
        band.BandOff();
    }
}

TEST_F(RubberbandTest, ShowingTheSameBandAgainDrawsNothing)
{
    band.Rubberband({1, 1}, {5, 5}, {0, 0}, true, false, 1);
    // Drawing an unchanged band again would wipe it out under the inverting pen, so the call must
    // leave the canvas alone.
    band.Rubberband({1, 1}, {5, 5}, {0, 0}, true, false, 1);
    EXPECT_EQ(Lines().size(), 1u);
    // A moved band is erased (drawn again) before the new one is drawn.
    band.Rubberband({1, 1}, {6, 5}, {0, 0}, true, false, 1);
    const std::vector<TCanvasCall> lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].Points, Segment(2, 2, 10, 10));
    EXPECT_EQ(lines[2].Points, Segment(2, 2, 12, 10));
    EXPECT_EQ(band.BandPoint2(), (TTarnRealPoint{6, 5}));
}

TEST_F(RubberbandTest, BandOffErasesWithTheStoredSnapAndClearsThePoints)
{
    band.Rubberband({1, 1}, {5, 5}, {9, 9}, true, true, 2);
    canvas.ClearCalls();
    // BandOff takes no arguments, so the lines to erase come from the points, snap state and count
    // kept since the last Rubberband call.
    band.BandOff();
    EXPECT_EQ(Lines().size(), 6u); // square and both segments drawn again
    EXPECT_FALSE(band.RubberBandOn());
    EXPECT_FALSE(band.Snap());
    EXPECT_EQ(band.BandPoint1(), (TTarnRealPoint{}));
    EXPECT_EQ(band.BandPoint3(), (TTarnRealPoint{}));
    canvas.ClearCalls();
    band.BandOff(); // nothing on the screen
    EXPECT_TRUE(Lines().empty());
}

TEST_F(RubberbandTest, ColourAndWidthChangesEraseTheOldBandFirst)
{
    band.Rubberband({1, 1}, {5, 5}, {0, 0}, true, false, 1);
    canvas.ClearCalls();
    // The erasing has to happen before the new colour is stored: inverting with another colour
    // would leave traces of the old line.
    band.SetLineColor(clBlue);
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(Lines()[0].Pen.Color, clBlack); // erased in the colour it was drawn in
    EXPECT_FALSE(band.RubberBandOn());
    EXPECT_EQ(band.LineColor(), clBlue);
    band.SetLineWidth(3); // nothing on the screen to erase
    EXPECT_EQ(Lines().size(), 1u);
}

TEST_F(RubberbandTest, DisabledBandErasesButDrawsNoNewOne)
{
    band.Rubberband({1, 1}, {5, 5}, {0, 0}, true, true, 1);
    band.SetEnabled(false);
    canvas.ClearCalls();
    // Disabling left the band on the screen, and this call removes it: four lines of the square
    // and one segment make 5.
    band.Rubberband({2, 2}, {6, 6}, {0, 0}, true, false, 1);
    EXPECT_EQ(Lines().size(), 5u); // the old band with its square, nothing new
    EXPECT_FALSE(band.RubberBandOn());
    EXPECT_TRUE(band.Snap()); // the snap state changes only while enabled
}

TEST_F(RubberbandTest, WithoutTheScalingEventEveryPointIsTheOrigin)
{
    band.OnGetScaledPoint = nullptr;
    EXPECT_EQ(band.OffsetScalePoint(12.5, 40), (TPoint{0, 0}));
    band.Rubberband({10, 10}, {20, 20}, {30, 30}, true, false, 2);
    for (const TCanvasCall& c : Lines())
        EXPECT_EQ(c.Points, Segment(0, 0, 0, 0));
}

TEST_F(RubberbandTest, ACallFromTheScalingEventIsIgnored)
{
    int nested = 0;
    band.OnGetScaledPoint = [&](double X, double Y, TPoint& P, TObject*) {
        P = {static_cast<int>(X), static_cast<int>(Y)};
        ++nested;
        // Without a guard against re-entry this call would raise the scaling event again and
        // recurse without end.
        band.Rubberband({0, 0}, {1, 1}, {2, 2}, true, false, 1);
    };
    band.Rubberband({3, 3}, {4, 4}, {5, 5}, true, false, 1);
    // Three points are scaled although the band has one segment, and the nested calls raise no
    // further events.
    EXPECT_EQ(nested, 3);
    EXPECT_EQ(band.BandPoint1(), (TTarnRealPoint{3, 3}));
}

TEST(RubberbandPixels, DrawingTheBandTwiceLeavesThePictureAsItWas)
{
    QImage image(120, 120, QImage::Format_RGB32);
    // A varied pattern makes the erasing prove itself on many colours, not just on a plain
    // background.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb((x * 7) % 256, (y * 5) % 256, (x + y) % 256));
    const QImage before = image.copy();
    TTarnRubberband band;
    band.OnGetScaledPoint = [](double X, double Y, TPoint& P, TObject*) {
        P = {static_cast<int>(X), static_cast<int>(Y)};
    };
    {
        TPainterCanvas canvas(image);
        band.SetCanvas(&canvas);
        band.SetLineColor(clRed);
        band.Rubberband({10, 10}, {60, 40}, {60, 100}, true, true, 2);
    }
    // Guards against passing for the wrong reason, namely that nothing was drawn at all.
    EXPECT_NE(image, before);
    {
        // A second canvas on the same image is enough for erasing, because the band's state lives
        // in the band and not in the canvas.
        TPainterCanvas canvas(image);
        band.SetCanvas(&canvas);
        band.BandOff();
    }
    EXPECT_EQ(image, before);
}

} // namespace
} // namespace tarn
