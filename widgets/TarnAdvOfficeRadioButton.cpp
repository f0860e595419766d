/*
 * Sets dark text under tsOffice2019Gray; a later switch to another style does not reset it.
 */
#include "widgets/TarnAdvOfficeRadioButton.h"

#include "widgets/StyleColors.h"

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
