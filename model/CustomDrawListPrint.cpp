// Printed takeoff sheets of the engine: the print jobs of one sheet, the page layout (drawing
// image, border, markup, takeoff, legend, title strip) and the mapping of drawing points to
// printer pixels.

#include "model/CustomDrawList.h"

#include "model/ControlPixels.h"
#include "model/PrintPage.h"
#include "platform/canvas/Canvas.h"
#include "platform/core/ScopeExit.h"
#include "platform/report/PrintQR_A_Port.h"
#include "platform/report/ScreenCursor.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace tarn {

// Turns the page a quarter counter-clockwise: the pixel at column x, row y lands in row w - 1 - x,
// column y, so the right edge becomes the top row. On a 4 x 3 page, pixel (3, 0) moves to (0, 0).
// Pixels are copied as three bytes each.
TPageBitmap TurnPageQuarter(const TPageBitmap& page)
{
    const int w = page.Width();
    const int h = page.Height();
    TPageBitmap turned(h, w);
    for (int y = 0; y < h; ++y) {
        const uint8_t* source = page.ScanLine(y);
        for (int x = 0; x < w; ++x)
            std::memcpy(turned.ScanLine(w - 1 - x) + 3 * y, source + 3 * x, 3);
    }
    return turned;
}

// Runs one or two print jobs. The drawing's page comes first and carries the legend too unless
// PrintStyle_2nd is set; then the legend gets a job of its own, provided PrintStyleLegend is set.
void TTarnCustomDrawList::NewPrint(bool bRotate, int OriginX, int OriginY,
                                   const std::string& sScale, double nScale, bool bExport,
                                   const std::string& sFileName, int PrinterIndex)
{
    auto printPage = [&](bool firstPage, bool secondPage) {
        TfrmPrintQR_A_Port form(this);
        form.QuickRep1.PrinterIndex = PrinterIndex;
        form.QuickRep1.PrintMetaFiles = false;
        form.Landscape = PrintLandscape;
        // The form calls back into PrintQRepPage with only an image and a resolution, so the other
        // settings travel through these members and must be in place before the form exports or
        // prints.
        fQRRotate = bRotate;
        fQROriginX = OriginX;
        fQROriginY = OriginY;
        fQRScale = sScale;
        fQRScale_N = nScale;
        // Without a margin handler all four margins are zero.
        double left = 0, right = 0, top = 0, bottom = 0;
        if (OnGetPrinterMargins)
            OnGetPrinterMargins(left, right, top, bottom, this);
        form.MarginLeft = left;
        form.MarginRight = right;
        form.MarginTop = top;
        form.MarginBottom = bottom;
        form.OnPrintQRep = [this](TQRImage& image, int ppi, TObject* sender) {
            PrintQRepPage(image, ppi, sender);
        };
        fFirstPage = firstPage;
        fSecondPage = secondPage;
        SetScreenCursor(TScreenCursor::Default);
        // The hourglass comes back when the job ends, also by an error.
        const TScopeExit hourGlass([] { SetScreenCursor(TScreenCursor::HourGlass); });
        // The legend's page follows the first page in the same file.
        if (bExport)
            form.ExportToPDF(sFileName, CompressPDF, !firstPage);
        else
            form.Print();
    };
    printPage(true, !PrintStyle_2nd);
    if (PrintStyle_2nd && PrintStyleLegend)
        printPage(false, true);
}

// Composes the page in its reading orientation and hands it over in the image's own. For a
// landscape image of 2550 x 3300 the page is composed at 3300 x 2550 and the quarter turn brings
// it back to 2550 x 3300.
void TTarnCustomDrawList::PrintQRepPage(TQRImage& QRImage, int PPI, TObject* Sender)
{
    if (auto* form = dynamic_cast<TfrmPrintQRBase*>(Sender))
        PrintNumColors = form->PrinterNumColors();
    int width = QRImage.Width;
    int height = QRImage.Height;
    if (PrintLandscape)
        std::swap(width, height);
    TPageBitmap page(width, height);
    // Texts sized in points (comments) take the page's resolution.
    page.SetPixelsPerInch(PPI);
    {
        TCanvas& canvas = page.Canvas();
        // The inner block ends before the bitmap is turned or moved away, so fPrintCanvas no
        // longer points at the page's canvas by then.
        const TScopeExit restore([this, saved = fPrintCanvas] { fPrintCanvas = saved; });
        fPrintCanvas = &canvas;
        ComposePrintPage(canvas, {0, 0, width, height}, fQRRotate, PPI, PPI, fQROriginX, fQROriginY,
                         fQRScale, fQRScale_N);
    }
    if (PrintLandscape)
        QRImage.SetPicture(TurnPageQuarter(page));
    else
        QRImage.SetPicture(std::move(page));
}

// Lays the page out from back to front: drawing image, border, markup, takeoff, legend, title
// strip. The scale, rotation and origin members are set first because the later steps and the
// point mapping read them.
void TTarnCustomDrawList::ComposePrintPage(TCanvas& theCanvas, const TRect& theRect, bool bRotate,
                                           int iPPIX, int iPPIY, int OriginX, int OriginY,
                                           const std::string& sScale, double nScale)
{
    // A page composed straight on a canvas prints there; a page bitmap's canvas stays.
    const TScopeExit restore([this, saved = fPrintCanvas] { fPrintCanvas = saved; });
    if (!fPrintCanvas)
        fPrintCanvas = &theCanvas;
    fPageWidth = theRect.Right;
    fPageHeight = theRect.Bottom;
    // The title strip is the bottom inch. On a page wider than 8 inches it takes the right-hand
    // 7.5 inches: at 300 pixels per inch and 3300 pixels of width it starts at 3300 - 2250 = 1050.
    // At exactly 8 inches it still spans the full width.
    TRect titleBlock = theRect;
    titleBlock.Top = fPageHeight - iPPIY;
    titleBlock.Left = iPPIX > 0 && static_cast<double>(fPageWidth) / iPPIX > 8
                          ? fPageWidth - ControlRound(7.5 * iPPIX)
                          : 0;

    // The drawing canvas's font at the printer's resolution: the same point size.
    auto takeDrawFont = [&] {
        TCanvasFont font = fDrawCanvas ? fDrawCanvas->Font : theCanvas.Font;
        // The point size is read before the resolution changes and set again after it; otherwise
        // the size would be worked out at the wrong resolution.
        const int points = font.Size();
        font.PixelsPerInch = iPPIX;
        font.SetSize(points);
        theCanvas.Font = font;
    };
    takeDrawFont();
    getPrintScale(iPPIX, iPPIY, nScale);
    PointUnitLength = iPPIX;
    fRotate = bRotate;
    fPOrgX = fPOrgY = 0;
    // The view leaves out the inch kept for the title strip.
    fView = {0, 0, fPageWidth, fPageHeight - iPPIY};
    fMinX = OriginX;
    fMinY = OriginY;
    // fMinX, fMinY and fView go in by reference, so the image step can change them. The takeoff
    // below uses the values it leaves behind, which is why the image has to come first.
    if (fFirstPage && PrintDrawing)
        PrintDrawingImage(fPageWidth, fPageHeight, fPixelX, fPixelY, fRotate, fMinX, fMinY, fView);
    theCanvas.TextAlign = TTextAlign{};
    fPOrgX = fView.Left;
    fPOrgY = fView.Top;
    if (PrintBorders) {
        TCanvas& c = *fPrintCanvas;
        // The preview's one-pixel frame; a wider pen is moved in to lie whole on the page
        // (of an even width, the pixel more lies left of and above the line).
        const int width = PrintLineWidth(1);
        const int left = theRect.Left + width / 2;
        const int top = theRect.Top + width / 2;
        const int right = theRect.Right - 1 - (width - 1) / 2;
        const int bottom = theRect.Bottom - 1 - (width - 1) / 2;
        c.Pen = TPen{clBlack, width, psSolid, pmCopy};
        const TPoint frame[] = {
            {left, top}, {left, bottom}, {right, bottom}, {right, top}, {left, top}};
        c.Polyline(frame);
    }
    if (fFirstPage && PrintMarkup && OnPrintMarkup)
        OnPrintMarkup(&theCanvas, 1.0, bRotate, this);
    if (fFirstPage && PrintTakeoff)
        doPrintTakeoff(fMinX, fMinY, fPageHeight, fView.Left, fView.Top, bRotate, fPixelX, fPixelY);
    // The legend gets the whole area above the title strip, not fView, which the image step may
    // have narrowed.
    if (fSecondPage)
        doPrintStyles(theCanvas, {0, 0, fPageWidth, fPageHeight - iPPIY});
    // The steps above draw on the same canvas and can leave another font there.
    takeDrawFont();
    PrintTitleBlock(theCanvas, titleBlock, iPPIX / 8, sScale);
    // Undoes any shift of the origin made by the image step.
    fMinX = OriginX;
    fMinY = OriginY;
}

// Pixels per drawing unit, separately for each axis. With a factor of 1, 300 pixels per inch,
// nScale 2 and a resolution of 100 the result is 300 / 200 = 1.5. nScale and both resolutions must
// not be zero.
void TTarnCustomDrawList::getPrintScale(int iPPIX, int iPPIY, double nScale)
{
    fPixelX = Factor() * iPPIX / (nScale * XRes());
    fPixelY = Factor() * iPPIY / (nScale * YRes());
}

// Scales, then adds the offset, then rotates, so the rotation works on the finished page position.
// With scale 1.5 and offset 100, x = 10.7 gives 16.05, cut to 16, and so 116.
void TTarnCustomDrawList::PrintPoint(int& X, int& Y, double x, double y, int, int iOffsetX,
                                     int iOffsetY, double nScaleX, double nScaleY, bool bRotate)
{
    X = iOffsetX + ControlTrunc(x * nScaleX);
    Y = iOffsetY + ControlTrunc(y * nScaleY);
    RotatePoint(X, Y, bRotate);
}

// Leaves X and Y untouched when there is no current point list, so callers should initialise them.
void TTarnCustomDrawList::PrintLinePoint(int& X, int& Y, int i, int lPageHeight, int iOffsetX,
                                         int iOffsetY, double nScaleX, double nScaleY, bool bRotate)
{
    const TTarnPointList* points = CurrentList();
    if (!points)
        return;
    const TTarnRealPoint p = points->ParsePoint(points->Get(i));
    PrintPoint(X, Y, p.X, p.Y, lPageHeight, iOffsetX, iOffsetY, nScaleX, nScaleY, bRotate);
}

// Relies on the scale, page height and rotation that ComposePrintPage sets, so it gives page
// positions only once those are in place.
TPoint TTarnCustomDrawList::AnnotationPrintPoint(double x, double y)
{
    TPoint p;
    PrintPoint(p.X, p.Y, x, y, fPageHeight, iPOrgX, iPOrgY, fPixelX, fPixelY, fRotate);
    return p;
}

void TTarnCustomDrawList::PrintDrawingImage(int, int, double, double, bool, double&, double&,
                                            TRect&)
{
    throw EAbstractError();
}

void TTarnCustomDrawList::doPrintTakeoff(double, double, int, int, int, bool, double, double)
{
    throw EAbstractError();
}

void TTarnCustomDrawList::PrintCellTakeoff(double, double, int, int, int, bool, double, double,
                                           TCanvas&)
{
    throw EAbstractError();
}

void TTarnCustomDrawList::doPrintStyles(TCanvas&, const TRect&)
{
    throw EAbstractError();
}

void TTarnCustomDrawList::PrintStyles(TCanvas&, const TRect&, bool)
{
    throw EAbstractError();
}

void TTarnCustomDrawList::PrintTitleBlock(TCanvas&, const TRect&, int, const std::string&)
{
    throw EAbstractError();
}

// PrintPoint calls this for unrotated pages as well, so mapping a point needs a real
// implementation even when bRotate is false.
void TTarnCustomDrawList::RotatePoint(int&, int&, bool)
{
    throw EAbstractError();
}

int TTarnCustomDrawList::PrintPenWidth()
{
    throw EAbstractError();
}

double TTarnCustomDrawList::PrintPixelScale() const
{
    return 1;
}

// Widens a line for the page but never thins it: width 2 becomes 6 at scale 3.2 and stays 2 at
// scale 0.5.
int TTarnCustomDrawList::PrintLineWidth(int width) const
{
    return std::max(width, ControlRound(width * PrintPixelScale()));
}

// The page canvas is recognised by its address; other canvases take the scale of the style being
// walked, or 1 when there is none.
double TTarnCustomDrawList::CanvasPixelScale(const TCanvas& canvas) const
{
    if (&canvas == fPrintCanvas)
        return PrintPixelScale();
    return fWalkStyle ? fWalkStyle->PixelScale : 1;
}

int TTarnCustomDrawList::CanvasLineWidth(const TCanvas& canvas, int width) const
{
    if (&canvas == fPrintCanvas)
        return PrintLineWidth(width);
    const double scale = CanvasPixelScale(canvas);
    return scale == 1 ? width : std::max(1, ControlRound(width * scale));
}

} // namespace tarn
