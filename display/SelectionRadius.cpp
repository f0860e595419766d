/*
 * Turns a screen distance into drawing units and a viewer's scale into a zoom factor, both from
 * its state at the call.
 */
#include "display/SelectionRadius.h"

#include "display/TarnCustomViewer.h"
#include "widgets/ScreenInfo.h"

namespace tarn {

double SelectionRadius(TTarnCustomViewer& viewer)
{
    // Subtracting the mapped origin removes the offset of the mapping.
    return viewer.PointScreenToDrawing({kSelectionPixels, 0}).X -
           viewer.PointScreenToDrawing({0, 0}).X;
}

double AnnotationZoom(const TTarnCustomViewer& viewer, bool cad)
{
    const double scale = cad ? viewer.Scale() * 0.5 : viewer.Scale() / 100 * 2;
    return scale * viewer.DpiX() / ScreenMetrics().PixelsPerInch;
}

} // namespace tarn
