// Printed takeoff sheets built headless on the recording canvas: the page layout and its
// page flags, the print scale and point mappings, the preview extents, the printed cells with
// their colours and sub-totals, the style legend, the title block and the landscape turn.

#include "model/AdvDrawListN.h"

#include "Components/oem/FormatSettings.h"
#include "TestDrawList.h"
#include "model/ModelExceptions.h"
#include "model/PrintPage.h"
#include "platform/canvas/RecordingCanvas.h"
#include "platform/core/Clock.h"
#include "platform/report/PageBitmap.h"

#include "TestValues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

using namespace tarn;
using tarn::test::kRed;
using tarn::test::Pt;

namespace {

// Opaque black in the ARGB form that recorded fill brushes and stroke pens hold. The border test
// compares with clBlack instead, because it reads the canvas pen.
constexpr TArgb kBlack = MakeArgb(255, 0, 0, 0);

// The engine with its page state open to the test and the layers of a page recorded.
class PrintEngine : public TTarnAdvDrawListN {
public:
    // One entry per layer, in call order, with the key arguments written into the text, so a
    // single vector comparison checks which layers ran, in what order and where.
    std::vector<std::string> Layers;
    // Where the drawing image moves the view, when set.
    std::optional<TRect> MovedView;
    // While true, the takeoff, legend and title overrides log their call and draw nothing.
    // PrintDrawingImage ignores the switch and calls the engine either way. Tests that look at
    // drawn cells, markers or sub-totals must set it to false first.
    bool RecordOnly = true;

    // Writes the engine's page flags directly, so a test picks its page without going through a
    // print run. The flags stay set until the next call, so several pages can be composed with one
    // setting.
    void SetPages(bool first, bool second)
    {
        fFirstPage = first;
        fSecondPage = second;
    }
    // The height matters to the turned mapping, where a point (X, Y) lands at (Y, height - X).
    void SetPageHeight(int h) { fPageHeight = h; }
    using TTarnCustomDrawList::PrintPoint;
    using TTarnCustomDrawList::RotatePoint;
    // The qualified call skips virtual dispatch, so this reaches the arithmetic mapping of the
    // base class. A plain PrintPoint call on the engine ends in the owner's handlers instead. The
    // page height comes from fPageHeight, so SetPageHeight has to run first.
    void BasePrintPoint(int& X, int& Y, double x, double y, int offX, int offY, double sx,
                        double sy, bool rotate)
    {
        TTarnCustomDrawList::PrintPoint(X, Y, x, y, fPageHeight, offX, offY, sx, sy, rotate);
    }

    // The view is logged before it is replaced, so the entry shows what the page passed in.
    // Because view is a reference, the moved rectangle also reaches the caller, which places the
    // takeoff from it.
    void PrintDrawingImage(int w, int h, double px, double py, bool rotate, double& ox, double& oy,
                           TRect& view) override
    {
        Layers.push_back("Drawing " + std::to_string(view.Right) + "x" +
                         std::to_string(view.Bottom));
        // The replacement comes before the base call, so the engine and the caller both work with
        // the moved view.
        if (MovedView)
            view = *MovedView;
        TTarnAdvDrawListN::PrintDrawingImage(w, h, px, py, rotate, ox, oy, view);
    }
    // Logs the left and top it is given, which follow the view as the drawing image left it: a
    // view moved to 40,30 gives "Takeoff 40,30".
    void doPrintTakeoff(double ox, double oy, int h, int left, int top, bool rotate, double px,
                        double py) override
    {
        Layers.push_back("Takeoff " + std::to_string(left) + "," + std::to_string(top));
        if (!RecordOnly)
            TTarnAdvDrawListN::doPrintTakeoff(ox, oy, h, left, top, rotate, px, py);
    }
    // The bottom edge is enough to show that the legend stops where the title block starts: 3000
    // on a page of 3300 at 300 per inch.
    void doPrintStyles(TCanvas& canvas, const TRect& r) override
    {
        Layers.push_back("Styles " + std::to_string(r.Bottom));
        if (!RecordOnly)
            TTarnAdvDrawListN::doPrintStyles(canvas, r);
    }
    // Logs position, spacing and scale text. The scale is the caller's string passed on as it is,
    // so "Full" comes back as "Full".
    void PrintTitleBlock(TCanvas& canvas, const TRect& r, int space,
                         const std::string& scale) override
    {
        Layers.push_back("Title " + std::to_string(r.Left) + "," + std::to_string(r.Top) + " " +
                         std::to_string(space) + " " + scale);
        if (!RecordOnly)
            TTarnAdvDrawListN::PrintTitleBlock(canvas, r, space, scale);
    }
};

// Styles 0 to MaxIndex; any other index selects the default style 0, as the style set does.
class TestStyleSet : public TTarnCustomStyleSet {
public:
    int Max = 5;
    // Stays -1 until the first selection. SetStyleIndex cannot bring it back to -1, since an index
    // out of range ends at 0.
    int Selected = -1;
    int StyleIndex() const override { return Selected; }
    // The fallback to 0 is what lets a cell with a deleted style still show in the legend: with
    // Max 5, index 9 selects style 0.
    void SetStyleIndex(int value) override { Selected = value >= 0 && value <= Max ? value : 0; }
    int MaxIndex() const override { return Max; }
    // The "S-" in front is there to be removed: the legend tests expect "Style 1" for the name
    // "S-Style 1".
    std::string StyleName() const override { return "S-Style " + std::to_string(Selected); }
    // Style 1 alone is red, so a legend row drawn in the wrong style's colour shows up.
    TColor LineColor() const override { return Selected == 1 ? clRed : clBlue; }
    TPenStyle LineStyle() const override { return psSolid; }
    int LineWidth() const override { return 2; }
    TVeskPointStyle PointStyle() const override { return veskpsBox; }
    int FillStyle() const override { return 0; }
    std::string PointText() const override { return {}; }
};

class PrintSheetTest : public ::testing::Test {
protected:
    // Gives each test a current drawing, a factor and a raster handler, without which printing a
    // point on a raster drawing throws. Doubling makes the owner's mapping easy to tell from the
    // engine's own scale: a cell point (10, 10) must appear at (20, 20).
    PrintSheetTest()
    {
        SetTolerance(1e-12);
        e.setDrawingFileInfo("C:\\Plans\\A.pdf", 1, 100, 100, 1700, 2200);
        e.SetAdjFactor(8);
        // The viewer maps a drawing point to twice its coordinates.
        e.OnGetRasterPoint = [](int& X, int& Y, double x, double y, TObject*) {
            X = static_cast<int>(2 * x);
            Y = static_cast<int>(2 * y);
        };
    }

    // Makes the referenced cell current and fills it in. The cell is tied to the drawing that is
    // current at the call, so setDrawingFileInfo must come first when a cell belongs on another
    // drawing. The cast to a reference throws if the list has another type, so a wrong setup fails
    // at once.
    TTarnCellListOS& Cell(const std::string& ref, TTabletAction kind,
                          const std::vector<Pt>& points = {}, int style = 0)
    {
        e.SetSRC(ref);
        auto& cells = dynamic_cast<TTarnCellListOS&>(*e.DrawingListOS().celllist());
        cells.SetDrawingIndex(e.DrawingIndex());
        cells.SetTabletAction(kind);
        cells.SetStyle(style);
        // Stored at 1/8" = 1' (96): eight feet per inch, as the engine measures.
        cells.SetFactor(96);
        for (const Pt& p : points)
            cells.pointlist()->Add(cells.pointlist()->MakeLine(p.Action, {p.X, p.Y}));
        return cells;
    }

    // Composes an upright page from the origin with equal resolutions, zero offsets and the
    // engine's current factor. Tests of rotation or offsets call ComposePrintPage themselves.
    void Compose(int w, int h, int ppi, const std::string& scale = "1/8\" = 1'")
    {
        e.ComposePrintPage(canvas, {0, 0, w, h}, false, ppi, ppi, 0, 0, scale, e.Factor());
    }

    // Fixes the decimal and thousands separators for the test. It is declared before the engine,
    // so it is in force while the engine is built and until after it is destroyed.
    ScopedFormatSettings pin{{'.', ','}};
    // 2550 by 3300 pixels at 300 per inch is a page of 8.5 by 11 inches. Recorded calls pile up
    // over several pages unless a test clears them.
    TRecordingCanvas canvas{{2550, 3300}, 300};
    PrintEngine e;
};

// The title block takes the bottom inch: 3300 - 300 = 3000, which is also the bottom of the
// drawing and of the legend. At 8.5 inches wide it starts one inch in, at 300. The spacing of 37
// is an eighth of an inch, 37.5, truncated.
TEST_F(PrintSheetTest, PageFlagsDecideWhatGoesOnAPageAndTheTitleBlockAlwaysFollows)
{
    e.PrintDrawing = true;
    e.PrintMarkup = true;
    int markups = 0;
    // Markup belongs to the page that carries the drawing. It has no entry in Layers, so a counter
    // tells whether the owner was asked, and the count must be 0 on the legend's own page.
    e.OnPrintMarkup = [&](TCanvas* c, double zoom, bool, TObject*) {
        EXPECT_EQ(&canvas, c);
        EXPECT_EQ(1.0, zoom);
        ++markups;
    };
    struct Case {
        bool first, second;
        std::vector<std::string> layers;
        int markups;
    } cases[] = {
        // One page carries everything when the legend has no page of its own.
        {true,
         true,
         {"Drawing 2550x3000", "Takeoff 0,0", "Styles 3000", "Title 300,3000 37 1/8\" = 1'"},
         1},
        // The first of two pages: no legend.
        {true, false, {"Drawing 2550x3000", "Takeoff 0,0", "Title 300,3000 37 1/8\" = 1'"}, 1},
        // The legend's page: the legend and the title block only.
        {false, true, {"Styles 3000", "Title 300,3000 37 1/8\" = 1'"}, 0},
    };
    // One engine serves all cases, so the log and the counter are emptied before each page.
    for (const Case& c : cases) {
        e.Layers.clear();
        markups = 0;
        e.SetPages(c.first, c.second);
        Compose(2550, 3300, 300);
        EXPECT_EQ(c.layers, e.Layers) << c.first << c.second;
        EXPECT_EQ(c.markups, markups);
    }

    // A drawing image that moves the view moves the takeoff with it; 8 inches wide or less
    // puts the title block at the left edge.
    e.MovedView = TRect{40, 30, 2400, 2000};
    e.Layers.clear();
    e.SetPages(true, false);
    // 2400 pixels at 300 per inch are exactly 8 inches, the limit at which the title block still
    // goes to the left edge. Its top is 3000 - 300 = 2700 and does not follow the moved view; the
    // takeoff does.
    Compose(2400, 3000, 300, "Full");
    EXPECT_EQ(
        (std::vector<std::string>{"Drawing 2400x2700", "Takeoff 40,30", "Title 0,2700 37 Full"}),
        e.Layers);
    // Composing the page stores its resolution as the unit length for points, here 300 per inch.
    EXPECT_EQ(300, e.PointUnitLength);
}

// The frame runs through the outermost pixels, so a page of 1000 by 1200 ends at 999 and 1199; a
// line at 1000 or 1200 would fall off the page. The first corner is repeated to close the
// polyline.
TEST_F(PrintSheetTest, BordersFrameThePageInBlackAndTheFontTakesThePrintersResolution)
{
    e.PrintBorders = true;
    e.PrintTakeoff = false;
    TRecordingCanvas screen;
    screen.Font.Height = -16; // 12 points at 96 ppi
    // The print font is taken from the drawing canvas, so that canvas has to be set before the
    // page is composed.
    e.SetDrawCanvas(&screen);
    e.SetPages(true, false);
    Compose(1000, 1200, 100);
    const auto lines = canvas.CallsOf(TCanvasOp::Polyline);
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ((std::vector<TDevicePoint>{{0, 0}, {0, 1199}, {999, 1199}, {999, 0}, {0, 0}}),
              lines[0].Points);
    EXPECT_EQ(clBlack, lines[0].Pen.Color);
    EXPECT_EQ(pmCopy, lines[0].Pen.Mode);
    // The point size carries over, not the pixel height: 12 points take 16 pixels at 96 per inch
    // but about 17 at 100. Copying the height alone would shrink the text on paper as the
    // resolution rises.
    EXPECT_EQ(100, canvas.Font.PixelsPerInch);
    EXPECT_EQ(12, canvas.Font.Size());
}

// With factor 96, 600 per inch on paper and a drawing of 200 by 100, a scale of 96 gives 96 x 600
// / (96 x 200) = 3 across and 96 x 600 / (96 x 100) = 6 down. Halving the scale to 48 doubles
// both.
TEST_F(PrintSheetTest, PrintScaleIsFactorTimesResolutionOverScaleTimesDrawingResolution)
{
    e.SetXRes(200);
    e.SetYRes(100);
    e.SetFactor(96);
    // Units 1 and 3 use the plain formula. Units 2 divide the result by 2.54, the centimetres in
    // an inch, except in PDF mode, where the plain value stands.
    struct Case {
        int units;
        bool pdfMode;
        double nScale, pixelX, pixelY;
    } cases[] = {
        {1, false, 96, 3, 6},
        {3, false, 48, 6, 12},
        {2, false, 96, 3 / 2.54, 6 / 2.54},
        {2, true, 96, 3, 6},
    };
    for (const Case& c : cases) {
        e.SetUnits(c.units);
        e.PDFMode = c.pdfMode;
        e.getPrintScale(600, 600, c.nScale);
        EXPECT_DOUBLE_EQ(c.pixelX, e.PrintPixelX()) << c.units << c.pdfMode;
        EXPECT_DOUBLE_EQ(c.pixelY, e.PrintPixelY()) << c.units << c.pdfMode;
    }
}

// Each coordinate is scaled, then offset, then cut to an integer, and only after that turned. For
// 10.9 with offset 5 that is 15.9, cut to 15.
TEST_F(PrintSheetTest, PrintPointsAreOffsetScaledTruncatedAndTurnedWithThePage)
{
    e.SetPageHeight(1000);
    // The last case fixes the order of scale and offset: 0 x 2 + 100 = 100 turns into 1000 - 100 =
    // 900. Scaling the offset as well would give 200 and a row of 800.
    struct Case {
        double x, y;
        int offX, offY;
        double sx, sy;
        bool rotate;
        TPoint expected;
    } cases[] = {
        {10, 20, 0, 0, 3, 3, false, {30, 60}},
        {10.9, 20.9, 5, 7, 1, 1, false, {15, 27}}, // truncated
        {-1.5, 2, 0, 0, 1, 1, false, {-1, 2}},     // toward zero
        {10, 20, 0, 0, 3, 3, true, {60, 970}},     // (X, Y) to (Y, height - X)
        {0, 0, 100, 50, 2, 2, true, {50, 900}},
    };
    for (const Case& c : cases) {
        TPoint p;
        // The output goes into a fresh point for each case, so a mapping that wrote nothing could
        // not pass on the previous case's result.
        e.BasePrintPoint(p.X, p.Y, c.x, c.y, c.offX, c.offY, c.sx, c.sy, c.rotate);
        EXPECT_EQ(c.expected, p) << c.x << "," << c.y << " rotate " << c.rotate;
    }
}

// The engine's version hands the point to a handler chosen by the kind of drawing, OnGetCADPoint
// for CAD and OnGetRasterPoint otherwise. A missing handler raises eMyException rather than
// leaving the point at a default place.
TEST_F(PrintSheetTest, TheEngineAsksItsOwnerForPrintPointsAndStopsWithoutTheHandler)
{
    TPoint p;
    // The scales, offsets and rotation are chosen to spoil the result if they were used. The
    // handler alone gives 2 x 10.5 = 21 and 2 x 20.5 = 41.
    e.PrintPoint(p.X, p.Y, 10.5, 20.5, 999, 7, 7, 9, 9, true);
    EXPECT_EQ((TPoint{21, 41}), p) << "page height, offsets, scales and rotation unused";

    // The raster handler is still assigned here, so the exception also proves that a CAD drawing
    // does not fall back on it.
    e.SetIsCAD(true);
    int cadCalls = 0;
    try {
        e.PrintPoint(p.X, p.Y, 1, 2, 0, 0, 0, 1, 1, false);
        FAIL() << "a CAD drawing needs OnGetCADPoint";
    } catch (const eMyException& error) {
        EXPECT_EQ("OnGetCADPoint event not assigned", error.Message());
    }
    // Adding 1000 marks the result as this handler's: 1 becomes 1001, where the raster handler
    // would give 2.
    e.OnGetCADPoint = [&](int& X, int& Y, double x, double y, TObject* sender) {
        EXPECT_EQ(&e, sender);
        X = static_cast<int>(x) + 1000;
        Y = static_cast<int>(y);
        ++cadCalls;
    };
    e.PrintPoint(p.X, p.Y, 1, 2, 0, 0, 0, 1, 1, false);
    EXPECT_EQ((TPoint{1001, 2}), p);

    e.SetIsCAD(false);
    // Both directions are checked: with the CAD handler assigned, a raster drawing without its own
    // handler stops as well.
    e.OnGetRasterPoint = nullptr;
    EXPECT_THROW(e.PrintPoint(p.X, p.Y, 1, 2, 0, 0, 0, 1, 1, false), eMyException);
}

// The sender is a wrapper around the print canvas and not the engine, so a handler can reach the
// canvas through the sender too. Width and height are those of the whole page, while the view
// leaves out the bottom inch: 1200 - 100 = 1100.
TEST_F(PrintSheetTest, DrawingImageGoesToTheOwnerWithThePrintCanvasAsSender)
{
    e.PrintDrawing = true;
    e.PrintTakeoff = false;
    e.SetPages(true, false);
    int calls = 0;
    e.OnPrintDrawing = [&](TCanvas* c, int w, int h, double px, double py, bool rotate, double& ox,
                           double& oy, TRect& view, TObject* sender) {
        ++calls;
        auto* printCanvas = dynamic_cast<TPrintCanvasSender*>(sender);
        // A failed ASSERT leaves just this handler, not the test. It still keeps the next line
        // from reading through a null pointer.
        ASSERT_NE(nullptr, printCanvas);
        EXPECT_EQ(&canvas, &printCanvas->Canvas);
        EXPECT_EQ(&canvas, c);
        EXPECT_EQ(1000, w);
        EXPECT_EQ(1200, h);
        EXPECT_DOUBLE_EQ(e.PrintPixelX(), px);
        EXPECT_DOUBLE_EQ(e.PrintPixelY(), py);
        EXPECT_TRUE(rotate);
        EXPECT_EQ(5, ox);
        EXPECT_EQ(6, oy);
        EXPECT_EQ((TRect{0, 0, 1000, 1100}), view) << "the view as the page gives it";
    };
    // Rotation on and the offsets 5 and 6 are values that Compose does not pass, so the handler
    // can see that each arrives unchanged.
    e.ComposePrintPage(canvas, {0, 0, 1000, 1200}, true, 100, 100, 5, 6, "S", 1);
    // The checks sit inside the handler, so without this count a page that skipped the handler
    // would pass.
    EXPECT_EQ(1, calls);
}

// The extents join the cells of drawings A and B: the smallest x, 50, comes from B and the
// smallest y, 100, from A; the largest x, 500, from A and the largest y, 900, from B. They are
// drawing coordinates, not doubled by the print handler.
TEST_F(PrintSheetTest, PreviewExtentsCoverEveryDrawingAndKeepTheCurrentOne)
{
    Cell("A1", taArea, {{daMove, 100, 100}, {daLine, 500, 400}});
    e.setDrawingFileInfo("C:\\Plans\\B.pdf", 1, 100, 100, 1700, 2200);
    Cell("A2", taContLine, {{daMove, 50, 300}, {daLine, 200, 900}});
    // Drawing C has no cells and is current. It must not pull the minimum to zero, and it must be
    // current again after the other drawings were visited.
    e.setDrawingFileInfo("C:\\Plans\\C.pdf", 1, 100, 100, 1700, 2200);
    const int current = e.DrawingIndex();
    std::vector<double> seen;
    e.OnPreview = [&](double minX, double minY, double maxX, double maxY, TObject* sender) {
        EXPECT_EQ(&e, sender);
        seen = {minX, minY, maxX, maxY};
    };
    EXPECT_TRUE(e.PreviewPrep());
    EXPECT_EQ((std::vector<double>{50, 100, 500, 900}), seen);
    EXPECT_EQ(current, e.DrawingIndex());
}

// A cell without points counts as nothing to print. PreviewPrep then returns false, shows one
// error message, asks the owner to close and leaves OnPreview uncalled.
TEST_F(PrintSheetTest, NothingToPrintIsReportedAndClosesTheOwner)
{
    Cell("A1", taArea);
    std::vector<std::string> messages;
    e.OnMessageEvent = [&](const std::string& caption, const std::string& text, TMsgDlgType type,
                           TMsgDlgButtons buttons, int help, TMsgDlgBtn def, int&, TObject*) {
        messages.push_back(caption + "|" + text);
        EXPECT_EQ(mtError, type);
        EXPECT_EQ(TMsgDlgButtons{mbOK}, buttons);
        EXPECT_EQ(0, help);
        EXPECT_EQ(mbRetry, def);
    };
    int closes = 0;
    // The order is checked from inside the close handler: the message must already have been shown
    // when the close request comes.
    e.OnPostCloseRequest = [&](TObject*) {
        EXPECT_EQ(1u, messages.size()) << "after the message";
        ++closes;
    };
    bool previewed = false;
    e.OnPreview = [&](double, double, double, double, TObject*) { previewed = true; };
    EXPECT_FALSE(e.PreviewPrep());
    EXPECT_EQ((std::vector<std::string>{"Print Error|Nothing to print."}), messages);
    EXPECT_EQ(1, closes);
    EXPECT_FALSE(previewed);
}

// A colour count of 2 turns fill and outline black. Counts of -1 and 256 keep the cell's own red.
// The polygon is the cell's points through the doubling handler, so (100, 50) prints at (200,
// 100).
TEST_F(PrintSheetTest, CellsPrintInTheirColourOrBlackOnATwoColourPrinter)
{
    e.RecordOnly = false;
    e.SetPages(true, false);
    Cell("A1", taArea, {{daMove, 10, 10}, {daLine, 100, 10}, {daLine, 100, 50}, {daClose, 10, 10}});
    e.SetLineColor(clRed);
    struct Case {
        int colours;
        TArgb expected;
    } cases[] = {{-1, kRed}, {256, kRed}, {2, kBlack}};
    for (const Case& c : cases) {
        // Without clearing, the second page would find the first page's polygon as well and the
        // count of one would fail.
        canvas.ClearCalls();
        e.PrintNumColors = c.colours;
        Compose(2550, 3300, 300);
        const auto fills = canvas.CallsOf(TCanvasOp::FillPolygon);
        ASSERT_EQ(1u, fills.size()) << c.colours;
        EXPECT_EQ(c.expected, fills[0].FillBrush.Color) << c.colours;
        EXPECT_EQ((std::vector<TDevicePoint>{{20, 20}, {200, 20}, {200, 100}, {20, 20}}),
                  fills[0].Points);
        const auto outlines = canvas.CallsOf(TCanvasOp::DrawPolygon);
        ASSERT_EQ(1u, outlines.size());
        EXPECT_EQ(c.expected, outlines[0].StrokePen.Color);
    }
}

// Screen and print share one annotation object. Printing points it at the print canvas, print
// mapping and print colour, and must put the screen's settings back, or later comments on screen
// would land on the page.
TEST_F(PrintSheetTest, CommentsPrintThroughThePrintMappingAndTheScreenMappingComesBack)
{
    e.RecordOnly = false;
    e.SetPages(true, false);
    TTarnCellListOS& cells = Cell("A1", taCount, {{daAnnotateStart, 400, 300}});
    // The annotation start made by Cell is replaced with a full stored line, then the text line
    // and the closing line follow in that order.
    cells.pointlist()->Put(0, "20,400,300,2,0");
    cells.pointlist()->Add("21,0,0,Check");
    cells.pointlist()->Add("22");
    e.SetLineColor(clRed);
    e.PrintNumColors = 2;
    // Remembered before the print, because the canvas has to be the same one afterwards.
    TCanvas* screenCanvas = e.Annotation().Canvas;
    Compose(2550, 3300, 300);
    const auto texts = canvas.CallsOf(TCanvasOp::DrawString);
    ASSERT_EQ(1u, texts.size());
    EXPECT_EQ("Check", texts[0].Text);
    EXPECT_EQ((TDevicePoint{800, 600}), texts[0].Points[0]) << "the owner's print point";
    EXPECT_EQ(kBlack, texts[0].FillBrush.Color) << "the print colour";
    EXPECT_EQ(screenCanvas, e.Annotation().Canvas);
    TPoint p;
    // This handler adds 1, so (5, 6) must come out as (6, 7). The print mapping, had it stayed in
    // place, would give (10, 12).
    e.OnGetScaledPoint = [](double x, double y, bool, TPoint& q, TObject*) {
        q = {static_cast<int>(x) + 1, static_cast<int>(y) + 1};
    };
    e.Annotation().OffsetScalePointEvent(5, 6, p, nullptr);
    EXPECT_EQ((TPoint{6, 7}), p) << "the screen mapping again";
}

// The average point is rounded before it is mapped: (10 + 101) / 2 = 55.5 becomes 56 and prints at
// 112. Mapping 55.5 itself would give 111.
TEST_F(PrintSheetTest, SubTotalsSitInAWhiteBoxOnTheirAveragePointAndTheHandlerIsCleared)
{
    e.RecordOnly = false;
    e.SetPages(true, false);
    e.PrintMeasure = true;
    Cell("A1", taContLine, {{daMove, 10, 10}, {daLine, 101, 10}});
    Compose(2550, 3300, 300);
    const auto texts = canvas.CallsOf(TCanvasOp::TextOut);
    const auto boxes = canvas.CallsOf(TCanvasOp::FillRect);
    ASSERT_FALSE(texts.empty());
    ASSERT_FALSE(boxes.empty());
    // The average point (55.5, 10) rounds to (56, 10), printed at (112, 20).
    EXPECT_EQ(55.5, e.digAveCoord().X);
    // The text is centred by half its measured extent. The white box reaches 2 pixels further at
    // the left and top and 3 at the right and bottom.
    const TSize extent = canvas.TextExtent(texts[0].Text);
    const double hw = extent.cx / 2, hh = extent.cy / 2;
    EXPECT_EQ((std::vector<TDevicePoint>{{112 - hw - 2, 20 - hh - 2}, {112 + hw + 3, 20 + hh + 3}}),
              boxes[0].Points);
    EXPECT_EQ(clWhite, boxes[0].Brush.Color);
    EXPECT_EQ(bsSolid, boxes[0].Brush.Style);
    EXPECT_EQ((TDevicePoint{112 - hw, 20 - hh}), texts[0].Points[0]);
    EXPECT_EQ(e.LineColor(), texts[0].Font.Color);
    EXPECT_EQ(e.digSubTotalString(), texts[0].Text);
    // The handler is in place just for the print run. Left behind, it would go on receiving
    // sub-totals after the page is done.
    EXPECT_FALSE(e.OnSubCalculation) << "cleared after the run";

    // A CAD drawing whose owner maps only raster points stops the print, and the handler is
    // cleared all the same.
    e.SetIsCAD(true);
    // The exception comes from mapping a point in the middle of the run, so the clearing has to
    // happen on the way out too, not just after a normal end.
    try {
        Compose(2550, 3300, 300);
        FAIL() << "printed without OnGetCADPoint";
    } catch (const eMyException& error) {
        EXPECT_EQ("OnGetCADPoint event not assigned", error.Message());
    }
    EXPECT_FALSE(e.OnSubCalculation);
}

// Width 3 and unit 16 give (1.5 + 0.5) x 2 = 4 screen pixels, and 4 x 300 / 96 = 12.5, which
// becomes 12. Width 1 and unit 2 give 0.25, or 0.78 on the page, rounded to 1. A unit of 0 still
// gives size 1, so a marker does not vanish.
TEST_F(PrintSheetTest, PrintedMarkersFollowTheLineWidthThePrintUnitAndThePageResolution)
{
    e.RecordOnly = false;
    e.SetPages(true, false);
    e.PrintTakeoff = true;
    Cell("A1", taCount, {{daPoint, 100, 100}});
    // (width / 2 + 0.5) x unit / 8 screen pixels at 96 per inch, on a page of 300 per inch:
    // 3 and 16 give 12.5, rounded half to even.
    struct Case {
        int width;
        double unit;
        int size;
    } cases[] = {{3, 16, 12}, {1, 16, 6}, {1, 2, 1}, {1, 0, 1}};
    for (const Case& c : cases) {
        canvas.ClearCalls();
        e.SetLineWidth(c.width);
        e.PrintUnitLength = c.unit;
        Compose(2550, 3300, 300);
        // The cross marker's arms reach half its size either side of the point (200, 200),
        // the right arm including its last pixel.
        double minX = 1e9, maxX = -1e9;
        for (const TCanvasCall& call : canvas.CallsOf(TCanvasOp::DrawLine))
            for (const TDevicePoint& p : call.Points) {
                minX = std::min(minX, p.X);
                maxX = std::max(maxX, p.X);
            }
        // Size 12 has arms of 6: from 194 to 207, a span of 13. Size 1 has arms of 0 and a span of
        // 1. The extra pixel on the right also moves the middle from 200 to 200.5.
        EXPECT_EQ(c.size / 2 * 2 + 1, maxX - minX) << c.width << " " << c.unit;
        EXPECT_EQ(200.5, (minX + maxX) / 2);
    }
}

// Rows are keyed by style and kind of takeoff together: four cells give three rows, because A3 and
// A4 share both. Location 3 stacks the rows upward from the bottom, the first row lowest.
TEST_F(PrintSheetTest, LegendShowsOneRowPerStyleAndKindFromTheBottomRight)
{
    TestStyleSet styles;
    e.SetStyleControl(&styles);
    e.PrintStyleLegend = true;
    e.StyleLegendLocation = 3;
    canvas.Font.Height = -40;
    const TColor fontColor = canvas.Font.Color;
    Cell("A1", taCount, {{daPoint, 1, 1}}, 1);
    Cell("A2", taArea, {{daMove, 1, 1}}, 1);
    Cell("A3", taArea, {{daMove, 2, 2}}, 2);
    Cell("A4", taArea, {{daMove, 3, 3}}, 2);
    // Called directly, so neither the page flags nor the legend switch of a composed page plays a
    // part. The last argument false asks for the corner legend, not a full page.
    e.PrintStyles(canvas, {0, 0, 2000, 1500}, false);
    const auto names = canvas.CallsOf(TCanvasOp::TextOut);
    ASSERT_EQ(3u, names.size()) << "count and area of style 1, one row for the areas of style 2";
    EXPECT_EQ("Style 1", names[0].Text);
    EXPECT_EQ("Style 1", names[1].Text);
    EXPECT_EQ("Style 2", names[2].Text);
    // A sample is one and a half times the font height: 40 x 144 / 96 = 60. With a gap of 4, the
    // rows start at 1436, 1372 and 1308.
    const int h = 40 * 144 / 96;
    // Right-aligned left of the samples, which end 8 pixels inside the right edge.
    const int x0 = 2000 - h - 8;
    for (int n = 0; n < 3; ++n) {
        const int y = 1500 - (h + 4) * (n + 1);
        EXPECT_EQ((TDevicePoint{static_cast<double>(x0 - canvas.TextWidth(names[n].Text) - 5),
                                static_cast<double>(y + h / 6)}),
                  names[n].Points[0])
            << n;
    }
    EXPECT_EQ(clRed, names[0].Font.Color) << "in the style's colour";
    EXPECT_EQ(clBlue, names[2].Font.Color);
    EXPECT_EQ(fontColor, canvas.Font.Color) << "font colour restored";
}

// Index 9 is above MaxIndex, so the style set answers with style 0. The two cells that carry 9
// still share one row, and the row for style 3 keeps its place before it.
TEST_F(PrintSheetTest, LegendOfCellsWhoseStylesWereDeletedShowsTheirDefaultStyle)
{
    TestStyleSet styles;
    styles.Max = 5;
    e.SetStyleControl(&styles);
    Cell("A1", taContLine, {{daMove, 1, 1}}, 3);
    Cell("A2", taContLine, {{daMove, 1, 1}}, 9);
    Cell("A3", taContLine, {{daMove, 1, 1}}, 9);
    // The last argument true gives the legend a page of its own, where rows run downward from the
    // top.
    e.PrintStyles(canvas, {0, 0, 2000, 1500}, true);
    const auto names = canvas.CallsOf(TCanvasOp::TextOut);
    ASSERT_EQ(2u, names.size());
    EXPECT_EQ("Style 3", names[0].Text);
    EXPECT_EQ("Style 0", names[1].Text) << "style 9 is gone: the default style";
    // A full page centres the samples and starts one row down.
    const int h = 11 * 144 / 96;
    EXPECT_EQ((TDevicePoint{static_cast<double>((2000 - h) / 2 + h + 10),
                            static_cast<double>(h + 4 + h / 6)}),
              names[0].Points[0]);
}

// The legend needs both a style set and the switch. The title block writes with TextRect, so
// TextOut calls on this page are legend rows alone. The canvas is not cleared in between, so the
// final count of 1 covers all three pages.
TEST_F(PrintSheetTest, LegendGoesOnThePageOnlyWithAStyleSetAndTheLegendSwitch)
{
    e.RecordOnly = false;
    TestStyleSet styles;
    Cell("A1", taCount, {{daPoint, 1, 1}}, 1);
    e.SetPages(false, true);
    e.PrintStyleLegend = true;
    Compose(2550, 3300, 300);
    EXPECT_TRUE(canvas.CallsOf(TCanvasOp::TextOut).empty()) << "no style set";
    e.SetStyleControl(&styles);
    e.PrintStyleLegend = false;
    Compose(2550, 3300, 300);
    EXPECT_TRUE(canvas.CallsOf(TCanvasOp::TextOut).empty()) << "legend switched off";
    e.PrintStyleLegend = true;
    Compose(2550, 3300, 300);
    EXPECT_EQ(1u, canvas.CallsOf(TCanvasOp::TextOut).size());
}

// The block is 400 by 200, cut into four rows of 50. Three rows hold one text each; the bottom row
// is divided a quarter in from either side, at 200 and 400, and holds scale, program and date.
TEST_F(PrintSheetTest, TitleBlockHasFourRowsTwoDividersAndFiveTextsInTheirCells)
{
    // The date in the last cell comes from the clock and the short date format, so both are fixed
    // here to make the text repeatable.
    const ScopedClock clock({2025, 3, 14});
    TFormatSettings us{'.', ','};
    us.ShortDateFormat = "m/d/yyyy";
    const ScopedFormatSettings date(us);
    e.ReportTitle1 = "Job:";
    e.Job = "Depot";
    e.ReportTitle2 = "Location:";
    e.Location = "Yard 4";
    e.ReportTitle3 = "Measurement:";
    e.Measurement = "Walls";
    e.AppProgram = "Takeoff 7";
    canvas.Font.Height = -20;
    // The font's own resolution decides how many pixels 8 points take: 11 at 96 per inch. The
    // canvas itself has 300, which would make the program name far larger.
    canvas.Font.PixelsPerInch = 96;
    const int L = 100, T = 1000;
    // The class name in the call bypasses the recording override, so the block is drawn although
    // RecordOnly is still true.
    e.TTarnAdvCustomDrawListVB::PrintTitleBlock(canvas, {L, T, L + 400, T + 200}, 10, "1:50");

    const auto rects = canvas.CallsOf(TCanvasOp::Rectangle);
    ASSERT_EQ(4u, rects.size());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ((std::vector<TDevicePoint>{{double(L), double(T + 50 * i)},
                                             {double(L + 400), double(T + 50 * (i + 1))}}),
                  rects[i].Points)
            << "row " << i;
    const auto lines = canvas.CallsOf(TCanvasOp::LineTo);
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ((std::vector<TDevicePoint>{{200, 1150}, {200, 1200}}), lines[0].Points);
    EXPECT_EQ((std::vector<TDevicePoint>{{400, 1150}, {400, 1200}}), lines[1].Points);

    // Texts are centred vertically by their em: (50 - 20) / 2 = 15 in the print font, and (50 -
    // 11) / 2 = 19 after truncation for the smaller program name.
    const int v = (50 - 20) / 2;  // a text cell as high as the em of 20 pixels
    const int v8 = (50 - 11) / 2; // 8 points at 96 ppi: an em of 11 pixels
    struct Text {
        std::string text;
        TRect cell;
        // The cells keep the spacing of 10 from the borders and dividers at the sides and 1 pixel
        // at the top and bottom, so text does not touch the lines.
        TDevicePoint at;
    } expected[] = {
        {"Job: Depot", {110, 1001, 490, 1049}, {110, double(1000 + v)}},
        {"Location: Yard 4", {110, 1051, 490, 1099}, {110, double(1050 + v)}},
        {"Measurement: Walls", {110, 1101, 490, 1149}, {110, double(1100 + v)}},
        {"Print Scale: 1:50", {110, 1151, 190, 1199}, {110, double(1150 + v)}},
        {"Takeoff 7", {210, 1151, 390, 1199}, {210, double(1150 + v8)}},
        {"Date: 3/14/2025", {410, 1151, 490, 1199}, {410, double(1150 + v)}},
    };
    // Each recorded call holds the text position first, then the top left and bottom right corners
    // of its cell.
    const auto texts = canvas.CallsOf(TCanvasOp::TextRect);
    ASSERT_EQ(6u, texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(expected[i].text, texts[i].Text);
        EXPECT_EQ(expected[i].at, texts[i].Points[0]) << expected[i].text;
        EXPECT_EQ((TDevicePoint{double(expected[i].cell.Left), double(expected[i].cell.Top)}),
                  texts[i].Points[1])
            << expected[i].text;
        EXPECT_EQ((TDevicePoint{double(expected[i].cell.Right), double(expected[i].cell.Bottom)}),
                  texts[i].Points[2])
            << expected[i].text;
    }
    EXPECT_EQ(8, texts[4].Font.Size()) << "the program in 8 points";
    EXPECT_EQ(-20, canvas.Font.Height) << "font size restored";
    // Each text fits its cell in the font it is written in: the scale and the date, too long
    // for theirs in the print font, in that font made smaller, at the same place.
    for (size_t i = 0; i < texts.size(); ++i) {
        // Measuring uses the canvas font, so each text's recorded font is put in place first. This
        // overwrites the font, so the check that the print font was restored has to come before
        // the loop.
        canvas.Font = texts[i].Font;
        EXPECT_LE(canvas.TextWidth(texts[i].Text), expected[i].cell.Width()) << texts[i].Text;
        EXPECT_LE(canvas.TextHeight("Hp"), expected[i].cell.Height()) << texts[i].Text;
    }
    EXPECT_EQ(-20, texts[0].Font.Height) << "a text that fits keeps the print font";
}

// A pixel (x, y) moves to column y and row 4 - 1 - x: (3, 0) goes to the top left and (0, 0) to
// the bottom left. This is the same turn as the one for printed points.
TEST(PrintPageTurnTest, ALandscapePageTurnsWithEveryPixelInPlace)
{
    // 4 pixels of 3 bytes fill a row exactly: no padding after the last pixel.
    TPageBitmap page(4, 3);
    ASSERT_EQ(12, page.BytesPerLine());
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            // Each pixel carries its own coordinates, so a misplaced one tells where it came from.
            // The constant third byte shows a shift by a single byte, which would put 200 in
            // another channel.
            uint8_t* p = page.ScanLine(y) + 3 * x;
            p[0] = static_cast<uint8_t>(x);
            p[1] = static_cast<uint8_t>(y);
            p[2] = 200;
        }
    const TPageBitmap turned = TurnPageQuarter(page);
    ASSERT_EQ(3, turned.Width());
    ASSERT_EQ(4, turned.Height());
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            const uint8_t* p = turned.ScanLine(4 - 1 - x) + 3 * y;
            EXPECT_EQ(x, p[0]) << x << "," << y;
            EXPECT_EQ(y, p[1]) << x << "," << y;
            EXPECT_EQ(200, p[2]);
        }
}

// A single d or m writes no leading zero and a double one does: day 4 is "4" or "04". The slash in
// the format stands for the separator, so "dd/mm/yyyy" with a dot gives 04.03.2025.
TEST(ShortDateTest, TodayIsWrittenInTheShortDateFormat)
{
    const ScopedClock clock({2025, 3, 4});
    struct Case {
        const char* format;
        char separator;
        const char* text;
    } cases[] = {
        {"m/d/yyyy", '/', "3/4/2025"},
        {"dd/mm/yyyy", '.', "04.03.2025"},
        {"yyyy/mm/dd", '-', "2025-03-04"},
        {"d/m/yy", '/', "4/3/25"},
    };
    for (const Case& c : cases) {
        TFormatSettings s;
        s.ShortDateFormat = c.format;
        s.DateSeparator = c.separator;
        EXPECT_EQ(c.text, FormatShortDate(Today(), s)) << c.format;
    }
    {
        // The inner guard ends with this block and must bring back the date of the outer one, not
        // the real date.
        const ScopedClock inner({1999, 12, 31});
        EXPECT_EQ((TDate{1999, 12, 31}), Today());
    }
    EXPECT_EQ((TDate{2025, 3, 4}), Today()) << "guards nest";
}

} // namespace
