// Composition of the report: symbols, page, headers and footers, stack order, page fields.
#include "ReportCompose.h"

#include "Cp1250.h"
#include "HookGuard.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXReporter.h"
#include "ReportFixture.h"
#include "WPRtfReader.h"
#include "WPRtfWriter.h"
#include "volby.h"

#include <gtest/gtest.h>

namespace {

using namespace reportfixture;

// The result is UTF-8, as the literals in the tests are, and covers only the body; headers and
// footers are read through BlockText(). Paragraphs are parted by \r\n.
std::string Text(const TWPDocument &doc)
{
    return QXToUtf8(TQXString(DocumentToText(doc).c_str()));
}

// A missing block gives "-", which keeps it apart from a block that exists but has no text and so
// gives an empty string.
std::string BlockText(const TWPDocument &doc, TWPHeaderKind kind)
{
    auto it = doc.HeaderFooter.find(kind);
    if (it == doc.HeaderFooter.end())
        return "-";
    TWPDocument d;
    // The document holds the fields, not the block, so they go along with the copied paragraphs.
    // Text() can then read the block as the body of a scratch document, and doc itself stays as it
    // was.
    d.Fields = doc.Fields;
    d.Paragraphs() = CopyParagraphs(it->second);
    return Text(d);
}

class ReportComposeTest : public testing::Test {
protected:
    // the word processor's rich-text store goes with the test
    testsupport::HookGuard FHooks;
    // Methodology() has to come first: it registers the option data classes before ResetOptions()
    // asks for the options. The reset keeps values set by one test out of the next.
    void SetUp() override
    {
        Methodology();
        ResetOptions();
    }
    // the options object must go before the option classes do at exit
    void TearDown() override { FreeOptions(); }
    TQXDataObject *Print() { return GetOptionsGroup(OG_PRINT); }
    TQXDataObject *Page() { return GetOptionsGroup(OG_PAGE); }
};

// The report's data classes are found by name and their objects start from their initial values.
TEST_F(ReportComposeTest, ReportDataClassesStartFromTheirInitialValues)
{
    // SetUp() has already made this registration through Methodology(), so here it runs a second
    // time and the lookups below must still work.
    RegisterReportComposeDataClasses();
    const struct {
        const char *Class, *Item;
        bool IsByte;
        int Value;
    } cases[] = {
        {"DC_POSUDEK", "Tisk popis", false, 1},  {"DC_TEMPORARY", "idx", true, 1},
        {"DC_TEMPORARY", "index1", true, 1},     {"DC_TEMPORARY", "FIRST_NUM", false, 0},
        {"DC_TEMPORARY", "TISK_POPIS", false, 1}, {"DC_TEMPORARY", "IS_VYPOCET_K4", false, 1},
        {"DC_TEMPORARY", "IS_NOT_VYNOS338", false, 1},
    };
    for (const auto &c : cases) {
        TQXDataClass *cls = TQXDataClass::FindDataClass(c.Class);
        ASSERT_NE(cls, nullptr) << c.Class;
        TQXDataClassObject o(cls);
        // Byte items are read with GetByte(), the others with GetBool(), whose result counts as 1
        // only when it equals true.
        EXPECT_EQ(c.IsByte ? int(o.GetByte(c.Item)) : int(o.GetBool(c.Item) == true), c.Value) << c.Class << " " << c.Item;
    }
}

// Each option is an index into a table of its own. In the second row, division 1 gives ':',
// decimal 1 gives '.', thousands 1 gives '\0', which means no separator, and currency 4 gives
// ".00".
TEST_F(ReportComposeTest, NumberSymbolsComeFromTheirTables)
{
    struct Case {
        uint8_t Div, Mul, Dec, Tis, Cur;
        char EDiv, EMul, EDec, ETis;
        // The ending put after a whole amount. Each ending here that is not empty begins with the
        // decimal symbol of its own row, so a change to the decimal table shows in this column
        // too.
        const char *ECur;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0, '/', '*', ',', ' ', ",-"},
        {1, 1, 1, 1, 4, ':', '\x95', '.', '\0', ".00"},
        {2, 2, 0, 2, 1, '\xF7', '\xD7', ',', '.', ",\x96"},
        {2, 3, 0, 3, 2, '\xF7', '\xB7', ',', ',', ",\x96\x96"},
        {0, 0, 0, 0, 3, '/', '*', ',', ' ', ",\x96  "},
        // indexes past a table keep the engine's defaults
        {3, 4, 2, 4, 5, '\xF7', 'x', ',', ' ', ""},
    };
    for (const Case &c : cases) {
        Print()->SetByte("Symbol div", c.Div);
        Print()->SetByte("Symbol mul", c.Mul);
        Print()->SetByte("Symbol dec", c.Dec);
        Print()->SetByte("Symbol tis", c.Tis);
        Print()->SetByte("Symbol cur", c.Cur);
        const TReportSymbols s = ReportSymbolsFromOptions(Print());
        // The five indexes run together name the row in a failure message, "11114" for the second
        // one.
        const std::string where = std::to_string(c.Div) + std::to_string(c.Mul) + std::to_string(c.Dec) +
                                  std::to_string(c.Tis) + std::to_string(c.Cur);
        EXPECT_EQ(s.Div, c.EDiv) << where;
        EXPECT_EQ(s.Mul, c.EMul) << where;
        EXPECT_EQ(s.Dec, c.EDec) << where;
        EXPECT_EQ(s.Tis, c.ETis) << where;
        EXPECT_EQ(std::string(s.Cur.ToCharPtr(), s.Cur.Length()), c.ECur) << where;
    }
}

// A centimetre is 1440 / 2.54 = 566.93 twips and the result is rounded, not cut off: 2.0 cm is
// 1133.86 and gives 1134, while 2.5 cm is 1417.32 and gives 1417.
TEST_F(ReportComposeTest, MarginsInTwipsAndA4)
{
    const struct {
        double Cm;
        int32_t Twips;
    } cases[] = {{2.5, 1417}, {2.0, 1134}, {1.0, 567}, {0.0, 0}, {3.3, 1871}};
    for (const auto &c : cases)
        EXPECT_EQ(CmToTwips(c.Cm), c.Twips) << c.Cm;

    // The four margins differ, so a left and right or top and bottom mix-up fails the checks
    // below.
    Page()->SetDouble("Stranka LO", 2.5);
    Page()->SetDouble("Stranka PO", 1.0);
    Page()->SetDouble("Stranka HO", 2.0);
    Page()->SetDouble("Stranka DO", 3.3);
    // The document starts as a landscape page of another size, which shows that ApplyReportPage()
    // overrides the paper and orientation a template brings. The expected 11906 by 16838 twips is
    // A4 upright, 210 by 297 mm.
    TWPDocument doc;
    doc.Page.Width = 12240; // a letter page of a template
    doc.Page.Height = 15840;
    doc.Page.Landscape = true;
    ApplyReportPage(doc, Page());
    EXPECT_EQ(doc.Page.Width, 11906);
    EXPECT_EQ(doc.Page.Height, 16838);
    EXPECT_FALSE(doc.Page.Landscape);
    EXPECT_EQ(doc.Page.MarginLeft, 1417);
    EXPECT_EQ(doc.Page.MarginRight, 567);
    EXPECT_EQ(doc.Page.MarginTop, 1134);
    EXPECT_EQ(doc.Page.MarginBottom, 1871);
}

// With TitlePage set, page one uses only its own blocks, so a first-page block that is not given
// is filled from the one for all pages. In the third row the first footer is not set and the other
// is PATA, so both come out as PATA. Where there is nothing to repeat, the block stays absent.
TEST_F(ReportComposeTest, HeaderAndFooterRules)
{
    using K = TWPHeaderKind;
    const std::string empty;
    auto rtf = [](const char *text) {
        return std::string("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\plain ") + text + "\\par}";
    };
    struct Case {
        std::string HeaderFirst, HeaderAll, FooterFirst, FooterAll;
        bool TitlePage;
        const char *First, *All, *FootFirst, *FootAll; // "-": no block
    };
    const Case cases[] = {
        // empty first header: every page, the first included, carries the header of all pages
        {empty, rtf("VSE"), empty, empty, false, "-", "VSE", "-", "-"},
        // only a first-page header: the other pages have none
        {rtf("PRVNI"), empty, empty, empty, true, "PRVNI", "-", "-", "-"},
        {rtf("PRVNI"), rtf("VSE"), empty, rtf("PATA"), true, "PRVNI", "VSE", "PATA", "PATA"},
        // a first-page footer alone: the first page's header repeats that of all pages
        {empty, rtf("VSE"), rtf("PATA1"), empty, true, "VSE", "VSE", "PATA1", "-"},
        {empty, empty, empty, empty, false, "-", "-", "-", "-"},
    };
    int n = 0;
    for (const Case &c : cases) {
        // Each row starts from reset options and a new document, so no header of the row before
        // can stand in for one that is missing.
        ResetOptions();
        // Only the first pair spells out its type and the others take it from there. The texts are
        // passed by pointer, so the loop copies no strings.
        for (auto [name, text] : {std::pair{"HeaderFirst", &c.HeaderFirst}, {"HeaderAll", &c.HeaderAll},
                                  {"FooterFirst", &c.FooterFirst}, {"FooterAll", &c.FooterAll}})
            SetOptionRtf(Page(), name, *text);
        TWPDocument doc;
        ApplyReportHeaders(doc, Page());
        EXPECT_EQ(doc.Page.TitlePage, c.TitlePage) << n;
        EXPECT_EQ(BlockText(doc, K::HeaderFirst), c.First) << n;
        EXPECT_EQ(BlockText(doc, K::HeaderAll), c.All) << n;
        EXPECT_EQ(BlockText(doc, K::FooterFirst), c.FootFirst) << n;
        EXPECT_EQ(BlockText(doc, K::FooterAll), c.FootAll) << n;
        ++n;
    }
}

// The Czech noun has three forms: 1 takes "stranu", 2 to 4 take "strany", and 0 and everything
// from 5 up take "stran". The whole number decides, not its last digit, so 22 has "stran" although
// 2 has "strany".
TEST_F(ReportComposeTest, PageCountWords)
{
    const struct {
        int Pages;
        const char *Text;
    } cases[] = {{0, "0 stran"},   {1, "1 stranu"},  {2, "2 strany"},   {3, "3 strany"},   {4, "4 strany"},
                 {5, "5 stran"},   {11, "11 stran"}, {21, "21 stran"},  {22, "22 stran"},  {1234, "1234 stran"}};
    for (const auto &c : cases)
        EXPECT_EQ(QXToUtf8(PageCountText(c.Pages)), c.Text) << c.Pages;
}

TEST_F(ReportComposeTest, PageFieldsGetTheirTextsAndPageFieldsOfTheLayoutStay)
{
    // The header and the body both hold fields, so filling must reach both. VYHOTOVENI stands
    // behind MERGEFIELD and NPM2 before a format switch, and both must still be recognised. JINE
    // is a name the filling does not know.
    const std::string rtf =
        "{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0 Arial;}}{\\header\\pard\\plain Vyhotoven\\'ed "
        "{\\field{\\*\\fldinst MERGEFIELD VYHOTOVENI}{\\fldrslt x}}, {\\field{\\*\\fldinst DATUM}{\\fldrslt d}}\\par}"
        "\\pard\\plain Posudek m\\'e1 {\\field{\\*\\fldinst NP}{\\fldrslt ?}}, [{\\field{\\*\\fldinst POSUDEK}"
        "{\\fldrslt 12}}], strana {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}, "
        "{\\field{\\*\\fldinst NPM2 \\\\* MERGEFORMAT}{\\fldrslt ?}}, {\\field{\\*\\fldinst JINE}{\\fldrslt beze "
        "zm\\'ecny}}\\par}";
    // NP and NPM2 turn into the page count in words, and POSUDEK loses its old result 12, leaving
    // "[]". PAGE and JINE keep the results they had in the RTF.
    const struct {
        int Pages;
        const char *Body;
    } cases[] = {{1, "Posudek má 1 stranu, [], strana 1, 1 stranu, beze změny"},
                 {3, "Posudek má 3 strany, [], strana 1, 3 strany, beze změny"},
                 {5, "Posudek má 5 stran, [], strana 1, 5 stran, beze změny"}};
    for (const auto &c : cases) {
        TWPDocument doc;
        ReadRtf(rtf, doc);
        FillPageFields(doc, {TQXString("2"), TQXString("5.3.2009"), c.Pages});
        EXPECT_EQ(Text(doc), c.Body);
        EXPECT_EQ(BlockText(doc, TWPHeaderKind::HeaderAll), "Vyhotovení 2, 5.3.2009");
        // the filled document survives its own RTF
        TWPDocument again;
        ReadRtf(WriteRtf(doc), again);
        EXPECT_EQ(Text(again), c.Body);
    }
}

// Indexes 0 to 4 pick a quality from the table. Any index past it returns the second argument,
// here 33, a value the table does not hold, so the two cases cannot be confused.
TEST_F(ReportComposeTest, PdfJpegQualityTable)
{
    const struct {
        uint8_t Index;
        int Quality;
    } cases[] = {{0, 100}, {1, 75}, {2, 50}, {3, 25}, {4, 10}, {5, 33}, {255, 33}};
    for (const auto &c : cases)
        EXPECT_EQ(PdfJpegQuality(c.Index, 33), c.Quality) << int(c.Index);
}

// The vectors are compared by pointer, so the six objects need no content. A null prepared object
// is left out rather than stacked as a null entry.
TEST_F(ReportComposeTest, StackOrderIsOptionsExpertPosudekDataStaticPrepared)
{
    TQXDataClassObject a, b, c, d, e, f;
    EXPECT_EQ(ReportDataStack(&a, &b, &c, &d, &e, &f), (std::vector<TQXDataObject *>{&a, &b, &c, &d, &e, &f}));
    EXPECT_EQ(ReportDataStack(&a, &b, &c, &d, &e, nullptr), (std::vector<TQXDataObject *>{&a, &b, &c, &d, &e}));
}

TEST_F(ReportComposeTest, WholeReportSearchesTheStackFromThePreparedDataDown)
{
    // Declared before the reporter and so destroyed after it: the catalogue files outlive the
    // object that has their names.
    testsupport::TempDir dir;
    TQXReporter reporter;
    InstallCatalogue(reporter, dir);
    std::unique_ptr<TQXReview> review = NewReview();
    // the expert's telephone is below the document data, which wins
    GetOptionsGroup(OG_USER)->SetString("Telefon", "111 111 111");
    Print()->SetByte("Symbol dec", 1);
    Print()->SetByte("Symbol tis", 1);
    Print()->SetByte("Symbol cur", 0);
    // Decimal 1, thousands 1 and currency 0 give '.', no separator and "-", hence 1234567.00 for
    // [Cena|2] and 1234567.- for [Cena|-] below.
    SetReporterSymbols(reporter, Print());
    // Replaces the 1234567.5 set by NewReview(), so that no rounding enters either format.
    review->Data.SetDouble("Cena", 1234567.0);
    Page()->SetDouble("Stranka LO", 2.5);
    TWPDocument report;
    ASSERT_TRUE(ComposeReport(reporter, *review, report)) << QXToUtf8(reporter.LastError());
    // Each line shows one lookup. Verze is in the static and the prepared data and the prepared
    // one wins; Banka is found only in the static data; "S popisem" appears because "Tisk popis"
    // starts as true.
    EXPECT_EQ(Text(report), "Znalecký posudek č. 12/2026\r\nTelefon: 777 123 456\r\n"
                            "Verze: připravená, banka: Trevanka\r\nS popisem\r\nCena: 1234567.00 Kč, 1234567.-\r\n"
                            "Popis nemovitosti\r\nZávěr\r\n");
    EXPECT_EQ(report.Page.Width, 11906);
    EXPECT_EQ(report.Page.MarginLeft, 1417);
    // the options' footers: blank on the first page, "- n -" on the others
    EXPECT_TRUE(report.Page.TitlePage);
    EXPECT_EQ(BlockText(report, TWPHeaderKind::FooterAll), "- 1 -");
    // the engine's stack is empty again afterwards
    EXPECT_EQ(reporter.DataStack.Count(), 0);

    // without a template the composition gives nothing and says why
    review->Methodology->TemplateName = "Neni";
    EXPECT_FALSE(ComposeReport(reporter, *review, report));
    EXPECT_FALSE(reporter.LastError().IsEmpty());
    // The methodology outlives the review and Methodology() can return it to a later test, so its
    // template name is put back. The checks above do not end the test when they fail, so this line
    // is still reached.
    review->Methodology->TemplateName = "VM Odhad";
}

TEST_F(ReportComposeTest, TemplateNeedsAnAppraisalAsTheActiveDocument)
{
    testsupport::TempDir dir;
    TQXReporter reporter;
    InstallCatalogue(reporter, dir);
    std::unique_ptr<TQXReview> review = NewReview();
    TWPDocument out;
    // Without a review there is no document data to stack, and the call reports failure.
    EXPECT_FALSE(ComposeTemplate(reporter, nullptr, "VM Odhad", out));
    ASSERT_TRUE(ComposeTemplate(reporter, review.get(), "VM Odhad", out));
    // "Print", DC_POSUDEK, the document data and the report's prepared data are on the stack, as a
    // block of the whole report reads them: no static data
    EXPECT_NE(Text(out).find("Verze: připravená, banka: \r\n"), std::string::npos) << Text(out);
}

} // namespace
