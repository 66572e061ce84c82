// Fuzz target for old Agrovia land files (AGV): any bytes must either read or end in a library
// exception, and the class-name alias of the old vineyard parcels must never outlive the read.
#include "AgroviaCompat.h"

#include "Posudek.h"
#include "QXCore.h"
#include "QXDataClass.h"
#include "QXException.h"
#include "Streams.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool ready = [] {
        RegisterQXCore();
        RegisterModel();
        RegisterAgroviaClasses();
        return true;
    }();
    (void)ready;

    TMemoryStream in;
    in.Write(data, static_cast<int64_t>(size));
    in.SetPosition(0);
    try {
        TAgroviaFile file = ReadAgroviaFile(in);
        (void)file;
    } catch (const Exception &) {
    }
    if (DataClassAliases != nullptr)
        std::abort();  // the alias table leaked out of the read
    return 0;
}
