/*
 * Draws a table whose columns copy the look of pattern controls found by name under the grid's
 * owner, and keeps one live editor over the current cell. ResolvePatterns turns the column names
 * into patterns, image lists or fixed texts and must run before cells are filled. GetData then
 * sizes the table from the model and writes a text into the cells, and the painter draws from
 * those texts. SelectCell builds the editor for a cell, and StoreCell sends its value to the data
 * and refreshes the text. Editors reach the grid through events that end in RunCommand or
 * InsertLine. FCol, FRow and FEditor describe the current cell and change together.
 */
#include "QXGrid.h"

#include "QXButton.h"
#include "QXContainers.h"
#include "QXControlsDrawing.h"
#include "QXCheckBox.h"
#include "QXComboBox.h"
#include "QXDataObject.h"
#include "QXDoubleEdit.h"
#include "QXEvents.h"
#include "QXExpEdit.h"
#include "QXGroupBox.h"
#include "QXImageList.h"
#include "QXIntEdit.h"
#include "QXList.h"
#include "QXQt.h"
#include "QXSelection.h"
#include "QXStringEdit.h"
#include "RPForm.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>
#include <qdrawutil.h>

#include <climits>

namespace
{

// A button column's icon: of a data button, the picture at the cell's number (0 when the text is
// none); of any other, its own picture or icon.
QIcon ButtonCellIcon(const TQXButton &button, const QString &text)
{
    if (!button.Images)
        return button.icon();
    // Without a Reference the button shows no data, so its own ImageIndex picks the picture;
    // 0xFFFF stands for no picture.
    if (button.Reference.IsEmpty())
        return button.ImageIndex() != 0xFFFF ? button.Images(button.ImageIndex()) : QIcon();
    bool number = false;
    // toInt clears number for a text that is no integer, so "3" gives picture 3 while "" or "abc"
    // gives picture 0.
    const int index = text.toInt(&number);
    return button.Images(number ? static_cast<uint16_t>(index) : 0);
}

// Paints each cell like the control of its column's pattern.
class TGridPainter : public QStyledItemDelegate
{
  public:
    // The grid is passed as QObject parent because setItemDelegate takes no ownership; the
    // delegate is destroyed with the grid.
    explicit TGridPainter(TQXGrid *grid) : QStyledItemDelegate(grid), FGrid(grid) {}

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const int col = index.column(), row = index.row();
        // The background is filled before the editor test, since an editor may be smaller than its
        // cell and the strip around it would keep old pixels.
        p->fillRect(option.rect, ToQColor(GetSysColor(eSysColor::ButtonFace)));
        if (FGrid->Editor() && col == FGrid->CurrentCol() && row == FGrid->CurrentRow())
            return;
        const eEnableCell state = FGrid->Model().AllowedCell(col, row);
        if (state == ecHidden)
            return;
        // An image column is drawn from the list's index, not from the cell's text; 255 means no
        // picture and leaves the plain background.
        if (TQXImageList *images = FGrid->ImageList(col)) {
            const int32_t image = FGrid->CellImage(col, row);
            if (image != 255)
                images->Draw(*p, option.rect.left() + 1, option.rect.top() + 1, image);
            return;
        }
        const QString text = index.data().toString();
        TQXWinControl *pattern = FGrid->Pattern(col);
        const QRect r = option.rect.adjusted(0, 0, -1, -1);
        p->setPen(Qt::black);
        if (!pattern) {
            p->drawText(r.adjusted(1, 1, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
            return;
        }
        const QColor editFill = ToQColor(state == ecEnabled ? Globals->InactiveColor : Globals->DisabledColor);
        switch (pattern->Tag) {
        case QXTAG_CHECKBOX:
        case QXTAG_RADIOBUTTONG: {
            const bool check = pattern->Tag == QXTAG_CHECKBOX;
            const int glyph = check ? 15 : 14;
            // The fill is no wider than the pattern control, so a wide column shows bare
            // background to its right. The extra 1 in the height gives back the pixel that r took
            // off at the bottom.
            const QRect box(r.left() + (check ? 1 : 0), r.top(), std::min(pattern->Widget()->width(), r.width()),
                            r.height() + 1);
            p->fillRect(box, ToQColor(state == ecEnabled ? Globals->GridCheckColor : Globals->GridCheckDisabledColor));
            QStyleOptionButton mark;
            mark.initFrom(FGrid);
            mark.state = (text == QStringLiteral("1") ? QStyle::State_On : QStyle::State_Off) |
                         (state == ecEnabled ? QStyle::State_Enabled : QStyle::State_None);
            // The 13-pixel mark is centred by height: in a box 21 pixels high it starts (21 - 13)
            // / 2 = 4 pixels below the top.
            mark.rect = QRect(box.left() + 1, box.top() + (box.height() - 13) / 2, 13, 13);
            FGrid->style()->drawPrimitive(check ? QStyle::PE_IndicatorCheckBox : QStyle::PE_IndicatorRadioButton, &mark,
                                          p, FGrid);
            // An enabled cell keeps the black pen set above; only the caption of a disabled one
            // changes colour.
            if (state != ecEnabled)
                p->setPen(FGrid->palette().color(QPalette::Disabled, QPalette::WindowText));
            p->drawText(box.adjusted(glyph + 4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                        pattern->Widget()->property("text").toString());
            return;
        }
        case QXTAG_BUTTON: {
            const auto *button = dynamic_cast<TQXButton *>(pattern);
            const QIcon icon = button ? ButtonCellIcon(*button, text) : QIcon();
            DrawButtonCell(*p, 0, pattern->Widget()->property("text").toString(), &icon, state == ecEnabled,
                           ToQColor(state == ecEnabled ? Globals->ButtonColor : Globals->GridButtonDisabledColor), r,
                           *FGrid);
            return;
        }
        case QXTAG_EXPEDIT: {
            // The formula in an edit box of the pattern's edit width, the result beside it.
            const int editWidth = static_cast<TQXExpEdit *>(pattern)->EditWidth();
            // The cell's single text carries both formula and result, as ControlText joined them,
            // so it has to be split before drawing.
            TQXString formula, label;
            SplitGridExpressionCell(FromQString(text), formula, label);
            DrawEditBox(p, QRect(r.left(), r.top(), editWidth, r.height()), editFill, ToQString(formula), Qt::AlignLeft, 3);
            // The result starts 3 pixels right of the edit box. When the column is hardly wider
            // than the edit, the max keeps the width from going negative: 99 - 98 - 3 gives 0, not
            // -2.
            p->drawText(QRect(r.left() + editWidth + 3, r.top() + 3, std::max(0, r.width() - editWidth - 3), r.height() - 3),
                        Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, ToQString(GridExpressionLabel(FromQString(text))));
            return;
        }
        default: {
            Qt::Alignment align = Qt::AlignLeft;
            if (pattern->Alignment() == almRight)
                align = Qt::AlignRight;
            else if (pattern->Alignment() == almCenter)
                align = Qt::AlignHCenter;
            int right = 3;
            const bool dropDown = pattern->Tag == QXTAG_SELECTION || pattern->Tag == QXTAG_COMBOBOX;
            // The arrow button starts 16 pixels left of the right edge, so the text has to end 19
            // pixels before it to stay clear of the button.
            if (dropDown)
                right = 19;
            DrawEditBox(p, r, editFill, text, align, right);
            if (dropDown) {
                const QRect arrow(r.right() - 16, r.top() + 2, 15, r.height() - 4);
                qDrawWinButton(p, arrow, FGrid->palette(), false, nullptr);
                QStyleOption o;
                o.initFrom(FGrid);
                o.rect = arrow.adjusted(3, 3, -3, -3);
                FGrid->style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &o, p, FGrid);
            }
            return;
        }
        }
    }

  private:
    // A sunken edit box filled with the colour and one line of text in it.
    void DrawEditBox(QPainter *p, const QRect &r, const QColor &fill, const QString &text, Qt::Alignment align,
                     int right) const
    {
        // The panel's frame is two pixels thick, which is why the fill starts two pixels inside
        // it; a larger fill would paint over the sunken edge.
        qDrawWinPanel(p, r, FGrid->palette(), true, nullptr);
        p->fillRect(r.adjusted(2, 2, -2, -2), fill);
        p->drawText(r.adjusted(3, 0, -right, 0), align | Qt::AlignVCenter | Qt::TextSingleLine, text);
    }

    TQXGrid *FGrid;
};

} // namespace

// Sets up the table and links the model to the grid's public handlers. The lambdas look at the
// handlers when they are called, so a program may assign them after construction.
TQXGrid::TQXGrid(QWidget *parent, const char *reference) : TQXControl<QTableWidget>(parent)
{
    Reference = reference;
    FModel.Reference = reference;
    Tag = QXTAG_GRID;
    NavFlags = QXNAV_CONTROL;
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // Qt's own editing and selection are off because SelectCell places the editor and the painter
    // shows the state; with both active a cell could get two editors.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setShowGrid(true);
    setItemDelegate(new TGridPainter(this));
    FModel.DataObjectSource = [this] { return DataObject(); };
    FModel.OnEnableCell = [this](int32_t col, int32_t row) {
        // Without a handler a cell counts as enabled; the handler gets the state by reference and
        // may change it.
        eEnableCell state = ecEnabled;
        if (OnEnableCell)
            OnEnableCell(this, col, row, state);
        return state;
    };
    FModel.OnInsertLine = [this](TQXDataObject *source, TQXDataObject *&line) {
        if (OnInsertLine)
            OnInsertLine(this, source, line);
    };
    // The handler can change can; without one, the value the model passed in stands.
    FModel.OnCanDelete = [this](TQXDataObject *line, int32_t row, bool &can) {
        if (OnCanDelete)
            OnCanDelete(this, line, row, can);
    };
    FModel.OnDeleteLine = [this](TQXDataObject *line, int32_t row) {
        if (OnDeleteLine)
            OnDeleteLine(this, line, row);
    };
}

// The editor is a child of the viewport and would otherwise be destroyed by the QWidget base,
// after the grid's members are gone, while it still holds the grid as its ControlMaster.
TQXGrid::~TQXGrid()
{
    delete FEditor.data();
}

// A cast across from QWidget to the control interface. It gives null when there is no editor, and
// the callers test for that.
TQXWinControl *TQXGrid::Editor() const
{
    return dynamic_cast<TQXWinControl *>(FEditor.data());
}

// Null means the column is an image or fixed text, is out of range, or its pattern widget is gone.
// The widget pointer is tested first because Control is a plain pointer that could outlive it.
TQXWinControl *TQXGrid::Pattern(int32_t col) const
{
    if (col < 0 || col >= static_cast<int32_t>(FPatterns.size()))
        return nullptr;
    // Asked for every cell of a refill and a paint: the cast is made once, when resolved.
    const TPattern &pattern = FPatterns[static_cast<std::size_t>(col)];
    return pattern.Widget ? pattern.Control : nullptr;
}

TQXImageList *TQXGrid::ImageList(int32_t col) const
{
    if (col < 0 || col >= static_cast<int32_t>(FImageLists.size()))
        return nullptr;
    return FImageLists[static_cast<std::size_t>(col)].data();
}

int32_t TQXGrid::CellImage(int32_t col, int32_t row) const
{
    // The text is not used here; 255 is also the answer for a column without an image list.
    TQXImageList *images = ImageList(col);
    if (!images)
        return 255;
    // The list is pointed at the cell for a moment; only the low byte counts, so -1 is 255.
    const TQXString kept = images->Reference;
    images->SetReference(FModel.ComposeCellReference(TQXString(), col, row));
    images->GetData();
    images->SetReference(kept);
    return images->Index() & 0xFF;
}

// Sorts the entries of ColControls into columns. The result is kept while FResolved is set, so the
// named controls must already exist under the owner at the first call; a name not found then
// becomes a fixed text column.
void TQXGrid::ResolvePatterns()
{
    if (FResolved)
        return;
    FResolved = true;
    QWidget *owner = Owner();
    // Columns, FPatterns and FImageLists run parallel, with one entry per name at the same index,
    // and FCellReaders follows FPatterns. They are cleared and filled together so that one column
    // number fits them all.
    FModel.Columns.clear();
    FPatterns.clear();
    FCellReaders.clear();
    FImageLists.clear();
    for (const QString &entry : ColControls) {
        QWidget *found = owner ? owner->findChild<QWidget *>(entry) : nullptr;
        auto *pattern = dynamic_cast<TQXWinControl *>(found);
        // The image list is looked up only when no control of that name was found, so a control
        // wins over an image list.
        TQXImageList *images = !pattern && owner ? owner->findChild<TQXImageList *>(entry) : nullptr;
        FPatterns.push_back({pattern ? found : nullptr, pattern});
        FImageLists.emplace_back(images);
        if (pattern)
            FModel.Columns.push_back({gckPattern, pattern->Reference, pattern->Tag});
        else if (images)
            FModel.Columns.push_back({gckImage, images->Reference, images->Tag});
        else
            FModel.Columns.push_back({gckFixed, FromQString(entry), 0});
    }
    setColumnCount(static_cast<int>(ColControls.size()));
    // Only pattern columns take their width from a control; image and fixed text columns keep the
    // width they have.
    for (int c = 0; c < columnCount(); ++c)
        if (TQXWinControl *pattern = Pattern(c))
            setColumnWidth(c, pattern->Widget()->width());
}

// The model needs the reference before anything asks it for rows. UpdateHeight is called again
// here because GetData can return early without reaching its own call.
void TQXGrid::Loaded()
{
    RecordDesignGeometry();
    FModel.Reference = Reference;
    ResolvePatterns();
    GetData();
    UpdateHeight();
}

// Fits the grid to its rows: 5 rows of 20 pixels give 104, the 4 being added for the frame. This
// is right only while the rows have DefaultRowHeight, so code that adds rows sets that height as
// well.
void TQXGrid::UpdateHeight()
{
    if (AutoHeight || FModel.ReferenceType == rtSeqEditor)
        resize(width(), rowCount() * DefaultRowHeight + 4);
}

// Builds a new control of the pattern's kind, used both for the live editor and for the hidden
// cell readers. Tag decides the class, and the static_casts rely on the pattern's Tag matching its
// real type. A tag not listed gives null, which callers must handle.
TQXWinControl *TQXGrid::MakeControl(TQXWinControl *pattern, QWidget *parent) const
{
    TQXWinControl *control = nullptr;
    switch (pattern->Tag) {
    case QXTAG_STRINGEDIT:
        control = new TQXStringEdit(parent);
        break;
    case QXTAG_INTEDIT:
        control = new TQXIntEdit(parent);
        static_cast<TQXIntEdit *>(control)->IntType = static_cast<TQXIntEdit *>(pattern)->IntType;
        break;
    case QXTAG_DOUBLEEDIT:
        control = new TQXDoubleEdit(parent);
        static_cast<TQXDoubleEdit *>(control)->DecimalPlaces = static_cast<TQXDoubleEdit *>(pattern)->DecimalPlaces;
        break;
    case QXTAG_CHECKBOX:
        control = new TQXCheckBox(parent);
        break;
    case QXTAG_SELECTION: {
        auto *selection = new TQXSelection(parent);
        auto *source = static_cast<TQXSelection *>(pattern);
        selection->IntType = source->IntType;
        selection->SetParams(source->Params());
        selection->OnSetParams = source->OnSetParams;
        control = selection;
        break;
    }
    case QXTAG_BUTTON:
        control = new TQXButton(parent, pattern->Widget()->property("text").toString());
        break;
    case QXTAG_EXPEDIT:
        control = new TQXExpEdit(parent);
        break;
    case QXTAG_RADIOBUTTONG:
        control = new TQXRadioButtonG(parent);
        static_cast<TQXRadioButtonG *>(control)->setText(pattern->Widget()->property("text").toString());
        break;
    case QXTAG_COMBOBOX:
        control = new TQXComboBox(parent);
        break;
    default:
        return nullptr;
    }
    // Comes last so that the settings particular to a kind are already in place when the common
    // ones are copied.
    control->CopyFromPattern(pattern, 0, false);
    return control;
}

// Gives the text a control would have as a cell, in the form the painter and LoadEditorFromCell
// read back: "1" or "0" for toggles, formula and result joined for expressions. A control of
// another kind, such as a plain button, gives an empty text.
QString TQXGrid::ControlText(TQXWinControl *control) const
{
    // The limit of 199 characters matches the cut in FillCellFrom, so a long text compares equal
    // in StoreCell however it was read.
    if (auto *line = qobject_cast<QLineEdit *>(control->Widget()))
        return line->text().left(199);
    if (auto *box = qobject_cast<QAbstractButton *>(control->Widget()); box && IsGridToggleKind(control->Tag))
        return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (auto *expression = dynamic_cast<TQXExpEdit *>(control))
        return ToQString(GridExpressionCell(FromQString(expression->Edit()->text()),
                                            FromQString(expression->ResultLabel()->text())));
    if (auto *combo = dynamic_cast<TQXComboBox *>(control))
        return combo->currentText().left(199);
    return QString();
}

void TQXGrid::BindToCell(TQXWinControl *control, int32_t col, int32_t row) const
{
    // Points the control at the data item behind this row and column; a later ReloadValue or
    // SetData works on that item.
    control->Reference = FModel.ComposeCellReference(TQXString(), col, row);
    if (auto *combo = dynamic_cast<TQXComboBox *>(control)) {
        auto *pattern = dynamic_cast<TQXComboBox *>(Pattern(col));
        // A combo box may name a second item in ReferenceInt. It is composed from the pattern's
        // reference, not the control's own, because that one may already be bound to another row.
        if (pattern && !pattern->ReferenceInt.IsEmpty())
            combo->ReferenceInt = FModel.ComposeCellReference(pattern->ReferenceInt, col, row);
    }
    // The inner edit has a Reference of its own and has to follow, or it would stay bound to the
    // former cell.
    if (auto *expression = dynamic_cast<TQXExpEdit *>(control))
        expression->Edit()->Reference = control->Reference;
}

// Puts the cell's text into the editor. SelectCell calls it after ReloadValue, so for the kinds
// handled here the text in the table wins; other kinds keep what they loaded.
void TQXGrid::LoadEditorFromCell()
{
    TQXWinControl *editor = Editor();
    if (!editor)
        return;
    const QString text = item(FRow, FCol) ? item(FRow, FCol)->text() : QString();
    if (auto *expression = dynamic_cast<TQXExpEdit *>(editor)) {
        TQXString formula, label;
        SplitGridExpressionCell(FromQString(text), formula, label);
        expression->Edit()->setText(ToQString(formula));
        expression->ResultLabel()->setText(ToQString(label));
    } else if (auto *radio = dynamic_cast<TQXRadioButtonG *>(editor)) {
        radio->setChecked(text == QStringLiteral("1"));
    } else if (auto *combo = dynamic_cast<TQXComboBox *>(editor)) {
        // The text is set before the handler fills the entries. For a list without an edit field
        // findText then selects the entry, or gives -1 if it is absent, which StoreCell takes as
        // nothing to store.
        combo->setEditText(text);
        if (OnComboDropDown)
            OnComboDropDown(this, FCol, FRow, editor);
        // Entries filled by the handler: a pure drop-down list selects the cell's entry.
        if (!combo->isEditable())
            combo->setCurrentIndex(combo->findText(text));
    } else if (editor->Tag == QXTAG_SELECTION && OnComboDropDown) {
        OnComboDropDown(this, FCol, FRow, editor);
    }
}

// Fills a single cell with no list element given, so its value is reached by the full path from
// the data object.
void TQXGrid::FillCell(int32_t col, int32_t row)
{
    FillCellFrom({DataObject(), nullptr, FModel.IsNewLineRow(row)}, col, row);
}

// Works out one cell's text by column kind. Image and button columns return without touching the
// text; a new line shows "0" for toggles and blank for other patterns.
void TQXGrid::FillCellFrom(const TRowSource &source, int32_t col, int32_t row)
{
    if (col < 0 || col >= columnCount() || row < 0 || row >= rowCount())
        return;
    TQXWinControl *pattern = Pattern(col);
    QString text;
    if (ImageList(col))
        return; // drawn from the item at paint time
    if (!pattern) {
        TQXString fixed;
        // A fixed column whose entry yields no text leaves the cell as it was.
        if (!GridFixedText(FModel.Columns[static_cast<std::size_t>(col)].Reference, fixed))
            return;
        text = ToQString(fixed);
    } else if (pattern->Tag == QXTAG_BUTTON) {
        return;
    } else if (source.NewLine) {
        text = IsGridToggleKind(pattern->Tag) ? QStringLiteral("0") : QString();
    } else {
        TQXWinControl *temp = CellReader(col, pattern);
        // A cell without an item path shows nothing (an expression not even its ";").
        if (temp && source.Object && *FModel.ColumnPath(col)) {
            // With an element the column's path is read relative to it; without one the full path
            // from the root object is used. If neither gives a text, the reader is bound to the
            // cell and loaded like a real control.
            bool read = false;
            if (source.Element)
                read = temp->CellText(*source.Element, FModel.ColumnPath(col), text);
            else if (FModel.CellPath(col, row, FCellPath))
                read = temp->CellText(*source.Object, FCellPath.c_str(), text);
            if (read) {
                if (qobject_cast<QLineEdit *>(temp->Widget()))
                    text.truncate(199);
            } else {
                BindToCell(temp, col, row);
                temp->ReloadValue();
                text = ControlText(temp);
            }
        }
    }
    SetCell(col, row, text);
}

// Keeps one hidden control per column to turn data into text, so that filling many rows does not
// build a control for each cell.
TQXWinControl *TQXGrid::CellReader(int32_t col, TQXWinControl *pattern)
{
    if (FCellReaders.size() < FPatterns.size())
        FCellReaders.resize(FPatterns.size());
    if (col < 0 || col >= static_cast<int32_t>(FCellReaders.size()))
        return nullptr;
    TCellReader &reader = FCellReaders[static_cast<std::size_t>(col)];
    // The reader is rebuilt when the column's pattern is a different widget, because it holds
    // settings copied from the old one.
    if (!reader.Control || reader.Pattern.data() != pattern->Widget()) {
        reader.Control.reset(MakeControl(pattern, this));
        reader.Pattern = pattern->Widget();
        if (!reader.Control)
            return nullptr;
        reader.Control->Widget()->hide();
        // A reading combo box has no entries; with an edit field it shows any text.
        if (auto *combo = dynamic_cast<TQXComboBox *>(reader.Control.get()))
            combo->SetWriteInEdit(true);
    }
    return reader.Control.get();
}

void TQXGrid::SetCell(int32_t col, int32_t row, const QString &text)
{
    QTableWidgetItem *cell = item(row, col);
    // A cell has no item until its first text; setItem hands the new one to the table, which owns
    // it from then on.
    if (!cell) {
        cell = new QTableWidgetItem();
        setItem(row, col, cell);
    }
    cell->setText(text);
}

// Reloads the whole grid. For rtVector the handler runs first, since it sets the number of rows;
// for the other types it runs after the rows exist. When it sets custom, the cells are left as the
// handler made them.
void TQXGrid::GetData()
{
    ResolvePatterns();
    FModel.Reference = Reference;
    // Without a data object the rows and texts stay as they are.
    if (!DataObject())
        return;
    bool custom = false;
    if (FModel.ReferenceType == rtVector) {
        if (OnGetData)
            OnGetData(this, custom);
        if (custom)
            return;
    } else if (Reference.IsEmpty()) {
        return;
    }
    // The handler has put its rows into the table, and the model has to learn that number before
    // RowCount is asked for below.
    if (FModel.ReferenceType == rtVector)
        FModel.VectorRows = rowCount();
    setRowCount(FModel.RowCount());
    // Rows filled by the program's handler have the height the grid counts with too.
    for (int32_t row = 0; row < rowCount(); ++row)
        setRowHeight(row, DefaultRowHeight);
    UpdateHeight();
    if (OnGetData && FModel.ReferenceType != rtVector) {
        OnGetData(this, custom);
        if (custom)
            return;
    }
    TQXDataObject *object = DataObject();
    // The new-line row is the last one: with 4 rows it is row 3. For other types -1 matches no
    // row.
    const int32_t newLineRow = FModel.ReferenceType == rtSeqEditor ? FModel.RowCount() - 1 : -1;
    TQXList *list = FModel.List();
    for (int32_t row = 0; row < rowCount(); ++row) {
        // A list line's cells read from its element: the list is walked once per line, not per cell.
        TQXBasic *element = list && row < list->GetSize() ? list->GetItem(static_cast<uint16_t>(row)) : nullptr;
        // A row past the end of the list has no element, and its cells fall back to the full path.
        const TRowSource source{object, element ? static_cast<TQXDataObject *>(element->GetInternalData()) : nullptr,
                                row == newLineRow};
        for (int32_t col = 0; col < columnCount(); ++col)
            FillCellFrom(source, col, row);
    }
}

// Writes the editor's value to the data. True means the cell may be left, even if nothing was
// stored; false means the value was refused or there is no current editor, and callers then stay
// where they are.
bool TQXGrid::StoreCell()
{
    TQXWinControl *editor = Editor();
    if (!editor || FRow < 0 || FCol < 0 || FRow >= rowCount() || FCol >= columnCount())
        return false;
    // The new-line row has no item behind it yet, so there is nothing to store and leaving it is
    // allowed.
    if (FModel.IsNewLineRow(FRow))
        return true;
    // A drop-down list showing no entry (none chosen, or none given for the text) would
    // store an empty text over the item.
    if (auto *combo = dynamic_cast<TQXComboBox *>(editor); combo && !combo->isEditable() && combo->currentIndex() < 0)
        return true;
    if (!editor->SetData(nullptr, sopUser))
        return false;
    // The old text is taken before SetCell replaces it; handlers run only if it differs, apart
    // from the kinds named below.
    const QString before = item(FRow, FCol) ? item(FRow, FCol)->text() : QString();
    const QString after = ControlText(editor);
    // Expression and combo cells count as changed on every store.
    const bool always = editor->Tag == QXTAG_EXPEDIT || editor->Tag == QXTAG_COMBOBOX || editor->Tag == QXTAG_SELECTION;
    if (editor->Tag != QXTAG_BUTTON && (always || before != after)) {
        SetCell(FCol, FRow, after);
        // A radio shares its item with the other radios of its row: they show it too.
        for (const int32_t sibling : FModel.RadioSiblings(FCol))
            FillCell(sibling, FRow);
        if (OnDataChanged)
            OnDataChanged(this, FCol, FRow);
        // Runs after the table text, the sibling radios and the grid's own handler, so the hook
        // sees the finished change.
        CallHook(&TQXConfig::DataChangedHook, this);
    }
    return true;
}

bool TQXGrid::NewSelection(int32_t col, int32_t row)
{
    return SelectCell(col, row, true);
}

// Moves the editor to a cell. The range, the store of the old cell and the state of the new one
// are checked before anything changes, so a refusal there leaves the current editor in place.
bool TQXGrid::SelectCell(int32_t col, int32_t row, bool leaveOld)
{
    if (col < 0 || row < 0 || col >= columnCount() || row >= rowCount())
        return false;
    // Callers that have already stored pass false for leaveOld. Toggles are skipped here, and
    // choosing the same cell again stores nothing.
    if (leaveOld && (col != FCol || row != FRow) && Editor() && !IsGridToggleKind(Editor()->Tag) && !StoreCell())
        return false;
    TQXWinControl *pattern = Pattern(col);
    if (!pattern || FModel.AllowedCell(col, row) != ecEnabled)
        return false;
    const int32_t oldCol = FCol, oldRow = FRow;
    FCol = col;
    FRow = row;
    if (QWidget *old = FEditor.data()) {
        old->hide();
        old->deleteLater(); // never while a message of its own may still run
    }
    // The viewport is the parent because visualRect gives its coordinates; the editor then sits
    // exactly over the cell.
    TQXWinControl *editor = MakeControl(pattern, viewport());
    if (!editor)
        return false;
    FEditor = editor->Widget();
    editor->LeaveMode = 0;
    editor->ControlFunction = FModel.IsNewLineRow(row) ? cfGridPattern : cfGridControl;
    editor->ControlMaster = this;
    editor->NavFlags = 0;
    if (auto *expression = dynamic_cast<TQXExpEdit *>(editor)) {
        // Typing goes to the inner edit, so it needs the same master and mode as the outer control
        // to report back to the grid.
        TQXWinControl *inner = expression->Edit();
        inner->ControlFunction = editor->ControlFunction;
        inner->ControlMaster = this;
        inner->LeaveMode = 0;
        inner->NavFlags = 0;
        // If the handler names no label, the control keeps the ResultText it already has.
        const char *label = nullptr;
        if (OnGetExprLabelText)
            OnGetExprLabelText(this, col, row, label);
        if (label)
            expression->ResultText = label;
    }
    BindToCell(editor, col, row);
    if (auto *button = dynamic_cast<TQXButton *>(editor))
        button->OnClick = [this](TQXButton *) {
            if (FModel.IsNewLineRow(FRow))
                InsertLine(INT32_MAX);
            if (OnButtonClicked)
                OnButtonClicked(this, FCol, FRow);
        };
    const QRect cell = visualRect(model()->index(row, col));
    QWidget *w = editor->Widget();
    // A check box is shifted by one pixel, as the painter does, so it does not jump when the cell
    // becomes current. The size is capped at the cell's so it does not cover its neighbours.
    w->move(cell.left() + (editor->Tag == QXTAG_CHECKBOX ? 1 : 0), cell.top());
    w->resize(std::min(w->width(), cell.width()), std::min(w->height(), cell.height()));
    // The new-line row has no item to load from, so its editor shows only the cell's text.
    if (!FModel.IsNewLineRow(row))
        editor->ReloadValue();
    LoadEditorFromCell();
    w->show();
    w->setFocus(Qt::OtherFocusReason);
    editor->SetActive();
    // The painter left the old cell blank beneath its editor, so it has to be drawn again now that
    // the editor has moved on.
    if (oldRow >= 0 && oldCol >= 0)
        update(visualRect(model()->index(oldRow, oldCol)));
    return true;
}

// INT32_MAX asks for a line at the end: with 4 rows the new line takes row 3 and pushes the
// new-line row to 4. The model goes first, so a refusal leaves table and editor unchanged.
bool TQXGrid::InsertLine(int32_t row)
{
    const int32_t at = row == INT32_MAX ? rowCount() - 1 : row;
    const int32_t col = FCol;
    if (!FModel.InsertLine(row))
        return false;
    delete FEditor.data();
    // The insert shifts row numbers, so the old position is forgotten; otherwise SelectCell would
    // repaint a cell that now belongs to another line. The column was saved above for the return.
    FCol = FRow = -1;
    insertRow(at);
    setRowHeight(at, DefaultRowHeight);
    // Only the new row is filled; the rows below move down with their texts.
    for (int32_t c = 0; c < columnCount(); ++c)
        FillCell(c, at);
    UpdateHeight();
    // The editor follows to the new line, in the column it was in.
    if (FModel.ReferenceType == rtSeqEditor)
        NewSelection(std::max(col, 0), at);
    return true;
}

bool TQXGrid::DeleteLine(int32_t row)
{
    const int32_t col = FCol;
    if (!FModel.DeleteLine(row))
        return false;
    delete FEditor.data();
    FCol = FRow = -1;
    removeRow(row);
    UpdateHeight();
    // The line that moved up becomes current, or the last row if the end was deleted: removing row
    // 3 of 4 selects row 2. With no rows left the row is -1 and SelectCell refuses it.
    NewSelection(std::max(col, 0), std::min(row, rowCount() - 1));
    return true;
}

// Passes false because its callers come through RunCommand, which has stored the cell already.
void TQXGrid::MoveTo(int32_t col, int32_t row)
{
    if (col != FCol || row != FRow)
        SelectCell(col, row, false);
}

void TQXGrid::GoPage(bool up)
{
    // The container the page is measured by: the nearest scroll box or form.
    QWidget *container = parentWidget();
    while (container && !dynamic_cast<TQXScrollBox *>(container) && !dynamic_cast<TQXForm *>(container))
        container = container->parentWidget();
    if (!container || FCol < 0 || FRow < 0)
        return;
    const int containerHeight =
        dynamic_cast<TQXScrollBox *>(container) ? static_cast<TQXScrollBox *>(container)->viewport()->height()
                                               : container->height();
    const QRect cell = visualRect(model()->index(FRow, FCol));
    // A page is the container's height less 40 pixels, so a little of the old page stays in view:
    // 400 pixels move the point by 360 from the middle of the cell.
    const int y = cell.center().y() + (up ? -1 : 1) * (containerHeight - 40);
    // rowAt gives -1 where no row lies; the model gets that too and decides between moving,
    // leaving and staying.
    const int pointRow = rowAt(y);
    int32_t col = FCol, row = FRow;
    switch (FModel.GoPage(col, row, pointRow, up)) {
    case TQXGridModel::pmMoved:
        MoveTo(col, row);
        return;
    // The page goes beyond the grid: the editor and position are dropped, and the base class
    // carries the key on as for a single control.
    case TQXGridModel::pmLeave:
        delete FEditor.data();
        FCol = FRow = -1;
        if (up)
            TQXWinControl::OnPageUp();
        else
            TQXWinControl::OnPageDown();
        return;
    case TQXGridModel::pmNone:
        return;
    }
}

// Carries out the commands that event() receives. The model changes the local col and row, and
// FCol and FRow follow only once MoveTo succeeds.
void TQXGrid::RunCommand(int32_t command, intptr_t lParam)
{
    int32_t col = FCol, row = FRow;
    switch (command) {
    case gcLeft:
    case gcRight:
    case gcUp:
    case gcDown:
    case gcTab:
    case gcPageUp:
    case gcPageDown: {
        // A refused value stops the move, so the user stays on the cell that needs correcting.
        // Without an editor StoreCell also gives false, and movement keys then do nothing.
        if (!StoreCell())
            return;
        bool moved = false;
        if (command == gcLeft)
            moved = FModel.GoLeft(col, row);
        else if (command == gcRight)
            moved = FModel.GoRight(col, row);
        else if (command == gcUp)
            moved = FModel.GoUp(col, row);
        else if (command == gcDown)
            moved = FModel.GoDown(col, row);
        else if (command == gcTab)
            moved = lParam ? FModel.GoShiftTab(col, row) : FModel.GoTab(col, row);
        else {
            GoPage(command == gcPageUp);
            return;
        }
        // When the model finds no cell to go to, up and down leave the grid through the base
        // class, while left, right and tab stay on the cell.
        if (moved) {
            MoveTo(col, row);
        } else if (command == gcUp || command == gcDown) {
            delete FEditor.data();
            FCol = FRow = -1;
            if (command == gcUp)
                TQXWinControl::OnVK_UP();
            else
                TQXWinControl::OnVK_DOWN();
        }
        return;
    }
    case gcDeleteLine:
        // Lines of an rtVector grid are not deleted by this command. For other types OnCtrlDelete,
        // when set, replaces the deletion entirely.
        if (FModel.ReferenceType == rtVector)
            return;
        if (OnCtrlDelete)
            OnCtrlDelete(this, FCol, FRow);
        else
            DeleteLine(FRow);
        return;
    case gcInsertLine:
        // Needs a current row, as the new line takes its place and pushes it down.
        if (FModel.ReferenceType == rtSeqEditor && FRow >= 0)
            InsertLine(FRow);
        return;
    case gcStoreCell:
        StoreCell();
        return;
    case gcPaste:
        // The line has to exist first; Ctrl+V is then posted to the editor that InsertLine opened
        // on it, and the event queue owns the key event.
        if (InsertLine(INT32_MAX) && FEditor)
            QCoreApplication::postEvent(FEditor, new QKeyEvent(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier));
        return;
    default:
        return;
    }
}

// Handles the two messages meant for the grid and passes every other event to the base class.
// WParam carries the command or the character, and LParam the extra argument, such as the
// direction of a tab.
bool TQXGrid::event(QEvent *event)
{
    if (event->type() == QXEvent::GridCommand) {
        auto *message = static_cast<TQXMessageEvent *>(event);
        RunCommand(static_cast<int32_t>(message->WParam), message->LParam);
        return true;
    }
    if (event->type() == QXEvent::GridInc) {
        auto *message = static_cast<TQXMessageEvent *>(event);
        // A zero character still adds the line, but no key follows it.
        const char16_t ch = static_cast<char16_t>(message->WParam);
        // A character typed on the new-line row: a new line, then the character goes to it.
        if (InsertLine(INT32_MAX) && FEditor && ch != 0)
            QCoreApplication::postEvent(FEditor, new QKeyEvent(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(ch))));
        return true;
    }
    return TQXControl<QTableWidget>::event(event);
}

// Replaces the table's own mouse handling, so Qt's current cell does not move. A click on a cell
// that is hidden or disabled is ignored and the current editor stays.
void TQXGrid::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid() || FModel.AllowedCell(index.column(), index.row()) != ecEnabled)
        return;
    // Stored here, and SelectCell is then told not to store again; a refused value keeps the
    // editor where it is.
    if (Editor() && !StoreCell())
        return;
    if (!SelectCell(index.column(), index.row(), false))
        return;
    // One click both selects the cell and works its control.
    if (auto *radio = dynamic_cast<TQXRadioButtonG *>(Editor()))
        radio->Click();
    else if (auto *button = qobject_cast<QAbstractButton *>(FEditor.data()))
        button->click();
}
