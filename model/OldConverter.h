// Where the converter library of the older program is looked for (documents and the
// comparables database both go through it).
#pragma once

#include <string>

// Only in the program's own library folder (<program folder>/../lib/valmero) by absolute
// path; "" when the program's path is unknown.
std::string OldConverterPath();
