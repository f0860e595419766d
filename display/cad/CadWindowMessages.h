#pragma once
// Window messages between the CAD magnifier and pan windows and their owners. A message n is
// posted as a queued QEvent of type QEvent::User + n with both parameters 0, so it runs on
// the event loop after the work that posted it; owners test event->type() against
// WindowMessageType(n).

#include <QEvent>

class QObject;

namespace tarn {

// Posted to the owner's window when the user closes a magnifier or pan window.
constexpr int wmMagPanClosed = 0x420;
// Posted by a CAD magnifier or pan window to itself once shown, to finish its set-up.
constexpr int wmCMagPanStart = 0x419;

QEvent::Type WindowMessageType(int message);
// Nothing when target is none.
void PostWindowMessage(QObject* target, int message);

} // namespace tarn
