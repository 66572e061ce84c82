// Qt's print support for the print commands: the printer, the desktop's print dialog and the
// default printer's paper sizes, from the module "libvalmero_print.so" opened on first use. The
// program does not link Qt PrintSupport, so its start neither loads nor relocates it. The module
// is looked for beside the program, then in <program folder>/../lib/valmero (installed), then
// where the build made it.
//
// The program's own code holds QPrinter by reference only; every use of it goes through the
// module's table.
#pragma once

#include <QList>
#include <QPageSize>

#include <memory>
#include <string>

class QDialog;
class QPagedPaintDevice;
class QPrinter;
class QWidget;

namespace print {

// The module's functions (ValmeroPrintSupport() gives the table).
struct TPrintSupport {
    QPrinter *(*NewPrinter)(bool highResolution);
    void (*DeletePrinter)(QPrinter *printer);
    // The printer as the device the pages are painted on.
    QPagedPaintDevice &(*Device)(QPrinter &printer);
    // The desktop's print dialog for the printer, offering a page range; the caller runs it
    // and deletes it.
    QDialog *(*NewPrintDialog)(QPrinter &printer, QWidget *parent);
    // Every page, one copy.
    void (*Reset)(QPrinter &printer);
    // The page range the user chose (true, from and to as chosen), or none (false).
    bool (*ChosenRange)(const QPrinter &printer, int &from, int &to);
    int (*CopyCount)(const QPrinter &printer);
    // The default printer's paper sizes; empty without a default printer.
    QList<QPageSize> (*DefaultPrinterPageSizes)();
};

// The table, the module opened on the first call; null with error filled (the loader's reason)
// when the module cannot be loaded.
const TPrintSupport *Support(std::string *error = nullptr);

using TPrinterPtr = std::unique_ptr<QPrinter, void (*)(QPrinter *)>;
TPrinterPtr NewPrinter(const TPrintSupport &support, bool highResolution);

}  // namespace print
