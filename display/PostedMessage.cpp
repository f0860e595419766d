/*
 * Wraps a message number and its two parameters in a heap-allocated Qt event and queues it for the
 * target.
 */
#include "display/PostedMessage.h"

#include <QCoreApplication>

namespace tarn {

TPostedMessage::TPostedMessage(int AMsg, intptr_t AWParam, intptr_t ALParam)
    : QEvent(EventType(AMsg)), Msg(AMsg), WParam(AWParam), LParam(ALParam)
{
}

QEvent::Type TPostedMessage::EventType(int n)
{
    return static_cast<QEvent::Type>(QEvent::User + n);
}

void PostMessage(QObject* target, int Msg, intptr_t WParam, intptr_t LParam)
{
    // postEvent takes ownership of the event, so nothing here deletes it.
    if (target != nullptr)
        QCoreApplication::postEvent(target, new TPostedMessage(Msg, WParam, LParam));
}

} // namespace tarn
