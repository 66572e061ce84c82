/*
 * Lets the user choose pages and copies before printing, keeping the choices in the bound data
 * object rather than in the dialog. What the desktop's printer dialog returns is written to the
 * same fields and shown by binding the data again. Confirming first stores what is still being
 * typed, then checks the page selection, and closes with mrOk only if both succeed. The printer is
 * held by reference and must outlive the dialog.
 */
#include "MTisk.h"

#include "Cp1250.h"
#include "PrintOptions.h"
#include "PrintSupport.h"
#include "QXComDef.h"
#include "QXDataObject.h"
#include "QXDialogs.h"
#include "QXGroupBox.h"
#include "QXIntEdit.h"
#include "QXMessageSink.h"
#include "QXQt.h"
#include "QXStringEdit.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <memory>

namespace {

bool ShowPrinterDialog(QWidget *parent, QPrinter &printer)
{
    // the printer came from the module, which is open
    const print::TPrintSupport *support = print::Support();
    if (!support)
        return false;
    // The unique_ptr can destroy the dialog on return because RunModal has finished with it by
    // then. A missing support module gives the same answer as a cancelled dialog: false.
    const std::unique_ptr<QDialog> dialog(support->NewPrintDialog(printer, parent));
    return Dialogs().RunModal(*dialog) == QDialog::Accepted;
}

// index is the value the button stands for in its group's field: "Vybrané listy" has index 1,
// which is what the code writes to "ROZSAH" to select it.
TQXRadioButton *Radio(TQXGroupBox *group, int index, const char *caption, int top)
{
    auto *button = new TQXRadioButton(group, index);
    button->setText(ToQString(TQXString(caption)));
    button->setGeometry(12, top, 116, 20);
    return button;
}

}  // namespace

bool (*TFTisk::RunPrinterDialog)(QWidget *, QPrinter &) = &ShowPrinterDialog;

TFTisk::TFTisk(QWidget *parent, QPrinter &printer) : TQXForm(parent), FPrinter(printer)
{
    setObjectName(QStringLiteral("FTisk"));
    setWindowTitle(QStringLiteral("Tisk"));
    setFixedSize(366, 214);

    Rozsah = new TQXGroupBox(this, "ROZSAH");
    Rozsah->setObjectName(QStringLiteral("QXGroupBox1"));
    Rozsah->setTitle(ToQString("Rozsah stránek:"_cz));
    Rozsah->setGeometry(8, 8, 230, 82);
    RozsahVse = Radio(Rozsah, 0, "Všechny"_cz, 24);
    RozsahVyber = Radio(Rozsah, 1, "Vybrané listy"_cz, 52);
    Vyber = new TQXStringEdit(Rozsah, "VYBER");
    Vyber->setObjectName(QStringLiteral("QXStringEdit1"));
    Vyber->setGeometry(132, 50, 88, 22);
    // Typing a page list chooses it.
    Vyber->OnEdited = [this](TQXWinControl *) {
        // The value goes to the data, not to the radio button, so the group has to reload before
        // the choice becomes visible.
        Data->SetByte("ROZSAH", 1);
        Rozsah->ReloadValue();
    };

    Stranky = new TQXGroupBox(this, "STRANKY");
    Stranky->setObjectName(QStringLiteral("QXGroupBox2"));
    Stranky->setTitle(ToQString("Tisknout stránky:"_cz));
    Stranky->setGeometry(8, 98, 230, 106);
    StrankyVse = Radio(Stranky, 0, "Všechny"_cz, 24);
    StrankySude = Radio(Stranky, 1, "Sudé"_cz, 50);
    StrankyLiche = Radio(Stranky, 2, "Liché"_cz, 76);

    auto *copies = new QLabel(ToQString("Počet kopií:"_cz), this);
    copies->setGeometry(250, 14, 108, 18);
    Kopie = new TQXIntEdit(this, "POCET_KOPII");
    Kopie->setObjectName(QStringLiteral("QXIntEdit1"));
    Kopie->setGeometry(250, 34, 60, 22);
    // The copy count is stored as one byte, and 255 is the largest value that fits.
    Kopie->MaxValue = 255;
    copies->setBuddy(Kopie);

    Tisk = new QPushButton(QStringLiteral("Tisk"), this);
    Tisk->setObjectName(QStringLiteral("QXButton1"));
    Tisk->setGeometry(258, 112, 100, 26);
    Storno = new QPushButton(QStringLiteral("Storno"), this);
    Storno->setObjectName(QStringLiteral("QXButton2"));
    Storno->setGeometry(258, 144, 100, 26);
    Moznosti = new QPushButton(ToQString("Možnosti"_cz), this);
    Moznosti->setObjectName(QStringLiteral("QXButton3"));
    Moznosti->setGeometry(258, 176, 100, 26);
    SetDefaultButton(Tisk, true);

    connect(Tisk, &QPushButton::clicked, this, &TFTisk::TiskClick);
    connect(Storno, &QPushButton::clicked, this, &TFTisk::StornoClick);
    connect(Moznosti, &QPushButton::clicked, this, &TFTisk::MoznostiClick);
}

void TFTisk::TiskClick()
{
    // What is still being typed counts; a refused value keeps the dialog open.
    if (!Vyber->SetData(nullptr, sopUser) || !Kopie->SetData(nullptr, sopUser))
        return;
    TPageSelection pages;
    // Called here only as a test: pages is filled and then dropped. On failure the dialog stays
    // open with the focus in the page list.
    if (!PageSelectionOf(*Data, pages)) {
        QXMessageBox(PageListMessage(), "Upozornění"_cz, MB_OK | MB_ICONWARNING);
        Vyber->setFocus();
        return;
    }
    done(mrOk);
}

void TFTisk::StornoClick()
{
    done(mrAbort);
}

// The printer's own page range and copies, when the user set them there, become this dialog's.
void TFTisk::MoznostiClick()
{
    const print::TPrintSupport *support = print::Support();
    if (!PrintText || !support)
        return;
    // Resetting before the dialog opens keeps a range or copy count from an earlier run from being
    // read below as a new choice.
    support->Reset(FPrinter);
    if (!RunPrinterDialog(this, FPrinter))
        return;
    if (int from = 0, to = 0; support->ChosenRange(FPrinter, from, to)) {
        // A missing or smaller end is raised to the start: from 5 and to 0 give "5", while 2 and 7
        // give "2-7".
        to = std::max(to, from);
        const std::string list = from == to ? std::to_string(from) : std::to_string(from) + "-" + std::to_string(to);
        Data->SetString("VYBER", TQXString(list.c_str()));
        Data->SetByte("ROZSAH", 1);
    }
    // A count of 1 leaves the number already in this dialog alone; larger ones are capped before
    // the cast, so 300 becomes 255 instead of wrapping to 44.
    if (const int copies = support->CopyCount(FPrinter); copies > 1)
        Data->SetByte("POCET_KOPII", static_cast<uint8_t>(std::min(copies, 255)));
    // Each copy is printed on its own, with its number in "VYHOTOVENI".
    support->Reset(FPrinter);
    // Binding the same objects again makes the controls show the fields written above.
    SetDataObject(Data, ExtraData);
}
