#include "OldTextStore.h"

#include "Cp1250.h"
#include "QXDefs.h"
#include "QXFormat.h"
#include "QXDocument.h"
#include "QXMessageSink.h"
#include "System.h"
#include "TextStore.h"
#include "WPDocument.h"
#include "WPRtfWriter.h"

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>

namespace {

constexpr char kHeader[] = "Generalized Clipboard File\x1A";
constexpr size_t kHeaderSize = sizeof(kHeader) - 1;
// The old program read short strings into a buffer of 255 bytes with its terminator.
constexpr size_t kShortStringBuffer = 255;
constexpr uint32_t kParagraphMark = 0xFFFFFFFF;
// A piece carries 13 bytes besides its text: size, flag, a word and the check.
constexpr uint32_t kPieceOverhead = 13;
// The file is read whole: a real store is a few megabytes, pictures in its texts included.
constexpr size_t kMaxFileBytes = size_t(64) << 20;
// A real store holds some hundred to a few thousand texts, a page or two each; even every one
// of them in the six categories of a main building stays far below these. A file beyond them
// is no store of texts: 8 MB of minimal blocks would become 2.8 million texts and a store of
// some 700 MB. Texts and their bytes (each copy counted) are bounded before any is converted.
constexpr size_t kMaxTexts = 100000;
constexpr size_t kMaxTextBytes = size_t(64) << 20;
// A paragraph costs the store's RTF about this much besides its text (its mark and
// properties), so empty paragraphs count against the text bytes too.
constexpr size_t kParagraphBytes = 32;
// The conversion holds a block's paragraphs as a document of some hundred bytes each, and all
// blocks' paragraphs until the store is known to fit; a real store has a few thousand texts of
// a page or two.
constexpr size_t kMaxParagraphs = 250000;
// The texts converted, as the store keeps and writes them (each copy counted), counted as
// they are read and again as they are converted. RTF writes a letter with a diacritic as its
// code and its byte, some ten bytes: Czech text of the text bound is about twice as much RTF,
// while text of nothing else would be ten times as much.
constexpr size_t kMaxConvertedBytes = size_t(128) << 20;

struct TDamaged {};
struct TTooLarge {};

// Reads inside [Pos, End); a read beyond End is damage of the file.
struct TCursor {
    const std::string &B;
    size_t Pos;
    size_t End;

    void Need(size_t n) const
    {
        if (Pos > End || End - Pos < n)
            throw TDamaged();
    }
    uint32_t Number(size_t width)
    {
        Need(width);
        uint32_t v = 0;
        for (size_t i = 0; i < width; ++i)
            v |= static_cast<uint32_t>(static_cast<uint8_t>(B[Pos + i])) << (8 * i);
        Pos += width;
        return v;
    }
    std::string Bytes(size_t n)
    {
        Need(n);
        std::string s = B.substr(Pos, n);
        Pos += n;
        return s;
    }
    std::string Short(size_t buffer = kShortStringBuffer)
    {
        const size_t n = Number(1);
        if (n >= buffer)
            throw TDamaged();
        return Bytes(n);
    }
};

// The sections' names and the categories their texts go to, row by row.
struct TNamedRow {
    const char *Name;
    uint16_t Category;
};
const std::vector<TNamedRow> &NamedRows()
{
    static const std::vector<TNamedRow> rows = [] {
        std::vector<TNamedRow> r;
        static const char *const main[] = {"HLAVNI_STAVBY178", "HLAVNI_STAVBY295", "HLAVNI_STAVBY279", "HLAVNI_STAVBY127"};
        for (uint16_t category : {1, 2, 5, 8, 9, 10})
            for (const char *name : main)
                r.push_back({name, category});
        static const struct {
            const char *Stem;
            uint16_t Category;
        } others[] = {{"BYTY", 21},    {"VEDLEJSI_STAVBY", 14}, {"VENKOVNI_UPRAVY", 15}, {"STUDNY", 16},
                      {"RYBNIKY", 18}, {"POROSTY", 19},         {"POZEMKY", 17}};
        static std::vector<std::string> names;
        names.reserve(std::size(others) * 4);
        for (const auto &o : others)
            for (const char *suffix : {"178", "295", "279", "127"}) {
                names.push_back(std::string(o.Stem) + suffix);
                r.push_back({names.back().c_str(), o.Category});
            }
        return r;
    }();
    return rows;
}

// Numbered sections and their code before the conversion of old categories.
constexpr std::pair<uint16_t, uint16_t> kNumberedRows[] = {
    {0, 0},     {1, 0},     {3, 100},   {4, 0},     {5, 101},   {6, 108},   {7, 102},
    {8, 103},   {9, 104},   {10, 106},  {11, 0},    {12, 109},  {13, 110},  {14, 105},
    {15, 105},  {16, 105},  {17, 105},  {18, 105},  {19, 105},  {109, 107}, {111, 105},
};

struct TSection {
    std::string Name;
    uint16_t Number = 0;
    bool Named = false;
};

std::vector<uint16_t> CategoriesOf(const TSection &section)
{
    std::vector<uint16_t> out;
    if (section.Named) {
        for (const TNamedRow &row : NamedRows())
            if (section.Name == row.Name)
                out.push_back(row.Category);
    } else {
        for (const auto &[number, code] : kNumberedRows)
            if (number == section.Number)
                out.push_back(ConvertTextCategory(code));
    }
    return out;
}

// Where the next well-formed paragraph in [c.Pos, c.End) lies: its first piece, and how much
// text it has. Afterwards c.Pos is behind the paragraph (or at the block's end).
// A failed try leaves nothing behind: its text is never taken, since each try is checked
// whole before any of its text is copied, and the search goes on behind its first piece when
// that checked (a mark inside a checked piece is its text, not a paragraph). So a block of
// tries whose pieces claim the rest of it costs one pass, however they overlap. Pieces of two
// tries never join: the check before a piece's end names where that piece starts, and a try's
// first piece follows four 0xFF bytes, which no piece's check is. So every piece is read at
// most twice: when it is checked, and when a checked paragraph's text is taken.
struct TOldParagraph {
    size_t Start = 0; // of its length: two bytes before the mark
    size_t Bytes = 0; // of its text
};

// Walks the paragraph whose length begins at start: true when it checks, text(from, n) told of
// each part of its text; end: the position behind it; firstEnd: behind its first piece when
// that checked.
template <class F>
bool WalkOldParagraph(const std::string &b, size_t blockEnd, size_t start, size_t &end, size_t &firstEnd, F text)
{
    TCursor r{b, start, blockEnd};
    try {
        const uint32_t length = r.Number(2);
        const size_t s = r.Pos; // P - 4
        r.Number(4);
        uint32_t size = r.Number(4);
        bool first = true;
        while (size != kParagraphMark) {
            const uint32_t flag = r.Number(1);
            r.Number(4);
            if (size < kPieceOverhead)
                return false;
            r.Need(size - kPieceOverhead + 4);
            const size_t at = r.Pos;
            r.Pos += size - kPieceOverhead;
            if (r.Number(4) != size)
                return false;
            if (first)
                firstEnd = r.Pos;
            first = false;
            if (flag == 0)
                text(at, size - kPieceOverhead);
            size = r.Number(4);
        }
        const uint32_t flag = r.Number(1);
        r.Number(4);
        const size_t used = r.Pos - s;
        if (used > length)
            return false;
        r.Need(length - used);
        if (flag == 0)
            text(r.Pos, length - used);
        end = r.Pos + (length - used);
        return true;
    } catch (const TDamaged &) {
        // a paragraph running over its block is not one
        return false;
    }
}

std::optional<TOldParagraph> FindOldParagraph(TCursor &c)
{
    const std::string_view mark("\xFF\xFF\xFF\xFF", 4);
    const std::string_view block = std::string_view(c.B).substr(0, c.End);
    size_t from = c.Pos;
    const size_t blockStart = c.Pos;
    while (true) {
        const size_t found = block.find(mark, from);
        if (found == std::string_view::npos) {
            c.Pos = c.End;
            return std::nullopt;
        }
        const size_t p = found + 4;
        from = p;
        // the length and its lead-in lie before the mark, inside the block
        if (p < blockStart + 8)
            continue;
        const uint8_t second = static_cast<uint8_t>(c.B[p - 7]);
        if (second != 0 && second != 1)
            continue;
        TOldParagraph par;
        par.Start = p - 6;
        size_t end = 0;
        if (WalkOldParagraph(c.B, c.End, par.Start, end, from, [&par](size_t, size_t n) { par.Bytes += n; })) {
            c.Pos = end;
            return par;
        }
    }
}

// The text of a paragraph FindOldParagraph found in the block ending at blockEnd.
std::string OldParagraphText(const std::string &b, size_t blockEnd, const TOldParagraph &par)
{
    std::string text;
    text.reserve(par.Bytes);
    size_t end = 0, firstEnd = 0;
    WalkOldParagraph(b, blockEnd, par.Start, end, firstEnd, [&](size_t at, size_t n) { text.append(b, at, n); });
    return text;
}

// Control characters would become objects or fields in a document: blanks instead.
std::string Printable(std::string text)
{
    for (char &ch : text)
        if (static_cast<uint8_t>(ch) < 0x20 && ch != '\t')
            ch = ' ';
    return text;
}

std::string ParagraphsToRtf(const std::vector<std::string> &paragraphs)
{
    TWPDocument doc;
    TWPCharAttr attr;
    attr.FontNr = static_cast<uint8_t>(doc.FontNr("Times New Roman"));
    attr.Size = 24;
    TWPParagraph *par = doc.Par(0);
    for (size_t i = 0; i < paragraphs.size(); ++i) {
        if (i > 0)
            par = doc.AddParagraph(par);
        par->Props.Align = TWPAlign::Block;
        par->DefaultAttr = attr;
        par->Append(Printable(paragraphs[i]), attr);
    }
    if (paragraphs.empty()) {
        par->Props.Align = TWPAlign::Block;
        par->DefaultAttr = attr;
    }
    return WriteRtf(doc);
}

// A block's paragraphs as read, converted once the whole file is known to be a store.
struct TOldBlock {
    std::string Name;
    std::vector<std::string> Paragraphs;
    std::vector<uint16_t> Categories;
    bool UnknownKind = false;
};

// What the texts read so far cost against the limits; every block counts, each of its
// paragraphs too (an empty one is still a paragraph of the store's RTF and of the document
// that makes it).
struct TBudget {
    size_t Texts = 0, Bytes = 0, Paragraphs = 0, Converted = 0;
    void Add(size_t texts, size_t bytes, size_t paragraphs, size_t converted = 0)
    {
        Texts += texts;
        Bytes += bytes;
        Paragraphs += paragraphs;
        Converted += converted;
        if (Texts > kMaxTexts || Bytes > kMaxTextBytes || Paragraphs > kMaxParagraphs || Converted > kMaxConvertedBytes)
            throw TTooLarge();
    }
};

// At most what a paragraph's text becomes in the store's RTF: a byte above ASCII its code and
// itself ("\u269\'e8"), an RTF delimiter escaped, a tab a control word.
size_t ConvertedBytes(const std::string &text)
{
    size_t n = kParagraphBytes;
    for (const char ch : text) {
        const auto c = static_cast<uint8_t>(ch);
        n += c >= 0x80 ? 12 : c == '\\' || c == '{' || c == '}' ? 2 : c == '\t' ? 5 : 1;
    }
    return n;
}

// One block read, its texts counted against the budget as copies texts (a block without a
// category keeps no paragraphs); c stands behind it afterwards.
TOldBlock ReadBlock(TCursor &c, size_t copies, TBudget &budget)
{
    const std::string kind = c.Short();
    const uint32_t size = c.Number(4);
    TOldBlock block;
    // a paragraph's text is counted before it is taken
    auto add = [&](size_t bytes, const auto &text) {
        budget.Add(0, copies * (bytes + kParagraphBytes), copies == 0 ? 0 : 1);
        if (copies == 0)
            return;
        block.Paragraphs.push_back(text());
        budget.Add(0, 0, 0, copies * ConvertedBytes(block.Paragraphs.back()));
    };
    if (kind == "String_data") {
        const uint32_t length = c.Number(2);
        c.Need(length);
        const size_t at = c.Pos;
        c.Pos += length;
        add(length, [&] { return c.B.substr(at, length); });
        return block;
    }
    c.Need(size);
    TCursor data{c.B, c.Pos, c.Pos + size};
    c.Pos += size;
    auto paragraph = [&](const std::optional<TOldParagraph> &par) {
        add(par ? par->Bytes : 0, [&] { return par ? OldParagraphText(c.B, data.End, *par) : std::string(); });
    };
    if (kind == "Rich_string_data") {
        paragraph(FindOldParagraph(data));
    } else if (kind == "Rich_text_data") {
        while (data.Pos < data.End)
            if (std::optional<TOldParagraph> par = FindOldParagraph(data))
                paragraph(par);
        // every paragraph was followed by a break
        paragraph(std::nullopt);
    } else {
        block.UnknownKind = true;
    }
    return block;
}

}  // namespace

TOldTextStoreRead ParseOldTextStore(const std::string &bytes, std::vector<TOldText> &texts)
{
    std::vector<TOldBlock> blocks;
    try {
        TCursor c{bytes, 0, bytes.size()};
        if (c.Bytes(kHeaderSize) != std::string(kHeader, kHeaderSize))
            return TOldTextStoreRead::Damaged;
        c.Number(2);
        c.Number(4);
        const uint32_t sections = c.Number(4);
        std::vector<std::pair<TSection, uint32_t>> directory;
        for (uint32_t s = 0; s < sections; ++s) {
            TSection section;
            const uint32_t n = c.Number(1);
            section.Named = n > 0;
            if (section.Named)
                section.Name = c.Short(n);
            else
                section.Number = static_cast<uint16_t>(c.Number(2));
            directory.emplace_back(std::move(section), c.Number(4));
        }
        // Every byte belongs to one part of the file: a directory that points sections at one
        // body (or into each other, or into itself) would make a few kilobytes into
        // hundreds of thousands of texts. So the texts stay bounded by the file's size.
        std::vector<std::pair<size_t, size_t>> used{{0, c.Pos}};
        TBudget budget;
        for (const auto &[section, offset] : directory) {
            const std::vector<uint16_t> categories = CategoriesOf(section);
            TCursor body{bytes, offset, bytes.size()};
            body.Number(4);
            const uint32_t count = body.Number(4);
            for (uint32_t t = 0; t < count; ++t) {
                const std::string name = body.Short();
                const uint32_t blockCount = body.Number(2);
                for (uint32_t b = 0; b < blockCount; ++b) {
                    TOldBlock block = ReadBlock(body, categories.size(), budget);
                    // a block of an unknown kind is reported, whatever its rows
                    const bool kept = !categories.empty() || block.UnknownKind;
                    budget.Add(std::max<size_t>(categories.size(), 1), 0, 0);
                    if (!kept)
                        continue;
                    block.Name = name;
                    block.Categories = categories;
                    blocks.push_back(std::move(block));
                }
            }
            for (const auto &[from, to] : used)
                if (offset < to && from < body.Pos)
                    throw TDamaged();
            used.emplace_back(offset, body.Pos);
        }
    } catch (const TDamaged &) {
        return TOldTextStoreRead::Damaged;
    } catch (const TTooLarge &) {
        return TOldTextStoreRead::TooLarge;
    }
    size_t converted = 0;
    for (TOldBlock &block : blocks) {
        TOldText text;
        text.Name = block.Name;
        text.UnknownKind = block.UnknownKind;
        if (!block.UnknownKind)
            text.Rtf = ParagraphsToRtf(block.Paragraphs);
        block.Paragraphs = {};
        converted += text.Rtf.size() * std::max<size_t>(block.Categories.size(), 1);
        if (converted > kMaxConvertedBytes) {
            texts.clear();
            return TOldTextStoreRead::TooLarge;
        }
        if (block.Categories.empty()) {
            texts.push_back(std::move(text));
            continue;
        }
        for (uint16_t category : block.Categories) {
            texts.push_back(text);
            texts.back().Category = category;
            text.UnknownKind = false;
        }
    }
    return TOldTextStoreRead::Texts;
}

void ImportOldTextStore(TZasobnikTextu &store, const std::string &userDir)
{
    const std::string dir = userDir.empty() || userDir.back() == '/' ? userDir : userDir + "/";
    const std::string path = dir + "val.gcl";
    if (userDir.empty() || !os::IsRegularFile(path))
        return;
    if (QXMessageBox("Byl nalezen soubor programu VALPRE se zásobníkem textů.\n Chcete jej převést do programu Valmero?"_cz,
                     "Informace", MB_YESNO | MB_ICONINFORMATION) != IDYES)
        return;
    // the program's wait window, up until the import ends (also over its error messages)
    const std::unique_ptr<TQXBusyNotice> wait =
        TQXDocument::BusyNotice ? TQXDocument::BusyNotice("Importuje se seznam textů ..."_cz) : nullptr;
    std::string bytes;
    std::vector<TOldText> texts;
    TOldTextStoreRead read = TOldTextStoreRead::Damaged;
    if (os::ReadWholeFile(path, bytes, kMaxFileBytes))
        read = ParseOldTextStore(bytes, texts);
    else if (errno == EFBIG)
        read = TOldTextStoreRead::TooLarge;
    if (read == TOldTextStoreRead::TooLarge) {
        QXMessageBox(TQXString("Soubor se zásobníkem textů je příliš velký (nejvýše "_cz) +
                         FormatInt(static_cast<int64_t>(kMaxFileBytes >> 20)) + " MB, "_cz +
                         FormatInt(static_cast<int64_t>(kMaxTexts)) + " textů, "_cz +
                         FormatInt(static_cast<int64_t>(kMaxParagraphs)) + " odstavců, "_cz +
                         FormatInt(static_cast<int64_t>(kMaxTextBytes >> 20)) + " MB textu a "_cz +
                         FormatInt(static_cast<int64_t>(kMaxConvertedBytes >> 20)) +
                         " MB převedených textů). Žádný text z něj nebyl převeden."_cz,
                     "Chyba", MB_OK | MB_ICONERROR);
        return;
    }
    if (read != TOldTextStoreRead::Texts) {
        QXMessageBox("Soubor se zásobníkem textů je poškozen"_cz, "Chyba", MB_OK | MB_ICONERROR);
        return;
    }
    // one message for all blocks of unknown kinds: a box each would keep the user clicking
    if (std::any_of(texts.begin(), texts.end(), [](const TOldText &t) { return t.UnknownKind; }))
        QXMessageBox("Nalezen neznámý formát"_cz, "Chyba", MB_OK | MB_ICONERROR);
    for (TOldText &t : texts) {
        if (t.Category == kNoCategory)
            continue;
        TZasobnikTextuItem item;
        item.Name = t.Name;
        item.Category = t.Category;
        item.Body = std::move(t.Rtf);
        item.Offset = 0;
        item.TimeStamp = static_cast<int32_t>(GetTimeStamp());
        store.AddText(std::move(item));
    }
    // the converted texts are written before the old file goes out of the way, so that a
    // program that does not end normally cannot lose them
    std::string error;
    if (!store.Save(&error)) {
        QXMessageBox(error.c_str(), "Chyba", MB_OK | MB_ICONERROR);
        return;
    }
    os::System().Remove(dir + "val_gcl.bak");
    os::System().Rename(path, dir + "val_gcl.bak", false);
}
