// xmllint over bytes a test wrote.
#pragma once

#include <string>

namespace testsupport {

// Runs xmllint on the bytes (written to a temporary file): well-formedness alone, or
// validation against the schema file when one is given. Returns "" when it passes,
// otherwise xmllint's report.
std::string XmlLint(const std::string &bytes, const std::string &schema = std::string());

}  // namespace testsupport
