// A composed report written as PDF and RTF: pdftotext shows the text and the page numbers,
// LibreOffice reads the RTF with the same text.
#include "ReportOutput.h"

#include "HookGuard.h"
#include "PrintOptions.h"
#include "QXDataObject.h"
#include "ReportCompose.h"
#include "ReportFixture.h"
#include "WPRtfReader.h"
#include "WPRtfWriter.h"
#include "volby.h"

#include <QPrinter>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

using namespace reportfixture;

// Reads in binary, so PDF and RTF bytes arrive unchanged. A file that cannot be opened gives an
// empty string, not an error; the caller's search or comparison then fails on it.
std::string ReadFile(const fs::path &p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The text of one PDF page as pdftotext gives it, blank runs squeezed.
std::string PdfPage(const fs::path &pdf, int page)
{
    // The page number is part of the name, as in "posudek.pdf.2.txt", so the texts of several
    // pages of one PDF lie side by side.
    const fs::path out = pdf.string() + "." + std::to_string(page) + ".txt";
    const std::string cmd = "pdftotext -f " + std::to_string(page) + " -l " + std::to_string(page) + " -layout " +
                            pdf.string() + " " + out.string();
    // The marker stands in for the page text: a search for expected words misses it and the test
    // prints it as the reason.
    if (std::system(cmd.c_str()) != 0)
        return "(pdftotext failed)";
    std::string text, squeezed;
    text = ReadFile(out);
    // -layout pads with blanks to keep the columns. Only a blank after a blank is dropped, so "a
    // b" becomes "a b", while line breaks stay.
    for (char c : text) {
        if (c == ' ' && !squeezed.empty() && squeezed.back() == ' ')
            continue;
        squeezed += c;
    }
    return squeezed;
}

// pdftotext keeps the narrow blanks of "- 2 -" or not, as the spacing falls.
std::string NoBlanks(std::string s)
{
    // "- 2 -" and "-2-" both end as "-2-". Line breaks stay, so a match cannot join two lines.
    s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
    return s;
}

// Takes a path for the tests below. The call inside must stay qualified: this overload hides the
// fixture's one, and a string converts to a path, so a plain PdfPages would call itself without
// end.
int PdfPages(const fs::path &pdf)
{
    return reportfixture::PdfPages(pdf.string());
}

// Composes the three-page report anew for each test. FHooks is declared first and so destroyed
// last, after Report and the other members.
class ReportOutputTest : public testing::Test {
protected:
    // the word processor's rich-text store goes with the test
    testsupport::HookGuard FHooks;
    // The order matters: the reset comes before the header and footer are set, or it would wipe
    // them, and both the options and the catalogue must be ready when the report is composed. A
    // failed ASSERT here keeps the test body from running, so the tests can rely on Report.
    void SetUp() override
    {
        Methodology();
        ResetOptions();
        TQXDataObject *page = GetOptionsGroup(OG_PAGE);
        // Two fields stand in the header: the copy text and NP, which comes out as the page count
        // with its word. With copy "2" and three pages it reads "Posudek 2 má 3 strany".
        SetOptionRtf(page, "HeaderAll",
                     "{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0\\fcharset238 Arial;}}\\pard\\plain\\f0\\fs18 "
                     "Posudek {\\field{\\*\\fldinst MERGEFIELD VYHOTOVENI}{\\fldrslt }} m\\'e1 "
                     "{\\field{\\*\\fldinst NP}{\\fldrslt }}\\par}");
        // Page 1 gets this footer in place of the page number, which is how the tests recognise
        // it.
        SetOptionRtf(page, "FooterFirst",
                     "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\plain\\qc\\f0\\fs18 Titulni strana\\par}");
        InstallCatalogue(Reporter, Dir);
        Review = NewReview();
        ASSERT_TRUE(ComposeReport(Reporter, *Review, Report));
    }
    void TearDown() override
    {
        // The copy text is global; left set, it would reach the header of the next test's report.
        VyhotoveniText = TQXString();
        FreeOptions();
    }
    testsupport::TempDir Dir;
    TQXReporter Reporter;
    std::unique_ptr<TQXReview> Review;
    TWPDocument Report;
};

TEST_F(ReportOutputTest, PdfShowsTheTextPageNumbersAndPageCountWords)
{
    const fs::path pdf = Dir.Path() / "posudek.pdf";
    // Set after SetUp has composed the report, yet expected in the headers: the field takes its
    // text when the report is written.
    VyhotoveniText = TQXString("2");
    TQXString error;
    ASSERT_TRUE(WriteReportPdf(Report, pdf.string(), 50, error)) << QXToUtf8(error);
    ASSERT_EQ(PdfPages(pdf), 3);
    // the document's title in the file's information, as PDF readers show it
    const std::string info = ReadFile(fs::path(pdf.string() + ".info"));
    std::string title;
    if (const auto at = info.find("Title:"); at != std::string::npos) {
        // 6 is the length of "Title:". The rest of the line is taken and its leading blanks
        // dropped; an entirely blank title becomes empty.
        title = info.substr(at + 6, info.find('\n', at) - at - 6);
        title.erase(0, title.find_first_not_of(' '));
    }
    EXPECT_EQ(title, "Posudek") << info;
    const std::string p1 = PdfPage(pdf, 1), p2 = PdfPage(pdf, 2), p3 = PdfPage(pdf, 3);
    EXPECT_NE(p1.find("Posudek 2 má 3 strany"), std::string::npos) << p1;
    EXPECT_NE(p1.find("Znalecký posudek č. 12/2026"), std::string::npos) << p1;
    EXPECT_NE(p1.find("Verze: připravená, banka: Trevanka"), std::string::npos) << p1;
    EXPECT_NE(p1.find("Titulni strana"), std::string::npos) << p1;
    EXPECT_EQ(NoBlanks(p1).find("-1-"), std::string::npos) << p1;
    EXPECT_NE(p2.find("Posudek 2 má 3 strany"), std::string::npos) << p2;
    EXPECT_NE(p2.find("Popis nemovitosti"), std::string::npos) << p2;
    EXPECT_NE(NoBlanks(p2).find("-2-"), std::string::npos) << p2;
    EXPECT_NE(p3.find("Závěr"), std::string::npos) << p3;
    EXPECT_NE(NoBlanks(p3).find("-3-"), std::string::npos) << p3;
    // fonts travel in the file
    const std::string bytes = ReadFile(pdf);
    // /FontFile2 is the PDF key of an embedded TrueType font program.
    EXPECT_NE(bytes.find("/FontFile2"), std::string::npos);
    if (const char *keep = std::getenv("VALMERO_REPORT_PDF_OUT"))
        fs::copy_file(pdf, keep, fs::copy_options::overwrite_existing);
}

// A print takes the pages and copies of the print options; each printed page is told by its
// footer number and its copy by the header ("Posudek <copy> má 3 strany").
TEST_F(ReportOutputTest, PrintTakesThePagesAndCopiesOfThePrintOptions)
{
    // Rozsah 1 makes the list in Vyber count, 0 takes the whole report. Stranky then keeps all
    // pages (0), the even ones (1) or the odd ones (2).
    struct Case {
        uint8_t Rozsah;
        const char *Vyber;
        uint8_t Stranky;
        uint8_t Copies;
        std::vector<std::pair<int, int>> Printed;  // (copy, page) in order
    };
    // Both filters apply together: "2-" gives pages 2 and 3, and odd leaves 3. "1,3-9" stops at
    // the last page, and with two copies the whole first copy comes before the second: 1, 3, 1, 3.
    const Case cases[] = {
        {0, "", 0, 1, {{1, 1}, {1, 2}, {1, 3}}},
        {1, "2-2", 0, 1, {{1, 2}}},
        {1, " 2 ", 0, 1, {{1, 2}}},
        {0, "2", 0, 1, {{1, 1}, {1, 2}, {1, 3}}},  // the list counts only when chosen
        {0, "", 1, 1, {{1, 2}}},
        {0, "", 2, 1, {{1, 1}, {1, 3}}},
        {1, "2-", 2, 1, {{1, 3}}},
        {1, "1,3-9", 0, 2, {{1, 1}, {1, 3}, {2, 1}, {2, 3}}},
        {1, "4-7", 0, 1, {}},
        {0, "", 0, 0, {}},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.Vyber) + " " + std::to_string(c.Rozsah) + "/" + std::to_string(c.Stranky) + "/" +
                     std::to_string(c.Copies));
        std::unique_ptr<TQXDataClassObject> options(TQXDataClassObject::CreateDCO(&PrintOptionsClass()));
        EXPECT_EQ(options->GetByte("POCET_KOPII"), 1) << "one copy unless asked";
        options->SetByte("ROZSAH", c.Rozsah);
        options->SetString("VYBER", c.Vyber);
        options->SetByte("STRANKY", c.Stranky);
        options->SetByte("POCET_KOPII", c.Copies);
        const fs::path pdf = Dir.Path() / ("tisk" + std::to_string(++n) + ".pdf");
        int printed = 0;
        {
            // The block ends the printer's life before the file is examined.
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QString::fromStdString(pdf.string()));
            printed = PrintReport(Report, printer, *options, 50);
        }
        // The result counts printed sheets over all copies: "1,3-9" in two copies gives 4.
        EXPECT_EQ(printed, static_cast<int>(c.Printed.size()));
        if (c.Printed.empty()) {
            EXPECT_FALSE(fs::exists(pdf)) << "nothing is sent for no page";
            continue;
        }
        ASSERT_EQ(PdfPages(pdf), static_cast<int>(c.Printed.size()));
        for (size_t i = 0; i < c.Printed.size(); ++i) {
            const auto [copy, page] = c.Printed[i];
            // i + 1 is the place in the printed PDF, page the number in the report: for "2-" with
            // odd pages, PDF page 1 carries "-3-".
            const std::string text = PdfPage(pdf, static_cast<int>(i) + 1);
            EXPECT_NE(text.find("Posudek " + std::to_string(copy) + " má 3 strany"), std::string::npos) << text;
            if (page > 1)
                EXPECT_NE(NoBlanks(text).find("-" + std::to_string(page) + "-"), std::string::npos) << text;
            else
                EXPECT_NE(text.find("Titulni strana"), std::string::npos) << text;
        }
    }
}

// Page lists as typed into the print dialog.
TEST(PrintOptionsTest, PageListsAndTheirPages)
{
    struct Case {
        const char *Text;
        bool Valid;
        std::vector<std::pair<int, int>> Ranges;
    };
    // Blanks around numbers are accepted and an open end becomes INT_MAX. Refused are an empty
    // list or item, page 0, a reversed range, a missing start, other characters and a number too
    // large for int.
    const Case cases[] = {
        {"2", true, {{2, 2}}},
        {"1,3,5-12", true, {{1, 1}, {3, 3}, {5, 12}}},
        {" 1 , 3 - 4 ", true, {{1, 1}, {3, 4}}},
        {"7-", true, {{7, INT_MAX}}},
        {"", false, {}},
        {"0", false, {}},
        {"5-3", false, {}},
        {"1,,2", false, {}},
        {"1;2", false, {}},
        {"a", false, {}},
        {"-3", false, {}},
        {"99999999999", false, {}},
    };
    for (const Case &c : cases) {
        std::vector<std::pair<int, int>> ranges;
        EXPECT_EQ(ParsePageList(TQXString(c.Text), ranges), c.Valid) << c.Text;
        // The ranges are compared only for a valid list; what a refused one leaves in them is not
        // fixed here.
        if (c.Valid) {
            EXPECT_EQ(ranges, c.Ranges) << c.Text;
        }
    }
    // Range 2 to 5, odd pages only: 1 and 6 fall outside, 2 and 4 are even, so 3 and 5 remain.
    TPageSelection odd{{{2, 5}}, 2};
    std::vector<int> pages;
    for (int p = 1; p <= 6; ++p)
        if (odd.Contains(p))
            pages.push_back(p);
    EXPECT_EQ(pages, (std::vector<int>{3, 5}));
}

// Checks the RTF twice: read back by our own reader, then converted to plain text by LibreOffice,
// each against the text of the composed report.
TEST_F(ReportOutputTest, LibreOfficeReadsOurRtfWithTheSameText)
{
    const fs::path rtf = Dir.Path() / "posudek.rtf";
    TQXString error;
    ASSERT_TRUE(WriteReportRtf(Report, rtf.string(), error)) << QXToUtf8(error);
    // the named page fields carry their texts in the file
    TWPDocument back;
    ReadRtf(ReadFile(rtf), back);
    EXPECT_EQ(DocumentToText(back), DocumentToText(Report));
    // HOME in the test's folder keeps LibreOffice away from the user's profile, and cd makes
    // posudek.txt land there. A hanging conversion is ended after 120 seconds with a non-zero
    // status, which fails the test.
    const std::string cmd = "cd " + Dir.Path().string() + " && HOME=" + Dir.Path().string() +
                            " timeout 120 soffice --headless --convert-to 'txt:Text (encoded):UTF8' posudek.rtf >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::string theirs = ReadFile(Dir.Path() / "posudek.txt");
    // The UTF-8 byte order mark, three bytes, would otherwise count as a difference in the first
    // line.
    if (theirs.rfind("\xEF\xBB\xBF", 0) == 0)
        theirs.erase(0, 3);
    std::string ours = QXToUtf8(TQXString(DocumentToText(Report).c_str()));
    // Carriage returns and line breaks at the very end are ignored; any other difference still
    // fails.
    auto lines = [](std::string s) {
        std::string out;
        for (char c : s)
            if (c != '\r')
                out += c;
        while (!out.empty() && out.back() == '\n')
            out.pop_back();
        return out;
    };
    EXPECT_EQ(lines(theirs), lines(ours));
}

// The symbols chosen in "Volby" reach the PDF and the RTF of an engine that never composed a
// preview or an edit before.
TEST_F(ReportOutputTest, OutputTakesTheSymbolsOfTheOptions)
{
    // Must be set before ComposeReport below, which uses a reporter of its own because the
    // fixture's has already composed in SetUp.
    GetOptionsGroup(OG_PRINT)->SetByte("Symbol mul", 2);  // " × "
    // The hidden (\v) star between 12 and 3 is the multiplication mark that the chosen symbol
    // replaces.
    const std::string body = "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset238 Arial;}}\n"
                             "\\pard\\plain\\f0\\fs20 Plocha 12{\\v *}3\\par\n"
                             "\\pard\\plain\\f0\\fs20 {\\v endtemplate}\\par}";
    testsupport::TempDir dir;
    TQXReporter fresh;
    InstallCatalogue(fresh, dir, "VM Odhad", body);
    TWPDocument report;
    ASSERT_TRUE(ComposeReport(fresh, *Review, report));
    const fs::path pdf = dir.Path() / "symboly.pdf", rtf = dir.Path() / "symboly.rtf";
    TQXString error;
    ASSERT_TRUE(WriteReportPdf(report, pdf.string(), 50, error)) << QXToUtf8(error);
    ASSERT_TRUE(WriteReportRtf(report, rtf.string(), error)) << QXToUtf8(error);
    const std::string printed = PdfPage(pdf, 1);
    EXPECT_NE(printed.find("Plocha 12×3"), std::string::npos) << printed;
    TWPDocument back;
    // Reading the RTF back lets the symbol be compared as text, however the file encodes it.
    ReadRtf(ReadFile(rtf), back);
    const std::string written = QXToUtf8(TQXString(DocumentToText(back).c_str()));
    EXPECT_NE(written.find("Plocha 12×3"), std::string::npos) << written;
}

// The folder "chybi" is never created, so neither file can be opened for writing. Both writers
// must return false, name the full target in the message, and the PDF must leave no file behind.
TEST_F(ReportOutputTest, UnwritableTargetIsAFailureWithTheCzechMessage)
{
    const std::string target = (Dir.Path() / "chybi" / "posudek.pdf").string();
    TQXString error;
    EXPECT_FALSE(WriteReportPdf(Report, target, 50, error));
    EXPECT_EQ(QXToUtf8(error),
              "Do souboru " + target + " nelze zapsat. Pravděpodobně je soubor používán jiným programem.");
    EXPECT_FALSE(fs::exists(target));
    const std::string rtf = (Dir.Path() / "chybi" / "posudek.rtf").string();
    EXPECT_FALSE(WriteReportRtf(Report, rtf, error));
    EXPECT_EQ(QXToUtf8(error), "Do souboru " + rtf + " nelze zapsat. Pravděpodobně je soubor používán jiným programem.");
}

} // namespace
