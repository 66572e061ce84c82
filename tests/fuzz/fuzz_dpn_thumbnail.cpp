// Fuzz target for the comparables' thumbnails: a photograph from outside (an item file, an
// older store, a deposit row) made into a thumbnail, and a list's thumbnail decoded as the
// search form's "Foto" column decodes it. A thumbnail is a BMP whose larger side is 80 pixels;
// nothing decoded passes the limits of a picture from outside.
//
// Replaying one input: give ASAN_OPTIONS=detect_leaks=0 (threads of the Qt platform).
#include "GuiFuzz.h"
#include "LocalStore.h"
#include "QXFile.h"
#include "QXImage.h"
#include "QXPictureModel.h"
#include "Streams.h"

#include <QByteArray>
#include <QImage>

#include <algorithm>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TQXFile photo, thumbnail;
    photo.GetFile().WriteBuffer(data, static_cast<int64_t>(size));
    photo.ChangeName("Mainfoto.jpg");
    if (MakeMiniPhoto(photo, thumbnail) && !thumbnail.IsEmpty()) {
        TMemoryStream &bmp = thumbnail.GetFile();
        const QImage made =
            DecodeStoredPicture(QByteArray(bmp.Memory(), static_cast<qsizetype>(bmp.Size())), TQXString("minifoto.bmp"));
        // the larger side is 80, or 79 where the factor's rounding truncates it
        if (made.isNull() || made.width() > 80 || made.height() > 80 || std::max(made.width(), made.height()) < 79)
            std::abort();
    }
    const QImage listed = DecodeStoredPicture(
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)), TQXString("minifoto.bmp"));
    if (!listed.isNull() && !PictureWithinLimits(listed.width(), listed.height()))
        std::abort();
    return 0;
}
