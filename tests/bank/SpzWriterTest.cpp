// The SPZ record sequence on bare document and work data: the layout every file shares, the
// choices by property type, the owners, the risk list and the per-unit copy.
#include "BankData.h"
#include "BankHouses.h"
#include "SpzFormat.h"
#include "SpzWorkData.h"
#include "SpzWriter.h"

#include "Cp1250.h"
#include "HookGuard.h"
#include "QXException.h"
#include "QXDataObject.h"
#include "QXList.h"
#include "Streams.h"
#include "TestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace spzwritertest {

using Records = std::vector<std::pair<std::string, std::string>>;

// The records of a file; a line that breaks the layout fails the test.
Records Parse(const std::string &bytes)
{
    // A record is one line: '<', the tag padded with blanks to 18 characters, '>', then the text
    // up to CR LF. The text therefore starts at character 20, and a record without text is exactly
    // 20 characters long.
    Records out;
    for (size_t at = 0; at < bytes.size();) {
        const size_t end = bytes.find("\r\n", at);
        EXPECT_NE(end, std::string::npos) << "no CR LF after " << at;
        // The expectation above does not stop the function, so the loop has to: npos + 2 wraps
        // round to 1, and reading would start again near the top of the file.
        if (end == std::string::npos)
            break;
        const std::string line = bytes.substr(at, end - at);
        // This also only records a failure. On a line shorter than 20 characters the substr calls
        // below throw std::out_of_range, which ends the test.
        EXPECT_TRUE(line.size() >= 20 && line[0] == '<' && line[19] == '>') << line;
        std::string tag = line.substr(1, 18);
        // Only the tag loses its padding. For a tag of blanks alone find_last_not_of gives npos,
        // npos + 1 is 0 and the whole tag is erased.
        tag.erase(tag.find_last_not_of(' ') + 1);
        out.emplace_back(tag, line.substr(20));
        at = end + 2;
    }
    return out;
}

// Looks records up by tag. The map holds one record per tag, so a repeated tag and the order of
// the records show only in Records itself; tests of those go through Tags or count the records.
std::map<std::string, std::string> ByTag(const Records &records)
{
    return {records.begin(), records.end()};
}

// Each test starts from a fresh document D and work data W, changes the items it needs and reads
// the export back through Write. Both stay as the test left them between two calls of Write, so a
// loop over cases has to set again whatever must not carry over.
class SpzWriterTest : public ::testing::Test {
protected:
    // The comma expression makes Register run before GetReviewDataClass is asked for the class of
    // D.
    SpzWriterTest()
        : D((bankhouses::Register(), GetReviewDataClass())),
          W(TQXDataClassObject::CreateDCO(GetSPZExtraClass()))
    {
        // A fixed version makes "fd_poz_obj" predictable; the unary plus turns the lambda into a
        // plain function pointer.
        SPZVersionText.Set(+[] { return TQXString("9.8.7"); });
        // The owner groups are numbered from the first row of this list, so a test that adds
        // owners needs it empty to know which group each one lands in.
        D.GetList("Vlastnici")->Clear();
    }
    Records Write(const TSPZUnitSelection &selection = TSPZUnitSelection())
    {
        TMemoryStream stream;
        EXPECT_TRUE(WriteSPZ(stream, D, *W, selection));
        return Parse(testsupport::StreamBytes(stream));
    }
    std::vector<std::string> Tags(const Records &records)
    {
        std::vector<std::string> tags;
        for (const auto &r : records)
            tags.push_back(r.first);
        return tags;
    }

    // Declared first, so it exists before the constructor body sets SPZVersionText and is
    // destroyed after D and W.
    testsupport::HookGuard Guard;
    TQXDataClassObject D;
    std::unique_ptr<TQXDataObject> W;
};

// Every property type without units writes the same 333 records in the same order, from the
// header to the footer; the owners, summaries and unit groups are there also when empty.
TEST_F(SpzWriterTest, EveryTypeWritesTheSameRecordsInOrder)
{
    D.SetWord("Typ nemovitosti", 0);
    // The tags for type 0 are the yardstick; the other types are compared with this list as a
    // whole, so a missing, extra or moved record fails.
    const std::vector<std::string> house = Tags(Write());
    ASSERT_FALSE(house.empty());
    EXPECT_EQ(house.front(), "HD");
    EXPECT_EQ(house.back(), "FT");
    EXPECT_EQ(house.size(), 333u);
    // The last numbers of the owner and unit groups, which must be there although the document has
    // neither owners nor units.
    for (const char *tag : {"fd_vl_priezvisko10", "fd_vl_adresa10", "pr_bj_dom5", "pr_bj_ocena5", "pr_nbj_ocena5"})
        EXPECT_NE(std::find(house.begin(), house.end(), tag), house.end()) << tag;
    // The comma expression sets the type before Write runs; the texts may differ between types,
    // the tags may not.
    for (uint16_t type : {3, 31, 4, 5, 99, 53, 72, 150, 106})
        EXPECT_EQ(Tags((D.SetWord("Typ nemovitosti", type), Write())), house) << type;
    const auto r = ByTag(Write());
    EXPECT_EQ(r.at("HD"), "Znalecký Posudok - verze 15.01.02"_cz);
    EXPECT_EQ(r.at("FT"), "This is THE END!");
    EXPECT_EQ(r.at("fd_poz_obj"), "verze 9.8.7");
}

// One set of data is exported under several types, with only the type changing. The inputs differ
// from each other so that a result tells its source: 1 + 3 = 4 floors come from the document, 2 +
// 4 = 6 from the work data.
TEST_F(SpzWriterTest, ChoicesByPropertyType)
{
    // A two-digit year is completed, "85" to 1985, and a full date gives its year, "1.1.2001" to
    // 2001.
    D.SetString("Datum dokonceni", "85");
    D.SetString("Datum rekonstrukce", "1.1.2001");
    D.SetByte("Technicky stav", 7);
    D.SetWord("Pocet PP", 1);
    D.SetWord("Pocet NP", 3);
    D.SetWord("Pocet bytu", 9);
    W->SetWord("POCET_PP", 2);
    W->SetWord("POCET_NP", 4);
    // A zero here is written as "0,1" in "fd_ss_vechod", whatever the type.
    D.SetDouble("Vecna celkem SS", 0);
    D.SetDouble("Vecna poz SS", 777);
    D.SetDouble("Porovnavaci SS", 888);
    // With no usual price in the document, the buildings and farmland below take "OC SS" of the
    // work data: 1500.5 is written as 1501, so a half goes up and not to the even 1500. Land gets
    // "0,1".
    D.SetDouble("Obvykla cena SS", NAN);
    W->SetDouble("OC SS", 1500.5);
    W->SetString("SOUHRN_BYT_DUM", "12");
    W->SetString("SOUHRN_NEBYT_DUM", "13");
    W->SetString("SOUHRN_DUM_TYP", "bungalov");
    // Each row holds the texts expected for one type. An empty string means the record is there
    // without text, since at() would throw if the tag were missing.
    const struct {
        uint16_t type;
        const char *code, *built, *state, *floors, *above, *flats, *flat, *unit, *house, *porhod, *hodzais;
    } cases[] = {
        {0, "RD", "1985", "2", "6", "4", "", "", "", "bungalov", "888", "1501"},
        {3, "B", "1985", "2", "4", "3", "9", "12", "", "", "888", "1501"},
        {104, "N", "1985", "2", "4", "3", "9", "", "13", "", "888", "1501"},
        {106, "BD", "1985", "2", "4", "3", "9", "12", "13", "", "888", "1501"},
        {5, "P", "", "0", "0", "0", "", "", "", "", "777", "0,1"},
        // farmland: no building dates like land, floors of the work data, values not land's
        {99, "P", "", "0", "6", "4", "", "", "", "", "888", "1501"},
        {53, "ADM", "1985", "2", "6", "4", "", "", "", "", "888", "1501"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        D.SetWord("Typ nemovitosti", c.type);
        const auto r = ByTag(Write());
        EXPECT_EQ(r.at("fd_nem_typ"), c.code);
        EXPECT_EQ(r.at("fd_stavba_dok"), c.built);
        // The first character of an empty string is its terminator, so the reconstruction year is
        // expected just where a year of completion is. The same test below ties the counters and
        // the 777 to a unit or house text being present.
        EXPECT_EQ(r.at("fd_stavba_rekon"), *c.built ? "2001" : "");
        EXPECT_EQ(r.at("grp_stav_stavby"), c.state);
        EXPECT_EQ(r.at("fd_podl_poc"), c.floors);
        EXPECT_EQ(r.at("fd_nadz_poc"), c.above);
        EXPECT_EQ(r.at("fd_byt_poc"), c.flats);
        EXPECT_EQ(r.at("fd_bj_dom"), c.flat);
        EXPECT_EQ(r.at("ctr_fd_bj_zad"), *c.flat ? "1" : "0");
        EXPECT_EQ(r.at("fd_bj_spl_pod"), *c.flat ? "777" : "");
        EXPECT_EQ(r.at("fd_nbj_dom"), c.unit);
        EXPECT_EQ(r.at("fd_rd_typ"), c.house);
        EXPECT_EQ(r.at("ctr_fd_rd_zad"), *c.house ? "1" : "0");
        EXPECT_EQ(r.at("fd_rd_pp"), "0");
        EXPECT_EQ(r.at("fd_ss_porhod"), c.porhod);
        EXPECT_EQ(r.at("fd_ss_vechod"), "0,1");
        EXPECT_EQ(r.at("fd_ss_hodzais"), c.hodzais);
        EXPECT_EQ(r.at("chk_priloha"), c.type == 106 ? "True" : "False");
    }
}

// A year beyond any number stops the export in Czech, naming the field where the user typed it.
TEST_F(SpzWriterTest, AYearBeyondAnyNumberNamesItsField)
{
    // The number reported is the one in the year's place: the whole text, the part before the
    // first dot of the second case although 1985 ends it, and the last part of the third.
    // 2147483648 is one more than a signed 32-bit integer holds.
    const struct {
        const char *Item, *Text, *Message;
    } cases[] = {
        {"Datum dokonceni", "12345678901", "Položka „Stavba dokončena v roce“: '12345678901' není platný rok."},
        {"Datum zmeny", "99999999999.5.1985", "Položka „Zásadní změna stavby v roce“: '99999999999' není platný rok."},
        {"Datum rekonstrukce", "1.1.2147483648", "Položka „Dílčí rekonstrukce v roce“: '2147483648' není platný rok."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Item);
        // All three items go back to a valid year first; the bad year of the case before would
        // otherwise still be there and could be the one named.
        for (const char *item : {"Datum dokonceni", "Datum zmeny", "Datum rekonstrukce"})
            D.SetString(item, "1985");
        D.SetString(c.Item, c.Text);
        TMemoryStream stream;
        // The table holds UTF-8, so the expected message is converted before the comparison, which
        // takes the whole text and not a part of it.
        EXPECT_THAT([&] { WriteSPZ(stream, D, *W, TSPZUnitSelection()); },
                    testing::ThrowsMessage<EQXException>(testing::StrEq(Utf8ToQX(c.Message).ToCharPtr())));
    }
}

TEST_F(SpzWriterTest, CodedRecords)
{
    // The value 255 has no common result: it gives "0" for the loan purpose, "2" for the technical
    // state and no text for the construction. Several bits can also have a code of their own, as
    // 0b110 gives 7.
    const struct {
        const char *item;
        uint8_t value;
        const char *tag, *expected;
    } cases[] = {
        {"Ucel uveru", 255, "grp_ucel_uveru", "0"},   {"Ucel uveru", 0, "grp_ucel_uveru", "1"},
        {"Technicky stav", 0, "grp_stav_stavby", "1"}, {"Technicky stav", 2, "grp_stav_stavby", "2"},
        {"Technicky stav", 4, "grp_stav_stavby", "3"}, {"Technicky stav", 255, "grp_stav_stavby", "2"},
        {"Druh vyuziti", 0, "grp_vyuziti", "1"},       {"Druh vyuziti", 0b110, "grp_vyuziti", "7"},
        {"Druh vyuziti", 0b1000, "grp_vyuziti", "3"},  {"Druh vyuziti", 0b100000, "grp_vyuziti", "9"},
        {"Druh vyuziti", 0b1000000, "grp_vyuziti", "1"}, {"Druh polohy", 0b100000, "grp_poloha", "6"},
        {"Druh polohy", 0, "grp_poloha", "1"},         {"Druh dopravy", 0b10000, "chk_vsc_dial2", "True"},
        {"Konstrukce", 255, "grp_konstrukcia", ""},
    };
    // The values of earlier rows stay in D, so each row checks its own tag and nothing else.
    for (const auto &c : cases) {
        D.SetByte(c.item, c.value);
        EXPECT_EQ(ByTag(Write()).at(c.tag), c.expected) << c.item << " " << int(c.value);
    }
    // Bit 11 alone must tick its own box and leave the others clear.
    D.SetDword("Druh pripojky", 1u << 11);
    auto r = ByTag(Write());
    EXPECT_EQ(r.at("chk_kanal"), "True");
    EXPECT_EQ(r.at("chk_voda"), "False");
    // An empty surname gives way to the company. The applicant's names come from the document and
    // the other person's from the work data, where the surname is filled in and used.
    D.SetString("Objednatel.Prijmeni", "");
    D.SetString("Objednatel.Spolecnost", "Firma");
    W->SetString("PRIJMENI", "Dvořák"_cz);
    W->SetString("SPOLECNOST", "");
    // With this kind of building the budget goes to "fd_vklad_dokon" and "fd_vklad_min" stays
    // empty; 2500000.5 is rounded up to 2500001.
    D.SetDword("Typ stavby", 1);
    W->SetDouble("Rozpocet", 2500000.5);
    r = ByTag(Write());
    EXPECT_EQ(r.at("fd_ob_priezvisko"), "Firma");
    EXPECT_EQ(r.at("fd_hot_priezvisko"), "Dvořák"_cz);
    EXPECT_EQ(r.at("fd_vklad_min"), "");
    EXPECT_EQ(r.at("fd_vklad_dokon"), "2500001");
    // A single blank, not an empty text; Parse keeps it because it trims only the tag.
    EXPECT_EQ(r.at("fd_nem_ulica"), " ");
}

// Ten owner groups always; an eleventh owner is not written.
TEST_F(SpzWriterTest, TenOwnerGroups)
{
    // Counting from 1 makes the number in the name equal the number of the group, so the tenth
    // group must show the tenth owner.
    for (int i = 1; i <= 11; ++i) {
        TQXDataObject *o = bankhouses::AddRow(D, "Vlastnici", TQXDataClass::FindDataClass("DC_LV_VLASTNIK"));
        o->SetString("Vlastnik.Prijmeni", ("Vlastník "_cz + std::to_string(i)).c_str());
    }
    const auto r = ByTag(Write());
    EXPECT_EQ(r.at("fd_vl_priezvisko10"), "Vlastník 10"_cz);
    EXPECT_EQ(r.at("fd_vl_druh10"), "1");
    EXPECT_EQ(r.count("fd_vl_priezvisko11"), 0u);
}

// The result is the codes, a semicolon and the texts in the same order. Marks that share a general
// code give it once: positions 1 and 3 of the first item give "1,11,12". The last row holds values
// that do not count, such as 3 at a position where 4 does.
TEST_F(SpzWriterTest, RiskList)
{
    using Set = std::vector<std::pair<const char *, std::pair<uint16_t, uint8_t>>>;
    const char *m = "Rizika místo"_cz, *p = "Rizika právo"_cz, *b = "Rizika břemeno"_cz, *s = "Rizika stav";
    const struct {
        Set set;
        const char *expected;
    } cases[] = {
        {{}, ""},
        {{{m, {2, 2}}}, "1,10; negativní vlivy okolí, Hluk-vibrace"_cz},
        {{{m, {1, 2}}, {m, {3, 2}}}, "1,11,12; negativní vlivy okolí, Znečištění, Přírodní rizika"_cz},
        {{{m, {0, 4}}, {p, {4, 2}}, {b, {0, 5}}, {b, {1, 2}}, {p, {0, 2}}, {b, {6, 2}}, {m, {6, 2}}},
         "2,4,5,6,7,8,9; zaplavova oblast, riziko přístupu, věcná břemena, předkupní právo, evidence v KN, "
         "ostatní rizika, sociální rizika"_cz},
        // the second list brings its own comma, also when nothing precedes it
        {{{b, {3, 2}}}, ",15; , Exekuce"},
        {{{s, {0, 4}}, {b, {2, 2}}}, ",13,14; , Regulovaný nájemník, Zástava"_cz},
        {{{m, {0, 3}}, {m, {1, 1}}, {b, {0, 3}}, {p, {5, 1}}}, ""},
    };
    // A new document for each case, so that no mark is left from the one before.
    for (const auto &c : cases) {
        TQXDataClassObject d(GetReviewDataClass());
        // The table gives the position first and the value second, while SetByte takes the value
        // before the position.
        for (const auto &[item, at] : c.set)
            d.SetByte(item, at.second, at.first);
        EXPECT_STREQ(MakeSPZRiskList(d).ToCharPtr(), c.expected);
    }
}

// An apartment building lists its units in groups; the garages run on after the
// non-residential units; the averages take only units with both area and price.
TEST_F(SpzWriterTest, UnitGroupsAndAverages)
{
    D.SetWord("Typ nemovitosti", 106);
    TQXDataObject &overview = *D.GetDataObject("Přehled jednotek BS"_cz);
    // The value is half the price so that the two columns cannot be confused: a flat priced
    // 1000000 must show 500000 in "pr_bj_cena" and 1000000 in "pr_bj_ocena".
    const auto add = [&](const char *list, const char *number, double area, double price) {
        TQXDataObject *u = bankhouses::AddRow(overview, list, overview.GetListClass(list));
        u->SetString("Objekt", "A");
        u->SetString("Cislo", number);
        u->SetDouble("Plocha", area);
        u->SetDouble("Upravena plocha", area);
        u->SetDouble("OCS", price);
        u->SetDouble("VHS", price / 2);
    };
    for (int i = 1; i <= 7; ++i)
        add("Byty", std::to_string(i).c_str(), i == 7 ? NAN : 50, 1000000);
    add("Nebyty", "N1", 0.5, 100000);
    add("Garaze", "G1", 0.5, 300000);
    add("Garaze", "G2", 0.25, 200000);
    // The selection names the list of units and the items that fill the value and price columns.
    TSPZUnitSelection selection;
    selection.Overview = "Přehled jednotek BS"_cz;
    selection.ValueItem = "VHS";
    selection.PriceItem = "OCS";
    const Records records = Write(selection);
    const auto r = ByTag(records);
    // Seven flats make seven groups, more than the five written when there are none, and no empty
    // group follows them.
    EXPECT_EQ(r.at("pr_bj_cislo7"), "7");
    EXPECT_EQ(r.count("pr_bj_dom8"), 0u);
    EXPECT_EQ(r.at("pr_nbj_cislo1"), "N1");
    // N1 takes group 1, G1 group 2 and G2 group 3; groups 4 and 5 stay empty to make up five.
    EXPECT_EQ(r.at("pr_nbj_cislo3"), "G2");
    EXPECT_EQ(r.at("pr_nbj_cislo4"), "");
    EXPECT_EQ(r.at("pr_nbj_ocena5"), "");
    EXPECT_EQ(r.at("pr_bj_cena1"), "500000");
    EXPECT_EQ(r.at("pr_bj_ocena1"), "1000000");
    // An item that was never set leaves its record empty instead of writing a zero.
    EXPECT_EQ(r.at("pr_bj_terasa1"), "");
    EXPECT_EQ(r.at("pr_avg_bj"), "20000");  // six flats of 50 m² at 1 000 000, the seventh has no area
    EXPECT_EQ(r.at("pr_avg_nbj"), "0");     // 0.5 m² is not above 1
    // (300000 + 200000) / 2 garages = 250000; divided by their 0.75 m² it would be 666667.
    EXPECT_EQ(r.at("pr_avg_garaz"), "250000");  // per garage when the area is not above 1
    EXPECT_EQ(r.at("pr_avg_gr_statie"), "250000");
    EXPECT_EQ(r.at("pr_koef_balkon"), "0");  // 0.3 with no decimals
    EXPECT_EQ(r.at("pr_koef_terasa"), "0");
    EXPECT_EQ(r.at("pr_koef_sklad"), "1");
    // Counted in the records and not in the map, which would hide a group written twice. The
    // prefix must stand at the start of the tag, so the non-residential groups are left out.
    size_t groups = 0;
    for (const auto &record : records)
        groups += record.first.rfind("pr_bj_dom", 0) == 0;
    EXPECT_EQ(groups, 7u);
    // the tenth group's tag: the name, the number and seven blanks
    TMemoryStream stream;
    // Nine characters of name and two of number leave seven of the 18 to fill. The tag ends at
    // '>'; no text or CR LF comes with it.
    WriteSPZTag(stream, "pr_bj_dom", 10);
    EXPECT_EQ(testsupport::StreamBytes(stream), "<pr_bj_dom10       >");
}

// A unit's file stands for a flat or non-residential unit with the unit's values by "Typ
// stavby"; the document it was made from stays as it was.
TEST_F(SpzWriterTest, UnitFileTakesTheUnitsValues)
{
    D.SetWord("Typ nemovitosti", 106);
    // The document's figures are single digits and the unit's are in the hundreds, so each
    // expected text shows which of the two it came from.
    D.SetDouble("Vecna poz SS", 5);
    D.SetDouble("Obvykla cena min", 6);
    D.SetDouble("Porovnavaci SS", 7);
    D.SetDouble("Porovnavaci BS", 8);
    D.SetDouble("Obvykla cena BS", 9);
    TQXDataClassObject unit(TQXDataClass::FindDataClass("DC_PREHLED_JEDNOTEK_ITEM"));
    unit.SetString("Objekt", "A-1");
    unit.SetString("Cislo", "12/3");
    const std::pair<const char *, double> values[] = {{"UC", 100}, {"CV", 200}, {"VHS", 300}, {"VHB", 400},
                                                      {"OCS", 500}, {"OCB", 600}, {"GOC", 700}, {"Plocha", 61}};
    for (const auto &[item, value] : values)
        unit.SetDouble(item, value);
    // Kind 0 puts the unit's UC and VHS in the "ss" records and zeros in the "bs" ones. Kind 1
    // keeps VHS in "ss" and puts UC, VHB and OCB in "bs"; kind 2 puts UC, VHS and OCS there. A
    // zero is written "0,1" in "fd_ss_vechod" but "0" in "fd_bs_vechod".
    const struct {
        uint32_t typ;
        TSPZUnitKind kind;
        const char *type, *summary, *ssPorhod, *ssVechod, *bsPorhod, *bsVechod, *bsHodzais;
    } cases[] = {
        {0, TSPZUnitKind::Flat, "B", "fd_bj_", "100", "300", "0", "0", "0"},
        {1, TSPZUnitKind::NonResidential, "N", "fd_nbj_", "0", "300", "100", "400", "600"},
        {2, TSPZUnitKind::Garage, "N", "fd_nbj_", "0", "0,1", "100", "300", "500"},
        {5, TSPZUnitKind::Flat, "B", "fd_bj_", "7", "0,1", "8", "0", "9"},  // other kinds keep the document's
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typ);
        D.SetDword("Typ stavby", c.typ);
        TMemoryStream stream;
        EXPECT_TRUE(WriteSPZUnit(stream, unit, D, *W, c.kind));
        const auto r = ByTag(Parse(testsupport::StreamBytes(stream)));
        // The summary records have the same names for both sorts of unit and differ in the prefix,
        // which the table gives.
        const auto at = [&](const char *name) { return r.at(std::string(c.summary) + name); };
        EXPECT_EQ(r.at("fd_nem_typ"), c.type);
        EXPECT_EQ(r.at("ctr_pocet_bj"), "5");
        EXPECT_EQ(at("dom"), "A-1");
        EXPECT_EQ(at("cislo"), "12/3");
        EXPECT_EQ(at("pp"), "61");
        EXPECT_EQ(at("cena"), "700");  // the linked garages' usual price
        // In the export of the whole document this record takes "Vecna poz SS"; here it must be 0
        // although that item holds 5.
        EXPECT_EQ(at("spl_pod"), "0");
        EXPECT_EQ(r.at("fd_ss_porhod"), c.ssPorhod);
        EXPECT_EQ(r.at("fd_ss_vechod"), c.ssVechod);
        EXPECT_EQ(r.at("fd_bs_porhod"), c.bsPorhod);
        EXPECT_EQ(r.at("fd_bs_vechod"), c.bsVechod);
        EXPECT_EQ(r.at("fd_bs_hodzais"), c.bsHodzais);
        EXPECT_EQ(r.at("fd_min_rek"), "0");
        // The document's own type 106 would give "True"; the file goes by the type of the unit.
        EXPECT_EQ(r.at("chk_priloha"), "False");
        // Checked after every export, as the cases share D: the last one expects the document's 7
        // in "fd_ss_porhod" after three exports that wrote other values there.
        EXPECT_EQ(D.GetWord("Typ nemovitosti"), 106);
        EXPECT_EQ(D.GetDouble("Vecna poz SS"), 5);
        EXPECT_EQ(D.GetDouble("Porovnavaci SS"), 7);
    }
}

}  // namespace spzwritertest
