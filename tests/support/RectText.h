#pragma once
// A rectangle as a failure message names it: its first and last pixel, "(left, top)-(right,
// bottom)".

#include <QRect>

#include <string>

namespace tarn::test {

inline std::string RectText(const QRect& r)
{
    return "(" + std::to_string(r.left()) + ", " + std::to_string(r.top()) + ")-(" +
           std::to_string(r.right()) + ", " + std::to_string(r.bottom()) + ")";
}

} // namespace tarn::test
