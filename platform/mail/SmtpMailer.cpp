// SMTP with TLS on libcurl: address checks, MIME message, error classes.
#include "SmtpMailer.h"

#include "System.h"

#include "CurlLibrary.h"

#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace mail
{
namespace
{

std::string Trim(const std::string &s)
{
    const size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos)
        return {};
    const size_t b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

std::string Base64(const std::string &in)
{
    static const char *k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    // The bound is written as a sum because size() - 2 would wrap round for texts shorter than two
    // bytes. Each three bytes form 24 bits, cut into four indexes of six bits.
    for (; i + 2 < in.size(); i += 3) {
        const uint32_t v = (uint8_t(in[i]) << 16) | (uint8_t(in[i + 1]) << 8) | uint8_t(in[i + 2]);
        out += {k[v >> 18], k[(v >> 12) & 63], k[(v >> 6) & 63], k[v & 63]};
    }
    if (i + 1 == in.size()) {
        // A last single byte fills two characters: "M" is 77, giving indexes 19 and 16, so "TQ==".
        const uint32_t v = uint8_t(in[i]) << 16;
        out += {k[v >> 18], k[(v >> 12) & 63], '=', '='};
    } else if (i + 2 == in.size()) {
        const uint32_t v = (uint8_t(in[i]) << 16) | (uint8_t(in[i + 1]) << 8);
        out += {k[v >> 18], k[(v >> 12) & 63], k[(v >> 6) & 63], '='};
    }
    return out;
}

// The display name and the address of a checked field.
struct TAddress {
    std::string Name, Address;
};

bool SplitAddress(const std::string &text, TAddress &out)
{
    // Tested before trimming and on the whole text, so a line break in the display name is refused
    // as well.
    if (text.find_first_of("\r\n") != std::string::npos)
        return false;
    std::string t = Trim(text);
    const size_t lt = t.find('<');
    if (lt != std::string::npos) {
        // From "Info" <a@b> with a quoted name this takes Info as the name and a@b as the address.
        // Text after ">" or a second "<" means more than one address and is refused. out.Name may
        // already be set when a later check fails.
        const size_t gt = t.find('>', lt);
        if (gt == std::string::npos || Trim(t.substr(gt + 1)).size() || t.find('<', lt + 1) != std::string::npos)
            return false;
        out.Name = Trim(t.substr(0, lt));
        if (out.Name.size() >= 2 && out.Name.front() == '"' && out.Name.back() == '"')
            out.Name = out.Name.substr(1, out.Name.size() - 2);
        t = Trim(t.substr(lt + 1, gt - lt - 1));
    }
    // One plain address: no blanks, no list separators, no quoting, exactly one "@" with
    // text on both sides.
    // A leading "-" would read as an option to the mail program that gets the address, and
    // the mail program reads "mailto:a@b.cz?attach=/file" (or its escaped form) as a link
    // whose fields attach files or add recipients: no URL marks either.
    if (t.empty() || t[0] == '-' || t.find_first_of(" \t,;<>\"()[]\\:?&%=") != std::string::npos)
        return false;
    const size_t at = t.find('@');
    if (at == 0 || at == std::string::npos || at + 1 >= t.size() || t.find('@', at + 1) != std::string::npos)
        return false;
    // With unsigned char the bytes from 0x80 up count as large values, so UTF-8 letters pass while
    // control characters and DEL do not.
    for (unsigned char c : t)
        if (c < 33 || c == 127)
            return false;
    out.Address = t;
    return true;
}

// A control character in a header text would end the header line or confuse the reader.
bool HasControl(const std::string &text)
{
    for (const unsigned char c : text)
        if (c < 0x20 || c == 0x7F)
            return true;
    return false;
}

// A copy line of "<>" or blanks means no copy.
bool IsEmptyAddress(const std::string &text)
{
    const std::string t = Trim(text);
    return t.empty() || t == "<>";
}

std::string HeaderAddress(const TAddress &a)
{
    // The address itself is never encoded; EncodeHeaderText touches only the display name.
    if (a.Name.empty())
        return "<" + a.Address + ">";
    return EncodeHeaderText(a.Name) + " <" + a.Address + ">";
}

std::string BaseName(const std::string &path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string DateHeader()
{
    char buffer[64];
    const std::time_t now = std::time(nullptr);
    // The time is taken in UTC, which makes the fixed "+0000" true. The day and month names come
    // from tables because mail headers need the English ones, while strftime would follow the
    // locale. The finished line has 37 characters for a four-digit year.
    std::tm tm{};
    gmtime_r(&now, &tm);
    static const char *days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char *months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::snprintf(buffer, sizeof buffer, "Date: %s, %02d %s %04d %02d:%02d:%02d +0000", days[tm.tm_wday], tm.tm_mday,
                  months[tm.tm_mon], tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buffer;
}

// Shared by SendSmtp and OnProgress during one transfer. Cancel may be null, but Status must point
// to a function object, which may itself be empty.
struct TProgress {
    const std::atomic<bool> *Cancel = nullptr;
    const std::function<void(const std::string &)> *Status = nullptr;
    bool Sending = false;
};

int OnProgress(void *user, curl_off_t, curl_off_t, curl_off_t, curl_off_t ulnow)
{
    auto *p = static_cast<TProgress *>(user);
    // A non-zero return makes libcurl stop with CURLE_ABORTED_BY_CALLBACK, which Classify turns
    // into Cancelled.
    if (p->Cancel && p->Cancel->load())
        return 1;
    // The callback runs many times, so Sending lets the status text through once, at the first
    // uploaded bytes.
    if (!p->Sending && ulnow > 0) {
        p->Sending = true;
        if (*p->Status)
            (*p->Status)("Odeslání zprávy...");
    }
    return 0;
}

TSmtpError Classify(CURLcode code)
{
    switch (code) {
    case CURLE_OK:
        return TSmtpError::None;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_URL_MALFORMAT:
        return TSmtpError::Connect;
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
        return TSmtpError::Tls;
    case CURLE_LOGIN_DENIED:
    case CURLE_AUTH_ERROR:
        return TSmtpError::Login;
    case CURLE_ABORTED_BY_CALLBACK:
        return TSmtpError::Cancelled;
    // Attachments are read from disk during the transfer, so a file that becomes unreadable after
    // the check in SendSmtp ends here.
    case CURLE_READ_ERROR:
        return TSmtpError::Attachment;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_OPERATION_TIMEDOUT:
        return TSmtpError::Send;
    // Codes not listed count as a refusal; SendSmtp keeps the number in result.Code to tell them
    // apart.
    default:
        return TSmtpError::Refused;
    }
}

} // namespace

bool ParseMailAddress(const std::string &text, std::string &address)
{
    // The display name is dropped, and address is written only on success.
    TAddress a;
    if (!SplitAddress(text, a))
        return false;
    address = a.Address;
    return true;
}

std::string AttachmentDisposition(const std::string &fileName)
{
    static const char *const hex = "0123456789ABCDEF";
    // "a b.pdf" becomes "a%20b.pdf", and each byte of a multi-byte UTF-8 letter gets its own
    // escape. The zero byte is tested apart because strchr would find it as the end of its list.
    std::string out = "Content-Disposition: attachment; filename*=UTF-8''";
    for (const unsigned char c : fileName) {
        // attribute-char of RFC 2231 (as RFC 5987 lists it): everything else is escaped
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
            out += static_cast<char>(c);
        else if (c != '\0' && std::strchr("!#$&+-.^_`|~", c) != nullptr)
            out += static_cast<char>(c);
        else
            out += {'%', hex[c >> 4], hex[c & 15]};
    }
    return out;
}

std::string EncodeHeaderText(const std::string &text)
{
    // Printable ASCII goes out unchanged; one other byte, control characters included, has the
    // whole text encoded.
    bool plain = true;
    for (unsigned char c : text)
        if (c < 32 || c > 126)
            plain = false;
    if (plain)
        return text;
    // Encoded words of at most 75 characters, cut between UTF-8 characters.
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        size_t n = 0;
        // The limit is tested before a character is added, so a word takes at most 41 + 4 = 45
        // bytes. These become 60 Base64 characters, and with the 12 of the frame the word has 72.
        while (i + n < text.size() && n < 42) {
            size_t len = 1;
            // The first byte of a character tells its length: 0xC5 lies between 0xC0 and 0xDF, so
            // two bytes are taken together.
            const unsigned char c = text[i + n];
            if (c >= 0xF0) len = 4;
            else if (c >= 0xE0) len = 3;
            else if (c >= 0xC0) len = 2;
            n += len;
        }
        // The next word goes on a folded line; the blank at its start marks it as a continuation
        // of the same header.
        if (!out.empty())
            out += "\r\n ";
        out += "=?UTF-8?B?" + Base64(text.substr(i, n)) + "?=";
        i += n;
    }
    return out;
}

TSmtpResult SendSmtp(const TSmtpMessage &m, const std::function<void(const std::string &)> &status,
                     const std::atomic<bool> *cancel)
{
    auto say = [&](const std::string &text) {
        if (status)
            status(text);
    };
    TSmtpResult result;
    say("Inicializace interního poštovního klienta...");
    TAddress from, to, cc;
    // Decides on the copy in three places: the address check, the recipient list and the Cc
    // header. Without a copy cc stays empty.
    const bool hasCc = !IsEmptyAddress(m.Cc);
    // Runs before the address check, which would report a line break in an address as Address
    // rather than Header. The first field at fault is the one named.
    const char *control = HasControl(m.From)      ? "Od"
                          : HasControl(m.To)      ? "Komu"
                          : HasControl(m.Cc)      ? "Kopie"
                          : HasControl(m.Subject) ? "Předmět"
                                                  : nullptr;
    if (control) {
        result.Error = TSmtpError::Header;
        result.Detail = control;
        return result;
    }
    // The chain also fills from, to and cc as it goes, so they can be used only when bad is null.
    const char *bad = !SplitAddress(m.From, from)           ? "Od"
                      : !SplitAddress(m.To, to)             ? "Komu"
                      : hasCc && !SplitAddress(m.Cc, cc)    ? "Kopie"
                                                            : nullptr;
    if (bad) {
        result.Error = TSmtpError::Address;
        result.Detail = bad;
        return result;
    }
    // The name goes into the URL as it stands, where these characters would start another part:
    // "host:25" would bring a second port.
    if (m.Server.empty() || m.Server.find_first_of("/:@ \t\r\n?#") != std::string::npos) {
        result.Error = TSmtpError::Connect;
        result.Detail = "SMTP server";
        return result;
    }
    // Checked before connecting, so a missing file, a folder or an unreadable file is reported by
    // its path without a server being contacted.
    for (const std::string &path : m.Attachments) {
        struct stat st {};
        if (os::System().Stat(path, st, true) != 0 || !S_ISREG(st.st_mode) || os::System().Access(path, R_OK) != 0) {
            result.Error = TSmtpError::Attachment;
            result.Detail = path;
            return result;
        }
    }
    std::string unavailable;
    const net::TCurlLibrary *api = net::Curl(unavailable);
    // CURLE_FAILED_INIT is a constant of the header, so it can be reported even when the library
    // itself did not load.
    if (!api) {
        result.Error = TSmtpError::Send;
        result.Code = CURLE_FAILED_INIT;
        result.Detail = unavailable;
        return result;
    }
    // Declared before the lists and the MIME tree, so it is destroyed after them.
    std::unique_ptr<CURL, void (*)(CURL *)> curl(api->curl_easy_init(), api->curl_easy_cleanup);
    if (!curl) {
        result.Error = TSmtpError::Send;
        result.Code = CURLE_FAILED_INIT;
        return result;
    }
    CURL *c = curl.get();
    char error[CURL_ERROR_SIZE] = {};
    // Port 465 speaks TLS from the first byte. On another port, such as 587, the connection starts
    // plain and CURLUSESSL_ALL demands the switch to TLS; if the server cannot make it, the
    // transfer fails instead of going on unencrypted.
    const std::string url = (m.Port == 465 ? "smtps://" : "smtp://") + m.Server + ":" + std::to_string(m.Port);
    api->curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    api->curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    api->curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 requires the certificate to match the server's name; VERIFYPEER alone checks
    // only who issued it.
    api->curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!m.CaFile.empty())
        api->curl_easy_setopt(c, CURLOPT_CAINFO, m.CaFile.c_str());
    // Keeps libcurl from using signals for timeouts, which would disturb other threads of the
    // process.
    api->curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    api->curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, m.ConnectTimeoutSec);
    // Less than one byte a second for StallTimeoutSec ends the transfer. There is no limit on the
    // total time, so a large attachment on a slow line can finish.
    api->curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    api->curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, m.StallTimeoutSec);
    api->curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
    if (m.UseAuth) {
        api->curl_easy_setopt(c, CURLOPT_USERNAME, m.User.c_str());
        api->curl_easy_setopt(c, CURLOPT_PASSWORD, m.Password.c_str());
    }
    // The envelope, not the headers, decides where the server delivers. It takes bare addresses in
    // brackets, without display names.
    const std::string mailFrom = "<" + from.Address + ">";
    api->curl_easy_setopt(c, CURLOPT_MAIL_FROM, mailFrom.c_str());
    std::unique_ptr<curl_slist, void (*)(curl_slist *)> rcpt(nullptr, api->curl_slist_free_all);
    // Appending returns the head of the same list. It is released first because reset would
    // otherwise free the list it is being given.
    rcpt.reset(api->curl_slist_append(rcpt.release(), ("<" + to.Address + ">").c_str()));
    if (hasCc)
        rcpt.reset(api->curl_slist_append(rcpt.release(), ("<" + cc.Address + ">").c_str()));
    api->curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt.get());

    std::unique_ptr<curl_slist, void (*)(curl_slist *)> headers(nullptr, api->curl_slist_free_all);
    auto header = [&](const std::string &h) { headers.reset(api->curl_slist_append(headers.release(), h.c_str())); };
    header(DateHeader());
    header("From: " + HeaderAddress(from));
    header("To: " + HeaderAddress(to));
    if (hasCc)
        header("Cc: " + HeaderAddress(cc));
    header("Subject: " + EncodeHeaderText(m.Subject));
    // libcurl keeps the pointer and copies neither this list nor the recipients, so both owners
    // must live until the transfer ends.
    api->curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());

    std::unique_ptr<curl_mime, void (*)(curl_mime *)> mime(api->curl_mime_init(c), api->curl_mime_free);
    curl_mimepart *text = api->curl_mime_addpart(mime.get());
    // The length is passed, so a zero byte does not cut the body short.
    api->curl_mime_data(text, m.Body.data(), m.Body.size());
    api->curl_mime_type(text, "text/plain; charset=UTF-8");
    api->curl_mime_encoder(text, "quoted-printable");
    for (const std::string &path : m.Attachments) {
        curl_mimepart *part = api->curl_mime_addpart(mime.get());
        // This call also gives the part a file name, so the name can only be cleared after it. The
        // content is read during the transfer.
        api->curl_mime_filedata(part, path.c_str());
        // libcurl would quote the name as it is: a CR LF in it would start a header line
        api->curl_mime_filename(part, nullptr);
        // The last argument hands the list over to the part, which frees it; it must not be freed
        // here.
        api->curl_mime_headers(part, api->curl_slist_append(nullptr, AttachmentDisposition(BaseName(path)).c_str()), 1);
        api->curl_mime_type(part, "application/octet-stream");
        api->curl_mime_encoder(part, "base64");
    }
    api->curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());

    // OnProgress reaches this through a raw pointer, so it has to stay in place until
    // curl_easy_perform returns. Progress calls are off by default and need NOPROGRESS set to 0.
    TProgress progress{cancel, &status, false};
    api->curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    api->curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, OnProgress);
    api->curl_easy_setopt(c, CURLOPT_XFERINFODATA, &progress);

    say("Připojení k SMTP serveru...");
    // Blocks until the message is sent, fails or is cancelled; OnProgress and the status function
    // run inside this call.
    const CURLcode code = api->curl_easy_perform(c);
    result.Code = static_cast<int>(code);
    result.Error = Classify(code);
    // The buffer holds the more exact message, but libcurl may leave it empty; then the general
    // text for the code is used.
    if (code != CURLE_OK)
        result.Detail = error[0] ? error : api->curl_easy_strerror(code);
    return result;
}

} // namespace mail
