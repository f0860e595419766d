#pragma once
// Values several model tests share.

#include "platform/canvas/CanvasTypes.h"

#include <limits>

namespace tarn::test {

inline constexpr TArgb kRed = MakeArgb(255, 255, 0, 0);
// An extent or tolerance no real drawing reaches.
inline constexpr double kBig = std::numeric_limits<double>::max();

} // namespace tarn::test
