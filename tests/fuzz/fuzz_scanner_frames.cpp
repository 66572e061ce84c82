// Fuzz target for the assembly of a scanner's frames into a picture (what a device sends is
// outside input): frame formats and their bytes in any split, as a device may deliver them.
// A picture taken is whole (three bytes a pixel, rows of its width) and within the limits.
//
// Input: per frame 9 bytes of format (kind, depth, u16 bytes a line, u16 pixels a line, u16
// lines, a byte for "lines unknown"), u16 length and that many bytes, split in pieces of
// the byte that follows; up to four frames.
#include "Scanner.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

constexpr int32_t kMaxSide = 4000;
constexpr int64_t kMaxBytes = 8ll << 20;

struct TInput {
    const uint8_t *Data;
    size_t Size;
    bool Take(size_t n, const uint8_t *&out)
    {
        if (Size < n)
            return false;
        out = Data;
        Data += n;
        Size -= n;
        return true;
    }
};

int32_t U16(const uint8_t *p)
{
    return int32_t(p[0]) | int32_t(p[1]) << 8;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TInput in{data, size};
    scan::FrameAssembler assembler(kMaxSide, kMaxBytes);
    std::string error;
    bool ok = true;
    for (int frame = 0; frame < 4 && ok; ++frame) {
        const uint8_t *f = nullptr;
        if (!in.Take(9, f))
            break;
        scan::FrameFormat format;
        format.Kind = static_cast<scan::FrameKind>(f[0] % 5);
        static const int32_t kDepths[] = {1, 8, 16, 7};
        format.Depth = kDepths[f[1] % 4];
        format.BytesPerLine = U16(f + 2);
        format.PixelsPerLine = U16(f + 4);
        format.Lines = f[8] & 1 ? -1 : U16(f + 6);
        ok = assembler.Begin(format, error);
        const uint8_t *length = nullptr;
        if (!ok || !in.Take(2, length))
            break;
        size_t bytes = std::min<size_t>(size_t(U16(length)), in.Size);
        const uint8_t *split = nullptr;
        const size_t piece = in.Take(1, split) ? size_t(split[0]) + 1 : 1;
        bytes = std::min(bytes, in.Size);
        while (ok && bytes > 0) {
            const size_t n = std::min(piece, bytes);
            ok = assembler.Add(in.Data, n, error);
            in.Data += n;
            in.Size -= n;
            bytes -= n;
        }
        ok = ok && assembler.End(error);
    }
    if (!ok)
        return 0;
    const scan::Picture picture = assembler.Take();
    if (picture.Width < 0 || picture.Height < 0 || picture.Width > kMaxSide || picture.Height > kMaxSide ||
        picture.Rgb.size() != size_t(picture.Width) * size_t(picture.Height) * 3 ||
        int64_t(picture.Rgb.size()) > kMaxBytes)
        std::abort();
    return 0;
}
