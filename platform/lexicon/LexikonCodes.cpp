/*
 * Puts the codes together as text, the district code by extending the region code with one
 * character.
 */
#include "LexikonCodes.h"

#include <string>

namespace {

const char *const kDistrictChars = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

}  // namespace

TQXString RegionCodeText(uint8_t kodKraje)
{
    const int r = kodKraje == 21 ? 20 : kodKraje == 81 ? 80 : kodKraje;
    TQXString text("CZ0");
    text += std::to_string(r).c_str();
    return text;
}

TQXString DistrictCodeText(uint8_t kodKraje, uint8_t kodOkresu)
{
    TQXString text = RegionCodeText(kodKraje);
    // Region 21 with district 10 gives "CZ020A", as index 10 holds "A".
    const char c = kodOkresu < 36 ? kDistrictChars[kodOkresu] : '?';
    text += std::string(1, c).c_str();
    return text;
}
