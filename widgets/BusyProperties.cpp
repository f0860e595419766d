/*
 * Keeps a stored copy of the run settings beside the live window that BusyWindow supplies. Setters
 * write both, getters prefer the window, and a run copies the stored values into it, first through
 * BeginRun and then through HandOver. Changes made directly on the window are therefore visible in
 * the getters but do not outlast the next run.
 */
#include "widgets/BusyProperties.h"

#include "widgets/BusyWork.h"
#include "widgets/UiExceptions.h"

namespace tarn {

void TBusyProperties::CheckExecuteAssigned() const
{
    if (!OnExecute)
        throw eNoExecuteException("Busy Dialog OnExecute not assigned.");
}

void TBusyProperties::BeginRun(TBusyWork& window) const
{
    window.ScreenCenter = screenCenter_;
    window.Tag = Tag;
    window.InitRun();
}

void TBusyProperties::HandOver(TBusyWork& window) const
{
    window.OnExecute = OnExecute;
    // The maximum goes before the value, which the gauge clamps to its range: with 200 and 50, a
    // gauge still at its initial range of 0 to 1 would briefly show full.
    window.SetProgressMax(progressMax_);
    window.SetProgress(progress_);
    window.SetProgressVisible(progressVisible_);
    window.SetFormStyle(formStyle_);
    window.SetCancelVisible(cancelVisible_);
    // Last, because with the timer on each SetProgress waits 500 ms; a window that had it off
    // takes the initial progress without that pause.
    window.SetUseTimer(useTimer_);
}

bool TBusyProperties::ScreenCenter() const
{
    const TBusyWork* w = BusyWindow();
    return w == nullptr ? screenCenter_ : w->ScreenCenter;
}

void TBusyProperties::SetScreenCenter(bool value)
{
    screenCenter_ = value;
    if (TBusyWork* w = BusyWindow())
        w->ScreenCenter = value;
}

TFormStyle TBusyProperties::FormStyle() const
{
    const TBusyWork* w = BusyWindow();
    return w == nullptr ? formStyle_ : w->FormStyle();
}

void TBusyProperties::SetFormStyle(TFormStyle style)
{
    formStyle_ = style;
    if (TBusyWork* w = BusyWindow())
        w->SetFormStyle(style);
}

int TBusyProperties::ProgressMax() const
{
    const TBusyWork* w = BusyWindow();
    return w == nullptr ? progressMax_ : w->ProgressMax();
}

void TBusyProperties::SetProgressMax(int value)
{
    progressMax_ = value;
    if (TBusyWork* w = BusyWindow())
        w->SetProgressMax(value);
}

int TBusyProperties::Progress() const
{
    const TBusyWork* w = BusyWindow();
    return w == nullptr ? progress_ : w->Progress();
}

void TBusyProperties::SetProgress(int value)
{
    // The stored value is also the next run's starting point: after work that ends at 100, the
    // gauge begins at 100 unless it is set back before Execute.
    progress_ = value;
    if (TBusyWork* w = BusyWindow())
        w->SetProgress(value);
}

bool TBusyProperties::ProgressVisible() const
{
    const TBusyWork* w = BusyWindow();
    return w == nullptr ? progressVisible_ : w->ProgressVisible();
}

void TBusyProperties::SetProgressVisible(bool value)
{
    progressVisible_ = value;
    if (TBusyWork* w = BusyWindow())
        w->SetProgressVisible(value);
}

bool TBusyProperties::CancelVisible() const
{
    const TBusyWork* w = BusyWindow();
    return w == nullptr ? cancelVisible_ : w->CancelVisible();
}

void TBusyProperties::SetCancelVisible(bool value)
{
    cancelVisible_ = value;
    if (TBusyWork* w = BusyWindow())
        w->SetCancelVisible(value);
}

bool TBusyProperties::UseTimer() const
{
    const TBusyWork* w = BusyWindow();
    return w == nullptr ? useTimer_ : w->UseTimer();
}

void TBusyProperties::SetUseTimer(bool value)
{
    useTimer_ = value;
    if (TBusyWork* w = BusyWindow())
        w->SetUseTimer(value);
}

std::string TBusyProperties::StatusMessage() const
{
    const TBusyWork* w = BusyWindow();
    return w == nullptr ? std::string() : w->StatusMessage();
}

void TBusyProperties::SetStatusMessage(const std::string& text)
{
    // The text lives only in the window's label, so there is no stored copy to hand over at the
    // next run.
    if (TBusyWork* w = BusyWindow())
        w->SetStatusMessage(text);
}

bool TBusyProperties::Cancelled() const
{
    const TBusyWork* w = BusyWindow();
    // Without a window this is false, so work that polls it cannot learn from it that the window
    // is gone.
    return w != nullptr && w->Cancelled();
}

void TBusyProperties::SetCancelled(bool value)
{
    if (TBusyWork* w = BusyWindow())
        w->SetCancelled(value);
}

} // namespace tarn
