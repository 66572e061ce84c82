// The update worker against a local HTTPS server; the size text; the update description.
#include "FaultySystem.h"
#include "LauncherTestSupport.h"
#include "StartAktualizaceThread.h"
#include "TestSupport.h"
#include "UpdateInfo.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

using namespace launchertest;
using testing::ElementsAre;

namespace
{

// Runs the update worker against a local HTTPS server and checks the events its window receives,
// the progress it reports and the files it leaves in the update folder. The fixture owns the
// server, the HTTP client and a recording window; OfferUpdate publishes a description, an
// installer and its signature, and Run then executes the worker on the test's own thread, so the
// events are complete when it returns. Mode 0 only looks for an update, mode 1 downloads it.
// Server content must be set before the worker executes. Plain tables cover the size text and the
// description parser.
constexpr char kWorkerInfoPath[] = "/Valmero/1.11.40/Update.info";
constexpr char kWorkerExePath[] = "/Valmero/1.11.40/Update.exe";
constexpr char kWorkerSigPath[] = "/Valmero/1.11.40/Update.exe.sig";

// The size is cut down to whole kilobytes, not rounded: 2047 / 1024 gives 1, and 1263616 / 1024
// gives exactly 1234, shown with a space between groups of three digits. A size of -1 gives the
// text for an unknown length.
TEST(FormatSizeKbTest, Table)
{
    struct Case {
        int64_t bytes;
        const char *text;
    };
    const Case cases[] = {
        {-1, "???"},
        {500, "< 1 kB"},
        {1024, "1  kB"},
        {2047, "1  kB"},
        {5 * 1024, "5  kB"},
        {1263616, "1 234  kB"},
        {999 * 1024, "999  kB"},
        {1024LL * 1234567, "1 234 567  kB"},
        {1024LL * 100000, "100 000  kB"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FormatSizeKb(c.bytes).ToAnsiString(), c.text) << c.bytes;
}

TEST(UpdateInfoTest, ParseTable)
{
    struct Case {
        std::string text;
        bool requireHeader;
        TUpdateInfoCheck result;
        size_t changes;
    };
    // A description is a header line, a version line, a third line and then one change per line.
    // Two lines are therefore too short, while three are complete and simply list no changes.
    const Case cases[] = {
        {Description("1.12.0", {"a", "b"}), true, TUpdateInfoCheck::Ok, 2},
        // LF, CR and CR LF all end lines
        {"#!KORVEL/VALMERO_V3/UPDATE_INFO\n1.12.0\rfree\r\nfirst\nsecond", true, TUpdateInfoCheck::Ok, 2},
        {Description("1.12.0"), true, TUpdateInfoCheck::Ok, 0},
        {"HTTP/1.1 200 OK\r\n" + Description("1.12.0"), true, TUpdateInfoCheck::NoHeader, 0},
        // the local copy's header is not tested
        {"anything\r\n1.12.0\r\nfree\r\n", false, TUpdateInfoCheck::Ok, 0},
        {"#!KORVEL/VALMERO_V3/UPDATE_INFO\r\n1.12.0\r\n", true, TUpdateInfoCheck::TooShort, 0},
        {"#!KORVEL/VALMERO_V3/UPDATE_INFO\r\nverze 1.12\r\nfree\r\n", true, TUpdateInfoCheck::BadVersion, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // Fresh for each row, so the expected 0 of a refused text means that parsing added no
        // changes.
        TUpdateInfo info;
        EXPECT_EQ(ParseUpdateInfo(c.text, c.requireHeader, info), c.result);
        EXPECT_EQ(info.Changes.size(), c.changes);
    }
}

class UpdateWorkerTest : public testing::Test
{
  protected:
    // The installed version agrees with the 1.11.40 folder in the kWorker paths and is older than
    // the 1.12.0 that the tests offer. ExpectedVersion keeps its default here; a test that holds
    // the description to the offered version sets it itself.
    TUpdateSettings Settings(const std::string &url) const
    {
        TUpdateSettings settings;
        settings.ServerUrl = url;
        settings.CaFile = TrustedCertificate().Cert;
        settings.UpdateDir = FDir / "update";
        settings.KeyFiles = {TrustedKey().Public};
        settings.InstalledVersion = TValmeroVersion(1, 11, 40);
        // hang guards only: a loaded machine may starve the fake or the worker for seconds
        settings.ConnectTimeoutSec = 60;
        settings.StallTimeoutSec = 60;
        return settings;
    }
    // Events come from the shared FWindow, so a test that runs a second worker gives it a window
    // of its own to keep the two records apart.
    std::vector<std::string> Run(uint32_t mode, const TUpdateSettings &settings)
    {
        TAktualizaceThread worker(mode, settings, FWindow, *FHttp);
        worker.Execute();
        EXPECT_FALSE(worker.Referenced()); // every run ends by clearing the reference
        return FWindow.Events();
    }
    void OfferUpdate(size_t installerSize)
    {
        // The description travels in a single-byte code page: \xe1 is the accented letter that the
        // check test expects back as UTF-8 in the first change.
        FServer.SetFile(kWorkerInfoPath, Description("1.12.0", {"Nov\xe1 verze", "Oprava tisku"}));
        FInstaller.assign(installerSize, '\0');
        // The bytes run 3, 10, 17 and so on; as 7 is odd, a long enough installer passes through
        // all 256 values before the pattern repeats, so zeros, line ends and high bytes must
        // survive the transfer too.
        for (size_t i = 0; i < installerSize; ++i)
            FInstaller[i] = static_cast<char>(i * 7 + 3);
        FServer.SetFile(kWorkerExePath, FInstaller);
        FSignature = Sign(FInstaller);
        FServer.SetFile(kWorkerSigPath, FSignature);
    }
    // An empty name gives the update folder itself, with a trailing slash.
    std::string Update(const char *name) const { return FDir / (std::string("update/") + name); }

    // Declared first, so destroyed last: the folder outlives the server, client and window. The
    // workers are locals of the tests and are gone before any of these.
    testsupport::TempDir FDir;
    std::unique_ptr<net::IHttpClient> FHttp = net::MakeCurlHttpClient();
    TUpdateServer FServer;
    TRecordingWindow FWindow;
    std::string FInstaller;
    std::string FSignature;
};

TEST_F(UpdateWorkerTest, CheckFindsUpdateWithVersionChangesAndSize)
{
    OfferUpdate(1263616);
    EXPECT_THAT(Run(0, Settings(FServer.Url())), ElementsAre("Found"));
    EXPECT_EQ(TValmeroVersion::ToString(FWindow.Found).ToAnsiString(), "1.12.0");
    EXPECT_THAT(FWindow.Changes, ElementsAre("Nová verze", "Oprava tisku"));
    EXPECT_EQ(FWindow.SizeText, "1 234  kB");
    EXPECT_FALSE(std::filesystem::exists(FDir / "update")); // a check writes nothing
}

TEST_F(UpdateWorkerTest, CheckOutcomesTable)
{
    struct Case {
        const char *what;
        std::function<std::string(TUpdateServer &)> prepare; // gives the server address
        const char *event;
    };
    // The plain http address is the server's own with "https" cut off by substr(5), so something
    // does listen on that port and only the scheme differs.
    const Case cases[] = {
        {"nothing listens",
         [](TUpdateServer &) { return "https://127.0.0.1:" + std::to_string(ClosedPort()); },
         "ConnectionFailed"},
        {"no server configured", [](TUpdateServer &) { return std::string(); }, "ConnectionFailed"},
        {"plain http is refused", [](TUpdateServer &s) { return "http" + s.Url().substr(5); },
         "ConnectionFailed"},
        {"host not found", [](TUpdateServer &) { return std::string("https://nonexistent.invalid"); },
         "ConnectionFailed"},
        {"no description on the server", [](TUpdateServer &s) { return s.Url(); }, "NoUpdate"},
        {"description without its header",
         [](TUpdateServer &s) {
             // A version, a third line and an installer are all present, so only the wrong first
             // line can lead to NoUpdate.
             s.SetFile(kWorkerInfoPath, "<html>Fehler</html>\r\n1.12.0\r\nx\r\n");
             s.SetFile(kWorkerExePath, "x");
             return s.Url();
         },
         "NoUpdate"},
        {"description of two lines",
         [](TUpdateServer &s) {
             // The header and version are good and the installer is served; what remains as the
             // reason is the absent third line.
             s.SetFile(kWorkerInfoPath, "#!KORVEL/VALMERO_V3/UPDATE_INFO\r\n1.12.0");
             s.SetFile(kWorkerExePath, "x");
             return s.Url();
         },
         "NoUpdate"},
        {"installer not on the server",
         [](TUpdateServer &s) {
             s.SetFile(kWorkerInfoPath, Description("1.12.0"));
             return s.Url();
         },
         "NoUpdate"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A server and window per row keep files and events of one row out of the next.
        TUpdateServer server;
        TRecordingWindow window;
        TAktualizaceThread worker(0, Settings(c.prepare(server)), window, *FHttp);
        worker.Execute();
        EXPECT_THAT(window.Events(), ElementsAre(c.event));
    }
}

TEST_F(UpdateWorkerTest, ServerWithUntrustedCertificateIsRefused)
{
    TUpdateServer impostor(OtherCertificate());
    // The files are on offer, so the refusal can only come from the certificate: CaFile names the
    // trusted one and this server presents another.
    impostor.SetFile(kWorkerInfoPath, Description("1.12.0"));
    impostor.SetFile(kWorkerExePath, "x");
    EXPECT_THAT(Run(0, Settings(impostor.Url())), ElementsAre("ConnectionFailed"));
    // The TLS handshake fails before an HTTP request is sent, so the server counts none.
    EXPECT_EQ(impostor.Requests(), 0);
    // while downloading: the error line, and nothing lands on disk
    TRecordingWindow window;
    TAktualizaceThread worker(1, Settings(impostor.Url()), window, *FHttp);
    worker.Execute();
    EXPECT_THAT(window.Events(), ElementsAre("Error: Chyba při komunikaci s internetovým serverem"));
    EXPECT_THAT(FolderNames(Update("")), ElementsAre());
}

TEST_F(UpdateWorkerTest, DownloadStoresBothFilesPrivatelyWithProgress)
{
    // 307205 bytes, five past a whole number of kilobytes, so a copy that lost an uneven tail
    // would fail the comparison below.
    OfferUpdate(300 * 1024 + 5);
    TUpdateSettings settings = Settings(FServer.Url());
    settings.ExpectedVersion = TValmeroVersion(1, 12, 0);
    // A successful download raises no event; the progress and the stored files are what tell of
    // it.
    EXPECT_THAT(Run(1, settings), ElementsAre());
    EXPECT_THAT(FolderNames(Update("")), ElementsAre("Update.exe", "Update.exe.sig", "Update.info"));
    EXPECT_EQ(testsupport::ReadFileBytes(Update("Update.exe")), FInstaller);
    EXPECT_EQ(testsupport::ReadFileBytes(Update("Update.exe.sig")), FSignature);
    EXPECT_EQ(testsupport::ReadFileBytes(Update("Update.info")),
              Description("1.12.0", {"Nov\xe1 verze", "Oprava tisku"}));
    struct stat st {
    };
    ASSERT_EQ(stat(Update("").c_str(), &st), 0);
    // Owner only: group and others can neither list nor enter the folder. The installer below has
    // the same mode, whose execute bit lets its owner start it.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(stat(Update("Update.exe").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    const std::vector<int> progress = FWindow.Progress();
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.front(), 0);
    EXPECT_EQ(progress.back(), 100);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    // adjacent_find returns the end when no two neighbours are equal. With the sort check above,
    // the values must rise strictly: 0, 3, 7 passes, 0, 0, 3 does not.
    EXPECT_EQ(std::adjacent_find(progress.begin(), progress.end()), progress.end()); // only changes
}

TEST_F(UpdateWorkerTest, InstallerOfUnknownLengthHasNoSizeAndNoPercentage)
{
    OfferUpdate(5000);
    // A chunked answer carries no Content-Length, so there is no size to show and no total to take
    // a percentage of. The download itself must still succeed.
    FServer.SetChunked(kWorkerExePath);
    EXPECT_THAT(Run(0, Settings(FServer.Url())), ElementsAre("Found"));
    EXPECT_EQ(FWindow.SizeText, "???");
    TRecordingWindow window;
    TAktualizaceThread worker(1, Settings(FServer.Url()), window, *FHttp);
    worker.Execute();
    EXPECT_THAT(window.Events(), ElementsAre());
    EXPECT_THAT(window.Progress(), ElementsAre());
    EXPECT_EQ(testsupport::ReadFileBytes(Update("Update.exe")), FInstaller);
}

TEST_F(UpdateWorkerTest, DownloadReplacesAnEarlierUpdate)
{
    OfferUpdate(2000);
    std::filesystem::create_directories(Update(""));
    // 13 bytes against the new 2000: the comparison below fails if the old content is kept or
    // appended to.
    std::ofstream(Update("Update.exe")) << "old installer";
    EXPECT_THAT(Run(1, Settings(FServer.Url())), ElementsAre());
    EXPECT_EQ(testsupport::ReadFileBytes(Update("Update.exe")), FInstaller);
}

TEST_F(UpdateWorkerTest, StoppedDownloadLeavesNoPartialInstaller)
{
    OfferUpdate(200 * 1024);
    // The delay stretches the transfer, so that Terminate, called from the progress callback,
    // comes before the last byte.
    FServer.SetBlockDelay(kWorkerExePath, std::chrono::milliseconds(5));
    TAktualizaceThread worker(1, Settings(FServer.Url()), FWindow, *FHttp);
    FWindow.OnProgress = [&worker](int percent) {
        // Not an equality test, because the reported percentage may jump past 10.
        if (percent >= 10)
            worker.Terminate(); // the skip, as it comes from the window
    };
    worker.Execute();
    EXPECT_THAT(FWindow.Events(), ElementsAre("Error: Komunikace byla přerušena"));
    EXPECT_LT(FWindow.Progress().back(), 100);
    // The description was complete before the installer was begun, so it stays; only the
    // unfinished file has to go.
    EXPECT_THAT(FolderNames(Update("")), ElementsAre("Update.info"));
}

TEST_F(UpdateWorkerTest, StopDuringDescriptionLeavesNoPartialDescription)
{
    OfferUpdate(10);
    // 400 changes of 60 characters make more than 24000 bytes, far beyond the 1024 let through
    // below, so the description is still unfinished when the stop comes.
    FServer.SetFile(kWorkerInfoPath, Description("1.12.0", std::vector<std::string>(400, std::string(60, 'z'))));
    // the first kilobyte goes out, the rest waits: the skip comes in the middle
    FServer.HoldBodyAfter(kWorkerInfoPath, 1024);
    TAktualizaceThread worker(1, Settings(FServer.Url()), FWindow, *FHttp);
    // Execute blocks the test's thread, so the stop has to come from another one. Terminate is
    // called even when the wait fails, as the body stays held and Execute would otherwise sit
    // until a timeout.
    std::thread skip([this, &worker] {
        EXPECT_TRUE(WaitUntil([this] { return FServer.BodyBytesSent() >= 1024; }));
        worker.Terminate();
    });
    worker.Execute();
    // The lambda refers to the worker, so the thread must end before the worker goes out of scope;
    // destroying a thread that was not joined would also end the program.
    skip.join();
    EXPECT_THAT(FWindow.Events(), ElementsAre("Error: Komunikace byla přerušena"));
    EXPECT_THAT(FolderNames(Update("")), ElementsAre());
}

TEST_F(UpdateWorkerTest, RefusedDownloadsTable)
{
    struct Case {
        const char *what;
        std::function<void(TUpdateServer &)> prepare;
        const char *error;
        std::vector<std::string> left; // files in the update folder afterwards
    };
    // Each row spoils one part of a good 3000-byte update. The files left show how far the worker
    // came: a bad description is not kept, while installer and signature failures come after it
    // was accepted and leave Update.info. The altered installer has 2999 + 1 = 3000 bytes, so its
    // length agrees and only the signature can refuse it. An empty or oversized signature is
    // reported as none at all, not as a wrong one.
    const Case cases[] = {
        {"installer shorter than announced",
         [](TUpdateServer &s) { s.SetHeadLength(kWorkerExePath, 5000); },
         "Error: Velikost stažené aktualizace neodpovídá údaji serveru",
         {"Update.info"}},
        {"description of two lines",
         [](TUpdateServer &s) { s.SetFile(kWorkerInfoPath, "#!KORVEL/VALMERO_V3/UPDATE_INFO\r\n1.12.0\r\n"); },
         "Error: Popis aktualizace (Update.info) je neúplný nebo neodpovídá nalezené verzi",
         {}},
        {"description naming another version than offered",
         [](TUpdateServer &s) { s.SetFile(kWorkerInfoPath, Description("1.13.0")); },
         "Error: Popis aktualizace (Update.info) je neúplný nebo neodpovídá nalezené verzi",
         {}},
        {"description that is an error page",
         [](TUpdateServer &s) { s.SetFile(kWorkerInfoPath, "<html>Server Error</html>"); },
         "Error: Popis aktualizace (Update.info) je neúplný nebo neodpovídá nalezené verzi",
         {}},
        {"installer without a signature", [](TUpdateServer &s) { s.SetFile(kWorkerSigPath, ""); },
         "Error: Aktualizace na serveru není podepsána, nebude nainstalována",
         {"Update.info"}},
        {"signature of other bytes of the same length",
         [](TUpdateServer &s) { s.SetFile(kWorkerExePath, std::string(2999, 'i') + "j"); },
         "Error: Podpis stažené aktualizace neodpovídá, aktualizace byla smazána a nebude nainstalována",
         {"Update.info"}},
        {"signature that is no signature",
         [](TUpdateServer &s) { s.SetFile(kWorkerSigPath, std::string(384, 'S')); },
         "Error: Podpis stažené aktualizace neodpovídá, aktualizace byla smazána a nebude nainstalována",
         {"Update.info"}},
        {"signature too large to be one",
         [](TUpdateServer &s) { s.SetFile(kWorkerSigPath, std::string(kMaxSignatureBytes + 1, 'S')); },
         "Error: Aktualizace na serveru není podepsána, nebude nainstalována",
         {"Update.info"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        TUpdateServer server;
        server.SetFile(kWorkerInfoPath, Description("1.12.0"));
        server.SetFile(kWorkerExePath, std::string(3000, 'i'));
        server.SetFile(kWorkerSigPath, Sign(std::string(3000, 'i')));
        // Must follow the three good files, as it replaces or overrides one of them.
        c.prepare(server);
        TUpdateSettings settings = Settings(server.Url());
        // Settings points to the fixture's folder, shared by the rows; files left there by one row
        // would show up in the list of the next.
        settings.UpdateDir = dir / "update";
        // Without this the row with version 1.13.0 would have no offered version to differ from.
        settings.ExpectedVersion = TValmeroVersion(1, 12, 0);
        TRecordingWindow window;
        TAktualizaceThread worker(1, settings, window, *FHttp);
        worker.Execute();
        EXPECT_THAT(window.Events(), ElementsAre(c.error));
        EXPECT_EQ(FolderNames(settings.UpdateDir), c.left);
    }
}

TEST_F(UpdateWorkerTest, FolderThatCannotBeMadeIsReported)
{
    OfferUpdate(10);
    std::ofstream(FDir / "file") << "x";
    TUpdateSettings settings = Settings(FServer.Url());
    settings.UpdateDir = FDir / "file/update"; // below a file
    EXPECT_THAT(Run(1, settings), ElementsAre("Error: Nelze vytvořit adresář na lokálním disku"));
    // The folder is prepared before the first request, so a failure there never reaches the
    // server.
    EXPECT_EQ(FServer.Requests(), 0);
}

TEST_F(UpdateWorkerTest, FolderOpenToOthersIsNotUsed)
{
    OfferUpdate(10);
    ASSERT_EQ(mkdir(Update("").c_str(), 0777), 0);
    // mkdir's mode is reduced by the umask, for example 0777 to 0755 under 022; chmod is not, so
    // only now is the folder surely writable by others.
    chmod(Update("").c_str(), 0777);
    EXPECT_THAT(Run(1, Settings(FServer.Url())),
                ElementsAre("Error: Nelze vytvořit adresář na lokálním disku"));
    EXPECT_THAT(FolderNames(Update("")), ElementsAre());
}

TEST(UpdateInfoTest, OwnershipIsJudgedThroughTheSystemSeam)
{
    testsupport::TempDir dir;
    const std::string folder = dir / "update";
    ASSERT_TRUE(EnsurePrivateUpdateDir(folder));
    const std::string file = folder + "/setup.bin";
    std::ofstream(file) << "x";
    // Shows that the file passes with its real owner, so the later refusal is due to the faked one
    // alone.
    EXPECT_TRUE(IsOwnRegularFile(file));

    // It is handed to neither check and works by merely existing, so the checks with the real
    // owner have to come before it. ForeignOwner holds one path at a time.
    testsupport::FaultySystem system;
    system.ForeignOwner = folder;  // as a folder another user planted
    EXPECT_FALSE(IsPrivateUpdateDir(folder));
    system.ForeignOwner = file;
    EXPECT_FALSE(IsOwnRegularFile(file));
}

TEST_F(UpdateWorkerTest, WorkerOnItsOwnThreadStopsWhenDestroyed)
{
    OfferUpdate(10);
    FServer.HoldAnswers();
    {
        TAktualizaceThread worker(0, Settings(FServer.Url()), FWindow, *FHttp);
        worker.Start();
        // Waits until the request has arrived; otherwise the destructor could stop the worker
        // before it connects, and ending a pending request would go untested.
        EXPECT_TRUE(WaitUntil([this] { return FServer.Requests() >= 1; }));
    }
    // the destructor returned while the answer was still held: the stop ended the request
    EXPECT_THAT(FWindow.Events(), ElementsAre("ConnectionFailed"));
}

} // namespace
