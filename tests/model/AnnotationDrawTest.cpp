// Drawing, hit tests and deletion of annotations, on the recording canvas. Its text metrics
// are fixed proportions of the em: each character advances half an em, a line is 1.2 em
// high and a string's box is padded by a sixth of the em on either side.
#include "model/Annotation.h"
#include "DevicePoints.h"

#include "model/ModelExceptions.h"
#include "platform/canvas/RecordingCanvas.h"

#include <gtest/gtest.h>

using namespace tarn;
using tarn::test::Pts;

namespace {

// Builds the opaque colour value that the recorded brushes and pens are compared with. Alpha is
// forced to FF and red goes into bits 16 to 23, so clRed becomes 0xFFFF0000.
constexpr TArgb Argb(TColor c)
{
    return 0xFF000000u | (static_cast<TArgb>(GetRValue(c)) << 16) |
           (static_cast<TArgb>(GetGValue(c)) << 8) | static_cast<TArgb>(GetBValue(c));
}

// Drawing point (x, y) shows at screen pixel (x + 100, y + 50).
void OffsetMapping(TAnnotation& a)
{
    // The casts drop fractions, and neither Zoom nor Scale enters the mapping. A test that changes
    // the zoom therefore changes the size of what is drawn and leaves its anchor where it was.
    a.OffsetScalePointEvent = [](double x, double y, TPoint& p, TObject*) {
        p = {static_cast<int>(x) + 100, static_cast<int>(y) + 50};
    };
}

// Width 2 and psDot are what the tests later see as a pen of width 2 with dashes {2, 2, 2, 2}. The
// size of 10 gives an em of 10 pixels at zoom 1, the base of the expected text boxes.
TCommentInfo Comment(double x, double y, std::vector<std::string> lines, TColor color = clBlue)
{
    TCommentInfo c;
    c.X = x;
    c.Y = y;
    c.Width = 2;
    c.Style = psDot;
    c.Font.Name = "Arial";
    c.Font.SetSize(10);
    c.Font.Color = color;
    c.Comment = std::move(lines);
    return c;
}

// An associated index of -1 ties the arrow to no comment, so it starts at its own first point. The
// position picks the place on the comment's box where a tied arrow starts.
TArrowInfo Arrow(std::vector<TTarnRealPoint> points, TColor color = clMaroon, int associated = -1,
                 int position = 0)
{
    TArrowInfo a;
    a.PointList = std::move(points);
    a.Color = color;
    a.Associated = associated;
    a.AssociatedPosition = position;
    return a;
}

// The default fill style 255 comes out as the hs20Percent hatch and 5 as hsBackwardDiagonal;
// HighlightShapes checks both.
THighlightInfo Highlight(TDrawAction action, std::vector<TTarnRealPoint> points,
                         TColor color = clTeal, int fillStyle = 255)
{
    THighlightInfo h;
    h.Action = action;
    h.PointList = std::move(points);
    h.Color = color;
    h.FillStyle = fillStyle;
    return h;
}

TEST(AnnotationDraw, NeedsTheScreenMappingAndACanvas)
{
    TAnnotation a;
    TCommentInfo c = Comment(10, 20, {"A"});
    // A marker value: Draw stores a newly measured box in each comment it draws, so finding 1, 2,
    // 3, 4 afterwards shows that measuring never started.
    c.Box = {1, 2, 3, 4};
    a.AddComment(c);
    a.AddArrow(Arrow({{0, 0}, {5, 5}}));
    TRecordingCanvas canvas;
    // A completed Draw leaves the pen width at 1, so a width still at 4 proves that Draw returned
    // before touching the canvas state.
    canvas.Pen.Width = 4;
    a.Canvas = &canvas;
    a.Draw();
    EXPECT_TRUE(canvas.Calls().empty());
    EXPECT_EQ(canvas.Pen.Width, 4);
    EXPECT_EQ(a.getCommentInfo(0).Box, (TRect{1, 2, 3, 4}));

    // The reverse case: the mapping is present but the canvas is null. Draw has to return before
    // using the canvas, again leaving the stored box as it was.
    OffsetMapping(a);
    a.Canvas = nullptr;
    a.Draw();
    EXPECT_EQ(a.getCommentInfo(0).Box, (TRect{1, 2, 3, 4}));
}

// Font of 10 pixels at zoom 1: "CDE" is 15 wide plus 2 x 10/6 padding, two lines are 24 high;
// the box grows by the pen width + 2 on every side.
TEST(AnnotationDraw, ReadableCommentIsTextInABox)
{
    TAnnotation a;
    OffsetMapping(a);
    TRecordingCanvas canvas;
    a.Canvas = &canvas;
    a.AddComment(Comment(10, 20, {"AB", "CDE"}));
    a.Draw();

    ASSERT_EQ(canvas.Calls().size(), 3u);
    const TCanvasCall& fill = canvas.Calls()[0];
    EXPECT_EQ(fill.Op, TCanvasOp::FillRectangle);
    EXPECT_EQ(fill.FillBrush, TFillBrush::MakeSolid(0xFFFFFFFFu));
    // The text starts at (110, 70) and the margin is pen width 2 + 2 = 4, which gives the corner
    // (106, 66). The bottom edge is 70 + 24 + 4 = 98.
    EXPECT_DOUBLE_EQ(fill.Points[0].X, 106);
    EXPECT_DOUBLE_EQ(fill.Points[0].Y, 66);
    EXPECT_DOUBLE_EQ(fill.Points[1].X, 110 + 15 + 20.0 / 6 + 4);
    EXPECT_DOUBLE_EQ(fill.Points[1].Y, 98);

    const TCanvasCall& text = canvas.Calls()[1];
    EXPECT_EQ(text.Op, TCanvasOp::DrawString);
    EXPECT_EQ(text.Text, "AB\r\nCDE");
    // The text keeps the mapped anchor itself; the margin is added outwards around it and does not
    // push the text in.
    EXPECT_EQ(text.Points, Pts({{110, 70}}));
    EXPECT_EQ(text.SurfaceFont, (TSurfaceFont{"Arial", 10, 0, TFontUnit::Pixel}));
    EXPECT_EQ(text.FillBrush, TFillBrush::MakeSolid(Argb(clBlue)));

    const TCanvasCall& frame = canvas.Calls()[2];
    EXPECT_EQ(frame.Op, TCanvasOp::DrawRectangle);
    // Background and frame share the same corners, and the frame is drawn last so that neither the
    // fill nor the text covers it.
    EXPECT_EQ(frame.Points, fill.Points);
    EXPECT_EQ(frame.StrokePen, (TStrokePen{Argb(clBlue), 2, {2, 2, 2, 2}}));
    // The stored box is the drawn one in whole pixels: the right edge 110 + 15 + 3.33 + 4 = 132.33
    // becomes 132. Arrows tied to the comment take their start from this box.
    EXPECT_EQ(a.getCommentInfo(0).Box, (TRect{106, 66, 132, 98}));
}

TEST(AnnotationDraw, CommentFontStylesFollowTheStoredStyle)
{
    TAnnotation a;
    OffsetMapping(a);
    TRecordingCanvas canvas;
    a.Canvas = &canvas;
    TCommentInfo c = Comment(0, 0, {"A"});
    c.Font.Include(fsBold);
    c.Font.Include(fsItalic);
    a.AddComment(c);
    a.Draw();
    // Both flags must arrive together in one style value. Using at(0) makes a missing text call
    // fail the test with an exception instead of reading past the end.
    EXPECT_EQ(canvas.CallsOf(TCanvasOp::DrawString).at(0).SurfaceFont.Style,
              TSurfaceFont::Bold | TSurfaceFont::Italic);
}

// Font 10 at zoom 0.5 is 5 pixels: no text, one line per text line and one more, spaced by
// the box height over their count; at zoom 0.6 (6 pixels) the text is drawn.
TEST(AnnotationDraw, CommentBelowTheReadableSizeIsDrawnAsLines)
{
    TAnnotation a;
    OffsetMapping(a);
    TRecordingCanvas canvas;
    a.Canvas = &canvas;
    a.AddComment(Comment(10, 20, {"ABCDEFGH", "XY"}));
    a.Zoom = 0.5;
    a.Draw();

    EXPECT_TRUE(canvas.CallsOf(TCanvasOp::DrawString).empty());
    const double width = (40 + 20.0 / 6) * 0.5; // measured at the font's own size, then zoomed
    const auto lines = canvas.CallsOf(TCanvasOp::DrawLine);
    // Two text lines give three drawn lines, so the spacing is 24 x 0.5 / 3 = 4 and the lines lie
    // at 74, 78 and 82, the last one on the bottom edge of the box.
    ASSERT_EQ(lines.size(), 3u);
    for (size_t k = 0; k < lines.size(); ++k) {
        const double y = 70 + 4.0 * static_cast<double>(k + 1); // 12 high / 3, truncated
        // Each line is inset by 4 on the left and 6 on the right. With a width of 21.67 it runs
        // from 114 to 125.67, however long the text line it stands for.
        EXPECT_EQ(lines[k].Points, Pts({{114, y}, {110 + width - 6, y}}));
        EXPECT_EQ(lines[k].StrokePen, (TStrokePen{Argb(clBlue), 2, {2, 2, 2, 2}}));
    }
    const auto frame = canvas.CallsOf(TCanvasOp::DrawRectangle);
    ASSERT_EQ(frame.size(), 1u);
    // Unlike the readable form, this frame has no margin: it starts at the anchor and has just the
    // zoomed text size.
    EXPECT_EQ(frame[0].Points, Pts({{110, 70}, {110 + width, 82}}));
    // The right edge 110 + 21.67 = 131.67 is stored as 132, so the box is rounded to the nearest
    // pixel and not cut down.
    EXPECT_EQ(a.getCommentInfo(0).Box, (TRect{110, 70, 132, 82}));

    // The canvas keeps adding to its record, so without clearing it the lines of the first drawing
    // would fail the last check.
    canvas.ClearCalls();
    a.Zoom = 0.6;
    a.Draw();
    const auto text = canvas.CallsOf(TCanvasOp::DrawString);
    ASSERT_EQ(text.size(), 1u);
    EXPECT_EQ(text[0].SurfaceFont.EmSize, 6);
    EXPECT_TRUE(canvas.CallsOf(TCanvasOp::DrawLine).empty());
}

TEST(AnnotationDraw, CommentWithoutTextDrawsAnEmptyBox)
{
    TAnnotation a;
    OffsetMapping(a);
    TRecordingCanvas canvas;
    a.Canvas = &canvas;
    a.AddComment(Comment(0, 0, {}));
    // The font is 2 pixels here, well under the readable size, so the branch that draws lines is
    // taken. With no text lines it must not add its usual extra line, and the box shrinks to the
    // anchor point.
    a.Zoom = 0.2;
    a.Draw();
    EXPECT_TRUE(canvas.CallsOf(TCanvasOp::DrawLine).empty());
    EXPECT_EQ(a.getCommentInfo(0).Box, (TRect{100, 50, 100, 50}));
}

// Two comments (blue, navy); the line colour starts red and the selection colour is lime.
TEST(AnnotationDraw, CommentColoursBySelectionAndCell)
{
    // frame0 and frame1 are the colours drawn. The other three are state read back after Draw,
    // because drawing also writes to the stored comment fonts and to LineColor.
    struct Case {
        const char* name;
        bool selectFirst;
        bool cell;
        TColor frame0, frame1, fontAfter0, fontAfter1, lineColorAfter;
    };
    const Case cases[] = {
        {"own colours", false, false, clBlue, clNavy, clBlue, clNavy, clNavy},
        {"cell colour", false, true, clRed, clRed, clRed, clRed, clRed},
        {"selected", true, false, clLime, clNavy, clBlue, clNavy, clNavy},
        // The selection colour stays on the selected comment: the cell's other comments
        // keep the cell colour.
        {"selected in a cell", true, true, clLime, clRed, clBlue, clRed, clRed},
    };
    for (const Case& c : cases) {
        TAnnotation a;
        OffsetMapping(a);
        TRecordingCanvas canvas;
        a.Canvas = &canvas;
        a.AddComment(Comment(0, 0, {"A"}, clBlue));
        a.AddComment(Comment(0, 40, {"B"}, clNavy));
        a.LineColor = clRed;
        // Lime appears in no font and is not the line colour, so finding it in a call can be due
        // to the selection alone.
        a.SelectionColor = clLime;
        a.CellAnnotation = c.cell;
        // Set beforehand so that the check at the end of the loop shows Draw clearing it.
        a.CADCanvas = true;
        if (c.selectFirst) {
            a.Selected = ats_Comment;
            a.SelectedIndex = 0;
        }
        a.Draw();
        const auto frames = canvas.CallsOf(TCanvasOp::DrawRectangle);
        ASSERT_EQ(frames.size(), 2u) << c.name;
        EXPECT_EQ(frames[0].StrokePen.Color, Argb(c.frame0)) << c.name;
        EXPECT_EQ(frames[1].StrokePen.Color, Argb(c.frame1)) << c.name;
        const auto texts = canvas.CallsOf(TCanvasOp::DrawString);
        // Text and frame share one colour, including the selection colour.
        EXPECT_EQ(texts.at(0).FillBrush.Color, Argb(c.frame0)) << c.name;
        // Selection colours the drawing without changing the stored font, whereas the cell colour
        // is written into the fonts of unselected comments. In a cell with comment 0 selected, its
        // font stays blue while that of comment 1 turns red.
        EXPECT_EQ(a.getCommentInfo(0).Font.Color, c.fontAfter0) << c.name;
        EXPECT_EQ(a.getCommentInfo(1).Font.Color, c.fontAfter1) << c.name;
        // Without a cell colour, LineColor ends as the colour of the last comment, navy. With one
        // it must stay red, since the comments that follow take their colour from it.
        EXPECT_EQ(a.LineColor, c.lineColorAfter) << c.name;
        EXPECT_FALSE(a.CADCanvas) << c.name;
    }
}

TEST(AnnotationDraw, ArrowStartsOnItsCommentsBox)
{
    TAnnotation a;
    OffsetMapping(a);
    TRecordingCanvas canvas;
    a.Canvas = &canvas;
    a.AddComment(Comment(10, 20, {"AB", "CDE"})); // box 106, 66, 132, 98
    // Position 5 is the middle of the right edge. For this box that is (132, (66 + 98) / 2) =
    // (132, 82), which replaces the first point (-40, -40); the remaining points go through the
    // mapping.
    a.AddArrow(Arrow({{-40, -40}, {200, 20}, {300, 20}}, clMaroon, 0, 5));
    // Index 1 is one past the last comment. Such an arrow is still drawn, from its own first
    // point, and raises no error.
    a.AddArrow(Arrow({{0, 0}, {10, 0}}, clMaroon, 1, 5)); // names no comment
    a.Draw();
    const auto runs = canvas.CallsOf(TCanvasOp::DrawLines);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].Points, Pts({{132, 82}, {300, 70}, {400, 70}}));
    EXPECT_EQ(runs[1].Points, Pts({{100, 50}, {110, 50}}));
}

// The head is h = 25 x Scale / 100 x DpiX / screen pixels per inch long, at least 6, and as
// wide as long; its corners are rounded to whole pixels.
TEST(AnnotationDraw, ArrowHeadSize)
{
    struct Case {
        double scale;
        int dpiX, screenPpi;
        double h;
    };
    // In order: 25 x 0.96 = 24; 2.5 and 0, both raised to the minimum of 6; 25 x 192 / 96 = 50;
    // and a screen resolution of 0, which must not be divided by and gives the same 24 as a ratio
    // of 1.
    for (const Case& c : {Case{96, 96, 96, 24}, Case{10, 96, 96, 6}, Case{0, 96, 96, 6},
                          Case{100, 192, 96, 50}, Case{96, 96, 0, 24}}) {
        TAnnotation a;
        OffsetMapping(a);
        TRecordingCanvas canvas;
        a.Canvas = &canvas;
        a.Scale = c.scale;
        a.DpiX = c.dpiX;
        a.ScreenPixelsPerInch = c.screenPpi;
        a.AddArrow(Arrow({{0, 0}, {100, 0}}));
        a.Draw();
        const auto heads = canvas.CallsOf(TCanvasOp::FillPolygon);
        ASSERT_EQ(heads.size(), 1u) << c.scale;
        // The tip is the arrow's last point, (200, 50). For h = 24 the base corners are (176, 62)
        // and (176, 38), half the length to either side of the line.
        EXPECT_EQ(heads[0].Points,
                  Pts({{200, 50}, {200 - c.h, 50 + c.h / 2}, {200 - c.h, 50 - c.h / 2}}))
            << heads[0].Describe();
        EXPECT_EQ(heads[0].FillBrush, TFillBrush::MakeSolid(Argb(clMaroon)));
    }
}

TEST(AnnotationDraw, ArrowHeadFollowsTheLastSegment)
{
    TAnnotation a;
    OffsetMapping(a);
    TRecordingCanvas canvas;
    a.Canvas = &canvas;
    a.Scale = 96;
    a.DpiX = 96;
    // Last segment (0, 0) to (30, 40): unit (0.6, 0.8); base centre 24 back at
    // (115.6, 70.8), corners 12 across: (106, 78) and (125.2, 63.6) rounded.
    a.AddArrow(Arrow({{-50, 0}, {0, 0}, {30, 40}}));
    a.Draw();
    const auto heads = canvas.CallsOf(TCanvasOp::FillPolygon);
    ASSERT_EQ(heads.size(), 1u);
    // The direction comes from the last segment alone; the first one, which runs level, has no
    // effect. The corners lie along the perpendicular (-0.8, 0.6), 12 pixels each way, and the
    // order tip, left, right is part of the check.
    EXPECT_EQ(heads[0].Points, Pts({{130, 90}, {106, 78}, {125, 64}}));
}

TEST(AnnotationDraw, ArrowsWithoutALastSegmentHaveNoHead)
{
    TAnnotation a;
    OffsetMapping(a);
    TRecordingCanvas canvas;
    a.Canvas = &canvas;
    // A single point makes neither a line nor a head, so this arrow adds nothing to the calls
    // counted below.
    a.AddArrow(Arrow({{5, 5}}));                   // read from a cut-off text
    // The last segment has length zero and so no direction to point a head in. The line itself is
    // still drawn, with the repeated point kept.
    a.AddArrow(Arrow({{0, 0}, {20, 0}, {20, 0}})); // the last two points coincide
    a.Draw();
    EXPECT_TRUE(canvas.CallsOf(TCanvasOp::FillPolygon).empty());
    const auto runs = canvas.CallsOf(TCanvasOp::DrawLines);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].Points.size(), 3u);
}

TEST(AnnotationDraw, ArrowColours)
{
    // Selection recolours the line but not the head. The head takes the arrow's own colour or the
    // cell colour, and LineColor is left at the head's colour in all four cases.
    struct Case {
        const char* name;
        bool selected, cell;
        TColor line, head, lineColorAfter;
    };
    const Case cases[] = {
        {"own colour", false, false, clMaroon, clMaroon, clMaroon},
        {"cell colour", false, true, clRed, clRed, clRed},
        {"selected", true, false, clLime, clMaroon, clMaroon},
        {"selected in a cell", true, true, clLime, clRed, clRed},
    };
    for (const Case& c : cases) {
        TAnnotation a;
        OffsetMapping(a);
        TRecordingCanvas canvas;
        a.Canvas = &canvas;
        a.AddArrow(Arrow({{0, 0}, {50, 0}}, clMaroon));
        a.LineColor = clRed;
        a.SelectionColor = clLime;
        a.CellAnnotation = c.cell;
        if (c.selected) {
            a.Selected = ats_Arrow;
            a.SelectedIndex = 0;
        }
        a.Draw();
        EXPECT_EQ(canvas.CallsOf(TCanvasOp::DrawLines).at(0).StrokePen.Color, Argb(c.line))
            << c.name;
        EXPECT_EQ(canvas.CallsOf(TCanvasOp::FillPolygon).at(0).FillBrush.Color, Argb(c.head))
            << c.name;
        EXPECT_EQ(a.LineColor, c.lineColorAfter) << c.name;
    }
}

// No canvas or mapping is set: the start point is worked out from the stored box alone. That is
// why comments have to be drawn, and their boxes refreshed, before the arrows tied to them.
TEST(AnnotationDraw, ArrowStartPointsRoundTheBox)
{
    TAnnotation a;
    TCommentInfo c = Comment(0, 0, {"A"});
    c.Box = {10, 20, 31, 41};
    a.AddComment(c);
    // The positions run from the top left corner down the left side, along the bottom, up the
    // right side and back along the top. The odd coordinate sums pin the rounding down: (10 + 31)
    // / 2 gives 20 and (20 + 41) / 2 gives 30.
    const TPoint expected[] = {{10, 20}, {10, 30}, {10, 41}, {20, 41}, {31, 41},
                               {31, 30}, {31, 20}, {20, 20}, {0, 0},   {0, 0}};
    // Positions 8 and -1 lie outside the eight places and give (0, 0), while a comment index out
    // of range throws.
    const int positions[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, -1};
    for (size_t i = 0; i < std::size(positions); ++i)
        EXPECT_EQ(a.getArrowStart(0, positions[i]), expected[i]) << positions[i];
    EXPECT_THROW(a.getArrowStart(1, 0), EArgumentOutOfRangeException);
    EXPECT_THROW(a.getArrowStart(-1, 0), EArgumentOutOfRangeException);
}

TEST(AnnotationDraw, HighlightShapes)
{
    TAnnotation a;
    OffsetMapping(a);
    TRecordingCanvas canvas;
    a.Canvas = &canvas;
    a.AddHighlight(Highlight(daHighlightStart, {{0, 0}, {40, 0}, {40, 30}}));
    a.AddHighlight(Highlight(daRect1, {{0, 0}, {100, 0}, {100, 50}}, clTeal, 5));
    // Through (0, 0), (3, 0), (0, 3): centre (1.5, 1.5), radius 2.12; the corners are rounded
    // in drawing units to (-1, -1) and (4, 4).
    a.AddHighlight(Highlight(daCircle1, {{0, 0}, {3, 0}, {0, 3}}));
    // Centre and a point on the circle: the offset (3, 4) gives radius 5, so the box is (5, 5) to
    // (15, 15) in drawing units, or (105, 55) to (115, 65) on screen.
    a.AddHighlight(Highlight(daCircleCtr, {{10, 10}, {13, 14}}));
    // This action has no shape to draw. It is here so that the counts of two polygons and two
    // ellipses show it was passed over.
    a.AddHighlight(Highlight(daMove, {{0, 0}, {1, 1}}));
    a.Draw();

    const auto fills = canvas.CallsOf(TCanvasOp::FillPolygon);
    const auto outlines = canvas.CallsOf(TCanvasOp::DrawPolygon);
    ASSERT_EQ(fills.size(), 2u);
    ASSERT_EQ(outlines.size(), 2u);
    EXPECT_EQ(fills[0].Points, Pts({{100, 50}, {140, 50}, {140, 80}}));
    // The hatch background has alpha 0, so what lies under the highlight stays visible between the
    // strokes.
    EXPECT_EQ(fills[0].FillBrush, TFillBrush::MakeHatch(hs20Percent, Argb(clTeal), 0x00FFFFFF));
    EXPECT_EQ(outlines[0].Points, fills[0].Points);
    // An empty dash list means an unbroken outline, in contrast to the dotted comment frame.
    EXPECT_EQ(outlines[0].StrokePen, (TStrokePen{Argb(clTeal), 2, {}}));
    // The fourth corner is the third less the first side.
    EXPECT_EQ(fills[1].Points, Pts({{100, 50}, {200, 50}, {200, 100}, {100, 100}, {100, 50}}));
    EXPECT_EQ(fills[1].FillBrush.HatchStyle, hsBackwardDiagonal);
    EXPECT_EQ(outlines[1].Points, fills[1].Points);

    const auto ellipseFills = canvas.CallsOf(TCanvasOp::FillEllipse);
    const auto ellipses = canvas.CallsOf(TCanvasOp::DrawEllipse);
    ASSERT_EQ(ellipseFills.size(), 2u);
    ASSERT_EQ(ellipses.size(), 2u);
    EXPECT_EQ(ellipses[0].Points, Pts({{99, 49}, {104, 54}}));
    EXPECT_EQ(ellipses[1].Points, Pts({{105, 55}, {115, 65}}));
    for (const TCanvasCall& fill : ellipseFills)
        EXPECT_EQ(fill.FillBrush.HatchStyle, hs20Percent);
    EXPECT_EQ(ellipseFills[1].Points, ellipses[1].Points);
}

TEST(AnnotationDraw, CircleBoxIsSpannedWhicheverWayTheAxesRun)
{
    TAnnotation a;
    // The y axis is flipped and both axes are doubled, so the lower drawing corner becomes the
    // higher screen coordinate.
    a.OffsetScalePointEvent = [](double x, double y, TPoint& p, TObject*) {
        p = {static_cast<int>(2 * x) + 100, 500 - static_cast<int>(2 * y)};
    };
    TRecordingCanvas canvas;
    a.Canvas = &canvas;
    a.AddHighlight(Highlight(daCircleCtr, {{5, 0}, {10, 0}}));
    a.Draw();
    // Centre (5, 0) and radius 5 give the corners (0, -5) and (10, 5), which map to (100, 510) and
    // (120, 490). The call must hold the smaller y first, or the ellipse would have a negative
    // height.
    EXPECT_EQ(canvas.CallsOf(TCanvasOp::DrawEllipse).at(0).Points, Pts({{100, 490}, {120, 510}}));
}

// A record that lost points (a cut-off text, an edit) is left out; the rest still draw.
TEST(AnnotationDraw, HighlightsWithTooFewPointsAreSkipped)
{
    TAnnotation a;
    OffsetMapping(a);
    TRecordingCanvas canvas;
    a.Canvas = &canvas;
    // A rectangle and a circle through points each need three points, and a circle by its centre
    // needs two. Each of these first three records is one short.
    a.AddHighlight(Highlight(daRect1, {{0, 0}, {10, 0}}));
    a.AddHighlight(Highlight(daCircle1, {{0, 0}, {10, 0}}));
    a.AddHighlight(Highlight(daCircleCtr, {{0, 0}}));
    // It has enough points, but no circle passes through three points on one line, so it is left
    // out as well.
    a.AddHighlight(Highlight(daCircle1, {{0, 0}, {10, 0}, {20, 0}})); // on one line
    a.AddHighlight(Highlight(daHighlightStart, {{0, 0}, {10, 0}, {10, 10}}));
    ASSERT_NO_THROW(a.Draw());
    EXPECT_TRUE(canvas.CallsOf(TCanvasOp::DrawEllipse).empty());
    ASSERT_EQ(canvas.CallsOf(TCanvasOp::DrawPolygon).size(), 1u);
    EXPECT_EQ(canvas.CallsOf(TCanvasOp::DrawPolygon)[0].Points.size(), 3u);
}

TEST(AnnotationDraw, HighlightColours)
{
    // A selected highlight keeps its own colour as fill even in a cell, where a selected arrow's
    // head takes the cell colour. LineColor also stays red when the highlight is selected, instead
    // of taking on its colour.
    struct Case {
        const char* name;
        bool selected, cell;
        TColor outline, fill, lineColorAfter;
    };
    const Case cases[] = {
        {"own colour", false, false, clTeal, clTeal, clTeal},
        {"cell colour", false, true, clRed, clRed, clRed},
        {"selected", true, false, clLime, clTeal, clRed},
        {"selected in a cell", true, true, clLime, clTeal, clRed},
    };
    for (const Case& c : cases) {
        TAnnotation a;
        OffsetMapping(a);
        TRecordingCanvas canvas;
        a.Canvas = &canvas;
        a.AddHighlight(Highlight(daCircleCtr, {{0, 0}, {10, 0}}, clTeal));
        a.LineColor = clRed;
        a.SelectionColor = clLime;
        a.CellAnnotation = c.cell;
        if (c.selected) {
            a.Selected = ats_Highlight;
            a.SelectedIndex = 0;
        }
        a.Draw();
        EXPECT_EQ(canvas.CallsOf(TCanvasOp::DrawEllipse).at(0).StrokePen.Color, Argb(c.outline))
            << c.name;
        EXPECT_EQ(canvas.CallsOf(TCanvasOp::FillEllipse).at(0).FillBrush.Color, Argb(c.fill))
            << c.name;
        EXPECT_EQ(a.LineColor, c.lineColorAfter) << c.name;
    }
}

TEST(AnnotationDraw, CommentsThenArrowsThenHighlightsThenPenWidthOne)
{
    TAnnotation a;
    OffsetMapping(a);
    TRecordingCanvas canvas;
    canvas.Pen.Width = 5;
    canvas.Pen.Mode = pmXor;
    a.Canvas = &canvas;
    // Added in the reverse of the expected drawing order, so the order seen below comes from Draw
    // and not from the order of adding.
    a.AddHighlight(Highlight(daCircleCtr, {{0, 0}, {10, 0}}));
    a.AddArrow(Arrow({{0, 0}, {50, 0}}));
    a.AddComment(Comment(0, 0, {"A"}));
    a.Draw();
    std::vector<TCanvasOp> ops;
    for (const TCanvasCall& call : canvas.Calls())
        ops.push_back(call.Op);
    EXPECT_EQ(ops, (std::vector<TCanvasOp>{TCanvasOp::FillRectangle, TCanvasOp::DrawString,
                                           TCanvasOp::DrawRectangle, TCanvasOp::DrawLines,
                                           TCanvasOp::FillPolygon, TCanvasOp::FillEllipse,
                                           TCanvasOp::DrawEllipse}));
    EXPECT_EQ(canvas.Pen.Width, 1);
    // Draw resets the pen width but leaves the mode as the caller set it.
    EXPECT_EQ(canvas.Pen.Mode, pmXor);
}

TEST(AnnotationDraw, CommentBoxIsMeasuredAtTheFontsOwnSize)
{
    TAnnotation a;
    const TCommentInfo c = Comment(10, 20, {"AB", "CDE"});
    EXPECT_EQ(a.CommentBox(c), (TRect{10, 20, 10, 20})); // nothing to measure on

    TRecordingCanvas canvas;
    a.Canvas = &canvas;
    // The width 15 + 3.33 puts the right edge at 28.33, stored as 28. This is the bare text box,
    // without the margin that Draw adds around readable text.
    EXPECT_EQ(a.CommentBox(c), (TRect{10, 20, 28, 44}));
    OffsetMapping(a);
    a.Zoom = 3;
    // The mapping moves the anchor by (100, 50), but the size stays 18 by 24 even at zoom 3.
    EXPECT_EQ(a.CommentBox(c), (TRect{110, 70, 128, 94}));
    // Measuring text records no call, so the box can be asked for without drawing anything.
    EXPECT_TRUE(canvas.Calls().empty());
}

// Arrow 0 runs through (10, 10) and (50, 50); comment 0 is anchored at (52, 52); highlight 0
// has the points (100, 100), (200, 100) and (200, 200).
TEST(AnnotationSelection, HitTestOrderAndBounds)
{
    struct Case {
        TTarnRealPoint at;
        double radius;
        TAnnotationSelection kind;
        int index, point;
    };
    // The reach is a square with its edges included: (51, 51) hits the arrow point (50, 50) at
    // radius 1 although the straight distance is 1.41. At 60.5 the arrow is 10.5 away in x, while
    // the comment anchor is 8.5 away and still within 10.
    const Case cases[] = {
        {{51, 51}, 1, ats_Arrow, 0, 1},       // arrow point and comment anchor: the arrow
        {{53, 53}, 1, ats_Comment, 0, 0},     // the anchor only
        {{200, 201}, 1, ats_Highlight, 0, 2}, // the highlight's third point
        {{60, 50}, 10, ats_Arrow, 0, 1},      // on the square's edge
        {{60.5, 50}, 10, ats_Comment, 0, 0},  // just outside it for the arrow
        {{10, 10}, 0, ats_Arrow, 0, 0},       {{400, 400}, 5, ats_None, -1, -1},
    };
    for (const Case& c : cases) {
        TAnnotation a;
        a.AddArrow(Arrow({{10, 10}, {50, 50}}));
        a.AddComment(Comment(52, 52, {"A"}));
        a.AddHighlight(Highlight(daHighlightStart, {{100, 100}, {200, 100}, {200, 200}}));
        // Starts from a selection that none of the cases expects, so the test must overwrite kind
        // and index each time. A miss has to reset them to none and -1.
        a.Selected = ats_Highlight;
        a.SelectedIndex = 3;
        a.SelectionRadius = c.radius;
        a.TestSelection(c.at, {});
        EXPECT_EQ(a.Selected, c.kind) << c.at.X << "," << c.at.Y;
        EXPECT_EQ(a.SelectedIndex, c.index) << c.at.X << "," << c.at.Y;
        EXPECT_EQ(a.SelectedPoint, c.point) << c.at.X << "," << c.at.Y;
    }
}

TEST(AnnotationSelection, ChangeIsSignalledOncePerAnnotation)
{
    TAnnotation a;
    a.AddArrow(Arrow({{10, 10}, {50, 50}}));
    a.AddArrow(Arrow({{300, 300}, {350, 350}}));
    a.SelectionRadius = 2;
    int events = 0;
    a.OnSelectionChange = [&](TObject* sender) {
        EXPECT_EQ(sender, &a);
        ++events;
    };
    // Radius 2 reaches the second point of arrow 0. Going from no selection to this arrow is the
    // first change signalled.
    a.TestSelection({50, 50}, {10, 10});
    EXPECT_EQ(events, 1);
    EXPECT_EQ(a.SelectedPoint, 1);
    // The same arrow at another of its points: nothing changes, not even the point.
    a.TestSelection({10, 10}, {});
    EXPECT_EQ(events, 1);
    EXPECT_EQ(a.SelectedPoint, 1);
    // A different arrow of the same kind counts as a change, so comparing the kind alone would not
    // be enough; this time the point is updated too.
    a.TestSelection({300, 301}, {});
    EXPECT_EQ(events, 2);
    EXPECT_EQ(a.SelectedIndex, 1);
    EXPECT_EQ(a.SelectedPoint, 0);
    a.TestSelection({0, 200}, {});
    EXPECT_EQ(events, 3);
    EXPECT_EQ(a.Selected, ats_None);
    // A second miss finds the selection already empty and therefore raises no event.
    a.TestSelection({0, 201}, {});
    EXPECT_EQ(events, 3);
}

// Comments 0, 1, 2; arrow A starts at comment 1, arrow B at comment 2, arrow C at none.
TEST(AnnotationSelection, DeletingACommentDeletesItsArrowsAndRenumbersTheRest)
{
    TAnnotation a;
    for (int i = 0; i < 3; ++i)
        a.AddComment(Comment(10.0 * i, 0, {"c" + std::to_string(i)}));
    a.AddArrow(Arrow({{0, 0}, {1, 1}}, clRed, 1));
    a.AddArrow(Arrow({{0, 0}, {2, 2}}, clGreen, 2));
    a.AddArrow(Arrow({{0, 0}, {3, 3}}, clBlue, -1));
    int events = 0;
    a.OnSelectionChange = [&](TObject*) { ++events; };

    // Setting the fields directly raises no event, so the one counted below comes from
    // DeleteSelected.
    a.Selected = ats_Comment;
    a.SelectedIndex = 0;
    a.DeleteSelected();
    EXPECT_EQ(events, 1);
    EXPECT_EQ(a.Selected, ats_None);
    EXPECT_EQ(a.SelectedIndex, -1);
    EXPECT_EQ(a.SelectedPoint, -1);
    ASSERT_EQ(a.CommentCount(), 2);
    EXPECT_EQ(a.getCommentInfo(0).Comment[0], "c1");
    ASSERT_EQ(a.ArrowCount(), 3);
    // Comment 0 is gone, so links 1 and 2 move down to 0 and 1 and still name the same comments.
    // The -1 of the free arrow must not be lowered.
    EXPECT_EQ(a.getArrowInfo(0).Associated, 0);
    EXPECT_EQ(a.getArrowInfo(1).Associated, 1);
    EXPECT_EQ(a.getArrowInfo(2).Associated, -1);

    // Index 0 is now the comment "c1". Deleting it takes the red arrow along, and the green
    // arrow's link drops from 1 to 0.
    a.Selected = ats_Comment;
    a.SelectedIndex = 0;
    a.DeleteSelected();
    ASSERT_EQ(a.ArrowCount(), 2);
    EXPECT_EQ(a.getArrowInfo(0).Color, clGreen);
    EXPECT_EQ(a.getArrowInfo(0).Associated, 0);
    EXPECT_EQ(a.getArrowInfo(1).Color, clBlue);
    EXPECT_EQ(a.getArrowInfo(1).Associated, -1);
    ASSERT_EQ(a.CommentCount(), 1);
    EXPECT_EQ(a.getCommentInfo(0).Comment[0], "c2");
    EXPECT_EQ(events, 2);
}

TEST(AnnotationSelection, DeletingArrowsAndHighlights)
{
    TAnnotation a;
    a.AddArrow(Arrow({{0, 0}, {1, 1}}, clRed));
    a.AddArrow(Arrow({{0, 0}, {1, 1}}, clGreen));
    a.AddHighlight(Highlight(daCircleCtr, {{0, 0}, {1, 0}}, clRed));
    a.AddHighlight(Highlight(daCircleCtr, {{0, 0}, {1, 0}}, clGreen));
    a.Selected = ats_Arrow;
    a.SelectedIndex = 0;
    a.DeleteSelected();
    ASSERT_EQ(a.ArrowCount(), 1);
    EXPECT_EQ(a.getArrowInfo(0).Color, clGreen);
    a.Selected = ats_Highlight;
    a.SelectedIndex = 1;
    // Given a valid value first, so that the -1 checked below shows the point being reset together
    // with the kind.
    a.SelectedPoint = 0;
    a.DeleteSelected();
    ASSERT_EQ(a.HighlightCount(), 1);
    EXPECT_EQ(a.getHighlightInfo(0).Color, clRed);
    EXPECT_EQ(a.Selected, ats_None);
    EXPECT_EQ(a.SelectedPoint, -1);

    int events = 0;
    a.OnSelectionChange = [&](TObject*) { ++events; };
    // With no selection this is a quiet no-op: the remaining arrow and highlight stay, and no
    // event is raised.
    a.DeleteSelected(); // nothing selected
    EXPECT_EQ(a.Count(), 2);
    EXPECT_EQ(events, 0);
}

TEST(AnnotationSelection, DeletingAStaleSelectionFailsAndDeletesNothing)
{
    TAnnotation a;
    a.AddComment(Comment(0, 0, {"A"}));
    // The arrow's link equals the stale index on purpose. If arrows were removed before the
    // comment index was checked, this one would be lost although the call fails.
    a.AddArrow(Arrow({{0, 0}, {1, 1}}, clRed, 4)); // names a comment that is gone
    a.Selected = ats_Comment;
    a.SelectedIndex = 4;
    EXPECT_THROW(a.DeleteSelected(), EArgumentOutOfRangeException);
    EXPECT_EQ(a.ArrowCount(), 1);
    EXPECT_EQ(a.CommentCount(), 1);
    // The failed call also leaves the selection as it was, so no part of the object has changed.
    EXPECT_EQ(a.Selected, ats_Comment);

    a.Selected = ats_Arrow;
    a.SelectedIndex = 0;
    // Clear empties the lists but does not reset the selected kind; otherwise the next call would
    // return quietly instead of throwing.
    a.Clear();
    EXPECT_THROW(a.DeleteSelected(), EArgumentOutOfRangeException);
    a.Selected = ats_Highlight;
    EXPECT_THROW(a.DeleteSelected(), EArgumentOutOfRangeException);
}

} // namespace
