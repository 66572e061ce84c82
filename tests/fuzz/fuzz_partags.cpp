// Fuzz target for the paragraph-tag file reader: any bytes give a list or an empty list,
// and a list that was read writes the same tags again.
#include "QXParTags.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TQXParTagList list;
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    if (!list.ReadFromBytes(bytes)) {
        if (!list.Items.empty())
            std::abort();
        return 0;
    }
    TQXParTagList again;
    if (!again.ReadFromBytes(list.ToBytes()) || again.Items.size() != list.Items.size())
        std::abort();
    for (size_t i = 0; i < list.Items.size(); ++i)
        if (again.Items[i].TagNumber != list.Items[i].TagNumber ||
            again.Items[i].TagName.ToAnsiString() != list.Items[i].TagName.ToAnsiString())
            std::abort();
    return 0;
}
