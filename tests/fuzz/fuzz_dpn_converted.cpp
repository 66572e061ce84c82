// Fuzz target for the converter's output (i32 count, then cards of the older program): any
// bytes give records or one exception, never a read outside the stream or an allocation
// the count alone asks for; a refusal adds nothing.
#include "DpnClasses.h"
#include "LocalStore.h"
#include "QXDataObject.h"
#include "QXException.h"
#include "Streams.h"

#include <cstdlib>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    RegisterComparablesDataClasses();
    TMemoryStream stream;
    if (size)
        stream.WriteBuffer(data, static_cast<int64_t>(size));
    stream.SetPosition(0);
    std::vector<std::unique_ptr<TQXDataClassObject>> records;
    try {
        ReadConvertedCards(stream, records);
    } catch (const EQXException &) {
        if (!records.empty())
            std::abort();
        return 0;
    }
    for (const auto &r : records)
        if (r->GetDword("NemovitostId") != DpnNoId)
            std::abort();
    return 0;
}
