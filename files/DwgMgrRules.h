#pragma once
// Rules of the project and drawing manager that need no window: the units radio items, the
// scale and factor texts of a drawing, the largest zoom of a raster page, the turn that
// brings a viewer to a drawing's stored rotation, the PNG name proposed for a reworked page,
// when "Scale..." and "Rotate..." may run, and the style tables of the manager's toolbars.

#include "model/TarnScreenConst.h"
#include "platform/core/Color.h"
#include "widgets/TMSStyle.h"

#include <optional>
#include <string>

namespace tarn {

struct TDwgMgrScaleTexts {
    std::string Scale;  // "Scale: 1/8\"=1'" or "Scale: 1:100-1:50"
    std::string Factor; // "Factor: 96.0000"
};
// The labels of a drawing's scale. CAD factors (bsft_CAD, bsft_CAD2) are shown per drawing
// unit: divided by 3936.9996 for metric drawings and by 1200 otherwise. With a dual scale and
// a Y name both names and factors are shown joined by "-". Factors use the process-wide
// decimal separator, fixed notation with 4 decimals and precision 10.
TDwgMgrScaleTexts DwgMgrScaleTexts(TbsFileType kind, int units, bool dualScale,
                                   const std::string& scaleX, const std::string& scaleY,
                                   double factorX, double factorY);

// The largest zoom (percent) of a raster page of width × height pixels:
// RoundTo(262144 ÷ the larger side, 2 decimals) × 100; 5000 × 3000 gives 5243.
double DwgMgrMaxZoom(int width, int height);

// The turn (hundredths of a degree) that brings a viewer at viewerRotation to the drawing's
// entryRotation, kept within 0 to 36000; 0 when they are equal.
int DwgMgrRotationTurn(int entryRotation, int viewerRotation);

// The name proposed when a page is saved as PNG: the drawing's full name, " - Page n" before
// the extension when the file has several pages, and ".png" as the extension.
std::string DwgMgrPngName(const std::string& drawingPath, int page, bool multiplePage);

// One rule for "Scale..." and "Rotate..." wherever they are enabled: a drawing with takeoff
// cells is never rescaled or turned, since its cells were measured on it. "Rotate..." also
// needs a file that is not DWF and exactly one selected item.
bool DwgMgrScaleAllowed(bool viewerSelected, int cellCount);
bool DwgMgrRotateAllowed(bool viewerSelected, int cellCount, TbsFileType kind, int selectedCount);

// Caption colours of the toolbar styler for a style; none for styles that keep the styler's
// own colours.
struct TDwgMgrCaptionColors {
    TColor Border;
    TColor BorderHot;
    TColor Color;
    TColor ColorHot; // also the hot-to colour
    TColor ColorTo;
    TColor Text;
    TColor TextHot;
};
std::optional<TDwgMgrCaptionColors> DwgMgrCaptionColors(TTMSStyle style);
// The bar colour of the Drawing, Hidden, Setup and finishing toolbars.
TColor DwgMgrToolbarColor(TTMSStyle style);
// The File button's flat-look colours.
TColor DwgMgrFileButtonColor(TTMSStyle style);
// Page captions in capitals ("PROJECT") in every style but the three Office 2010 styles.
bool DwgMgrUpperCaseCaptions(TTMSStyle style);
// The drawing list's text takes the window text colour (Office 2016 and 2019 Gray and Black).
bool DwgMgrListInWindowText(TTMSStyle style);
// A menu's selected item is written in the window text colour (Windows 8, Windows 10,
// Office 2019 White).
bool DwgMgrMenuSelectionInWindowText(TTMSStyle style);

} // namespace tarn
