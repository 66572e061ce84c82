// Fuzz target for "Options.secret": any bytes are read or refused with the library's
// exception; what is read writes back in the current layout and reads the same again.
#include "OptionsSecret.h"
#include "QXException.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    TOptionsSecrets read;
    try {
        read = ParseOptionsSecret(bytes);
    } catch (const Exception &) {
        return 0;
    }
    if (read.Smtp.size() > kMaxSecretPassword || read.Dpn.size() > kMaxSecretPassword)
        std::abort();
    const TOptionsSecrets again = ParseOptionsSecret(FormatOptionsSecret(read));
    if (again.HasSmtp != read.HasSmtp || again.HasDpn != read.HasDpn || again.Smtp != read.Smtp ||
        again.Dpn != read.Dpn)
        std::abort();
    return 0;
}
