// The shipped report of an apartment building valued by units, composed as "Výstup do PDF"
// composes it: the comparison by units with its comparable flats, coefficients and every unit's
// price; the income by units with each type's rates and every valued unit's rent, costs, profit
// and value; the overview of the units with both values; the recapitulation with the income.
// The units hold what the pages' computations stored. And a farmland report leaves out the rows
// and headings it has nothing for.
#include "PdfText.h"
#include "ReportBank.h"
#include "ReportDoubles.h"
#include "SpzAppraisals.h"

#include "CoefficientOptions.h"
#include "Modules.h"
#include "PrepareData.h"
#include "QXReportCatalog.h"
#include "QXReporter.h"
#include "ReportFunctions.h"
#include "TestSupport.h"
#include "WPPageRenderer.h"
#include "WPRtfReader.h"
#include "WPRtfWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace {

using bankhouses::AddRow;

class UnitReportTest : public ::testing::Test {
protected:
    UnitReportTest()
    {
        bankhouses::Register();
        RegisterBankReportData();
        SetBQExpertOptionsProc(&spzappraisals::Expert);
    }
    ~UnitReportTest() override
    {
        SetBQExpertOptionsProc(nullptr);
        ResetReportState();
    }

    // The report of the document as the program composes it: the expert, the document, its
    // data and the prepared output data on the stack; its text a line per paragraph.
    std::string Report(TQXReview &review)
    {
        TQXReporter reporter;
        reporter.InitProfiles(true, false);
        EXPECT_TRUE(reporter.Catalogue);
        if (!reporter.Catalogue)
            return {};
        reporter.SetIdProfilu(reporter.Catalogue->profily.Items()[0].id);
        RegisterTemplateFunctions(&reporter);
        const std::unique_ptr<TQXDataObject> prepared(review.PrepareData());
        TQXDataClassObject posudek(&reporttest::PosudekClass());
        posudek.SetPointer("Posudek", &review);
        TQXDataObject *data = &review.Data;
        for (TQXDataObject *o : {spzappraisals::Expert(nullptr), static_cast<TQXDataObject *>(&posudek), data,
                                 prepared.get()})
            reporter.InsertDataObj(o);
        std::unique_ptr<TMemoryStream> rtf = reporter.ProcessTemplates("BQ Odhad");
        EXPECT_TRUE(rtf) << QXToUtf8(reporter.LastError());
        if (!rtf)
            return {};
        for (const TQXString &w : reporter.Warnings())
            ADD_FAILURE() << QXToUtf8(w);
        TWPDocument &doc = Composed;
        doc = TWPDocument();
        ReadRtf(rtf->Memory(), static_cast<size_t>(rtf->Size()), doc);
        std::string text = QXToUtf8(TQXString(DocumentToText(doc).c_str()));
        // cells and paragraphs apart by one blank, an empty cell leaving none
        std::string out;
        for (char c : text) {
            const bool blank = c == ' ' || c == '\t' || c == '\r' || c == '\n';
            if (!blank)
                out += c;
            else if (!out.empty() && out.back() != ' ')
                out += ' ';
        }
        return out;
    }
    // The document the last Report composed.
    TWPDocument Composed;
};

TQXDataObject *Flat(TQXDataObject &overview, const char *number, double area, double rent, double kv, double najem,
                    double naklady, double zisk, double cv, double uc)
{
    TQXDataObject *u = AddRow(overview, "Byty");
    u->SetString("Objekt", "1234");
    u->SetString("Cislo", number);
    u->SetInt8("Podlazi", 2);
    u->SetWord("Typ prostoru", 1);
    u->SetDouble("Zapocitatelna plocha", area);
    u->SetDouble("Plocha", area);
    u->SetDouble("Upravena plocha", area);
    u->SetBool("Present", true);
    // the income page's figures
    const std::pair<const char *, double> income[] = {{"ON", rent},       {"KV", kv},     {"Najem", najem},
                                                      {"Naklady", naklady}, {"Zisk", zisk}, {"CV", cv},
                                                      {"RC", 0}};
    for (const auto &[item, value] : income)
        u->SetDouble(item, value);
    // the comparison's: the mean price of flats 45 000 Kč/m2 adjusted by the equipment's 1,02
    const std::pair<const char *, double> comparison[] = {
        {"Koef typu", 1}, {"Koef vybaveni", 1.02}, {"Koef velikost", 1}, {"Koef podlazi", 1},
        {"Koef orientace", 1}, {"JC", 45000}, {"KC", 1.02}, {"UJC", 45900}, {"UC", uc}, {"Plocha zahrada", 0}};
    for (const auto &[item, value] : comparison)
        u->SetDouble(item, value);
    // the recapitulation page's "Nastavit OC podle výnosové hodnoty", the comparison's price for
    // a unit not valued by income
    u->SetDouble("OCS", std::isnan(cv) ? uc : cv);
    return u;
}

TEST_F(UnitReportTest, ApartmentBuildingByUnitsPrintsEveryUnitAndTheTotals)
{
    testsupport::TempDir dir;
    auto review = spzappraisals::Appraisal(dir.Path().string(), 106, 0);
    spzappraisals::AddBuilding(*review);
    TQXDataObject &d = review->Data;
    TQXDataObject &overview = *d.GetDataObject("Přehled jednotek"_cz);
    TQXDataObject *type = AddRow(overview, "Typy bytu");
    type->SetWord("Id", 1);
    type->SetString("Nazev", "3+1");
    for (const auto &[item, value] : {std::pair{"OC", 2258.82}, std::pair{"Procento pronajmuti", 95.0},
                                      std::pair{"Naklady P", 0.0}, std::pair{"ON", 100.0}, std::pair{"Urok", 5.0}})
        type->SetDouble(item, value);
    // unit 12: 63,75 m2 x 2 258,82 = 144 000; x 0,95 - 6 375 = 130 425; / 5 % = 2 608 500
    Flat(overview, "12", 63.75, 2258.82, 1, 144000, 6375, 130425, 2608500, 2926125);
    // unit 14: 50 m2 x 2 258,82 = 112 941; x 0,95 - 5 000 = 102 294; / 5 % = 2 045 880
    Flat(overview, "14", 50, 2258.82, 1, 112941, 5000, 102294, 2045880, 2295000);
    // a flat not valued by income: in the comparison only
    Flat(overview, "16", 40, NAN, NAN, NAN, NAN, NAN, NAN, 1836000)->SetBool("Present", false);
    d.SetDouble("Obvykla cena SS", 2608500 + 2045880 + 1836000);

    TQXMethod *comparison = bankhouses::AddObject(*review, "SG_POROVNANI", false, "Porovnání po jednotkách")->GetMethod(0);
    comparison->Used = true;
    TQXDataObject &cin = comparison->Data;
    ASSERT_EQ(QXToUtf8(comparison->Variant->Template), "BQ Porovnávací metoda");
    for (const auto &[place, k3] : {std::pair{"Kuřim, Zborovská", 1.05}, std::pair{"Kuřim, Legionářská", 0.95}}) {
        TQXDataObject *sale = AddRow(cin, "Srovnavaci byty");
        sale->SetString("Lokalita", Utf8ToQX(place));
        sale->SetString("Dispozice", "3+1");
        sale->SetDouble("Plocha", 60);
        sale->SetDouble("Cena", 2700000);
        sale->SetDouble("JC", 45000);
        sale->SetDouble("K3", k3);
        sale->SetDouble("KC", k3 > 1 ? 0.95 : 1.05);
        sale->SetDouble("UJC", k3 > 1 ? 42750 : 47250);
    }
    cin.SetDouble("SJC byty", 45000);
    TQXDataObject *band = AddRow(cin, "Koef byty velikost");
    band->SetInt32("Od", 0);
    band->SetInt32("Do", 100);
    band->SetDouble("Hodnota", 1);
    for (const char *list : {"Koef byty podlazi", "Koef byty orientace"})
        ASSERT_EQ(cin.TestData(list), QX_LIST) << list;

    TQXMethod *income = bankhouses::AddObject(*review, "SG_VYNOSY", false, "Výnos po jednotkách")->GetMethod(0);
    income->Used = true;
    ASSERT_EQ(QXToUtf8(income->Variant->Template), "BQ Výnosová hodnota");
    income->Data.SetDouble("CVB", 2608500 + 2045880);
    // the size band the income's rents were taken with
    TQXDataObject *size = AddRow(income->Data, "Koef byty velikost");
    size->SetInt32("Od", 0);
    size->SetInt32("Do", 100);
    size->SetDouble("Hodnota", 1);

    // the appraisal as a file, for a look at it in the program
    if (const char *folder = std::getenv("VALMERO_SCREENSHOTS"))
        review->WriteToFile(Utf8ToQX(std::string(folder) + "/bytovy-dum.pos"));
    const std::string text = Report(*review);
    ASSERT_FALSE(text.empty());
    const size_t compared = text.find("Porovnání po jednotkách"), yielded = text.find("Výnos po jednotkách");
    const size_t units = text.find("Přehled oceňovaných jednotek"), recap = text.find("3. Rekapitulace");
    ASSERT_NE(compared, std::string::npos) << text;
    ASSERT_NE(yielded, std::string::npos) << text;
    ASSERT_NE(units, std::string::npos) << text;
    ASSERT_NE(recap, std::string::npos) << text;
    EXPECT_TRUE(compared < yielded && yielded < units && units < recap) << text;
    const std::string comparisonText = text.substr(compared, yielded - compared);
    const std::string incomeText = text.substr(yielded, units - yielded);
    const std::string overviewText = text.substr(units, recap - units), recapText = text.substr(recap);

    // the comparison: comparable flats with every coefficient, the mean, each unit's price
    for (const char *shown : {"Kuřim, Zborovská 3+1 60,00 2 700 000 45 000,00 1,00 1,00 1,05 1,00 1,00 1,00 1,00 0,95 42 750,00",
                              "Průměrná jednotková cena bytů 45 000,00 Kč/m2", "0 – 100 1,00",
                              "1234 12 2 63,75 3+1 1,00 1,02 1,00 1,00 1,00 1,02 45 900,00 0,00 2 926 125,00",
                              "1234 16 2 40,00 3+1 1,00 1,02 1,00 1,00 1,00 1,02 45 900,00 0,00 1 836 000,00",
                              "Porovnávací hodnota bytů 7 057 125,00 Kč", "Porovnávací hodnota celkem 7 057 125,00 Kč"})
        EXPECT_NE(comparisonText.find(shown), std::string::npos) << shown << "\n" << comparisonText;
    EXPECT_EQ(comparisonText.find("Plocha oceňované nemovitosti"), std::string::npos) << comparisonText;

    // the income: the type's rates, each valued unit's chain, the unit left out is not listed
    for (const char *shown : {"3+1 2 258,82 95,00 0,00 100,00 5,00",
                              "1234 12 2 63,75 3+1 2 258,82 1,00 144 000,00 0,00 6 375,00 130 425,00 2 608 500,00",
                              "1234 14 2 50,00 3+1 2 258,82 1,00 112 941,00 0,00 5 000,00 102 294,00 2 045 880,00",
                              "Výnosová hodnota bytů 4 654 380,00 Kč", "Výnosová hodnota celkem 4 654 380,00 Kč"})
        EXPECT_NE(incomeText.find(shown), std::string::npos) << shown << "\n" << incomeText;
    EXPECT_EQ(incomeText.find("1234 16"), std::string::npos) << incomeText;
    EXPECT_EQ(incomeText.find("Výnosy z pronajatých prostor celkem"), std::string::npos) << incomeText;

    // the overview: each unit with both values, the totals of the methods
    for (const char *shown : {"1234 12 2 3+1 63,75 2 926 125,00 2 608 500,00", "1234 16 2 3+1 40,00 1 836 000,00",
                              "Celkem 153,75 7 057 125,00 4 654 380,00"})
        EXPECT_NE(overviewText.find(shown), std::string::npos) << shown << "\n" << overviewText;

    // the recapitulation states both methods' figures
    for (const char *shown : {"Porovnávací hodnota 7 057 125 Kč", "Výnosová hodnota 4 654 380 Kč"})
        EXPECT_NE(recapText.find(shown), std::string::npos) << shown << "\n" << recapText;
}

// A farmland appraisal without a purpose, without owners on its sheet and without a chosen risk
// rating prints none of those rows or headings, and an object without a name is headed by its
// section; filled in, each is printed.
TEST_F(UnitReportTest, FarmlandLeavesOutRowsAndHeadingsWithoutContent)
{
    testsupport::TempDir dir;
    for (const bool filled : {false, true}) {
        SCOPED_TRACE(filled);
        auto review = spzappraisals::Appraisal(dir.Path().string(), 99, 0);
        TQXDataObject &d = review->Data;
        auto *sheet = dynamic_cast<TQXDataObject *>(d.GetList("Listy vlastnictvi")->GetItem(0));
        ASSERT_TRUE(sheet);
        if (!filled)
            sheet->GetList("Vlastnici")->Clear();
        d.SetString("Ucel oceneni", filled ? "Zajištění úvěru"_cz : "");
        d.SetByte("Rating rizika", filled ? 1 : 255);
        TQXObject *vineyard = bankhouses::AddObject(*review, "SG_VINICE", false, filled ? "Vinice pod hradem" : "");
        vineyard->GetMethod(0)->Used = true;

        const std::string text = Report(*review);
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.find("Účel ocenění: Zajištění úvěru") != std::string::npos, filled) << text;
        EXPECT_EQ(text.find("Účel ocenění:") != std::string::npos, filled) << text;
        EXPECT_EQ(text.find("Vlastníci ") != std::string::npos, filled) << text;
        EXPECT_EQ(text.find("Rating rizika B - dopad na snížení OC do 15-30 %") != std::string::npos, filled) << text;
        EXPECT_EQ(text.find("Rating rizika") != std::string::npos, filled) << text;
        EXPECT_EQ(text.find("Neuvedeno"), std::string::npos) << text;
        const std::string heading = filled ? "2.1.1 Vinice pod hradem" : "2.1.1 Ocenění vinic";
        EXPECT_NE(text.find(heading), std::string::npos) << heading << "\n" << text;
    }
}

// A chapter left out (the valuation of a document without a valued object, the photo
// documentation without photos) passes its number on: the chapters run 1, 2, 3 ... without a gap.
TEST_F(UnitReportTest, ChaptersRunWithoutAGapWhenAChapterIsLeftOut)
{
    testsupport::TempDir dir;
    for (const bool valued : {false, true}) {
        SCOPED_TRACE(valued);
        auto review = spzappraisals::Appraisal(dir.Path().string(), 5, 0);
        if (valued)
            bankhouses::AddObject(*review, "SG_POZEMKY", false, "Pozemky u domu")->GetMethod(0)->Used = true;
        const std::string text = Report(*review);
        ASSERT_FALSE(text.empty());
        ASSERT_EQ(text.find("Fotodokumentace"), std::string::npos) << "the fixture should have no photos";
        const std::regex chapter(
            R"((?:^| )(\d+)\. (Identifikace nemovitosti|Ocenění|Rekapitulace|Závěr|Fotodokumentace|Seznam příloh)(?= |$))");
        std::vector<std::string> headings;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), chapter); it != std::sregex_iterator(); ++it) {
            headings.push_back((*it)[0].str());
            EXPECT_EQ(std::stoi((*it)[1].str()), static_cast<int>(headings.size())) << (*it)[0].str();
        }
        EXPECT_EQ(headings.size(), valued ? 5u : 4u) << testing::PrintToString(headings);
        EXPECT_EQ(text.find(" 2. Ocenění") != std::string::npos, valued);
    }
}

// The farmland coefficients are printed under the criteria the page names them by, each with the
// situation chosen, not by a number beside the situation alone ("K5 není").
TEST_F(UnitReportTest, FarmlandCoefficientsNameTheirCriteria)
{
    testsupport::TempDir dir;
    auto review = spzappraisals::Appraisal(dir.Path().string(), 99, 0);
    TQXObject *field = bankhouses::AddObject(*review, "SG_ORNA_PUDA", false, "Pole za humny");
    // the shipped methods themselves: another suite of this program registers doubles of their names
    const std::pair<TQXMMethod *, const char *> methods[] = {{GetAGPorovMethod(), "AG bpejporov"},
                                                             {GetAGHrreMethod(), "AG hrre"}};
    ASSERT_EQ(field->GetMethodCount(), std::size(methods));
    for (uint16_t i = 0; i < std::size(methods); ++i)
        for (TQXMVariant *v : methods[i].first->Variants)
            if (QXToUtf8(v->Id) == methods[i].second)
                field->GetMethod(i)->SetVariant(v);
    TQXMethod *arable = field->GetMethod(0);
    arable->Used = true;
    const std::string text = Report(*review);
    ASSERT_FALSE(text.empty());
    size_t printed = 0;
    for (size_t k = 0; k < kCoefficientGroups; ++k) {
        const std::string chosen = QXToUtf8(arable->Result.GetString("K_popis", static_cast<uint16_t>(k)));
        if (chosen.empty())
            continue;
        // the page's caption without the range of an own value
        std::string criterion = QXToUtf8(TQXString(CoefficientGroup(k).GeneralCaption));
        criterion = criterion.substr(0, criterion.find(" ("));
        EXPECT_NE(text.find(criterion + ": " + chosen + " "), std::string::npos) << criterion << "\n" << text;
        ++printed;
    }
    EXPECT_EQ(printed, kCoefficientGroups) << "every coefficient has a situation chosen by default";
    EXPECT_EQ(text.find(" K5 "), std::string::npos) << text;
}

// The income table of the units keeps each figure on one line of its cell: six-digit costs
// and seven-digit values included.
TEST_F(UnitReportTest, IncomeUnitTableKeepsLargeFiguresOnOneLine)
{
    testsupport::TempDir dir;
    auto review = spzappraisals::Appraisal(dir.Path().string(), 106, 0);
    spzappraisals::AddBuilding(*review);
    TQXDataObject &overview = *review->Data.GetDataObject("Přehled jednotek"_cz);
    TQXDataObject *type = AddRow(overview, "Typy bytu");
    type->SetWord("Id", 1);
    type->SetString("Nazev", "5+1");
    for (const auto &[item, value] : {std::pair{"OC", 5000.0}, std::pair{"Procento pronajmuti", 95.0},
                                      std::pair{"Naklady P", 0.0}, std::pair{"ON", 100.0}, std::pair{"Urok", 5.0}})
        type->SetDouble(item, value);
    // 245,3 m2 x 5 000 = 1 226 500; x 0,95 - 122 648 = 1 042 527; / 5 % = 20 850 540
    Flat(overview, "12", 245.3, 5000, 1, 1226500, 122648, 1042527, 20850540, 22515000);
    TQXMethod *income = bankhouses::AddObject(*review, "SG_VYNOSY", false, "Výnos po jednotkách")->GetMethod(0);
    income->Used = true;
    income->Data.SetDouble("CVB", 20850540);
    TQXDataObject *size = AddRow(income->Data, "Koef byty velikost");
    size->SetInt32("Od", 0);
    size->SetInt32("Do", 1000);
    size->SetDouble("Hodnota", 1);

    ASSERT_FALSE(Report(*review).empty());
    const std::string pdf = (dir.Path() / "jednotky.pdf").string();
    ASSERT_GT(WPWritePdf(Composed, pdf), 0);
    const std::string text = testsupport::PdfText(pdf);
    const size_t yielded = text.find("Oceňované byty");
    ASSERT_NE(yielded, std::string::npos) << text;
    for (const char *figure : {"1 226 500,00", "122 648,00", "1 042 527,00", "20 850 540,00"})
        EXPECT_NE(text.find(figure, yielded), std::string::npos) << figure << "\n" << text.substr(yielded, 1500);
}

}  // namespace
