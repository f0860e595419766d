#pragma once
// The deskew angle: how far a drawing must turn so that the line through two points picked on
// it becomes horizontal. Points are drawing points with the same unit on both axes and Y
// growing downwards; the angle is in hundredths of a degree, positive counter-clockwise, as
// the viewers rotate.

#include "model/GKernel.h"

#include <optional>

namespace tarn {

// Round((90 - ArcTan2(dx, dy) in degrees) x 100) with the points ordered by X first, so that
// the angle does not depend on the order in which they were picked (picked right to left, the
// line would otherwise be taken as pointing the other way and the drawing turned upside
// down). None when the points lie on a horizontal line (|dy| below 0.0001): nothing to turn.
std::optional<int> DeskewAngle(RXYCoord first, RXYCoord second);

} // namespace tarn
