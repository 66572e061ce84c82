/*
 * Places captions and check boxes by design coordinates and supplies the reporter; the main window
 * is looked for at each call, and the pages' own reporter serves only without one.
 */
#include "BankControls.h"

#include "MMainWindow.h"
#include "QXCheckBox.h"
#include "QXReporter.h"
#include "ReportStartup.h"
#include "QXQt.h"

#include <QFont>
#include <QLabel>

#include <memory>

QLabel *BankLabel(QWidget *parent, const char *text, int x, int y, int width, bool bold)
{
    auto *label = new QLabel(ToQString(text), parent);
    // A control at y = 8, 20 high, and its caption at 10, 18 high, both end at pixel 27.
    label->setGeometry(x, y + 2, width, 18);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

TQXCheckBox *BankBitBox(QWidget *parent, const char *caption, const char *item, eCheckIntType type, int bit, int x,
                        int y, int width)
{
    auto *box = new TQXCheckBox(parent, item);
    box->setText(ToQString(caption));
    box->IntType = type;
    box->BitNr = bit;
    box->setGeometry(x, y, width, 20);
    return box;
}

TQXReporter *BankReporter()
{
    if (FMainWindow)
        return &FMainWindow->QXReporter1();
    // Built at the first call that gets here, with the catalogue loaded before the reporter is
    // handed out.
    static std::unique_ptr<TQXReporter> own = [] {
        auto reporter = std::make_unique<TQXReporter>();
        LoadReportCatalogue(*reporter);
        return reporter;
    }();
    return own.get();
}
