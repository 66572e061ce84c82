/*
 * Keeps one external file inside the attachment sheet and hands copies of it to the desktop.
 * ChangeFile checks a chosen file by name, size and signature before it replaces the stored bytes.
 * OpenExternally and PrintExternally both go through Copy, which writes the stored bytes to a
 * temporary file, so the desktop's programs work on that copy and not on the document's data. The
 * kind given at construction selects the texts, the file filter, the checks and the way of
 * printing.
 */
#include "MYBFrames.h"

#include "BankControls.h"
#include "BankDesktop.h"
#include "Cp1250.h"
#include "MarketSheets.h"
#include "QXButton.h"
#include "QXDataObject.h"
#include "QXFile.h"
#include "QXFiles.h"
#include "QXIntEdit.h"
#include "QXMessageSink.h"
#include "QXQt.h"
#include "QXStringEdit.h"
#include "Streams.h"
#include "System.h"

#include <QLabel>

#include <string>

namespace {

// An attachment is kept inside the document; larger files are refused when chosen.
constexpr size_t kMaxAttachmentBytes = 64u << 20;

// Takes UTF-8 and converts the whole text at once, so that file paths and system errors can be
// joined to the message; that is why callers pass literals without _cz.
void Warn(const std::string &utf8)
{
    QXMessageBox(Utf8ToQX(utf8), "Upozornění"_cz, MB_OK | MB_ICONWARNING);
}

}  // namespace

TFYBAttachmentFrame::TFYBAttachmentFrame(QWidget *owner, TYBAttachmentKind kind) : TQXMainFrame(owner), FKind(kind)
{
    const TYBAttachmentTexts &t = YBAttachmentTexts(kind);
    setObjectName(QStringLiteral("FYBAttachmentFrame"));
    resize(560, 150);
    QXLabel1 = BankLabel(this, t.Label, 8, 10, 110);
    QXStringEdit1 = new TQXStringEdit(this, "Popis1");
    QXStringEdit1->setObjectName(QStringLiteral("QXStringEdit1"));
    // The path is read-only for the user; it changes through ChangeFile, together with the stored
    // file.
    QXStringEdit1->setEnabled(false);
    QXStringEdit1->setGeometry(120, 8, 300, 20);
    QXButton3 = MarketButton(this, "QXButton3", "Změnit soubor"_cz, 428, 6, 120);
    QXButton1 = MarketButton(this, "QXButton1", t.Open, 120, 36, 210);
    QXButton2 = MarketButton(this, "QXButton2", t.Print, 338, 36, 210);
    BankLabel(this, "Počet stran:"_cz, 8, 72, 110);
    QXIntEdit1 = new TQXIntEdit(this, "Počet stran"_cz);
    QXIntEdit1->setObjectName(QStringLiteral("QXIntEdit1"));
    QXIntEdit1->IntType = itDWord;
    QXIntEdit1->setGeometry(120, 70, 60, 20);
    QLabel *first = BankLabel(this, t.Warning, 8, 100, 540, true);
    QLabel *second = BankLabel(this, kYBAttachmentWarning2, 8, 118, 540, true);
    for (QLabel *l : {first, second}) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, Qt::red);
        l->setPalette(p);
    }
    QXButton3->OnClick = [this](TQXButton *) { ChangeFile(); };
    QXButton1->OnClick = [this](TQXButton *) { OpenExternally(); };
    QXButton2->OnClick = [this](TQXButton *) { PrintExternally(); };
}

// Every check comes before the first change to the sheet, so a refused or unreadable file leaves
// the previous attachment as it was.
void TFYBAttachmentFrame::ChangeFile()
{
    const TYBAttachmentTexts &t = YBAttachmentTexts(FKind);
    const QString chosen = BankAskFile(this, ToQString("Změnit soubor"_cz), ToQString(t.Filter));
    if (chosen.isEmpty())
        return;
    // The name is kept in two encodings: path in UTF-8 for reading the file and for messages,
    // qxPath for the name checks and the sheet.
    const std::string path = chosen.toStdString();
    const TQXString qxPath = Utf8ToQX(path);
    if (!IsYBAttachmentName(FKind, qxPath)) {
        QXMessageBox(TQXString(t.Refusal), "Upozornění"_cz, MB_OK);
        return;
    }
    std::string bytes, error;
    // The limit is 64 << 20 = 67,108,864 bytes, because the content is held in memory and then in
    // the document.
    if (!os::ReadWholeFile(path, bytes, kMaxAttachmentBytes, &error)) {
        Warn("Soubor " + path + " nelze načíst: " + error);
        return;
    }
    // The extension alone proves little, so the first check is backed by the content: a file
    // merely renamed to the expected type is refused here.
    if (!HasYBAttachmentSignature(GetNameExtension(qxPath), bytes.data(), bytes.size())) {
        Warn("Obsah souboru " + path + " neodpovídá jeho typu, přílohu nelze vložit.");
        return;
    }
    TQXDataObject *sheet = GetData();
    // Without a sheet the path is only displayed; nothing is stored, so Copy will find no file.
    if (sheet == nullptr) {
        QXStringEdit1->setText(chosen);
        return;
    }
    TQXFile *&file = sheet->GetFile("Soubor1");
    if (file == nullptr)
        return;
    // The old content goes before the new is written, so nothing of a longer earlier file remains.
    file->Clear();
    const size_t slash = path.find_last_of('/');
    // Only the base name is stored with the file: "/home/a/plan.pdf" gives "plan.pdf". The full
    // path goes to "Popis1" below.
    file->ChangeName(Utf8ToQX(slash == std::string::npos ? path : path.substr(slash + 1)).ToAnsiString());
    file->GetFile().WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    sheet->SetString("Popis1", qxPath);
    // The sheet was changed behind the edit's back, so the edit has to read its value again.
    QXStringEdit1->ReloadValue();
    CallHook(&TQXConfig::DataChangedHook, this);
}

// An empty result means the callers should just stop: either there is no sheet or no stored
// content, which passes silently, or the copy failed and the user has been told.
std::string TFYBAttachmentFrame::Copy()
{
    TQXDataObject *sheet = GetData();
    TQXFile *file = sheet ? sheet->GetFile("Soubor1") : nullptr;
    if (file == nullptr || file->IsEmpty())
        return {};
    std::string error;
    const std::string path = WriteYBAttachmentCopy(FKind, *file, &error);
    if (path.empty() && !error.empty())
        Warn(error);
    return path;
}

void TFYBAttachmentFrame::OpenExternally()
{
    const std::string path = Copy();
    if (path.empty())
        return;
    // The hook may be unset, hence the test before the call; an unset hook and a failed start give
    // the same message.
    if (!*BankOpenFile() || !BankOpenFile()(path))
        Warn("Přílohu nelze otevřít, pro tento typ souboru není v systému nastaven žádný program.");
}

void TFYBAttachmentFrame::PrintExternally()
{
    const std::string path = Copy();
    if (path.empty())
        return;
    // Only a PDF is sent to the printer directly. The other kinds are opened, and the user is
    // asked to print from the program that shows them.
    if (FKind == TYBAttachmentKind::Pdf) {
        if (!*BankPrintPdf() || !BankPrintPdf()(path))
            Warn("Přílohu nelze vytisknout, tiskový systém není k dispozici (příkaz lp).");
        return;
    }
    if (!*BankOpenFile() || !BankOpenFile()(path)) {
        Warn("Přílohu nelze otevřít, pro tento typ souboru není v systému nastaven žádný program.");
        return;
    }
    QXMessageBox("Příloha je otevřena v programu, který pro ni systém nabízí. Vytiskněte ji prosím z něj."_cz,
                 "Upozornění"_cz, MB_OK | MB_ICONINFORMATION);
}
