#pragma once
// The point in drawing coordinates that every subsystem exchanges (TTarnRealPoint, in
// platform/core/Geometry.h) and its two builders.

#include "platform/core/Geometry.h"

namespace tarn {

inline TTarnRealPoint MakeRealPoint(double X, double Y)
{
    return {X, Y};
}
// X and Y of a CAD point; Z is dropped.
inline TTarnRealPoint FPointToRealPoint(const TFPoint& P)
{
    return {P.X, P.Y};
}

} // namespace tarn
