#pragma once
// TTakeoffStepDriver: steps queued before a takeoff request and run inside the takeoff window's
// modal loop, one by one from zero-delay timers, so that each step sees the events of the one
// before handled. This is how a takeoff runs without a person: the tests and the host
// program's script queue clicks in drawing coordinates and the key that ends the run, then
// make the request.
//
// Steps wait until the `ready` predicate given to Start answers true (the window's modal loop
// runs), so that a step never lands in a question asked before the window shows. The driver
// must outlive the run; destroying it cancels the steps still pending. User-interface thread
// only.
//
// A step that throws is a handler that failed: its error goes to the error report (the
// system's message box without one), once, and the steps after it are still scheduled, so
// that whatever is queued to end the window still comes.

#include "widgets/HandlerGuard.h"

#include <QObject>
#include <QTimer>

#include <deque>
#include <functional>
#include <utility>

namespace tarn {

class TTakeoffStepDriver {
public:
    void Add(std::function<void()> step) { steps_.push_back(std::move(step)); }
    void Start(std::function<bool()> ready)
    {
        ready_ = std::move(ready);
        Schedule();
    }
    bool Pending() const { return !steps_.empty(); }
    void Clear() { steps_.clear(); }
    void SetErrorReport(TErrorReport report) { report_ = std::move(report); }

private:
    void Schedule()
    {
        if (scheduled_ || steps_.empty())
            return;
        scheduled_ = true;
        // The context object cancels a pending step when the driver goes.
        QTimer::singleShot(0, &context_, [this] { Next(); });
    }
    void Next()
    {
        scheduled_ = false;
        if (steps_.empty())
            return;
        if (ready_ && !ready_()) {
            scheduled_ = true;
            QTimer::singleShot(1, &context_, [this] { Next(); });
            return;
        }
        auto step = std::move(steps_.front());
        steps_.pop_front();
        RunHandler(step, report_);
        Schedule();
    }

    std::deque<std::function<void()>> steps_;
    std::function<bool()> ready_;
    TErrorReport report_;
    bool scheduled_ = false;
    QObject context_;
};

} // namespace tarn
