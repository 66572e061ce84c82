// Fuzz target for the ".pos" reader: the whole input is an appraisal document file.
//
// Damaged input must end in a library exception: a crash, a hang or an allocation beyond
// the input's size is a finding. What reads without error must write again.
#include "../model/ModelDoubles.h"
#include "QXException.h"
#include "QXMessageSink.h"
#include "Streams.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool ready = [] {
        doubles::Trevanka();
        doubles::Second();
        SetQXMessageSink([](const TQXString &, const TQXString &, unsigned) { return IDOK; });
        return true;
    }();
    (void)ready;
    // The doubles log their calls; a log growing with every input would hide real leaks.
    doubles::Calls().clear();
    doubles::Calls().shrink_to_fit();
    TMemoryStream stream;
    stream.WriteBuffer(data, static_cast<int64_t>(size));
    stream.SetPosition(0);
    try {
        TQXReview review;
        review.Read(stream);
        TMemoryStream out;
        review.Write(out);
    } catch (const Exception &) {
    }
    return 0;
}
