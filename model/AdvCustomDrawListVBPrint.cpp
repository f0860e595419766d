// Printing of the engine linked to the style set: the extents for the print preview, every
// cell of a drawing in printer pixels with its sub-totals, the style legend and the title
// block of a printed sheet.

#include "model/AdvCustomDrawListVB.h"

#include "Components/oem/FormatSettings.h"
#include "model/ControlPixels.h"
#include "model/PrintStyleExample.h"
#include "platform/canvas/Canvas.h"
#include "platform/core/Clock.h"
#include "platform/core/ScopeExit.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <set>
#include <utility>

namespace tarn {

namespace {

// A text without its first two characters (code points), as legends show style names.
std::string WithoutFirstTwo(const std::string& name)
{
    // The inner loop skips UTF-8 continuation bytes (10xxxxxx), so the cut never lands inside a
    // character. A name of two characters or fewer gives an empty string; "1 Wall" gives "Wall".
    size_t at = 0;
    for (int n = 0; n < 2 && at < name.size(); ++n) {
        ++at;
        while (at < name.size() && (static_cast<unsigned char>(name[at]) & 0xC0) == 0x80)
            ++at;
    }
    return name.substr(at);
}

// The range test relies on the order in which TDrawAction declares its values: an action put
// between daAnnotateStart and daHighlightEnd counts as printed markup too, while daAnnotateFont is
// named on its own.
bool IsPrintedMarkupLine(TDrawAction a)
{
    return (a >= daAnnotateStart && a <= daHighlightEnd) || a == daAnnotateFont;
}

// The canvas's font made as much smaller as it needs for `text` to fit `width` x `height`
// pixels: its advance within the width and a line of it ("Hp") within the height. The title
// block's cells keep their size whatever the print font, so a text too large for its cell is
// fitted to it instead of being cut.
void FitFontToCell(TCanvas& canvas, const std::string& text, int width, int height)
{
    // A negative width counts as 0. An empty text has no advance to speak of, so with it the line
    // height alone decides, which the title block uses for its first fitting.
    const auto fits = [&] {
        return canvas.TextHeight("Hp") <= height && canvas.TextWidth(text) <= std::max(0, width);
    };
    int pixels = std::abs(canvas.Font.Height);
    if (pixels <= 1 || fits())
        return;
    // The tighter of the two ratios gives the first guess. A font of 40 pixels whose line is 48
    // high, in a cell 24 high with width to spare, shrinks by 0.5 to 20. The divisors are held at
    // 1 or more so that an empty text cannot divide by zero.
    const double shrink =
        std::min(static_cast<double>(height) / std::max(1, canvas.TextHeight("Hp")),
                 static_cast<double>(width) / std::max(1, canvas.TextWidth(text)));
    // A cell narrower than its margins makes the ratio negative; the clamp then gives 1 pixel, and
    // the font never grows.
    pixels = std::clamp(static_cast<int>(pixels * shrink), 1, pixels);
    canvas.Font.Height = -pixels;
    // Text metrics do not shrink exactly in step with the font height, so the guess may still be a
    // little too large. It is lowered pixel by pixel, and at 1 pixel the loop gives up even if the
    // text does not fit.
    while (pixels > 1 && !fits())
        canvas.Font.Height = -(--pixels);
}

} // namespace

// --- Print preview --------------------------------------------------------------------

bool TTarnAdvCustomDrawListVB::PreviewPrep()
{
    // The range starts inverted, so if no drawing contributes an extent the test minX <= maxX
    // fails and the preview counts as empty.
    constexpr double big = std::numeric_limits<double>::max();
    double minX = big, minY = big, maxX = -big, maxY = -big;
    if (TTarnCustomDrawingList* list = DrawingList(); list && list->Count() > 0) {
        // Each drawing is made current in turn to add its extents to the same four values. The
        // drawing selected before is put back before a handler runs.
        const int current = list->DrawingNo();
        for (int i = 0; i < list->Count(); ++i) {
            list->SetDrawingNo(i);
            list->MinMax(minX, maxX, minY, maxY);
        }
        list->SetDrawingNo(current);
    }
    // True means there is something to print, also when no OnPreview handler is assigned. A single
    // point is enough, since equal minimum and maximum pass.
    if (minX <= maxX && minY <= maxY) {
        if (OnPreview)
            OnPreview(minX, minY, maxX, maxY, this);
        return true;
    }
    // With nothing to print the message comes first and the request to close after it, so the user
    // has answered before the owner is asked to close.
    if (OnMessageEvent) {
        int answer = 0;
        OnMessageEvent("Print Error", "Nothing to print.", mtError, TMsgDlgButtons{mbOK}, 0,
                       mbRetry, answer, this);
    }
    if (OnPostCloseRequest)
        OnPostCloseRequest(this);
    return false;
}

// --- Takeoff --------------------------------------------------------------------------

void TTarnAdvCustomDrawListVB::doPrintTakeoff(double OriginX, double OriginY, int lPageHeight,
                                              int iViewLeft, int iViewTop, bool bRotate,
                                              double nPixelX, double nPixelY)
{
    // The event handler the run takes over is cleared when it ends, also by an error.
    const TScopeExit cleared([this] { OnSubCalculation = nullptr; });
    // For the length of this run a sub-total reported by the engine is written on the page by
    // PrintSubTotal. The guard above is declared first, so the early return below clears the
    // handler as well.
    OnSubCalculation = [this](TObject*) { PrintSubTotal(); };
    TTarnCustomCellList* cells = CurrentCells();
    TCanvas* canvas = PrintCanvas();
    if (!cells || !canvas)
        return;
    // Each cell is measured at its own scales; the engine's factors come back afterwards.
    const TScopeExit factors([this, x = AdjFactor(), y = AdjFactorY()] { SetAdjFactors(x, y); });
    // The order matters: the cell is made current first, because the style, the scale and the
    // drawing that follow are all taken from the current cell. Sub-totals come after the cell's
    // shapes, so their white boxes lie on top of its lines.
    for (int i = 0; i < cells->Count(); ++i) {
        cells->SetCellIndex(i);
        TakeCellStyle();
        TakeCellScale();
        PrintCellTakeoff(OriginX, OriginY, lPageHeight, iViewLeft, iViewTop, bRotate, nPixelX,
                         nPixelY, *canvas);
        if (PrintMeasure)
            CalcSubTotals();
    }
}

// Writes the look of the cell's style into the cell itself, where the drawing code then reads it.
// The style set stays on that style, unlike in TakeStyleSetLook; without styles the cell keeps the
// look it has.
void TTarnAdvCustomDrawListVB::TakeCellStyle()
{
    TTarnCustomStyleSet* set = StyleControl();
    TTarnCustomCellList* cells = CurrentCells();
    if (!UseStyles || !set || !cells)
        return;
    set->SetStyleIndex(cells->Style());
    cells->setStyleInfo(set->FillStyle(), set->LineColor(), set->LineStyle(), set->LineWidth(),
                        set->PointStyle());
}

// Fills the caller's structure and leaves the cell alone. The style set is shared, so its
// selection is only borrowed and put back; when styles are off or a list is absent, the structure
// comes back unchanged.
void TTarnAdvCustomDrawListVB::TakeStyleSetLook(TCellDrawStyle& style) const
{
    TTarnCustomStyleSet* set = StyleControl();
    TTarnCustomCellList* cells = CurrentCells();
    if (!UseStyles || !set || !cells)
        return;
    const int selected = set->StyleIndex();
    set->SetStyleIndex(cells->Style());
    style.Color = set->LineColor();
    style.LineStyle = set->LineStyle();
    style.Width = set->LineWidth();
    style.FillStyle = set->FillStyle();
    style.PointStyle = set->PointStyle();
    set->SetStyleIndex(selected);
}

// The kind of the current cell picks the calculation. Kinds not listed, such as points, get no
// sub-totals.
void TTarnAdvCustomDrawListVB::CalcSubTotals()
{
    switch (TabletAction()) {
    case taContLine:
        CalcContLength();
        break;
    case taSecLine:
        CalcSecLength();
        break;
    case taArea:
        CalcArea(true);
        break;
    default:
        break;
    }
}

void TTarnAdvCustomDrawListVB::PrintSubTotal()
{
    TCanvas* canvas = PrintCanvas();
    if (!PrintMeasure || !canvas)
        return;
    // The label is centred on the engine's average coordinate, rounded to whole drawing units and
    // then mapped with the page height, origin, scales and rotation kept in members, since the
    // event carries none of them.
    const TTarnRealPoint& at = digAveCoord();
    int x = 0, y = 0;
    PrintPoint(x, y, ControlRound(at.X), ControlRound(at.Y), fPageHeight, fPOrgX, fPOrgY, fPixelX,
               fPixelY, fRotate);
    const std::string& text = digSubTotalString();
    const TCanvasFont font = canvas->Font;
    // The sign of the font height is kept because it tells which height is meant, character or
    // cell. At a scale of 1.5 a height of -20 becomes -30, and a tiny scale still leaves 1 pixel.
    if (const double scale = PrintLabelScale(); scale != 1) {
        const int height = ControlRound(std::abs(font.Height) * scale);
        canvas->Font.Height = font.Height < 0 ? -std::max(1, height) : std::max(1, height);
    }
    const TSize extent = canvas->TextExtent(text);
    const int hw = extent.cx / 2;
    const int hh = extent.cy / 2;
    const TBrush brush = canvas->Brush;
    canvas->Brush = TBrush{clWhite, bsSolid};
    // White paper is laid under the text so that lines do not run through it. A text of 40 by 10
    // pixels centred at (100, 50) clears from (78, 43) to (123, 58).
    canvas->FillRect({x - hw - 2, y - hh - 2, x + hw + 3, y + hh + 3});
    canvas->Font.Color = LineColor();
    canvas->Brush.Style = bsClear;
    canvas->TextOut(x - hw, y - hh, text);
    // The canvas is shared with the cells still to be drawn, so the font and the brush go back as
    // they were.
    canvas->Font = font;
    canvas->Brush = brush;
}

// At 1 PrintSubTotal skips the scaling and keeps the canvas font's own height.
double TTarnAdvCustomDrawListVB::PrintLabelScale() const
{
    return 1;
}

// The size grows with the line width and is cut to whole pixels: a line width of 3 and a unit
// length of 100 give 4 * 100 / 32 = 12.
int TTarnAdvCustomDrawListVB::PrintMarkerSize() const
{
    return (LineWidth() + 1) * PointUnitLength / 32;
}

int TTarnAdvCustomDrawListVB::PrintMarkerPenWidth() const
{
    return LineWidth();
}

// Points added to the font size while a marker is drawn; 0 keeps the size of the canvas font.
int TTarnAdvCustomDrawListVB::PrintMarkerFontRaise() const
{
    return 0;
}

// The width is inversely proportional to the draw scale: 15 pixels at 1 and 30 at 0.5. The scale
// must not be 0.
int TTarnAdvCustomDrawListVB::PrintPenWidth()
{
    return ControlRound(15 / fDrawScale);
}

void TTarnAdvCustomDrawListVB::PrintCellTakeoff(double, double, int lPageHeight, int iViewLeft,
                                                int iViewTop, bool bRotate, double nPixelX,
                                                double nPixelY, TCanvas& theCanvas)
{
    // The point list is replayed in order. Moves, lines and arcs collect into one polygon that is
    // drawn when the shape ends, circles and rectangles are built from three points, and markup
    // text is kept for the end.
    TTarnPointList* points = CurrentList();
    if (!points)
        return;
    // The annotation draws on the page through the print mapping for this cell only.
    TAnnotation& annotation = Annotation();
    const TScopeExit restore([&annotation, canvas = annotation.Canvas,
                              mapping = annotation.OffsetScalePointEvent]() mutable {
        annotation.Canvas = canvas;
        annotation.OffsetScalePointEvent = std::move(mapping);
    });
    annotation.Canvas = &theCanvas;
    annotation.OffsetScalePointEvent = [this](double x, double y, TPoint& p, TObject*) {
        p = AnnotationPrintPoint(x, y);
    };
    iPOrgX = iViewLeft;
    iPOrgY = iViewTop;

    // Colours are used when the printer reports more than two or -1; with two or fewer everything
    // is printed in black.
    const TColor color = PrintNumColors > 2 || PrintNumColors == -1 ? LineColor() : clBlack;
    const TPenStyle lineStyle = LineStyle();
    const int width = PrintLineWidth(LineWidth());
    const int fillStyle = FillStyle();
    const bool area = TabletAction() == taArea;
    std::vector<TPoint> polygon;
    polygon.reserve(static_cast<size_t>(points->Count()) + 3);
    bool negative = false;
    TPoint first, second;
    // Draws what has been collected, filled for an area cell and as an open line otherwise, then
    // clears it. A call with nothing collected does nothing, so each case may call it without
    // checking.
    auto drawPolygon = [&] {
        if (polygon.empty())
            return;
        const int n = static_cast<int>(polygon.size());
        if (area)
            PaintPolygon(polygon, color, negative, true, lineStyle, fillStyle, width, n, theCanvas);
        else
            PaintPolyline(polygon, color, lineStyle, width, n, theCanvas, negative);
        polygon.clear();
    };

    std::string markup;
    for (int i = 0; i < points->Count(); ++i) {
        const TDrawAction a = points->ActionAt(i);
        // Markup lines are joined into one text in list order and drawn after the loop, on top of
        // the cell's shapes.
        if (IsPrintedMarkupLine(a)) {
            markup += points->Get(i);
            markup += sLineBreak;
            continue;
        }
        if (HasNoCoordinates(a))
            continue;
        TPoint p;
        PrintLinePoint(p.X, p.Y, i, lPageHeight, iViewLeft, iViewTop, nPixelX, nPixelY, bRotate);
        switch (a) {
        case daMove:
        case daNegMove:
            // The finished shape must be drawn before `negative` changes, because drawPolygon
            // reads the flag at the moment it draws; the other order would give the old shape the
            // sign of the new one.
            drawPolygon();
            polygon.push_back(p);
            negative = a == daNegMove;
            break;
        case daPoint: {
            std::string text;
            // Only the custom point style asks the owner for a text, by style index; other styles
            // draw their marker with an empty one.
            if (PointStyle() == veskpsCustom && OnGetPointText) {
                TTarnCustomCellList* cells = CurrentCells();
                OnGetPointText(cells ? cells->Style() : 0, text, this);
            }
            const int size = PrintMarkerSize();
            // The font grows while the marker is drawn, as in the preview.
            const TCanvasFont font = theCanvas.Font;
            theCanvas.Font.SetSize(font.Size() + PrintMarkerFontRaise());
            DrawMarker(p.X, p.Y, size, size, color, PointStyle(), PrintMarkerPenWidth(), theCanvas,
                       text, false);
            theCanvas.Font = font;
            break;
        }
        case daLine:
            polygon.push_back(p);
            break;
        case daClose:
            polygon.push_back(p);
            drawPolygon();
            break;
        case daArc2:
        case daCircle2:
        case daRect2:
            // The second of the three points that define an arc, circle or rectangle is only
            // remembered here; the third point completes the shape.
            second = p;
            break;
        case daArc3: {
            // Counted from the radius in printer pixels, as the screen counts from the
            // radius on the control.
            const TPoint start = polygon.empty() ? p : polygon.back();
            // The arc starts at the last point collected, or at its own end if there is none. When
            // no points between come back, it is drawn as a straight line to its end. The margin
            // lets a wide line count as visible just outside the clip area.
            const std::optional<std::vector<TPoint>> between =
                ArcDevicePoints(start, second, p, theCanvas.ClipRect(), std::max(width, 1) + 2);
            if (between)
                polygon.insert(polygon.end(), between->begin(), between->end());
            polygon.push_back(p);
            break;
        }
        case daCircle1:
        case daRect1:
        case daNegCircle1:
        case daNegRect1:
            drawPolygon();
            first = p;
            negative = a == daNegCircle1 || a == daNegRect1;
            break;
        case daCircle3: {
            int cx = 0, cy = 0, r = 0;
            // The circle is drawn at once and does not pass through the polygon. The centre and
            // radius it reports are not needed here.
            DrawCircle3(first, second, p, color, lineStyle, width, theCanvas, cx, cy, r, area,
                        negative, fillStyle);
            break;
        }
        case daRect3: {
            // The fourth corner is the second one mirrored through the middle of the diagonal.
            // Corners (0,0), (10,0) and (10,5) have their middle at (5, 2.5), which gives (0,5).
            // The first corner is repeated so that an outline drawn as a line closes.
            const double mx = (first.X + p.X) / 2.0;
            const double my = (first.Y + p.Y) / 2.0;
            const TPoint fourth{ControlRound(mx - (second.X - mx)),
                                ControlRound(my - (second.Y - my))};
            polygon = {first, second, p, fourth, first};
            drawPolygon();
            break;
        }
        default:
            break;
        }
    }
    // A line that ends without daClose is still waiting in the polygon and is drawn here.
    drawPolygon();
    if (!markup.empty())
        DrawCollectedAnnotations(markup, color, theCanvas);
}

// --- Legend ---------------------------------------------------------------------------

void TTarnAdvCustomDrawListVB::PrintStyles(TCanvas& theCanvas, const TRect& theRect, bool FullPage)
{
    TTarnCustomStyleSet* styles = StyleControl();
    TTarnCustomCellList* cells = CurrentCells();
    if (!styles || !cells)
        return;
    const int L = theRect.Left, T = theRect.Top, R = theRect.Right, B = theRect.Bottom;
    // Locations 0 and 1 lie on the left, 2 and 3 on the right; 1 and 3 count rows from the bottom,
    // the others from the top.
    const bool right = StyleLegendLocation == 2 || StyleLegendLocation == 3;
    const bool bottom = StyleLegendLocation == 1 || StyleLegendLocation == 3;
    TTarnPrintStyleExample sample;
    sample.ScreenPixelsPerInch = ScreenPixelsPerInch;
    const TColor fontColor = theCanvas.Font.Color;
    const int screenPpi = ScreenPixelsPerInch > 0 ? ScreenPixelsPerInch : 96;
    // A row, and the square sample in it, is one and a half times the font height at 96 pixels per
    // inch: a font of 20 pixels gives 30.
    const int h = ControlRound(std::abs(theCanvas.Font.Height) * 144.0 / screenPpi);
    // The gaps are screen pixels, drawn to the canvas's scale as the row height is.
    const double scale = CanvasPixelScale(theCanvas);
    auto gap = [scale](int pixels) { return scale == 1 ? pixels : ControlRound(pixels * scale); };
    int x0 = 0;
    if (FullPage)
        x0 = (R - L - h) / 2;
    else
        x0 = right ? R - h - gap(8) : L + gap(8);
    const int x1 = x0 + h;

    const int current = cells->CellIndex();
    // The widest name over all cells is found first, so that every row clears a box of the same
    // width.
    int widest = 0;
    for (int i = 0; i < cells->Count(); ++i) {
        cells->SetCellIndex(i);
        styles->SetStyleIndex(cells->Style());
        widest = std::max(widest, theCanvas.TextWidth(WithoutFirstTwo(styles->StyleName())));
    }
    int boxLeft = x0, boxRight = x1;
    // Beside a drawing the cleared box reaches from the sample over the names, which stand to its
    // left on a right-hand legend and to its right otherwise.
    if (!FullPage) {
        boxLeft = right ? x0 - widest - gap(7) : x0 - gap(1);
        boxRight = right ? x1 + gap(1) : x1 + widest + gap(12);
    }

    // Shown rows by (style index, kind): a cell may keep the index of a style deleted since,
    // which the style set answers with its default style.
    std::set<std::pair<int, int>> shown;
    // Counts the rows really drawn, not the cells, so a skipped repeat leaves no empty row.
    int n = 0;
    for (int i = 0; i < cells->Count(); ++i) {
        cells->SetCellIndex(i);
        const int kind = TTarnPrintStyleExample::TOTypeForAction(TabletAction());
        const int style = cells->Style();
        styles->SetStyleIndex(style);
        if (!shown.insert({style, kind}).second)
            continue;
        sample.FillStyle = styles->FillStyle();
        sample.LineColor = styles->LineColor();
        sample.LineStyle = styles->LineStyle();
        sample.LineWidth = CanvasLineWidth(theCanvas, styles->LineWidth());
        sample.PixelScale = scale;
        sample.PointStyle = styles->PointStyle();
        sample.PointText = styles->PointText();
        sample.TOType = kind;
        int y = 0;
        // With rows of 30 and a gap of 4, a bottom legend at B = 1000 puts its rows at 966 and
        // 932, growing upwards; a top legend at T = 0 puts them at 4 and 38.
        if (FullPage)
            y = (h + gap(4)) * (n + 1);
        else
            y = bottom ? B - (h + gap(4)) * (n + 1) : T + gap(4) + (h + gap(4)) * n;
        const TRect clear{boxLeft - gap(2), y - gap(2), boxRight + gap(2), y + h + gap(2)};
        theCanvas.Font.Color = sample.LineColor;
        theCanvas.Brush = TBrush{clWhite, bsSolid};
        sample.PaintExample(theCanvas, {x0, y, x1, y + h}, clear);
        const std::string name = WithoutFirstTwo(styles->StyleName());
        // The name is written without a background of its own. Starting a sixth of the row down
        // roughly centres it, as the font takes about two thirds of the row at 96 pixels per inch.
        theCanvas.Brush.Style = bsClear;
        if (right)
            theCanvas.TextOut(x0 - theCanvas.TextWidth(name) - gap(5), y + h / 6, name);
        else
            theCanvas.TextOut(x1 + gap(10), y + h / 6, name);
        ++n;
    }
    // The legend walks the same cell list the engine uses, so the current cell is selected again,
    // or none if the index was not valid.
    cells->SetCellIndex(current < cells->Count() ? current : -1);
    theCanvas.Font.Color = fontColor;
}

// --- Title block ----------------------------------------------------------------------

void TTarnAdvCustomDrawListVB::PrintTitleBlock(TCanvas& theCanvas, const TRect& DrawRect,
                                               int iSpace, const std::string& sScale)
{
    const int L = DrawRect.Left, T = DrawRect.Top, R = DrawRect.Right, B = DrawRect.Bottom;
    theCanvas.Brush = TBrush{clWhite, bsSolid};
    theCanvas.FillRect(DrawRect);
    const int width = CanvasLineWidth(theCanvas, 1);
    theCanvas.Pen = TPen{clBlack, width, psSolid, pmCopy};
    // The text cells end where the lines do, which a wider pen moves in.
    const int inset = width / 2 + 1;
    // Integer division leaves the remainder to the last row, which is drawn down to B: a height of
    // 103 gives rows of 25, 25, 25 and 28. The last row is split into a quarter, a half and a
    // quarter of the width.
    const int r = (B - T) / 4;
    const int c = (R - L) / 4;
    const int x1 = L + c;
    const int x2 = R - c;
    theCanvas.Rectangle(L, T, R, T + r);
    theCanvas.Rectangle(L, T + r, R, T + 2 * r);
    theCanvas.Rectangle(L, T + 2 * r, R, T + 3 * r);
    theCanvas.Rectangle(L, T + 3 * r, R, B);
    theCanvas.MoveTo(x1, T + 3 * r);
    theCanvas.LineTo(x1, B);
    theCanvas.MoveTo(x2, T + 3 * r);
    theCanvas.LineTo(x2, B);

    // Each text at the place a line of `font`, fitted to the row, is centred at; written in that
    // font made as much smaller as the text needs to fit its cell, so that a text made smaller
    // for its length keeps its place, and clipped to the cell.
    const TCanvasFont printFont = theCanvas.Font;
    const auto writeCell = [&](int left, int row, int right, const std::string& text,
                               const TCanvasFont& font) {
        const int top = T + row * r;
        const TRect cell{left + iSpace, top + inset, right - iSpace,
                         (row == 3 ? B : top + r) - inset};
        theCanvas.Font = font;
        // Fitting with an empty text first settles the font by height alone, and the top offset is
        // taken from that font. Only then is the font reduced for the text's length. With a row of
        // 40 and a line of 24 the offset is 8, however long the text.
        FitFontToCell(theCanvas, "", cell.Width(), cell.Height());
        const int v = (r - theCanvas.TextHeight("Hp")) / 2;
        FitFontToCell(theCanvas, text, cell.Width(), cell.Height());
        theCanvas.TextRect(cell, cell.Left, top + v, text);
    };
    // The program name is set at size 8 whatever the print font, keeping its other attributes.
    TCanvasFont programFont = printFont;
    programFont.SetSize(8);
    writeCell(L, 0, R, ReportTitle1 + " " + Job, printFont);
    writeCell(L, 1, R, ReportTitle2 + " " + Location, printFont);
    writeCell(L, 2, R, ReportTitle3 + " " + Measurement, printFont);
    writeCell(L, 3, x1, "Print Scale: " + sScale, printFont);
    writeCell(x1, 3, x2, AppProgram, programFont);
    writeCell(x2, 3, R, "Date: " + FormatShortDate(Today(), FormatSettings()), printFont);
    theCanvas.Font = printFont;
}

} // namespace tarn
