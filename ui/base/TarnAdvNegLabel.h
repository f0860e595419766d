#pragma once
// TTarnAdvNegLabel: the negative-value label whose positive text colour follows the style.

#include "ui/base/TMSStyle.h"
#include "ui/base/TarnNegLabel.h"

namespace tarn {

class TTarnAdvNegLabel : public TTarnNegLabel, public ITMSStyle {
    Q_OBJECT
public:
    using TTarnNegLabel::TTarnNegLabel;
    void SetComponentStyle(TTMSStyle style) override;
};

} // namespace tarn
