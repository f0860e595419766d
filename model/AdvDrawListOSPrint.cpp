// The on-screen engine's share of printing: the page turn of print points, the print scale
// of metric drawings, the legend page and the size of printed point markers, lines and
// sub-totals.

#include "model/AdvDrawListOS.h"

#include "model/ControlPixels.h"

#include <algorithm>

namespace tarn {

void TTarnAdvDrawListOS::RotatePoint(int& X, int& Y, bool bRotate)
{
    if (!bRotate)
        return;
    const int x = X;
    X = Y;
    Y = fPageHeight - x;
}

void TTarnAdvDrawListOS::getPrintScale(int iPPIX, int iPPIY, double nScale)
{
    TTarnAdvCustomDrawListVB::getPrintScale(iPPIX, iPPIY, nScale);
    if (Units() == 2 && !PDFMode) {
        fPixelX /= 2.54;
        fPixelY /= 2.54;
    }
}

void TTarnAdvDrawListOS::doPrintStyles(TCanvas& theCanvas, const TRect& theRect)
{
    if (StyleControl() && PrintStyleLegend)
        PrintStyles(theCanvas, theRect, !PrintDrawing && !PrintTakeoff);
}

int TTarnAdvDrawListOS::PrintMarkerSize() const
{
    // PrintUnitLength counts screen pixels per inch of paper; the page is composed at
    // PointUnitLength pixels per inch, so the preview's marker is scaled by the ratio of the
    // two resolutions to keep its size on the sheet.
    const double screenPpi = ScreenPixelsPerInch > 0 ? ScreenPixelsPerInch : 96;
    const double pagePpi = PointUnitLength > 0 ? PointUnitLength : screenPpi;
    return std::max(
        1, ControlRound((LineWidth() / 2.0 + 0.5) * PrintUnitLength / 8 * pagePpi / screenPpi));
}

int TTarnAdvDrawListOS::PrintMarkerPenWidth() const
{
    const double screenPpi = ScreenPixelsPerInch > 0 ? ScreenPixelsPerInch : 96;
    if (PrintUnitLength <= 0 || PointUnitLength <= 0)
        return LineWidth();
    const int onScreen = std::max(1, ControlRound(LineWidth() * PrintUnitLength / screenPpi));
    const int onPage = ControlRound(onScreen * PointUnitLength / PrintUnitLength);
    return std::max(LineWidth(), std::min(onPage, PrintMarkerSize()));
}

int TTarnAdvDrawListOS::PrintMarkerFontRaise() const
{
    return ControlRound((LineWidth() / 2.0 + 0.5) * 2);
}

double TTarnAdvDrawListOS::PreviewPixelScale() const
{
    const double screenPpi = ScreenPixelsPerInch > 0 ? ScreenPixelsPerInch : 96;
    return PrintUnitLength > 0 ? PrintUnitLength / screenPpi : 1;
}

double TTarnAdvDrawListOS::PrintPixelScale() const
{
    const double screenPpi = ScreenPixelsPerInch > 0 ? ScreenPixelsPerInch : 96;
    const double pagePpi = PointUnitLength > 0 ? PointUnitLength : screenPpi;
    return pagePpi / screenPpi;
}

double TTarnAdvDrawListOS::PrintLabelScale() const
{
    const double screenPpi = ScreenPixelsPerInch > 0 ? ScreenPixelsPerInch : 96;
    return PrintUnitLength > screenPpi ? screenPpi / PrintUnitLength : 1;
}

} // namespace tarn
