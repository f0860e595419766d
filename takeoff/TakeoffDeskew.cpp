#include "takeoff/TakeoffDeskew.h"

#include "Components/oem/TarnNumbers.h"
#include "platform/cad/CadGeometry.h"

#include <cmath>
#include <numbers>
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

namespace {

// Cosine and sine of a turn, exact for quarter turns so that whole pixels stay whole.
std::pair<double, double> TurnCosSin(int turn)
{
    switch (((turn % 36000) + 36000) % 36000) {
    case 0:
        return {1, 0};
    case 9000:
        return {0, 1};
    case 18000:
        return {-1, 0};
    case 27000:
        return {0, -1};
    default: {
        const double a = turn / 100.0 * std::numbers::pi / 180;
        return {std::cos(a), std::sin(a)};
    }
    }
}

} // namespace

TDrawingPointMap PageTurnMap(int turn, TTarnRealPoint before, TTarnRealPoint after)
{
    // Counter-clockwise as shown, with Y growing downwards: (dx, dy) becomes
    // (dx cos + dy sin, -dx sin + dy cos) about the centres.
    const auto [c, s] = TurnCosSin(turn);
    return [c, s, before, after](const TTarnRealPoint& p) {
        const double dx = p.X - before.X / 2;
        const double dy = p.Y - before.Y / 2;
        return TTarnRealPoint{after.X / 2 + dx * c + dy * s, after.Y / 2 - dx * s + dy * c};
    };
}

TDrawingPointMap CADTurnMap(int turn)
{
    const TFMatrix m = FMatRotateZ(turn / 100.0);
    return [m](const TTarnRealPoint& p) {
        const TFPoint q = FMatTransform(m, {p.X, p.Y, 0});
        return TTarnRealPoint{q.X, q.Y};
    };
}

} // namespace tarn
