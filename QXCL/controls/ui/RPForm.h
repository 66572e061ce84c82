// TQXForm: the base of every window. A form holds a data object and an extra pointer
// that its frames and controls bind to, hands pending data to the frames created on it,
// registers with the application status and closes together with its child windows.
//
// Creating a form: SetNextFormData(data, extra), then CreateForm<F>(...), which
// constructs it (taking the pending data) and loads its components (docs/controls.md).
#pragma once

#include "QXComponent.h"
#include "QXDocument.h"
#include "QXLifetime.h"
#include "RPCustomFrame.h"

#include <QDialog>
#include <QPointer>

#include <functional>

class QAbstractButton;
class QObject;
class TQXCustomFrame;
class TQXDataObject;

enum TCloseAction : uint8_t { caNone, caHide, caFree, caMinimize };
enum : int { mrNone = 0, mrOk = 1, mrCancel = 2 };

class TQXForm : public QDialog, public TQXComponent, public TQXAppWindow
{
    Q_OBJECT
  public:
    explicit TQXForm(QWidget *parent = nullptr);
    ~TQXForm() override;

    TQXGuard<TQXDataObject> Data; // not owned; null once it is freed
    void *ExtraData = nullptr;     // not owned
    QPointer<QWidget> FrameParent; // parent of frames created on the form without one
    TQXDataObject *NextFrameData = nullptr;
    void *NextFrameExtraData = nullptr;
    // Stored before a main frame is created on the form; its low byte reaches UpdateFrame.
    uint16_t FrameParam = 0;
    QPointer<QWidget> OwnerForm; // the active window when this one was created
    // The application's main form: closing it ends the application.
    bool IsMainForm = false;

    std::function<void(TQXForm *, bool &canClose)> OnCloseQuery;
    std::function<void(TQXForm *, TCloseAction &action)> OnClose;

    TQXDataObject *GetData() const { return Data; }
    void SetNextFrameData(QWidget *parent, TQXDataObject *object, void *extra);
    TQXDataObject *TakeNextFrameData();
    void *TakeNextFrameExtraData();
    // Attaches new data to an open form: rebinds every frame and reloads every control.
    void SetDataObject(TQXDataObject *object, void *extra);
    // Notify on every frame owned directly by the container, except the sender.
    static void NotifyFrames(QObject *container, TQXCustomFrame *sender, int32_t code, int32_t param);

    // Every registered child window is asked first; the first refusal wins.
    virtual bool CloseQuery();
    // Writes what is being typed in the form and in its child windows into their data, so
    // that a close question, and the save that follows it, see it. False when a control
    // refused its value (it said why and keeps the text).
    bool CommitPendingEdits();
    // Commits the pending edits (not in a modal dialog, which this cancels), asks, then closes.
    void TryClose();
    // Closes without asking, child windows first; a modal form only gets mrCancel.
    void CloseWindow();

    int exec() override;
    bool IsShownModal() const { return FModal; }

    TQXString GetCaption() const override;
    void SetCaption(const TQXString &caption) override;
    void ShowWindow() override;

  protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // Escape and the window's close button go through TryClose.
    void reject() override;

  private:
    void RebindFrames(QObject *container);

    bool FModal = false;
    // closed and left the registry: it only waits for its deletion
    bool FReleased = false;
};

// Writes the pending edit of a focused data-bound control into its data as if the focus left it;
// a grid's in-place editor stays active. False only when the control refused its value.
bool CommitFocusedEdit(QWidget *focused);

// The data the next TQXForm takes when it is created.
void SetNextFormData(TQXDataObject *data, void *extra);

// The owner chain: the nearest form or frame above a component (a frame's explicit owner
// when it has one); null when there is none.
QWidget *QXOwner(const QObject *component);
// A form: its data; a frame: its data, binding it first; anything else: null.
TQXDataObject *GetDataObject(const QObject *component);
void *GetExtraDataObject(const QObject *component);
// The component itself when it is a form, else its nearest owner that is one.
TQXForm *GetOwnerForm(const QObject *component);

template <class F, class... A> F *CreateForm(A &&...args)
{
    auto *form = new F(std::forward<A>(args)...);
    QXLoadComponents(form);
    QXAfterLoadComponents(form);
    return form;
}

// Enter on a form clicks only a button marked Default (Qt dialogs would otherwise click
// their first push button); a focused button still takes Enter itself.
void SetDefaultButton(QAbstractButton *button, bool isDefault);
bool IsDefaultButton(const QAbstractButton *button);

// What a frame creator calls before it creates a method frame on the form: the decree
// index byte of the method becomes the form's FrameParam.
void SetOwnerVyhlaska(QWidget *owner, uint16_t decreeIndex);
