// Fuzz target for pictures stored inside documents: a picture item's bytes under a name of
// each picture type (the first byte picks it), decoded as the picture control does, and a
// rich text's embedded PNG or JPEG sized from its header as the word-processor layer does.
//
// A crash, a hang, a picture beyond the limits or memory far beyond the input's size is a
// finding. Replaying one input: give ASAN_OPTIONS=detect_leaks=0 (threads of the Qt platform).
#include "GuiFuzz.h"
#include "QXImage.h"
#include "QXPictureModel.h"
#include "WPPicture.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    static const char *const kNames[] = {"foto.jpg", "foto.png", "foto.tif", "foto.bmp", "foto.gif", "foto.xyz"};
    const char *name = kNames[data[0] % (sizeof kNames / sizeof kNames[0])];
    const QByteArray bytes(reinterpret_cast<const char *>(data) + 1, static_cast<qsizetype>(size - 1));
    const QImage image = DecodeStoredPicture(bytes, TQXString(name));
    if (image.width() > MaxPictureSide || image.height() > MaxPictureSide)
        std::abort();

    const std::string raw(bytes.constData(), static_cast<size_t>(bytes.size()));
    for (const char *type : {"PNG", "JPEG"}) {
        int32_t w = 0, h = 0;
        if (WPPictureSize(type, raw, w, h) && (w <= 0 || h <= 0))
            std::abort();
    }
    return 0;
}
