// The first lines of the program's message windows (TFMessage) shown while it is alive.
#pragma once

#include "MMessage.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QStringList>

namespace apptest {

class ShownNotices : public QObject {
public:
    ShownNotices() { qApp->installEventFilter(this); }
    ~ShownNotices() override { qApp->removeEventFilter(this); }

    QStringList Texts;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (auto *notice = dynamic_cast<TFMessage *>(watched); notice && event->type() == QEvent::Show)
            Texts << notice->Zprava1->text();
        return false;
    }
};

}  // namespace apptest
