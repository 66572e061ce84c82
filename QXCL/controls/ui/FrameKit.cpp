// Labels, panels and rows of frames.
#include "FrameKit.h"

#include "QXCheckBox.h"
#include "QXContainers.h"
#include "QXDoubleEdit.h"
#include "QXExpEdit.h"
#include "QXIntEdit.h"
#include "QXQt.h"
#include "QXSelection.h"
#include "QXStringEdit.h"
#include "RPForm.h"

#include <QFont>
#include <QGroupBox>

#include <string>

QLabel *FrameLabel(QWidget *parent, const char *cp1250, int x, int y, int width, bool bold)
{
    auto *label = new QLabel(ToQString(cp1250), parent);
    if (bold) {
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
    }
    label->adjustSize();
    label->setGeometry(x, y, width > 0 ? width : label->sizeHint().width(), 18);
    return label;
}

TQXPanel *FramePanel(QWidget *parent, const char *name, int top, int width, int height)
{
    auto *p = new TQXPanel(parent);
    p->setObjectName(QString::fromLatin1(name));
    p->BevelOuter = bvNone;
    p->setGeometry(0, top, width, height);
    return p;
}

int StackPanels(std::initializer_list<QWidget *> panels, int top)
{
    for (QWidget *p : panels) {
        if (!p || p->isHidden())
            continue;
        p->move(p->x(), top);
        top += p->height();
    }
    return top;
}

void FitPanel(QWidget *panel, std::initializer_list<QWidget *> order)
{
    panel->resize(panel->width(), StackPanels(order, 0));
}

TQXForm *OwnerForm(QWidget *w)
{
    for (; w; w = w->parentWidget())
        if (auto *form = dynamic_cast<TQXForm *>(w))
            return form;
    return nullptr;
}

namespace {

QWidget *MakeRowControl(QWidget *panel, const TRowDef &r, int y)
{
    QWidget *w = nullptr;
    switch (r.Kind) {
    case TRowKind::Double: {
        auto *e = new TQXDoubleEdit(panel, r.Item);
        e->DecimalPlaces = r.Decimals;
        w = e;
        break;
    }
    case TRowKind::Int:
    case TRowKind::Word: {
        auto *e = new TQXIntEdit(panel, r.Item);
        if (r.Kind == TRowKind::Word) {
            e->IntType = itWord;
            e->allowedNaN = true;
        }
        w = e;
        break;
    }
    case TRowKind::String: w = new TQXStringEdit(panel, r.Item); break;
    case TRowKind::Check: {
        auto *c = new TQXCheckBox(panel, r.Item);
        c->setText(ToQString(r.Caption ? r.Caption : ""));
        c->setGeometry(r.CaptionX, y, r.CaptionWidth > 0 ? r.CaptionWidth : 600, 20);
        return c;
    }
    case TRowKind::Selection: w = new TQXSelection(panel, r.Item); break;
    case TRowKind::Expression: {
        auto *e = new TQXExpEdit(panel, r.Item);
        e->DecimalPlaces = r.Decimals;
        e->setGeometry(r.X, y, r.Width + 260, 20);
        e->SetEditWidth(r.Width);
        return e;
    }
    case TRowKind::None:
    case TRowKind::Heading: return nullptr;
    }
    w->setGeometry(r.X, y, r.Width, 20);
    return w;
}

TBuiltRow BuildCell(TQXPanel *panel, const TRowDef &r, const TRowGrid &grid)
{
    TBuiltRow b;
    b.Panel = panel;
    b.Control = MakeRowControl(panel, r, grid.ControlY);
    if (b.Control && r.Name)
        b.Control->setObjectName(QString::fromLatin1(r.Name));
    const bool heading = r.Kind == TRowKind::Heading;
    if (r.Caption && r.Kind != TRowKind::Check)
        b.Caption = FrameLabel(panel, r.Caption, r.CaptionX, heading ? grid.HeadingY : grid.CaptionY, r.CaptionWidth,
                               heading);
    if (r.Unit)
        b.Unit = FrameLabel(panel, r.Unit, r.X + r.Width + grid.UnitGap, grid.CaptionY, grid.UnitWidth);
    return b;
}

}  // namespace

std::vector<TBuiltRow> BuildRows(QWidget *parent, std::span<const TRowDef> rows, const TRowGrid &grid)
{
    std::vector<TBuiltRow> built;
    int top = grid.Top;
    TQXPanel *panel = nullptr;
    for (const TRowDef &r : rows) {
        // a cell beside nothing starts its row all the same
        if (r.Place == TRowPlace::NewRow || !panel) {
            const int height = r.Height > 0 ? r.Height : grid.Height;
            panel = FramePanel(parent, r.Name ? (std::string(r.Name) + "Row").c_str() : "", top, grid.Width, height);
            panel->SetTransparent(grid.Transparent);
            top += height;
        }
        built.push_back(BuildCell(panel, r, grid));
    }
    if (parent->height() < top)
        parent->resize(parent->width(), top);
    return built;
}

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
    group->resize(grid.Width, 0);
    TRowGrid inside = grid;
    inside.Transparent = true;
    std::vector<TBuiltRow> made = BuildRows(group, rows, inside);
    // the frame's lower edge as far below the last row as the caption's room above the first
    group->resize(group->width(), group->height() + grid.Top / 2);
    if (built)
        built->insert(built->end(), made.begin(), made.end());
    return group;
}
