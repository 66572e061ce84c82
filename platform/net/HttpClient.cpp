// The libcurl implementation of the HTTPS client.
#include "HttpClient.h"

#include "CurlLibrary.h"

#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace net
{
namespace
{

// Runs one HTTPS request at a time per call on a libcurl easy handle driven by a private multi
// handle. Perform sets the options, PerformWakeable loops until the transfer ends, and meanwhile
// libcurl calls OnBody for the data and OnProgress for the counters, cancel and stall. Both
// callbacks share this per-call record; the reason they leave in Refused outranks libcurl's own
// code when the response is filled. The one state shared between threads is the table behind
// Running(), through which CancelTransfers finds the multi handles waiting on a flag. The text
// helpers and URL functions at the end build on this or stand alone.
struct TTransfer {
    const THttpSink *Sink;
    const std::atomic<bool> *Cancel;
    uint64_t MaxBody;
    THttpProgress *Progress;
    const TCurlLibrary *Curl;
    CURL *Handle = nullptr;
    std::chrono::seconds Stall{0};
    uint64_t Received = 0;
    THttpError Refused = THttpError::None;
    // when the bytes moved last (the stall clock starts once the connection is made)
    int64_t Moved = -1;
    std::chrono::steady_clock::time_point MovedAt{};
};

// Returning a count other than the one offered makes libcurl end the transfer with a write error,
// so each refusal stores its reason first and returns 0.
size_t OnBody(char *data, size_t size, size_t count, void *user)
{
    auto &t = *static_cast<TTransfer *>(user);
    const size_t bytes = size * count;
    if (t.Cancel && t.Cancel->load()) {
        t.Refused = THttpError::Cancelled;
        return 0;
    }
    // The block is counted before the sink sees it, so the sink never gets more than MaxBody
    // bytes: with a limit of 1000 and 900 received, a block of 200 makes 1100 and is refused
    // whole.
    t.Received += bytes;
    if (t.MaxBody != 0 && t.Received > t.MaxBody) {
        t.Refused = THttpError::TooLarge;
        return 0;
    }
    if (*t.Sink && !(*t.Sink)(data, bytes)) {
        t.Refused = THttpError::Sink;
        return 0;
    }
    return bytes;
}

// What the trust of an extra certificate file needs of OpenSSL: the libssl libcurl has
// loaded for the connection (X509_STORE_load_file comes from the libcrypto it depends on).
#define VALMERO_SSL_FUNCTIONS(X) X(SSL_CTX_get_cert_store) X(X509_STORE_load_file)
VALMERO_LATE_TABLE(TSslLibrary, VALMERO_SSL_FUNCTIONS, "libssl.so.3")

// Adds the certificates of a PEM file to those libcurl already trusts (the system's).
CURLcode AddTrusted(CURL *, void *sslContext, void *file)
{
    static TSslLibrary ssl;
    // A failure here ends the connection and reaches the caller as THttpError::Tls, rather than
    // going on without the extra certificates.
    if (!ssl.Open())
        return CURLE_SSL_CACERT_BADFILE;
    // The store still belongs to the SSL context, so it is not freed here.
    X509_STORE *store = ssl.SSL_CTX_get_cert_store(static_cast<SSL_CTX *>(sslContext));
    return store && ssl.X509_STORE_load_file(store, static_cast<const std::string *>(file)->c_str()) == 1
               ? CURLE_OK
               : CURLE_SSL_CACERT_BADFILE;
}

// libcurl calls this at least once a second, also while it resolves or connects.
int OnProgress(void *user, curl_off_t downTotal, curl_off_t downNow, curl_off_t upTotal, curl_off_t upNow)
{
    auto &t = *static_cast<TTransfer *>(user);
    // The counters are copied before the cancel test, so a watching thread also sees the last
    // state of a transfer that is being stopped.
    if (t.Progress) {
        t.Progress->SendTotal = upTotal;
        t.Progress->SentNow = upNow;
        t.Progress->ReceiveTotal = downTotal;
        t.Progress->ReceivedNow = downNow;
    }
    if (t.Cancel && t.Cancel->load()) {
        t.Refused = THttpError::Cancelled;
        return 1;
    }
    // libcurl's own low-speed check averages the last five seconds, so the request just sent
    // keeps a silent server "moving" for seconds beyond the limit: the stall is timed here,
    // from the last byte that moved either way.
    curl_off_t connected = 0;
    // The connect time stays 0 until the TLS handshake is done; until then the connect time-out
    // bounds the wait.
    if (t.Stall.count() > 0 && t.Curl->curl_easy_getinfo(t.Handle, CURLINFO_APPCONNECT_TIME_T, &connected) == CURLE_OK &&
        connected > 0) {
        const auto now = std::chrono::steady_clock::now();
        const int64_t moved = static_cast<int64_t>(upNow) + static_cast<int64_t>(downNow);
        // Moved starts at -1 and the sum is at least 0, so the first look after the handshake
        // always sets MovedAt. With a stall of 30 s and the sum staying at 5000, the transfer ends
        // at the first call 30 s or more after 5000 was first seen.
        if (moved != t.Moved) {
            t.Moved = moved;
            t.MovedAt = now;
        } else if (now - t.MovedAt >= t.Stall) {
            t.Refused = THttpError::TimedOut;
            return 1;
        }
    }
    return 0;
}

// The transfers running now by their cancel flag, for CancelTransfers to wake them out of
// their wait for the socket.
struct TRunning {
    // Guards both members below; hold it for as long as a handle taken from Multis is in use.
    std::mutex Mutex;
    // Several transfers may share one flag, hence a multimap. The handles are owned by
    // PerformWakeable, which takes its entry out before freeing its handle.
    std::multimap<const std::atomic<bool> *, CURLM *> Multis;
    // Set under the same lock as the first entry, so it is not null whenever Multis has something
    // to wake.
    const TCurlLibrary *Curl = nullptr;
};

TRunning &Running()
{
    static TRunning running;
    return running;
}

// A flag set without CancelTransfers is still seen this often.
constexpr int kCancelLookMs = 100;

// Runs the transfer on a multi handle, so that a wait for the socket can be woken by a
// cancel from another thread (an easy handle's wait only ends at its next progress call,
// about once a second on a silent server).
CURLcode PerformWakeable(const TCurlLibrary &api, CURL *h, TTransfer &transfer)
{
    // Freed on every return path, after the entry is erased and the easy handle removed below.
    std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> multi(api.curl_multi_init(), api.curl_multi_cleanup);
    if (!multi || api.curl_multi_add_handle(multi.get(), h) != CURLM_OK)
        return CURLE_FAILED_INIT;
    const std::atomic<bool> *cancel = transfer.Cancel;
    std::multimap<const std::atomic<bool> *, CURLM *>::iterator entry;
    if (cancel) {
        std::lock_guard lock(Running().Mutex);
        Running().Curl = &api;
        entry = Running().Multis.emplace(cancel, multi.get());
    }
    CURLcode code = CURLE_OK;
    for (;;) {
        int running = 0;
        if (api.curl_multi_perform(multi.get(), &running) != CURLM_OK) {
            code = CURLE_FAILED_INIT;
            break;
        }
        // No transfer is left running, so the result waits in the message queue. The receive error
        // stands if no finished message for this handle turns up.
        if (running == 0) {
            int left = 0;
            code = CURLE_RECV_ERROR;
            while (CURLMsg *message = api.curl_multi_info_read(multi.get(), &left))
                if (message->msg == CURLMSG_DONE && message->easy_handle == h)
                    code = message->data.result;
            break;
        }
        // Tested after the finished case, so a transfer that completed in this round keeps its
        // result even if the flag was set meanwhile.
        if (cancel && cancel->load()) {
            transfer.Refused = THttpError::Cancelled;
            code = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        // Returns early on socket activity or a wake-up. A wake-up sent between the flag test and
        // this call is not lost: libcurl then lets the next poll return at once.
        if (api.curl_multi_poll(multi.get(), nullptr, 0, kCancelLookMs, nullptr) != CURLM_OK) {
            code = CURLE_FAILED_INIT;
            break;
        }
    }
    // Must come before the multi handle is freed: CancelTransfers wakes handles under this lock,
    // so once the entry is gone it cannot reach this one.
    if (cancel) {
        std::lock_guard lock(Running().Mutex);
        Running().Multis.erase(entry);
    }
    // The easy handle outlives the multi handle and is still asked for status and times by
    // Perform, so it is detached here rather than left to the clean-up.
    api.curl_multi_remove_handle(multi.get(), h);
    return code;
}

// Codes without a case of their own count as Receive, among them a body shorter than announced. An
// HTTP error status is not a failure here: a 404 gives None, with 404 in Status.
THttpError FromCurl(CURLcode code)
{
    switch (code) {
    case CURLE_OK:
        return THttpError::None;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        return THttpError::BadUrl;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return THttpError::Resolve;
    case CURLE_COULDNT_CONNECT:
        return THttpError::Connect;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_ISSUER_ERROR:
        return THttpError::Tls;
    case CURLE_SEND_ERROR:
        return THttpError::Send;
    case CURLE_ABORTED_BY_CALLBACK:
        return THttpError::Cancelled;
    case CURLE_OPERATION_TIMEDOUT:
        return THttpError::TimedOut;
    default:
        return THttpError::Receive;
    }
}

// Keeps no fields: everything a request needs lives in the locals of Perform, so calls do not
// share a handle or a connection.
class TCurlHttpClient : public IHttpClient
{
  public:
    THttpResponse Perform(const THttpRequest &request, const THttpSink &sink,
                          const std::atomic<bool> *cancel) override
    {
        THttpResponse response;
        if (!IsHttpsUrl(request.Url)) {
            response.Error = THttpError::BadUrl;
            response.Message = "Přijímají se jen adresy https://";
            return response;
        }
        const TCurlLibrary *api = Curl(response.Message);
        if (!api) {
            response.Error = THttpError::Connect;
            return response;
        }
        std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(api->curl_easy_init(), api->curl_easy_cleanup);
        if (!curl) {
            response.Error = THttpError::Connect;
            response.Message = "Knihovnu libcurl nelze spustit";
            return response;
        }
        CURL *h = curl.get();
        // The values follow the order of the fields in TTransfer; moving a field there means
        // moving its value here.
        TTransfer transfer{&sink, cancel, request.MaxBodyBytes, request.Progress, api, h,
                           std::chrono::seconds(request.StallTimeoutSec)};
        // Starts empty, so an empty text after the transfer means libcurl wrote none and the
        // general text for the code is used.
        char errorText[CURL_ERROR_SIZE] = {};
        api->curl_easy_setopt(h, CURLOPT_URL, request.Url.c_str());
        // Holds libcurl itself to https, beside the check of the URL's text above.
        api->curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "https");
        api->curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
        api->curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!request.CaFile.empty())
            api->curl_easy_setopt(h, CURLOPT_CAINFO, request.CaFile.c_str());
        if (!request.ExtraCaFile.empty()) {
            // The callback gets a pointer to the path, not a copy, so the request must stay
            // unchanged until the transfer ends.
            api->curl_easy_setopt(h, CURLOPT_SSL_CTX_FUNCTION, &AddTrusted);
            api->curl_easy_setopt(h, CURLOPT_SSL_CTX_DATA, &request.ExtraCaFile);
        }
        api->curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
        if (request.TotalTimeoutSec > 0)
            api->curl_easy_setopt(h, CURLOPT_TIMEOUT, request.TotalTimeoutSec);
        // libcurl does not copy the list, so it has to live until the transfer is over.
        std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(nullptr, api->curl_slist_free_all);
        // Appending to an empty list returns a new head, which is taken over here; later appends
        // return the same head, and resetting to that one would free the list in use.
        for (const std::string &line : request.Headers)
            if (curl_slist *list = api->curl_slist_append(headers.get(), line.c_str()); list && list != headers.get()) {
                (void)headers.release();
                headers.reset(list);
            }
        if (headers)
            api->curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
        if (request.Post) {
            api->curl_easy_setopt(h, CURLOPT_POST, 1L);
            // The body is not copied either. Its size is given explicitly, so zero bytes inside it
            // are sent like others.
            api->curl_easy_setopt(h, CURLOPT_POSTFIELDS, request.Body.data());
            api->curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.Body.size()));
        }
        api->curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L); // no SIGALRM from worker threads
        api->curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, request.ConnectTimeoutSec);
        api->curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
        api->curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, request.StallTimeoutSec);
        api->curl_easy_setopt(h, CURLOPT_NOBODY, request.Head ? 1L : 0L);
        api->curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &OnBody);
        api->curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer);
        api->curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &OnProgress);
        api->curl_easy_setopt(h, CURLOPT_XFERINFODATA, &transfer);
        // Without this libcurl would not call OnProgress, and with it would go the progress
        // counters and the stall clock.
        api->curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
        api->curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText);

        const CURLcode code = PerformWakeable(*api, h, transfer);
        api->curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &response.Status);
        curl_off_t length = -1;
        api->curl_easy_getinfo(h, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        response.ContentLength = length;
        // A stop from a callback comes back as a general code: a body over the limit ends as a
        // write error, which FromCurl would turn into Receive instead of TooLarge.
        response.Error = transfer.Refused != THttpError::None ? transfer.Refused : FromCurl(code);
        // the time-outs are the program's own bounds: said in Czech with the bound, instead of
        // libcurl's "Operation timed out after 120003 milliseconds ..."
        curl_off_t connected = 0;
        // Tested first because the stall found by OnProgress arrives as an aborted callback, not
        // as libcurl's time-out code.
        if (transfer.Refused == THttpError::TimedOut)
            response.Message = "Po dobu " + std::to_string(request.StallTimeoutSec) + " s nepřišel ani neodešel žádný bajt";
        else if (code == CURLE_OPERATION_TIMEDOUT &&
                 api->curl_easy_getinfo(h, CURLINFO_APPCONNECT_TIME_T, &connected) == CURLE_OK && connected > 0)
            response.Message = "Odpověď nepřišla celá do " + std::to_string(request.TotalTimeoutSec) + " s";
        else if (code == CURLE_OPERATION_TIMEDOUT)
            response.Message = "Spojení se serverem se nepodařilo navázat včas";
        else if (response.Error != THttpError::None)
            response.Message = *errorText ? errorText : api->curl_easy_strerror(code);
        return response;
    }
};

} // namespace

std::unique_ptr<IHttpClient> MakeCurlHttpClient()
{
    return std::make_unique<TCurlHttpClient>();
}

void CancelTransfers(std::atomic<bool> &cancel)
{
    // Set before the table is searched: a transfer that registers too late to be found here sees
    // the flag at its own test in the loop.
    cancel = true;
    TRunning &running = Running();
    // Held during the wake-ups, so none of the handles can be freed in between. With no transfer
    // on this flag the range is empty and nothing is called.
    std::lock_guard lock(running.Mutex);
    const auto [first, last] = running.Multis.equal_range(&cancel);
    for (auto it = first; it != last; ++it)
        running.Curl->curl_multi_wakeup(it->second);
}

THttpResponse HttpGetText(IHttpClient &client, const THttpRequest &request, std::string &text,
                          const std::atomic<bool> *cancel)
{
    // Old content goes even if the request then fails. After a failure text may hold the part of
    // the body that came before it, so look at Error first.
    text.clear();
    return client.Perform(
        request,
        [&text](const char *data, size_t size) {
            text.append(data, size);
            return true;
        },
        cancel);
}

THttpResponse HttpGetTextWaiting(IHttpClient &client, const THttpRequest &request, std::string &text,
                                 const std::atomic<bool> *cancel, const std::function<void()> &wait)
{
    THttpResponse response;
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    // The worker writes straight into text, so wait must not read or change it; it is complete
    // once this function returns.
    std::thread worker([&] {
        THttpResponse result = HttpGetText(client, request, text, cancel);
        std::lock_guard lock(mutex);
        response = std::move(result);
        done = true;
        finished.notify_one();
    });
    {
        std::unique_lock lock(mutex);
        // The condition is checked before the first wait and after each wake, so a finish that
        // comes early is not missed. A request done within the first 50 ms may never call wait.
        while (!finished.wait_for(lock, std::chrono::milliseconds(50), [&] { return done; })) {
            // Unlocked while wait runs, so a slow wait does not keep the worker from storing its
            // result.
            lock.unlock();
            if (wait)
                wait();
            lock.lock();
        }
    }
    // The worker may still be leaving its function and uses the locals here, so it has to end
    // before they go.
    worker.join();
    return response;
}

bool IsHttpsUrl(const std::string &url)
{
    constexpr std::string_view scheme = "https://";
    if (url.size() <= scheme.size())
        return false;
    for (size_t i = 0; i < scheme.size(); ++i)
        if ((url[i] >= 'A' && url[i] <= 'Z' ? url[i] - 'A' + 'a' : url[i]) != scheme[i])
            return false;
    return true;
}

std::string UrlHost(const std::string &url)
{
    const size_t scheme = url.find("://");
    // Without a scheme the host is taken from the start: "host/path" gives "host".
    size_t start = scheme == std::string::npos ? 0 : scheme + 3;
    size_t end = url.find_first_of("/?#", start);
    std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (const size_t at = authority.rfind('@'); at != std::string::npos)
        authority.erase(0, at + 1);
    // An IPv6 host has colons of its own, so it is cut at the bracket: "[::1]:8443" gives "[::1]".
    // With no closing bracket npos + 1 wraps to 0 and the result is empty.
    if (!authority.empty() && authority.front() == '[')
        return authority.substr(0, authority.find(']') + 1);
    return authority.substr(0, authority.find(':'));
}

std::string EncodePathSegment(const std::string &segment)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    // Unsigned, because a UTF-8 byte above 127 could be negative as a plain char and index outside
    // hex. "a b/č" becomes "a%20b%2F%C4%8D". A "%" becomes "%25", so encoding twice changes the
    // text; "." and ".." pass unchanged.
    for (unsigned char c : segment) {
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' ||
            c == '.' || c == '_' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

} // namespace net
