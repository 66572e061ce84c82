// Fuzz target for the text store's files: any bytes are read or refused, and what is read
// writes back as a version-4 file that reads the same again.
#include "TextStore.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    for (const bool user : {true, false}) {
        std::vector<TZasobnikTextuItem> items;
        if (!TZasobnikTextu::Parse(bytes, user, items))
            continue;
        std::vector<TZasobnikTextuItem> again;
        if (!TZasobnikTextu::Parse(TZasobnikTextu::Serialize(items), user, again) || again.size() != items.size())
            std::abort();
        for (size_t i = 0; i < items.size(); ++i)
            if (again[i].Body != items[i].Body || again[i].Category != items[i].Category ||
                again[i].Name != items[i].Name.substr(0, 255))
                std::abort();
    }
    return 0;
}
