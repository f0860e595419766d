#pragma once
// Point lists written in place, for the expected calls of a recording canvas.

#include "platform/canvas/CanvasTypes.h"

#include <initializer_list>
#include <vector>

namespace tarn::test {

inline std::vector<TDevicePoint> Pts(std::initializer_list<TDevicePoint> points)
{
    return points;
}

} // namespace tarn::test
