/*
 * Works out how large a picture appears on the page, in twips, from the raw bytes of a PNG or
 * JPEG. WPObjectTypeForExtension turns a file extension into a type name, and WPPictureSize picks
 * PngSize or JpegSize by such a name. Both walk the length-prefixed blocks for the sides and the
 * density, then leave the conversion to Twips. Be16 and Be32 check no bounds, so their callers
 * test the length first.
 */
#include "WPPicture.h"

#include <cctype>

namespace {

uint32_t Be32(const std::string &d, size_t at)
{
    return uint32_t(uint8_t(d[at])) << 24 | uint32_t(uint8_t(d[at + 1])) << 16 | uint32_t(uint8_t(d[at + 2])) << 8 |
           uint8_t(d[at + 3]);
}

uint32_t Be16(const std::string &d, size_t at)
{
    return uint32_t(uint8_t(d[at])) << 8 | uint8_t(d[at + 1]);
}

// JPEG's own limit on a side; a PNG may state up to 2^31 - 1, which no page shows and whose
// size in twips would not fit the object's fields.
constexpr uint32_t kMaxPictureSide = 65535;

// A twip is 1/1440 inch: 300 pixels at 300 dpi give 1440. A density outside 1 to 100000 counts as
// unstated.
int32_t Twips(uint32_t pixels, double dpi)
{
    if (dpi < 1 || dpi > 100000)
        dpi = 96;
    // a few pixels stated at a very high density still take a twip: a side of 0 hides the picture
    const int32_t twips = static_cast<int32_t>(pixels * 1440.0 / dpi + 0.5);
    return twips < 1 && pixels > 0 ? 1 : twips;
}

bool PngSize(const std::string &d, int32_t &w, int32_t &h)
{
    if (d.size() < 33 || d.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || d.compare(12, 4, "IHDR") != 0)
        return false;
    // Signature (8), chunk length (4) and type (4) put the width at byte 16.
    const uint32_t pw = Be32(d, 16), ph = Be32(d, 20);
    double dpiX = 96, dpiY = 96;
    // pHYs, when present, states pixels per metre.
    for (size_t at = 8; at + 12 <= d.size();) {
        const uint32_t len = Be32(d, at);
        // The loop condition keeps this subtraction from wrapping; a cut-off chunk ends the
        // search, and the IHDR size still counts.
        if (len > d.size() - at - 12)
            break;
        if (d.compare(at + 4, 4, "pHYs") == 0 && len >= 9 && d[at + 16] == 1) {
            // An inch is 0.0254 m: 3780 pixels per metre come to about 96 dpi.
            dpiX = Be32(d, at + 8) * 0.0254;
            dpiY = Be32(d, at + 12) * 0.0254;
            break;
        }
        if (d.compare(at + 4, 4, "IDAT") == 0)
            break;
        at += 12 + len;
    }
    if (pw == 0 || ph == 0 || pw > kMaxPictureSide || ph > kMaxPictureSide)
        return false;
    w = Twips(pw, dpiX);
    h = Twips(ph, dpiY);
    return true;
}

bool JpegSize(const std::string &d, int32_t &w, int32_t &h)
{
    if (d.size() < 4 || uint8_t(d[0]) != 0xFF || uint8_t(d[1]) != 0xD8)
        return false;
    double dpiX = 96, dpiY = 96;
    size_t at = 2;
    while (at + 4 <= d.size()) {
        if (uint8_t(d[at]) != 0xFF)
            return false;
        const uint8_t marker = uint8_t(d[at + 1]);
        const uint32_t len = Be16(d, at + 2);
        // The length counts its own two bytes but not the marker's.
        if (len < 2 || at + 2 + len > d.size())
            return false;
        if (marker == 0xE0 && len >= 14 && d.compare(at + 4, 5, std::string("JFIF\0", 5)) == 0) {
            const uint8_t units = uint8_t(d[at + 11]);
            const uint32_t x = Be16(d, at + 12), y = Be16(d, at + 14);
            // Unit 1 is dots per inch, 2 dots per centimetre; 0 gives only an aspect ratio, so 96
            // dpi stays.
            if (units == 1 && x && y)
                dpiX = x, dpiY = y;
            else if (units == 2 && x && y)
                dpiX = x * 2.54, dpiY = y * 2.54;
        }
        // C4, C8 and CC are left out: they start no frame and hold no size.
        if ((marker >= 0xC0 && marker <= 0xC3) || (marker >= 0xC5 && marker <= 0xC7) || (marker >= 0xC9 && marker <= 0xCB) ||
            (marker >= 0xCD && marker <= 0xCF)) {
            if (len < 7)
                return false;
            const uint32_t ph = Be16(d, at + 5), pw = Be16(d, at + 7);
            w = Twips(pw, dpiX);
            h = Twips(ph, dpiY);
            return pw > 0 && ph > 0;
        }
        at += 2 + len;
    }
    return false;
}

}  // namespace

std::string WPObjectTypeForExtension(const std::string &extension)
{
    std::string e;
    for (char c : extension)
        e += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (e == "PNG")
        return "PNG";
    if (e == "JPG" || e == "JPEG" || e == "JPE")
        return "JPEG";
    return {};
}

bool WPPictureSize(const std::string &type, const std::string &data, int32_t &widthTwips, int32_t &heightTwips)
{
    widthTwips = heightTwips = 0;
    if (type == "PNG")
        return PngSize(data, widthTwips, heightTwips);
    if (type == "JPEG")
        return JpegSize(data, widthTwips, heightTwips);
    return false;
}
