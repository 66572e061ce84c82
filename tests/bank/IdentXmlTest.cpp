// The property-identification XML the bank takes with every signed package: the pack made from
// whole bank appraisals (the shipped register, the cadastre's code lists) compared byte for
// byte with reviewed copies in data/identxml, every document through xmllint; then the pack's
// rules one by one and the exporter's reports of packs it refuses.
#include "SpzAppraisals.h"
#include "IdentPack.h"
#include "IdentXml.h"
#include "KatastrData.h"

#include "Cp1250.h"
#include "Golden.h"
#include "HookGuard.h"
#include "Lexikon.h"
#include "QXDataObject.h"
#include "QXList.h"
#include "SpzWorkData.h"
#include "TestSupport.h"
#include "XmlLint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace identxmltest {

using namespace spzappraisals;

// The row stays in its list, so the pointer is good only while the list keeps it. An item of
// another class gives null, and the callers dereference the result at once, so the row must exist.
TQXDataObject *Row(TQXDataObject &o, const char *list, uint16_t i)
{
    return dynamic_cast<TQXDataObject *>(o.GetList(list)->GetItem(i));
}

// Prepares what a whole appraisal needs before a test creates one. The members are constructed
// before the constructor body, so Guard is already in place when the lexicon factory is replaced.
class IdentXmlTest : public ::testing::Test {
protected:
    IdentXmlTest()
    {
        // The classes have to be registered before the first Appraisal call, which each test makes
        // in its own body.
        bankhouses::Register();
        RegisterSPZClasses();
        TQXReview::LexiconFactory.Set([] { return std::unique_ptr<ILexikon>(std::make_unique<Lexikon>()); });
    }

    // The document as written, checked for well-formedness on the way.
    std::string Written(TQXDataObject &pack)
    {
        // The checks are expectations and not assertions, so a rejected document is still returned
        // and the comparison with the golden copy can show where it went wrong. An empty answer
        // from XmlLint means it had no complaint.
        const TIdentXml xml = WriteIdentificationXml(pack);
        EXPECT_TRUE(xml.Valid) << QXToUtf8(xml.Errors);
        EXPECT_TRUE(xml.Generated);
        EXPECT_EQ(testsupport::XmlLint(xml.Xml), "");
        return xml.Xml;
    }

    testsupport::HookGuard Guard;
    FixedClock Clock;
    testsupport::TempDir Dir;
};

// A second sheet in a territory the register does not know, with its own region texts, a
// building outside the cadastre, two units and parcels with codes to translate.
void SecondSheet(TQXDataObject &d)
{
    // The tests rely on this sheet's exact contents: three owner rows, two buildings, two units
    // and two parcels. A change here moves the golden documents and the counts in the tests below.
    TQXDataObject *sheet = AddRow(d, "Listy vlastnictvi");
    sheet->SetString("Název"_cz, "0815");
    sheet->SetDword("Kód KU"_cz, 999999);
    sheet->SetDword("Kód obce"_cz, 583341);
    sheet->SetString("Kód region"_cz, "CZ064");
    sheet->SetString("Kód okres"_cz, "CZ0643");
    sheet->SetString("Kraj TXT", "Jihomoravský kraj"_cz);
    sheet->SetString("Okres TXT", "Brno-venkov");
    sheet->SetString("Obec TXT", "Kuřim"_cz);
    sheet->SetString("KU TXT", "Kuřim & okolí"_cz);
    TQXDataObject *spouses = AddOwner(*sheet, "Jiří"_cz, "Černý"_cz, "", 2, 1, 1);
    // With the ready-made name and address emptied, the pack has to compose both from the owner's
    // separate fields, giving "Jiří Černý" and "Tyršova 12, 664 34 Kuřim".
    spouses->SetString("Nazev", "");
    spouses->SetString("Adresa", "");
    // Blanks around the number and the slash inside it are there to be removed: the pack holds
    // 7512311234.
    spouses->SetString("Vlastnik.ICO", " 751231/1234 ");
    // A second person in the same row makes the pack write two owners, each with their own address
    // and number but the same ownership type.
    spouses->SetString("Vlastnik 2.Jmeno", "Alena");
    spouses->SetString("Vlastnik 2.Prijmeni", "Černá"_cz);
    spouses->SetString("Vlastnik 2.Ulice", "Nádražní"_cz);
    spouses->SetString("Vlastnik 2.CP", "7");
    spouses->SetString("Vlastnik 2.Mesto", "Brno");
    spouses->SetString("Vlastnik 2.PSC", "602 00");
    spouses->SetString("Vlastnik 2.ICO", "785512/0012");
    TQXDataObject *company = AddOwner(*sheet, "", "", "Nula a syn s.r.o.", 1, 1, 2);
    // The leading zeros must survive, so the number has to stay text all the way.
    company->SetString("Vlastnik.ICO", "00012345");
    company->SetBool("IsValidated", true);
    // An owner with nothing filled in still becomes an entry: name and address turn into the word
    // "null" and the number into "0".
    TQXDataObject *nameless = AddOwner(*sheet, "", "", "", 0, 1, 2);
    nameless->SetString("Nazev", "");
    nameless->SetString("Adresa", "");

    // This building does not reach the pack, so the house added after it is the pack's building 0.
    TQXDataObject *outside = AddRow(*sheet, "Stavby");
    outside->SetString("CP", "77");
    outside->SetByte("IsPomocnaIdent", 0);
    TQXDataObject *house = AddRow(*sheet, "Stavby");
    house->SetString("Id", "8812345609");
    house->SetString("CP", "015");
    house->SetString("CastObce", "Kuřim"_cz);
    // 0xFFFFFFFF is the unset value of a Dword; for this code the pack turns it into 0.
    house->SetDword("CastObceCode", 0xFFFFFFFFu);
    house->SetString("TypStavby", "Budova s číslem popisným"_cz);
    // The stored code counts from 0 and the cadastre's from 1, so the pack must hold 1 here. The
    // flat's unit type below is translated the same way.
    house->SetDword("TypStavbyCode", 0);
    house->SetString("ZpusobVyuziti", "Bytový dům"_cz);
    house->SetDword("ZpusobVyuzitiCode", 6);
    house->SetBool("IsValidated", true);

    TQXDataObject *flat = AddRow(*sheet, "Jednotky");
    flat->SetString("CisloStavby", "015");
    flat->SetString("CisloJednotky", "3");
    flat->SetString("TypJednotky", "Byt nebo nebytový prostor"_cz);
    flat->SetDword("TypJednotkyCode", 0);
    flat->SetDword("ZpusobVyuzitiCode", 18);
    flat->SetDword("SPodil 1", 612);
    flat->SetDword("SPodil 2", 10000);
    flat->SetDword("SPodil P1", 612);
    flat->SetDword("SPodil P2", 10000);
    TQXDataObject *numbered = AddRow(*sheet, "Jednotky");
    numbered->SetString("CisloStavby", "015");
    numbered->SetString("CisloJednotky", "4");
    numbered->SetString("TypJednotky", "1");
    numbered->SetDword("TypJednotkyCode", 7);  // no row of the list has it

    TQXDataObject *parcel = AddRow(*sheet, "Pozemky");
    parcel->SetString("PCKmen", "1204");
    parcel->SetString("PCPoddeleni", "2");
    parcel->SetDword("Vymera", 312);
    parcel->SetDword("CislovaniCode", 1);
    parcel->SetDword("TypParcelyCode", 0);
    parcel->SetDword("DruhPozemkuCode", 13);
    parcel->SetDword("UrceniVymeryCode", 0);
    // A parcel with neither number nor known area: the pack keeps the row, with the number "0" and
    // the area 0.
    TQXDataObject *empty = AddRow(*sheet, "Pozemky");
    empty->SetDword("Vymera", 0xFFFFFFFFu);
}

// The codes of the appraisal's own sheet in Kuřim, as the title page's import sets them.
void RegionCodes(TQXDataObject &d)
{
    // Writes to the first sheet without checking that there is one, so the sheet list must not be
    // empty. RefusedAndPartialPacks clears the list and therefore adds its sheet before calling
    // Figures.
    TQXDataObject &sheet = *Row(d, "Listy vlastnictvi", 0);
    sheet.SetString("Kód region"_cz, "CZ064");
    sheet.SetString("Kód okres"_cz, "CZ0643");
    sheet.SetDword("Kód obce"_cz, 583341);
}

// Fills the values behind the document's figures, with different amounts in the SS and BS fields,
// so a golden copy shows which pair was taken.
void Figures(TQXDataObject &d)
{
    RegionCodes(d);
    // A fraction of .5 here and of .49 in the next value put one amount on the rounding limit and
    // one just below it.
    d.SetDouble("Reprodukcni SS", 4567890.5);
    d.SetDouble("Reprodukcni stavby SS", 3990000.49);
    d.SetDouble("Reprodukcni BS", 5100000);
    d.SetDouble("Reprodukcni stavby BS", 4800000);
    d.SetByte("Vytapeni", 2);
    d.SetByte("Rating rizika", 0xFF);
    d.SetDword("Poloha v obci", 1);
    // A zero is a value and has to be kept apart from an unset Dword, which the exporter leaves
    // out.
    d.SetDword("Prodejnost", 0);
    d.SetDouble("JCZP Plocha", 142.5);
    d.SetDouble("JCZP Jednotkova cena", 24500.5);
    d.SetDouble("JCZP Garaze", 250000);
}

// Each row fills a fresh appraisal, builds its pack, writes it and compares the text with the
// golden file of the same name. Renaming a row therefore means renaming its file.
TEST_F(IdentXmlTest, GoldenDocumentsOfWholeAppraisals)
{
    const struct {
        const char *name;
        uint16_t type;
        uint32_t typ;
        bool protocol;
        // A plain function pointer, so the lambdas in the table cannot capture anything; all they
        // need comes through the appraisal.
        void (*fill)(TQXReview &);
    } cases[] = {
        // both sheets, the family house's wear and construction from its valuation
        {"two_sheets", 100, 0, false,
         [](TQXReview &r) {
             // The house must come first: the method looked up further down is dereferenced
             // without a check.
             FamilyHouse(r);
             SecondSheet(r.Data);
             Figures(r.Data);
             TQXDataObject &in = GetFirstMethodOfSectionGroup(&r, "SG_OBJEKTY")->Data;
             in.SetDouble("Opotrebeni.Opotrebeni", 22.5);
             in.SetDword("AdditionalBQ.ZpusobProvedeni", 3);
         }},
        // the future state's reproduction values; one sheet only
        {"one_sheet_future_state", 100, 2, false,
         [](TQXReview &r) {
             SecondSheet(r.Data);
             Figures(r.Data);
             // The second sheet stays in the document, but with 0 here the pack takes only the
             // first one.
             r.Data.SetByte("Multi LV", 0);
         }},
        // a protocol of a sheet without parcels carries a placeholder parcel; no reproduction
        // value leaves the figures out
        {"protocol_placeholder_parcel", 106, 0, true,
         [](TQXReview &r) {
             RegionCodes(r.Data);
             Row(r.Data, "Listy vlastnictvi", 0)->GetList("Pozemky")->Clear();
             // NaN is how a double says it has no value; 0 would be a figure.
             r.Data.SetDouble("Reprodukcni SS", NAN);
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto review = Appraisal(Dir.Path().string(), c.type, c.typ);
        c.fill(*review);
        const auto pack = BuildIdentificationPack(review.get(), c.protocol);
        EXPECT_TRUE(testsupport::MatchesGolden(std::string("data/identxml/") + c.name + ".xml", Written(*pack)));
    }
}

// Agricultural land: every sheet's parcels are the land valuation's (its built-up parts left
// out), normalised like the sheets'; a protocol keeps the sheet's own.
TEST_F(IdentXmlTest, FarmlandTakesTheLandValuationsParcels)
{
    // Type 99 is the agricultural land whose parcels come from the valuation objects and not from
    // the ownership sheets.
    auto review = Appraisal(Dir.Path().string(), 99, 0);
    RegionCodes(review->Data);
    const struct {
        const char *Group, *Name;
        std::vector<std::pair<const char *, uint8_t>> Parcels;  // number, "KindOfPart"
    } objects[] = {
        {"SG_ORNA_PUDA", "Orná půda", {{"1201", 0}, {"1202", 2}, {"1203", 1}}},
        {"SG_TRAVNI_POROST", "Louky", {{"88", 0}}},
        {"SG_OBJEKTY", "Stodola", {}},
    };
    for (const auto &o : objects) {
        TQXObject *object = bankhouses::AddObject(*review, o.Group, false, o.Name);
        ASSERT_GT(object->GetMethodCount(), 0) << o.Group;
        TQXDataObject &in = object->GetMethod(0)->Data;
        // The barn has no parcels. It stays in the table to show that an object of another group
        // adds nothing to the list.
        if (o.Parcels.empty())
            continue;
        ASSERT_EQ(in.TestData("Pozemky"), QX_LIST) << o.Group;
        // Drops whatever rows the new method started with, so the expected numbers come from the
        // table alone.
        in.GetList("Pozemky")->Clear();
        for (const auto &[number, kind] : o.Parcels) {
            TQXDataObject *row = AddRow(in, "Pozemky");
            row->SetString("PCKmen", number);
            row->SetDword("Vymera", 1000);
            row->SetByte("KindOfPart", kind);
        }
    }
    // Builds a new pack on every call and copies the numbers out as strings, because the list
    // belongs to the pack and is gone when the lambda returns.
    const auto parcels = [&](bool protocol) {
        const auto pack = BuildIdentificationPack(review.get(), protocol);
        std::vector<std::string> numbers;
        TQXList *list = Row(*pack, "ListyVlastnictvi", 0)->GetList("Pozemky");
        for (uint16_t i = 0; i < list->GetSize(); ++i)
            numbers.push_back(dynamic_cast<TQXDataObject *>(list->GetItem(i))->GetString("PCKmen").ToCharPtr());
        return numbers;
    };
    // The numbers follow the order in which the objects were added: the arable land first, then
    // the meadow.
    EXPECT_EQ(parcels(false), (std::vector<std::string>{"1201", "1203", "88"}));
    // 567 is the parcel of the appraisal's own sheet, which a protocol keeps.
    EXPECT_EQ(parcels(true), (std::vector<std::string>{"567"}));
    const auto pack = BuildIdentificationPack(review.get(), false);
    TQXDataObject *first = Row(*Row(*pack, "ListyVlastnictvi", 0), "Pozemky", 0);
    // The land valuation's rows were given no Id, so the "0" shows that they pass through the same
    // normalising as the sheets' parcels, while the area is taken over as it is.
    EXPECT_EQ(first->GetString("Id"), TQXString("0"));
    EXPECT_EQ(first->GetDword("Vymera"), 1000u);
    // The returned text is not needed; the call runs the validity checks and xmllint on the
    // farmland document.
    Written(*pack);
    // the document's own sheet keeps its parcel
    EXPECT_EQ(Row(review->Data, "Listy vlastnictvi", 0)->GetList("Pozemky")->GetSize(), 1);
}

// The pack's rules on the document's sheets; the document keeps what it had.
TEST_F(IdentXmlTest, PackTakesTheSheetsTheDocumentCounts)
{
    // One appraisal serves all the rows and only two of its fields change between them. That works
    // only if building a pack leaves the document alone, which the checks after the loop confirm.
    auto review = Appraisal(Dir.Path().string(), 100, 0);
    TQXDataObject &d = review->Data;
    SecondSheet(d);
    // The same sheet twice, the second copy renamed right after, so the document has three sheets
    // that can be told apart by number.
    SecondSheet(d);
    Row(d, "Listy vlastnictvi", 2)->SetString("Název"_cz, "3");
    const struct {
        // 0 takes the first sheet alone although three are stored; 1 and 2 both take all of them.
        uint8_t multi;
        bool xmlLoaded;
        std::vector<std::string> sheets;
        uint16_t ownersOfFirst;
    } cases[] = {
        {0, false, {"1234"}, 4},  // the spouses become two entries
        {1, false, {"1234", "0815", "3"}, 4},
        {2, false, {"1234", "0815", "3"}, 4},
        {1, true, {"1234", "0815", "3"}, 0},  // the bank's own XML gave the sheets: no owners
    };
    for (const auto &c : cases) {
        // Puts both settings into one number: 11 is multi 1 with the loaded flag, 10 the same
        // without it.
        SCOPED_TRACE(int(c.multi) * 10 + c.xmlLoaded);
        d.SetByte("Multi LV", c.multi);
        d.SetBool("IsXMLLoaded", c.xmlLoaded);
        const auto pack = BuildIdentificationPack(review.get(), false);
        std::vector<std::string> numbers;
        for (uint16_t i = 0; i < pack->GetList("ListyVlastnictvi")->GetSize(); ++i)
            numbers.push_back(Row(*pack, "ListyVlastnictvi", i)->GetString("Název"_cz).ToCharPtr());
        EXPECT_EQ(numbers, c.sheets);
        EXPECT_EQ(Row(*pack, "ListyVlastnictvi", 0)->GetList("Vlastnici")->GetSize(), c.ownersOfFirst);
    }
    // the document's own sheets are untouched
    TQXDataObject &second = *Row(d, "Listy vlastnictvi", 1);
    // The pack splits the spouses and drops a building, so it would have four owners and one
    // building here. The document must still have its three and two.
    EXPECT_EQ(second.GetList("Vlastnici")->GetSize(), 3);
    EXPECT_EQ(second.GetList("Stavby")->GetSize(), 2);
    EXPECT_EQ(second.GetString("Vlastnici.#0.Vlastnik.ICO"), TQXString(" 751231/1234 "));
    EXPECT_EQ(second.GetString("KU TXT"), TQXString("Kuřim & okolí"_cz));
}

TEST_F(IdentXmlTest, OwnersBuildingsUnitsAndParcelsOfOneSheet)
{
    auto review = Appraisal(Dir.Path().string(), 100, 0);
    SecondSheet(review->Data);
    const auto pack = BuildIdentificationPack(review.get(), false);
    // The appraisal's own sheet comes first, so index 1 is the one SecondSheet added.
    TQXDataObject &sheet = *Row(*pack, "ListyVlastnictvi", 1);
    // name | address | birth or company number | ownership type
    std::vector<std::string> owners;
    for (uint16_t i = 0; i < sheet.GetList("Vlastnici")->GetSize(); ++i) {
        TQXDataObject &o = *Row(sheet, "Vlastnici", i);
        // Joins the checked fields of each owner into one line, so a failure shows the whole row.
        // Name and address are converted to UTF-8; the number holds digits only and needs no
        // conversion.
        owners.push_back(QXToUtf8(o.GetString("Nazev")) + " | " + QXToUtf8(o.GetString("Adresa")) + " | " +
                         o.GetString("Vlastnik.ICO").ToCharPtr() + " | " +
                         std::to_string(o.GetDword("TypVlastnictviCode")));
    }
    // Three stored rows give four entries, because the spouses' row is split; both halves keep
    // ownership type 2.
    const std::vector<std::string> expected = {
        "Jiří Černý | Tyršova 12, 664 34 Kuřim | 7512311234 | 2",
        "Alena Černá | Nádražní 7, 602 00 Brno | 7855120012 | 2",
        "Nula a syn s.r.o. | Tyršova 12, 664 34 Kuřim | 00012345 | 1",
        "null | null | 0 | 0",
    };
    EXPECT_EQ(owners, expected);

    // the building outside the cadastre is left out; type 0 is the cadastre's 1
    ASSERT_EQ(sheet.GetList("Stavby")->GetSize(), 1);
    TQXDataObject &house = *Row(sheet, "Stavby", 0);
    EXPECT_EQ(house.GetString("CP"), TQXString("015"));
    EXPECT_EQ(house.GetDword("TypStavbyCode"), 1u);
    EXPECT_EQ(house.GetDword("CastObceCode"), 0u);
    // The house was given no IdLV, so the pack fills in "0".
    EXPECT_EQ(house.GetString("IdLV"), TQXString("0"));
    // a stored code no row has becomes unset
    EXPECT_EQ(Row(sheet, "Jednotky", 1)->GetDword("TypJednotkyCode"), 0xFFFFFFFFu);
    // The flat's stored 0 becomes 1, the same shift as for the building type.
    EXPECT_EQ(Row(sheet, "Jednotky", 0)->GetDword("TypJednotkyCode"), 1u);
    EXPECT_EQ(Row(sheet, "Pozemky", 1)->GetString("PCKmen"), TQXString("0"));
    EXPECT_EQ(Row(sheet, "Pozemky", 1)->GetDword("Vymera"), 0u);
}

// Packs the exporter refuses or writes in part: what it reports, what the document leaves out.
TEST_F(IdentXmlTest, RefusedAndPartialPacks)
{
    const struct {
        const char *what;
        // Runs on the finished pack, so the bad value reaches the exporter without passing the
        // pack's normalising. The row that clears the sheet list must not use its sheet argument.
        void (*change)(TQXDataObject &sheet, TQXDataObject &pack);
        bool valid;
        const char *errors;       // UTF-8
        const char *present;      // in the document
        const char *absent;
        const char *dropped;      // the entries left out, one a line
    } cases[] = {
        {"no sheet", [](TQXDataObject &, TQXDataObject &p) { p.GetList("ListyVlastnictvi")->Clear(); }, false,
         "  #List vlastnictví -  Chybí vyplněna povinná položka\n", "", "", ""},
        {"sheet number with a slash", [](TQXDataObject &s, TQXDataObject &) { s.SetString("Název"_cz, "1234/5"); },
         false, "***List Vlastnictví - LV***\n  #Číslo LV - Chybně zadané číslo. Hodnota=1234/5\n", "", "", ""},
        {"no municipality name", [](TQXDataObject &s, TQXDataObject &) { s.SetString("Obec TXT", ""); }, false,
         "***List Vlastnictví - LV***\n  #Název obce -  Chybí vyplněna povinná položka\n", "", "", ""},
        {"owner without a share",
         [](TQXDataObject &s, TQXDataObject &) { Row(s, "Vlastnici", 0)->SetDword("Podil 1", 0xFFFFFFFFu); }, true,
         "", "<Osoby>", "<Nazev>Jiří Černý</Nazev>", "LV 0815, vlastník Jiří Černý – chybí VP čitatel"},
        {"unit type as a name", [](TQXDataObject &, TQXDataObject &) {}, true, "", "<TypJednotky>1</TypJednotky>",
         "Byt nebo", ""},
        {"unit number no number",
         [](TQXDataObject &s, TQXDataObject &) { Row(s, "Jednotky", 0)->SetString("CisloJednotky", "3a"); }, true,
         "", "<CisloJednotky>4</CisloJednotky>", "<CisloJednotky>3",
         "LV 0815, jednotka 015 – chybí Ćíslo jednotky (Chybně zadané číslo. Hodnota=3a)"},
        {"no reproduction value",
         [](TQXDataObject &, TQXDataObject &p) { p.SetDouble("ReprodukcniHodnotaCelkem", NAN); }, true, "",
         "</ListyVlastnictvi>", "ExtendedData", ""},
        {"half rounds away from zero",
         [](TQXDataObject &, TQXDataObject &p) { p.SetDouble("ReprodukcniHodnotaCelkem", 12.5); }, true, "",
         "<ReprodukcniHodnotaCelkem>13</ReprodukcniHodnotaCelkem>", "", ""},
        {"zero and unset Dwords",
         [](TQXDataObject &, TQXDataObject &p) {
             // 0 must appear in the document as a value, while the unset 0xFFFFFFFF leaves its
             // element out altogether.
             p.SetDword("Vytapeni", 0);
             p.SetDword("PolohaVObci", 0xFFFFFFFFu);
         },
         true, "", "<Vytapeni>0</Vytapeni>", "PolohaVObci", ""},
        {"ampersand", [](TQXDataObject &s, TQXDataObject &) { s.SetString("Obec TXT", "A & B"); }, true, "",
         "<NazevObce>A &amp; B</NazevObce>", "A & B", ""},
        {"no owners", [](TQXDataObject &s, TQXDataObject &) { s.GetList("Vlastnici")->Clear(); }, true, "",
         "<Stavby>", "<Osoby", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        auto review = Appraisal(Dir.Path().string(), 100, 0);
        TQXDataObject &d = review->Data;
        // Removes the appraisal's own sheet, so that the one added next has index 0 and the
        // messages speak of LV 0815.
        d.GetList("Listy vlastnictvi")->Clear();
        SecondSheet(d);
        Figures(d);
        const auto pack = BuildIdentificationPack(review.get(), false);
        // Has to be fetched before the change runs, since one row empties the list.
        TQXDataObject *sheet = Row(*pack, "ListyVlastnictvi", 0);
        c.change(*sheet, *pack);
        const TIdentXml xml = WriteIdentificationXml(*pack);
        EXPECT_EQ(xml.Valid, c.valid);
        EXPECT_EQ(QXToUtf8(xml.Errors), c.errors);
        std::string dropped;
        // The line break goes between entries and not after the last, so a single entry compares
        // equal to its plain text.
        for (const TQXString &line : xml.Dropped)
            dropped += (dropped.empty() ? "" : "\n") + QXToUtf8(line);
        EXPECT_EQ(dropped, c.dropped);
        // A refused pack is judged by its errors alone; its text is not looked at.
        if (!c.valid)
            continue;
        const std::string text = xml.Xml;
        EXPECT_EQ(testsupport::XmlLint(text), "");
        // An empty text is found at position 0, so a row without a required text would pass this
        // check.
        EXPECT_NE(text.find(c.present), std::string::npos) << text;
        // The guard is needed for the same reason: an empty text is found in every document, so a
        // row that forbids nothing would fail without it.
        if (*c.absent)
            EXPECT_EQ(text.find(c.absent), std::string::npos) << text;
    }
}

}  // namespace identxmltest
