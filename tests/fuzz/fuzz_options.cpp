// Fuzz target for the program's settings files: "Options.dat" read into the options object
// and "dialogs.ini" read for the window placement. Damaged options must end in a library
// exception with the object unchanged; options that were read must write back and read again
// to the same bytes.
#include "QXCore.h"
#include "QXDataObject.h"
#include "QXException.h"
#include "Streams.h"
#include "WindowPlacement.h"
#include "volby.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

std::string Written(const TQXDataObject &object)
{
    TMemoryStream out;
    object.Write(out);
    return std::string(out.Memory(), static_cast<std::size_t>(out.Size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool ready = [] {
        RegisterQXCore();
        RegisterOptionsDataClasses();
        return true;
    }();
    (void)ready;

    const std::string bytes(reinterpret_cast<const char *>(data), size);
    ParseWindowPlacement(bytes);

    TQXDataClassObject options(&DC_OPTIONS);
    const std::string before = Written(options);
    TMemoryStream in;
    in.Write(bytes.data(), static_cast<int64_t>(bytes.size()));
    in.SetPosition(0);
    try {
        ReadOptionsRecord(in, &options);
    } catch (const Exception &) {
        if (Written(options) != before)
            std::abort();  // a failed read changed the options
        return 0;
    }
    const std::string once = Written(options);
    TQXDataClassObject again(&DC_OPTIONS);
    TMemoryStream second;
    second.Write(once.data(), static_cast<int64_t>(once.size()));
    second.SetPosition(0);
    ReadOptionsRecord(second, &again);
    if (Written(again) != once)
        std::abort();
    return 0;
}
