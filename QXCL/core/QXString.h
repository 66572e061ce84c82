// TQXString: the Windows-1250 byte string of the class library.
//
// Always owned by value (every copy has its own buffer), and a NUL always follows the last
// character. A text of up to kInlineLength characters that never outgrew it keeps them inside
// the object: most texts of a record are that short, and a walk over many records then reads no
// block of their own. A longer text has a heap buffer of (length / block + 1) * block bytes, so
// appends within one block never reallocate; it keeps the heap buffer when it shrinks.
// ToCharPtr() of an inline text points into the object: a move of the object (a container
// growing, a swap) invalidates it. Comparison operators: == and != are byte-exact, < and >
// follow the Czech collation of str_cmp.
#pragma once

#include "Cp1250.h"

#include <cstdint>
#include <cstring>
#include <string>

class TStream;

// The toolkit's 8-bit string type; here a plain std::string of Windows-1250 bytes.
using AnsiString = std::string;

class TQXString {
public:
    TQXString();
    TQXString(uint32_t length, uint16_t block);
    TQXString(const char *text, uint16_t block = 16);
    TQXString(const TQXString &other, uint16_t block = 16);
    TQXString(const AnsiString &text, uint16_t block = 16);
    TQXString(TQXString &&other) noexcept;
    ~TQXString();

    // Primitives every operation is built from.
    void _resize(uint32_t newLength);
    void _move(uint32_t from, uint32_t to, uint32_t count);
    void _copy(uint32_t position, const char *source, uint32_t count);

    // The characters a text keeps inside the object.
    static constexpr uint32_t kInlineLength = 13;

    uint32_t Length() const { return OnHeap() ? HeapLength() : kInlineLength - static_cast<unsigned char>(FStore[kTag]); }
    bool IsEmpty() const { return Length() == 0; }
    const char *ToCharPtr() const { return OnHeap() ? HeapData() : FStore; }
    char *ToCharPtr() { return OnHeap() ? HeapData() : FStore; }
    char &operator[](uint32_t index) { return ToCharPtr()[index]; }
    const char &operator[](uint32_t index) const { return ToCharPtr()[index]; }
    AnsiString ToAnsiString() const { return AnsiString(ToCharPtr(), Length()); }
    explicit operator AnsiString() const { return ToAnsiString(); }

    TQXString &operator=(char c);
    TQXString &operator=(const char *text);
    TQXString &operator=(const TQXString &other);
    TQXString &operator=(TQXString &&other) noexcept;
    TQXString &operator=(const AnsiString &text);

    TQXString operator+(const char *text) const;
    TQXString operator+(const TQXString &other) const;
    TQXString &operator+=(char c);
    TQXString &operator+=(const char *text);
    TQXString &operator+=(const TQXString &other);
    TQXString &operator+=(const AnsiString &text);

    bool operator==(const char *text) const;
    bool operator==(const TQXString &other) const;
    bool operator==(const AnsiString &text) const;
    bool operator!=(const char *text) const { return !(*this == text); }
    bool operator!=(const TQXString &other) const { return !(*this == other); }
    bool operator!=(const AnsiString &text) const { return !(*this == text); }
    bool operator<(const char *text) const;
    bool operator<(const TQXString &other) const;
    bool operator<(const AnsiString &text) const;
    bool operator>(const char *text) const;
    bool operator>(const TQXString &other) const;
    bool operator>(const AnsiString &text) const;

    void Insert(uint32_t position, char c);
    // count -1 (0xFFFFFFFF): up to the text's NUL; a null text inserts nothing.
    void Insert(uint32_t position, const char *text, uint32_t count = 0xFFFFFFFF);
    void Insert(uint32_t position, const TQXString &text);
    void Insert(uint32_t position, const AnsiString &text);
    void Clear();
    void Remove(uint32_t position, uint32_t count);
    void Replace(uint32_t position, const char *source, uint32_t count);
    void Replace(uint32_t position, const TQXString &source, uint32_t count);
    void Replace(uint32_t position, const AnsiString &source, uint32_t count);
    void Cut(uint32_t length);
    void Trim();
    TQXString RemoveSubStringSep(char separator);
    void PrintF(const char *format, ...) __attribute__((format(printf, 2, 3)));
    void PrintF(uint32_t position, const char *format, ...) __attribute__((format(printf, 3, 4)));

    void ToUpper();
    void ToLower();
    void ToUpper(uint32_t index);
    void ToLower(uint32_t index);
    void ToANSI();
    void ToANSI(uint32_t index);

    // In place: Windows-1250 -> UTF-8 and back.
    void ToUTF8();
    void FromUTF8();

    // 32-bit length and the bytes; ReadOld reads the older 16-bit form (0xFFFF: a 32-bit length follows).
    void Write(TStream &stream) const;
    void Read(TStream &stream);
    void ReadOld(TStream &stream);

    // Number words and numerals for reports.
    void InWord(double x);
    void InRoman(int32_t n);
    void InCharacter(double x);
    void InCharacterC(double x);

    uint16_t Block() const
    {
        uint16_t block;
        std::memcpy(&block, FStore + kBlockAt, sizeof block);
        return block;
    }

private:
    void SetText(const char *text, uint32_t count);
    void SetTextFromStream(TStream &stream, uint32_t length);

    // FStore: inline, the characters from byte 0 and kInlineLength - length in byte kTag (so a
    // text of kInlineLength characters has its NUL there); on the heap, the buffer's address
    // and the length from byte 0 and kOnHeap in byte kTag. The block in the last two bytes.
    static constexpr unsigned kTag = kInlineLength;
    static constexpr unsigned kBlockAt = kTag + 1;
    static constexpr char kOnHeap = static_cast<char>(0xFF);

    bool OnHeap() const { return FStore[kTag] == kOnHeap; }
    char *HeapData() const
    {
        char *data;
        std::memcpy(&data, FStore, sizeof data);
        return data;
    }
    uint32_t HeapLength() const
    {
        uint32_t length;
        std::memcpy(&length, FStore + sizeof(char *), sizeof length);
        return length;
    }
    void SetHeap(char *data, uint32_t length);
    void SetInlineLength(uint32_t length);
    void SetBlock(uint16_t block) { std::memcpy(FStore + kBlockAt, &block, sizeof block); }
    void MakeEmpty();

    alignas(char *) char FStore[kBlockAt + sizeof(uint16_t)];
};

static_assert(sizeof(char *) + sizeof(uint32_t) <= TQXString::kInlineLength, "the heap fields fit before the tag");
static_assert(sizeof(TQXString) == 16, "a text costs its record no more than a pointer and a length");

// Czech collation of two NUL-terminated Windows-1250 texts: -1, 0 or 1.
int str_cmp(const char *left, const char *right);

char ToUpper(char c);
char ToLower(char c);

// Windows-1250 bytes of UTF-8 text (e.g. a file-system path); characters outside the code page become '?'.
TQXString Utf8ToQX(const std::string &utf8);
// UTF-8 of Windows-1250 text.
std::string QXToUtf8(const TQXString &text);

class TQXStringParser {
public:
    TQXStringParser(char separator, const TQXString &text);
    bool Next();
    TQXString GetToken() const { return FToken; }

private:
    TQXString FText;
    TQXString FToken;
    uint32_t FPosition = 0;
    char FSeparator;
};
