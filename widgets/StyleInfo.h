#pragma once
// TTarnStyleInfo: one takeoff style as the style palette and the takeoff window exchange it.

#include "model/TarnBaseConst.h"
#include "platform/core/PenStyle.h"

#include <string>

namespace tarn {

struct TTarnStyleInfo {
    int StyleIndex = 0;
    int LineColor = 0;
    TVeskPointStyle PointStyle = veskpsCross;
    TPenStyle LineStyle = psSolid;
    int LineWidth = 1;
    int FillStyle = 4;
    std::string PointText;
    friend bool operator==(const TTarnStyleInfo&, const TTarnStyleInfo&) = default;
};

} // namespace tarn
