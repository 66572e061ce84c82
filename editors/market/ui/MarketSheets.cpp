/*
 * Helpers that build the pages, sheets and buttons of the market frames from Qt widgets. A frame
 * first makes its page control, then adds tabs to it, either with hand-placed content or with a
 * column layout, and puts captions and sheets into the column. The last functions adjust columns
 * of an existing sheet, found by role, and fill in a default text.
 */
#include "MarketSheets.h"

#include "QXButton.h"
#include "QXContainers.h"
#include "QXDataObject.h"
#include "QXQt.h"
#include "QXSheet.h"
#include "SheetColumns.h"
#include "ShellRegistry.h"
#include "WPRtfStorage.h"

#include <QFont>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <string>

// The layout is installed on the frame itself, so the frame must not have one already.
TQXPageControl *MarketPageControl(QWidget *frame)
{
    auto *pages = new TQXPageControl(frame);
    pages->setObjectName(QStringLiteral("QXPageControl1"));
    auto *outer = new QVBoxLayout(frame);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(pages);
    return pages;
}

QWidget *MarketScrollTab(TQXPageControl *pages, const char *caption, int width)
{
    auto *box = new QScrollArea;
    box->setObjectName(QStringLiteral("ScrollBox1"));
    // The scroll area is not set to resize its content, so this widget keeps the given width and a
    // height of 400 until the caller resizes it.
    auto *content = new QWidget;
    content->resize(width, 400);
    box->setWidget(content);
    pages->addTab(box, ToQString(caption));
    return content;
}

QVBoxLayout *MarketPage(TQXPageControl *pages, const char *caption)
{
    auto *box = new QScrollArea;
    box->setWidgetResizable(true);
    auto *content = new QWidget;
    // The layout has to be in place before setWidget, or the content would not show.
    auto *column = new QVBoxLayout(content);
    column->setAlignment(Qt::AlignTop);
    box->setWidget(content);
    pages->addTab(box, ToQString(caption));
    return column;
}

QLabel *MarketCaption(QVBoxLayout *page, const char *text, bool bold)
{
    auto *label = new QLabel(ToQString(text));
    if (bold) {
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
    }
    page->addWidget(label);
    return label;
}

// The holder stands in the layout for the sheet. Each OnResize sets its fixed height to the
// sheet's plus 2, so a sheet 118 high takes 120; until the first one it takes 60. Replacing the
// OnResize handler later would cut the layout off from the sheet's height.
TQXSheet *LaidOutSheet(QVBoxLayout *page, const char *name, const char *reference)
{
    auto *holder = new QWidget;
    auto *sheet = new TQXSheet(holder, reference);
    sheet->setObjectName(QString::fromLatin1(name));
    sheet->Events().OnResize = [holder](TQXSheet *s) { holder->setFixedHeight(s->height() + 2); };
    holder->setFixedHeight(60);
    page->addWidget(holder);
    return sheet;
}

TQXButton *MarketButton(QWidget *parent, const char *name, const char *text, int x, int y, int width)
{
    auto *b = new TQXButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(ToQString(text));
    b->setGeometry(x, y, width, 24);
    return b;
}

void ColumnDecimals(TQXSheet *sheet, std::initializer_list<const char *> roles, int decimals, bool mayBeEmpty)
{
    // Both settings are written for each role, so a call with the default mayBeEmpty also turns
    // off an AllowedNaN set earlier.
    for (const char *role : roles) {
        Column(sheet, role)->DblDecimalPlaces = decimals;
        Column(sheet, role)->AllowedNaN = mayBeEmpty;
    }
}

void FitButtonColumn(TQXSheet *sheet, const char *role, std::initializer_list<const char *> captions)
{
    TGridColumn *column = Column(sheet, role);
    // Starting from the present width means the column can only grow: at 70, a widest button of 81
    // gives 83, while one of 60 leaves 70 and SetWidth is not called.
    int32_t width = column->Width();
    // the line being edited shows the sheet's own button, in the sheet's font family
    for (const char *caption : captions) {
        TQXButton probe(nullptr, ToQString(TQXString(caption)));
        QFont font = sheet->font();
        font.setPointSize(probe.font().pointSize());
        probe.setFont(font);
        // the editor stands inside the cell's one-pixel border
        width = std::max(width, static_cast<int32_t>(probe.sizeHint().width()) + 2);
    }
    if (width != column->Width())
        column->SetWidth(width);
}

void SetDefaultTextFromStore(TQXDataObject *data, const char *item, uint16_t category)
{
    if (data)
        SetTextStoreDefault(*data, item, category);
}
