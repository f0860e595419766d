#pragma once
// A window's placement as the position savers keep it: show command and the normal
// rectangle (the bounds the window has when neither minimised nor maximised), in screen
// pixels. Show commands: 1 normal, 2 minimised, 3 maximised.

#include "platform/core/Geometry.h"

#include <cstdint>

class QWidget;

namespace tarn {

struct TWindowPlacement {
    uint32_t length = 44;
    uint32_t flags = 0;
    uint32_t showCmd = 1;
    TPoint ptMinPosition{-1, -1};
    TPoint ptMaxPosition{-1, -1};
    TRect rcNormalPosition;
    friend bool operator==(const TWindowPlacement&, const TWindowPlacement&) = default;
};

constexpr uint32_t SW_SHOWNORMAL = 1;
constexpr uint32_t SW_SHOWMINIMIZED = 2;
constexpr uint32_t SW_SHOWMAXIMIZED = 3;

TWindowPlacement GetWindowPlacement(const QWidget* window);
// Gives the window its normal rectangle and then the state of the show command.
void SetWindowPlacement(QWidget* window, const TWindowPlacement& placement);

} // namespace tarn
