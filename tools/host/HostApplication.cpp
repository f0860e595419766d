/*
 * Wraps event delivery in RunHandler; when a handler throws, handled is still false and the event
 * counts as not handled.
 */
#include "tools/host/HostApplication.h"

#include "widgets/HandlerGuard.h"

namespace tarn {

THostApplication::THostApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool THostApplication::notify(QObject* receiver, QEvent* event)
{
    bool handled = false;
    RunHandler([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

} // namespace tarn
