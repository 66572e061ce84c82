// Fuzz target for pictures pasted from the clipboard: another program's bytes under each
// picture type (the first byte picks it) go through the picture control's clipboard reader.
//
// A crash, a hang, a picture beyond the limits or memory far beyond the input's size is a
// finding. Replaying one input: give ASAN_OPTIONS=detect_leaks=0 (threads of the Qt platform).
#include "GuiFuzz.h"
#include "QXImage.h"
#include "QXPictureModel.h"

#include <QMimeData>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    static const char *const kTypes[] = {"image/png", "image/jpeg", "image/bmp", "image/gif", "image/tiff",
                                         "image/x-unknown"};
    QMimeData clip;
    clip.setData(QLatin1String(kTypes[data[0] % (sizeof kTypes / sizeof kTypes[0])]),
                 QByteArray(reinterpret_cast<const char *>(data) + 1, static_cast<qsizetype>(size - 1)));
    const QImage image = DecodeClipboardPicture(clip);
    if (image.width() > MaxPictureSide || image.height() > MaxPictureSide)
        std::abort();
    return 0;
}
