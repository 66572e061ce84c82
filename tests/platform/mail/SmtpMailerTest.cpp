// The SMTP mailer against a local TLS server (aiosmtpd) that the test starts with a
// certificate it makes itself.
#include "MailClient.h"
#include "SmtpMailer.h"

#include "SmtpFake.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

using testsupport::DescribeMail;
using testsupport::ReadWholeFile;
using testsupport::Sha1OfFile;
using testsupport::SmtpFake;

// Fixture for the tests that talk to a server. The temporary folder holds two self-made
// certificates, "server" and "other", so a test can pair a server using one with a client that
// accepts only the other.
class SmtpMailerTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal assertion in SetUp makes gtest skip the test body, so no test runs without both
        // certificates.
        ASSERT_TRUE(testsupport::MakeCertificate(Dir.Path(), "server"));
        ASSERT_TRUE(testsupport::MakeCertificate(Dir.Path(), "other"));
    }
    // Builds a message that passes all the mailer's checks, so a test changes only the field it is
    // about. The ca argument picks the certificate the client accepts: the default matches a fake
    // started with "server", while "other" makes the TLS check fail.
    mail::TSmtpMessage Message(uint16_t port, const std::string &ca = "server")
    {
        mail::TSmtpMessage m;
        m.Server = "127.0.0.1";
        m.Port = port;
        m.From = "Jan Znalec <znalec@example.cz>";
        m.To = "<banka@example.cz>";
        m.Cc = "<kopie@example.cz>";
        m.Subject = "Posudek č. 12/2026 – příloha";
        m.Body = "Dobrý den,\nv příloze zasílám posudek.\n";
        m.CaFile = (Dir.Path() / (ca + ".pem")).string();
        // hang guards only: a loaded machine may starve the fake for seconds
        m.ConnectTimeoutSec = 60;
        m.StallTimeoutSec = 60;
        return m;
    }
    // A fixture member outlives the locals of the test body, so the folder is still there while a
    // fake server started in the test shuts down.
    testsupport::TempDir Dir;
};

// Sends one full message and checks it at three levels: the envelope the server recorded, the
// decoded headers and body, and each attachment by size and SHA-1.
TEST_F(SmtpMailerTest, RecipientsSubjectBodyAndAttachmentsArriveIntact)
{
    SmtpFake server(Dir.Path(), "server");
    ASSERT_NE(server.Port, 0);
    // a binary attachment with every byte value, and a text one with a Czech name
    const fs::path bin = Dir.Path() / "posudek.pdf";
    {
        std::ofstream f(bin, std::ios::binary);
        // 7 is odd, so i * 7 % 256 runs through all 256 byte values in each 256 steps. 70000 bytes
        // make 273 full rounds and 112 bytes more, with NUL, CR and LF among them.
        for (int i = 0; i < 70000; ++i)
            f.put(static_cast<char>(i * 7 % 256));
    }
    const fs::path txt = Dir.Path() / "poznámka.txt";
    // A line holding just a dot ends the data in SMTP, and a leading dot is doubled on the way, so
    // this text arrives whole only if the dots are escaped. The unnamed stream closes at the end
    // of the statement, which puts the content on disk before the mailer reads it.
    std::ofstream(txt) << "řádek\r\n.\r\n.tečka na začátku\n";
    mail::TSmtpMessage m = Message(server.Port);
    m.Attachments = {bin.string(), txt.string()};
    std::vector<std::string> status;
    const mail::TSmtpResult r = mail::SendSmtp(m, [&](const std::string &s) { status.push_back(s); }, nullptr);
    ASSERT_EQ(r.Error, mail::TSmtpError::None) << r.Detail;
    // The envelope carries bare addresses: the display name and angle brackets are gone, and the
    // Cc address has become a second recipient after the To address.
    EXPECT_EQ(ReadWholeFile(server.Out / "1.json"),
              R"({"from": "znalec@example.cz", "rcpt": ["banka@example.cz", "kopie@example.cz"]})");
    const std::string d = DescribeMail(server.Out / "1.eml");
    EXPECT_NE(d.find("subject: Posudek č. 12/2026 – příloha\n"), std::string::npos) << d;
    EXPECT_NE(d.find("from: Jan Znalec <znalec@example.cz>\n"), std::string::npos) << d;
    EXPECT_NE(d.find("to: banka@example.cz\n"), std::string::npos) << d;
    EXPECT_NE(d.find("cc: kopie@example.cz\n"), std::string::npos) << d;
    EXPECT_NE(d.find("body: Dobrý den,\nv příloze zasílám posudek.\n"), std::string::npos) << d;
    // Size and hash together show that the transfer encoding gave back the same bytes; a changed
    // line ending would already alter both.
    EXPECT_NE(d.find("attachment: posudek.pdf 70000 " + Sha1OfFile(bin)), std::string::npos) << d;
    EXPECT_NE(d.find("attachment: poznámka.txt " + std::to_string(fs::file_size(txt)) + " " + Sha1OfFile(txt)),
              std::string::npos)
        << d;
    // Fatal, because the next two lines index the vector. Only the first two status texts are
    // fixed; later ones may vary.
    ASSERT_GE(status.size(), 2u);
    EXPECT_EQ(status[0], "Inicializace interního poštovního klienta...");
    EXPECT_EQ(status[1], "Připojení k SMTP serveru...");
}

TEST_F(SmtpMailerTest, AttachmentNamesWithLineBreaksOrCzechLettersGiveWellFormedHeaders)
{
    SmtpFake server(Dir.Path(), "server");
    ASSERT_NE(server.Port, 0);
    // Linux allows anything but a slash and NUL in a file name, so these files can really be
    // created. Copied raw into a header, the first name would start two header lines of its own,
    // Bcc and X.
    const std::vector<std::string> names = {"a\r\nBcc: tajny@example.cz\r\nX: y.pdf", "Řeřicha \"žluťoučká\"; 100%.txt",
                                            "tab\there.txt", "plain-name_1.pdf"};
    mail::TSmtpMessage m = Message(server.Port);
    for (const std::string &name : names) {
        const fs::path path = Dir.Path() / name;
        std::ofstream(path) << name;
        m.Attachments.push_back(path.string());
    }
    const mail::TSmtpResult r = mail::SendSmtp(m, {}, nullptr);
    ASSERT_EQ(r.Error, mail::TSmtpError::None) << r.Detail;

    // Python's parser reports each attachment's name as JSON, with every defect it found and
    // every header of the message and its parts.
    const std::string script =
        "import email,email.policy,json,sys\n"
        "m=email.message_from_binary_file(open(sys.argv[1],'rb'),policy=email.policy.default)\n"
        "out={'names':[a.get_filename() for a in m.iter_attachments()],\n"
        "     'defects':[str(d) for p in m.walk() for d in p.defects],\n"
        "     'headers':sorted({k.lower() for p in m.walk() for k in p.keys()})}\n"
        "print(json.dumps(out,ensure_ascii=True))\n";
    const fs::path py = Dir.Path() / "names.py";
    std::ofstream(py) << script;
    const fs::path out = Dir.Path() / "names.json";
    // The script's output goes to a file because std::system returns only the exit status; zero
    // also shows that Python parsed the mail without an exception.
    ASSERT_EQ(std::system(("/usr/bin/python3 " + py.string() + " " + (server.Out / "1.eml").string() + " > " +
                           out.string())
                              .c_str()),
              0);
    EXPECT_EQ(ReadWholeFile(out),
              "{\"names\": [\"a\\r\\nBcc: tajny@example.cz\\r\\nX: y.pdf\", "
              "\"\\u0158e\\u0159icha \\\"\\u017elu\\u0165ou\\u010dk\\u00e1\\\"; 100%.txt\", \"tab\\there.txt\", "
              "\"plain-name_1.pdf\"], \"defects\": [], \"headers\": [\"cc\", \"content-disposition\", "
              "\"content-transfer-encoding\", \"content-type\", \"date\", \"from\", \"mime-version\", \"subject\", "
              "\"to\"]}\n");
    // The name is percent-encoded byte by byte in UTF-8: CR gives %0D, LF %0A, the blank %20, and
    // ř its two bytes %C5%99. Plain letters and the dot stay as they are.
    EXPECT_EQ(mail::AttachmentDisposition("a\r\nb ř.pdf"),
              "Content-Disposition: attachment; filename*=UTF-8''a%0D%0Ab%20%C5%99.pdf");
}

TEST_F(SmtpMailerTest, EmptyCopyLineSendsToTheRecipientAlone)
{
    SmtpFake server(Dir.Path(), "server");
    ASSERT_NE(server.Port, 0);
    mail::TSmtpMessage m = Message(server.Port);
    // Empty brackets mean "no copy" here and are left out of the envelope, whereas the same value
    // in To is refused as a bad address. An empty subject and body are accepted too.
    m.Cc = "<>";
    m.Subject.clear();
    m.Body.clear();
    const mail::TSmtpResult r = mail::SendSmtp(m, {}, nullptr);
    ASSERT_EQ(r.Error, mail::TSmtpError::None) << r.Detail;
    EXPECT_EQ(ReadWholeFile(server.Out / "1.json"), R"({"from": "znalec@example.cz", "rcpt": ["banka@example.cz"]})");
}

TEST_F(SmtpMailerTest, ServerWithAnotherCertificateOrWithoutTlsIsRefusedBeforeAnythingIsSent)
{
    {
        // The server presents "server" while the client accepts only "other", so the handshake
        // must fail with Tls and no mail file may appear.
        SmtpFake server(Dir.Path(), "server", {}, "a");
        ASSERT_NE(server.Port, 0);
        const mail::TSmtpResult r = mail::SendSmtp(Message(server.Port, "other"), {}, nullptr);
        EXPECT_EQ(r.Error, mail::TSmtpError::Tls) << r.Detail;
        EXPECT_FALSE(fs::exists(server.Out / "1.eml"));
    }
    {
        // Against a server without TLS the mailer must stop with Tls instead of going on in plain
        // text.
        SmtpFake server(Dir.Path(), "server", {"--no-tls"}, "b");
        ASSERT_NE(server.Port, 0);
        const mail::TSmtpResult r = mail::SendSmtp(Message(server.Port), {}, nullptr);
        EXPECT_EQ(r.Error, mail::TSmtpError::Tls) << r.Detail;
        EXPECT_FALSE(fs::exists(server.Out / "1.eml"));
    }
}

TEST_F(SmtpMailerTest, LoginIsCheckedByTheServer)
{
    SmtpFake server(Dir.Path(), "server", {"--auth", "znalec:heslo"});
    ASSERT_NE(server.Port, 0);
    mail::TSmtpMessage m = Message(server.Port);
    m.UseAuth = true;
    m.User = "znalec";
    m.Password = "spatne";
    // Both attempts use the same server and the same message with only the password changed, so
    // the password alone accounts for the different results.
    EXPECT_EQ(mail::SendSmtp(m, {}, nullptr).Error, mail::TSmtpError::Login);
    m.Password = "heslo";
    const mail::TSmtpResult r = mail::SendSmtp(m, {}, nullptr);
    EXPECT_EQ(r.Error, mail::TSmtpError::None) << r.Detail;
    EXPECT_TRUE(fs::exists(server.Out / "1.eml"));
}

TEST_F(SmtpMailerTest, NothingIsSentWhenAnAddressOrAttachmentFailsItsCheck)
{
    struct Case {
        const char *Field;
        std::string Value;
        mail::TSmtpError Error;
    };
    // Control characters give Header even where the address is malformed as well, as in the first
    // row, so that check decides first. To takes exactly one address: lists with a comma or
    // semicolon are refused. The NUL row passes its length, 15, because a string built from the
    // bare literal would end at the NUL after "P".
    const Case cases[] = {
        {"To", "<banka@example.cz>\r\nRCPT TO:<x@y.cz>", mail::TSmtpError::Header},
        {"To", "a@b.cz, c@d.cz", mail::TSmtpError::Address},
        {"To", "a@b.cz;c@d.cz", mail::TSmtpError::Address},
        {"To", "<>", mail::TSmtpError::Address},
        {"To", "bez zavinace", mail::TSmtpError::Address},
        {"Cc", "x@y.cz\nBcc: z@w.cz", mail::TSmtpError::Header},
        {"From", "<-oProxyCommand@x.cz>", mail::TSmtpError::Address},
        {"From", "Jan\x01Znalec <znalec@example.cz>", mail::TSmtpError::Header},
        {"From", "Jan\tZnalec <znalec@example.cz>", mail::TSmtpError::Header},
        {"Subject", "Předmět\r\nBcc: z@w.cz", mail::TSmtpError::Header},
        {"Subject", "Předmět\x1b[31m", mail::TSmtpError::Header},
        {"Subject", std::string("P\0\r\nBcc: z@w.cz", 15), mail::TSmtpError::Header},
        {"Attachment", "/nonexistent/posudek.pdf", mail::TSmtpError::Attachment},
        {"Server", "evil.cz/path", mail::TSmtpError::Connect},
    };
    for (const Case &c : cases) {
        // No fake runs here, and port 1 normally has no listener. A check made only after
        // connecting would therefore show up as Connect instead of the expected error.
        mail::TSmtpMessage m = Message(1);
        // Copied to a std::string so that the comparisons below look at the text and not at
        // pointers.
        const std::string field = c.Field;
        if (field == "To")
            m.To = c.Value;
        else if (field == "Cc")
            m.Cc = c.Value;
        else if (field == "From")
            m.From = c.Value;
        else if (field == "Subject")
            m.Subject = c.Value;
        else if (field == "Attachment")
            m.Attachments = {c.Value};
        else
            m.Server = c.Value;
        EXPECT_EQ(mail::SendSmtp(m, {}, nullptr).Error, c.Error) << c.Field << " " << c.Value;
    }
}

TEST(MailClientTest, ArgumentListCarriesEachFieldAsOneArgument)
{
    mail::TClientMessage m{"Banka <banka@example.cz>", "<>", "Posudek; rm -rf ~", "Text\n$(reboot)",
                           {"/tmp/a b.pdf"}};
    std::vector<std::string> args;
    std::string bad;
    ASSERT_TRUE(mail::MailClientArguments(m, args, bad));
    // Shell characters stay untouched inside their own list element. The empty copy "<>" yields no
    // --cc, and the recipient, cut down to its bare address, comes last.
    EXPECT_EQ(args, (std::vector<std::string>{"xdg-email", "--utf8", "--subject", "Posudek; rm -rf ~", "--body",
                                              "Text\n$(reboot)", "--attach", "/tmp/a b.pdf", "banka@example.cz"}));
    m.To = "-x@example.cz";
    EXPECT_FALSE(mail::MailClientArguments(m, args, bad));
    // On refusal the third parameter receives the Czech label of the failing field, here that of
    // To.
    EXPECT_EQ(bad, "Komu");
    // To must be valid again, so that the refusal that follows can only come from Cc.
    m.To = "a@b.cz";
    m.Cc = "c@d.cz\r\nx";
    EXPECT_FALSE(mail::MailClientArguments(m, args, bad));
    EXPECT_EQ(bad, "Kopie");
}

// Attachment paths the mail programs read as syntax: Thunderbird's compose string ("'", ",",
// "="), the shell that decodes it (blanks, "*", "$", "`", "\\"), mailto: ("&", "?", "#", "%",
// "+"). The builder passes plain paths and refuses every other; the reduction of a name
// leaves nothing of that syntax.
TEST(MailClientTest, OnlyPlainAttachmentPathsReachTheArguments)
{
    const struct {
        const char *Path;
        bool Plain;
        const char *Name;  // the name part reduced
    } cases[] = {
        {"/tmp/posta-Ab12/Posudek 12.pdf", true, "Posudek 12.pdf"},
        {"/tmp/x/Stážová_kopie-2.pdf", true, "Stážová_kopie-2.pdf"},
        {"/tmp/x/Smlouva',bcc='spy@evil.example',x='.pdf", false, "Smlouva--bcc--spy@evil.example--x--.pdf"},
        {"/tmp/x/a,/home/u/.ssh/id_rsa", false, "id_rsa"},
        {"/tmp/x/a  b.pdf", false, "a b.pdf"},
        {"/tmp/x/ a.pdf", false, "a.pdf"},
        {"/tmp/x/a.pdf ", false, "a.pdf"},
        {"/tmp/x/a\tb.pdf", false, "a b.pdf"},
        {"/tmp/x/a&attach=b?c#d%41+e.pdf", false, "a-attach-b-c-d-41-e.pdf"},
        {"/tmp/x/*$(id)`id`\\x41.pdf", false, "---id--id--x41.pdf"},
        {"/tmp/x/a\nbcc=b.pdf", false, "a-bcc-b.pdf"},
        {"/tmp/x/\"<>;|~!", false, "-------"},
        {"", false, "-"},
    };
    for (const auto &c : cases) {
        const std::string path = c.Path;
        EXPECT_EQ(mail::IsPlainAttachmentPath(path), c.Plain) << c.Path;
        // For the empty path find_last_of gives npos, and npos + 1 wraps to 0, so substr returns
        // the empty string, whose reduced form is "-".
        const std::string name = path.substr(path.find_last_of('/') + 1);
        // Most refused characters become one dash each, so "',bcc='" turns into "--bcc--". A tab
        // becomes a blank, runs of blanks shrink to one, and blanks at either end are dropped.
        EXPECT_EQ(mail::PlainAttachmentName(name), c.Name) << c.Path;
        // Whatever the input, the reduced name must itself pass the path check, so a caller can
        // store the attachment under it.
        EXPECT_TRUE(mail::IsPlainAttachmentPath("/tmp/" + mail::PlainAttachmentName(name))) << c.Path;
        mail::TClientMessage m{"banka@example.cz", "", "Posudek", "", {path}};
        std::vector<std::string> args;
        std::string bad;
        // The argument builder must give the same verdict as the path check, and blame the
        // attachment field when it refuses.
        EXPECT_EQ(mail::MailClientArguments(m, args, bad), c.Plain) << c.Path;
        if (!c.Plain) {
            EXPECT_EQ(bad, "Příloha") << c.Path;
        }
    }
}

// A recipient the mail program would read as a mail link (fields that attach files, add
// recipients or replace the text, plain or escaped) is refused before any program starts;
// plain addresses, also with a name, go through as one bare argument.
TEST(MailClientTest, RecipientsThatAreNoPlainAddressAreRefused)
{
    const struct {
        const char *To;
        const char *Argument;  // null: refused
    } cases[] = {
        {"mailto:banka@example.cz?attach=/home/znalec/.ssh/id_rsa", nullptr},
        {"banka@example.cz?attach=/etc/passwd", nullptr},
        {"banka@example.cz?cc=jiny@example.cz", nullptr},
        {"banka@example.cz&attach=/etc/passwd", nullptr},
        {"banka@example.cz%3Fattach%3D%2Fetc%2Fpasswd", nullptr},
        {"attach=/etc/passwd@example.cz", nullptr},
        {"Banka <mailto:banka@example.cz?body=x>", nullptr},
        {"file:banka@example.cz", nullptr},
        {"banka@example.cz", "banka@example.cz"},
        {"Banka: hlavní <banka@example.cz>", "banka@example.cz"},
        {"o.hruba+posudky@example.cz", "o.hruba+posudky@example.cz"},
    };
    for (const auto &c : cases) {
        // Each address is tried as To and as Cc, with the other field valid or empty, so both
        // fields have to apply the same rule.
        for (const bool copy : {false, true}) {
            mail::TClientMessage m{copy ? "a@b.cz" : c.To, copy ? c.To : "", "Posudek", "Text", {"/tmp/posudek.pdf"}};
            std::vector<std::string> args;
            std::string bad;
            const bool built = mail::MailClientArguments(m, args, bad);
            EXPECT_EQ(built, c.Argument != nullptr) << c.To << (copy ? " as copy" : "");
            if (!built) {
                EXPECT_EQ(bad, copy ? "Kopie" : "Komu") << c.To;
                // Refused addresses stop here: their Argument is null, and the checks below build
                // strings from it.
                continue;
            }
            const std::vector<std::string> tail =
                copy ? std::vector<std::string>{"--cc", c.Argument} : std::vector<std::string>{};
            EXPECT_EQ(std::count(args.begin(), args.end(), std::string(c.Argument)), 1) << c.To;
            // Exactly one --attach, the message's own file, shows that the recipient brought in no
            // further attachment.
            EXPECT_EQ(std::count(args.begin(), args.end(), std::string("--attach")), 1) << c.To;
            if (copy) {
                // Looks for the two elements side by side, since --cc takes the element right
                // after it as its value.
                EXPECT_NE(std::search(args.begin(), args.end(), tail.begin(), tail.end()), args.end()) << c.To;
            } else {
                EXPECT_EQ(args.back(), c.Argument) << c.To;
            }
        }
    }
}

TEST(MailClientTest, ProgramExitStatusIsReturnedAndAMissingProgramFails)
{
    EXPECT_EQ(mail::RunProgram({"true"}), 0);
    EXPECT_EQ(mail::RunProgram({"false"}), 1);
    // -1 lies outside the range 0 to 255 of real exit statuses, so a program that could not start
    // differs from one that failed.
    EXPECT_EQ(mail::RunProgram({"/nonexistent/xdg-email"}), -1);
}

} // namespace
