// The takeoff drawing of the engine on the recording canvas: the screen mapping, the pieces
// drawn while points are taken, count markers, arcs, circles and rectangles, the walk over an
// area and over lines, point editing, the object being edited, the cursor and the preview of
// the print cells.

#include "Components/oem/FormatSettings.h"
#include "DevicePoints.h"
#include "TestDrawEngine.h"
#include "model/DrawPrimitives.h"
#include "platform/canvas/RecordingCanvas.h"

#include "TestValues.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tarn;
using tarn::test::kRed;
using tarn::test::Pts;
using namespace tarn::test;

namespace {

constexpr TArgb kWhite = MakeArgb(255, 255, 255, 255);
constexpr TArgb kAqua = MakeArgb(255, 0, 255, 255);

class DrawTest : public ::testing::Test {
protected:
    DrawTest()
    {
        e.SetDrawCanvas(&canvas);
        // Drawing points map to themselves: origin (0, height), scale 1, cell minimum (0, 0).
        e.SetView(0, e.Control.H, 1);
    }

    std::vector<TCanvasCall> Calls(TCanvasOp op) const { return canvas.CallsOf(op); }

    ScopedFormatSettings pin{{'.', ','}};
    TRecordingCanvas canvas{{800, 600}};
    DrawEngine e;
};

TEST_F(DrawTest, DrawingPointsMapThroughOriginScaleAndTheCellMinimum)
{
    struct Case {
        double orgX, orgY, scale, minX, minY;
        bool rotate;
        double x, y;
        TPoint point;
        int controlX, controlY;
    };
    const Case cases[] = {
        {10, 600, 1, 0, 0, false, 100, 50, {110, 50}, 110, 50},
        {0, 100, 0.5, 20, 40, false, 121, 91, {50, 525}, 50, 525},
        // The vertical offset is truncated on its own before it joins the height.
        {0, 100, 0.5, 20, 40, false, 121, -11, {50, 475}, 50, 474},
        // Turned for printing: X and Y change places.
        {10, 600, 2, 0, 0, true, 30, 7, {14, 70}, 70, 14},
    };
    TTarnCustomCellList& cells = e.NewCell("A1", taCount);
    for (const Case& c : cases) {
        e.SetView(c.orgX, c.orgY, c.scale, c.rotate);
        cells.SetMinX(c.minX);
        cells.SetMinY(c.minY);
        EXPECT_EQ(e.DrawingToControl(c.x, c.y), c.point) << c.x << "," << c.y;
        EXPECT_EQ(e.DrawingToControlX(c.x), c.controlX);
        EXPECT_EQ(e.DrawingToControlY(c.y), c.controlY);
    }
    // A scale that sends a point far beyond the control stays inside the integer range.
    e.SetView(0, 600, 1e300);
    EXPECT_EQ(e.DrawingToControl(1000, 0).X, 1000000000);
}

TEST_F(DrawTest, NewPointsDrawTheirPiecesFromTheLastScreenPoint)
{
    e.NewCell("A1", taContLine);
    e.AddPoint(10, 10, daMove);
    e.AddPoint(50, 10, daLine);
    e.Negative = true;
    e.AddPoint(50, 40, daLine);
    e.Negative = false;
    const auto lines = Calls(TCanvasOp::DrawLine);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].Points, Pts({{10, 10}, {50, 10}}));
    EXPECT_EQ(lines[0].StrokePen, (TStrokePen{kRed, 2, {}}));
    EXPECT_EQ(lines[1].Points, Pts({{50, 10}, {50, 40}}));
    EXPECT_EQ(lines[1].StrokePen.Color, kWhite) << "a deduction is drawn white";

    // The arc through (50, 40), (70, 60) and (50, 80): half a circle of radius 20 pixels,
    // 9 points for chords within half a pixel of it.
    e.AddPoint(70, 60, daArc2);
    e.AddPoint(50, 80, daArc3);
    const auto arcs = Calls(TCanvasOp::DrawLines);
    ASSERT_EQ(arcs.size(), 1u);
    const std::vector<TDevicePoint>& arc = arcs[0].Points;
    ASSERT_EQ(arc.size(), 9u);
    EXPECT_EQ(arc.front(), TDevicePoint(50, 40));
    EXPECT_EQ(arc.back(), TDevicePoint(50, 80));
    for (const TDevicePoint& p : arc) {
        EXPECT_NEAR(std::hypot(p.X - 50, p.Y - 60), 20, 1.5) << p.X << "," << p.Y;
        EXPECT_GE(p.X, 49) << "the arc passes through the middle point's side";
    }
    EXPECT_EQ(e.LastScreenPoint(), (TPoint{50, 80}));
    EXPECT_EQ(e.Draws, 0);
}

// Arcs are drawn with as many points as their radius on the control needs, whatever their
// size in drawing units: an arc through a stray far point (a circle of millions of pixels)
// takes at most 4096, one lying wholly outside the control none between its ends. What the
// arc measures does not change with it.
TEST_F(DrawTest, ArcsAreDrawnWithThePointsTheirSizeOnTheControlNeeds)
{
    struct Case {
        const char* Name;
        std::vector<Pt> Arc;
        size_t Fewest, Most;
    };
    const Case cases[] = {
        // Chords of 0.2 radians: 9 points, where 50 per inch of arc gave 79.
        {"a quarter circle of 100 pixels",
         {{daMove, 300, 300}, {daArc2, 371, 271}, {daArc3, 400, 200}},
         8, 10},
        {"through a far middle point",
         {{daMove, 100, 300}, {daArc2, 1e7, 300}, {daArc3, 100, 310}},
         1000, 4096},
        {"wholly outside the control",
         {{daMove, 5000, 5000}, {daArc2, 5100, 5100}, {daArc3, 5000, 5200}},
         2, 2},
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        canvas.ClearCalls();
        e.NewCell("A" + std::to_string(++row), taContLine);
        e.Lines(c.Arc);
        e.DrawPointList();
        const auto arcs = Calls(TCanvasOp::DrawLines);
        ASSERT_EQ(arcs.size(), 1u);
        const std::vector<TDevicePoint>& arc = arcs[0].Points;
        EXPECT_GE(arc.size(), c.Fewest);
        EXPECT_LE(arc.size(), c.Most);
        EXPECT_EQ(arc.front(), TDevicePoint(static_cast<int>(c.Arc[0].X),
                                            static_cast<int>(c.Arc[0].Y)));
        EXPECT_EQ(arc.back(), TDevicePoint(static_cast<int>(c.Arc[2].X),
                                           static_cast<int>(c.Arc[2].Y)));
    }
}

TEST_F(DrawTest, AnArcWhosePointsDefineNoCircleIsAStraightLine)
{
    e.NewCell("A1", taContLine);
    e.Lines({{daMove, 10, 10}, {daArc2, 20, 20}, {daArc3, 30, 30}});
    e.DrawPointList();
    const auto arcs = Calls(TCanvasOp::DrawLines);
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_EQ(arcs[0].Points, Pts({{10, 10}, {30, 30}}));
}

TEST_F(DrawTest, CountMarkersAreSizedByTheFontAndCarryTextAndNumbers)
{
    TTarnCustomCellList& cells = e.NewCell("A1", taCount);
    // "G" is half an em of the 11-pixel canvas font, 6 pixels rounded: markers are 9 wide.
    e.AddPoint(100, 100, daPoint);
    auto lines = Calls(TCanvasOp::DrawLine);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].Points, Pts({{96, 100}, {105, 100}}));
    EXPECT_EQ(lines[1].Points, Pts({{100, 96}, {100, 105}}));
    EXPECT_TRUE(Calls(TCanvasOp::DrawString).empty());

    // Numbered: the second point carries "2" beside its marker's lower right.
    e.NumberPoints = true;
    e.AddPoint(200, 100, daPoint);
    auto strings = Calls(TCanvasOp::DrawString);
    ASSERT_EQ(strings.size(), 1u);
    EXPECT_EQ(strings[0].Text, "2");
    const auto boxes = Calls(TCanvasOp::FillRectangle);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Points[0].X, 200 + 9 + 2);
    EXPECT_EQ(boxes[0].Points[1].Y, 100 + 9) << "the label stands on the point's row";

    // A custom marker: the text of the cell's style, its font 2 points larger per extra pixel
    // of width, with a cross-hair; the canvas font comes back.
    canvas.ClearCalls();
    e.NumberPoints = false;
    cells.SetStyle(7);
    cells.SetPointStyle(veskpsCustom);
    int asked = -1;
    e.OnGetPointText = [&](int style, std::string& text, TObject*) {
        asked = style;
        text = "D1";
    };
    e.AddPoint(300, 100, daPoint);
    EXPECT_EQ(asked, 7);
    strings = Calls(TCanvasOp::DrawString);
    ASSERT_EQ(strings.size(), 1u);
    EXPECT_EQ(strings[0].Text, "D1");
    EXPECT_EQ(strings[0].SurfaceFont.EmSize, 8 + 2);
    EXPECT_EQ(Calls(TCanvasOp::DrawLine).size(), 2u) << "the label's cross-hair";
    EXPECT_EQ(canvas.Font.Height, -11);
}

TEST_F(DrawTest, CirclesThroughThreePointsAndWhatTheyReport)
{
    e.NewCell("A1", taArea);
    struct Case {
        int fillStyle;
        bool negative;
        bool filled;
        TFillBrush::TKind kind;
        TArgb color;
    };
    const Case cases[] = {
        {0, false, true, TFillBrush::Solid, kRed},  {0, true, true, TFillBrush::Solid, kWhite},
        {1, false, false, TFillBrush::Solid, kRed}, {5, false, true, TFillBrush::Hatch, kRed},
        {5, true, true, TFillBrush::Hatch, kWhite},
    };
    for (const Case& c : cases) {
        canvas.ClearCalls();
        e.CirclesDrawn.clear();
        int cx = 0, cy = 0, r = 0;
        const CircleEq circle =
            e.DrawCircle3({50, 20}, {80, 50}, {50, 80}, clRed, psDash, 3, canvas, cx, cy, r, true,
                          c.negative, c.fillStyle, true);
        EXPECT_NEAR(circle.Rad, 30, 1e-9);
        EXPECT_EQ((std::tuple{cx, cy, r}), (std::tuple{50, 50, 30}));
        EXPECT_EQ(e.CirclesDrawn, (std::vector<std::tuple<int, int, int>>{{50, 50, 30}}));
        const auto fills = Calls(TCanvasOp::FillEllipse);
        ASSERT_EQ(fills.size(), c.filled ? 1u : 0u) << c.fillStyle;
        if (c.filled) {
            EXPECT_EQ(fills[0].Points, Pts({{20, 20}, {80, 80}}));
            EXPECT_EQ(fills[0].FillBrush.Kind, c.kind);
            EXPECT_EQ(fills[0].FillBrush.Color, c.color);
        }
        const auto outlines = Calls(TCanvasOp::DrawEllipse);
        ASSERT_EQ(outlines.size(), 1u);
        EXPECT_EQ(outlines[0].StrokePen, MakeStylePen(clRed, 3, psDash)) << "never white";
    }

    // Three points on a line: the clicked path, no circle, nothing reported.
    canvas.ClearCalls();
    e.CirclesDrawn.clear();
    int cx = 1, cy = 1, r = 1;
    const CircleEq none = e.DrawCircle3({0, 0}, {10, 10}, {20, 20}, clRed, psSolid, 1, canvas, cx,
                                        cy, r, true, false, 0, true);
    EXPECT_EQ(none.Rad, -1);
    EXPECT_EQ(r, -1);
    EXPECT_TRUE(e.CirclesDrawn.empty());
    EXPECT_TRUE(Calls(TCanvasOp::FillEllipse).empty());
    ASSERT_EQ(Calls(TCanvasOp::DrawLines).size(), 1u);
    EXPECT_EQ(Calls(TCanvasOp::DrawLines)[0].Points, Pts({{0, 0}, {10, 10}, {20, 20}}));
}

TEST_F(DrawTest, ARectangleGetsItsFourthCornerFromTheDiagonal)
{
    struct Case {
        TDevicePoint p1, p2, p3, p4;
    };
    const Case cases[] = {
        {{0, 0}, {100, 0}, {100, 50}, {0, 50}},
        {{100, 100}, {140, 130}, {110, 170}, {70, 140}},
        {{300, 300}, {300, 200}, {250, 200}, {250, 300}},
    };
    int n = 0;
    for (const Case& c : cases) {
        canvas.ClearCalls();
        e.NewCell("R" + std::to_string(++n), taContLine);
        e.Lines({{daRect1, c.p1.X, c.p1.Y}, {daRect2, c.p2.X, c.p2.Y}, {daRect3, c.p3.X, c.p3.Y}});
        e.DrawPointList();
        const auto outlines = Calls(TCanvasOp::DrawLines);
        ASSERT_EQ(outlines.size(), 1u);
        EXPECT_EQ(outlines[0].Points, Pts({c.p1, c.p2, c.p3, c.p4, c.p1}));
        EXPECT_TRUE(Calls(TCanvasOp::FillPolygon).empty()) << "not an area: outline only";
    }
}

TEST_F(DrawTest, AnAreaIsPaintedAsFilledSubAreasWithWhiteDeductions)
{
    TTarnCustomCellList& cells = e.NewCell("A1", taArea);
    cells.SetFillStyle(0);
    e.Lines({// An open sub-area: the next move paints it closed.
             {daMove, 10, 10},
             {daLine, 100, 10},
             {daLine, 100, 100},
             {daLine, 10, 100},
             {daMove, 200, 200},
             {daLine, 300, 200},
             {daLine, 300, 300},
             {daClose, 200, 200},
             // Deductions: a sub-area and a rectangle.
             {daNegMove, 220, 220},
             {daLine, 260, 220},
             {daLine, 260, 260},
             {daClose, 220, 220},
             {daNegRect1, 20, 20},
             {daRect2, 60, 20},
             {daRect3, 60, 60},
             // Still being taken off.
             {daMove, 400, 400},
             {daLine, 450, 400}});
    e.DrawPointList();
    const auto fills = Calls(TCanvasOp::FillPolygon);
    ASSERT_EQ(fills.size(), 4u);
    EXPECT_EQ(fills[0].Points, Pts({{10, 10}, {100, 10}, {100, 100}, {10, 100}}));
    EXPECT_EQ(fills[0].FillBrush, TFillBrush::MakeSolid(kRed));
    EXPECT_EQ(fills[1].Points, Pts({{200, 200}, {300, 200}, {300, 300}, {200, 200}}));
    EXPECT_EQ(fills[2].FillBrush, TFillBrush::MakeSolid(kWhite));
    EXPECT_EQ(fills[3].Points, Pts({{20, 20}, {60, 20}, {60, 60}, {20, 60}, {20, 20}}));
    EXPECT_EQ(fills[3].FillBrush, TFillBrush::MakeSolid(kWhite));
    const auto outlines = Calls(TCanvasOp::DrawPolygon);
    ASSERT_EQ(outlines.size(), 4u);
    for (const TCanvasCall& o : outlines)
        EXPECT_EQ(o.StrokePen.Color, kRed) << "outlines keep the cell's colour";
    const auto open = Calls(TCanvasOp::DrawLines);
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].Points, Pts({{400, 400}, {450, 400}}));

    // Clear fill style: outlines only; a hatch: the cell's hatch.
    for (auto [fill, hatched] : {std::pair{1, false}, std::pair{9, true}}) {
        canvas.ClearCalls();
        cells.SetFillStyle(fill);
        e.DrawPointList();
        const auto f = Calls(TCanvasOp::FillPolygon);
        ASSERT_EQ(f.size(), hatched ? 4u : 0u);
        if (hatched) {
            EXPECT_EQ(f[0].FillBrush, MakeHatchBrush(clRed, 9, false));
        }
        EXPECT_EQ(Calls(TCanvasOp::DrawPolygon).size(), 4u);
    }
}

TEST_F(DrawTest, BezierPointsOfAnAreaDrawACurveThatEndsAtItsFourthPoint)
{
    e.NewCell("A1", taArea);
    e.Lines({{daNegMove, 5, 5},
             {daBez1, 10, 100},
             {daBez2, 40, 20},
             {daBez3, 80, 20},
             {daBez4, 110, 100}});
    e.DrawPointList();
    const auto curves = Calls(TCanvasOp::DrawBeziers);
    ASSERT_EQ(curves.size(), 1u);
    EXPECT_EQ(curves[0].Points, Pts({{10, 100}, {40, 20}, {80, 20}, {110, 100}}));
    EXPECT_EQ(curves[0].StrokePen.Color, kWhite) << "inside a deduction";
    EXPECT_EQ(e.LastScreenPoint(), (TPoint{110, 100}));
}

TEST_F(DrawTest, SelectionMarksGrowWithTheZoomAndNumbersFollowTheLines)
{
    e.NewCell("A1", taCount);
    e.Lines({{daPoint, 100, 100}, {daPoint, 200, 100}});
    e.SetSelectRad(3);
    // At a zoom of 400 the mark is 6 * 400 / 200 = 12 pixels and its pen 2 * 12 / 6 = 4 wide.
    e.SetZoomPercent(400);
    e.TestPoint(201, 99);
    auto marks = Calls(TCanvasOp::DrawLine);
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0].Points, Pts({{194, 100}, {207, 100}}));
    EXPECT_EQ(marks[0].StrokePen, (TStrokePen{kRed, 4, {}}));
    // Below a zoom of 200 the mark keeps the screen's sixteenth of an inch.
    canvas.ClearCalls();
    e.SetZoomPercent(100);
    e.TestPoint(99, 101);
    marks = Calls(TCanvasOp::DrawLine);
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0].Points, Pts({{97, 100}, {104, 100}}));
    EXPECT_EQ(marks[0].StrokePen, (TStrokePen{kRed, 2, {}}));

    canvas.ClearCalls();
    e.NumberPoints = true;
    e.DrawPointList();
    const auto numbers = Calls(TCanvasOp::DrawString);
    ASSERT_EQ(numbers.size(), 2u);
    EXPECT_EQ(numbers[0].Text, "1");
    EXPECT_EQ(numbers[1].Text, "2");
}

TEST_F(DrawTest, ShowingPointsDrawsThinInTheSelectionColourWithAMarkPerPoint)
{
    TTarnCustomCellList& cells = e.NewCell("A1", taSecLine);
    e.Lines({{daMove, 100, 100},
             {daLine, 200, 100},
             {daAnnotateStart, 400, 300},
             {daAnnotateFont, 0, 0},
             {daAnnotateLine, 0, 0},
             {daAnnotateEnd, 0, 0}});
    cells.pointlist()->Put(2, "20,400,300,2,0");
    cells.pointlist()->Put(3, "27,0,0,1,255,-13,Arial,0,0,10,1,0,0,0");
    cells.pointlist()->Put(4, "21,0,0,Check");
    cells.pointlist()->Put(5, "22");
    const std::string line = cells.CellString();
    int edits = 0;
    e.OnSetEdit = [&](TObject*) { ++edits; };
    e.SetShowPoints(true);
    const auto lines = Calls(TCanvasOp::DrawLine);
    // Marks (a cross of the screen's 96 / 16 = 6 pixels) at the move, the line end and the
    // comment's anchor; the comment's text, font and end lines have no point.
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0].Points, Pts({{97, 100}, {104, 100}}));
    EXPECT_EQ(lines[2].Points, Pts({{197, 100}, {204, 100}}));
    EXPECT_EQ(lines[5].Points, Pts({{397, 300}, {404, 300}}));
    for (const TCanvasCall& c : lines)
        EXPECT_EQ(c.StrokePen, (TStrokePen{kAqua, 1, {}})) << c.Describe();
    // The takeoff line, drawn after the mark of its end.
    EXPECT_EQ(lines[4].Points, Pts({{100, 100}, {200, 100}}));
    // The comment is drawn through the annotation, in the colour of the drawing.
    const auto texts = Calls(TCanvasOp::DrawString);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].Text, "Check");
    EXPECT_EQ(texts[0].FillBrush.Color, kAqua);
    EXPECT_EQ(cells.CellString(), line) << "the cell's look is not rewritten";
    EXPECT_EQ(edits, 0);
}

TEST_F(DrawTest, TheObjectBeingEditedIsOneOutlineWithItsPointMarks)
{
    TTarnCustomCellList& cells = e.NewCell("A1", taArea);
    TTarnEditPointList edited;
    for (const char* line : {"1,10,10", "3,50,10", "3,50,50", "4,10,50"})
        edited.Add(line);
    TTarnEditPointList* slot = &edited;
    e.SetEditPointList(&slot);
    const std::string line = cells.CellString();
    e.DrawEditObject();
    const auto outline = Calls(TCanvasOp::DrawLines);
    ASSERT_EQ(outline.size(), 1u);
    // The close line's point is not part of the outline; an area closes back to its start.
    EXPECT_EQ(outline[0].Points, Pts({{10, 10}, {50, 10}, {50, 50}, {10, 10}}));
    EXPECT_EQ(outline[0].StrokePen, (TStrokePen{kAqua, 1, {}}));
    EXPECT_EQ(Calls(TCanvasOp::DrawLine).size(), 8u) << "a cross mark per line";
    EXPECT_EQ(cells.CellString(), line);
    EXPECT_EQ(e.LineWidth(), 2);
}

TEST_F(DrawTest, AHighlightBeingEditedIsOutlinedThroughEveryCorner)
{
    e.NewCell("A1", taArea);
    TTarnEditPointList edited;
    for (const char* line : {"23,10,10", "24,50,10", "24,50,50"})
        edited.Add(line);
    TTarnEditPointList* slot = &edited;
    e.SetEditPointList(&slot);
    e.DrawEditObject();
    const auto outline = Calls(TCanvasOp::DrawLines);
    ASSERT_EQ(outline.size(), 1u);
    EXPECT_EQ(outline[0].Points, Pts({{10, 10}, {50, 10}, {50, 50}, {10, 10}}));
    EXPECT_EQ(Calls(TCanvasOp::DrawLine).size(), 6u) << "a cross mark per corner";
}

TEST_F(DrawTest, TheCursorIsDrawnInvertingAndRemovedByDrawingItAgain)
{
    e.NewCell("A1", taCount);
    e.SetCursor(100, 200);
    auto lines = Calls(TCanvasOp::LineTo);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].Points, Pts({{100, 185}, {100, 216}}));
    EXPECT_EQ(lines[1].Points, Pts({{85, 200}, {116, 200}}));
    EXPECT_EQ(lines[0].Pen.Mode, pmXor);
    EXPECT_EQ(lines[0].Pen.Color, clWhite);
    EXPECT_EQ(canvas.Pen.Mode, pmCopy);
    EXPECT_EQ(e.CursorPos(), (TPoint{100, 200}));

    // Moving to the same place removes the cross-hair and draws it again there; (-1, -1)
    // only removes it.
    e.SetCursor(100, 200);
    e.SetCursor(-1, -1);
    lines = Calls(TCanvasOp::LineTo);
    ASSERT_EQ(lines.size(), 8u);
    for (size_t i = 2; i < 8; i += 2)
        EXPECT_EQ(lines[i].Points, lines[0].Points);
    EXPECT_EQ(e.CursorPos(), (TPoint{-1, -1}));
    e.SetCursor(-1, -1);
    EXPECT_EQ(Calls(TCanvasOp::LineTo).size(), 8u) << "nothing shown, nothing to remove";

    // With point boxes shown (for any tool but moving a point): a 30 by 30 square.
    e.SetShowPoints(true);
    canvas.ClearCalls();
    e.SetCursor(50, 60);
    const auto boxes = Calls(TCanvasOp::Polyline);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Points, Pts({{35, 45}, {65, 45}, {65, 75}, {35, 75}, {35, 45}}));
    e.ShowPointAction = taMovePoint;
    e.SetCursor(-1, -1);
    canvas.ClearCalls();
    e.SetCursor(50, 60);
    EXPECT_EQ(Calls(TCanvasOp::LineTo).size(), 2u);
}

TEST_F(DrawTest, TheCopyOutlineFollowsTheCursor)
{
    e.NewCell("A1", taArea);
    TTarnEditPointList edited;
    for (const char* line : {"1,0,0", "3,10,0", "3,10,10"})
        edited.Add(line);
    TTarnEditPointList* slot = &edited;
    e.SetEditPointList(&slot);
    e.InitCopyCursor();
    e.AddCopyPoint(0, {100, 100});
    e.AddCopyPoint(1, {120, 100});
    e.AddCopyPoint(2, {120, 130});
    e.FinalizeCopyCursor();
    e.SetCopyObject(true);
    canvas.Pen.Width = 4;
    e.SetCursor(300, 200);
    const auto outlines = Calls(TCanvasOp::Polyline);
    ASSERT_EQ(outlines.size(), 1u);
    EXPECT_EQ(outlines[0].Points, Pts({{300, 200}, {320, 200}, {320, 230}}));
    EXPECT_EQ(outlines[0].Pen, (TPen{clWhite, 1, psSolid, pmXor}));
    EXPECT_EQ(canvas.Pen.Width, 4) << "the pen comes back";
}

TEST_F(DrawTest, ClearingTheCanvasFillsTheControlWhiteAndForgetsTheCursor)
{
    e.NewCell("A1", taCount);
    e.SetCursor(10, 10);
    e.ClearCanvas();
    const auto fills = Calls(TCanvasOp::FillRect);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].Points, Pts({{0, 0}, {800, 600}}));
    EXPECT_EQ(fills[0].Brush, (TBrush{clWhite, bsSolid}));
    EXPECT_EQ(e.CursorPos(), (TPoint{-1, -1}));
}

TEST_F(DrawTest, PreviewDrawsThePrintCellsAtOneScaleInsideTheControl)
{
    TTarnCustomCellList& cells = e.NewCell("A1", taCount);
    e.Lines({{daPoint, 100, 100}, {daPoint, 200, 150}});
    e.NewCell("B1", taCount);
    e.Lines({{daPoint, 5000, 4000}, {daPoint, 5100, 4100}});
    e.PrintCells = {"A1", "B1"};
    e.SetRedraw(true);
    e.Preview();
    EXPECT_FALSE(e.Redraw());
    // The box is (100, 100) to (5101, 4101); the height decides: 0.95 * 600 / 4001.
    ASSERT_EQ(Calls(TCanvasOp::FillRect).size(), 1u) << "the control is cleared first";
    const auto lines = Calls(TCanvasOp::DrawLine);
    ASSERT_EQ(lines.size(), 8u);
    // 0.95 * 600 / 4001 pixels per drawing pixel, from the box's minimum for both cells.
    const TPoint centres[] = {{0, 0}, {14, 7}, {698, 555}, {712, 569}};
    for (size_t i = 0; i < 4; ++i) {
        const TDevicePoint from = lines[2 * i].Points[0];
        EXPECT_EQ(from, TDevicePoint(centres[i].X - 4, centres[i].Y)) << i;
    }
    EXPECT_LE(centres[3].X + 5, 0.95 * 800);
    // The shared origin is not stored: the cell's line keeps its own extents.
    EXPECT_EQ(cells.CellString().substr(0, 22), "B1=5000,5100,4000,4100");
    cells.FindCellInfo("B1");
    EXPECT_EQ(cells.MinX(), 5000);
}

} // namespace
