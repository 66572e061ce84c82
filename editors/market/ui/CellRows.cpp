// Panels of rows of cells.
#include "CellRows.h"

#include "FrameKit.h"
#include "MarketSheets.h"
#include "QXButton.h"
#include "QXCheckBox.h"
#include "QXContainers.h"
#include "QXDoubleEdit.h"
#include "QXIntEdit.h"
#include "QXQt.h"
#include "QXRichText.h"
#include "QXSelection.h"
#include "QXSheet.h"
#include "QXStringEdit.h"
#include "SheetColumns.h"

#include <QLabel>

#include <stdexcept>
#include <string>

namespace {

void Place(QWidget *w, const TCellDef &c, int top, int height)
{
    w->setGeometry(c.X, top, c.Width, height);
}

// Gives null for the three text kinds, so AddCells must sort those out with IsText before it sets
// a name on the result.
QWidget *MakeControl(QWidget *row, const TCellDef &c, int top)
{
    switch (c.Kind) {
    case TCellKind::Double: {
        auto *e = new TQXDoubleEdit(row, c.Item);
        e->DecimalPlaces = c.Decimals;
        Place(e, c, top, 20);
        return e;
    }
    case TCellKind::Word: {
        auto *e = new TQXIntEdit(row, c.Item);
        e->IntType = itWord;
        e->allowedNaN = true;
        Place(e, c, top, 20);
        return e;
    }
    case TCellKind::String: {
        auto *e = new TQXStringEdit(row, c.Item);
        Place(e, c, top, 20);
        return e;
    }
    case TCellKind::Selection: {
        auto *s = new TQXSelection(row, c.Item);
        Place(s, c, top, 20);
        return s;
    }
    case TCellKind::Check: {
        auto *b = new TQXCheckBox(row, c.Item);
        b->setText(ToQString(c.Text));
        Place(b, c, top, 20);
        return b;
    }
    case TCellKind::Button: return MarketButton(row, c.Name, c.Text, c.X, top, c.Width);
    case TCellKind::Rich: {
        auto *r = new TQXRichText(row, c.Item);
        Place(r, c, top, c.Height);
        return r;
    }
    // Only moved, since the list sheet sizes itself; the cell's Width then matters just for
    // placing a unit.
    case TCellKind::Sheet: {
        TQXSheet *s = NewListSheet(row, c.Name, c.Item);
        s->move(c.X, top);
        return s;
    }
    case TCellKind::Text:
    case TCellKind::Heading:
    case TCellKind::Note: break;
    }
    return nullptr;
}

bool IsText(TCellKind k)
{
    return k == TCellKind::Text || k == TCellKind::Heading || k == TCellKind::Note;
}

// Check boxes and buttons show Text on themselves, so a caption label would repeat it.
bool TakesCaption(TCellKind k)
{
    return k == TCellKind::Double || k == TCellKind::Word || k == TCellKind::String || k == TCellKind::Selection ||
           k == TCellKind::Rich;
}

// Texts and controls have separate offsets so that their lines match: with the defaults and top
// 48, labels start at 53 and controls at 50.
void AddCells(QWidget *row, int top, const TCellRow &r)
{
    for (const TCellDef &c : r.Cells) {
        const int textY = top + r.TextY;
        QWidget *made = nullptr;
        if (IsText(c.Kind)) {
            QLabel *label = FrameLabel(row, c.Text, c.X, textY, c.Width, c.Kind == TCellKind::Heading);
            if (c.Kind == TCellKind::Note) {
                label->setWordWrap(true);
                label->resize(c.Width, c.Height);
            }
            made = label;
        } else {
            if (TakesCaption(c.Kind) && c.Text)
                FrameLabel(row, c.Text, 8, textY, r.CaptionWidth);
            made = MakeControl(row, c, top + r.ControlY);
        }
        // This name is what NamedCell searches for; caption and unit labels get none from here.
        if (c.Name)
            made->setObjectName(QString::fromLatin1(c.Name));
        // Placed by the declared width, not the real one: X 150 and Width 80 put the unit at 236,
        // while Width 0 would put it at X + 6.
        if (c.Unit)
            FrameLabel(row, c.Unit, c.X + c.Width + 6, textY);
    }
}

// A row of texts alone gives the empty string, so its widget would be named just "Row".
const char *FirstControl(const TCellRow &r)
{
    for (const TCellDef &c : r.Cells)
        if (!IsText(c.Kind))
            return c.Name;
    return "";
}

}  // namespace

// The panel needs its final width before the call, as row widgets copy it. Two rows of 24 from top
// 0 return 48, the top for whatever follows.
int AddCellRows(QWidget *panel, int top, std::initializer_list<TCellRow> rows)
{
    const int width = panel->width();
    for (const TCellRow &r : rows) {
        if (r.OwnWidget) {
            auto *row = new QWidget(panel);
            row->setObjectName(QString::fromLatin1(FirstControl(r)) + QStringLiteral("Row"));
            row->setGeometry(0, top, width, r.Height);
            // Cells are placed from 0 because their parent is now the row widget, which already
            // sits at top. Hiding that widget hides them together, but the rows below stay where
            // they are.
            AddCells(row, 0, r);
        } else {
            AddCells(panel, top, r);
        }
        top += r.Height;
    }
    return top;
}

TQXPanel *CellPanel(QWidget *parent, const char *name, int width, std::initializer_list<TCellRow> rows, int height)
{
    // The width is set first because AddCellRows reads it; the height is known only once the rows
    // are stacked.
    TQXPanel *panel = FramePanel(parent, name, 0, width, 0);
    const int bottom = AddCellRows(panel, 0, rows);
    panel->resize(width, height > 0 ? height : bottom);
    return panel;
}

QWidget *NamedCell(QWidget *panel, const char *name)
{
    // The search goes through nested children too, so cells inside an own-widget row are found
    // from the panel. Names should be unique within it, as only one match is returned.
    auto *w = panel->findChild<QWidget *>(QString::fromLatin1(name));
    if (!w)
        throw std::logic_error(std::string("no cell named ") + name);
    return w;
}

// Called by the Cell template when the named widget exists but its cast to the wanted class fails.
void CellKindMismatch(const char *name)
{
    throw std::logic_error(std::string("cell ") + name + " is of another kind");
}
