// Fuzz target for the reader of the bank's branch and technician code lists: the whole input
// is the file's text. Damaged input must end in a library exception; what reads must give
// lists ended by their empty row.
#include "CodeLists.h"
#include "QXException.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    try {
        auto lists = ParseBankCodeLists(std::string(reinterpret_cast<const char *>(data), size));
        if (lists->Pobocky.back().Code != nullptr || lists->Technici.back().Code != nullptr)
            std::abort();
        for (const TCodeListItem *row = lists->Pobocky.data(); row->Code; ++row)
            (void)ParseCodeListCode(row->Code);
    } catch (const Exception &) {
    }
    return 0;
}
