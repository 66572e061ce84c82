// TAktualizaceThread: the launcher's update worker. Mode 0 asks the update server whether
// an update exists for the installed version and how large it is; mode 1 downloads the
// description and the installer into the private update folder. It runs on a thread of its
// own and reports through IUpdateWindow, whose implementation carries each report over to
// the window's thread.
//
// Server paths, below the configured server address (https only):
//   <server>/Valmero/<installed version>/Update.info   the description
//   <server>/Valmero/<installed version>/Update.exe    the installer (probed with HEAD)
#pragma once

#include "HttpClient.h"
#include "QXString.h"
#include "ValmeroVersion.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

// Result codes of the worker's steps (one byte each).
enum TUpdateResult : uint8_t {
    urOk = 0,
    urHostNotFound = 3,
    urConnectFailed = 5, // also a refused certificate and an address that is not https
    urSendFailed = 6,
    urReceiveFailed = 7, // also an answer with an error status
    urFileFailed = 8,
    urNoUpdate = 9, // no description with its header, or no installer on the server
    urStopped = 10,
    urSizeMismatch = 11,   // the installer's length differs from what the server announced
    urBadDescription = 12, // the downloaded description is short or names another version
    urNoSignature = 13,    // the server has no signature beside the installer
    urBadSignature = 14,   // the installer does not verify against its signature and our keys
};

// The window's result methods, called on the worker's thread.
class IUpdateWindow
{
  public:
    virtual ~IUpdateWindow() = default;
    virtual void ShowConnectionFailed() = 0;
    virtual void ShowNoUpdate() = 0;
    virtual void ShowUpdateFound(const TValmeroVersion &found, const std::vector<TQXString> &changes,
                                 const TQXString &sizeText) = 0;
    virtual void ShowDownloadProgress(int percent) = 0;
    virtual void ShowUpdateError(const TQXString &errorText) = 0;
};

struct TUpdateSettings {
    std::string ServerUrl; // "https://host[:port][/base]"; empty: no server configured
    std::string CaFile;    // trusted certificates (PEM); empty: the system's
    std::string UpdateDir; // where mode 1 puts "Update.info", "Update.exe" and its signature
    // Public keys (PEM files) an installer may be signed with: the shipped one, and one a
    // setting may add.
    std::vector<std::string> KeyFiles;
    TValmeroVersion InstalledVersion;
    // Mode 1: the version the check offered; a description naming another one is refused.
    TValmeroVersion ExpectedVersion;
    long ConnectTimeoutSec = 15;
    long StallTimeoutSec = 30;
};

// The size text of the window: "???" for an unknown size (-1), "< 1 kB" below one kilobyte,
// else the kilobytes in groups of three digits each followed by a blank, then " kB"
// (1 263 616 bytes: "1 234  kB").
TQXString FormatSizeKb(int64_t bytes);

class TAktualizaceThread
{
  public:
    TAktualizaceThread(uint32_t mode, TUpdateSettings settings, IUpdateWindow &window,
                       net::IHttpClient &http);
    // Requests a stop and waits for the thread.
    ~TAktualizaceThread();
    TAktualizaceThread(const TAktualizaceThread &) = delete;
    TAktualizaceThread &operator=(const TAktualizaceThread &) = delete;

    // Runs Execute on the worker's own thread.
    void Start();
    // One run in the worker's mode; tests call it directly.
    void Execute();

    // The stop request: every step tests it.
    void Terminate() { net::CancelTransfers(FTerminated); }
    bool Terminated() const { return FTerminated; }
    // The running-worker reference: set while the run goes on, cleared at its end or by a skip.
    bool Referenced() const { return FReferenced; }
    void ClearReference() { FReferenced = false; }

    TUpdateResult FetchUpdateInfo();
    TUpdateResult ProbeUpdateFile();
    // With signature: the bytes become path only when they verify against it.
    TUpdateResult DownloadToFile(const std::string &url, const std::string &path, mode_t mode,
                                 const std::string *signature = nullptr);
    // The installer's signature into Response().
    TUpdateResult FetchSignature();

    const std::string &Response() const { return FResponse; }
    int64_t ContentLength() const { return FContentLength; }

  private:
    void ExecuteCheck();
    void ExecuteDownload();
    // DownloadToFile with its error reported; false after a failure.
    bool DownloadWithReport(const std::string &url, const std::string &path, mode_t mode,
                            const std::string *signature = nullptr);
    void ReportFailure(TUpdateResult result);
    void ReportError(const char *utf8Text);
    void ReportProgress();
    TUpdateResult Failed(TUpdateResult code) const { return FTerminated ? urStopped : code; }
    TUpdateResult FromHttp(const net::THttpResponse &response) const;
    net::THttpRequest Request(const char *fileName, bool head) const;

    const uint32_t FMode;
    const TUpdateSettings FSettings;
    IUpdateWindow &FWindow;
    net::IHttpClient &FHttp;
    std::atomic<bool> FTerminated{false};
    std::atomic<bool> FReferenced{true};
    std::string FResponse;
    int64_t FContentLength = 0;
    int32_t FLastPercent = -1;
    std::thread FThread;
};
