// Keys of the commands whose standard keys differ between platforms: the X11 scheme closes a
// window with Ctrl+W alone and redoes with Ctrl+Shift+Z alone, while appraisers coming from
// the Windows programs press Ctrl+F4 and Ctrl+Y. Both forms work on every platform.
#pragma once

#include <QKeySequence>
#include <QList>

class QKeyEvent;

// Ctrl+F4 and Ctrl+W.
QList<QKeySequence> CloseWindowKeys();
// Ctrl+Y and Ctrl+Shift+Z.
QList<QKeySequence> RedoKeys();

// The key event is one of the keys (Keypad aside), or the platform's own key of the command.
bool IsUndoKey(const QKeyEvent &event);
bool IsRedoKey(const QKeyEvent &event);
bool IsCloseWindowKey(const QKeyEvent &event);
