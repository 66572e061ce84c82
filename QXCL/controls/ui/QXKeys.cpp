/*
 * Recognises the undo, redo and close keys by comparing a key event with fixed key lists first and
 * then with the platform's own binding, so either form is accepted.
 */
#include "QXKeys.h"

#include <QKeyEvent>

namespace
{

bool IsOneOf(const QKeyEvent &event, const QList<QKeySequence> &keys)
{
    // The keypad flag is removed because it would make an otherwise equal combination differ.
    const QKeyCombination pressed(event.modifiers() & ~Qt::KeypadModifier, Qt::Key(event.key()));
    // Only sequences of one combination can match a single event.
    for (const QKeySequence &k : keys)
        if (k.count() == 1 && k[0] == pressed)
            return true;
    return false;
}

} // namespace

QList<QKeySequence> CloseWindowKeys()
{
    return {QKeySequence(Qt::CTRL | Qt::Key_F4), QKeySequence(Qt::CTRL | Qt::Key_W)};
}

QList<QKeySequence> RedoKeys()
{
    return {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)};
}

bool IsUndoKey(const QKeyEvent &event)
{
    return IsOneOf(event, {QKeySequence(Qt::CTRL | Qt::Key_Z)}) || event.matches(QKeySequence::Undo);
}

bool IsRedoKey(const QKeyEvent &event)
{
    return IsOneOf(event, RedoKeys()) || event.matches(QKeySequence::Redo);
}

bool IsCloseWindowKey(const QKeyEvent &event)
{
    return IsOneOf(event, CloseWindowKeys()) || event.matches(QKeySequence::Close);
}
