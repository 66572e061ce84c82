// TToolWindow: a top-level tool window of the main window that the application status lists
// in "&Okno"; it frees itself when closed and leaves the list when it goes.
#pragma once

#include "QXDocument.h"

#include <QWidget>

class TToolWindow : public QWidget, public TQXAppWindow {
public:
    explicit TToolWindow(QWidget *parent);
    ~TToolWindow() override;
    TQXString GetCaption() const override;
    void SetCaption(const TQXString &caption) override;
    void ShowWindow() override;
    // Enters the main window's list and becomes the active window.
    void Register();
};
