// The launcher window, offscreen: its states, the skip, the installer and the start of
// Valmero (a test double that reports its progress over the channel).
#include "LauncherTestSupport.h"
#include "ProgressChannel.h"
#include "QXMessageSink.h"
#include "StartMMainWindow.h"
#include "TestSupport.h"
#include "UpdateInfo.h"
#include "VersionFile.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

using namespace launchertest;
using testing::Contains;
using testing::ElementsAre;
using testing::Not;

// readable failures
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace
{

// Drives the real launcher window through its event loop and checks what the user reads, which
// installer runs and whether Valmero starts. Disk files, server answers and environment are
// prepared before StartUp, because the window takes its course from them there. A test then
// clicks, waits for Closed(), and compares three records: the action lines gathered in FActions,
// the files left in "update", and the "mark" file written by the Valmero double. The request paths
// carry the installed version 1.11.40, not the offered one, so they must agree with the version
// SetUp writes.
constexpr char kInfoPath[] = "/Valmero/1.11.40/Update.info";
constexpr char kExePath[] = "/Valmero/1.11.40/Update.exe";
constexpr char kSigPath[] = "/Valmero/1.11.40/Update.exe.sig";

QString Q(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

class LauncherWindowTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        // This folder becomes XDG_RUNTIME_DIR. The progress channel does not use a runtime folder
        // that others may write to, hence 0700.
        mkdir((FDir / "run").c_str(), 0700);
        mkdir((FDir / "update").c_str(), 0700);
        // The installed version every offer is measured against: 1.12.0 counts as newer, 1.11.40
        // and 1.10.0 do not.
        WriteVersionFile(FDir / "version.ini", TValmeroVersion(1, 11, 40));
    }

    // Builds and shows the window but leaves StartUp to the test, which can so look at the
    // untouched design or arrange more first. An empty serverUrl means that no online check takes
    // place.
    std::unique_ptr<TStartFMainWindow> MakeWindow(const std::string &serverUrl = std::string())
    {
        TLauncherSetup setup;
        setup.ProgramPath = QString::fromStdString(VALMERO_DOUBLE_PATH);
        setup.VersionFile = FDir / "version.ini";
        // Asked for here and not earlier: FRuntime has set XDG_RUNTIME_DIR by now and SetUp has
        // made the folder it names.
        setup.ProgressPath = os::ProgressChannelPath();
        setup.Update.ServerUrl = serverUrl;
        setup.Update.CaFile = TrustedCertificate().Cert;
        setup.Update.UpdateDir = FDir / "update";
        setup.Update.KeyFiles = {TrustedKey().Public};
        setup.StepPauseMs = 10;
        setup.ErrorPauseMs = 10;
        // PollMs times SilentPolls is how long a silent Valmero is waited for: 20 ms * 50 = 1000
        // ms. ValmeroThatNeverReportsEndsTheWaitAfterSilence measures this product, so change them
        // together with it.
        setup.PollMs = 20;
        setup.SilentPolls = 50;
        setup.ClosePauseMs = 10;
        auto window = std::make_unique<TStartFMainWindow>(setup, *FHttp);
        // the test keeps the window after it closes
        window->OnClose = [](TQXForm *, TCloseAction &action) { action = caHide; };
        // Connected before StartUp so that the first action line is caught too. Lines of several
        // windows in one test pile up in the same vector, which is why the loops over cases clear
        // it.
        QObject::connect(window.get(), &TStartFMainWindow::ActionLineChanged,
                         [this](const QString &text) { FActions.push_back(text); });
        window->show();
        return window;
    }

    template <class W> W *Find(TStartFMainWindow &window, const char *name)
    {
        // The lookup goes by object name and by type, so a widget of another class than W counts
        // as missing as well.
        W *widget = window.findChild<W *>(Q(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // Shown as far as the window goes (also after the window itself has closed).
    bool Shown(TStartFMainWindow &window, const char *name)
    {
        return Find<QWidget>(window, name)->isVisibleTo(&window);
    }
    QString Text(TStartFMainWindow &window, const char *name) { return Find<QLabel>(window, name)->text(); }
    // The program a case started notes the closed channel last: once it has, its mark goes and
    // the next one is the next case's alone.
    void ForgetTheLastStartedProgram()
    {
        // An empty mark counts as finished, which covers the first case of a loop, where no
        // program has been started yet.
        const auto lastDone = [&] {
            const std::string m = testsupport::ReadFileBytes(FDir / "mark");
            return m.empty() || m.find("closed\n") != std::string::npos || m.find("open\n") != std::string::npos;
        };
        // On a timeout the macro returns from this helper only, so the mark then stays in place
        // and the calling test goes on.
        QTRY_VERIFY_WITH_TIMEOUT(lastDone(), kHangGuardMs);
        std::filesystem::remove(FDir / "mark");
    }

    // Leaves the three files a completed download leaves: description, installer and a signature
    // by the trusted key over exactly the installer's bytes. Tests of refusal spoil one of them
    // afterwards. Each stream is a temporary, closed at the end of its statement, so the window
    // meets complete files.
    void ReadyUpdateOnDisk(const std::string &version, const std::string &installerScript)
    {
        // The description is in Windows-1250, where \xe1 is "á"; the window is expected to show
        // "Nová sestava". The space after the escape also ends it, as a hex digit there would be
        // read as part of it.
        std::ofstream(FDir / "update/Update.info", std::ios::binary)
            << Description(version, {"Nov\xe1 sestava"});
        const std::string exe = FDir / "update/Update.exe";
        std::ofstream(exe) << installerScript;
        chmod(exe.c_str(), 0700);
        std::ofstream(FDir / "update/Update.exe.sig", std::ios::binary) << Sign(installerScript);
    }

    // Must stay the first member: the guards below build their values from FDir, and members are
    // initialised in the order of declaration.
    testsupport::TempDir FDir;
    testsupport::EnvGuard FRuntime{"XDG_RUNTIME_DIR", (FDir / "run").c_str()};
    // The double sends these texts one by one, split at "|". The second one serves the tests as
    // proof that the window listened to Valmero up to its last text.
    testsupport::EnvGuard FTexts{"VALMERO_DOUBLE_TEXTS",
                                 "Načítá se označení verze z registru ...|Načítají se data voleb ..."};
    testsupport::EnvGuard FMark{"VALMERO_DOUBLE_MARK", (FDir / "mark").c_str()};
    // Null stands for a variable that is not set, so a value from the outer environment cannot
    // silence the double.
    testsupport::EnvGuard FSilent{"VALMERO_DOUBLE_SILENT", nullptr};
    std::unique_ptr<net::IHttpClient> FHttp = net::MakeCurlHttpClient();
    std::vector<QString> FActions;
};

// No StartUp here: these are the texts, flags and hidden parts the window has before any check
// begins.
TEST_F(LauncherWindowTest, DesignBeforeStartUp)
{
    auto window = MakeWindow();
    EXPECT_EQ(window->windowTitle(), Q("Spouštění programu Valmero"));
    EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(Text(*window, "Label3"), Q("Akce:  Probíhá inicializace aplikace ......"));
    EXPECT_TRUE(Shown(*window, "SpeedButton1"));
    for (const char *hidden : {"QXButton1", "QXButton2", "QXButton3", "QXPanel1", "Label4", "Image1"})
        EXPECT_FALSE(Shown(*window, hidden)) << hidden;
    EXPECT_EQ(Find<QPushButton>(*window, "QXButton3")->toolTip(),
              Q("Přerušit proces aktualizace a rovnou spustit program Valmero."));
}

TEST_F(LauncherWindowTest, NoConnectionStartsValmeroShowsItsProgressAndCloses)
{
    // A port with no listener refuses the connection, so the failure comes without waiting for a
    // timeout.
    auto window = MakeWindow("https://127.0.0.1:" + std::to_string(ClosedPort()));
    window->StartUp();
    // Read without a wait: StartUp itself fills in the version before it returns.
    EXPECT_EQ(Text(*window, "Label4"), Q("verze 1.11.40"));
    QTRY_VERIFY_WITH_TIMEOUT(window->Closed(), kHangGuardMs);
    EXPECT_TRUE(window->MainProgramStarted());
    // Only the presence of these lines is asked for; others may stand among them, and the order is
    // not compared.
    EXPECT_THAT(
        FActions,
        testing::IsSupersetOf(std::vector<QString>{
            Q("Akce:  Zjišťují se nové aktualizace ....."),
            Q("Stav:  Nepodařilo se spojit s internetovým serverem. Spouští se program Valmero ....."),
            Q("Akce: Načítá se označení verze z registru ..."), Q("Akce: Načítají se data voleb ...")}));
    // Nothing may be written over Valmero's last text before the window closes.
    EXPECT_EQ(FActions.back(), Q("Akce: Načítají se data voleb ..."));
    EXPECT_EQ(Text(*window, "Label1"), Q("Spouští se program"));
    EXPECT_EQ(Find<QLabel>(*window, "Label4")->x(), 354);
    EXPECT_FALSE(window->isVisible());
    // "started\n" has 8 characters. What follows it in the mark, such as the tunables line, is
    // left out of the comparison.
    EXPECT_EQ(testsupport::ReadFileBytes(FDir / "mark").substr(0, 8), "started\n");
}

// Without an update server there is nothing to check: Valmero starts at once and nothing tells
// of a failed connection.
TEST_F(LauncherWindowTest, NoServerConfiguredStartsValmeroWithoutACheck)
{
    auto window = MakeWindow();
    window->StartUp();
    QTRY_VERIFY_WITH_TIMEOUT(window->Closed(), kHangGuardMs);
    EXPECT_TRUE(window->MainProgramStarted());
    EXPECT_THAT(FActions, Contains(Q("Stav:  Spouští se program Valmero .....")));
    // Substrings are searched, so the two messages are noticed whatever prefix stands before them.
    for (const QString &action : FActions) {
        EXPECT_FALSE(action.contains(Q("Nepodařilo se spojit"))) << action.toStdString();
        EXPECT_FALSE(action.contains(Q("Zjišťují se nové aktualizace"))) << action.toStdString();
    }
    EXPECT_EQ(testsupport::ReadFileBytes(FDir / "mark").substr(0, 8), "started\n");
}

// Valmero runs with its heap on huge pages: the settings it is started with say so, next to
// the user's own, and a user's own choice of paging stays.
TEST_F(LauncherWindowTest, ValmeroStartsWithItsHeapOnHugePages)
{
    // own is the user's GLIBC_TUNABLES, given is what Valmero must receive. With
    // "glibc.malloc.arena_max=2" the new setting is joined on by a colon; with
    // "glibc.malloc.hugetlb=0" nothing is added, since the user has decided the same setting
    // already.
    const struct {
        const char *own, *given;
    } cases[] = {
        {nullptr, "glibc.malloc.hugetlb=1"},
        {"glibc.malloc.arena_max=2", "glibc.malloc.arena_max=2:glibc.malloc.hugetlb=1"},
        {"glibc.malloc.hugetlb=0", "glibc.malloc.hugetlb=0"},
    };
    for (const auto &c : cases) {
        // All turns write to the same mark file, so the program of the previous turn has to be
        // finished with it first.
        ForgetTheLastStartedProgram();
        // Set before the window exists and kept until the turn ends, so that it is in force when
        // Valmero is started with this environment.
        testsupport::EnvGuard own("GLIBC_TUNABLES", c.own);
        auto window = MakeWindow();
        window->StartUp();
        QTRY_VERIFY_WITH_TIMEOUT(window->Closed(), kHangGuardMs);
        // The newline after the value makes the comparison exact: a further setting after
        // "hugetlb=1" would fail it, though only a prefix of the mark is compared.
        const std::string started = "started\ntunables=" + std::string(c.given) + "\n";
        EXPECT_EQ(testsupport::ReadFileBytes(FDir / "mark").substr(0, started.size()), started)
            << (c.own ? c.own : "none");
    }
}

TEST_F(LauncherWindowTest, UpdateFoundOpensTheInformationPanel)
{
    // No signature file is put on this server: an update is found and offered without one.
    TUpdateServer server;
    server.SetFile(kInfoPath, Description("1.12.0", {"Nov\xe1 verze", "Oprava tisku"}));
    // 1263616 bytes / 1024 = 1234, which the window groups as "1 234  kB".
    server.SetFile(kExePath, std::string(1263616, 'i'));
    auto window = MakeWindow(server.Url());
    window->StartUp();
    // Looked at before the event loop has run again. The button must stay disabled until the
    // worker's report has been handled.
    EXPECT_FALSE(Find<QPushButton>(*window, "QXButton1")->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(Shown(*window, "QXPanel1"), kHangGuardMs);
    EXPECT_EQ(Text(*window, "Label3"), Q("Stav:  Byla nalezena aktualizace programu Valmero"));
    EXPECT_EQ(Text(*window, "QXLabel6"), Q("Stávající verze:  1.11.40"));
    EXPECT_EQ(Text(*window, "QXLabel7"), Q("Nalezená verze:  1.12.0"));
    EXPECT_EQ(Text(*window, "QXLabel8"), Q("Velikost aktualizace:  1 234  kB"));
    EXPECT_EQ(Find<QPlainTextEdit>(*window, "Memo1")->toPlainText(), Q("Nová verze\nOprava tisku"));
    auto *button1 = Find<QPushButton>(*window, "QXButton1");
    auto *button2 = Find<QPushButton>(*window, "QXButton2");
    EXPECT_EQ(button1->text(), Q("Stáhnout a provést aktualizaci"));
    EXPECT_EQ(button2->text(), Q("Pouze stáhnout aktualizaci"));
    EXPECT_TRUE(button1->isEnabled() && button2->isEnabled());
    EXPECT_TRUE(Shown(*window, "QXButton3") && Shown(*window, "Image1") && Shown(*window, "QXLabel5"));
    EXPECT_FALSE(Shown(*window, "SpeedButton1") || Shown(*window, "Image2"));
    // With an update on offer the start of Valmero waits for the user's choice.
    EXPECT_FALSE(window->MainProgramStarted());
}

TEST_F(LauncherWindowTest, EditionNameFromTheServerIsShownAsPlainText)
{
    TUpdateServer server;
    // The quoted part of the version is the edition name. The label shows it without quotes, a
    // space before it and a dot after it: 1.12.0."<b>..":1 becomes "1.12.0 <b>...1".
    server.SetFile(kInfoPath, Description("1.12.0.\"<b>beta</b><img src=x>\":1"));
    server.SetFile(kExePath, "x");
    auto window = MakeWindow(server.Url());
    window->StartUp();
    QTRY_VERIFY_WITH_TIMEOUT(Shown(*window, "QXPanel1"), kHangGuardMs);
    auto *label = Find<QLabel>(*window, "QXLabel7");
    const QString shown = Q("Nalezená verze:  1.12.0 <b>beta</b><img src=x>.1");
    EXPECT_EQ(label->text(), shown);
    // as markup the tags would vanish and the label would take the width of "beta" alone
    EXPECT_GE(label->sizeHint().width(), QFontMetrics(label->font()).horizontalAdvance(shown));
}

// The server offers an installer that exits with 0 (as a script), its size announced.
void OfferInstaller(TUpdateServer &server,
                    std::chrono::milliseconds blockDelay = std::chrono::milliseconds(0))
{
    server.SetFile(kInfoPath, Description("1.12.0", {"Nov\xe1 verze"}));
    // The shell leaves at "exit 0" and never reaches the padding, which is there to give the
    // download a length. 17 bytes of script and 20480 of padding make 21 blocks of up to 1 KiB, so
    // a delay of 20 ms stretches the body to about 0.4 s and one of 100 ms to about 2 s.
    const std::string installer = "#!/bin/sh\nexit 0\n" + std::string(20 * 1024, '#');
    server.SetFile(kExePath, installer);
    // The signature covers the padding too, so it has to be made from the finished string.
    server.SetFile(kSigPath, Sign(installer));
    server.SetBlockDelay(kExePath, blockDelay);
}

bool HasProgressLine(const std::vector<QString> &actions)
{
    // The percentage itself depends on timing, so only the text around the number is matched.
    return std::any_of(actions.begin(), actions.end(), [](const QString &a) {
        return a.startsWith(Q("Akce:  Stahuje se aktualizace programu Valmero [ ")) && a.endsWith(Q(" % ]"));
    });
}

TEST_F(LauncherWindowTest, DownloadAndInstallRunsTheDownloadedInstaller)
{
    TUpdateServer server;
    OfferInstaller(server);
    auto window = MakeWindow(server.Url());
    window->StartUp();
    // The enabled button is the sign that the update was reported; a click on the disabled one
    // would do nothing.
    QTRY_VERIFY_WITH_TIMEOUT(Find<QPushButton>(*window, "QXButton1")->isEnabled(), kHangGuardMs);
    QTest::mouseClick(Find<QPushButton>(*window, "QXButton1"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(window->Closed(), kHangGuardMs);
    EXPECT_TRUE(HasProgressLine(FActions));
    EXPECT_THAT(FActions, Contains(Q("Akce:  Spouští se aktualizace programu .....")));
    EXPECT_THAT(FActions, Contains(Q("Akce: Načítají se data voleb ...")));
    // the installer ran and ended with 0: it is gone, its description stays
    EXPECT_THAT(FolderNames(FDir / "update"), ElementsAre("Update.info"));
}

// An installer that leaves a mark when it runs, padded so that a changed byte still runs.
std::string MarkingInstaller(const std::string &mark)
{
    // The path is quoted for the shell. The padding forms one comment line after "exit 0", and the
    // final newline is the last byte, which makes size() - 2 the last "#".
    return "#!/bin/sh\necho ran > '" + mark + "'\nexit 0\n#" + std::string(8 * 1024, '#') + "\n";
}

TEST_F(LauncherWindowTest, DownloadedInstallerRunsOnlyWithAValidSignature)
{
    const std::string ranMark = FDir / "installer-ran";
    const std::string installer = MarkingInstaller(ranMark);
    std::string otherBytes = installer;
    // Changes one byte inside the padding: same length, and still a script that would write the
    // mark if run. A missing mark therefore shows a refusal and not a broken script.
    otherBytes[otherBytes.size() - 2] = '$';
    const QString unsigned_ = Q("Chyba:  Aktualizace na serveru není podepsána, nebude nainstalována");
    const QString mismatch =
        Q("Chyba:  Podpis stažené aktualizace neodpovídá, aktualizace byla smazána a nebude nainstalována");
    struct Case {
        const char *what;
        // Called after the description and the good installer are on the server, so a case may
        // replace the installer or add a signature.
        std::function<void(TUpdateServer &)> prepare;
        QString error; // empty: the installer runs
    };
    const Case cases[] = {
        {"signed by our key", [&](TUpdateServer &s) { s.SetFile(kSigPath, Sign(installer)); }, QString()},
        {"same length, other bytes",
         [&](TUpdateServer &s) {
             s.SetFile(kExePath, otherBytes);
             s.SetFile(kSigPath, Sign(installer));
         },
         mismatch},
        {"no signature on the server", [](TUpdateServer &) {}, unsigned_},
        {"truncated, no length announced",
         [&](TUpdateServer &s) {
             // Half the length ends inside the padding, so the shortened script would still run.
             // Sent in chunks, it has no announced length to fall short of, which leaves the
             // signature to reveal the cut.
             s.SetFile(kExePath, installer.substr(0, installer.size() / 2));
             s.SetChunked(kExePath);
             s.SetFile(kSigPath, Sign(installer));
         },
         mismatch},
        {"signed by another key", [&](TUpdateServer &s) { s.SetFile(kSigPath, Sign(installer, OtherKey())); },
         mismatch},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ForgetTheLastStartedProgram();
        FActions.clear();
        // The first case does run its installer; its mark would make the later refusals look like
        // runs.
        std::filesystem::remove(ranMark);
        // A new server for each case, so that no signature from the previous one is still served.
        // Declared before the window, it also outlives it.
        TUpdateServer server;
        server.SetFile(kInfoPath, Description("1.12.0", {"Nov\xe1 verze"}));
        server.SetFile(kExePath, installer);
        c.prepare(server);
        auto window = MakeWindow(server.Url());
        window->StartUp();
        QTRY_VERIFY_WITH_TIMEOUT(Find<QPushButton>(*window, "QXButton1")->isEnabled(), kHangGuardMs);
        QTest::mouseClick(Find<QPushButton>(*window, "QXButton1"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(window->Closed(), kHangGuardMs);
        // whatever became of the update, the current version starts
        EXPECT_EQ(testsupport::ReadFileBytes(FDir / "mark").substr(0, 8), "started\n");
        // Holds after a run and after a refusal alike. With no installer left beside the
        // description, the next turn goes online again instead of offering an update from disk.
        EXPECT_THAT(FolderNames(FDir / "update"), ElementsAre("Update.info"));
        if (c.error.isEmpty()) {
            EXPECT_EQ(testsupport::ReadFileBytes(ranMark), "ran\n");
            continue;
        }
        EXPECT_FALSE(std::filesystem::exists(ranMark)) << "a refused installer ran";
        EXPECT_THAT(FActions, Contains(c.error));
        EXPECT_THAT(FActions, Not(Contains(Q("Akce:  Spouští se aktualizace programu ....."))));
        EXPECT_THAT(FActions, Contains(Q("Akce:  Spouští se program Valmero .....")));
    }
}

TEST_F(LauncherWindowTest, UpdateOnDiskWithoutAValidSignatureIsDeletedNotRun)
{
    // As in the download test, the installer would leave this file if it were run, whatever the
    // case did to it.
    const std::string ranMark = FDir / "installer-ran";
    const std::string installer = MarkingInstaller(ranMark);
    struct Case {
        const char *what;
        std::function<void()> spoil;
    };
    const Case cases[] = {
        {"no signature", [this] { std::filesystem::remove(FDir / "update/Update.exe.sig"); }},
        {"signed by another key",
         [&] { std::ofstream(FDir / "update/Update.exe.sig") << Sign(installer, OtherKey()); }},
        {"changed after signing", [&] { std::ofstream(FDir / "update/Update.exe", std::ios::app) << "x"; }},
        {"signature file is empty", [this] { std::ofstream(FDir / "update/Update.exe.sig", std::ios::trunc); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        FActions.clear();
        // Rewritten in each turn, since a refusal deletes the installer and its signature.
        ReadyUpdateOnDisk("1.12.0", installer);
        c.spoil();
        auto window = MakeWindow();
        window->StartUp();
        // The update is still offered under the usual text; the refusal appears after the click.
        // Without this offer the rest of the case would have no meaning, hence ASSERT.
        ASSERT_EQ(Find<QPushButton>(*window, "QXButton1")->text(), Q("Spustit aktualizaci"));
        QTest::mouseClick(Find<QPushButton>(*window, "QXButton1"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(window->Closed(), kHangGuardMs);
        EXPECT_FALSE(std::filesystem::exists(ranMark)) << "a refused installer ran";
        EXPECT_THAT(FActions, Contains(Q("Chyba:  Aktualizace nemá platný podpis, byla smazána a nebude nainstalována")));
        EXPECT_THAT(FActions, Contains(Q("Akce: Načítají se data voleb ...")));
        EXPECT_THAT(FolderNames(FDir / "update"), ElementsAre("Update.info"));
    }
}

TEST_F(LauncherWindowTest, DownloadOnlyStartsValmeroAtOnceAndOffersTheUpdateNextTime)
{
    TUpdateServer server;
    // 21 blocks with 20 ms before each keep the download going for at least 0.4 s, long enough to
    // overlap with the start of Valmero.
    OfferInstaller(server, std::chrono::milliseconds(20));
    {
        auto window = MakeWindow(server.Url());
        window->StartUp();
        QTRY_VERIFY_WITH_TIMEOUT(Find<QPushButton>(*window, "QXButton2")->isEnabled(), kHangGuardMs);
        QTest::mouseClick(Find<QPushButton>(*window, "QXButton2"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(window->Closed(), kHangGuardMs);
        EXPECT_TRUE(window->MainProgramStarted());
        EXPECT_TRUE(HasProgressLine(FActions));
        // Valmero's texts are not read while the download runs
        EXPECT_THAT(FActions, Not(Contains(Q("Akce: Načítají se data voleb ..."))));
        EXPECT_THAT(FolderNames(FDir / "update"), ElementsAre("Update.exe", "Update.exe.sig", "Update.info"));
    }
    auto next = MakeWindow(server.Url());
    next->StartUp();
    // No wait is needed: the offer comes from the disk and is in place when StartUp returns,
    // although a server is configured.
    EXPECT_EQ(Find<QPushButton>(*next, "QXButton1")->text(), Q("Spustit aktualizaci"));
    EXPECT_EQ(Text(*next, "QXLabel7"), Q("Nalezená verze:  1.12.0"));
}

TEST_F(LauncherWindowTest, SkipDuringTheDownloadRunsNoInstaller)
{
    TUpdateServer server;
    OfferInstaller(server, std::chrono::milliseconds(100));
    auto window = MakeWindow(server.Url());
    window->StartUp();
    QTRY_VERIFY_WITH_TIMEOUT(Find<QPushButton>(*window, "QXButton1")->isEnabled(), kHangGuardMs);
    // Armed before the click that starts the download, so it fires in whatever event loop runs
    // then. After 700 ms about 7 of the 21 blocks, 100 ms apart, have been sent, so the skip falls
    // within the body.
    QTimer::singleShot(700, window.get(),
                       [&] { QTest::mouseClick(Find<QPushButton>(*window, "QXButton3"), Qt::LeftButton); });
    QTest::mouseClick(Find<QPushButton>(*window, "QXButton1"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(window->Closed(), kHangGuardMs);
    EXPECT_THAT(FActions, Contains(Q("Stav:  Spouští se program Valmero .....")));
    EXPECT_THAT(FActions, Not(Contains(Q("Akce:  Spouští se aktualizace programu ....."))));
    // A download cut short must not leave a file under the installer's name, or the next start
    // might take it for a ready update.
    EXPECT_FALSE(std::filesystem::exists(FDir / "update/Update.exe"));
}

TEST_F(LauncherWindowTest, ReadyUpdateOnDiskIsOfferedAndItsInstallerRun)
{
    struct Case {
        const char *script;
        bool installerLeft;
    };
    // exit code 0 removes the installer; any other keeps it for the next start
    const Case cases[] = {{"#!/bin/sh\nexit 0\n", false}, {"#!/bin/sh\nexit 1\n", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.script);
        FActions.clear();
        ReadyUpdateOnDisk("1.12.0", c.script);
        auto window = MakeWindow();
        window->StartUp();
        EXPECT_EQ(Text(*window, "Label3"),
                  Q("Stav:  Na disku počítače je aktualizace připravená k instalaci"));
        EXPECT_EQ(Find<QPushButton>(*window, "QXButton1")->text(), Q("Spustit aktualizaci"));
        EXPECT_TRUE(Shown(*window, "QXButton1") && Shown(*window, "QXButton3") && Shown(*window, "QXPanel1"));
        // The update is on the disk already, so there is neither a download to choose nor a size
        // to tell.
        EXPECT_FALSE(Shown(*window, "QXButton2") || Shown(*window, "QXLabel8"));
        EXPECT_EQ(Text(*window, "QXLabel7"), Q("Nalezená verze:  1.12.0"));
        EXPECT_EQ(Find<QPlainTextEdit>(*window, "Memo1")->toPlainText(), Q("Nová sestava"));

        QTest::mouseClick(Find<QPushButton>(*window, "QXButton1"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(window->Closed(), kHangGuardMs);
        // Both exit codes lead on to Valmero; they differ only in whether the installer is kept.
        EXPECT_THAT(FActions, Contains(Q("Akce:  Spouští se aktualizace programu .....")));
        EXPECT_THAT(FActions, Contains(Q("Akce: Načítají se data voleb ...")));
        EXPECT_EQ(std::filesystem::exists(FDir / "update/Update.exe"), c.installerLeft);
        EXPECT_TRUE(std::filesystem::exists(FDir / "update/Update.info"));
    }
}

TEST_F(LauncherWindowTest, UpdateOnDiskThatIsNotNewerOrIncompleteLeadsToTheOnlineCheck)
{
    struct Case {
        const char *what;
        std::function<void()> prepare;
        bool error; // the description is refused with a message
    };
    const Case cases[] = {
        {"same version", [this] { ReadyUpdateOnDisk("1.11.40", "#!/bin/sh\n"); }, false},
        {"older version", [this] { ReadyUpdateOnDisk("1.10.0", "#!/bin/sh\n"); }, false},
        {"no installer beside it",
         [this] {
             // The installer alone is taken away; the newer description and a signature stay, and
             // they must not be enough for an offer.
             ReadyUpdateOnDisk("1.12.0", "");
             std::filesystem::remove(FDir / "update/Update.exe");
         },
         false},
        {"fewer than three lines",
         [this] {
             ReadyUpdateOnDisk("1.12.0", "#!/bin/sh\n");
             // Cuts the description to two lines, the header and the version, while the installer
             // beside it stays complete.
             std::ofstream(FDir / "update/Update.info", std::ios::trunc)
                 << "#!KORVEL/VALMERO_V3/UPDATE_INFO\n1.12.0";
         },
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        FActions.clear();
        c.prepare();
        // The closed port ends the online check quickly, and the line about looking for updates
        // shows that the check was begun.
        auto window = MakeWindow("https://127.0.0.1:" + std::to_string(ClosedPort()));
        window->StartUp();
        QTRY_VERIFY_WITH_TIMEOUT(window->Closed(), kHangGuardMs);
        EXPECT_THAT(FActions, Contains(Q("Akce:  Zjišťují se nové aktualizace .....")));
        const QString refused =
            Q("Chyba:  Popis aktualizace připravené na disku je neúplný, aktualizace se nespustí");
        // Compared in both directions: the message must appear for the incomplete description and
        // must not for the other cases.
        EXPECT_EQ(std::find(FActions.begin(), FActions.end(), refused) != FActions.end(), c.error);
        // An update that is not offered is not deleted either. The one exception is the case that
        // removed the installer itself.
        EXPECT_TRUE(std::filesystem::exists(FDir / "update/Update.exe") ||
                    std::string(c.what) == "no installer beside it");
    }
}

TEST_F(LauncherWindowTest, SkipDuringTheCheckStartsValmeroOnce)
{
    TUpdateServer server;
    server.SetFile(kInfoPath, Description("1.12.0"));
    server.SetFile(kExePath, "x");
    // Set before StartUp, so the worker is certain to be still waiting for its answer when the
    // skip is clicked.
    server.HoldAnswers();
    auto window = MakeWindow(server.Url());
    window->StartUp();
    EXPECT_TRUE(window->UpdateWorkerRunning());
    QTest::mouseClick(Find<QPushButton>(*window, "SpeedButton1"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(window->Closed(), kHangGuardMs);
    // The window no longer counts the worker as running, although its request is still unanswered
    // on the server.
    EXPECT_FALSE(window->UpdateWorkerRunning());
    EXPECT_THAT(FActions, Contains(Q("Stav:  Spouští se program Valmero .....")));
    EXPECT_THAT(FActions, Contains(Q("Akce: Načítají se data voleb ...")));
    // the stopped worker's late report neither starts Valmero again nor changes the window
    server.ReleaseAnswers();
    // The order matters: the answers are released first, since the worker may be waiting for them;
    // the join then makes sure that a late report has been posted; only after that are the events
    // delivered.
    window->JoinRetiredWorkers();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_THAT(FActions, Not(Contains(Q("Stav:  Byla nalezena aktualizace programu Valmero"))));
    // The search begins at position 1 and so passes over the "started" at the very beginning; any
    // further hit would be a second start.
    EXPECT_EQ(testsupport::ReadFileBytes(FDir / "mark").find("started", 1), std::string::npos);
}

TEST_F(LauncherWindowTest, ValmeroThatNeverReportsEndsTheWaitAfterSilence)
{
    testsupport::EnvGuard silent("VALMERO_DOUBLE_SILENT", "1");
    std::filesystem::remove(FDir / "version.ini");
    WriteVersionFile(FDir / "version.ini", TValmeroVersion(0, 0, 0)); // no valid version: no check
    auto window = MakeWindow();
    const auto start = std::chrono::steady_clock::now();
    window->StartUp();
    // No wait here: with no check to run, StartUp itself goes through the whole silence and
    // returns with the window closed.
    EXPECT_TRUE(window->Closed());
    EXPECT_EQ(Text(*window, "Label1"), Q("Spouští se program"));
    EXPECT_FALSE(Shown(*window, "Label4")); // no version to name
    // 50 empty polls of 20 ms
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
    // started, and ended without a word over the channel
    const std::string mark = testsupport::ReadFileBytes(FDir / "mark");
    EXPECT_EQ(mark.substr(0, 8), "started\n");
    // The double notes the channel's state when it uses it; neither word may appear, or the window
    // ended for another reason than silence.
    EXPECT_EQ(mark.find("closed"), std::string::npos);
    EXPECT_EQ(mark.find("open"), std::string::npos);
}

// A missing "version.ini" (Valmero has never run here) is said in a box that the splash, on
// top of every other window, does not cover; after it Valmero starts.
TEST_F(LauncherWindowTest, MissingVersionFileIsSaidAboveTheSplashAndValmeroStarts)
{
    std::filesystem::remove(FDir / "version.ini");
    // Declared before the sink because the sink looks at the window while StartUp is still
    // running.
    std::unique_ptr<TStartFMainWindow> window;
    struct TBox {
        std::string Text;
        bool SplashOnTop, SplashShown;
    };
    std::vector<TBox> boxes;
    // Stands in for the message box and answers at once with the default button, so nothing
    // blocks. The window's state is noted at that moment, as it is different again afterwards.
    TQXMessageSinkGuard sink([&](const TQXString &text, const TQXString &, unsigned flags) {
        boxes.push_back({text.ToAnsiString(), window->windowFlags().testFlag(Qt::WindowStaysOnTopHint),
                         window->isVisible()});
        return QXDefaultButton(flags);
    });
    window = MakeWindow();
    window->StartUp();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].Text.find("version.ini"), std::string::npos);
    EXPECT_FALSE(boxes[0].SplashOnTop);
    EXPECT_TRUE(boxes[0].SplashShown);
    EXPECT_TRUE(window->MainProgramStarted());
    QTRY_VERIFY_WITH_TIMEOUT(window->Closed(), kHangGuardMs);
    // The splash gives up its place on top only for the box and has it back afterwards.
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // rfind with position 0 can match only at the very start, so this asks whether the mark begins
    // with "started\n".
    EXPECT_EQ(testsupport::ReadFileBytes(FDir / "mark").rfind("started\n", 0), 0u);
}

} // namespace
