// The kit frames are built with: labels at design positions and borderless panels stacked below
// one another in the order given (the hidden ones skipped). Rows of captions, controls and units
// are declared as tables of cells (CellTable.h).
#pragma once

#include <QLabel>

#include <initializer_list>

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
