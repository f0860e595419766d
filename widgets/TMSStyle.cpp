/*
 * Turns a user-interface style into a widget palette and passes the style down a widget tree. The
 * palette takes its button and border colours from the colour tables, which need the style
 * converted to their own numbering first.
 */
#include "widgets/TMSStyle.h"

#include "platform/qt/QtConvert.h"
#include "widgets/FieldLook.h"
#include "widgets/StyleColors.h"

#include <QPalette>
#include <QWidget>

namespace tarn {

TAdvTarnStyle ToAdvTarnStyle(TTMSStyle style)
{
    switch (style) {
    case tsOffice2003Silver:
        return fsOffice2003Silver;
    case tsOffice2003Olive:
        return fsOffice2003Olive;
    default:
        // The cast relies on equal numbers in both enumerations; a style whose numbers differ
        // needs its own case above.
        return static_cast<TAdvTarnStyle>(style);
    }
}

QPalette StylePalette(TTMSStyle style)
{
    const TAdvTarnStyle s = ToAdvTarnStyle(style);
    const QColor base = ToQColor(StyleBaseColor(s));
    const bool dark =
        style == tsOffice2016Black || style == tsOffice2019Black || style == tsOffice2010Black;
    QPalette p;
    const QColor window = dark ? QColor(68, 68, 68) : QColor(Qt::white);
    const QColor text = dark ? QColor(240, 240, 240) : QColor(Qt::black);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::Base, window);
    p.setColor(QPalette::AlternateBase, base);
    p.setColor(QPalette::Button, base);
    p.setColor(QPalette::Mid, ToQColor(StyleBorderColor(s)));
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Text, text);
    // A black style can still have a light base colour. From lightness 128 upwards the button text
    // is therefore black.
    p.setColor(QPalette::ButtonText, dark && base.lightness() < 128 ? text : QColor(Qt::black));
    GreyDisabledText(p);
    return p;
}

namespace {

void ApplyComponentStyles(QWidget* root, TTMSStyle style)
{
    if (auto* styled = dynamic_cast<ITMSStyle*>(root))
        styled->SetComponentStyle(style);
    for (QObject* o : root->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        // Child windows, such as open dialogs, are skipped together with everything inside them.
        if (w != nullptr && !w->isWindow())
            ApplyComponentStyles(w, style);
    }
}

} // namespace

void ApplyStyleToChildren(QWidget* root, TTMSStyle style)
{
    ApplyComponentStyles(root, style);
    ApplyFieldLook(root);
}

} // namespace tarn
