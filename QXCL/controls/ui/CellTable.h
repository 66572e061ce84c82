// Windows declared as tables of cells, the one table form of the control library. A cell is a
// caption or a data-bound control: its kind, object name, data item, text and place. Cells are
// built in table order, which is the tab order, either at their design places in a parent
// (BuildCells) or in rows stacked from a top (PlaceCellRows, and its fronts CellPanel,
// AddCellRows and the frames' row sentences BuildRows, RowPanel, RowGroup). A unit sits right
// of its control, 6 unless the row says otherwise.
#pragma once

#include "QXChoiceValues.h"
#include "QXEditValues.h"

#include <QLabel>

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <utility>
#include <vector>

class QGroupBox;
class QWidget;
class TQXPanel;
struct SelItem;

enum class TCellKind : uint8_t {
    Text,     // a label; in a row at the row's text offset, at a design place 2 below Y, 18 high
    Heading,  // a bold label
    Note,     // a label wrapped in Width x Height
    Double,
    Int,
    Word,  // a word edit that may stay empty
    String,
    Check,      // Text: the box's caption; on a bit of the item or the whole item
    Selection,
    Button,     // Text: its caption
    Image,
    Rich,
    Sheet,    // Item: the list; it sizes itself
    Answers,  // a group titled Text of the answers of a selection table
    Radios,   // a group of the buttons given, titled Text; untitled: borderless
    Expression,  // Width is its edit's; the result shows right of it
};

// A button of a radio group: its place in the group.
struct TCellRadio {
    const char *Name, *Caption;  // Name null: none
    int32_t Value;
    int X, Y;
    int Width = 120;
};

// Stores the control made into the window's member (see Keep).
using TCellKeep = void (*)(QWidget *window, QWidget *made);

struct TCellDef {
    TCellKind Kind;
    const char *Name = nullptr;  // object name; null for a cell nobody looks up
    const char *Item = nullptr;
    const char *Text = nullptr;  // Windows-1250; in a row, of an edit, a selection or a rich text: its caption at x 8
    int X = 8, Width = 0;        // a text's width 0: its own
    const char *Unit = nullptr;  // Windows-1250
    int Decimals = 2;
    int Height = 0;  // 0: 24 for a button, 20 for the rest
    int Y = 0;       // the design place; in a row: none
    eIntType Type = itByte;  // a selection's
    bool AutoWidth = true;
    eCheckIntType BoxType = citBool;  // a check box's item and its bit (-1: the whole item)
    int32_t Bit = -1;
    const SelItem *Answers = nullptr;
    std::vector<TCellRadio> Radios = {};
    TCellKeep Keep = nullptr;
    int CaptionX = 8;      // in a row, of an edit's caption
    int CaptionWidth = 0;  // 0: the row's
    uint16_t Context = 0;  // a rich text's text-store category; 0: none
};

// Builds the cells at their design places in parent; window receives what the cells keep.
void BuildCells(QWidget *window, QWidget *parent, const std::vector<TCellDef> &cells);

// What holds a row's cells; a row of its own is hidden or moved as one.
enum class TCellRowWidget : uint8_t {
    None,        // the parent, at the row's top
    Plain,       // a widget named after the row's first control + "Row"
    Panel,       // a borderless panel named PanelName
    ClearPanel,  // the same, letting what is behind it show through
};

struct TCellRow {
    int Height;
    std::vector<TCellDef> Cells;
    int TextY = 5;
    TCellRowWidget Widget = TCellRowWidget::None;
    int CaptionWidth = 0;  // width of the captions of the row's edits; 0: their own
    int ControlY = 2;
    int HeadingY = -1;  // -1: at TextY
    int UnitGap = 6;
    int UnitWidth = 0;  // 0: the text's own
    std::string PanelName = {};
};

// What one cell of a row made: its control (a text: its label), the caption left of it, its unit,
// and its row's own widget (null: the cells went straight on the parent).
struct TCellMade {
    QWidget *Row = nullptr;
    QWidget *Made = nullptr;
    QLabel *Caption = nullptr, *Unit = nullptr;
};
// The rows stacked from top in parent, each row of its own width wide; one TCellMade per cell in
// table order. window, when given, receives what the cells keep.
std::vector<TCellMade> PlaceCellRows(QWidget *parent, int top, int width, std::span<const TCellRow> rows,
                                     QWidget *window = nullptr);

// A borderless panel at the top of parent holding the rows stacked from its top; height 0: the
// rows' sum.
TQXPanel *CellPanel(QWidget *parent, const char *name, int width, std::initializer_list<TCellRow> rows, int height = 0);
// The rows stacked from the top of an existing panel; returns the bottom of the last.
int AddCellRows(QWidget *panel, int top, std::initializer_list<TCellRow> rows);

// Two ways into a window's members: a cell keeps what it made (Keep; cells without a name are
// found no other way; rows keep only when placed with their window), or the window looks up by
// name after its rows are built (Cell, BindCells, BindNumbered).
template <class>
struct TCellMember;
template <class W, class T>
struct TCellMember<T *W::*> {
    using Window = W;
    using Control = T;
};

// The keeper of a cell into a member of the window: Keep<&TFWindow::Edit1>.
template <auto Member>
void Keep(QWidget *window, QWidget *made)
{
    using M = TCellMember<decltype(Member)>;
    static_cast<typename M::Window *>(window)->*Member = static_cast<typename M::Control *>(made);
}

// The child of panel named name as C; a window looks up only what its tables name, so a miss or
// another kind is a fault of the window and throws std::logic_error.
QWidget *NamedCell(QWidget *panel, const char *name);
[[noreturn]] void CellKindMismatch(const char *name);
template <class C> C *Cell(QWidget *panel, const char *name)
{
    auto *cell = dynamic_cast<C *>(NamedCell(panel, name));
    if (!cell)
        CellKindMismatch(name);
    return cell;
}
// Each member the child of panel of its name.
template <class C> void BindCells(QWidget *panel, std::initializer_list<std::pair<C **, const char *>> cells)
{
    for (const auto &[member, name] : cells)
        *member = Cell<C>(panel, name);
}
// Each member the child of panel named prefix and its place in the list, from 1 on.
template <class C> void BindNumbered(QWidget *panel, const char *prefix, std::initializer_list<C **> members)
{
    int number = 0;
    for (C **member : members)
        *member = Cell<C>(panel, (prefix + std::to_string(++number)).c_str());
}

// Cells at design places as sentences.
inline TCellDef CellLabel(const char *caption, int x, int y, int width, TCellKeep keep = nullptr)
{
    return {.Kind = TCellKind::Text, .Text = caption, .X = x, .Width = width, .Y = y, .Keep = keep};
}
inline TCellDef CellBold(const char *caption, int x, int y, int width)
{
    return {.Kind = TCellKind::Heading, .Text = caption, .X = x, .Width = width, .Y = y};
}
inline TCellDef CellString(const char *name, const char *item, int x, int y, int width, TCellKeep keep = nullptr)
{
    return {.Kind = TCellKind::String, .Name = name, .Item = item, .X = x, .Width = width, .Y = y, .Keep = keep};
}
inline TCellDef CellDouble(const char *name, const char *item, int x, int y, int width, int32_t decimals,
                           TCellKeep keep)
{
    return {.Kind = TCellKind::Double, .Name = name, .Item = item, .X = x, .Width = width, .Decimals = decimals,
            .Y = y, .Keep = keep};
}
inline TCellDef CellSelection(const char *name, const char *item, eIntType type, int x, int y, int width,
                              TCellKeep keep)
{
    return {.Kind = TCellKind::Selection, .Name = name, .Item = item, .X = x, .Width = width, .Y = y, .Type = type,
            .Keep = keep};
}
inline TCellDef CellCheck(const char *name, const char *item, const char *caption, int x, int y, int width,
                          TCellKeep keep)
{
    return {.Kind = TCellKind::Check, .Name = name, .Item = item, .Text = caption, .X = x, .Width = width, .Y = y,
            .Keep = keep};
}
inline TCellDef CellBit(const char *name, const char *item, eCheckIntType type, int32_t bit, const char *caption,
                        int x, int y, int width, TCellKeep keep)
{
    return {.Kind = TCellKind::Check, .Name = name, .Item = item, .Text = caption, .X = x, .Width = width, .Y = y,
            .BoxType = type, .Bit = bit, .Keep = keep};
}
inline TCellDef CellButton(const char *name, const char *caption, int x, int y, int width, int height,
                           TCellKeep keep)
{
    return {.Kind = TCellKind::Button, .Name = name, .Text = caption, .X = x, .Width = width, .Height = height,
            .Y = y, .Keep = keep};
}
inline TCellDef CellImage(const char *name, const char *item, int x, int y, int width, int height, TCellKeep keep)
{
    return {.Kind = TCellKind::Image, .Name = name, .Item = item, .X = x, .Width = width, .Height = height, .Y = y,
            .Keep = keep};
}
inline TCellDef CellText(const char *item, int x, int y, int width, int height, TCellKeep keep)
{
    return {.Kind = TCellKind::Rich, .Item = item, .X = x, .Width = width, .Height = height, .Y = y, .Keep = keep};
}

// The frames' rows as sentences: caption, control and unit cells, one or two side by side on a
// row, headings; translated into cell rows.

// Heading: a bold caption and nothing else; None: a plain one.
enum class TRowKind : uint8_t { Double, Int, Word, String, Check, Selection, Expression, None, Heading };
// A cell starts a row of its own or goes beside the cell before it on that row: a second column,
// or a second control of one caption.
enum class TRowPlace : uint8_t { NewRow, Beside };

// One cell: a control of the kind bound to Item (nothing for None and Heading), its caption left
// of it (the check box's text for Check), its unit right of it.
struct TRowDef {
    TRowKind Kind;
    const char *Name;  // object name of the control; its row panel is Name + "Row" (null: unnamed)
    const char *Item;
    const char *Caption;  // Windows-1250; null: none
    const char *Unit = nullptr;
    int Decimals = 2;
    int X = 260, Width = 110;
    TRowPlace Place = TRowPlace::NewRow;
    int CaptionX = 8;
    int CaptionWidth = 0;  // 0: the text's own width
    int Height = 0;  // of the row this cell starts; 0: the grid's
};

struct TBuiltRow {
    TQXPanel *Panel = nullptr;  // shared by the cells of one row; null without row panels
    QWidget *Control = nullptr;
    QLabel *Caption = nullptr, *Unit = nullptr;
};
constexpr int ROW_HEIGHT = 24;

// Where a table puts its rows and what lies where within a row. The frames keep the defaults;
// windows drawn on another grid give their own so that nothing moves.
struct TRowGrid {
    int Width = 640;  // of each row panel
    int Height = ROW_HEIGHT;
    int Top = 0;  // of the first row
    int ControlY = 2, CaptionY = 5, HeadingY = 5;
    int UnitGap = 6;
    int UnitWidth = 0;  // 0: the text's own width
    // rows over what is not a panel (a frame, a page) let it show through
    bool Transparent = false;
    // false: no panel per row, the cells straight on the parent at their row's top. Arrows and
    // Tab find a control in a container beside by its place within its own parent, so controls
    // that must be reached across side-by-side containers stay on those containers.
    bool RowPanels = true;
};

// The rows stacked from grid.Top of parent, one TBuiltRow per cell in the order declared; parent
// grows to hold them.
std::vector<TBuiltRow> BuildRows(QWidget *parent, std::span<const TRowDef> rows, const TRowGrid &grid);
inline std::vector<TBuiltRow> BuildRows(QWidget *parent, std::initializer_list<TRowDef> rows, const TRowGrid &grid)
{
    return BuildRows(parent, std::span<const TRowDef>(rows.begin(), rows.size()), grid);
}
inline std::vector<TBuiltRow> BuildRows(QWidget *parent, std::initializer_list<TRowDef> rows, int width = 640)
{
    return BuildRows(parent, rows, TRowGrid{.Width = width});
}
// A panel holding rows, its height their sum.
TQXPanel *RowPanel(QWidget *parent, const char *name, std::initializer_list<TRowDef> rows,
                   std::vector<TBuiltRow> *built = nullptr, int width = 640);
// A framed group with its caption in the frame and the rows inside it, fitted to them; the grid's
// Top leaves room for the caption.
QGroupBox *RowGroup(QWidget *parent, const char *name, const char *caption, std::span<const TRowDef> rows,
                    const TRowGrid &grid, std::vector<TBuiltRow> *built = nullptr);
