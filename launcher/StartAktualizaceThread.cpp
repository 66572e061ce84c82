// The update worker: description, probe and downloads over HTTPS.
#include "StartAktualizaceThread.h"

#include "AtomicFile.h"
#include "Signature.h"
#include "System.h"
#include "UpdateInfo.h"

#include <unistd.h>

namespace
{

// The messages in this source are UTF-8 literals; FromUTF8 converts the text in place before it
// goes to the window.
TQXString Cp1250(const char *utf8)
{
    TQXString text(utf8);
    text.FromUTF8();
    return text;
}

bool IsSuccess(long status)
{
    return status >= 200 && status < 300;
}

} // namespace

TQXString FormatSizeKb(int64_t bytes)
{
    if (bytes < 0)
        return TQXString("???");
    const int64_t k = bytes / 1024;
    if (k == 0)
        return TQXString("< 1 kB");
    const std::string digits = std::to_string(k);
    std::string text;
    // the first group takes what is left over from the groups of three
    size_t group = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
    // For 1234567 the first group is the single digit 1, then the step becomes three and takes 234
    // and 567.
    for (size_t i = 0; i < digits.size(); i += group, group = 3)
        text += digits.substr(i, group) + " ";
    return TQXString(text + " kB");
}

TAktualizaceThread::TAktualizaceThread(uint32_t mode, TUpdateSettings settings, IUpdateWindow &window,
                                       net::IHttpClient &http)
    : FMode(mode), FSettings(std::move(settings)), FWindow(window), FHttp(http)
{
}

// Asks for the stop before waiting, since join blocks until Execute returns. A std::thread
// destroyed while joinable would end the program; one never started is not joinable and is
// skipped. The worker must not destroy this object itself, as it would be joining its own thread.
TAktualizaceThread::~TAktualizaceThread()
{
    Terminate();
    if (FThread.joinable())
        FThread.join();
}

// Call it once: assigning over a std::thread not yet joined ends the program. The lambda holds
// this, which stays valid because the destructor joins.
void TAktualizaceThread::Start()
{
    FThread = std::thread([this] { Execute(); });
}

// Builds the address from the server, the installed version as one encoded path segment, and the
// file name. All trailing slashes of the server setting are dropped, so the joined path has no
// doubled one. No body limit is set here; the callers that read into memory add their own.
net::THttpRequest TAktualizaceThread::Request(const char *fileName, bool head) const
{
    net::THttpRequest request;
    std::string base = FSettings.ServerUrl;
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    const TQXString version = TValmeroVersion::ToString(FSettings.InstalledVersion);
    request.Url = base + "/Valmero/" + net::EncodePathSegment(version.ToAnsiString()) + "/" + fileName;
    request.Head = head;
    request.CaFile = FSettings.CaFile;
    request.ConnectTimeoutSec = FSettings.ConnectTimeoutSec;
    request.StallTimeoutSec = FSettings.StallTimeoutSec;
    return request;
}

// Judges the transport only: an answer with status 404 still gives urOk, so callers have to look
// at Status themselves. A body over the request's limit becomes urNoUpdate, which FetchSignature
// turns into urNoSignature.
TUpdateResult TAktualizaceThread::FromHttp(const net::THttpResponse &response) const
{
    switch (response.Error) {
    case net::THttpError::None:
        return urOk;
    case net::THttpError::Resolve:
        return Failed(urHostNotFound);
    case net::THttpError::BadUrl:
    case net::THttpError::Connect:
    case net::THttpError::Tls:
        return Failed(urConnectFailed);
    case net::THttpError::Send:
        return Failed(urSendFailed);
    case net::THttpError::Sink:
        return Failed(urFileFailed);
    case net::THttpError::TooLarge:
        return Failed(urNoUpdate);
    case net::THttpError::Cancelled:
        return urStopped;
    case net::THttpError::TimedOut:
    case net::THttpError::Receive:
        break;
    }
    return Failed(urReceiveFailed);
}

// Only after urOk may FResponse be parsed; a page refused for its status or header can still be in
// it. The stop flag is looked at again after the request, so a stop that came late wins over a
// complete answer. An answer shorter than the header compares unequal and gives urNoUpdate.
TUpdateResult TAktualizaceThread::FetchUpdateInfo()
{
    FResponse.clear();
    if (FTerminated)
        return urStopped;
    net::THttpRequest request = Request(kUpdateInfoName, false);
    request.MaxBodyBytes = kMaxUpdateInfoBytes;
    const net::THttpResponse response = net::HttpGetText(FHttp, request, FResponse, &FTerminated);
    const TUpdateResult result = FromHttp(response);
    if (result != urOk) {
        FResponse.clear();
        return result;
    }
    if (FTerminated) {
        FResponse.clear();
        return urStopped;
    }
    // an error page is no description, whatever its status
    if (!IsSuccess(response.Status) ||
        FResponse.compare(0, sizeof kUpdateInfoHeader - 1, kUpdateInfoHeader) != 0)
        return urNoUpdate;
    return urOk;
}

// Asks with a HEAD request, so no installer bytes are fetched. On success it leaves the announced
// length in FContentLength, which DownloadToFile later uses for progress and for the size check.
TUpdateResult TAktualizaceThread::ProbeUpdateFile()
{
    FResponse.clear();
    if (FTerminated)
        return urStopped;
    const net::THttpResponse response = FHttp.Perform(Request(kUpdateExeName, true), {}, &FTerminated);
    const TUpdateResult result = FromHttp(response);
    if (result != urOk)
        return result;
    if (FTerminated)
        return urStopped;
    // only "not found" says the installer is missing; any other answer counts as present
    if (response.Status == 404)
        return urNoUpdate;
    // A missing or zero length becomes -1, which switches off both the progress reports and the
    // size check.
    FContentLength = response.ContentLength > 0 ? response.ContentLength : -1;
    return urOk;
}

// On urOk the signature bytes are in FResponse; after any other result it is empty. Transport
// errors and a stop keep their own codes, so that ReportFailure does not call an unreachable
// server an unsigned update.
TUpdateResult TAktualizaceThread::FetchSignature()
{
    FResponse.clear();
    if (FTerminated)
        return urStopped;
    net::THttpRequest request = Request(kUpdateSignatureName, false);
    request.MaxBodyBytes = kMaxSignatureBytes;
    const net::THttpResponse response = net::HttpGetText(FHttp, request, FResponse, &FTerminated);
    TUpdateResult result = FromHttp(response);
    if (result == urOk && FTerminated)
        result = urStopped;
    // an error page or something too large for a signature is no signature
    if (result == urNoUpdate || (result == urOk && (!IsSuccess(response.Status) || FResponse.empty())))
        result = urNoSignature;
    if (result != urOk)
        FResponse.clear();
    return result;
}

// Each check runs only while the result is still urOk, so the first failure is the one returned:
// transport, stop, status, size, signature, then the commit. A null signature skips verification,
// as for the description file.
TUpdateResult TAktualizaceThread::DownloadToFile(const std::string &url, const std::string &path, mode_t mode,
                                                 const std::string *signature)
{
    // the bytes go to a temporary file beside path, which becomes path only when all came:
    // a failed or stopped download leaves nothing behind
    os::AtomicFile file(path, mode);
    if (!file.Ok())
        return Failed(urFileFailed);
    net::THttpRequest request;
    request.Url = url;
    request.CaFile = FSettings.CaFile;
    request.ConnectTimeoutSec = FSettings.ConnectTimeoutSec;
    request.StallTimeoutSec = FSettings.StallTimeoutSec;
    FLastPercent = -1;
    int64_t received = 0;
    // With a length of 200, 50 received bytes make 25 percent. FLastPercent starts at -1, so the
    // call before the request reports 0; after that the window hears only of changed whole
    // percents, not of each block.
    auto progress = [this, &received]() {
        if (FContentLength <= 0)
            return;
        const auto percent = static_cast<int32_t>(static_cast<double>(received) * 100.0 / FContentLength);
        if (percent != FLastPercent) {
            FLastPercent = percent;
            ReportProgress();
        }
    };
    progress();
    const net::THttpResponse response = FHttp.Perform(
        request,
        [&](const char *data, size_t size) {
            // Returning false ends the transfer when the disk write fails.
            if (!file.Write(data, size))
                return false;
            received += static_cast<int64_t>(size);
            progress();
            return true;
        },
        &FTerminated);
    TUpdateResult result = FromHttp(response);
    if (result == urOk && FTerminated)
        result = urStopped;
    if (result == urOk && !IsSuccess(response.Status))
        result = urReceiveFailed;
    if (result == urOk && FContentLength > 0 && received != FContentLength)
        result = urSizeMismatch;
    // verified through the temporary file's own descriptor, so the bytes checked are the bytes
    // that become path; refused ones go with the temporary file
    if (result == urOk && signature &&
        crypto::VerifyDetached(file.Fd(), *signature, ReadUpdateKeys(FSettings.KeyFiles)) !=
            crypto::TSignatureCheck::Ok)
        result = urBadSignature;
    if (result == urOk && !file.Commit())
        result = Failed(urFileFailed);
    return result;
}

void TAktualizaceThread::ReportProgress()
{
    FWindow.ShowDownloadProgress(FLastPercent);
}

// Shows the message and also closes the run with ClearReference and Terminate, so a caller may
// simply return afterwards.
void TAktualizaceThread::ReportError(const char *utf8Text)
{
    FWindow.ShowUpdateError(Cp1250(utf8Text));
    ClearReference();
    Terminate();
}

bool TAktualizaceThread::DownloadWithReport(const std::string &url, const std::string &path, mode_t mode,
                                            const std::string *signature)
{
    const TUpdateResult result = DownloadToFile(url, path, mode, signature);
    if (result == urOk)
        return true;
    ReportFailure(result);
    return false;
}

// A stop only shows its message and does not go through ReportError, so ClearReference is left to
// the caller, as ExecuteDownload does after both of its early failures.
void TAktualizaceThread::ReportFailure(TUpdateResult result)
{
    switch (result) {
    case urOk:
        break;
    case urFileFailed:
        ReportError("Chyba při ukládání souboru z aktualizací na disk");
        break;
    case urStopped:
        FWindow.ShowUpdateError(Cp1250("Komunikace byla přerušena"));
        break;
    case urSizeMismatch:
        ReportError("Velikost stažené aktualizace neodpovídá údaji serveru");
        break;
    case urNoSignature:
        ReportError("Aktualizace na serveru není podepsána, nebude nainstalována");
        break;
    case urBadSignature:
        ReportError("Podpis stažené aktualizace neodpovídá, aktualizace byla smazána a nebude nainstalována");
        break;
    default:
        ReportError("Chyba při komunikaci s internetovým serverem");
        break;
    }
}

void TAktualizaceThread::Execute()
{
    if (FMode == 0)
        ExecuteCheck();
    else
        ExecuteDownload();
}

// Looks for an update without writing files. An invalid description counts as no update; other
// failures to get one, a stop included, are shown as a failed connection.
void TAktualizaceThread::ExecuteCheck()
{
    TUpdateResult r = FetchUpdateInfo();
    TUpdateInfo info;
    // a description without its version or with fewer than three lines offers nothing
    if (r == urOk && ParseUpdateInfo(FResponse, true, info) != TUpdateInfoCheck::Ok)
        r = urNoUpdate;
    if (r != urOk) {
        Terminate();
        if (r == urNoUpdate)
            FWindow.ShowNoUpdate();
        else
            FWindow.ShowConnectionFailed();
        ClearReference();
        return;
    }
    // Once the description is accepted, any failed probe is shown as no update, whatever its
    // cause.
    if (ProbeUpdateFile() != urOk) {
        Terminate();
        FWindow.ShowNoUpdate();
        ClearReference();
        return;
    }
    Terminate();
    FWindow.ShowUpdateFound(info.Version, info.Changes, FormatSizeKb(FContentLength));
    ClearReference();
}

// Fetches the description, probes the installer, then gets its signature and the installer itself.
// Each step ends the run on failure.
void TAktualizaceThread::ExecuteDownload()
{
    const std::string &dir = FSettings.UpdateDir;
    if (!EnsurePrivateUpdateDir(dir)) {
        FWindow.ShowUpdateError(Cp1250("Nelze vytvořit adresář na lokálním disku"));
        ClearReference();
        return;
    }
    const std::string infoPath = dir + "/" + kUpdateInfoName;
    const std::string exePath = dir + "/" + kUpdateExeName;
    // Removing the old description first keeps a failed run from leaving it to be taken for the
    // new one.
    os::System().Remove(infoPath);
    RemoveInstaller(dir);

    if (!DownloadWithReport(Request(kUpdateInfoName, false).Url, infoPath, 0600)) {
        ClearReference();
        return;
    }
    TUpdateInfo info;
    // The description is read back from the saved file. An empty ExpectedVersion accepts whichever
    // version it names; otherwise the two must be equal, or the file is removed again.
    if (ParseUpdateInfo(ReadUpdateInfoFile(infoPath), true, info) != TUpdateInfoCheck::Ok ||
        (!TValmeroVersion::IsEmpty(FSettings.ExpectedVersion) &&
         !TValmeroVersion::IsEqual(info.Version, FSettings.ExpectedVersion))) {
        os::System().Remove(infoPath);
        ReportError("Popis aktualizace (Update.info) je neúplný nebo neodpovídá nalezené verzi");
        return;
    }
    // The probe has to stand between the two downloads: its length is the installer's, and
    // DownloadToFile would measure the description against it if it ran earlier.
    if (ProbeUpdateFile() != urOk) {
        Terminate();
        FWindow.ShowNoUpdate();
        ClearReference();
        return;
    }
    // the signature first: without one the installer is not worth fetching
    const TUpdateResult signatureResult = FetchSignature();
    if (signatureResult != urOk) {
        ReportFailure(signatureResult);
        ClearReference();
        return;
    }
    // A copy of its own, since FResponse is a shared buffer that the fetch and probe methods
    // clear.
    const std::string signature = FResponse;
    // The signature file is written only after the installer was verified and committed. Failed
    // downloads have already been reported by DownloadWithReport and skip this block.
    if (DownloadWithReport(Request(kUpdateExeName, false).Url, exePath, 0700, &signature) &&
        !os::WriteFileAtomic(dir + "/" + kUpdateSignatureName, signature.data(), signature.size(), nullptr, 0600)) {
        // the installer runs only with its signature beside it
        RemoveInstaller(dir);
        ReportError("Chyba při ukládání souboru z aktualizací na disk");
    }
    Terminate();
    ClearReference();
}
