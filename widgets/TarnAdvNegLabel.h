#pragma once
// TTarnAdvNegLabel: the negative-value label whose positive text colour follows the style.

#include "widgets/TMSStyle.h"
#include "widgets/TarnNegLabel.h"

namespace tarn {

class TTarnAdvNegLabel : public TTarnNegLabel, public ITMSStyle {
    Q_OBJECT
public:
    using TTarnNegLabel::TTarnNegLabel;
    void SetComponentStyle(TTMSStyle style) override;
};

} // namespace tarn
