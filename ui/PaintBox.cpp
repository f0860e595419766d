/*
 * Passes Qt's paint and mouse events to the owner's callbacks through guarded runners; an unset
 * callback is skipped. The picture variant draws its image first and the callback paints over it.
 */
#include "ui/PaintBox.h"

#include "widgets/HandlerGuard.h"

#include <QMouseEvent>
#include <QPainter>

namespace tarn {

TPaintBox::TPaintBox(QWidget* parent) : QWidget(parent) {}

void TPaintBox::paintEvent(QPaintEvent*)
{
    if (!OnPaint)
        return;
    QPainter painter(this);
    // A paint draws what it can; its error is shown once, after it.
    RunPaintHandler(*this, paintErrorShown_, [&] { OnPaint(painter); });
}

void TPaintBox::mousePressEvent(QMouseEvent* event)
{
    if (OnMouseDown)
        RunHandler([&] { OnMouseDown(event->button(), event->position().toPoint()); });
}

void TPaintBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (OnMouseUp)
        RunHandler([&] { OnMouseUp(event->button(), event->position().toPoint()); });
}

TImagePicture::TImagePicture(int width, int height, QWidget* parent)
    : TPaintBox(parent), picture_(width, height, QImage::Format_RGB888)
{
    // A new QImage has undefined pixels until it is filled.
    picture_.fill(Qt::white);
    setFixedSize(width, height);
}

void TImagePicture::paintEvent(QPaintEvent* event)
{
    {
        // The inner block ends this painter before the base class opens its own, as Qt allows one
        // active painter per widget.
        QPainter painter(this);
        painter.drawImage(0, 0, picture_);
    }
    TPaintBox::paintEvent(event);
}

} // namespace tarn
