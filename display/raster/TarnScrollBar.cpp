/*
 * Translates Qt slider actions into scroll codes with a proposed position, lets OnScroll alter
 * that position, and then moves the bar to the clamped result. Range and position set from code
 * are applied with signals blocked, so only user actions and DoScroll reach the handler.
 */
#include "display/raster/TarnScrollBar.h"

#include "widgets/HandlerGuard.h"

#include <QMouseEvent>
#include <algorithm>

namespace tarn {

TTarnScrollBar::TTarnScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent)
{
    ApplyRange();
    connect(this, &QAbstractSlider::actionTriggered, this, &TTarnScrollBar::ActionTriggered);
    // A released thumb reports scPosition from within the base class's release handling, so
    // scEndScroll follows it.
    connect(this, &QAbstractSlider::sliderReleased, this,
            [this] { DoScroll(scPosition, sliderPosition()); });
}

int TTarnScrollBar::Clamp(int pos) const
{
    // With Min 0, Max 99 and PageSize 10 the last position is 90. A page larger than the range
    // leaves fMin as the only position and keeps the clamp bounds in order.
    return std::clamp(pos, fMin, std::max(fMin, fMax - fPageSize + 1));
}

void TTarnScrollBar::ApplyRange()
{
    const QSignalBlocker block(this);
    setRange(fMin, std::max(fMin, fMax - fPageSize + 1));
    setPageStep(std::max(fPageSize, 1));
    setSingleStep(std::max(fSmallChange, 1));
}

void TTarnScrollBar::SetParams(const TViewScrollBar& params)
{
    fMin = params.Min;
    fMax = params.Max;
    fPageSize = params.PageSize;
    fSmallChange = params.SmallChange;
    fLargeChange = params.LargeChange;
    fTag = params.Tag;
    // The range goes first, since Qt bounds a new value by the range in force.
    ApplyRange();
    SetPosition(params.Position);
    setEnabled(params.Enabled);
}

void TTarnScrollBar::SetPosition(int Value)
{
    const QSignalBlocker block(this);
    setValue(Clamp(Value));
}

void TTarnScrollBar::DoScroll(TScrollCode code, int scrollPos)
{
    // The handler receives scrollPos by reference, and its change is what SetPosition takes.
    if (OnScroll)
        RunHandler([&] { OnScroll(code, scrollPos, this); });
    SetPosition(scrollPos);
}

void TTarnScrollBar::ActionTriggered(int action)
{
    // An action raised while the handler or the position change below is running is ignored, so
    // events do not nest.
    if (fInAction)
        return;
    fInAction = true;
    const int pos = value();
    TScrollCode code;
    int target;
    switch (action) {
    case SliderSingleStepSub:
        code = scLineUp;
        target = pos - fSmallChange;
        break;
    case SliderSingleStepAdd:
        code = scLineDown;
        target = pos + fSmallChange;
        break;
    case SliderPageStepSub:
        code = scPageUp;
        target = pos - fLargeChange;
        break;
    case SliderPageStepAdd:
        code = scPageDown;
        target = pos + fLargeChange;
        break;
    case SliderToMinimum:
        code = scTop;
        target = fMin;
        break;
    case SliderToMaximum:
        code = scBottom;
        // Clamp below brings this down to the last position, 90 in the example of Min 0, Max 99
        // and PageSize 10.
        target = fMax;
        break;
    case SliderMove:
        code = scTrack;
        target = sliderPosition();
        break;
    default:
        fInAction = false;
        return;
    }
    target = Clamp(target);
    if (OnScroll)
        RunHandler([&] { OnScroll(code, target, this); });
    // Qt applies the slider position after this signal: make it the handler's.
    setSliderPosition(Clamp(target));
    fInAction = false;
}

void TTarnScrollBar::mouseReleaseEvent(QMouseEvent* event)
{
    QScrollBar::mouseReleaseEvent(event);
    DoScroll(scEndScroll, value());
}

} // namespace tarn
