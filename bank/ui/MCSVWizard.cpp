/*
 * Shows a small form that takes a unit list from a CSV file into the overview held by
 * ImportTarget. One button copies the shipped template to a private temporary folder and passes
 * the copy to the desktop; the other asks for a file, reads it whole and hands its text to
 * ImportBQUnitCsv. The opening page has to set ImportTarget before the second button is used,
 * since without it the form closes with nothing imported. Messages from the import are joined into
 * one box before the form closes.
 */
#include "MCSVWizard.h"

#include "AtomicFile.h"
#include "BankDesktop.h"
#include "Cp1250.h"
#include "KnownFolders.h"
#include "MarketSheets.h"
#include "QXButton.h"
#include "QXDataObject.h"
#include "QXDialogs.h"
#include "QXFormat.h"
#include "QXMessageSink.h"
#include "QXQt.h"
#include "System.h"
#include "UnitCsvImport.h"

#include <QLabel>
#include <QProgressBar>
#include <QStandardPaths>

#include <algorithm>
#include <string>

namespace {

// The two button names in bold repeat the captions set in the constructor, so a changed caption
// has to be changed here too. The text is UTF-8 with HTML tags, which is why the label gets it
// through fromUtf8 and is set to rich text.
const char kHelp[] =
    "<p>Průvodce umožňuje načíst údaje o jednotkách z externího souboru CSV, který lze snadno "
    "vytvořit v tabulkovém procesoru (Microsoft Excel, LibreOffice Calc).</p>"
    "<p>Tlačítkem <b>Otevření vzorové tabulky v programu MS Excel</b> otevřete vzorovou tabulku "
    "dodávanou s programem Valmero. Údaje o jednotkách z jiného zdroje (například z tabulky "
    "developera) do ní zkopírujte po blocích. První 3 řádky tabulky musí zůstat beze změny, údaje "
    "o jednotkách následují od čtvrtého řádku; druhý řádek je legendou sloupců.</p>"
    "<p>Vyplněnou tabulku uložte příkazem Soubor → Uložit jako s typem souboru <b>CSV</b> "
    "(oddělovač středník). Soubor pak načtěte tlačítkem <b>Načtení přehledu jednotek z CSV "
    "souboru</b>.</p>";

}  // namespace


// Every control is a child of the form, so Qt deletes it with the form. Positions are fixed: 12 +
// 536 = 548 leaves the same margin of 12 on the right of the 560 wide form as on the left.
TFCSVWizard::TFCSVWizard(QWidget *parent) : TQXForm(parent)
{
    setObjectName(QStringLiteral("FCSVWizard"));
    setWindowTitle(QString::fromUtf8("Průvodce importem přehledu jednotek z CSV souboru"));
    resize(560, 400);
    QXLabel1 = new QLabel(this);
    QXLabel1->setObjectName(QStringLiteral("QXLabel1"));
    QXLabel1->setText(QString::fromUtf8("Průvodce importem přehledu jednotek z CSV souboru"));
    QFont bold = QXLabel1->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    QXLabel1->setFont(bold);
    QXLabel1->setGeometry(12, 8, 536, 24);
    WPRichText1 = new QLabel(this);
    WPRichText1->setObjectName(QStringLiteral("WPRichText1"));
    WPRichText1->setTextFormat(Qt::RichText);
    WPRichText1->setWordWrap(true);
    WPRichText1->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    WPRichText1->setFrameShape(QFrame::StyledPanel);
    WPRichText1->setMargin(8);
    QFont arial(QStringLiteral("Arial"), 11);
    WPRichText1->setFont(arial);
    WPRichText1->setText(QString::fromUtf8(kHelp));
    WPRichText1->setGeometry(12, 38, 536, 250);
    QXButton1 = MarketButton(this, "QXButton1", "Otevření vzorové tabulky v programu MS Excel"_cz, 12, 300, 536);
    QXButton2 = MarketButton(this, "QXButton2", "Načtení přehledu jednotek z CSV souboru"_cz, 12, 330, 536);
    QXButton1->OnClick = [this](TQXButton *) { QXButton1Click(); };
    QXButton2->OnClick = [this](TQXButton *) { QXButton2Click(); };
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(12, 364, 536, 18);
    ProgressBar1->setTextVisible(false);
}

void TFCSVWizard::QXButton1Click()
{
    // the shipped file stays as it is: the user's program gets a copy
    std::string bytes;
    const std::string shipped = os::ProgramDataDir() + "/bank/Přehled jednotek.csv";
    const std::string folder = os::PrivateTempDir();
    const std::string copy = folder + "/Přehled jednotek.csv";
    // The order of the tests matters: an empty folder stops the chain before the copy's path is
    // used, and nothing is opened unless the template was read and its copy written. Mode 0600
    // lets only the user's own account read and write the copy.
    const bool opened = !folder.empty() && os::ReadWholeFile(shipped, bytes, kBQUnitCsvMaxBytes) &&
                        os::WriteFileAtomic(copy, bytes.data(), bytes.size(), nullptr, 0600) && *BankOpenFile() &&
                        BankOpenFile()(copy);
    if (opened)
        return;
    // the desktop hands the file on through xdg-open: without it no program is even asked
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty())
        QXMessageBox("Tabulku se vzorovým přehledem jednotek nelze zobrazit: program xdg-open, který soubor předává "
                     "tabulkovému procesoru, není nainstalován (balíček xdg-utils)."_cz,
                     "Chyba", MB_OK | MB_ICONERROR);
    else
        QXMessageBox("Tabulku se vzrovým přehledem jednotek nelze zobrazit. Pravděpodobně není \nnainstalován "
                     "Microsoft Excel."_cz,
                     "Chyba", MB_OK | MB_ICONERROR);
}

// Cancelling the file choice closes the form, while a file that cannot be read leaves it open for
// another try. The size limit is the one used for the template.
void TFCSVWizard::QXButton2Click()
{
    const QString file = BankAskFile(this, QString::fromUtf8("Načíst přehled jednotek"),
                                     QString::fromUtf8("Přehled jednotek ve formátu CSV (*.csv)|*.CSV"));
    if (file.isEmpty()) {
        done(mrCancel);
        return;
    }
    std::string text, error;
    if (!os::ReadWholeFile(file.toStdString(), text, kBQUnitCsvMaxBytes, &error)) {
        // the wizard stays open for another file
        QXMessageBox(Utf8ToQX("Soubor " + file.toStdString() + " nelze načíst: " + error), "Chyba", MB_OK | MB_ICONERROR);
        return;
    }
    // A last line without a newline still counts, hence the + 1: a text with 10 newlines gives 11
    // and a range of 3 to 11. A shorter text, such as one with a single newline, is held at 3 so
    // that the maximum never falls below the minimum.
    const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    ProgressBar1->setRange(3, std::max(3, lines));
    ProgressBar1->setValue(3);
    if (ImportTarget) {
        // The call returns when the import is over, so the bar goes from 3 straight to its
        // maximum.
        const std::vector<TQXString> messages = ImportBQUnitCsv(*ImportTarget, text);
        FImported = true;
        ProgressBar1->setValue(ProgressBar1->maximum());
        if (!messages.empty())
            QXMessageBox(BQImportMessageText(messages), "Upozornění"_cz, MB_OK | MB_ICONINFORMATION);
    }
    // The result is mrCancel after an import as well, so a caller has to ask Imported() and not
    // the result code.
    done(mrCancel);
}

TQXString BQImportMessageText(const std::vector<TQXString> &messages)
{
    // the import keeps as many as a box shows and counts the rest in its last one
    TQXString text;
    // The line break goes before each message but the first, so "a", "b", "c" become "a\nb\nc"
    // with no empty line at the end. An empty list gives an empty text.
    for (size_t i = 0; i < messages.size(); ++i) {
        if (i)
            text += "\n";
        text += messages[i];
    }
    return text;
}
