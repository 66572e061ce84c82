#include "WPFontMap.h"

#include <cctype>

namespace {

std::string Lower(const std::string &s)
{
    std::string out;
    for (char c : s)
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

std::string WPMapFontName(const std::string &name)
{
    const std::string n = Lower(name);
    if (n == "arial" || n == "helvetica" || n == "arial ce")
        return "Liberation Sans";
    if (n == "times new roman" || n == "times" || n == "times new roman ce")
        return "Liberation Serif";
    if (n == "arial narrow")
        return "Liberation Sans Narrow";
    if (n == "courier new" || n == "courier")
        return "Liberation Mono";
    if (WPIsSymbolFont(name))
        return "DejaVu Sans";
    return name;
}

bool WPIsSymbolFont(const std::string &name)
{
    const std::string n = Lower(name);
    return n == "wingdings" || n == "symbol";
}

char16_t WPWingdingsChar(unsigned char b)
{
    switch (b) {
    case 0xA8:
        return u'\u2610';
    case 0xFD:
        return u'\u2612';
    case 0xFE:
        return u'\u2611';
    default:
        return 0;
    }
}
