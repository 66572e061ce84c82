#include "QXMainEdit.h"

#include "QXEditValues.h"
#include "QXMessageSink.h"
#include "RPForm.h"

#include "QXQt.h"
#include "Cp1250.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

namespace
{

const char *UndoDescription()
{
    return "Změna hodnoty editačního políčka"_cz;
}

} // namespace

TQXMainEdit::TQXMainEdit(QWidget *parent) : TQXControl<QLineEdit>(parent)
{
    Tag = QXTAG_MAINEDIT;
    QFont f = font();
    f.setPointSize(10);
    setFont(f);
    resize(120, 20);
    ApplyColors(Globals->InactiveColor, Globals->InactiveFontColor);
    QObject::connect(this, &QLineEdit::textChanged, [this] {
        if (!LoadingValue() && OnChange)
            OnChange(this);
    });
}

TQXMainEdit::~TQXMainEdit()
{
    CloseUndoGroup();
}

void TQXMainEdit::ApplyColors(TColor background, TColor fontColor)
{
    QPalette p = palette();
    p.setColor(QPalette::Base, ToQColor(background));
    p.setColor(QPalette::Text, ToQColor(fontColor));
    setPalette(p);
}

std::unique_ptr<TQXEditUndoData> TQXMainEdit::Snapshot() const
{
    return std::make_unique<TQXEditUndoData>(FromQString(text()), cursorPosition());
}

void TQXMainEdit::CloseUndoGroup()
{
    FUndoGroup.reset();
}

void TQXMainEdit::SetActive()
{
    TQXWinControl::SetActive();
    ApplyColors(Globals->ActiveColor, Globals->ActiveFontColor);
}

void TQXMainEdit::SetEdited()
{
    if (!FUndoGroup && Globals->UndoStack && ControlFunction == cfNormal) {
        TQXUndoItem begin;
        begin.Window = this;
        begin.Data = Snapshot();
        begin.Form = GetOwnerForm(this);
        begin.Description = UndoDescription();
        FUndoGroup = std::make_unique<TQXUndoGroup>(Globals->UndoStack, std::move(begin), [this] {
            return std::unique_ptr<TQXUndoData>(Snapshot());
        });
    }
    TQXWinControl::SetEdited();
    ApplyColors(Globals->EditedColor, Globals->EditedFontColor);
}

void TQXMainEdit::SetInactive()
{
    CloseUndoGroup();
    TQXWinControl::SetInactive();
    QPalette p = palette();
    p.setColor(QPalette::Text, ToQColor(isEnabled() ? Globals->InactiveFontColor : Globals->DisabledFontColor));
    setPalette(p);
}

bool TQXMainEdit::CursorOnBegin() const
{
    return !hasSelectedText() && cursorPosition() == 0;
}

bool TQXMainEdit::CursorOnEnd() const
{
    return !hasSelectedText() && cursorPosition() == text().length();
}

bool TQXMainEdit::OnVK_LEFT()
{
    if (MStatus() == stEdited && !CursorOnBegin())
        return true;
    return TQXWinControl::OnVK_LEFT();
}

bool TQXMainEdit::OnVK_RIGHT()
{
    if (MStatus() == stEdited && !CursorOnEnd())
        return true;
    return TQXWinControl::OnVK_RIGHT();
}

bool TQXMainEdit::OnEscape()
{
    if (MStatus() != stEdited)
        return TQXWinControl::OnEscape();
    ReloadValue();
    SetActive();
    setFocus();
    return false;
}

bool TQXMainEdit::OnHome()
{
    const int last = hasSelectedText() ? selectionEnd() : cursorPosition();
    if (last != 0) {
        SetEdited();
        return true;
    }
    return TQXWinControl::OnHome();
}

bool TQXMainEdit::OnEnd()
{
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    if (start == text().length())
        return TQXWinControl::OnEnd();
    SetEdited();
    return true;
}

bool TQXMainEdit::OnVK_INSERT()
{
    const bool pass = TQXWinControl::OnVK_INSERT();
    if (MStatus() == stEdited)
        Globals->OverwriteMode = !Globals->OverwriteMode;
    return pass;
}

bool TQXMainEdit::OnVK_DELETE()
{
    if (ReadOnly)
        return false;
    if (MStatus() == stActive) {
        SetEdited();
        clear();
    }
    return true;
}

bool TQXMainEdit::OnCtrlDelete()
{
    if (!ReadOnly && MStatus() == stEdited)
        clear();
    return TQXWinControl::OnCtrlDelete();
}

bool TQXMainEdit::OnTextKey(char16_t ch)
{
    if (ReadOnly)
        return true;
    // Control characters other than Enter and Backspace are the widget's shortcuts.
    if (ch == 0x7F || (ch < 0x20 && ch != u'\r' && ch != 8))
        return false;
    if (MStatus() == stEdited) {
        if (ch == u'\r') {
            // Enter moves on as Tab does, which commits on leaving.
            QCoreApplication::postEvent(this, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
            return true;
        }
        if (Globals->OverwriteMode && ch >= 0x20) {
            const int start = hasSelectedText() ? selectionStart() : cursorPosition();
            setSelection(start, static_cast<int>(selectedText().length()) + 1);
            del();
        }
        return false;
    }
    if (ControlFunction == cfGridPattern && ControlMaster)
        return TQXWinControl::OnTextKey(ch);
    SetEdited();
    if (ch == u'\r')
        return true;
    if (Globals->ClearOnFirstKey)
        clear();
    SkipToEndText();
    return false;
}

bool TQXMainEdit::OnPaste(bool)
{
    if (ReadOnly)
        return true;
    if (MStatus() == stEdited || ControlFunction == cfGridPattern)
        return false;
    SetEdited();
    clear();
    return false;
}

void TQXMainEdit::MakeUndo(TQXUndoItem &item, bool remove)
{
    TQXUndoStack *stack = Globals->UndoStack;
    auto *recorded = dynamic_cast<TQXEditUndoData *>(item.Data.get());
    if (!stack || !recorded)
        return;
    if (item.Kind == uikChange) {
        setText(ToQString(recorded->Text));
        setCursorPosition(recorded->Caret);
    } else {
        // The state now goes to the other list, so redo (or undo) can come back to it.
        StoreUndoState(*stack, UndoDescription());
        setText(ToQString(recorded->Text));
        SetData(nullptr, sopQuiet);
        setFocus();
    }
    if (remove)
        stack->RemoveItem(&item);
}

void TQXMainEdit::CopyFromPattern(TQXWinControl *pattern, int32_t param, bool clearText)
{
    TQXWinControl::CopyFromPattern(pattern, param, clearText);
    if (auto *edit = dynamic_cast<TQXMainEdit *>(pattern))
        allowedNaN = edit->allowedNaN;
    setText(clearText ? QString() : objectName());
}

void TQXMainEdit::Refuse(const TQXString &message, int32_t position)
{
    QXMessageBox(message, WarningCaption(), MB_OK | MB_ICONWARNING);
    if (position >= 0)
        setCursorPosition(position);
}

void TQXMainEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    if (MStatus() == stInactive)
        SetActive();
}

void TQXMainEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // Only a move inside the own window commits; leaving for another program does not.
    QWidget *to = QApplication::focusWidget();
    if (LeaveMode == 0 || !to || to->window() != window() || to == this)
        return;
    if (MStatus() == stEdited && LeaveMode != 1) {
        if (!SetData(nullptr, sopUser) && !Reference.IsEmpty()) {
            QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
            return;
        }
    }
    if (LeaveMode != 2)
        SetInactive();
}

void TQXMainEdit::mousePressEvent(QMouseEvent *event)
{
    QLineEdit::mousePressEvent(event);
    if (!hasFocus())
        return;
    CallHook(&TQXConfig::SelectHook, this);
    if (ControlFunction == cfGridPattern)
        SetActive();
    else if (MStatus() != stEdited)
        SetEdited();
}
