// The arithmetic formulas that input fields accept in place of a number, and TQXExpression,
// the item value that keeps such a formula with the calculator's opaque data.
#pragma once

#include "QXString.h"

#include <cstdint>

class TStream;

// Value of a formula: + - * / ^ (power) v (a v b = a-th root of b), parentheses and square
// brackets, PI, "." or "," as decimal separator, blanks and non-breaking spaces inside numbers.
// On success errorPos and message are null. On an error the result is 0, errorPos points at the
// offending character of text (at its NUL for a formula cut short) and message is a Czech text.
// A null or empty text gives NaNValue and no error.
double Evaluate(const char *text, const char *&errorPos, const char *&message);

// A formula text with an optional extra block owned by the expression. The block is one
// std::malloc allocation: a u32 word n (native order) followed by n opaque data bytes.
class TQXExpression : public TQXString {
public:
    TQXExpression() = default;
    TQXExpression(uint32_t length, uint16_t block) : TQXString(length, block) {}
    TQXExpression(const char *text, uint16_t block = 16) : TQXString(text, block) {}
    TQXExpression(const TQXString &text, uint16_t block = 16) : TQXString(text, block) {}
    TQXExpression(const AnsiString &text, uint16_t block = 16) : TQXString(text, block) {}
    TQXExpression(const TQXExpression &other, uint16_t block = 16);
    ~TQXExpression();

    using TQXString::operator=;
    TQXExpression &operator=(const TQXExpression &other);
    TQXExpression &operator+=(const TQXExpression &other);
    TQXExpression operator+(const TQXExpression &other) const;

    // NaNValue for an empty text or a formula with an error.
    double Evaluate() const;
    explicit operator double() const { return Evaluate(); }
    // A formula rather than a plain (signed) number: an operator + - * / after the leading signs.
    bool IsTrueExpression() const;

    // The block pointer itself, so the calculator can install or replace the block
    // (allocated by NewExtraData or std::malloc in the same form).
    void *&GetExtraData() { return FExtra; }
    const void *GetExtraData() const { return FExtra; }
    // n of the block; 0 without one.
    uint32_t GetExtraSize() const;
    // The n data bytes after the word; null without a block.
    const unsigned char *GetExtraBytes() const;
    // A new block of n zero data bytes for GetExtraData.
    static void *NewExtraData(uint32_t n);

    // Text (u32 length and bytes), u32 n, n data bytes.
    void Write(TStream &stream) const;
    void Read(TStream &stream);

private:
    void SetExtra(const unsigned char *data, uint32_t n);
    void FreeExtra();

    void *FExtra = nullptr;
};
