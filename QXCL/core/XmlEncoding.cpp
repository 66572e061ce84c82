/*
 * Prepares the bytes of an XML document for a reader that takes UTF-8, and refuses those it could
 * not read. XmlTextToUtf8 looks at the byte-order mark first, then at the encoding named in the
 * XML declaration, and by these either leaves the bytes alone, checks them as UTF-8 or converts
 * them from Windows-1250. An empty result means the document can go on to the reader; otherwise it
 * is the Czech message for the user. The bytes are rewritten in the Windows-1250 case alone, where
 * the declared name is changed to match.
 */
#include "XmlEncoding.h"

#include "Cp1250.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace {

// A declaration longer than this is no declaration a writer makes.
constexpr size_t kDeclarationLimit = 1024;
// An encoding name in a message: the name is the document's, not ours.
constexpr size_t kShownNameLimit = 40;

// Writes one to three bytes, which covers code points up to 0xFFFF and so all of Windows-1250. For
// U+010D the two-byte branch gives 0xC0 | 4 = 0xC4 and 0x80 | 0x0D = 0x8D.
void AppendUtf8(std::string &out, char32_t cp)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// The length is given separately because some prefixes contain zero bytes, at which a plain C
// string comparison would stop.
bool StartsWith(const std::string &bytes, const char *prefix, size_t length)
{
    return bytes.size() >= length && bytes.compare(0, length, prefix, length) == 0;
}

// Byte-order marks and the first bytes of a UTF-16 or UTF-32 "<?xml": the reader decodes these itself.
bool WideOrMarked(const std::string &bytes)
{
    return StartsWith(bytes, "\xFE\xFF", 2) || StartsWith(bytes, "\xFF\xFE", 2) ||
           StartsWith(bytes, "\0\0\xFE\xFF", 4) || StartsWith(bytes, "\0<", 2) || StartsWith(bytes, "<\0", 2);
}

struct TDeclared {
    size_t Start = 0, Length = 0;  // of the name inside the bytes
    std::string Name;              // lower case
};

// The encoding the declaration at the start names; an empty name when there is none.
TDeclared DeclaredEncoding(const std::string &bytes)
{
    TDeclared declared;
    if (!StartsWith(bytes, "<?xml", 5))
        return declared;
    // Searching a limited view keeps a document without a closing "?>" from being scanned to its
    // end.
    const size_t end = std::string_view(bytes).substr(0, kDeclarationLimit).find("?>");
    if (end == std::string::npos)
        return declared;
    // This search may run past the declaration into the document, so a hit beyond end counts as
    // none.
    const size_t key = bytes.find("encoding", 5);
    if (key == std::string::npos || key > end)
        return declared;
    size_t i = key + 8;
    while (i < end && std::isspace(static_cast<unsigned char>(bytes[i])))
        ++i;
    if (i >= end || bytes[i] != '=')
        return declared;
    ++i;
    while (i < end && std::isspace(static_cast<unsigned char>(bytes[i])))
        ++i;
    if (i >= end || (bytes[i] != '"' && bytes[i] != '\''))
        return declared;
    const char quote = bytes[i++];
    const size_t close = bytes.find(quote, i);
    if (close == std::string::npos || close > end)
        return declared;
    // In <?xml version="1.0" encoding="Windows-1250"?> the key is found at 20 and the opening
    // quote at 29, so Start is 30 and Length 12. Both count bytes of the original text, ready for
    // replacing the name in place.
    declared.Start = i;
    declared.Length = close - i;
    declared.Name = bytes.substr(i, close - i);
    std::transform(declared.Name.begin(), declared.Name.end(), declared.Name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return declared;
}

bool OneOf(const std::string &name, std::initializer_list<const char *> names)
{
    return std::any_of(names.begin(), names.end(), [&](const char *n) { return name == n; });
}

}  // namespace

// Decodes each sequence instead of just checking its shape, since some well-formed sequences are
// still forbidden. Empty input is valid.
bool IsValidUtf8(const std::string &bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const size_t n = bytes.size();
    for (size_t i = 0; i < n;) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t extra;
        // The smallest code point that needs a sequence of this length; anything below it was
        // encoded too long.
        char32_t cp, least;
        if ((c & 0xE0) == 0xC0) {
            extra = 1, cp = c & 0x1F, least = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, cp = c & 0x0F, least = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, cp = c & 0x07, least = 0x10000;
        } else {
            return false;
        }
        // A sequence takes extra + 1 bytes, so this refuses one cut off by the end and keeps the
        // loop below inside the text.
        if (n - i <= extra)
            return false;
        for (size_t k = 1; k <= extra; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        // Refuses overlong forms (C0 80 decodes to 0, below 0x80), values past the end of Unicode
        // and the surrogates, which belong to UTF-16.
        if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

std::string Cp1250ToUtf8(const std::string &bytes)
{
    std::string out;
    // A guess at the growth from accented letters; the string still grows if they are more
    // frequent.
    out.reserve(bytes.size() + bytes.size() / 4);
    for (const char c : bytes)
        AppendUtf8(out, cp1250::ToUnicode(static_cast<unsigned char>(c)));
    return out;
}

TQXString XmlTextToUtf8(std::string &bytes)
{
    // A UTF-8 mark outranks the declaration, which is not even looked at here.
    if (StartsWith(bytes, "\xEF\xBB\xBF", 3))
        return IsValidUtf8(bytes) ? TQXString() : TQXString("Dokument označený jako UTF-8 obsahuje neplatné znaky."_cz);
    if (WideOrMarked(bytes))
        return TQXString();
    const TDeclared declared = DeclaredEncoding(bytes);
    // Must come before the UTF-8 check: a Windows-1250 text of plain ASCII would pass that check,
    // yet still carry its old encoding name to the reader.
    if (OneOf(declared.Name, {"windows-1250", "cp1250", "cp-1250", "x-cp1250"})) {
        std::string converted = Cp1250ToUtf8(bytes);
        // the declaration is ASCII, so its place is the same in the converted text
        converted.replace(declared.Start, declared.Length, "UTF-8");
        bytes = std::move(converted);
        return TQXString();
    }
    // a wide encoding named over 8-bit bytes: the reader takes them as UTF-8
    if (OneOf(declared.Name, {"", "utf-8", "utf8", "us-ascii", "ascii", "utf-16", "utf-32"})) {
        if (IsValidUtf8(bytes))
            return TQXString();
        return declared.Name.empty()
                   ? TQXString("Dokument neuvádí své kódování a není v kódování UTF-8."_cz)
                   : TQXString("Dokument označený jako UTF-8 obsahuje neplatné znaky."_cz);
    }
    // the reader decodes Latin-1 itself
    if (OneOf(declared.Name, {"iso-8859-1", "latin1", "latin-1"}))
        return TQXString();
    // The name is cut and its control and non-ASCII bytes become '?', so a damaged document cannot
    // flood or garble the message.
    std::string name = declared.Name.substr(0, kShownNameLimit);
    for (char &c : name)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x80)
            c = '?';
    return TQXString("Dokument je v kódování „"_cz) + TQXString(name) + TQXString("“, které program neumí přečíst."_cz);
}
