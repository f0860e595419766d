/*
 * Switches to dark text for the Office 2019 gray style; other styles keep the current colour and
 * only repaint.
 */
#include "ui/base/TarnAdvOfficeRadioButton.h"

#include "ui/base/StyleColors.h"

namespace tarn {

void TTarnAdvOfficeRadioButton::SetComponentStyle(TTMSStyle style)
{
    if (style == tsOffice2019Gray) {
        fontColor_ = clStyleDarkText;
        SetWidgetFontColor(this, fontColor_);
    }
    update();
}

} // namespace tarn
