// A signer's certificate of the test CA for the bank package's suites and a certificate choice
// that answers as the user would: the file and its password, or cancel.
#pragma once

#include "HttpsFake.h"
#include "Katastr.h"
#include "TestSupport.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace banktest {

// A PKCS#12 file with the key and the test CA as chain, password "tajne heslo"; valid on the
// program's fixed day in June 2026 as well as today.
inline const std::string &SignerFile()
{
    static const std::string path = [] {
        const testsupport::TIssued &issued = testsupport::IssuedCertificate(
            "email:znalec@example.cz", "digitalSignature,nonRepudiation", "20260101000000Z", "20360101000000Z");
        const std::string p12 = testsupport::TestPkiDir() + "/package-signer.p12";
        testsupport::RunOpenSsl("pkcs12 -export -in '" + issued.Cert + "' -inkey '" + issued.Key + "' -certfile '" +
                                testsupport::TestCaFile() + "' -passout 'pass:tajne heslo' -out '" + p12 + "'");
        return p12;
    }();
    return path;
}

struct TScriptedChooser : ICertificateChooser {
    bool Choose(std::string &path, std::string &password) override
    {
        ++Calls;
        if (Cancel)
            return false;
        path = SignerFile();
        password = Password;
        return true;
    }
    std::string Password = "tajne heslo";
    bool Cancel = false;
    int Calls = 0;
};

// openssl's verdict on a detached signature over the content, as the bank verifies it: 0 when
// it holds.
inline int VerifyDetached(const std::string &content, const std::string &der)
{
    testsupport::TempDir dir;
    std::ofstream(dir / "content", std::ios::binary) << content;
    std::ofstream(dir / "content.p7s", std::ios::binary) << der;
    return std::system(("openssl cms -verify -binary -inform DER -in '" + (dir / "content.p7s") + "' -content '" +
                        (dir / "content") + "' -CAfile '" + testsupport::TestCaFile() + "' -out /dev/null >/dev/null 2>&1")
                           .c_str());
}

}  // namespace banktest
