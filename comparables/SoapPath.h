// The answer documents of the deposit service, read by backslash paths, and the small text
// helpers its requests are built with.
//
// An answer document is scanned once into a list of events: start tags, end tags and text
// runs. A text run is trimmed, its inner white space packed to one blank, and left out when
// nothing remains; an empty-element tag ("<id/>") gives no event at all, so an element
// written that way counts as absent. The current name of a text run is the name of the last
// start or end tag before it. Comments, processing instructions and a document type
// declaration are skipped (nothing outside the document is ever read); the five predefined
// entities and character references are decoded. The scanner never fails: a damaged
// document gives the events up to the damage.
//
// A document of more elements than kMaxXmlPathEvents events can stand for is read up to
// there, as a damaged one: a card has some hundred elements, a search of 16 000 rows a
// quarter of a million events, and a hostile answer of tiny elements stays bounded.
//
// A path is steps separated by backslashes, each ended by one ("output\id\logItem\"); a step
// "name#n" wants the n-th occurrence of that element under its parent step's occurrence,
// a step without "#" the first.
#pragma once

#include "QXString.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TQXDateTime;

constexpr size_t kMaxXmlPathEvents = size_t(1) << 20;

class TXmlPathReader {
public:
    // xml: the answer document in Windows-1250. The reader keeps the document (moved in when
    // it can be) and per event only offsets: an answer takes some three times its size,
    // whatever its shape.
    explicit TXmlPathReader(std::string_view xml);
    explicit TXmlPathReader(std::string &&xml);
    explicit TXmlPathReader(const char *xml) : TXmlPathReader(std::string_view(xml)) {}
    TXmlPathReader(const TXmlPathReader &) = delete;
    TXmlPathReader &operator=(const TXmlPathReader &) = delete;

    // The text of the first run at base + name + "\" whose step occurrences all match;
    // empty when there is none.
    TQXString Value(std::string_view base, std::string_view name) const;
    // How many elements reach the last step of path while the steps before it stand on
    // their wanted occurrences (every occurrence of the last step counts).
    int Count(std::string_view path) const;
    // The rows of path in one pass over the document: row i (from 1, as Count numbers them)
    // holds for each field what Value(path with "#i" on its last step, field) gives; an
    // empty field holds the row element's own text (what Value gives for the path itself).
    std::vector<std::vector<TQXString>> Rows(std::string_view path, const std::vector<std::string_view> &fields) const;

    // Empty 0, a text that is no 32-bit integer -1.
    int32_t IntValue(std::string_view base, std::string_view name) const;
    // Empty 0, the integer's low byte, a text that is no integer 255.
    uint8_t ByteValue(std::string_view base, std::string_view name) const;
    // Empty 0.0, a text that is no number NaN. A full stop (or a comma) is the decimal
    // separator whatever the locale; blanks are dropped.
    double DoubleValue(std::string_view base, std::string_view name) const;

    size_t EventCount() const { return FEvents.size(); }

private:
    enum class TKind : uint8_t { Start, End, Text };
    // A tag's name, or a text run's current name, lies in the document; a run's text lies in
    // the document when it needed no change, else in FTexts.
    struct TEvent {
        uint32_t NameAt;
        uint32_t TextAt;
        uint32_t TextLength;
        uint16_t NameLength;
        TKind Kind;
        bool OwnText;
    };
    void Scan();
    std::string_view Name(const TEvent &event) const { return std::string_view(FXml).substr(event.NameAt, event.NameLength); }
    std::string_view Text(const TEvent &event) const
    {
        return std::string_view(event.OwnText ? FTexts : FXml).substr(event.TextAt, event.TextLength);
    }
    std::string FXml;
    std::string FTexts;
    std::vector<TEvent> FEvents;
};

// The typed readers over a value already read: IntValue's, ByteValue's and DoubleValue's rules.
int32_t XmlIntText(const TQXString &text);
uint8_t XmlByteText(const TQXString &text);
double XmlDoubleText(const TQXString &text);

// The own texts of a list's items (path ends at the item's step), each followed by end, as
// one message: read in one pass, gathered as bytes (the string type grows by 16 bytes).
TQXString XmlItemLines(const TXmlPathReader &reader, std::string_view path, std::string_view end);

// The same answers over a document scanned for the one call.
TQXString GetXmlValue(std::string_view xml, std::string_view base, std::string_view name);
int CountXmlElements(std::string_view xml, std::string_view path);

// A value as it goes into a request: bytes below 0x20 dropped (line breaks and tabs too),
// "&" "'" "<" ">" as entities, every other byte (the double quote, UTF-8 sequences) copied.
std::string EscapeXmlText(std::string_view text);
// Windows-1250 text as UTF-8, escaped as above.
std::string RequestText(const TQXString &text);
// "yyyy-mm-dd", the year padded with blanks to four places.
std::string FormatIsoDate(const TQXDateTime &date);
