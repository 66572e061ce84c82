// Shared pieces of the launcher tests: certificates made for the run, a local HTTPS update
// server, a window double that records the update worker's reports.
#pragma once

#include "StartAktualizaceThread.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib
{
class SSLServer;
}

namespace launchertest
{

// What a wait for an event allows before the test fails instead of hanging: many times what
// the slowest step needs, on a loaded machine too.
constexpr int kHangGuardMs = 60000;
// Polls done until it holds; false when kHangGuardMs ran out first.
bool WaitUntil(const std::function<bool()> &done);

// A self-signed certificate for 127.0.0.1 and its key, made once per run with openssl.
struct TCertificate {
    std::string Cert;
    std::string Key;
};
// trusted: the one the clients are given; other: a second one nobody trusts.
const TCertificate &TrustedCertificate();
const TCertificate &OtherCertificate();

// An RSA key pair for signing installers, made once per run with openssl: the file names of
// the private key and of the public key (PEM).
struct TSigningKey {
    std::string Private;
    std::string Public;
};
// trusted: the key the launcher is given; other: one it does not know.
const TSigningKey &TrustedKey();
const TSigningKey &OtherKey();
// The detached signature of bytes, made with the command docs/launcher.md gives the publisher.
std::string Sign(const std::string &bytes, const TSigningKey &key = TrustedKey());

// An HTTPS server on 127.0.0.1 with a free port, serving the files set on it.
class TUpdateServer
{
  public:
    explicit TUpdateServer(const TCertificate &certificate = TrustedCertificate());
    ~TUpdateServer();
    std::string Url() const;
    // path is the whole request path, e.g. "/Valmero/1.11.40/Update.info".
    void SetFile(const std::string &path, const std::string &body);
    // The length a HEAD request is told (instead of the body's).
    void SetHeadLength(const std::string &path, size_t length);
    // Sends the body in 1 KiB blocks with this pause before each.
    void SetBlockDelay(const std::string &path, std::chrono::milliseconds delay);
    // Sends the body in chunks without announcing its length.
    void SetChunked(const std::string &path);
    // Holds every answer back until ReleaseAnswers (or the server stops).
    void HoldAnswers();
    void ReleaseAnswers();
    // After this many bytes of its body, the body of path waits for ReleaseAnswers.
    void HoldBodyAfter(const std::string &path, size_t bytes);
    int Requests() const { return FRequests; }
    // Bytes of bodies handed to the connection.
    size_t BodyBytesSent() const { return FBodyBytesSent; }

  private:
    struct TFile {
        std::string Body;
        size_t HeadLength = std::string::npos;
        std::chrono::milliseconds BlockDelay{0};
        bool Chunked = false;
        size_t HoldAfter = std::string::npos;
    };
    // Waits while held; false when the server stops.
    bool WaitWhileHeld(const bool &held);
    std::unique_ptr<httplib::SSLServer> FServer;
    std::thread FThread;
    int FPort = 0;
    mutable std::mutex FMutex;
    std::map<std::string, TFile> FFiles;
    std::atomic<int> FRequests{0};
    std::atomic<size_t> FBodyBytesSent{0};
    std::condition_variable FReleased;
    bool FAnswersHeld = false, FBodiesHeld = false, FStopping = false;
};

// A port on 127.0.0.1 where nothing listens.
int ClosedPort();

// Records the worker's reports (UTF-8 texts).
class TRecordingWindow : public IUpdateWindow
{
  public:
    void ShowConnectionFailed() override { Add("ConnectionFailed"); }
    void ShowNoUpdate() override { Add("NoUpdate"); }
    void ShowUpdateFound(const TValmeroVersion &found, const std::vector<TQXString> &changes,
                         const TQXString &sizeText) override;
    void ShowDownloadProgress(int percent) override;
    void ShowUpdateError(const TQXString &errorText) override;

    std::vector<std::string> Events() const;
    std::vector<int> Progress() const;
    TValmeroVersion Found;
    std::vector<std::string> Changes;
    std::string SizeText;
    std::function<void(int)> OnProgress;

  private:
    void Add(std::string event);
    mutable std::mutex FMutex;
    std::vector<std::string> FEvents;
    std::vector<int> FProgress;
};

// A valid description for a version, with change lines.
std::string Description(const std::string &version, const std::vector<std::string> &changes = {});
// File names in a folder, sorted.
std::vector<std::string> FolderNames(const std::string &dir);
std::string Utf8(const TQXString &cp1250);

} // namespace launchertest
