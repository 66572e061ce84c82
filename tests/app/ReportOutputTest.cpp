// A composed report written as PDF and RTF: pdftotext shows the text and the page numbers,
// LibreOffice reads the RTF with the same text.
#include "ReportOutput.h"

#include "ReportCompose.h"
#include "ReportFixture.h"
#include "WPRtfReader.h"
#include "WPRtfWriter.h"
#include "volby.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

using namespace reportfixture;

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
    const fs::path out = pdf.string() + "." + std::to_string(page) + ".txt";
    const std::string cmd = "pdftotext -f " + std::to_string(page) + " -l " + std::to_string(page) + " -layout " +
                            pdf.string() + " " + out.string();
    if (std::system(cmd.c_str()) != 0)
        return "(pdftotext failed)";
    std::string text, squeezed;
    text = ReadFile(out);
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
    s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
    return s;
}

int PdfPages(const fs::path &pdf)
{
    const fs::path out = pdf.string() + ".info";
    std::system(("pdfinfo " + pdf.string() + " > " + out.string()).c_str());
    const std::string info = ReadFile(out);
    const size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

class ReportOutputTest : public testing::Test {
protected:
    void SetUp() override
    {
        Methodology();
        ResetOptions();
        TQXDataObject *page = GetOptionsGroup(OG_PAGE);
        SetOptionRtf(page, "HeaderAll",
                     "{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0\\fcharset238 Arial;}}\\pard\\plain\\f0\\fs18 "
                     "Posudek {\\field{\\*\\fldinst MERGEFIELD VYHOTOVENI}{\\fldrslt }} m\\'e1 "
                     "{\\field{\\*\\fldinst NP}{\\fldrslt }}\\par}");
        SetOptionRtf(page, "FooterFirst",
                     "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\plain\\qc\\f0\\fs18 Titulni strana\\par}");
        InstallCatalogue(Reporter, Dir);
        Review = NewReview();
        ASSERT_TRUE(ComposeReport(Reporter, *Review, Report));
    }
    void TearDown() override
    {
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
    VyhotoveniText = TQXString("2");
    TQXString error;
    ASSERT_TRUE(WriteReportPdf(Report, pdf.string(), 50, error)) << QXToUtf8(error);
    ASSERT_EQ(PdfPages(pdf), 3);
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
    EXPECT_NE(bytes.find("/FontFile2"), std::string::npos);
    if (const char *keep = std::getenv("VALMERO_REPORT_PDF_OUT"))
        fs::copy_file(pdf, keep, fs::copy_options::overwrite_existing);
}

TEST_F(ReportOutputTest, LibreOfficeReadsOurRtfWithTheSameText)
{
    const fs::path rtf = Dir.Path() / "posudek.rtf";
    TQXString error;
    ASSERT_TRUE(WriteReportRtf(Report, rtf.string(), error)) << QXToUtf8(error);
    // the named page fields carry their texts in the file
    TWPDocument back;
    ReadRtf(ReadFile(rtf), back);
    EXPECT_EQ(DocumentToText(back), DocumentToText(Report));
    const std::string cmd = "cd " + Dir.Path().string() + " && HOME=" + Dir.Path().string() +
                            " timeout 120 soffice --headless --convert-to txt:Text posudek.rtf >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::string theirs = ReadFile(Dir.Path() / "posudek.txt");
    if (theirs.rfind("\xEF\xBB\xBF", 0) == 0)
        theirs.erase(0, 3);
    std::string ours = QXToUtf8(TQXString(DocumentToText(Report).c_str()));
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
