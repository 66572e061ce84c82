// The path reader of the deposit's answer documents and the request text helpers.
#include "SoapPath.h"

#include "QXDate.h"
#include "QXFormat.h"
#include "XsdNumber.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Scans an XML document once into a flat list of start, end and text events, then answers path
// queries by walking that list; no tree is built. A path is a run of names, each ended by a
// backslash, and a query moves one step deeper or back as matching tags pass. The constructors do
// the scan, so the const queries share its finished events and can be repeated cheaply. Found text
// is turned into numbers by separate converters, which keep an empty value apart from an
// unreadable one. The last functions work the other way and prepare text and dates for requests.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Trimmed, inner white space packed to one blank.
std::string Normalised(std::string_view raw)
{
    std::string out;
    out.reserve(raw.size());
    bool gap = false;
    for (char c : raw) {
        if (IsBlank(c)) {
            // A blank is only remembered here and written before the next visible character.
            // Leading blanks leave the gap unset and a trailing gap is never written, so "  a   b
            // " becomes "a b".
            gap = !out.empty();
            continue;
        }
        if (gap)
            out.push_back(' ');
        gap = false;
        out.push_back(c);
    }
    return out;
}

// Appends one character reference in the ANSI encoding of the surrounding text. ASCII goes in
// directly; anything higher is built as UTF-8 and converted. Code 269 (0x10D) gives the bytes C4
// 8D before conversion.
void AppendCodePoint(std::string &out, uint32_t code)
{
    // Zero, surrogates and values above the Unicode range add nothing, but the caller still
    // consumes the reference, so "&#0;" disappears from the text.
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return;
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
        return;
    }
    std::string utf8;
    if (code < 0x800) {
        utf8 += static_cast<char>(0xC0 | (code >> 6));
    } else if (code < 0x10000) {
        utf8 += static_cast<char>(0xE0 | (code >> 12));
        utf8 += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    } else {
        utf8 += static_cast<char>(0xF0 | (code >> 18));
        utf8 += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        utf8 += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    }
    utf8 += static_cast<char>(0x80 | (code & 0x3F));
    out += Utf8ToQX(utf8).ToAnsiString();
}

// The entity at text[0] == '&': appends what it stands for and gives its length; 0 when it
// is no entity this reader knows (the ampersand then stays as it is).
size_t DecodeEntity(std::string_view text, std::string &out)
{
    const size_t semicolon = text.find(';');
    // The limit keeps a stray ampersand from pairing with a distant semicolon: at most 11
    // characters may stand between the two.
    if (semicolon == std::string_view::npos || semicolon > 12)
        return 0;
    const std::string_view name = text.substr(1, semicolon - 1);
    static constexpr std::pair<std::string_view, char> kNamed[] = {
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    for (const auto &[entity, c] : kNamed)
        if (name == entity) {
            out.push_back(c);
            return semicolon + 1;
        }
    if (name.size() < 2 || name[0] != '#')
        return 0;
    // For "&#x41;" the name is "#x41" and the digits are "41", so the code becomes 4 * 16 + 1 =
    // 65, the letter A, and the length returned is 6.
    const bool hex = name[1] == 'x' || name[1] == 'X';
    const std::string_view digits = name.substr(hex ? 2 : 1);
    if (digits.empty())
        return 0;
    uint32_t code = 0;
    for (char c : digits) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return 0;
        code = code * (hex ? 16 : 10) + static_cast<uint32_t>(digit);
        // Checked after every digit, so the 32-bit code cannot overflow however many digits
        // follow. Such a reference stays in the text as written.
        if (code > 0x10FFFF)
            return 0;
    }
    AppendCodePoint(out, code);
    return semicolon + 1;
}

// Goes through the text once and does not look again at what it has produced, so "&amp;lt;"
// becomes "&lt;" and not "<".
std::string Decoded(std::string_view text)
{
    if (text.find('&') == std::string_view::npos)
        return std::string(text);
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '&')
            if (const size_t length = DecodeEntity(text.substr(i), out)) {
                i += length;
                continue;
            }
        out.push_back(text[i++]);
    }
    return out;
}

// One element of a path. Name is a view into the path string, which must outlive the steps. Wanted
// is the 1-based number of the element among its matches and is 1 when the path gives none.
struct TStep {
    std::string_view Name;
    int Wanted = 1;
};

// The steps of a path: every part ended by a backslash.
std::vector<TStep> Steps(std::string_view path)
{
    std::vector<TStep> steps;
    size_t start = 0;
    // Text after the last backslash is dropped, so a path must end with one: "a\b#2\" gives a (1)
    // and b (2), while "a\b" gives only a.
    for (size_t end; (end = path.find('\\', start)) != std::string_view::npos; start = end + 1) {
        TStep step{path.substr(start, end - start)};
        if (const size_t hash = step.Name.find('#'); hash != std::string_view::npos) {
            int32_t n = 0;
            const std::string number(step.Name.substr(hash + 1));
            // An unreadable number becomes 0. Counts start at 1 once an element is entered, so
            // wherever this step's number is checked it matches nothing.
            step.Wanted = TryStrToInt(number.c_str(), n) ? n : 0;
            step.Name = step.Name.substr(0, hash);
        }
        steps.push_back(step);
    }
    return steps;
}

// Compares only the first upTo steps. Value passes all of them; Count and Rows leave out the last,
// whose number may then be anything.
bool OnWanted(const std::vector<TStep> &steps, const std::vector<int> &counts, size_t upTo)
{
    for (size_t j = 0; j < upTo; ++j)
        if (counts[j] != steps[j].Wanted)
            return false;
    return true;
}

}  // namespace

TXmlPathReader::TXmlPathReader(std::string_view xml) : FXml(xml)
{
    Scan();
}

// Chosen for a temporary or moved std::string, whose characters are taken over instead of copied.
TXmlPathReader::TXmlPathReader(std::string &&xml) : FXml(std::move(xml))
{
    Scan();
}

// Fills FEvents in document order. Events hold offsets, not pointers, because FTexts may move in
// memory while it grows. Malformed input raises no error: an unclosed construct ends the scan, and
// the events gathered so far stay usable.
void TXmlPathReader::Scan()
{
    const std::string_view doc(FXml);
    // The name of the last tag seen, opening or closing, which is stored with every text event. In
    // "<a>x<b>y</b>z</a>" the run z therefore carries the name b, and a query for a finds only x.
    uint32_t currentAt = 0;
    uint16_t currentLength = 0;
    auto text = [&](size_t at, size_t length, bool decode) {
        const std::string_view raw = doc.substr(at, length);
        bool change = false;
        // Most runs need no change and are stored as a place in the document. A copy is made only
        // for tabs, line breaks, outer or doubled blanks, or an ampersand that has to be decoded.
        for (size_t i = 0; i < raw.size() && !change; ++i)
            change = raw[i] == '\t' || raw[i] == '\r' || raw[i] == '\n' || (decode && raw[i] == '&') ||
                     (raw[i] == ' ' && (i == 0 || i + 1 == raw.size() || raw[i + 1] == ' '));
        if (!change) {
            if (!raw.empty())
                FEvents.push_back({currentAt, uint32_t(at), uint32_t(length), currentLength, TKind::Text, false});
            return;
        }
        // White space is packed before entities are decoded, so a blank or line break written as a
        // character reference survives.
        std::string run = Normalised(raw);
        if (decode)
            run = Decoded(run);
        if (run.empty())
            return;
        FEvents.push_back({currentAt, uint32_t(FTexts.size()), uint32_t(run.size()), currentLength, TKind::Text, true});
        FTexts += run;
    };
    size_t i = 0;
    // The event limit bounds memory; the rest of a longer document is left unread. One turn can
    // add a text and a tag, so the list may end one event above the limit.
    while (i < doc.size() && FEvents.size() < kMaxXmlPathEvents) {
        const size_t open = doc.find('<', i);
        text(i, open == std::string_view::npos ? doc.size() - i : open - i, true);
        if (open == std::string_view::npos)
            break;
        const std::string_view rest = doc.substr(open);
        size_t close;
        // The special forms must be tested before ordinary tags, and comments and CDATA before the
        // general "<!" case, which would otherwise swallow them.
        if (rest.starts_with("<?")) {
            close = doc.find("?>", open + 2);
            i = close == std::string_view::npos ? doc.size() : close + 2;
            continue;
        }
        if (rest.starts_with("<!--")) {
            close = doc.find("-->", open + 4);
            i = close == std::string_view::npos ? doc.size() : close + 3;
            continue;
        }
        if (rest.starts_with("<![CDATA[")) {
            close = doc.find("]]>", open + 9);
            if (close == std::string_view::npos)
                break;
            // CDATA is literal, so ampersands stay as they are, but its white space is packed like
            // that of other text.
            text(open + 9, close - open - 9, false);
            i = close + 3;
            continue;
        }
        if (rest.starts_with("<!")) {
            // a document type declaration, its internal subset included
            const size_t bracket = doc.find('[', open);
            close = doc.find('>', open);
            // A bracket counts as the internal subset only when it comes before the first ">"; a
            // later one belongs to other content, such as a CDATA section.
            if (bracket != std::string_view::npos && close != std::string_view::npos && bracket < close) {
                close = doc.find("]", bracket);
                close = close == std::string_view::npos ? close : doc.find('>', close);
            }
            i = close == std::string_view::npos ? doc.size() : close + 1;
            continue;
        }
        // a tag: its end is the first ">" outside a quoted attribute value
        const bool end = rest.starts_with("</");
        size_t j = open + (end ? 2 : 1);
        const size_t nameStart = j;
        while (j < doc.size() && !IsBlank(doc[j]) && doc[j] != '>' && doc[j] != '/')
            ++j;
        // no step is this long: a longer name is cut, it matches none either way
        const auto nameLength = uint16_t(std::min<size_t>(j - nameStart, 0xFFFF));
        char quote = 0;
        for (; j < doc.size(); ++j) {
            if (quote) {
                if (doc[j] == quote)
                    quote = 0;
            } else if (doc[j] == '"' || doc[j] == '\'') {
                quote = doc[j];
            } else if (doc[j] == '>') {
                break;
            }
        }
        if (j >= doc.size())
            break;
        // A self-closing element leaves no events: it is neither counted nor numbered nor made a
        // row, whereas "<b></b>" is. The current name also stays, so text after it still belongs
        // to the element around it.
        const bool empty = !end && doc[j - 1] == '/';
        if (!empty && nameLength > 0) {
            FEvents.push_back({uint32_t(nameStart), 0, 0, nameLength, end ? TKind::End : TKind::Start, false});
            currentAt = uint32_t(nameStart);
            currentLength = nameLength;
        }
        i = j + 1;
    }
}

// Returns the first text run at the path, or an empty string. The base must be empty or end with a
// backslash. Elements not named in the path are passed over, so a step matches at any depth below
// the previous one and the first step need not be the root.
TQXString TXmlPathReader::Value(std::string_view base, std::string_view name) const
{
    std::string path(base);
    path += name;
    path += '\\';
    const std::vector<TStep> steps = Steps(path);
    const size_t k = steps.size();
    if (k == 0)
        return TQXString();
    // One entry more than there are steps, because leaving the last step clears counts[k].
    std::vector<int> counts(k + 1, 0);
    size_t d = 0;
    for (const TEvent &event : FEvents) {
        switch (event.Kind) {
        case TKind::Start:
            if (d < k && Name(event) == steps[d].Name) {
                // With "<A><B>1</B><B>2</B></A>" and the path A\B#2\, the first B sets counts[1]
                // to 1 and its text is refused; the second makes it 2 and "2" is returned.
                ++counts[d];
                ++d;
            }
            break;
        case TKind::End:
            if (d > 0 && Name(event) == steps[d - 1].Name) {
                // Leaving an element restarts the numbering of the step below it, so the next
                // parent counts its children from 1. The first step is never reset and is numbered
                // through the whole document.
                counts[d] = 0;
                --d;
            }
            break;
        case TKind::Text:
            if (d == k && Name(event) == steps[k - 1].Name && OnWanted(steps, counts, k))
                return TQXString(std::string(Text(event)));
            break;
        }
    }
    return TQXString();
}

// Counts the elements matching the last step, whatever number that step carries, while the earlier
// steps must be the wanted ones. The path needs its closing backslash.
int TXmlPathReader::Count(std::string_view path) const
{
    const std::vector<TStep> steps = Steps(path);
    const size_t k = steps.size();
    if (k == 0)
        return 0;
    std::vector<int> counts(k + 1, 0);
    size_t d = 0;
    int count = 0;
    for (const TEvent &event : FEvents) {
        if (event.Kind == TKind::Start && d < k && Name(event) == steps[d].Name) {
            ++counts[d];
            ++d;
            if (d == k && OnWanted(steps, counts, k - 1))
                ++count;
        } else if (event.Kind == TKind::End && d > 0 && Name(event) == steps[d - 1].Name) {
            counts[d] = 0;
            --d;
        }
    }
    return count;
}

// Gives one row for each element at the path and one string for each field, in the order of the
// fields. For rows "<R><n>a</n></R><R><c>7</c></R>" and the fields n and c, the result is {a,
// empty} and {empty, 7}. Field names are compared whole, without "#" numbers or nested paths.
std::vector<std::vector<TQXString>> TXmlPathReader::Rows(std::string_view path,
                                                        const std::vector<std::string_view> &fields) const
{
    std::vector<std::vector<TQXString>> rows;
    const std::vector<TStep> rowSteps = Steps(path);
    const size_t k = rowSteps.size();
    if (k == 0)
        return rows;
    // each field walks as Value walks its own path (the row's steps and the field), so
    // damaged nesting reads as it would there; all walks share the one pass
    struct TWalk {
        std::vector<TStep> Steps;
        std::vector<int> Counts;
        size_t Depth = 0;
        std::vector<bool> Found;  // per row
    };
    std::vector<TWalk> walks(fields.size());
    for (size_t f = 0; f < fields.size(); ++f) {
        walks[f].Steps = rowSteps;
        // an empty field is the row element's own text
        if (!fields[f].empty())
            walks[f].Steps.push_back({fields[f], 1});
        walks[f].Counts.assign(k + 2, 0);
    }
    std::vector<int> counts(k + 1, 0);
    size_t d = 0;
    for (const TEvent &event : FEvents) {
        const std::string_view name = Name(event);
        if (event.Kind == TKind::Start && d < k && name == rowSteps[d].Name) {
            ++counts[d];
            ++d;
            // The row is opened at its start tag, before any of its text arrives, so a row without
            // a single field still keeps its place.
            if (d == k && OnWanted(rowSteps, counts, k - 1) && size_t(counts[k - 1]) == rows.size() + 1)
                rows.emplace_back(fields.size());
        } else if (event.Kind == TKind::End && d > 0 && name == rowSteps[d - 1].Name) {
            counts[d] = 0;
            --d;
        }
        for (size_t f = 0; f < walks.size(); ++f) {
            TWalk &w = walks[f];
            const size_t wk = w.Steps.size();
            switch (event.Kind) {
            case TKind::Start:
                if (w.Depth < wk && name == w.Steps[w.Depth].Name) {
                    ++w.Counts[w.Depth];
                    ++w.Depth;
                }
                break;
            case TKind::End:
                if (w.Depth > 0 && name == w.Steps[w.Depth - 1].Name) {
                    w.Counts[w.Depth] = 0;
                    --w.Depth;
                }
                break;
            case TKind::Text: {
                // A field is taken from its first element in the row only. The number of the row
                // step is not compared, since it selects the row below.
                if (w.Depth != wk || name != w.Steps[wk - 1].Name || (wk > k && w.Counts[wk - 1] != 1) ||
                    !OnWanted(w.Steps, w.Counts, k - 1))
                    break;
                const size_t row = size_t(w.Counts[k - 1]);
                if (row == 0 || row > rows.size())
                    break;
                if (w.Found.size() < row)
                    w.Found.resize(rows.size(), false);
                // The first text run wins, as in Value; later runs of the same field in this row
                // are ignored.
                if (!w.Found[row - 1]) {
                    w.Found[row - 1] = true;
                    rows[row - 1][f] = TQXString(std::string(Text(event)));
                }
                break;
            }
            }
        }
    }
    return rows;
}

// Empty text, which is also what a missing element gives, reads as 0, and text that is no number
// as -1. A genuine -1 cannot be told from the latter.
int32_t XmlIntText(const TQXString &text)
{
    if (text.IsEmpty())
        return 0;
    int32_t value = 0;
    return TryStrToInt(text.ToCharPtr(), value) ? value : -1;
}

// Unreadable text gives NaN, which compares unequal even to itself, so callers must test for it
// with std::isnan.
double XmlDoubleText(const TQXString &text)
{
    if (text.IsEmpty())
        return 0.0;
    double value = 0;
    return XSD::ReadNumberText(text.ToAnsiString(), value) ? value : std::numeric_limits<double>::quiet_NaN();
}

// Unreadable text gives 255. A number outside a byte keeps its low eight bits: 300 becomes 44.
uint8_t XmlByteText(const TQXString &text)
{
    if (text.IsEmpty())
        return 0;
    int32_t value = 0;
    return TryStrToInt(text.ToCharPtr(), value) ? static_cast<uint8_t>(value & 0xFF) : 255;
}

int32_t TXmlPathReader::IntValue(std::string_view base, std::string_view name) const
{
    return XmlIntText(Value(base, name));
}

uint8_t TXmlPathReader::ByteValue(std::string_view base, std::string_view name) const
{
    return XmlByteText(Value(base, name));
}

double TXmlPathReader::DoubleValue(std::string_view base, std::string_view name) const
{
    return XmlDoubleText(Value(base, name));
}

// Joins the own text of the elements at the path, each followed by end, the last one included. An
// element without text still adds a bare end.
TQXString XmlItemLines(const TXmlPathReader &reader, std::string_view path, std::string_view end)
{
    AnsiString text;
    for (const std::vector<TQXString> &item : reader.Rows(path, {""})) {
        text.append(item[0].ToCharPtr(), item[0].Length());
        text += end;
    }
    return TQXString(text);
}

// Scans the whole document for a single value; to read several, build one TXmlPathReader and query
// that.
TQXString GetXmlValue(std::string_view xml, std::string_view base, std::string_view name)
{
    return TXmlPathReader(xml).Value(base, name);
}

int CountXmlElements(std::string_view xml, std::string_view path)
{
    return TXmlPathReader(xml).Count(path);
}

// Makes text fit for element content. It must be applied exactly once, since a second pass would
// turn "&amp;" into "&amp;amp;". Double quotes pass unchanged.
std::string EscapeXmlText(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '\'': out += "&apos;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default:
            // Control characters, tabs and line breaks included, are dropped. Without the cast,
            // bytes from 0x80 up would be negative where char is signed, and all non-ASCII UTF-8
            // would be lost.
            if (static_cast<unsigned char>(c) >= 0x20)
                out.push_back(c);
        }
    }
    return out;
}

std::string RequestText(const TQXString &text)
{
    return EscapeXmlText(QXToUtf8(text));
}

std::string FormatIsoDate(const TQXDateTime &date)
{
    const TQXDate d = date.DecodeDate();
    std::string year = std::to_string(d.Year);
    if (year.size() < 4)
        year.insert(0, 4 - year.size(), ' ');
    // Month and day always take two digits: 5 March 2024 gives 2024-03-05.
    auto two = [](int n) { return std::string(n < 10 ? "0" : "") + std::to_string(n); };
    return year + "-" + two(d.Month) + "-" + two(d.Day);
}
