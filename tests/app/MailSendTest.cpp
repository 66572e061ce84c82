// The shell's mail: result texts, the attachment list, outcome texts and the mail-program route.
#include "MailSend.h"

#include "Cp1250.h"
#include "SmtpMailer.h"
#include "TestSupport.h"
#include "QXDataObject.h"
#include "volby.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Expected texts in these tests are UTF-8 literals, so each TQXString is converted before
// comparison; gtest then also prints a readable string when a check fails.
std::string U8(const TQXString &s)
{
    return QXToUtf8(s);
}

// Codes with a text of their own sit next to codes without one. 7 lies inside the known range, 27
// just past 26, and -5 below zero, and all three must end in the same fallback text.
TEST(MailSendTest, ResultTexts)
{
    const struct {
        int Code;
        const char *Text;
    } cases[] = {{1, "Přerušeno uživatelem."},  {2, "Nespecifikovaná chyba."},    {3, "Chyba přihlášení."},
                 {8, "Příliš mnoho MAPI sessions."}, {11, "Příloha nenalezena."}, {14, "Neznámý příjemce"},
                 {25, "Neplatný příjemce."},    {26, "Nepodporovaná funkce."},     {7, "Neznámá chyba."},
                 {27, "Neznámá chyba."},        {-5, "Neznámá chyba."}};
    for (const auto &c : cases)
        EXPECT_EQ(U8(MailResultText(c.Code)), c.Text) << c.Code;
    // Code 0 means success and gives an empty message. Any text here would turn a successful send
    // into a reported failure for a caller that tests the message for emptiness.
    EXPECT_EQ(U8(MailFailureMessage(0)), "");
    EXPECT_EQ(U8(MailFailureMessage(11)), "Odeslání e-mailu se nezdařilo. Příloha nenalezena.");
}

TEST(MailSendTest, AttachmentSizes)
{
    // The values sit on both sides of each unit border. Units are steps of 1024, with one decimal
    // for kB, two for MB and a decimal comma: 1536 / 1024 gives 1,5 kB and 5767168 / 1048576 gives
    // 5,50 MB. The unit follows from the byte count before rounding, so 1048575 stays in kB and
    // shows as 1024,0 kB instead of moving up to 1,00 MB.
    const struct {
        uint64_t Bytes;
        const char *Text;
    } cases[] = {{0, "0 B"},          {1023, "1023 B"},       {1024, "1,0 kB"},      {1536, "1,5 kB"},
                 {1048575, "1024,0 kB"}, {1048576, "1,00 MB"}, {5767168, "5,50 MB"}};
    for (const auto &c : cases)
        EXPECT_EQ(U8(AttachmentSizeText(c.Bytes)), c.Text) << c.Bytes;
}

TEST(MailSendTest, AttachmentListKeepsEachPathOnceAndReportsMissingFiles)
{
    testsupport::TempDir dir;
    const std::string a = dir / "a.pdf", b = dir / "b.spz";
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file. The list therefore sees the full 1023 bytes when it asks for the size.
    std::ofstream(a) << std::string(1023, 'x');
    std::ofstream(b) << std::string(1024, 'y');
    // This path is built but no file is written to it, which is what makes it the absent
    // attachment below.
    const TQXString missing = Utf8ToQX(dir / "chybi.pdf");
    {
        TMailAttachments list;
        EXPECT_EQ(list.AddAttachments({Utf8ToQX(a), Utf8ToQX(b)}), 0);
        // ASSERT leaves the test here if the count is wrong, because the next lines index into the
        // vector and would read past its end.
        ASSERT_EQ(list.Lines().size(), 2u);
        EXPECT_EQ(U8(list.Lines()[0].Name), "a.pdf");
        EXPECT_EQ(U8(list.Lines()[0].Size), "1023 B");
        EXPECT_EQ(U8(list.Lines()[1].Size), "1,0 kB");
        // Adding a path that is already listed returns 1 and changes nothing. The order of the
        // first additions stays as well, as the comparison with Paths() shows.
        EXPECT_EQ(list.AddAttachment(Utf8ToQX(a)), 1);
        EXPECT_EQ(list.Lines().size(), 2u);
        EXPECT_EQ(list.Paths(), (std::vector<TQXString>{Utf8ToQX(a), Utf8ToQX(b)}));
    }
    // A new list is needed, since the one in the block above already holds the first file and
    // would treat it as a duplicate.
    TMailAttachments list;
    // An absent file does not undo the whole call: the error code is returned, yet the file that
    // exists is kept, so the list has one line afterwards.
    EXPECT_EQ(list.AddAttachments({Utf8ToQX(a), missing}), MAIL_ATTACHMENT_NOT_FOUND);
    EXPECT_EQ(list.Lines().size(), 1u);
    // a single entry is listed without a check
    EXPECT_EQ(list.AddAttachments({missing}), 0);
    EXPECT_EQ(list.Lines().size(), 2u);
    // With two lines the valid indexes are 0 and 1, so 2 is the first one past the end. Both it
    // and -1 return 1 and remove nothing; removing index 0 then leaves the second path alone in
    // the list.
    EXPECT_EQ(list.RemoveAttachment(2), 1);
    EXPECT_EQ(list.RemoveAttachment(-1), 1);
    EXPECT_EQ(list.RemoveAttachment(0), 0);
    EXPECT_EQ(list.Paths(), std::vector<TQXString>{missing});

    // a path holding ";" is one path, not two
    const std::string semicolon = dir / "x;.git-credentials";
    std::ofstream(semicolon) << "x";
    TMailAttachments one;
    // Two entries are passed on purpose, because a single one is listed without a check. The
    // result 0 shows that the path was looked up whole, with the semicolon in it.
    EXPECT_EQ(one.AddAttachments({Utf8ToQX(semicolon), Utf8ToQX(a)}), 0);
    ASSERT_EQ(one.Lines().size(), 2u);
    EXPECT_EQ(U8(one.Lines()[0].Name), "x;.git-credentials");
}

TEST(MailSendTest, SmtpMessageFromTheOptions)
{
    // The option classes are registered before the first GetOptionsGroup call. The group belongs
    // to state shared by the process, so FreeOptions closes the test and k must not be used after
    // it.
    RegisterOptionsDataClasses();
    TQXDataObject *k = GetOptionsGroup(OG_KOMUNIKACE);
    k->SetString("Odesilatel jmeno", "Jan Znalec");
    k->SetString("Odesilatel email", "jan@example.cz");
    k->SetString("SMTP server", "smtp.example.cz");
    k->SetWord("SMTP port", 587);
    k->SetBool("SMTP pouzit auth", false);
    k->SetString("SMTP uzivatelske jmeno", "jan");
    // The password is stored while authentication is switched off, so that the empty Password
    // checked below proves it is withheld from the message and not merely unset.
    k->SetString("SMTP heslo", "tajne");
    EXPECT_EQ(U8(MailSenderLine(k)), "Jan Znalec <jan@example.cz>");
    // The recipient carries a space on each side to show that addresses are trimmed before they
    // are put in angle brackets. An empty copy address still gets its brackets and becomes <>.
    mail::TSmtpMessage m = MakeSmtpMessage(k, MailSenderLine(k), TQXString(" banka@example.cz "), TQXString(""),
                                           "Předmět"_cz, "Tělo"_cz, {TQXString("/tmp/a.pdf")});
    EXPECT_EQ(m.Server, "smtp.example.cz");
    EXPECT_EQ(m.Port, 587);
    EXPECT_EQ(m.To, "<banka@example.cz>");
    EXPECT_EQ(m.Cc, "<>");
    EXPECT_EQ(m.Subject, "Předmět");
    EXPECT_FALSE(m.UseAuth);
    EXPECT_EQ(m.Password, "");
    k->SetBool("SMTP pouzit auth", true);
    // The message is a value filled from the options at the time of the call, so a changed option
    // shows only after it is built again.
    m = MakeSmtpMessage(k, MailSenderLine(k), TQXString("a@b.cz"), TQXString(), TQXString(), TQXString(), {});
    EXPECT_TRUE(m.UseAuth);
    EXPECT_EQ(m.User, "jan");
    EXPECT_EQ(m.Password, "tajne");
    // Without a sender name the line is the bracketed address alone, with no leading space left
    // over from the name.
    k->SetString("Odesilatel jmeno", "");
    EXPECT_EQ(U8(MailSenderLine(k)), "<jan@example.cz>");
    FreeOptions();
}

TEST(MailSendTest, OutcomeOfEverySendIsToldAndOnlySuccessIsSent)
{
    using mail::TSmtpError;
    // Three rules give State. Success is 3 and cancelling is 2, whatever Code holds (42 here).
    // Address, Header and Attachment give the negated mail result code: -25, -2 and -11. The
    // server errors give -1000 minus Code, so Connect with 7 becomes -1007. Detail reaches the
    // text for Address and Header, where it names the field, but the attachment path /x does not.
    const struct {
        TSmtpError Error;
        int Code;
        std::string Detail;
        int32_t State;
        const char *Status;
    } cases[] = {
        {TSmtpError::None, 0, "", 3, "Zpráva odeslána."},
        {TSmtpError::Cancelled, 42, "", 2, "Odesílání zprávy přerušeno"},
        {TSmtpError::Address, 0, "Komu", -25,
         "Chyba při odeslání zprávy (kód chyby: -25). Chybná adresa elektronické pošty v poli „Komu“."},
        {TSmtpError::Header, 0, "Předmět", -2,
         "Chyba při odeslání zprávy (kód chyby: -2). Pole „Předmět“ obsahuje řídicí znak (například konec řádku), "
         "který zpráva nesmí nést."},
        {TSmtpError::Attachment, 0, "/x", -11, "Chyba při odeslání zprávy (kód chyby: -11). Přílohu nelze přečíst."},
        {TSmtpError::Connect, 7, "", -1007,
         "Chyba při připojení k SMTP serveru (kód chyby: -1007). Server nelze zastihnout."},
        {TSmtpError::Tls, 60, "", -1060,
         "Chyba při připojení k SMTP serveru (kód chyby: -1060). Server nenabízí šifrované spojení nebo jeho "
         "certifikát nelze ověřit."},
        {TSmtpError::Login, 67, "", -1067,
         "Chyba při připojení k SMTP serveru (kód chyby: -1067). Server odmítl přihlášení."},
        {TSmtpError::Refused, 55, "", -1055, "Chyba při odesílání zprávy (kód chyby: -1055). Server zprávu nepřijal."},
    };
    for (const auto &c : cases) {
        const TMailOutcome o = MailOutcome({c.Error, c.Code, c.Detail});
        EXPECT_EQ(o.State, c.State) << c.Status;
        EXPECT_EQ(U8(o.Status), c.Status);
    }
}

TEST(MailSendTest, MailProgramRouteHandsOverAnArgumentListAndSaysItCannotTell)
{
    testsupport::TempDir dir;
    const std::string a = dir / "posudek.pdf";
    std::ofstream(a) << "%PDF";
    std::vector<std::string> seen;
    // The runner stands in for starting xdg-email: it receives the argument list and its return
    // value plays the exit status. No mail program is opened, and seen keeps the last list handed
    // over.
    auto runner = [&](const std::vector<std::string> &args) {
        seen = args;
        return 0;
    };
    EXPECT_EQ(SendMailClient(TQXString("banka@example.cz"), TQXString(), "Posudek"_cz, {Utf8ToQX(a)}, "Text"_cz,
                             runner),
              MAIL_OK);
    // Each value is an element of its own, so spaces need no quoting. The empty copy address adds
    // no option at all, and the recipient comes last, after the options.
    EXPECT_EQ(seen, (std::vector<std::string>{"xdg-email", "--utf8", "--subject", "Posudek", "--body", "Text",
                                              "--attach", a, "banka@example.cz"}));
    EXPECT_EQ(U8(MailClientNotice()),
              "Zpráva byla předána poštovnímu programu. Zda byla odeslána, Valmero zjistit nemůže.");
    // the hand-over's own failures: xdg-email missing, no mail program on the desktop (its
    // exit status 3), any other failure (the text of the unspecified error)
    const struct {
        int Status, Code;
        const char *Text;
    } failures[] = {
        {-1, MAIL_NO_HANDOVER_PROGRAM,
         "Odeslání e-mailu se nezdařilo. Program xdg-email, který předává zprávy poštovnímu programu, není "
         "nainstalován (balíček xdg-utils). Ve Volbách na záložce Komunikace lze místo něj zvolit vnitřního klienta "
         "elektronické pošty."},
        {3, MAIL_NO_MAIL_PROGRAM,
         "Odeslání e-mailu se nezdařilo. Program xdg-email nenašel žádný poštovní program, který by zprávu převzal. "
         "Nastavte poštovní program v systému, nebo ve Volbách na záložce Komunikace zvolte vnitřního klienta "
         "elektronické pošty."},
        {4, MAIL_FAILURE, "Odeslání e-mailu se nezdařilo. Nespecifikovaná chyba."},
    };
    for (const auto &f : failures) {
        auto failing = [&f](const std::vector<std::string> &) { return f.Status; };
        // The recipient is valid and there are no attachments, so the call gets as far as the
        // runner and the result code depends on its status alone.
        const int code = SendMailClient(TQXString("a@b.cz"), TQXString(), TQXString(), {}, TQXString(), failing);
        EXPECT_EQ(code, f.Code) << f.Status;
        EXPECT_EQ(U8(MailFailureMessage(code)), f.Text) << f.Status;
    }
    // the support mail names those causes too, and keeps its own text for the others
    EXPECT_EQ(U8(SupportMailFailureMessage(MAIL_NO_MAIL_PROGRAM)), U8(MailFailureMessage(MAIL_NO_MAIL_PROGRAM)));
    // For the unspecified error the support mail has its own wording, whereas MAIL_NO_MAIL_PROGRAM
    // above gives the same text in both functions.
    EXPECT_EQ(U8(SupportMailFailureMessage(MAIL_FAILURE)),
              "Odeslání e-mailu se nezdařilo. Došlo k chybě při spouštění standardního poštovního klienta.");
    // A line break within the recipient is enough to refuse it, even though the part before it is
    // a well-formed address.
    EXPECT_EQ(SendMailClient(TQXString("a@b.cz\nx"), TQXString(), TQXString(), {}, TQXString(), runner),
              MAIL_BAD_RECIPIENT);
    // a document's contact that would make the mail program attach another file
    seen.clear();
    EXPECT_EQ(SendMailClient(TQXString("mailto:banka@example.cz?attach=/etc/passwd"), TQXString(), TQXString(),
                             {Utf8ToQX(a)}, TQXString(), runner),
              MAIL_BAD_RECIPIENT);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(U8(MailFailureMessage(MAIL_BAD_RECIPIENT)), "Odeslání e-mailu se nezdařilo. Neplatný příjemce.");
    EXPECT_EQ(SendMailClient(TQXString("a@b.cz"), TQXString(), TQXString(), {Utf8ToQX(dir / "chybi.pdf")},
                             TQXString(), runner),
              MAIL_ATTACHMENT_NOT_FOUND);
}

TEST(MailSendTest, AttachmentsGoIntoAPrivateFolderUnderBaseNames)
{
    const std::string folder = MakeAttachmentFolder();
    // An empty name means that no folder was made. The test stops here, before the permission
    // query and the final remove_all work with that name.
    ASSERT_FALSE(folder.empty());
    // Read, write and search for the owner and nothing for group or others, so other ordinary
    // accounts cannot list or open the copies.
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
    // Separators and characters such as quote, comma, equals sign and brackets each become one
    // hyphen, so the pair ', in the contract name turns into two. Leading dots do not survive, and
    // a name made of dots alone becomes a single hyphen. Letters with diacritics, spaces, @ and
    // underscores stay.
    const struct {
        const char *Name, *Base;
    } cases[] = {{"../../etc/passwd", "-.-etc-passwd"},
                 {"Pos_12/2026.pdf", "Pos_12-2026.pdf"},
                 {"/abs/path.spz", "-abs-path.spz"},
                 {"...", "-"},
                 {"Smlouva',bcc='spy@evil.example',x='.pdf", "Smlouva--bcc--spy@evil.example--x--.pdf"},
                 {"Posudek č. 12 (kopie).pdf", "Posudek č. 12 -kopie-.pdf"}};
    for (const auto &c : cases) {
        const std::string path = AttachmentPath(folder, Utf8ToQX(c.Name));
        // The folder name ends with a slash, which parent_path drops, so it is added back for the
        // comparison. Equality shows that the path stays directly in the folder even for a name
        // starting with ../.
        EXPECT_EQ(fs::path(path).parent_path().string() + "/", folder) << c.Name;
        EXPECT_EQ(fs::path(path).filename().string(), c.Base) << c.Name;
    }
    fs::remove_all(folder);
}

// Documents whose names the mail program would read as fields (a Bcc, another attachment):
// what reaches xdg-email is a copy of the same bytes under a plain name; a plain path, also
// a link whose target is plain, goes as it is, and a plain link to a hostile name goes as a
// copy (xdg-email follows links).
TEST(MailSendTest, AHostileAttachmentNameReachesTheMailProgramAsAPlainCopy)
{
    testsupport::TempDir dir;
    const struct {
        const char *Name;
        const char *Sent;  // the name handed over; null: the path itself
    } cases[] = {
        {"Smlouva',bcc='spy@evil.example',x='.pdf", "Smlouva--bcc--spy@evil.example--x--.pdf"},
        {"a,b=c.pdf", "a-b-c.pdf"},
        {"a  b&attach=x.pdf", "a b-attach-x.pdf"},
        {"posudek 7.pdf", nullptr},
    };
    for (const auto &c : cases) {
        const std::string path = dir / c.Name;
        // Each file contains its own name, so the bytes read at the end tell which source a copy
        // came from.
        std::ofstream(path) << "obsah " << c.Name;
        std::vector<std::string> seen;
        auto runner = [&](const std::vector<std::string> &args) {
            seen = args;
            return 0;
        };
        ASSERT_EQ(SendMailClient(TQXString("banka@example.cz"), TQXString(), "Posudek"_cz, {Utf8ToQX(path)},
                                 TQXString(), runner),
                  MAIL_OK)
            << c.Name;
        // The empty body adds no option, which leaves seven arguments: program, --utf8, --subject
        // and its value, --attach and its value, recipient. That fixes the attachment path at
        // index 5.
        ASSERT_EQ(seen.size(), 7u) << c.Name;
        ASSERT_EQ(seen[4], "--attach") << c.Name;
        const std::string sent = seen[5];
        // The whole path is scanned, not just the file name, so the folder that holds the copy
        // must be free of these characters too.
        for (const char ch : std::string("',=&?#%*$`\\"))
            EXPECT_EQ(sent.find(ch), std::string::npos) << c.Name << " " << ch;
        if (c.Sent == nullptr) {
            EXPECT_EQ(sent, path);
        } else {
            EXPECT_EQ(fs::path(sent).filename().string(), c.Sent) << c.Name;
            // A copy goes to another folder and is not placed beside the original, so the user's
            // own directory gains no extra file.
            EXPECT_NE(fs::path(sent).parent_path(), fs::path(path).parent_path()) << c.Name;
        }
        // The read happens after SendMailClient has returned, so a copy must outlive the call.
        // Deleting it on return would leave the path already handed over pointing at nothing.
        EXPECT_EQ(testsupport::ReadFileBytes(sent), "obsah " + std::string(c.Name)) << c.Name;
    }
    // links: plain to plain goes as the target's path; a plain link to a hostile name goes as a
    // copy under the link's name
    const std::string plainLink = dir / "odkaz.pdf", hostileLink = dir / "odkaz2.pdf";
    // Both links point to files written by the loop above, so this part has to come after it.
    fs::create_symlink(dir / "posudek 7.pdf", plainLink);
    fs::create_symlink(dir / cases[0].Name, hostileLink);
    for (const std::string &link : {plainLink, hostileLink}) {
        std::vector<std::string> seen;
        auto runner = [&](const std::vector<std::string> &args) {
            seen = args;
            return 0;
        };
        ASSERT_EQ(SendMailClient(TQXString("banka@example.cz"), TQXString(), TQXString(), {Utf8ToQX(link)},
                                 TQXString(), runner),
                  MAIL_OK);
        // With neither subject nor body only five arguments remain: program, --utf8, --attach and
        // its value, recipient. The path is therefore at index 3 here.
        ASSERT_EQ(seen.size(), 5u);
        const fs::path sent = seen[3];
        if (link == plainLink) {
            EXPECT_EQ(sent.string(), dir / "posudek 7.pdf");
        } else {
            // The copy takes the link's own name, which is already plain, while its bytes come
            // from the target with the hostile name.
            EXPECT_EQ(sent.filename().string(), "odkaz2.pdf");
            EXPECT_NE(sent.parent_path(), dir.Path());
        }
        EXPECT_EQ(testsupport::ReadFileBytes(sent.string()),
                  "obsah " + std::string(link == plainLink ? "posudek 7.pdf" : cases[0].Name));
    }
}

} // namespace
