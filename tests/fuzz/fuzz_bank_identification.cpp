// Fuzz target for the reader of the bank's identification file: the whole input is the file.
// A refused file must leave no sheet; a read one at least one, and never a refusal without its
// message.
#include "IdentificationImport.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TBQIdentification identification;
    const TQXString message =
        ReadBQIdentification(std::string(reinterpret_cast<const char *>(data), size), identification);
    if (message.IsEmpty() == identification.Sheets.empty())
        std::abort();
    return 0;
}
