// Fuzz target for the diary's files ("denik.dat", "objednatele.dat"): any bytes are read or
// refused with the library's exception; what was read writes and reads back whole.
#include "Diary.h"

#include "QXException.h"
#include "QXList.h"
#include "Streams.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    for (const bool clients : {true, false}) {
        TQXList list;
        uint32_t next = 0;
        try {
            ReadDiaryFile(bytes, clients, next, list);
        } catch (const Exception &) {
            continue;
        }
        TMemoryStream stream;
        list.Write(stream);
        stream.SetPosition(0);
        TQXList again;
        again.Read(stream);
        if (again.GetSize() != list.GetSize())
            std::abort();
    }
    return 0;
}
