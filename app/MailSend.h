// E-mail of the shell: the one entry SendMail, the attachment list of the internal mail
// window, the texts of the results, and the two routes (internal SMTP mailer, the desktop's
// mail program). The window itself is ui/MMail.h.
#pragma once

#include "QXString.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TQXDataObject;
namespace mail
{
struct TSmtpMessage;
struct TSmtpResult;
}

// Result codes of SendMail.
enum : int {
    MAIL_OK = 0,
    MAIL_CANCELLED = 1,
    MAIL_FAILURE = 2,
    MAIL_ATTACHMENT_NOT_FOUND = 11,
    MAIL_ATTACHMENT_NOT_MADE = 13,
    MAIL_BAD_RECIPIENT = 25,
    // the desktop route: the hand-over program is not installed; no mail program took the message
    MAIL_NO_HANDOVER_PROGRAM = 101,
    MAIL_NO_MAIL_PROGRAM = 102,
};

// The text of a result code ("Přerušeno uživatelem.", …, "Neznámá chyba.").
TQXString MailResultText(int code);
// What a caller shows for a failed send: "Odeslání e-mailu se nezdařilo. " + the result's
// text; empty for 0.
TQXString MailFailureMessage(int code);

// "1023 B", "1,0 kB", "2,50 MB" (the decimal comma of Czech notation).
TQXString AttachmentSizeText(uint64_t bytes);

// The attachment list of the internal mail window.
class TMailAttachments {
public:
    struct TLine {
        TQXString Path;
        TQXString Name; // the file name of the path
        TQXString Size; // AttachmentSizeText; empty when the file cannot be examined
    };
    // 1 when the path is listed already, else adds it and returns 0.
    int AddAttachment(const TQXString &path);
    // Adds every path of the list: a single entry without a check, several only the files
    // that exist (11 when one is missing, else 0). Attachments travel as lists: a path may
    // hold any character, ";" too.
    int AddAttachments(const std::vector<TQXString> &paths);
    // 1 for an index out of range, else 0.
    int RemoveAttachment(int index);
    const std::vector<TLine> &Lines() const { return FLines; }
    std::vector<TQXString> Paths() const;

private:
    std::vector<TLine> FLines;
};

// The sender line from the group "Komunikace": the name, a blank, "<" + address + ">".
TQXString MailSenderLine(TQXDataObject *komunikace);

// The SMTP message of the internal window: server, port and login from the group
// "Komunikace" (the password as the options keep it), "<" + trimmed line + ">" for To and Cc.
mail::TSmtpMessage MakeSmtpMessage(TQXDataObject *komunikace, const TQXString &from, const TQXString &to,
                                   const TQXString &cc, const TQXString &subject, const TQXString &body,
                                   const std::vector<TQXString> &attachments);

// Window state after a send (3 sent, 2 aborted, negative: the failure's code) and the status
// text for it.
struct TMailOutcome {
    int32_t State = 0;
    TQXString Status;
};
TMailOutcome MailOutcome(const mail::TSmtpResult &result);

// The desktop's mail program route: 0 when the program took the message (it cannot tell
// whether the message was then sent), MAIL_BAD_RECIPIENT for an address that fails its check,
// MAIL_NO_HANDOVER_PROGRAM when xdg-email could not be started, MAIL_NO_MAIL_PROGRAM when it
// found no mail program on the desktop, MAIL_FAILURE when the hand-over failed otherwise.
// An attachment whose path holds characters a mail program's arguments read (mail::
// IsPlainAttachmentPath, links resolved) goes as a copy under a plain name in a private
// folder that stays until the program ends (the mail program reads it later);
// MAIL_ATTACHMENT_NOT_MADE when that copy cannot be made.
using TMailProgramRunner = std::function<int(const std::vector<std::string> &arguments)>;
int SendMailClient(const TQXString &to, const TQXString &cc, const TQXString &subject,
                   const std::vector<TQXString> &attachments, const TQXString &body,
                   const TMailProgramRunner &runner = {});
// Said after a successful hand-over.
TQXString MailClientNotice();

// The maker's support address (set by the build, VALMERO_SUPPORT_MAIL).
TQXString SupportMailAddress();
// The support mail: the document's file (when it has one) to support under "Program Valmero";
// 0 or the result of SendMail.
int SendSupportMail(const TQXString &documentFile);
// Said when the support mail cannot be sent (code: the result of SendSupportMail).
TQXString SupportMailFailureMessage(int code);
// PEM file of the certificates the internal mail trusts instead of the system's; empty: the
// system's. A test sets it for its own server and puts it back.
extern std::string MailTrustedCertificates;

// The internal window's entry (installed by the windows; null without them).
using TShowMailWindow = int (*)(const TQXString &to, const TQXString &cc, const TQXString &subject,
                                const std::vector<TQXString> &attachments, const TQXString &body);
extern TShowMailWindow ShowMailWindowHook;

// "Pouzit interni e-mail" of "Komunikace" with the windows installed: SendMail shows the
// internal window (and returns before anything is sent).
bool UsesInternalMail();
// The one entry: the internal window when UsesInternalMail, else the desktop's mail program.
int SendMail(const TQXString &to, const TQXString &cc, const TQXString &subject,
             const std::vector<TQXString> &attachments, const TQXString &body);

// A private folder (mode 0700) in the program's temporary folder for attachments written
// for one message, and the path of a file in it under the plain base name of name, reduced
// further to what no mail program's arguments read (mail::PlainAttachmentName).
std::string MakeAttachmentFolder();
std::string AttachmentPath(const std::string &folder, const TQXString &name);
// Removes the files of such a folder and the folder itself.
void RemoveAttachmentFolder(const std::string &folder);
