// The municipality lexicon on screen: validity periods, labels and the two exports as logic,
// then the window, the pick list and the address frame over a small register.
#include "AddressFrameHost.h"
#include "LexikonView.h"
#include "MLexikon.h"
#include "MMainWindow.h"
#include "MSmallDialogs.h"
#include "QXAppStatus.h"

#include "Cp1250.h"
#include "Posudek.h"
#include "QXCore.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXMessageSink.h"
#include "QXQt.h"
#include "QXStringEdit.h"
#include "ScriptedDialogs.h"
#include "TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>

#include <QGridLayout>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

namespace {

// Tests the lexicon from its plain functions up to its windows. Dates are whole day numbers, and a
// register's sorted change days split time into periods that the functions find and step through.
// TinyLexikon stands in for the real register: setting a day and an area code decides what its
// other calls answer. The window tests put it in through the global factory and reach the window's
// own session, while the address frame is given a lexicon directly. Dialogs and messages are
// answered by a script that must be set before the step that opens them.
const int32_t kD2003 = LexikonDay(2003, 1, 1);
const int32_t kD2010 = LexikonDay(2010, 7, 1);

// One cadastral area of the fake register; its code is the key of the map. Several areas may carry
// the same Obec, and the municipality's name is then repeated in each.
struct TArea {
    uint32_t Obec;
    const char *ObecName;
    const char *Name;
    uint32_t Psc;
    double Prum;
    int8_t Prirazka;
    int8_t Satelit;
};

// A register of two districts: four places, four areas, one municipality with a history.
struct TinyLexikon : ILexikon {
    int32_t Day = 0;
    // The selected area. It starts at 0, which is no key of the map, so nothing is selected until
    // SetKodKU is called.
    uint32_t Ku = 0;
    // The one municipality that has a list of changes. Tests set it to 100 to give the first place
    // in the list a history.
    uint32_t HistoryObec = 101;
    // The map is ordered by code, so lists and exports made from it have a fixed order. The prices
    // cover three cases: none, some, and one too small to be exported.
    std::map<uint32_t, TArea> Areas = {
        {600001, {100, "Adamov", "Adamov", 67904, 0, 0, 0}},
        {600002, {101, "Blansko", "Blansko", 67801, 12.5, 11, 0}},
        {600003, {101, "Blansko", "Lažánky"_cz, 67801, 8.25, 23, 1}},
        {610001, {102, "Brno", "Veveří"_cz, 60200, 0.005, 0, 0}},
    };
    // Null when the selected code is unknown. The getters built on it then answer with 0 or an
    // empty text instead of failing.
    const TArea *Current() const
    {
        auto it = Areas.find(Ku);
        return it == Areas.end() ? nullptr : &it->second;
    }

    int32_t Datum() const override { return Day; }
    void SetDatum(int32_t day) override { Day = day; }
    uint32_t KodKU() const override { return Ku; }
    void SetKodKU(uint32_t code) override { Ku = code; }
    int8_t ValidData() const override { return Current() ? 1 : 0; }
    TQXString ErrorMessage() const override { return {}; }
    uint8_t KodKraje() const override { return 62; }
    uint8_t KodOkresu() const override { return 1; }
    uint32_t KodObce() const override { return Current() ? Current()->Obec : 0; }
    int8_t Statut() const override { return 2; }
    // Gives the export two different texts: code 1 for Brno and 41 for the others, also when no
    // area is selected.
    int8_t KodCenySP() const override { return Current() && Current()->Obec == 102 ? 1 : 41; }
    // Derived from the code so that each municipality has its own number: 100 gives 1000, 102
    // gives 1020.
    uint32_t PocetObyvatel() const override { return Current() ? Current()->Obec * 10 : 0; }
    uint32_t PSC() const override { return Current() ? Current()->Psc : 0; }
    uint8_t TridaK5() const override { return 0; }
    TQXString NazevKraje() const override { return "Jihomoravský"_cz; }
    TQXString NazevOkresu() const override { return "Blansko"; }
    TQXString NazevObce() const override { return Current() ? Current()->ObecName : ""; }
    TQXString NazevKU() const override { return Current() ? Current()->Name : ""; }
    std::vector<TLexikonItem> GetKraje() const override { return {{"Jihomoravský"_cz, 62}}; }
    std::vector<TLexikonItem> GetOkresy(uint8_t) const override { return {{"Blansko", 1}, {"Brno-město"_cz, 2}}; }
    // The region is ignored. District 1 has two municipalities, any other number gives Brno.
    std::vector<TLexikonItem> GetObce(uint8_t, uint8_t district) const override
    {
        if (district == 1)
            return {{"Adamov", 100}, {"Blansko", 101}};
        return {{"Brno", 102}};
    }
    std::vector<TLexikonItem> GetKUForObec(uint32_t obec) const override
    {
        std::vector<TLexikonItem> out;
        for (const auto &[code, a] : Areas)
            if (a.Obec == obec)
                out.push_back({a.Name, static_cast<int32_t>(code)});
        return out;
    }
    // Put together from the two lists above, so the areas come grouped by municipality: district 1
    // gives 600001, 600002 and 600003.
    std::vector<TLexikonItem> GetKUForOkres(uint8_t region, uint8_t district) const override
    {
        std::vector<TLexikonItem> out;
        for (const TLexikonItem &o : GetObce(region, district))
            for (const TLexikonItem &a : GetKUForObec(static_cast<uint32_t>(o.Code)))
                out.push_back(a);
        return out;
    }
    std::vector<TLexikonItem> GetCastiObce(uint32_t) const override { return {}; }
    // Covers the three outcomes a typed town can have: two places for "Lhota", one for "Blansko",
    // none for anything else. The numbers 7, 8 and 5 are the keys that GetKUForCastObce turns into
    // area codes.
    std::vector<TLexikonPlace> FindObec(const TQXString &text) const override
    {
        if (text == "Lhota")
            return {{"Lhota", "Blansko", "Blansko", 7, "Jihomoravský"_cz, 67801},
                    {"Lhota", "Brno", "Brno-město"_cz, 8, "Jihomoravský"_cz, 60200}};
        if (text == "Blansko")
            return {{"Blansko", "Blansko", "Blansko", 5, "Jihomoravský"_cz, 67801}};
        return {};
    }
    uint32_t GetKUForCastObce(int32_t id) const override { return id == 7 ? 600003 : id == 8 ? 610001 : id == 5 ? 600002 : 0; }
    // The session is a copy with its own day and selected area, so moving about in it does not
    // disturb the original.
    std::unique_ptr<ILexikon> NewSession() const override { return std::make_unique<TinyLexikon>(*this); }
    // Sorted by name, which a search by halving needs. "Znojmo" has no areas in the map.
    std::vector<TLexikonItem> GetSeznamObci() const override
    {
        return {{"Adamov", 100}, {"Blansko", 101}, {"Brno", 102}, {"Znojmo", 103}};
    }
    // Day 1 stands for the beginning of the register. Municipalities without a history return an
    // empty list, which the window must cope with.
    std::vector<int32_t> GetZmeny(uint32_t obec) const override
    {
        return obec == HistoryObec ? std::vector<int32_t>{1, kD2003, kD2010} : std::vector<int32_t>{};
    }
    double PrumCenaZem() const override { return Current() ? Current()->Prum : 0; }
    int8_t KodPrirazkyZP() const override { return Current() ? Current()->Prirazka : 0; }
    int8_t IsSatelit() const override { return Current() ? Current()->Satelit : 0; }
    // Bits 0, 2 and 6 are set.
    uint8_t Vybaveni() const override { return 0x45; }
    TQXString ComVersion() const override { return "2.0"; }
    TQXString DataVersion() const override { return "2026-10"; }
};

// Day 0 is 30 December 1899, so 1 January 1900 is 2. A text that is no date gives 0.
TEST(LexikonViewTest, DayNumbersCountFromTheEndOf1899)
{
    EXPECT_EQ(LexikonDay(1899, 12, 30), 0);
    EXPECT_EQ(LexikonDay(1900, 1, 1), 2);
    EXPECT_EQ(LexikonDay(2008, 2, 2), 39480);
    EXPECT_EQ(QXToUtf8(LexikonDayText(LexikonDay(2009, 3, 5))), "5.3.2009");
    EXPECT_EQ(LexikonDayFromText("5.3.2009"), LexikonDay(2009, 3, 5));
    EXPECT_EQ(LexikonDayFromText("nic"), 0);
}

// A change day belongs to the period it opens, and the period before ends one day earlier. So the
// day before the 2003 change gives the range from 1 to that same day, and the change day itself
// starts the next range. An end of 0 means that no later change is known.
TEST(LexikonViewTest, ValidityPeriodAroundTheReferenceDay)
{
    const std::vector<int32_t> changes{1, kD2003, kD2010, kLexikonOpenEnd};
    const struct {
        int32_t Day;
        int32_t From, To;
    } cases[] = {
        {kD2003 - 1, 1, kD2003 - 1},
        {kD2003, kD2003, kD2010 - 1},
        {LexikonDay(2008, 1, 1), kD2003, kD2010 - 1},
        {kD2010 + 5, kD2010, 0},  // the open end is no change
    };
    for (const auto &c : cases) {
        EXPECT_EQ(LexikonValidFrom(changes, c.Day), c.From) << c.Day;
        EXPECT_EQ(LexikonValidTo(changes, c.Day), c.To) << c.Day;
    }
    // Day 1 is the beginning of the register and 0 is no date; neither is shown to the user.
    EXPECT_EQ(QXToUtf8(LexikonValidityText(1)), "");
    EXPECT_EQ(QXToUtf8(LexikonValidityText(0)), "");
}

// A step needs a border to cross: forward it lands on the first day of the next period, back on
// the last day of the one before. The period passed in is changed in place, so each step starts
// from the result of the last.
TEST(LexikonViewTest, StepsForwardAndBackAcrossTheChanges)
{
    const std::vector<int32_t> changes{1, kD2003, kD2010};
    TLexikonPeriod p{kD2003, kD2010 - 1, LexikonDay(2008, 1, 1)};
    ASSERT_TRUE(LexikonStepForward(changes, p));
    EXPECT_EQ(p.From, kD2010);
    EXPECT_EQ(p.To, 0);
    EXPECT_EQ(p.Datum, kD2010);
    EXPECT_FALSE(LexikonStepForward(changes, p));  // no "to" date to go past
    ASSERT_TRUE(LexikonStepBack(changes, p));
    EXPECT_EQ(p.From, kD2003);
    EXPECT_EQ(p.To, kD2010 - 1);
    EXPECT_EQ(p.Datum, kD2010 - 1);
    ASSERT_TRUE(LexikonStepBack(changes, p));
    EXPECT_EQ(QXToUtf8(LexikonValidityText(p.From)), "");  // day 1: the register's beginning
    EXPECT_EQ(p.To, kD2003 - 1);
    // The period already begins at the first entry, so there is nothing before it.
    EXPECT_FALSE(LexikonStepBack(changes, p));

    // With no changes at all both steps report false.
    TLexikonPeriod none;
    EXPECT_FALSE(LexikonStepBack({}, none));
    EXPECT_FALSE(LexikonStepForward({}, none));
}

TEST(LexikonViewTest, LabelsAndCodeTexts)
{
    EXPECT_EQ(QXToUtf8(LexikonPriceLabel(LexikonDay(2001, 12, 31))),
              "Prům. cena zem. poz. dle vyhl. 215/95 ve znění pozdějších předpisů:");
    EXPECT_EQ(QXToUtf8(LexikonPriceLabel(LexikonDay(2006, 1, 1))), "Prům. cena zem. poz. dle vyhl. 456/05:");
    EXPECT_EQ(QXToUtf8(LexikonPriceLabel(LexikonDay(2008, 1, 1))), "Prům. cena zem. poz. dle vyhl. 287/05 Sb. :");
    const struct {
        int8_t Code;
        const char *Text;
    } sp[] = {{1, "§28 odst1. a)"}, {5, "§28 odst1. g)"}, {61, "§28 odst1. h)"}, {71, "§28 odst1. j)"}, {99, "§28 odst1. k)"}};
    // The code is cast to int for the failure text, because an int8_t would be printed as a
    // character.
    for (const auto &c : sp)
        EXPECT_EQ(QXToUtf8(StavebniPozemekText(c.Code)), c.Text) << int(c.Code);
    // The text ends with the code as tens and units: 23 becomes 2.3 and 82 becomes 8.2. A code not
    // in the table, such as 24, gives an empty text.
    EXPECT_EQ(QXToUtf8(PrirazkaText(23)), " 80 % (2.3)");
    EXPECT_EQ(QXToUtf8(PrirazkaText(82)), " 20 % (8.2)");
    EXPECT_EQ(QXToUtf8(PrirazkaText(24)), "");
    // A five-digit code is split after the third digit; a shorter one is left as it is.
    EXPECT_EQ(QXToUtf8(PostalCodeText(60200)), "602 00");
    EXPECT_EQ(QXToUtf8(PostalCodeText(999)), "999");
    // Only bit 1 is set here.
    const auto equipment = LexikonEquipment(0x02);
    EXPECT_TRUE(equipment[1].Checked);   // first grade only
    EXPECT_FALSE(equipment[2].Checked);  // no full primary school
}

// The first field of a line is its kind: 1 region, 2 district, 3 municipality, 4 cadastral area.
// The order is that of the tree, each municipality followed by its priced areas.
TEST(LexikonViewTest, PriceExportWritesOneMunicipalityLineAndPricedAreas)
{
    TinyLexikon lexikon;
    // The callback is asked with the lexicon standing at a municipality, so it can tell by KodObce
    // which price to give; here that is 101 alone.
    const std::string out = ExportLexikonPrices(lexikon, [](const ILexikon &l) { return l.KodObce() == 101 ? 1234.5 : 0; });
    // Adamov's area has no price and Brno's is 0.005, which comes to nothing in whole hellers;
    // neither has a line of kind 4. The two areas of Blansko are priced and do.
    const std::string expected = std::string("TYP@KOD@NAZEV@CENA@OBYVATEL@SATELIT@PRIRAZKA@STATUT@STPTEXT\r\n") +
                                 "1@62@Jihomoravský@0,00 Kč@0@0@@0@\r\n"_cz + "2@1@Blansko@0,00 Kč@0@0@@0@\r\n"_cz +
                                 "3@100@Adamov@0,00 Kč@1000@0@@2@§28 odst1. h)\r\n"_cz +
                                 "3@101@Blansko@1 234,50 Kč@1010@0@@2@§28 odst1. h)\r\n"_cz +
                                 "4@600002@Blansko@12,50 Kč@0@0@560 % (1.1)@0@\r\n"_cz +
                                 "4@600003@Lažánky@8,25 Kč@0@1@ 80 % (2.3)@0@\r\n"_cz +
                                 "2@2@Brno-město@0,00 Kč@0@0@@0@\r\n"_cz +
                                 "3@102@Brno@0,00 Kč@1020@0@@2@§28 odst1. a)\r\n"_cz;
    EXPECT_EQ(out, expected);
    // The export sets the reference day itself and leaves it so in the lexicon that was passed in.
    EXPECT_EQ(lexikon.Day, LexikonDay(2008, 2, 2));
    TLexikonLine pageBreak;
    pageBreak.Typ = 5;
    EXPECT_EQ(WriteLexikonLine(pageBreak), "5@0@@0,00 Kč@0@0@@0@\r\n"_cz);
    // money keeps five significant digits, as the system's currency form prints it
    const struct {
        double Value;
        const char *Text;
    } money[] = {{0, "0,00 Kč"}, {8.256, "8,26 Kč"}, {1234.56, "1 234,60 Kč"}, {12345.678, "12 346,00 Kč"},
                 {999999.5, "1 000 000,00 Kč"}, {0.0123456, "0,01 Kč"}};
    for (const auto &m : money)
        EXPECT_EQ(QXToUtf8(LexikonCurrency(m.Value)), m.Text) << m.Value;

    // Every area gets a line, priced or not, and the reference day is another one than for the
    // prices.
    EXPECT_EQ(ExportAllAreas(lexikon), "600001 0\r\n600002 0\r\n600003 0\r\n610001 0\r\n");
    EXPECT_EQ(lexikon.Day, LexikonDay(2006, 2, 2));
}

// Nine districts of one municipality and one priced area each, the last municipality with 70
// areas: enough lines for both page breaks of the price export.
struct LongLexikon : TinyLexikon {
    // Replaces the inherited areas. The codes leave room for a hundred areas per district, so the
    // 70 of the ninth, 700900 to 700969, do not run into others. The price of 1.5 makes each of
    // them count as a line.
    LongLexikon()
    {
        Areas.clear();
        for (uint32_t d = 1; d <= 9; ++d)
            for (uint32_t a = 0; a < (d == 9 ? 70u : 1u); ++a)
                Areas[700000 + d * 100 + a] = {1000 + d, "Obec", "Území"_cz, 60200, 1.5, 0, 0};
    }
    std::vector<TLexikonItem> GetOkresy(uint8_t) const override
    {
        std::vector<TLexikonItem> out;
        for (int32_t d = 1; d <= 9; ++d)
            out.push_back({"Okres", d});
        return out;
    }
    // Matches the Obec numbers 1001 to 1009 given to the areas, so the inherited GetKUForObec
    // finds them.
    std::vector<TLexikonItem> GetObce(uint8_t, uint8_t district) const override { return {{"Obec", 1000 + district}}; }
};

TEST(LexikonViewTest, PriceExportBreaksPagesByItsLineCount)
{
    LongLexikon lexikon;
    // An empty callback is allowed: the municipalities then have no price from outside.
    const std::string out = ExportLexikonPrices(lexikon, {});
    // the line types in order: the header dropped, one letter per line
    std::string types;
    // Starts behind the header's line end and jumps from one line end to the next. The last line
    // ends with one too, so the position reaches the size and the loop stops.
    for (size_t at = out.find("\r\n") + 2; at < out.size(); at = out.find("\r\n", at) + 2)
        types += out[at];
    // a district counts five, a municipality and a priced area one each: the ninth district
    // starts on a new page (2 + 8 × 7 > 54), and its 55th area ends one (5 + 1 + 55 > 60)
    const std::string eight = "234234234234234234234234";
    // One region, eight districts of three lines, a page break before the ninth, then its 70 areas
    // split 55 and 15 by the second break.
    const std::string expected = "1" + eight + "5" + "23" + std::string(55, '4') + "5" + std::string(15, '4');
    EXPECT_EQ(types, expected);
}

// Gives the windows a fresh TinyLexikon through the global factory, collects message texts in
// Boxes and answers them with OK. The sink is built before Boxes, which does no harm, since its
// function runs only when a message comes.
class LexikonWindowTest : public ::testing::Test {
protected:
    LexikonWindowTest()
        : FSink([this](const TQXString &text, const TQXString &, unsigned) {
              Boxes.push_back(QXToUtf8(text));
              return int(IDOK);
          })
    {
        RegisterQXCore();
        FFactory = *TQXReview::LexiconFactory;
        TQXReview::LexiconFactory.Set([] { return std::unique_ptr<ILexikon>(std::make_unique<TinyLexikon>()); });
    }
    ~LexikonWindowTest() override
    {
        // The window is a single shared object that would live on into the next test. Deleting a
        // null pointer is allowed, so a test may already have let it go.
        delete TFLexikon::Existing();
        TQXReview::LexiconFactory.Set(FFactory);
    }

    testsupport::TempDir FDir;
    TQXMessageSinkGuard FSink;
    std::vector<std::string> Boxes;
    std::function<std::unique_ptr<ILexikon>()> FFactory;
    testsupport::ScriptedDialogs Script;
};

// The window selects the first place by itself, so the details are those of Adamov and its area
// 600001 without any click.
TEST_F(LexikonWindowTest, OpensOnTheFirstPlaceWithItsDetailsAndPeriod)
{
    TFLexikon *w = TFLexikon::Instance(nullptr);
    ASSERT_TRUE(w);
    // While the window lives, a second call gives the same one.
    EXPECT_EQ(TFLexikon::Instance(nullptr), w);
    w->SetDate(LexikonDay(2008, 1, 1));
    EXPECT_EQ(w->windowTitle(), ToQString("Lexikon měst a obcí (ke dni 1.1.2008)"_cz));
    EXPECT_EQ(w->Municipalities()->count(), 4);
    EXPECT_EQ(w->Municipalities()->currentRow(), 0);
    EXPECT_EQ(w->Detail("PSČ:"_cz)->text(), QStringLiteral("679 04"));
    EXPECT_EQ(w->Detail("kód:"_cz)->text(), QStringLiteral("600001"));
    // the cadastral office's rows stand under their heading
    QLabel *office = nullptr;
    // The heading has no accessor of its own, so the label is looked up by its text.
    for (QLabel *l : w->findChildren<QLabel *>())
        if (l->text() == ToQString("Katastrální pracoviště:"_cz))
            office = l;
    ASSERT_TRUE(office);
    auto *grid = qobject_cast<QGridLayout *>(office->parentWidget()->layout());
    ASSERT_TRUE(grid);
    // getItemPosition fills four numbers; span takes those that are not needed.
    int headingRow = -1, officeRow = -1, span = 0;
    grid->getItemPosition(grid->indexOf(office), &headingRow, &span, &span, &span);
    grid->getItemPosition(grid->indexOf(w->Detail("KP Název:"_cz)), &officeRow, &span, &span, &span);
    EXPECT_EQ(officeRow, headingRow + 1);
    EXPECT_TRUE(w->FromLabel()->text().isEmpty());  // Adamov has no history
    EXPECT_TRUE(w->ToLabel()->text().isEmpty());
    // With no history there is no period to step to, and the labels stay empty.
    w->StepForward();
    EXPECT_TRUE(w->FromLabel()->text().isEmpty());
    EXPECT_TRUE(w->Equipment(0)->isChecked());
    // Bit 1 is not set in 0x45, but bit 2 is: the full primary school ticks the first grade as
    // well.
    EXPECT_TRUE(w->Equipment(1)->isChecked());
    EXPECT_FALSE(w->Equipment(3)->isChecked());
    EXPECT_TRUE(w->Equipment(6)->isChecked());
}

// The "Okno" list holds the lexicon window and the list of found towns while they live, and
// neither stays in it, nor as the active window, once it is gone.
TEST_F(LexikonWindowTest, WindowsLeaveTheWindowListWhenTheyGo)
{
    TFMainWindow main;
    TQXAppStatus &status = main.ValApplication();
    const int before = status.GetNumPopupWnd();
    {
        // The block ends the list's life, so that its leaving can be checked right after it.
        TFObce list;
        EXPECT_EQ(status.GetNumPopupWnd(), before + 1);
        // The cast gives the address of the TQXAppWindow part, which is the type the status keeps
        // and compares.
        EXPECT_EQ(status.ActiveWindow(), static_cast<TQXAppWindow *>(&list));
    }
    EXPECT_EQ(status.GetNumPopupWnd(), before) << "the list of towns is gone";
    EXPECT_EQ(status.ActiveWindow(), nullptr);
    TFLexikon *w = TFLexikon::Instance(nullptr);
    ASSERT_TRUE(w);
    EXPECT_EQ(status.GetNumPopupWnd(), before + 1);
    // The entries count from 0, so the number from before is the index of the one just added.
    EXPECT_EQ(status.GetPopupWindow(before), static_cast<TQXAppWindow *>(w));
    delete w;
    EXPECT_EQ(status.GetNumPopupWnd(), before);
    EXPECT_EQ(status.ActiveWindow(), nullptr);
}

// The list is Adamov, Blansko, Brno, Znojmo. A text that is not in it still selects a row: one
// before all entries ends at the first, one behind them at the last.
TEST_F(LexikonWindowTest, SearchSelectsByHalvingAndTheHistoryStepsBothWays)
{
    TFLexikon *w = TFLexikon::Instance(nullptr);
    w->SetDate(LexikonDay(2008, 1, 1));
    w->Search(QStringLiteral("Blansko"));
    EXPECT_EQ(w->Municipalities()->currentRow(), 1);
    EXPECT_EQ(w->Areas()->count(), 2);
    EXPECT_EQ(w->Detail("název:"_cz)->text(), QStringLiteral("Blansko"));
    // The price is that of the first area of Blansko, selected along with its municipality.
    EXPECT_EQ(w->Detail("cena")->text(), ToQString("12,50 Kč/m2"_cz));
    w->Search(QStringLiteral("A"));  // sorts before every entry
    EXPECT_EQ(w->Municipalities()->currentRow(), 0);
    w->Search(QStringLiteral("Zzz"));  // after all: the last entry the halving reaches
    EXPECT_EQ(w->Municipalities()->currentRow(), 3);
}

TEST_F(LexikonWindowTest, HistoryStepsForwardAndBackToThePeriodShownBefore)
{
    TFLexikon *w = TFLexikon::Instance(nullptr);
    // The window works in its own session, so the history has to be changed there. The cast to a
    // reference throws if it is not the fake.
    dynamic_cast<TinyLexikon &>(w->Lexicon()).HistoryObec = 100;  // the first place
    // Comes after the change of HistoryObec, so that the window reads the new history for the
    // place shown.
    w->SetDate(LexikonDay(2008, 1, 1));
    EXPECT_EQ(w->FromLabel()->text(), QStringLiteral("1.1.2003"));
    EXPECT_EQ(w->ToLabel()->text(), QStringLiteral("30.6.2010"));
    w->StepForward();
    EXPECT_EQ(w->FromLabel()->text(), QStringLiteral("1.7.2010"));
    EXPECT_TRUE(w->ToLabel()->text().isEmpty());
    EXPECT_EQ(w->Datum(), kD2010);
    EXPECT_EQ(w->Areas()->count(), 1);
    w->StepBack();
    EXPECT_EQ(w->FromLabel()->text(), QStringLiteral("1.1.2003"));
    EXPECT_EQ(w->ToLabel()->text(), QStringLiteral("30.6.2010"));
    // A step back lands on the last day of the earlier period, not on the day shown at the start.
    EXPECT_EQ(w->Datum(), kD2010 - 1);
}

// A step through the history shows the same place at another time: the area the user chose
// stays chosen.
TEST_F(LexikonWindowTest, HistoryStepsKeepTheChosenArea)
{
    TFLexikon *w = TFLexikon::Instance(nullptr);
    auto &lexicon = dynamic_cast<TinyLexikon &>(w->Lexicon());
    lexicon.HistoryObec = 100;  // the first place, with a second area here
    // Has to be in the map before SetDate fills the list of areas. Its code sorts behind 600001,
    // so it is row 1.
    lexicon.Areas[600004] = {100, "Adamov", "Jezírko"_cz, 67904, 0, 0, 0};
    w->SetDate(LexikonDay(2008, 1, 1));
    ASSERT_EQ(w->Areas()->count(), 2);
    w->Areas()->setCurrentRow(1);
    ASSERT_EQ(w->Detail("název:"_cz)->text(), QString::fromUtf8("Jezírko"));
    // Both directions go through the same checks by way of pointers to the member functions.
    const struct {
        void (TFLexikon::*Step)();
        const char *From;
    } steps[] = {{&TFLexikon::StepForward, "1.7.2010"}, {&TFLexikon::StepBack, "1.1.2003"}};
    for (const auto &s : steps) {
        (w->*s.Step)();
        EXPECT_EQ(w->FromLabel()->text().toStdString(), s.From) << "the step was taken";
        EXPECT_EQ(w->Areas()->currentRow(), 1);
        EXPECT_EQ(w->Detail("název:"_cz)->text(), QString::fromUtf8("Jezírko"));
        // The lexicon itself must also stand at the chosen area, not just the row in the list.
        EXPECT_EQ(lexicon.KodKU(), 600004u);
    }
}

TEST_F(LexikonWindowTest, ExportsGoToTheChosenFileAndCancelWritesNothing)
{
    TFLexikon *w = TFLexikon::Instance(nullptr);
    w->SetDate(0);
    const std::string path = FDir / "ceny.txt";
    // The first export is cancelled and the second gets a file; the check in between shows that
    // nothing was written by the first.
    Script.Cancel();
    w->ExportAreas();
    EXPECT_FALSE(std::filesystem::exists(path));
    Script.ChooseFile(QString::fromStdString(path));
    w->ExportAreas();
    // Covers both questions, the cancelled one too: each asks for a file to save and proposes the
    // same name.
    for (const testsupport::AskedDialog &asked : Script.Asked()) {
        EXPECT_TRUE(asked.File.Save);
        EXPECT_EQ(asked.File.FileName, QStringLiteral("KUFull.txt"));
    }
    // Opened as binary so that the CR LF line ends are compared as written.
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    EXPECT_EQ(bytes.str(), "600001 0\r\n600002 0\r\n600003 0\r\n610001 0\r\n");

    // The folder does not exist, so the file cannot be created and a message must say so.
    Script.ChooseFile(QStringLiteral("/nonexistent-dir/x/Lexikon.txt"));
    w->ExportAreas();
    ASSERT_EQ(Boxes.size(), 1u);
    // rfind with position 0 tests for a beginning: the text may go on after these words.
    EXPECT_EQ(Boxes[0].rfind("Soubor /nonexistent-dir/x/Lexikon.txt nelze vytvořit", 0), 0u) << Boxes[0];
}

TEST_F(LexikonWindowTest, AreaChosenOrKonecGivesTheResult)
{
    TFLexikon *w = TFLexikon::Instance(nullptr);
    w->SetDate(0);
    w->Search(QStringLiteral("Blansko"));
    w->Areas()->setCurrentRow(1);
    // Row 1 of Blansko is 600003. Taking an area ends the window's role as the shared one, but the
    // object stays alive for its result to be read, so the test deletes it.
    w->TakeArea();
    EXPECT_EQ(w->ChosenArea(), 600003u);
    EXPECT_EQ(TFLexikon::Existing(), nullptr);  // the next command makes a new window
    delete w;

    TFLexikon *again = TFLexikon::Instance(nullptr);
    again->SetDate(0);
    again->Konec();
    // 0 means that no area was chosen.
    EXPECT_EQ(again->ChosenArea(), 0u);
}

TEST_F(LexikonWindowTest, CadastreTreeAndAChosenDateRebuildIt)
{
    TFLexikon *w = TFLexikon::Instance(nullptr);
    w->SetDate(0);
    w->Pages()->setCurrentIndex(1);
    ASSERT_EQ(w->CadastreTree()->topLevelItemCount(), 1);
    EXPECT_EQ(w->CadastreTree()->topLevelItem(0)->childCount(), 2);
    // Three is the number of areas in the district, which has just two municipalities.
    EXPECT_EQ(w->CadastreTree()->topLevelItem(0)->child(0)->childCount(), 3);

    // the program's calendar, opened on today without a target: "&Konec ..." is a cancel
    bool onToday = false, targetless = false;
    // The calendar's state is noted inside the handler, since it is open only then, and checked
    // after ChooseDate returns.
    Script.Form<TFKalendar>([&](TFKalendar &calendar) {
        onToday = calendar.Calendar()->selectedDate() == QDate::currentDate();
        targetless = !calendar.TransferItem()->isEnabled();
        calendar.done(2);
    });
    w->ChooseDate();
    EXPECT_TRUE(onToday);
    EXPECT_TRUE(targetless);
    // A cancelled calendar leaves the page as it was, while a chosen date below goes back to the
    // first page.
    EXPECT_EQ(w->Pages()->currentIndex(), 1);
    const QDate today = QDate::currentDate();
    EXPECT_EQ(w->Datum(), LexikonDay(today.year(), today.month(), today.day()));
    Script.Form<TFKalendar>([](TFKalendar &calendar) {
        calendar.SetDate(2005, 6, 1);
        calendar.Choose(false);
    });
    w->ChooseDate();
    EXPECT_EQ(w->Pages()->currentIndex(), 0);
    EXPECT_EQ(w->Datum(), LexikonDay(2005, 6, 1));
    EXPECT_EQ(w->CadastreTree()->topLevelItemCount(), 1);
    // Both scripted calendars were really opened.
    EXPECT_EQ(Script.Unused(), 0u);
    // The calendar is held by a global and not by the window, so the test removes it.
    delete WKalendar;
}

// ---- the address frame ----

using AdresaHost = testsupport::AddressHost;

// Adds a host form with the address frame, bound to a data object whose fields the tests read.
// Host is declared last and so destroyed first, before the data and the lexicon it works with.
class AdresaFrameTest : public LexikonWindowTest {
protected:
    AdresaFrameTest() : Data(&testsupport::AddressHolderClass())
    {
        // Must come before CreateForm: it names the data that the next form made will take.
        SetNextFormData(&Data, nullptr);
        Host.reset(CreateForm<AdresaHost>());
        Host->Frame->SetLexiconForTest(&Lexicon);
    }
    // Sets the text as if the user had typed it, which is what starts the search for the town.
    void TypeTown(const char *town)
    {
        const TQXString text(town);
        Host->Frame->Town()->SetData(&text, sopUser);
    }
    std::string Psc() { return QXToUtf8(Data.GetString("Nemovitost.PSC")); }

    TQXDataClassObject Data;
    TinyLexikon Lexicon;
    std::unique_ptr<AdresaHost> Host;
};

// "Blansko" has one place, number 5, which leads to area 600002 and its code 67801. It replaces
// the code already there, while an unknown town leaves that alone.
TEST_F(AdresaFrameTest, TownWithOneMatchOverwritesThePostalCodeAndNoMatchLeavesIt)
{
    Data.SetString("Nemovitost.PSC", "111 11");
    TypeTown("Kocourkov");
    EXPECT_EQ(Psc(), "111 11");
    TypeTown("Blansko");
    EXPECT_EQ(Psc(), "678 01");
    EXPECT_EQ(Lexicon.Ku, 600002u);
    EXPECT_EQ(Host->Frame->PostalCode()->text(), QStringLiteral("678 01"));
}

// With two places named "Lhota" the user has to choose. Closing the list changes nothing; choosing
// the second place leads over number 8 to area 610001 and the code 602 00.
TEST_F(AdresaFrameTest, SeveralMatchesAskThePickList)
{
    std::vector<QString> shown;
    Script.Form<TFObce>([&shown](TFObce &list) {
        // Column 1 tells the places apart, as both have the same name.
        for (int i = 0; i < list.List()->topLevelItemCount(); ++i)
            shown.push_back(list.List()->topLevelItem(i)->text(1));
        return 0;  // closed without a choice
    });
    TypeTown("Lhota");
    EXPECT_EQ(shown, (std::vector<QString>{QStringLiteral("Blansko"), QStringLiteral("Brno")}));
    EXPECT_EQ(Psc(), "");
    Script.Form<TFObce>([](TFObce &list) {
        list.List()->setCurrentItem(list.List()->topLevelItem(1));
        list.ChooseSelected();
        // Hands on the result that ChooseSelected set, so the frame sees a choice and not a
        // cancel.
        return list.result();
    });
    TypeTown("Lhota u Brna");  // the edit stores only a changed text
    TypeTown("Lhota");
    EXPECT_EQ(Psc(), "602 00");
}

// The lexicon window has its own session from the factory, so Lexicon.Ku shows what the frame
// itself took over: 0 after "Konec", the chosen area after TakeArea.
TEST_F(AdresaFrameTest, LexikonButtonFillsOnlyEmptyFieldsAndKonecChangesNothing)
{
    Script.Form<TFLexikon>([](TFLexikon &window) { window.Konec(); });
    Host->Frame->LexikonButtonClick();
    EXPECT_EQ(Psc(), "");
    EXPECT_EQ(Lexicon.Ku, 0u);

    // The town is filled in and the postal code still empty, so one field must stay and the other
    // be filled by the same click.
    Data.SetString("Nemovitost.Mesto", "Moje obec");
    Script.Form<TFLexikon>([](TFLexikon &window) {
        window.Search(QStringLiteral("Brno"));
        window.Areas()->setCurrentRow(0);
        window.TakeArea();
        EXPECT_EQ(window.ChosenArea(), 610001u);
    });
    Host->Frame->LexikonButtonClick();
    EXPECT_EQ(Lexicon.Ku, 610001u);
    EXPECT_EQ(Psc(), "602 00");
    EXPECT_EQ(QXToUtf8(Data.GetString("Nemovitost.Mesto")), "Moje obec");
}

}  // namespace
