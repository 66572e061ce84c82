// The kit frames are built with: labels at design positions, borderless panels stacked below one
// another in the order given (the hidden ones skipped), and rows (caption, control, unit; one or
// two such cells side by side; a heading) declared in a table, each row a panel of its own so
// that it is hidden or moved as one.
#pragma once

#include <QLabel>

#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

class QGroupBox;
class QWidget;
class TQXPanel;
class TQXForm;

// A label of Windows-1250 text at a design position (x, y, width 0: its own width).
QLabel *FrameLabel(QWidget *parent, const char *cp1250, int x, int y, int width = 0, bool bold = false);
// A borderless panel at (0, top) of the given size.
TQXPanel *FramePanel(QWidget *parent, const char *name, int top, int width, int height);
// Places each panel that is not hidden directly below the previous one, from top; returns the
// bottom of the last.
int StackPanels(std::initializer_list<QWidget *> panels, int top);
// Stacks the visible children panels of a panel in the order given and fits its height.
void FitPanel(QWidget *panel, std::initializer_list<QWidget *> order);
// Shows or hides without asking whether the parent is visible (isHidden, not isVisible, is
// what a layout reads).
inline void ShowIf(QWidget *w, bool show)
{
    if (w)
        w->setVisible(show);
}
// The nearest form up the parent chain of a widget (the widget itself when it is one).
TQXForm *OwnerForm(QWidget *w);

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
    TQXPanel *Panel = nullptr;  // shared by the cells of one row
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
};

// The rows as panels stacked from grid.Top of parent, one TBuiltRow per cell in the order
// declared; parent grows to hold them.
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
