// Drawing of the on-screen and multi-drawing engines on the recording canvas: the mapping
// through the viewer's events, zoomed line widths, extents of negative coordinates, the
// highlights of a selection, the cursor boxes, the vector preview with its sub-totals and
// the grid.

#include "model/AdvDrawListN.h"
#include "DevicePoints.h"

#include "Components/oem/FormatSettings.h"
#include "TestDrawList.h"
#include "model/DrawPrimitives.h"
#include "platform/canvas/RecordingCanvas.h"

#include "TestValues.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tarn;
using tarn::test::kRed;
using tarn::test::Pts;
using tarn::test::Pt;
using tarn::test::TestControl;

namespace {

// Style set stub that gives one fixed look whatever index is asked for and keeps that index in
// Selected, so a test can see which style the engine chose. Its width of 4 differs from the 2 that
// the cells of these tests start with, which makes an applied style visible.
class OneStyleSet : public TTarnCustomStyleSet {
public:
    // Stays at -1 until the engine selects a style.
    int Selected = -1;
    int StyleIndex() const override { return Selected; }
    void SetStyleIndex(int value) override { Selected = value; }
    int MaxIndex() const override { return 3; }
    std::string StyleName() const override { return "S-Walls"; }
    TColor LineColor() const override { return clBlue; }
    TPenStyle LineStyle() const override { return psDot; }
    int LineWidth() const override { return 4; }
    TVeskPointStyle PointStyle() const override { return veskpsBox; }
    int FillStyle() const override { return 0; }
    std::string PointText() const override { return {}; }
};

// Joins one engine to a control and a recording canvas with one drawing registered, so that a test
// sets up cells, calls the engine and reads back the recorded calls. The viewer's mapping is the
// identity rounded to whole pixels, which lets the expected canvas points be written as plain
// drawing coordinates.
class OSDrawTest : public ::testing::Test {
protected:
    OSDrawTest()
    {
        // A free function, so the tolerance is not a setting of e and is set again for each test.
        SetTolerance(1e-12);
        e.SetPaintBox(&control);
        e.SetDrawCanvas(&canvas);
        // The viewer shows the page at its own pixels.
        e.OnGetScaledPoint = [this](double x, double y, bool rotate, TPoint& p, TObject*) {
            // Kept for the preview test, which has to tell points mapped turned from points mapped
            // plainly.
            rotations.push_back(rotate);
            // lround takes halves away from zero, unlike the engine's own rounding, which takes
            // 2.5 to 2 when no handler is set.
            p = {static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))};
        };
        e.setDrawingFileInfo("C:\\Plans\\A.pdf", 1, 100, 100, 1700, 2200);
        // Eight feet per drawing inch: at the 100 dots per inch registered above, 300 pixels are 3
        // inches and measure 24 feet.
        e.SetAdjFactor(8);
    }

    // Makes the cell current, creating it if needed, and fills it. The result refers to the
    // drawing's one cell list, which shows whichever cell is current: after a later SetSRC on the
    // same drawing, the same reference reads the other cell.
    TTarnCellListOS& Cell(const std::string& ref, TTabletAction kind,
                          const std::vector<Pt>& points = {})
    {
        e.SetSRC(ref);
        // The cast to a reference throws if the engine made another kind of cell list, so a test
        // cannot go on with a wrong type.
        auto& cells = dynamic_cast<TTarnCellListOS&>(*e.DrawingListOS().celllist());
        cells.SetDrawingIndex(e.DrawingIndex());
        cells.SetTabletAction(kind);
        // Stored at 1/8" = 1' (96): eight feet per inch, as the engine measures.
        cells.SetFactor(96);
        // The lines go straight into the point list instead of through AddPoint, which draws;
        // setting up a cell therefore records no canvas calls.
        for (const Pt& p : points)
            cells.pointlist()->Add(cells.pointlist()->MakeLine(p.Action, {p.X, p.Y}));
        return cells;
    }

    // Returns a copy, so a result stays valid after ClearCalls or further drawing.
    std::vector<TCanvasCall> Calls(TCanvasOp op) const { return canvas.CallsOf(op); }

    // Declared first, so the number format is fixed before the engine is built and released after
    // it is destroyed.
    ScopedFormatSettings pin{{'.', ','}};
    TestControl control;
    TRecordingCanvas canvas{{800, 600}};
    // Declared after control and canvas, hence destroyed before the two objects it was given.
    TTarnAdvDrawListN e;
    std::vector<bool> rotations;
};

TEST_F(OSDrawTest, DrawingPointsReachTheScreenThroughTheViewersEvents)
{
    EXPECT_EQ(e.DrawingToControl(10.4, 20.6), (TPoint{10, 21}));
    // One point asks the viewer exactly once, and outside a preview the flag is false.
    ASSERT_EQ(rotations, std::vector<bool>{false});
    // Without the viewer's handlers: (0, 0), and single coordinates rounded half to even.
    e.OnGetScaledPoint = nullptr;
    EXPECT_EQ(e.DrawingToControl(10.4, 20.6), (TPoint{0, 0}));
    EXPECT_EQ(e.DrawingToControlX(2.5), 2);
    EXPECT_EQ(e.DrawingToControlY(3.5), 4);
    // The handlers truncate, and their results are taken as they are: 2.5 * 3 = 7.5 gives 7, and
    // -3.5 gives -3.
    e.OnGetScaledX = [](double x, int& scaled, TObject*) { scaled = static_cast<int>(x * 3); };
    e.OnGetScaledY = [](double y, int& scaled, TObject*) { scaled = static_cast<int>(-y); };
    EXPECT_EQ(e.DrawingToControlX(2.5), 7);
    EXPECT_EQ(e.DrawingToControlY(3.5), -3);
}

TEST_F(OSDrawTest, CommentsOfACellAreMappedThroughTheViewer)
{
    TTarnCellListOS& cells = Cell("A1", taCount, {{daAnnotateStart, 400, 300}});
    // The comment takes three lines of the list: one with its position, which replaces the line
    // the helper stored, one with its text and a closing one without coordinates.
    cells.pointlist()->Put(0, "20,400,300,2,0");
    cells.pointlist()->Add("21,0,0,Check");
    cells.pointlist()->Add("22");
    // Halving instead of the fixture's identity proves that the position went through the event:
    // (400, 300) must arrive as (200, 150).
    e.OnGetScaledPoint = [](double x, double y, bool, TPoint& p, TObject*) {
        p = {static_cast<int>(x / 2), static_cast<int>(y / 2)};
    };
    e.Draw();
    const auto texts = Calls(TCanvasOp::DrawString);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].Points[0], TDevicePoint(200, 150));
    EXPECT_EQ(texts[0].FillBrush.Color, kRed) << "in the cell's colour";
}

TEST_F(OSDrawTest, TheZoomWidensTheDrawnLinesButNotTheCell)
{
    TTarnCellListOS& cells = Cell("A1", taContLine, {{daMove, 10, 10}, {daLine, 100, 10}});
    struct Case {
        double zoom;
        double width;
    };
    // Zoom is a percentage: 2 * 250 / 100 = 5. At 50 the product would be 1, yet the cell's own
    // width 2 is kept, and the same holds for a zoom of zero or below.
    for (const Case c : {Case{250, 5}, Case{50, 2}, Case{0, 2}, Case{-1, 2}}) {
        // The canvas keeps recording from pass to pass, so the count of one line below needs a
        // fresh start.
        canvas.ClearCalls();
        e.SetZoom(c.zoom);
        e.Draw();
        const auto lines = Calls(TCanvasOp::DrawLine);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].StrokePen.Width, c.width) << c.zoom;
        // The widened value goes to the pen alone; stored in the cell, it would be widened once
        // more at the next redraw.
        EXPECT_EQ(cells.LineWidth(), 2);
    }
    // A new piece inside the extents is drawn as the next redraw will draw it.
    cells.SetMinX(0);
    // Wide extents keep the new point inside. A point outside would grow them and redraw the whole
    // cell, which would record the first segment as well.
    cells.SetMinY(0);
    cells.SetMaxX(1000);
    cells.SetMaxY(1000);
    e.SetZoom(250);
    canvas.ClearCalls();
    e.AddPoint(100, 50, daLine);
    ASSERT_EQ(Calls(TCanvasOp::DrawLine).size(), 1u);
    EXPECT_EQ(Calls(TCanvasOp::DrawLine)[0].StrokePen.Width, 5);
}

TEST_F(OSDrawTest, ExtentsGrowByATenthOfTheCoordinateAlsoWhenItIsNegative)
{
    // Expected extents after the last of the points, worked out from the size of the control and
    // not from the drawing's.
    struct Case {
        const char* name;
        std::vector<TTarnRealPoint> points;
        double minX, maxX, minY, maxY;
    };
    // The first point sets the extents, a later one outside them moves the limit to itself plus or
    // minus a tenth of its size. In the second case -5000 gives -5200 to -4400; -4000 lies beyond
    // and moves the maximum to -4000 + 400 = -3600. A tenth taken with its sign would give -4400,
    // short of the point itself. The repeated third point is already inside and changes nothing.
    const Case cases[] = {
        // A quarter of the 800-pixel width before the first point, three quarters after; a
        // third of the 600-pixel height before, two thirds after.
        {"positive", {{400, 300}, {1200, 90}}, 200, 1320, 81, 700},
        {"negative beyond the maximum",
         {{-5000, -3000}, {-4000, -2000}, {-4000, -2000}},
         -5200,
         -3600,
         -3200,
         -1800},
        {"negative below the minimum", {{-500, -300}, {-1000, -800}}, -1100, 100, -880, 100},
    };
    for (const Case& c : cases) {
        // The first cell of a drawing has no extents yet (a later cell starts with those of
        // the cell that was current).
        TTarnAdvDrawListN engine;
        // The control's size is what the first extents are made from, so it has to be set before
        // the first AddPoint.
        engine.SetPaintBox(&control);
        engine.setDrawingFileInfo("C:\\Plans\\A.pdf", 1, 100, 100, 1700, 2200);
        engine.SetSRC("A1");
        TTarnCustomCellList& cells = *engine.DrawingListOS().celllist();
        cells.SetTabletAction(taCount);
        for (const TTarnRealPoint& p : c.points) {
            engine.AddPoint(p.X, p.Y, daPoint);
            // Checked after each point, not just at the end: the extents must contain a point as
            // soon as it is added.
            EXPECT_LE(cells.MinX(), p.X) << c.name;
            EXPECT_GE(cells.MaxX(), p.X) << c.name;
            EXPECT_LE(cells.MinY(), p.Y) << c.name;
            EXPECT_GE(cells.MaxY(), p.Y) << c.name;
        }
        EXPECT_EQ(cells.MinX(), c.minX) << c.name;
        EXPECT_EQ(cells.MaxX(), c.maxX) << c.name;
        EXPECT_EQ(cells.MinY(), c.minY) << c.name;
        EXPECT_EQ(cells.MaxY(), c.maxY) << c.name;
    }
}

TEST_F(OSDrawTest, HighlightsAreThickNotXorInTheSelectionColourAndLeaveThePenAlone)
{
    // Unusual tools on purpose, so that the comparison at the end shows whether the highlights put
    // them back.
    canvas.Pen = TPen{clGreen, 2, psDash, pmCopy};
    canvas.Brush = TBrush{clYellow, bsSolid};
    e.DrawSelectedLine({10, 10}, {90, 40});
    e.DrawSelectedArc({0, 0}, {10, 10}, {20, 20});
    // These three points lie on a circle about (100, 80); the three of the call before lie on a
    // straight line and have no circle.
    e.DrawSelectedArc({100, 60}, {120, 80}, {100, 100});
    const TPoint curve[] = {{0, 0}, {10, 30}, {30, 30}, {40, 0}};
    e.DrawSelectedCurve(curve);
    e.DrawSelectedPoint({5, 5});
    const auto lines = Calls(TCanvasOp::Polyline);
    ASSERT_EQ(lines.size(), 3u);
    // Drawing the same line twice in this mode restores the pixels, so a highlight can be taken
    // away by drawing it again.
    for (const TCanvasCall& c : lines)
        EXPECT_EQ(c.Pen, (TPen{clAqua, 3, psSolid, pmNotXor})) << c.Describe();
    EXPECT_EQ(lines[0].Points, Pts({{10, 10}, {90, 40}}));
    EXPECT_EQ(lines[1].Points, Pts({{0, 0}, {10, 10}, {20, 20}})) << "on a line: two lines";
    // Half a circle of radius 20 about (100, 80), from the first point to the last: 9 points
    // keep every chord within half a pixel of it.
    const std::vector<TDevicePoint>& arc = lines[2].Points;
    // Nine points make 8 chords of 22.5 degrees, which stray from the circle by 20 * (1 - cos
    // 11.25) = 0.38 pixels. With 8 points it would be 0.501, just over the half pixel allowed.
    ASSERT_EQ(arc.size(), 9u);
    EXPECT_EQ(arc.front(), TDevicePoint(100, 60));
    EXPECT_EQ(arc.back(), TDevicePoint(100, 100));
    for (const TDevicePoint& p : arc) {
        // Leaves room for points rounded to whole pixels, which can lie up to 0.71 from the true
        // position.
        EXPECT_NEAR(std::hypot(p.X - 100, p.Y - 80), 20, 0.75);
        EXPECT_GE(p.X, 100) << "through the middle point's side";
    }
    const auto curves = Calls(TCanvasOp::PolyBezier);
    ASSERT_EQ(curves.size(), 1u);
    EXPECT_EQ(curves[0].Pen.Mode, pmNotXor);
    // Three polylines and one curve make the four.
    EXPECT_EQ(canvas.Calls().size(), 4u) << "a selected point has no highlight";
    EXPECT_EQ(canvas.Pen, (TPen{clGreen, 2, psDash, pmCopy}));
    EXPECT_EQ(canvas.Brush, (TBrush{clYellow, bsSolid}));
}

// A selected arc is highlighted with the points its radius on the control needs: one
// through a stray far point takes at most 4096, one whose circle lies wholly off the
// control none between its ends.
TEST_F(OSDrawTest, SelectedArcsAreHighlightedWithThePointsTheirSizeOnTheControlNeeds)
{
    // Fewest and Most bound the number of points and leave the exact number open, except where
    // both are 2.
    struct Case {
        const char* Name;
        TPoint Start, Middle, End;
        size_t Fewest, Most;
    };
    // The quarter circle has its centre at (300, 200): 1.57 / 0.2 needs 8 chords, thus 9 points.
    // The far middle point gives a radius of about 5,000,000; half a pixel of accuracy would take
    // some 7000 points there, so the limit of 4096 applies. The last circle, of radius 100 about
    // (5000, 5100), is nowhere near the control, and its two ends suffice.
    const Case cases[] = {
        // Chords of 0.2 radians: 9 points.
        {"a quarter circle of 100 pixels", {300, 300}, {371, 271}, {400, 200}, 8, 10},
        {"through a far middle point", {100, 300}, {10000000, 300}, {100, 310}, 1000, 4096},
        {"wholly outside the control", {5000, 5000}, {5100, 5100}, {5000, 5200}, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        canvas.ClearCalls();
        e.DrawSelectedArc(c.Start, c.Middle, c.End);
        const auto lines = Calls(TCanvasOp::Polyline);
        ASSERT_EQ(lines.size(), 1u);
        const std::vector<TDevicePoint>& arc = lines[0].Points;
        EXPECT_GE(arc.size(), c.Fewest);
        EXPECT_LE(arc.size(), c.Most);
        // Compared exactly: the ends are the given points and must not drift with the rounding of
        // a computed centre or angle.
        EXPECT_EQ(arc.front(), TDevicePoint(c.Start.X, c.Start.Y));
        EXPECT_EQ(arc.back(), TDevicePoint(c.End.X, c.End.Y));
    }
}

TEST_F(OSDrawTest, TheCursorBoxIsTheAnnotationBoxBesideTheCrossHair)
{
    Cell("A1", taCount);
    e.SetCursor(100, 100);
    EXPECT_TRUE(canvas.Calls().empty()) << "the viewer draws its own cross-hair";
    // (-1, -1) takes the cursor away, so the next move has no old box to remove.
    e.SetCursor(-1, -1);

    // Offsets from the cursor as left, top, right and bottom: at (100, 100) the box runs from
    // (100, 80) to (160, 100).
    e.AnnotateCursor = {0, -20, 60, 0};
    e.DrawAnnotateCursor = true;
    e.SetCursor(100, 100);
    e.SetCursor(200, 150);
    const auto boxes = Calls(TCanvasOp::Rectangle);
    // The first move draws one box; the second removes it and draws another, which makes three.
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].Points, Pts({{100, 80}, {160, 100}}));
    EXPECT_EQ(boxes[1].Points, boxes[0].Points) << "removed where it was";
    EXPECT_EQ(boxes[2].Points, Pts({{200, 130}, {260, 150}}));
    // A second drawing with the xor pen restores what was underneath, so removing the box is
    // simply drawing it again at the same place.
    EXPECT_EQ(boxes[0].Pen.Mode, pmXor);
    EXPECT_EQ(boxes[0].Pen.Color, clAqua);
    // With a clear brush the drawing under the box stays visible.
    EXPECT_EQ(boxes[0].Brush.Style, bsClear);
    EXPECT_EQ(canvas.Pen.Mode, pmCopy);

    // Clearing the surface takes the cursor with it: the next move only draws.
    int clears = 0;
    e.OnClearBitMap = [&](TObject*) { ++clears; };
    e.ClearCanvas();
    EXPECT_EQ(clears, 1);
    canvas.ClearCalls();
    e.SetCursor(300, 300);
    EXPECT_EQ(Calls(TCanvasOp::Rectangle).size(), 1u);

    // Points shown: no annotation box; copying: the outline, then the box.
    e.SetCursor(-1, -1);
    e.SetShowPoints(true);
    // Cleared after SetShowPoints, since switching the points on can itself redraw the cell.
    canvas.ClearCalls();
    e.SetCursor(300, 300);
    EXPECT_TRUE(Calls(TCanvasOp::Rectangle).empty());
    e.SetCursor(-1, -1);
    e.SetShowPoints(false);
    // The edited list supplies the kinds of the points, a start and a line to the next; their
    // places on the control come from AddCopyPoint under the same positions, 0 and 1.
    TTarnEditPointList edited;
    edited.Add("1,0,0");
    edited.Add("3,10,0");
    TTarnEditPointList* slot = &edited;
    e.SetEditPointList(&slot);
    // The outline is built between Init and Finalize and is shown once SetCopyObject switches
    // copying on.
    e.InitCopyCursor();
    e.AddCopyPoint(0, {50, 50});
    e.AddCopyPoint(1, {70, 50});
    e.FinalizeCopyCursor();
    e.SetCopyObject(true);
    canvas.ClearCalls();
    e.SetCursor(300, 300);
    // The cursor was taken away above, so nothing is removed first and the two calls are the
    // outline and the box.
    ASSERT_EQ(canvas.Calls().size(), 2u);
    EXPECT_EQ(canvas.Calls()[0].Op, TCanvasOp::Polyline);
    // The outline is moved so that its first point sits on the cursor: (50, 50) goes to (300,
    // 300), and (70, 50) follows by the same 250 pixels to (320, 300).
    EXPECT_EQ(canvas.Calls()[0].Points, Pts({{300, 300}, {320, 300}}));
    EXPECT_EQ(canvas.Calls()[1].Op, TCanvasOp::Rectangle);
}

TEST_F(OSDrawTest, CirclesAndPolygonsLeaveTheCanvasToolsReset)
{
    // One area with two shapes: a closed polygon and a circle given by three of its points. That
    // circle has radius 30 about (100, 100), hence the box from (70, 70) to (130, 130) below.
    TTarnCellListOS& cells = Cell("A1", taArea,
                                  {{daMove, 10, 10},
                                   {daLine, 50, 10},
                                   {daLine, 50, 50},
                                   {daClose, 10, 10},
                                   {daCircle1, 100, 70},
                                   {daCircle2, 130, 100},
                                   {daCircle3, 100, 130}});
    cells.SetFillStyle(0);
    // Unlike the highlights, Draw does not put the caller's tools back: whatever was set here, it
    // ends with a thin black pen in copy mode and a clear brush.
    canvas.Pen = TPen{clRed, 5, psDot, pmXor};
    canvas.Brush = TBrush{clYellow, bsSolid};
    e.Draw();
    EXPECT_EQ(canvas.Pen, (TPen{clBlack, 1, psSolid, pmCopy}));
    EXPECT_EQ(canvas.Brush, (TBrush{clBlack, bsClear}));
    EXPECT_EQ(Calls(TCanvasOp::FillPolygon).size(), 1u);
    EXPECT_EQ(Calls(TCanvasOp::FillEllipse).size(), 1u);
    EXPECT_EQ(Calls(TCanvasOp::FillEllipse)[0].Points, Pts({{70, 70}, {130, 130}}));
}

TEST_F(OSDrawTest, TheBasePreviewOfPrintCellsIsNotThisEnginesPreview)
{
    Cell("A1", taCount, {{daPoint, 10, 10}});
    // Filling PrintCells has no effect on this engine through Preview; its own preview is started
    // with NewPreview.
    e.PrintCells = {"A1"};
    e.Preview();
    EXPECT_TRUE(canvas.Calls().empty());
}

TEST_F(OSDrawTest, TheVectorPreviewSizesPensAndMarkersForItsPrintUnit)
{
    Cell("A1", taCount, {{daPoint, 100, 100}});
    TTarnCellListOS& lines = Cell("A2", taSecLine, {{daMove, 100, 200}, {daLine, 400, 200}});
    // Back to the first cell, so the end of the test can tell whether the preview returns to where
    // it began.
    e.SetSRC("A1");
    e.PrintUnitLength = 300;
    e.ScreenPixelsPerInch = 96;
    // On the screen this zoom would make the pens 8 wide; the 6 expected below shows that it is
    // left out of the preview.
    e.SetZoom(400);
    e.PrintMeasure = true;
    bool ownHandler = false;
    // The preview uses this event for its own sub-totals, so the caller's handler is neither
    // called nor kept.
    e.OnSubCalculation = [&](TObject*) { ownHandler = true; };
    rotations.clear();
    // The argument asks for the turned drawing, seen in the flag that each mapped point carries.
    e.NewPreview(true);

    // Width 2: pens 2 * 300 / 96 = 6.25 -> 6 wide; markers (2 / 2 + 0.5) * 300 / 8 * 300 / 96
    // = 175.8 -> 176 pixels, whatever the zoom of the screen.
    const auto drawn = Calls(TCanvasOp::DrawLine);
    // Two strokes of the count's marker, then the segment of the second cell.
    ASSERT_EQ(drawn.size(), 3u);
    // Half of 176 is 88 on either side of 100, with one more pixel at the right end: 12 to 189.
    EXPECT_EQ(drawn[0].Points, Pts({{100 - 88, 100}, {100 + 88 + 1, 100}}));
    EXPECT_EQ(drawn[0].StrokePen.Width, 6);
    EXPECT_EQ(drawn[2].Points, Pts({{100, 200}, {400, 200}}));
    EXPECT_EQ(drawn[2].StrokePen.Width, 6);
    // The segment's sub-total, 3 inches at 8 feet per inch, on white at its middle.
    const auto boxes = Calls(TCanvasOp::FillRect);
    ASSERT_EQ(boxes.size(), 1u);
    // The segment's middle is (250, 200); the box is 32 by 14 pixels around it, and the text
    // starts 2 pixels inside its corner.
    EXPECT_EQ(boxes[0].Points, Pts({{234, 193}, {266, 207}}));
    EXPECT_EQ(boxes[0].Brush, (TBrush{clWhite, bsSolid}));
    const auto texts = Calls(TCanvasOp::TextOut);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].Text, "24.00");
    EXPECT_EQ(texts[0].Points[0], TDevicePoint(236, 195));
    EXPECT_EQ(texts[0].Font.Color, clRed);
    EXPECT_EQ(canvas.Font.Color, clWindowText) << "the font colour comes back";

    // Checked first, because the count of zero below would also hold if no point had been mapped
    // at all.
    EXPECT_FALSE(rotations.empty());
    EXPECT_EQ(std::count(rotations.begin(), rotations.end(), false), 0)
        << "every point mapped turned";
    rotations.clear();
    e.DrawingToControl(0, 0);
    // The turned mapping ends with the preview; a later point is mapped plainly again.
    EXPECT_EQ(rotations, std::vector<bool>{false});
    EXPECT_FALSE(e.OnSubCalculation) << "the borrowed event is cleared";
    EXPECT_FALSE(ownHandler);
    EXPECT_EQ(e.DrawingListOS().celllist()->CellRef(), "A1") << "the current cell stays";
    EXPECT_EQ(lines.LineWidth(), 2);
}

TEST_F(OSDrawTest, WithStylesTheVectorPreviewRewritesEachCellInItsStyle)
{
    OneStyleSet styles;
    TTarnCellListOS& cells = Cell("A1", taContLine, {{daMove, 10, 10}, {daLine, 100, 10}});
    cells.SetStyle(3);
    e.SetStyleControl(&styles);
    e.UseStyles = true;
    // At this unit the style's width of 4 reaches the pen unchanged.
    e.PrintUnitLength = 96;
    e.NewPreview(false);
    // Style 3 was stored in the cell, and its look is written into the cell itself, so it remains
    // after the preview.
    EXPECT_EQ(styles.Selected, 3);
    EXPECT_EQ(cells.LineColor(), clBlue);
    EXPECT_EQ(cells.LineWidth(), 4);
    EXPECT_EQ(cells.LineStyle(), psDot);
    const auto drawn = Calls(TCanvasOp::DrawLine);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].StrokePen, MakeStylePen(clBlue, 4, psDot));
    // The set is a local and dies before e, so it is detached while both are alive.
    e.SetStyleControl(nullptr);
}

// --- Grid ---------------------------------------------------------------------------------

class GridTest : public OSDrawTest {
protected:
    // Runs after the base constructor and registers the same file again, which updates its entry
    // to 200 dots per inch instead of adding a second one. The grid switch belongs to the drawing,
    // so it comes after that.
    GridTest()
    {
        e.setDrawingFileInfo("C:\\Plans\\A.pdf", 1, 200, 200, 1700, 2200);
        e.GridStart = {0, 0};
        e.GridEnd = {1000, 600};
        e.SetDrawGrid(true);
    }

    // X of the vertical grid lines and Y of the horizontal ones, as drawn.
    std::pair<std::vector<double>, std::vector<double>> GridLines() const
    {
        // Sorts the recorded lines by direction: equal X at both ends means vertical. The pen
        // check covers each line on the canvas, so a test that also drew cells could not use this
        // helper.
        std::vector<double> xs, ys;
        for (const TCanvasCall& c : Calls(TCanvasOp::DrawLine)) {
            EXPECT_EQ(c.StrokePen, MakeStylePen(12639424, 1, psSolid));
            if (c.Points[0].X == c.Points[1].X)
                xs.push_back(c.Points[0].X);
            else
                ys.push_back(c.Points[0].Y);
        }
        return {xs, ys};
    }
};

TEST_F(GridTest, GridStepsAreARealLengthAtTheDrawingsResolution)
{
    // Feet: 200 pixels per inch at 8 feet per inch, every 10 feet: 250 pixels.
    e.SetAdjFactor(8);
    // 200 / 8 = 25 pixels per foot, times 10 feet.
    e.SetGridSize(10);
    e.Draw();
    auto [xs, ys] = GridLines();
    // A line stands on the start but none on the end: 1000 would be the fifth.
    EXPECT_EQ(xs, (std::vector<double>{0, 250, 500, 750}));
    EXPECT_EQ(ys, (std::vector<double>{0, 250, 500}));
    const auto first = Calls(TCanvasOp::DrawLine)[0];
    EXPECT_EQ(first.Points, Pts({{0, 0}, {0, 600}}));

    // Metres: 200 pixels per inch at 1 metre per centimetre, every metre: 200 / 2.54.
    canvas.ClearCalls();
    // With metric units the factor counts metres per centimetre, so the step needs the 2.54 as
    // well.
    e.DrawingListOS().SetUnits(2);
    e.SetAdjFactor(1);
    e.SetGridSize(1);
    e.Draw();
    std::tie(xs, ys) = GridLines();
    ASSERT_EQ(xs.size(), 13u);
    for (size_t k = 0; k < xs.size(); ++k)
        EXPECT_EQ(xs[k], std::lround(k * 200 / 2.54)) << k;
}

TEST_F(GridTest, NoLinesWhereTheAreaHasNoExtentOrTheStepIsNotPositive)
{
    // The two directions are counted apart, since an area without width still has its horizontal
    // lines and the other way round.
    struct Case {
        const char* name;
        double gridSize, adjFactor;
        int dpi;
        TTarnRealPoint end;
        size_t vertical, horizontal;
    };
    // The last case would step by 0.000000025 pixels, about 40 thousand million lines across the
    // area, so it must draw none instead of running on.
    const Case cases[] = {
        {"end left of the start", 10, 8, 200, {-10, 600}, 0, 3},
        {"end on the start's row", 10, 8, 200, {1000, 0}, 4, 0},
        {"grid size 0", 0, 8, 200, {1000, 600}, 0, 0},
        {"negative grid size", -10, 8, 200, {1000, 600}, 0, 0},
        {"negative factor", 10, -8, 200, {1000, 600}, 0, 0},
        {"no factor", 10, 0, 200, {1000, 600}, 0, 0},
        {"no resolution", 10, 8, 0, {1000, 600}, 0, 0},
        {"a step far below a pixel", 1e-9, 8, 200, {1000, 600}, 0, 0},
    };
    for (const Case& c : cases) {
        canvas.ClearCalls();
        // Each pass sets all its inputs anew, because the engine carries them over from the case
        // before.
        e.SetDpiX(c.dpi);
        e.SetDpiY(c.dpi);
        e.SetAdjFactor(c.adjFactor);
        e.SetGridSize(c.gridSize);
        e.GridEnd = c.end;
        e.Draw();
        const auto [xs, ys] = GridLines();
        EXPECT_EQ(xs.size(), c.vertical) << c.name;
        EXPECT_EQ(ys.size(), c.horizontal) << c.name;
    }
}

TEST_F(GridTest, TheGridFollowsTheCurrentDrawing)
{
    e.SetAdjFactor(8);
    e.SetGridSize(10);
    e.setDrawingFileInfo("C:\\Plans\\B.pdf", 1, 200, 200, 1700, 2200);
    // The switch is kept per drawing: the new one starts without a grid, and going back to the
    // first finds it still on.
    EXPECT_FALSE(e.DrawGrid());
    e.Draw();
    EXPECT_TRUE(Calls(TCanvasOp::DrawLine).empty());
    e.setDrawingFileInfo("C:\\Plans\\A.pdf", 1, 200, 200, 1700, 2200);
    EXPECT_TRUE(e.DrawGrid());
    e.Draw();
    // Four vertical and three horizontal lines, as for the same step in feet above.
    EXPECT_EQ(Calls(TCanvasOp::DrawLine).size(), 7u);
}

TEST_F(OSDrawTest, ThePrimitiveCountFollowsEveryRedraw)
{
    // A deleted last point leaves the count to the redraw: three points of the run remain.
    Cell("A1", taContLine);
    // X follows the count so far, giving 100, 110, 120 and 130, so the points are distinct only if
    // the count rises with each one.
    for (TDrawAction a : {daMove, daLine, daLine, daLine})
        e.AddPoint(100 + 10 * e.PointCount(), 200, a);
    EXPECT_EQ(e.PointCount(), 4);
    e.DeleteLast();
    EXPECT_EQ(e.PointCount(), 3);
    EXPECT_EQ(e.StartPoint().X, 100);

    // A closed area counts the vertices of its polygon, the closing point included.
    Cell("A2", taArea);
    const Pt square[] = {
        {daMove, 100, 100}, {daLine, 200, 100}, {daLine, 200, 200}, {daClose, 100, 200}};
    for (const Pt& p : square)
        e.AddPoint(p.X, p.Y, p.Action);
    EXPECT_EQ(e.PointCount(), 4);
    // A circle starts a new primitive, so the count begins again and the start point moves to it.
    e.AddPoint(300, 300, daCircle1);
    EXPECT_EQ(e.PointCount(), 1);
    EXPECT_EQ(e.StartPoint().X, 300);
}

} // namespace
