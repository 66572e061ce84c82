#include "MarketSheets.h"

#include "QXSheet.h"

#include <QVBoxLayout>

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
