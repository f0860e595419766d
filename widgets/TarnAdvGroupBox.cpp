/*
 * Draws a frame with a caption set into its top edge and keeps the contents margins in step with
 * both. A change of caption or border goes through UpdateMargins, which sets the margins before
 * AlignControls lays out the children; a resize repeats only the layout.
 */
#include "widgets/TarnAdvGroupBox.h"

#include "platform/qt/QtConvert.h"
#include "widgets/AlignLayout.h"
#include "widgets/HandlerGuard.h"
#include "widgets/StyleColors.h"

#include <QPainter>

namespace tarn {

TTarnAdvGroupBox::TTarnAdvGroupBox(QWidget* parent) : QFrame(parent)
{
    UpdateMargins();
}

void TTarnAdvGroupBox::SetCaption(const QString& caption)
{
    caption_ = caption;
    UpdateMargins();
    update();
}

void TTarnAdvGroupBox::SetBorder(bool border)
{
    border_ = border;
    UpdateMargins();
    update();
}

int TTarnAdvGroupBox::BorderWidth() const
{
    return GetBorderWidth(this);
}

void TTarnAdvGroupBox::SetBorderWidth(int width)
{
    SetBorderWidthOf(this, width);
}

void TTarnAdvGroupBox::SetBorderColor(TColor color)
{
    borderColor_ = color;
    update();
}

TColor TTarnAdvGroupBox::FontColor() const
{
    return fontColor_;
}

void TTarnAdvGroupBox::SetFontColor(TColor color)
{
    fontColor_ = color;
    SetWidgetFontColor(this, color);
}

void TTarnAdvGroupBox::UpdateMargins()
{
    const int frame = border_ ? 1 : 0;
    // A caption takes one text line plus 2 pixels even without a border: a font height of 16 gives
    // a top margin of 18.
    const int top = caption_.isEmpty() ? frame : fontMetrics().height() + 2;
    setContentsMargins(frame, top, frame, frame);
    AlignControls(this);
}

void TTarnAdvGroupBox::SetComponentStyle(TTMSStyle style)
{
    borderColor_ = StyleBorderColor(ToAdvTarnStyle(style));
    // Only these two styles set a font colour; under the others the last one set stays.
    if (style == tsOffice2019Gray)
        SetFontColor(clStyleDarkText);
    else if (style == tsOffice2016Gray)
        SetFontColor(clWindowText);
    update();
}

void TTarnAdvGroupBox::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    QRect frame = rect();
    // The frame starts at half the text height, so its top edge runs through the middle of the
    // caption.
    if (!caption_.isEmpty())
        frame.setTop(fontMetrics().height() / 2);
    if (border_)
        PaintControlBorder(painter, frame, borderColor_);
    if (!caption_.isEmpty()) {
        const int w = fontMetrics().horizontalAdvance(caption_) + 8;
        const QRect text(6, 0, w, fontMetrics().height());
        // Must follow the frame: the fill wipes out the stretch of border behind the caption.
        painter.fillRect(text, palette().color(QPalette::Window));
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(text, Qt::AlignCenter, caption_);
    }
}

void TTarnAdvGroupBox::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    AlignControls(this);
    if (OnResize)
        RunHandler([this] { OnResize(this); });
}

} // namespace tarn
