#pragma once
// TTarnAdvOfficeRadioButton: the styled radio button; dark text under Office 2019 Gray.

#include "platform/core/Color.h"
#include "widgets/TMSStyle.h"

#include <QRadioButton>

namespace tarn {

class TTarnAdvOfficeRadioButton : public QRadioButton, public ITMSStyle {
    Q_OBJECT
public:
    using QRadioButton::QRadioButton;
    TColor FontColor() const { return fontColor_; }
    void SetComponentStyle(TTMSStyle style) override;

private:
    TColor fontColor_ = clWindowText;
};

} // namespace tarn
