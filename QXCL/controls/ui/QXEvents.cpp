/*
 * Delivers TQXMessageEvent objects through Qt's event queue or directly.
 */
#include "QXEvents.h"

#include <QCoreApplication>

void PostQXMessage(QObject *target, QEvent::Type type, intptr_t wParam, intptr_t lParam)
{
    // The queue takes ownership and deletes the event, hence the heap allocation.
    if (target)
        QCoreApplication::postEvent(target, new TQXMessageEvent(type, wParam, lParam));
}

intptr_t SendQXMessage(QObject *target, QEvent::Type type, intptr_t wParam, intptr_t lParam)
{
    if (!target)
        return 0;
    TQXMessageEvent event(type, wParam, lParam);
    QCoreApplication::sendEvent(target, &event);
    return event.Result;
}
