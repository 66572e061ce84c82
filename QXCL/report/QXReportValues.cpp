// Field values, number forms, conditions, check boxes and index numbering.
#include "QXReportValues.h"

#include "QXDataClass.h"
#include "QXDataStack.h"
#include "QXDefs.h"
#include "QXExpression.h"
#include "QXFile.h"
#include "QXFormat.h"
#include "QXList.h"
#include "QXReportCommand.h"
#include "QXRichTextStore.h"
#include "WPRtfStorage.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Values this close to zero count as zero for flag z, and as false in conditions.
constexpr double ZeroBelow = 0.00001;
// The two limits differ on purpose of use: 0.00002 still prints under flag z, because it is not
// below ZeroBelow, yet an if command takes it as false.
constexpr double FalseBelow = 0.00005;
// The longest list of index names read; longer lists are cut here.
constexpr size_t MaxIndexList = 255;

// Copies the bytes out instead of dereferencing a cast pointer, so the address need not be aligned
// for T. It must not be null; callers test that first.
template <class T> T As(const void *p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// For object types the value address is that of a pointer, not of the object itself. The pointer
// read here may be null, and each caller gives that its own meaning.
template <class T> const T *Held(const void *p)
{
    return As<const T *>(p);
}

// Numbers become text only through the Czech formatting service: printf would follow the
// process locale (a decimal comma under a Czech LC_NUMERIC), and the money form looks
// for the service's decimal separator.
TQXString Digits(uint64_t v)
{
    // FormatInt takes a signed number, so a larger value is written in two pieces. For
    // 18446744073709551615 it formats 1844674407370955161 and then appends the digit 5.
    if (v <= uint64_t(INT64_MAX))
        return FormatInt(static_cast<int64_t>(v), false);
    TQXString s = FormatInt(static_cast<int64_t>(v / 10), false);
    s += static_cast<char>('0' + v % 10);
    return s;
}

TQXString SignedDigits(int64_t v)
{
    return FormatInt(v, false);
}

// Whether the value lies exactly halfway between two figures of that many places: its exact
// decimal expansion has a 5 right after them and nothing after the 5.
bool ExactlyHalfway(double v, int decimals)
{
    // Large enough for the longest finite value: 309 whole digits, a sign, a point and at most 16
    // places, as Fixed never asks for more than 15 decimals.
    char near[340];
    // A cheap first test that rejects most values. With 2 decimals both 1.125 and 1.005 end in 5
    // here; only the full expansion below tells them apart.
    const auto cut = std::to_chars(near, near + sizeof near, v, std::chars_format::fixed, decimals + 1);
    if (cut.ec != std::errc() || cut.ptr[-1] != '5')
        return false;
    // every double's expansion ends within 1074 places
    char exact[1500];
    const auto all = std::to_chars(exact, exact + sizeof exact, v, std::chars_format::fixed, 1074);
    if (all.ec != std::errc())
        return false;
    const std::string_view text(exact, static_cast<size_t>(all.ptr - exact));
    // Index of the first digit after the 5. For 1.125 only zeros follow, so it is a true half;
    // 1.005 is stored slightly lower, its expansion goes on with nines, and it is rejected.
    const size_t first = text.find('.') + 1 + static_cast<size_t>(decimals) + 1;
    return text.find_first_not_of('0', first) == std::string_view::npos;
}

// A template's count of places: a negative count means six; at most 15. A value exactly
// halfway goes away from zero, as the appraiser rounds (the shortest form would go to even).
TQXString Fixed(double v, int decimals)
{
    decimals = decimals < 0 ? 6 : std::min(decimals, 15);
    // One step to the neighbouring double away from zero breaks the tie before formatting: 0.125
    // with 2 places gives 0.13, and -0.125 gives -0.13. Zero never gets here, as its digits hold
    // no 5.
    if (std::isfinite(v) && ExactlyHalfway(v, decimals))
        v = std::nextafter(v, v > 0 ? std::numeric_limits<double>::infinity() : -std::numeric_limits<double>::infinity());
    return FormatFixed(v, decimals);
}

TQXString Words(double v, bool capital)
{
    TQXString s;
    s.InWord(v);
    if (capital)
        s.ToUpper(0);
    return s;
}

// The first matching flag in this order decides the form, so Roman numerals win over letters,
// letters over words, and words over money. Separators are not added here; FieldText calls
// _NormalizeNumber afterwards.
TQXString UnsignedForm(uint64_t v, const TBookMarkItem &c, const TReportSymbols &sym)
{
    const uint32_t f = c.Flags;
    TQXString s;
    if (f & FF_ROMAN) {
        // Outside 1 to 3999 the text stays empty, but FieldText still reports success, so a join
        // text of the field is printed all the same.
        if (v >= 1 && v <= 3999)
            s.InRoman(static_cast<int32_t>(v));
    } else if (f & FF_SMALL_LETTER) {
        s.InCharacter(static_cast<double>(v));
    } else if (f & FF_CAPITAL_LETTER) {
        s.InCharacterC(static_cast<double>(v));
    } else if (f & (FF_WORDS | FF_WORDS_CAPITAL)) {
        // The capital form applies only when flag w is absent; with both w and W set the words
        // stay in small letters.
        s = Words(static_cast<double>(v), !(f & FF_WORDS));
    } else if (f & FF_DECIMALS) {
        s = Digits(v);
        // Pads with zeros on the left to Param characters: 17 with Param 4 becomes 0017. A longer
        // number is left whole.
        while (int64_t(s.Length()) < c.Param)
            s.Insert(0, '0');
    } else if (f & FF_MONEY) {
        s = Digits(v);
        // The currency text goes straight behind the digits, for example 1500,- and then the unit.
        // _NormalizeNumber later takes that comma as the decimal symbol and groups only the digits
        // before it.
        s += sym.Cur;
        s += " Kč"_cz;
    } else {
        s = Digits(v);
    }
    return s;
}

// Differs from UnsignedForm in the order of its tests, where money comes before words, and in the
// absolute and sign flags, which matter only here.
TQXString SignedForm(int64_t v, const TBookMarkItem &c, const TReportSymbols &sym)
{
    const uint32_t f = c.Flags;
    // Negating cannot overflow for a value coming from FieldText: the lowest 64-bit number is
    // marked None by IntegerOf and never reaches this method.
    if ((f & FF_ABSOLUTE) && v < 0)
        v = -v;
    TQXString s;
    if (f & FF_ROMAN) {
        if (v >= 1 && v <= 3999)
            s.InRoman(static_cast<int32_t>(v));
    } else if (f & FF_SMALL_LETTER) {
        s.InCharacter(static_cast<double>(v));
    } else if (f & FF_CAPITAL_LETTER) {
        s.InCharacterC(static_cast<double>(v));
    } else if (f & FF_MONEY) {
        s = SignedDigits(v);
        s += sym.Cur;
        s += " Kč"_cz;
    } else if (f & (FF_WORDS | FF_WORDS_CAPITAL)) {
        s = Words(static_cast<double>(v), !(f & FF_WORDS));
    } else if (f & FF_SIGN) {
        // Writes only the sign, without figures. Zero counts with the negative numbers here, and
        // so gives the opposite sign under the flag below.
        s = v > 0 ? "+" : "-";
    } else if (f & FF_OPPOSITE_SIGN) {
        s = v > 0 ? "-" : "+";
    } else if (f & FF_DECIMALS) {
        s = SignedDigits(v);
        // Zeros go in behind a minus sign, which counts towards the width: -7 with Param 3 becomes
        // -07.
        const uint32_t at = s[0] == '-' ? 1 : 0;
        while (int64_t(s.Length()) < c.Param)
            s.Insert(at, '0');
    } else {
        s = SignedDigits(v);
    }
    return s;
}

TQXString RealForm(double v, const TBookMarkItem &c, const TReportSymbols &sym)
{
    const uint32_t f = c.Flags;
    if ((f & FF_ABSOLUTE) && v < 0)
        v = -v;
    TQXString s;
    if (f & FF_MONEY) {
        s = Fixed(v, 2);
        const uint32_t n = s.Length();
        // Decimals of a whole amount give way to the currency text: 1500.00 becomes 1500,- while
        // 1500.50 keeps its decimals. The test must run before _NormalizeNumber, which changes the
        // separator it looks for.
        if (n >= 3 && s[n - 1] == '0' && s[n - 2] == '0' && s[n - 3] == QXDecimalSeparator) {
            s.Cut(n - 3);
            s += sym.Cur;
        }
    } else if (f & (FF_WORDS | FF_WORDS_CAPITAL)) {
        // the whole amount as the figure without decimals shows it: words that dropped the
        // fraction would say one crown less than the figure beside them
        s = Words(std::round(v), !(f & FF_WORDS));
    } else if (f & FF_SIGN) {
        s = v > 0 ? "+" : "-";
    } else if (f & FF_OPPOSITE_SIGN) {
        s = v > 0 ? "-" : "+";
    } else if (f & FF_DECIMALS) {
        s = Fixed(v, c.Param);
    } else {
        s = Fixed(v, 6);
    }
    return s;
}

// Signed tells which of U and S holds the number; the other stays 0. None means that the field
// holds the reserved value for "not filled in", and only FieldText looks at it.
struct TIntValue {
    bool Known = false;
    bool Signed = false;
    bool None = false;
    uint64_t U = 0;
    int64_t S = 0;
};

// The highest value of an unsigned type and the lowest of a signed one stand for no value, such as
// 255 in a byte or -128 in an int8. Types not listed come back with Known false, and the caller
// then tries its other cases.
TIntValue IntegerOf(const void *p, uint8_t type)
{
    TIntValue r;
    r.Known = true;
    switch (type) {
    case QX_BYTE: r.U = As<uint8_t>(p); r.None = r.U == UINT8_MAX; break;
    case QX_WORD: r.U = As<uint16_t>(p); r.None = r.U == UINT16_MAX; break;
    case QX_DWORD: r.U = As<uint32_t>(p); r.None = r.U == UINT32_MAX; break;
    case QX_QWORD: r.U = As<uint64_t>(p); r.None = r.U == UINT64_MAX; break;
    case QX_INT8: r.Signed = true; r.S = As<int8_t>(p); r.None = r.S == INT8_MIN; break;
    case QX_INT16: r.Signed = true; r.S = As<int16_t>(p); r.None = r.S == INT16_MIN; break;
    case QX_INT32: r.Signed = true; r.S = As<int32_t>(p); r.None = r.S == INT32_MIN; break;
    case QX_INT64: r.Signed = true; r.S = As<int64_t>(p); r.None = r.S == INT64_MIN; break;
    default: r.Known = false; break;
    }
    return r;
}

uint16_t ListSize(const void *p)
{
    const TQXList *list = Held<TQXList>(p);
    return list ? list->GetSize() : 0;
}

// A null expression evaluates to NaN, which RealText turns into no text, SuffixCount into 0 and
// ConditionValue into false.
double ExpressionValue(const void *p)
{
    const TQXExpression *e = Held<TQXExpression>(p);
    return e ? e->Evaluate() : NaNValue;
}

bool RealText(double v, const TBookMarkItem &c, const TReportSymbols &sym, TQXString &text)
{
    if (is_NaN(v) || ((c.Flags & FF_ZERO_EMPTY) && std::fabs(v) < ZeroBelow))
        return false;
    text = RealForm(v, c, sym);
    _NormalizeNumber(text, c.Flags & FF_NO_THOUSANDS, sym);
    return true;
}

} // namespace

void _NormalizeNumber(TQXString &text, bool noThousands, const TReportSymbols &symbols)
{
    uint32_t i = text.Length();
    // Only the first separator is the decimal symbol. Its index marks the end of the whole part; a
    // text without one is grouped from its end.
    for (uint32_t k = 0; k < text.Length(); ++k)
        if (text[k] == '.' || text[k] == ',') {
            text[k] = symbols.Dec;
            i = k;
            break;
        }
    if (symbols.Tis == 0 || noThousands)
        return;
    int count = 0;
    // Walks left from the decimal symbol, so an insertion shifts only characters already passed.
    // With a space, 1234567,5 first becomes 1234 567,5 and then 1 234 567,5.
    for (uint32_t k = i; k-- > 1;) {
        // Characters that are not digits do not count towards a group, so a currency unit behind
        // the number does not shift the grouping.
        if (text[k] < '0' || text[k] > '9')
            continue;
        if (++count == 3) {
            // A separator needs a digit on its left; without this test -123 would get one between
            // the minus and the 1.
            if (text[k - 1] >= '0' && text[k - 1] <= '9')
                text.Insert(k, symbols.Tis);
            count = 0;
        }
    }
}

void _NormalizeExpression(TQXString &text, const TReportSymbols &symbols)
{
    // An expression may hold several numbers, so every separator is replaced, not just the first.
    // Each symbol is one character swapped for another, so the length stays the same and no
    // thousands are grouped.
    for (uint32_t k = 0; k < text.Length(); ++k) {
        char &c = text[k];
        if (c == '*')
            c = symbols.Mul;
        else if (c == '/')
            c = symbols.Div;
        else if (c == '.' || c == ',')
            c = symbols.Dec;
    }
}

bool FieldText(const void *value, uint8_t type, const TBookMarkItem &c, const TReportSymbols &sym, TQXString &text)
{
    // False means that nothing at all is inserted, not even a join text. A String item whose
    // pointer is null differs: it gives true with an empty text.
    if (!value)
        return false;
    const bool zeroEmpty = c.Flags & FF_ZERO_EMPTY;
    const TIntValue iv = IntegerOf(value, type);
    if (iv.Known) {
        // This test precedes the formatting because the forms below no longer know about None and
        // would print the reserved value as a number.
        if (iv.None || (zeroEmpty && (iv.Signed ? iv.S == 0 : iv.U == 0)))
            return false;
        text = iv.Signed ? SignedForm(iv.S, c, sym) : UnsignedForm(iv.U, c, sym);
        _NormalizeNumber(text, c.Flags & FF_NO_THOUSANDS, sym);
        return true;
    }
    switch (type) {
    case QX_LIST:
    case QX_BUNDLE:
        text = UnsignedForm(ListSize(value), c, sym);
        _NormalizeNumber(text, c.Flags & FF_NO_THOUSANDS, sym);
        return true;
    case QX_DOUBLE:
        return RealText(As<double>(value), c, sym, text);
    case QX_EXPRESSION:
        // With no flags the formula itself is printed; any flag at all, even one that only drops
        // thousands separators, makes the field print the computed result.
        if (c.Flags == 0) {
            const TQXExpression *e = Held<TQXExpression>(value);
            text = e ? TQXString(*e) : TQXString();
            _NormalizeExpression(text, sym);
            return true;
        }
        return RealText(ExpressionValue(value), c, sym, text);
    case QX_STRING: {
        const TQXString *s = Held<TQXString>(value);
        text = s ? *s : TQXString();
        if (c.Flags & FF_FIRST_CAPITAL)
            text.ToUpper(0);
        if (c.Flags & FF_ALL_CAPITALS)
            text.ToUpper();
        return true;
    }
    default:
        return false;
    }
}

namespace {

// The count a suffix's word goes by, rounded down: only 0 to 5 and below 0 choose a word, so
// a count beyond them is held there (the largest values have no integer of their own).
int64_t SuffixCount(double d)
{
    // NaN would compare false with everything and reach the integer cast, whose result is
    // undefined for it, so it is made 0 here.
    if (is_NaN(d))
        return 0;
    d = std::floor(d);
    // Clamping comes before the cast, as a huge double does not fit an int64_t. So 1.7 counts as
    // 1, -0.5 as -1, and 1e300 as 5.
    return d < 0 ? -1 : d > 5 ? 5 : static_cast<int64_t>(d);
}

}  // namespace

// The returned pointer belongs to the command and lives as long as it does. It is null when the
// chosen argument is absent, and the caller then prints nothing.
const char *SuffixWord(const void *value, uint8_t type, const TBookMarkItem &c)
{
    int64_t n = 0;
    if (value) {
        const TIntValue iv = IntegerOf(value, type);
        // Signed integers go by magnitude, so -3 picks the word of 3; the lowest 64-bit value has
        // no positive counterpart and is replaced. Unsigned counts are held at 5 before the cast,
        // so large ones cannot turn negative.
        if (iv.Known)
            n = iv.Signed ? (iv.S == INT64_MIN ? INT64_MAX : std::llabs(iv.S)) : static_cast<int64_t>(std::min<uint64_t>(iv.U, 5));
        else if (type == QX_DOUBLE)
            n = SuffixCount(As<double>(value));
        else if (type == QX_EXPRESSION)
            n = SuffixCount(ExpressionValue(value));
        else if (type == QX_LIST || type == QX_BUNDLE)
            n = ListSize(value);
    }
    // A command with only two words uses the second for every count other than 1.
    const char *many = c.Arg3 ? c.Arg3Str() : c.Arg2Str();
    if (n == 1)
        return c.Arg1Str();
    if (n >= 2 && n <= 4)
        return c.Arg2Str();
    return many;
}

bool CheckBoxState(const void *value, uint8_t type, const TBookMarkItem &c)
{
    // Stays 0 for a missing value or another type. The mode is still applied to that 0, so "bit
    // clear" gives a checked box and "not zero" an empty one.
    uint32_t v = 0;
    if (value) {
        if (type == QX_BOOL || type == QX_BYTE)
            v = As<uint8_t>(value);
        else if (type == QX_WORD)
            v = As<uint16_t>(value);
        else if (type == QX_DWORD)
            v = As<uint32_t>(value);
    }
    // The remainder keeps the shift within 32 bits, where it is defined; an unset Param of -1
    // becomes bit 31.
    const uint32_t bit = 1u << (static_cast<uint32_t>(c.Param) % 32);
    switch (c.Flags) {
    case CHK_NONZERO: return v != 0;
    case CHK_EQUAL: return v == static_cast<uint32_t>(c.Param);
    case CHK_BIT_SET: return (v & bit) != 0;
    case CHK_BIT_CLEAR: return (v & bit) == 0;
    default: return false;
    }
}

bool ConditionValue(const void *value, uint8_t type)
{
    if (!value)
        return false;
    if (type == QX_BOOL)
        return As<uint8_t>(value) != 0;
    const TIntValue iv = IntegerOf(value, type);
    if (iv.Known)
        return iv.Signed ? iv.S != 0 : iv.U != 0;
    switch (type) {
    case QX_DOUBLE: {
        // NaN needs its own test by meaning: an expression or number without a result is false, as
        // is one closer to zero than FalseBelow.
        const double d = As<double>(value);
        return !is_NaN(d) && std::fabs(d) >= FalseBelow;
    }
    case QX_EXPRESSION: {
        const double d = ExpressionValue(value);
        return !is_NaN(d) && std::fabs(d) >= FalseBelow;
    }
    case QX_STRING: {
        const TQXString *s = Held<TQXString>(value);
        return s && !s->IsEmpty();
    }
    case QX_RICHSTRING:
    case QX_RICHTEXT: {
        const TQXRichTextStore *r = Held<TQXRichTextStore>(value);
        if (r == nullptr || r->IsEmpty())
            return false;
        // IsEmpty above was already answered by this same class, so parsing its RTF again would
        // tell nothing new.
        if (dynamic_cast<const TWPRtfStorage *>(r) != nullptr)
            return true;
        // RTF of empty paragraphs only (what a text control clicked into and left stored) prints
        // nothing, whichever store holds it
        TWPRtfStorage parsed;
        parsed.SetRtf(r->GetRtf());
        return !parsed.IsEmpty();
    }
    case QX_LIST:
    case QX_BUNDLE: return ListSize(value) > 0;
    case QX_FILE: {
        const TQXFile *f = Held<TQXFile>(value);
        return f && !f->IsEmpty();
    }
    default: return false;
    }
}

uint64_t IndexValue(const void *value, uint8_t type)
{
    if (!value)
        return 0;
    const TIntValue iv = IntegerOf(value, type);
    if (iv.Known)
        return iv.Signed ? static_cast<uint64_t>(iv.S) : iv.U;
    if (type == QX_LIST || type == QX_BUNDLE)
        return ListSize(value);
    return 0;
}

void FormatIndex(TQXString &out, const char *names, const TQXString &mask, TDataStack &stack)
{
    if (!names)
        return;
    // At most 255 characters are examined, so a list without an early end is cut rather than read
    // further.
    std::string list(names, strnlen(names, MaxIndexList));
    std::vector<std::string> parts;
    size_t from = 0;
    for (;;) {
        const size_t comma = list.find(',', from);
        std::string name = list.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        const size_t b = name.find_first_not_of(' ');
        const size_t e = name.find_last_not_of(' ');
        // A blank name stays in the list as an empty string, so that the names after it keep their
        // own groups of the mask.
        parts.push_back(b == std::string::npos ? std::string() : name.substr(b, e - b + 1));
        if (comma == std::string::npos)
            break;
        from = comma + 1;
    }
    // Names without a group of the mask have no form to be written in.
    const size_t groups = mask.Length() / 4;
    if (parts.size() > groups)
        parts.resize(groups);
    for (size_t i = 0; i < parts.size(); ++i) {
        // Each name has four mask characters: number form, n for "only when last", separator when
        // more names follow, and ending after the last. With mask "1 .)1 .)" and values 2 and 3
        // the result is 2.3) and with "1n.)1 .)" it is 3).
        const char *g = mask.ToCharPtr() + 4 * i;
        const bool more = i + 1 < parts.size();
        if (g[1] == 'n' && more)
            continue;
        unsigned char type = 0;
        const void *value = stack.FindData(parts[i].c_str(), type);
        const uint64_t v = IndexValue(value, type);
        if (g[0] == 'A')
            out.InCharacterC(static_cast<double>(v));
        else if (g[0] == 'a')
            out.InCharacter(static_cast<double>(v));
        else if (g[0] == '1')
            out += Digits(v);
        // The separator or ending is added even when the form character is none of A, a and 1, in
        // which case the group writes no number.
        out += more ? g[2] : g[3];
    }
}
