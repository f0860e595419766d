#pragma once
// TTarnAdvGlowButton: the system's glow button; it follows the style as the pack's does.

#include "widgets/AdvGlowButton.h"

namespace tarn {

class TTarnAdvGlowButton : public TAdvGlowButton {
public:
    using TAdvGlowButton::TAdvGlowButton;
};

} // namespace tarn
