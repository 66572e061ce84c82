// TQXString: editing, Czech collation, case tables, UTF-8 and the stream forms.
#include "QXString.h"

#include "QXException.h"
#include "Streams.h"

#include <array>
#include <memory>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

using Table = std::array<unsigned char, 256>;

// Builds the upper-case map for Windows-1250, starting from identity so that bytes without a
// capital map to themselves. The entries of lo and up pair by index and must stay in step. From
// 0xE0 to 0xFE the capital lies 0x20 lower, as with č 0xE8 and Č 0xC8; 0xF7 is the division sign
// and is left out.
constexpr Table MakeUpper()
{
    Table t{};
    for (int i = 0; i < 256; ++i)
        t[i] = static_cast<unsigned char>(i);
    for (int c = 'a'; c <= 'z'; ++c)
        t[c] = static_cast<unsigned char>(c - 'a' + 'A');
    // š ś ť ž ź ł ą ş ľ ż
    const unsigned char lo[] = {0x9A, 0x9C, 0x9D, 0x9E, 0x9F, 0xB3, 0xB9, 0xBA, 0xBE, 0xBF};
    const unsigned char up[] = {0x8A, 0x8C, 0x8D, 0x8E, 0x8F, 0xA3, 0xA5, 0xAA, 0xBC, 0xAF};
    for (int i = 0; i < 10; ++i)
        t[lo[i]] = up[i];
    for (int c = 0xE0; c <= 0xFE; ++c)
        if (c != 0xF7)
            t[c] = static_cast<unsigned char>(c - 0x20);
    return t;
}

// Inverts MakeUpper: where a byte has a different capital, that capital is mapped back to it. This
// works because no two small letters share a capital in that table, so a pair added there must
// keep this true.
constexpr Table MakeLower()
{
    const Table up = MakeUpper();
    Table t{};
    for (int i = 0; i < 256; ++i)
        t[i] = static_cast<unsigned char>(i);
    for (int i = 0; i < 256; ++i)
        if (up[i] != i)
            t[up[i]] = static_cast<unsigned char>(i);
    return t;
}

// Maps accented letters to their base letter; bytes that no row names stay as they are. The rows
// hold capitals alone, and the small forms come from MakeLower: 0xC8 (Č) gives 'C', and its small
// form 0xE8 (č) gives 'c'.
constexpr Table MakeAnsi()
{
    Table t{};
    for (int i = 0; i < 256; ++i)
        t[i] = static_cast<unsigned char>(i);
    struct Map {
        char base;
        const char *letters;  // upper-case Windows-1250 bytes
    };
    const Map maps[] = {
        {'A', "\xC1\xC2\xC3\xC4"}, {'C', "\xC6\xC7\xC8"},     {'D', "\xCF\xD0"},
        {'E', "\xC9\xCA\xCB\xCC"}, {'I', "\xCD\xCE"},         {'L', "\xC5\xBC\xA3"},
        {'N', "\xD1\xD2"},         {'O', "\xD3\xD4\xD5\xD6"}, {'R', "\xC0\xD8"},
        {'S', "\x8C\x8A\xAA"},     {'T', "\x8D\xDE"},         {'U', "\xDA\xD9\xDB\xDC"},
        {'Y', "\xDD"},             {'Z', "\x8F\x8E\xAF"},
    };
    const Table lower = MakeLower();
    for (const Map &m : maps) {
        for (const char *p = m.letters; *p; ++p) {
            const auto u = static_cast<unsigned char>(*p);
            t[u] = static_cast<unsigned char>(m.base);
            t[lower[u]] = static_cast<unsigned char>(m.base - 'A' + 'a');
        }
    }
    return t;
}

// Collation weights; 255 for everything not listed (sorted after all letters and digits).
constexpr Table MakeWeights()
{
    Table t{};
    for (int i = 0; i < 256; ++i)
        t[i] = 255;
    // The index of a group is its weight, so the order is the alphabet and a new group shifts all
    // those after it. Letters in one group tie in the first pass of str_cmp. Several literals are
    // split before a capital because a hex escape takes in every hex digit that follows: "\xE4A"
    // would be read as one character.
    const char *groups[] = {
        " ",                              // 0
        "a\xE1\xE4" "A\xC1\xC4",          // 1 a á ä
        "bB",                             // 2
        "cC",                             // 3
        "\xE8\xC8",                       // 4 č
        "d\xEF" "D\xCF",                  // 5 d ď
        "e\xE9\xEC\xEB" "E\xC9\xCC\xCB",  // 6 e é ě ë
        "fF", "gG", "hH",                 // 7 8 9
        "",                               // 10: the pair "ch"
        "i\xED" "I\xCD",                  // 11 i í
        "jJ", "kK",                       // 12 13
        "l\xE5" "L\xC5",                  // 14 l ĺ
        "mM",                             // 15
        "n\xF2" "N\xD2",                  // 16 n ň
        "o\xF3\xF6" "O\xD3\xD6",          // 17 o ó ö
        "pP", "qQ", "rR",                 // 18 19 20
        "\xF8\xD8",                       // 21 ř
        "sS",                             // 22
        "\x9A\x8A",                       // 23 š
        "t\x9D" "T\x8D",                  // 24 t ť
        "u\xF9\xFA\xFC" "U\xD9\xDA\xDC",  // 25 u ů ú ü
        "vV", "wW", "xX",                 // 26 27 28
        "y\xFD" "Y\xDD",                  // 29 y ý
        "zZ",                             // 30
        "\x9E\x8E",                       // 31 ž
    };
    for (int w = 0; w < 32; ++w)
        for (const char *p = groups[w]; *p; ++p)
            t[static_cast<unsigned char>(*p)] = static_cast<unsigned char>(w);
    // Digits follow the letters: '0' has weight 32 and '7' has 39.
    for (int d = 0; d < 10; ++d)
        t['0' + d] = static_cast<unsigned char>(32 + d);
    t['-'] = 42;
    t['.'] = 43;
    return t;
}

// These tables are computed at compile time, so they are ready before any static object of the
// program is constructed.
constexpr Table kUpper = MakeUpper();
constexpr Table kLower = MakeLower();
constexpr Table kAnsi = MakeAnsi();
constexpr Table kWeight = MakeWeights();

// Must equal the index of the empty group in MakeWeights. As no single byte has this weight, the
// pair "ch" can tie only with another "ch".
constexpr unsigned kWeightCh = 10;

inline bool IsCh(const unsigned char *s)
{
    // The second byte is read only after a 'c', so at the end of a text the test sees at worst the
    // terminating NUL.
    return (s[0] == 'c' || s[0] == 'C') && (s[1] == 'h' || s[1] == 'H');
}

// Unicode -> Windows-1250 for every BMP code point; 0xFFFF marks "no byte".
const std::array<uint16_t, 65536> &ReverseTable()
{
    // Built on the first call and kept until the program ends. The array takes 128 KB, so it is
    // made on the heap instead of in a stack frame.
    static const auto table = [] {
        auto t = std::make_unique<std::array<uint16_t, 65536>>();
        t->fill(0xFFFF);
        for (int b = 0; b < 256; ++b)
            (*t)[cp1250::ToUnicode(static_cast<unsigned char>(b))] = static_cast<uint16_t>(b);
        return t;
    }();
    return *table;
}

uint64_t Capacity(uint64_t length, uint64_t block)
{
    // The result is greater than length, which leaves room for the NUL: with block 16, length 15
    // gives 16 and length 16 gives 32. The arithmetic is 64-bit, so a length near the 32-bit limit
    // does not wrap. block must not be 0.
    return (length / block + 1) * block;
}

const TQXString kBadLength = TQXString("Špatná délka načítaných dat"_cz);

}  // namespace

// --- construction and primitives ------------------------------------------------

void TQXString::SetHeap(char *data, uint32_t length)
{
    // FStore is a plain byte array, so the pointer and the length are copied in bytewise, without
    // relying on alignment. Whatever buffer the string held before is not freed here.
    std::memcpy(FStore, &data, sizeof data);
    std::memcpy(FStore + sizeof(char *), &length, sizeof length);
    FStore[kTag] = kOnHeap;
}

void TQXString::SetInlineLength(uint32_t length)
{
    FStore[length] = 0;
    // The tag counts the unused inline bytes. A full inline string therefore has tag 0, and that
    // byte serves as its terminating NUL as well.
    FStore[kTag] = static_cast<char>(kInlineLength - length);
}

void TQXString::MakeEmpty()
{
    // Marks the string as empty and inline without freeing anything. The caller must have released
    // a heap buffer or passed it to another string beforehand.
    SetInlineLength(0);
}

TQXString::TQXString() : TQXString(0u, 16) {}

TQXString::TQXString(uint32_t length, uint16_t block) : FStore{}
{
    // The order matters: _resize needs the block to compute a capacity and a valid tag to see that
    // the string is inline. Block 0 is replaced because Capacity divides by it. A length above the
    // inline limit leaves the text bytes unset until the caller fills them.
    SetBlock(block ? block : 16);
    MakeEmpty();
    _resize(length);
}

TQXString::TQXString(const char *text, uint16_t block) : TQXString(0u, block)
{
    // A null text gives an empty string. As the delegated constructor has finished by now, the
    // destructor still runs if SetText throws.
    if (text)
        SetText(text, static_cast<uint32_t>(std::strlen(text)));
}

TQXString::TQXString(const TQXString &other, uint16_t block) : TQXString(0u, block)
{
    // Copies by length, not up to a NUL, so zero bytes inside the text are kept.
    SetText(other.ToCharPtr(), other.Length());
}

TQXString::TQXString(const AnsiString &text, uint16_t block) : TQXString(0u, block)
{
    SetText(text.data(), static_cast<uint32_t>(text.size()));
}

TQXString::TQXString(TQXString &&other) noexcept
{
    // The moved-from string stays a valid empty string with its block, without allocating.
    std::memcpy(FStore, other.FStore, sizeof FStore);
    // At this point both strings hold the same heap pointer; resetting the source leaves one owner
    // to free it.
    other.MakeEmpty();
}

TQXString::~TQXString()
{
    if (OnHeap())
        std::free(HeapData());
}

// The one place where the buffer changes size. Text up to the smaller of the two lengths is kept,
// bytes added by growing are not set, and a NUL is written at the new length. A string that has
// moved to the heap stays there even when it becomes short again.
void TQXString::_resize(uint32_t newLength)
{
    if (!OnHeap()) {
        if (newLength <= kInlineLength) {
            SetInlineLength(newLength);
            return;
        }
        const uint32_t length = Length();
        char *p = static_cast<char *>(std::malloc(Capacity(newLength, Block())));
        if (!p)
            throw std::bad_alloc();
        // with its NUL (the tag when full), as a reallocation keeps it: Insert moves it up
        std::memcpy(p, FStore, static_cast<std::size_t>(length) + 1);
        p[newLength] = 0;
        SetHeap(p, newLength);
        return;
    }
    char *data = HeapData();
    const uint64_t newCap = Capacity(newLength, Block());
    // The capacity is not stored but recomputed from length and block, so the block must not
    // change while the string is on the heap. With block 16, growing from 20 to 31 stays within 32
    // bytes, while 32 needs 48.
    if (newCap != Capacity(HeapLength(), Block())) {
        data = static_cast<char *>(std::realloc(data, newCap));
        // When realloc fails the old buffer is still valid, and as SetHeap has not run, the string
        // keeps its old text and length.
        if (!data)
            throw std::bad_alloc();
    }
    data[newLength] = 0;
    SetHeap(data, newLength);
}

void TQXString::_move(uint32_t from, uint32_t to, uint32_t count)
{
    char *data = ToCharPtr();
    // Ranges may overlap, hence memmove. The extra byte is the terminator: when Insert fills an
    // inline string exactly, that zero lands on the tag, where it means "full". No bounds are
    // checked here, so callers must size the buffer first.
    std::memmove(data + to, data + from, static_cast<std::size_t>(count) + 1);
}

void TQXString::_copy(uint32_t position, const char *source, uint32_t count)
{
    // The source must not overlap the target, and the terminator is left to _resize.
    std::memcpy(ToCharPtr() + position, source, count);
}

void TQXString::SetText(const char *text, uint32_t count)
{
    // The text already stands at the start of this buffer, so adjusting the length is enough. A
    // pointer further inside the buffer is not handled here, because _resize may move the memory
    // it points to; operator= and Insert copy such a text first.
    if (text == ToCharPtr()) {
        _resize(count);
        return;
    }
    _resize(count);
    if (count)
        _copy(0, text, count);
}

// --- assignment and concatenation ----------------------------------------------

TQXString &TQXString::operator=(char c)
{
    _resize(1);
    ToCharPtr()[0] = c;
    return *this;
}

TQXString &TQXString::operator=(const char *text)
{
    if (!text) {
        _resize(0);
        return *this;
    }
    // The text lies in this string's own buffer, as in s = s.ToCharPtr() + 3. It is copied out
    // first, since resizing could move or overwrite it. The upper bound includes the terminator.
    if (text >= ToCharPtr() && text <= ToCharPtr() + Length()) {
        const TQXString copy(text);
        return *this = copy;
    }
    SetText(text, static_cast<uint32_t>(std::strlen(text)));
    return *this;
}

TQXString &TQXString::operator=(const TQXString &other)
{
    if (this != &other)
        SetText(other.ToCharPtr(), other.Length());
    return *this;
}

TQXString &TQXString::operator=(TQXString &&other) noexcept
{
    if (this != &other) {
        if (OnHeap())
            std::free(HeapData());
        // Takes over the whole store, block included, whereas assignment by copy keeps the block
        // of the target.
        std::memcpy(FStore, other.FStore, sizeof FStore);
        other.MakeEmpty();
    }
    return *this;
}

TQXString &TQXString::operator=(const AnsiString &text)
{
    SetText(text.data(), static_cast<uint32_t>(text.size()));
    return *this;
}

TQXString TQXString::operator+(const char *text) const
{
    TQXString r(*this);
    r += text;
    return r;
}

TQXString TQXString::operator+(const TQXString &other) const
{
    TQXString r(*this);
    r += other;
    return r;
}

TQXString &TQXString::operator+=(char c)
{
    const uint32_t n = Length();
    _resize(n + 1);
    // _resize has already put a NUL at n + 1, so the new character simply replaces the old one at
    // n.
    ToCharPtr()[n] = c;
    return *this;
}

TQXString &TQXString::operator+=(const char *text)
{
    if (text)
        Insert(Length(), text);
    return *this;
}

TQXString &TQXString::operator+=(const TQXString &other)
{
    Insert(Length(), other);
    return *this;
}

TQXString &TQXString::operator+=(const AnsiString &text)
{
    Insert(Length(), text);
    return *this;
}

// --- comparison --------------------------------------------------------------------

bool TQXString::operator==(const char *text) const
{
    // Null equals nothing, not even an empty string. Equality compares bytes, while < and > use
    // Czech collation: "Praha" and "PRAHA" are not equal, yet neither is less than the other.
    return text && std::strcmp(ToCharPtr(), text) == 0;
}

bool TQXString::operator==(const TQXString &other) const
{
    return std::strcmp(ToCharPtr(), other.ToCharPtr()) == 0;
}

bool TQXString::operator==(const AnsiString &text) const
{
    return std::strcmp(ToCharPtr(), text.c_str()) == 0;
}

// A null text makes both < and > false.
bool TQXString::operator<(const char *text) const { return text && str_cmp(ToCharPtr(), text) < 0; }
bool TQXString::operator<(const TQXString &other) const { return str_cmp(ToCharPtr(), other.ToCharPtr()) < 0; }
bool TQXString::operator<(const AnsiString &text) const { return str_cmp(ToCharPtr(), text.c_str()) < 0; }
bool TQXString::operator>(const char *text) const { return text && str_cmp(ToCharPtr(), text) > 0; }
bool TQXString::operator>(const TQXString &other) const { return str_cmp(ToCharPtr(), other.ToCharPtr()) > 0; }
bool TQXString::operator>(const AnsiString &text) const { return str_cmp(ToCharPtr(), text.c_str()) > 0; }

// Compares in three passes: letter weights over the shorter length, then the lengths, then the
// upper-cased bytes. Case does not count at all, and an accent that shares a group with its base
// letter counts only when the first two passes tie.
int str_cmp(const char *left, const char *right)
{
    const auto *l = reinterpret_cast<const unsigned char *>(left);
    const auto *r = reinterpret_cast<const unsigned char *>(right);
    const std::size_t ll = std::strlen(left);
    const std::size_t rl = std::strlen(right);
    const std::size_t n = ll < rl ? ll : rl;
    for (std::size_t i = 0; i < n; ++i) {
        const bool lch = IsCh(l + i);
        const bool rch = IsCh(r + i);
        // Equal bytes can be passed over unless one of them starts "ch". In "cihla" and "chata"
        // both begin with 'c', but the weights are 3 and 10, so "cihla" comes first.
        if (l[i] == r[i] && !lch && !rch)
            continue;
        const unsigned wl = lch ? kWeightCh : kWeight[l[i]];
        unsigned wr = kWeight[r[i]];
        // If only one side has the pair, the weights differ and the function returns below, so the
        // extra step matters only when both sides have it.
        if (rch) {
            wr = kWeightCh;
            ++i;  // the pair is one letter: skip its "h" in both texts
        }
        if (wl != wr)
            return wl > wr ? 1 : -1;
    }
    // Length decides before accents do: "pás" sorts before "pasy", because their first three
    // weights tie.
    if (ll != rl)
        return ll > rl ? 1 : -1;
    // Separates letters of one group by byte value, so "pas" comes before "pás". Unlisted
    // characters, which share weight 255, are told apart here too.
    for (std::size_t i = 0; i < ll; ++i) {
        const unsigned a = kUpper[l[i]];
        const unsigned b = kUpper[r[i]];
        if (a != b)
            return a > b ? 1 : -1;
    }
    return 0;
}

// --- editing -------------------------------------------------------------------------

void TQXString::Insert(uint32_t position, char c)
{
    const uint32_t n = Length();
    _resize(n + 1);
    // position must not exceed the old length, or the unsigned count of the tail wraps.
    _move(position, position + 1, n - position);
    ToCharPtr()[position] = c;
}

void TQXString::Insert(uint32_t position, const char *text, uint32_t count)
{
    if (!text)
        return;
    if (count == 0xFFFFFFFF)
        count = static_cast<uint32_t>(std::strlen(text));
    if (count == 0)
        return;
    // Growing may move the buffer and shifting the tail would overwrite the source, so a text from
    // this string is copied first. The copy has its own buffer, so the nested call does not come
    // back here.
    if (text >= ToCharPtr() && text <= ToCharPtr() + Length()) {
        const TQXString copy(text, static_cast<uint16_t>(16));
        Insert(position, copy.ToCharPtr(), count);
        return;
    }
    const uint32_t n = Length();
    // Grow, shift the tail, then fill the gap. For "XY" at position 1 of "abcd", the length
    // becomes 6, "bcd" and its NUL move from 1 to 3, and the copy gives "aXYbcd".
    _resize(n + count);
    _move(position, position + count, n - position);
    _copy(position, text, count);
}

void TQXString::Insert(uint32_t position, const TQXString &text)
{
    // Copying the object keeps its full length, including text after an inner NUL, which a copy
    // made from a char pointer would lose.
    if (&text == this) {
        const TQXString copy(text);
        Insert(position, copy.ToCharPtr(), copy.Length());
        return;
    }
    Insert(position, text.ToCharPtr(), text.Length());
}

void TQXString::Insert(uint32_t position, const AnsiString &text)
{
    Insert(position, text.data(), static_cast<uint32_t>(text.size()));
}

void TQXString::Clear()
{
    // A heap string keeps a buffer of one block after this; the destructor or a move assignment
    // frees it.
    _resize(0);
}

void TQXString::Remove(uint32_t position, uint32_t count)
{
    if (count == 0)
        return;
    // The tail must move before the string shrinks, since _resize may give up the memory that
    // holds it. position + count must not exceed the length.
    _move(position + count, position, Length() - position - count);
    _resize(Length() - count);
}

void TQXString::Replace(uint32_t position, const char *source, uint32_t count)
{
    if (!source)
        return;
    if (source >= ToCharPtr() && source <= ToCharPtr() + Length()) {
        const TQXString copy(source);
        Replace(position, copy.ToCharPtr(), count);
        return;
    }
    // Overwrites without shifting, and stops at a NUL or after count bytes. Putting "XYZ" at
    // position 4 of "abcdef" extends it to "abcdXYZ". position should not exceed the length, or
    // the bytes between would stay unset.
    const auto available = static_cast<uint32_t>(strnlen(source, count));
    if (position + available > Length())
        _resize(position + available);
    _copy(position, source, available);
}

void TQXString::Replace(uint32_t position, const TQXString &source, uint32_t count)
{
    // The copy lets a string be replaced with its own text.
    const TQXString copy(source);
    Replace(position, copy.ToCharPtr(), count);
}

void TQXString::Replace(uint32_t position, const AnsiString &source, uint32_t count)
{
    Replace(position, source.c_str(), count);
}

void TQXString::Cut(uint32_t length)
{
    // The string is shortened or left alone; 0xFFFFFFFF means no limit.
    if (length == 0xFFFFFFFF || length >= Length())
        return;
    _resize(length);
}

void TQXString::Trim()
{
    uint32_t end = Length();
    // Only spaces are removed, not tabs or line ends. In "  ab " end becomes 4 and start 2, the
    // text moves to the front and is cut to 2 characters. A text of spaces alone brings end to 0
    // and becomes empty.
    while (end > 0 && ToCharPtr()[end - 1] == ' ')
        --end;
    uint32_t start = 0;
    while (start < end && ToCharPtr()[start] == ' ')
        ++start;
    if (start > 0)
        _move(start, 0, Length() - start);
    _resize(end - start);
}

TQXString TQXString::RemoveSubStringSep(char separator)
{
    // Splits off the text before the first separator and drops the separator: "a;b" returns "a"
    // and leaves "b", and the next call returns "b" and leaves nothing. As "a;" also leaves an
    // empty string, a trailing separator cannot be noticed afterwards.
    const char *p = static_cast<const char *>(std::memchr(ToCharPtr(), separator, Length()));
    if (!p) {
        TQXString all(*this);
        Clear();
        return all;
    }
    const auto n = static_cast<uint32_t>(p - ToCharPtr());
    TQXString head(0u, 16);
    head.SetText(ToCharPtr(), n);
    Remove(0, n + 1);
    return head;
}

namespace {

// Formats into a stack buffer and, when the text is longer, into an exact heap buffer.
template <typename Sink>
void FormatInto(const char *format, va_list args, Sink sink)
{
    char buf[1024];
    va_list copy;
    // vsnprintf uses up the list it is given, so the first pass works on a copy and leaves args
    // for a second one.
    va_copy(copy, args);
    const int n = std::vsnprintf(buf, sizeof buf, format, copy);
    va_end(copy);
    if (n < 0) {
        sink("", 0);
        return;
    }
    // n does not count the NUL: 1023 characters still fit the stack buffer, while 1024 take the
    // second pass.
    if (static_cast<std::size_t>(n) < sizeof buf) {
        sink(buf, static_cast<uint32_t>(n));
        return;
    }
    std::string big(static_cast<std::size_t>(n) + 1, '\0');
    std::vsnprintf(big.data(), big.size(), format, args);
    sink(big.data(), static_cast<uint32_t>(n));
}

}  // namespace

void TQXString::PrintF(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    // The string changes only after formatting is complete, so an argument may point to its own
    // text.
    FormatInto(format, args, [this](const char *text, uint32_t n) { SetText(text, n); });
    va_end(args);
}

void TQXString::PrintF(uint32_t position, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    FormatInto(format, args, [this, position](const char *text, uint32_t n) {
        // Keeps the first position characters and appends the result: with position 3, "abcdef"
        // and "%d" of 7 give "abc7". A position at or past the end simply appends.
        Cut(position);
        Insert(Length(), text, n);
    });
    va_end(args);
}

// --- case and diacritics ----------------------------------------------------------

char ToUpper(char c) { return static_cast<char>(kUpper[static_cast<unsigned char>(c)]); }
// The cast to unsigned char matters where char is signed: 0xE8 would otherwise index the table at
// -24.
char ToLower(char c) { return static_cast<char>(kLower[static_cast<unsigned char>(c)]); }

void TQXString::ToUpper()
{
    // The :: reaches the free function, which the member of the same name hides.
    for (uint32_t i = 0; i < Length(); ++i)
        ToCharPtr()[i] = ::ToUpper(ToCharPtr()[i]);
}

void TQXString::ToLower()
{
    for (uint32_t i = 0; i < Length(); ++i)
        ToCharPtr()[i] = ::ToLower(ToCharPtr()[i]);
}

void TQXString::ToUpper(uint32_t index)
{
    // Only the empty string is guarded; index must be below the length. The same holds for the
    // other single-character forms.
    if (Length())
        ToCharPtr()[index] = ::ToUpper(ToCharPtr()[index]);
}

void TQXString::ToLower(uint32_t index)
{
    if (Length())
        ToCharPtr()[index] = ::ToLower(ToCharPtr()[index]);
}

void TQXString::ToANSI()
{
    // Replaces accented letters one byte for one, so "Šťáva" becomes "Stava" and the length does
    // not change.
    for (uint32_t i = 0; i < Length(); ++i)
        ToCharPtr()[i] = static_cast<char>(kAnsi[static_cast<unsigned char>(ToCharPtr()[i])]);
}

void TQXString::ToANSI(uint32_t index)
{
    if (Length())
        ToCharPtr()[index] = static_cast<char>(kAnsi[static_cast<unsigned char>(ToCharPtr()[index])]);
}

// --- UTF-8 ------------------------------------------------------------------------------

void TQXString::ToUTF8()
{
    // The whole content: a NUL inside the text must not cut off what follows it (an XML
    // writer would lose the rest of its line).
    const uint32_t n = Length();
    // Built apart from the source because the text grows while it is being read.
    std::string out;
    out.reserve(n + n / 4 + 8);
    for (uint32_t i = 0; i < n; ++i) {
        const char16_t u = cp1250::ToUnicode(static_cast<unsigned char>(ToCharPtr()[i]));
        if (u < 0x80) {
            out += static_cast<char>(u);
        } else if (u < 0x800) {
            // č is U+010D: the upper bits give 0xC4 and the lower six 0x8D.
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            // The euro sign, U+20AC, becomes E2 82 AC. Longer forms are not needed, as a char16_t
            // cannot exceed 0xFFFF.
            out += static_cast<char>(0xE0 | (u >> 12));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    SetText(out.data(), static_cast<uint32_t>(out.size()));
}

void TQXString::FromUTF8()
{
    // s points into this string's own buffer, so the result is collected in out and stored at the
    // very end.
    const auto &reverse = ReverseTable();
    const auto *s = reinterpret_cast<const unsigned char *>(ToCharPtr());
    const std::size_t n = std::strlen(ToCharPtr());
    std::string out;
    out.reserve(n);
    // Code points without a Windows-1250 byte, and values above 0xFFFF, become the default
    // character.
    auto put = [&](uint32_t cp) {
        const uint16_t b = cp <= 0xFFFF ? reverse[cp] : 0xFFFF;
        out += b == 0xFFFF ? cp1250::kDefaultChar : static_cast<char>(b);
    };
    std::size_t i = 0;
    while (i < n) {
        const unsigned c = s[i];
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        std::size_t len = 0;
        unsigned lead = 0;
        // The leading bits of the first byte give the length of the sequence, and the rest start
        // the code point. Forms of 5 and 6 bytes are recognised so that they are consumed as one
        // unit.
        if ((c & 0xE0) == 0xC0) { len = 2; lead = c & 0x1F; }
        else if ((c & 0xF0) == 0xE0) { len = 3; lead = c & 0x0F; }
        else if ((c & 0xF8) == 0xF0) { len = 4; lead = c & 0x07; }
        else if ((c & 0xFC) == 0xF8) { len = 5; lead = c & 0x03; }
        else if ((c & 0xFE) == 0xFC) { len = 6; lead = c & 0x01; }
        // Length 0 means a continuation byte out of place, or 0xFE or 0xFF; the other case is a
        // sequence cut off by the end of the text. One byte is consumed, and decoding resumes at
        // the next.
        if (len == 0 || i + len > n) {
            put(0xFF00 + c);  // a stray byte keeps its value in the unit 0xFF00 + byte
            ++i;
            continue;
        }
        // For C4 8D the lead is 4; shifting by 6 and adding 0x0D gives 0x10D, which the table
        // turns into 0xE8, č.
        uint64_t cp = lead;
        for (std::size_t k = 1; k < len; ++k)
            cp = (cp << 6) | (s[i + k] & 0x3F);
        // Surrogates and values above 0xFFFF become 0x110000, which lies outside the table, so the
        // whole sequence yields one default character.
        put(cp > 0xFFFF || (cp >= 0xD800 && cp <= 0xDFFF) ? 0x110000 : static_cast<uint32_t>(cp));
        i += len;
    }
    SetText(out.data(), static_cast<uint32_t>(out.size()));
}

TQXString Utf8ToQX(const std::string &utf8)
{
    // Until the next line runs, s holds raw UTF-8 bytes, not Windows-1250 text.
    TQXString s(utf8);
    s.FromUTF8();
    return s;
}

std::string QXToUtf8(const TQXString &text)
{
    TQXString s(text);
    s.ToUTF8();
    return s.ToAnsiString();
}

// --- stream forms ----------------------------------------------------------------------
//
//   current form:  u32 length (little-endian), then the bytes, no terminator
//   old form:      u16 length; 0xFFFF means a u32 length follows; then the bytes
// A length beyond the bytes that remain is refused before anything is allocated.

void TQXString::Write(TStream &stream) const
{
    const uint32_t n = Length();
    // Shifting out the bytes fixes their order whatever the machine: length 300 is written as 2C
    // 01 00 00.
    const unsigned char len[4] = {static_cast<unsigned char>(n), static_cast<unsigned char>(n >> 8),
                                  static_cast<unsigned char>(n >> 16), static_cast<unsigned char>(n >> 24)};
    stream.WriteBuffer(len, 4);
    stream.WriteBuffer(ToCharPtr(), n);
}

void TQXString::SetTextFromStream(TStream &stream, uint32_t length)
{
    // The window test comes first, so Remaining is asked only when the window is too short. A
    // refused length leaves the old text untouched, because the string is resized afterwards.
    if (static_cast<int64_t>(length) > stream.WindowRemaining() && static_cast<int64_t>(length) > stream.Remaining())
        throw EQXException(kBadLength);
    _resize(length);
    stream.ReadBuffer(ToCharPtr(), length);
}

void TQXString::Read(TStream &stream)
{
    unsigned char len[4];
    stream.ReadBuffer(len, 4);
    // The casts come before the shifts: an unsigned char would be promoted to int, and a top byte
    // of 0x80 or more would shift into the sign.
    SetTextFromStream(stream, uint32_t(len[0]) | uint32_t(len[1]) << 8 | uint32_t(len[2]) << 16 |
                                  uint32_t(len[3]) << 24);
}

void TQXString::ReadOld(TStream &stream)
{
    unsigned char len[2];
    stream.ReadBuffer(len, 2);
    const uint32_t shortLen = uint32_t(len[0]) | uint32_t(len[1]) << 8;
    // 0xFFFF is the escape to the current form, so the short form reaches 65534 bytes at most.
    if (shortLen == 0xFFFF) {
        Read(stream);
        return;
    }
    SetTextFromStream(stream, shortLen);
}

// --- TQXStringParser -----------------------------------------------------------------

TQXStringParser::TQXStringParser(char separator, const TQXString &text)
    : FText(text), FSeparator(separator)
{
}

bool TQXStringParser::Next()
{
    // Collects characters up to the next separator, steps over it and trims spaces: "a, b" with
    // ',' gives "a", then "b".
    FToken.Clear();
    const uint32_t n = FText.Length();
    while (FPosition < n && FText[FPosition] != FSeparator)
        FToken += FText[FPosition++];
    if (FPosition < n)
        ++FPosition;
    FToken.Trim();
    // False means an empty token, which occurs at the end of the text but also between two
    // separators. The position has moved on by then: for "a,,b" the second call returns false and
    // a third gives "b".
    return !FToken.IsEmpty();
}
