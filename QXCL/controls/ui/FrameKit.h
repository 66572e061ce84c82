// The kit frames are built with: labels at design positions, borderless panels stacked below one
// another in the order given (the hidden ones skipped), and rows (caption, control, unit)
// declared in a table, each row a panel of its own so that it is hidden or moved as one.
#pragma once

#include <QLabel>

#include <cstdint>
#include <initializer_list>
#include <vector>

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

enum class TRowKind : uint8_t { Double, Int, Word, String, Check, Selection, Expression, None };

// One row: a control of the kind bound to Item (nothing for None), its caption left of it (the
// check box's text for Check), its unit right of it.
struct TRowDef {
    TRowKind Kind;
    const char *Name;  // object name of the control
    const char *Item;
    const char *Caption;  // Windows-1250; null: none
    const char *Unit = nullptr;
    int Decimals = 2;
    int X = 260, Width = 110;
};

struct TBuiltRow {
    TQXPanel *Panel = nullptr;
    QWidget *Control = nullptr;
    QLabel *Caption = nullptr, *Unit = nullptr;
};
constexpr int ROW_HEIGHT = 24;
// The rows as panels stacked from the top of parent; parent grows to hold them.
std::vector<TBuiltRow> BuildRows(QWidget *parent, std::initializer_list<TRowDef> rows, int width = 640);
// A panel holding rows, its height their sum.
TQXPanel *RowPanel(QWidget *parent, const char *name, std::initializer_list<TRowDef> rows,
                   std::vector<TBuiltRow> *built = nullptr, int width = 640);
