// Labels and panels of frames.
#include "FrameKit.h"

#include "QXContainers.h"
#include "QXQt.h"
#include "RPForm.h"

#include <QFont>

QLabel *FrameLabel(QWidget *parent, const char *cp1250, int x, int y, int width, bool bold)
{
    auto *label = new QLabel(ToQString(cp1250), parent);
    if (bold) {
        // The font has to be bold before the size is taken below, or the wider text would be cut
        // off.
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
    }
    label->adjustSize();
    // Only the width follows the text; the height is 18 whatever the font.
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
        // Only y changes. From top 0, panels of heights 40, 30 (hidden) and 25 land at 0 and 40,
        // and the result is 65.
        p->move(p->x(), top);
        top += p->height();
    }
    return top;
}

void FitPanel(QWidget *panel, std::initializer_list<QWidget *> order)
{
    // Child positions are relative to the panel, so stacking starts at 0 and the bottom is the
    // height; with every child hidden it becomes 0.
    panel->resize(panel->width(), StackPanels(order, 0));
}

TQXForm *OwnerForm(QWidget *w)
{
    // The search starts at the widget itself; a null widget or a chain without a form ends in
    // null.
    for (; w; w = w->parentWidget())
        if (auto *form = dynamic_cast<TQXForm *>(w))
            return form;
    return nullptr;
}
