// Fuzz target for pasted objects that are not data-class records: a block of another
// program's clipboard or drop read into each kind of element a list view makes (an object,
// a part, a method of the appraisal, a list, a date). Any bytes are read or refused with the
// library's exception; what is read writes again.
#include "../model/ModelDoubles.h"
#include "QXDate.h"
#include "QXException.h"
#include "QXList.h"
#include "QXListModel.h"
#include "QXMessageSink.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool ready = [] {
        doubles::Trevanka();
        doubles::Second();
        SetQXMessageSink([](const TQXString &, const TQXString &, unsigned) { return IDOK; });
        return true;
    }();
    (void)ready;
    doubles::Calls().clear();
    doubles::Calls().shrink_to_fit();
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    std::unique_ptr<TQXBasic> elements[] = {std::make_unique<TQXObject>(), std::make_unique<TQXPart>(),
                                            std::make_unique<TQXMethod>(), std::make_unique<TQXList>(),
                                            std::make_unique<TQXDateTime>()};
    for (const auto &element : elements) {
        try {
            ReadPastedElement(*element, bytes);
        } catch (const Exception &) {
            continue;
        }
        ElementBytes(*element);
    }
    return 0;
}
