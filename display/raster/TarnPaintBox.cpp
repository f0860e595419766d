/*
 * Keeps two images of the widget's size, the page layer and the canvas, and copies the canvas to
 * the screen in paint events. The render callback runs only in a paint event that finds the
 * needs-render flag set, so drawing on the canvas between renders survives ordinary repaints. Qt
 * mouse events are turned into button, shift state and box coordinates, and the handlers are
 * called through RunHandler.
 */
#include "display/raster/TarnPaintBox.h"

#include "display/InputConvert.h"
#include "widgets/HandlerGuard.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScopedValueRollback>

namespace tarn {

TTarnPaintBox::TTarnPaintBox(QWidget* parent) : QWidget(parent), fColor(Qt::white)
{
    // Qt no longer erases the background, so paintEvent must cover the whole exposed area; the
    // canvas, being as large as the widget, does.
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    // Moves are delivered with no button held too.
    setMouseTracking(true);
}

void TTarnPaintBox::EnsureBuffers()
{
    // A widget of zero width or height still gets a 1 x 1 image, because a null QImage cannot be
    // painted on.
    const QSize s = size().expandedTo(QSize(1, 1));
    if (fCanvas.size() == s && fPage.size() == s)
        return;
    fPage = QImage(s, QImage::Format_RGB32);
    fPage.fill(fColor);
    fCanvas = fPage;
    // New buffers hold only the fill colour, so the page must be rendered again.
    fNeedsRender = true;
}

QImage& TTarnPaintBox::Canvas()
{
    EnsureBuffers();
    // The repaint is only queued here, so what the caller draws after this returns is still on the
    // canvas when it is shown.
    ShowCanvas();
    return fCanvas;
}

void TTarnPaintBox::ShowCanvas()
{
    if (!fRendering)
        update();
}

void TTarnPaintBox::InvalidatePicture()
{
    fNeedsRender = true;
    update();
}

void TTarnPaintBox::SetCursorId(TCursor id)
{
    fCursorId = id;
    setCursor(CursorFromId(id));
}

void TTarnPaintBox::paintEvent(QPaintEvent* event)
{
    EnsureBuffers();
    if (fNeedsRender) {
        // Cleared before the callback, so that an InvalidatePicture made during rendering stays
        // set for the next paint event.
        fNeedsRender = false;
        const QScopedValueRollback<bool> rendering(fRendering, true);
        // A paint draws what it can; its error is shown once, after it.
        if (OnRender)
            RunPaintHandler(*this, fRenderErrorShown, OnRender);
    }
    QPainter p(this);
    const QRect r = event->rect();
    p.drawImage(r, fCanvas, r);
}

void TTarnPaintBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    EnsureBuffers();
    // Set here as well because an earlier Canvas or PageLayer call may already have fitted the
    // buffers.
    fNeedsRender = true;
}

void TTarnPaintBox::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    if (OnMouseDown)
        RunHandler([&] {
            OnMouseDown(ButtonFromQt(event->button()),
                        ShiftFromQt(event->modifiers(), event->buttons()), p.x(), p.y(), this);
        });
}

void TTarnPaintBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt sends this event in place of the second press, so it is reported as a mouse down with
    // ssDouble added.
    const QPoint p = event->position().toPoint();
    if (OnMouseDown)
        RunHandler([&] {
            OnMouseDown(ButtonFromQt(event->button()),
                        ShiftFromQt(event->modifiers(), event->buttons()) | ssDouble, p.x(), p.y(),
                        this);
        });
}

void TTarnPaintBox::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    if (OnMouseMove)
        RunHandler([&] {
            OnMouseMove(ShiftFromQt(event->modifiers(), event->buttons()), p.x(), p.y(), this);
        });
}

void TTarnPaintBox::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    if (OnMouseUp)
        RunHandler([&] {
            // On release, buttons() no longer contains the released button; only the first
            // argument names it.
            OnMouseUp(ButtonFromQt(event->button()),
                      ShiftFromQt(event->modifiers(), event->buttons()), p.x(), p.y(), this);
        });
    // The popup menu follows the release of the right button, after the release was handled.
    if (event->button() == Qt::RightButton && fPopup && fAutoPopup)
        fPopup->popup(event->globalPosition().toPoint());
}

void TTarnPaintBox::contextMenuEvent(QContextMenuEvent* event)
{
    // Mouse requests are answered at the right button's release; the menu key opens it here.
    if (event->reason() == QContextMenuEvent::Mouse || !fPopup || !fAutoPopup)
        return;
    fPopup->popup(event->globalPos());
}

void TTarnPaintBox::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    if (OnMouseEnter)
        RunHandler([this] { OnMouseEnter(this); });
}

void TTarnPaintBox::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (OnMouseLeave)
        RunHandler([this] { OnMouseLeave(this); });
}

} // namespace tarn
