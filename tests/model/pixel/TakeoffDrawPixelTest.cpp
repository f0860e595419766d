// Pixel probes of the takeoff drawing through the QPainter canvas: a rectangle's fourth
// corner, circles and arcs through their points, line widths following the zoom, the white
// deduction inside a filled area, grid spacing, and inverting cursors and highlights that a
// second drawing removes.
#include "model/AdvDrawListN.h"

#include "Components/oem/FormatSettings.h"
#include "platform/canvas/PainterCanvas.h"
#include "tests/model/TestDrawEngine.h"
#include "tests/platform/canvas/PixelProbe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace tarn;
using namespace tarn::test;

namespace {

// The multi-drawing engine on a viewer that shows the page at its own pixels.
class PixelEngine {
public:
    PixelEngine()
    {
        // Both scale settings are wired here so that a probe can name the coordinates a test
        // passed in.
        SetTolerance(1e-12);
        e.SetPaintBox(&control);
        // Page coordinates become pixels by rounding alone, so a point given as 100, 60 lands on
        // pixel (100, 60). The zoom is ignored too, which is why a zoomed line grows thicker but
        // stays where it is.
        e.OnGetScaledPoint = [](double x, double y, bool, TPoint& p, TObject*) {
            p = {static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))};
        };
        // 100 pixels per inch together with the 8 feet per inch set next is the scale the grid
        // test counts on: 4 feet are 4 / 8 * 100 = 50 pixels.
        e.setDrawingFileInfo("C:\\Plans\\A.pdf", 1, 100, 100, 1700, 2200);
        e.SetAdjFactor(8);
    }

    // A cell of the kind with its points, one pixel wide unless told.
    TTarnCustomCellList& Cell(TTabletAction kind, const std::vector<Pt>& points, int width = 1)
    {
        // The number goes up before it is used, so the cells of one engine are A1, A2 and so on,
        // and a second call does not add its points to the first cell.
        e.SetSRC("A" + std::to_string(++cells_));
        TTarnCustomCellList& cells = *e.DrawingListOS().celllist();
        cells.SetTabletAction(kind);
        cells.SetLineWidth(width);
        // Points keep the order of the argument, because each action is read together with the
        // points around it.
        for (const Pt& p : points)
            cells.pointlist()->Add(cells.pointlist()->MakeLine(p.Action, {p.X, p.Y}));
        return cells;
    }

    // Draws the current cell on img.
    void DrawOn(QImage& img)
    {
        TPainterCanvas canvas(img);
        e.SetDrawCanvas(&canvas);
        e.Draw();
        // The canvas is local while the engine lives on, so its address is taken back before the
        // canvas is destroyed.
        e.SetDrawCanvas(nullptr);
    }

    // The order of these members matters: the format settings are in place before the engine is
    // built, and the engine is destroyed before the control whose address it holds.
    ScopedFormatSettings pin{{'.', ','}};
    TestControl control;
    TTarnAdvDrawListN e;

private:
    int cells_ = 0;
};

std::string ColumnOf(const QImage& img, int x, int y0, int y1, TColor c)
{
    // Both end rows are read and only the exact colour counts, so rows 44 to 56 give 13 characters
    // and a blended edge pixel shows as a dot.
    std::string s;
    for (int y = y0; y <= y1; ++y)
        s += At(img, x, y) == c ? '#' : '.';
    return s;
}

TEST(TakeoffPixels, ARectangleIsDrawnThroughItsFourthCorner)
{
    struct Case {
        TPoint p1, p2, p3, p4;
    };
    // The fourth corner is p1 + p3 - p2 and is not passed to the cell. In the tilted case that is
    // (60 + 70 - 100, 100 + 170 - 130) = (30, 140).
    const Case cases[] = {
        {{20, 20}, {100, 20}, {100, 60}, {20, 60}},
        {{60, 100}, {100, 130}, {70, 170}, {30, 140}},
    };
    for (const Case& c : cases) {
        PixelEngine pe;
        pe.Cell(taContLine, {{daRect1, double(c.p1.X), double(c.p1.Y)},
                             {daRect2, double(c.p2.X), double(c.p2.Y)},
                             {daRect3, double(c.p3.X), double(c.p3.Y)}});
        QImage img = MakeImage(200, 200);
        pe.DrawOn(img);
        for (TPoint corner : {c.p1, c.p2, c.p3, c.p4})
            EXPECT_EQ(At(img, corner.X, corner.Y), clRed) << corner.X << "," << corner.Y;
        const TPoint mid{(c.p3.X + c.p4.X) / 2, (c.p3.Y + c.p4.Y) / 2};
        EXPECT_TRUE(Near(img, mid.X, mid.Y, clRed)) << "the side from the third corner";
        // The centre lies on the diagonal from the first corner to the third, so it would be red
        // if the outline closed straight from the third corner, or if the shape were filled.
        EXPECT_EQ(At(img, (c.p1.X + c.p3.X) / 2, (c.p1.Y + c.p3.Y) / 2), clWhite);
    }
}

TEST(TakeoffPixels, CirclesAndArcsPassThroughTheirPoints)
{
    PixelEngine pe;
    // The circle through (60, 20), (100, 60), (60, 100); the arc from (160, 20) through
    // (200, 60) to (160, 100): both of radius 40.
    pe.Cell(taContLine, {{daCircle1, 60, 20},
                         {daCircle2, 100, 60},
                         {daCircle3, 60, 100},
                         {daMove, 160, 20},
                         {daArc2, 200, 60},
                         {daArc3, 160, 100}});
    QImage img = MakeImage(240, 140);
    pe.DrawOn(img);
    // (20, 60) is the one probe that was not given as a point: it lies on the circle opposite
    // (100, 60).
    for (TPoint p : {TPoint{60, 20}, TPoint{100, 60}, TPoint{60, 100}, TPoint{20, 60},
                     TPoint{160, 20}, TPoint{200, 60}, TPoint{160, 100}})
        EXPECT_TRUE(Near(img, p.X, p.Y, clRed)) << p.X << "," << p.Y;
    // The arc's centre is (160, 60), so this probe at 45 degrees is near (188, 32), away from the
    // three given points.
    const double d = 40 / std::sqrt(2.0);
    EXPECT_TRUE(Near(img, 160 + d, 60 - d, clRed)) << "on the arc between its points";
    // (120, 60) would be on the arc if it were drawn as a full circle. The circle on the left ends
    // at x = 100, too far away to disturb the probe.
    EXPECT_FALSE(Near(img, 120, 60, clRed, 3)) << "the arc's other side stays empty";
    EXPECT_EQ(At(img, 60, 60), clWhite);
}

TEST(TakeoffPixels, LineWidthFollowsTheZoom)
{
    struct Case {
        double zoom;
        const char* column; // rows 44 to 56 at x = 100
    };
    // A width of 2 covers rows 49 and 50. At 300 it becomes 6, rows 47 to 52, while 50 and 0 keep
    // the 2 pixels of 100: the width grows with the zoom but does not shrink.
    const Case cases[] = {
        {0, ".....##......"},
        {100, ".....##......"},
        {50, ".....##......"},
        {300, "...######...."},
    };
    for (const Case& c : cases) {
        PixelEngine pe;
        pe.Cell(taContLine, {{daMove, 10, 50}, {daLine, 190, 50}}, 2);
        pe.e.SetZoom(c.zoom);
        QImage img = MakeImage(200, 100);
        pe.DrawOn(img);
        EXPECT_EQ(ColumnOf(img, 100, 44, 56, clRed), c.column) << c.zoom;
    }
}

TEST(TakeoffPixels, ADeductionInAFilledAreaIsWhiteInsideItsOutline)
{
    PixelEngine pe;
    TTarnCustomCellList& cells = pe.Cell(taArea, {{daMove, 20, 20},
                                                  {daLine, 100, 20},
                                                  {daLine, 100, 100},
                                                  {daLine, 20, 100},
                                                  {daClose, 20, 20},
                                                  {daNegRect1, 40, 40},
                                                  {daRect2, 80, 40},
                                                  {daRect3, 80, 80}});
    cells.SetFillStyle(0);
    // A black image tells a deduction painted white from one that was merely left unpainted.
    QImage img = MakeImage(120, 120, clBlack);
    pe.DrawOn(img);
    EXPECT_EQ(At(img, 30, 30), clRed);
    EXPECT_EQ(At(img, 60, 60), clWhite);
    EXPECT_EQ(At(img, 40, 60), clRed) << "the deduction's outline keeps the colour";
    EXPECT_EQ(At(img, 10, 10), clBlack);
    // The right and bottom edges do not count, so 79 - 42 = 37 pixels each way, all inside the
    // outline at 40 and 80.
    EXPECT_EQ(CountColor(img, {42, 42, 79, 79}, clWhite), 37 * 37);
}

TEST(TakeoffPixels, GridLinesLieOneStepApart)
{
    PixelEngine pe;
    // 100 pixels per inch at 8 feet per inch, every 4 feet: 50 pixels.
    pe.e.SetGridSize(4);
    pe.e.SetDrawGrid(true);
    pe.e.GridStart = {10, 5};
    pe.e.GridEnd = {180, 95};
    QImage img = MakeImage(200, 100);
    pe.DrawOn(img);
    const TColor grid = pe.e.GridColor;
    // Row 30 crosses the vertical lines, column 35 the horizontal ones; the lines stop before
    // the end of the gridded area.
    std::string row, column;
    // A question mark stands for any third colour, so a blended or stray pixel fails the
    // comparison. No cell was added, so only the grid can mark the image.
    for (int x = 0; x < 200; ++x)
        row += At(img, x, 30) == grid ? '|' : (At(img, x, 30) == clWhite ? '.' : '?');
    for (int y = 0; y < 100; ++y)
        column += At(img, 35, y) == grid ? '-' : (At(img, 35, y) == clWhite ? '.' : '?');
    std::string expectedRow(200, '.'), expectedColumn(100, '.');
    for (int x : {10, 60, 110, 160})
        expectedRow[static_cast<size_t>(x)] = '|';
    for (int y : {5, 55})
        expectedColumn[static_cast<size_t>(y)] = '-';
    EXPECT_EQ(row, expectedRow);
    EXPECT_EQ(column, expectedColumn);
}

TEST(TakeoffPixels, CursorsAndHighlightsDrawnTwiceLeaveTheImageUnchanged)
{
    // On noise, a mark painted over and then covered with one colour could not restore the pixels;
    // inverting them twice does.
    const QImage noise = NoiseImage(240, 200);

    QImage crossHair = noise.copy();
    {
        DrawEngine base;
        base.NewCell("A1", taCount);
        base.SetView(0, base.Control.H, 1);
        TPainterCanvas canvas(crossHair);
        base.SetDrawCanvas(&canvas);
        base.SetCursor(100, 100);
        // The pixel is read while the cross hair stands, which proves that it was drawn at all.
        EXPECT_NE(canvas.Pixel(100, 90), std::optional<TColor>(At(noise, 100, 90)));
        base.SetCursor(100, 100);
        base.SetCursor(-1, -1);
        // The setting changes while the cursor is off the image, so whatever is drawn under it is
        // also removed under it.
        base.SetShowPoints(true);
        base.SetCursor(60, 50);
        base.SetCursor(-1, -1);
    }
    EXPECT_EQ(crossHair, noise);

    QImage highlighted = noise.copy();
    {
        PixelEngine pe;
        pe.Cell(taCount, {});
        pe.e.AnnotateCursor = {-10, -30, 50, -5};
        pe.e.DrawAnnotateCursor = true;
        TPainterCanvas canvas(highlighted);
        pe.e.SetDrawCanvas(&canvas);
        const TPoint curve[] = {{10, 150}, {40, 100}, {80, 190}, {120, 150}};
        for (int pass = 0; pass < 2; ++pass) {
            pe.e.DrawSelectedLine({20, 20}, {200, 90});
            pe.e.DrawSelectedArc({150, 100}, {190, 140}, {150, 180});
            pe.e.DrawSelectedCurve(curve);
            if (pass == 0) {
                // After the first pass the marks must show; otherwise drawing nothing would also
                // satisfy the final comparison.
                EXPECT_NE(highlighted, noise);
            }
        }
        pe.e.SetCursor(100, 100);
        pe.e.SetCursor(120, 110);
        pe.e.SetCursor(-1, -1);
    }
    EXPECT_EQ(highlighted, noise);
}

} // namespace
