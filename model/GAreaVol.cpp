/*
 * Computes a polygon's area as a shoelace sum over coordinates taken relative to the smallest X
 * and Y, which keeps the products small for polygons far from the origin.
 */
#include "model/GAreaVol.h"

#include <algorithm>
#include <cmath>

namespace tarn {

double AreaPoly(std::span<const RXYCoord> points)
{
    ClearGeomError();
    SetGeomTrace("AreaPoly");
    size_t count = points.size();
    if (count > 0 && !SamePoint(points.front(), points.back()))
        SetGeomError(geNotClosed);
    if (count < 3)
        SetGeomError(geTooFewPoints);
    if (GeomError() != geNoError)
        return 0;
    RXYCoord m = points[0];
    for (const auto& p : points) {
        m.X = std::min(m.X, p.X);
        m.Y = std::min(m.Y, p.Y);
    }
    double sum = 0;
    for (size_t i = 0; i < count; ++i) {
        const RXYCoord& a = points[i];
        const RXYCoord& b = points[(i + 1) % count];
        // For (0,0), (4,0), (0,3), (0,0) only the second pair contributes, 4 * -3 = -12, so the
        // area is 6.
        sum += ((a.X - m.X) + (b.X - m.X)) * ((a.Y - m.Y) - (b.Y - m.Y));
    }
    return std::fabs(sum) / 2;
}

} // namespace tarn
