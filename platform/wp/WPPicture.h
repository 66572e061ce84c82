// Natural size of the pictures the word-processor layer embeds (PNG, JPEG), read from
// their headers without decoding them.
#pragma once

#include <cstdint>
#include <string>

// The object type for a file extension ("png" -> "PNG", "jpg"/"jpeg" -> "JPEG"),
// empty when the layer embeds no such pictures.
std::string WPObjectTypeForExtension(const std::string &extension);
// Size in twips at the picture's own resolution (96 dpi when it states none);
// false for a header that cannot be read or a side over 65535 pixels.
bool WPPictureSize(const std::string &type, const std::string &data, int32_t &widthTwips, int32_t &heightTwips);
