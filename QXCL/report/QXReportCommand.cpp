// Decoder of the report template language.
#include "QXReportCommand.h"

#include <cstring>

namespace {

// Takes commands off the front of a text one at a time. DecodeCommand picks the form from the
// first character or keyword, and the helpers then move one shared cursor over the arguments while
// they fill a TBookMarkItem. The cursor stops at the terminating zero, so a command cut short
// still yields an item with what was read. Independently of this, EncodeMarkerCode and
// DecodeMarkerCode turn a number into five bytes and back.
constexpr char SectionSign = '\xA7'; // "§" in Windows-1250

// A check number has at most this many digits; more are read and ignored, and the
// value is held at the 32-bit limit rather than wrapping to a different box.
constexpr int MaxCheckDigits = 15;

// The zero counts as an end too, which is what stops _GetString at the end of the text.
bool IsNameEnd(char c)
{
    return c == 0 || c == ',' || c == ']' || c == '(' || c == ')' || c == '|';
}

void SkipBlanks(const char *&p)
{
    while (*p == ' ')
        ++p;
}

// Moves over one character whatever it is, but never past the end of the text.
void Skip(const char *&p)
{
    if (*p)
        ++p;
}

bool StartsWith(const char *p, const char *keyword)
{
    return std::strncmp(p, keyword, std::strlen(keyword)) == 0;
}

// Searches the whole remaining text, beyond the current command, so callers must compare the
// position found with that of their own closing character.
const char *FindFirst(const char *p, char c)
{
    return std::strchr(p, c);
}

void DecodeBracket(const char *&p, TBookMarkItem &item)
{
    // In the "[^" form the name runs up to "]" alone, so it may contain commas, bars and
    // parentheses that would end a name elsewhere.
    if (p[1] == '^') {
        p += 2;
        const char *end = p;
        while (*end && *end != ']')
            ++end;
        item.Name = std::string(p, end);
        item.Kind = TPC_INDEX;
        p = end;
        SkipBlanks(p);
        Skip(p);
        SkipBlanks(p);
        return;
    }
    ++p;
    item.Name = _GetString(p);
    if (*p == ']') {
        ++p;
        item.Kind = TPC_FIELD;
        item.Flags = 0;
        return;
    }
    Skip(p);
    SkipBlanks(p);
    const char *comma = FindFirst(p, ',');
    const char *bracket = FindFirst(p, ']');
    // A comma before the closing bracket selects the suffix form: "[n|a,b,c]" gives Name "n" and
    // Arg1 to Arg3 "a", "b", "c". Without one, as in "[n|2t]", the rest is read as flags.
    if (comma && (!bracket || bracket > comma)) {
        item.Kind = TPC_SUFFIX;
        item.Flags = 0;
        item.Arg1 = _GetString(p);
        Skip(p);
        item.Arg2 = _GetString(p);
        if (*p == ',') {
            ++p;
            item.Arg3 = _GetString(p);
        }
    } else {
        item.Kind = TPC_FIELD;
        item.Flags = 0;
        _DecodeFieldFlag(p, item);
    }
    SkipBlanks(p);
    Skip(p);
    SkipBlanks(p);
}

void DecodeCheck(const char *&p, TBookMarkItem &item)
{
    item.Kind = TPC_CHECK;
    item.Name = _GetString(p);
    // "check(x)" has no comparison value and ends here; "check(x,B3)" goes on and gives
    // CHK_BIT_SET with Param 3.
    if (*p == ')') {
        ++p;
        item.Flags = CHK_NONZERO;
        return;
    }
    Skip(p);
    SkipBlanks(p);
    if (*p == 'B') {
        ++p;
        item.Flags = CHK_BIT_SET;
    } else if (*p == 'R') {
        ++p;
        item.Flags = CHK_BIT_CLEAR;
    } else {
        item.Flags = CHK_EQUAL;
    }
    int64_t n = 0;
    int digits = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
        if (digits++ < MaxCheckDigits)
            n = n * 10 + (*p - '0');
    // Fifteen digits fit in 64 bits, so the limit is applied after the loop: 3000000000 becomes
    // 2147483647.
    item.Param = n > INT32_MAX ? INT32_MAX : static_cast<int32_t>(n);
    SkipBlanks(p);
    Skip(p);
}

void DecodeIf(const char *&p, TBookMarkItem &item)
{
    item.Kind = TPC_IF;
    item.Flags = 0;
    const char *open = FindFirst(p, '(');
    const char *close = FindFirst(p, ')');
    // An opening parenthesis before the first closing one means a nested call: "if(f(x,y))" gives
    // Arg1 "f", Name "x" and Arg2 "y". Two closing parentheses are then passed, against one for
    // "if(x)".
    if (open && (!close || close > open)) {
        item.Arg1 = _GetString(p);
        Skip(p);
        item.Name = _GetString(p);
        if (*p == ',') {
            ++p;
            item.Arg2 = _GetString(p);
        }
        Skip(p);
        SkipBlanks(p);
        Skip(p);
        SkipBlanks(p);
    } else {
        item.Name = _GetString(p);
        Skip(p);
        SkipBlanks(p);
    }
}

void DecodeFor(const char *&p, TBookMarkItem &item)
{
    item.Kind = TPC_FOR;
    item.Flags = 0;
    item.Arg1 = _GetString(p);
    Skip(p);
    const char *comma = FindFirst(p, ',');
    const char *close = FindFirst(p, ')');
    // The name is the last argument: "for(a,b)" gives Arg1 "a" and Name "b", while "for(a,b,c)"
    // puts "b" in Arg2 and "c" in Name.
    if (comma && (!close || comma < close)) {
        item.Arg2 = _GetString(p);
        Skip(p);
    }
    item.Name = _GetString(p);
    Skip(p);
    SkipBlanks(p);
}

void DecodeInclude(const char *&p, TBookMarkItem &item)
{
    item.Kind = TPC_INCLUDE;
    // The bracket form is recognised only inside this command's parentheses: a "["
    // of a field that follows in the same hidden run must not turn the include into
    // an include of that field's name.
    const char *close = FindFirst(p, ')');
    const char *bracket = FindFirst(p, '[');
    if (bracket && (!close || bracket < close)) {
        p = bracket + 1;
        item.Flags = 2;
    } else {
        item.Flags = 1;
    }
    item.Name = _GetString(p);
    // The bracket form has two characters to pass, "]" here and ")" below.
    if (item.Flags == 2)
        Skip(p);
    Skip(p);
    SkipBlanks(p);
}

} // namespace

// Leading blanks are dropped but trailing ones stay in the result. The cursor is left on the
// terminator, which the caller must inspect or pass itself.
std::string _GetString(const char *&cursor)
{
    SkipBlanks(cursor);
    const char *start = cursor;
    while (!IsNameEnd(*cursor))
        ++cursor;
    return std::string(start, cursor);
}

// Adds to the Flags already in the item, so the caller clears them first. Each digit overwrites
// Param, so "12" leaves 2 decimals. The zero at the end of the text falls to the default case and
// ends the loop.
void _DecodeFieldFlag(const char *&p, TBookMarkItem &item)
{
    for (;; ++p) {
        const char c = *p;
        switch (c) {
        case 'l': item.Flags |= FF_SMALL_LETTER; continue;
        case 'L': item.Flags |= FF_CAPITAL_LETTER; continue;
        case '-': item.Flags |= FF_MONEY; continue;
        case 'c': item.Flags |= FF_FIRST_CAPITAL; continue;
        case 'C': item.Flags |= FF_ALL_CAPITALS; continue;
        case 'w': item.Flags |= FF_WORDS; continue;
        case 'W': item.Flags |= FF_WORDS_CAPITAL; continue;
        case 'a': item.Flags |= FF_ABSOLUTE; continue;
        case 's': item.Flags |= FF_SIGN; continue;
        case 'n': item.Flags |= FF_OPPOSITE_SIGN; continue;
        case 'z': item.Flags |= FF_ZERO_EMPTY; continue;
        case 't': item.Flags |= FF_NO_THOUSANDS; continue;
        case 'R': item.Flags |= FF_ROMAN; continue;
        case ' ':
        case '|': continue;
        case 'j':
            item.Flags |= FF_JOIN;
            ++p;
            // The join text runs to the next name end, so flags may follow it after a bar: "jx|2"
            // gives Arg1 "x" and then 2 decimals.
            item.Arg1 = _GetString(p);
            --p; // the loop's step lands on the terminator
            continue;
        default:
            if (c >= '0' && c <= '9') {
                item.Flags |= FF_DECIMALS;
                item.Param = c - '0';
                continue;
            }
            return; // "]" or a character that is no flag: taken for the bracket
        }
    }
}

// On success the command is removed from the text, and consumed counts its bytes with any leading
// blanks: "  [x]abc" gives 5 and leaves "abc". On nullptr both text and consumed stay unchanged.
std::unique_ptr<TBookMarkItem> DecodeCommand(TQXString &text, unsigned long &consumed)
{
    if (text.IsEmpty())
        return nullptr;
    const char *front = text.ToCharPtr();
    const char *p = front;
    SkipBlanks(p);
    auto item = std::make_unique<TBookMarkItem>();
    switch (*p) {
    case '#': item->Kind = TPC_MARK; item->Flags = 1; break;
    case '&': item->Kind = TPC_MARK; item->Flags = 2; break;
    case '@': item->Kind = TPC_MARK; item->Flags = 3; break;
    case SectionSign: item->Kind = TPC_MARK; item->Flags = 4; break;
    case '*': item->Kind = TPC_SYMBOL; item->Flags = 1; break;
    case '/': item->Kind = TPC_SYMBOL; item->Flags = 2; break;
    case ',': item->Kind = TPC_SYMBOL; item->Flags = 3; break;
    default: break;
    }
    if (item->Kind != TPC_NONE) {
        ++p;
    } else if (*p == '[') {
        DecodeBracket(p, *item);
    } else if (StartsWith(p, "check(")) {
        p += 6;
        DecodeCheck(p, *item);
    } else if (StartsWith(p, "if(")) {
        p += 3;
        DecodeIf(p, *item);
    } else if (StartsWith(p, "else")) {
        p += 4;
        item->Kind = TPC_ELSE;
        item->Flags = 0;
        SkipBlanks(p);
    } else if (StartsWith(p, "endif")) {
        p += 5;
        item->Kind = TPC_ENDIF;
        item->Flags = 0;
        SkipBlanks(p);
    } else if (StartsWith(p, "for(")) {
        p += 4;
        DecodeFor(p, *item);
    } else if (StartsWith(p, "endfor")) {
        p += 6;
        item->Kind = TPC_ENDFOR;
        item->Flags = 1;
        if (*p == '-') {
            ++p;
            item->Flags = 2;
        }
        SkipBlanks(p);
    } else if (StartsWith(p, "func(")) {
        p += 5;
        item->Kind = TPC_FUNC;
        item->Flags = 0;
        item->Name = _GetString(p);
        Skip(p);
        SkipBlanks(p);
    } else if (StartsWith(p, "include(")) {
        p += 8;
        DecodeInclude(p, *item);
    } else if (StartsWith(p, "endtemplate")) {
        p += 11;
        item->Kind = TPC_ENDTEMPLATE;
        item->Flags = 0;
    } else if (*p == '<') {
        const char *end = std::strchr(p, '>');
        // A comment without ">" takes the whole rest of the text.
        p = end ? end + 1 : p + std::strlen(p);
        item->Kind = TPC_COMMENT;
        item->Flags = 0;
    } else {
        return nullptr;
    }
    // Computed before Remove, which changes the text that p and front point into.
    consumed = static_cast<unsigned long>(p - front);
    text.Remove(0, static_cast<uint32_t>(consumed));
    return item;
}

// Writes the number in base 222, lowest digit first, each digit shifted by 33 so that no byte is a
// zero or a blank. Four digits reach only 2428912655, so five are needed for every 32-bit value.
// For example 500 is 2 * 222 + 56, giving bytes 89 and 35 and then three "!": "Y#!!!".
std::string EncodeMarkerCode(uint32_t number)
{
    std::string code(5, '!');
    for (int i = 0; i < 5; ++i) {
        code[static_cast<size_t>(i)] = static_cast<char>(33 + number % 222);
        number /= 222;
    }
    return code;
}

uint32_t DecodeMarkerCode(const char *code)
{
    size_t n = 0;
    // A code shorter than five bytes is accepted, its absent high digits counting as zero: "Y#"
    // also gives 500.
    while (n < 5 && code[n])
        ++n;
    uint32_t value = 0;
    for (size_t i = n; i-- > 0;)
        value = value * 222 + static_cast<uint32_t>(static_cast<unsigned char>(code[i]) - 33);
    return value;
}
