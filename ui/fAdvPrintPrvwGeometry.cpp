/*
 * Computes the numbers behind the print preview as plain functions that share no state.
 * LayoutPrintPage turns printer, margins and screen height into the page seen on the screen. For
 * the drawing, PreviewFitFactor finds the factor at which the takeoff fills the page,
 * ChoosePrintScale moves it up to a named preset, and RasterPreviewView or CADPreviewView turns
 * the result into a rectangle of the drawing, kept in bounds by HoldSpan. The last inch of the
 * page's height is reserved for the title block throughout, so page heights are reduced by one
 * PPIY.
 */
#include "ui/fAdvPrintPrvwGeometry.h"

#include "Components/oem/TarnNumbers.h"

#include <algorithm>
#include <cmath>

namespace tarn {

namespace {

int RoundInt(double v)
{
    return static_cast<int>(Round(v));
}

// A printer without a resolution gives 0 inches, which callers treat as unknown paper.
double Inches(int pixels, int ppi)
{
    return ppi > 0 ? static_cast<double>(pixels) / ppi : 0;
}

// |cw / W| < |ch / H| without dividing: a side of no extent limits nothing.
bool WidthLimits(double clientWidth, double clientHeight, double W, double H)
{
    // Cross-multiplied: client 800 x 1000 and extents 400 x 100 compare 80000 with 400000, so the
    // width limits. With H at 0 the width limits, with W at 0 the height does, and a tie goes to
    // the height.
    return std::fabs(clientWidth * H) < std::fabs(clientHeight * W);
}

} // namespace

TPrintPageLayout LayoutPrintPage(const TPrinterCaps& printer, bool portrait,
                                 const TPreviewMargins& margins, int screenHeight, int dw, int dh)
{
    TPrintPageLayout L;
    L.PPIX = printer.PixelsPerInchX;
    L.PPIY = printer.PixelsPerInchY;
    const int PW = printer.PhysicalWidth;
    const int PH = printer.PhysicalHeight;
    const int OX = printer.PhysicalOffsetX;
    const int OY = printer.PhysicalOffsetY;
    auto px = [](int ppi, double inches) { return RoundInt(ppi * inches); };
    // Landscape lays the page on the portrait paper turned: the unprintable offsets change
    // sides with it.
    const int topBottomOffset = portrait ? OY : OX;
    const int leftRightOffset = portrait ? OX : OY;
    // At 300 pixels per inch a margin of 0.5 is 150; if the printer cannot print the first 200
    // pixels, 200 is used.
    L.MarginTop = std::max(px(L.PPIY, margins.Top), topBottomOffset);
    L.MarginBottom = std::max(px(L.PPIY, margins.Bottom), topBottomOffset);
    L.MarginLeft = std::max(px(L.PPIX, margins.Left), leftRightOffset);
    L.MarginRight = std::max(px(L.PPIX, margins.Right), leftRightOffset);
    L.PaperWidth = portrait ? PW : PH;
    L.PaperHeight = portrait ? PH : PW;
    L.PageWidth = L.PaperWidth - L.MarginLeft - L.MarginRight;
    L.PageHeight = L.PaperHeight - L.MarginTop - L.MarginBottom;

    const int windowHeight = RoundInt(screenHeight * 0.95);
    double screenSide = 0;
    double paperSide = 0;
    if (portrait) {
        // The page's height is made to fill the window: a screen of 1080 gives 1026, less a dh of
        // 126 leaves 900, and paper 3300 high then has 3300 / 900, about 3.67 printer pixels per
        // screen pixel.
        screenSide = windowHeight - dh;
        paperSide = PH;
    } else {
        // In landscape the width sets the scale instead, with the paper's longer side laid across
        // it.
        screenSide = std::min(dh + 800, screenHeight) - dw;
        paperSide = std::max(PW, PH);
    }
    // A window with no room or a printer with no paper falls back to 1, so the divisions by s
    // below never meet zero.
    L.ScrnToPrnt = screenSide > 0 && paperSide > 0 ? paperSide / screenSide : 1;
    const double s = L.ScrnToPrnt;
    L.WindowWidth = RoundInt(L.PaperWidth / s) + dw;
    L.WindowHeight = RoundInt(L.PaperHeight / s) + dh;
    L.PanelTop = RoundInt(L.MarginTop / s);
    L.PanelLeft = RoundInt(L.MarginLeft / s);
    L.PanelBottom = RoundInt(L.MarginBottom / s);
    L.PanelRight = RoundInt(L.MarginRight / s);
    // Taken by subtraction from sides already rounded, not from PageWidth / s, so panels and area
    // add up to the page without a gap of a pixel. Margins wider than the page give 0.
    L.AreaWidth = std::max(0, L.WindowWidth - dw - L.PanelLeft - L.PanelRight);
    L.AreaHeight = std::max(0, L.WindowHeight - dh - L.PanelTop - L.PanelBottom);

    const int titleHeight = static_cast<int>(Trunc(L.PPIY / s));
    L.TitleRect = {0, L.AreaHeight - titleHeight, L.AreaWidth, L.AreaHeight};
    // Letter paper at 300 per inch with margins of 0.5 is 7.5 inches wide upright and keeps a
    // full-width title; turned it is 10 inches, and the title takes the right 7.5.
    if (Inches(L.PageWidth, L.PPIX) > 8)
        L.TitleRect.Left = L.AreaWidth - RoundInt(7.5 * L.PPIX / s);
    L.LegendRect = {0, 0, L.AreaWidth, L.TitleRect.Top};
    return L;
}

std::string PaperText(const TPrinterCaps& printer, bool portrait, bool orientationEnabled)
{
    // A sheet of 2480 x 3508 pixels at 300 per inch reads 8.3 X 11.7, and 11.7 X 8.3 when turned.
    double w = Inches(printer.PhysicalWidth, printer.PixelsPerInchX);
    double h = Inches(printer.PhysicalHeight, printer.PixelsPerInchY);
    if (!portrait)
        std::swap(w, h);
    const TFormatSettings& fs = FormatSettings();
    std::string text =
        "Paper: " + FloatToStr(RoundTo(w, -1), fs) + " X " + FloatToStr(RoundTo(h, -1), fs);
    if (!orientationEnabled)
        return text + " (Printer)";
    return text + (portrait ? " (Portrait)" : " (Landscape)");
}

double ReadStoredMargin(const std::string& text, const TPrinterCaps& printer)
{
    constexpr double kDefault = 0.5;
    double value = 0;
    if (!TryStrToFloat(text, value, TFormatSettings::Invariant()) || !std::isfinite(value) ||
        value < 0)
        return kDefault;
    // Two margins and the title block's inch must fit across the shorter side of the paper,
    // whichever way the page is turned.
    double shorter = std::min(Inches(printer.PhysicalWidth, printer.PixelsPerInchX),
                              Inches(printer.PhysicalHeight, printer.PixelsPerInchY));
    if (!(shorter > 0))
        shorter = 8.5;
    // On paper 8.5 inches wide the limit is 7.5: a margin of 3.74 passes with 7.48, while 3.75
    // reaches 7.5 and reads as 0.5.
    return 2 * value < shorter - 1 ? value : kDefault;
}

// Uses the same invariant format that ReadStoredMargin parses, so a change of locale between runs
// does not spoil the value.
std::string StoredMarginText(double inches)
{
    return FormatFixed(inches, 2, 15, TFormatSettings::Invariant());
}

// A larger factor puts more of the drawing on the page, so the first preset above the fit still
// holds the whole takeoff. The comparison is strict: a fit of 48 skips a row of 48 and takes the
// next named one.
TPrintScaleChoice ChoosePrintScale(const TScaleInfoArray& table, double fit)
{
    for (int row = 0; row < static_cast<int>(table.size()); ++row)
        if (!table[row].Scale.empty() && table[row].Factor > fit)
            return {table[row].Scale, table[row].Factor, row};
    return {"Unscaled", fit, -1};
}

double PreviewFitFactor(const TPreviewViewInput& in, bool cad, int clientWidth, int clientHeight,
                        double minX, double minY, double maxX, double maxY)
{
    double W = maxX - minX;
    double H = maxY - minY;
    const double T = in.TakeoffFactor;
    // Divides the extent by the drawing units the page spans at factor 1. With 2250 pixels at 300
    // per inch, XRes 100 and T 1 the page spans 750, so a W of 1500 gives 2. W and H are captured
    // by reference, so the raster minimum set below takes effect here.
    auto widthFormula = [&] {
        const double across = in.PPIX > 0 && T != 0 ? in.PageWidth * in.XRes / in.PPIX / T : 0;
        return across != 0 ? W / across : 0;
    };
    auto heightFormula = [&] {
        const double down =
            in.PPIY > 0 && T != 0 ? (in.PageHeight - in.PPIY) * in.YRes / in.PPIY / T : 0;
        return down != 0 ? H / down : 0;
    };
    if (cad)
        return WidthLimits(clientWidth, clientHeight, W, H) ? widthFormula() : heightFormula();
    W = std::max(W, 2 * in.XRes);
    H = std::max(H, 2 * in.XRes);
    // H has just been raised above zero, so a flat takeoff is recognised by its original maxY and
    // minY; it falls through to the width.
    if (!WidthLimits(clientWidth, clientHeight, W, H) && maxY != minY)
        return heightFormula();
    return widthFormula();
}

TSpan HoldSpan(double start, double length, double lo, double hi)
{
    if (start < lo)
        start = lo;
    double end = start + length;
    if (end > hi && start > lo) {
        // The length is kept in every case. Within 0..100, a span of 30 from 90 becomes 70..100;
        // one of 150 from 10 first moves to -50..100 and then to 0..150, running past hi.
        start = hi - length;
        end = hi;
        if (start < lo) {
            end += lo - start;
            start = lo;
        }
    }
    return {start, end};
}

TRasterPreviewView RasterPreviewView(const TPreviewViewInput& in, double factor, double cx,
                                     double cy, int dpiX, int sizeX, int sizeY)
{
    const double k = in.TakeoffFactor != 0 ? factor / in.TakeoffFactor : 0;
    const double aspect =
        in.PageWidth < 1 ? 1 : static_cast<double>(in.PageHeight - in.PPIY) / in.PageWidth;
    // Bitmap pixels under the page: 2250 printer pixels at 300 per inch, a bitmap of 100 per inch
    // and k of 2 give 1500.
    const double across =
        in.PPIX > 0 ? in.PageWidth * (static_cast<double>(dpiX) / in.PPIX) * k : 0;
    const int64_t w = Trunc(across);
    const int64_t h = Trunc(aspect * across);
    const bool tooSmall =
        w > 5 * static_cast<int64_t>(in.PageWidth) && h > 5 * static_cast<int64_t>(in.PageHeight);
    // The half is a whole number, so an odd width of 1501 reaches 750 left of the centre and 751
    // right of it.
    const TSpan x = HoldSpan(cx - static_cast<double>(w / 2), static_cast<double>(w), 0, sizeX);
    const TSpan y = HoldSpan(cy - static_cast<double>(h / 2), static_cast<double>(h), 0, sizeY);
    return {TFRect{{x.Start, y.Start, 0}, {x.End, y.End, 0}}, tooSmall};
}

TFRect CADPreviewView(const TPreviewViewInput& in, double factor, double cx, double cy,
                      const TFRect& drawing, double& scale)
{
    const double k = in.TakeoffFactor != 0 ? factor / in.TakeoffFactor : 0;
    const double perPixelX = in.PPIX > 0 ? in.XRes / in.PPIX : 0;
    const double perPixelY = in.PPIY > 0 ? in.XRes / in.PPIY : 0;
    scale = perPixelX * k;
    const double W = in.PageWidth * perPixelX * k;
    const double H = (in.PageHeight - in.PPIY) * perPixelY * k;
    const double left = std::min(drawing.TopLeft.X, drawing.BottomRight.X);
    const double right = std::max(drawing.TopLeft.X, drawing.BottomRight.X);
    const double bottom = std::min(drawing.TopLeft.Y, drawing.BottomRight.Y);
    const double top = std::max(drawing.TopLeft.Y, drawing.BottomRight.Y);
    const TSpan x = HoldSpan(cx - W / 2, W, left, right);
    // Here the low bound is the bottom, so a view taller than the drawing rests on its lower edge
    // and runs past the top.
    const TSpan y = HoldSpan(cy - H / 2, H, bottom, top);
    return TFRect{{x.Start, y.End, 0}, {x.End, y.Start, 0}};
}

TFRect RotatedCADSource(const TFRect& view)
{
    const double cx = (view.TopLeft.X + view.BottomRight.X) / 2;
    const double cy = (view.TopLeft.Y + view.BottomRight.Y) / 2;
    const double w = std::fabs(view.BottomRight.X - view.TopLeft.X);
    const double h = std::fabs(view.TopLeft.Y - view.BottomRight.Y);
    // A view from (0, 10) to (20, 0) has its centre at (10, 5); the result runs from (-15, 15) to
    // (5, 5), centred on (-5, 10) and still 20 x 10.
    return TFRect{{-cy - w / 2, cx + h / 2, 0}, {-cy + w / 2, cx - h / 2, 0}};
}

std::optional<TRect> FitViewToSource(const TRect& view, const TFRect& source)
{
    const double sw = std::fabs(source.BottomRight.X - source.TopLeft.X);
    const double sh = std::fabs(source.BottomRight.Y - source.TopLeft.Y);
    const int vw = view.Width();
    const int vh = view.Height();
    // The negated comparisons also reject NaN, which a plain less-than test would let through.
    if (!(sw > 1e-10) || !(sh > 1e-10) || !std::isfinite(sh / sw) || vw <= 0 || vh <= 0)
        return std::nullopt;
    const double a = RoundTo(sh / sw, -3);
    const double v = RoundTo(static_cast<double>(vh) / vw, -3);
    TRect r = view;
    // A source taller in proportion narrows the view: 1000 x 500 with a square source becomes 500
    // wide, moved in by 250. A flatter one lowers it: an aspect of 0.25 gives a height of 250,
    // moved down by 125. Aspects equal after rounding leave it alone.
    if (a > v) {
        const int width = RoundInt(vh / a);
        r.Left = view.Left + (vw - width) / 2;
        r.Right = r.Left + width;
    } else if (a < v) {
        const int height = RoundInt(vw * a);
        r.Top = view.Top + (vh - height) / 2;
        r.Bottom = r.Top + height;
    }
    return r;
}

} // namespace tarn
