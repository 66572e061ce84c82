// The module "libvalmero_print.so": Qt's print support behind the table of PrintSupport.h. It
// calls nothing of the program, so the program exports nothing for it.
#include "PrintSupport.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

// The caller owns the printer and gives it back through DeletePrinter.
QPrinter *NewPrinter(bool highResolution)
{
    return new QPrinter(highResolution ? QPrinter::HighResolution : QPrinter::ScreenResolution);
}

// The program knows QPrinter as a declared name only, so the delete, which needs the destructor,
// has to happen on this side.
void DeletePrinter(QPrinter *printer)
{
    delete printer;
}

QPagedPaintDevice &Device(QPrinter &printer)
{
    return printer;
}

QDialog *NewPrintDialog(QPrinter &printer, QWidget *parent)
{
    // The dialog keeps a pointer to the printer, so the printer must outlive it.
    auto *dialog = new QPrintDialog(&printer, parent);
    dialog->setOption(QAbstractPrintDialog::PrintPageRange);
    return dialog;
}

void Reset(QPrinter &printer)
{
    printer.setPrintRange(QPrinter::AllPages);
    printer.setCopyCount(1);
}

// Leaves from and to untouched when it returns false. A first page of 0 means that no range is
// set, even in page range mode.
bool ChosenRange(const QPrinter &printer, int &from, int &to)
{
    if (printer.printRange() != QPrinter::PageRange || printer.fromPage() <= 0)
        return false;
    from = printer.fromPage();
    to = printer.toPage();
    return true;
}

int CopyCount(const QPrinter &printer)
{
    return printer.copyCount();
}

QList<QPageSize> DefaultPrinterPageSizes()
{
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    return printer.isNull() ? QList<QPageSize>() : printer.supportedPageSizes();
}

}  // namespace

// C linkage keeps the name unmangled for the lookup by name in Support(). The table is filled by
// position, so its entries must follow the member order of TPrintSupport.
extern "C" __attribute__((visibility("default"))) const print::TPrintSupport *ValmeroPrintSupport()
{
    static const print::TPrintSupport table = {&NewPrinter, &DeletePrinter, &Device, &NewPrintDialog, &Reset,
                                               &ChosenRange, &CopyCount, &DefaultPrinterPageSizes};
    return &table;
}
