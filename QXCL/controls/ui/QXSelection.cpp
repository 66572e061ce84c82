#include "QXSelection.h"

#include "QXEvents.h"
#include "RPForm.h"

#include "Cp1250.h"
#include "QXDataObject.h"
#include "QXDefs.h"
#include "QXQt.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <algorithm>

int32_t TQXSelection::ScreenLines = -1;

namespace
{

const char *SelectionUndoDescription()
{
    return "Změna hodnoty políčka pro výběr z alternativ"_cz;
}

// A level whose entries break into columns: QMenu only wraps where the screen ends, so the
// entries are buttons in columns of one widget, each column starting at an entry marked new.
void AddColumns(QMenu *menu, const std::vector<TQXSelMenuItem> &items, TQXSelection *control)
{
    auto *grid = new QWidget(menu);
    grid->setObjectName(QStringLiteral("SelectionColumns"));
    auto *columns = new QHBoxLayout(grid);
    columns->setContentsMargins(2, 2, 2, 2);
    columns->setSpacing(4);
    QVBoxLayout *column = nullptr;
    for (const TQXSelMenuItem &item : items) {
        if (item.IsSubmenu)
            continue;
        if (!column || item.NewColumn) {
            if (column)
                column->addStretch(1);
            column = new QVBoxLayout;
            column->setSpacing(0);
            columns->addLayout(column);
        }
        auto *entry = new QToolButton(grid);
        entry->setText(ToQString(item.Caption));
        entry->setAutoRaise(true);
        entry->setToolButtonStyle(Qt::ToolButtonTextOnly);
        entry->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        entry->setStyleSheet(QStringLiteral("QToolButton { text-align: left; padding: 1px 6px; }"));
        const int64_t value = item.Id;
        QObject::connect(entry, &QToolButton::clicked, control, [menu, control, value] {
            menu->close();
            control->Choose(value);
        });
        column->addWidget(entry);
    }
    if (column)
        column->addStretch(1);
    auto *action = new QWidgetAction(menu);
    action->setDefaultWidget(grid);
    menu->addAction(action);
}

void AddItems(QMenu *menu, const std::vector<TQXSelMenuItem> &items, TQXSelection *control)
{
    const bool columns = std::any_of(items.begin(), items.end(), [](const TQXSelMenuItem &i) { return i.NewColumn; });
    if (columns)
        AddColumns(menu, items, control);
    for (const TQXSelMenuItem &item : items) {
        if (item.IsSubmenu && item.Children.empty()) {
            // an empty submenu would take the keys with nothing to move through: the group is
            // shown, greyed, as a line of its own
            menu->addAction(ToQString(item.Caption))->setEnabled(false);
            continue;
        }
        if (item.IsSubmenu) {
            AddItems(menu->addMenu(ToQString(item.Caption)), item.Children, control);
            continue;
        }
        if (columns)
            continue;
        QAction *action = menu->addAction(ToQString(item.Caption));
        const int64_t value = item.Id;
        QObject::connect(action, &QAction::triggered, control, [control, value] { control->Choose(value); });
    }
}

} // namespace

TQXSelection::TQXSelection(QWidget *parent, const char *reference) : TQXControl<QLineEdit>(parent)
{
    Tag = QXTAG_SELECTION;
    Reference = reference;
    setReadOnly(true);
    setCursor(Qt::ArrowCursor);
    QFont f = font();
    f.setPointSize(10);
    setFont(f);
    resize(120, 20);
    setText(ToQString(SelectionUnknownText()));
    setTextMargins(0, 0, 21, 0); // room for the arrow
    if (ScreenLines < 0) {
        const QScreen *screen = QGuiApplication::primaryScreen();
        const int height = screen ? screen->geometry().height() : 768;
        ScreenLines = height / (fontMetrics().height() + 1) - 2;
    }
}

TQXSelection::~TQXSelection() = default;

// An owner asked on every opening may build its table anew each time it is asked and free the
// one before (a sheet's column asks it for every painted cell): such a table is asked for at
// every use and never kept across one.
const SelItem *TQXSelection::Table()
{
    if ((!FTable || AlwaysSetParams) && OnSetParams)
        OnSetParams(this);
    return FTable;
}

const BookCodeItem *TQXSelection::SpecTable()
{
    if ((!FSpecTable || AlwaysSetParams) && OnSetParams)
        OnSetParams(this);
    return FSpecTable;
}

bool TQXSelection::CreateText(int64_t value, TQXString &text)
{
    if (BookCodeMode())
        return BookCodeText(SpecTable(), value, text);
    return SelectionText(Table(), value, EnableFullText, text);
}

TQXString TQXSelection::GetText()
{
    TQXString text;
    CreateText(FValue, text);
    return text;
}

int32_t TQXSelection::GetFirstId()
{
    if (BookCodeMode())
        return 0;
    return SelectionFirstId(Table());
}

void TQXSelection::SetFirst(bool onlyWhenUnknown)
{
    if (onlyWhenUnknown)
        ReloadValue();
    if (BookCodeMode()) {
        // A code the table knows stays when only an unknown one is to be replaced.
        if (BookCodeCount(SpecTable()) == 0 || (onlyWhenUnknown && FValue >= 0))
            return;
        const int64_t first = 0;
        SetData(&first, sopUser);
        return;
    }
    const SelItem *table = Table();
    if (!table)
        return;
    if (onlyWhenUnknown && FindSelItem(static_cast<int32_t>(FValue), table))
        return;
    const int64_t first = SelectionFirstId(table);
    if (first != -1)
        SetData(&first, sopUser);
}

void TQXSelection::ShowText(const TQXString &text)
{
    setText(ToQString(text));
    // a field narrower than its text shows the text's start ("Neuved", not "edeno")
    setCursorPosition(0);
    if (AutoWidth) {
        const int fitted = fontMetrics().horizontalAdvance(this->text()) + height() + 10;
        if (fitted != width()) {
            resize(fitted, height());
            if (OnResize)
                OnResize(this);
        }
    }
    update();
}

void TQXSelection::Launch()
{
    FMenu = std::make_unique<QMenu>();
    if (BookCodeMode()) {
        AddItems(FMenu.get(), BuildBookCodeMenu(SpecTable(), ScreenLines, MenuBreakCount), this);
    } else {
        AddItems(FMenu.get(), BuildSelectionMenu(Table(), ScreenLines, MenuBreakCount), this);
    }
    FMenuShowing = true;
    // cleared however the menu ends, or the autosave notice would stay off for good
    struct TMenuOpen {
        TMenuOpen() { Globals->PopupMenuActive = true; }
        ~TMenuOpen() { Globals->PopupMenuActive = false; }
    } menuOpen;
    FMenu->exec(mapToGlobal(QPoint(0, height())));
    FMenuShowing = false;
    update();
}

void TQXSelection::Choose(int64_t value)
{
    if (!AlwaysChange && value == FValue)
        return;
    if (OnCanChange) {
        bool canChange = true;
        OnCanChange(this, value, canChange);
        if (!canChange)
            return;
    }
    if (OnChange)
        OnChange(this, static_cast<uint32_t>(value));
    if (SetData(&value, sopUser) && ControlMaster)
        PostQXMessage(ControlMaster, QXEvent::GridCommand, gcStoreCell, 0);
}

void TQXSelection::GetData()
{
    TQXDataObject *object = DataObject();
    if (!object || Reference.IsEmpty()) {
        update();
        return;
    }
    const char *path = Reference.ToCharPtr();
    TQXString text;
    if (BookCodeMode()) {
        FValue = BookCodePosition(SpecTable(), object->GetBookCode(path).ToCharPtr());
        CreateText(FValue, text);
        ShowText(text); // a code no entry has stays in the item
        return;
    }
    // A value the table lacks shows as "Neuvedeno" and stays in the item: showing a page never
    // writes the document (the table may be one of several, or the value set by the methods).
    FValue = ReadIntItem(*object, path, IntType);
    if (!OnNothingChosen || !OnNothingChosen(this))
        SelectionText(Table(), FValue, EnableFullText, text);
    ShowText(text);
}

bool TQXSelection::SetData(const void *value, eSetOperation op)
{
    const int64_t before = FValue;
    int64_t newValue = value ? *static_cast<const int64_t *>(value) : FValue;
    std::unique_ptr<TQXUndoGroup> undo;
    if (op == sopUser && Globals->UndoStack && ControlFunction == cfNormal) {
        TQXUndoItem begin;
        begin.Window = this;
        begin.Data = std::make_unique<TQXValueUndoData>(before);
        begin.Form = GetOwnerForm(this);
        begin.Description = SelectionUndoDescription();
        undo = std::make_unique<TQXUndoGroup>(Globals->UndoStack, std::move(begin), [this] {
            return std::make_unique<TQXValueUndoData>(FValue);
        });
    }
    TQXString text;
    const bool known = CreateText(newValue, text);
    if (!known && ResetData4Unknown && !BookCodeMode())
        newValue = IntTypeRange(IntType).NoValue;
    FValue = newValue;
    ShowText(text);
    TQXDataObject *object = DataObject();
    if (!object || Reference.IsEmpty())
        return false;
    bool changed = false;
    if (BookCodeMode()) {
        if (!known)
            return true; // no entry there: nothing is stored
        const TQXString code(SpecTable()[newValue].Code);
        changed = object->GetBookCode(Reference.ToCharPtr()) != code;
        object->SetBookCode(Reference.ToCharPtr(), code);
    } else {
        changed = ReadIntItem(*object, Reference.ToCharPtr(), IntType) != newValue;
        WriteIntItem(*object, Reference.ToCharPtr(), IntType, newValue);
    }
    if (op != sopQuiet) {
        if (OnChangeData)
            OnChangeData(this, newValue, false);
        CallHook(&TQXConfig::DataChangedHook, this);
    }
    // a cell of a sheet: the sheet's owner derives the line's other cells from it
    if (changed)
        if (TQXSheetHost *sheet = SheetHost())
            sheet->EditorDataChanged(this);
    return true;
}

void TQXSelection::ChangeData(bool fromLoad)
{
    TQXDataObject *object = DataObject();
    if (!OnChangeData || !object || Reference.IsEmpty())
        return;
    OnChangeData(this, BookCodeMode() ? FValue : ReadIntItem(*object, Reference.ToCharPtr(), IntType), fromLoad);
    if (!fromLoad)
        CallHook(&TQXConfig::DataChangedHook, this);
}

std::unique_ptr<TQXUndoData> TQXSelection::UndoSnapshot() const
{
    return std::make_unique<TQXValueUndoData>(FValue);
}

void TQXSelection::MakeUndo(TQXUndoItem &item, bool remove)
{
    TQXUndoStack *stack = Globals->UndoStack;
    auto *saved = dynamic_cast<TQXValueUndoData *>(item.Data.get());
    if (!stack || !saved)
        return;
    StoreUndoState(*stack, SelectionUndoDescription());
    int64_t value = saved->Value;
    SetData(&value, sopQuiet);
    setFocus();
    if (remove)
        stack->RemoveItem(&item);
}

namespace {

// The focus colours go to the enabled look only: a selector disabled later (a search range
// that leaves it out) keeps the style's greyed text.
void SetEnabledColor(QPalette &p, QPalette::ColorRole role, TColor colour)
{
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        p.setColor(group, role, ToQColor(colour));
}

} // namespace

void TQXSelection::SetActive()
{
    TQXWinControl::SetActive();
    QPalette p = palette();
    SetEnabledColor(p, QPalette::Base, Globals->ActiveColor);
    SetEnabledColor(p, QPalette::Text, Globals->ActiveFontColor);
    setPalette(p);
}

void TQXSelection::SetInactive()
{
    TQXWinControl::SetInactive();
    QPalette p = palette();
    SetEnabledColor(p, QPalette::Text, Globals->InactiveFontColor);
    setPalette(p);
}

bool TQXSelection::OnTextKey(char16_t ch)
{
    if (ch == u'\r') {
        Launch();
        return true;
    }
    TQXWinControl::OnTextKey(ch);
    return true; // the text changes only through the menu
}

bool TQXSelection::OnVK_DELETE()
{
    return false;
}

bool TQXSelection::OnEscape()
{
    if (TQXForm *form = GetOwnerForm(this)) {
        form->TryClose();
        return false;
    }
    return TQXWinControl::OnEscape();
}

void TQXSelection::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QLineEdit::mousePressEvent(event);
        return;
    }
    if (ControlMaster && ControlFunction == cfGridPattern) {
        PostQXMessage(ControlMaster, QXEvent::GridInc, 0, 0);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    if (!hasFocus())
        return;
    if (OnExecute)
        OnExecute(this, false);
    Launch();
}

void TQXSelection::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    if (!FMenuShowing && MStatus() == stInactive)
        SetActive();
}

void TQXSelection::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    if (FMenuShowing)
        return;
    SetInactive();
}

void TQXSelection::paintEvent(QPaintEvent *event)
{
    QLineEdit::paintEvent(event);
    // the drop-down arrow at the right end
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    const int side = height() - 4;
    option.rect = QRect(width() - side - 3, 2, side, side);
    style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &option, &painter, this);
}
