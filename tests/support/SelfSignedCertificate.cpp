// Apart from the SMTP server, so a suite that only needs a certificate does not link the server.
#include "SelfSignedCertificate.h"

#include <cstdlib>

namespace testsupport {

bool MakeCertificate(const std::filesystem::path &dir, const std::string &name)
{
    const std::string cmd = "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=localhost"
                            " -addext subjectAltName=DNS:localhost,IP:127.0.0.1 -keyout " +
                            (dir / (name + ".key")).string() + " -out " + (dir / (name + ".pem")).string() +
                            " >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

}  // namespace testsupport
