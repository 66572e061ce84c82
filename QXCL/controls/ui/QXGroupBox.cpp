#include "QXGroupBox.h"

#include "RPForm.h"

#include "Cp1250.h"
#include "QXDataObject.h"
#include "QXDefs.h"
#include "QXQt.h"

#include <memory>

namespace
{

void ApplyCheckColors(QWidget *widget, TColor background, TColor text, bool fill)
{
    QPalette p = widget->palette();
    p.setColor(QPalette::Window, ToQColor(background));
    p.setColor(QPalette::WindowText, ToQColor(text));
    widget->setPalette(p);
    widget->setAutoFillBackground(fill);
}

} // namespace

// ---- radio button ------------------------------------------------------------------------

TQXRadioButton::TQXRadioButton(QWidget *parent, int32_t index) : TQXControl<QRadioButton>(parent), Index(index)
{
    Tag = QXTAG_RADIOBUTTON;
    setAutoExclusive(false);
    resize(120, 20);
    QObject::connect(this, &QAbstractButton::clicked, [this] { ReportClick(); });
}

void TQXRadioButton::ReportClick()
{
    if (auto *group = dynamic_cast<TQXGroupBox *>(parentWidget()))
        group->SelectChange(Index);
}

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
    QPalette p = palette();
    p.setColor(QPalette::WindowText, ToQColor(Globals->CheckFontColor));
    setPalette(p);
    setAutoFillBackground(false);
    TQXWinControl::SetInactive();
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
    setFocusPolicy(Qt::NoFocus);
    resize(180, 180);
}

void TQXGroupBox::SetHideBorder(bool hide)
{
    FHideBorder = hide;
    setFlat(hide);
    setStyleSheet(hide ? QStringLiteral("QGroupBox { border: none; }") : QString());
}

int32_t TQXGroupBox::GetCurSel() const
{
    for (QObject *child : children())
        if (auto *button = dynamic_cast<TQXRadioButton *>(child); button && button->isChecked())
            return button->Index;
    return 0;
}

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
        SetCurSel(NoDataDefault);
        return;
    }
    FValue = ReadIntItem(*object, Reference.ToCharPtr(), IntType);
    SetCurSel(FValue);
}

bool TQXGroupBox::SetData(const void *value, eSetOperation op)
{
    const int64_t newValue = value ? *static_cast<const int64_t *>(value) : FValue;
    if (OnValidate) {
        bool canChange = true;
        OnValidate(this, newValue, canChange);
        if (!canChange)
            return false;
    }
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

TQXGroupBoxEx::~TQXGroupBoxEx()
{
    if (OnEraseData)
        OnEraseData(this, FTable);
}

int32_t TQXGroupBoxEx::SetItems(const SelItem *table)
{
    if (OnEraseData)
        OnEraseData(this, FTable);
    for (QObject *child : children())
        if (auto *button = dynamic_cast<TQXRadioButton *>(child)) {
            button->hide();
            button->deleteLater();
            button->setParent(nullptr);
        }
    FTable = table;
    if (!table)
        return 0;
    std::vector<const SelItem *> entries;
    for (const SelItem *item = table; item->id != SEL_TABLE_END; ++item)
        if (item->id != SEL_GROUP_BEGIN && item->id != SEL_GROUP_END)
            entries.push_back(item);
    const TQXRadioLayout layout = RadioGroupLayout(width(), static_cast<int32_t>(entries.size()), 22);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        auto *button = new TQXRadioButton(this, entries[i]->id);
        button->setText(ToQString(entries[i]->text));
        const TQXLayoutRect &r = layout.Buttons[i];
        button->setGeometry(r.Left, r.Top, r.Width, r.Height);
        button->show();
    }
    if (AutoHeight)
        resize(width(), layout.GroupHeight);
    ReloadValue();
    return static_cast<int32_t>(entries.size());
}
