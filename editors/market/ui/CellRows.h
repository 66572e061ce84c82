// Hand-laid panels of the market frames declared as rows of cells: a row has its height and the
// offsets of its texts and controls, a cell its kind, name, data path, text and horizontal place.
// A unit sits 6 right of its control.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

class QWidget;
class TQXPanel;

enum class TCellKind : uint8_t {
    Text,     // a label
    Heading,  // a bold label
    Note,     // a label wrapped in Width x Height
    Double,
    Word,
    String,
    Check,  // Text: the box's caption
    Selection,
    Button,  // Text: its caption; 24 high
    Rich,    // Height high
    Sheet,   // Item: the list; it sizes itself
};

struct TCellDef {
    TCellKind Kind;
    const char *Name = nullptr;  // object name; null for a text nobody looks up
    const char *Item = nullptr;
    const char *Text = nullptr;  // Windows-1250; of an edit, a selection or a rich text: its caption at x 8
    int X = 8, Width = 0;        // a text's width 0: its own
    const char *Unit = nullptr;  // Windows-1250
    int Decimals = 2;
    int Height = 20;
};

struct TCellRow {
    int Height;
    std::vector<TCellDef> Cells;
    int TextY = 5;
    bool OwnWidget = false;  // the row is a widget named after its first control + "Row", hidden as one
    int CaptionWidth = 0;    // width of the captions of the row's edits; 0: their own
    int ControlY = 2;
};

// A borderless panel at the top of parent holding the rows stacked from its top; height 0: the
// rows' sum.
TQXPanel *CellPanel(QWidget *parent, const char *name, int width, std::initializer_list<TCellRow> rows, int height = 0);
// The rows stacked from the top of an existing panel; returns the bottom of the last.
int AddCellRows(QWidget *panel, int top, std::initializer_list<TCellRow> rows);

// The child of panel named name as C; a frame looks up only what its tables name, so a miss or
// another kind is a fault of the frame and throws std::logic_error.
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
