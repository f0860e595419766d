/*
 * Paints a label whose text colour depends on its background colour. The setters store colours and
 * request a repaint; paintEvent then fills the background and asks TextColor which font colour
 * applies, unless the label is disabled.
 */
#include "widgets/TarnNegLabel.h"

#include "Components/oem/TarnNumbers.h"
#include "platform/qt/QtConvert.h"
#include "widgets/ScreenInfo.h"

#include <QPainter>

namespace tarn {

TTarnNegLabel::TTarnNegLabel(QWidget* parent)
    : TTarnCustomLabel(parent),
      color_(parent != nullptr ? FromQColor(parent->palette().color(QPalette::Window)) : clBtnFace)
{
    // Not the parent's font: the label keeps its own.
    setFont(QFont(font()));
    setAttribute(Qt::WA_SetFont);
}

void TTarnNegLabel::SetColor(TColor color)
{
    color_ = color;
    update();
}

void TTarnNegLabel::SetNegativeColor(TColor color)
{
    negativeColor_ = color;
    update();
}

void TTarnNegLabel::SetNegativeFontColor(TColor color)
{
    negativeFontColor_ = color;
    update();
}

void TTarnNegLabel::SetPositiveFontColor(TColor color)
{
    positiveFontColor_ = color;
    update();
}

void TTarnNegLabel::SetFontColor(TColor color)
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, ToQColor(color));
    setPalette(p);
    SetPositiveFontColor(color);
}

TColor TTarnNegLabel::TextColor() const
{
    // The background colour itself is the sign: no number is examined, so the owner must set
    // exactly NegativeColor to switch the text.
    return color_ == negativeColor_ ? negativeFontColor_ : positiveFontColor_;
}

void TTarnNegLabel::Loaded()
{
    const int ppi = ScreenMetrics().PixelsPerInch;
    // Scales the current size, so a second call would scale again. At 144 pixels per inch, 120 by
    // 20 becomes 180 by 30.
    resize(MulDiv(width(), ppi, 96), MulDiv(height(), ppi, 96));
}

void TTarnNegLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), ToQColor(color_));
    int flags = static_cast<int>(alignment()) | Qt::TextShowMnemonic;
    if (wordWrap())
        flags |= Qt::TextWordWrap;
    QString caption = text();
    // Shortening applies to single-line text; wrapped text uses further lines instead.
    if (EndEllipsis && !wordWrap())
        caption = fontMetrics().elidedText(caption, Qt::ElideRight, width());
    const QRect r = contentsRect();
    if (!isEnabled()) {
        // The light copy goes first, one pixel down and right, so that the shadow-coloured text
        // lies on top of it.
        painter.setPen(ToQColor(clBtnHighlight));
        painter.drawText(r.translated(1, 1), flags, caption);
        painter.setPen(ToQColor(clBtnShadow));
        painter.drawText(r, flags, caption);
        return;
    }
    painter.setPen(ToQColor(TextColor()));
    painter.drawText(r, flags, caption);
}

} // namespace tarn
