/*
 * Sets up a horizontal slider with ticks below and passes its value changes to OnChange through
 * RunHandler.
 */
#include "display/AdvTrackBar.h"

#include "widgets/HandlerGuard.h"

namespace tarn {

TAdvTrackBar::TAdvTrackBar(QWidget* parent) : QSlider(Qt::Horizontal, parent)
{
    setTickPosition(QSlider::TicksBelow);
    setPageStep(10);
    connect(this, &QSlider::valueChanged, this, [this](int) {
        if (OnChange)
            RunHandler([this] { OnChange(this); });
    });
}

} // namespace tarn
