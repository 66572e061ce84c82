// Page rendering to PDF, the font stand-ins and the QTextDocument bridge.
#include "Cp1250.h"
#include "HeapPeak.h"
#include "JpegClaim.h"
#include "TestSupport.h"
#include "WPFontMap.h"
#include "PdfText.h"
#include "WPPageRenderer.h"
#include "WPPdfWriter.h"
#include "WPPicture.h"
#include "WPQtDocument.h"
#include "WPQtText.h"
#include "WPRtfReader.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace {

std::string Output(const std::string &command)
{
    std::string out;
    FILE *p = popen(command.c_str(), "r");
    if (!p)
        return out;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0)
        out.append(buf.data(), n);
    pclose(p);
    return out;
}

// A word with a letter or a digit: ASCII, or UTF-8 of U+00C0..U+07FF (Czech and Greek
// letters). LibreOffice draws symbol fonts in glyphs of its own that pdftotext cannot read,
// so bullets and arrows are left out where that matters.
bool HasLetter(const std::string &w)
{
    return std::any_of(w.begin(), w.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return std::isalnum(u) || (u >= 0xC3 && u <= 0xDF);
    });
}

TEST(WPFontMapTest, DocumentFontsHaveInstalledTwins)
{
    const std::pair<const char *, const char *> cases[] = {
        {"Arial", "Liberation Sans"},          {"Times New Roman", "Liberation Serif"},
        {"Arial Narrow", "Liberation Sans Narrow"}, {"ARIAL", "Liberation Sans"},
        {"Wingdings", "DejaVu Sans"},          {"Symbol", "OpenSymbol"}, {"Tahoma", "Tahoma"},
    };
    for (const auto &[from, to] : cases)
        EXPECT_EQ(WPMapFontName(from), to) << from;
    EXPECT_EQ(WPWingdingsChar(0xA8), u'\u2610');
    EXPECT_EQ(WPWingdingsChar(0xFD), u'\u2612');
    EXPECT_EQ(WPWingdingsChar('a'), 0);
}

// Bullets of word-processor lists are symbol-font bytes; the tab after them stays a tab.
TEST(WPFontMapTest, SymbolFontBytesShowTheirCharacters)
{
    const struct {
        const char *Font;
        unsigned char Byte;
        char16_t Shown;
    } cases[] = {
        {"Symbol", 0xB7, u'\u2022'},    {"SYMBOL", 0xAE, u'\u2192'},    {"Symbol", 'a', u'\u03B1'},
        {"Symbol", '1', u'1'},           {"Symbol", '\t', u'\t'},        {"Symbol", ' ', u' '},
        {"Wingdings", 0xA7, u'\u25AA'}, {"Wingdings", 0xD8, u'\u27A2'}, {"Wingdings", 0xFC, u'\u2713'},
        {"Wingdings", 0x6C, u'\u25CF'}, {"Wingdings", '\t', u'\t'},     {"Wingdings", 'a', 0},
        {"Symbol", 0xFF, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(int(WPSymbolChar(c.Font, c.Byte)), int(c.Shown)) << c.Font << " " << int(c.Byte);
    // and back: every shown character Windows-1250 lacks finds a symbol byte that shows it
    for (const char *font : {"Symbol", "Wingdings"})
        for (int b = 0x21; b < 0x100; ++b) {
            const char16_t shown = WPSymbolChar(font, static_cast<unsigned char>(b));
            unsigned char inCp1250 = 0;
            if (shown == 0 || cp1250::FromUnicode(shown, inCp1250))
                continue;
            TWPSymbolByte back;
            ASSERT_TRUE(WPSymbolForUnicode(shown, back)) << font << " " << b;
            EXPECT_EQ(WPSymbolChar(back.Font, back.Byte), shown) << font << " " << b;
        }
    TWPSymbolByte arrow;
    ASSERT_TRUE(WPSymbolForUnicode(0x2192, arrow));
    EXPECT_STREQ(arrow.Font, "Symbol");
    EXPECT_FALSE(WPSymbolForUnicode(0x0444, arrow)); // Cyrillic: no symbol font has it

    // a Word bullet list item: the bullet and its tab, then the text
    TWPDocument doc;
    ReadRtf("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}\\pard\\fi-360\\li360\\ls1"
            "{\\listtext\\f1 \\'b7\\tab}\\f0 Polo\\'9eka\\par}",
            doc);
    QString shown;
    WPParagraphRuns(doc, *doc.Par(0), {}, [&](const QString &run, const TWPCharAttr &) { shown += run; },
                    [](const TWPCharAttr &) {});
    EXPECT_EQ(shown, QStringLiteral("\u2022\tPoložka"));
}

TWPDocument TwoPages()
{
    const std::string rtf =
        "{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0\\fswiss\\fcharset238 Arial;}{\\f1\\fnil\\fcharset2 Wingdings;}}"
        "\\paperw11906\\paperh16838\\margl1134\\margr1134\\margt1440\\margb1440"
        "{\\header \\pard\\qc\\f0\\fs20 Hlavi\\'e8ka posudku\\par}"
        "{\\footer \\pard\\qr\\f0\\fs20 Strana {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}} z "
        "{\\field{\\*\\fldinst NUMPAGES}{\\fldrslt 1}}\\par}"
        "\\pard\\f0\\fs24 Prvn\\'ed odstavec t\\'ecla.\\par"
        "\\pard{\\f1 \\'fd}\\f0  za\\'9akrtnuto {\\f1 \\'a8}\\f0  nezaškrtnuto\\par"
        "\\pard\\pagebb Druh\\'e1 strana.\\par}";
    TWPDocument doc;
    ReadRtf(rtf, doc);
    return doc;
}

TEST(WPPageRendererTest, TwoPagesWithHeaderFooterAndPageNumbers)
{
    testsupport::TempDir dir;
    const std::string pdf = dir / "out.pdf";
    EXPECT_EQ(WPWritePdf(TwoPages(), pdf, 80), 2);
    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const std::string page1 = Output("pdftotext -enc UTF-8 -f 1 -l 1 '" + pdf + "' -");
    const std::string page2 = Output("pdftotext -enc UTF-8 -f 2 -l 2 '" + pdf + "' -");
    for (const char *text : {"Hlavička posudku", "Strana 1 z 2", "První odstavec těla.", "☒ zaškrtnuto", "☐"})
        EXPECT_NE(page1.find(text), std::string::npos) << text << "\n--- page 1:\n" << page1;
    for (const char *text : {"Hlavička posudku", "Strana 2 z 2", "Druhá strana."})
        EXPECT_NE(page2.find(text), std::string::npos) << text << "\n--- page 2:\n" << page2;
    EXPECT_EQ(page2.find("První"), std::string::npos);
    const std::string info = Output("pdfinfo '" + pdf + "'");
    EXPECT_NE(info.find("(A4)"), std::string::npos) << info;
}

TEST(WPQtDocumentTest, TextTablesAndAttributesCrossTheBridge)
{
    TWPDocument doc;
    ReadRtf("{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0 Arial;}}\\pard\\qc {\\b Tu\\'e8n\\'e9}\\par"
            "\\trowd\\cellx2000\\cellx4000\\pard\\intbl A\\cell B\\cell\\row"
            "\\trowd\\cellx2000\\cellx4000\\pard\\intbl C\\cell D\\cell\\row\\pard {\\v skryto}konec\\par}",
            doc);
    QTextDocument q;
    WPToQTextDocument(doc, q);
    EXPECT_EQ(q.toPlainText(), QStringLiteral("Tučné\nA\nB\nC\nD\nkonec"));
    EXPECT_EQ(q.begin().blockFormat().alignment() & Qt::AlignHCenter, Qt::AlignHCenter);

    TWPDocument back;
    WPFromQTextDocument(q, back);
    ASSERT_EQ(back.CountParagraphs(), 6);
    EXPECT_EQ(back.Par(0)->Text, "Tu\xe8n\xe9");
    EXPECT_TRUE(back.Par(0)->Attrs[0].Style & afsBold);
    EXPECT_EQ(back.Par(0)->Props.Align, TWPAlign::Center);
    EXPECT_EQ(back.FontName(back.Par(0)->Attrs[0].FontNr), "Arial");
    EXPECT_TRUE(back.Par(4)->HasCell);
    EXPECT_EQ(back.Par(4)->Cell.Row, 1);
    EXPECT_EQ(back.Par(4)->Cell.Column, 1);
    EXPECT_EQ(back.Par(1)->Cell.TableNr, back.Par(4)->Cell.TableNr);
    EXPECT_FALSE(back.Par(5)->HasCell);
}

// A tab leader is a run of its fill character whose length depends on the glyph widths:
// any run of three or more becomes three.
std::string Leaders(std::string word)
{
    for (const char fill : {'.', '-', '_'}) {
        const std::string three(3, fill);
        for (size_t at = word.find(three); at != std::string::npos; at = word.find(three, at + 3)) {
            size_t end = at;
            while (end < word.size() && word[end] == fill)
                ++end;
            word.replace(at, end - at, three);
        }
    }
    return word;
}

// The words of a text in alphabetical order: the order text extraction gives depends on
// how the producer placed the lines (table cells, tab stops), the words on a page do not.
std::string Words(const std::string &text, bool lettersOnly = false)
{
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string w; in >> w;)
        if (!lettersOnly || HasLetter(w))
            words.push_back(Leaders(w));
    std::sort(words.begin(), words.end());
    std::string out;
    for (const std::string &w : words)
        out += (out.empty() ? "" : " ") + w;
    return out;
}

// A word on a page and where it begins, in points.
struct TPlacedWord {
    std::string Text;
    double X = 0, Y = 0;
};

// The words of each page with their places; words without a letter or digit (bullets,
// arrows) are left out.
std::vector<std::vector<TPlacedWord>> PagePlacedWords(const std::string &pdf)
{
    std::vector<std::vector<TPlacedWord>> pages;
    const std::string html = Output("pdftotext -enc UTF-8 -bbox '" + pdf + "' - 2>/dev/null");
    double lastRight = -1;
    for (size_t at = 0; (at = html.find('<', at)) != std::string::npos; ++at) {
        if (html.compare(at, 6, "<page ") == 0) {
            pages.emplace_back();
            continue;
        }
        if (html.compare(at, 6, "<word ") != 0 || pages.empty())
            continue;
        auto value = [&](const char *name) {
            const size_t v = html.find(name, at);
            return v == std::string::npos ? 0.0 : std::atof(html.c_str() + v + std::strlen(name) + 2);
        };
        const size_t from = html.find('>', at) + 1, to = html.find("</word>", from);
        TPlacedWord w{html.substr(from, to - from), value("xMin"), value("yMin")};
        // a word drawn in two runs (text, then a tab leader) is one word, as in plain text
        if (!pages.back().empty() && std::abs(pages.back().back().Y - w.Y) < 0.5 &&
            std::abs(lastRight - w.X) < 0.5)
            pages.back().back().Text += w.Text;
        else
            pages.back().push_back(w);
        lastRight = value("xMax");
        at = to;
    }
    for (auto &page : pages) {
        for (TPlacedWord &w : page)
            w.Text = Leaders(w.Text);
        page.erase(std::remove_if(page.begin(), page.end(), [](const TPlacedWord &w) { return !HasLetter(w.Text); }),
                   page.end());
    }
    return pages;
}

// Every word of ours stands where LibreOffice put the same word, within 3 points.
void ExpectSamePlaces(const std::string &ours, const std::string &theirs, const std::string &what)
{
    const auto a = PagePlacedWords(ours), b = PagePlacedWords(theirs);
    ASSERT_EQ(a.size(), b.size()) << what;
    for (size_t page = 0; page < a.size(); ++page) {
        std::vector<bool> used(b[page].size(), false);
        for (const TPlacedWord &w : a[page]) {
            size_t best = b[page].size();
            double dist = 1e9;
            for (size_t i = 0; i < b[page].size(); ++i)
                if (!used[i] && b[page][i].Text == w.Text) {
                    const double d = std::max(std::abs(b[page][i].X - w.X), std::abs(b[page][i].Y - w.Y));
                    if (d < dist) {
                        dist = d;
                        best = i;
                    }
                }
            if (best == b[page].size()) {
                ADD_FAILURE() << what << ", page " << page + 1 << ": \"" << w.Text << "\" not in LibreOffice's page";
                continue;
            }
            used[best] = true;
            EXPECT_LE(dist, 3.0) << what << ", page " << page + 1 << ": \"" << w.Text << "\" at " << w.X << ", " << w.Y
                                 << ", LibreOffice " << b[page][best].X << ", " << b[page][best].Y;
        }
    }
}

int PageCount(const std::string &pdf)
{
    const std::string info = Output("pdfinfo '" + pdf + "'");
    const size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

// The size of each page in whole points.
std::vector<std::string> PageSizes(const std::string &pdf)
{
    std::vector<std::string> sizes;
    std::istringstream info(Output("pdfinfo -f 1 -l 999 '" + pdf + "'"));
    for (std::string line; std::getline(info, line);)
        if (const size_t at = line.find(" size: "); line.rfind("Page", 0) == 0 && at != std::string::npos) {
            double w = 0, h = 0;
            if (std::sscanf(line.c_str() + at + 7, "%lf x %lf", &w, &h) == 2)
                sizes.push_back(std::to_string(std::lround(w)) + "x" + std::to_string(std::lround(h)));
        }
    return sizes;
}

// The words of each page.
std::vector<std::string> PageWords(const std::string &pdf, bool lettersOnly = false)
{
    std::vector<std::string> pages;
    for (int i = 1, n = PageCount(pdf); i <= n; ++i)
        pages.push_back(Words(Output("pdftotext -enc UTF-8 -f " + std::to_string(i) + " -l " + std::to_string(i) +
                                    " '" + pdf + "' - 2>/dev/null"),
                              lettersOnly));
    return pages;
}

// Documents printed by us and by LibreOffice from the same RTF: the same pages with the
// same words on them. Each fixture shows one fault of the old QTextDocument printing:
// table columns lost, spacing, exact and double line heights and tab stops blown up
// fifteen-fold, a header taller than the top margin printed over the body, a paragraph
// crossing a page written on both pages, footnotes away from the foot of their page,
// bullets and numbers missing before list paragraphs, a last paragraph without its end mark
// set without its properties, a paragraph set letter by letter into a sliver beside a picture.
TEST(WPPageRendererTest, PagesAndTextMatchLibreOffice)
{
    if (std::system("command -v soffice >/dev/null 2>&1 && command -v pdftotext >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "LibreOffice (soffice) or pdftotext (poppler-utils) is not installed";
    // Places: every word within 3 points of LibreOffice's; without, the same words on each page.
    // Reference: the file LibreOffice prints instead, the same text spelled so that it reads it
    // (it takes no double-byte text from an associated font).
    const struct {
        const char *File;
        bool Places;
        const char *Reference = nullptr;
    } fixtures[] = {
        {"pdf_layout.rtf", false}, {"pdf_header.rtf", false}, {"pdf_footnotes.rtf", false}, {"pdf_lists.rtf", false},
        {"pdf_bullets.rtf", true}, {"pdf_sections.rtf", true}, {"pdf_tables.rtf", true},
        {"pdf_endnotes.rtf", false}, // notes are spaced as in pdf_footnotes.rtf, not as LibreOffice's
        {"pdf_floating.rtf", true}, {"pdf_dbch.rtf", true, "pdf_dbch_unicode.rtf"},
        {"pdf_rowsplit.rtf", true}, {"pdf_leaders.rtf", true}, {"pdf_symbols.rtf", true},
        {"pdf_sectd.rtf", true},    {"pdf_spaces.rtf", true},   {"pdf_shapes.rtf", true},
        {"pdf_columns.rtf", true},  {"pdf_macdbcs.rtf", true, "pdf_macdbcs_unicode.rtf"},
        {"pdf_listdef.rtf", true},  {"pdf_sectionheaders.rtf", true},
        {"pdf_lastpar.rtf", true},  {"pdf_sliver.rtf", true},
    };
    testsupport::TempDir dir;
    std::string names;
    for (const auto &[f, places, reference] : fixtures) {
        std::filesystem::copy_file(std::string("data/") + f, dir / f);
        const char *theirs = reference ? reference : f;
        if (reference)
            std::filesystem::copy_file(std::string("data/") + reference, dir / reference);
        names += std::string(" '") + theirs + "'";
    }
    // LibreOffice takes Symbol from OpenSymbol, as our layout does, whatever else is installed
    const std::string fonts = std::filesystem::absolute("data/fonts.conf").string();
    const std::string cmd = "cd '" + dir.Path().string() + "' && HOME='" + dir.Path().string() +
                            "' FONTCONFIG_FILE='" + fonts + "' soffice --headless --convert-to pdf" + names + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    for (const auto &[f, places, reference] : fixtures) {
        const std::string base = dir / std::filesystem::path(f).stem().string();
        if (reference)
            std::filesystem::rename(dir / std::filesystem::path(reference).replace_extension(".pdf"), base + ".pdf");
        TWPDocument doc;
        ReadRtf(testsupport::ReadFileBytes(base + ".rtf"), doc);
        ASSERT_GT(WPWritePdf(doc, base + ".ours.pdf"), 0) << f;
        // VALMERO_WP_PDF_DIR: keep both PDFs to look at them
        if (const char *keep = std::getenv("VALMERO_WP_PDF_DIR"))
            for (const char *ext : {".pdf", ".ours.pdf"})
                std::filesystem::copy_file(base + ext, std::string(keep) + "/" +
                                                           std::filesystem::path(base).filename().string() + ext,
                                           std::filesystem::copy_options::overwrite_existing);
        if (places)
            ExpectSamePlaces(base + ".ours.pdf", base + ".pdf", f);
        const auto theirs = PageWords(base + ".pdf", places);
        const auto ours = PageWords(base + ".ours.pdf", places);
        ASSERT_EQ(ours.size(), theirs.size()) << f;
        for (size_t page = 0; page < ours.size(); ++page)
            EXPECT_EQ(ours[page], theirs[page]) << f << ", page " << page + 1;
        EXPECT_EQ(PageSizes(base + ".ours.pdf"), PageSizes(base + ".pdf")) << f;
    }
}

// The fonts a PDF embeds, without their subset prefixes.
std::vector<std::string> PdfFonts(const std::string &pdf)
{
    std::vector<std::string> fonts;
    std::istringstream list(Output("pdffonts '" + pdf + "' 2>/dev/null"));
    for (std::string line; std::getline(list, line);) {
        const std::string name = line.substr(0, line.find(' '));
        if (name.empty() || name == "name" || name[0] == '-')
            continue;
        fonts.push_back(name.size() > 7 && name[6] == '+' ? name.substr(7) : name);
    }
    return fonts;
}

// Symbol-font text stands where LibreOffice puts it and is drawn in the same font, on a machine
// with another Symbol twin (Standard Symbols PS of fonts-urw-base35, which LibreOffice would
// otherwise take) and on one with only the fonts the setup installs. (Wingdings has no free twin:
// LibreOffice draws its codes from whatever font covers them, so it is left out here.)
TEST(WPPageRendererTest, SymbolFontTextMatchesLibreOfficeWhateverElseIsInstalled)
{
    if (std::system("command -v soffice >/dev/null 2>&1 && command -v pdffonts >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "LibreOffice (soffice) or pdffonts (poppler-utils) is not installed";
    testsupport::TempDir dir;
    const std::string rtf = "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\froman\\fcharset238 Times New Roman;}"
                            "{\\f1\\fnil\\fcharset2 Symbol;}}\\paperw11906\\paperh16838\\margl1417\\margr1417\\margt1417\\margb1417"
                            "\\pard\\plain\\f0\\fs24 Koeficient {\\f1 \\'a3} 1,5 a z\\'e1rove\\'f2 {\\f1 \\'b3} 0,8 podle tabulky.\\par"
                            "\\pard\\plain\\f0\\fs24 \\'daroky {\\f1 \\'b9} nula, koeficienty {\\f1 \\'ae} tabulka.\\par}";
    std::ofstream(dir / "pdf_symbols.rtf") << rtf;
    TWPDocument doc;
    ReadRtf(rtf, doc);
    ASSERT_GT(WPWritePdf(doc, dir / "ours.pdf"), 0);
    const auto ours = PdfFonts(dir / "ours.pdf");
    EXPECT_NE(std::find(ours.begin(), ours.end(), "OpenSymbol"), ours.end());

    // Only the setup's fonts: Liberation, DejaVu and LibreOffice's own OpenSymbol.
    std::string folders;
    for (const char *family : {"Liberation Serif", "DejaVu Sans", "OpenSymbol"})
        folders += "<dir>" +
                   std::filesystem::path(Output(std::string("fc-match -f '%{file}' '") + family + "'")).parent_path().string() +
                   "</dir>";
    const std::string bare = dir / "bare.conf";
    std::ofstream(bare) << "<?xml version=\"1.0\"?><!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\"><fontconfig>"
                        << folders << "<cachedir>" << (dir / "cache") << "</cachedir>"
                        << "<include ignore_missing=\"yes\">/etc/fonts/conf.d</include>"
                        << "<alias binding=\"strong\"><family>Symbol</family><prefer><family>OpenSymbol</family></prefer>"
                           "</alias></fontconfig>\n";
    const bool urw = !Output("fc-list 'Standard Symbols PS' family").empty();
    const std::pair<std::string, const char *> machines[] = {
        {std::filesystem::absolute("data/fonts.conf").string(), urw ? "this machine, with Standard Symbols PS" : "this machine"},
        {bare, "only the setup's fonts"},
    };
    for (const auto &[config, what] : machines) {
        const std::string home = dir / "home";
        const std::string cmd = "cd '" + dir.Path().string() + "' && HOME='" + home + "' FONTCONFIG_FILE='" + config +
                                "' soffice --headless --convert-to pdf pdf_symbols.rtf >/dev/null 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << what;
        const auto theirs = PdfFonts(dir / "pdf_symbols.pdf");
        EXPECT_NE(std::find(theirs.begin(), theirs.end(), "OpenSymbol"), theirs.end()) << what;
        EXPECT_EQ(std::find(theirs.begin(), theirs.end(), "StandardSymbolsPS"), theirs.end()) << what;
        ExpectSamePlaces(dir / "ours.pdf", dir / "pdf_symbols.pdf", what);
        std::filesystem::remove(dir / "pdf_symbols.pdf");
    }
}

// A section break shows on the screen as a rule after the section's last paragraph.
TEST(WPQtDocumentTest, SectionBreaksShowAsRules)
{
    TWPDocument doc;
    ReadRtf(testsupport::ReadFileBytes("data/pdf_sectionheaders.rtf"), doc);
    QTextDocument q;
    WPToQTextDocument(doc, q);
    std::vector<bool> ruled;
    for (QTextBlock b = q.begin(); b.isValid(); b = b.next())
        ruled.push_back(b.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth));
    EXPECT_EQ(ruled, (std::vector<bool>{true, true, true, false, false}));
}

// On the bridge's 1440-dpi device the laid-out lengths come out in twips, not fifteen times
// larger: QTextDocument scales what it is given by the dpi over 96.
TEST(WPQtDocumentTest, LengthsKeepTheirSizeOnTheLayoutDevice)
{
    TWPDocument doc;
    ReadRtf("{\\rtf1\\pard z\\par\\pard\\sb600 a\\par\\trowd\\trgaph108\\cellx2000\\cellx4000\\pard\\intbl x\\cell y\\cell\\row"
            "\\pard\\li1440\\fi360 b\\par\\pard\\sl-600 c\\line d\\par}",
            doc);
    QTextDocument q;
    WPToQTextDocument(doc, q);
    QAbstractTextDocumentLayout *layout = q.documentLayout();
    // space before: from the first line's bottom to the second one's top
    const QTextBlock first = q.begin(), second = first.next();
    const double gap = second.layout()->position().y() + second.layout()->lineAt(0).y() -
                       (first.layout()->position().y() + first.layout()->lineAt(0).rect().bottom());
    EXPECT_NEAR(gap, 600, 30);
    QTextTable *table = QTextCursor(second.next()).currentTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->columns(), 2);
    EXPECT_NEAR(layout->frameBoundingRect(table).width(), 4000, 400);
    const QTextBlock exact = q.lastBlock();
    ASSERT_EQ(exact.layout()->lineCount(), 2);
    EXPECT_NEAR(exact.layout()->lineAt(1).y() - exact.layout()->lineAt(0).y(), 600, 30); // exact line height
    const QTextBlock last = exact.previous();
    EXPECT_EQ(last.text(), QStringLiteral("b"));
    EXPECT_NEAR(layout->blockBoundingRect(last).left() + last.layout()->lineAt(0).x(), 1800, 30); // indents
}

// The screen shows lists as Qt's lists: one list per run of paragraphs with the same list,
// the text at the left indent.
TEST(WPQtDocumentTest, ListParagraphsBecomeQtLists)
{
    TWPDocument doc;
    ReadRtf("{\\rtf1\\pard\\fi-360\\li720{\\*\\pn\\pnlvlbody\\pnlcltr{\\pntxta )}}a\\par"
            "\\pard\\fi-360\\li720{\\*\\pn\\pnlvlbody\\pnlcltr{\\pntxta )}}b\\par"
            "\\pard\\fi-360\\li720{\\*\\pn\\pnlvlblt{\\pntxtb o}}c\\par\\pard d\\par"
            "\\trowd\\cellx2000\\pard\\intbl{\\*\\pn\\pnlvlbody\\pndec{\\pntxta .}}x\\cell\\row}",
            doc);
    QTextDocument q;
    WPToQTextDocument(doc, q);
    const QTextBlock a = q.begin(), b = a.next(), c = b.next(), d = c.next();
    ASSERT_NE(a.textList(), nullptr);
    EXPECT_EQ(a.textList(), b.textList());
    EXPECT_EQ(a.textList()->itemText(a), QStringLiteral("a)"));
    EXPECT_EQ(b.textList()->itemText(b), QStringLiteral("b)"));
    ASSERT_NE(c.textList(), nullptr);
    EXPECT_NE(c.textList(), a.textList());
    EXPECT_EQ(c.textList()->format().style(), QTextListFormat::ListCircle);
    EXPECT_EQ(d.textList(), nullptr);
    EXPECT_EQ(d.text(), QStringLiteral("d"));
    const QTextBlock cell = d.next();
    EXPECT_EQ(cell.text(), QStringLiteral("x"));
    ASSERT_NE(cell.textList(), nullptr);
    EXPECT_EQ(cell.textList()->itemText(cell), QStringLiteral("1."));
    EXPECT_EQ(a.blockFormat().textIndent(), 0);
    EXPECT_EQ(a.blockFormat().leftMargin(), 720);
}

// Page 1 painted at 72 dpi (a point per pixel) on white.
QImage PaintFirstPage(const TWPDocument &doc)
{
    const TWPPageLayout layout(doc);
    QImage image(doc.Page.Width / 20, doc.Page.Height / 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(1 / 20.0, 1 / 20.0);
    layout.PaintPage(painter, 1);
    return image;
}

// Pixel rows that hold a pixel matching the test.
template <typename Test>
int RowsWith(const QImage &image, Test test)
{
    int rows = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (test(image.pixel(x, y))) {
                ++rows;
                break;
            }
    return rows;
}

bool Dark(QRgb c)
{
    return qGray(c) < 128;
}

TEST(WPPageRendererTest, TableBordersComeFromTheCells)
{
    struct Case {
        const char *What;
        const char *CellBorders;
        int Rows; // pixel rows with a dark pixel
    } cases[] = {
        {"no cell borders: no frame", "", 0},
        {"only the bottom border", "\\clbrdrb\\brdrs\\brdrw20", 1},
        {"all four sides", "\\clbrdrt\\brdrs\\brdrw20\\clbrdrb\\brdrs\\brdrw20\\clbrdrl\\brdrs\\brdrw20"
                           "\\clbrdrr\\brdrs\\brdrw20", 0},
    };
    for (const Case &c : cases) {
        TWPDocument doc;
        const std::string cell = std::string(c.CellBorders);
        ReadRtf("{\\rtf1\\trowd\\trgaph108\\trrh600" + cell + "\\cellx3000" + cell +
                    "\\cellx6000\\pard\\intbl\\cell\\cell\\row}",
                doc);
        const int rows = RowsWith(PaintFirstPage(doc), Dark);
        if (c.Rows > 0)
            EXPECT_EQ(rows, c.Rows) << c.What;
        else if (cell.empty())
            EXPECT_EQ(rows, 0) << c.What;
        else // the side borders run the row's height: 600 twips are 30 points
            EXPECT_GE(rows, 29) << c.What;
    }
}

// Rules are drawn in strokes of one pen: each keeps its colour and style whatever rule comes
// before or after it, and text after them keeps its own colour, not the last rule's.
TEST(WPPageRendererTest, RulesKeepTheirOwnPenAndLeaveTheTextsColour)
{
    auto red = [](QRgb c) { return qRed(c) > 150 && qGreen(c) < 110 && qBlue(c) < 110; };
    auto blue = [](QRgb c) { return qBlue(c) > 150 && qRed(c) < 110 && qGreen(c) < 110; };
    auto black = [](QRgb c) { return qRed(c) < 110 && qGreen(c) < 110 && qBlue(c) < 110; };
    // runs of pixel rows holding the colour: a double rule is two
    auto runs = [](const QImage &page, auto test) {
        int n = 0;
        bool before = false;
        for (int y = 0; y < page.height(); ++y) {
            bool here = false;
            for (int x = 0; x < page.width() && !here; ++x)
                here = test(page.pixel(x, y));
            n += here && !before;
            before = here;
        }
        return n;
    };
    struct Case {
        const char *What;
        const char *Cell1, *Cell2, *Paragraph; // the row's two cells, then a paragraph's border
        int RedRuns, BlueRuns;
    } cases[] = {
        {"a red cell's top, the blue bottom of the next", "\\clbrdrt\\brdrs\\brdrw30\\brdrcf1",
         "\\clbrdrb\\brdrs\\brdrw30\\brdrcf2", "", 1, 1},
        {"red and blue bottoms side by side", "\\clbrdrb\\brdrs\\brdrw30\\brdrcf1",
         "\\clbrdrb\\brdrs\\brdrw30\\brdrcf2", "", 1, 1},
        {"a red double rule after blue cells", "\\clbrdrb\\brdrs\\brdrw30\\brdrcf2", "",
         "\\brdrb\\brdrdb\\brdrw60\\brdrcf1", 2, 1},
        {"a dotted blue rule after a red cell", "\\clbrdrb\\brdrs\\brdrw30\\brdrcf1", "",
         "\\brdrb\\brdrdot\\brdrw30\\brdrcf2", 1, 1},
    };
    for (const Case &c : cases) {
        TWPDocument doc;
        ReadRtf(std::string("{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0\\fswiss\\fcharset238 Arial;}}"
                            "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\\trowd\\trgaph108\\trrh600") +
                    c.Cell1 + "\\cellx3000" + c.Cell2 + "\\cellx6000\\pard\\intbl\\cell\\cell\\row\\pard\\sb600" +
                    c.Paragraph + "\\f0\\fs24 Odstavec\\par\\pard\\sb600\\f0\\fs24 Text za tabulkou\\par}",
                doc);
        const QImage page = PaintFirstPage(doc);
        EXPECT_EQ(runs(page, red), c.RedRuns) << c.What;
        EXPECT_EQ(runs(page, blue), c.BlueRuns) << c.What;
        EXPECT_EQ(runs(page, black), 2) << c.What << ": both paragraphs in the document's colour";
    }
}

// Lines of plain text are kept as their glyphs after layout (a long document would keep
// every QTextLayout until its pages are painted); decorated text keeps its layout. Both must
// paint as Qt paints a line: each run in its colour, justified lines to the right edge.
TEST(WPPageRendererTest, TextLinesPaintTheirColoursAndAlignment)
{
    const std::string words = "Oce\\'ecn\\'e1 stavba \\'e8. p. 1234 stoj\\'ed na pozemku parc. \\'e8. 56/7 v "
                              "katastr\\'e1ln\\'edm \\'fazem\\'ed Dlouh\\'e1 Ves, budova m\\'e1 dv\\'ec podla\\'9e\\'ed. ";
    auto red = [](QRgb c) { return qRed(c) > 150 && qGreen(c) < 110 && qBlue(c) < 110; };
    auto blue = [](QRgb c) { return qBlue(c) > 150 && qRed(c) < 110 && qGreen(c) < 110; };
    auto black = [](QRgb c) { return qRed(c) < 110 && qGreen(c) < 110 && qBlue(c) < 110; };
    struct Case {
        const char *What;
        std::string Body;
        bool Red, Blue, Black;
    } cases[] = {
        {"a red run before black text", "{\\cf1 \\'c8erven\\'fd} a \\'e8ern\\'fd", true, false, true},
        {"a blue paragraph", "\\cf2 Modr\\'fd odstavec", false, true, false},
        {"red and blue in a list paragraph", "{\\*\\pn\\pnlvlblt{\\pntxtb -}}\\fi-360\\li720 {\\cf1 jedna} {\\cf2 dv\\'ec}",
         true, true, false},
        {"underlined red text keeps its colour", "{\\cf1\\ul podtr\\'9een\\'fd} text", true, false, true},
        {"a soft line break between red and blue", "{\\cf1 prvn\\'ed}\\line{\\cf2 druh\\'fd}", true, true, false},
        {"red superscript", "m{\\cf1\\super 2}", true, false, true},
    };
    for (const Case &c : cases) {
        TWPDocument doc;
        ReadRtf("{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0\\fswiss\\fcharset238 Arial;}}"
                "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\\pard\\f0\\fs24 " +
                    c.Body + "\\par}",
                doc);
        const QImage page = PaintFirstPage(doc);
        EXPECT_EQ(RowsWith(page, red) > 0, c.Red) << c.What;
        EXPECT_EQ(RowsWith(page, blue) > 0, c.Blue) << c.What;
        EXPECT_EQ(RowsWith(page, black) > 0, c.Black) << c.What;
    }
    // The first line of a paragraph ends at the right margin when justified, short of it when
    // left aligned; the last line of a justified paragraph is not stretched.
    auto rightmost = [&](const QImage &page, int fromRow, int toRow) {
        int right = -1;
        for (int y = fromRow; y < toRow; ++y)
            for (int x = 0; x < page.width(); ++x)
                if (black(page.pixel(x, y)))
                    right = std::max(right, x);
        return right;
    };
    for (const bool justified : {false, true}) {
        TWPDocument doc;
        ReadRtf("{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0\\froman\\fcharset238 Times New Roman;}}"
                "\\paperw11906\\paperh16838\\margl1417\\margr1417\\margt1417\\pard" +
                    std::string(justified ? "\\qj" : "") + "\\sl-400\\slmult0\\f0\\fs24 " + words + words +
                    "konec\\par}",
                doc);
        const QImage page = PaintFirstPage(doc);
        const int margin = (11906 - 1417) / 20; // the right margin at 72 dpi
        const int top = 1417 / 20;              // lines of exactly 400 twips: 20 points
        const int first = rightmost(page, top, top + 20);
        if (justified)
            EXPECT_NEAR(first, margin, 2);
        else
            EXPECT_LT(first, margin - 4);
        EXPECT_LT(rightmost(page, top + 40, top + 60), margin - 100) << "last line, justified " << justified;
    }
}

// A tab to a stop with a leader fills the space up to the stop; a stop without one leaves it
// blank (contents lines, "Podpis ____" lines).
TEST(WPPageRendererTest, TabLeadersFillTheSpaceToTheirStop)
{
    const struct {
        const char *Fill;
        bool Drawn;
    } cases[] = {{"", false},      {"\\tldot", true}, {"\\tlhyph", true}, {"\\tlul", true},
                 {"\\tlth", true}, {"\\tleq", true},  {"\\tlmdot", true}};
    for (const bool right : {false, true})
        for (const auto &c : cases) {
            TWPDocument doc;
            ReadRtf("{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0\\fswiss\\fcharset238 Arial;}}\\pard" + std::string(c.Fill) +
                        (right ? "\\tqr" : "") + "\\tx5760\\f0\\fs24 Podpis\\tab 12\\par}",
                    doc);
            const QImage page = PaintFirstPage(doc);
            // between the word's end (about 110 points) and the stop (72 + 288 points), less
            // the right tab's number before it
            int inked = 0; // a line of 0.6 points is grey at 72 dpi
            for (int y = 60; y < 100; ++y)
                for (int x = 150; x < 330; ++x)
                    inked += qGray(page.pixel(x, y)) < 200 ? 1 : 0;
            EXPECT_EQ(inked > 0, c.Drawn) << c.Fill << (right ? " right" : " left");
        }
}

// A table row that does not fit at the page's foot is split between its lines, unless the
// row is kept whole (\trkeep): then it starts the next page.
TEST(WPPageRendererTest, RowsSplitAtThePageFootUnlessKept)
{
    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    testsupport::TempDir dir;
    for (const bool keep : {false, true}) {
        std::string rtf = "{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0\\froman\\fcharset238 Times New Roman;}}\\f0\\fs24 ";
        for (int i = 0; i < 45; ++i)
            rtf += "\\pard Odstavec\\par";
        rtf += std::string("\\trowd") + (keep ? "\\trkeep" : "") + "\\cellx4000\\pard\\intbl Prvni";
        for (int i = 0; i < 10; ++i)
            rtf += "\\par radek";
        rtf += "\\par Posledni\\cell\\row\\pard Konec\\par}";
        TWPDocument doc;
        ReadRtf(rtf, doc);
        const std::string pdf = dir / "rows.pdf";
        ASSERT_EQ(WPWritePdf(doc, pdf), 2) << keep;
        const std::string page1 = Output("pdftotext -enc UTF-8 -f 1 -l 1 '" + pdf + "' -");
        const std::string page2 = Output("pdftotext -enc UTF-8 -f 2 -l 2 '" + pdf + "' -");
        EXPECT_EQ(page1.find("Prvni") != std::string::npos, !keep) << page1;
        EXPECT_NE(page2.find("Posledni"), std::string::npos) << page2;
    }
}

// With the document's widow control (a report's), a paragraph of four lines moved down the first
// page line by line never leaves its first line alone at the foot nor its last alone at the top
// of the next page; without it, both happen.
TEST(WPPageRendererTest, WidowControlKeepsTwoLinesOnEachPage)
{
    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    testsupport::TempDir dir;
    const std::string pdf = dir / "widows.pdf";
    // the lines of the paragraph on page 1 for each number of lines before it
    const auto split = [&](bool control, int before) {
        std::string rtf = std::string("{\\rtf1\\ansi") + (control ? "\\widowctrl" : "") +
                          "{\\fonttbl{\\f0\\froman\\fcharset238 Times New Roman;}}\\f0\\fs24 ";
        for (int i = 0; i < before; ++i)
            rtf += "\\pard Odstavec\\par";
        rtf += "\\pard Prvni\\line Druhy\\line Treti\\line Ctvrty\\par\\pard Konec\\par}";
        TWPDocument doc;
        ReadRtf(rtf, doc);
        EXPECT_GE(WPWritePdf(doc, pdf), 1);
        const std::string page1 = Output("pdftotext -enc UTF-8 -f 1 -l 1 '" + pdf + "' -");
        int lines = 0;
        for (const char *word : {"Prvni", "Druhy", "Treti", "Ctvrty"})
            lines += page1.find(word) != std::string::npos;
        return lines;
    };
    std::set<int> without, with;
    for (int before = 40; before <= 52; ++before) {
        without.insert(split(false, before));
        with.insert(split(true, before));
    }
    EXPECT_TRUE(without.count(1) && without.count(3)) << "the range does not move the paragraph over the foot";
    EXPECT_FALSE(with.count(1)) << "an orphan";
    EXPECT_FALSE(with.count(3)) << "a widow";
    EXPECT_TRUE(with.count(2));
}

// A PNG (a plan, a map) stays lossless in the PDF; a JPEG stays a JPEG; with a JPEG quality
// asked for, the opaque pictures are JPEGs of that quality.
// The pages a print job writes are compressed at the level chosen for them; any other deflate
// in the process keeps the level it asks for.
TEST(WPPageRendererTest, PagesAreCompressedAtTheirLevelAndNothingElseIs)
{
    auto deflated = [](const std::string &data, int level, bool viaInit) {
        std::string out(compressBound(uLong(data.size())), '\0');
        z_stream z{};
        if ((viaInit ? deflateInit(&z, Z_DEFAULT_COMPRESSION) : deflateInit(&z, level)) != Z_OK)
            return std::string();
        z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.data()));
        z.avail_in = uInt(data.size());
        z.next_out = reinterpret_cast<Bytef *>(out.data());
        z.avail_out = uInt(out.size());
        deflate(&z, Z_FINISH);
        out.resize(z.total_out);
        deflateEnd(&z);
        return out;
    };
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "Odstavec " + std::to_string(i) + " s textem, ktery se opakuje a opakuje. ";
    EXPECT_EQ(deflated(text, 6, true), deflated(text, 6, false)) << "zlib's default outside a print job";

    TWPDocument doc;
    ReadRtf("{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}\\pard\\f0\\fs24 " + text + "\\par}", doc);
    testsupport::TempDir dir;
    const std::string path = dir / "level.pdf";
    ASSERT_EQ(WPWritePdf(doc, path), 1);
    const std::string pdf = testsupport::ReadFileBytes(path);
    int atLevel = 0, otherwise = 0;
    for (size_t at = pdf.find("stream\n"); at != std::string::npos; at = pdf.find("stream\n", at + 1)) {
        const size_t begin = at + 7, end = pdf.find("endstream", begin);
        if (end == std::string::npos || (at >= 3 && pdf.compare(at - 3, 3, "end") == 0))
            continue;
        std::string stream = pdf.substr(begin, end - begin);
        while (!stream.empty() && (stream.back() == '\n' || stream.back() == '\r'))
            stream.pop_back();
        std::string raw(1 << 22, '\0');
        uLongf size = uLongf(raw.size());
        if (uncompress(reinterpret_cast<Bytef *>(raw.data()), &size, reinterpret_cast<const Bytef *>(stream.data()),
                       uLong(stream.size())) != Z_OK)
            continue;
        raw.resize(size);
        (deflated(raw, 3, false) == stream ? atLevel : otherwise) += 1;
    }
    EXPECT_GE(atLevel, 1) << "the page's content";
    EXPECT_EQ(otherwise, 0);
}

TEST(WPPageRendererTest, PngPicturesStayLosslessInThePdf)
{
    if (std::system("command -v pdfimages >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "pdfimages (poppler-utils) is not installed";
    QImage plan(120, 80, QImage::Format_RGB32);
    for (int y = 0; y < plan.height(); ++y)
        for (int x = 0; x < plan.width(); ++x)
            plan.setPixel(x, y, (x / 4 + y / 4) % 2 ? qRgb(200, 30, 30) : qRgb(250, 250, 250));
    auto encoded = [&](const char *format) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        plan.save(&buffer, format);
        return bytes.toHex().toStdString();
    };
    const struct {
        const char *What;
        const char *Blip;
        std::string Hex;
        int JpegQuality;
        const char *Encoding; // as pdfimages -list names it
    } cases[] = {
        {"PNG", "\\pngblip", encoded("PNG"), 0, "image"},
        {"JPEG", "\\jpegblip", encoded("JPEG"), 0, "jpeg"},
        {"PNG with a JPEG quality asked for", "\\pngblip", encoded("PNG"), 60, "jpeg"},
    };
    testsupport::TempDir dir;
    for (const auto &c : cases) {
        TWPDocument doc;
        ReadRtf("{\\rtf1\\pard{\\pict" + std::string(c.Blip) + " " + c.Hex + "}\\par}", doc);
        const std::string pdf = dir / "picture.pdf";
        ASSERT_EQ(WPWritePdf(doc, pdf, c.JpegQuality), 1) << c.What;
        const std::string list = Output("pdfimages -list '" + pdf + "'");
        std::istringstream lines(list);
        std::string line, encoding;
        while (std::getline(lines, line))
            if (line.find(" image ") != std::string::npos) { // the picture's row: page num type width height color comp bpc enc
                std::istringstream words(line);
                std::string w;
                for (int i = 0; i < 9 && words >> w; ++i)
                    encoding = w;
            }
        EXPECT_EQ(encoding, c.Encoding) << c.What << "\n" << list;
    }
}

TEST(WPPageRendererTest, PictureWithoutGoalSizeTakesItsOwnSize)
{
    QImage red(40, 30, QImage::Format_RGB32); // 96 dpi: 600 x 450 twips, 30 x 22.5 points
    red.fill(Qt::red);
    red.setDotsPerMeterX(3780);
    red.setDotsPerMeterY(3780);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");
    TWPDocument doc;
    ReadRtf("{\\rtf1\\pard{\\pict\\pngblip " + png.toHex().toStdString() + "}\\par}", doc);
    ASSERT_EQ(doc.Objects.size(), 1u);
    EXPECT_EQ(doc.Objects.begin()->second.Width, 0); // no goal size in the file
    const int rows = RowsWith(PaintFirstPage(doc), [](QRgb c) { return qRed(c) > 200 && qGreen(c) < 60; });
    EXPECT_NEAR(rows, 22, 1);
}

}  // namespace

namespace {

using testsupport::JpegClaiming;

std::string Hex(const std::string &bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (const char c : bytes)
        out += std::string{digits[uint8_t(c) >> 4], digits[uint8_t(c) & 15]};
    return out;
}

// A picture paragraph of RTF; goal: the shown size in twips, 0 for none; heightGoal, when
// given, another height.
std::string PictureRtf(const char *type, const std::string &bytes, int goal, int heightGoal = 0)
{
    std::string size = goal ? "\\picwgoal" + std::to_string(goal) + "\\pichgoal" + std::to_string(heightGoal ? heightGoal : goal)
                            : "";
    return std::string("{\\pict\\") + type + size + " " + Hex(bytes) + "}\\par ";
}

// A red picture, encoded.
std::string RedPicture(int width, int height, const char *format)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(qRgb(200, 40, 40));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes.toStdString();
}

// The placeholder is grey where pictures here are green or red.
bool IsPlaceholder(const QImage &image)
{
    return qGray(image.pixel(image.width() / 4, image.height() / 4)) == 235;
}

}  // namespace

// Pictures whose headers claim more pixels than a picture may have are not decoded: a
// placeholder that says so stands in their place, on the page and in the editor. The others
// are decoded at the pixels their shown size needs, and keep their size on the page.
TEST(WPPageRendererTest, PictureBombsAreRefusedAndPicturesDecodedAtTheirShownSize)
{
    const std::string photoJpeg = RedPicture(300, 200, "JPEG");
    // a PNG of 16 × 16 pixels whose header claims 65 535 × 65 535
    std::string pngBomb = RedPicture(16, 16, "PNG");
    pngBomb.replace(16, 8, std::string("\0\0\xff\xff\0\0\xff\xff", 8));
    const uLong crc = crc32(0, reinterpret_cast<const Bytef *>(pngBomb.data() + 12), 17);
    pngBomb.replace(29, 4, std::string{char(crc >> 24), char(crc >> 16), char(crc >> 8), char(crc)});
    const int page = int(WPPictureDpi * WPMaxPictureWidth / 1440 + 0.5);
    const struct {
        const char *What;
        const char *Type;
        std::string Bytes;
        int Goal;       // shown size in twips, 0 for the picture's own
        bool Refused;
        int Pixels;     // width decoded
    } cases[] = {
        {"a photo shown at its own size", "jpegblip", photoJpeg, 0, false, 300},
        {"a 5 600 × 5 600 claim shown 10 cm wide", "jpegblip", JpegClaiming(5600, 5600), 5669, false,
         int(5669 * WPPictureDpi / 1440 + 0.5)},
        {"a 5 600 × 5 600 claim at its own size: a page's width at most", "jpegblip", JpegClaiming(5600, 5600), 0, false,
         page},
        {"81 million pixels", "jpegblip", JpegClaiming(9000, 9000), 0, true, 480},
        {"a side of 30 000", "jpegblip", JpegClaiming(30000, 100), 2000, true, 480},
        {"a PNG of 65 535 × 65 535", "pngblip", pngBomb, 0, true, 480},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        TWPDocument doc;
        ReadRtf("{\\rtf1 " + PictureRtf(c.Type, c.Bytes, c.Goal) + "}", doc);
        ASSERT_EQ(doc.Objects.size(), 1u);
        const uint32_t ref = doc.Objects.begin()->first;
        TWPPictureBudget budget;
        const QImage image = WPObjectImage(doc, ref, 0, budget);
        ASSERT_FALSE(image.isNull());
        EXPECT_NEAR(image.width(), c.Pixels, 1);
        EXPECT_EQ(IsPlaceholder(image), c.Refused);
        if (!c.Refused && c.Goal == 0) {
            int32_t w = 0, h = 0;
            ASSERT_TRUE(WPPictureSize(doc.Objects.begin()->second.Type, doc.Objects.begin()->second.Data, w, h));
            EXPECT_NEAR(WPObjectSize(doc, ref, image).width(), w, w / 100.0) << "the natural size on the page";
        }
        // the editor's copy is the same
        QTextDocument q;
        WPToQTextDocument(doc, q);
        const QImage shown = q.resource(QTextDocument::ImageResource, QUrl(QStringLiteral("wpobj:%1").arg(ref))).value<QImage>();
        EXPECT_EQ(shown.size(), image.size());
    }
    EXPECT_EQ(WPRefusedPictureText(), QStringLiteral("Obrázek je příliš velký a nelze jej zobrazit."));

    // Four 5 600 × 5 600 claims printed took half a gigabyte, decoded whole and kept.
    if (!testsupport::THeapPeak::Supported())
        GTEST_SKIP() << "heap counting needs the sanitized build";
    std::string rtf = "{\\rtf1 ";
    for (int i = 0; i < 4; ++i)
        rtf += PictureRtf("jpegblip", JpegClaiming(5600, 5600), 5669);
    TWPDocument doc;
    ReadRtf(rtf + "}", doc);
    testsupport::TempDir dir;
    testsupport::THeapPeak heap;
    EXPECT_GT(WPWritePdf(doc, dir / "bombs.pdf"), 0);
    EXPECT_LT(heap.Bytes(), 150u << 20);
}

// The pixels decoded follow the picture's own bytes and its shown size on each side, whatever
// type the document gives it: JPEG bytes labelled PNG, a BMP, a wide picture stretched to a
// page were decoded whole.
TEST(WPPageRendererTest, PicturesAreDecodedAtTheirShownSizeWhateverTheirLabel)
{
    const int page = int(WPPictureDpi * WPMaxPictureWidth / 1440 + 0.5);
    const int pageHeight = int(WPPictureDpi * WPMaxPictureHeight / 1440 + 0.5);
    const struct {
        const char *What;
        std::string Rtf;
        QSize Pixels;  // decoded
    } cases[] = {
        {"a 5 600 × 5 600 JPEG claim labelled PNG", PictureRtf("pngblip", JpegClaiming(5600, 5600), 0), QSize(page, page)},
        {"a BMP of 3 000 × 100 labelled JPEG, a page wide at 96 dpi", PictureRtf("jpegblip", RedPicture(3000, 100, "BMP"), 0),
         QSize(page, qRound(100 * 15 * (WPMaxPictureWidth / (3000 * 15)) * WPPictureDpi / 1440))},
        {"a 20 000 × 1 650 claim shown on a page", PictureRtf("jpegblip", JpegClaiming(20000, 1650), 11906, 16838),
         QSize(page, 1650)},
        {"a 1 650 × 20 000 claim shown a centimetre wide", PictureRtf("jpegblip", JpegClaiming(1650, 20000), 567, 16838),
         QSize(int(567 * WPPictureDpi / 1440 + 0.5), pageHeight)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        TWPDocument doc;
        ReadRtf("{\\rtf1 " + c.Rtf + "}", doc);
        ASSERT_EQ(doc.Objects.size(), 1u);
        const uint32_t ref = doc.Objects.begin()->first;
        TWPPictureBudget budget;
        const QImage image = WPObjectImage(doc, ref, 0, budget);
        ASSERT_FALSE(image.isNull());
        EXPECT_FALSE(IsPlaceholder(image));
        EXPECT_NEAR(image.width(), c.Pixels.width(), 1);
        EXPECT_NEAR(image.height(), c.Pixels.height(), 1);
        EXPECT_EQ(budget.Decoded(), int64_t(image.width()) * image.height() * 4);
    }
}

// The pictures of one document hold no more than WPMaxDocumentPictureBytes together, in the
// editor and on the page: the pictures past it give a placeholder that says so, one image
// shared by all of them. A hundred pictures of a few hundred bytes each held a gigabyte.
TEST(WPPageRendererTest, TheDocumentsPicturesAreBoundedTogether)
{
    // pictures shown a page large: 1 654 × 2 339 pixels, some 15 MB each
    constexpr int kPictures = 20;
    const int64_t each = int64_t(int(WPPictureDpi * WPMaxPictureWidth / 1440 + 0.5)) *
                         int(WPPictureDpi * WPMaxPictureHeight / 1440 + 0.5) * 4;
    const int fit = int(WPMaxDocumentPictureBytes / each);
    ASSERT_LT(fit, kPictures);
    std::string rtf = "{\\rtf1 ";
    for (int i = 0; i < kPictures; ++i)
        rtf += PictureRtf("jpegblip", JpegClaiming(5600, 5600, false), 11906, 16838);
    TWPDocument doc;
    ReadRtf(rtf + "}", doc);
    ASSERT_EQ(doc.Objects.size(), size_t(kPictures));

    TWPPictureBudget budget;
    std::vector<QImage> images;
    for (const auto &[ref, object] : doc.Objects)
        images.push_back(WPObjectImage(doc, ref, 0, budget));
    EXPECT_EQ(budget.Decoded(), fit * each);
    EXPECT_LE(budget.Decoded(), WPMaxDocumentPictureBytes);
    for (int i = 0; i < kPictures; ++i)
        EXPECT_EQ(IsPlaceholder(images[size_t(i)]), i >= fit) << i;
    EXPECT_EQ(images[size_t(fit)].cacheKey(), images.back().cacheKey()) << "one placeholder for all";
    EXPECT_NE(images.back(), budget.Placeholder(16838.0 / 11906, WPRefusedPictureText())) << "it says why";

    // the editor's copy holds the same
    QTextDocument q;
    WPToQTextDocument(doc, q);
    int64_t held = 0;
    int placeholders = 0;
    for (const auto &[ref, object] : doc.Objects) {
        const QImage shown = q.resource(QTextDocument::ImageResource, QUrl(QStringLiteral("wpobj:%1").arg(ref))).value<QImage>();
        ASSERT_FALSE(shown.isNull());
        if (IsPlaceholder(shown))
            ++placeholders;
        else
            held += shown.sizeInBytes();
    }
    EXPECT_LE(held, WPMaxDocumentPictureBytes);
    EXPECT_EQ(placeholders, kPictures - fit);
}

namespace {

// The first of the first three pages of the PDF that prints the word; 0 when none does.
int PageOfWord(const std::string &pdf, const char *word)
{
    for (int page = 1; page <= 3; ++page)
        if (Output("pdftotext -enc UTF-8 -f " + std::to_string(page) + " -l " + std::to_string(page) + " '" + pdf +
                   "' -")
                .find(word) != std::string::npos)
            return page;
    ADD_FAILURE() << word << " is printed nowhere";
    return 0;
}

}  // namespace

// A heading stays on the page of what it heads: the first row of a table below it (with the
// whole heading row of the table before it), the first line of a merged text that follows the
// empty paragraph its field left, or a heading below it and that heading's first line.
TEST(WPPageRendererTest, HeadingKeptWithWhatItHeads)
{
    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    testsupport::TempDir dir;
    const std::string pdf = dir / "heading.pdf";
    const auto pageOf = [&](const std::string &text, const char *word) {
        SCOPED_TRACE(text);
        return PageOfWord(pdf, word);
    };
    const struct {
        const char *name, *below, *first;
    } cases[] = {
        {"table", "\\trowd\\cellx3000\\cellx6000\\pard\\intbl Bunka\\cell\\pard\\intbl Druha\\cell\\row", "Bunka"},
        {"text after an empty paragraph", "\\pard\\sa120 \\par\\pard Zapsany text\\par", "Zapsany"},
        // a section's heading over an object's heading: both go with the object's first line
        {"heading over a heading", "\\pard\\sb240\\sa120\\keepn\\fs32 Podnadpis\\par\\pard\\fs24 Prvni text\\par", "Prvni"},
        // a table's heading row of two lines, marked as such or kept with the next row: whole, with
        // the first row
        {"heading row", "\\trowd\\trhdr\\cellx3000\\cellx6000\\pard\\intbl Hlava\\par Zahlavi\\cell\\pard\\intbl Cena\\cell\\row"
                        "\\trowd\\cellx3000\\cellx6000\\pard\\intbl Prvni\\cell\\pard\\intbl 1\\cell\\row", "Prvni"},
        {"row kept with the next", "\\trowd\\cellx3000\\cellx6000\\pard\\intbl\\keepn Hlava\\par Zahlavi\\cell\\pard\\intbl\\keepn Cena\\cell\\row"
                                   "\\trowd\\cellx3000\\cellx6000\\pard\\intbl Prvni\\cell\\pard\\intbl 1\\cell\\row", "Prvni"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::set<int> headingPages;
        for (int before = 44; before <= 50; ++before) {
            std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0\\froman\\fcharset238 Times New Roman;}}\\f0\\fs24 ";
            for (int i = 0; i < before; ++i)
                rtf += "\\pard Odstavec\\par";
            rtf += std::string("\\pard\\sb240\\sa120\\keepn Nadpis\\par") + c.below + "\\pard Konec\\par}";
            TWPDocument doc;
            ReadRtf(rtf, doc);
            ASSERT_GE(WPWritePdf(doc, pdf), 1);
            const int heading = pageOf(rtf, "Nadpis");
            headingPages.insert(heading);
            EXPECT_EQ(heading, pageOf(rtf, c.first)) << before << " paragraphs before the heading";
        }
        EXPECT_EQ(headingPages, (std::set<int>{1, 2})) << "the range does not move the heading over the foot";
    }
}

// Empty paragraphs a template leaves behind a section may run over the page's foot; the break
// before the next chapter then starts that chapter on the page they ran onto, not after a page
// that holds nothing. A page the author asked for with two breaks stays.
TEST(WPPageRendererTest, EmptyLinesRunOverMakeNoPageOfTheirOwn)
{
    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    testsupport::TempDir dir;
    const std::string pdf = dir / "blank.pdf";
    const std::string head = "{\\rtf1\\ansi{\\fonttbl{\\f0\\froman\\fcharset238 Times New Roman;}}\\f0\\fs24 ";
    std::set<int> chapterPages;
    for (int before = 44; before <= 50; ++before) {
        std::string rtf = head;
        for (int i = 0; i < before; ++i)
            rtf += "\\pard Odstavec\\par";
        rtf += "\\pard\\sa120 \\par\\pard\\fs2 \\par\\pard \\par\\pard\\page\\fs24 Kapitola\\par}";
        TWPDocument doc;
        ReadRtf(rtf, doc);
        const int pages = WPWritePdf(doc, pdf);
        const int chapter = PageOfWord(pdf, "Kapitola");
        chapterPages.insert(chapter);
        EXPECT_EQ(chapter, 2) << before << " paragraphs before";
        EXPECT_EQ(pages, 2) << before << " paragraphs before";
    }
    EXPECT_EQ(chapterPages, std::set<int>{2});
    // the range ends where the paragraphs alone fill page 1, so the empty lines run over within it
    {
        std::string rtf = head;
        for (int i = 0; i < 51; ++i)
            rtf += "\\pard Odstavec\\par";
        TWPDocument doc;
        ReadRtf(rtf, doc);
        ASSERT_EQ(WPWritePdf(doc, pdf), 2) << "the paragraphs no longer fill a page";
    }
    TWPDocument asked;
    ReadRtf(head + "\\pard Uvod\\par\\pard\\page \\par\\pard\\page Kapitola\\par}", asked);
    EXPECT_EQ(WPWritePdf(asked, pdf), 3);
    EXPECT_EQ(PageOfWord(pdf, "Kapitola"), 3);
}

// Our own PDF writer: text that reads back, fonts subset whole, pictures, page sizes, and pages
// that look as Qt's PDF engine drew them.
namespace {

bool HavePoppler()
{
    return std::system("command -v pdftotext >/dev/null 2>&1 && command -v pdftoppm >/dev/null 2>&1 && "
                       "command -v pdfinfo >/dev/null 2>&1 && command -v pdfimages >/dev/null 2>&1 && "
                       "command -v pdffonts >/dev/null 2>&1") == 0;
}

// Our PDF of an RTF text in dir/name.pdf; VALMERO_WP_PDF_DIR keeps a copy to look at.
std::string OwnPdf(const testsupport::TempDir &dir, const std::string &name, const std::string &rtf)
{
    TWPDocument doc;
    ReadRtf(rtf, doc);
    const QByteArray bytes = WPOwnPdf(doc, {QStringLiteral("Posudek"), QStringLiteral("Valmero")});
    const std::string path = dir / (name + ".pdf");
    std::ofstream(path, std::ios::binary).write(bytes.constData(), bytes.size());
    if (const char *keep = std::getenv("VALMERO_WP_PDF_DIR"))
        std::filesystem::copy_file(path, std::string(keep) + "/" + name + ".pdf",
                                   std::filesystem::copy_options::overwrite_existing);
    return path;
}

// The same text through Qt's PDF engine.
std::string QtPdf(const testsupport::TempDir &dir, const std::string &name, const std::string &rtf)
{
    TWPDocument doc;
    ReadRtf(rtf, doc);
    const std::string path = dir / (name + ".qt.pdf");
    QPdfWriter writer(QString::fromStdString(path));
    writer.setResolution(1440);
    EXPECT_GT(WPRenderPages(doc, writer), 0) << name;
    if (const char *keep = std::getenv("VALMERO_WP_PDF_DIR"))
        std::filesystem::copy_file(path, std::string(keep) + "/" + name + ".qt.pdf",
                                   std::filesystem::copy_options::overwrite_existing);
    return path;
}

std::string Rtf(const std::string &body)
{
    return "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\froman\\fcharset238 Times New Roman;}"
           "{\\f1\\fswiss\\fcharset238 Arial;}{\\f2\\fmodern\\fcharset238 Courier New;}}"
           "\\paperw11906\\paperh16838\\margl1417\\margr1417\\margt1417\\margb1417 " +
           body + "}";
}

}  // namespace

TEST(WPPdfWriterTest, CzechTextReadsBackInEveryFontAndStyle)
{
    if (!HavePoppler())
        GTEST_SKIP() << "poppler-utils is not installed";
    testsupport::TempDir dir;
    // Windows-1250 bytes of "Příliš žluťoučký kůň úpěl ďábelské ódy ŮŽŇ"
    const std::string czech = "P\\'f8\\'edli\\'9a \\'9elu\\'9dou\\'e8k\\'fd k\\'f9\\'f2 \\'fap\\'ecl \\'ef\\'e1belsk\\'e9 \\'f3dy \\'d9\\'8e\\'d2";
    const std::string expected = "Příliš žluťoučký kůň úpěl ďábelské ódy ŮŽŇ";
    const struct {
        const char *What;
        const char *Format;
    } cases[] = {
        {"Times", "\\f0\\fs24 "},
        {"Arial bold", "\\f1\\b\\fs20 "},
        {"Courier italic", "\\f2\\i\\fs22 "},
        {"Arial bold italic, large", "\\f1\\b\\i\\fs48 "},
    };
    for (const auto &c : cases) {
        const std::string pdf = OwnPdf(dir, std::string("czech ") + c.What, Rtf(std::string("\\pard ") + c.Format + czech + "\\par"));
        std::string text = testsupport::PdfText(pdf);
        while (!text.empty() && (text.back() == ' ' || text.back() == '\f'))
            text.pop_back();
        EXPECT_EQ(text, expected) << c.What;
    }
}

// Every word stands where Qt's PDF engine put it: runs in other fonts, justified lines, raised
// and decorated text, tab leaders, a table.
TEST(WPPdfWriterTest, WordsStandWhereQtsEngineDrewThem)
{
    if (!HavePoppler())
        GTEST_SKIP() << "poppler-utils is not installed";
    testsupport::TempDir dir;
    std::string justified;
    for (int i = 0; i < 12; ++i)
        justified += "Cena pozemku \\'e8in\\'ed " + std::to_string(i * 137) + " K\\'e8 za m\\'b2 podle vyhl\\'e1\\'9aky. ";
    const struct {
        const char *What;
        std::string Body;
    } cases[] = {
        {"symbols", "{\\fonttbl{\\f3\\fnil\\fcharset2 Symbol;}}\\pard\\f0\\fs24 Koeficient {\\f3 \\'a3} 1,5 a z\\'e1rove\\'f2 "
                    "{\\f3 \\'b3} 0,8 podle tabulky.\\par"},
        {"justified", "\\pard\\qj\\f1\\fs20 " + justified + "\\par"},
        {"raised and decorated", "\\pard\\f0\\fs24 Plocha 25 m{\\super 2}, H{\\sub 2}O, {\\ul podtr\\'9eeno} a "
                                 "{\\strike p\\'f8e\\'9akrtnuto}, {\\highlight7 zv\\'fdrazn\\'ecno} konec.\\par"},
        {"leaders", "\\pard\\tqr\\tldot\\tx9000\\f0\\fs24 \\'daVOD\\tab 3\\par"},
        {"table", "\\trowd\\clbrdrt\\brdrs\\clbrdrb\\brdrs\\cellx3000\\clbrdrt\\brdrs\\clbrdrb\\brdrs\\cellx6000"
                  "\\pard\\intbl\\f1\\fs20 Stavba\\cell 1 250 000 K\\'e8\\cell\\row\\pard\\par"},
    };
    for (const auto &c : cases) {
        const std::string rtf = Rtf(c.Body);
        const std::string own = OwnPdf(dir, c.What, rtf), qt = QtPdf(dir, c.What, rtf);
        const auto a = PagePlacedWords(own), b = PagePlacedWords(qt);
        ASSERT_EQ(a.size(), b.size()) << c.What;
        for (size_t page = 0; page < a.size(); ++page) {
            ASSERT_EQ(a[page].size(), b[page].size()) << c.What;
            for (size_t i = 0; i < a[page].size(); ++i) {
                EXPECT_EQ(a[page][i].Text, b[page][i].Text) << c.What;
                EXPECT_NEAR(a[page][i].X, b[page][i].X, 0.2) << c.What << ": " << a[page][i].Text;
                EXPECT_NEAR(a[page][i].Y, b[page][i].Y, 0.2) << c.What << ": " << a[page][i].Text;
            }
        }
    }
}

// Our pages look as Qt's engine drew them: rendered in grey, hardly a pixel differs by more
// than a quarter of the scale (glyph edges are smoothed a little differently).
TEST(WPPdfWriterTest, PagesLookAsQtsEngineDrewThem)
{
    if (!HavePoppler())
        GTEST_SKIP() << "poppler-utils is not installed";
    testsupport::TempDir dir;
    const auto grey = [&](const std::string &pdf) {
        const std::string out = pdf + ".pgm";
        std::system(("pdftoppm -r 50 -gray -singlefile '" + pdf + "' '" + pdf + "'").c_str());
        return testsupport::ReadFileBytes(out);
    };
    const struct {
        const char *What;
        std::string Body;
    } cases[] = {
        {"decorated", "\\pard\\f0\\fs28 Plocha 25 m{\\super 2}, {\\ul podtr\\'9eeno}, {\\strike p\\'f8e\\'9akrtnuto}, "
                      "{\\highlight7 zv\\'fdrazn\\'ecno}, {\\cf1 barevn\\'ec}.\\par"},
        {"bordered table", "\\trowd\\clbrdrt\\brdrs\\brdrw30\\clbrdrb\\brdrdb\\clbrdrl\\brdrs\\clbrdrr\\brdrs\\cellx3000"
                           "\\clcbpat2\\clbrdrt\\brdrs\\clbrdrb\\brdrs\\cellx6000"
                           "\\pard\\intbl\\f1\\b\\fs24 Stavba\\cell 1 250 000 K\\'e8\\cell\\row\\pard\\par"},
        {"styles", "\\pard\\f2\\fs24 Courier {\\b tu\\'e8n\\'e9} {\\i kurz\\'edva}\\par\\pard\\tqr\\tldot\\tx9000 \\'daVOD\\tab 3\\par"},
        // symbols in bold and italic: a face without either, both synthesised
        {"synthetic styles", "{\\fonttbl{\\f3\\fnil\\fcharset2 Symbol;}}\\pard\\f3\\fs48 \\'a3\\'b3\\'b9\\'ae "
                             "{\\b \\'a3\\'b3\\'b9\\'ae} {\\i \\'a3\\'b3\\'b9\\'ae} {\\b\\i \\'a3\\'b3\\'b9\\'ae}\\par"},
    };
    for (const auto &c : cases) {
        const std::string rtf = "{\\rtf1\\ansi\\ansicpg1250{\\colortbl;\\red0\\green0\\blue255;\\red200\\green200\\blue200;}" +
                                Rtf(c.Body).substr(std::string("{\\rtf1\\ansi\\ansicpg1250").size());
        const std::string own = grey(OwnPdf(dir, c.What, rtf)), qt = grey(QtPdf(dir, c.What, rtf));
        ASSERT_EQ(own.size(), qt.size()) << c.What;
        ASSERT_GT(own.size(), 1000u) << c.What;
        size_t differ = 0, ink = 0;
        for (size_t i = 0; i < own.size(); ++i) {
            differ += std::abs(int(uint8_t(own[i])) - int(uint8_t(qt[i]))) > 64;
            ink += uint8_t(qt[i]) < 128;
        }
        EXPECT_GT(ink, 100u) << c.What;
        EXPECT_LT(differ, ink / 20) << c.What << ": " << differ << " pixels of " << ink << " differ";
    }
}

// A subset keeps the glyphs used under their own ids, and the parts of a composite glyph (an
// accented capital built of its letter and accent) come with it; the rest is left empty.
TEST(WPPdfWriterTest, SubsetsKeepGlyphIdsAndTheCompositesParts)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(100);
    const QRawFont raw = QRawFont::fromFont(font);
    ASSERT_TRUE(raw.isValid());
    const auto u16 = [](const QByteArray &t, qsizetype at) {
        return quint32((uint8_t(t[at]) << 8) | uint8_t(t[at + 1]));
    };
    const auto offset = [&](const QByteArray &loca, bool wide, quint32 g) {
        return wide ? (u16(loca, g * 4) << 16) | u16(loca, g * 4 + 2) : u16(loca, g * 2) * 2;
    };
    const QByteArray glyf = raw.fontTable("glyf"), loca = raw.fontTable("loca"), head = raw.fontTable("head");
    ASSERT_GE(head.size(), 54);
    const bool wide = head[51] != 0;
    const auto length = [&](quint32 g) { return offset(loca, wide, g + 1) - offset(loca, wide, g); };
    const auto glyph = [&](char16_t c) { return raw.glyphIndexesForString(QString(QChar(c))).value(0); };
    const quint32 composite = glyph(u'Ů'), letter = glyph(u'a'), unused = glyph(u'Z');
    ASSERT_LT(int16_t(u16(glyf, offset(loca, wide, composite))), 0) << "Ů is no composite in this font";
    const quint32 part = u16(glyf, offset(loca, wide, composite) + 12); // the first component's glyph
    ASSERT_NE(part, 0u);

    std::vector<bool> used(u16(raw.fontTable("maxp"), 4), false);
    used[composite] = used[letter] = true;
    const QByteArray subset = WPTrueTypeSubset([&](const char *tag) { return raw.fontTable(tag); }, used);
    const QRawFont back(subset, 100);
    ASSERT_TRUE(back.isValid());
    const QByteArray newLoca = back.fontTable("loca");
    const struct {
        const char *What;
        quint32 Glyph;
        quint32 Length;
    } cases[] = {
        {"the composite", composite, length(composite)},
        {"its first part", part, length(part)},
        {"a letter used", letter, length(letter)},
        {"a letter not used", unused, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(offset(newLoca, true, c.Glyph + 1) - offset(newLoca, true, c.Glyph), (c.Length + 3) / 4 * 4)
            << c.What;
    EXPECT_LT(back.fontTable("glyf").size(), glyf.size() / 10);
    EXPECT_EQ(back.fontTable("glyf").mid(qsizetype(offset(newLoca, true, composite)), qsizetype(length(composite))),
              glyf.mid(qsizetype(offset(loca, wide, composite)), qsizetype(length(composite))));
}

// Pictures with and without alpha, a font in two sizes, a landscape page after a portrait one:
// the file reads without a complaint, the masked picture keeps its mask, the font is embedded
// once, and each page has its size.
TEST(WPPdfWriterTest, PicturesSizesAndPagesMakeAValidFile)
{
    if (!HavePoppler())
        GTEST_SKIP() << "poppler-utils is not installed";
    const auto hex = [](const QImage &image, const char *format) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, format);
        return bytes.toHex().toStdString();
    };
    QImage stamp(40, 30, QImage::Format_ARGB32);
    stamp.fill(Qt::transparent);
    for (int y = 5; y < 25; ++y)
        for (int x = 5; x < 35; ++x)
            stamp.setPixel(x, y, qRgba(200, 0, 0, 160));
    QImage photo(60, 40, QImage::Format_RGB32);
    photo.fill(qRgb(20, 120, 40));
    testsupport::TempDir dir;
    const std::string pdf = OwnPdf(
        dir, "pictures",
        Rtf("\\pard\\f1\\fs20 Mal\\'e9 p\\'edsmo\\par\\pard\\f1\\fs40 Velk\\'e9 p\\'edsmo\\par"
            "\\pard{\\pict\\pngblip " + hex(stamp, "PNG") + "}{\\pict\\jpegblip " + hex(photo, "JPEG") + "}\\par"
            "\\sect\\sectd\\lndscpsxn\\pgwsxn16838\\pghsxn11906\\pard\\f1\\fs20 Na \\'9a\\'ed\\'f8ku\\par"));
    EXPECT_EQ(Output("pdfinfo '" + pdf + "' 2>&1 >/dev/null"), "");
    EXPECT_EQ(Output("pdftoppm -r 20 -png '" + pdf + "' '" + (dir / "page") + "' 2>&1"), "");
    EXPECT_EQ(PageSizes(pdf), (std::vector<std::string>{"595x842", "842x595"}));
    const std::string images = Output("pdfimages -list '" + pdf + "'");
    EXPECT_NE(images.find(" smask "), std::string::npos) << images;
    EXPECT_EQ(testsupport::PdfImageCount(pdf), 3) << images; // the stamp, its mask, the photo
    EXPECT_EQ(PdfFonts(pdf), std::vector<std::string>{"LiberationSans"});
    const std::string text = testsupport::PdfText(pdf);
    for (const char *t : {"Malé písmo", "Velké písmo", "Na šířku"})
        EXPECT_NE(text.find(t), std::string::npos) << t << "\n" << text;
}

// A font of PostScript outlines (CFF) is not subset by our writer: the document goes through
// Qt's engine, and its text still reads back.
TEST(WPPdfWriterTest, FontsWithoutTrueTypeOutlinesGoThroughQtsEngine)
{
    if (!HavePoppler())
        GTEST_SKIP() << "poppler-utils is not installed";
    if (Output("fc-match -f '%{file}' 'URW Gothic'").find(".otf") == std::string::npos)
        GTEST_SKIP() << "URW Gothic (fonts-urw-base35) is not installed";
    const std::string rtf = "{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0\\fswiss\\fcharset238 URW Gothic;}}"
                            "\\pard\\f0\\fs24 Gotick\\'e9 p\\'edsmo\\par}";
    TWPDocument doc;
    ReadRtf(rtf, doc);
    EXPECT_TRUE(WPOwnPdf(doc, {}).isEmpty());
    testsupport::TempDir dir;
    const std::string pdf = dir / "gothic.pdf";
    ASSERT_EQ(WPWritePdf(doc, pdf), 1);
    EXPECT_NE(testsupport::PdfText(pdf).find("Gotické písmo"), std::string::npos) << testsupport::PdfText(pdf);
    EXPECT_EQ(PdfFonts(pdf), std::vector<std::string>{"URWGothic-Book"});
}
