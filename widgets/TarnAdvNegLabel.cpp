/*
 * Chooses the positive text colour from the style: the white, gray and black pairs each share one
 * grey, and the remaining styles get clWindowText, so no earlier style's colour lingers.
 */
#include "widgets/TarnAdvNegLabel.h"

#include "widgets/StyleColors.h"

namespace tarn {

void TTarnAdvNegLabel::SetComponentStyle(TTMSStyle style)
{
    switch (style) {
    case tsOffice2016White:
    case tsOffice2019White:
        SetPositiveFontColor(clStyleLabelGrey80);
        break;
    case tsOffice2016Gray:
    case tsOffice2019Gray:
        SetPositiveFontColor(clStyleLabelGrey66);
        break;
    case tsOffice2016Black:
    case tsOffice2019Black:
        SetPositiveFontColor(clStyleLabelGrey166);
        break;
    default:
        SetPositiveFontColor(clWindowText);
        break;
    }
}

} // namespace tarn
