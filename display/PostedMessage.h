#pragma once
// Window messages that one window of the system posts to another: a queued Qt event carrying
// the message number and its two parameters, delivered by the event loop after the poster's
// current work has finished. Receivers look for TPostedMessage::EventType() in their event()
// or an event filter.

#include <QEvent>
#include <cstdint>

class QObject;

namespace tarn {

class TPostedMessage : public QEvent {
public:
    TPostedMessage(int AMsg, intptr_t AWParam, intptr_t ALParam);

    // The event type every posted message carries (registered once per process).
    static QEvent::Type EventType();

    int Msg;
    intptr_t WParam;
    intptr_t LParam;
};

// Posts the message to target; nothing happens when target is null.
void PostMessage(QObject* target, int Msg, intptr_t WParam, intptr_t LParam);

} // namespace tarn
