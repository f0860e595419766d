#pragma once
// TTarnAdvLabel: the styled label; its text colour follows the style.

#include "platform/core/Color.h"
#include "widgets/TMSStyle.h"
#include "widgets/TarnCustomLabel.h"

namespace tarn {

class TTarnAdvLabel : public TTarnCustomLabel, public ITMSStyle {
    Q_OBJECT
public:
    using TTarnCustomLabel::TTarnCustomLabel;
    // The text colour as set (system colours stay system colours).
    TColor FontColor() const { return fontColor_; }
    void SetFontColor(TColor color);
    void SetComponentStyle(TTMSStyle style) override;

private:
    TColor fontColor_ = clWindowText;
};

} // namespace tarn
