/*
 * Maps message numbers to Qt event types counted from QEvent::User and queues them; Qt's event
 * queue owns each posted event.
 */
#include "display/cad/CadWindowMessages.h"

#include <QCoreApplication>

namespace tarn {

QEvent::Type WindowMessageType(int message)
{
    return static_cast<QEvent::Type>(QEvent::User + message);
}

void PostWindowMessage(QObject* target, int message)
{
    if (target)
        QCoreApplication::postEvent(target, new QEvent(WindowMessageType(message)));
}

} // namespace tarn
