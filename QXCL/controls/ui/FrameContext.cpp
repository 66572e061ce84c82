// The frame context and the pending edit of a form.
#include "FrameContext.h"

#include "QXAppStatus.h"
#include "QXClock.h"
#include "RPForm.h"

#include <QApplication>
#include <QWidget>

TQXSeam<TFrameContext> &FrameContext()
{
    // Constructed on the first call, so code that fills the context during static initialisation
    // in another source file already finds it built.
    static TQXSeam<TFrameContext> context;
    return context;
}

TQXMethod *FrameHostMethod(QWidget *frame)
{
    // An empty slot gives null instead of a call through a null pointer; the questions below
    // follow the same pattern with their own fallback.
    const auto ask = FrameContext()->HostMethod;
    return ask ? ask(frame) : nullptr;
}

TQXReview *FrameOwnerReview(const QObject *control)
{
    const auto ask = FrameContext()->OwnerReview;
    return ask ? ask(control) : nullptr;
}

uint8_t FrameDecree(QWidget *frame)
{
    const auto ask = FrameContext()->Decree;
    return ask ? ask(frame) : 0;
}

int ReviewValuationYear(const TQXReview *review)
{
    const auto ask = FrameContext()->ValuationYear;
    // Without a hook the review is not looked at and the current local year is the answer.
    return ask ? ask(review) : QXNowLocal().Year;
}

int FrameValuationYear(const QObject *control)
{
    // A control without a document passes null on, so whatever fills ValuationYear has to accept a
    // null review.
    return ReviewValuationYear(FrameOwnerReview(control));
}

TQXReview *FramePageReview(QWidget *frame)
{
    const auto ask = FrameContext()->PageReview;
    return ask ? ask(frame) : nullptr;
}

void FrameRebuildPages(QWidget *frame)
{
    if (const auto rebuild = FrameContext()->RebuildPages)
        rebuild(frame);
}

void CommitActiveEdit(QWidget *form)
{
    if (!form)
        return;
    // an MDI child is active when the application status says so, a window when Qt does
    const bool active = form == QApplication::activeWindow() ||
                        (QXCLBasedApplication && QXCLBasedApplication->ActiveWindow() == dynamic_cast<TQXAppWindow *>(form));
    if (!active)
        return;
    // focusWidget() is the focus child of this form, not of the application, and is null when no
    // child has had the focus.
    CommitFocusedEdit(form->focusWidget());
}
