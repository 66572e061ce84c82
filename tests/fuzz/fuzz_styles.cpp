// Fuzz target for the style-collection file (paragraph styles in an INI-like text).
//
// Damaged input must end in a library exception; styles that were read must write again
// and read back.
#include "QXException.h"
#include "QXStyleCollection.h"
#include "Streams.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

std::string Saved(const TQXStyleCollection &styles, TQXStyleCollection::TStyleType type)
{
    TMemoryStream out;
    styles.SaveToINIStream(out, type);
    return std::string(out.Memory(), static_cast<size_t>(out.Size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TMemoryStream in;
    in.WriteBuffer(data, static_cast<int64_t>(size));
    in.SetPosition(0);
    TQXStyleCollection styles;
    try {
        styles.AppendFromStream(in);
    } catch (const Exception &) {
        return 0;
    }
    (void)styles.GetStyleNrForName(styles.GetStyleNameForNr(1));
    for (auto type : {TQXStyleCollection::stNone, TQXStyleCollection::stSystem, TQXStyleCollection::stUser}) {
        const std::string text = Saved(styles, type);
        TMemoryStream back;
        back.WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
        back.SetPosition(0);
        TQXStyleCollection again;
        again.AppendFromStream(back);
    }
    return 0;
}
