// Fuzz target for "version.ini": any bytes give a version or the empty record, never more
// than the first 127 bytes are looked at, and a version read writes back as the file's text
// that reads the same again.
#include "VersionFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    const TValmeroVersion v = ParseVersionFile(bytes);
    // what follows the limit must change nothing
    const TValmeroVersion cut = ParseVersionFile(bytes.substr(0, kMaxVersionText));
    if (!TValmeroVersion::IsEqual(v, cut))
        std::abort();
    if (TValmeroVersion::IsEmpty(v))
        return 0;
    const TValmeroVersion back = ParseVersionFile(VersionFileText(v));
    if (back.Major != v.Major || back.Minor != v.Minor || back.Build != v.Build)
        std::abort();
    return 0;
}
