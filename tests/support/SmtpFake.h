// A local SMTP server for the mail tests (tests/platform/mail/smtp_server.py, aiosmtpd): TLS
// with a certificate the test makes itself, every message saved as <n>.eml with its envelope
// in <n>.json.
#pragma once

#include "SelfSignedCertificate.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace testsupport {

// The server; it ends when the object goes.
class SmtpFake {
public:
    // dir holds the certificates; the messages go to dir/box (box: another name for a second server).
    SmtpFake(const std::filesystem::path &dir, const std::string &cert, std::vector<std::string> extra = {},
             const std::string &box = "box");
    ~SmtpFake();
    SmtpFake(const SmtpFake &) = delete;
    SmtpFake &operator=(const SmtpFake &) = delete;

    std::filesystem::path Out;
    pid_t Pid = 0;
    int Stdin = -1;
    uint16_t Port = 0;  // 0: the server did not start
};

// The whole content of a file.
std::string ReadWholeFile(const std::filesystem::path &p);
// The saved message decoded with Python's e-mail parser, as lines "key: value" (subject,
// from, to, cc, body, and "attachment: name size sha1" for each attachment).
std::string DescribeMail(const std::filesystem::path &eml);
// SHA-1 of a file, in hex.
std::string Sha1OfFile(const std::filesystem::path &p);

}  // namespace testsupport
