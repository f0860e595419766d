/*
 * Keeps a style and an accent colour for one form; the setters store their value at once but
 * repaint through Apply only while the styler is enabled.
 */
#include "widgets/FormStyler.h"

#include "platform/qt/QtConvert.h"

#include <QWidget>

namespace tarn {

TAdvFormStyler::TAdvFormStyler(QWidget* form) : QObject(form), form_(form) {}

void TAdvFormStyler::SetStyle(TTMSStyle style)
{
    style_ = style;
    if (enabled_)
        Apply();
}

void TAdvFormStyler::SetAppColor(TColor color)
{
    appColor_ = color;
    if (enabled_)
        Apply();
}

void TAdvFormStyler::SetEnabled(bool enabled)
{
    enabled_ = enabled;
    if (enabled_)
        Apply();
}

void TAdvFormStyler::Apply()
{
    if (!form_.isNull()) {
        QPalette p = StylePalette(style_);
        // clNone leaves the highlight colour of the style's own palette.
        if (appColor_ != clNone)
            p.setColor(QPalette::Highlight, ToQColor(appColor_));
        form_->setPalette(p);
        ApplyStyleToChildren(form_.data(), style_);
    }
    // Raised even when the form is already gone.
    if (OnChange)
        OnChange(this);
}

} // namespace tarn
