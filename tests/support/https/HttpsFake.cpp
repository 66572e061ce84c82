// The test CA and the local HTTPS server.
#include "HttpsFake.h"

#include "SelfSignedCertificate.h"
#include "TestSupport.h"

#include <httplib.h>

#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace testsupport {
namespace {

// The state of the test CA, shared by the whole process. Mutex guards the creation of the CA, the
// count and the issued certificates; an empty CaCert means that the CA does not exist yet.
struct TPki {
    TempDir Dir;
    std::string CaCert;
    std::string CaKey;
    std::map<std::string, TIssued> Issued;
    int Count = 0;
    std::mutex Mutex;
};

TPki &Pki()
{
    // Built on first use and destroyed at program exit, which also removes the folder with all
    // keys and certificates.
    static TPki pki;
    return pki;
}

void Run(const std::string &command)
{
    // The command's output is discarded, so the exception carries only the command line.
    if (std::system((command + " >/dev/null 2>&1").c_str()) != 0)
        throw std::runtime_error("openssl failed: " + command);
}

void MakeCa(TPki &pki)
{
    // The caller must hold pki.Mutex. Later calls return here.
    if (!pki.CaCert.empty())
        return;
    const std::string cert = pki.Dir / "ca.pem", key = pki.Dir / "ca.key";
    Run("openssl req -x509 -newkey rsa:2048 -nodes -days 3 -subj '/CN=Valmero Test CA' "
        "-addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign -keyout '" +
        key + "' -out '" + cert + "'");
    // "openssl ca" wants its database and serial files and a policy
    std::ofstream(pki.Dir / "index.txt");
    std::ofstream(pki.Dir / "serial") << "1000\n";
    // With copy_extensions=none, extensions in a request are ignored and only those in the
    // extension file count. The policy demands a common name, which each request made below has.
    std::ofstream(pki.Dir / "ca.cnf") << "[ca]\ndefault_ca=test\n[test]\ndir=" << pki.Dir.Path().string()
                                      << "\ndatabase=$dir/index.txt\nserial=$dir/serial\nnew_certs_dir=$dir\n"
                                         "default_md=sha256\npolicy=any\nunique_subject=no\ncopy_extensions=none\n"
                                         "[any]\ncommonName=supplied\n";
    pki.CaKey = key;
    // Set last: if openssl fails above, CaCert stays empty and the next call tries again.
    pki.CaCert = cert;
}

}  // namespace

const std::string &TestPkiDir()
{
    // This only names the folder; it does not create the CA in it.
    static const std::string dir = Pki().Dir.Path().string();
    return dir;
}

void RunOpenSsl(const std::string &arguments)
{
    // The cd takes place in the shell that is started, so the test's own working directory does
    // not change.
    Run("cd '" + TestPkiDir() + "' && openssl " + arguments);
}

const std::string &TestCaFile()
{
    TPki &pki = Pki();
    std::lock_guard lock(pki.Mutex);
    MakeCa(pki);
    return pki.CaCert;
}

const TIssued &IssuedCertificate(const std::string &names, const std::string &keyUsage, const std::string &start,
                                 const std::string &end)
{
    TPki &pki = Pki();
    std::lock_guard lock(pki.Mutex);
    MakeCa(pki);
    // All four arguments form the cache key, so an equal call returns the earlier certificate
    // without running openssl.
    const std::string id = names + "|" + keyUsage + "|" + start + "|" + end;
    if (const auto it = pki.Issued.find(id); it != pki.Issued.end())
        return it->second;
    // The counter keeps file names apart: the first certificate is issued1.pem, the next
    // issued2.pem.
    const std::string base = pki.Dir / ("issued" + std::to_string(++pki.Count));
    TIssued issued{base + ".pem", base + ".key"};
    std::ofstream ext(base + ".ext");
    ext << "[v3]\nbasicConstraints=CA:FALSE\n";
    if (!names.empty())
        ext << "subjectAltName=" << names << "\n";
    if (!keyUsage.empty())
        ext << "keyUsage=" << keyUsage << "\n";
    // Closed now so that the buffered text is on disk before openssl reads it.
    ext.close();
    Run("openssl req -newkey rsa:2048 -nodes -subj '/CN=Valmero Test " + std::to_string(pki.Count) + "' -keyout '" +
        issued.Key + "' -out '" + base + ".csr'");
    // Without a start the certificate lasts 2 days, within the CA's 3, and end is ignored.
    std::string dates = start.empty() ? " -days 2" : " -startdate " + start + " -enddate " + end;
    Run("openssl ca -batch -notext -config '" + (pki.Dir / "ca.cnf") + "' -cert '" + pki.CaCert + "' -keyfile '" +
        pki.CaKey + "' -in '" + base + ".csr' -out '" + issued.Cert + "' -extfile '" + base + ".ext' -extensions v3" +
        dates);
    // A std::map does not move its elements on insertion, so references handed out earlier stay
    // valid.
    return pki.Issued.emplace(id, issued).first->second;
}

const TIssued &LocalServerCertificate()
{
    // Url() uses the numeric address, so the IP entry is needed for host name checks; the DNS
    // entry covers "localhost".
    return IssuedCertificate("IP:127.0.0.1,DNS:localhost", "digitalSignature,keyEncipherment");
}

const TIssued &UntrustedCertificate()
{
    // Made without the test CA, so trusting TestCaFile() does not cover it. If the lambda throws,
    // the static stays unset and the next call tries again.
    static const TIssued issued = [] {
        const std::filesystem::path &dir = Pki().Dir.Path();
        if (!MakeCertificate(dir, "untrusted"))
            throw std::runtime_error("openssl cannot make a test certificate");
        return TIssued{(dir / "untrusted.pem").string(), (dir / "untrusted.key").string()};
    }();
    return issued;
}

std::string THttpsRequest::Header(const std::string &name) const
{
    // A missing header and one with an empty value look the same to the caller.
    const auto it = Headers.find(name);
    return it == Headers.end() ? std::string() : it->second;
}

HttpsFake::HttpsFake(const TIssued &certificate)
    : FServer(std::make_unique<httplib::SSLServer>(certificate.Cert.c_str(), certificate.Key.c_str()))
{
    // Runs on the server's threads, possibly several at once, so the members shared with the test
    // are used under FMutex.
    const auto serve = [this](const httplib::Request &request, httplib::Response &response) {
        THttpsRequest seen{request.method, request.path, {}, request.body};
        for (const auto &[name, value] : request.headers)
            seen.Headers.emplace(name, value);
        THandler handler;
        {
            std::lock_guard lock(FMutex);
            FRequests.push_back(seen);
            // The handler is copied under the lock and called outside it, so it may itself call
            // SetHandler or Requests without a deadlock.
            handler = FHandler;
        }
        THttpsAnswer answer;
        if (handler)
            answer = handler(seen);
        else
            answer.Status = 404;
        if (answer.Delay.count() > 0) {
            std::unique_lock lock(FMutex);
            // Waiting on the condition instead of sleeping lets the destructor cut the delay
            // short. The mutex is released during the wait.
            FStopping.wait_for(lock, answer.Delay, [this] { return FStopped; });
        }
        response.status = answer.Status;
        for (const auto &[name, value] : answer.Headers)
            response.set_header(name, value);
        if (answer.SharedBody) {
            response.set_content_provider(answer.SharedBody->size(), answer.ContentType,
                                          [body = answer.SharedBody](size_t offset, size_t length, httplib::DataSink &sink) {
                                              // One call sends at most 65536 bytes, and the
                                              // library asks again from the new offset: 100000
                                              // bytes go out as 65536 and 34464.
                                              return sink.write(body->data() + offset, std::min<size_t>(length, 1 << 16));
                                          });
            return;
        }
        if (answer.Drip.count() == 0) {
            response.set_content(answer.Body, answer.ContentType);
            return;
        }
        response.set_content_provider(
            answer.Body.size(), answer.ContentType,
            [this, body = answer.Body, drip = answer.Drip](size_t offset, size_t, httplib::DataSink &sink) {
                std::unique_lock lock(FMutex);
                // Each byte waits for one drip, so 10 bytes at 50 ms take at least half a second.
                // Returning false on shutdown aborts the response.
                if (FStopping.wait_for(lock, drip, [this] { return FStopped; }))
                    return false;
                // Unlocked before writing, so a slow client cannot hold up other users of FMutex.
                lock.unlock();
                return sink.write(body.data() + offset, 1);
            });
    };
    // a loaded machine may starve the test's client for seconds; the fake must not give up first
    FServer->set_read_timeout(std::chrono::seconds(60));
    FServer->set_write_timeout(std::chrono::seconds(60));
    FServer->Get(R"(/.*)", serve);
    FServer->Post(R"(/.*)", serve);
    // The system picks a free port, and binding before the thread starts means FPort is fixed by
    // then.
    FPort = FServer->bind_to_any_port("127.0.0.1");
    FThread = std::thread([this] { FServer->listen_after_bind(); });
    // The constructor returns only once the server runs, so a test can connect at once.
    while (!FServer->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

HttpsFake::~HttpsFake()
{
    {
        std::lock_guard lock(FMutex);
        // Set under the mutex so that a waiter cannot miss it between testing the flag and going
        // to sleep. The waiters must be woken before join, which would otherwise sit out their
        // delays.
        FStopped = true;
    }
    FStopping.notify_all();
    FServer->stop();
    FThread.join();
}

std::string HttpsFake::Url() const
{
    return "https://127.0.0.1:" + std::to_string(FPort);
}

void HttpsFake::SetHandler(THandler handler)
{
    std::lock_guard lock(FMutex);
    FHandler = std::move(handler);
}

std::vector<THttpsRequest> HttpsFake::Requests() const
{
    std::lock_guard lock(FMutex);
    // Returns a copy, so the test can walk through it while the server adds more requests.
    return FRequests;
}

}  // namespace testsupport
