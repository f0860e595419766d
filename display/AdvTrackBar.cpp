#include "display/AdvTrackBar.h"

namespace tarn {

TAdvTrackBar::TAdvTrackBar(QWidget* parent) : QSlider(Qt::Horizontal, parent)
{
    setTickPosition(QSlider::TicksBelow);
    setPageStep(10);
    connect(this, &QSlider::valueChanged, this, [this](int) {
        if (OnChange)
            OnChange(this);
    });
}

} // namespace tarn
