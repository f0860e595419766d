/*
 * Checks how points of a drawing land on the screen and how dragging moves the visible part.
 * TCADPageMapping derives one factor from its destination and drawing rectangles, converts points
 * with it and turns a drag in pixels back into drawing units. TTarnCADPaintBox feeds its mouse
 * presses and releases into the same kind of mapping. The destination has to be set first; without
 * it the factor stays 0 and there is no source to pan.
 */
#include "ui/TarnCADPaintBox.h"

#include "platform/cad/CadGeometry.h"
#include "tests/support/Screenshot.h"

#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

namespace tarn {
namespace {

TEST(CADPageMappingTest, DrawingPointsMapIntoTheDestinationByMode)
{
    // Without rotation the raster case is (15 - 10) x 2 = 10 across and (30 - 20) x 2 = 20 down.
    // CAD counts down from the source top: (20 - 16) x 2 = 8.
    struct Case {
        bool raster, rotated;
        TTarnRealPoint p;
        TPoint expected;
    } cases[] = {
        // f = 2, source left 10 top 20, destination at (5, 7), drawing height 100.
        {true, false, {15, 30}, {5 + 10, 7 + 20}},     {false, false, {15, 16}, {5 + 10, 7 + 8}},
        {true, true, {30, 15}, {5 + 10, 7 + 100}},     // (100 - 30 - 20) x 2
        {false, true, {15, -30}, {5 + 40, 7 + 10}},    // (-10 + 30) x 2, (20 - 15) x 2
        {true, false, {10.25, 20.25}, {5 + 0, 7 + 0}}, // 0.5 rounds to even
        {true, false, {10.75, 20.75}, {5 + 2, 7 + 2}},
    };
    for (const Case& c : cases) {
        TCADPageMapping m;
        m.RasterMode = c.raster;
        m.SetDestRect({5, 7, 5 + 200, 7 + 200});
        m.SetDrawingRect(MakeFRect(0, 0, 100, 100));
        m.SetSourceRect(MakeFRect(10, 20, 110, 120));
        ASSERT_DOUBLE_EQ(2, m.CnvFactor);
        EXPECT_EQ(c.expected, m.PrintDrawingToScreen(c.p, c.rotated))
            << "raster " << c.raster << " rotated " << c.rotated << " " << c.p.X << "," << c.p.Y;
    }
}

TEST(CADPageMappingTest, SourceNeedsADestinationAndCadTakesTheLargerFactor)
{
    TCADPageMapping m;
    m.SetDrawingRect(MakeFRect(0, 0, 100, 50));
    EXPECT_EQ(0, m.CnvFactor) << "no destination yet";
    EXPECT_EQ(TFRect{}, m.SourceRect());
    EXPECT_EQ(100, m.SizeX());
    EXPECT_EQ(50, m.SizeY());

    m.SetDestRect({0, 0, 200, 400});
    m.SetSourceRect(MakeFRect(0, 0, 100, 50));
    EXPECT_DOUBLE_EQ(8, m.CnvFactor) << "CAD: the larger of 2 and 8";
    // The source is set again after the mode changes, so that the factor is worked out for raster:
    // 2 from 200 / 100, not 8 from 400 / 50.
    m.RasterMode = true;
    m.SetSourceRect(MakeFRect(0, 0, 100, 50));
    EXPECT_DOUBLE_EQ(2, m.CnvFactor);
    m.SetSourceRect(MakeFRect(0, 0, 100, 0));
    EXPECT_EQ(MakeFRect(0, 0, 100, 50), m.SourceRect()) << "a source without area is ignored";

    // A drawing without width keeps the factor.
    TCADPageMapping flat;
    flat.SetDestRect({0, 0, 200, 200});
    flat.SetDrawingRect(MakeFRect(0, 0, 0, 50));
    flat.SetSourceRect(MakeFRect(0, 0, 10, 10));
    EXPECT_EQ(0, flat.CnvFactor);
    EXPECT_EQ(MakeFRect(0, 0, 10, 10), flat.SourceRect());
}

TEST(CADPageMappingTest, PanningMovesTheSourceAgainstTheDragAndOnlyOnceItMaps)
{
    TCADPageMapping m;
    m.RasterMode = true;
    m.Pan(100, 0);
    EXPECT_EQ(TFRect{}, m.SourceRect()) << "no source set: no pan";
    EXPECT_EQ(0, m.CnvFactor);

    m.SetDestRect({0, 0, 200, 200});
    // With a destination in place this also makes the whole drawing the source, so Pan has
    // something to move: 100 pixels right at factor 2 take it 50 units left.
    m.SetDrawingRect(MakeFRect(0, 0, 100, 100));
    m.Pan(100, 40);
    EXPECT_EQ(MakeFRect(-50, -20, 50, 80), m.SourceRect());
    EXPECT_EQ(m.SourceRect(), m.OriginalSourceRect());

    m.RasterMode = false;
    m.Pan(0, 40);
    EXPECT_EQ(MakeFRect(-50, 0, 50, 100), m.SourceRect()) << "CAD Y grows upwards";
}

TEST(CADPaintBoxTest, NewBoxIsWhiteAndADragPansTheSource)
{
    TTarnCADPaintBox box;
    EXPECT_EQ(QSize(105, 105), box.size());
    EXPECT_EQ(QPoint(-1, -1), box.PanStart());
    EXPECT_EQ(QColor(Qt::white), box.palette().color(QPalette::Window));

    QTest::mousePress(&box, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(&box, Qt::LeftButton, {}, QPoint(110, 10));
    EXPECT_EQ(TFRect{}, box.Mapping().SourceRect()) << "a drag on a new box pans nothing";

    box.Mapping().RasterMode = true;
    box.SetDestRect({0, 0, 100, 100});
    box.SetDrawingRect(MakeFRect(0, 0, 50, 50));
    int paints = 0;
    box.OnPaint = [&](QPainter& p) {
        ++paints;
        p.setPen(Qt::red);
        const TPoint a = box.PrintDrawingToScreen({0, 0}, false);
        const TPoint b = box.PrintDrawingToScreen({50, 50}, false);
        // Qt draws an outline one pixel wider and higher than the size given, hence the 1 taken
        // off.
        p.drawRect(a.X, a.Y, b.X - a.X - 1, b.Y - a.Y - 1);
    };
    QTest::mousePress(&box, Qt::LeftButton, {}, QPoint(60, 50));
    QTest::mouseRelease(&box, Qt::LeftButton, {}, QPoint(40, 50));
    EXPECT_EQ(QPoint(60, 50), box.PanStart());
    // The drag runs 20 pixels to the left at factor 100 / 50 = 2, so the source moves 10 units to
    // the right.
    EXPECT_EQ(MakeFRect(10, 0, 60, 50), box.Mapping().SourceRect());
    box.show();
    tarn::test::SaveScreenshot(box, "CADPaintBox");
    EXPECT_GT(paints, 0);
}

} // namespace
} // namespace tarn
