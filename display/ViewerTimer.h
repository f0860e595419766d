#pragma once
// A timer of a viewer or sub-window: a QTimer behind an interface that tests can step. Elapse
// runs what the timer does when its interval has passed, whether or not it is running.

#include "platform/core/Object.h"

#include <QTimer>

namespace tarn {

class TViewerTimer : public TObject {
public:
    // interval in milliseconds; the timer starts disabled.
    explicit TViewerTimer(int interval);
    TViewerTimer(const TViewerTimer&) = delete;
    TViewerTimer& operator=(const TViewerTimer&) = delete;

    // Raised each time the interval has passed while enabled; the timer is the sender.
    TNotifyEvent OnTimer;

    bool Enabled() const { return timer_.isActive(); }
    // Enabling (re)starts the interval; disabling stops it.
    void SetEnabled(bool value);
    int Interval() const { return timer_.interval(); }
    // Takes effect at the next start (a running timer restarts with it).
    void SetInterval(int ms);
    void Start() { SetEnabled(true); }
    void Stop() { SetEnabled(false); }
    void Elapse();

private:
    QTimer timer_;
};

} // namespace tarn
