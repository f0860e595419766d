#pragma once
// A takeoff cell's extents: the box in drawing coordinates that its points grow as they are
// drawn, kept in the cell's stored line as whole numbers. A stored extent reads back -1 when
// it is not a whole number, and -1 is the line's "no extent": no bound is ever -1, so that a
// -1 read back is never taken for a coordinate.

#include "model/PointList.h"

namespace tarn {

// The stored value of a bound the cell does not have.
inline constexpr double kNoExtent = -1;

struct TCellExtents {
    double MinX = kNoExtent;
    double MaxX = kNoExtent;
    double MinY = kNoExtent;
    double MaxY = kNoExtent;
    friend bool operator==(const TCellExtents&, const TCellExtents&) = default;
};

// The control a takeoff is drawn on, in its own pixels: its size places the extents of a
// cell's first point.
struct TExtentControl {
    int Width = 0;
    int Height = 0;
};

// A turn of a drawing as its takeoff follows it: where each point goes, and the control the
// turned takeoff is drawn on.
struct TDrawingTurn {
    TDrawingPointMap Map;
    TExtentControl Control;
};

// Whether one axis's bounds [min, max] hold an extent.
constexpr bool HasExtent(double min, double max)
{
    return min != kNoExtent && max != kNoExtent;
}

// One axis's bounds grown to take the whole coordinate `a` drawn on a control `size` pixels
// across that axis: bounds without an extent (`unset`, by whatever mark the cells keep for
// that) become a − size div 4 … a + (size div 4) × 3 across (X) and a − size div 3 …
// a + (size div 3) × 2 down (Y); a coordinate beyond a bound moves it a tenth of the
// coordinate's size past it. True when a bound changed.
bool GrowBounds(double& min, double& max, double a, int size, bool isX, bool unset);

// GrowBounds for bounds whose "no extent" is kNoExtent: no bound is left at kNoExtent.
bool GrowExtent(double& min, double& max, double a, int size, bool isX);

// The extents that drawing the points of `points` in order on `control` gives a cell without
// extents: every point the takeoff adds grows them, rounded to a whole coordinate, except the
// third point of a circle and the lines of a comment's text.
TCellExtents DrawnExtents(const TTarnPointList& points, const TExtentControl& control);

} // namespace tarn
