/*
 * Paints an hourglass whose sand depends on a phase, and runs that picture in a widget. A 150 ms
 * timer steps the phase through eight values, so a full cycle takes 1.2 seconds, and each step
 * asks for a repaint that reads the phase back. The timer runs only while the widget is both
 * animated and visible, which SetAnimated and the show and hide events settle between them.
 */
#include "widgets/Hourglass.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRect>

namespace tarn {

void PaintHourglass(QPainter& painter, const QRect& rect, int phase)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect).adjusted(rect.width() * 0.2, rect.height() * 0.08,
                                           -rect.width() * 0.2, -rect.height() * 0.08);
    const double cx = r.center().x();
    const double cy = r.center().y();

    const double w = r.width();
    const double h = r.height();
    const double neck = w * 0.08;
    QPolygonF glass;
    glass << QPointF(r.left(), r.top()) << QPointF(r.right(), r.top()) << QPointF(cx + neck, cy)
          << QPointF(r.right(), r.bottom()) << QPointF(r.left(), r.bottom())
          << QPointF(cx - neck, cy);
    painter.setPen(QPen(QColor(90, 90, 90), std::max(1.0, w / 24)));
    painter.setBrush(QColor(235, 242, 250));
    painter.drawPolygon(glass);

    // Sand: the top empties and the bottom heap grows as the phase advances.
    const double step = (phase % 8) / 7.0;
    // Both the depth of the sand surface and its half width come from this value. At phase 0 the
    // surface is 0.1 of the height down and 0.8 of the width across; at phase 7 it is 0.4 down and
    // 0.2 across, inside the glass both times.
    const double topLevel = 0.1 + 0.3 * step;
    QPolygonF top;
    top << QPointF(cx - w * (0.5 - topLevel), r.top() + h * topLevel)
        << QPointF(cx + w * (0.5 - topLevel), r.top() + h * topLevel) << QPointF(cx, cy);
    const double heap = 0.1 + 0.25 * step;
    QPolygonF bottom;
    bottom << QPointF(r.left() + w * 0.1, r.bottom()) << QPointF(r.right() - w * 0.1, r.bottom())
           << QPointF(cx, r.bottom() - h * heap);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(222, 184, 96));
    painter.drawPolygon(top);
    painter.drawPolygon(bottom);

    painter.setPen(QPen(QColor(120, 80, 40), std::max(2.0, h / 16)));
    painter.drawLine(QPointF(r.left() - w * 0.08, r.top()), QPointF(r.right() + w * 0.08, r.top()));
    painter.drawLine(QPointF(r.left() - w * 0.08, r.bottom()),
                     QPointF(r.right() + w * 0.08, r.bottom()));
    painter.restore();
}

} // namespace tarn

namespace tarn {

THourglassView::THourglassView(QWidget* parent) : QWidget(parent)
{
    timer_.setInterval(150);
    connect(&timer_, &QTimer::timeout, this, [this] {
        phase_ = (phase_ + 1) % 8;
        update();
    });
}

void THourglassView::SetAnimated(bool animated)
{
    animated_ = animated;
    // A hidden widget only remembers the wish; showEvent starts the timer later.
    if (animated_ && isVisible())
        timer_.start();
    else if (!animated_) {
        timer_.stop();
        phase_ = 0;
        update();
    }
}

void THourglassView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PaintHourglass(painter, rect(), phase_);
}

void THourglassView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (animated_)
        timer_.start();
}

void THourglassView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // The phase and the animated flag stay, so a widget shown again goes on from the same step.
    timer_.stop();
}

} // namespace tarn
