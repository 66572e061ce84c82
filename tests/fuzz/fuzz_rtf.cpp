// Fuzz target for the document reader (RTF, or else plain text) and the writer on what it read.
//
// Damaged RTF must give a library exception or a best-effort document: a crash, a hang
// or memory far beyond the input's size is a finding. What was read must write and read again.
#include "QXException.h"
#include "WPRtfReader.h"
#include "WPRtfWriter.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TWPDocument doc;
    try {
        LoadDocument(reinterpret_cast<const char *>(data), size, doc);
    } catch (const EQXException &) {
        return 0;
    }
    const std::string rtf = WriteRtf(doc);
    TWPDocument again;
    ReadRtf(rtf, again);
    (void)DocumentToText(again);
    return 0;
}
