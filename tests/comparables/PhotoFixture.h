// Photographs for the comparables' records: a plain JPEG of a size, and a file value filled
// with bytes under a name.
#pragma once

#include "JpegClaim.h"
#include "QXDataObject.h"
#include "QXFile.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include <string>

namespace deposittest {

inline std::string JpegBytes(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(qRgb(200, 40, 40));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return std::string(buffer.data().constData(), static_cast<size_t>(buffer.data().size()));
}

using testsupport::JpegClaiming;

inline void SetFile(TQXDataObject &o, const char *item, const std::string &bytes, const char *name)
{
    TQXFile *file = o.GetFile(item);
    file->Clear();
    file->GetFile().WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    file->ChangeName(name);
}

}  // namespace deposittest
