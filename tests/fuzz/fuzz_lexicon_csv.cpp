// Fuzz target for the CSV reader of the lexicon builder.
//
// The input is a CSV text. It must read into records or end in the library's exception; a
// field that was read never exceeds the reader's limit nor holds more bytes than the input.
#include "LexikonBuilder.h"
#include "QXException.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    try {
        const auto records = ReadLexikonCsv(text, "fuzz.csv");
        size_t bytes = 0;
        for (const auto &record : records)
            for (const auto &field : record) {
                if (field.size() > 1024)
                    std::abort();
                bytes += field.size();
            }
        if (bytes > size)
            std::abort();
    } catch (const EQXException &) {
    }
    return 0;
}
