#pragma once
// TTarnAdvOfficeCheckBox: the styled check box; dark text under Office 2019 Gray.

#include "platform/core/Color.h"
#include "widgets/TMSStyle.h"

#include <QCheckBox>

namespace tarn {

class TTarnAdvOfficeCheckBox : public QCheckBox, public ITMSStyle {
    Q_OBJECT
public:
    using QCheckBox::QCheckBox;
    TColor FontColor() const { return fontColor_; }
    void SetComponentStyle(TTMSStyle style) override;

private:
    TColor fontColor_ = clWindowText;
};

} // namespace tarn
