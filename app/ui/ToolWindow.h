// TToolWindow: a top-level tool window of the main window that the application status lists
// in "&Okno"; it frees itself when closed and leaves the list when it goes.
// TToolWindowOf<Base> is the list's side alone (caption, showing, entering and leaving the
// list) for any kind of window, also a dialog that gives a modal result.
#pragma once

#include "QXDocument.h"
#include "QXQt.h"

#include <QWidget>

// Enters the main window's list and becomes the active window; leaves it.
void EnterWindowList(TQXAppWindow *window);
void LeaveWindowList(TQXAppWindow *window);

template <typename Base>
class TToolWindowOf : public Base, public TQXAppWindow {
public:
    using Base::Base;
    ~TToolWindowOf() override { LeaveWindowList(this); }
    TQXString GetCaption() const override { return FromQString(this->windowTitle()); }
    void SetCaption(const TQXString &caption) override { this->setWindowTitle(ToQString(caption)); }
    void ShowWindow() override
    {
        this->show();
        this->raise();
        this->activateWindow();
    }
    void Register() { EnterWindowList(this); }
};

class TToolWindow : public TToolWindowOf<QWidget> {
public:
    explicit TToolWindow(QWidget *parent);
};
