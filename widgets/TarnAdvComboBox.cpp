/*
 * Colours a combo box and its attached label from the current style and draws a frame in the
 * style's border colour. SetComponentStyle works out the colours and requests a repaint, and
 * paintEvent uses the stored border colour.
 */
#include "widgets/TarnAdvComboBox.h"

#include "platform/qt/QtConvert.h"
#include "widgets/StyleColors.h"

#include <QLabel>
#include <QPainter>
#include <QPalette>

namespace tarn {

TTarnAdvComboBox::TTarnAdvComboBox(QWidget* parent) : QComboBox(parent) {}

void TTarnAdvComboBox::SetComponentStyle(TTMSStyle style)
{
    borderColor_ = StyleBorderColor(ToAdvTarnStyle(style));
    // The style's field and text colours, as the edits beside the box have them.
    const QPalette field = StylePalette(style);
    TColor background = FromQColor(field.color(QPalette::Base));
    TColor font = FromQColor(field.color(QPalette::Text));
    if (style == tsOffice2019Gray) {
        // The parent's colour is read at this moment, so the parent must be styled first. A flat
        // box without a parent gets the fixed grey.
        background = Flat && parentWidget() != nullptr ? WidgetBackground(parentWidget())
                                                       : clStyleGreyBackground;
        font = clStyleDarkText;
    } else if (style == tsOffice2016Gray) {
        background = clStyleMidGrey;
    }
    SetWidgetBackground(this, background);
    SetWidgetFontColor(this, font);
    if (!label_.isNull())
        SetWidgetFontColor(label_.data(), font);
    update();
}

void TTarnAdvComboBox::paintEvent(QPaintEvent* event)
{
    // The base class paints first; otherwise it would cover the frame.
    QComboBox::paintEvent(event);
    QPainter painter(this);
    PaintControlBorder(painter, rect(), borderColor_);
}

} // namespace tarn
