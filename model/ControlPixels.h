#pragma once
// Turning drawing maths into control pixels, shared by the engines' drawing. Control
// coordinates are held within kControlLimit of the origin: a point far off the control (a
// degenerate scale, a stray coordinate) must not overflow an integer; NaN gives 0.

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tarn {

inline constexpr double kDrawTwoPi = 2 * std::numbers::pi;
inline constexpr double kControlLimit = 1e9;

inline int ControlTrunc(double v)
{
    if (std::isnan(v))
        return 0;
    return static_cast<int>(std::trunc(std::clamp(v, -kControlLimit, kControlLimit)));
}

// Halves to even, as every rounding of the system.
inline int ControlRound(double v)
{
    if (std::isnan(v))
        return 0;
    return static_cast<int>(std::nearbyint(std::clamp(v, -kControlLimit, kControlLimit)));
}

// An angle in radians brought into [0, 2π).
inline double AngleInTurn(double a)
{
    a = std::fmod(a, kDrawTwoPi);
    return a < 0 ? a + kDrawTwoPi : a;
}

} // namespace tarn
