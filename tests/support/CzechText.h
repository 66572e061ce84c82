// Whether a text shown to the user reads as Czech: a source literal left without its
// Windows-1250 marking shows its UTF-8 bytes as Windows-1250 letters ("skladovĂˇnĂ"), and a
// letter lost in a conversion shows as "?" ("skladov?n?") or as the replacement character.
#pragma once

#include <string>
#include <string_view>

namespace testsupport {

// Empty when the UTF-8 text reads as Czech, else what gives it away.
inline std::string NotCzech(std::string_view utf8)
{
    // Czech and Slovak letters, and the signs Czech texts use; the lead letters of UTF-8
    // read as Windows-1250 ("Ă", "Ä", "Ĺ", "Â") are not among them
    static const std::u32string allowed = U"áčďéěíňóřšťúůýžÁČĎÉĚÍŇÓŘŠŤÚŮÝŽäôľĺŕöüÔĽÖÜ"
                                          U"\u00A0–—„“”‚‘’…°§×²³±µ€·÷«»";
    std::u32string text;
    for (size_t i = 0; i < utf8.size();) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        const int length = byte < 0x80 ? 1 : (byte >> 5) == 6 ? 2 : (byte >> 4) == 14 ? 3 : (byte >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + length > utf8.size())
            return "not UTF-8 at byte " + std::to_string(i);
        char32_t c = length == 1 ? byte : byte & (0x7F >> length);
        for (int k = 1; k < length; ++k)
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        text += c;
        i += static_cast<size_t>(length);
    }
    const auto letter = [](char32_t c) {
        return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || allowed.find(c) != std::u32string::npos;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (c >= 0x80 && allowed.find(c) == std::u32string::npos)
            return "a sign no Czech text has at " + std::to_string(i);
        if (c == U'?' && i > 0 && i + 1 < text.size() && letter(text[i - 1]) && letter(text[i + 1]))
            return "\"?\" in a word at " + std::to_string(i);
    }
    return {};
}

}  // namespace testsupport
