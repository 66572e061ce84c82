// Fuzz target for the older program's text store "val.gcl": any bytes give texts or are
// refused whole, never a read outside the file or a paragraph search leaving its block.
#include "OldTextStore.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    std::vector<TOldText> texts;
    if (!ParseOldTextStore(bytes, texts) && !texts.empty())
        std::abort();
    return 0;
}
