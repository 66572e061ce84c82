// TQXString: the Windows-1250 byte string of the class library.
//
// Always owned by value (every copy has its own buffer). The buffer's capacity is
// (length / block + 1) * block, so appends within one block never reallocate, and a
// NUL always follows the last character. Comparison operators: == and != are
// byte-exact, < and > follow the Czech collation of str_cmp.
#pragma once

#include "Cp1250.h"

#include <cstdint>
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

    uint32_t Length() const { return FLength; }
    bool IsEmpty() const { return FLength == 0; }
    const char *ToCharPtr() const { return FData; }
    char *ToCharPtr() { return FData; }
    char &operator[](uint32_t index) { return FData[index]; }
    const char &operator[](uint32_t index) const { return FData[index]; }
    AnsiString ToAnsiString() const { return AnsiString(FData, FLength); }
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

    uint16_t Block() const { return static_cast<uint16_t>(FBlock); }

private:
    void SetText(const char *text, uint32_t count);
    void SetTextFromStream(TStream &stream, uint32_t length);

    char *FData;
    uint32_t FLength;
    uint32_t FBlock;
};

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
