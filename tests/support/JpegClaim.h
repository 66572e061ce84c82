// Picture bombs for the tests of every picture reader: a small JPEG whose header claims a
// size it does not have. Header only: its users link Qt's image classes.
#pragma once

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include <cstdint>
#include <string>

namespace testsupport {

// A small JPEG whose frame header claims width × height pixels (a picture bomb: some
// hundred bytes that would decode to gigabytes); progressive, as such a file keeps every
// coefficient of the whole picture while it is decoded.
inline std::string JpegClaiming(int width, int height, bool progressive = true)
{
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(qRgb(10, 120, 40));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "JPEG");
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    std::string bytes(buffer.data().constData(), static_cast<size_t>(buffer.data().size()));
    for (size_t i = 2; i + 9 < bytes.size(); ++i)
        if (uint8_t(bytes[i]) == 0xFF && (uint8_t(bytes[i + 1]) == 0xC0 || uint8_t(bytes[i + 1]) == 0xC2)) {
            bytes[i + 5] = char(height >> 8);
            bytes[i + 6] = char(height & 0xFF);
            bytes[i + 7] = char(width >> 8);
            bytes[i + 8] = char(width & 0xFF);
            break;
        }
    return bytes;
}

}  // namespace testsupport
