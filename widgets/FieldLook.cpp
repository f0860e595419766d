#include "widgets/FieldLook.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionComboBox>
#include <QTabWidget>

namespace tarn {

namespace {

// The application's style, with drop-down boxes drawn as fields.
class TFieldComboStyle : public QProxyStyle {
public:
    explicit TFieldComboStyle(QStyle* base) : QProxyStyle(base) {}

    // A list that opens as a menu takes the application's menu colours; a plain list takes
    // the box's own.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override
    {
        const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option);
        if (control != CC_ComboBox || combo == nullptr || combo->editable) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        // An editable box's frame encloses its edit, which fills the field itself.
        painter->fillRect(combo->rect.adjusted(1, 1, -1, -1), combo->palette.brush(QPalette::Base));
        QStyleOptionComboBox field(*combo);
        field.editable = true;
        QProxyStyle::drawComplexControl(control, &field, painter, widget);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option);
        if (element != CE_ComboBoxLabel || combo == nullptr || combo->editable) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        // Qt draws the label of a box that cannot be edited in ButtonText: it takes the
        // field's text colour instead.
        QStyleOptionComboBox label(*combo);
        for (QPalette::ColorGroup group :
             {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            label.palette.setColor(group, QPalette::ButtonText,
                                   combo->palette.color(group, QPalette::Text));
        QProxyStyle::drawControl(element, &label, painter, widget);
    }
};

// One for the application, made on first use over the application's style of that moment and
// freed with the application.
QStyle* FieldComboStyle()
{
    static QPointer<QStyle> style;
    if (style.isNull()) {
        style = new TFieldComboStyle(QStyleFactory::create(QApplication::style()->name()));
        style->setParent(qApp);
    }
    return style.data();
}

} // namespace

void ApplyFieldLook(QWidget* root)
{
    for (QTabWidget* tabs : root->findChildren<QTabWidget*>())
        for (int i = 0; i < tabs->count(); ++i)
            tabs->widget(i)->setAutoFillBackground(true);
    for (QComboBox* combo : root->findChildren<QComboBox*>()) {
        if (combo->style() != FieldComboStyle())
            combo->setStyle(FieldComboStyle());
        if (QWidget* list = combo->view()->window(); list != combo->window())
            list->setPalette(combo->palette());
    }
}

} // namespace tarn
