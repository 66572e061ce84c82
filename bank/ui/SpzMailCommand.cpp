/*
 * Builds the SPZ files and the report PDF of the active appraisal, copies its Word, Excel and PDF
 * documents to a temporary folder and mails everything. MailSPZCommand drives the steps in order
 * and stops at the first failure; one vector of names collects the attachments along the way. The
 * address, message and sending helpers are separate so that other commands can use them. The
 * temporary folder has to outlive the sending, and how long depends on whether the internal mail
 * window or the desktop's program is used.
 */
#include "SpzMailCommand.h"

#include "BankDocument.h"
#include "Cp1250.h"
#include "ExportNames.h"
#include "MMail.h"
#include "MMainWindow.h"
#include "MMessage.h"
#include "MailSend.h"
#include "Posudek.h"
#include "QXAppStatus.h"
#include "QXDataObject.h"
#include "QXException.h"
#include "QXFile.h"
#include "QXList.h"
#include "QXMessageSink.h"
#include "QXQt.h"
#include "ReportCommands.h"
#include "FrameContext.h"
#include "ReportOutput.h"
#include "SpzExport.h"
#include "SpzExportCommand.h"
#include "System.h"
#include "TextDocuments.h"
#include "volby.h"

#include <QCoreApplication>

#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char *kMailNotice = "Upozornění"_cz;

TQXReview *ActiveAppraisal(TFMainWindow &w)
{
    return ReviewBehind(w.ValApplication().ActiveDocument());
}

// The bank's address: "Email internal" in the bank's internal variant, else "Email banky";
// the name of the option the user fills in is given with it.
TQXString BankAddress(TQXString &option)
{
    // Without the options group the address is empty, which the caller treats like an option not
    // filled in.
    TQXDataObject *program = GetOptionsGroup(OG_PROGRAM);
    const bool internal = IsInternalVariantActive();
    option = internal ? TQXString("E-mail pro zasílání ocenění"_cz) : TQXString("E-mail banky pro zasílání SPZ souborů"_cz);
    TQXString address = program ? program->GetString(internal ? "Email internal" : "Email banky") : TQXString();
    // An address of spaces only becomes empty and so counts as missing.
    address.Trim();
    return address;
}

// Both ends are included: 20 and 23 are sent, 19 and 24 are not.
bool IsSentKind(uint8_t kind) { return kind >= 20 && kind <= 23; }

// The appraisal's Word, Excel and PDF documents copied into a private folder under plain base
// names (a stored name is the document's, not a path to follow); each path is added to names.
// An error is raised when a copy cannot be written; the folder then holds what
// was written so far.
void CopyDocuments(TQXReview &review, std::string &folder, std::vector<TQXString> &names)
{
    TQXList *records = review.Data.GetList("Podklady.Podklady");
    for (uint16_t i = 0; records && i < records->GetSize(); ++i) {
        auto *record = dynamic_cast<TQXDataObject *>(records->GetItem(i));
        TQXList *sets = record ? record->GetList("Soubory") : nullptr;
        for (uint16_t j = 0; sets && j < sets->GetSize(); ++j) {
            auto *set = dynamic_cast<TQXDataObject *>(sets->GetItem(j));
            TQXFile *file = set ? set->GetFile("Soubor1") : nullptr;
            if (file == nullptr || file->IsEmpty() || !IsSentKind(set->GetByte("Druh podkladu")))
                continue;
            // The folder is made at the first document that qualifies, so an appraisal without any
            // leaves folder empty and there is nothing to remove. As folder is the caller's
            // variable, the caller can still clean up after an exception.
            if (folder.empty()) {
                folder = MakeAttachmentFolder();
                if (folder.empty())
                    throw EQXException("Dočasnou složku pro přílohy nelze vytvořit."_cz);
            }
            // two documents of one name both go
            std::string path = AttachmentPath(folder, file->GetName());
            // Counts up until the name is free: a second "plan.pdf" becomes "2_plan.pdf", a third
            // "3_plan.pdf". The number goes in front, so the extension survives.
            for (int n = 2; os::System().Access(path, F_OK) == 0; ++n)
                path = AttachmentPath(folder, TQXString(std::to_string(n).c_str()) + "_" + file->GetName());
            file->SaveFile(Utf8ToQX(path).ToAnsiString());
            names.push_back(Utf8ToQX(path));
        }
    }
}

// The copies go once the mail no longer needs them: the internal window sends later, the
// desktop's mail program may read them until the program ends.
void RemoveCopiesLater(const std::string &folder, bool internal)
{
    // Shared by all copies of the lambda that the connections hold. Both Sent and destroyed may
    // fire, and clearing the shared name keeps the later one from removing the same folder again.
    auto pending = std::make_shared<std::string>(folder);
    const auto remove = [pending] {
        RemoveAttachmentFolder(*pending);
        pending->clear();
    };
    if (internal && WMail != nullptr) {
        // Sent covers a mail that went out; destroyed covers a window closed without sending.
        QObject::connect(WMail, &TFMail::Sent, remove);
        QObject::connect(WMail, &QObject::destroyed, remove);
    } else if (QCoreApplication *app = QCoreApplication::instance()) {
        QObject::connect(app, &QCoreApplication::aboutToQuit, remove);
    } else {
        // With no application object no later moment can be awaited, so the copies go now.
        remove();
    }
}

}  // namespace

TQXString BankMailAddressOrSay()
{
    TQXString option;
    const TQXString bank = BankAddress(option);
    if (bank.IsEmpty())
        QXMessageBox(TQXString("Není zadána e-mailová adresa banky. Zadejte ji v nastavení programu (\""_cz) + option +
                         "\").",
                     kMailNotice, MB_OK | MB_ICONWARNING);
    return bank;
}

// With a contact address of "a@b" the mail goes to it and the bank is in Cc; with an empty or
// blank one the bank moves to To and Cc stays empty. The subject is the company, or first name and
// surname joined by a space, and subjectEnd brings its own separator.
TBankMail MakeBankMail(TQXReview &review, const TQXString &bank, const char *subjectEnd)
{
    TBankMail mail;
    mail.To = review.Data.GetString("Kontakt.Email");
    mail.To.Trim();
    if (mail.To.IsEmpty())
        mail.To = bank;
    else
        mail.Cc = bank;
    mail.Subject = review.Data.GetString("Objednatel.Spolecnost");
    if (mail.Subject.IsEmpty())
        mail.Subject =
            review.Data.GetString("Objednatel.Jmeno") + " " + review.Data.GetString("Objednatel.Prijmeni");
    mail.Subject += subjectEnd;
    return mail;
}

// Only the attachment failure is retried, this time without files. The first result is returned
// even if the retry succeeds, so the caller still knows that the attachments did not go.
int SendBankMail(const TBankMail &mail, const std::vector<TQXString> &attachments)
{
    const TQXString body("Automatický e-mail z programu Valmero"_cz);
    const int result = SendMail(mail.To, mail.Cc, mail.Subject, attachments, body);
    if (result == MAIL_ATTACHMENT_NOT_FOUND) {
        QXMessageBox("Vytvoření e-mailové zprávy s přílohami se nezdařilo, z důvodů omezení daných systémem."_cz,
                     TQXString("Chyba"), MB_OK | MB_ICONINFORMATION);
        SendMail(mail.To, mail.Cc, mail.Subject, {}, body);
    }
    return result;
}

namespace {

void MailSPZCommand(TFMainWindow &w)
{
    VyhotoveniText = TQXString();
    // Has to precede the check and both exports, which read the document and not the edit on
    // screen.
    CommitActiveEdit(dynamic_cast<QWidget *>(w.ValApplication().ActiveWindow()));
    TQXReview *review = ActiveAppraisal(w);
    if (review == nullptr) {
        QXMessageBox("Odhad nelze převést do formátu PDF. Není aktivní žádný odhad."_cz, kMailNotice,
                     MB_OK | MB_ICONWARNING);
        return;
    }
    // The cheap conditions, address and completeness, are settled before any file is made.
    const TQXString bank = BankMailAddressOrSay();
    if (bank.IsEmpty())
        return;
    if (!IsCompleteBankAppraisal(review))
        return;

    // The wait window is hidden before each message box of this function, so that it does not stay
    // in front of the question with its wait cursor.
    MessageWindow wait(TQXString("Probíhá export odhadu ..."_cz), Qt::WaitCursor);
    const auto progress = [&wait](const char *line) { wait.ExtendedMessage(TQXString(line)); };
    progress("   vytváří se SPZ soubor ..."_cz);
    std::vector<TQXString> names;
    try {
        // Empty dialogs are passed: this run offers no overwrite question and no choice of file.
        // The paths of the files made are returned in names.
        ExportSPZ(review, names, true, {});
    } catch (const Exception &e) {
        wait.Hide();
        QXMessageBox(e.Message(), TQXString("Chyba"), MB_OK | MB_ICONERROR);
        return;
    }
    progress("   probíhá sestavení PDF dokumentu ..."_cz);
    const TQXString pdf = MakeExportFileName(review, TQXString(), TQXString(".pdf"), true);
    if (!PDFCreate(w, true, pdf)) {
        wait.Hide();
        QXMessageBox("Nelze vytvořit výstup do PDF souboru"_cz, kMailNotice, MB_OK | MB_ICONINFORMATION);
        return;
    }
    // The order of attachments is the SPZ files, then the PDF, then the copied documents.
    names.push_back(pdf);

    const TBankMail mail = MakeBankMail(*review, bank, " - SPZ a PDF soubor");

    std::string folder;
    try {
        CopyDocuments(*review, folder, names);
    } catch (const Exception &e) {
        // The copying may have failed halfway, so whatever is already in the folder is removed
        // before the message.
        RemoveAttachmentFolder(folder);
        wait.Hide();
        QXMessageBox(TQXString("Přílohy posudku nelze připravit k odeslání. "_cz) + e.Message(), TQXString("Chyba"),
                     MB_OK | MB_ICONERROR);
        return;
    }

    // Read once before sending, so that the cleanup and the final notice go by the same mode.
    const bool internal = UsesInternalMail();
    const int result = SendBankMail(mail, names);
    if (!folder.empty()) {
        // a mail program that refused the message reads nothing more
        if (!internal && result != MAIL_OK && result != MAIL_ATTACHMENT_NOT_FOUND)
            RemoveAttachmentFolder(folder);
        else
            RemoveCopiesLater(folder, internal);
    }
    wait.Hide();
    // The success notice is for the desktop's mail program only; with the internal window a
    // successful result passes without a message here.
    if (result != MAIL_OK)
        QXMessageBox(MailFailureMessage(result), TQXString("Chyba"), MB_OK | MB_ICONINFORMATION);
    else if (!internal)
        QXMessageBox(MailClientNotice(), kMailNotice, MB_OK | MB_ICONINFORMATION);
}

}  // namespace

void InstallSPZMailCommand(TFMainWindow &w)
{
    w.SetHandler(QStringLiteral("OdeslatSPZaPDFsouboremailem1Click"), [&w] { MailSPZCommand(w); });
}
