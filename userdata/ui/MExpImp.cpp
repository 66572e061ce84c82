/*
 * Runs one modal dialog in eight modes, import on even numbers and export on odd ones, with its
 * captions taken from a table indexed by the mode. The folder is kept in a data object owned by
 * the dialog; typing and the folder picker both write to it. ShowExpImpDialog creates the object,
 * sets the mode before the dialog appears and returns the modal result. The action button moves no
 * data: it tells the user so and accepts.
 */
#include "MExpImp.h"

#include "Cp1250.h"
#include "MSmallDialogs.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXDialogs.h"
#include "QXQt.h"
#include "volby.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>


namespace {

// The empty item closes the list, so a new item goes before it.
DataItem kItems[] = {
    Temp("Adresar", QX_STRING),
    {},
};

// Given to the class as its init function, so "Adresar" is already filled when the constructor
// copies it into the edit.
void InitExpImp(TQXDataObject *o) { o->SetString("Adresar", GetUserDataDir()); }

TQXDataClass *ExpImpClass()
{
    // Built at the first call and kept until the program ends, so objects made from it never
    // outlive their class.
    static TQXDataClass cls("DC_EXPIMP", 0, kItems, 0, &InitExpImp);
    TQXDataClass::RegisterDataClass(&cls);
    return &cls;
}

struct TModeTexts {
    const char *Caption;
    bool Import;
    bool OldVersion;  // "Importovat data ze starší verze" shown
};

// The row number is the mode: mode 3 takes the diary export row, without the old-version button.
// Keep the order, and change the bound in SetMode together with the number of rows.
const TModeTexts kModes[] = {
    {"Import dat Editoru vybavení:"_cz, true, true},
    {"Export dat Editoru vybavení:"_cz, false, false},
    {"Import dat Znaleckého deníku:"_cz, true, true},
    {"Export dat Znaleckého deníku:"_cz, false, false},
    {"Import dat Zásobníku textů:"_cz, true, false},
    {"Export dat Zásobníku textů:"_cz, false, false},
    {"Import dat Databáze porovnatelných nemovitostí:"_cz, true, false},
    {"Export dat Databáze porovnatelných nemovitostí:"_cz, false, false},
};

}  // namespace

std::unique_ptr<TQXDataClassObject> NewExpImpData()
{
    return std::make_unique<TQXDataClassObject>(ExpImpClass());
}

// The object must not be null, because its folder is read at once.
TFExpImp::TFExpImp(std::unique_ptr<TQXDataClassObject> object, QWidget *parent) : QDialog(parent), FData(std::move(object))
{
    setWindowTitle(ToQString("Export / import dat"));
    FolderLabel = new QLabel(ToQString("Adresář:"_cz));
    FolderEdit = new QLineEdit(ToQString(FData->GetString("Adresar")));
    ChooseButton = new QPushButton(ToQString("Výběr adresáře"_cz));
    ActionButton = new QPushButton(ToQString("Provést"_cz));
    OldVersionButton = new QPushButton(ToQString("Importovat data ze starší verze"_cz));
    CancelButton = new QPushButton(ToQString("Zrušit"_cz));
    auto *grid = new QGridLayout(this);
    grid->addWidget(FolderLabel, 0, 0, 1, 2);
    grid->addWidget(FolderEdit, 1, 0);
    grid->addWidget(ChooseButton, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(OldVersionButton);
    buttons->addStretch();
    buttons->addWidget(ActionButton);
    buttons->addWidget(CancelButton);
    grid->addLayout(buttons, 2, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    resize(520, sizeHint().height());

    // textEdited reports typing only, so the picker's setText below does not write the folder a
    // second time.
    connect(FolderEdit, &QLineEdit::textEdited, this,
            [this](const QString &text) { FData->SetString("Adresar", FromQString(text)); });
    // The picker gets the current folder and replaces it only when confirmed; on cancel the object
    // and the edit keep their value.
    connect(ChooseButton, &QPushButton::clicked, this, [this] {
        TQXString folder = FData->GetString("Adresar");
        if (PickDirectory(&folder)) {
            FData->SetString("Adresar", folder);
            FolderEdit->setText(ToQString(folder));
        }
    });
    connect(ActionButton, &QPushButton::clicked, this, [this] {
        // nothing is read or written: say so rather than close as if it had worked
        ShowToolMessage(this, ToQString("Informace"),
                        ToQString("Přenos dat není k dispozici, žádná data nebyla přenesena."_cz),
                        QMessageBox::Information);
        accept();
    });
    connect(OldVersionButton, &QPushButton::clicked, this, [this] {
        if (FMode == 2)
            ShowToolMessage(this, ToQString("Informace"),
                            ToQString("Na načítání znaleckého deníku ze starších verzí zřady programů VALOLD se pracuje."_cz),
                            QMessageBox::Information);
    });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

TFExpImp::~TFExpImp() = default;

// A mode outside 0 to 7 returns before the table is indexed.
void TFExpImp::SetMode(int mode)
{
    if (mode < 0 || mode > 7)
        return;
    FMode = mode;
    const TModeTexts &m = kModes[mode];
    setWindowTitle(ToQString(m.Caption));
    FolderLabel->setText(ToQString(m.Import ? "Adresář pro import dat:"_cz : "Adresář pro export dat:"_cz));
    ActionButton->setText(ToQString(m.Import ? "Importovat data" : "Exportovat data"));
    OldVersionButton->setVisible(m.OldVersion);
}

int ShowExpImpDialog(int mode, QWidget *opener)
{
    TFExpImp dialog(NewExpImpData(), opener);
    // Only an import records its opener: mode 4 keeps it, mode 5 stores null. It is the dialog's
    // parent either way.
    dialog.SetOpener(mode % 2 == 0 ? opener : nullptr);
    dialog.SetMode(mode);
    return Dialogs().RunModal(dialog);
}
