#pragma once
// TTarnAdvSpinEdit: the styled spin edit; its frame takes the style's border colour.

#include "platform/core/Color.h"
#include "widgets/TMSStyle.h"

#include <QSpinBox>

namespace tarn {

class TTarnAdvSpinEdit : public QSpinBox, public ITMSStyle {
    Q_OBJECT
public:
    using QSpinBox::QSpinBox;
    TColor BorderColor() const { return borderColor_; }
    void SetComponentStyle(TTMSStyle style) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TColor borderColor_ = RGB(226, 227, 228);
};

} // namespace tarn
