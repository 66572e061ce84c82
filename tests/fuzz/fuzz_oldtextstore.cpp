// Fuzz target for the older program's text store "val.gcl": any bytes give texts or are
// refused whole, never a read outside the file or a paragraph search leaving its block, and
// never more texts than the file's bytes can hold (a block takes at least five bytes and
// becomes at most six texts). The seeds are some 20 KB, so inputs reach directories that
// could point many sections at few bodies.
#include "OldTextStore.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    std::vector<TOldText> texts;
    const bool parsed = ParseOldTextStore(bytes, texts) == TOldTextStoreRead::Texts;
    if (!parsed && !texts.empty())
        std::abort();
    if (texts.size() > 6 * (size / 5))
        std::abort();
    return 0;
}
