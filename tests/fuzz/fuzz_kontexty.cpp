// Fuzz target for the text-context file reader ("kontexty.ini") and the edits' reading of a
// typed number and an expression result.
//
// The first byte picks the reader, the rest is the input. The context store must write
// back what it read (reading its own output gives the same output again); the number
// readers must answer without raising. A crash, a hang or a sanitizer report is a finding.
#include "QXEditValues.h"
#include "QXTextContexts.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const std::string text(reinterpret_cast<const char *>(data + 1), size - 1);
    if (data[0] % 2 == 0) {
        const TQXTextContexts store = TQXTextContexts::Parse(text);
        const std::string once = store.Serialize();
        const TQXTextContexts again = TQXTextContexts::Parse(once);
        if (again.Serialize() != once)
            std::abort();
        (void)store.NextKey(text.substr(0, text.find('\n')).c_str());
        return 0;
    }
    const std::string formula = text.substr(0, text.find('\0'));
    const TQXParsedNumber parsed = ParseEditNumber(TQXString(formula.c_str()), 1);
    if (!parsed.Ok && parsed.ErrorPos < 1)
        std::abort();
    (void)FormatExpressionResult(formula.c_str(), "= % m2", data[0] % 16);
    return 0;
}
