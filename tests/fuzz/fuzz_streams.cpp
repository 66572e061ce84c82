// Fuzz target for the readers of the stream primitives and of the owning list.
//
// The first byte picks the reader, the rest is the stream. Damaged input must end in a
// library exception: a crash, a hang or an allocation beyond the input's size is a finding.
#include "QXException.h"
#include "QXExpression.h"
#include "QXFile.h"
#include "QXList.h"
#include "QXRichTextStore.h"
#include "QXStream.h"
#include "QXString.h"
#include "Streams.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace {

void ReadWith(uint8_t selector, TStream &s, const uint8_t *text, size_t size)
{
    switch (selector % 10) {
    case 0: {
        TQXList list;
        list.Read(s);
        // What was read must write again.
        TMemoryStream out;
        list.Write(out);
        break;
    }
    case 1: {
        char *p = nullptr;
        Read(s, p);
        std::unique_ptr<char[]> owned(p);
        break;
    }
    case 2: {
        char buf[64];
        Read(s, buf, sizeof buf);
        ReadShort(s, buf, 32);
        break;
    }
    case 3: {
        char *p = nullptr;
        uint16_t n = 0;
        ReadAtom(s, p, n);
        std::unique_ptr<char[]> owned(p);
        break;
    }
    case 4: {
        TQXFile f;
        Read(s, f);
        (void)f.GetSHA1Hash();
        break;
    }
    case 5: {
        TQXExpression e;
        Read(s, e);
        (void)e.Evaluate();
        break;
    }
    case 6: {
        auto store = CreateRichTextStore();
        Read(s, store.get());
        Read(s, static_cast<TQXRichTextStore *>(nullptr));
        break;
    }
    case 7: {
        TQXString str;
        ReadOld(s, str);
        Read(s, str);
        break;
    }
    case 8: {
        // The evaluator on the bytes as a formula text.
        const std::string formula(reinterpret_cast<const char *>(text), size);
        const char *pos = nullptr;
        const char *message = nullptr;
        (void)Evaluate(formula.c_str(), pos, message);
        if (message && (pos < formula.c_str() || pos > formula.c_str() + formula.size()))
            __builtin_trap();
        break;
    }
    default: {
        TQXList list;
        list.Read(s, true);
        break;
    }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    RegisterQXList();
    TMemoryStream s;
    s.WriteBuffer(data + 1, static_cast<int64_t>(size - 1));
    s.SetPosition(0);
    try {
        ReadWith(data[0], s, data + 1, size - 1);
    } catch (const Exception &) {
        // Refused input: the expected outcome for damaged bytes.
    }
    return 0;
}
