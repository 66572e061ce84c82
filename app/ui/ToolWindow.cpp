#include "ToolWindow.h"

#include "MMainWindow.h"
#include "QXAppStatus.h"
#include "QXQt.h"

TToolWindow::TToolWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

TToolWindow::~TToolWindow()
{
    if (FMainWindow)
        FMainWindow->ValApplication().DeletePopupWnd(this);
}

TQXString TToolWindow::GetCaption() const { return FromQString(windowTitle()); }
void TToolWindow::SetCaption(const TQXString &caption) { setWindowTitle(ToQString(caption)); }

void TToolWindow::ShowWindow()
{
    show();
    raise();
    activateWindow();
}

void TToolWindow::Register()
{
    if (FMainWindow) {
        FMainWindow->ValApplication().InsertPopupWnd(this);
        FMainWindow->ValApplication().ChangeActiveWnd(this);
    }
}
