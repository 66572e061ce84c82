// HTTPS requests on libcurl: one request per call, the answer's body handed to a sink block
// by block. Only https URLs are accepted; the server's certificate and host name are always
// verified; connection and stall time-outs bound every request; a body that ends before its
// announced length is an error, never a silently short answer. Redirects are never followed:
// a 3xx answer comes back as it is, for the caller to refuse.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace net
{

// How far a transfer got, for a thread that watches it while another performs it. Totals
// are 0 while unknown.
struct THttpProgress {
    std::atomic<int64_t> SentNow{0}, SendTotal{0};
    std::atomic<int64_t> ReceivedNow{0}, ReceiveTotal{0};
};

struct THttpRequest {
    std::string Url;
    bool Head = false;
    // A POST of these bytes when Post is set.
    bool Post = false;
    std::string Body;
    // Extra header lines ("Name: value").
    std::vector<std::string> Headers;
    // PEM file of the certificates to trust; empty: the system's trusted certificates.
    std::string CaFile;
    // PEM file of certificates trusted beside the system's (or CaFile's); empty: none.
    std::string ExtraCaFile;
    long ConnectTimeoutSec = 15;
    // A transfer that moves no byte for this long fails (a server that stopped answering).
    long StallTimeoutSec = 30;
    // The whole request, connection included, fails after this long; 0: no bound.
    long TotalTimeoutSec = 0;
    // 0: no limit; otherwise a longer body fails with TooLarge.
    uint64_t MaxBodyBytes = 0;
    // Updated during the transfer when set; not owned.
    THttpProgress *Progress = nullptr;
};

enum class THttpError {
    None,
    BadUrl,  // not an https URL, or malformed
    Resolve, // host not found
    Connect, // refused, unreachable or timed out
    Tls,     // the server's certificate or host name does not verify
    Send,
    Receive, // the answer broke off or came short
    TimedOut, // a time-out ran out (total, or no byte moved for the stall time)
    Sink,    // the sink refused the bytes (e.g. a disk write failed)
    TooLarge,
    Cancelled, // the cancel flag was set
};

struct THttpResponse {
    THttpError Error = THttpError::None;
    long Status = 0;            // HTTP status; 0 when no answer came
    int64_t ContentLength = -1; // announced length; -1 when the answer gave none
    std::string Message;        // why it failed: libcurl's text, in Czech for the time-outs
};

// Gets each block of the body; false stops the transfer with THttpError::Sink.
using THttpSink = std::function<bool(const char *data, size_t size)>;

class IHttpClient
{
  public:
    virtual ~IHttpClient() = default;
    // cancel may be null. Set through CancelTransfers, the transfer ends at once; set
    // directly, within a tenth of a second.
    virtual THttpResponse Perform(const THttpRequest &request, const THttpSink &sink,
                                  const std::atomic<bool> *cancel) = 0;
};

std::unique_ptr<IHttpClient> MakeCurlHttpClient();

// The whole body into text (request.MaxBodyBytes bounds it).
THttpResponse HttpGetText(IHttpClient &client, const THttpRequest &request, std::string &text,
                          const std::atomic<bool> *cancel);

// The same, performed on a worker thread while the calling thread waits and calls wait
// about every 50 ms (so a window can keep painting); wait may be empty.
THttpResponse HttpGetTextWaiting(IHttpClient &client, const THttpRequest &request, std::string &text,
                                 const std::atomic<bool> *cancel, const std::function<void()> &wait);

// Sets cancel and wakes every transfer performing with it, from any thread.
void CancelTransfers(std::atomic<bool> &cancel);

bool IsHttpsUrl(const std::string &url);
// "https://user@host:port/path" -> "host" (no user part, port or path; an IPv6 host keeps
// its brackets).
std::string UrlHost(const std::string &url);
// Percent-encodes everything but unreserved characters, for one path segment.
std::string EncodePathSegment(const std::string &segment);

} // namespace net
