// What the market frame suites share.
#pragma once

#include "QXComDef.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <string>
#include <vector>

namespace marketuitest {

// Lets posted events (focus, layout, deferred loads) run.
inline void Settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// The named widget holding the focus (the inner parts of a control have no names); "-" when
// nothing named has it.
inline std::string FocusedName()
{
    QWidget *w = QApplication::focusWidget();
    while (w && w->objectName().isEmpty())
        w = w->parentWidget();
    return w ? w->objectName().toStdString() : "-";
}

// Where each press of Tab takes the focus, starting on first in its active window.
inline std::vector<std::string> TabChain(QWidget *first, int presses)
{
    QApplication::setActiveWindow(first->window());
    first->setFocus();
    Settle();
    std::vector<std::string> reached;
    for (int i = 0; i < presses; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        Settle();
        reached.push_back(FocusedName());
    }
    return reached;
}

// The library-wide data-changed hook recording who reported a change, for as long as it lives;
// the hook installed before comes back after it.
class ReportedChanges {
public:
    ReportedChanges() : FBefore(Globals->DataChangedHook)
    {
        Senders().clear();
        Globals->DataChangedHook = [](TQXComponent *sender) { Senders().push_back(sender); };
    }
    ~ReportedChanges() { Globals->DataChangedHook = FBefore; }
    ReportedChanges(const ReportedChanges &) = delete;
    ReportedChanges &operator=(const ReportedChanges &) = delete;

    long By(const TQXComponent *sender) const
    {
        return static_cast<long>(std::count(Senders().begin(), Senders().end(), sender));
    }
    long All() const { return static_cast<long>(Senders().size()); }
    void Clear() { Senders().clear(); }

private:
    static std::vector<TQXComponent *> &Senders()
    {
        static std::vector<TQXComponent *> senders;
        return senders;
    }
    TQXHook FBefore;
};

}  // namespace marketuitest
