/*
 * Applies the dark text under tsOffice2019Gray; the other styles leave the last font colour in
 * place.
 */
#include "widgets/TarnAdvOfficeCheckBox.h"

#include "widgets/StyleColors.h"

namespace tarn {

void TTarnAdvOfficeCheckBox::SetComponentStyle(TTMSStyle style)
{
    if (style == tsOffice2019Gray) {
        fontColor_ = clStyleDarkText;
        SetWidgetFontColor(this, fontColor_);
    }
    update();
}

} // namespace tarn
