#pragma once
// The print preview's arithmetic, without widgets: the page laid out on the screen from the
// printer and the margins, the stored margins, the preset scale a takeoff prints at, the view
// of the drawing for a scale and the fit of the drawing into a printed page.
//
// Units: printer pixels (device pixels of the printer page), screen pixels of the preview's
// page, inches for margins and paper, drawing units (bitmap pixels of raster and PDF pages,
// Y down; CAD units, Y up) for views and extents.

#include "model/TarnBaseConst.h"
#include "platform/core/Geometry.h"
#include "platform/report/PrinterDevice.h"

#include <optional>
#include <string>

namespace tarn {

struct TPreviewMargins {
    double Top = 0.5;
    double Left = 0.5;
    double Right = 0.5;
    // Always the right margin's value.
    double Bottom = 0.5;
};

// The page of the preview. Printer values are device pixels of the printer as oriented
// (landscape exchanges the paper's sides); screen values are pixels of the preview's page.
struct TPrintPageLayout {
    int PPIX = 0;
    int PPIY = 0;
    // Paper as oriented and the printable area inside the margins, printer pixels.
    int PaperWidth = 0;
    int PaperHeight = 0;
    int PageWidth = 0;
    int PageHeight = 0;
    // Margins, each at least the printer's unprintable offset, printer pixels.
    int MarginTop = 0;
    int MarginLeft = 0;
    int MarginBottom = 0;
    int MarginRight = 0;
    // Printer pixels per screen pixel of the page.
    double ScrnToPrnt = 1;
    // The window's size (the page plus dw, dh).
    int WindowWidth = 0;
    int WindowHeight = 0;
    // The margin panels' thickness and the printable area, screen pixels.
    int PanelTop = 0;
    int PanelLeft = 0;
    int PanelBottom = 0;
    int PanelRight = 0;
    int AreaWidth = 0;
    int AreaHeight = 0;
    // In pixels of the printable area: the title block (its bottom inch; the rightmost 7.5
    // inches of an area wider than 8 inches) and the legend above it.
    TRect TitleRect;
    TRect LegendRect;
};

// Lays the page out. `dw` and `dh` are the window's width and height beside the page panel;
// `screenHeight` the screen's height in pixels.
TPrintPageLayout LayoutPrintPage(const TPrinterCaps& printer, bool portrait,
                                 const TPreviewMargins& margins, int screenHeight, int dw, int dh);

// "Paper: 8.5 X 11 (Portrait)": the paper as oriented in inches, one decimal at most, in the
// user's number format; the tail " (Portrait)", " (Landscape)", or " (Printer)" while the
// orientation cannot be chosen.
std::string PaperText(const TPrinterCaps& printer, bool portrait, bool orientationEnabled);

// A stored margin ("0.5", "." decimals whatever the locale). A text that is not a number, a
// negative margin, or one that leaves no printable area on the printer's paper (a damaged
// or hand-edited settings file) reads as 0.5.
double ReadStoredMargin(const std::string& text, const TPrinterCaps& printer);
// Two decimals with ".".
std::string StoredMarginText(double inches);

// The preset a takeoff prints at: the first row of the table (ascending factors) with a name
// and a factor above `fit`, else "Unscaled" at `fit` itself with row -1.
struct TPrintScaleChoice {
    std::string Name;
    double Factor = 0;
    int Row = -1;
};
TPrintScaleChoice ChoosePrintScale(const TScaleInfoArray& table, double fit);

// What the view of a scale depends on.
struct TPreviewViewInput {
    // The printable page, printer pixels, and the printer's resolution.
    int PageWidth = 0;
    int PageHeight = 0;
    int PPIX = 0;
    int PPIY = 0;
    // The takeoff's own scale factor (k = factor / TakeoffFactor).
    double TakeoffFactor = 1;
    // Drawing units per inch (or centimetre) of the engine.
    double XRes = 0;
    double YRes = 0;
};

// The print factor at which the takeoff extents just fill the page (the title block's inch
// left out). CAD: by the limiting side of the page box's client (`clientWidth`,
// `clientHeight`); raster: the extents raised to two inches of drawing first, by the height
// when it limits and the takeoff has height. Zero extents give 0.
double PreviewFitFactor(const TPreviewViewInput& in, bool cad, int clientWidth, int clientHeight,
                        double minX, double minY, double maxX, double maxY);

// A span of length `length` starting at `start`, moved inside lo..hi where it fits and held
// at lo where it does not; returns the start and the end.
struct TSpan {
    double Start = 0;
    double End = 0;
};
TSpan HoldSpan(double start, double length, double lo, double hi);

// The raster view for a factor around (cx, cy): the page's share of the bitmap at the scale,
// held inside the bitmap (sizeX x sizeY pixels at dpiX). TooSmall when the scale is too small
// to preview (the view would be more than five pages wide and high).
struct TRasterPreviewView {
    TFRect View;
    bool TooSmall = false;
};
TRasterPreviewView RasterPreviewView(const TPreviewViewInput& in, double factor, double cx,
                                     double cy, int dpiX, int sizeX, int sizeY);
// The CAD view for a factor around (cx, cy), held inside the drawing rectangle (Y up: its
// top above its bottom), and the page box's scale (`scale`: drawing units per printer pixel).
TFRect CADPreviewView(const TPreviewViewInput& in, double factor, double cx, double cy,
                      const TFRect& drawing, double& scale);
// The source of a CAD image turned a quarter turn counter-clockwise about the origin: the
// view's centre (cx, cy) goes to (-cy, cx), its width and height kept.
TFRect RotatedCADSource(const TFRect& view);

// The printed view narrowed to the source's proportions, centred (Round to thousandths as
// the comparison of the two aspects). None when the source has no width or no height: there
// is no drawing to fit and the view stays as it is.
std::optional<TRect> FitViewToSource(const TRect& view, const TFRect& source);

} // namespace tarn
