// Page rendering to PDF, the font stand-ins and the QTextDocument bridge.
#include "TestSupport.h"
#include "WPFontMap.h"
#include "WPPageRenderer.h"
#include "WPQtDocument.h"
#include "WPRtfReader.h"

#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextDocument>

#include <array>
#include <cstdio>
#include <cstdlib>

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

TEST(WPFontMapTest, DocumentFontsHaveInstalledTwins)
{
    const std::pair<const char *, const char *> cases[] = {
        {"Arial", "Liberation Sans"},          {"Times New Roman", "Liberation Serif"},
        {"Arial Narrow", "Liberation Sans Narrow"}, {"ARIAL", "Liberation Sans"},
        {"Wingdings", "DejaVu Sans"},          {"Tahoma", "Tahoma"},
    };
    for (const auto &[from, to] : cases)
        EXPECT_EQ(WPMapFontName(from), to) << from;
    EXPECT_EQ(WPWingdingsChar(0xA8), u'\u2610');
    EXPECT_EQ(WPWingdingsChar(0xFD), u'\u2612');
    EXPECT_EQ(WPWingdingsChar('a'), 0);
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

}  // namespace
