// Helpers of the schema-library tests: xmllint checks.
#pragma once

#include "XmlLint.h"

namespace xsdtest {

using testsupport::XmlLint;

}  // namespace xsdtest
