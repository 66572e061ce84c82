// E-mail of the shell: result texts, attachment list, the two routes.
#include "MailSend.h"

#include "KnownFolders.h"
#include "MailClient.h"
#include "System.h"
#include "QXDataObject.h"
#include "QXFiles.h"
#include "QXFormat.h"
#include "SmtpMailer.h"
#include "volby.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The texts are UTF-8 here; MailResultText converts them for the program.
struct TResultText {
    int Code;
    const char *Text;
};
// Codes 1 to 26 follow the numbering of Simple MAPI results, while 101 and 102 are the program's
// own for the desktop route. A code without a row, such as 7, gets the general text of
// MailResultText.
constexpr TResultText kResultTexts[] = {
    {1, "Přerušeno uživatelem."},
    {2, "Nespecifikovaná chyba."},
    {3, "Chyba přihlášení."},
    {4, "Nedostatečné místo na disku."},
    {5, "Nedostatek paměti."},
    {6, "Přístup odepřen."},
    {8, "Příliš mnoho MAPI sessions."},
    {9, "Příliš mnoho souborů k přiložení."},
    {10, "Příliš mnoho příjemců."},
    {11, "Příloha nenalezena."},
    {12, "Chyba při otevírání přílohy."},
    {13, "Chyba při vytváření přílohy."},
    {14, "Neznámý příjemce"},
    {15, "Špatný typ příjemce."},
    {16, "Žádné zprávy."},
    {17, "Zpráva neplatná."},
    {18, "Příliš dlouhé tělo zprávy."},
    {19, "Neplatná MAPI session."},
    {20, "Nepodporovaný typ."},
    {21, "Nejednoznačný příjemce."},
    {22, "Zpráva používána."},
    {23, "Chyba síťového připojení."},
    {24, "Neplatná pole."},
    {25, "Neplatný příjemce."},
    {26, "Nepodporovaná funkce."},
    {101, "Program xdg-email, který předává zprávy poštovnímu programu, není nainstalován (balíček xdg-utils). "
          "Ve Volbách na záložce Komunikace lze místo něj zvolit vnitřního klienta elektronické pošty."},
    {102, "Program xdg-email nenašel žádný poštovní program, který by zprávu převzal. Nastavte poštovní program "
          "v systému, nebo ve Volbách na záložce Komunikace zvolte vnitřního klienta elektronické pošty."},
};

// xdg-email's exit status when a program it needs (the desktop's mail program or opener) is missing.
constexpr int kXdgToolMissing = 3;

std::string U8(const TQXString &s)
{
    return QXToUtf8(s);
}

// Strips blanks and tabs at both ends only; a line break stays in the text. A line of nothing but
// blanks returns early, since the substring below needs a first character to start from.
TQXString Trimmed(const TQXString &s)
{
    std::string t(s.ToCharPtr(), s.Length());
    const size_t a = t.find_first_not_of(" \t");
    if (a == std::string::npos)
        return TQXString();
    return TQXString(t.substr(a, t.find_last_not_of(" \t") - a + 1).c_str());
}

// Only a regular file counts, so a folder gives false. On false, size keeps the caller's value,
// and callers must go by the result.
bool FileSize(const TQXString &path, uint64_t &size)
{
    struct stat st {};
    if (os::System().Stat(U8(path), st, true) != 0 || !S_ISREG(st.st_mode))
        return false;
    size = static_cast<uint64_t>(st.st_size);
    return true;
}

TQXString NamePart(const TQXString &path)
{
    const std::string p(path.ToCharPtr(), path.Length());
    const size_t slash = p.find_last_of('/');
    return TQXString(slash == std::string::npos ? p.c_str() : p.substr(slash + 1).c_str());
}

// The folder of this run's plain copies of attachments for the desktop's mail program, which
// reads them after the hand-over: removed when the program ends.
class TCopyFolder {
public:
    // PlainCopy holds the one object as a static, so this runs at program exit. If no copy was
    // ever needed the path is empty and nothing is removed.
    ~TCopyFolder() { RemoveAttachmentFolder(FPath); }
    const std::string &Path()
    {
        struct stat st {};
        // Checked on every call, because the temporary folder may be cleared while the program
        // runs; a new folder is then made. If that fails the path is empty, and the next call
        // tries again.
        if (FPath.empty() || os::System().Stat(FPath, st, false) != 0 || !S_ISDIR(st.st_mode))
            FPath = MakeAttachmentFolder();
        return FPath;
    }

private:
    std::string FPath;
};

// A copy of the file under a plain name in the copies' folder, its resolved path; empty when
// it cannot be made or its folder's own path is not plain.
std::string PlainCopy(const TQXString &source)
{
    static TCopyFolder folder;
    const std::string &dir = folder.Path();
    if (dir.empty())
        return {};
    const TQXString name = NamePart(source);
    std::string path = AttachmentPath(dir, name);
    // Earlier copies stay in the folder, as a mail program may still be reading them, so a taken
    // name must not be overwritten. After "plan.pdf" the names tried are "2_plan.pdf",
    // "3_plan.pdf" and so on, each reduced by AttachmentPath.
    for (int n = 2; os::System().Access(path, F_OK) == 0; ++n)
        path = AttachmentPath(dir, TQXString(std::to_string(n).c_str()) + "_" + name);
    if (!QXCopyFile(source, Utf8ToQX(path), false))
        return {};
    // Only the file name was made plain. The folder above it may still resolve to a path with
    // other characters, so the full resolved path is checked once more.
    path = os::RealPath(path);
    return mail::IsPlainAttachmentPath(path) ? path : std::string();
}

}  // namespace

TShowMailWindow ShowMailWindowHook = nullptr;
std::string MailTrustedCertificates;

TQXString MailResultText(int code)
{
    for (const TResultText &t : kResultTexts)
        if (t.Code == code)
            return Utf8ToQX(t.Text);
    return Utf8ToQX("Neznámá chyba.");
}

TQXString MailFailureMessage(int code)
{
    if (code == MAIL_OK)
        return TQXString();
    return Utf8ToQX("Odeslání e-mailu se nezdařilo. ") + MailResultText(code);
}

// The unit is chosen before rounding: 1536 bytes give "1,5 kB", and 1048575 bytes, one short of a
// megabyte, still give "1024,0 kB".
TQXString AttachmentSizeText(uint64_t bytes)
{
    if (bytes < 1024)
        return FormatInt(static_cast<int64_t>(bytes), false) + " B";
    if (bytes < 0x100000)
        return FormatFixed(static_cast<double>(bytes) / 1024.0, 1) + " kB";
    return FormatFixed(static_cast<double>(bytes) / 1048576.0, 2) + " MB";
}

int TMailAttachments::AddAttachment(const TQXString &path)
{
    // Paths are compared as text, so the same file reached by two spellings is listed twice.
    for (const TLine &l : FLines)
        if (l.Path == path)
            return 1;
    TLine line;
    line.Path = path;
    line.Name = NamePart(path);
    uint64_t size = 0;
    // A file that cannot be examined is still listed, with an empty size, and the result is 0 as
    // well.
    if (FileSize(path, size))
        line.Size = AttachmentSizeText(size);
    FLines.push_back(line);
    return 0;
}

int TMailAttachments::AddAttachments(const std::vector<TQXString> &paths)
{
    // A single path goes in unexamined and the result is 0 even when the file is missing or
    // already listed.
    if (paths.size() == 1) {
        AddAttachment(paths.front());
        return 0;
    }
    int result = 0;
    // A missing file does not stop the loop: the others are still added and the code reports that
    // at least one was left out. Paths listed already are skipped without changing the result.
    for (const TQXString &p : paths) {
        uint64_t size = 0;
        if (FileSize(p, size))
            AddAttachment(p);
        else
            result = MAIL_ATTACHMENT_NOT_FOUND;
    }
    return result;
}

int TMailAttachments::RemoveAttachment(int index)
{
    if (index < 0 || index >= static_cast<int>(FLines.size()))
        return 1;
    // Later entries move down by one, so a caller removing several must go from the highest index
    // to the lowest.
    FLines.erase(FLines.begin() + index);
    return 0;
}

std::vector<TQXString> TMailAttachments::Paths() const
{
    std::vector<TQXString> paths;
    for (const TLine &line : FLines)
        paths.push_back(line.Path);
    return paths;
}

TQXString MailSenderLine(TQXDataObject *k)
{
    TQXString line;
    if (k == nullptr)
        return line;
    const TQXString &name = k->GetString("Odesilatel jmeno");
    line += name;
    // Without a name the line starts directly with the bracket, with no blank before it.
    if (!name.IsEmpty())
        line += " ";
    line += "<";
    line += k->GetString("Odesilatel email");
    line += ">";
    return line;
}

mail::TSmtpMessage MakeSmtpMessage(TQXDataObject *k, const TQXString &from, const TQXString &to, const TQXString &cc,
                                   const TQXString &subject, const TQXString &body,
                                   const std::vector<TQXString> &attachments)
{
    mail::TSmtpMessage m;
    // Without the options group, server, port and login keep the defaults of the message.
    if (k) {
        m.Server = U8(k->GetString("SMTP server"));
        m.Port = k->GetWord("SMTP port");
        m.UseAuth = k->GetBool("SMTP pouzit auth");
        // The name and password are read only when login is switched on, so stored ones do not
        // travel with a message that has no use for them.
        if (m.UseAuth) {
            m.User = U8(k->GetString("SMTP uzivatelske jmeno"));
            m.Password = U8(k->GetString("SMTP heslo"));
        }
    }
    m.CaFile = MailTrustedCertificates;
    m.From = U8(from);
    // The whole line gets one pair of brackets, and an empty line becomes "<>"; whatever reads To
    // and Cc must expect that form.
    m.To = "<" + U8(Trimmed(to)) + ">";
    m.Cc = "<" + U8(Trimmed(cc)) + ">";
    m.Subject = U8(subject);
    m.Body = U8(body);
    for (const TQXString &a : attachments)
        m.Attachments.push_back(U8(a));
    return m;
}

TMailOutcome MailOutcome(const mail::TSmtpResult &r)
{
    using mail::TSmtpError;
    TMailOutcome o;
    // Sets the state and builds the text, which shows the same negative number as the state. A
    // null reason leaves the text ending after the code.
    auto failed = [&](const char *what, int state, const char *reason) {
        o.State = state;
        o.Status = Utf8ToQX(std::string(what) + " (kód chyby: " + std::to_string(state) + ")." +
                            (reason ? std::string(" ") + reason : std::string()));
    };
    // There is no default branch: a new kind of error needs its own case, or State stays 0 and the
    // status text empty.
    switch (r.Error) {
    case TSmtpError::None:
        o.State = 3;
        o.Status = Utf8ToQX("Zpráva odeslána.");
        break;
    case TSmtpError::Cancelled:
        o.State = 2;
        o.Status = Utf8ToQX("Odesílání zprávy přerušeno");
        break;
    case TSmtpError::Address:
        // The joined text is a temporary that lives until the call ends; failed copies it into
        // Status before then, so the pointer must not be kept any longer.
        failed("Chyba při odeslání zprávy", -MAIL_BAD_RECIPIENT,
               ("Chybná adresa elektronické pošty v poli „" + r.Detail + "“.").c_str());
        break;
    case TSmtpError::Header:
        failed("Chyba při odeslání zprávy", -MAIL_FAILURE,
               ("Pole „" + r.Detail + "“ obsahuje řídicí znak (například konec řádku), který zpráva nesmí nést.")
                   .c_str());
        break;
    case TSmtpError::Attachment:
        failed("Chyba při odeslání zprávy", -MAIL_ATTACHMENT_NOT_FOUND, "Přílohu nelze přečíst.");
        break;
    case TSmtpError::Connect:
        // Server codes are moved below -1000 to keep them apart from the negated MAIL_ codes
        // above: 535 becomes -1535, while a missing attachment is -11.
        failed("Chyba při připojení k SMTP serveru", -r.Code - 1000, "Server nelze zastihnout.");
        break;
    case TSmtpError::Tls:
        failed("Chyba při připojení k SMTP serveru", -r.Code - 1000,
               "Server nenabízí šifrované spojení nebo jeho certifikát nelze ověřit.");
        break;
    case TSmtpError::Login:
        failed("Chyba při připojení k SMTP serveru", -r.Code - 1000, "Server odmítl přihlášení.");
        break;
    case TSmtpError::Refused:
    case TSmtpError::Send:
        failed("Chyba při odesílání zprávy", -r.Code - 1000, "Server zprávu nepřijal.");
        break;
    }
    return o;
}

int SendMailClient(const TQXString &to, const TQXString &cc, const TQXString &subject,
                   const std::vector<TQXString> &attachments, const TQXString &body,
                   const TMailProgramRunner &runner)
{
    mail::TClientMessage m{U8(to), U8(cc), U8(subject), U8(body), {}};
    // All attachments are prepared before the mail program is started, so a missing file or a
    // failed copy ends the call with nothing handed over.
    for (const TQXString &a : attachments) {
        uint64_t size = 0;
        if (!FileSize(a, size))
            return MAIL_ATTACHMENT_NOT_FOUND;
        // xdg-email resolves links before it hands the path on: the resolved path counts
        std::string path = os::RealPath(U8(a));
        // The copy is made only when the resolved path is not plain; other files are handed over
        // where they lie.
        if (!mail::IsPlainAttachmentPath(path))
            path = PlainCopy(a);
        if (path.empty())
            return MAIL_ATTACHMENT_NOT_MADE;
        m.Attachments.push_back(path);
    }
    std::vector<std::string> args;
    std::string bad;
    // bad receives the name of the refused field. The comparison depends on the exact word
    // "Příloha" that MailClientArguments sets; any other field is reported as a bad recipient.
    if (!mail::MailClientArguments(m, args, bad))
        return bad == "Příloha" ? MAIL_ATTACHMENT_NOT_MADE : MAIL_BAD_RECIPIENT;
    // A runner given by the caller takes the place of starting the program and must return the
    // same kind of status: negative when it could not start, otherwise the exit status.
    const int status = runner ? runner(args) : mail::RunProgram(args);
    if (status == 0)
        return MAIL_OK;
    if (status < 0)
        return MAIL_NO_HANDOVER_PROGRAM;
    return status == kXdgToolMissing ? MAIL_NO_MAIL_PROGRAM : MAIL_FAILURE;
}

TQXString MailClientNotice()
{
    return Utf8ToQX("Zpráva byla předána poštovnímu programu. Zda byla odeslána, Valmero zjistit nemůže.");
}

TQXString SupportMailAddress()
{
    return Utf8ToQX(VALMERO_SUPPORT_MAIL);
}

int SendSupportMail(const TQXString &documentFile)
{
    std::vector<TQXString> attachments;
    // A document without a file is no error: the message then goes without an attachment.
    if (!documentFile.IsEmpty())
        attachments.push_back(documentFile);
    return SendMail(SupportMailAddress(), TQXString(), Utf8ToQX("Program Valmero"), attachments, TQXString());
}

TQXString SupportMailFailureMessage(int code)
{
    // the desktop route's own causes say themselves what to do
    if (code == MAIL_NO_HANDOVER_PROGRAM || code == MAIL_NO_MAIL_PROGRAM)
        return MailFailureMessage(code);
    return Utf8ToQX("Odeslání e-mailu se nezdařilo. Došlo k chybě při spouštění standardního poštovního klienta.");
}

bool UsesInternalMail()
{
    TQXDataObject *k = GetOptionsGroup(OG_KOMUNIKACE);
    // The hook is part of the test because SendMail calls it without checking again; with the
    // option on but no window installed, mail takes the desktop route.
    return k && k->GetBool("Pouzit interni e-mail") && ShowMailWindowHook;
}

int SendMail(const TQXString &to, const TQXString &cc, const TQXString &subject,
             const std::vector<TQXString> &attachments, const TQXString &body)
{
    if (UsesInternalMail())
        return ShowMailWindowHook(to, cc, subject, attachments, body);
    return SendMailClient(to, cc, subject, attachments, body);
}

std::string MakeAttachmentFolder()
{
    const std::string temp = os::PrivateTempDir();
    if (temp.empty())
        return {};
    std::string tmpl = temp + "/posta-XXXXXX";
    // mkdtemp writes the generated name over the X's in place, so it needs the string's own
    // writable buffer, and it creates the folder for the user alone.
    if (mkdtemp(tmpl.data()) == nullptr)
        return {};
    // The closing slash is part of the result, because AttachmentPath joins folder and name
    // without adding one.
    return tmpl + "/";
}

std::string AttachmentPath(const std::string &folder, const TQXString &name)
{
    // The base name is taken first, so that folder parts in name cannot lead out of the folder,
    // and only then reduced to plain characters.
    return folder + mail::PlainAttachmentName(U8(SafeBaseName(name)));
}

void RemoveAttachmentFolder(const std::string &folder)
{
    // An empty path is what MakeAttachmentFolder returns on failure, so callers may pass its
    // result on unchecked. It must stop here, as folder.back() below needs at least one character.
    if (folder.empty())
        return;
    os::ISystem &system = os::System();
    std::vector<std::string> names;
    // If the listing fails, removing the folder is still tried, which is enough for an empty one.
    // Failures are not reported.
    if (system.ListFolder(folder, names, false) == 0)
        for (const std::string &name : names)
            system.Remove(folder + (folder.back() == '/' ? "" : "/") + name);
    system.RemoveFolder(folder);
}
