// TFTisk: the print dialog "Tisk", bound to the print options (PrintOptions.h): which pages
// ("Rozsah stránek:", "Tisknout stránky:") and how many copies. "Možnosti" opens the desktop's
// printer dialog for the printer and its settings; a page range or copies chosen there come
// back into this dialog. Results: 1 "Tisk", 3 "Storno", 2 the close box.
#pragma once

#include "RPForm.h"

class QPrinter;
class QPushButton;
class TQXGroupBox;
class TQXIntEdit;
class TQXRadioButton;
class TQXStringEdit;
class TWPDocument;

class TFTisk : public TQXForm {
    Q_OBJECT
public:
    enum : int { mrAbort = 3 };
    // Created after SetNextFormData(&PrintOptions(), nullptr); prints go to printer.
    TFTisk(QWidget *parent, QPrinter &printer);

    // The text to print (may be null).
    const TWPDocument *PrintText = nullptr;

    QPrinter &Printer() const { return FPrinter; }

    void TiskClick();
    void StornoClick();
    void MoznostiClick();

    // The desktop's printer dialog; tests replace it. True when the user confirmed it.
    static bool (*RunPrinterDialog)(QWidget *parent, QPrinter &printer);

    TQXGroupBox *Rozsah, *Stranky;
    TQXRadioButton *RozsahVse, *RozsahVyber, *StrankyVse, *StrankySude, *StrankyLiche;
    TQXStringEdit *Vyber;
    TQXIntEdit *Kopie;
    QPushButton *Tisk, *Storno, *Moznosti;

private:
    QPrinter &FPrinter;
};
