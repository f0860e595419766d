/*
 * Passes each QTimer timeout through RunHandler to Elapse, which calls OnTimer if one is set; a
 * direct call to Elapse reaches the same handler without RunHandler.
 */
#include "display/ViewerTimer.h"

#include "widgets/HandlerGuard.h"

namespace tarn {

TViewerTimer::TViewerTimer(int interval)
{
    timer_.setInterval(interval);
    QObject::connect(&timer_, &QTimer::timeout, [this] { RunHandler([this] { Elapse(); }); });
}

void TViewerTimer::SetEnabled(bool value)
{
    if (value)
        timer_.start();
    else
        timer_.stop();
}

void TViewerTimer::SetInterval(int ms)
{
    timer_.setInterval(ms);
}

void TViewerTimer::Elapse()
{
    if (OnTimer)
        OnTimer(this);
}

} // namespace tarn
