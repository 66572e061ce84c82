// The bounds of pictures read from documents and files, for every reader: the photo editor,
// the comparables' photographs and the pictures of rich texts.
#pragma once

#include <cstdint>

// Pictures read from documents and files are bounded: larger ones are refused before decoding.
constexpr int64_t MaxPictureFileBytes = 64ll * 1024 * 1024;  // the largest photo a camera writes
constexpr int32_t MaxPictureSide = 20000;                      // 400 megapixels at most
// What a decoded picture may take at 32 bits a pixel (64 megapixels): a header that claims
// more is refused before anything is decoded, whoever decodes it.
constexpr int64_t MaxPictureDecodedBytes = 256ll * 1024 * 1024;
// Whether a picture of this size is within the limits above.
constexpr bool PictureWithinLimits(int64_t width, int64_t height)
{
    return width > 0 && height > 0 && width <= MaxPictureSide && height <= MaxPictureSide &&
           width * height * 4 <= MaxPictureDecodedBytes;
}
