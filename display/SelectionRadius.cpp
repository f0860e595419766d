#include "display/SelectionRadius.h"

#include "display/TarnCustomViewer.h"

namespace tarn {

double SelectionRadius(TTarnCustomViewer& viewer)
{
    return viewer.PointScreenToDrawing({kSelectionPixels, 0}).X -
           viewer.PointScreenToDrawing({0, 0}).X;
}

} // namespace tarn
