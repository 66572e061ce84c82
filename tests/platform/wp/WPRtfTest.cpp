// RTF reading and writing of the word-processor layer.
#include "QXException.h"
#include "TestSupport.h"
#include "Streams.h"
#include "WPFontMap.h"
#include "WPQtText.h"
#include "WPRtfReader.h"
#include "WPRtfStorage.h"
#include "WPRtfWriter.h"

#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Opens in binary mode, so that line ends and bytes above 0x7F arrive as they are on disk; text
// mode could change CR LF and with it the RTF under test. A path that cannot be opened gives an
// empty string and no exception, so a missing file shows up as failed expectations in the calling
// test.
std::string ReadFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Parses into a new document by ReadRtf, which applies none of the size bounds that LoadDocument
// checks, and lets an EQXException through to the caller. The document comes back by value, and
// paragraph pointers taken from it live only as long as the caller's variable; hence the tests
// keep the result in a named document before calling Par or FindPar.
TWPDocument Read(const std::string &rtf)
{
    TWPDocument doc;
    ReadRtf(rtf, doc);
    return doc;
}

// The model stores text as single Windows-1250 bytes, while expectations are written in UTF-8. Use
// this only on text of ordinary fonts: the byte 0xFD of a Wingdings check box would come out as
// the letter ý. ShownText handles such bytes by their font.
std::string Utf8(const std::string &cp1250)
{
    return QXToUtf8(TQXString(cp1250));
}

// The visible text of a paragraph, in UTF-8.
std::string ParText(const TWPDocument &doc, int i)
{
    const TWPParagraph &p = *doc.Par(i);
    std::string out;
    // Text and Attrs run in parallel, one attribute for each byte, so the same index serves both.
    // Only the field's start and end characters are dropped: the result between them carries
    // neither flag and stays, which is why a footnote mark appears as the plain digit in "Text1".
    for (size_t k = 0; k < p.Text.size(); ++k)
        if (!(p.Attrs[k].Style & (afsHidden | afsFieldStart | afsFieldEnd)))
            out += p.Text[k];
    return Utf8(out);
}

// The visible text of a paragraph as shown, in UTF-8: symbol bytes as what they stand for,
// pictures left out.
std::string ShownText(const TWPDocument &doc, int i)
{
    const TWPParagraph &p = *doc.Par(i);
    std::string out;
    for (size_t k = 0; k < p.Text.size(); ++k) {
        const TWPCharAttr &a = p.Attrs[k];
        if (a.Style & (afsHidden | afsFieldStart | afsFieldEnd | afsIsObject))
            continue;
        // The test of FontNr against the table's size must come before the table is indexed; an
        // attribute with a number beyond the table is treated as ordinary text. Charset 2 marks a
        // symbol font, whose bytes are looked up by font name. The cast to unsigned char keeps
        // bytes from 0x80 up from turning negative on the way to the lookup.
        if (a.FontNr < doc.Fonts.size() && doc.Fonts[a.FontNr].Charset == 2)
            out += QString(QChar(WPSymbolChar(doc.FontName(a.FontNr), static_cast<unsigned char>(p.Text[k]))))
                       .toStdString();
        else
            out += Utf8(p.Text.substr(k, 1));
    }
    return out;
}

// Searches the body in order by visible text, so hidden text in front of the words does not hinder
// a match, and headers, footers and notes are not searched. An empty start matches the first
// paragraph. The result belongs to the document and is nullptr when nothing matches; callers
// assert that before using it.
const TWPParagraph *FindPar(const TWPDocument &doc, const std::string &utf8Start)
{
    // Calling rfind with position 0 can only match at the very beginning, so a paragraph that
    // merely contains the words further on is passed over.
    for (int i = 0; i < doc.CountParagraphs(); ++i)
        if (ParText(doc, i).rfind(utf8Start, 0) == 0)
            return doc.Par(i);
    return nullptr;
}

// Attributes of the first occurrence of a text in a paragraph.
TWPCharAttr AttrAt(const TWPParagraph &p, const std::string &cp1250)
{
    const size_t at = p.Text.find(cp1250);
    // EXPECT and not ASSERT, because gtest's fatal assertions need a function returning void.
    // After a miss a default attribute is returned instead of indexing Attrs with npos, and the
    // test goes on with a failure already recorded.
    EXPECT_NE(at, std::string::npos) << cp1250;
    return at == std::string::npos ? TWPCharAttr() : p.Attrs[at];
}

// The path is relative, so the tests have to be started in the directory that holds data.
std::string Fixture(const char *name)
{
    return ReadFile(std::string("data/") + name);
}

TEST(WPRtfReaderTest, LibreOfficeFormattingAndTable)
{
    const TWPDocument doc = Read(Fixture("formatting.rtf"));
    const TWPParagraph *p = FindPar(doc, "Tučně");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(ParText(doc, doc.IndexOf(p)), "Tučně kurzívou podtrženo přeškrtnuto m2 H2O");
    EXPECT_TRUE(AttrAt(*p, "Tu"_cz).Style & afsBold);
    EXPECT_TRUE(AttrAt(*p, "kurz"_cz).Style & afsItalic);
    EXPECT_TRUE(AttrAt(*p, "podtr"_cz).Style & afsUnderline);
    // The literal is cut in two after \xF8 because a hex escape takes in as many hex digits as
    // follow: joined, the letter e would become part of the number. Keep such cuts when editing
    // any of the byte strings in these tests.
    EXPECT_TRUE(AttrAt(*p, "p\xF8" "e\x9Akrt").Style & afsStrikeOut);
    // The text ends in "m2 H2O", so the two digits need different search strings: "2 H" is found
    // at the 2 of m2, which is raised, and "2O" at the 2 of H2O, which is lowered. Searching for
    // "2" alone would give the first digit both times.
    EXPECT_TRUE(AttrAt(*p, "2 H").Style & afsSuper);
    EXPECT_TRUE(AttrAt(*p, "2O").Style & afsSub);
    // Sizes are kept in the unit of RTF's \fs, half points, so 20 means 10 pt.
    EXPECT_EQ(AttrAt(*p, "kurz"_cz).Size, 20);
    EXPECT_EQ(doc.FontName(AttrAt(*p, "kurz"_cz).FontNr), "Times New Roman");

    const TWPParagraph *red = FindPar(doc, "Příliš žluťoučký kůň úpěl ďábelské ódy.");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->Props.Align, TWPAlign::Center);
    EXPECT_EQ(doc.ColorOf(red->Attrs[0].Color), 0xFF0000u);

    // Two rows of three cells, one table.
    std::vector<const TWPParagraph *> cells;
    // A cell has no object of its own: each paragraph inside it carries the cell's definition. Six
    // paragraphs equal six cells here only because each cell has a single paragraph; a cell with
    // two would appear twice.
    for (const auto &par : doc.Paragraphs())
        if (par->HasCell)
            cells.push_back(par.get());
    ASSERT_EQ(cells.size(), 6u);
    EXPECT_EQ(Utf8(cells[1]->Text), "Výměra");
    EXPECT_EQ(Utf8(cells[5]->Text), "1 234 567,- Kč");
    // The cells come row by row, so with three columns the index gives the place: i = 4 is row 4 /
    // 3 = 1 and column 4 % 3 = 1. Rows and columns count from 0, tables from 1.
    for (size_t i = 0; i < cells.size(); ++i) {
        EXPECT_EQ(cells[i]->Cell.TableNr, 1);
        EXPECT_EQ(cells[i]->Cell.Row, static_cast<int32_t>(i / 3));
        EXPECT_EQ(cells[i]->Cell.Column, static_cast<int32_t>(i % 3));
    }
    // CellX is the right edge as in \cellx, not the width, and is measured in twips. Entry 2 is
    // therefore the third cell of the first row, whose edge lies furthest right.
    EXPECT_EQ(cells[0]->Cell.CellX, 1411);
    EXPECT_EQ(cells[2]->Cell.CellX, 3993);
    EXPECT_TRUE(cells[4]->Attrs.back().Style & afsSuper);

    const TWPParagraph *last = FindPar(doc, "Konec");
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(ParText(doc, doc.IndexOf(last)), "Konec – pomlčka „uvozovky“ €");
    EXPECT_EQ(last->Props.Align, TWPAlign::Right);
    EXPECT_FALSE(last->HasCell);
}

TEST(WPRtfReaderTest, LibreOfficeHeaderFooterPageAndStyles)
{
    const TWPDocument doc = Read(Fixture("header_footer.rtf"));
    EXPECT_EQ(doc.Page.Width, 11906);
    EXPECT_EQ(doc.Page.Height, 16838);
    EXPECT_EQ(doc.Page.MarginLeft, 1134);
    EXPECT_EQ(doc.Page.MarginRight, 850);

    ASSERT_TRUE(doc.HeaderFooter.count(TWPHeaderKind::HeaderAll));
    ASSERT_TRUE(doc.HeaderFooter.count(TWPHeaderKind::FooterAll));
    EXPECT_EQ(Utf8(doc.HeaderFooter.at(TWPHeaderKind::HeaderAll)[0]->Text), "Hlavička posudku");
    const TWPParagraph &footer = *doc.HeaderFooter.at(TWPHeaderKind::FooterAll)[0];
    // A field is reached through its start character: the attribute there holds the field's number
    // in Ref, and that number is the key in doc.Fields. Footer fields lie in the same table as
    // those of the body. The kinds are gathered in text order, so the comparison also checks that
    // the page number stands before the page count.
    std::vector<TWPFieldKind> kinds;
    for (const auto &a : footer.Attrs)
        if (a.Style & afsFieldStart)
            kinds.push_back(doc.Fields.at(a.Ref).Kind);
    EXPECT_EQ(kinds, (std::vector<TWPFieldKind>{TWPFieldKind::PageNumber, TWPFieldKind::PageCount}));

    const TWPParagraph *title = FindPar(doc, "Ocenění pozemku");
    ASSERT_NE(title, nullptr);
    // The paragraph holds a style number and not a position in the style list, so the style has to
    // be looked up; nullptr would mean that the number has no definition.
    const TWPStyleDef *style = doc.StyleByNr(title->Props.StyleNr);
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->Name, "Nadpis");
    EXPECT_TRUE(title->Props.Flags & paprKeepN);
    EXPECT_TRUE(title->Attrs[0].Style & afsBold);

    const TWPParagraph *indented = FindPar(doc, "Odsazený");
    ASSERT_NE(indented, nullptr);
    EXPECT_EQ(indented->Props.IndentLeft, 567);
    // The first line's indent is relative to the left one: 567 - 283 puts the first line at 284
    // twips, a hanging indent.
    EXPECT_EQ(indented->Props.IndentFirst, -283);
    EXPECT_EQ(indented->Props.Align, TWPAlign::Block);
    // Hidden text is stored in the paragraph with a flag and not thrown away. AttrAt searches the
    // stored bytes and finds it, while FindPar above went by the visible text.
    EXPECT_TRUE(AttrAt(*indented, "[skryty]").Style & afsHidden);
    EXPECT_FALSE(AttrAt(*indented, "viditeln").Style & afsHidden);
    EXPECT_EQ(doc.FontName(AttrAt(*indented, "zk\xE9").FontNr), "Arial Narrow");

    // Wingdings check boxes keep their symbol bytes.
    const TWPParagraph *boxes = FindPar(doc, "");
    // The check boxes in front of the word are symbol bytes, so the paragraph is sought by a word
    // inside its stored text rather than by how it begins. If several paragraphs had the word, the
    // last one would be taken.
    for (const auto &par : doc.Paragraphs())
        if (par->Text.find("za\x9akrtnuto") != std::string::npos)
            boxes = par.get();
    ASSERT_NE(boxes, nullptr);
    EXPECT_EQ(boxes->Text.substr(0, 1), "\xFD");
    EXPECT_EQ(doc.FontName(boxes->Attrs[0].FontNr), "Wingdings");
    EXPECT_NE(boxes->Text.find('\xA8'), std::string::npos);
}

TEST(WPRtfReaderTest, CodePagesAndUnicode)
{
    struct Case {
        const char *Rtf;
        const char *Text; // UTF-8
    } cases[] = {
        {R"({\rtf1\ansi\ansicpg1250 \'e8\'ed\'9a})", "číš"},
        {R"({\rtf1\ansi \'e9\'80})", "é€"},                      // Windows-1252 by default
        {R"({\rtf1\ansi\uc1 \u269\'3f\u345?x})", "čřx"},          // fallbacks skipped
        {R"({\rtf1\ansi\uc2 \u269\'3f\'3fy})", "čy"},
        {R"({\rtf1\ansi \u-3843\'3f})", "?"},                       // U+F0FD outside a symbol font: its byte, not Windows-1250 text
        {R"({\rtf1 a\~b\_c\emdash\tab d})", "a\u00A0b-c—\td"},
        {R"({\rtf1 x{\*\unknowndest hidden {nested}}y{\info{\title T}}z\unknownword1 w})", "xyzw"},
        {R"({\rtf1 a\{b\}c\\d})", "a{b}c\\d"},
        // the Mac's double-byte pages read as Windows' of the same characters
        {R"({\rtf1\mac\ansicpg10001 20\'81\'8b})", "20°"},
        {R"({\rtf1\mac\ansicpg10008 m\'a8\'a7sto})", "město"},
        {R"({\rtf1{\fonttbl{\f1\fcharset80 STSong;}}\f1 m\'a8\'a7sto})", "město"},
        {R"({\rtf1{\fonttbl{\f1\fcharset78 Osaka;}}\f1 3\'81\'7e2})", "3×2"},
        {R"({\rtf1{\fonttbl{\f1\fcharset79 AppleGothic;}}\f1 15\'a1\'c6})", "15°"},
        {R"({\rtf1{\fonttbl{\f1\fcharset81 LiSung;}}\f1 30\'a2\'58})", "30°"},
    };
    for (const Case &c : cases) {
        const TWPDocument doc = Read(c.Rtf);
        if (std::string(c.Rtf).find("-3843") != std::string::npos) {
            EXPECT_EQ(doc.Par(0)->Text, "\xFD");
            continue;
        }
        EXPECT_EQ(ParText(doc, 0), c.Text) << c.Rtf;
    }
}

TEST(WPRtfReaderTest, DamagedInputGivesErrorOrBestEffort)
{
    // nested deeper than any word processor writes: flattened, the text stays
    std::string deep = "{\\rtf1 ";
    // The closing braces match the opening ones exactly, so "konec" stands directly in the
    // document's group again. Levels past the reader's limit must still be counted: if they were
    // not, one of the 5000 closing braces would end the document early and "konec" would be lost.
    deep += std::string(5000, '{') + "hluboko" + std::string(5000, '}') + "konec}";
    // One document takes all the reads of this test. Each ReadRtf replaces what the one before
    // left, as the count of exactly two paragraphs further down shows.
    TWPDocument doc;
    ReadRtf(deep, doc);
    EXPECT_EQ(ParText(doc, 0), "hlubokokonec");
    // \bin claims more bytes than the file has
    try {
        ReadRtf("{\\rtf1 {\\pict\\bin999999 abc}}", doc);
        FAIL() << "no exception";
    } catch (const EQXException &e) {
        EXPECT_EQ(QXToUtf8(e.Message()), "Soubor RTF je poškozený: binární data přesahují konec souboru.");
    }
    // cut off in the middle: what was read stays
    ReadRtf("{\\rtf1\\ansi\\ansicpg1250 {\\b Tu\\'e8n\\par dal", doc);
    // Fatal, because the next lines take paragraphs 0 and 1. The group opened by {\b is never
    // closed in this input, and neither is the document's; the paragraph begun after \par counts
    // although no \par ends it.
    ASSERT_EQ(doc.CountParagraphs(), 2);
    EXPECT_EQ(ParText(doc, 0), "Tučn");
    EXPECT_EQ(ParText(doc, 1), "dal");
    // the document ends with its group: stray braces and bytes after it are not read
    ReadRtf("{\\rtf1 a}}}b\\", doc);
    EXPECT_EQ(ParText(doc, 0), "a");
    // a picture of undecodable hex gives no object
    ReadRtf("{\\rtf1 a{\\pict\\pngblip zz}b}", doc);
    EXPECT_EQ(ParText(doc, 0), "ab");
    EXPECT_TRUE(doc.Objects.empty());
}

// Paragraph texts joined by '|'.
std::string Texts(const TWPDocument &doc)
{
    std::string out;
    for (int i = 0; i < doc.CountParagraphs(); ++i)
        out += (i ? "|" : "") + ParText(doc, i);
    return out;
}

// A file past the bounds of size, text, paragraphs and format runs is refused with the reason, plain text
// before the document is touched; a file at the bound is read. Reports composed in memory have no bound.
TEST(WPRtfReaderTest, FilesPastTheBoundsAreRefused)
{
    // The messages spell out the bounds in words for the user, while the cases below use the WPMax
    // constants. Changing a constant therefore means changing the message as well, both in the
    // code and here.
    const std::string tooMany = "Dokument má více než 100 000 odstavců.";
    const std::string tooLarge = "Dokument je větší než 8 MB.";
    const std::string tooManyRuns = "Dokument má více než 500 000 úseků s různým formátem písma.";
    auto repeat = [](const char *part, size_t n) {
        std::string s;
        for (size_t i = 0; i < n; ++i)
            s += part;
        return s;
    };
    // The cases stand in pairs around a bound. In plain text a line end separates paragraphs, so
    // 100 000 of them make 100 001 paragraphs and are refused, while 99 999 give exactly 100 000.
    // In RTF \par ends a paragraph and opens no further empty one, so 100 000 of them are still
    // accepted and 100 001 are not.
    const struct {
        const char *What;
        std::string Bytes;
        std::string Message; // empty: read, with Paragraphs paragraphs
        int Paragraphs;
    } cases[] = {
        {"a line of text per line end", std::string(WPMaxParagraphs, '\n'), tooMany, 0},
        {"CR LF line ends", repeat("\r\n", WPMaxParagraphs), tooMany, 0},
        {"CR line ends", std::string(WPMaxParagraphs, '\r'), tooMany, 0},
        {"one line end fewer", std::string(WPMaxParagraphs - 1, '\n'), "", WPMaxParagraphs},
        {"bare \\par of RTF", "{\\rtf1 " + repeat("\\par", WPMaxParagraphs + 1) + "}", tooMany, 0},
        {"RTF at the bound", "{\\rtf1 " + repeat("\\par", WPMaxParagraphs) + "}", "", WPMaxParagraphs},
        {"plain text past the text bound", std::string(WPMaxTextBytes + 1, 'a'), tooLarge, 0},
        {"plain text at the text bound", std::string(WPMaxTextBytes, 'a'), "", 1},
        {"RTF of more text than the bound, in two paragraphs",
         "{\\rtf1 " + std::string(WPMaxTextBytes / 2, 'a') + "\\par " + std::string(WPMaxTextBytes / 2 + 1, 'b') + "}",
         tooLarge, 0},
        {"RTF of text at the bound, its markup and a header beside it",
         "{\\rtf1{\\header " + std::string(WPMaxTextBytes / 2, 'h') + "}{\\b " + std::string(WPMaxTextBytes / 2, 'a') +
             "}}",
         "", 1},
        // each character in a format of its own: cheap to read, costly to show
        {"one-character runs past the run bound", "{\\rtf1 " + repeat("{\\b a}{\\i b}", WPMaxFormatRuns / 2) + "c}",
         tooManyRuns, 0},
        {"one-character runs at the bound", "{\\rtf1 " + repeat("{\\b a}{\\i b}", WPMaxFormatRuns / 2) + "}", "", 1},
    };
    for (const auto &c : cases) {
        // The document starts with a known paragraph, "Předtím", so that a refused load can be
        // told apart from one that has already emptied it.
        TWPDocument doc = Read("{\\rtf1\\ansi\\ansicpg1250 P\\'f8edt\\'edm\\par}");
        try {
            // LoadDocument decides by itself whether the bytes are RTF or plain text. Reaching the
            // line after it means that the file was read, which is a failure for entries with a
            // message; this is why the success path checks Message before it counts paragraphs.
            LoadDocument(c.Bytes.data(), c.Bytes.size(), doc);
            EXPECT_TRUE(c.Message.empty()) << c.What << ": read";
            EXPECT_EQ(doc.CountParagraphs(), c.Paragraphs) << c.What;
        } catch (const EQXException &e) {
            // An exception for an entry that should be read fails here too, because its Message is
            // empty and cannot equal the text thrown.
            EXPECT_EQ(QXToUtf8(e.Message()), c.Message) << c.What;
            // The old content is only checked for plain text, where the refusal comes before the
            // document is touched. RTF is counted while it is being read, so no promise about the
            // earlier content is tested for it.
            if (!IsRtf(c.Bytes.data(), c.Bytes.size())) {
                EXPECT_EQ(Texts(doc), "Předtím") << c.What << ": the document as it was";
            }
        }
    }
    // The same inputs that LoadDocument refuses go through ReadRtf directly, one paragraph and one
    // run past the bounds. A bound moved from LoadDocument into the reader itself would break the
    // reports and fail here.
    TWPDocument report;
    ReadRtf("{\\rtf1 " + repeat("\\par", WPMaxParagraphs + 1) + "}", report);
    EXPECT_EQ(report.CountParagraphs(), WPMaxParagraphs + 1);
    ReadRtf("{\\rtf1 " + repeat("{\\b a}{\\i b}", WPMaxFormatRuns / 2) + "c}", report);
    // Each repetition gives one a and one b in runs of their own, so WPMaxFormatRuns / 2
    // repetitions make WPMaxFormatRuns characters, and the final c is the one more.
    EXPECT_EQ(report.Par(0)->Text.size(), WPMaxFormatRuns + 1);

    // a larger file is refused before its bytes are taken into memory (a sparse file here)
    testsupport::TempDir dir;
    const std::string big = (dir.Path() / "velky.txt").string();
    // Creates the empty file first, because resize_file only works on a file that exists. The size
    // is then raised to one byte past the bound without writing the content out.
    std::ofstream(big).close();
    std::filesystem::resize_file(big, WPMaxDocumentBytes + 1);
    TFileStream file(big, fmOpenRead);
    TWPDocument doc = Read("{\\rtf1\\ansi\\ansicpg1250 P\\'f8edt\\'edm\\par}");
    try {
        LoadDocument(file, doc);
        ADD_FAILURE() << "read";
    } catch (const EQXException &e) {
        EXPECT_EQ(QXToUtf8(e.Message()), "Dokument je větší než 256 MB.");
    }
    // The stream still stands at its start, so the refusal rested on the size alone and no bytes
    // had been read. Reading first and measuring afterwards would take over 256 MB of memory
    // before saying no.
    EXPECT_EQ(file.Position(), 0);
    EXPECT_EQ(Texts(doc), "Předtím");
}

// What programs other than ours write, each case the smallest file that showed a fault.
TEST(WPRtfReaderTest, RealDocumentFaults)
{
    // Rtf is a std::string and not a pointer as in other tables, because some inputs hold a NUL or
    // control bytes. The entry with a NUL is built with an explicit length; without it the string
    // would stop at the NUL and the second document behind it would not be tested.
    struct Case {
        const char *What;
        std::string Rtf;
        const char *Texts; // UTF-8, paragraphs joined by '|'
    } cases[] = {
        {"NUL and a second document after the final brace", std::string("{\\rtf1 a\\par}\0{\\rtf1 b}", 24), "a"},
        {"control bytes in the text", std::string("{\\rtf1 a\x01\x1f\\'07b}"), "ab"},
        {"code page 1251 (Cyrillic letters are outside Windows-1250)", "{\\rtf1\\ansi\\ansicpg1251 \\'c0\\'e1 \\'b3}", "?? ?"},
        {"code page 1257 of the document", "{\\rtf1\\ansi\\ansicpg1257 \\'e8\\'f0\\'d0}", "čšŠ"},
        {"font of another charset", "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset161 Arial Greek;}}\\f0 \\'e1}", "?"},
        {"double-byte character gives one ?", "{\\rtf1\\ansi\\ansicpg932 a\\'82\\'a0b}", "a?b"},
        {"fallback text of a character outside Windows-1250", "{\\rtf1\\ansi\\uc3 \\u8364EUR\\u1092\\'66\\'69\\'3f x}", "€fi? x"},
        {"character beyond the BMP", "{\\rtf1\\ansi\\uc1 a\\u-10179?\\u-8704?b}", "a?b"},
        {"nested-table fallback is not read twice", "{\\rtf1 a{\\*\\nesttableprops x}{\\nonesttables b\\par}c}", "ac"},
        {"frame text in a shape without fallback",
         "{\\rtf1 a\\par{\\shp{\\*\\shpinst\\shpleft0{\\sp{\\sn shapeType}{\\sv 202}}{\\shptxt \\pard r\\'e1m\\par}}}b}",
         "a|rám|b"},
        {"footnotes are not body text",
         "{\\rtf1 \\pard Text{\\super\\chftn}{\\footnote\\pard{\\super\\chftn} Pozn\\'e1mka.\\par} dal\\'9a\\'ed"
         "{\\super\\chftn}{\\*\\footnote\\chftn\\pard Druh\\'e1\\par}.\\par\\pard Konec\\par}",
         "Text1 další2.|Konec"},
        {"list numbers from the list table where the file gives none",
         "{\\rtf1{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext\\'02\\'00.;}}"
         "{\\listlevel\\levelnfc4\\levelstartat1{\\leveltext\\'03\\'00.\\'01;}}\\listid7}"
         "{\\list{\\listlevel\\levelnfc23{\\leveltext\\'01\\u-3913 ?;}}\\listid8}}"
         "{\\*\\listoverridetable{\\listoverride\\listid7\\ls1}{\\listoverride\\listid8\\ls2}}"
         "\\pard\\ls1 Jedna\\par\\pard\\ls1\\ilvl1 Pod\\par\\pard\\ls1 Dva\\par"
         "\\pard\\ls1{\\listtext 9.\\tab}Vlastn\\'ed\\par\\pard\\ls2 Odr\\'e1\\'9ees\\par\\pard Konec\\par}",
         "1.\tJedna|1.a\tPod|2.\tDva|3.\tVlastní|•\tOdrážes|Konec"}, // the list's number, not its {\listtext}
        {"frame text with a fallback is read once",
         "{\\rtf1 {\\shp{\\*\\shpinst{\\shptxt x\\par}}{\\shprslt x\\par}}y}", "x|y"},
    };
    // In the list table entry \leveltext begins with its length, and the bytes 00 and 01 stand for
    // the numbers of those levels: \'02\'00. gives "1." and \'03\'00.\'01 gives "1.a". After the
    // sub-level the outer list counts on with 2, and the item with its own {\listtext 9.} still
    // gets 3.
    for (const Case &c : cases)
        EXPECT_EQ(Texts(Read(c.Rtf)), c.Texts) << c.What;
}

// Files users bring from other word processors, second round: each case the smallest
// file that showed the fault.
TEST(WPRtfReaderTest, RealDocumentFaultsSecondRound)
{
    std::string deepHtml = "{\\rtf1\\ansi\\fromhtml1 ";
    // Each turn opens two groups and closes one, so 250 groups stay open around the text and the
    // second loop closes them. The tags sit inside this nesting: those past the group limit must
    // still be recognised as markup to be dropped, otherwise "div" and its attributes would appear
    // as text.
    for (int i = 0; i < 250; ++i)
        deepHtml += "{{\\*\\htmltag64 <div style=\"x\">}";
    deepHtml += "Text{\\*\\htmltag84 </p>}";
    for (int i = 0; i < 250; ++i)
        deepHtml += "}";
    deepHtml += "}";
    struct Case {
        const char *What;
        std::string Rtf;
        const char *Texts; // UTF-8, paragraphs joined by '|'
    } cases[] = {
        {"double-byte pairs with a plain trail letter", "{\\rtf1\\ansi\\ansicpg932 \\'83e\\'83X\\'83g.}", "???."},
        {"double-byte pairs that Windows-1250 has", "{\\rtf1\\ansi\\ansicpg932 \\'81\\'8b\\'81~ a}", "°× a"},
        {"a double-byte font in a Latin document",
         "{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0\\fcharset238 Arial;}{\\f1\\fcharset134 SimSun;}}\\f1 \\'b2\\'e2t\\f0 \\'e8}",
         "?t\xC4\x8D"},
        {"a lead byte at the end of a group pairs with nothing", "{\\rtf1\\ansi\\ansicpg936 {\\'b2}ab}", "ab"},
        {"HTML tags of a mail nested deeper than the group limit", deepHtml, "Text"},
        {"an HTML tag without the star", "{\\rtf1 a{\\htmltag <b>}b}", "ab"},
        {"Mac file", "{\\rtf1\\mac \\'8e\\'8a}", "éä"},
        {"Mac font without a Windows charset", "{\\rtf1\\mac{\\fonttbl{\\f0\\fcharset256 Helvetica;}}\\f0 \\'8e}", "é"},
        {"DOS file", "{\\rtf1\\pc \\'82}", "é"},
        {"endnotes are numbered apart from footnotes",
         "{\\rtf1\\aftnnrlc\\pard A{\\super\\chftn{\\footnote\\pard{\\super\\chftn} F.\\par}} B{\\super\\chftn"
         "{\\footnote\\ftnalt\\pard{\\super\\chftn} E.\\par}} C{\\super\\chftn{\\footnote\\pard{\\super\\chftn} G.\\par}}\\par}",
         "A1 Bi C2"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Texts(Read(c.Rtf)), c.Texts) << c.What;
}

// Characters Windows-1250 lacks that a symbol font has are read as that font's bytes (list
// bullets of Google Docs, arrows, Greek letters); the others keep the file's fallback.
TEST(WPRtfReaderTest, UnicodeSymbolsBecomeSymbolFontBytes)
{
    struct Case {
        const char *Rtf;
        const char *Font; // of the first character; "" = the text's own
        const char *Text; // bytes as stored
    } cases[] = {
        {"{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\uc1 \\u9679 ?\\tab x}", "Wingdings", "\x6C\tx"},
        {"{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\uc1 \\u9675 ?x}", "Wingdings", "\xA1x"},
        {"{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\uc1 \\u9632 ?x}", "Wingdings", "\x6Ex"},
        {"{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\uc1 \\u8594 ?x}", "Symbol", "\xAEx"},
        {"{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\uc1 \\u945 ?x}", "Symbol", "\x61x"},
        {"{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\uc1 \\u8226 ?x}", "", "\x95x"},   // in Windows-1250
        {"{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\uc1 \\u1092 ?x}", "", "?x"},      // no symbol font has it
        {"{\\rtf1\\uc1 \\u9679 ?x}", "Wingdings", "\x6Cx"},                      // before any font table
    };
    // Each text has at least two characters, the converted one and an ordinary one after it. The
    // comparison of their font numbers shows whether only the symbol was moved to another font.
    for (const Case &c : cases) {
        const TWPDocument doc = Read(c.Rtf);
        const TWPParagraph &p = *doc.Par(0);
        EXPECT_EQ(p.Text, c.Text) << c.Rtf;
        ASSERT_FALSE(p.Attrs.empty()) << c.Rtf;
        const TWPFont &font = doc.Fonts[p.Attrs[0].FontNr];
        if (*c.Font) {
            EXPECT_EQ(font.Name, c.Font) << c.Rtf;
            EXPECT_EQ(font.Charset, 2) << c.Rtf;
            // A symbol font is meant for the one character. If the reader left it switched on, the
            // x would be shown as whatever that font has at its byte.
            EXPECT_NE(p.Attrs[1].FontNr, p.Attrs[0].FontNr) << "the text after it keeps its font: " << c.Rtf;
        } else {
            EXPECT_EQ(p.Attrs[0].FontNr, p.Attrs[1].FontNr) << c.Rtf;
        }
        // A symbol font that the reader adds has to go behind the existing ones. Text without a
        // font of its own uses number 0, so a font put in front would change it. This holds for
        // the last entry too, which has no font table at all.
        EXPECT_EQ(doc.FontName(0), "Arial") << "the default font stays font 0: " << c.Rtf;
    }
}

// A border side declared as none (\brdrnone, and \brdrtbl of table cells) has no line.
TEST(WPRtfReaderTest, BordersDeclaredAsNoneAreNotDrawn)
{
    // Sides are bit sets, and cell and paragraph borders are kept apart: \clbrdr words belong to
    // the cell, \box and \brdr words after \pard to the paragraph. In the fourth entry \box sets
    // all four sides and \brdrt\brdrnone takes the top away again, which leaves left, right and
    // bottom.
    struct Case {
        const char *Rtf;
        uint8_t CellSides, ParSides;
    } cases[] = {
        {"\\clbrdrt\\brdrtbl \\clbrdrl\\brdrtbl \\clbrdrb\\brdrtbl \\clbrdrr\\brdrtbl \\cellx2000\\pard\\intbl", 0, 0},
        {"\\clbrdrt\\brdrnone \\clbrdrb\\brdrs\\brdrw10 \\cellx2000\\pard\\intbl", brdBottom, 0},
        {"\\clbrdrt\\brdrs\\clbrdrl\\brdrnil \\cellx2000\\pard\\intbl", brdTop, 0},
        {"\\cellx2000\\pard\\intbl\\box\\brdrs\\brdrw10\\brdrt\\brdrnone ", 0, brdLeft | brdRight | brdBottom},
        {"\\cellx2000\\pard\\intbl\\brdrb\\brdrnone ", 0, 0},
    };
    for (const Case &c : cases) {
        const TWPDocument doc = Read(std::string("{\\rtf1\\trowd ") + c.Rtf + " x\\cell\\row}");
        ASSERT_TRUE(doc.Par(0)->HasCell) << c.Rtf;
        EXPECT_EQ(doc.Par(0)->Cell.Border.Sides, c.CellSides) << c.Rtf;
        EXPECT_EQ(doc.Par(0)->Props.Border.Sides, c.ParSides) << c.Rtf;
    }
}

// Horizontally merged cells are one cell up to the last merged one's edge.
TEST(WPRtfReaderTest, MergedCellsAreOneCell)
{
    // In the first entry the cell begun by \clmgf at 1000 takes in the \clmrg one and ends at
    // 2000. The merged cell's own empty \cell adds no paragraph, and the cell after it gets column
    // 1, not 2, so columns count the cells that remain. Text in a merged cell becomes a further
    // paragraph of the first cell instead of being lost.
    struct Case {
        const char *What;
        const char *Row;
        const char *Cells; // column:right edge:text of each paragraph
    } cases[] = {
        {"two merged of three", "\\clmgf\\cellx1000\\clmrg\\cellx2000\\cellx3000\\pard\\intbl A\\cell\\cell C\\cell\\row",
         "0:2000:A 1:3000:C"},
        {"three merged", "\\clmgf\\cellx1000\\clmrg\\cellx2000\\clmrg\\cellx3000\\pard\\intbl A\\cell\\cell\\cell\\row",
         "0:3000:A"},
        {"text in a merged cell joins the first", "\\clmgf\\cellx1000\\clmrg\\cellx2000\\pard\\intbl A\\cell B\\cell\\row",
         "0:2000:A 0:2000:B"},
        {"a merged cell first in the row is a cell of its own", "\\clmrg\\cellx1000\\cellx2000\\pard\\intbl A\\cell B\\cell\\row",
         "0:1000:A 1:2000:B"},
        {"no merging", "\\cellx1000\\cellx2000\\pard\\intbl A\\cell B\\cell\\row", "0:1000:A 1:2000:B"},
    };
    for (const Case &c : cases) {
        const TWPDocument doc = Read(std::string("{\\rtf1\\trowd ") + c.Row + "\\pard after\\par}");
        std::string cells;
        // The paragraph "after" is left out by HasCell; had the row's end failed to close the
        // table, it would turn up in the list of cells.
        for (int i = 0; i < doc.CountParagraphs(); ++i)
            if (doc.Par(i)->HasCell)
                cells += (cells.empty() ? "" : " ") + std::to_string(doc.Par(i)->Cell.Column) + ":" +
                         std::to_string(doc.Par(i)->Cell.CellX) + ":" + doc.Par(i)->Text;
        EXPECT_EQ(cells, c.Cells) << c.What;
    }
}

// Each section keeps its page setup and starts with the paragraph after its \sect; a \sect
// at the end of the file starts nothing. Headers stay the document's.
TEST(WPRtfReaderTest, SectionsKeepTheirPages)
{
    const TWPDocument doc = Read(
        "{\\rtf1\\ansi\\ansicpg1250\\paperw11906\\paperh16838\\margl1417\\margr1417{\\header \\pard Hlavi\\'e8ka\\par}"
        "\\pard A\\par\\pard B\\par"
        "\\sect\\sectd\\lndscpsxn\\pgwsxn16838\\pghsxn11906\\marglsxn2268{\\header \\pard Jin\\'e1\\par}"
        "\\pard C\\par"
        "\\sect\\sectd\\sbknone\\marglsxn1701 \\pard D\\par\\pard E\\par\\sect}");
    ASSERT_EQ(Texts(doc), "A|B|C|D|E");
    // Section 0 is the part laid out by doc.Page, and a higher number n means doc.Sections[n - 1].
    // That is why three different numbers go with only two entries in Sections.
    const int sections[] = {0, 0, 1, 2, 2};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(doc.Par(i)->Section, sections[i]) << i;
    ASSERT_EQ(doc.Sections.size(), 2u);
    EXPECT_EQ(doc.Page.Width, 11906);
    EXPECT_EQ(doc.Page.MarginLeft, 1417);
    EXPECT_FALSE(doc.Page.Landscape);
    const TWPSection &landscape = doc.Sections[0];
    EXPECT_EQ(landscape.Page.Width, 16838);
    EXPECT_EQ(landscape.Page.Height, 11906);
    EXPECT_EQ(landscape.Page.MarginLeft, 2268);
    EXPECT_EQ(landscape.Page.MarginRight, 1417); // from the document after \sectd
    EXPECT_TRUE(landscape.Page.Landscape);
    EXPECT_FALSE(landscape.Continuous);
    const TWPSection &continuous = doc.Sections[1];
    EXPECT_TRUE(continuous.Continuous);
    // The section before is 16838 wide, yet this one is back at 11906: \sectd returns to the
    // document's page, and only the margin named after it differs.
    EXPECT_EQ(continuous.Page.Width, 11906);
    EXPECT_EQ(continuous.Page.MarginLeft, 1701);
    EXPECT_FALSE(continuous.Page.Landscape);
    ASSERT_EQ(doc.HeaderFooter.count(TWPHeaderKind::HeaderAll), 1u);
    EXPECT_EQ(doc.HeaderFooter.at(TWPHeaderKind::HeaderAll).front()->Text, "Hlavi\xe8ka");

    // a paragraph split in two stays in its section; a copy takes its section along
    TWPDocument edited = doc;
    // The position is one past the start of "C", which is the end of its text, so the break leaves
    // an empty paragraph at index 3. The edit is made in a copy because doc is still needed
    // unchanged for the appending below.
    edited.InsertParagraphBreak(edited.GetParStart(edited.Par(2)) + 1);
    EXPECT_EQ(edited.Par(3)->Section, 1);
    TWPDocument appended;
    appended.AppendDocument(doc);
    appended.AppendDocument(doc);
    // Two sections from each copy make four. Paragraph 7 is the C of the second copy, since the
    // first copy fills 0 to 4. In doc it has section 1, and the two sections already present move
    // it to 3, which is Sections[2]. Without that shift it would take the page of the first copy's
    // section.
    ASSERT_EQ(appended.Sections.size(), 4u);
    EXPECT_EQ(appended.Par(7)->Section, 3);
    EXPECT_TRUE(appended.Sections[2] == doc.Sections[0]);
}

// What the second round of real files brought survives our writing and reading again.
TEST(WPRtfWriterTest, SecondRoundConstructsRoundTrip)
{
    struct Case {
        const char *What;
        const char *Rtf;
    } cases[] = {
        {"sections", "{\\rtf1\\pard A\\par\\sect\\sectd\\lndscpsxn\\pgwsxn16838\\pghsxn11906 \\pard B\\par"
                     "\\sect\\sectd\\sbknone\\marglsxn2000\\titlepg \\pard C\\par}"},
        {"symbol bullets and Unicode bullets",
         "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}\\pard\\fi-360\\li360{\\f1 \\'b7\\tab}\\f0 a\\par"
         "\\pard\\uc1 \\u9679 ?\\tab b \\u8594 ? \\u945 ?\\par}"},
        {"contextual spacing", "{\\rtf1\\pard\\s1\\sa240\\contextualspace A\\par\\pard\\s1\\sa240\\contextualspace B\\par}"},
        {"borders declared as none",
         "{\\rtf1\\trowd\\clbrdrt\\brdrtbl\\clbrdrb\\brdrs\\brdrw10\\cellx2000\\pard\\intbl x\\cell\\row}"},
        {"double-byte text", "{\\rtf1\\ansi\\ansicpg932 \\'83e\\'83X\\'83g \\'81\\'8b}"},
        {"endnotes", "{\\rtf1\\aftnnauc\\pard A{\\super\\chftn{\\footnote\\ftnalt\\pard{\\super\\chftn} E.\\par}}"
                     " B{\\super\\chftn{\\footnote\\pard{\\super\\chftn} F.\\par}}\\par}"},
        {"floating picture", "{\\rtf1 a{\\shp{\\*\\shpinst\\shpright2000\\shpbottom1000{\\sp{\\sn pib}{\\sv "
                             "{\\pict\\pngblip\\picwgoal240\\pichgoal120 89504e47}}}}{\\shprslt x}}b\\par}"},
        {"double-byte text of an associated font",
         "{\\rtf1{\\fonttbl{\\f0 Times;}{\\f1\\fcharset134 SimSun;}}\\f0{\\dbch\\af1 m\\'a8\\'a7sto}\\par}"},
        {"merged cells", "{\\rtf1\\trowd\\clmgf\\cellx1000\\clmrg\\cellx2000\\cellx3000\\pard\\intbl A\\cell\\cell C\\cell\\row}"},
    };
    for (const Case &c : cases) {
        const TWPDocument doc = Read(c.Rtf);
        // A round trip alone would also succeed if both reads dropped the notes in the same way,
        // so what was read is checked here as well. The first mark is an endnote, numbered "A" by
        // \aftnnauc, and the second a footnote, numbered "1" in a count of its own: "A" + "A",
        // then " B" + "1".
        if (std::string(c.What) == "endnotes") {
            EXPECT_EQ(Texts(doc), "AA B1");
            EXPECT_EQ(doc.EndnoteNumbers, TWPListKind::UpperLetter);
        }
        const std::string rtf = WriteRtf(doc);
        const TWPDocument back = Read(rtf);
        // Two checks that complete each other: the document read back equals the first, so nothing
        // the model holds is lost, and writing it again gives the same bytes, so a document saved
        // repeatedly does not keep changing.
        EXPECT_TRUE(back == doc) << c.What << "\n" << rtf;
        EXPECT_EQ(WriteRtf(back), rtf) << c.What;
    }
}

// Rows kept whole and heading rows, the other tab leaders, symbol characters written as Unicode: read, written
// and read again they are the same document.
TEST(WPRtfWriterTest, RowKeepLeadersAndSymbolsRoundTrip)
{
    const TWPDocument doc = Read(
        "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}{\\f2\\fcharset2 Wingdings;}}"
        "\\trowd\\trkeep\\trhdr\\cellx2000\\pard\\intbl A\\cell\\row\\trowd\\cellx2000\\pard\\intbl B\\cell\\row"
        "\\pard\\tlth\\tx1000\\tleq\\tx2000\\tlmdot\\tqr\\tx3000\\tlul\\tx4000 a\\tab b\\tab c\\tab d\\tab e\\par"
        "\\pard {\\f1 \\'a3 \\'b3 a}{\\f2 l\\'a8}\\par}");
    ASSERT_EQ(doc.CountParagraphs(), 4);
    // Both words stand in the first row's definition only. The \trowd of the second row has to
    // clear them, or every row after a heading row would be treated as one.
    EXPECT_TRUE(doc.Par(0)->Cell.KeepRow);
    EXPECT_FALSE(doc.Par(1)->Cell.KeepRow);
    EXPECT_TRUE(doc.Par(0)->Cell.HeaderRow);
    EXPECT_FALSE(doc.Par(1)->Cell.HeaderRow);
    // A leader or kind word applies to the next \tx and is used up by it. \tlmdot\tqr\tx3000 gives
    // a right tab with middle dots, while the tab at 4000 has its own leader and is a left tab
    // again.
    const std::vector<TWPTab> tabs = {{1000, TWPTabKind::Left, TWPTabFill::Thick},
                                      {2000, TWPTabKind::Left, TWPTabFill::Equals},
                                      {3000, TWPTabKind::Right, TWPTabFill::MiddleDots},
                                      {4000, TWPTabKind::Left, TWPTabFill::Underline}};
    EXPECT_TRUE(doc.Par(2)->Props.Tabs == tabs);
    const std::string rtf = WriteRtf(doc);
    // what a symbol byte shows goes with it, so that other readers show that and not the byte
    for (const char *written : {"\\u8804\\'a3", "\\u8805\\'b3", "\\u945\\'61", "\\u9679\\'6c", "\\u9744\\'a8"})
        EXPECT_NE(rtf.find(written), std::string::npos) << written << "\n" << rtf;
    const TWPDocument back = Read(rtf);
    EXPECT_TRUE(back == doc) << rtf;
    EXPECT_EQ(WriteRtf(back), rtf);

    // a symbol font's character given as Unicode with another fallback keeps its font
    const TWPDocument word = Read("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}\\uc1 {\\f1 \\u8804?}x\\par}");
    EXPECT_EQ(word.Par(0)->Text, "\xa3x");
    // Number 1 is the Symbol font of the file's own table, so the reader used the font already
    // selected and did not switch the character to another entry.
    EXPECT_EQ(word.Par(0)->Attrs[0].FontNr, 1);
}

// Every character comes back from our file as it was, in a text font and in both symbol fonts:
// Windows-1250 letters, the characters Symbol and Wingdings stand for (Symbol's "®" is written
// \u174 with its byte, which must not be read as the byte 0xAE, an arrow) and bytes neither
// font has a character for.
TEST(WPRtfWriterTest, EveryCharacterComesBackInEveryFont)
{
    TWPDocument doc;
    // The text fonts differ in charset, 238 for East European and 0 for ANSI, while the model
    // holds Windows-1250 bytes for both. The writer must therefore not let the second font's
    // charset change what a byte means when it is read again.
    doc.Fonts = {TWPFont{"Arial", 238, 2}, TWPFont{"Times New Roman", 0, 1}, TWPFont{"Symbol", 2, 0},
                 TWPFont{"Wingdings", 2, 0}};
    // Tab, line end and 0x20 to 0xFF make 2 + 224 = 226 characters, in four fonts 904 paragraphs.
    // The counter is an int because a char could not reach 0x100 and the loop would not end.
    std::string chars = "\t\n";
    for (int c = 0x20; c < 0x100; ++c)
        chars += static_cast<char>(c);
    // each character alone between letters of the text font, so that a fault names it
    TWPParagraph *par = doc.LastPar();
    TWPCharAttr text;
    text.Size = 24;
    for (uint8_t font = 0; font < doc.Fonts.size(); ++font)
        for (const char c : chars) {
            // A new document already has one empty paragraph. It is filled first, and further ones
            // are added only once it has text, so that no empty paragraph is left at the start to
            // shift the indexes.
            if (!par->Text.empty()) {
                par = doc.AddParagraph(par);
                par->Props.Flags = 0; // no layout state: the read gives none
            }
            TWPCharAttr in = text;
            in.FontNr = font;
            // Set to the same attributes as the text because the comparison of whole documents at
            // the end includes the paragraph's default attribute.
            par->DefaultAttr = text;
            par->Append('a', text);
            par->Append(c, in);
            par->Append('b', text);
        }
    const std::string rtf = WriteRtf(doc);
    const TWPDocument back = Read(rtf);
    ASSERT_EQ(back.CountParagraphs(), doc.CountParagraphs());
    int faults = 0;
    for (int i = 0; i < doc.CountParagraphs(); ++i) {
        const TWPParagraph &want = *doc.Par(i), &got = *back.Par(i);
        // Three attributes are expected, for a, the character and b. A byte that came back as two
        // characters, or as none, would fail here even if the text looked alike.
        const bool same = got.Text == want.Text && got.Attrs.size() == 3 && got.Attrs[1].FontNr == want.Attrs[1].FontNr;
        // The order matters: the counter only grows for a paragraph that differs, and it goes on
        // counting after the first 20 have been reported. One systematic fault could otherwise
        // fill the output with hundreds of messages.
        if (!same && ++faults <= 20)
            ADD_FAILURE() << doc.Fonts[want.Attrs[1].FontNr].Name << " 0x" << std::hex
                          << int(static_cast<unsigned char>(want.Text[1])) << " came back as \"" << got.Text << "\"";
    }
    EXPECT_EQ(faults, 0);
    EXPECT_TRUE(back == doc);
}

// The "ANSI" text shows what symbol bytes stand for, never the byte read as a letter.
TEST(WPRtfWriterTest, PlainTextShowsSymbolCharacters)
{
    // The second paragraph has nothing but a footnote without a number. It gives an empty line of
    // the body, and the note's text follows behind the body, with its arrow written as "->".
    // Symbol bytes in notes thus have to be translated just like those in the body.
    const TWPDocument doc = Read("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}{\\f2\\fcharset2 Wingdings;}}"
                                 "\\pard a {\\f1 \\'a3} 1, {\\f1 \\'b7}{\\f2 l n}\\tab{\\f2 \\'fd}{\\f1 \\'c6}\\par"
                                 "\\pard{\\footnote\\pard {\\f1 \\'ae}\\par}\\par}");
    // ≤ is "<=", the Symbol bullet and Wingdings' round and square ones the page's bullet,
    // the crossed box "[x]", a character without a stand-in "?"
    EXPECT_EQ(DocumentToText(doc), "a <= 1, \x95\x95 \x95\t[x]?\r\n\r\n->");
}

// \sectd starts a section from the document's page, not from the section before it.
TEST(WPRtfReaderTest, SectdStartsFromTheDocumentsPage)
{
    const TWPDocument doc = Read(Fixture("pdf_sectd.rtf"));
    EXPECT_EQ(doc.Page.Width, 14173);
    EXPECT_EQ(doc.Page.Height, 9071);
    EXPECT_EQ(doc.Page.MarginLeft, 851);
    ASSERT_EQ(doc.Sections.size(), 4u);
    const struct {
        int32_t Width, Height, Margin;
        bool Landscape, Continuous;
    } sections[] = {
        {11906, 16838, 1417, false, false},
        {11906, 16838, 1417, false, true},
        {16838, 11906, 1417, true, false},
        {11906, 16838, 1417, false, false},
    };
    // The index i is the place in doc.Sections, which starts with the section after the document's
    // first. The third entry is landscape and the fourth portrait again, so orientation and size
    // must not carry over from one to the next.
    for (size_t i = 0; i < doc.Sections.size(); ++i) {
        const TWPSection &s = doc.Sections[i];
        EXPECT_EQ(s.Page.Width, sections[i].Width) << i;
        EXPECT_EQ(s.Page.Height, sections[i].Height) << i;
        EXPECT_EQ(s.Page.MarginLeft, sections[i].Margin) << i;
        EXPECT_EQ(s.Page.MarginTop, sections[i].Margin) << i;
        EXPECT_EQ(s.Page.Landscape, sections[i].Landscape) << i;
        EXPECT_EQ(s.Continuous, sections[i].Continuous) << i;
    }
    // Only the page and the sections are compared here, so a difference in the fixture's text
    // would not show in this test.
    const TWPDocument back = Read(WriteRtf(doc));
    EXPECT_TRUE(back.Page == doc.Page);
    EXPECT_TRUE(back.Sections == doc.Sections);
}

// Columns of a section and column breaks are read, and written and read again unchanged.
TEST(WPRtfReaderTest, SectionColumnsAndColumnBreaks)
{
    const TWPDocument doc = Read(Fixture("pdf_columns.rtf"));
    EXPECT_EQ(doc.Page.Columns, 1);
    ASSERT_EQ(doc.Sections.size(), 2u);
    EXPECT_EQ(doc.Sections[0].Page.Columns, 2);
    EXPECT_EQ(doc.Sections[0].Page.ColumnGap, 708);
    EXPECT_TRUE(doc.Sections[0].Page.ColumnLine);
    EXPECT_EQ(doc.Sections[1].Page.Columns, 3); // \sectd: no line from the section before
    EXPECT_FALSE(doc.Sections[1].Page.ColumnLine);
    const TWPParagraph *broken = FindPar(doc, "Za zlomem 1.");
    ASSERT_NE(broken, nullptr);
    // A column break has no character of its own in the text. It is a flag of the paragraph that
    // follows it, as a page break is, and the check of the next paragraph shows that it does not
    // spread to those after.
    EXPECT_TRUE(broken->Props.Flags & paprColumnBreakBefore);
    EXPECT_FALSE(FindPar(doc, "Za zlomem 2.")->Props.Flags & paprColumnBreakBefore);
    const std::string rtf = WriteRtf(doc);
    EXPECT_TRUE(Read(rtf) == doc) << rtf;
}

// The column words of a section with one column are written as well: read, they would be lost on
// the next save.
TEST(WPRtfWriterTest, OneColumnSectionsKeepTheirColumnWords)
{
    const struct {
        const char *What;
        const char *Words; // of the document, then of its second section
    } cases[] = {
        {"spacing of the document", "\\colsx567"},
        {"spacing of a later section", "\\sect\\sectd\\colsx300"},
        {"a line between columns", "\\linebetcol\\sect\\sectd\\colsx0\\linebetcol"},
        {"two columns, default spacing", "\\cols2\\sect\\sectd\\cols3"},
    };
    for (const auto &c : cases) {
        // The words are placed directly after {\rtf1, so those in front of \sect set the
        // document's page and those after \sectd set the second section's.
        const TWPDocument doc = Read(std::string("{\\rtf1") + c.Words + " \\pard A\\par\\pard B\\par}");
        const std::string rtf = WriteRtf(doc);
        EXPECT_TRUE(Read(rtf) == doc) << c.What << "\n" << rtf;
    }
    // The value itself is checked too: if the reader ignored \colsx, both documents in the loop
    // would lack it and still be equal.
    const TWPDocument spaced = Read("{\\rtf1\\colsx567 \\pard A\\par}");
    EXPECT_EQ(spaced.Page.ColumnGap, 567);
    EXPECT_EQ(Read(WriteRtf(spaced)).Page.ColumnGap, 567);
}

// A later section's own headers and footers are its own, written and read again unchanged.
TEST(WPRtfReaderTest, LaterSectionsKeepTheirHeadersAndFooters)
{
    const TWPDocument doc = Read(Fixture("pdf_sectionheaders.rtf"));
    ASSERT_EQ(doc.Sections.size(), 3u);
    // Headers of later sections are kept under the pair of section number and kind, apart from the
    // document's own in HeaderFooter. A missing entry and an empty one both give "-", and a lookup
    // by find adds nothing to the map, which operator[] would do.
    auto text = [&](uint16_t section, TWPHeaderKind kind) {
        auto it = doc.SectionHeaderFooter.find({section, kind});
        return it == doc.SectionHeaderFooter.end() || it->second.empty() ? std::string("-")
                                                                          : Utf8(it->second.front()->Text);
    };
    EXPECT_EQ(Utf8(doc.HeaderFooter.at(TWPHeaderKind::HeaderAll).front()->Text), "Hlavička dokumentu");
    EXPECT_EQ(text(1, TWPHeaderKind::HeaderAll), "Hlavička druhého oddílu");
    EXPECT_EQ(text(1, TWPHeaderKind::FooterAll), "Patička druhého oddílu");
    EXPECT_EQ(text(2, TWPHeaderKind::HeaderAll), "-"); // takes the one before
    EXPECT_EQ(text(3, TWPHeaderKind::HeaderFirst), "První strana čtvrtého oddílu");
    // Section number 3 is Sections[2]. The first-page header checked above is only used on a
    // section with a title page, so the flag has to be read along with it.
    EXPECT_TRUE(doc.Sections[2].Page.TitlePage);
    const std::string rtf = WriteRtf(doc);
    EXPECT_TRUE(Read(rtf) == doc) << rtf;
    TWPDocument cleared = doc;
    // Emptying the text takes the headers of later sections with it, since their numbers refer to
    // sections of the text that is gone. The clearing is done on a copy.
    cleared.ClearText();
    EXPECT_TRUE(cleared.SectionHeaderFooter.empty());
}

// Thin and narrow no-break spaces (and their kin) are spaces of the text, not the "?"
// written for readers that lack them.
TEST(WPRtfReaderTest, TypographicSpacesAreNotTheirFallback)
{
    // The spaces that must not break, U+202F and U+2007, become the no-break space 0xA0, so a
    // number such as 1 000 stays on one line. The thin and hair spaces U+2009 and U+200A become
    // ordinary spaces, and the non-breaking hyphen U+2011 a plain hyphen.
    const struct {
        const char *Rtf;
        const char *Text;
    } cases[] = {
        {"p\\'f8.\\u8239?n.\\u8239?l.", "p\xf8.\xa0n.\xa0l."},
        {"3\\u8201?250", "3 250"},
        {"a\\u8202?b", "a b"},
        {"1\\u8199?000", "1\xa0" "000"},
        {"a\\u8209?b", "a-b"},
        {"\\u1092?", "?"}, // Cyrillic: the fallback
    };
    for (const auto &c : cases)
        EXPECT_EQ(Read(std::string("{\\rtf1\\ansi\\ansicpg1250\\uc1 ") + c.Rtf + "\\par}").Par(0)->Text, c.Text) << c.Rtf;
}

// Our RTF of the layout fixtures opened by LibreOffice gives the text we hold (symbol
// characters as what they show).
TEST(WPRtfWriterTest, LibreOfficeReadsOurFixtures)
{
    // The shell's exit status is 0 only if the program is found. Elsewhere the test is skipped and
    // not failed, so the suite also runs on machines without LibreOffice.
    if (std::system("command -v soffice >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    testsupport::TempDir dir;
    const char *fixtures[] = {"pdf_rowsplit.rtf", "pdf_leaders.rtf", "pdf_symbols.rtf", "pdf_sectd.rtf",
                              "pdf_spaces.rtf",   "pdf_shapes.rtf",  "pdf_columns.rtf",
                              "pdf_macdbcs.rtf",  "pdf_listdef.rtf", "pdf_sectionheaders.rtf"};
    std::string names;
    for (const char *f : fixtures) {
        // The stream is local to the loop's body and is closed at the end of each turn, so the
        // files are complete on disk before soffice is started.
        std::ofstream out(dir / f, std::ios::binary);
        out << WriteRtf(Read(Fixture(f)));
        names += std::string(" '") + f + "'";
    }
    // HOME points into the temporary directory so that soffice uses a profile of its own there and
    // leaves the user's settings alone. A profile shared with a running LibreOffice could also
    // hand the conversion over to that instance. All names go into one command, which starts the
    // program once and not for each file.
    const std::string cmd = "cd '" + dir.Path().string() + "' && HOME='" + dir.Path().string() +
                            "' soffice --headless --convert-to 'txt:Text (encoded):UTF8'" + names + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    for (const char *f : fixtures) {
        const TWPDocument doc = Read(Fixture(f));
        // Cuts the four characters of ".rtf" off the name, since LibreOffice names its result
        // after the source with the new extension.
        const std::string txt = ReadFile(dir / (std::string(f, std::strlen(f) - 4) + ".txt"));
        // The search goes on from the end of the last match, so paragraphs have to appear in the
        // document's order, and a text that occurs twice must be found twice. After a miss the
        // position stays where it was, so one missing paragraph does not make those behind it fail
        // as well.
        size_t at = 0;
        for (int i = 0; i < doc.CountParagraphs(); ++i) {
            const std::string line = ShownText(doc, i);
            const size_t found = txt.find(line, at);
            EXPECT_NE(found, std::string::npos) << f << ": " << line << "\n--- LibreOffice gave:\n" << txt;
            if (found != std::string::npos)
                at = found + line.size();
        }
    }
}

// Double-byte text whose font is the associated one (\dbch\af) while \f names a Latin font
// is decoded through the associated font's code page; \loch, \hich and \plain end that.
TEST(WPRtfReaderTest, DoubleByteTextOfAnAssociatedFont)
{
    // The prefix leaves the document's group open, with \f0 selected; the loop adds the case and
    // the closing brace. The bytes \'a8\'a7 tell the pages apart: as a pair in the Chinese page of
    // charset 134 they are the one letter ě, while a single-byte page would read two characters.
    const std::string fonts = "{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0\\fcharset238 Times;}{\\f1\\fcharset134 SimSun;}"
                              "{\\f2\\fcharset128 MS Mincho;}{\\f3\\fcharset0 Arial;}}\\f0 ";
    struct Case {
        const char *What;
        const char *Body;
        const char *Texts; // UTF-8
    } cases[] = {
        {"Chinese page of the associated font", "{\\dbch\\af1 m\\'a8\\'a7st\\'a8\\'a7}", "městě"},
        {"Japanese page, pairs with a plain trail letter", "{\\f3\\dbch\\af2 \\'83e\\'83X\\'83g \\'81\\'8b}", "??? °"},
        {"written by Word: \\hich and \\dbch each with a font", "{\\hich\\af0\\dbch\\af1 m\\'a8\\'a7}", "mě"},
        {"\\loch after \\dbch: the text font's page again", "{\\dbch\\af1\\loch \\'e8\\'e1st}", "část"},
        {"\\hich after \\dbch", "{\\dbch\\af1\\hich \\'e8}", "č"},
        {"\\af of high-ANSI text changes nothing", "{\\hich\\af1 \\'e8\\'e1}", "čá"},
        {"\\plain ends it", "{\\dbch\\af1\\plain \\'e8}", "č"},
        {"the group ends it", "{\\dbch\\af1 \\'a8\\'a7}\\'e8", "ěč"},
        {"a single-byte associated font keeps the text font's page", "{\\dbch\\af3 \\'e8}", "č"},
        {"an unknown associated font", "{\\dbch\\af9 \\'e8}", "č"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Texts(Read(fonts + c.Body + "}")), c.Texts) << c.What;
}

// A picture in a shape (Word's floating picture) stands inline where the shape is anchored,
// in the shape's size; the shape's result, the same picture for older readers, is not read
// again, nor is {\nonshppict} after {\*\shppict}.
TEST(WPRtfReaderTest, FloatingPicturesStandAtTheirAnchor)
{
    const std::string pict = "{\\pict\\pngblip\\picwgoal240\\pichgoal120 89504e47}";
    // The rectangle decides the size: 2980 - 100 = 2880 wide and 1490 - 50 = 1440 high, although
    // the picture inside asks for 240 by 120. The numbers differ on purpose, so that a reader
    // taking the picture's own size would be noticed.
    const std::string shape = "{\\shp{\\*\\shpinst\\shpleft100\\shptop50\\shpright2980\\shpbottom1490\\shpbxcolumn"
                              "\\shpbypara\\shpwr1{\\sp{\\sn shapeType}{\\sv 75}}{\\sp {\\sn pib}{\\sv " +
                              pict + "}}{\\sp{\\sn fLine}{\\sv 0}}}{\\shprslt{\\*\\do\\dobxcolumn}\\par x}}";
    struct Case {
        const char *What;
        std::string Rtf;
        const char *Texts; // the picture as '#'
        int32_t Width, Height; // of the one picture
    } cases[] = {
        {"picture of a shape", "{\\rtf1 a" + shape + "b\\par c}", "a#b|c", 2880, 1440},
        {"shape without a rectangle: the picture's own size", "{\\rtf1 {\\shp{\\*\\shpinst{\\sp{\\sn pib}{\\sv " +
                                                                   pict + "}}}}\\par}", "#", 240, 120},
        {"other properties give no text", "{\\rtf1 a{\\shp{\\*\\shpinst{\\sp{\\sn fFilled}{\\sv 0}}}}b}", "ab", 0, 0},
        {"a property name that only begins with pib",
         "{\\rtf1 a{\\shp{\\*\\shpinst{\\sp{\\sn pibName}{\\sv x" + pict + "}}}}b}", "ab", 0, 0},
        {"a shape without picture keeps its result",
         "{\\rtf1 a{\\shp{\\*\\shpinst\\shpright99{\\sp{\\sn fLine}{\\sv 0}}}{\\shprslt r}}b}", "arb", 0, 0},
        {"{\\nonshppict} after {\\*\\shppict}",
         "{\\rtf1 a{\\*\\shppict" + pict + "}{\\nonshppict" + pict + "}b}", "a#b", 240, 120},
        {"{\\nonshppict} alone", "{\\rtf1 a{\\nonshppict" + pict + "}b}", "a#b", 240, 120},
    };
    for (const Case &c : cases) {
        const TWPDocument doc = Read(c.Rtf);
        std::string texts = Texts(doc);
        // ParText keeps the object character, because only hidden text and field marks are
        // filtered out. It is replaced here so that the expected strings show where the picture
        // stands.
        std::replace(texts.begin(), texts.end(), WPObjectChar, '#');
        EXPECT_EQ(texts, c.Texts) << c.What;
        // The exact count proves that the picture was read once: taking {\nonshppict} or the
        // shape's result as well would give two objects. A Width of 0 in the table means that no
        // picture is expected.
        ASSERT_EQ(doc.Objects.size(), c.Width ? 1u : 0u) << c.What;
        if (c.Width) {
            EXPECT_EQ(doc.Objects.begin()->second.Width, c.Width) << c.What;
            EXPECT_EQ(doc.Objects.begin()->second.Height, c.Height) << c.What;
        }
    }
}

// A shape's picture keeps where it stands and how the text makes room for it; an inline
// picture stays in the line. Written and read again, nothing of that is lost.
TEST(WPRtfReaderTest, FloatingPicturesKeepTheirPlaceAndWrap)
{
    const std::string pict = "{\\sp{\\sn pib}{\\sv {\\pict\\pngblip\\picwgoal240\\pichgoal120 89504e47}}}";
    // The position and wrapping words go in front of the picture's property and further properties
    // behind it. The reader therefore cannot settle the place at the moment it meets the picture,
    // but only when the whole shape has been read.
    auto shape = [&](const std::string &words, const std::string &properties = "") {
        return "{\\rtf1 a{\\shp{\\*\\shpinst\\shpleft300\\shptop-200\\shpright1300\\shpbottom800" + words + pict +
               properties + "}}b\\par}";
    };
    // FromX and FromY say what the offset is measured from: 0 the column or the paragraph, 1 the
    // margin, 2 the page. \shpbxignore and \shpbyignore leave the choice to the properties, which
    // count differently: posrelh 1 is the page and gives 2, posrelv 0 is the margin and gives 1.
    const struct {
        const char *What;
        std::string Rtf;
        bool Floating;
        uint8_t FromX, FromY;
        TWPWrap Wrap;
    } cases[] = {
        {"top and bottom, from the column and paragraph", shape("\\shpbxcolumn\\shpbypara\\shpwr1"), true, 0, 0,
         TWPWrap::TopBottom},
        {"around, from the page", shape("\\shpbxpage\\shpbypage\\shpwr2\\shpwrk0"), true, 2, 2, TWPWrap::Around},
        {"tight is around", shape("\\shpbxmargin\\shpbymargin\\shpwr4"), true, 1, 1, TWPWrap::Around},
        {"in front of the text", shape("\\shpbxpage\\shpbypara\\shpwr3\\shpfblwtxt0"), true, 2, 0, TWPWrap::None},
        {"behind the text", shape("\\shpwr3\\shpfblwtxt1"), true, 0, 0, TWPWrap::Behind},
        {"positions from the properties", shape("\\shpbxignore\\shpbyignore\\shpwr3", "{\\sp{\\sn posrelh}{\\sv 1}}"
                                                                                     "{\\sp{\\sn posrelv}{\\sv 0}}"),
         true, 2, 1, TWPWrap::None},
        {"an inline picture", "{\\rtf1 a{\\*\\shppict{\\pict\\pngblip\\picwgoal240\\pichgoal120 89504e47}}b\\par}", false,
         0, 0, TWPWrap::TopBottom},
    };
    for (const auto &c : cases) {
        const TWPDocument doc = Read(c.Rtf);
        ASSERT_EQ(doc.Objects.size(), 1u) << c.What;
        const TWPObject &o = doc.Objects.begin()->second;
        EXPECT_EQ(o.Floating, c.Floating) << c.What;
        if (c.Floating) {
            // The offsets are the shape's left and top edges, and the top may be negative, above
            // the paragraph it is measured from. The width follows from the edges: 1300 - 300 =
            // 1000.
            EXPECT_EQ(o.OffsetX, 300) << c.What;
            EXPECT_EQ(o.OffsetY, -200) << c.What;
            EXPECT_EQ(o.Width, 1000) << c.What;
            EXPECT_EQ(o.FromX, c.FromX) << c.What;
            EXPECT_EQ(o.FromY, c.FromY) << c.What;
            EXPECT_EQ(o.Wrap, c.Wrap) << c.What;
        }
        const std::string rtf = WriteRtf(doc);
        EXPECT_TRUE(Read(rtf) == doc) << c.What << "\n" << rtf;
    }
}

// A control word is known only as a whole word, wherever it stands in the file.
TEST(WPRtfReaderTest, ControlWordsAreFoundByTheWholeWord)
{
    // An unknown word is dropped together with the one space that ends it, so a\parx b\tabs c
    // gives "abc" and neither a paragraph nor a tab. Matching only the beginning of a word would
    // find \par in \parx, and comparing a fixed number of letters would take \nonesttablez for
    // \nonesttables.
    struct Case {
        const char *What;
        const char *Rtf;
        const char *Texts; // paragraphs joined by '|'
    } cases[] = {
        {"words in the last bytes of the file", "{\\rtf1 a\\par b\\tab}", "a|b\t"},
        {"a word cut off by the end of the file", "{\\rtf1 a\\par b\\pa", "a|b"},
        {"a word of more than eight letters", "{\\rtf1 a{\\nonesttables b}c}", "ac"},
        {"the same first eight letters, then others", "{\\rtf1 a{\\nonesttablez b}c}", "abc"},
        {"a keyword followed by more letters", "{\\rtf1 a\\parx b\\tabs c}", "abc"},
        {"a word longer than any keyword", "{\\rtf1 a\\parparparparparparparparparparparparpar b}", "ab"},
        {"capitals are no keyword", "{\\rtf1 a\\PAR b\\Tab c}", "abc"},
        {"a starred group read only for a known word", "{\\rtf1 a{\\*\\shppict x}b{\\*\\shppictz y}c}", "axbc"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Texts(Read(c.Rtf)), c.Texts) << c.What;
}

// Paragraphs with their list labels before a tab, joined by '|', in UTF-8.
std::string ListTexts(const TWPDocument &doc)
{
    // The labels are computed for the whole body at once because a number depends on the
    // paragraphs before it. The result has one entry per paragraph, empty for those without a
    // list, so both can be walked with the same index.
    const std::vector<std::string> labels = WPListLabels(doc.Paragraphs());
    std::string out;
    for (int i = 0; i < doc.CountParagraphs(); ++i) {
        if (i)
            out += '|';
        if (!labels[static_cast<size_t>(i)].empty())
            out += Utf8(labels[static_cast<size_t>(i)]) + '\t';
        out += ParText(doc, i);
    }
    return out;
}

// What other writers leave at the end of a file or put between letters: the last paragraph
// ended by the document's brace alone keeps its properties, an old-style bullet in a symbol
// font the font table gives no symbol charset shows the bullet, an invisible no-break mark
// is no text.
TEST(WPRtfReaderTest, LastParagraphsBulletsAndInvisibleMarks)
{
    // Symbol is listed without \fcharset2 on purpose: the reader has to know it by its name to
    // treat \'B7 as a bullet. The string leaves the document's group open, and each case closes it
    // or, in the cut file, does not.
    const char *fonts = "{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0 Arial;}{\\f1 Symbol;}}";
    const struct {
        const char *What;
        std::string Rtf;
        const char *Texts; // with the list labels
        TWPAlign Align;    // of the last paragraph
        int32_t IndentLeft;
    } cases[] = {
        {"centred and indented without \\par", std::string(fonts) + "A\\par\\pard\\qc\\li1440 Centered}", "A|Centered",
         TWPAlign::Center, 1440},
        {"a list item without \\par keeps its bullet",
         std::string(fonts) + "\\pard{\\*\\pn\\pnlvlblt\\pnf1{\\pntxtb \\'B7}}Item\\par"
                              "\\pard\\li720{\\*\\pn\\pnlvlblt\\pnf1{\\pntxtb \\'B7}}Item}",
         "•\tItem|•\tItem", TWPAlign::Left, 720},
        {"a file cut short keeps the paragraph read so far", std::string(fonts) + "\\pard\\qr Vpravo",
         "Vpravo", TWPAlign::Right, 0},
        {"the group of the last paragraph's own properties ends with it", std::string(fonts) + "{\\pard\\qc Uvnit\\'f8\\par}Po}",
         "Uvnitř|Po", TWPAlign::Left, 0},
        {"U+FEFF without fallback", std::string(fonts) + "\\uc0 Za\\u65279\\'e8\\'e1tek\\u-257 \\par}", "Začátek",
         TWPAlign::Left, 0},
        {"U+FEFF and U+2060 with their fallback", std::string(fonts) + "\\uc1 a\\u65279?b\\u8288?c\\par}", "abc",
         TWPAlign::Left, 0},
    };
    for (const auto &c : cases) {
        const TWPDocument doc = Read(c.Rtf);
        EXPECT_EQ(ListTexts(doc), c.Texts) << c.What;
        const TWPParagraph &last = *doc.Par(doc.CountParagraphs() - 1);
        EXPECT_EQ(last.Props.Align, c.Align) << c.What;
        EXPECT_EQ(last.Props.IndentLeft, c.IndentLeft) << c.What;
    }
    // the bullet of a Symbol without \fcharset2 is Symbol's own, as with it
    const TWPDocument doc = Read(cases[1].Rtf);
    // cases[1] has one item ended by \par and one ended only by the document's brace, and both
    // must hold the same list. The check looks at the stored byte, because 0x95 is the bullet in
    // Windows-1250 whereas 0xB7 is Symbol's place for it.
    EXPECT_EQ(doc.Par(1)->Props.List.Kind, TWPListKind::Bullet);
    EXPECT_EQ(doc.Par(1)->Props.List.Bullet, doc.Par(0)->Props.List.Bullet);
    EXPECT_EQ(doc.Par(1)->Props.List.Bullet, '\x95') << "the bullet, not Symbol's byte as a letter";
}

TEST(WPRtfReaderTest, OldStyleNumberingBecomesTheListAttribute)
{
    // An item counts on only if its format and the texts around the number match the item before.
    // In the first entry "3." and "4." belong together, and the ")" of the last one begins a new
    // list at its \pnstart3. Letters go on past the alphabet: \pnstart26 is z and the next item
    // aa. In the outline, the plain paragraph "Mezi" ends the list, so C is 1 again.
    struct Case {
        const char *What;
        const char *Rtf;
        const char *Texts;
    } cases[] = {
        {"numbers count on within one list, the file's own number text is dropped",
         "{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}"
         "{\\pntext 3.\\tab}\\pard{\\*\\pn\\pnlvlbody\\pnf0\\pnstart3\\pndec{\\pntxta .}}Jedna\\par"
         "\\pard{\\*\\pn\\pnlvlbody\\pnf0\\pnstart3\\pndec{\\pntxta .}}{\\pntext 4.\\tab}Dva\\par"
         "\\pard{\\*\\pn\\pnlvlcont}pokra\\'e8ov\\'e1n\\'ed\\par"
         "\\pard{\\pntext 9)\\tab}{\\*\\pn\\pnlvlbody\\pnstart3\\pndec{\\pntxta )}}Vlastn\\'ed\\par}",
         "3.\tJedna|4.\tDva|pokračování|3)\tVlastní"},
        {"formats, texts around the number, a new count after another list",
         "{\\rtf1\\pard{\\*\\pn\\pnlvlbody\\pnucrm{\\pntxtb (}{\\pntxta )}}P\\'e1t\\'e1\\par"
         "\\pard{\\*\\pn\\pnlvlbody\\pnucrm{\\pntxtb (}{\\pntxta )}}\\'8aest\\'e1\\par"
         "\\pard{\\*\\pn\\pnlvlbody\\pnlcltr\\pnstart26{\\pntxta )}}Znovu\\par"
         "\\pard{\\*\\pn\\pnlvlbody\\pnlcltr\\pnstart26{\\pntxta )}}Dal\\'9a\\'ed\\par"
         "\\pard Mezi\\par\\pard{\\*\\pn\\pnlvlbody\\pnlcrm\\pnstart4{\\pntxta .}}Ctvrta\\par}",
         "(I)\tPátá|(II)\tŠestá|z)\tZnovu|aa)\tDalší|Mezi|iv.\tCtvrta"},
        {"bullets: a symbol font's bullet, a dash of a text font",
         "{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}"
         "\\pard{\\*\\pn\\pnlvlblt\\pnf1{\\pntxtb\\'b7}}Odr\\'e1\\'9eka\\par"
         "\\pard{\\*\\pn\\pnlvlblt{\\pntxtb -}}Poml\\'e8ka\\par"
         "\\pard{\\*\\pn\\pnlvlblt{\\pntxtb c.1.}}Text\\par}",
         "•\tOdrážka|-\tPomlčka|c.1.\tText"},
        {"a paragraph of the list table with old-style numbering as well takes the attribute",
         "{\\rtf1{\\*\\listtable{\\list{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext\\'02\\'00.;}}\\listid7}}"
         "{\\*\\listoverridetable{\\listoverride\\listid7\\ls1}}"
         "{\\listtext 1.\\tab}\\pard\\ls1{\\*\\pn\\pnlvlbody\\pndec{\\pntxta )}}Jedna\\par"
         "{\\listtext 2.\\tab}\\pard\\ls1 Dva\\par}",
         "1)\tJedna|2.\tDva"},
        {"outline levels: a level counts on after its sub-levels, a sub-level starts anew under the next item",
         "{\\rtf1\\pard{\\*\\pn\\pnlvl1\\pndec{\\pntxta .}}A\\par\\pard{\\*\\pn\\pnlvl2\\pnlcltr{\\pntxta )}}a\\par"
         "\\pard{\\*\\pn\\pnlvl3\\pnlcrm{\\pntxta .}}x\\par\\pard{\\*\\pn\\pnlvl2\\pnlcltr{\\pntxta )}}b\\par"
         "\\pard{\\*\\pn\\pnlvl1\\pndec{\\pntxta .}}B\\par\\pard{\\*\\pn\\pnlvl2\\pnlcltr{\\pntxta )}}c\\par"
         "\\pard Mezi\\par\\pard{\\*\\pn\\pnlvl1\\pndec{\\pntxta .}}C\\par}",
         "1.\tA|a)\ta|i.\tx|b)\tb|2.\tB|a)\tc|Mezi|1.\tC"},
    };
    // The labels come from the attribute and not from the file: {\pntext} stands before the \pn
    // group in some paragraphs and behind it in others, and has to be dropped in both places or
    // the number would show twice.
    for (const Case &c : cases)
        EXPECT_EQ(ListTexts(Read(c.Rtf)), c.Texts) << c.What;
    // a bullet of several characters is written whole
    const TWPDocument bullets = Read(cases[2].Rtf);
    EXPECT_TRUE(Read(WriteRtf(bullets)) == bullets) << WriteRtf(bullets);
    // the outline levels survive our writing and reading, and other readers see the numbers
    const TWPDocument outline = Read(cases[std::size(cases) - 1].Rtf);
    // The outline has to remain the last entry of the table, as the document above is picked by
    // the table's size.
    const std::string rtf = WriteRtf(outline);
    EXPECT_TRUE(Read(rtf) == outline) << rtf;
    // Paragraph 3 is the item "b", which returns to level 2 after one of level 3, so the level has
    // to be read anew for each paragraph.
    EXPECT_EQ(outline.Par(3)->Props.List.Level, 2);
    EXPECT_NE(rtf.find("{\\*\\pn\\pnlvl2\\pnlcltr"), std::string::npos) << rtf;
    const TWPDocument doc = Read("{\\rtf1\\pard\\fi-425\\li425{\\*\\pn\\pnlvlbody\\pndec\\pnstart2\\pnindent425\\pnhang"
                                "{\\pntxta .}}{\\pntext 2.\\tab}a\\par}");
    // The number in {\pntext} is gone from the text although it stands after the \pn group here,
    // and \pnindent has reached the list attribute. The paragraph's own indents are separate
    // properties.
    EXPECT_EQ(doc.Par(0)->Text, "a");
    const TWPList &l = doc.Par(0)->Props.List;
    EXPECT_EQ(l.Kind, TWPListKind::Decimal);
    EXPECT_EQ(l.Start, 2);
    EXPECT_EQ(l.Indent, 425);
    EXPECT_EQ(l.After, ".");
}

// A list level's number is followed by what the level says (tab, space), and a bullet level
// shows its own character; symbol fonts' bullets whose font the writer left out of the font
// table are "•".
TEST(WPRtfReaderTest, ListLevelsKeepTheirOwnBulletsAndFollowers)
{
    const TWPDocument doc = Read(Fixture("lo_lists.rtf"));
    // These labels are part of the paragraph's text, followed by a tab or a space as the level
    // says. Labels of the list table are written into the text when it is read, unlike old-style
    // numbering, which stays an attribute and is only turned into a label by WPListLabels.
    const std::vector<std::string> expected = {"•\tTečka", "–\tPomlčka", "o\tKroužek", "•\tČtvereček",
                                               "-\tSpojovník", "(A) Písmeno", "(B) Další"};
    ASSERT_EQ(doc.CountParagraphs(), static_cast<int>(expected.size()));
    for (int i = 0; i < doc.CountParagraphs(); ++i)
        EXPECT_EQ(ParText(doc, i), expected[size_t(i)]) << i;
    // Word's bullets: a symbol font's byte (given in the private area, or by the level's font)
    // shows the character it stands for in a font that has it, on screen, on the page and in the
    // "ANSI" text: the page's bullet in the text's font, the others in the level's font. Word's
    // own label text ({\listtext}) is in Symbol, which has no Windows-1250 bullet.
    const struct {
        const char *Level;
        const char *Shown; // the label, UTF-8
        const char *Font;  // the label's
        const char *Plain; // the label in the "ANSI" text
    } cases[] = {
        {"\\f1{\\leveltext\\'01\\u-3913 ?;}", "•", "Arial", "\x95"},
        {"{\\leveltext\\'01\\u-3913 ?;}\\f0", "•", "Arial", "\x95"},
        {"{\\leveltext\\'01\\'a7;}\\f2", "▪", "Wingdings", "\x95"},
        {"{\\leveltext\\'01\\u-3929 ?;}\\f2", "▪", "Wingdings", "\x95"},
        {"{\\leveltext\\'01\\u-3880 ?;}\\f2", "➢", "Wingdings", "\x95"},
        {"{\\leveltext\\'01\\u-3844 ?;}\\f2", "✓", "Wingdings", "x"},
        {"{\\leveltext\\'01o;}\\f2", "□", "Wingdings", "o"},
        {"{\\leveltext\\'01\\u-3983 ?;}\\f2", "❑", "Wingdings", "o"},
        {"{\\leveltext\\'01o;}\\f0", "o", "Arial", "o"},
        {"{\\leveltext\\'01\\u8226 ?;}\\f0", "•", "Arial", "\x95"},
    };
    for (const auto &c : cases) {
        const TWPDocument word = Read(std::string("{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fnil\\fcharset2 Symbol;}"
                                                  "{\\f2\\fnil\\fcharset2 Wingdings;}}{\\*\\listtable{\\list{\\listlevel\\levelnfc23") +
                                      c.Level + "}\\listid7}}{\\listoverridetable{\\listoverride\\listid7\\ls1}}"
                                                "{\\listtext\\pard\\plain\\f1\\fs20 \\'b7\\tab}\\pard\\plain\\ls1\\ilvl0\\f0 Text\\par}");
        const TWPParagraph &p = *word.Par(0);
        QString shown;
        // WPParagraphRuns hands over the text as it is to be painted, in pieces with their
        // attributes. The pieces are joined to compare the label and the text as a whole; the
        // second callback has nothing to do here.
        WPParagraphRuns(word, p, {}, [&](const QString &t, const TWPCharAttr &) { shown += t; }, [](const TWPCharAttr &) {});
        EXPECT_EQ(shown.toStdString(), std::string(c.Shown) + "\tText") << c.Level;
        EXPECT_EQ(word.FontName(p.Attrs[0].FontNr), c.Font) << c.Level;
        // The plain text can only hold what Windows-1250 has, so signs such as ▪ and ➢ become the
        // bullet 0x95, the tick an x and the empty boxes an o.
        EXPECT_EQ(DocumentToText(word), std::string(c.Plain) + "\tText") << c.Level;
        const TWPDocument back = Read(WriteRtf(word));
        EXPECT_TRUE(back == word) << c.Level;
    }
}

TEST(WPRtfReaderTest, FontNamesAfterPanoseAndFname)
{
    // The font's name is the text directly in its entry up to the semicolon. The inner groups
    // {\*\panose} and {\*\fname} must be skipped as a whole, or their digits and the alternative
    // name would end up in front of it.
    const TWPDocument doc = Read(
        "{\\rtf1\\ansi{\\fonttbl{\\f0\\froman\\fcharset238\\fprq2{\\*\\panose 02020603050405020304}Times New Roman CE;}"
        "{\\f1\\fnil\\fcharset238{\\*\\fname Arial;}Arial CE;}{\\f2\\fswiss Tahoma;}}\\f1 a\\f2 b}");
    ASSERT_EQ(doc.Fonts.size(), 3u);
    EXPECT_EQ(doc.Fonts[0].Name, "Times New Roman CE");
    EXPECT_EQ(doc.Fonts[1].Name, "Arial CE");
    EXPECT_EQ(doc.Fonts[2].Name, "Tahoma");
    EXPECT_EQ(doc.FontName(doc.Par(0)->Attrs[0].FontNr), "Arial CE");
}

TEST(WPRtfReaderTest, PageBreaksBelongToTheNextParagraph)
{
    // \page and \pagebb differ in how long they last. \page is used up by the next paragraph, so
    // in "b, c, d" only b gets the break. \pagebb is a paragraph property and, as no \pard
    // follows, goes on to c like an alignment would.
    struct Case {
        const char *What;
        const char *Rtf;
        std::vector<bool> Breaks; // page break before each paragraph
    } cases[] = {
        {"Word's {\\page} in a group", "{\\rtf1 \\pard a\\par{\\page}\\pard b\\par c\\par}", {false, true, false}},
        {"bare \\page without a later \\pard", "{\\rtf1 \\pard a\\page b\\par c\\par d\\par}", {false, true, false, false}},
        {"\\pagebb stays the paragraph's own", "{\\rtf1 \\pard a\\par\\pard\\pagebb b\\par c\\par}", {false, true, true}},
    };
    for (const Case &c : cases) {
        const TWPDocument doc = Read(c.Rtf);
        // Fatal, because the loop below indexes Breaks by paragraph number.
        ASSERT_EQ(doc.CountParagraphs(), static_cast<int>(c.Breaks.size())) << c.What;
        for (int i = 0; i < doc.CountParagraphs(); ++i)
            EXPECT_EQ((doc.Par(i)->Props.Flags & paprPageBreakBefore) != 0, c.Breaks[static_cast<size_t>(i)])
                << c.What << ", paragraph " << i;
    }
}

TEST(WPRtfReaderTest, ChpgnIsThePageNumberField)
{
    TWPDocument doc = Read("{\\rtf1{\\footer \\pard Strana \\chpgn\\par}\\pard x\\par}");
    const TWPParagraph &p = *doc.HeaderFooter.at(TWPHeaderKind::FooterAll).front();
    // \chpgn has no result text in the file, so the field is found by its start character and its
    // kind by the number in that character's attribute.
    const size_t at = p.Text.find(WPFieldStartChar);
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(doc.Fields.at(p.Attrs[at].Ref).Kind, TWPFieldKind::PageNumber);
}

// Emptying the text keeps the footer's page fields (a report's parts are merged into a
// document emptied after each part), while the body's own fields go.
TEST(WPRtfReaderTest, ClearTextKeepsTheFieldsOfHeadersAndFooters)
{
    TWPDocument doc = Read("{\\rtf1{\\footer \\pard Strana {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}} z "
                           "{\\field{\\*\\fldinst NUMPAGES}{\\fldrslt 1}}\\par}"
                           "\\pard x{\\field{\\*\\fldinst MERGEFIELD Jmeno}{\\fldrslt J}}\\par}");
    // Two of the three fields belong to the footer and one to the body. All of them share a single
    // table, so ClearText has to tell from the remaining headers and footers which entries are
    // still in use.
    ASSERT_EQ(doc.Fields.size(), 3u);
    doc.ClearText();
    ASSERT_EQ(doc.Fields.size(), 2u);
    std::vector<TWPFieldKind> kinds;
    const TWPParagraph &p = *doc.HeaderFooter.at(TWPHeaderKind::FooterAll).front();
    for (size_t i = 0; i < p.Text.size(); ++i)
        if (p.Text[i] == WPFieldStartChar)
            kinds.push_back(doc.Fields.at(p.Attrs[i].Ref).Kind);
    EXPECT_EQ(kinds, (std::vector<TWPFieldKind>{TWPFieldKind::PageNumber, TWPFieldKind::PageCount}));
    // Writing the emptied document shows that the field's start character and its entry in the
    // table still belong together; a footer whose entry was gone would lose its page count in the
    // file.
    EXPECT_NE(WriteRtf(doc).find("fldinst NUMPAGES"), std::string::npos) << WriteRtf(doc);
}

// Footnotes: the mark in the text is a field with the reader's number, the note is kept
// under the field's number with its own number as a field, and both survive our RTF.
TEST(WPRtfReaderTest, FootnotesKeepTheirMarkAndText)
{
    const std::string rtf =
        "{\\rtf1\\ansi\\ansicpg1250 \\pard Text{\\super\\chftn}{\\footnote\\pard\\plain\\fs20{\\super\\chftn} Pozn\\'e1mka.\\par}"
        " dal\\'9a\\'ed{\\super\\chftn}{\\*\\footnote\\chftn\\pard Druh\\'e1\\par\\pard t\\'f8et\\'ed\\par}"
        " vlastn\\'ed*{\\footnote *\\pard Bez \\'e8\\'edsla}.\\par\\pard Konec\\par}";
    const TWPDocument doc = Read(rtf);
    EXPECT_EQ(Texts(doc), "Text1 další2 vlastní*.|Konec");
    std::vector<uint32_t> marks;
    const TWPParagraph &p = *doc.Par(0);
    for (size_t i = 0; i < p.Text.size(); ++i)
        if (p.Attrs[i].Style & afsFieldStart) {
            EXPECT_EQ(doc.Fields.at(p.Attrs[i].Ref).Kind, TWPFieldKind::Footnote);
            // The field's number is also the key of the note in doc.Notes. The marks are gathered
            // in text order, so marks[0] to marks[2] are the notes as a reader meets them.
            marks.push_back(p.Attrs[i].Ref);
        }
    ASSERT_EQ(marks.size(), 3u);
    ASSERT_EQ(doc.Notes.size(), 3u);
    auto noteText = [&](uint32_t nr) {
        std::string out;
        for (const auto &np : doc.Notes.at(nr))
            out += (out.empty() ? "" : "|") + Utf8(np->Text);
        return out;
    };
    // The bytes \x03 and \x02 are the field's start and end characters around the note's own
    // number. The literals are cut after them because a following 1 or D would be read as a
    // further hex digit. The third note gives its mark as a plain asterisk and has no number
    // field.
    EXPECT_EQ(noteText(marks[0]), "\x03" "1\x02 Poznámka.");
    EXPECT_EQ(noteText(marks[1]), "\x03" "2\x02" "Druhá|třetí");
    EXPECT_EQ(noteText(marks[2]), "*Bez čísla");
    const TWPParagraph &first = *doc.Notes.at(marks[0]).front();
    EXPECT_EQ(doc.Fields.at(first.Attrs[0].Ref).Kind, TWPFieldKind::NoteNumber);
    EXPECT_TRUE(first.Attrs[1].Style & afsSuper);
    // The note begins with the field's start, the digit, the field's end and a space, at 0 to 3,
    // so index 4 is the P of "Poznámka". It has the 20 of the \fs20 given outside the group of the
    // raised number.
    EXPECT_EQ(first.Attrs[4].Size, 20);

    const std::string ours = WriteRtf(doc);
    const TWPDocument back = Read(ours);
    EXPECT_TRUE(back == doc) << ours;
    EXPECT_EQ(WriteRtf(back), ours);
    // In plain text the notes follow the body, one line for each of their paragraphs, with the
    // numbers as the file has them: "1 Pozn" has the space of the source, while "2Druh" has none
    // there either.
    EXPECT_EQ(DocumentToText(doc), "Text1 dal\x9a\xed" "2 vlastn\xed*.\r\nKonec\r\n1 Pozn\xe1mka.\r\n2Druh\xe1\r\nt\xf8"
                                   "et\xed\r\n*Bez \xe8\xedsla");

    // a document taking another's footnote gets the note as well, with its own numbers
    TWPDocument target = Read("{\\rtf1 \\pard x{\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}\\par}");
    target.AppendDocument(doc);
    size_t notes = 0;
    // The target has a PAGE field of its own, so the appended fields cannot all keep their
    // numbers. A note has to move to the new number of its mark; the lookup by that number would
    // fail if only the fields were renumbered.
    for (const auto &[nr, f] : target.Fields)
        if (f.Kind == TWPFieldKind::Footnote) {
            ASSERT_TRUE(target.Notes.count(nr)) << nr;
            ++notes;
        }
    EXPECT_EQ(notes, 3u);
}

// A document with everything the model holds.
TWPDocument RichDocument()
{
    TWPDocument doc;
    doc.Fonts.push_back(TWPFont{"Times New Roman", 238, 1});
    doc.Fonts.push_back(TWPFont{"Wingdings", 2, 0});
    doc.Styles.push_back(TWPStyleDef{0, false, "Normal", -1, 0, {}, {}});
    TWPStyleDef heading{1, false, "Nadpis 1", 0, 0, {}, {}};
    heading.Props.StyleNr = 1;
    heading.Props.Flags = paprKeepN;
    heading.Attr.Style = afsBold;
    heading.Attr.Size = 28;
    doc.Styles.push_back(heading);
    // Attributes and borders hold a colour's number in the document's table and not the colour
    // itself, so it has to be obtained before it is used.
    const uint8_t red = doc.ColorNr(0xFF0000);
    doc.Page.MarginLeft = 567;
    doc.Page.TitlePage = true;

    TWPCharAttr plain;
    plain.Size = 20;
    TWPCharAttr bold = plain;
    bold.Style = afsBold | afsUnderline;
    bold.Color = red;
    TWPParagraph *p = doc.Par(0);
    p->Props.StyleNr = 1;
    p->Props.Flags = paprKeepN | paprPageBreakBefore;
    p->Append("Posudek "_cz, plain);
    p->Append("č. 12"_cz, bold);
    p->DefaultAttr = plain;

    p = doc.AddParagraph(p);
    p->Props.Flags = paprContextualSpace;
    p->Props.IndentLeft = 567;
    p->Props.IndentFirst = -283;
    p->Props.Align = TWPAlign::Block;
    p->Props.ParId = 77;
    p->Props.Tabs = {TWPTab{2000, TWPTabKind::Right, TWPTabFill::Dots}, TWPTab{4000, TWPTabKind::Decimal, TWPTabFill::None}};
    p->Props.Border = TWPBorder{brdTop | brdBottom, red, 15};
    TWPCharAttr hidden = plain;
    hidden.Style = afsHidden;
    p->Append("[Jmeno]", hidden);
    TWPCharAttr marker = plain;
    marker.Style = afsIsFootnote;
    marker.Ref = doc.NewMarker(5, "!!!\x22!");
    p->Append('@', marker);
    p->Append("X\tm", plain);
    TWPCharAttr sup = plain;
    sup.Style = afsSuper;
    p->Append("2", sup);
    TWPCharAttr sym = plain;
    // Number 2 is Wingdings: a new document already has font 0, and the two fonts added above
    // follow as 1 and 2. Adding another font before them means changing this number.
    sym.FontNr = 2;
    p->Append("\xFD\xA8", sym);
    // Braces, the backslash and a line end inside a paragraph all have a meaning in RTF. The
    // writer has to mark them as text, otherwise the file would open a group here or switch to
    // bold.
    p->Append("{a}\\b\nřádek"_cz, plain);
    p->DefaultAttr = plain;

    TWPObject png;
    png.Tag = 999;
    png.Name = "Foto_domu_1";
    png.Type = "PNG";
    // The length is given because the data holds NUL bytes: 4 + 4 + 2 + 1 = 11. Taken as an
    // ordinary literal it would end before them, and the test would not show whether binary data
    // survives.
    png.Data = std::string("\x89PNG\r\n\x1a\n\0\0\xff", 11);
    png.Width = 2000;
    png.Height = 1000;
    // The contents are twice the shown size in both directions, so a writer that kept only one of
    // the two sizes, or lost the scale of one half, would fail the comparison.
    png.ContentsWidth = 4000;
    png.ContentsHeight = 2000;
    png.WriteMode = 3;
    TWPCharAttr obj = plain;
    obj.Style = afsIsObject;
    obj.Ref = doc.AddObject(png);
    p = doc.AddParagraph(p);
    p->Props.Flags = 0;
    p->Append(WPObjectChar, obj);
    TWPCharAttr fs = plain;
    fs.Style = afsFieldStart;
    fs.Ref = doc.AddField(TWPField{TWPFieldKind::Merge, "Jmeno"});
    p->Append(WPFieldStartChar, fs);
    p->Append("Novák"_cz, plain);
    // Copied from the start mark to carry the same Ref: start and end belong together by that
    // number. Without it the end would point to no field or to another one.
    TWPCharAttr fe = fs;
    fe.Style = afsFieldEnd;
    p->Append(WPFieldEndChar, fe);
    p->DefaultAttr = plain;

    const int32_t table = doc.NewTable("Tabulka", 108, 0, 0);
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 2; ++col) {
            p = doc.AddParagraph(p);
            p->HasCell = true;
            p->Props.Flags = paprIsTable;
            // The fourth value is the right edge, 3000 * (col + 1), so the columns end at 3000 and
            // 6000. All cells carry the number of their table, which is what joins them to one.
            p->Cell = TWPCellDef{table, row, col, 3000 * (col + 1), 0, TWPBorder{brdLeft | brdTop | brdRight | brdBottom, 0, 10}, 0, 0};
            p->Append(std::string(1, static_cast<char>('A' + row * 2 + col)), plain);
            p->DefaultAttr = plain;
        }
    // a second table right after the first
    const int32_t table2 = doc.NewTable("", 108, 0, 0);
    // The rows of this table follow the first one's with no paragraph between them, and it has
    // other edges, no name and no borders. Only the table's number keeps the two apart, so the
    // writer has to put that number's change into the file.
    for (int col = 0; col < 2; ++col) {
        p = doc.AddParagraph(p);
        p->HasCell = true;
        p->Props.Flags = paprIsTable;
        p->Cell = TWPCellDef{table2, 0, col, 4000 * (col + 1), 0, TWPBorder{}, 0, 0};
        p->Append(col ? "F" : "E", plain);
        p->DefaultAttr = plain;
    }
    // The flags are cleared because the paragraph added after a cell must not count as part of a
    // table. It stays empty, which also tests that a paragraph without text, between a table and
    // ordinary text, is kept.
    p = doc.AddParagraph(p);
    p->Props.Flags = 0;
    p->DefaultAttr = plain;

    // superscript at a paragraph's start, a character style
    TWPStyleDef emphasis{10, true, "Zvýraznění"_cz, -1, -1, {}, {}};
    emphasis.Attr.Style = afsBold;
    doc.Styles.push_back(emphasis);
    p = doc.AddParagraph(p);
    p->Props.Flags = 0;
    p->Append("2", sup);
    p->Append(" m² plochy", plain);
    p->DefaultAttr = plain;
    // a field in another field's result, and a field spanning two paragraphs
    auto field = [&](TWPParagraph *par, TWPFieldKind kind, const char *name, bool start) {
        TWPCharAttr a = plain;
        a.Style = start ? afsFieldStart : afsFieldEnd;
        // The end mark takes the number of the field added last, since the numbers count up with
        // the size of the table. It must therefore be called before another field is added, and
        // its name and kind are not used.
        a.Ref = start ? doc.AddField(TWPField{kind, name}) : static_cast<uint32_t>(doc.Fields.size());
        par->Append(start ? WPFieldStartChar : WPFieldEndChar, a);
        return a.Ref;
    };
    p = doc.AddParagraph(p);
    p->Props.Flags = 0;
    p->DefaultAttr = plain;
    // Built by hand and not with the lambda above, because another field is opened before this one
    // ends. At the end mark the table's size would give the inner field's number, so outer keeps
    // its own Ref until it is closed.
    TWPCharAttr outer = plain;
    outer.Style = afsFieldStart;
    outer.Ref = doc.AddField(TWPField{TWPFieldKind::Other, "IF 1 = 1"});
    p->Append(WPFieldStartChar, outer);
    p->Append("vnì", plain);
    field(p, TWPFieldKind::Merge, "Obec", true);
    p->Append("Brno", plain);
    field(p, TWPFieldKind::Merge, "", false);
    outer.Style = afsFieldEnd;
    p->Append(WPFieldEndChar, outer);
    TWPCharAttr span = plain;
    span.Style = afsFieldStart;
    // The start mark stands in this paragraph and the end mark, with the same Ref, in the next
    // one. The writer has to keep the field open across the \par, and the reader has to find the
    // number again in another paragraph.
    span.Ref = doc.AddField(TWPField{TWPFieldKind::Other, "QUOTE x"});
    p->Append(WPFieldStartChar, span);
    p->Append("zaèátek", plain);
    p = doc.AddParagraph(p);
    p->Props.Flags = 0;
    p->Props.Align = TWPAlign::Center;
    p->DefaultAttr = plain;
    p->Append("konec", plain);
    span.Style = afsFieldEnd;
    p->Append(WPFieldEndChar, span);
    p->Append(" dalí", plain);

    // The footer is a list of paragraphs outside the body, but its field is added to the
    // document's common table. The list owns its paragraphs and is moved into the document, so it
    // must not be used after that.
    TWPParagraphs footer;
    footer.push_back(std::make_unique<TWPParagraph>());
    footer[0]->Append("Strana ", plain);
    TWPCharAttr page = plain;
    page.Style = afsFieldStart;
    page.Ref = doc.AddField(TWPField{TWPFieldKind::PageNumber, ""});
    footer[0]->Append(WPFieldStartChar, page);
    footer[0]->Append("1", plain);
    page.Style = afsFieldEnd;
    footer[0]->Append(WPFieldEndChar, page);
    footer[0]->DefaultAttr = plain;
    doc.HeaderFooter[TWPHeaderKind::FooterAll] = std::move(footer);
    return doc;
}

TEST(WPRtfWriterTest, RoundTripKeepsTheModel)
{
    const TWPDocument rich = RichDocument();
    const std::string rtf = WriteRtf(rich);
    const TWPDocument back = Read(rtf);
    // Fatal, because the loop goes through both documents by the same index.
    ASSERT_EQ(back.CountParagraphs(), rich.CountParagraphs()) << rtf;
    for (int i = 0; i < rich.CountParagraphs(); ++i) {
        EXPECT_EQ(back.Par(i)->Text, rich.Par(i)->Text) << i;
        EXPECT_TRUE(back.Par(i)->Attrs == rich.Par(i)->Attrs) << i;
        EXPECT_TRUE(back.Par(i)->Props == rich.Par(i)->Props) << i;
        EXPECT_TRUE(back.Par(i)->Cell == rich.Par(i)->Cell) << i;
        EXPECT_TRUE(back.Par(i)->DefaultAttr == rich.Par(i)->DefaultAttr) << i;
    }
    EXPECT_TRUE(back.Objects == rich.Objects);
    EXPECT_TRUE(back.Markers == rich.Markers);
    EXPECT_TRUE(back.Fields == rich.Fields);
    EXPECT_TRUE(back.Tables == rich.Tables);
    EXPECT_TRUE(back.Styles == rich.Styles);
    EXPECT_TRUE(back.Page == rich.Page);
    // The comparisons before this one are there to name the part that differs; this one covers the
    // whole, including parts without a line of their own such as fonts, headers and footers.
    EXPECT_TRUE(back == rich);
    EXPECT_EQ(WriteRtf(back), rtf);
}

// Lists written as old-style numbering come back as the same attributes, and the text
// other readers see carries the numbers.
TEST(WPRtfWriterTest, ListsRoundTrip)
{
    auto list = [](TWPListKind kind, const char *before, const char *after, int32_t start) {
        TWPList l;
        l.Kind = kind;
        l.Before = before;
        l.After = after;
        l.Start = start;
        return l;
    };
    TWPList dash;
    dash.Kind = TWPListKind::Bullet;
    // 0x96 is the en dash in Windows-1250, the label "–" of the table below. The second bullet
    // sets no character and so tests the default, which is shown as "•".
    dash.Bullet = '\x96';
    dash.Indent = 567;
    TWPList bullet;
    bullet.Kind = TWPListKind::Bullet;
    // A list goes on while its kind and texts stay the same, and Start only matters for its first
    // item: two paragraphs with "(", ")" and Start 3 give (III) and (IV), not (III) twice. The
    // next one is of another kind and begins at i. The default TWPList is a paragraph without a
    // list and leaves its label empty, hence the two bars in "–||5.".
    const struct Case {
        const char *What;
        std::vector<TWPList> Lists; // one paragraph each
        const char *Labels;
    } cases[] = {
        {"decimal with a dot, counting on", {list(TWPListKind::Decimal, "", ".", 1), list(TWPListKind::Decimal, "", ".", 1)}, "1.|2."},
        {"letters and roman numerals with texts around",
         {list(TWPListKind::LowerLetter, "", ")", 1), list(TWPListKind::UpperRoman, "(", ")", 3),
          list(TWPListKind::UpperRoman, "(", ")", 3), list(TWPListKind::LowerRoman, "", ".", 1),
          list(TWPListKind::UpperLetter, "", ".", 2)},
         "a)|(III)|(IV)|i.|B."},
        {"bullets and a plain paragraph break the count", {bullet, dash, TWPList(), list(TWPListKind::Decimal, "", ".", 5)}, "•|–||5."},
    };
    for (const Case &c : cases) {
        TWPDocument doc;
        TWPParagraph *p = doc.Par(0);
        for (size_t i = 0; i < c.Lists.size(); ++i) {
            if (i)
                p = doc.AddParagraph(p);
            p->Append("Položka "_cz + std::to_string(i), TWPCharAttr());
            // The added paragraph may bring properties of the one before it, so they are set back
            // to the defaults before the list and the indents are put in.
            p->Props = TWPParProps();
            p->Props.List = c.Lists[i];
            p->Props.IndentLeft = 567;
            p->Props.IndentFirst = -567;
        }
        const std::vector<std::string> got = WPListLabels(doc.Paragraphs());
        std::string joined;
        for (size_t i = 0; i < got.size(); ++i)
            joined += (i ? "|" : "") + Utf8(got[i]);
        EXPECT_EQ(joined, c.Labels) << c.What;
        const std::string rtf = WriteRtf(doc);
        const TWPDocument back = Read(rtf);
        EXPECT_TRUE(back == doc) << c.What << "\n" << rtf;
        EXPECT_EQ(WriteRtf(back), rtf) << c.What;
        const std::string text = DocumentToText(doc);
        const std::vector<std::string> lines = [&] {
            std::vector<std::string> v;
            for (size_t at = 0;;) {
                const size_t end = text.find("\r\n", at);
                v.push_back(text.substr(at, end - at));
                // The last line has no line end after it. It has already been stored by then,
                // because substr cuts the length at the end of the string, and the loop ends here;
                // testing before storing would lose it.
                if (end == std::string::npos)
                    return v;
                at = end + 2;
            }
        }();
        // The label is joined with a tab in front of the stored text. Both sides are Windows-1250
        // bytes, so nothing is converted here, unlike in the comparison of the labels above.
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_EQ(lines[i], (got[i].empty() ? "" : got[i] + "\t") + doc.Par(static_cast<int>(i))->Text) << c.What;
    }
}

// LibreOffice's own RTF (lo_*.rtf: its conversion of the .fodt beside them): list levels
// with their own bullets, a floating picture without a goal size and a text frame, a nested
// table it writes with its outer cell left open and cells past the row's definitions.
TEST(WPRtfWriterTest, LibreOfficeFilesSurviveTwoRoundTrips)
{
    for (const char *name : {"formatting.rtf", "header_footer.rtf", "lo_lists.rtf", "lo_shapes.rtf", "lo_nested.rtf"}) {
        const TWPDocument first = Read(Fixture(name));
        // What the reader leaves out of a foreign file is missing from both documents and does not
        // show here. The test is that whatever the model took from the file can be written and
        // read without a change, and that the second writing gives the same bytes.
        const std::string rtf = WriteRtf(first);
        const TWPDocument second = Read(rtf);
        EXPECT_TRUE(second == first) << name;
        EXPECT_EQ(WriteRtf(second), rtf) << name;
    }
}

// Files LibreOffice writes (here: our fixtures saved again by it, with its lists, sections,
// shapes and tables) read, written and read again give the same document.
TEST(WPRtfWriterTest, LibreOfficeWrittenFilesSurviveTwoRoundTrips)
{
    if (std::system("command -v soffice >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    testsupport::TempDir dir;
    std::string names;
    for (const auto &e : std::filesystem::directory_iterator("data"))
        if (e.path().extension() == ".rtf") {
            // LibreOffice works on copies, so the fixtures themselves stay as they are even if a
            // result gets the same name as its source.
            std::filesystem::copy_file(e.path(), dir / e.path().filename().string());
            names += " '" + e.path().filename().string() + "'";
        }
    // our .fodt documents written as RTF by LibreOffice, apart: they share names with fixtures
    std::string documents;
    for (const auto &e : std::filesystem::directory_iterator("data"))
        if (e.path().extension() == ".fodt") {
            std::filesystem::copy_file(e.path(), dir / e.path().filename().string());
            documents += " '" + e.path().filename().string() + "'";
        }
    // The steps are joined by &&, so a failed first conversion ends the command and is seen in its
    // exit status. The two results go to different directories, where files of the same base name
    // cannot overwrite each other.
    const std::string cmd = "cd '" + dir.Path().string() + "' && mkdir -p lo lofodt && HOME='" + dir.Path().string() +
                            "' soffice --headless --convert-to rtf --outdir lo" + names +
                            " >/dev/null 2>&1 && HOME='" + dir.Path().string() +
                            "' soffice --headless --convert-to rtf --outdir lofodt" + documents + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    int files = 0;
    std::vector<std::filesystem::path> written;
    for (const char *sub : {"lo", "lofodt"})
        for (const auto &e : std::filesystem::directory_iterator(dir / sub))
            written.push_back(e.path());
    // A conversion may end without an error and still write no files, and then the loop below
    // would have nothing to check and would pass. This count and the one at the end make sure that
    // documents of both kinds were really compared.
    EXPECT_GE(std::count_if(written.begin(), written.end(),
                            [](const std::filesystem::path &p) { return p.parent_path().filename() == "lofodt"; }),
              4);
    for (const std::filesystem::path &e : written) {
        const TWPDocument first = Read(ReadFile(e.string()));
        const std::string rtf = WriteRtf(first);
        const TWPDocument second = Read(rtf);
        EXPECT_TRUE(second == first) << e;
        EXPECT_EQ(WriteRtf(second), rtf) << e;
        ++files;
    }
    EXPECT_GT(files, 20);
}

TEST(WPRtfWriterTest, PlainTextLeavesOutHiddenAndMarkers)
{
    const std::string text = DocumentToText(RichDocument());
    // the Wingdings check boxes as what they show, not as "ý" and "¨"
    EXPECT_EQ(text.substr(0, 28), "Posudek \xe8. 12\r\nX\tm2[x][ ]{a}");
    // The name occurs twice in the document, as the hidden text "[Jmeno]" and as the name of the
    // merge field, and neither may be printed. The field's result "Novák" is ordinary text between
    // the marks and must be.
    EXPECT_EQ(text.find("Jmeno"), std::string::npos);
    EXPECT_NE(text.find("Nov\xe1k"), std::string::npos);
}

// Our RTF opened by LibreOffice gives the same text.
TEST(WPRtfWriterTest, LibreOfficeReadsOurRtf)
{
    if (std::system("command -v soffice >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    testsupport::TempDir dir;
    TWPDocument doc = Read(Fixture("formatting.rtf"));
    TWPParagraph *p = doc.AddParagraph(nullptr);
    p->Append("Příliš žluťoučký kůň – € “x”"_cz, TWPCharAttr());
    TWPCharAttr sup;
    sup.Style = afsSuper;
    p = doc.AddParagraph(p);
    p->Props.Flags = 0;
    p->Append("2", sup);
    p->Append(" horní index na začátku"_cz, TWPCharAttr());
    {
        // The inner block closes the file before soffice is started; with the stream still open,
        // part of the text could be waiting in its buffer.
        std::ofstream out(dir / "ours.rtf", std::ios::binary);
        out << WriteRtf(doc);
    }
    const std::string cmd = "cd '" + dir.Path().string() + "' && HOME='" + dir.Path().string() +
                            "' soffice --headless --convert-to 'txt:Text (encoded):UTF8' ours.rtf >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::string txt = ReadFile(dir / "ours.txt");
    // The UTF-8 export may begin with a byte order mark. It is no part of the text and is removed
    // before the comparison.
    if (txt.rfind("\xEF\xBB\xBF", 0) == 0)
        txt.erase(0, 3);
    // Each paragraph is looked for in the whole text, so this test does not check the order. It
    // does check that a paragraph arrives in one piece, including the one that begins with a
    // raised 2.
    for (int i = 0; i < doc.CountParagraphs(); ++i) {
        const std::string line = ParText(doc, i);
        EXPECT_NE(txt.find(line), std::string::npos) << line << "\n--- LibreOffice gave:\n" << txt;
    }
}

// LibreOffice numbers our lists as we do: each list counts on its own, in its own format.
TEST(WPRtfWriterTest, LibreOfficeNumbersOurLists)
{
    if (std::system("command -v soffice >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    testsupport::TempDir dir;
    TWPDocument doc;
    TWPParagraph *p = doc.Par(0);
    auto add = [&](const char *text, TWPListKind kind, const char *before, const char *after, int32_t start) {
        // The first call fills the paragraph a new document starts with; later calls add one
        // behind the last. The captured p is moved on, so the calls build the document from top to
        // bottom.
        if (!p->Text.empty())
            p = doc.AddParagraph(p);
        p->Props = TWPParProps();
        p->Props.List.Kind = kind;
        p->Props.List.Before = before;
        p->Props.List.After = after;
        p->Props.List.Start = start;
        if (kind != TWPListKind::None) {
            p->Props.IndentLeft = 567;
            p->Props.IndentFirst = -567;
        }
        p->Append(text, TWPCharAttr());
    };
    add("Jedna", TWPListKind::LowerLetter, "", ")", 1);
    add("Dva", TWPListKind::LowerLetter, "", ")", 1);
    add("Mezi", TWPListKind::None, "", "", 1);
    add("Tri", TWPListKind::Decimal, "", ".", 1);
    add("Ctyri", TWPListKind::Decimal, "", ".", 1);
    add("Pet", TWPListKind::UpperRoman, "(", ")", 3);
    add("Sest", TWPListKind::Bullet, "", "", 1);
    {
        std::ofstream out(dir / "lists.rtf", std::ios::binary);
        out << WriteRtf(doc);
    }
    const std::string cmd = "cd '" + dir.Path().string() + "' && HOME='" + dir.Path().string() +
                            "' soffice --headless --convert-to 'txt:Text (encoded):UTF8' lists.rtf >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const std::string txt = ReadFile(dir / "lists.txt");
    const std::vector<std::string> labels = WPListLabels(doc.Paragraphs());
    // "Tri" is a new list of another kind after a plain paragraph and begins at 1, and "Pet"
    // begins at its own start value 3. Our labels are settled first, so that a difference found
    // below lies in how LibreOffice reads the file.
    EXPECT_EQ(labels, (std::vector<std::string>{"a)", "b)", "", "1.", "2.", "(III)", "\x95"}));
    size_t at = 0;
    for (int i = 0; i < doc.CountParagraphs(); ++i) {
        const std::string &label = labels[static_cast<size_t>(i)];
        // LibreOffice's text export puts a space between label and text, where DocumentToText has
        // a tab. The search moves forward through the file, so the numbers also have to come in
        // the right order.
        const std::string line = (label.empty() ? "" : Utf8(label) + " ") + ParText(doc, i);
        const size_t found = txt.find(line, at);
        EXPECT_NE(found, std::string::npos) << line << "\n--- LibreOffice gave:\n" << txt;
        if (found != std::string::npos)
            at = found + line.size();
    }
}

}  // namespace

namespace {

TEST(TWPRtfStorageTest, RichTextItemsHoldDocuments)
{
    RegisterWPRichText();
    RegisterWPRichText(); // idempotent
    std::unique_ptr<TQXRichTextStore> store = CreateRichTextStore();
    // The store is created through the general interface, and the cast shows that the registered
    // factory makes this kind. In pointer form a wrong type gives nullptr and a clear failure,
    // where the reference form used further down would throw.
    auto *wp = dynamic_cast<TWPRtfStorage *>(store.get());
    ASSERT_NE(wp, nullptr);
    EXPECT_TRUE(store->IsEmpty());
    store->SetRtf("{\\rtf1\\ansi\\ansicpg1250 {\\b Tu\\'e8n\\'e9}\\par}");
    EXPECT_EQ(wp->Document().Par(0)->Text, "Tu\xe8n\xe9");
    TMemoryStream s;
    store->SaveToStream(s);
    // Saving leaves the stream at its end, so it has to be rewound before the same stream is read;
    // otherwise the second store would find nothing to load.
    s.SetPosition(0);
    std::unique_ptr<TQXRichTextStore> back = CreateRichTextStore();
    back->LoadFromStream(s);
    EXPECT_TRUE(dynamic_cast<TWPRtfStorage &>(*back).Document() == wp->Document());
    // The factory is shared by the whole test program. It is taken out again so that tests run
    // later in the same process do not get rich text stores of this kind without asking for them.
    SetRichTextFactory(nullptr);
}

}  // namespace
