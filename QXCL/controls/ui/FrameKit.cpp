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

QWidget *MakeRowControl(QWidget *panel, const TRowDef &r)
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
        c->setGeometry(8, 2, 600, 20);
        return c;
    }
    case TRowKind::Selection: w = new TQXSelection(panel, r.Item); break;
    case TRowKind::Expression: {
        auto *e = new TQXExpEdit(panel, r.Item);
        e->DecimalPlaces = r.Decimals;
        e->setGeometry(r.X, 2, r.Width + 260, 20);
        e->SetEditWidth(r.Width);
        return e;
    }
    case TRowKind::None: return nullptr;
    }
    w->setGeometry(r.X, 2, r.Width, 20);
    return w;
}

}  // namespace

std::vector<TBuiltRow> BuildRows(QWidget *parent, std::initializer_list<TRowDef> rows, int width)
{
    std::vector<TBuiltRow> built;
    int top = 0;
    for (const TRowDef &r : rows) {
        TBuiltRow b;
        b.Panel = FramePanel(parent, (std::string(r.Name) + "Row").c_str(), top, width, ROW_HEIGHT);
        b.Control = MakeRowControl(b.Panel, r);
        if (b.Control)
            b.Control->setObjectName(QString::fromLatin1(r.Name));
        if (r.Caption && r.Kind != TRowKind::Check)
            b.Caption = FrameLabel(b.Panel, r.Caption, 8, 5);
        if (r.Unit)
            b.Unit = FrameLabel(b.Panel, r.Unit, r.X + r.Width + 6, 5);
        top += ROW_HEIGHT;
        built.push_back(b);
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
