/*
 * Calculates what the choice controls show and store: callers pass in the current value or item
 * and get back a new value, a text or a placement, and nothing is remembered between calls.
 * Functions that work on a data object ask TestData for the item's type first and then use the
 * accessor of that type. Spin buttons take a signed step from one function and apply it with
 * another, and combo boxes unpack the word that ComboEntryData packed.
 */
#include "QXChoiceValues.h"

#include "QXComDef.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXFormat.h"
#include "QXRound.h"

#include <algorithm>
#include <cctype>
#include <cmath>

uint32_t CheckBitMask(int32_t widthBits, int32_t bitNr)
{
    // The limit of 32 holds whatever width is passed, because shifting a 32-bit value by 32 or
    // more is undefined.
    if (bitNr < 0 || bitNr >= widthBits || bitNr >= 32)
        return 0;
    return uint32_t(1) << bitNr;
}

int32_t CheckTypeWidth(eCheckIntType type)
{
    switch (type) {
    case citByte:
        return 8;
    case citWord:
        return 16;
    case citDword:
        return 32;
    case citBool:
        break;
    }
    return 1;
}

bool ReadCheck(uint32_t value, eCheckIntType type, int32_t bitNr)
{
    // Any negative bit number, not just -1, selects the whole value.
    if (type == citBool || bitNr < 0)
        return value != 0;
    return (value & CheckBitMask(CheckTypeWidth(type), bitNr)) != 0;
}

uint32_t WriteCheck(uint32_t value, eCheckIntType type, int32_t bitNr, bool checked)
{
    if (type == citBool || bitNr < 0)
        return checked ? 1 : 0;
    // A bit outside the type gives mask 0, so both branches below return the value unchanged. In a
    // citByte item, setting bit 3 of 0x01 gives 0x09, while bit 8 leaves 0x01.
    const uint32_t mask = CheckBitMask(CheckTypeWidth(type), bitNr);
    return checked ? (value | mask) : (value & ~mask);
}

int64_t SpinIntStep(double step, bool up)
{
    // NaN is caught before the cast, which is undefined for it, and steps by 1 just as 0 does. The
    // cast drops the fraction, so 2.9 steps by 2.
    const int64_t size = std::isnan(step) || std::fabs(step) < 0.5 ? 1 : static_cast<int64_t>(step);
    return up ? size : -size;
}

double SpinDoubleStep(double step, bool up)
{
    const double size = std::isnan(step) || std::fabs(step) < 0.005 ? 1 : step;
    return up ? size : -size;
}

int64_t SpinInt(int64_t current, int64_t step, eIntType type, int32_t minValue, int32_t maxValue)
{
    const TQXIntTypeRange range = IntTypeRange(type);
    int64_t value = std::clamp(current + step, range.Min, range.Max);
    // Equal or reversed bounds mean no limits, which also keeps std::clamp from getting a low
    // bound above the high one.
    if (minValue < maxValue)
        value = std::clamp<int64_t>(value, minValue, maxValue);
    return value;
}

double SpinDouble(double current, double step, double minValue, double maxValue)
{
    double value = current + step;
    if (std::isnan(value))
        return value;
    // A sum that overflowed to infinity is brought back to a finite number here.
    value = std::clamp(value, -1.79e308, 1.79e308);
    if (minValue < maxValue)
        value = std::clamp(value, minValue, maxValue);
    return value;
}

TQXRadioLayout RadioGroupLayout(int32_t groupWidth, int32_t count, int32_t pitch)
{
    // Three buttons at pitch 22 get tops 10, 32 and 54 in a group 12 + 66 = 78 high.
    TQXRadioLayout layout{{}, 12 + pitch * count};
    for (int32_t i = 0; i < count; ++i)
        layout.Buttons.push_back({8, 10 + pitch * i, groupWidth - 16, 20});
    return layout;
}

TQXRadioLayout RadioGroupAutoLayout(int32_t groupWidth, const std::vector<int32_t> &heights)
{
    TQXRadioLayout layout{{}, 20};
    int32_t y = 20;
    for (int32_t height : heights) {
        layout.Buttons.push_back({8, y, groupWidth - 16, height});
        // Heights 16 and 30 give tops 20 and 44 and a group height of 82, so the gap of 8 also
        // follows the last button. An empty list leaves 20.
        y += height + 8;
    }
    layout.GroupHeight = y;
    return layout;
}

bool LabelItemText(TQXDataObject &object, const char *path, int32_t places, TQXString &text, bool thousands)
{
    switch (object.TestData(path)) {
    case QX_BYTE:
        text = FormatInt(object.GetByte(path), false);
        return true;
    case QX_WORD:
        text = FormatInt(object.GetWord(path), false);
        return true;
    case QX_DWORD:
        text = FormatInt(object.GetDword(path), false);
        return true;
    case QX_DOUBLE:
        // Rounding comes before formatting, so with places 0 a value of 2.6 reads 3,00.
        text = FormatFloat(RoundToDecimals(object.GetDouble(path), places), 2, thousands);
        return true;
    case QX_STRING:
        text = object.GetString(path);
        return true;
    default:
        return false;
    }
}

int64_t ReadTrackItem(TQXDataObject &object, const char *path)
{
    switch (object.TestData(path)) {
    case QX_BYTE:
        return object.GetByte(path);
    case QX_WORD:
        return object.GetWord(path);
    case QX_INT8:
        return object.GetInt8(path);
    case QX_INT16:
        return object.GetInt16(path);
    case QX_DWORD:
        // The Dword is taken as signed, so 0xFFFFFFFF reads as -1; WriteTrackItem casts -1 back to
        // the same bits.
        return static_cast<int32_t>(object.GetDword(path));
    case QX_INT32:
        return object.GetInt32(path);
    default:
        return 0;
    }
}

bool WriteTrackItem(TQXDataObject &object, const char *path, int32_t value)
{
    // The casts keep the low bits and do not clamp: 300 is stored in a Byte item as 44.
    switch (object.TestData(path)) {
    case QX_BYTE:
        object.SetByte(path, static_cast<uint8_t>(value));
        return true;
    case QX_INT8:
        object.SetInt8(path, static_cast<int8_t>(value));
        return true;
    case QX_WORD:
        object.SetWord(path, static_cast<uint16_t>(value));
        return true;
    case QX_INT16:
        object.SetInt16(path, static_cast<int16_t>(value));
        return true;
    case QX_DWORD:
        object.SetDword(path, static_cast<uint32_t>(value));
        return true;
    case QX_INT32:
        object.SetInt32(path, value);
        return true;
    default:
        return false;
    }
}

std::string NormalizeHyperLinkUrl(const std::string &url)
{
    const std::size_t first = url.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    std::string value = url.substr(first, url.find_last_not_of(' ') - first + 1);
    // The whole address is lowered, which lets HyperLinkAddress compare schemes literally. Going
    // through unsigned char matters because std::tolower is undefined for negative values.
    for (char &c : value)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return value;
}

std::string HyperLinkAddress(const std::string &url, eHyperLinkProtocol protocol)
{
    const std::string value = NormalizeHyperLinkUrl(url);
    if (value.empty())
        return value;
    for (const char *scheme : {"http://", "https://", "mailto:"})
        if (value.rfind(scheme, 0) == 0)
            return value;
    // Any other scheme (file:, javascript: ...) is refused rather than prefixed.
    // A port ("host:8080") is no scheme: a scheme is letters before a colon not followed by
    // a digit.
    const std::size_t colon = value.find(':');
    if (colon != std::string::npos && colon > 0 && value.find_first_of("/.@") > colon) {
        const bool letters = std::all_of(value.begin(), value.begin() + static_cast<std::ptrdiff_t>(colon),
                                         [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; });
        const bool port = colon + 1 < value.size() && std::isdigit(static_cast<unsigned char>(value[colon + 1]));
        if (letters && !port)
            return std::string();
    }
    return (protocol == lpMailto ? "mailto:" : "http://") + value;
}

uint32_t ComboEntryData(uint16_t number, uint16_t image)
{
    // Widening before the shift keeps a high image index out of the sign bit of int. Number 5 with
    // image 2 packs to 0x00020005.
    return uint32_t(number) | (uint32_t(image) << 16);
}

TQXComboEntryLook ComboEntryLook(eComboType type, uint32_t dataWord, bool hasImages, int32_t imageWidth,
                                 bool inEditPart)
{
    // Icons are drawn in the list and in the closed box alike; an image list that is not set falls
    // through to plain text at 0.
    switch (type) {
    case tIcons:
        return {true, -1, imageWidth + 6};
    case tImageList:
        // the closed box shows the text alone
        if (hasImages && !inEditPart)
            return {true, static_cast<int32_t>(dataWord >> 16), imageWidth + 2};
        break;
    case tStrings:
        break;
    }
    return {false, -1, 0};
}

int64_t ComboStoredNumber(bool hasEntry, uint32_t dataWord, eIntType type)
{
    if (!hasEntry)
        return IntTypeRange(type).NoValue;
    const uint16_t number = static_cast<uint16_t>(dataWord & 0xFFFF);
    // The signed casts restore negative numbers from the unsigned 16 bits: a low byte of 0xFF is
    // -1 in an Int8 item and 255 in a Byte.
    switch (type) {
    case itInt8:
        return static_cast<int8_t>(number & 0xFF);
    case itByte:
        return number & 0xFF;
    case itInt16:
        return static_cast<int16_t>(number);
    default:
        return number;
    }
}
