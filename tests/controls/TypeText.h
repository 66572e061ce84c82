// Typing any text into a widget: QTest::keyClicks knows only the keys of ASCII, so the
// other characters (Czech letters) arrive as key events carrying their text.
#pragma once

#include <QString>
#include <QTest>
#include <QWidget>

inline void TypeText(QWidget *widget, const QString &text)
{
    for (const QChar ch : text) {
        if (ch.unicode() < 0x80)
            QTest::keyClick(widget, static_cast<char>(ch.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}
