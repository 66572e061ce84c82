// Fuzz target for the recovery copy: its header (the document class name and the stored file
// name) and the document after it. The input is the recovery file.
//
// Only registered document classes may be created; damaged input gives no document.
#include "InputFile.h"
#include "QXDocument.h"
#include "QXException.h"
#include "QXString.h"
#include "TestDocument.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

const char *const kTextName = "TQXTextDocument";
// A document whose content is one text; it opens no window, so nothing is shown.
using TFuzzDocument = testsupport::TTestDocument<&kTextName>;

std::string RecoveryFile()
{
    static const std::string file = [] {
        TFuzzDocument::Register();
        TFuzzDocument::MakeWindow = [] { return static_cast<TQXAppWindow *>(nullptr); };
        return FuzzFolder() + "/copy.pos";
    }();
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string file = RecoveryFile();
    FILE *f = std::fopen(file.c_str(), "wb");
    if (!f)
        std::abort();
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    std::unique_ptr<TQXDocument> document(TQXDocument::ReadFromFileWH(TQXString(file.c_str())));
    // A document without a window is never handed out.
    if (document)
        std::abort();
    return 0;
}
