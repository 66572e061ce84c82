#include "QXMainEdit.h"

#include "QXEditValues.h"
#include "QXEvents.h"
#include "QXKeys.h"
#include "QXUndoStack.h"

#include "QXQt.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>

#include <utility>

namespace
{

// A drag from another library edit (a drag from anywhere else is refused).
TQXMainEdit *DragSourceEdit(const QDropEvent *event, const QWidget *target)
{
    auto *source = dynamic_cast<TQXMainEdit *>(event->source());
    return source && source != target && event->mimeData()->hasText() ? source : nullptr;
}

// Ctrl+Z while typing takes back the last keystroke from the edit's steps on the undo stack:
// the widget's own undo would take back all that was typed at once.
bool UndoTypedStep(TQXMainEdit &edit, const QKeyEvent &key)
{
    TQXUndoStack *stack = Globals->UndoStack;
    if (!IsUndoKey(key) || edit.MStatus() != stEdited || !stack || stack->OpenWindow() != &edit || !stack->IsUndo())
        return false;
    const TQXUndoItem &newest = stack->UndoItem(stack->UndoCount() - 1);
    if (newest.Window != &edit || newest.Kind != uikChange)
        return false;
    stack->Undo();
    return true;
}

} // namespace

TQXMainEdit::TQXMainEdit(QWidget *parent)
    : TQXControl<QLineEdit>(parent), FCycle(*this, [this] { return Snapshot(); })
{
    Tag = QXTAG_MAINEDIT;
    QFont f = font();
    f.setPointSize(10);
    setFont(f);
    resize(120, 20);
    setDragEnabled(true);
    QObject::connect(this, &QLineEdit::textChanged, [this] {
        if (LoadingValue())
            return;
        if (OnChange)
            OnChange(this);
        FCycle.TextChanged();
    });
}

TQXMainEdit::~TQXMainEdit() = default;

std::unique_ptr<TQXEditUndoData> TQXMainEdit::Snapshot() const
{
    return std::make_unique<TQXEditUndoData>(FromQString(text()), cursorPosition());
}

void TQXMainEdit::SetActive()
{
    FCycle.SetActive();
}

void TQXMainEdit::SetEdited()
{
    FCycle.SetEdited();
}

void TQXMainEdit::SetInactive()
{
    FCycle.SetInactive();
}

bool TQXMainEdit::SelectAll()
{
    if (text().isEmpty())
        return false;
    selectAll();
    InspectSelection();
    return true;
}

bool TQXMainEdit::InspectSelection()
{
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    const int end = hasSelectedText() ? selectionEnd() : cursorPosition();
    return ReportSelection(start, end);
}

void TQXMainEdit::AlignmentChanged()
{
    Qt::Alignment horizontal = Qt::AlignLeft;
    if (Alignment() == almCenter)
        horizontal = Qt::AlignHCenter;
    else if (Alignment() == almRight)
        horizontal = Qt::AlignRight;
    setAlignment(horizontal | Qt::AlignVCenter);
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
    return FCycle.OnEscape();
}

bool TQXMainEdit::OnHome()
{
    const int last = hasSelectedText() ? selectionEnd() : cursorPosition();
    return FCycle.OnHomeEnd(true, last == 0, !text().isEmpty());
}

bool TQXMainEdit::OnEnd()
{
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    return FCycle.OnHomeEnd(false, start == text().length(), !text().isEmpty());
}

bool TQXMainEdit::OnVK_INSERT()
{
    return FCycle.OnVK_INSERT();
}

bool TQXMainEdit::OnVK_DELETE()
{
    if (ReadOnly)
        ExplainReadOnly(mapToGlobal(QPoint(0, height())));
    return FCycle.OnVK_DELETE([this] { clear(); });
}

bool TQXMainEdit::OnCtrlDelete()
{
    return FCycle.OnCtrlDelete([this] { clear(); });
}

bool TQXMainEdit::OnTextKey(char16_t ch)
{
    if (ReadOnly) {
        if (ch >= 0x20 || ch == 8)
            ExplainReadOnly(mapToGlobal(QPoint(0, height())));
        return true;
    }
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
    return FCycle.FirstKey(ch, [this] { clear(); }, [this] { SkipToEndText(); });
}

bool TQXMainEdit::OnPaste(bool)
{
    return FCycle.OnPaste([this] { clear(); });
}

void TQXMainEdit::MakeUndo(TQXUndoItem &item, bool remove)
{
    FCycle.MakeUndo(
        item, remove,
        [this](const TQXEditUndoData &recorded) {
            setText(ToQString(recorded.Text));
            setCursorPosition(recorded.Caret);
        },
        [this] { StoreUndone(); });
}

void TQXMainEdit::StoreUndone()
{
    SetData(nullptr, sopQuiet);
}

void TQXMainEdit::DeleteSelection()
{
    if (ReadOnly || !hasSelectedText())
        return;
    if (MStatus() != stEdited)
        SetEdited();
    del();
    InspectSelection();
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
    TQXEditCycle::Refuse(message);
    if (position >= 0)
        setCursorPosition(position);
}

void TQXMainEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    FFocusClick = event->reason() == Qt::MouseFocusReason;
    if (MStatus() == stInactive)
        SetActive();
}

void TQXMainEdit::focusOutEvent(QFocusEvent *event)
{
    FFocusClick = FWholeByClick = false;
    QLineEdit::focusOutEvent(event);
    FCycle.FocusLeft();
}

void TQXMainEdit::mousePressEvent(QMouseEvent *event)
{
    // An edit that starts edited as it gets the focus (a formula) keeps its text.
    FFocusClick = FFocusClick && MStatus() == stActive;
    // The whole value that click selected is no selection of the user's: a further click
    // places the caret instead of offering it for a drag.
    if (std::exchange(FWholeByClick, false) && hasSelectedText() && selectedText() == text())
        deselect();
    QLineEdit::mousePressEvent(event);
    FCycle.MousePressed();
}

void TQXMainEdit::mouseReleaseEvent(QMouseEvent *event)
{
    QLineEdit::mouseReleaseEvent(event);
    // on the release: a tip shown on the press would go with the release
    if (event->button() == Qt::LeftButton)
        ExplainReadOnly(event->globalPosition().toPoint());
    // A click that brings the focus selects the whole value when the first key is to
    // replace it, so typing right away replaces it as it does after Tab; a drag keeps what
    // it selected, and a further click places the caret.
    const bool focusClick = std::exchange(FFocusClick, false);
    if (focusClick && Globals->ClearOnFirstKey && !ReadOnly && ControlFunction != cfGridPattern && !hasSelectedText()) {
        selectAll();
        FWholeByClick = true;
    }
    InspectSelection();
}

void TQXMainEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    QLineEdit::mouseDoubleClickEvent(event);
    // on the new-line row a double click asks the grid for a line, as a typed key does
    if (ControlFunction == cfGridPattern && ControlMaster)
        PostQXMessage(ControlMaster, QXEvent::GridInc, 0, 0);
}

bool TQXMainEdit::event(QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return TQXControl<QLineEdit>::event(event);
    FWholeByClick = false;
    if (UndoTypedStep(*this, *static_cast<QKeyEvent *>(event)))
        return true;
    // A key may close the window, which may free the edit before the handling returns.
    const QPointer<QLineEdit> alive(this);
    const bool done = CutCopyWholeEdit(*this, *static_cast<QKeyEvent *>(event), text(), [this] { clear(); }) ||
                      TQXControl<QLineEdit>::event(event);
    if (alive)
        InspectSelection();
    return done;
}

void TQXMainEdit::AcceptDrag(QDragMoveEvent *event)
{
    if (DragSourceEdit(event, this) && !ReadOnly)
        event->acceptProposedAction();
    else
        event->ignore();
}

void TQXMainEdit::dragEnterEvent(QDragEnterEvent *event)
{
    AcceptDrag(event);
}

void TQXMainEdit::dragMoveEvent(QDragMoveEvent *event)
{
    AcceptDrag(event);
}

void TQXMainEdit::dropEvent(QDropEvent *event)
{
    if (!DropText(DragSourceEdit(event, this), event->mimeData()->text())) {
        event->ignore();
        return;
    }
    // The source keeps its text: the drop is a copy.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

bool TQXMainEdit::DropText(TQXMainEdit *source, const QString &text)
{
    if (!source || source == this || ReadOnly)
        return false;
    setFocus(Qt::MouseFocusReason);
    FFocusClick = false; // no click of the user's: its release is not coming
    SetEdited();
    setText(text);
    SetData(nullptr, sopUser);
    return true;
}
