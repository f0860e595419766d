#include "takeoff/TakeoffDeskew.h"

#include "Components/oem/TarnNumbers.h"

#include <cmath>
#include <utility>

namespace tarn {

std::optional<int> DeskewAngle(RXYCoord first, RXYCoord second)
{
    if (std::abs(second.Y - first.Y) < 0.0001)
        return std::nullopt;
    if (second.X < first.X)
        std::swap(first, second);
    constexpr double kDegreesPerRadian = 57.29577951308232;
    const double degrees =
        90 - std::atan2(second.X - first.X, second.Y - first.Y) * kDegreesPerRadian;
    return static_cast<int>(Round(degrees * 100));
}

} // namespace tarn
