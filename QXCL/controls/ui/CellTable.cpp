// Windows declared as tables of cells.
#include "CellTable.h"

#include "FrameKit.h"
#include "QXButton.h"
#include "QXCheckBox.h"
#include "QXContainers.h"
#include "QXDoubleEdit.h"
#include "QXExpEdit.h"
#include "QXGroupBox.h"
#include "QXImage.h"
#include "QXIntEdit.h"
#include "QXQt.h"
#include "QXRichText.h"
#include "QXSelection.h"
#include "QXSheet.h"
#include "QXStringEdit.h"
#include "SheetColumns.h"

#include <QGroupBox>
#include <QLabel>

#include <stdexcept>
#include <string>

namespace {

// Where a cell's texts and controls go: by design place or by its row.
struct TCellPlace {
    // Both are in the coordinates of the widget that receives the cell, with the row's top already
    // added; AddCell uses them unchanged.
    int TextY, ControlY;
    // Applies to a cell that gives no CaptionWidth of its own.
    int CaptionWidth = 0;
    int HeadingY = -1;
    int UnitGap = 6, UnitWidth = 0;
};

// The kinds AddCell turns into a label itself. They must not reach MakeControl, which uses the
// result of NewControl untested, and that is null for them.
bool IsText(TCellKind k)
{
    return k == TCellKind::Text || k == TCellKind::Heading || k == TCellKind::Note;
}

// The kinds whose Text becomes a separate label left of the control. Check, Button, Answers and
// Radios show Text themselves; for Image and Sheet it is not used.
bool TakesCaption(TCellKind k)
{
    return k == TCellKind::Double || k == TCellKind::Int || k == TCellKind::Word || k == TCellKind::String ||
           k == TCellKind::Selection || k == TCellKind::Rich || k == TCellKind::Expression;
}

QWidget *NewControl(QWidget *parent, const TCellDef &c)
{
    using K = TCellKind;
    switch (c.Kind) {
    case K::Double: {
        auto *e = new TQXDoubleEdit(parent, c.Item);
        e->DecimalPlaces = c.Decimals;
        return e;
    }
    case K::Int: return new TQXIntEdit(parent, c.Item);
    case K::Word: {
        auto *e = new TQXIntEdit(parent, c.Item);
        e->IntType = itWord;
        e->allowedNaN = true;
        return e;
    }
    case K::String: return new TQXStringEdit(parent, c.Item);
    case K::Selection: {
        auto *s = new TQXSelection(parent, c.Item);
        s->IntType = c.Type;
        s->AutoWidth = c.AutoWidth;
        return s;
    }
    case K::Check: {
        auto *b = new TQXCheckBox(parent, c.Item);
        b->setText(ToQString(c.Text));
        b->IntType = c.BoxType;
        b->BitNr = c.Bit;
        return b;
    }
    case K::Button: return new TQXButton(parent, ToQString(c.Text ? c.Text : ""));
    case K::Image: return new TQXImage(parent, c.Item);
    case K::Rich: {
        auto *text = new TQXRichText(parent, c.Item);
        // Without a category the property stays unset, so reading it gives an invalid QVariant
        // rather than 0.
        if (c.Context != 0)
            text->setProperty("Context", c.Context);
        return text;
    }
    case K::Sheet: return NewListSheet(parent, c.Name, c.Item);
    case K::Answers: {
        auto *group = new TQXGroupBoxEx(parent, c.Item);
        group->setTitle(ToQString(c.Text));
        return group;
    }
    case K::Radios: {
        auto *group = new TQXGroupBox(parent, c.Item);
        if (c.Text)
            group->setTitle(ToQString(c.Text));
        else
            group->SetHideBorder(true);
        return group;
    }
    case K::Expression: {
        auto *e = new TQXExpEdit(parent, c.Item);
        e->DecimalPlaces = c.Decimals;
        return e;
    }
    // There is no default label, so a compiler that checks enum switches can report a new kind
    // without a case.
    case K::Text:
    case K::Heading:
    case K::Note: break;
    }
    return nullptr;
}

QWidget *MakeControl(QWidget *parent, const TCellDef &c, int top)
{
    QWidget *made = NewControl(parent, c);
    if (c.Kind == TCellKind::Sheet) {
        made->move(c.X, top);  // a sheet sizes itself to its rows
    } else if (c.Kind == TCellKind::Expression) {
        // the result follows the edit
        made->setGeometry(c.X, top, c.Width + 260, 20);
        // The widget is 260 wider than its edit: a Width of 110 gives a widget of 370 with an edit
        // of 110. The cast holds because NewControl makes a TQXExpEdit for this kind.
        static_cast<TQXExpEdit *>(made)->SetEditWidth(c.Width);
    } else {
        made->setGeometry(c.X, top, c.Width, c.Height > 0 ? c.Height : c.Kind == TCellKind::Button ? 24 : 20);
    }
    if (c.Kind == TCellKind::Answers)
        static_cast<TQXGroupBoxEx *>(made)->SetItems(c.Answers);
    // Runs for every kind, but the list is empty unless the table fills it. The buttons are
    // children of the control just made, so their X and Y count from its corner, not from the
    // window's.
    for (const TCellRadio &r : c.Radios) {
        auto *button = new TQXRadioButton(made, r.Value);
        if (r.Name)
            button->setObjectName(QString::fromLatin1(r.Name));
        button->setText(ToQString(r.Caption));
        button->setGeometry(r.X, r.Y, r.Width, 20);
    }
    return made;
}

// Places the unit by the declared X and Width, not by the size the control ended up with: X 260,
// Width 110 and a gap of 6 put it at 376. Without a unit, made goes back as it came.
TCellMade Unit(QWidget *parent, const TCellDef &c, const TCellPlace &at, TCellMade made)
{
    if (c.Unit)
        made.Unit = FrameLabel(parent, c.Unit, c.X + c.Width + at.UnitGap, at.TextY, at.UnitWidth);
    return made;
}

// Makes the caption, the control and the unit in that order and reports them in one TCellMade.
// Only the label or control in Made gets the object name and is handed to Keep; a caption or unit
// is reachable only through the result.
TCellMade AddCell(QWidget *window, QWidget *parent, const TCellDef &c, const TCellPlace &at)
{
    TCellMade made;
    // A text kind without Text makes no label: Made stays null, and the return comes before naming
    // and Keep, which both need a widget.
    if (IsText(c.Kind)) {
        // a row's unit may stand alone
        if (!c.Text)
            return Unit(parent, c, at, made);
        const bool heading = c.Kind == TCellKind::Heading;
        QLabel *label = FrameLabel(parent, c.Text, c.X, heading && at.HeadingY >= 0 ? at.HeadingY : at.TextY, c.Width,
                                   heading);
        if (c.Kind == TCellKind::Note) {
            label->setWordWrap(true);
            // A wrapped text can take several lines, so the label gets an explicit height, 20 if
            // the cell gives none.
            label->resize(c.Width, c.Height > 0 ? c.Height : 20);
        }
        made.Made = label;
    } else {
        if (TakesCaption(c.Kind) && c.Text)
            made.Caption = FrameLabel(parent, c.Text, c.CaptionX, at.TextY,
                                      c.CaptionWidth > 0 ? c.CaptionWidth : at.CaptionWidth);
        made.Made = MakeControl(parent, c, at.ControlY);
    }
    if (c.Name)
        made.Made->setObjectName(QString::fromLatin1(c.Name));
    // Keep writes through window without testing it, so a table with keepers must be placed with
    // its window; AddCellRows and CellPanel pass none.
    if (c.Keep)
        c.Keep(window, made.Made);
    return Unit(parent, c, at, made);
}

// Takes the first cell that is not a text, even if its name is null; it does not go on to a named
// one. With a null or empty name the plain row widget is called just "Row".
const char *FirstControl(const TCellRow &r)
{
    for (const TCellDef &c : r.Cells)
        if (!IsText(c.Kind))
            return c.Name;
    return "";
}

// Null tells PlaceCellRows to put the cells straight on the parent.
QWidget *RowWidget(QWidget *parent, const TCellRow &r, int top, int width)
{
    switch (r.Widget) {
    case TCellRowWidget::None: return nullptr;
    case TCellRowWidget::Plain: {
        auto *w = new QWidget(parent);
        w->setObjectName(QString::fromLatin1(FirstControl(r)) + QStringLiteral("Row"));
        w->setGeometry(0, top, width, r.Height);
        return w;
    }
    case TCellRowWidget::Panel:
    case TCellRowWidget::ClearPanel: {
        TQXPanel *p = FramePanel(parent, r.PanelName.c_str(), top, width, r.Height);
        p->SetTransparent(r.Widget == TCellRowWidget::ClearPanel);
        return p;
    }
    }
    return nullptr;
}

}  // namespace

// The cells become children of parent, while window is only passed to their keepers; the two may
// differ. A cell with Y 40 gets its control at 40 and its caption and unit at 42.
void BuildCells(QWidget *window, QWidget *parent, const std::vector<TCellDef> &cells)
{
    // a caption stands 2 below the top of the 20-pixel controls beside it
    for (const TCellDef &c : cells)
        AddCell(window, parent, c, {.TextY = c.Y + 2, .ControlY = c.Y});
}

// Adds one entry for each cell, also for one that made no label, so the result can be matched to
// the table by index; BuildRows depends on that.
std::vector<TCellMade> PlaceCellRows(QWidget *parent, int top, int width, std::span<const TCellRow> rows,
                                     QWidget *window)
{
    std::vector<TCellMade> made;
    for (const TCellRow &r : rows) {
        QWidget *row = RowWidget(parent, r, top, width);
        // Cells in a row widget count from its top, others from the parent's. In a row at 24 with
        // ControlY 2, the control stands at 2 inside the row widget or at 26 on the parent.
        const int rowTop = row ? 0 : top;
        const TCellPlace at{.TextY = rowTop + r.TextY,
                            .ControlY = rowTop + r.ControlY,
                            .CaptionWidth = r.CaptionWidth,
                            .HeadingY = r.HeadingY >= 0 ? rowTop + r.HeadingY : -1,
                            .UnitGap = r.UnitGap,
                            .UnitWidth = r.UnitWidth};
        for (const TCellDef &c : r.Cells) {
            made.push_back(AddCell(window, row ? row : parent, c, at));
            made.back().Row = row;
        }
        top += r.Height;
    }
    return made;
}

// The rows take the panel's present width, so the panel must have its width before the call. The
// bottom is summed separately because PlaceCellRows returns only the cells: top 0 and three rows
// of 24 give 72.
int AddCellRows(QWidget *panel, int top, std::initializer_list<TCellRow> rows)
{
    const std::span<const TCellRow> all(rows.begin(), rows.size());
    PlaceCellRows(panel, top, panel->width(), all);
    int bottom = top;
    for (const TCellRow &r : all)
        bottom += r.Height;
    return bottom;
}

TQXPanel *CellPanel(QWidget *parent, const char *name, int width, std::initializer_list<TCellRow> rows, int height)
{
    // The height is known only once the rows are placed, so the panel starts at 0 and is resized
    // afterwards.
    TQXPanel *panel = FramePanel(parent, name, 0, width, 0);
    const int bottom = AddCellRows(panel, 0, rows);
    panel->resize(width, height > 0 ? height : bottom);
    return panel;
}

// findChild searches the whole tree below panel, so cells inside row widgets are found too. Names
// should be unique under panel, as only one match is returned.
QWidget *NamedCell(QWidget *panel, const char *name)
{
    auto *w = panel->findChild<QWidget *>(QString::fromLatin1(name));
    if (!w)
        throw std::logic_error(std::string("no cell named ") + name);
    return w;
}

void CellKindMismatch(const char *name)
{
    throw std::logic_error(std::string("cell ") + name + " is of another kind");
}

namespace {

TCellKind CellKind(TRowKind k)
{
    switch (k) {
    case TRowKind::Double: return TCellKind::Double;
    case TRowKind::Int: return TCellKind::Int;
    case TRowKind::Word: return TCellKind::Word;
    case TRowKind::String: return TCellKind::String;
    case TRowKind::Check: return TCellKind::Check;
    case TRowKind::Selection: return TCellKind::Selection;
    case TRowKind::Expression: return TCellKind::Expression;
    case TRowKind::None: return TCellKind::Text;
    case TRowKind::Heading: return TCellKind::Heading;
    }
    return TCellKind::Text;
}

// BuildRows reports the label of these kinds as Caption and leaves Control null.
bool IsCaptionOnly(TRowKind k)
{
    return k == TRowKind::None || k == TRowKind::Heading;
}

TCellDef RowCell(const TRowDef &r)
{
    TCellDef c{.Kind = CellKind(r.Kind),
               .Name = r.Name,
               .Item = r.Item,
               .Text = r.Caption,
               .X = r.X,
               .Width = r.Width,
               .Unit = r.Unit,
               .Decimals = r.Decimals,
               .CaptionX = r.CaptionX,
               .CaptionWidth = r.CaptionWidth};
    if (r.Kind == TRowKind::Check) {
        // the box's text is its caption
        c.Text = r.Caption ? r.Caption : "";
        // The box stands where a caption would, so the row's X and Width are not used. With the
        // defaults it runs from 8 to 608, and a unit with a gap of 6 starts at 614.
        c.X = r.CaptionX;
        c.Width = r.CaptionWidth > 0 ? r.CaptionWidth : 600;
    } else if (IsCaptionOnly(r.Kind) && r.Caption) {
        // the name is the row's, the caption nobody looks up
        c.Name = nullptr;
        // A row without a caption does not come here and keeps X and Width, so its lone unit lines
        // up with those of the controls: at 376 with the defaults 260 and 110 and a gap of 6.
        c.X = r.CaptionX;
        c.Width = r.CaptionWidth;
    }
    return c;
}

TCellRowWidget RowWidgetOf(const TRowGrid &grid)
{
    if (!grid.RowPanels)
        return TCellRowWidget::None;
    return grid.Transparent ? TCellRowWidget::ClearPanel : TCellRowWidget::Panel;
}

}  // namespace

// Works in two passes: the flat list is first grouped into cell rows, then PlaceCellRows builds
// them and its results are matched back to rows by index. Each definition must therefore yield
// exactly one cell, in the same order.
std::vector<TBuiltRow> BuildRows(QWidget *parent, std::span<const TRowDef> rows, const TRowGrid &grid)
{
    std::vector<TCellRow> cellRows;
    int bottom = grid.Top;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TRowDef &r = rows[i];
        // a cell beside nothing starts its row all the same
        if (r.Place == TRowPlace::NewRow || i == 0) {
            // The height comes from the cell that starts the row; a Height given on a cell beside
            // it has no effect.
            cellRows.push_back({.Height = r.Height > 0 ? r.Height : grid.Height,
                                .Cells = {},
                                .TextY = grid.CaptionY,
                                .Widget = RowWidgetOf(grid),
                                .ControlY = grid.ControlY,
                                .HeadingY = grid.HeadingY,
                                .UnitGap = grid.UnitGap,
                                .UnitWidth = grid.UnitWidth,
                                .PanelName = r.Name ? std::string(r.Name) + "Row" : std::string()});
            bottom += cellRows.back().Height;
        }
        cellRows.back().Cells.push_back(RowCell(r));
    }
    const std::vector<TCellMade> made = PlaceCellRows(parent, grid.Top, grid.Width, cellRows);
    std::vector<TBuiltRow> built;
    built.reserve(made.size());
    for (std::size_t i = 0; i < made.size(); ++i) {
        const TCellMade &m = made[i];
        const bool captionOnly = IsCaptionOnly(rows[i].Kind);
        // The cast holds because RowWidgetOf yields a panel or no widget, never Plain, whose
        // widget is a bare QWidget. A change there must keep this so.
        built.push_back({.Panel = static_cast<TQXPanel *>(m.Row),
                         .Control = captionOnly ? nullptr : m.Made,
                         .Caption = captionOnly ? static_cast<QLabel *>(m.Made) : m.Caption,
                         .Unit = m.Unit});
    }
    // The parent only grows, never shrinks, so callers that want a fitted height start it at 0.
    // Grid.Top is included: top 20 and two rows of 24 need 68.
    if (parent->height() < bottom)
        parent->resize(parent->width(), bottom);
    return built;
}

// The panel starts at height 0 and BuildRows grows it to the sum of the rows. The cells are
// appended to built, so several tables can be gathered in one vector.
TQXPanel *RowPanel(QWidget *parent, const char *name, std::initializer_list<TRowDef> rows,
                   std::vector<TBuiltRow> *built, int width)
{
    TQXPanel *p = FramePanel(parent, name, 0, width, 0);
    std::vector<TBuiltRow> made = BuildRows(p, rows, width);
    if (built)
        built->insert(built->end(), made.begin(), made.end());
    return p;
}

QGroupBox *RowGroup(QWidget *parent, const char *name, const char *caption, std::span<const TRowDef> rows,
                    const TRowGrid &grid, std::vector<TBuiltRow> *built)
{
    auto *group = new QGroupBox(ToQString(caption ? caption : ""), parent);
    group->setObjectName(QString::fromLatin1(name));
    // A new widget has a default height, which BuildRows would keep if the rows needed less;
    // starting at 0 makes the group fit them.
    group->resize(grid.Width, 0);
    // The grid is the caller's and const, so the transparency is set on a copy.
    TRowGrid inside = grid;
    inside.Transparent = true;
    std::vector<TBuiltRow> made = BuildRows(group, rows, inside);
    // the frame's lower edge as far below the last row as the caption's room above the first
    group->resize(group->width(), group->height() + grid.Top / 2);
    if (built)
        built->insert(built->end(), made.begin(), made.end());
    return group;
}
