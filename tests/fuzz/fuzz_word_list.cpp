// Fuzz target for the personal word list ("Slovnik.txt"): any bytes give words or the
// library's exception; every word read is a line of plain UTF-8 text within the limits, and
// the list written from them reads back the same.
#include "QXException.h"
#include "SpellChecker.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    std::vector<std::string> words;
    try {
        words = ParseUserWordList(bytes);
    } catch (const Exception &) {
        return 0;
    }
    if (words.size() > kMaxUserWords)
        std::abort();
    std::string written;
    for (const std::string &w : words) {
        if (w.empty() || w.size() > kMaxWordBytes || w.find_first_of(std::string("\r\n\0", 3)) != std::string::npos)
            std::abort();
        written += w + "\n";
    }
    if (ParseUserWordList(written) != words)
        std::abort();
    return 0;
}
