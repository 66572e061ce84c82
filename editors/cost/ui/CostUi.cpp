// Helpers of the cost frames.
#include "CostUi.h"

#include "QXContainers.h"
#include "QXDataObject.h"
#include "QXRichText.h"
#include "RPFrame.h"
#include "QXQt.h"

#include <QFont>
#include <QVBoxLayout>

QLabel *CostLabel(QWidget *parent, const char *cp1250, int x, int y, int width, bool bold)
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

TQXPanel *CostPanel(QWidget *parent, const char *name, int top, int width, int height)
{
    auto *p = new TQXPanel(parent);
    p->setObjectName(QString::fromLatin1(name));
    p->BevelOuter = bvNone;
    p->setGeometry(0, top, width, height);
    return p;
}

namespace {

// The page edits the valued object's data, not the method's input.
class TObjectDataFrame : public TQXFrame {
public:
    using TQXFrame::TQXFrame;
    void Loaded() override
    {
        TQXFrame::Loaded();
        if (ExtraData)
            Data = static_cast<TQXDataObject *>(ExtraData);
    }
};

}  // namespace

QWidget *DescriptionPage(QWidget *owner, TQXRichText **text)
{
    auto *page = new TObjectDataFrame(owner);
    page->setObjectName(QStringLiteral("FTextEditorFrame1"));
    auto *rich = new TQXRichText(page, "Description");
    rich->setObjectName(QStringLiteral("QXRichText1"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(rich);
    if (text)
        *text = rich;
    return page;
}
