#include "QXEditCycle.h"

#include "QXEditValues.h"
#include "QXMessageSink.h"
#include "RPForm.h"

#include "Cp1250.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QTimer>

namespace
{

const char *UndoDescription()
{
    return "Změna hodnoty editačního políčka"_cz;
}

} // namespace

bool CutCopyWholeEdit(TQXWinControl &edit, const QKeyEvent &key, const QString &text, const std::function<void()> &clear)
{
    const bool cut = key.matches(QKeySequence::Cut);
    if ((!cut && !key.matches(QKeySequence::Copy)) || edit.MStatus() != stActive)
        return false;
    if (cut && edit.ReadOnly)
        return true;
    QGuiApplication::clipboard()->setText(text);
    if (cut) {
        edit.SetEdited();
        clear();
        // A refused empty value stays being edited, as a typed one does: an active field
        // would show nothing while the item keeps its value.
        if (edit.SetData(nullptr, sopUser))
            edit.SetActive();
    }
    return true;
}

TQXEditCycle::TQXEditCycle(TQXWinControl &edit, TSnapshot snapshot) : FEdit(edit), FSnapshot(std::move(snapshot))
{
    ApplyColors(Globals->InactiveColor, Globals->InactiveFontColor);
}

TQXEditCycle::~TQXEditCycle() = default;

void TQXEditCycle::ApplyColors(TColor background, TColor fontColor)
{
    QWidget *widget = FEdit.Widget();
    QPalette p = widget->palette();
    p.setColor(QPalette::Base, ToQColor(FEdit.ReadOnly ? Globals->DisabledColor : background));
    p.setColor(QPalette::Text, ToQColor(fontColor));
    widget->setPalette(p);
}

void TQXEditCycle::SetActive()
{
    FEdit.TQXWinControl::SetActive();
    ApplyColors(Globals->ActiveColor, Globals->ActiveFontColor);
}

void TQXEditCycle::SetEdited()
{
    if (!FGroup && Globals->UndoStack && FEdit.ControlFunction == cfNormal) {
        TQXUndoItem begin;
        begin.Window = &FEdit;
        begin.Data = FSnapshot();
        begin.Form = GetOwnerForm(FEdit.Widget());
        begin.Description = UndoDescription();
        FGroup = std::make_unique<TQXUndoGroup>(Globals->UndoStack, std::move(begin),
                                                [this] { return std::unique_ptr<TQXUndoData>(FSnapshot()); });
        FBefore = FSnapshot();
    }
    FEdit.TQXWinControl::SetEdited();
    ApplyColors(Globals->EditedColor, Globals->EditedFontColor);
}

void TQXEditCycle::SetInactive()
{
    FGroup.reset();
    FBefore.reset();
    FEdit.TQXWinControl::SetInactive();
    QWidget *widget = FEdit.Widget();
    QPalette p = widget->palette();
    p.setColor(QPalette::Text, ToQColor(widget->isEnabled() ? Globals->InactiveFontColor : Globals->DisabledFontColor));
    widget->setPalette(p);
}

void TQXEditCycle::TextChanged()
{
    // While editing every change records the text before it: the steps an undo goes back
    // before the edit ends (its end folds them into one).
    if (FQuiet || !FGroup)
        return;
    if (FBefore)
        FGroup->Add(uikChange, std::move(FBefore));
    FBefore = FSnapshot();
}

void TQXEditCycle::Quietly(const std::function<void()> &change)
{
    FQuiet = true;
    change();
    FQuiet = false;
}

bool TQXEditCycle::OnEscape()
{
    if (FEdit.MStatus() != stEdited)
        return FEdit.TQXWinControl::OnEscape();
    FEdit.ReloadValue();
    FEdit.SetActive();
    FEdit.Widget()->setFocus();
    return false;
}

bool TQXEditCycle::OnHomeEnd(bool home, bool atThatEnd, bool hasText)
{
    // A cell editor hands the key to its grid or sheet once the caret stands at that end.
    // On a form the page jump never takes the key from text being edited, nor from an
    // active edit with text to move through: what the user types next would land elsewhere.
    const bool jump = FEdit.ForwardsNavigation() ? atThatEnd : FEdit.MStatus() != stEdited && !hasText;
    if (!jump) {
        if (FEdit.MStatus() != stEdited)
            FEdit.SetEdited();
        return true;
    }
    return home ? FEdit.TQXWinControl::OnHome() : FEdit.TQXWinControl::OnEnd();
}

bool TQXEditCycle::OnVK_INSERT()
{
    const bool pass = FEdit.TQXWinControl::OnVK_INSERT();
    if (FEdit.MStatus() == stEdited)
        Globals->OverwriteMode = !Globals->OverwriteMode;
    return pass;
}

bool TQXEditCycle::OnVK_DELETE(const std::function<void()> &clear)
{
    if (FEdit.ReadOnly)
        return false;
    if (FEdit.MStatus() == stActive) {
        FEdit.SetEdited();
        clear();
    }
    return true;
}

bool TQXEditCycle::OnCtrlDelete(const std::function<void()> &clear)
{
    if (!FEdit.ReadOnly && FEdit.MStatus() == stEdited)
        clear();
    return FEdit.TQXWinControl::OnCtrlDelete();
}

bool TQXEditCycle::FirstKey(char16_t ch, const std::function<void()> &clear, const std::function<void()> &toEnd)
{
    if (FEdit.ControlFunction == cfGridPattern && FEdit.ControlMaster)
        return FEdit.TQXWinControl::OnTextKey(ch);
    FEdit.SetEdited();
    if (ch == u'\r')
        return true;
    if (Globals->ClearOnFirstKey)
        Quietly(clear); // the typed key replaces the text: one step, not two
    toEnd();
    return false;
}

bool TQXEditCycle::OnPaste(const std::function<void()> &clear)
{
    if (FEdit.ReadOnly)
        return true;
    if (FEdit.MStatus() == stEdited || FEdit.ControlFunction == cfGridPattern)
        return false;
    FEdit.SetEdited();
    clear();
    return false;
}

void TQXEditCycle::MakeUndo(TQXUndoItem &item, bool remove, const std::function<void(const TQXEditUndoData &)> &show,
                            const std::function<void()> &store)
{
    TQXUndoStack *stack = Globals->UndoStack;
    auto *recorded = dynamic_cast<TQXEditUndoData *>(item.Data.get());
    if (!stack || !recorded)
        return;
    if (item.Kind == uikChange) {
        show(*recorded);
    } else {
        // The state now goes to the other list, so redo (or undo) can come back to it.
        FEdit.StoreUndoState(*stack, UndoDescription());
        show(*recorded);
        if (store)
            store();
        else
            FEdit.SetData(nullptr, sopQuiet);
        FEdit.Widget()->setFocus();
    }
    if (remove)
        stack->RemoveItem(&item);
}

void TQXEditCycle::Refuse(const TQXString &message)
{
    QXMessageBox(message, WarningCaption(), MB_OK | MB_ICONWARNING);
}

void TQXEditCycle::FocusLeft()
{
    // Only a move inside the own window commits; leaving for another program does not.
    QWidget *self = FEdit.Widget();
    QWidget *to = QApplication::focusWidget();
    if (FEdit.LeaveMode == 0 || !to || to->window() != self->window() || to == self)
        return;
    if (FEdit.MStatus() == stEdited && FEdit.LeaveMode != 1) {
        if (!FEdit.SetData(nullptr, sopUser) && !FEdit.Reference.IsEmpty()) {
            QTimer::singleShot(0, self, [self] { self->setFocus(Qt::OtherFocusReason); });
            return;
        }
    }
    if (FEdit.LeaveMode != 2)
        FEdit.SetInactive();
}

void TQXEditCycle::MousePressed()
{
    if (!FEdit.Widget()->hasFocus())
        return;
    CallHook(&TQXConfig::SelectHook, &FEdit);
    if (FEdit.ControlFunction == cfGridPattern)
        FEdit.SetActive();
    else if (FEdit.MStatus() != stEdited)
        FEdit.SetEdited();
}
