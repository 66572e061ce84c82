// The older program's text store "val.gcl": its sections, blocks and paragraphs become texts
// of the store, a damaged file adds nothing.
#include "OldTextStore.h"
#include "TextStore.h"

#include "Cp1250.h"
#include "HeapPeak.h"
#include "HookGuard.h"
#include "QXDocument.h"
#include "QXMessageSink.h"
#include "System.h"
#include "TestSupport.h"
#include "WPDocument.h"
#include "WPRtfReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

using testsupport::ReadFileBytes;
using testsupport::TempDir;

std::string Num(uint32_t v, size_t width)
{
    std::string out;
    for (size_t i = 0; i < width; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return out;
}

std::string Short(const std::string &s)
{
    return Num(static_cast<uint32_t>(s.size()), 1) + s;
}

const std::string kMark = "\xFF\xFF\xFF\xFF";

// One paragraph of the old editor: pieces (flag, text), then the closing flag and text.
std::string Paragraph(const std::vector<std::pair<uint8_t, std::string>> &pieces, const std::string &rest,
                      uint8_t lead = 1)
{
    std::string body = kMark;
    for (const auto &[flag, text] : pieces) {
        const auto size = static_cast<uint32_t>(text.size() + 13);
        body += Num(size, 4) + Num(flag, 1) + Num(0, 4) + text + Num(size, 4);
    }
    body += kMark + Num(0, 1) + Num(0, 4) + rest;
    return std::string("\x00", 1) + Num(lead, 1) + Num(static_cast<uint32_t>(body.size()), 2) + body;
}

std::string Block(const std::string &kind, const std::string &data)
{
    return Short(kind) + Num(static_cast<uint32_t>(data.size()), 4) + data;
}

std::string StringBlock(const std::string &text)
{
    return Short("String_data") + Num(0, 4) + Num(static_cast<uint32_t>(text.size()), 2) + text;
}

struct TText {
    std::string Name;
    std::vector<std::string> Blocks;
};

struct TSection {
    std::string Atom;  // a name, or empty for a number
    uint16_t Number = 0;
    std::vector<TText> Texts;
};

std::string GclFile(const std::vector<TSection> &sections)
{
    std::string head = std::string("Generalized Clipboard File\x1A") + Num(1, 2) + Num(0, 4) +
                       Num(static_cast<uint32_t>(sections.size()), 4);
    size_t directory = 0;
    for (const TSection &s : sections)
        directory += (s.Atom.empty() ? 3 : 2 + s.Atom.size()) + 4;
    std::string dir, bodies;
    for (const TSection &s : sections) {
        dir += s.Atom.empty() ? Num(0, 1) + Num(s.Number, 2)
                              : Num(static_cast<uint32_t>(s.Atom.size() + 1), 1) + Short(s.Atom);
        dir += Num(static_cast<uint32_t>(head.size() + directory + bodies.size()), 4);
        bodies += Num(0, 4) + Num(static_cast<uint32_t>(s.Texts.size()), 4);
        for (const TText &t : s.Texts) {
            bodies += Short(t.Name) + Num(static_cast<uint32_t>(t.Blocks.size()), 2);
            for (const std::string &b : t.Blocks)
                bodies += b;
        }
    }
    return head + dir + bodies;
}

// Paragraph texts of an RTF body, each checked for the import's font, size and alignment.
std::string Paragraphs(const std::string &rtf)
{
    TWPDocument doc;
    ReadRtf(rtf, doc);
    std::string out;
    for (int32_t i = 0; i < doc.CountParagraphs(); ++i) {
        const TWPParagraph *par = doc.Par(i);
        EXPECT_EQ(par->Props.Align, TWPAlign::Block);
        for (const TWPCharAttr &a : par->Attrs) {
            EXPECT_EQ(doc.FontName(a.FontNr), "Times New Roman");
            EXPECT_EQ(a.Size, 24);
        }
        out += (i ? "|" : "") + par->Text;
    }
    return out;
}

std::string Texts(const std::vector<TOldText> &texts)
{
    std::string out;
    for (const TOldText &t : texts)
        out += (out.empty() ? "" : " ") + t.Name + ":" + std::to_string(t.Category) + "=" + Paragraphs(t.Rtf);
    return out;
}

TEST(OldTextStoreTest, SectionsAndBlocksBecomeTextsOfTheirCategories)
{
    const std::string twoParagraphs =
        Paragraph({{0, "Prvni "}, {1, "SKRYTE"}, {0, "odstavec"}}, ".") + Paragraph({{0, "Druhy"}}, "");
    // four 0xFF bytes without the lead-in of a paragraph, then a piece that does not check
    const std::string noise = std::string("\x00\x07\x05\x00", 4) + kMark + "xx" +
                              std::string("\x00\x01\x20\x00", 4) + kMark + Num(20, 4) + Num(0, 1) + Num(0, 4) +
                              "1234567" + Num(99, 4);
    const struct {
        const char *Name;
        std::vector<TSection> Sections;
        const char *Texts;
    } cases[] = {
        {"a named section", {{"STUDNY178", 0, {{"Studna", {StringBlock("Kopana")}}}}}, "Studna:16=Kopana"},
        {"a numbered section", {{"", 10, {{"Zaver", {StringBlock("Konec")}}}}}, "Zaver:151=Konec"},
        {"a number without a row", {{"", 2, {{"Nic", {StringBlock("x")}}}}}, ""},
        {"a name without a row", {{"STUDNY999", 0, {{"Nic", {StringBlock("x")}}}}}, ""},
        {"main buildings go to six categories",
         {{"HLAVNI_STAVBY295", 0, {{"Dum", {StringBlock("d")}}}}},
         "Dum:1=d Dum:2=d Dum:5=d Dum:8=d Dum:9=d Dum:10=d"},
        {"rich text: every paragraph and a last break",
         {{"", 3, {{"Uvod", {Block("Rich_text_data", twoParagraphs)}}}}},
         "Uvod:150=Prvni odstavec.|Druhy|"},
        {"rich string: one paragraph found behind noise",
         {{"POZEMKY127", 0, {{"Pozemek", {Block("Rich_string_data", noise + Paragraph({{0, "Rovinaty"}}, ""))}}}}},
         "Pozemek:17=Rovinaty"},
        {"two blocks give two texts", {{"", 0, {{"Dva", {StringBlock("a"), StringBlock("b")}}}}}, "Dva:0=a Dva:0=b"},
        {"two sections",
         {{"BYTY178", 0, {{"Byt", {StringBlock("b")}}}}, {"", 109, {{"Z", {StringBlock("z")}}}}},
         "Byt:21=b Z:151=z"},
    };
    for (const auto &c : cases) {
        std::vector<TOldText> texts;
        ASSERT_EQ(ParseOldTextStore(GclFile(c.Sections), texts), TOldTextStoreRead::Texts) << c.Name;
        EXPECT_EQ(Texts(texts), c.Texts) << c.Name;
    }
}

TEST(OldTextStoreTest, ADamagedFileGivesNothing)
{
    const std::string good = GclFile({{"STUDNY178", 0, {{"Studna", {StringBlock("Kopana")}}}}});
    std::string header = good;
    header[3] = 'X';
    const std::string longName = GclFile({{"STUDNY178", 0, {{std::string(255, 'n'), {StringBlock("x")}}}}});
    std::string longAtom = good;
    longAtom[37] = 9;  // the atom's byte says 9, its name has 9 bytes
    const struct {
        const char *Name;
        std::string Bytes;
    } cases[] = {
        {"a wrong header", header},
        {"a short string of 255 bytes", longName},
        {"an atom name not shorter than its byte", longAtom},
        {"a truncated file", good.substr(0, good.size() - 2)},
        {"cut inside the directory", good.substr(0, 45)},
        {"a block longer than the file", GclFile({{"", 3, {{"U", {Short("Rich_text_data") + Num(1000, 4) + "ab"}}}}})},
    };
    ASSERT_EQ(static_cast<uint8_t>(good[37]), 10);
    for (const auto &c : cases) {
        std::vector<TOldText> texts;
        EXPECT_EQ(ParseOldTextStore(c.Bytes, texts), TOldTextStoreRead::Damaged) << c.Name;
        EXPECT_TRUE(texts.empty()) << c.Name;
    }
}

// The wait window's opening and closing, each with the number of message boxes shown before.
struct TImport {
    TImport()
    {
        Store.Load(std::string(), User.Path().string());
    }
    // gcl, followed by zero bytes up to size when that is larger (a sparse file)
    void Run(const std::string &gcl, int answer, size_t size = 0)
    {
        std::ofstream(User / "val.gcl", std::ios::binary) << gcl;
        if (size > gcl.size())
            std::filesystem::resize_file(User / "val.gcl", size);
        TQXMessageSinkGuard sink([this, answer](const TQXString &text, const TQXString &caption, unsigned flags) {
            Shown.push_back(caption.ToAnsiString() + ": " + text.ToAnsiString());
            return (flags & MB_TYPEMASK) == MB_YESNO ? answer : IDOK;
        });
        testsupport::HookGuard hooks;
        Running = this;
        // a plain static, not a seam the guard puts back
        const TQXBusyNoticeFactory previous = TQXDocument::BusyNotice;
        TQXDocument::BusyNotice = [](const TQXString &text) -> std::unique_ptr<TQXBusyNotice> {
            return std::make_unique<TNotice>(text);
        };
        ImportOldTextStore(Store, User.Path().string());
        TQXDocument::BusyNotice = previous;
        Running = nullptr;
    }
    struct TNotice : TQXBusyNotice {
        explicit TNotice(const TQXString &text)
        {
            Running->Notices.push_back("open " + text.ToAnsiString() + " @" + std::to_string(Running->Shown.size()));
        }
        ~TNotice() override { Running->Notices.push_back("close @" + std::to_string(Running->Shown.size())); }
    };
    static inline TImport *Running = nullptr;
    TempDir User;
    TZasobnikTextu Store;
    std::vector<std::string> Shown;
    std::vector<std::string> Notices;
};

const std::vector<std::string> kWaitOverOneBox = {"open Importuje se seznam textů ... @1"_cz, "close @2"};

const std::string kQuestion =
    std::string("Informace: ") + "Byl nalezen soubor programu VALPRE se zásobníkem textů.\n Chcete jej převést do programu Valmero?"_cz;

TEST(OldTextStoreTest, AnImportAddsChangedTextsWritesThemAndRenamesTheFile)
{
    TImport f;
    const std::string gcl = GclFile({{"STUDNY178", 0, {{"Studna", {StringBlock("Kopana"), Block("Obrazek", "xyz")}}}},
                                     {"", 2, {{"Nic", {StringBlock("x")}}}}});
    f.Run(gcl, IDYES);
    EXPECT_EQ(f.Shown, (std::vector<std::string>{kQuestion, "Chyba: Nalezen neznámý formát"_cz}));
    EXPECT_EQ(f.Notices, kWaitOverOneBox);
    ASSERT_EQ(f.Store.Count(), 2);
    EXPECT_EQ(Paragraphs(f.Store.GetItem(0).Body), "Kopana");
    EXPECT_EQ(f.Store.GetItem(0).Category, 16);
    EXPECT_EQ(f.Store.GetItem(1).Body, "");  // the unknown block
    EXPECT_EQ(f.Store.GetItem(1).Name, "Studna");
    EXPECT_TRUE(f.Store.GetItem(0).User);
    EXPECT_FALSE(os::IsRegularFile(f.User / "val.gcl"));
    EXPECT_EQ(ReadFileBytes(f.User / "val_gcl.bak"), gcl);
    // written before the old file went out of the way
    TZasobnikTextu reread;
    reread.Load(std::string(), f.User.Path().string());
    ASSERT_EQ(reread.Count(), 2);
    ASSERT_TRUE(reread.LoadText(0));
    EXPECT_EQ(reread.GetItem(0).Body, f.Store.GetItem(0).Body);
}

TEST(OldTextStoreTest, NoOrADamagedFileLeavesTheFileAndTheStore)
{
    const std::string good = GclFile({{"STUDNY178", 0, {{"Studna", {StringBlock("Kopana")}}}}});
    // the first text is whole, the second is cut: nothing of either
    std::string cut = GclFile({{"STUDNY178", 0, {{"A", {StringBlock("a")}}, {"B", {StringBlock("bbbb")}}}}});
    cut.resize(cut.size() - 2);
    const std::string damaged = "Chyba: Soubor se zásobníkem textů je poškozen"_cz;
    const struct {
        const char *Name;
        std::string Bytes;
        int Answer;
        std::vector<std::string> Shown;
        std::vector<std::string> Notices;
    } cases[] = {
        {"no", good, IDNO, {kQuestion}, {}},
        {"yes, a wrong header", "Generalized Clipboard Filf\x1A" + good.substr(27), IDYES, {kQuestion, damaged},
         kWaitOverOneBox},
        {"yes, cut inside the second text", cut, IDYES, {kQuestion, damaged}, kWaitOverOneBox},
    };
    for (const auto &c : cases) {
        TImport f;
        f.Run(c.Bytes, c.Answer);
        EXPECT_EQ(f.Shown, c.Shown) << c.Name;
        EXPECT_EQ(f.Notices, c.Notices) << c.Name;
        EXPECT_EQ(f.Store.Count(), 0) << c.Name;
        EXPECT_EQ(ReadFileBytes(f.User / "val.gcl"), c.Bytes) << c.Name;
        EXPECT_FALSE(os::IsRegularFile(f.User / "zasobnik.dat")) << c.Name;
    }
}

// A directory can point its sections at one body, or one section into another's body: a few
// kilobytes would become hundreds of thousands of texts. Such a file is refused as damaged,
// in bounded memory; sections side by side still give their texts.
TEST(OldTextStoreTest, SectionsSharingTheirBytesAreRefusedInBoundedMemory)
{
    const std::string head = "Generalized Clipboard File\x1A" + Num(1, 2) + Num(0, 4);
    // sections named "HLAVNI_STAVBY178" (six categories each) at the given body offsets
    auto file = [&head](const std::vector<uint32_t> &offsets, const std::string &bodies, uint32_t bodiesAt) {
        std::string dir;
        for (uint32_t at : offsets)
            dir += Num(17, 1) + Short("HLAVNI_STAVBY178") + Num(bodiesAt + at, 4);
        return head + Num(static_cast<uint32_t>(offsets.size()), 4) + dir + bodies;
    };
    auto directorySize = [&head](size_t sections) { return static_cast<uint32_t>(head.size() + 4 + sections * 22); };
    auto body = [](uint32_t texts) {
        std::string b = Num(0, 4) + Num(texts, 4);
        for (uint32_t t = 0; t < texts; ++t)
            b += Short("t") + Num(1, 2) + StringBlock("x");
        return b;
    };
    // the name of the outer body's text is eight zero bytes: read from its second byte on, it
    // is a body of its own without texts
    const std::string nested = Num(0, 4) + Num(1, 4) + Short(std::string(8, '\0')) + Num(1, 2) + StringBlock("x");

    const struct {
        const char *Name;
        std::string Bytes;
        size_t Texts;  // 0: refused
    } cases[] = {
        {"300 sections at one body of 300 texts", file(std::vector<uint32_t>(300, 0), body(300), directorySize(300)), 0},
        {"a section inside another's body", file({0, 9}, nested, directorySize(2)), 0},
        {"two sections at one body", file({0, 0}, body(1), directorySize(2)), 0},
        {"two sections side by side", file({0, static_cast<uint32_t>(body(2).size())}, body(2) + body(1), directorySize(2)),
         (2 + 1) * 6},
    };
    for (const auto &c : cases) {
        std::vector<TOldText> texts;
        testsupport::THeapPeak heap;
        EXPECT_EQ(ParseOldTextStore(c.Bytes, texts) == TOldTextStoreRead::Texts, c.Texts != 0) << c.Name;
        EXPECT_EQ(texts.size(), c.Texts) << c.Name;
        if (testsupport::THeapPeak::Supported()) {
            EXPECT_LT(heap.Bytes(), 200u << 20) << c.Name;
        }
    }

    TImport f;
    f.Run(cases[0].Bytes, IDYES);
    EXPECT_EQ(f.Shown, (std::vector<std::string>{kQuestion, "Chyba: Soubor se zásobníkem textů je poškozen"_cz}));
    EXPECT_EQ(f.Store.Count(), 0);
    EXPECT_EQ(ReadFileBytes(f.User / "val.gcl"), cases[0].Bytes);
}

// Distinct minimal blocks are no store of texts: beyond what a real store holds (texts, their
// bytes with each category's copy, the file's size) the file is refused before any text is
// converted or the store written, in bounded memory; up to the bounds it is read.
TEST(OldTextStoreTest, AFileBeyondWhatAStoreHoldsIsRefusedWhole)
{
    // a section of the given name or number whose texts hold blockCount blocks in all (as
    // GclFile lays it out, written directly: the large files take seconds that way)
    auto many = [](const std::string &atom, uint16_t number, size_t blockCount, const std::string &block) {
        const size_t textCount = (blockCount + 65534) / 65535;
        std::string body = Num(0, 4) + Num(static_cast<uint32_t>(textCount), 4);
        body.reserve(body.size() + textCount * 5 + blockCount * block.size());
        for (size_t left = blockCount; left > 0;) {
            const size_t here = std::min<size_t>(left, 65535);
            body += Short("t") + Num(static_cast<uint32_t>(here), 2);
            for (size_t b = 0; b < here; ++b)
                body += block;
            left -= here;
        }
        const std::string head = GclFile({});
        const std::string entry = atom.empty() ? Num(0, 1) + Num(number, 2)
                                               : Num(static_cast<uint32_t>(atom.size() + 1), 1) + Short(atom);
        const auto offset = static_cast<uint32_t>(head.size() + entry.size() + 4);
        return head.substr(0, head.size() - 4) + Num(1, 4) + entry + Num(offset, 4) + body;
    };
    ASSERT_EQ(many("STUDNY178", 0, 2, StringBlock("x")),
              GclFile({{"STUDNY178", 0, {{"t", {StringBlock("x"), StringBlock("x")}}}}}));
    const std::string unknown = Block("Obrazek", "");
    const struct {
        const char *Name;
        std::string Bytes;
        TOldTextStoreRead Read;
        size_t Texts;
    } cases[] = {
        {"100 000 texts", many("", 2, 100000, unknown), TOldTextStoreRead::Texts, 100000},
        {"100 001 texts", many("", 2, 100001, unknown), TOldTextStoreRead::TooLarge, 0},
        {"16 667 blocks in six categories", many("HLAVNI_STAVBY178", 0, 16667, StringBlock("")),
         TOldTextStoreRead::TooLarge, 0},
        {"11 MB of text in six categories", many("HLAVNI_STAVBY178", 0, 171, StringBlock(std::string(65535, 'x'))),
         TOldTextStoreRead::TooLarge, 0},
        {"2.6 MB of text in six categories", many("HLAVNI_STAVBY178", 0, 40, StringBlock(std::string(65535, 'x'))),
         TOldTextStoreRead::Texts, 240},
        // each letter with a diacritic becomes its code and its byte
        {"3.3 MB of text with diacritics in six categories",
         many("HLAVNI_STAVBY178", 0, 50, StringBlock(std::string(65535, '\xE8'))), TOldTextStoreRead::TooLarge, 0},
        {"a third of it", many("HLAVNI_STAVBY178", 0, 16, StringBlock(std::string(65535, '\xE8'))),
         TOldTextStoreRead::Texts, 96},
    };
    for (const auto &c : cases) {
        std::vector<TOldText> texts;
        testsupport::THeapPeak heap;
        EXPECT_EQ(ParseOldTextStore(c.Bytes, texts), c.Read) << c.Name;
        EXPECT_EQ(texts.size(), c.Texts) << c.Name;
        if (testsupport::THeapPeak::Supported() && c.Texts == 0) {
            EXPECT_LT(heap.Bytes(), 3 * c.Bytes.size() + (16u << 20)) << c.Name;
        }
    }

    const std::string tooLarge = "Chyba: Soubor se zásobníkem textů je příliš velký (nejvýše 64 MB, 100 000 textů, "
                                 "250 000 odstavců, 64 MB textu a 128 MB převedených textů). Žádný text z něj nebyl převeden."_cz;
    const struct {
        const char *Name;
        std::string Bytes;
        size_t Size;  // zero bytes follow up to it
    } files[] = {
        // 8 MB of minimal blocks: 2.8 million texts
        {"8 MB of minimal blocks", many("HLAVNI_STAVBY178", 0, (8u << 20) / 18, StringBlock("")), 0},
        {"a file over 64 MB", GclFile({{"STUDNY178", 0, {{"t", {StringBlock("x")}}}}}), (64u << 20) + 1},
    };
    for (const auto &f : files) {
        TImport import;
        {
            testsupport::THeapPeak heap;
            import.Run(f.Bytes, IDYES, f.Size);
            if (testsupport::THeapPeak::Supported()) {
                EXPECT_LT(heap.Bytes(), 3 * std::max(f.Bytes.size(), f.Size) + (16u << 20)) << f.Name;
            }
        }
        EXPECT_EQ(import.Shown, (std::vector<std::string>{kQuestion, tooLarge})) << f.Name;
        EXPECT_EQ(import.Store.Count(), 0) << f.Name;
        EXPECT_EQ(std::filesystem::file_size(import.User / "val.gcl"), std::max(f.Bytes.size(), f.Size)) << f.Name;
        std::string head(f.Bytes.size(), '\0');
        std::ifstream(import.User / "val.gcl", std::ios::binary).read(head.data(), std::streamsize(head.size()));
        EXPECT_EQ(head, f.Bytes) << f.Name;
        EXPECT_FALSE(os::IsRegularFile(import.User / "zasobnik.dat")) << f.Name;
    }
}

// Paragraph data made to mislead, read by the old editor's rules, except that a paragraph that
// does not check gives no text (one that broke off or overran its length gave its text to the
// next one). Among them marks whose first piece claims the rest of the block: each is read
// once up to its check, and tries whose first pieces check and overlap, which a search from
// each try's mark made cost the square of their number: the search goes on behind a checked
// first piece (the benchmark holds megabytes of each).
TEST(OldTextStoreTest, MisleadingParagraphDataIsReadByTheRules)
{
    // a paragraph whose length is shorter than its pieces
    std::string shortLength = Paragraph({{0, "Dlouhy"}}, "");
    shortLength[2] = 5;
    // pieces, then one below the smallest piece size: the paragraph breaks off
    const std::string brokenOff = std::string("\x00\x01\x40\x00", 4) + kMark + Num(17, 4) + Num(0, 1) + Num(0, 4) +
                                  "Zbyt" + Num(17, 4) + Num(5, 4) + std::string(40, 'z');
    // a length that runs past the block's end
    std::string pastTheEnd = Paragraph({{0, "Konec"}}, "");
    pastTheEnd[3] = 0x7F;
    // marks whose first piece claims the rest of the block, up to a check that fails there
    const std::string last = Paragraph({{0, "Posledni"}}, "");
    constexpr uint32_t kClaims = 2000;
    const uint32_t end = kClaims * 12 + static_cast<uint32_t>(last.size());
    std::string claims;
    for (uint32_t i = 0; i < kClaims; ++i) {
        const uint32_t length = end - (12 * i + 4);
        claims += std::string("\x00\x00", 2) + Num(length, 2) + kMark + Num(length - 4, 4);
    }
    // tries whose first pieces all end in a row of checks, each covering the marks of those
    // after it; what follows the row makes the first try fail
    const auto overlapping = [](uint32_t count, const std::string &after) {
        std::string tries, checks;
        const uint32_t row = count * 12;
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t size = row + 4 * (count - i) - (12 * i + 8);
            tries += std::string("\x00\x00", 2) + Num(0x7FF0, 2) + kMark + Num(size, 4);
            checks = Num(size, 4) + checks;
        }
        return tries + checks + after;
    };
    const struct {
        const char *Name;
        std::string Data;
        const char *Text;
    } cases[] = {
        {"a length shorter than the pieces", shortLength + Paragraph({{0, "Dobry"}}, ""), "Dobry|"},
        {"a piece below the smallest size", brokenOff + Paragraph({{0, "Dobry"}}, ""), "Dobry|"},
        {"a length past the block", Paragraph({{0, "Prvni"}}, "") + pastTheEnd, "Prvni|"},
        {"marks claiming the rest of the block", claims + last, "Posledni|"},
        {"nothing but broken ones", brokenOff + shortLength, ""},
        {"overlapping tries whose next piece runs past the block", overlapping(2000, last), "Posledni|"},
        {"overlapping tries whose next piece does not check",
         overlapping(2000, Num(20, 4) + std::string(12, 'n') + Num(21, 4) + last), "Posledni|"},
    };
    for (const auto &c : cases) {
        std::vector<TOldText> texts;
        ASSERT_EQ(ParseOldTextStore(GclFile({{"", 3, {{"U", {Block("Rich_text_data", c.Data)}}}}}), texts),
                  TOldTextStoreRead::Texts)
            << c.Name;
        ASSERT_EQ(texts.size(), 1u) << c.Name;
        EXPECT_EQ(Paragraphs(texts[0].Rtf), c.Text) << c.Name;
    }
}

// Empty paragraphs are paragraphs of the store too: a file of nothing else is refused by
// their number, and their marks count against the text bytes in every category's copy.
TEST(OldTextStoreTest, EveryParagraphCountsAgainstTheLimits)
{
    auto paragraphs = [](size_t count, const std::string &text) {
        const std::string one = Paragraph({{0, text}}, "");
        std::string out;
        out.reserve(one.size() * count);
        for (size_t i = 0; i < count; ++i)
            out += one;
        return out;
    };
    const struct {
        const char *Name;
        std::string Atom;
        uint16_t Number;
        std::string Data;
        TOldTextStoreRead Read;
    } cases[] = {
        {"250 001 empty paragraphs", "", 0, paragraphs(250001, ""), TOldTextStoreRead::TooLarge},
        {"10 000 short paragraphs in six categories", "HLAVNI_STAVBY178", 0, paragraphs(10000, std::string(20, 'x')),
         TOldTextStoreRead::Texts},
        {"240 000 short paragraphs in six categories", "HLAVNI_STAVBY178", 0,
         paragraphs(240000, std::string(20, 'x')), TOldTextStoreRead::TooLarge},
    };
    for (const auto &c : cases) {
        const std::string file = GclFile({{c.Atom, c.Number, {{"U", {Block("Rich_text_data", c.Data)}}}}});
        std::vector<TOldText> texts;
        testsupport::THeapPeak heap;
        EXPECT_EQ(ParseOldTextStore(file, texts), c.Read) << c.Name;
        EXPECT_EQ(texts.empty(), c.Read != TOldTextStoreRead::Texts) << c.Name;
        // refused before the conversion: the paragraphs read, not a document of them
        if (testsupport::THeapPeak::Supported() && c.Read != TOldTextStoreRead::Texts) {
            EXPECT_LT(heap.Bytes(), 5 * file.size() + (16u << 20)) << c.Name;
        }
    }
}

// Blocks of unknown kinds (pictures of the old editor, say) are told once, however many.
TEST(OldTextStoreTest, UnknownBlocksAreToldByOneMessage)
{
    TImport f;
    std::vector<std::string> blocks(500, Block("Obrazek", "xyz"));
    blocks.push_back(StringBlock("Kopana"));
    f.Run(GclFile({{"STUDNY178", 0, {{"Studna", blocks}}}, {"", 2, {{"Nic", {Block("Tabulka", "")}}}}}), IDYES);
    EXPECT_EQ(f.Shown, (std::vector<std::string>{kQuestion, "Chyba: Nalezen neznámý formát"_cz}));
    EXPECT_EQ(f.Notices, kWaitOverOneBox);
    // the unknown blocks of a category still give their (empty) texts
    ASSERT_EQ(f.Store.Count(), 501);
    EXPECT_EQ(Paragraphs(f.Store.GetItem(500).Body), "Kopana");
    EXPECT_FALSE(os::IsRegularFile(f.User / "val.gcl"));
}

}  // namespace
