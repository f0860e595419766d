/*
 * Paints the style's border colour over the control once QSpinBox has drawn itself; a style change
 * only swaps the colour and repaints.
 */
#include "widgets/TarnAdvSpinEdit.h"

#include "widgets/StyleColors.h"

#include <QPainter>

namespace tarn {

void TTarnAdvSpinEdit::SetComponentStyle(TTMSStyle style)
{
    borderColor_ = StyleBorderColor(ToAdvTarnStyle(style));
    update();
}

void TTarnAdvSpinEdit::paintEvent(QPaintEvent* event)
{
    QSpinBox::paintEvent(event);
    QPainter painter(this);
    PaintControlBorder(painter, rect(), borderColor_);
}

} // namespace tarn
