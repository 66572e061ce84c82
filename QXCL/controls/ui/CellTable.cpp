// Windows declared as tables of cells.
#include "CellTable.h"

#include "FrameKit.h"
#include "QXButton.h"
#include "QXCheckBox.h"
#include "QXContainers.h"
#include "QXDoubleEdit.h"
#include "QXGroupBox.h"
#include "QXImage.h"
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

// Where a cell's texts and controls go: by design place or by its row.
struct TCellPlace {
    int TextY, ControlY;
    int CaptionWidth = 0;
};

bool IsText(TCellKind k)
{
    return k == TCellKind::Text || k == TCellKind::Heading || k == TCellKind::Note;
}

bool TakesCaption(TCellKind k)
{
    return k == TCellKind::Double || k == TCellKind::Word || k == TCellKind::String || k == TCellKind::Selection ||
           k == TCellKind::Rich;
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
    case K::Rich: return new TQXRichText(parent, c.Item);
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
    case K::Text:
    case K::Heading:
    case K::Note: break;
    }
    return nullptr;
}

QWidget *MakeControl(QWidget *parent, const TCellDef &c, int top)
{
    QWidget *made = NewControl(parent, c);
    if (c.Kind == TCellKind::Sheet)
        made->move(c.X, top);  // a sheet sizes itself to its rows
    else
        made->setGeometry(c.X, top, c.Width, c.Height > 0 ? c.Height : c.Kind == TCellKind::Button ? 24 : 20);
    if (c.Kind == TCellKind::Answers)
        static_cast<TQXGroupBoxEx *>(made)->SetItems(c.Answers);
    for (const TCellRadio &r : c.Radios) {
        auto *button = new TQXRadioButton(made, r.Value);
        if (r.Name)
            button->setObjectName(QString::fromLatin1(r.Name));
        button->setText(ToQString(r.Caption));
        button->setGeometry(r.X, r.Y, r.Width, 20);
    }
    return made;
}

void AddCell(QWidget *window, QWidget *parent, const TCellDef &c, const TCellPlace &at)
{
    QWidget *made = nullptr;
    if (IsText(c.Kind)) {
        QLabel *label = FrameLabel(parent, c.Text, c.X, at.TextY, c.Width, c.Kind == TCellKind::Heading);
        if (c.Kind == TCellKind::Note) {
            label->setWordWrap(true);
            label->resize(c.Width, c.Height > 0 ? c.Height : 20);
        }
        made = label;
    } else {
        if (TakesCaption(c.Kind) && c.Text)
            FrameLabel(parent, c.Text, 8, at.TextY, at.CaptionWidth);
        made = MakeControl(parent, c, at.ControlY);
    }
    if (c.Name)
        made->setObjectName(QString::fromLatin1(c.Name));
    if (c.Unit)
        FrameLabel(parent, c.Unit, c.X + c.Width + 6, at.TextY);
    if (c.Keep)
        c.Keep(window, made);
}

const char *FirstControl(const TCellRow &r)
{
    for (const TCellDef &c : r.Cells)
        if (!IsText(c.Kind))
            return c.Name;
    return "";
}

}  // namespace

void BuildCells(QWidget *window, QWidget *parent, const std::vector<TCellDef> &cells)
{
    // a caption stands 2 below the top of the 20-pixel controls beside it
    for (const TCellDef &c : cells)
        AddCell(window, parent, c, {.TextY = c.Y + 2, .ControlY = c.Y});
}

int AddCellRows(QWidget *panel, int top, std::initializer_list<TCellRow> rows)
{
    const int width = panel->width();
    for (const TCellRow &r : rows) {
        QWidget *parent = panel;
        int rowTop = top;
        if (r.OwnWidget) {
            parent = new QWidget(panel);
            parent->setObjectName(QString::fromLatin1(FirstControl(r)) + QStringLiteral("Row"));
            parent->setGeometry(0, top, width, r.Height);
            rowTop = 0;
        }
        for (const TCellDef &c : r.Cells)
            AddCell(nullptr, parent, c,
                    {.TextY = rowTop + r.TextY, .ControlY = rowTop + r.ControlY, .CaptionWidth = r.CaptionWidth});
        top += r.Height;
    }
    return top;
}

TQXPanel *CellPanel(QWidget *parent, const char *name, int width, std::initializer_list<TCellRow> rows, int height)
{
    TQXPanel *panel = FramePanel(parent, name, 0, width, 0);
    const int bottom = AddCellRows(panel, 0, rows);
    panel->resize(width, height > 0 ? height : bottom);
    return panel;
}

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
