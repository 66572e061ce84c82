/*
 * Asks for the name and folder of a new file and hands back one full path. The constructor fills
 * the folder and the suggested name from the folder options and lists the recent files. The change
 * button replaces only the folder label, and OK later reads the folder back from that label, so
 * the label is the state the two share. OK checks the name step by step, and a failed or refused
 * step returns with the dialog still open. The caller's text gets the path just before the dialog
 * ends with mrOk.
 */
#include "MCreateFileDialog.h"

#include "Cp1250.h"
#include "DocumentCommands.h"
#include "MainMenu.h"
#include "QXAppStatus.h"
#include "QXDataObject.h"
#include "QXDialogs.h"
#include "QXFiles.h"
#include "QXMessageSink.h"
#include "QXQt.h"
#include "FileLock.h"
#include "System.h"
#include "volby.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <fcntl.h>

namespace {

QLabel *Label(QWidget *parent, const char *text)
{
    auto *label = new QLabel(ToQString(text), parent);
    label->setWordWrap(true);
    return label;
}

}  // namespace

// A cancelled folder dialog gives an empty string, which is turned back into the folder passed in,
// so the caller can show the result without a check.
TQXString TFCreateFileDialog::PickDirectory(QWidget *parent, const TQXString &folder)
{
    const QString chosen = Dialogs().ChooseFolder(parent, QString(), ToQString(folder));
    return chosen.isEmpty() ? folder : FromQString(chosen);
}

TFCreateFileDialog::TFCreateFileDialog(QWidget *parent, TQXString *result)
    : TQXForm(parent), FResult(result), FPathLabel(new QLabel(this)), FName(new QLineEdit(this)),
      FRecent(new QListWidget(this)), FOk(new QPushButton(QStringLiteral("Ok"), this))
{
    setObjectName(QStringLiteral("FCreateFileDialog"));
    setWindowTitle(ToQString("Založit nový soubor"_cz));
    // Emptied at the start, so after a cancel the caller finds an empty path and not an old value.
    if (FResult)
        *FResult = TQXString();

    auto *grid = new QGridLayout(this);
    grid->addWidget(Label(this, "V režimu automatického ukládádní je nutné vždy zadat název pro nově vytvářený soubor !"_cz), 0, 0, 1, 2);
    grid->addWidget(Label(this, "Výchozí cestu a název souboru je možné změnit v menu Volby / Nastavení - na kartě Adresáře"_cz), 1, 0, 1, 2);
    grid->addWidget(Label(this, "Zadejte název nového souboru"_cz), 2, 0, 1, 2);
    grid->addWidget(Label(this, "Název souboru:"_cz), 3, 0);
    FName->setObjectName(QStringLiteral("QXStringEdit2"));
    grid->addWidget(FName, 3, 1);
    grid->addWidget(Label(this, "Výchozí cesta:"_cz), 4, 0);
    FPathLabel->setObjectName(QStringLiteral("PathLabel"));
    grid->addWidget(FPathLabel, 4, 1);
    auto *change = new QPushButton(ToQString("Změnit aktuální cestu pro uložení nového souboru"_cz), this);
    change->setObjectName(QStringLiteral("QXButton1"));
    grid->addWidget(change, 5, 1);
    grid->addWidget(Label(this, "Seznam naposledy zpracovávaných souborů:"_cz), 6, 0, 1, 2);
    FRecent->setObjectName(QStringLiteral("QXListBox1"));
    // The list is for reading only: disabled, it takes no clicks, and no signal of it is
    // connected.
    FRecent->setEnabled(false);
    FRecent->setMaximumHeight(80);
    grid->addWidget(FRecent, 7, 0, 1, 2);
    FOk->setObjectName(QStringLiteral("OKButton"));
    auto *cancel = new QPushButton(ToQString("Zrušit"_cz), this);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    grid->addWidget(FOk, 8, 0);
    grid->addWidget(cancel, 8, 1, Qt::AlignRight);
    SetDefaultButton(FOk, true);

    FPathLabel->setText(ToQString(GetOptionsGroup(OG_ADRESAR)->GetString("Adresar")));
    // an item the folder options do not declare reads as empty
    FName->setText(ToQString(GetOptionsGroup(OG_ADRESAR)->GetString("Default name")));
    if (QXCLBasedApplication)
        for (int i = 0; i < QXCLBasedApplication->MaxMRUItems; ++i) {
            // Empty slots are skipped, but the caption still gets the slot's own index: with slots
            // 0 and 2 filled, the two lines are made with 0 and 2.
            const TQXString path = QXCLBasedApplication->GetMRUItem(static_cast<uint32_t>(i));
            if (!path.IsEmpty())
                FRecent->addItem(ToQString(MRUCaption(i, path)));
        }
    FName->setFocus();

    connect(FOk, &QPushButton::clicked, this, &TFCreateFileDialog::OKButtonClick);
    connect(cancel, &QPushButton::clicked, this, &TFCreateFileDialog::CancelButtonClick);
    connect(change, &QPushButton::clicked, this, &TFCreateFileDialog::QXButton1Click);
}

void TFCreateFileDialog::OKButtonClick()
{
    const TQXString warning = "Upozornění"_cz;
    TQXString name = FromQString(FName->text());
    if (name.IsEmpty()) {
        QXMessageBox("Musí být vyplněn název souboru."_cz, warning, MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (HasForbiddenFileChars(name)) {
        // A yes only puts the corrected name into the field. The return after either answer lets
        // the user see the name and press OK again, which runs the checks afresh.
        if (QXMessageBox("Soubor zadaného jména obsahuje nepovolené znaky.\nMají se automaticky opravit?"_cz, warning,
                         MB_YESNO | MB_ICONQUESTION) == IDYES)
            FName->setText(ToQString(CorrectFileName(name)));
        return;
    }
    // The name is completed before the folder is joined to it, so the existence check, the
    // overwriting and the result all use the same path.
    name = WithPosExtension(name);
    TQXString path = FromQString(FPathLabel->text());
    AddBackslash(path);
    path += name;
    if (FileExist(path)) {
        if (QXMessageBox("Soubor zadaného jména již existuje.\nChcete ho opravdu přepsat?"_cz, warning,
                         MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
        // a file another document or program holds is never cut short
        const std::string utf8 = QXToUtf8(path);
        // The lock test must come before Open, because O_TRUNC empties the file as soon as it is
        // opened. A locked file gets -1 and so shares the message of a failed open. The descriptor
        // is closed at once, as opening serves only to empty the file and prove it can be written.
        // A path that does not exist yet skips this block and is not created here.
        const int fd = os::IsFileLocked(utf8) ? -1 : os::System().Open(utf8, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd >= 0)
            os::System().Close(fd);
        if (fd < 0) {
            QXMessageBox("Soubor není možné vytvořit! Buď je již otevřen, nebo k němu nemáte příslušná oprávnění!\n"
                         "Zkuste zvolit jiný název souboru."_cz,
                         warning, MB_OK | MB_ICONWARNING);
            if (FName->focusPolicy() != Qt::NoFocus)
                FName->setFocus();
            return;
        }
    }
    if (FResult)
        *FResult = path;
    done(mrOk);
}

void TFCreateFileDialog::CancelButtonClick()
{
    done(mrCancel);
}

void TFCreateFileDialog::QXButton1Click()
{
    FPathLabel->setText(ToQString(PickDirectory(this, FromQString(FPathLabel->text()))));
}
