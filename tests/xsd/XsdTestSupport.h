// Helpers of the schema-library tests: xmllint checks and golden files.
#pragma once

#include <string>

namespace xsdtest {

// Runs xmllint on the bytes (written to a temporary file): well-formedness alone, or
// validation against the schema file when one is given. Returns "" when it passes,
// otherwise xmllint's report.
std::string XmlLint(const std::string &bytes, const std::string &schema = std::string());

// Compares the bytes with data/<name>. With VALMERO_REGENERATE_GOLDEN=1 in the environment
// the file is rewritten instead. Returns "" when equal, otherwise a description with the
// command that regenerates the reference.
std::string CompareGolden(const std::string &name, const std::string &bytes);

}  // namespace xsdtest
