#pragma once
// Polygon area of the geometry kernel.

#include "model/GKernel.h"

#include <span>

namespace tarn {

// Area of a closed polygon whose first point is repeated at the end. Error 62 when the
// first and last points differ, 41 when fewer than three points are given (the later
// error stands); 0 after an error.
double AreaPoly(std::span<const RXYCoord> points);

} // namespace tarn
