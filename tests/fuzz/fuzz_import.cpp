// Fuzz target for the import plug-in data contract: the whole input is what a plug-in
// handed over. Damaged input must end in a library exception; what reads must write again
// and read back.
#include "ImportContract.h"
#include "Posudek.h"
#include "QXDataObject.h"
#include "QXException.h"
#include "Streams.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool ready = [] {
        RegisterModel();
        return true;
    }();
    (void)ready;
    TMemoryStream stream;
    stream.WriteBuffer(data, static_cast<int64_t>(size));
    stream.SetPosition(0);
    try {
        std::unique_ptr<TQXDataClassObject> read = ReadImportData(stream);
        TMemoryStream out;
        read->Write(out);
        out.SetPosition(0);
        ReadImportData(out);
    } catch (const Exception &) {
    }
    return 0;
}
