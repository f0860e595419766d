#pragma once
// TakeoffSteps: what a person does in a takeoff window during a run, queued before the
// request: clicks at drawing points and actions, run once the window's modal loop runs.

#include "takeoff/TakeoffStepDriver.h"
#include "takeoff/fAdvOSTakeoff_Base.h"

#include <QAction>
#include <functional>
#include <utility>

namespace tarn::testing_support {

class TakeoffSteps : public TTakeoffStepDriver {
public:
    // `window` answers the window the steps run in; it is asked when they run.
    explicit TakeoffSteps(std::function<TfrmAdvOSTakeoff_Base&()> window)
        : window_(std::move(window))
    {
    }

    // A click at a drawing point: the point button pressed and released.
    void Click(double x, double y)
    {
        Add([this, x, y] {
            window_().ButtonEvent(ba_Point, {x, y});
            window_().ButtonEvent(ba_NoAction, {x, y});
        });
    }
    void Trigger(const char* action)
    {
        Add([this, action] { window_().Action(action)->trigger(); });
    }
    // Starts the queued steps once the window's modal loop runs; call before the request.
    void Start()
    {
        TTakeoffStepDriver::Start([this] { return window_().Running() && window_().isVisible(); });
    }

private:
    std::function<TfrmAdvOSTakeoff_Base&()> window_;
};

} // namespace tarn::testing_support
