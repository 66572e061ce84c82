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

class TXmlPathReader {
public:
    // xml: the answer document in Windows-1250.
    explicit TXmlPathReader(std::string_view xml);
    // The events point into the reader's own copy of the document.
    TXmlPathReader(const TXmlPathReader &) = delete;
    TXmlPathReader &operator=(const TXmlPathReader &) = delete;

    // The text of the first run at base + name + "\" whose step occurrences all match;
    // empty when there is none.
    TQXString Value(std::string_view base, std::string_view name) const;
    // How many elements reach the last step of path while the steps before it stand on
    // their wanted occurrences (every occurrence of the last step counts).
    int Count(std::string_view path) const;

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
    struct TEvent {
        TKind Kind;
        std::string_view Name;  // of the tag; of a text run, the current name
        std::string Text;
    };
    std::string FXml;
    std::vector<TEvent> FEvents;
};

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
