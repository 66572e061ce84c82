// Fuzz target for the older program's store file "POROVDB.DAT": any bytes give records of the
// comparables' class or are refused with an exception, never a read outside the file.
#include "DpnFuzz.h"
#include "LocalStore.h"

#include <cstdlib>
#include <exception>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    TQXList records;
    try {
        // a newer version reads nothing
        if (ReadOldDpnStore(bytes, records) > 4 && records.GetSize() != 0)
            std::abort();
    } catch (const std::exception &) {
        return 0;
    }
    AbortUnlessComparables(records);
    return 0;
}
