#include "model/CellExtents.h"

#include "Components/oem/TarnNumbers.h"
#include "model/DrawAction.h"

#include <cmath>

namespace tarn {

bool GrowBounds(double& min, double& max, double a, int size, bool isX, bool unset)
{
    bool changed = false;
    if (unset) {
        max = isX ? a + (size / 4) * 3 : a + (size / 3) * 2;
        min = isX ? a - size / 4 : a - size / 3;
        changed = true;
    }
    // The margin is a tenth of the coordinate's size: scaling by 1.1 and 0.9 would move a
    // negative (CAD) coordinate's bound to the wrong side of it and grow again at every point.
    if (max < a) {
        max = static_cast<double>(Round(a + std::fabs(a) * 0.1));
        changed = true;
    }
    if (a < min) {
        min = static_cast<double>(Round(a - std::fabs(a) * 0.1));
        changed = true;
    }
    return changed;
}

bool GrowExtent(double& min, double& max, double a, int size, bool isX)
{
    const bool changed = GrowBounds(min, max, a, size, isX, !HasExtent(min, max));
    // A bound that would be the stored "no extent" moves one further out: it still holds a.
    if (min == kNoExtent)
        min = kNoExtent - 1;
    if (max == kNoExtent)
        max = kNoExtent + 1;
    return changed;
}

TCellExtents DrawnExtents(const TTarnPointList& points, const TExtentControl& control)
{
    TCellExtents extents;
    for (int i = 0; i < points.Count(); ++i) {
        const std::string& line = points.Get(i);
        const TDrawAction action = points.ParseAction(line);
        if (!CarriesPoint(action) || action == daCircle3)
            continue;
        const TTarnRealPoint p = points.ParsePoint(line);
        GrowExtent(extents.MinX, extents.MaxX, static_cast<double>(Round(p.X)), control.Width,
                   true);
        GrowExtent(extents.MinY, extents.MaxY, static_cast<double>(Round(p.Y)), control.Height,
                   false);
    }
    return extents;
}

} // namespace tarn
