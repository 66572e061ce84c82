/*
 * Keeps radio marks and one bound data item in step, in both directions. A click runs from
 * TQXRadioButton through ReportClick to its parent's SelectChange and on to SetData, which
 * validates, opens the undo group, moves the marks, writes the item and reports the change;
 * GetData goes the other way, from the item to the marks. FValue holds the group's value between
 * these calls, and undo restores it through SetData as well. TQXRadioButtonG does without a group:
 * Click sets its own mark, stores it and posts gcStoreCell to its ControlMaster. Both button types
 * take their colours from focus events.
 */
#include "QXGroupBox.h"

#include "QXEvents.h"
#include "RPForm.h"

#include "Cp1250.h"
#include "QXDataObject.h"
#include "QXDefs.h"
#include "QXQt.h"

#include <QMouseEvent>
#include <QPainter>

#include <memory>

namespace
{

// Works on a copy of the widget's palette, so roles other than these two keep their colours. The
// fill flag decides whether Qt paints the background before paintEvent runs.
void ApplyCheckColors(QWidget *widget, TColor background, TColor text, bool fill)
{
    QPalette p = widget->palette();
    p.setColor(QPalette::Window, ToQColor(background));
    p.setColor(QPalette::WindowText, ToQColor(text));
    widget->setPalette(p);
    widget->setAutoFillBackground(fill);
}

// A button fills its background role, not the window colour the palette sets, and a page whose
// containers have a style of their own ignores the palette: the focused button paints the active
// colour itself, or its white label stands on the page's light grey.
void PaintCheckActive(TQXWinControl &control, QWidget &widget)
{
    if (control.MStatus() == stActive && widget.isEnabled()) {
        // The painter ends with this block. Qt allows one active painter per widget, and the base
        // paintEvent that the callers run next opens its own and draws the mark and label over
        // this fill.
        QPainter painter(&widget);
        painter.fillRect(widget.rect(), ToQColor(Globals->CheckActiveColor));
    }
}

// The inactive look of a radio button: the parent's background, the check text colour.
void ShowCheckInactive(QWidget *widget)
{
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, ToQColor(Globals->CheckFontColor));
    widget->setPalette(p);
    widget->setAutoFillBackground(false);
}

} // namespace

// ---- radio button ------------------------------------------------------------------------

TQXRadioButton::TQXRadioButton(QWidget *parent, int32_t index) : TQXControl<QRadioButton>(parent), Index(index)
{
    Tag = QXTAG_RADIOBUTTON;
    // With Qt's auto-exclusion on, a checked button could not be unchecked by setChecked(false),
    // and siblings would change by themselves. SetCurSel needs both under its own control.
    setAutoExclusive(false);
    resize(120, 20);
    QObject::connect(this, &QAbstractButton::clicked, [this] { ReportClick(); });
}

// Looks at the direct parent only: a button placed in another container, or without a parent,
// drops the click and its mark stays as it was.
void TQXRadioButton::ReportClick()
{
    if (auto *group = dynamic_cast<TQXGroupBox *>(parentWidget()))
        group->SelectChange(Index);
}

// An x typed on the button takes the same path as a mouse click, so ReadOnly and AllowUncheck
// apply to it too.
bool TQXRadioButton::OnTextKey(char16_t ch)
{
    if (ch == u'x' || ch == u'X') {
        ReportClick();
        return true;
    }
    return TQXWinControl::OnTextKey(ch);
}

void TQXRadioButton::SetActive()
{
    TQXWinControl::SetActive();
    ApplyCheckColors(this, Globals->CheckActiveColor, Globals->CheckActiveFontColor, true);
}

void TQXRadioButton::SetInactive()
{
    ShowCheckInactive(this);
    TQXWinControl::SetInactive();
}

void TQXRadioButton::paintEvent(QPaintEvent *event)
{
    PaintCheckActive(*this, *this);
    QRadioButton::paintEvent(event);
}

void TQXRadioButton::focusInEvent(QFocusEvent *event)
{
    QRadioButton::focusInEvent(event);
    SetActive();
}

void TQXRadioButton::focusOutEvent(QFocusEvent *event)
{
    QRadioButton::focusOutEvent(event);
    SetInactive();
}

// ---- group box ---------------------------------------------------------------------------

TQXGroupBox::TQXGroupBox(QWidget *parent, const char *reference) : TQXControl<QGroupBox>(parent)
{
    Tag = QXTAG_GROUPBOX;
    NavFlags = QXNAV_NAVIGABLE;
    Reference = reference;
    // The frame itself takes no focus; the buttons inside it do, and their focus events switch the
    // active colours.
    setFocusPolicy(Qt::NoFocus);
    resize(180, 180);
}

void TQXGroupBox::SetHideBorder(bool hide)
{
    FHideBorder = hide;
    setFlat(hide);
    setStyleSheet(hide ? QStringLiteral("QGroupBox { border: none; }") : QString());
}

// Zero is ambiguous: it comes back both when nothing is checked and when the button with Index 0
// is.
int32_t TQXGroupBox::GetCurSel() const
{
    for (QObject *child : children())
        if (auto *button = dynamic_cast<TQXRadioButton *>(child); button && button->isChecked())
            return button->Index;
    return 0;
}

// A value without a button clears all the marks: with buttons 1, 2 and 3, SetCurSel(5) unchecks
// the three and returns false. Buttons sharing one Index are checked together.
bool TQXGroupBox::SetCurSel(int64_t value)
{
    bool matched = false;
    for (QObject *child : children())
        if (auto *button = dynamic_cast<TQXRadioButton *>(child)) {
            const bool on = button->Index == value;
            button->setChecked(on);
            matched = matched || on;
        }
    return matched;
}

void TQXGroupBox::SelectChange(int32_t index)
{
    if (ReadOnly)
        return;
    int64_t value = index;
    // Compares with FValue, not with the marks. With AllowUncheck and FValue 2, a click on button
    // 2 stores 0 and a click on button 3 stores 3; without AllowUncheck the second click on 2 does
    // nothing.
    if (index == FValue) {
        if (!AllowUncheck)
            return;
        value = 0;
    }
    SetData(&value, sopUser);
}

void TQXGroupBox::GetData()
{
    TQXDataObject *object = DataObject();
    if (!object || Reference.IsEmpty()) {
        // Only the marks show the default; FValue is left alone and nothing is stored.
        SetCurSel(NoDataDefault);
        return;
    }
    FValue = ReadIntItem(*object, Reference.ToCharPtr(), IntType);
    SetCurSel(FValue);
}

bool TQXGroupBox::SetData(const void *value, eSetOperation op)
{
    const int64_t newValue = value ? *static_cast<const int64_t *>(value) : FValue;
    // Validation comes before the undo group, FValue and the marks, so a veto leaves no trace to
    // take back.
    if (OnValidate) {
        bool canChange = true;
        OnValidate(this, newValue, canChange);
        if (!canChange)
            return false;
    }
    // Must be opened while FValue still holds the old value, which becomes the start of the undo
    // step; the lambda supplies the new one. The group lives until the function returns, so the
    // item write and the change handlers run inside it. Quiet changes, and controls whose
    // ControlFunction is not cfNormal, open none.
    std::unique_ptr<TQXUndoGroup> undo;
    if (op == sopUser && Globals->UndoStack && ControlFunction == cfNormal) {
        TQXUndoItem begin;
        begin.Window = this;
        begin.DataKind = 2;
        begin.Data = std::make_unique<TQXValueUndoData>(FValue);
        begin.Form = GetOwnerForm(this);
        begin.Description = "Změna zaškrtávacího políčka"_cz;
        undo = std::make_unique<TQXUndoGroup>(Globals->UndoStack, std::move(begin),
                                              [newValue] { return std::make_unique<TQXValueUndoData>(newValue); });
    }
    FValue = newValue;
    SetCurSel(newValue);
    TQXDataObject *object = DataObject();
    // An unbound group still works as a plain choice: the value and marks have moved and the
    // handler hears of it whatever the operation, but the result is false because nothing was
    // stored.
    if (!object || Reference.IsEmpty()) {
        if (OnChangeData)
            OnChangeData(this, newValue, false);
        return false;
    }
    WriteIntItem(*object, Reference.ToCharPtr(), IntType, newValue);
    if (op == sopUser) {
        if (OnChangeData)
            OnChangeData(this, newValue, false);
        CallHook(&TQXConfig::DataChangedHook, this);
    }
    return true;
}

// Reports what the marks show through GetCurSel, not FValue. While loading, only the group's own
// handler is told and the global hook is not.
void TQXGroupBox::ChangeData(bool fromLoad)
{
    if (OnChangeData)
        OnChangeData(this, GetCurSel(), fromLoad);
    if (!fromLoad)
        CallHook(&TQXConfig::DataChangedHook, this);
}

std::unique_ptr<TQXUndoData> TQXGroupBox::UndoSnapshot() const
{
    return std::make_unique<TQXValueUndoData>(FValue);
}

void TQXGroupBox::MakeUndo(TQXUndoItem &item, bool remove)
{
    TQXUndoStack *stack = Globals->UndoStack;
    auto *saved = dynamic_cast<TQXValueUndoData *>(item.Data.get());
    if (!stack || !saved)
        return;
    // The present value is recorded first, since SetData overwrites it and the step could not be
    // reversed afterwards. The value is then set with sopQuiet, which opens no undo group of its
    // own; OnValidate can still refuse it. The item goes last, because saved points into its data.
    StoreUndoState(*stack, item.Description, 2);
    int64_t value = saved->Value;
    SetData(&value, sopQuiet);
    if (remove)
        stack->RemoveItem(&item);
}

// ---- group box with a table --------------------------------------------------------------

TQXGroupBoxEx::TQXGroupBoxEx(QWidget *parent, const char *reference) : TQXGroupBox(parent, reference)
{
}

// The table is not owned, so its supplier gets a last call here to release it; the pointer is null
// when no table was installed.
TQXGroupBoxEx::~TQXGroupBoxEx()
{
    if (OnEraseData)
        OnEraseData(this, FTable);
}

void TQXGroupBoxEx::RemoveButtons()
{
    for (QObject *child : children())
        if (auto *button = dynamic_cast<TQXRadioButton *>(child)) {
            button->hide();
            button->deleteLater();
            button->setParent(nullptr);
        }
}

int32_t TQXGroupBoxEx::MakeButtons(const std::vector<std::pair<int32_t, const char *>> &entries, int32_t pitch)
{
    const TQXRadioLayout layout = RadioGroupLayout(width(), static_cast<int32_t>(entries.size()), pitch);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        auto *button = new TQXRadioButton(this, entries[i].first);
        button->setText(ToQString(entries[i].second ? entries[i].second : ""));
        const TQXLayoutRect &r = layout.Buttons[i];
        button->setGeometry(r.Left, r.Top, r.Width, r.Height);
        // A child made after its parent is already on screen stays hidden until it is shown.
        button->show();
    }
    if (AutoHeight)
        resize(width(), layout.GroupHeight);
    // Runs once the new buttons exist, since the marks can only be set on buttons that are there.
    ReloadValue();
    return static_cast<int32_t>(entries.size());
}

int32_t TQXGroupBoxEx::SetItems(const SelItem *table)
{
    if (OnEraseData)
        OnEraseData(this, FTable);
    RemoveButtons();
    FTable = table;
    if (!table)
        return 0;
    std::vector<std::pair<int32_t, const char *>> entries;
    // The table must end with SEL_TABLE_END, as nothing else stops the loop.
    for (const SelItem *item = table; item->id != SEL_TABLE_END; ++item)
        if (item->id != SEL_GROUP_BEGIN && item->id != SEL_GROUP_END)
            entries.emplace_back(item->id, item->text);
    return MakeButtons(entries, 22);
}

int32_t TQXGroupBoxEx::SetItems(const TUpravyItem *list)
{
    RemoveButtons();
    if (!list)
        return 0;
    std::vector<std::pair<int32_t, const char *>> entries;
    // The size before the insertion gives the number: three records become 1, 2, 3 with
    // AllowUncheck and 0, 1, 2 without. AllowUncheck therefore has to be set before this call;
    // changing it later does not renumber the buttons. The list must end with a record of another
    // kind.
    for (const TUpravyItem *item = list; item->Kind == kUpravyRadioKind; ++item)
        entries.emplace_back(static_cast<int32_t>(entries.size()) + (AllowUncheck ? 1 : 0), item->Text);
    return MakeButtons(entries, 20);
}

// ---- radio button bound on its own -------------------------------------------------------

TQXRadioButtonG::TQXRadioButtonG(QWidget *parent, const char *reference) : TQXControl<QRadioButton>(parent)
{
    Tag = QXTAG_RADIOBUTTONG;
    Reference = reference;
    setAutoExclusive(false);
    resize(120, 20);
}

// Unlike the two setters below it posts nothing to ControlMaster, so a grid does not hear of the
// change.
void TQXRadioButtonG::SetChecked(bool state)
{
    FChecked = state;
    setChecked(state);
    SetData(nullptr, sopUser);
}

void TQXRadioButtonG::SetChecked()
{
    FChecked = true;
    setChecked(true);
    if (SetData(nullptr, sopUser) && ControlMaster)
        PostQXMessage(ControlMaster, QXEvent::GridCommand, gcStoreCell, 0);
}

void TQXRadioButtonG::SetCheck(bool state)
{
    FChecked = state;
    // The mark has to be set before SetData, because a null value makes SetData read isChecked().
    setChecked(state);
    if (SetData(nullptr, sopUser) && ControlMaster)
        PostQXMessage(ControlMaster, QXEvent::GridCommand, gcStoreCell, 0);
}

// Mouse and keys bypass QRadioButton's own click handling, so clicked is emitted here by hand,
// after the value has been stored.
void TQXRadioButtonG::Click()
{
    SetCheck(AllowUncheck ? !isChecked() : true);
    Q_EMIT clicked(isChecked());
}

void TQXRadioButtonG::GetData()
{
    TQXDataObject *object = DataObject();
    if (!object || Reference.IsEmpty())
        return;
    // Loading only shows: the mark is on for the value a check stores.
    const char *path = Reference.ToCharPtr();
    // A byte item must match exactly: with Index 3 only the byte 3 shows as checked, while 1 or 2
    // shows as unchecked.
    FChecked = IntType == itBool ? object->GetBool(path) : object->GetByte(path) == CheckedByte();
    setChecked(FChecked);
}

bool TQXRadioButtonG::SetData(const void *value, eSetOperation)
{
    TQXDataObject *object = DataObject();
    if (!object || Reference.IsEmpty())
        return false;
    const char *path = Reference.ToCharPtr();
    bool on = false;
    if (IntType == itByte) {
        // A given value is cut to its low eight bits. Without one, the mark decides between
        // CheckedByte() and 0; for Index 3 that is 3 or 0.
        const uint8_t byte = value ? static_cast<uint8_t>(*static_cast<const int64_t *>(value))
                                   : (isChecked() ? CheckedByte() : 0);
        object->SetByte(path, byte);
        on = byte != 0;
    } else {
        on = value ? *static_cast<const int64_t *>(value) != 0 : isChecked();
        object->SetBool(path, on);
    }
    // As a grid's pattern or cell control the button reports nothing here; the message that
    // SetCheck posts to ControlMaster takes that place.
    if (ControlFunction != cfGridPattern && ControlFunction != cfGridControl) {
        if (OnChangeData)
            OnChangeData(this, on, false);
        CallHook(&TQXConfig::DataChangedHook, this);
    }
    return true;
}

void TQXRadioButtonG::CopyFromPattern(TQXWinControl *pattern, int32_t param, bool clearText)
{
    TQXWinControl::CopyFromPattern(pattern, param, clearText);
    // A pattern of another class passes on only what the base copies. The change handler is not
    // taken over here.
    if (auto *radio = dynamic_cast<TQXRadioButtonG *>(pattern)) {
        IntType = radio->IntType;
        Index = radio->Index;
        AllowUncheck = radio->AllowUncheck;
    }
}

void TQXRadioButtonG::SetActive()
{
    TQXWinControl::SetActive();
    ApplyCheckColors(this, Globals->CheckActiveColor, Globals->CheckActiveFontColor, true);
}

void TQXRadioButtonG::SetInactive()
{
    ShowCheckInactive(this);
    TQXWinControl::SetInactive();
}

bool TQXRadioButtonG::OnTextKey(char16_t ch)
{
    if (ch == u'\r' || ch == u' ' || ch == u'x' || ch == u'X') {
        Click();
        return true;
    }
    return TQXWinControl::OnTextKey(ch);
}

void TQXRadioButtonG::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QRadioButton::mousePressEvent(event);
        return;
    }
    // Focus moves first, so the control being left gets its focus-out before this button stores a
    // value.
    setFocus(Qt::MouseFocusReason);
    Click();
}

void TQXRadioButtonG::mouseReleaseEvent(QMouseEvent *event)
{
    // The left press has already done the whole click, so its release is kept from the base class.
    if (event->button() != Qt::LeftButton)
        QRadioButton::mouseReleaseEvent(event);
}

void TQXRadioButtonG::paintEvent(QPaintEvent *event)
{
    PaintCheckActive(*this, *this);
    QRadioButton::paintEvent(event);
}

void TQXRadioButtonG::focusInEvent(QFocusEvent *event)
{
    QRadioButton::focusInEvent(event);
    SetActive();
}

void TQXRadioButtonG::focusOutEvent(QFocusEvent *event)
{
    QRadioButton::focusOutEvent(event);
    SetInactive();
}
