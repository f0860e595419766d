#include "display/SelectionRadius.h"

#include "display/TarnCustomViewer.h"

#include <cmath>

namespace tarn {

// A distance, not the change of X alone: on a view turned by a quarter, screen X runs along
// drawing Y.
double SelectionRadius(TTarnCustomViewer& viewer)
{
    const TTarnRealPoint origin = viewer.PointScreenToDrawing({0, 0});
    const TTarnRealPoint reach = viewer.PointScreenToDrawing({kSelectionPixels, 0});
    return std::hypot(reach.X - origin.X, reach.Y - origin.Y);
}

} // namespace tarn
