// Fuzz target for the equipment catalogue's files ("EVYB_OWN.DAT", "EVYB_USR.DAT"): any bytes
// are read or refused with the library's exception, and what was read writes back as a file
// that reads the same entries again.
#include "EquipmentCatalogue.h"

#include "QXException.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    TEditorVybaveni read;
    try {
        read.Parse(bytes, false, "EVYB_USR.DAT");
    } catch (const Exception &) {
    }
    TEditorVybaveni again;
    again.Parse(read.Serialize(false), false, "EVYB_USR.DAT");
    for (uint32_t kind : {0u, 1u, 2u, 3u, 4u, 9u})
        if (again.GetCount(kind) != read.GetCount(kind))
            std::abort();
    return 0;
}
