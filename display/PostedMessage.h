#pragma once
// Window messages that one window of the system posts to another: a queued Qt event carrying
// the message number and its two parameters, delivered by the event loop after the poster's
// current work has finished. Message n travels as event type QEvent::User + n, the type every
// posted message of the system uses, so receivers test event->type() against EventType(n).

#include <QEvent>
#include <cstdint>

class QObject;

namespace tarn {

class TPostedMessage : public QEvent {
public:
    TPostedMessage(int AMsg, intptr_t AWParam, intptr_t ALParam);

    // The event type of message n.
    static QEvent::Type EventType(int n);

    int Msg;
    intptr_t WParam;
    intptr_t LParam;
};

// Posts the message to target; nothing happens when target is null.
void PostMessage(QObject* target, int Msg, intptr_t WParam, intptr_t LParam);

} // namespace tarn
