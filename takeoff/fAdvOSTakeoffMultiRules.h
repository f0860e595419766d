#pragma once
// The multi-drawing takeoff window's rules that need no widgets: which loader a drawing
// takes, the blank sheet of a missing drawing, the takeoff size warning, the CAD factor and
// drawing name panels, the drawing information text, entity takeoff and auto-scroll edges.

#include "model/DrawAction.h"
#include "model/TarnBaseConst.h"
#include "model/TarnScreenConst.h"

#include <functional>
#include <string>

namespace tarn {

// How LoadDwg reads a drawing. Acrobat is absent on this platform, so a drawing stored for
// Acrobat is read as a vector PDF (AcrobatToVector) and a new PDF never goes to Acrobat.
enum class TDwgLoader {
    Raster,          // the raster loader, without the raster library's PDF engine
    RasterPDFEngine, // the raster loader, PDF pages rendered by the raster library
    Vector,          // the vector PDF loader
    VectorFit,       // the vector PDF loader, then the full view
    AcrobatToVector, // a stored Acrobat entry: vector PDF, full view, entry becomes tv_Vector
    CAD,             // the CAD loader, external references asked for
    CADReload,       // the CAD loader with the stored reference search paths
    UnknownType,     // "The file type you have selected (...)" message
    UnexpectedViewer // "... Unexpected viewer type." message
};

// The viewer type a known entry still at tv_Default takes from its file kind.
TTarnViewerType DefaultViewerType(TbsFileType fileType, bool useVector, bool useAcrobat);

// `known`: the drawing has an entry whose viewer type decides; otherwise the file kind does.
TDwgLoader ChooseLoader(bool known, TTarnViewerType viewerType, TbsFileType fileType,
                        bool useVector, bool useAcrobat);

std::string UnknownFileTypeText(const std::string& extension);
std::string UnexpectedViewerText(const std::string& loadName);

// Acrobat multiplier to resize a raster page by when it is reopened (not a first opening):
// a stored m > 0 as it is (PDF: times entryDpi / bitmapDpi), -1 for a PDF entryDpi /
// bitmapDpi, anything else 1 (unscaled).
double ReopenMultiplier(double stored, bool isPDF, int entryDpi, int bitmapDpi);

// The largest zoom of a raster image in percent: min(RoundTo(262144 / larger side, 2) * 100,
// 400).
double LargestZoom(int width, int height);

// The blank sheet that stands in for a missing drawing of sizeX × sizeY pixels at dpiX × dpiY.
std::string BlankSheetName(int sizeX, int sizeY, int dpiX, int dpiY);

// Empty below 75.0 %; else the "Takeoff Size" text for a compressed takeoff of `length`
// characters.
std::string TakeoffSizeText(size_t length);

// "Factor: ..." of the CAD scale panel (the label Label3).
std::string CADFactorText(int units, double factor, bool dualScale, double factorY);

// The drawing name panel: "Dwg: " + name, shortened by `shorten` (folders give way to "...")
// when too wide, else cut from the front after "Dwg: ..."; ", Page n" follows for drawings of
// two pages or more. `width` measures a text in pixels, `panelWidth` is the room. A panel too
// narrow even for " ... " ends at "Dwg: ..." instead of looping.
std::string DrawingNameText(const std::string& name, int page, int pages, int panelWidth,
                            const std::function<int(const std::string&)>& width,
                            const std::function<std::string(const std::string&, int)>& shorten);

struct TDrawingInfoValues {
    std::string ViewerInfo; // the viewer's own lines
    int Units = 1;
    std::string ScaleName, ScaleNameY;
    double Factor = 0, AdjFactor = 0, FactorY = 0, AdjFactorY = 0;
};
std::string DrawingInformationText(const TDrawingInfoValues& v);

// An entity of `pointCount` points fits the action: 1 for a count, 2 or more for lines, 3 or
// more for an area.
bool EntityFitsAction(TTabletAction action, int pointCount);
// "The selected entity (...) is invalid for ...".
std::string EntityRefusalText(TTabletAction action, const std::string& entityType);
// The draw action of one point of an entity taken as a continuous line or area.
TDrawAction EntityDrawAction(TTarnEntityPointType pointType, bool first, bool last, bool negative);

// The auto-scroll directions for a pointer at (x, y) in an image of width × height.
TTarnScrollMode EdgeScrollMode(int x, int y, int width, int height);

// A toolbar width given at 96 pixels per inch, at `dpi`.
int ScaledToolbarWidth(int width96, int dpi);

} // namespace tarn
