// The recapitulation pages in the bank document's window (offscreen): which body and panels
// show, the price indicators in both modes and the unit prices of an apartment building with
// their sums and caps.
#include "BankWindowFixture.h"

#include "Cp1250.h"
#include "HookGuard.h"
#include "MBQRekapitulace.h"
#include "MCenoveUkazatele.h"
#include "QXDataObject.h"
#include "QXDoubleEdit.h"
#include "QXList.h"
#include "QXRichTextStore.h"
#include "QXSheet.h"
#include "ShellRegistry.h"
#include "Streams.h"
#include "TestSupport.h"
#include "WPRtfStorage.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

namespace {

class BankRecapitulationPageTest : public banktest::BankWindowTest {
protected:
    TFBQRekapitulace *OpenRecap(uint16_t type, uint32_t state, const char *caption = "Rekapitulace")
    {
        if (!OpenWindow(type, state))
            return nullptr;
        auto *page = dynamic_cast<TFBQRekapitulace *>(ShowPage(caption));
        EXPECT_TRUE(page) << caption;
        return page;
    }
    void AddUnit(const char *overview, const char *list, double uc, double cv, double progress = 100)
    {
        TQXDataObject *o = Review->Data.GetDataObject(overview);
        auto *unit = TQXDataClassObject::CreateDCO(o->GetListClass(list));
        unit->SetDouble("UC", uc);
        unit->SetDouble("CV", cv);
        unit->SetDouble("Rozestavenost", progress);
        o->GetList(list)->Insert(unit);
    }
    static bool Shown(QWidget *page, QWidget *w) { return w && w->isVisibleTo(page); }
};

TEST_F(BankRecapitulationPageTest, FamilyHouseShowsTheIndicatorsInBuildingsMode)
{
    OpenWindow(0, 0);
    Review->Data.SetDouble("Obvykla cena SS", 5000000);
    Review->Data.SetDouble("JCZP Garaze", 300000);
    Review->Data.SetDouble("JCZP Venkovni upravy sazba", 10);
    // the recalculation that follows every edit sets the indicators; the page shows them
    Review->PrepareSummary();
    auto *page = dynamic_cast<TFBQRekapitulace *>(ShowPage("Rekapitulace"));
    ASSERT_TRUE(page);
    EXPECT_TRUE(Shown(page, page->ValueBody));
    EXPECT_FALSE(Shown(page, page->UnitBody));
    EXPECT_TRUE(Shown(page, page->Indicators));
    EXPECT_FALSE(page->Indicators->UnitsMode);
    EXPECT_TRUE(Shown(page, page->Indicators->WorksRow));
    EXPECT_FALSE(page->Indicators->LandEdit->isEnabled());
    EXPECT_FALSE(Shown(page, page->FuturePriceEdit));
    EXPECT_FALSE(Shown(page, page->Panels[static_cast<std::size_t>(TBQRecapPanel::SectionSheets)]));
    // the document without a building object keeps the price the recalculation set
    EXPECT_DOUBLE_EQ(Review->Data.GetDouble("JCZP Obvykla cena"), 5000000);
    EXPECT_DOUBLE_EQ(Review->Data.GetDouble("JCZP Venkovni upravy"), 500000);
    const double price = Review->Data.GetDouble("JCZP Cena");
    EXPECT_DOUBLE_EQ(price, 5000000 - 300000 - 500000 - Review->Data.GetDouble("JCZP Pozemky"));

    // the user's usual price goes to the indicators
    TypeAndLeave(page->CurrentPriceEdit, "6000000", Window->SideBar());
    EXPECT_DOUBLE_EQ(Review->Data.GetDouble("JCZP Obvykla cena"), 6000000);
    EXPECT_DOUBLE_EQ(Review->Data.GetDouble("JCZP Venkovni upravy"), 600000);
    banktest::Shot(page, "recap_house");
    EXPECT_TRUE(Boxes.empty());
}

// The outdoor works are typed either way: an amount typed in Kč stays and is deducted (the rate
// goes empty), a rate typed afterwards computes the amount again.
TEST_F(BankRecapitulationPageTest, OutdoorWorksTakeATypedAmountOrARate)
{
    OpenWindow(0, 0);
    Review->Data.SetDouble("Obvykla cena SS", 5000000);
    Review->PrepareSummary();
    auto *page = dynamic_cast<TFBQRekapitulace *>(ShowPage("Rekapitulace"));
    ASSERT_TRUE(page);
    TFCenoveUkazatele *indicators = page->Indicators;
    const double land = Review->Data.GetDouble("JCZP Pozemky");
    const double landOr0 = std::isnan(land) ? 0 : land;

    TypeAndLeave(indicators->WorksEdit, "250000", Window->SideBar());
    EXPECT_DOUBLE_EQ(Review->Data.GetDouble("JCZP Venkovni upravy"), 250000);
    EXPECT_TRUE(std::isnan(Review->Data.GetDouble("JCZP Venkovni upravy sazba")));
    EXPECT_TRUE(indicators->RateEdit->text().isEmpty()) << indicators->RateEdit->text().toStdString();
    EXPECT_DOUBLE_EQ(Review->Data.GetDouble("JCZP Cena"), 5000000 - 250000 - landOr0);
    // a later recomputation (the usual price changed) keeps the typed amount
    TypeAndLeave(page->CurrentPriceEdit, "6000000", Window->SideBar());
    EXPECT_DOUBLE_EQ(Review->Data.GetDouble("JCZP Venkovni upravy"), 250000);
    EXPECT_DOUBLE_EQ(Review->Data.GetDouble("JCZP Cena"), 6000000 - 250000 - landOr0);

    TypeAndLeave(indicators->RateEdit, "5", Window->SideBar());
    EXPECT_DOUBLE_EQ(Review->Data.GetDouble("JCZP Venkovni upravy"), 300000);
    EXPECT_DOUBLE_EQ(Review->Data.GetDouble("JCZP Cena"), 6000000 - 300000 - landOr0);
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(BankRecapitulationPageTest, GarageHidesTheIndicatorsAndAFlatUsesUnitsMode)
{
    TFBQRekapitulace *page = OpenRecap(2, 0);
    ASSERT_TRUE(page);
    EXPECT_FALSE(Shown(page, page->Indicators));
    delete Window;
    Window = nullptr;
    page = OpenRecap(3, 0);
    ASSERT_TRUE(page);
    EXPECT_TRUE(Shown(page, page->Indicators));
    EXPECT_TRUE(page->Indicators->UnitsMode);
    EXPECT_FALSE(Shown(page, page->Indicators->WorksRow));
    EXPECT_TRUE(page->Indicators->LandEdit->isEnabled());
    EXPECT_EQ(page->Indicators->LandCaption->text(), QString::fromUtf8("Obvyklá cena předzahrádek:"));
    banktest::Shot(page, "recap_flat");
}

TEST_F(BankRecapitulationPageTest, ApartmentBuildingSetsUnitPricesAndCapsTheUsualPrice)
{
    OpenWindow(6, 1);
    AddUnit("Přehled jednotek"_cz, "Byty", 1234999, 2000000, 55);
    AddUnit("Přehled jednotek"_cz, "Byty", 1000000, 1500000, 100);
    auto *page = dynamic_cast<TFBQRekapitulace *>(ShowPage("Rekapitulace"));
    ASSERT_TRUE(page);
    EXPECT_FALSE(Shown(page, page->ValueBody));
    EXPECT_TRUE(Shown(page, page->UnitBody));
    EXPECT_FALSE(page->UnitBody->isTabVisible(3));
    // being built: both states, the future price and its sum shown on the price tab
    EXPECT_FALSE(page->Layout.CurrentOnly);
    EXPECT_TRUE(page->UnitSheets[0]->Columns()[12]->Visible);

    page->SetPriceBySource(TBQUnitList::Flats, TBQPriceSource::Income);
    TQXList *flats = Review->Data.GetList("Přehled jednotek.Byty"_cz);
    auto *first = dynamic_cast<TQXDataObject *>(flats->GetItem(0));
    auto *second = dynamic_cast<TQXDataObject *>(flats->GetItem(1));
    EXPECT_DOUBLE_EQ(first->GetDouble("OCB"), 2000000);
    EXPECT_DOUBLE_EQ(first->GetDouble("OCS"), 1100000);
    EXPECT_DOUBLE_EQ(second->GetDouble("OCS"), 1500000);
    // a flat's type without a rate: the price without VAT equals the price
    EXPECT_DOUBLE_EQ(first->GetDouble("OCSDPH"), 1100000);
    EXPECT_DOUBLE_EQ(Review->Data.GetDouble("Summa OCS"), 2600000);
    EXPECT_DOUBLE_EQ(Review->Data.GetDouble("Summa OCB"), 3500000);
    // the usual price above the units' sum comes down to it at the next sum
    Review->Data.SetDouble("Obvykla cena SS", 9000000);
    page->UpdateUnitSums();
    EXPECT_DOUBLE_EQ(Review->Data.GetDouble("Obvykla cena SS"), 2600000);
    EXPECT_EQ(page->TabCurrentPrice->text(), QString::fromUtf8("2 600 000"));

    page->SetPriceAutomatically(TBQUnitList::Flats);
    EXPECT_DOUBLE_EQ(first->GetDouble("OCB"), 1230000);
    EXPECT_DOUBLE_EQ(second->GetDouble("OCB"), 1000000);
    banktest::Shot(page, "recap_apartments");
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(BankRecapitulationPageTest, ReconstructedApartmentBuildingKeepsTheCurrentPrice)
{
    OpenWindow(6, 2);
    AddUnit("Přehled jednotek"_cz, "Byty", 3000000, 0);
    Review->Data.SetDouble("Obvykla cena SS", 3500000);
    auto *page = dynamic_cast<TFBQRekapitulace *>(ShowPage("Rekapitulace - \nstávající stav"));
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->Layout.CurrentOnly);
    page->SetPriceBySource(TBQUnitList::Flats, TBQPriceSource::Comparison);
    EXPECT_DOUBLE_EQ(Review->Data.GetDouble("Summa OCS"), 3000000);
    EXPECT_DOUBLE_EQ(Review->Data.GetDouble("Obvykla cena SS"), 3500000);
    EXPECT_FALSE(page->UnitSheets[0]->Columns()[12]->Visible);

    auto *future = dynamic_cast<TFBQRekapitulace *>(ShowPage("Rekapitulace - \nbudoucí stav"));
    ASSERT_TRUE(future);
    EXPECT_TRUE(future->IsFuturePage);
    EXPECT_EQ(QXToUtf8(future->UnitSheets[0]->Reference), "Přehled jednotek BS.Byty");
    // one rule on both pages: the future page's edits do not cap the current price either
    future->SetPriceBySource(TBQUnitList::Flats, TBQPriceSource::Comparison);
    EXPECT_DOUBLE_EQ(Review->Data.GetDouble("Obvykla cena SS"), 3500000);
    banktest::Shot(future, "recap_apartments_future");
}

// A recapitulation page shows what the document's recalculation gave and writes nothing: the
// developer overview, the unit sums with their caps and the price indicators are the same
// whether or not a page was shown.
TEST_F(BankRecapitulationPageTest, ShowingAPageWritesNothing)
{
    const struct {
        const char *Name;
        uint16_t Type;
        uint32_t State;
        const char *Page;
    } cases[] = {
        {"house", 0, 0, "Rekapitulace"},
        {"flat", 3, 0, "Rekapitulace"},
        {"apartment building", 6, 1, "Rekapitulace"},
        {"reconstruction, current", 6, 2, "Rekapitulace - \nstávající stav"},
        {"reconstruction, future", 6, 2, "Rekapitulace - \nbudoucí stav"},
        {"developer project", 81, 1, "Rekapitulace"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        delete Window;
        Window = nullptr;
        ASSERT_TRUE(OpenWindow(c.Type, c.State));
        TQXDataObject &d = Review->Data;
        // units below the usual prices, which their sums cap
        AddUnit("Přehled jednotek"_cz, "Byty", 3000000, 0);
        dynamic_cast<TQXDataObject *>(d.GetList("Přehled jednotek.Byty"_cz)->GetItem(0))->SetDouble("OCS", 3000000);
        d.SetDouble("Obvykla cena SS", 3500000);
        // a house of the project and a plot of its own
        TQXDataObject *develop = d.GetDataObject("Develop");
        auto *house = TQXDataClassObject::CreateDCO(develop->GetListClass("Domy"));
        house->SetString("Nazev", "RD 1");
        house->SetDword("Index", 1);
        house->SetDouble("Rozestavenost", 40);
        develop->GetList("Domy")->Insert(house);
        auto *plot = TQXDataClassObject::CreateDCO(develop->GetListClass("Pozemky"));
        plot->SetString("PC", "12/3");
        plot->SetDword("Index", 1);
        plot->SetDword("Ref Stavba", 0xFFFFFFFF);
        plot->SetDouble("Vymera", 800);
        develop->GetList("Pozemky")->Insert(plot);
        Review->PrepareSummary();
        TMemoryStream before;
        d.Write(before);
        ASSERT_TRUE(ShowPage(c.Page));
        TMemoryStream after;
        d.Write(after);
        const std::string a = testsupport::StreamBytes(before), b = testsupport::StreamBytes(after);
        EXPECT_TRUE(a == b) << "first difference at byte "
                            << std::distance(a.begin(), std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first);
        if (c.Type == 81) {
            EXPECT_EQ(d.GetList("Develop.Souhrn")->GetSize(), 2);
        }
    }
}

TEST_F(BankRecapitulationPageTest, DevelopmentShowsItsOverviewWithTheOwnSums)
{
    TFBQRekapitulace *page = OpenRecap(81, 0);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->Layout.Body, TBQRecapBody::Developer);
    EXPECT_TRUE(Shown(page, page->UnitBody));
    EXPECT_TRUE(page->UnitBody->isTabVisible(3));
    for (int tab : {0, 1, 2})
        EXPECT_FALSE(page->UnitBody->isTabVisible(tab));
    EXPECT_EQ(page->TabSumCaption->text(), QString::fromUtf8("Součet obvyklých cen nemovitostí:"));
    EXPECT_EQ(QXToUtf8(page->TabSumCurrent->Reference), "Develop.Celkem OCS");
    // the existing state only: no progress and no current-state prices
    for (int column : {14, 15, 16})
        EXPECT_FALSE(page->DevelopSheet->Columns()[column]->Visible) << column;
    EXPECT_EQ(QXToUtf8(page->DevelopTotals[4]->Reference), "Develop.Celkem OCS");
    EXPECT_FALSE(Shown(page, page->DevelopTotals[4]));
    EXPECT_FALSE(Shown(page, page->DevelopTotals[5]));
    // with its "Kč"
    QWidget *totals = page->DevelopTotals[4]->parentWidget();
    EXPECT_FALSE(Shown(page, totals->findChild<QLabel *>(page->DevelopTotals[4]->objectName() + QStringLiteral(" unit"))));
    EXPECT_TRUE(Shown(page, totals->findChild<QLabel *>(page->DevelopTotals[2]->objectName() + QStringLiteral(" unit"))));
    EXPECT_TRUE(Shown(page, page->DevelopTotals[2]));
    // a house added behind the page's back shows after the hidden reload button
    TQXList *houses = Review->Data.GetList("Develop.Souhrn");
    const int32_t lines = page->DevelopSheet->GetLineCnt();
    auto *house = TQXDataClassObject::CreateDCO(Review->Data.GetDataObject("Develop")->GetListClass("Souhrn"));
    house->SetString("Nazev", "RD 7");
    houses->Insert(house);
    EXPECT_FALSE(Shown(page, page->DevelopReload));
    page->DevelopReload->click();
    EXPECT_EQ(page->DevelopSheet->GetLineCnt(), lines + 1);
    banktest::Shot(page, "recap_development");
    EXPECT_TRUE(Boxes.empty());
}

// The price texts still at their default take the text store's default text of the page's
// category when the page is built; a text the user wrote stays.
TEST_F(BankRecapitulationPageTest, PriceTextsAtTheirDefaultTakeTheStoredDefaultText)
{
    testsupport::HookGuard hooks;
    ShellRegistry().DefaultText.Set([](uint16_t category) {
        return category == 407 ? std::string("{\\rtf1 Text ze zasobniku}") : std::string();
    });
    struct Case {
        uint16_t Type;
        const char *Item;
        bool Written;
    };
    const Case cases[] = {
        {0, "Vyhodnoceni kupni ceny", false},
        {0, "Zduvodneni ceny", false},
        {0, "Vyhodnoceni kupni ceny", true},
        {6, "Zduvodneni ceny", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.Item) + (c.Written ? " written" : "") + " type " + std::to_string(c.Type));
        delete Window;
        Window = nullptr;
        // the window makes its own document: the user's text goes in before the page is built
        ASSERT_TRUE(OpenWindow(c.Type, 0));
        if (c.Written) {
            TWPRtfStorage own;
            own.SetRtf("{\\rtf1 Vlastni text}");
            Review->Data.SetRichText(c.Item, &own);
        }
        ASSERT_TRUE(ShowPage("Rekapitulace"));
        const TQXRichTextStore *text = Review->Data.GetRichText(c.Item);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->GetRtf().find("Text ze zasobniku") != std::string::npos, !c.Written);
        EXPECT_EQ(text->GetRtf().find("Vlastni text") != std::string::npos, c.Written);
    }
}

}  // namespace
