#pragma once
// TActivationLatch: tells a form when its activation handler runs. Showing a modal window
// activates it; the window system's own activation event may follow later and is the same
// activation, so only an activation after a deactivation (or a hide) counts again.

#include <QEvent>

namespace tarn {

class TActivationLatch {
public:
    // The window was shown: that is its activation.
    void Shown() { active_ = true; }

    // True when `event`, seen by a window that is `visible`, is a new activation.
    bool Activates(const QEvent& event, bool visible)
    {
        switch (event.type()) {
        case QEvent::WindowActivate:
            if (!visible || active_)
                return false;
            active_ = true;
            return true;
        case QEvent::WindowDeactivate:
        case QEvent::Hide:
            active_ = false;
            return false;
        default:
            return false;
        }
    }

private:
    bool active_ = false;
};

} // namespace tarn
