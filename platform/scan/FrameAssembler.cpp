/*
 * Builds one picture with three bytes per pixel from scanner bytes that arrive in blocks of any
 * size. Begin checks a frame's format, Add gathers bytes in FLine and converts each complete line,
 * End closes the frame and Take hands the picture out. One frame may carry the whole picture, or
 * separate red, green and blue frames each fill one byte of every pixel they cover. FPicture
 * therefore lives across frames, while FLine and FLinesDone start anew. Add needs a successful
 * Begin first, whose checks keep its reads inside the line.
 */
#include "Scanner.h"

#include <cstring>

namespace scan
{
namespace
{

int32_t SamplesPerPixel(FrameKind kind)
{
    return kind == FrameKind::Rgb ? 3 : 1;
}

int64_t NeededBytesPerLine(const FrameFormat &f)
{
    const int64_t samples = int64_t(f.PixelsPerLine) * SamplesPerPixel(f.Kind);
    // Bits are rounded up to whole bytes: 10 one-bit samples need (10 + 7) / 8 = 2 bytes. Ten RGB
    // pixels of 16 bits need 30 * 2 = 60.
    return f.Depth == 1 ? (samples + 7) / 8 : samples * (f.Depth / 8);
}

uint8_t Sample(const std::vector<uint8_t> &line, int32_t depth, int64_t index)
{
    if (depth == 8)
        return line[static_cast<std::size_t>(index)];
    if (depth == 16) {
        uint16_t value = 0; // SANE delivers 16-bit samples in the host's order
        std::memcpy(&value, &line[static_cast<std::size_t>(index * 2)], 2);
        // Keeps the high byte, so 0xABCD becomes 0xAB.
        return static_cast<uint8_t>(value >> 8);
    }
    // The leftmost sample is the highest bit: index 10 lies in byte 1 and is shifted down by 7 - 2
    // = 5.
    return ((line[static_cast<std::size_t>(index / 8)] >> (7 - index % 8)) & 1) ? 255 : 0;
}

} // namespace

bool FrameAssembler::Begin(const FrameFormat &format, std::string &error)
{
    if (format.Depth != 1 && format.Depth != 8 && format.Depth != 16) {
        error = "unsupported sample depth";
        return false;
    }
    if (format.Kind == FrameKind::Rgb && format.Depth == 1) {
        error = "unsupported colour depth";
        return false;
    }
    // Lines has no lower bound here, because SANE reports -1 when the height is not known
    // beforehand. The height then follows from the lines that arrive.
    if (format.PixelsPerLine <= 0 || format.PixelsPerLine > FMaxSide || format.Lines > FMaxSide) {
        error = "picture too large or empty";
        return false;
    }
    // A longer line is accepted; its padding is gathered with the line and not converted.
    if (format.BytesPerLine < NeededBytesPerLine(format)) {
        error = "line shorter than its pixels";
        return false;
    }
    const bool single = format.Kind == FrameKind::Red || format.Kind == FrameKind::Green || format.Kind == FrameKind::Blue;
    // Width 0 marks the first frame. A later one must carry a single colour at the same width,
    // because it writes into the same pixels.
    if (FPicture.Width == 0) {
        FPicture.Width = format.PixelsPerLine;
    } else if (!single || FPicture.Width != format.PixelsPerLine) {
        error = "frames of different widths";
        return false;
    }
    FFormat = format;
    FLine.clear();
    FLinesDone = 0;
    return true;
}

bool FrameAssembler::Grow(int32_t lines, std::string &error)
{
    // The second and third colour frames come back to rows that already exist.
    if (lines <= FPicture.Height)
        return true;
    const int64_t bytes = int64_t(FPicture.Width) * lines * 3;
    if (lines > FMaxSide || bytes > FMaxBytes) {
        error = "picture too large";
        return false;
    }
    // New rows start at zero, so a colour whose frame has not come yet reads as 0.
    FPicture.Rgb.resize(static_cast<std::size_t>(bytes), 0);
    FPicture.Height = lines;
    return true;
}

bool FrameAssembler::Add(const uint8_t *data, std::size_t size, std::string &error)
{
    const std::size_t lineBytes = static_cast<std::size_t>(FFormat.BytesPerLine);
    while (size > 0) {
        // Takes no more than the current line lacks. With lines of 300 bytes, 250 held and 100
        // arriving, 50 complete the line and 50 start the next.
        const std::size_t take = std::min(size, lineBytes - FLine.size());
        FLine.insert(FLine.end(), data, data + take);
        data += take;
        size -= take;
        if (FLine.size() < lineBytes)
            break;
        if (!Grow(FLinesDone + 1, error))
            return false;
        // Computed after Grow, whose resize may move the buffer.
        uint8_t *row = FPicture.Rgb.data() + std::size_t(FLinesDone) * std::size_t(FPicture.Width) * 3;
        for (int32_t x = 0; x < FPicture.Width; ++x) {
            uint8_t *pixel = row + std::size_t(x) * 3;
            switch (FFormat.Kind) {
            case FrameKind::Gray: {
                // In a one-bit gray frame a set bit is black.
                uint8_t v = Sample(FLine, FFormat.Depth, x);
                if (FFormat.Depth == 1)
                    v = static_cast<uint8_t>(255 - v);
                pixel[0] = pixel[1] = pixel[2] = v;
                break;
            }
            case FrameKind::Rgb:
                for (int c = 0; c < 3; ++c)
                    pixel[c] = Sample(FLine, FFormat.Depth, int64_t(x) * 3 + c);
                break;
            case FrameKind::Red:
            case FrameKind::Green:
            case FrameKind::Blue:
                // The distance from Red picks the byte within the pixel, so Red, Green and Blue
                // must stay consecutive and in this order.
                pixel[static_cast<int>(FFormat.Kind) - static_cast<int>(FrameKind::Red)] = Sample(FLine, FFormat.Depth, x);
                break;
            }
        }
        ++FLinesDone;
        FLine.clear();
    }
    return true;
}

bool FrameAssembler::End(std::string &error)
{
    // An incomplete last line is dropped.
    FLine.clear();
    if (FPicture.Height == 0) {
        error = "no whole line";
        return false;
    }
    return true;
}

Picture FrameAssembler::Take()
{
    Picture picture = std::move(FPicture);
    // The move may leave Width as it was, and Begin relies on Width to recognise a first frame.
    FPicture = Picture();
    return picture;
}

} // namespace scan
