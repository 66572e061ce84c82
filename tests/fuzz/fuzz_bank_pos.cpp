// Fuzz target for the ".pos" reader with the bank methodology itself: its document data and
// every class a bank file nests (ownership sheets, protocols, attachments, the second bank's
// records and their converters). The seed is a file laid out as the original program writes it.
//
// Damaged input must end in a library exception: a crash, a hang or an allocation beyond
// the input's size is a finding. What reads without error must write again.
#include "BankFuzz.h"
#include "BankReview.h"
#include "Posudek.h"
#include "QXException.h"
#include "Streams.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    PrepareBankFuzzing();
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
