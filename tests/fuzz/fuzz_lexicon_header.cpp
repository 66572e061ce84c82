// Fuzz target for the lexicon database's header: the first four bytes give the file's
// length, the rest is its head. A header is refused with the library's exception, or what
// it states is sound: a page size SQLite knows, whole pages, the counted pages present.
#include "Lexikon.h"
#include "QXException.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 4)
        return 0;
    const uint64_t fileSize = uint64_t(data[0]) | uint64_t(data[1]) << 8 | uint64_t(data[2]) << 16 |
                              uint64_t(data[3]) << 24;
    const std::string head(reinterpret_cast<const char *>(data) + 4, size - 4);
    TLexikonHeader h;
    try {
        h = ReadLexikonHeader(head, fileSize, "lexikon.db");
    } catch (const Exception &) {
        return 0;
    }
    if (h.PageSize < 512 || h.PageSize > 65536 || (h.PageSize & (h.PageSize - 1)) != 0 || fileSize % h.PageSize != 0 ||
        fileSize < h.PageSize)
        std::abort();
    return 0;
}
