/*
 * Puts tool windows into the application status's window list and takes them out, doing nothing
 * while FMainWindow is null.
 */
#include "ToolWindow.h"

#include "MMainWindow.h"
#include "QXAppStatus.h"

void EnterWindowList(TQXAppWindow *window)
{
    if (FMainWindow) {
        FMainWindow->ValApplication().InsertPopupWnd(window);
        FMainWindow->ValApplication().ChangeActiveWnd(window);
    }
}

void LeaveWindowList(TQXAppWindow *window)
{
    if (FMainWindow)
        FMainWindow->ValApplication().DeletePopupWnd(window);
}

TToolWindow::TToolWindow(QWidget *parent) : TToolWindowOf<QWidget>(parent, Qt::Window)
{
    // Closing deletes the object, so it must be created with new; the base destructor then calls
    // LeaveWindowList.
    setAttribute(Qt::WA_DeleteOnClose);
}
