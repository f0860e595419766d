/*
 * A drag pans in one step: the press stores its position, and the release passes the difference to
 * the mapping and asks for a repaint, which OnPaint draws.
 */
#include "ui/TarnCADPaintBox.h"

#include <QMouseEvent>
#include <QPainter>

namespace tarn {

TTarnCADPaintBox::TTarnCADPaintBox(QWidget* parent) : QWidget(parent)
{
    resize(105, 105);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

void TTarnCADPaintBox::paintEvent(QPaintEvent*)
{
    if (!OnPaint)
        return;
    QPainter painter(this);
    OnPaint(painter);
}

void TTarnCADPaintBox::mousePressEvent(QMouseEvent* event)
{
    panStart_ = event->position().toPoint();
}

void TTarnCADPaintBox::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint end = event->position().toPoint();
    // A press at (10, 10) released at (25, 4) pans by (15, -6).
    mapping_.Pan(end.x() - panStart_.x(), end.y() - panStart_.y());
    update();
}

} // namespace tarn
