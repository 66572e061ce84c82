// Fuzz target for the comparables item files "<id>.dpi": any bytes fill a record as far as
// they are sound, never a read outside the file; the record is always a comparable.
#include "DpnClasses.h"
#include "LocalStore.h"
#include "QXDataObject.h"
#include "QXFile.h"

#include <cstdlib>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    std::unique_ptr<TQXDataClassObject> record = ReadDpnItem(bytes);
    if (!record || record->GetDataClass() != DpnItemClass())
        std::abort();
    // what the store does with a detail: copy it, make its thumbnail
    TQXDataClassObject copy(record.get());
    MakeMiniPhoto(*copy.GetFile("Main foto"), *copy.GetFile("Main minifoto"));
    return 0;
}
