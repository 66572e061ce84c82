#include "CommandFailure.h"

#include "Cp1250.h"
#include "MPosudek.h"
#include "Posudek.h"
#include "QXAppStatus.h"
#include "QXException.h"
#include "QXMessageSink.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QKeyEvent>
#include <QMenu>
#include <QRadioButton>

#include <new>
#include <optional>

namespace {

TCommandScope *gOuter = nullptr;

bool Below(TQXAppWindow *window, const TQXAppWindow *wanted)
{
    for (int i = 0; i < QXCLBasedApplication->GetNumChildWnd4Parent(window); ++i) {
        TQXAppWindow *child = QXCLBasedApplication->GetChildWindow4Parent(window, i);
        if (child == wanted || Below(child, wanted))
            return true;
    }
    return false;
}

// Whether the event runs the command of a button or a menu entry. Only then is the document
// worth keeping aside: typing into a field or ticking a box is an edit, not a command.
bool RunsCommand(QObject *receiver, QEvent *event)
{
    auto *button = qobject_cast<QAbstractButton *>(receiver);
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
        break;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Select)
            return false;
        break;
    }
    case QEvent::KeyRelease:
        if (static_cast<QKeyEvent *>(event)->key() != Qt::Key_Space)
            return false;
        break;
    case QEvent::Timer:
        // a button pressed by its shortcut clicks on a timer
        if (!button || !button->isDown())
            return false;
        break;
    default:
        return false;
    }
    if (qobject_cast<QMenu *>(receiver))
        return true;
    return button && !qobject_cast<QCheckBox *>(button) && !qobject_cast<QRadioButton *>(button);
}

}  // namespace

void ShowCommandFailure(std::exception_ptr error)
{
    const TQXString caption("Nastala výjimka"_cz);
    try {
        std::rethrow_exception(error);
    } catch (const Exception &e) {
        ShowExceptionChain(e);
    } catch (const std::bad_alloc &) {
        QXMessageBox("Příkaz nebyl dokončen: pro jeho provedení není dost paměti."_cz, caption,
                     MB_OK | MB_ICONERROR | MB_TASKMODAL);
    } catch (const std::exception &e) {
        QXMessageBox(TQXString("Příkaz nebyl dokončen kvůli vnitřní chybě programu: "_cz) +
                         ShortOutsideText(TQXString(e.what())),
                     caption, MB_OK | MB_ICONERROR | MB_TASKMODAL);
    } catch (...) {
        QXMessageBox("Příkaz nebyl dokončen kvůli neznámé chybě programu."_cz, caption,
                     MB_OK | MB_ICONERROR | MB_TASKMODAL);
    }
}

TFPosudek *AppraisalWindowOf(QObject *object)
{
    for (QObject *o = object; o; o = o->parent()) {
        if (auto *appraisal = dynamic_cast<TFPosudek *>(o))
            return appraisal;
        auto *window = dynamic_cast<TQXAppWindow *>(o);
        if (!window || !QXCLBasedApplication)
            continue;
        for (int i = 0; i < QXCLBasedApplication->GetNumDocWnd(); ++i) {
            TQXAppWindow *document = QXCLBasedApplication->GetDocWindow(i);
            if (auto *appraisal = dynamic_cast<TFPosudek *>(document); appraisal && Below(document, window))
                return appraisal;
        }
    }
    return nullptr;
}

TCommandScope::TCommandScope(TFPosudek *window)
{
    if (gOuter || !window || !window->Review() || QApplication::activeModalWidget())
        return;
    FWindow = window;
    FImage = std::make_unique<TQXReviewImage>(*window->Review());
    gOuter = this;
}

TCommandScope::~TCommandScope()
{
    if (gOuter == this)
        gOuter = nullptr;
}

void CommandFailed(std::exception_ptr error)
{
    TCommandScope *outer = gOuter;
    // Inside a dialog the command is still running and its dialog points into the document:
    // that one is left as it is.
    if (outer && outer->FImage && outer->FWindow && outer->FWindow->Review() &&
        !QApplication::activeModalWidget()) {
        const std::unique_ptr<TQXReviewImage> image = std::move(outer->FImage);
        try {
            if (!image->Matches(*outer->FWindow->Review()))
                outer->FWindow->RestoreDocument(*image);
        } catch (...) {
            ShowCommandFailure(std::current_exception());
        }
    }
    ShowCommandFailure(error);
}

bool TValmeroApplication::notify(QObject *receiver, QEvent *event)
{
    // the document is kept aside only for the few events that run a command
    std::optional<TCommandScope> scope;
    try {
        if (!gOuter && RunsCommand(receiver, event))
            scope.emplace(AppraisalWindowOf(receiver));
        return QApplication::notify(receiver, event);
    } catch (...) {
        // the event counts as handled: nothing else acts on a command that failed
        CommandFailed(std::current_exception());
        return true;
    }
}
