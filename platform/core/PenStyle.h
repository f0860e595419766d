#pragma once
// Pen styles with the class library's ordinals (stored in style sets and drawing entries).

#include <cstdint>

namespace tarn {

enum TPenStyle : uint8_t {
    psSolid,
    psDash,
    psDot,
    psDashDot,
    psDashDotDot,
    psClear,
    psInsideFrame,
    psUserStyle,
    psAlternate
};

} // namespace tarn
