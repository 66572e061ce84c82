// Sizes of embedded pictures read from their headers: sound headers, damaged ones and sides
// no page shows.
#include "WPPicture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

std::string Be32(uint32_t v)
{
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

// A PNG signature and IHDR of the given size, then an optional pHYs chunk (pixels per metre).
std::string Png(uint32_t w, uint32_t h, uint32_t ppm = 0)
{
    std::string d = "\x89PNG\r\n\x1a\n" + Be32(13) + "IHDR" + Be32(w) + Be32(h) + std::string("\x08\x02\0\0\0", 5) +
                    Be32(0);
    if (ppm != 0)
        d += Be32(9) + "pHYs" + Be32(ppm) + Be32(ppm) + std::string("\x01", 1) + Be32(0);
    return d + Be32(0) + "IEND" + Be32(0);
}

// SOI, a JFIF segment at the given dots per inch, a baseline SOF of the given size.
std::string Jpeg(uint16_t w, uint16_t h, uint16_t dpi)
{
    std::string d = "\xFF\xD8";
    d += std::string("\xFF\xE0\x00\x10JFIF\0\x01\x02\x01", 12) + char(dpi >> 8) + char(dpi) + char(dpi >> 8) +
         char(dpi) + std::string("\0\0", 2);
    d += std::string("\xFF\xC0\x00\x11\x08", 5) + char(h >> 8) + char(h) + char(w >> 8) + char(w) + std::string(10, '\x01');
    return d;
}

TEST(WPPictureTest, SizesComeFromTheHeaderAndDamagedOrHugeHeadersAreRefused)
{
    const struct {
        const char *What;
        std::string Type, Data;
        bool Read;
        int32_t W, H;
    } cases[] = {
        {"PNG at 96 dpi", "PNG", Png(96, 48), true, 1440, 720},
        {"PNG at 3780 pixels per metre", "PNG", Png(96, 96, 3780), true, 1440, 1440},
        {"PNG side at the limit, 40 pixels per metre", "PNG", Png(65535, 1, 40), true, 92884252, 1417},
        {"PNG side beyond the limit", "PNG", Png(65536, 10), false, 0, 0},
        {"PNG side of 2^31 - 1", "PNG", Png(0x7FFFFFFF, 0x7FFFFFFF, 1), false, 0, 0},
        {"PNG without height", "PNG", Png(10, 0), false, 0, 0},
        {"PNG cut in its header", "PNG", Png(10, 10).substr(0, 30), false, 0, 0},
        {"JPEG at 300 dpi", "JPEG", Jpeg(600, 300, 300), true, 2880, 1440},
        {"JPEG of 4 x 3 pixels at 60000 dpi keeps a twip a side", "JPEG", Jpeg(4, 3, 60000), true, 1, 1},
        {"JPEG cut in its frame header", "JPEG", Jpeg(600, 300, 300).substr(0, 24), false, 0, 0},
        {"JPEG with a segment past the end", "JPEG", std::string("\xFF\xD8\xFF\xE1\xFF\xFF", 6), false, 0, 0},
        {"picture of another type", "BMP", Png(10, 10), false, 0, 0},
    };
    for (const auto &c : cases) {
        int32_t w = -1, h = -1;
        EXPECT_EQ(WPPictureSize(c.Type, c.Data, w, h), c.Read) << c.What;
        if (c.Read) {
            EXPECT_EQ(w, c.W) << c.What;
            EXPECT_EQ(h, c.H) << c.What;
        }
    }
}

}  // namespace
