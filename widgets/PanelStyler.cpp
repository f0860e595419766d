/*
 * Stores a style, takes the panel colour from it and hands the style to each TAdvPanel at any
 * depth below the form.
 */
#include "widgets/PanelStyler.h"

#include "widgets/AdvPanel.h"

#include <QWidget>

namespace tarn {

TAdvPanelStyler::TAdvPanelStyler(QWidget* form) : QObject(form), form_(form) {}

void TAdvPanelStyler::SetStyle(TTMSStyle style)
{
    style_ = style;
    color_ = StyleBaseColor(ToAdvTarnStyle(style));
    if (form_.isNull())
        return;
    for (TAdvPanel* panel : form_->findChildren<TAdvPanel*>())
        panel->SetComponentStyle(style);
}

} // namespace tarn
