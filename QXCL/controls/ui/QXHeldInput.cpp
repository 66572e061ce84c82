#include "QXHeldInput.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QWidget>
#include <QWindow>

namespace {

int gHeld = 0;

// Timers too: the autosave would serialise a document the command is changing.
constexpr QEventLoop::ProcessEventsFlags kWithoutInput =
    QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers | QEventLoop::X11ExcludeTimers;

// A window manager maps a new window within a few frames; a notice not shown by then is
// painted at the next chance rather than holding the work.
constexpr int kExposeWaitMs = 500;

}  // namespace

void RunEventsWithoutInput()
{
    ++gHeld;
    QCoreApplication::processEvents(kWithoutInput);
    --gHeld;
}

void PaintWithoutInput(QWidget *widget)
{
    if (widget == nullptr || !widget->isVisible())
        return;
    const QWindow *handle = widget->window()->windowHandle();
    const QDeadlineTimer deadline(kExposeWaitMs);
    ++gHeld;
    QCoreApplication::processEvents(kWithoutInput);
    while (handle && !handle->isExposed() && !deadline.hasExpired())
        QCoreApplication::processEvents(kWithoutInput | QEventLoop::WaitForMoreEvents, 10);
    --gHeld;
    widget->repaint();
}

int InputHeldDepth()
{
    return gHeld;
}
