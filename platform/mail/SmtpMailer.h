// Sending one e-mail message over SMTP with TLS (libcurl).
//
// TLS is required for the whole session: port 465 speaks TLS from the first byte, any other
// port must offer STARTTLS or the session ends before anything is sent. The server's
// certificate and host name are always verified. Every address is checked before a
// connection is made: one address per field, a "@" in it. No header text (subject, names,
// addresses) may hold a control character; attachment names go out encoded (RFC 2231), so
// no name can add a header line. Texts are UTF-8.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace mail
{

struct TSmtpMessage {
    std::string Server;
    uint16_t Port = 25;
    std::string From;    // "Name <address>" or "<address>" or "address"
    std::string To;      // one address, same forms
    std::string Cc;      // empty or "<>": no copy
    std::string Subject;
    std::string Body;    // plain text
    std::vector<std::string> Attachments; // paths; each goes under its base name
    bool UseAuth = false;
    std::string User, Password;
    // PEM file of the certificates to trust; empty: the system's.
    std::string CaFile;
    long ConnectTimeoutSec = 30;
    long StallTimeoutSec = 60;
};

enum class TSmtpError {
    None,
    Address,    // an address failed its check (Detail names the field)
    Header,     // a header text holds a control character (Detail names the field)
    Attachment, // an attachment cannot be read
    Connect,    // server not found, refused, timed out
    Tls,        // no TLS offered, or the certificate or host name does not verify
    Login,      // the server refused the user name or password
    Refused,    // the server refused the sender, a recipient or the message
    Send,       // the connection broke off while sending
    Cancelled,
};

struct TSmtpResult {
    TSmtpError Error = TSmtpError::None;
    int Code = 0;       // libcurl's code (0 when sent)
    std::string Detail; // libcurl's text or the field that failed its check
};

// The bare address of "Name <address>", "<address>" or "address"; false when the text
// holds CR or LF, more than one address, no "name@host", or a mark of a mail link
// (":", "?", "&", "%", "=") that a mail program would read as fields attaching files.
bool ParseMailAddress(const std::string &text, std::string &address);

// Sends the message (blocking; run it on a worker thread). status gets the progress texts
// (Czech, UTF-8) on the calling thread; cancel (may be null) stops the transfer within about a second.
TSmtpResult SendSmtp(const TSmtpMessage &message, const std::function<void(const std::string &)> &status,
                     const std::atomic<bool> *cancel);

// RFC 2047 form of a header text that is not plain ASCII ("=?UTF-8?B?...?=").
std::string EncodeHeaderText(const std::string &text);
// The header of an attachment part: "Content-Disposition: attachment; filename*=UTF-8''..."
// with every byte outside RFC 2231's attribute characters as %XX.
std::string AttachmentDisposition(const std::string &fileName);

} // namespace mail
