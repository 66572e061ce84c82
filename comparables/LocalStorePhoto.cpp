// The thumbnails of the local store and of the deposit's rows: a JPEG photograph decoded with
// libjpeg, reduced to the larger side of 80 pixels by taking the nearest pixel, written as a
// 24-bit BMP. Photographs come from outside (item files, older stores, the deposit): the
// photo editor's limits bound them before anything is decoded, and libjpeg's own memory
// (a progressive file keeps the whole picture's coefficients whatever the scale).
#include "LocalStore.h"

#include "QXFile.h"
#include "QXPictureModel.h"
#include "Streams.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace {

struct TJpegError {
    jpeg_error_mgr Manager;
    jmp_buf Jump;
};

void JumpOnError(j_common_ptr info)
{
    longjmp(reinterpret_cast<TJpegError *>(info->err)->Jump, 1);
}

void IgnoreMessage(j_common_ptr) {}

struct TPixels {
    uint32_t Width = 0, Height = 0;  // of the thumbnail
    uint32_t DecodedWidth = 0, DecodedHeight = 0;
    std::vector<uint8_t> Rgb;        // decoded rows, 3 bytes a pixel
};

// Decodes at the smallest of libjpeg's scales (1/8 to 1) that still has at least the
// thumbnail's pixels, so a large photograph is not decoded whole. False for no JPEG.
bool Decode(const uint8_t *data, size_t size, TPixels &out)
{
    jpeg_decompress_struct info;
    TJpegError error;
    info.err = jpeg_std_error(&error.Manager);
    error.Manager.error_exit = &JumpOnError;
    error.Manager.output_message = &IgnoreMessage;
    // only plain data lives across the jump: the vector's memory is released by its owner
    if (setjmp(error.Jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    info.mem->max_memory_to_use = MaxPictureDecodedBytes;
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK || !PictureWithinLimits(info.image_width, info.image_height)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // the factor f makes the larger side 80: w / f and h / f, each truncated
    const double f = std::max(info.image_width * 0.0125, info.image_height * 0.0125);
    out.Width = static_cast<uint32_t>(info.image_width / f);
    out.Height = static_cast<uint32_t>(info.image_height / f);
    if (out.Width == 0 || out.Height == 0) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JCS_RGB;
    info.scale_num = 1;
    info.scale_denom = 1;
    for (unsigned denom : {8u, 4u, 2u}) {
        if (info.image_width / denom >= out.Width && info.image_height / denom >= out.Height) {
            info.scale_denom = denom;
            break;
        }
    }
    jpeg_start_decompress(&info);
    out.DecodedWidth = info.output_width;
    out.DecodedHeight = info.output_height;
    out.Rgb.resize(size_t(info.output_width) * info.output_height * 3);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = out.Rgb.data() + size_t(info.output_scanline) * info.output_width * 3;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

void Put16(std::string &out, uint16_t v)
{
    out += char(v & 0xFF);
    out += char(v >> 8);
}
void Put32(std::string &out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out += char((v >> (8 * i)) & 0xFF);
}

// A bottom-up 24-bit BMP of the pixels.
std::string Bitmap(const std::vector<uint8_t> &rgb, uint32_t width, uint32_t height)
{
    const uint32_t stride = (width * 3 + 3) & ~3u;
    std::string out;
    out.reserve(54 + size_t(stride) * height);
    out += "BM";
    Put32(out, 54 + stride * height);
    Put32(out, 0);
    Put32(out, 54);
    Put32(out, 40);
    Put32(out, width);
    Put32(out, height);
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, 0);
    Put32(out, stride * height);
    Put32(out, 2835);  // 72 dpi
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    for (uint32_t y = height; y-- > 0;) {
        const uint8_t *row = rgb.data() + size_t(y) * width * 3;
        for (uint32_t x = 0; x < width; ++x) {
            out += char(row[x * 3 + 2]);
            out += char(row[x * 3 + 1]);
            out += char(row[x * 3]);
        }
        out.append(stride - width * 3, '\0');
    }
    return out;
}

}  // namespace

bool MakeMiniPhoto(const TQXFile &source, TQXFile &target)
{
    if (source.IsEmpty())
        return true;
    // GetFile only puts the contents' position to 0: the photograph is not copied
    TMemoryStream &contents = const_cast<TQXFile &>(source).GetFile();
    if (contents.Size() > MaxPictureFileBytes)
        return false;
    TPixels pixels;
    if (!Decode(reinterpret_cast<const uint8_t *>(contents.Memory()), static_cast<size_t>(contents.Size()), pixels))
        return false;
    const uint32_t width = pixels.Width, height = pixels.Height;
    std::vector<uint8_t> small(size_t(width) * height * 3);
    for (uint32_t y = 0; y < height; ++y) {
        const uint32_t sy = std::min(pixels.DecodedHeight - 1, uint32_t(uint64_t(y) * pixels.DecodedHeight / height));
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t sx = std::min(pixels.DecodedWidth - 1, uint32_t(uint64_t(x) * pixels.DecodedWidth / width));
            std::memcpy(&small[(size_t(y) * width + x) * 3], &pixels.Rgb[(size_t(sy) * pixels.DecodedWidth + sx) * 3], 3);
        }
    }
    const std::string bmp = Bitmap(small, width, height);
    target.Clear();
    target.GetFile().WriteBuffer(bmp.data(), static_cast<int64_t>(bmp.size()));
    target.ChangeName(source.GetName());
    target.GetFile().SetPosition(0);
    return true;
}
