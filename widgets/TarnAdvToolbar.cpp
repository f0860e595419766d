/*
 * Reserves a caption strip along one edge of a toolbar and paints the window title in it.
 * CaptionRect places the strip from the floating state, the orientation and the caption settings,
 * ButtonRect is the area left over, and UpdateMargins turns that into contents margins. A change
 * to one of those inputs must be followed by UpdateMargins, or the buttons are laid out for the
 * old strip while paintEvent draws the new one.
 */
#include "widgets/TarnAdvToolbar.h"

#include "Components/oem/TarnNumbers.h"
#include "platform/qt/QtConvert.h"
#include "widgets/ScreenInfo.h"

#include <QEvent>
#include <QPainter>

namespace tarn {

namespace {

// Height at 96 pixels per inch; the constructor scales it once, so 192 pixels per inch give 30.
constexpr int kToolbarCaptionHeight96 = 15;

} // namespace

TTarnAdvToolbar::TTarnAdvToolbar(const QString& caption, QWidget* parent)
    : QToolBar(caption, parent),
      captionHeight_(MulDiv(kToolbarCaptionHeight96, ScreenMetrics().PixelsPerInch, 96))
{
    connect(this, &QToolBar::topLevelChanged, this, [this] { UpdateMargins(); });
    connect(this, &QToolBar::orientationChanged, this, [this] { UpdateMargins(); });
}

void TTarnAdvToolbar::SetBarColor(TColor color)
{
    barColor_ = color;
    update();
}

void TTarnAdvToolbar::SetShowCaption(bool show)
{
    showCaption_ = show;
    UpdateMargins();
}

void TTarnAdvToolbar::SetCaptionPosition(TToolBarCaptionPosition position)
{
    captionPosition_ = position;
    UpdateMargins();
}

QRect TTarnAdvToolbar::CaptionRect() const
{
    const QRect client = rect();
    // A floating bar has its caption along the top, whatever showCaption_ and captionPosition_
    // say.
    if (isFloating())
        return {client.left(), client.top(), client.width(), captionHeight_};
    if (!showCaption_)
        return {};
    // QRect::right() and bottom() name the last pixel inside, hence the + 1 for a strip at the far
    // end: in a bar 200 wide, a 15-pixel strip starts at 185.
    if (orientation() == Qt::Horizontal)
        return captionPosition_ == cpStart
                   ? QRect(client.left(), client.top(), captionHeight_, client.height())
                   : QRect(client.right() + 1 - captionHeight_, client.top(), captionHeight_,
                           client.height());
    return captionPosition_ == cpStart
               ? QRect(client.left(), client.top(), client.width(), captionHeight_)
               : QRect(client.left(), client.bottom() + 1 - captionHeight_, client.width(),
                       captionHeight_);
}

QRect TTarnAdvToolbar::ButtonRect() const
{
    const QRect client = rect();
    const QRect caption = CaptionRect();
    if (caption.isEmpty())
        return client;
    // The strip's edge is worked out from its shape: full width means top or bottom, otherwise it
    // stands at the left or right.
    if (caption.width() == client.width()) {
        if (caption.top() == client.top())
            return client.adjusted(0, caption.height(), 0, 0);
        return client.adjusted(0, 0, 0, -caption.height());
    }
    if (caption.left() == client.left())
        return client.adjusted(caption.width(), 0, 0, 0);
    return client.adjusted(0, 0, -caption.width(), 0);
}

void TTarnAdvToolbar::UpdateMargins()
{
    const QRect client = rect();
    const QRect buttons = ButtonRect();
    setContentsMargins(buttons.left() - client.left(), buttons.top() - client.top(),
                       client.right() - buttons.right(), client.bottom() - buttons.bottom());
    update();
}

void TTarnAdvToolbar::SetComponentStyle(TTMSStyle style)
{
    QPalette p = StylePalette(style);
    setPalette(p);
    update();
}

void TTarnAdvToolbar::changeEvent(QEvent* event)
{
    QToolBar::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        UpdateMargins();
}

void TTarnAdvToolbar::paintEvent(QPaintEvent* event)
{
    QToolBar::paintEvent(event);
    QPainter painter(this);
    const QRect caption = CaptionRect();
    if (!caption.isEmpty()) {
        painter.fillRect(caption, palette().color(QPalette::Button));
        painter.setPen(palette().color(QPalette::ButtonText));
        if (caption.width() >= caption.height()) {
            painter.drawText(caption.adjusted(3, 0, -3, 0), Qt::AlignLeft | Qt::AlignVCenter,
                             windowTitle());
        } else {
            painter.save();
            // The origin moves to the strip's bottom left corner; after the turn x runs up the
            // strip and y across it, so width and height swap in the text rectangle.
            painter.translate(caption.left(), caption.bottom());
            painter.rotate(-90);
            painter.drawText(QRect(3, 0, caption.height() - 6, caption.width()),
                             Qt::AlignLeft | Qt::AlignVCenter, windowTitle());
            painter.restore();
        }
    }
    if (barColor_ != clNone) {
        const QRect b = ButtonRect();
        // One column short of the right edge: when b.right() is 199, the line is drawn at 198.
        const int x = b.right() + 1 - 2;
        painter.setPen(QPen(ToQColor(barColor_), 1));
        painter.drawLine(x, b.top(), x, b.bottom());
    }
}

} // namespace tarn
