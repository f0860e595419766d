/*
 * showExample can paint only while paintEvent lends it a canvas; called at another time it queues
 * a paint, which comes back to the owner through OnPaint.
 */
#include "ui/TarnStyleExample.h"

#include "platform/canvas/PainterCanvas.h"
#include "ui/FontConvert.h"
#include "widgets/HandlerGuard.h"
#include "widgets/ScreenInfo.h"

#include <QPainter>

namespace tarn {

TTarnStyleExample::TTarnStyleExample(QWidget* parent) : QFrame(parent)
{
    setAutoFillBackground(true);
    LargeExample = false;
}

TTarnStyleExample::~TTarnStyleExample()
{
    OnPaint = nullptr;
}

void TTarnStyleExample::showExample()
{
    if (paintCanvas_ == nullptr) {
        update();
        return;
    }
    ScreenPixelsPerInch = ScreenMetrics().PixelsPerInch;
    ShowExample(*paintCanvas_, TSize{width(), height()});
}

void TTarnStyleExample::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    if (!OnPaint)
        return;
    QPainter painter(this);
    TPainterCanvas canvas(painter);
    canvas.Font = ToCanvasFont(font());
    paintCanvas_ = &canvas;
    // A paint draws what it can; its error is shown once, after it.
    RunPaintHandler(*this, paintErrorShown_, [this] { OnPaint(this); });
    // The canvas and its painter are locals of this paint, so the pointer is cleared before they
    // go; a later showExample then asks for a new paint.
    paintCanvas_ = nullptr;
}

} // namespace tarn
