/*
 * Changes a widget's text and background colours through a copy of its palette, and draws the thin
 * frame of styled controls. Each setter writes one colour to three palette roles, while the
 * matching getter reads a single one of them, WindowText or Window.
 */
#include "widgets/StyleColors.h"

#include "platform/qt/QtConvert.h"

#include <QPainter>
#include <QWidget>

namespace tarn {

void SetWidgetFontColor(QWidget* control, TColor color)
{
    QPalette p = control->palette();
    const QColor c = ToQColor(color);
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::Text, c);
    p.setColor(QPalette::ButtonText, c);
    // setColor without a group writes the disabled colours too, so the grey has to be put back
    // after the three calls above.
    GreyDisabledText(p);
    control->setPalette(p);
}

void GreyDisabledText(QPalette& palette)
{
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, QColor(150, 150, 150));
}

TColor WidgetFontColor(const QWidget* control)
{
    return FromQColor(control->palette().color(QPalette::WindowText));
}

void SetWidgetBackground(QWidget* control, TColor color)
{
    QPalette p = control->palette();
    const QColor c = ToQColor(color);
    p.setColor(QPalette::Window, c);
    p.setColor(QPalette::Base, c);
    p.setColor(QPalette::Button, c);
    control->setPalette(p);
}

TColor WidgetBackground(const QWidget* control)
{
    return FromQColor(control->palette().color(QPalette::Window));
}

void PaintControlBorder(QPainter& painter, const QRect& rect, TColor color)
{
    if (color == clNone)
        return;
    painter.save();
    painter.setPen(QPen(ToQColor(color), 1));
    painter.setBrush(Qt::NoBrush);
    // A 1-pixel pen draws one pixel beyond the given width and height, so a 100 by 20 rectangle is
    // passed as 99 by 19.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.restore();
}

} // namespace tarn
