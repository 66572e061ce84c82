// Detached signatures of export streams: checked by the openssl command as a bank's verifier
// would, and the certificates a signer must refuse.
#include "Katastr.h"

#include "FaultySystem.h"
#include "HttpClient.h"
#include "HttpsFake.h"
#include "QXString.h"
#include "Streams.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

using testsupport::IssuedCertificate;
using testsupport::RunOpenSsl;
using testsupport::TestPkiDir;

namespace {

// A PKCS#12 file of the certificate (with the key unless withKey is false) and the test CA
// as its chain, protected by "tajne heslo".
std::string Pkcs12(const testsupport::TIssued &issued, const std::string &name, bool withKey = true)
{
    // The name becomes the file name in the shared PKI directory, so two calls with one name write
    // the same file; each caller passes its own name.
    const std::string path = TestPkiDir() + "/" + name + ".p12";
    // The single quotes keep the space in the password within one shell argument. The CA passed
    // with -certfile travels inside the file, which is where the signer's chain in the signature
    // comes from.
    RunOpenSsl("pkcs12 -export -in '" + issued.Cert + "'" + (withKey ? " -inkey '" + issued.Key + "'" : " -nokeys") +
               " -certfile '" + testsupport::TestCaFile() + "' -passout 'pass:tajne heslo' -out '" + path + "'");
    return path;
}

// The default signer for the tests that need a working certificate.
const std::string &SignerFile()
{
    // A function-local static: the certificate is issued on the first call and later calls return
    // the same path, so the tests can compare paths by value.
    static const std::string path =
        Pkcs12(IssuedCertificate("email:znalec@example.cz", "digitalSignature,nonRepudiation"), "signer");
    return path;
}

// Exit status and output of a shell command.
int Shell(const std::string &command, std::string *output = nullptr)
{
    // Standard error is merged into the pipe, so a failing command's message lands in the text as
    // well.
    FILE *pipe = popen((command + " 2>&1").c_str(), "r");
    std::string text;
    char buffer[4096];
    // The loop ends when fread returns 0. Reading to the end before pclose also keeps a talkative
    // command from blocking on a full pipe.
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
        text.append(buffer, n);
    if (output)
        *output = text;
    // pclose gives the wait status, not the bare exit code: on Linux an exit code of 1 arrives as
    // 256. Callers therefore compare it with 0 only.
    return pclose(pipe);
}

// Answers the request for a certificate from its fields and records how often it was asked and
// what was offered. Tests change the fields between signatures to play another user.
struct TScriptedChooser : ICertificateChooser {
    bool Choose(std::string &path, std::string &password) override
    {
        // Counted before the Cancel check, so a cancelled question counts too; the last test's
        // total of 5 relies on it.
        ++Calls;
        // The path is both input and output: on entry it holds the file offered, so it must be
        // saved before the answer overwrites it.
        Offered = path;
        if (Cancel)
            return false;
        path = File;
        password = Password;
        return true;
    }
    std::string File = SignerFile();
    // Has to equal the password that Pkcs12 puts on the files, or each default signature would
    // fail as a wrong password.
    std::string Password = "tajne heslo";
    bool Cancel = false;
    int Calls = 0;
    std::string Offered;
};

class KatastrSignTest : public ::testing::Test {
protected:
    // The constructor body runs after all members are built, so Chooser already exists here
    // although it is declared after Katastr.
    KatastrSignTest() { Katastr.SetCertificateChooser(&Chooser); }

    // openssl's verdict on a signature over bytes.
    int Verify(const std::string &content, const std::string &der)
    {
        // The stream is a temporary that closes at the end of the statement, so the bytes are on
        // disk before openssl opens the file. Binary mode keeps the CRLF pairs as they are.
        std::ofstream(Dir / "content", std::ios::binary) << content;
        std::ofstream(Dir / "content.p7s", std::ios::binary) << der;
        // The signature carries no content, so -content supplies it; -binary stops openssl from
        // converting line ends, and -CAfile makes the test CA the trusted root. The result is 0
        // only when signature and chain both hold.
        return Shell("openssl cms -verify -binary -inform DER -in '" + (Dir / "content.p7s") + "' -content '" +
                     (Dir / "content") + "' -CAfile '" + testsupport::TestCaFile() + "' -out /dev/null");
    }

    // Declaration order matters from here on: Registry takes its value from Dir, and Katastr is
    // built on the client that Http owns. Destruction runs the other way, so Katastr goes before
    // its client.
    testsupport::TempDir Dir;
    testsupport::EnvGuard Registry{"VALMERO_REGISTRY_DIR", Dir.Path().c_str()};
    std::unique_ptr<net::IHttpClient> Http = net::MakeCurlHttpClient();
    TFKatastr Katastr{*Http, TKatastrSettings()};
    TScriptedChooser Chooser;
};

TEST_F(KatastrSignTest, SignatureVerifiesAndFailsAfterOneChangedByte)
{
    struct Case {
        const char *what;
        std::string bytes;
        bool atEnd;
    };
    const Case cases[] = {
        {"empty", "", false},
        {"one byte", "x", false},
        {"1 MiB of zero bytes", std::string(1u << 20, '\0'), false},
        {"positioned at its end", "SPZ\r\nHD;1;\xe8\r\n", true},
    };
    for (const Case &c : cases) {
        TMemoryStream content;
        testsupport::FillStream(content, c.bytes);
        // A stream left at its end shows whether signing covers the whole content or only what
        // follows the position. Signing from position 13 of these 13 bytes would cover nothing,
        // and the verification below would fail.
        if (c.atEnd)
            content.Seek(0, TSeekOrigin::soEnd);
        // A seek by 0 from the current place only reports the position, to be compared after
        // signing.
        const int64_t position = content.Seek(0, TSeekOrigin::soCurrent);
        TQXString reason;
        std::unique_ptr<TMemoryStream> signature = Katastr.SignStream(content, reason);
        ASSERT_NE(signature, nullptr) << c.what << ": " << QXToUtf8(reason);
        EXPECT_EQ(reason.Length(), 0u);
        // The signature comes back rewound, ready to be read or saved from its first byte.
        EXPECT_EQ(signature->Seek(0, TSeekOrigin::soCurrent), 0);
        EXPECT_EQ(content.Seek(0, TSeekOrigin::soCurrent), position) << c.what;
        EXPECT_EQ(testsupport::StreamBytes(content), c.bytes);
        const std::string der = testsupport::StreamBytes(*signature);
        EXPECT_EQ(Verify(c.bytes, der), 0) << c.what;
        // Empty content has no byte to alter, so it becomes a single zero byte, which the next
        // step turns into 1. For "x" the index is 1 / 2 = 0 and 'x' becomes 'y'.
        std::string changed = c.bytes.empty() ? std::string("\0", 1) : c.bytes;
        changed[changed.size() / 2] ^= 1;
        EXPECT_NE(Verify(changed, der), 0) << c.what;
    }
}

TEST_F(KatastrSignTest, SignatureIsSha256WithSignerAndChain)
{
    TMemoryStream content;
    testsupport::FillStream(content, "obsah");
    TQXString reason;
    const std::string der = testsupport::StreamBytes(*Katastr.SignStream(content, reason));
    std::ofstream(Dir / "s.p7s", std::ios::binary) << der;
    std::string printed;
    // Prints the whole structure as text, so the digest and the missing content can be looked up
    // by name.
    ASSERT_EQ(Shell("openssl cms -cmsout -print -inform DER -in '" + (Dir / "s.p7s") + "'", &printed), 0);
    EXPECT_NE(printed.find("algorithm: sha256"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("sha1"), std::string::npos);
    EXPECT_NE(printed.find("eContent: <ABSENT>"), std::string::npos);  // detached
    std::string certs;
    // Lists just the certificates carried in the signature, with a subject line for each.
    ASSERT_EQ(Shell("openssl pkcs7 -inform DER -print_certs -noout -in '" + (Dir / "s.p7s") + "'", &certs), 0);
    EXPECT_NE(certs.find("Valmero Test CA"), std::string::npos) << certs;
    size_t subjects = 0;
    // Each search starts one character past the last hit, otherwise it would find the same place
    // forever. Two hits are expected: the signer and the CA.
    for (size_t at = certs.find("subject="); at != std::string::npos; at = certs.find("subject=", at + 1))
        ++subjects;
    EXPECT_EQ(subjects, 2u) << certs;
}

TEST_F(KatastrSignTest, UnfitCertificatesAreRefusedWithTheirReason)
{
    struct Case {
        const char *what;
        std::function<void(TScriptedChooser &)> setup;
        std::string reason;  // the text starts so (UTF-8)
    };
    // The setups are lambdas, so a case's certificate is issued only when the loop reaches it.
    // Each one spoils a single property of an otherwise good choice, so the reason can come from
    // that property alone.
    const Case cases[] = {
        {"wrong password", [](TScriptedChooser &c) { c.Password = "jine"; }, "Heslo k certifikátu není správné."},
        {"expired",
         [](TScriptedChooser &c) {
             // Valid from 1 January to 1 February 2020; the message gives the end as 1.2.2020, day
             // first and without leading zeros.
             c.File =
                 Pkcs12(IssuedCertificate("", "digitalSignature", "20200101000000Z", "20200201000000Z"), "expired");
         },
         "Platnost certifikátu skončila 1.2.2020."},
        {"not yet valid",
         [](TScriptedChooser &c) {
             c.File = Pkcs12(IssuedCertificate("", "digitalSignature", "20450101000000Z", "20460101000000Z"), "future");
         },
         "Certifikát ještě neplatí, platnost začíná 1.1.2045."},
        {"key usage without signing",
         [](TScriptedChooser &c) { c.File = Pkcs12(IssuedCertificate("", "keyEncipherment"), "encipher"); },
         "Certifikát není určen k podepisování."},
        {"no key",
         [](TScriptedChooser &c) { c.File = Pkcs12(IssuedCertificate("", "digitalSignature"), "nokey", false); },
         "Soubor " + TestPkiDir() + "/nokey.p12 neobsahuje soukromý klíč certifikátu"},
        {"no such file", [](TScriptedChooser &c) { c.File = "/nonexistent/podpis.p12"; },
         "Soubor certifikátu /nonexistent/podpis.p12 nelze přečíst: "},
        {"not PKCS#12", [](TScriptedChooser &c) { c.File = testsupport::TestCaFile(); },
         "Soubor " + testsupport::TestCaFile() + " není certifikát ve formátu PKCS#12 nebo je poškozen."},
    };
    for (const Case &c : cases) {
        // A new chooser for each case brings back the good file and password, so one case's change
        // can't leak into the next.
        TScriptedChooser chooser;
        c.setup(chooser);
        Katastr.SetCertificateChooser(&chooser);
        TMemoryStream content;
        testsupport::FillStream(content, "obsah");
        TQXString reason;
        EXPECT_EQ(Katastr.SignStream(content, reason), nullptr) << c.what;
        const std::string text = QXToUtf8(reason);
        // Only the start is compared, because some messages go on with text that isn't fixed here,
        // such as the cause after "nelze přečíst: ".
        EXPECT_EQ(text.substr(0, c.reason.size()), c.reason) << c.what << ": " << text;
    }
}

// The system seam's clock decides, so a certificate runs out on the day it says.
TEST_F(KatastrSignTest, ValidityIsCheckedAtTheSeamsClock)
{
    // The object is passed to nothing: it works by being alive, so it must stay in scope until
    // SignStream has returned.
    struct TLater : testsupport::FaultySystem {
        std::chrono::system_clock::time_point Now() override
        {
            // Asks the real clock and adds five days. The default test certificate is good today,
            // as the other tests show, and must run out within that time for this test to pass.
            return os::RealSystem().Now() + std::chrono::hours(24 * 5);
        }
    } later;
    TMemoryStream content;
    testsupport::FillStream(content, "obsah");
    TQXString reason;
    EXPECT_EQ(Katastr.SignStream(content, reason), nullptr);
    // rfind from position 0 can match only at the start, so this is a prefix check. The date is
    // left out because it depends on the day of the run.
    EXPECT_EQ(QXToUtf8(reason).rfind("Platnost certifikátu skončila ", 0), 0u) << QXToUtf8(reason);
}

TEST_F(KatastrSignTest, ChoiceLastsOneCommandAndCancelGivesNothing)
{
    TMemoryStream content;
    testsupport::FillStream(content, "obsah");
    TQXString reason;
    {
        // While this object lives, the first choice serves every signature; the closing brace ends
        // the command.
        TSigningCommand command(Katastr);
        EXPECT_NE(Katastr.SignStream(content, reason), nullptr);
        EXPECT_NE(Katastr.SignStream(content, reason), nullptr);
        EXPECT_EQ(Chooser.Calls, 1);
    }
    // the command is over: the next signature asks again, offering the file chosen last
    EXPECT_NE(Katastr.SignStream(content, reason), nullptr);
    EXPECT_EQ(Chooser.Calls, 2);
    EXPECT_EQ(Chooser.Offered, SignerFile());
    // Without a command around it each signature asks for itself, hence the third call.
    EXPECT_NE(Katastr.SignStream(content, reason), nullptr);
    EXPECT_EQ(Chooser.Calls, 3);

    Chooser.Cancel = true;
    // Old text is put in on purpose, to show that a cancel clears the reason. A null result with
    // an empty reason means the user cancelled; a refusal comes with text.
    reason = "staré"_cz;
    EXPECT_EQ(Katastr.SignStream(content, reason), nullptr);
    EXPECT_EQ(reason.Length(), 0u);
    {
        // cancelled once, the command's other files are not asked for again
        TSigningCommand command(Katastr);
        EXPECT_EQ(Katastr.SignStream(content, reason), nullptr);
        EXPECT_EQ(Katastr.SignStream(content, reason), nullptr);
        // Three calls before, one for the cancel outside a command and one for the first file in
        // this command; the second file adds none.
        EXPECT_EQ(Chooser.Calls, 5);
        EXPECT_EQ(reason.Length(), 0u);
    }
    Chooser.Cancel = false;
    // The remembered cancel ends with its command, so this signature asks again and succeeds.
    EXPECT_NE(Katastr.SignStream(content, reason), nullptr);
}

}  // namespace
