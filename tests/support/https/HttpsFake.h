// A test certificate authority with the certificates it issues (made once per run with the
// openssl command in a private folder), and a local HTTPS server on 127.0.0.1 whose answers
// the test gives.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class SSLServer;
}

namespace testsupport {

// PEM files of a certificate and its unencrypted key.
struct TIssued {
    std::string Cert;
    std::string Key;
};

// The test CA's certificate (PEM file).
const std::string &TestCaFile();
// A certificate issued by the test CA. names: the subject alternative names, e.g.
// "IP:127.0.0.1,DNS:localhost"; keyUsage: the extension's value ("" leaves it out); start and
// end in openssl's form "YYYYMMDDHHMMSSZ" ("" for now .. two days on). Made once per
// combination.
const TIssued &IssuedCertificate(const std::string &names, const std::string &keyUsage = "",
                                 const std::string &start = "", const std::string &end = "");
// The server certificate for 127.0.0.1 and localhost.
const TIssued &LocalServerCertificate();
// A self-signed certificate for 127.0.0.1 that no CA vouches for.
const TIssued &UntrustedCertificate();
// Runs an openssl command line (arguments as given to the shell) in the CA's folder; throws
// with the command when it fails.
void RunOpenSsl(const std::string &arguments);
// The folder of the test CA's files.
const std::string &TestPkiDir();

// One request as the server saw it.
struct THttpsRequest {
    std::string Method;
    std::string Path;
    std::multimap<std::string, std::string> Headers;
    std::string Body;
    std::string Header(const std::string &name) const;
};

// What the server answers.
struct THttpsAnswer {
    int Status = 200;
    std::string ContentType = "text/xml; charset=utf-8";
    std::string Body;
    std::vector<std::pair<std::string, std::string>> Headers;
    // Held back this long before answering (ended early when the server stops).
    std::chrono::milliseconds Delay{0};
    // Non-zero: the body goes out one byte at a time with this pause before each, as from a
    // server that never stalls and never ends (the pauses end when the server stops).
    std::chrono::milliseconds Drip{0};
    // Set: the body sent instead of Body, never copied (a large answer made once for a test
    // that measures the memory the client takes).
    std::shared_ptr<const std::string> SharedBody;
};

class HttpsFake {
public:
    using THandler = std::function<THttpsAnswer(const THttpsRequest &)>;
    explicit HttpsFake(const TIssued &certificate = LocalServerCertificate());
    ~HttpsFake();
    HttpsFake(const HttpsFake &) = delete;
    HttpsFake &operator=(const HttpsFake &) = delete;

    // "https://127.0.0.1:<port>"
    std::string Url() const;
    int Port() const { return FPort; }
    // Answers every request (any method, any path); by default 404.
    void SetHandler(THandler handler);
    std::vector<THttpsRequest> Requests() const;

private:
    std::unique_ptr<httplib::SSLServer> FServer;
    std::thread FThread;
    int FPort = 0;
    mutable std::mutex FMutex;
    std::condition_variable FStopping;
    bool FStopped = false;
    THandler FHandler;
    std::vector<THttpsRequest> FRequests;
};

}  // namespace testsupport
