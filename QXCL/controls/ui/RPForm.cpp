#include "RPForm.h"

#include "QXAppStatus.h"
#include "QXComDef.h"
#include "QXDataObject.h"
#include "QXHeldInput.h"
#include "QXQt.h"
#include "QXWinControl.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>

#include <vector>

namespace
{

TQXDataObject *gPendingData = nullptr;
void *gPendingExtra = nullptr;

const char *const kDefaultProperty = "qxDefaultButton";

// The program's window that was activated last. Returning to that same window from another
// program is no form activation: it would fire the data-changed hook and mark the active
// document changed although nothing happened in the program.
QPointer<QWidget> gLastActiveWindow;

// Sees the activation of every window of the program, forms or not (message boxes,
// pop-ups), before the window itself does.
class TActivationTracker : public QObject
{
  public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::WindowActivate) {
            auto *window = qobject_cast<QWidget *>(watched);
            if (window && window->isWindow() && !dynamic_cast<TQXForm *>(window))
                gLastActiveWindow = window;
        }
        return false;
    }
};

void InstallActivationTracker()
{
    static TActivationTracker *tracker = nullptr;
    if (tracker || !QCoreApplication::instance())
        return;
    tracker = new TActivationTracker;
    tracker->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(tracker);
}

// The components a container owns, in creation order.
std::vector<QPointer<QObject>> OwnedBy(QObject *container)
{
    std::vector<QPointer<QObject>> owned;
    for (QObject *object : container->findChildren<QObject *>())
        if (QXOwner(object) == container)
            owned.emplace_back(object);
    return owned;
}

std::vector<QPointer<TQXForm>> ChildWindowsOf(TQXForm *form)
{
    std::vector<QPointer<TQXForm>> children;
    if (!QXCLBasedApplication)
        return children;
    const int count = QXCLBasedApplication->GetNumChildWnd4Parent(form);
    for (int i = 0; i < count; ++i)
        children.emplace_back(dynamic_cast<TQXForm *>(QXCLBasedApplication->GetChildWindow4Parent(form, i)));
    return children;
}

} // namespace

void SetNextFormData(TQXDataObject *data, void *extra)
{
    gPendingData = data;
    gPendingExtra = extra;
}

TQXForm::TQXForm(QWidget *parent) : QDialog(parent)
{
    Tag = QXTAG_FORM;
    OwnerForm = QApplication::activeWindow();
    InstallActivationTracker();
    // Taken at construction, before any child can ask for its data.
    if (gPendingData || gPendingExtra) {
        Data = gPendingData;
        ExtraData = gPendingExtra;
        gPendingData = nullptr;
        gPendingExtra = nullptr;
    }
}

TQXForm::~TQXForm()
{
    // A form destroyed by its parent must not stay in the registry.
    if (QXCLBasedApplication)
        QXCLBasedApplication->DeleteWnd(this);
}

void TQXForm::SetNextFrameData(QWidget *parent, TQXDataObject *object, void *extra)
{
    FrameParent = parent;
    NextFrameData = object;
    NextFrameExtraData = extra;
}

TQXDataObject *TQXForm::TakeNextFrameData()
{
    TQXDataObject *pending = NextFrameData;
    NextFrameData = nullptr;
    return pending;
}

void *TQXForm::TakeNextFrameExtraData()
{
    void *extra = NextFrameExtraData;
    NextFrameExtraData = nullptr;
    return extra;
}

void TQXForm::SetDataObject(TQXDataObject *object, void *extra)
{
    Data = object;
    ExtraData = extra;
    RebindFrames(this);
}

// A nested frame resolves its Reference in its container's object, as it does when it
// binds first, so rebinding gives the same sub-objects as creating the form anew.
void TQXForm::RebindFrames(QObject *container)
{
    TQXDataObject *object = Data;
    void *extra = ExtraData;
    if (auto *frame = dynamic_cast<TQXCustomFrame *>(container)) {
        object = frame->Data;
        extra = frame->ExtraData;
    }
    for (const QPointer<QObject> &owned : OwnedBy(container)) {
        if (!owned)
            continue;
        if (auto *frame = dynamic_cast<TQXCustomFrame *>(owned.data())) {
            frame->Data = object;
            frame->ExtraData = extra;
            TakeHintAsReference(frame);
            if (!frame->Reference.IsEmpty() && object)
                if (TQXDataObject *sub = object->GetDataObject(frame->Reference.ToCharPtr()))
                    frame->Data = sub;
            RebindFrames(frame);
        } else if (auto *control = dynamic_cast<TQXWinControl *>(owned.data())) {
            if (control->ControlFunction != cfGridPattern)
                control->ReloadValue();
        }
    }
}

void TQXForm::NotifyFrames(QObject *container, TQXCustomFrame *sender, int32_t code, int32_t param)
{
    for (const QPointer<QObject> &object : OwnedBy(container))
        if (auto *frame = dynamic_cast<TQXCustomFrame *>(object.data()); frame && frame != sender)
            frame->Notify(sender, code, param);
}

bool TQXForm::CloseQuery()
{
    for (const QPointer<TQXForm> &child : ChildWindowsOf(this))
        if (child && !child->CloseQuery())
            return false;
    bool canClose = true;
    if (OnCloseQuery)
        OnCloseQuery(this, canClose);
    return canClose;
}

bool TQXForm::CommitPendingEdits()
{
    for (const QPointer<TQXForm> &child : ChildWindowsOf(this))
        if (child && !child->CommitPendingEdits())
            return false;
    // the control focused last in this window, also while another window is active
    return CommitFocusedEdit(focusWidget());
}

void TQXForm::TryClose()
{
    // a modal dialog closed this way is cancelled: what is typed in it is not taken
    if ((FModal || CommitPendingEdits()) && CloseQuery())
        CloseWindow();
}

bool CommitFocusedEdit(QWidget *focused)
{
    auto *control = dynamic_cast<TQXWinControl *>(focused);
    if (!control || control->MStatus() != stEdited)
        return true;
    if (control->ControlFunction == cfGridControl) {
        control->SetData(nullptr, sopUser);
        return true;
    }
    // an edit bound to nothing stores nothing, which is no refusal
    if (!control->SetData(nullptr, sopUser))
        return control->Reference.IsEmpty();
    control->SetActive();
    return true;
}

void TQXForm::CloseWindow()
{
    if (FModal) {
        done(mrCancel);
        return;
    }
    TCloseAction action = caFree;
    if (OnClose)
        OnClose(this, action);
    if (action == caFree && QXCLBasedApplication) {
        // Each child unregisters itself as it closes, so take the list first.
        for (const QPointer<TQXForm> &child : ChildWindowsOf(this))
            if (child)
                child->CloseWindow();
        // the children's own closing; a key waiting now must not run inside this close
        RunEventsWithoutInput();
        // an edit left open commits while its document still exists, not when the widget goes
        if (QWidget *focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
            focused->clearFocus();
        FReleased = true;
        QXCLBasedApplication->DeleteWnd(this);
    }
    if (action == caNone)
        return;
    if (IsMainForm) {
        QCoreApplication::quit();
        return;
    }
    switch (action) {
    case caHide:
        hide();
        break;
    case caMinimize:
        showMinimized();
        break;
    case caFree:
        hide();
        deleteLater();
        break;
    case caNone:
        break;
    }
}

int TQXForm::exec()
{
    FModal = true;
    const int result = QDialog::exec();
    FModal = false;
    return result;
}

TQXString TQXForm::GetCaption() const
{
    return FromQString(windowTitle());
}

void TQXForm::SetCaption(const TQXString &caption)
{
    setWindowTitle(ToQString(caption));
}

void TQXForm::ShowWindow()
{
    show();
    raise();
    activateWindow();
}

bool TQXForm::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate) {
        const bool fromOwnWindow = gLastActiveWindow != this;
        gLastActiveWindow = this;
        // a closed window that the window area activates on its way out stays out
        if (FModal || !fromOwnWindow || FReleased)
            return QDialog::event(event);
        if (QXCLBasedApplication)
            QXCLBasedApplication->ChangeActiveWnd(this);
        CallHook(&TQXConfig::FormActivatedHook, this);
        CallHook(&TQXConfig::DataChangedHook, this);
    }
    return QDialog::event(event);
}

void TQXForm::closeEvent(QCloseEvent *event)
{
    event->ignore();
    // closed already, its document gone: it only waits to be deleted
    if (FReleased)
        return;
    TryClose();
}

void TQXForm::keyPressEvent(QKeyEvent *event)
{
    // A form closes on Escape only when a control asks (TQXWinControl::OnEscape).
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        !(event->modifiers() & ~Qt::KeypadModifier)) {
        event->accept();
        for (QAbstractButton *button : findChildren<QAbstractButton *>())
            if (button->window() == this && IsDefaultButton(button) && button->isVisible()) {
                if (button->isEnabled())
                    button->click();
                return;
            }
        return;
    }
    QDialog::keyPressEvent(event);
}

void SetDefaultButton(QAbstractButton *button, bool isDefault)
{
    button->setProperty(kDefaultProperty, isDefault);
}

bool IsDefaultButton(const QAbstractButton *button)
{
    return button->property(kDefaultProperty).toBool();
}

void TQXForm::reject()
{
    TryClose();
}

QWidget *QXOwner(const QObject *component)
{
    if (!component)
        return nullptr;
    if (auto *frame = dynamic_cast<const TQXCustomFrame *>(component); frame && frame->Owner())
        return frame->Owner();
    for (QObject *p = component->parent(); p; p = p->parent())
        if (dynamic_cast<TQXForm *>(p) || dynamic_cast<TQXCustomFrame *>(p))
            return static_cast<QWidget *>(p);
    return nullptr;
}

TQXDataObject *GetDataObject(const QObject *component)
{
    if (auto *form = dynamic_cast<const TQXForm *>(component))
        return form->Data;
    if (auto *frame = dynamic_cast<const TQXCustomFrame *>(component))
        return const_cast<TQXCustomFrame *>(frame)->GetData();
    return nullptr;
}

void *GetExtraDataObject(const QObject *component)
{
    if (auto *form = dynamic_cast<const TQXForm *>(component))
        return form->ExtraData;
    if (auto *frame = dynamic_cast<const TQXCustomFrame *>(component))
        return const_cast<TQXCustomFrame *>(frame)->GetParentData();
    return nullptr;
}

TQXForm *GetOwnerForm(const QObject *component)
{
    for (const QObject *c = component; c; c = QXOwner(c))
        if (auto *form = dynamic_cast<const TQXForm *>(c))
            return const_cast<TQXForm *>(form);
    return nullptr;
}

void QXLoadComponents(QWidget *root)
{
    std::vector<QPointer<QObject>> order{root};
    for (QObject *object : root->findChildren<QObject *>())
        order.emplace_back(object);
    for (const QPointer<QObject> &object : order) {
        if (auto *frame = dynamic_cast<TQXCustomFrame *>(object.data()))
            frame->Loaded();
        else if (auto *control = dynamic_cast<TQXWinControl *>(object.data()))
            control->Loaded();
    }
}

void SetOwnerVyhlaska(QWidget *owner, uint16_t decreeIndex)
{
    if (auto *form = dynamic_cast<TQXForm *>(owner))
        form->FrameParam = decreeIndex;
}
