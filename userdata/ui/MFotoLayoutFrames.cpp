/*
 * Builds the page on which an attachment sheet's pictures are placed: a title line, then one image
 * and one caption for each slot of the layout table. The constructor does the work from the layout
 * record alone, so the classes per kind add nothing but their number. FotoLayoutContentSize
 * measures the same geometry, and the attachment dialog uses it to choose its window size.
 * CreateFotoLayoutFrame turns a stored kind into the matching class.
 */
#include "MFotoLayoutFrames.h"

#include "Cp1250.h"
#include "PhotoLayouts.h"
#include "PhotoSlot.h"
#include "QXContainers.h"
#include "QXImage.h"
#include "QXQt.h"
#include "QXStringEdit.h"

#include <QLabel>

#include <algorithm>

namespace {

constexpr int kLayoutCaptionHeight = 18;
constexpr int kLayoutCaptionLabelWidth = 52;

QLabel *LayoutLabel(QWidget *parent, const char *text, int x, int y, int width)
{
    auto *label = new QLabel(ToQString(TQXString(text)), parent);
    label->setGeometry(x, y, width, kLayoutCaptionHeight);
    return label;
}

TQXStringEdit *LayoutEdit(QWidget *parent, const char *item, const QString &name, int x, int y, int width)
{
    auto *edit = new TQXStringEdit(parent, item);
    edit->setObjectName(name);
    edit->setGeometry(x, y, width, kLayoutCaptionHeight);
    return edit;
}

}  // namespace

QSize FotoLayoutContentSize(const TPhotoLayout &layout)
{
    // The title edit ends at x 476 and y 20, so 480 by 24 is the least a layout takes, even
    // without slots.
    int right = 480, bottom = 24;
    for (const TPhotoSlot &s : layout.Slots) {
        right = std::max(right, s.Left + s.Width);
        // A slot lower than 125 still counts as 125: with top 30 and height 100 the bottom is 30 +
        // 125 + 20 = 175, and 179 with the final margin.
        bottom = std::max(bottom, s.Top + std::max(s.Height, 125) + kLayoutCaptionHeight + 2);
    }
    return QSize(right, bottom + 4);
}

TFFotoLayoutFrame::TFFotoLayoutFrame(QWidget *owner, int32_t kind)
    : TQXMainFrame(owner), FLayout(PhotoLayoutOfKind(kind))
{
    // The object name is the class name without its first letter.
    setObjectName(QString::fromLatin1(FLayout->ClassName + 1));
    QWidget *slotParent = this;
    const QSize content = FotoLayoutContentSize(*FLayout);
    // the eight-picture page: title and pictures in a scroll box that fills the sheet
    if (FLayout->Scrolled) {
        ScrollBox = new TQXScrollBox(this);
        ScrollBox->setObjectName(QStringLiteral("QXScrollBox1"));
        auto *page = new QWidget;
        page->resize(content.width() + 4, content.height());
        ScrollBox->setWidget(page);
        slotParent = page;
    }
    LayoutLabel(slotParent, "Titulek:", 4, 3, 50);
    TitleEdit = LayoutEdit(slotParent, "Titulek", QStringLiteral("QXStringEdit9"), 56, 2, 420);
    int n = 0;
    for (const TPhotoSlot &s : FLayout->Slots) {
        ++n;
        auto *image = new TQXImage(slotParent, s.File);
        image->setObjectName(QStringLiteral("QXImage%1").arg(n));
        image->setGeometry(s.Left, s.Top, s.Width, s.Height);
        SetUpPhotoSlot(*image, *FLayout, s);
        Images.push_back(image);
        // the panel keeps its minimum height (125) where a slot is lower; the caption goes under
        // what is shown and gives way to the picture below it
        const int top = image->y() + image->height() + 1;
        // The caption wants 18 pixels but ends where the next horizontally overlapping slot
        // begins. With top 200 and a slot at 215 below it, the height becomes 15; 14 is the least
        // used.
        int below = top + kLayoutCaptionHeight;
        for (const TPhotoSlot &o : FLayout->Slots)
            if (o.Top >= top && o.Left < s.Left + s.Width && s.Left < o.Left + o.Width)
                below = std::min(below, o.Top);
        const int height = std::max(14, below - top);
        LayoutLabel(slotParent, "Popisek:", s.Left + 4, top, kLayoutCaptionLabelWidth)->resize(kLayoutCaptionLabelWidth, height);
        TQXStringEdit *caption = LayoutEdit(slotParent, s.Caption, QStringLiteral("QXStringEdit%1").arg(n),
                                            s.Left + 4 + kLayoutCaptionLabelWidth, top,
                                            s.Width - 8 - kLayoutCaptionLabelWidth);
        caption->resize(caption->width(), height);
        Captions.push_back(caption);
    }
    if (ScrollBox) {
        // The page is 4 pixels wider than the content and the frame 24, which leaves 20 for the
        // vertical scroll bar.
        resize(content.width() + 24, 520);
        ScrollBox->setGeometry(0, 0, width(), height());
    } else {
        resize(content);
    }
}

void TFFotoLayoutFrame::resizeEvent(QResizeEvent *event)
{
    TQXMainFrame::resizeEvent(event);
    // the eight-picture page scrolls in whatever the sheet leaves
    if (ScrollBox)
        ScrollBox->setGeometry(0, 0, width(), height());
}

TFFotoLayoutFrame *CreateFotoLayoutFrame(QWidget *owner, int32_t kind)
{
    // An unlisted kind yields null, which AddTab in the dialog takes as the sign to try the
    // document frames.
    switch (kind) {
    case 1:
        return CreateFrame<TFFotoLayoutOneFrame>(owner);
    case 2:
        return CreateFrame<TFFotoLayoutTwoFrame>(owner);
    case 3:
        return CreateFrame<TFFotoLayoutThreeFrame>(owner);
    case 5:
        return CreateFrame<TFFotoLayoutThree3Frame>(owner);
    case 6:
        return CreateFrame<TFFotoLayoutFourFrame>(owner);
    case 7:
        return CreateFrame<TFFotoLayoutFiveFrame>(owner);
    case 8:
        return CreateFrame<TFFotoLayoutSixFrame>(owner);
    case 9:
        return CreateFrame<TFFotoLayoutEightFrame>(owner);
    case 30:
        return CreateFrame<TFFotoLayoutTextFrame>(owner);
    default:
        return nullptr;
    }
}
