/*
 * Maps a style to one of three label greys, or to clWindowText, and applies it through
 * SetFontColor, which also keeps the value for FontColor.
 */
#include "widgets/TarnAdvLabel.h"

#include "widgets/StyleColors.h"

namespace tarn {

void TTarnAdvLabel::SetFontColor(TColor color)
{
    fontColor_ = color;
    SetWidgetFontColor(this, color);
    update();
}

void TTarnAdvLabel::SetComponentStyle(TTMSStyle style)
{
    TColor color = clWindowText;
    switch (style) {
    case tsOffice2016White:
    case tsOffice2019White:
        color = clStyleLabelGrey80;
        break;
    case tsOffice2016Black:
    case tsOffice2019Black:
        color = clStyleLabelGrey166;
        break;
    case tsOffice2019Gray:
        color = clStyleLabelGrey66;
        break;
    // tsOffice2016Gray has no case above, so it ends here with clWindowText.
    default:
        break;
    }
    SetFontColor(color);
}

} // namespace tarn
