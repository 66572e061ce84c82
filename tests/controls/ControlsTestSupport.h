// Small widgets shared by the widget tests of the control base: a bound line edit, a
// recorder of library messages, a data class with a nested object and the selection's reports.
#pragma once

#include "QXComDef.h"
#include "QXDataObject.h"
#include "QXEvents.h"
#include "QXQt.h"
#include "QXWinControl.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include <functional>
#include <span>
#include <string>
#include <vector>

class TQXAppStatus;
class TQXForm;

// A string edit in miniature: loads without notifying, stores when the focus leaves after
// typing, raises its change event and the data-changed hook for user stores.
class TTestEdit : public TQXControl<QLineEdit>
{
  public:
    explicit TTestEdit(QWidget *parent, const char *reference = "") : TQXControl<QLineEdit>(parent)
    {
        Reference = reference;
        Tag = QXTAG_STRINGEDIT;
    }

    void GetData() override
    {
        if (TQXDataObject *object = DataObject(); object && !Reference.IsEmpty())
            setText(ToQString(object->GetString(Reference.ToCharPtr())));
    }
    bool SetData(const void *value, eSetOperation op) override
    {
        TQXDataObject *object = DataObject();
        if (!object || Reference.IsEmpty())
            return true;
        object->SetString(Reference.ToCharPtr(),
                          value ? *static_cast<const TQXString *>(value) : FromQString(text()));
        if (op == sopUser)
            NotifyUserStore();
        return true;
    }
    void ChangeData(bool fromLoad) override
    {
        Changes.push_back(fromLoad);
        if (OnChangeData)
            OnChangeData(this, fromLoad);
        if (!fromLoad)
            CallHook(&TQXConfig::DataChangedHook, this);
    }
    void MakeUndo(TQXUndoItem &item, bool remove) override
    {
        Undone.push_back(item.Kind);
        UndoRemove = remove;
    }

    std::vector<bool> Changes;
    std::function<void(TTestEdit *, bool)> OnChangeData;
    std::vector<eUndoItemKind> Undone;
    bool UndoRemove = false;

  protected:
    void focusInEvent(QFocusEvent *event) override
    {
        QLineEdit::focusInEvent(event);
        SetActive();
    }
    void focusOutEvent(QFocusEvent *event) override
    {
        QLineEdit::focusOutEvent(event);
        if (MStatus() == stEdited)
            SetData(nullptr, sopUser);
        SetInactive();
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        QLineEdit::keyPressEvent(event);
        if (!event->text().isEmpty() && MStatus() != stEdited)
            SetEdited();
    }
};

// Collects the library messages sent or posted to it.
class TRecorder : public QWidget
{
  public:
    struct TMessage {
        QEvent::Type Type;
        intptr_t WParam, LParam;
    };
    std::vector<TMessage> Messages;

  protected:
    bool event(QEvent *event) override
    {
        if (event->type() >= QEvent::User) {
            auto *m = static_cast<TQXMessageEvent *>(event);
            Messages.push_back({m->type(), m->WParam, m->LParam});
            return true;
        }
        return QWidget::event(event);
    }
};

// The data-changed hook of the form tests: counts the user stores in gChanges.
extern int gChanges;
void CountChange(TQXComponent *);

// Shows form and makes it the active window; false when it never became active.
bool ShowActive(QWidget *form);

// DC_T_OPTIONS with a nested DC_T_USER under "User2".
void RegisterTestClasses();
TQXDataObject *NewOptions(const char *name, const char *user);

// What the control reports of its selection, in order: "OnSelect", "OnUnselect" and the pair
// "start-end" of each change.
void LogSelection(TQXWinControl &control, std::vector<std::string> &log);

// A key pressed in a control whose selection is logged, and what it reports then.
struct TSelectionStep {
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
    std::vector<std::string> Reported;
};
void ExpectSelectionSteps(QWidget *control, std::vector<std::string> &log, std::span<const TSelectionStep> steps);

// A form registered as a child window of parent; it adds its name to closed when it closes.
TQXForm *NewChildForm(TQXAppStatus &app, TQXForm *parent, std::vector<std::string> &closed, std::string name);
