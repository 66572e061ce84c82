// A self-signed server certificate made with openssl, for the local TLS servers of the tests.
#pragma once

#include <filesystem>
#include <string>

namespace testsupport {

// A self-signed certificate for 127.0.0.1 and localhost: dir/name.pem and dir/name.key.
// False when openssl fails.
bool MakeCertificate(const std::filesystem::path &dir, const std::string &name);

}  // namespace testsupport
