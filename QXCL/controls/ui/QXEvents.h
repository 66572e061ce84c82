// The library's window messages as custom QEvent types. A posted message becomes
// QCoreApplication::postEvent (handled after the current event, in order); a sent one
// becomes sendEvent, whose handler may answer through Result.
#pragma once

#include <QEvent>

#include <cstdint>

class QObject;

namespace QXEvent
{
// The message numbers above the user base, kept so the two tables read alike.
constexpr QEvent::Type GridCommand = QEvent::Type(QEvent::User + 0x0464);  // WM_GRID_COMMAND
constexpr QEvent::Type GridInc = QEvent::Type(QEvent::User + 0x0465);      // WM_GRID_INC
constexpr QEvent::Type MakeUndo = QEvent::Type(QEvent::User + 0x046C);     // WM_MAKEUNDO
constexpr QEvent::Type SheetCommand = QEvent::Type(QEvent::User + 0x046D); // WM_SHEET_COMMAND
constexpr QEvent::Type GetSheetPtr = QEvent::Type(QEvent::User + 0x046E);  // WM_GET_SHEET_PTR
} // namespace QXEvent

// One message: its two parameters and, for a sent one, the answer.
class TQXMessageEvent : public QEvent
{
  public:
    TQXMessageEvent(Type type, intptr_t wParam, intptr_t lParam)
        : QEvent(type), WParam(wParam), LParam(lParam)
    {
    }

    intptr_t WParam;
    intptr_t LParam;
    intptr_t Result = 0;
};

void PostQXMessage(QObject *target, QEvent::Type type, intptr_t wParam, intptr_t lParam);
intptr_t SendQXMessage(QObject *target, QEvent::Type type, intptr_t wParam, intptr_t lParam);
