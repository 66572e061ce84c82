// Fuzz target for the report catalogue files: the profile records (system or user part, new
// or old form) and the variant store they point into.
//
// The first byte picks the part and form, the second how many of the following bytes are the
// variant store; the rest is the profile file. Damaged input must end in a library exception;
// a catalogue that was read must write again and read back.
#include "QXException.h"
#include "QXReportCatalog.h"
#include "Streams.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const uint8_t mode = data[0];
    const size_t storeSize = std::min<size_t>(data[1], size - 2);
    TMemoryStream store, records;
    store.WriteBuffer(data + 2, static_cast<int64_t>(storeSize));
    records.WriteBuffer(data + 2 + storeSize, static_cast<int64_t>(size - 2 - storeSize));
    store.SetPosition(0);
    records.SetPosition(0);
    const bool old = mode & 1;
    const bool skipBodies = mode & 2;
    try {
        TSouborProfilu catalogue;
        if (mode & 4) {
            // A user part goes on top of a system part; both come from the same bytes.
            catalogue.readDefault(records, &store, skipBodies, old);
            records.SetPosition(0);
            catalogue.readUser(records, &store, skipBodies, old);
        } else {
            catalogue.readDefault(records, &store, skipBodies, old);
        }
        if (skipBodies)
            return 0;
        TMemoryStream outRecords, outStore;
        catalogue.writeDefault(outRecords, outStore);
        outRecords.SetPosition(0);
        outStore.SetPosition(0);
        TSouborProfilu again;
        again.readDefault(outRecords, &outStore, false, false);
    } catch (const Exception &) {
    }
    return 0;
}
