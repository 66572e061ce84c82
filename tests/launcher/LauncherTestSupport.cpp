// Certificates, the HTTPS update server and the recording window of the launcher tests.
#include "LauncherTestSupport.h"

#include "SmtpFake.h"
#include "TestSupport.h"

#include <httplib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace launchertest
{
namespace
{

// The static folder is shared by every certificate, and its files stay until the process ends, so
// the returned paths remain usable in all tests.
TCertificate MakeCertificate(const std::string &name)
{
    static testsupport::TempDir dir;
    if (!testsupport::MakeCertificate(dir.Path(), name))
        throw std::runtime_error("openssl cannot make a test certificate");
    return TCertificate{dir / (name + ".pem"), dir / (name + ".key")};
}

testsupport::TempDir &KeyDir()
{
    static testsupport::TempDir dir;
    return dir;
}

// The command goes through the shell, which is why callers put paths in single quotes. Its output
// is dropped, so the exception's command text is all that a failure leaves to read.
void Run(const std::string &command)
{
    if (std::system((command + " >/dev/null 2>&1").c_str()) != 0)
        throw std::runtime_error("openssl failed: " + command);
}

TSigningKey MakeKey(const std::string &name)
{
    TSigningKey k{KeyDir() / (name + ".key"), KeyDir() / (name + ".pub.pem")};
    Run("openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out '" + k.Private + "'");
    Run("openssl pkey -in '" + k.Private + "' -pubout -out '" + k.Public + "'");
    return k;
}

} // namespace

// The pair is generated at the first call and reused afterwards, because making an RSA key is
// slow. Initialisation of a local static is thread-safe.
const TSigningKey &TrustedKey()
{
    static const TSigningKey k = MakeKey("trusted");
    return k;
}

const TSigningKey &OtherKey()
{
    static const TSigningKey k = MakeKey("other");
    return k;
}

// Every call writes the same two files, so the lock is held until the signature has been read
// back; a parallel call would otherwise replace the bytes between writing and signing.
std::string Sign(const std::string &bytes, const TSigningKey &key)
{
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    const std::string file = KeyDir() / "signed", signature = KeyDir() / "signed.sig";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    Run("openssl dgst -sha256 -sigopt rsa_padding_mode:pss -sigopt rsa_pss_saltlen:digest -sign '" + key.Private +
        "' -out '" + signature + "' '" + file + "'");
    return testsupport::ReadFileBytes(signature);
}

const TCertificate &TrustedCertificate()
{
    static const TCertificate c = MakeCertificate("trusted");
    return c;
}

const TCertificate &OtherCertificate()
{
    static const TCertificate c = MakeCertificate("other");
    return c;
}

// One handler answers every path: it counts the request, waits while answers are held, copies the
// file's settings and picks the way to send them. The constructor returns only once the server is
// running, so a test can connect at once and the destructor's stop meets a running server.
TUpdateServer::TUpdateServer(const TCertificate &certificate)
    : FServer(std::make_unique<httplib::SSLServer>(certificate.Cert.c_str(), certificate.Key.c_str()))
{
    FServer->Get(R"(/.*)", [this](const httplib::Request &request, httplib::Response &response) {
        // Counted before the wait, so a test can see that a request has arrived while its answer
        // is still held.
        ++FRequests;
        WaitWhileHeld(FAnswersHeld);
        // A copy lets the lock go before the answer is built, and later Set calls do not alter an
        // answer already under way.
        TFile file;
        {
            std::lock_guard lock(FMutex);
            const auto it = FFiles.find(request.path);
            if (it == FFiles.end()) {
                response.status = 404;
                response.set_content("<html>Not Found</html>", "text/html");
                return;
            }
            file = it->second;
        }
        // Only the probe gets the substitute length; a GET of the same path still delivers the
        // real body. The value npos means no substitute is set.
        if (request.method == "HEAD" && file.HeadLength != std::string::npos) {
            response.set_content(std::string(file.HeadLength, 'x'), "application/octet-stream");
        } else if (file.Chunked) {
            // The provider runs after this handler has returned, so it shares ownership of the
            // body instead of referring to the local copy.
            auto body = std::make_shared<std::string>(file.Body);
            response.set_chunked_content_provider(
                "application/octet-stream", [body](size_t offset, httplib::DataSink &sink) {
                    if (offset >= body->size()) {
                        sink.done();
                        return true;
                    }
                    const size_t n = std::min<size_t>(body->size() - offset, 1024);
                    return sink.write(body->data() + offset, n);
                });
        } else if (file.BlockDelay.count() > 0 || file.HoldAfter != std::string::npos) {
            auto body = std::make_shared<std::string>(file.Body);
            const auto delay = file.BlockDelay;
            const size_t holdAfter = file.HoldAfter;
            response.set_content_provider(
                body->size(), "application/octet-stream",
                [this, body, delay, holdAfter](size_t offset, size_t length, httplib::DataSink &sink) {
                    std::this_thread::sleep_for(delay);
                    // False comes back only when the server is being destroyed, and returning
                    // false from the provider aborts the transfer.
                    if (offset >= holdAfter && !WaitWhileHeld(FBodiesHeld))
                        return false;
                    // A block stops exactly at the hold point. With a 5000-byte body held after
                    // 1500, the blocks are 1024 and 476 bytes, then the next call waits at offset
                    // 1500.
                    const size_t n = std::min<size_t>({length, 1024, offset < holdAfter ? holdAfter - offset : length});
                    FBodyBytesSent += n;
                    return sink.write(body->data() + offset, n);
                });
        } else {
            response.set_content(file.Body, "application/octet-stream");
        }
    });
    FPort = FServer->bind_to_any_port("127.0.0.1");
    FThread = std::thread([this] { FServer->listen_after_bind(); });
    while (!FServer->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Held handlers must be woken before the join, since the listening thread ends only after its
// running requests do. The flag is set under the lock so that no waiter misses it between its
// check and its sleep.
TUpdateServer::~TUpdateServer()
{
    {
        std::lock_guard lock(FMutex);
        FStopping = true;
    }
    FReleased.notify_all();
    FServer->stop();
    FThread.join();
}

std::string TUpdateServer::Url() const
{
    return "https://127.0.0.1:" + std::to_string(FPort);
}

void TUpdateServer::SetFile(const std::string &path, const std::string &body)
{
    std::lock_guard lock(FMutex);
    FFiles[path].Body = body;
}

void TUpdateServer::SetHeadLength(const std::string &path, size_t length)
{
    std::lock_guard lock(FMutex);
    FFiles[path].HeadLength = length;
}

void TUpdateServer::SetBlockDelay(const std::string &path, std::chrono::milliseconds delay)
{
    std::lock_guard lock(FMutex);
    FFiles[path].BlockDelay = delay;
}

// The offset belongs to one path, but the hold flag is common to all of them. ReleaseAnswers
// clears the flag and leaves the offset, so later transfers pass that point without waiting.
void TUpdateServer::HoldBodyAfter(const std::string &path, size_t bytes)
{
    std::lock_guard lock(FMutex);
    FFiles[path].HoldAfter = bytes;
    FBodiesHeld = true;
}

void TUpdateServer::HoldAnswers()
{
    std::lock_guard lock(FMutex);
    FAnswersHeld = true;
}

void TUpdateServer::ReleaseAnswers()
{
    {
        std::lock_guard lock(FMutex);
        FAnswersHeld = FBodiesHeld = false;
    }
    FReleased.notify_all();
}

// The flag is taken by reference because the condition reads it again after each wake-up; a copy
// would never change. The caller must not hold FMutex, which is locked here.
bool TUpdateServer::WaitWhileHeld(const bool &held)
{
    std::unique_lock lock(FMutex);
    FReleased.wait(lock, [&] { return !held || FStopping; });
    return !FStopping;
}

void TUpdateServer::SetChunked(const std::string &path)
{
    std::lock_guard lock(FMutex);
    FFiles[path].Chunked = true;
}

// Binding to port 0 lets the system choose a free port, which getsockname then reads back. The
// socket never listens and is closed before the number is returned.
int ClosedPort()
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
    socklen_t size = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr *>(&address), &size);
    close(fd);
    return ntohs(address.sin_port);
}

std::string Utf8(const TQXString &cp1250)
{
    TQXString text(cp1250);
    text.ToUTF8();
    return text.ToAnsiString();
}

// The event is added last: a test that sees "Found" through Events, which takes the same lock, can
// then read the fields filled before it.
void TRecordingWindow::ShowUpdateFound(const TValmeroVersion &found, const std::vector<TQXString> &changes,
                                       const TQXString &sizeText)
{
    Found = found;
    Changes.clear();
    for (const TQXString &c : changes)
        Changes.push_back(Utf8(c));
    SizeText = Utf8(sizeText);
    Add("Found");
}

// The lock is released before the callback, so OnProgress may itself call Progress or Events
// without a deadlock, and it finds this percentage already recorded.
void TRecordingWindow::ShowDownloadProgress(int percent)
{
    {
        std::lock_guard lock(FMutex);
        FProgress.push_back(percent);
    }
    if (OnProgress)
        OnProgress(percent);
}

void TRecordingWindow::ShowUpdateError(const TQXString &errorText)
{
    Add("Error: " + Utf8(errorText));
}

void TRecordingWindow::Add(std::string event)
{
    std::lock_guard lock(FMutex);
    FEvents.push_back(std::move(event));
}

std::vector<std::string> TRecordingWindow::Events() const
{
    std::lock_guard lock(FMutex);
    return FEvents;
}

std::vector<int> TRecordingWindow::Progress() const
{
    std::lock_guard lock(FMutex);
    return FProgress;
}

// The condition runs on the calling thread about once a millisecond and is checked at least once.
// False means that the time limit passed first.
bool WaitUntil(const std::function<bool()> &done)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(kHangGuardMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Version "1.2.3" with the single change "A" gives four CRLF-ended lines: the header, 1.2.3,
// Zmeny: and A. With no changes the Zmeny: line still stands.
std::string Description(const std::string &version, const std::vector<std::string> &changes)
{
    std::string text = "#!KORVEL/VALMERO_V3/UPDATE_INFO\r\n" + version + "\r\nZmeny:\r\n";
    for (const std::string &c : changes)
        text += c + "\r\n";
    return text;
}

// A folder that cannot be opened gives an empty list, because the error code overload does not
// throw. Sorting is needed since directory order is unspecified.
std::vector<std::string> FolderNames(const std::string &dir)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto &entry : std::filesystem::directory_iterator(dir, error))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace launchertest
