#include "SpzFormat.h"

#include "Cp1250.h"
#include "KatastrData.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXException.h"
#include "QXFormat.h"
#include "QXList.h"
#include "QXRichTextStore.h"
#include "Streams.h"
#include "WPDocument.h"
#include "WPRtfReader.h"
#include "WPRtfWriter.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <string>

namespace {

void WriteRecord(TStream &stream, const char *tag, uint32_t index, const std::string &value)
{
    WriteSPZTag(stream, tag, index);
    std::string text = value;
    for (char &c : text)
        if (static_cast<unsigned char>(c) < 0x20)
            c = ' ';
    text += "\r\n";
    stream.WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
}

std::string Decimal(int64_t value)
{
    return FormatInt(value, false).ToCharPtr();
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A run of digits beyond the 32-bit number stops the export rather than leave the year out; the
// writer names the field.
TQXString YearOf(const std::string &digits)
{
    if (digits.empty())
        return TQXString();
    int32_t number = 0;
    if (!TryStrToInt(digits.c_str(), number))
        throw EQXException(TQXString("'") + digits.c_str() + "' není platný rok."_cz);
    int64_t year = number;
    if (year == 0)
        return TQXString();
    if (year < 20)
        year += 2000;
    if (year < 100)
        year += 1900;
    return TQXString(Decimal(year).c_str());
}

TQXString Without(const TQXString &text, const char *characters)
{
    std::string out;
    for (const char *p = text.ToCharPtr(); *p; ++p)
        if (std::strchr(characters, *p) == nullptr)
            out += *p;
    return TQXString(out.c_str());
}

constexpr unsigned char kUpperAscii[256] = {
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F,
    0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F,
    0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2A, 0x2B, 0x2C, 0x2D, 0x2E, 0x2F,
    0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F,
    0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x4B, 0x4C, 0x4D, 0x4E, 0x4F,
    0x50, 0x51, 0x52, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A, 0x5B, 0x5C, 0x5D, 0x5E, 0x5F,
    0x60, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x4B, 0x4C, 0x4D, 0x4E, 0x4F,
    0x50, 0x51, 0x52, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A, 0x7B, 0x7C, 0x7D, 0x7E, 0x7F,
    0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x53, 0x8B, 0x53, 0x54, 0x5A, 0x5A,
    0x90, 0x91, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x53, 0x9B, 0x53, 0x54, 0x5A, 0x5A,
    0xA0, 0xA1, 0xA2, 0x4C, 0xA4, 0x41, 0xA6, 0xA7, 0xA8, 0xA9, 0x53, 0xAB, 0xAC, 0xAD, 0xAE, 0x5A,
    0xB0, 0xB1, 0xB2, 0x4C, 0xB4, 0x55, 0xB6, 0xB7, 0xB8, 0x41, 0x53, 0xBB, 0x4C, 0xBD, 0x4C, 0x5A,
    0x52, 0x41, 0x41, 0x41, 0x41, 0x4C, 0x43, 0x43, 0x43, 0x45, 0x45, 0x45, 0x45, 0x49, 0x49, 0x44,
    0x44, 0x4E, 0x4E, 0x4F, 0x4F, 0x4F, 0x4F, 0xD7, 0x52, 0x55, 0x55, 0x55, 0x55, 0x59, 0x54, 0xDF,
    0x52, 0x41, 0x41, 0x41, 0x41, 0x4C, 0x43, 0x43, 0x43, 0x45, 0x45, 0x45, 0x45, 0x49, 0x49, 0x44,
    0x44, 0x4E, 0x4E, 0x4F, 0x4F, 0x4F, 0x4F, 0xF7, 0x52, 0x55, 0x55, 0x55, 0x55, 0x59, 0x54, 0xFF,
};

struct TKRTCode {
    uint32_t Code;
    const char *Target;
};

constexpr TKRTCode kKRTCodes[] = {
    {0, "RD"},    {100, "RD"},   {1, "IRCHATA"}, {101, "IRCHATA"}, {2, "GAR"},   {102, "GAR"},  {56, "GAR"},
    {3, "B"},     {31, "B"},     {103, "B"},     {1031, "B"},      {4, "N"},     {104, "N"},    {5, "P"},
    {105, "P"},   {99, "P"},     {6, "BD"},      {7, "BD"},        {106, "BD"},  {107, "BD"},   {51, "DNB"},
    {52, "HOT"},  {53, "ADM"},   {54, "DOP"},    {55, "EN"},       {57, "KOM"},  {58, "OBC"},   {59, "OBCH"},
    {60, "REK"},  {61, "SKL"},   {62, "SKLZ"},   {63, "SOC"},      {64, "TEL"},  {65, "VOD"},   {66, "VOK"},
    {67, "VYR"},  {68, "VYU"},   {69, "ZDR"},    {70, "ZEM"},      {71, "ZIV"},  {72, "JIN"},
};
static_assert(std::size(kKRTCodes) == 41);

}  // namespace

void WriteSPZTag(TStream &stream, const char *tag, uint32_t index)
{
    std::string name = tag;
    if (index > 0)
        name += Decimal(index);
    name.resize(18, ' ');
    const std::string part = "<" + name + ">";
    stream.WriteBuffer(part.data(), static_cast<int64_t>(part.size()));
}

void WriteSPZString(TStream &stream, const char *tag, const TQXString &value, uint32_t index)
{
    WriteRecord(stream, tag, index, value.ToCharPtr());
}

void WriteSPZText(TStream &stream, const char *tag, const char *value, uint32_t index)
{
    WriteRecord(stream, tag, index, value ? value : "");
}

void WriteSPZBool(TStream &stream, const char *tag, uint8_t value, uint32_t index)
{
    WriteRecord(stream, tag, index, value != 0 ? "True" : "False");
}

void WriteSPZByte(TStream &stream, const char *tag, uint8_t value, uint32_t index)
{
    WriteRecord(stream, tag, index, value == 0xFF ? "" : Decimal(value));
}

void WriteSPZWord(TStream &stream, const char *tag, uint16_t value, uint32_t index)
{
    WriteRecord(stream, tag, index, value == 0xFFFF ? "" : Decimal(value));
}

void WriteSPZDword(TStream &stream, const char *tag, uint32_t value, uint32_t index)
{
    WriteRecord(stream, tag, index, value == 0xFFFFFFFF ? "" : Decimal(static_cast<int32_t>(value)));
}

void WriteSPZInt8(TStream &stream, const char *tag, int8_t value, uint32_t index)
{
    WriteRecord(stream, tag, index, value == INT8_MIN ? "" : Decimal(value));
}

void WriteSPZInt16(TStream &stream, const char *tag, int16_t value, uint32_t index)
{
    WriteRecord(stream, tag, index, value == INT16_MIN ? "" : Decimal(value));
}

void WriteSPZInt32(TStream &stream, const char *tag, int32_t value, uint32_t index)
{
    WriteRecord(stream, tag, index, value == INT32_MIN ? "" : Decimal(value));
}

void WriteSPZDouble(TStream &stream, const char *tag, double value, int decimals, uint32_t index)
{
    // not a finite number gives the empty text
    WriteRecord(stream, tag, index, FormatFloat(value, decimals, false).ToCharPtr());
}

void WriteSPZDigits(TStream &stream, const char *tag, const TQXString &value, uint32_t index)
{
    const std::string text = value.ToCharPtr();
    size_t first = 0;
    while (first < text.size() && !IsDigit(text[first]))
        ++first;
    if (first == text.size())
        return WriteRecord(stream, tag, index, text);
    size_t end = first;
    while (end < text.size() && IsDigit(text[end]))
        ++end;
    WriteRecord(stream, tag, index, text.substr(first, end - first));
}

void WriteSPZRichText(TStream &stream, const char *tag, const TQXRichTextStore *value, uint32_t index)
{
    std::string text;
    if (value != nullptr && !value->IsEmpty()) {
        TWPDocument doc;
        ReadRtf(value->GetRtf(), doc);
        for (const char c : DocumentToText(doc))
            text += c;
        for (size_t at; (at = text.find("\r\n")) != std::string::npos;)
            text.erase(at, 2);
    }
    if (text.size() >= 1022)
        text = text.substr(0, 1021) + "...";
    WriteRecord(stream, tag, index, text);
}

TQXString RemoveSpaces(const TQXString &text)
{
    return Without(text, " ");
}

TQXString RemoveSlashes(const TQXString &text)
{
    return Without(text, "/\\");
}

TQXString YearFromLeadingDigits(const TQXString &text)
{
    const std::string s = text.ToCharPtr();
    size_t end = 0;
    while (end < s.size() && IsDigit(s[end]))
        ++end;
    return YearOf(s.substr(0, end));
}

TQXString YearFromTrailingDigits(const TQXString &text)
{
    const std::string s = text.ToCharPtr();
    size_t first = s.size();
    while (first > 0 && IsDigit(s[first - 1]))
        --first;
    return YearOf(s.substr(first));
}

TQXString ToUpperAscii(const TQXString &text)
{
    std::string out = text.ToCharPtr();
    for (char &c : out)
        c = static_cast<char>(kUpperAscii[static_cast<unsigned char>(c)]);
    return TQXString(out.c_str());
}

namespace {

bool IsAnyOf(uint32_t code, std::initializer_list<uint32_t> codes)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

}  // namespace

bool IsSPZFlat(uint32_t type) { return IsAnyOf(type, {3, 31, 103, 1031}); }
bool IsSPZNonResidential(uint32_t type) { return IsAnyOf(type, {4, 104}); }
bool IsSPZApartmentBuilding(uint32_t type) { return IsAnyOf(type, {6, 7, 106, 107}); }
bool IsSPZFamilyHouse(uint32_t type) { return IsAnyOf(type, {0, 1, 2, 100, 101, 102}); }
bool IsSPZLand(uint32_t type) { return IsAnyOf(type, {5, 105}); }

const char *GetKRTPropertyTypeCode(uint32_t code)
{
    for (const TKRTCode &entry : kKRTCodes)
        if (entry.Code == code)
            return entry.Target;
    return "NONE";
}

std::unique_ptr<TQXDataObject> GetSPZOwner(TQXDataObject &document, uint16_t index)
{
    std::unique_ptr<TQXDataObject> owner(TQXDataClassObject::CreateDCO(GetAdresaClass()));
    owner->SetByte("Vlastnictvi", 255);
    TQXList *owners = document.GetList("Vlastnici");
    auto *e = owners != nullptr && index < owners->GetSize() ? dynamic_cast<TQXDataObject *>(owners->GetItem(index))
                                                             : nullptr;
    if (e == nullptr)
        return owner;
    if (!e->GetString("Vlastnik.Jmeno").IsEmpty() || !e->GetString("Vlastnik.Prijmeni").IsEmpty() ||
        !e->GetString("Vlastnik.Spolecnost").IsEmpty()) {
        owner->Assign(e->GetDataObject("Vlastnik"));
        const uint32_t kind = e->GetDword("TypVlastnictviCode");
        if ((kind & 0xFF) == 1) {
            owner->SetString("Jmeno", TQXString());
            owner->SetString("Prijmeni", e->GetString("Nazev"));
        }
        const bool whole = e->GetDword("Podil 1") == 1 && e->GetDword("Podil 2") == 1;
        owner->SetByte("Vlastnictvi", kind == 2 ? 3 : whole ? 1 : 2);
    }
    owner->SetString("ICO", RemoveSlashes(e->GetString("Vlastnik.ICO")));
    return owner;
}
