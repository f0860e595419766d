#pragma once
// The deskew angle: how far a drawing must turn so that the line through two points picked on
// it becomes horizontal. Points are drawing points with the same unit on both axes and Y
// growing downwards; the angle is in hundredths of a degree, positive counter-clockwise, as
// the viewers rotate. Also where a drawing point lies once the drawing has turned, so that
// its takeoff turns with it.

#include "model/GKernel.h"
#include "model/PointList.h"

#include <optional>

namespace tarn {

// Round((90 - ArcTan2(dx, dy) in degrees) x 100) with the points ordered by X first, so that
// the angle does not depend on the order in which they were picked (picked right to left, the
// line would otherwise be taken as pointing the other way and the drawing turned upside
// down). None when the points lie on a horizontal line (|dy| below 0.0001): nothing to turn.
std::optional<int> DeskewAngle(RXYCoord first, RXYCoord second);

// Where a point of a page image lies after the page turned by `turn` (hundredths of a degree,
// positive counter-clockwise) about its centre and grew or shrank from `before` to `after`
// (width, height in pixels) so that the whole turned picture fits: the rotation the raster
// viewer makes. Quarter turns are exact.
TDrawingPointMap PageTurnMap(int turn, TTarnRealPoint before, TTarnRealPoint after);

// Where a CAD drawing point lies after the drawing turned by `turn` about its origin (Y
// growing upwards), as the CAD image turns it.
TDrawingPointMap CADTurnMap(int turn);

} // namespace tarn
