/*
 * Ties a line edit to one string of a data object, addressed by the path in Reference. Loading
 * copies the string into the edit; storing optionally trims, asks a validator, writes only a text
 * that differs, then notifies the handlers and the sheet holding the edit. The context menu offers
 * ready texts from one section of a collection shared by all these edits. The subclass for
 * expression edits hands loading and storing to its parent widget, so there the parent decides
 * what is read and written.
 */
#include "QXStringEdit.h"

#include "QXEditValues.h"
#include "QXExpEdit.h"
#include "QXMessageSink.h"

#include "Cp1250.h"
#include "QXDataObject.h"
#include "QXQt.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

#include <cstring>
#include <memory>

TQXTextContexts *TQXStringEdit::Kontexty = nullptr;
std::string TQXStringEdit::FileNameForContextAdding;

namespace
{

// Only the blank counts: a tab at either end stays.
TQXString TrimBlanks(const TQXString &text)
{
    std::string value(text.ToCharPtr() ? text.ToCharPtr() : "");
    const std::size_t first = value.find_first_not_of(' ');
    // Blanks alone give an empty text. Otherwise " a b " has first 1 and last 3, so three
    // characters, "a b", are kept and the inner blank stays.
    if (first == std::string::npos)
        return TQXString();
    const std::size_t last = value.find_last_not_of(' ');
    return TQXString(value.substr(first, last - first + 1).c_str());
}

bool SameText(const TQXString &a, const TQXString &b)
{
    // A null pointer counts as empty text, so null and "" are the same; letter case matters.
    return std::strcmp(a.ToCharPtr() ? a.ToCharPtr() : "", b.ToCharPtr() ? b.ToCharPtr() : "") == 0;
}

} // namespace

TQXStringEdit::TQXStringEdit(QWidget *parent, const char *reference) : TQXMainEdit(parent)
{
    Tag = QXTAG_STRINGEDIT;
    Reference = reference;
}

void TQXStringEdit::GetData()
{
    TQXDataObject *object = DataObject();
    QString text;
    // Without an object, a reference or a true result from CellText the edit keeps the text it
    // shows.
    if (object && !Reference.IsEmpty() && CellText(*object, Reference.ToCharPtr(), text))
        setText(text);
}

bool TQXStringEdit::CellText(TQXDataObject &object, const char *path, QString &text) const
{
    text = ToQString(object.GetString(path));
    return true;
}

// A non-null value must point to a TQXString; null means the text now in the edit. False is
// returned only when a validator refuses, and an unbound edit counts as success.
bool TQXStringEdit::SetData(const void *value, eSetOperation)
{
    TQXDataObject *object = DataObject();
    if (!object || Reference.IsEmpty())
        return true;
    TQXString text = value ? *static_cast<const TQXString *>(value) : FromQString(this->text());
    if (Trim)
        text = TrimBlanks(text);
    if (OnValidateEx || OnValidate) {
        TQXString message;
        bool result = true;
        // OnValidateEx takes precedence: when both are set, OnValidate is not called.
        if (OnValidateEx)
            OnValidateEx(this, text, message, result);
        else
            OnValidate(this, text, message, result);
        if (!result) {
            Refuse(message);
            return false;
        }
    }
    const TQXString stored = object->GetString(Reference.ToCharPtr());
    // With Trim on, "abc " typed over a stored "abc" compares equal here, so nothing is written
    // and nobody is notified.
    if (!SameText(stored, text)) {
        object->SetString(Reference.ToCharPtr(), text);
        if (ControlFunction == cfNormal) {
            if (OnChangeData)
                OnChangeData(this, text, false);
            CallHook(&TQXConfig::DataChangedHook, this);
        }
        // The sheet hears of the change whatever ControlFunction is, unlike the handler and the
        // hook above.
        if (TQXSheetHost *sheet = SheetHost())
            sheet->EditorDataChanged(this);
    }
    ReloadValue();
    return true;
}

// Writes the text as it stands: no trimming, validator, comparison or change notification, unlike
// SetData.
void TQXStringEdit::StoreUndone()
{
    TQXDataObject *object = DataObject();
    if (!object || Reference.IsEmpty())
        return;
    object->SetString(Reference.ToCharPtr(), FromQString(text()));
    ReloadValue();
}

void TQXStringEdit::ChangeData(bool fromLoad)
{
    if (OnChangeData)
        OnChangeData(this, FromQString(text()), fromLoad);
    if (!fromLoad)
        CallHook(&TQXConfig::DataChangedHook, this);
}

void TQXStringEdit::CopyFromPattern(TQXWinControl *pattern, int32_t param, bool clearText)
{
    TQXMainEdit::CopyFromPattern(pattern, param, clearText);
    if (auto *edit = dynamic_cast<TQXStringEdit *>(pattern))
        OnChangeData = edit->OnChangeData;
}

QMenu *TQXStringEdit::BuildContextMenu()
{
    if (!Kontexty || !Kontexty->HasSection(ContextName.ToCharPtr()))
        return nullptr;
    auto *menu = new QMenu;
    // Entries may fire after the edit is gone; the guarded pointer then skips the action, which
    // uses the raw this.
    QPointer<TQXStringEdit> self = this;
    auto add = [&](QMenu *into, const QString &caption, bool enabled, std::function<void()> action) {
        QAction *entry = into->addAction(caption);
        entry->setEnabled(enabled);
        QObject::connect(entry, &QAction::triggered, menu, [self, action] {
            if (self)
                action();
        });
    };
    const bool anyText = !TrimControls(FromQString(text())).IsEmpty();
    AddTextCommands(*menu);
    menu->addSeparator();
    add(menu, ToQString("Vybrat vše"_cz), anyText, [this] { selectAll(); });
    menu->addSeparator();
    if (SheetHost()) {
        AddSheetCommands(*menu);
        menu->addSeparator();
    }
    const QString name = ToQString(ContextName);
    add(menu, ToQString("Přidat do "_cz) + QLatin1Char('"') + name + QLatin1Char('"'), anyText, [this] {
        std::string error;
        if (!AddTextToContext(*Kontexty, FileNameForContextAdding, ContextName.ToCharPtr(), FromQString(text()), &error))
            Refuse(TQXString(error.c_str()));
    });
    const std::vector<TQXString> texts = Kontexty->Texts(ContextName.ToCharPtr());
    // Three texts still go straight into the menu; from four on they get a submenu.
    QMenu *into = texts.size() > 3 ? menu->addMenu(name) : menu;
    for (std::size_t i = 0; i < texts.size(); ++i)
        add(into, ToQString(texts[i]), true, [this, i] {
            // The section is read again: an addition may have come meanwhile.
            const std::vector<TQXString> now = Kontexty->Texts(ContextName.ToCharPtr());
            // The index was taken when the menu was built, so it can lie past the end of a list
            // that has since shrunk.
            if (i >= now.size())
                return;
            if (MStatus() != stEdited)
                SetEdited();
            setText(ToQString(now[i]));
        });
    return menu;
}

bool TQXStringEdit::OnContextMenu(const QPoint &globalPos)
{
    // The menu has no parent, so it is owned here; exec returns only once it is closed.
    std::unique_ptr<QMenu> menu(BuildContextMenu());
    if (!menu)
        return false;
    menu->exec(globalPos);
    return true;
}

// ---- the edit of an expression edit --------------------------------------------------------

TQXStringEditExp::TQXStringEditExp(QWidget *parent) : TQXStringEdit(parent)
{
    // Qt emits textChanged for setText too, so the parent's result label also follows texts loaded
    // by code.
    QObject::connect(this, &QLineEdit::textChanged, [this] {
        if (auto *host = dynamic_cast<TQXExpEdit *>(parentWidget()))
            host->WriteLabelResult();
    });
}

void TQXStringEditExp::GetData()
{
    if (auto *host = dynamic_cast<TQXExpEdit *>(parentWidget()))
        host->GetData();
}

bool TQXStringEditExp::SetData(const void *value, eSetOperation op)
{
    auto *host = dynamic_cast<TQXExpEdit *>(parentWidget());
    return host ? host->SetData(value, op) : true;
}

bool TQXStringEditExp::OnPaste(bool selection)
{
    const bool done = TQXStringEdit::OnPaste(selection);
    // A pasted expression is stored at once, after the widget pasted it.
    QTimer::singleShot(0, this, [this] {
        // By the time the timer fires the edit may have left the edited state; then nothing is
        // stored.
        if (MStatus() == stEdited)
            SetData(nullptr, sopUser);
    });
    return done;
}

void TQXStringEditExp::focusInEvent(QFocusEvent *event)
{
    TQXStringEdit::focusInEvent(event);
    // Focus alone starts editing here, except in a grid pattern.
    if (MStatus() != stEdited && ControlFunction != cfGridPattern)
        SetEdited();
}
