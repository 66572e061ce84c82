/*
 * Binds a check box to a bool item, or to an integer item read and written through its type and
 * bit number. Loading reads the item and only shows the state; a change by the user goes through
 * SetData, which opens an undo group, shows the new state, stores it and then notifies. The
 * operation and the control's function decide who hears of it: a normal box raises its change
 * event and the data-changed hook, a cell editor leaves that to its grid, and a grid pattern
 * touches no data. Undo returns through SetData as a quiet store.
 */
#include "QXCheckBox.h"
#include "QXEvents.h"

#include "RPForm.h"

#include "Cp1250.h"
#include "QXDataObject.h"

#include <QPainter>

#include <memory>

namespace
{

// The state before and the state after a change are both saved in this type, which MakeUndo looks
// for when it restores.
class TCheckUndoData : public TQXUndoData
{
  public:
    explicit TCheckUndoData(bool checked) : Checked(checked) {}
    bool Checked;
};

const char *CheckUndoDescription()
{
    return "Změna zaškrtávacího políčka"_cz;
}

eIntType ItemWidth(eCheckIntType type)
{
    // Whatever is neither byte nor word is handled as 32 bits.
    return type == citByte ? itByte : type == citWord ? itWord : itDWord;
}

} // namespace

TQXCheckBox::TQXCheckBox(QWidget *parent, const char *reference) : TQXControl<QCheckBox>(parent)
{
    Tag = QXTAG_CHECKBOX;
    Reference = reference;
    SetTransparent(true);
    resize(120, 20);
}

// OnCheckChanged follows each call, on loading too and even when the state was already the same.
void TQXCheckBox::ShowState(bool checked)
{
    ShowValue([this, checked] { setChecked(checked); });
    if (OnCheckChanged)
        OnCheckChanged(this);
}

void TQXCheckBox::SetChecked(bool checked)
{
    // Setting the state already shown is dropped here, so it leaves no undo record.
    if (ReadOnly || checked == isChecked())
        return;
    SetData(&checked, sopUser);
}

// Qt calls this on a click to advance the state. The base version is not called: the box changes
// only through SetData, so a read-only one stays as it is.
void TQXCheckBox::nextCheckState()
{
    if (ReadOnly)
        return;
    const bool checked = !isChecked();
    // a cell editor tells its grid, which stores the cell and raises its change event
    if (SetData(&checked, sopUser) && ControlMaster && ControlFunction == cfGridControl)
        PostQXMessage(ControlMaster, QXEvent::GridCommand, gcStoreCell, 0);
}

void TQXCheckBox::GetData()
{
    if (ControlMaster && ControlFunction == cfGridPattern)
        return;
    TQXDataObject *object = DataObject();
    if (!object || Reference.IsEmpty())
        return;
    ShowState(ReadsChecked(*object, Reference.ToCharPtr()));
}

bool TQXCheckBox::ReadsChecked(TQXDataObject &object, const char *path) const
{
    const uint32_t value = IntType == citBool ? uint32_t(object.GetBool(path))
                                              : uint32_t(ReadIntItem(object, path, ItemWidth(IntType)));
    return ReadCheck(value, IntType, BitNr);
}

bool TQXCheckBox::CellText(TQXDataObject &object, const char *path, QString &text) const
{
    if (ControlMaster && ControlFunction == cfGridPattern)
        return false;
    // Reads the object and path it is given, not the box's own item, so the state on display is
    // left alone.
    text = ReadsChecked(object, path) ? QStringLiteral("1") : QStringLiteral("0");
    return true;
}

bool TQXCheckBox::SetData(const void *value, eSetOperation op)
{
    if (ControlMaster && ControlFunction == cfGridPattern)
        return false;
    // Taken before ShowState changes the box, since the undo record needs the old state. A null
    // value means storing what is shown now.
    const bool before = isChecked();
    const bool checked = value ? *static_cast<const bool *>(value) : before;
    std::unique_ptr<TQXUndoGroup> undo;
    // Only a user's change of a normal box is recorded; loading, undo and cell editors open no
    // group here.
    if (op == sopUser && Globals->UndoStack && ControlFunction == cfNormal) {
        TQXUndoItem begin;
        begin.Window = this;
        begin.DataKind = 2;
        begin.Data = std::make_unique<TCheckUndoData>(before);
        begin.Form = GetOwnerForm(this);
        begin.Description = CheckUndoDescription();
        // The group stays open until SetData returns, so changes made by the handlers called below
        // fall inside it.
        undo = std::make_unique<TQXUndoGroup>(Globals->UndoStack, std::move(begin),
                                              [checked] { return std::make_unique<TCheckUndoData>(checked); });
    }
    if (value)
        ShowState(checked);
    TQXDataObject *object = DataObject();
    // A box without an item still reports to OnChangeData, for any operation, but returns false
    // because nothing was stored.
    if (!object || Reference.IsEmpty()) {
        if (OnChangeData)
            OnChangeData(this, checked, false);
        return false;
    }
    const char *path = Reference.ToCharPtr();
    bool changed = false;
    if (IntType == citBool) {
        changed = object->GetBool(path) != checked;
        if (changed)
            object->SetBool(path, checked);
    } else {
        const uint32_t old = uint32_t(ReadIntItem(*object, path, ItemWidth(IntType)));
        // The new integer is derived from the old one, because the box may stand for a single bit
        // of it.
        const uint32_t now = WriteCheck(old, IntType, BitNr, checked);
        changed = now != old;
        WriteIntItem(*object, path, ItemWidth(IntType), now);
    }
    // The item is already written, so handlers read the new value. They run even if the stored
    // value did not differ; only the sheet below depends on that.
    if (op == sopUser && ControlFunction == cfNormal) {
        if (OnChangeData)
            OnChangeData(this, checked, false);
        CallHook(&TQXConfig::DataChangedHook, this);
    }
    if (changed)
        if (TQXSheetHost *sheet = SheetHost())
            sheet->EditorDataChanged(this);
    return true;
}

// Reports the current state without storing it; a report caused by loading does not reach the
// data-changed hook.
void TQXCheckBox::ChangeData(bool fromLoad)
{
    if (OnChangeData)
        OnChangeData(this, isChecked(), fromLoad);
    if (!fromLoad)
        CallHook(&TQXConfig::DataChangedHook, this);
}

void TQXCheckBox::SetActive()
{
    TQXWinControl::SetActive();
    QPalette p = palette();
    p.setColor(QPalette::Window, ToQColor(Globals->CheckActiveColor));
    p.setColor(QPalette::WindowText, ToQColor(Globals->CheckActiveFontColor));
    setPalette(p);
    // Without this Qt would leave the background unpainted and the active Window colour set above
    // would not show.
    setAutoFillBackground(true);
}

// The focused box is painted in the active colour itself: a page whose containers have a style
// of their own would otherwise leave the white label on the light page colour.
void TQXCheckBox::paintEvent(QPaintEvent *event)
{
    if (MStatus() == stActive && isEnabled()) {
        QPainter painter(this);
        painter.fillRect(rect(), ToQColor(Globals->CheckActiveColor));
    }
    QCheckBox::paintEvent(event);
}

void TQXCheckBox::SetInactive()
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, ToQColor(Globals->CheckFontColor));
    setPalette(p);
    // A transparent box stops filling its background, so the active Window colour still in the
    // palette is no longer painted.
    setAutoFillBackground(!Transparent());
    TQXWinControl::SetInactive();
}

std::unique_ptr<TQXUndoData> TQXCheckBox::UndoSnapshot() const
{
    return std::make_unique<TCheckUndoData>(isChecked());
}

void TQXCheckBox::MakeUndo(TQXUndoItem &item, bool remove)
{
    TQXUndoStack *stack = Globals->UndoStack;
    // An item that holds another kind of data is ignored: no change, no focus and no removal.
    auto *saved = dynamic_cast<TCheckUndoData *>(item.Data.get());
    if (!stack || !saved)
        return;
    // The present state has to be saved before SetData overwrites it, or the undo could not itself
    // be reversed.
    StoreUndoState(*stack, CheckUndoDescription(), 2);
    // Quiet, so that SetData opens no undo group of its own and does not call the data-changed
    // hook.
    if (saved->Checked != isChecked())
        SetData(&saved->Checked, sopQuiet);
    setFocus();
    SetActive();
    // Removal comes last because saved points into the item's data.
    if (remove)
        stack->RemoveItem(&item);
}

void TQXCheckBox::CopyFromPattern(TQXWinControl *pattern, int32_t param, bool clearText)
{
    TQXWinControl::CopyFromPattern(pattern, param, clearText);
    // A pattern of another class passes on only what the base copies.
    if (auto *box = dynamic_cast<TQXCheckBox *>(pattern)) {
        setText(box->text());
        OnChangeData = box->OnChangeData;
        IntType = box->IntType;
        BitNr = box->BitNr;
        setLayoutDirection(box->layoutDirection());
    }
}

bool TQXCheckBox::OnTextKey(char16_t ch)
{
    if (ch == u'\r') {
        SetChecked(!isChecked());
        return true;
    }
    // Typing x on a box already checked changes nothing, but the key still counts as handled.
    if (ch == u'x' || ch == u'X') {
        SetChecked(true);
        return true;
    }
    // The delete character is swallowed here; clearing the box is done by OnVK_DELETE.
    if (ch == 0x7F)
        return true;
    return TQXWinControl::OnTextKey(ch);
}

bool TQXCheckBox::OnVK_DELETE()
{
    SetChecked(false);
    return false;
}

void TQXCheckBox::focusInEvent(QFocusEvent *event)
{
    // The active colours are set before Qt's own focus handling; focusOutEvent keeps the same
    // order.
    SetActive();
    QCheckBox::focusInEvent(event);
}

void TQXCheckBox::focusOutEvent(QFocusEvent *event)
{
    SetInactive();
    QCheckBox::focusOutEvent(event);
}
