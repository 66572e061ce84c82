// The bank's identification file: what a sheet, building, unit and parcel become, the
// numbering, "Multi LV", the links of units to buildings, and files that must change nothing.
#include "IdentificationImport.h"

#include "BankReview.h"
#include "Cp1250.h"
#include "HashCollisions.h"
#include "HeapPeak.h"
#include "HookGuard.h"
#include "KatastrData.h"
#include "Posudek.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXException.h"
#include "QXList.h"
#include "RulesTestSupport.h"
#include "Streams.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A territory whose register entry is damaged: reading it throws.
constexpr uint32_t kBrokenTerritory = 888888;

// Two territories the register knows; any other code is unknown.
struct TerritoryLexikon : rulestest::FakeLexikon {
    // Throwing here stands apart from returning false. An unknown code lets the import go on
    // without register data, whereas the broken one stops it in the middle, after earlier sheets
    // have been built.
    int8_t ValidData() const override
    {
        if (KU == kBrokenTerritory)
            throw EQXException("Lexikon obcí je poškozen."_cz);
        return KU == 727121 || KU == 600016;
    }
    // This getter and those below answer with the second territory's values for unknown codes as
    // well. An import that read them without asking ValidData first would therefore give sheet
    // 999999 the name "Lhota", and the test of unknown territories expects an empty name.
    uint8_t KodKraje() const override { return KU == 727121 ? 19 : 21; }
    // The two district numbers cover both forms of the written code: 1 ends "CZ0191" as a digit,
    // 12 ends "CZ020C" as a letter.
    uint8_t KodOkresu() const override { return KU == 727121 ? 1 : 12; }
    uint32_t KodObce() const override { return KU == 727121 ? 554782 : 530000; }
    TQXString NazevKraje() const override { return KU == 727121 ? "Praha" : "Středočeský"_cz; }
    TQXString NazevKU() const override { return KU == 727121 ? "Nové Město"_cz : "Lhota"; }
    // The copy starts at the same territory but moves on its own, which lets a test tell whether
    // the import moved the document's lexicon or a session's. It has to be a TerritoryLexikon
    // again, or the session would lose the answers above.
    std::unique_ptr<ILexikon> NewSession() const override { return std::make_unique<TerritoryLexikon>(*this); }
};

// The number and the territory go in as raw text, without escaping or checking, so a test can pass
// "x" as a sheet number.
std::string Sheet(const char *number, const char *territory, const std::string &body)
{
    return std::string("<ListVlastnictvi><CisloLV>") + number + "</CisloLV><KodKU>" + territory + "</KodKU>" + body +
           "</ListVlastnictvi>";
}

// The declaration says UTF-8, so whatever is passed in must be UTF-8 bytes. Tests of other
// encodings put the root elements together themselves.
std::string File(const std::string &sheets)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><IdentifikaceNemovitosti><ListyVlastnictvi>" + sheets +
           "</ListyVlastnictvi></IdentifikaceNemovitosti>";
}

// B1 has usable values. B2 has a house number that is not a number and a type code without a text,
// which must come out as "-1" and 0xFFFFFFFF with an empty type. Type code 3 of B1 is stored as 2.
const std::string kBuildings =
    "<Stavby><Stavba><IdKN>B1</IdKN><CP>12</CP><CastObceCode>400</CastObceCode><TypStavbyCode>3</TypStavbyCode>"
    "<VyuzitiStavby>bydlení</VyuzitiStavby></Stavba>"
    "<Stavba><IdKN>B2</IdKN><CP>x</CP><TypStavbyCode>9</TypStavbyCode></Stavba></Stavby>";
// The first unit names the second building, so a link made by position or to the first building
// would show up as a wrong number. The second unit names a building the sheet does not have.
const std::string kUnits =
    "<Jednotky><Jednotka><IdStavba>B2</IdStavba><CisloStavby>14</CisloStavby><CisloJednotky>5</CisloJednotky>"
    "<Podil1>51</Podil1><Podil2>1000</Podil2><PodilP1>1</PodilP1><PodilP2>20</PodilP2>"
    "<KategorieVelikostiJednotky>2+1</KategorieVelikostiJednotky><VyuzitiJednotky>byt</VyuzitiJednotky></Jednotka>"
    "<Jednotka><IdStavba>B9</IdStavba><CisloJednotky>6</CisloJednotky></Jednotka></Jednotky>";
// The three parcels go from complete to nearly empty. The first has all its codes known, the
// second has an unreadable subdivision and an unknown numbering code, and the third has nothing
// but its main number, so the defaults of absent elements can be checked.
const std::string kParcels =
    "<Pozemky><Pozemek><IdKN>P1</IdKN><PCKmen>120</PCKmen><PCPoddeleni>3</PCPoddeleni><Vymera>450</Vymera>"
    "<CislovaniCode>1</CislovaniCode><PuvodParcelyCode>6</PuvodParcelyCode></Pozemek>"
    "<Pozemek><PCKmen>121</PCKmen><PCPoddeleni>abc</PCPoddeleni><CislovaniCode>7</CislovaniCode>"
    "<PuvodParcelyCode>3</PuvodParcelyCode></Pozemek>"
    "<Pozemek><PCKmen>122</PCKmen></Pozemek></Pozemky>";

// Each test gets a document of the bank's methodology that works with the territories above.
// Import does the two steps a user's import takes, reading the bytes and then writing the result
// into the document, and the small accessors below look into what came out.
class BankIdentificationImportTest : public ::testing::Test {
protected:
    // One test calls this directly to start over with a new document, so it must stay repeatable
    // within a test.
    void SetUp() override
    {
        // The factory is set before the review is made, since the review's lexicon is used right
        // after its construction.
        TQXReview::LexiconFactory.Set(
            [] { return std::unique_ptr<ILexikon>(std::make_unique<TerritoryLexikon>()); });
        review = std::make_unique<TQXReview>(GetBQReview());
        // The document stands at a territory other than 727121, which the tests mostly import, so
        // a lexicon moved by the import would be noticed.
        review->Lexicon->SetKodKU(600016);
    }

    void Import(const std::string &bytes)
    {
        // An ASSERT in a helper ends the helper, not the test. After a refused file the document
        // has not been touched and the calling test runs on, so tests check the number of sheets
        // before they look into them.
        TBQIdentification identification;
        const TQXString message = ReadBQIdentification(bytes, identification);
        ASSERT_TRUE(message.IsEmpty()) << message.ToCharPtr();
        ImportBQIdentification(*review, identification);
    }

    // The list is looked up anew on each call because SetUp may have replaced the whole review in
    // the meantime.
    TQXList *Sheets() { return review->Data.GetList("Listy vlastnictvi"); }
    // An item of another class comes back as null from the cast. The index has 16 bits, which is
    // why the loops over lists count in uint16_t.
    static TQXDataObject *At(TQXList *list, uint16_t i) { return dynamic_cast<TQXDataObject *>(list->GetItem(i)); }
    TQXDataObject *SheetAt(uint16_t i) { return At(Sheets(), i); }
    // The text comes back in the library's own bytes, not in UTF-8, so expected values with Czech
    // letters are written with _cz.
    static std::string Str(TQXDataObject *o, const char *item) { return o->GetString(item).ToCharPtr(); }
    // The whole data object is written out, so comparing two results shows a change in any saved
    // item without naming the items.
    std::string DataBytes()
    {
        TMemoryStream out;
        review->Data.Write(out);
        return testsupport::StreamBytes(out);
    }

    testsupport::HookGuard hooks;
    std::unique_ptr<TQXReview> review;
};

// One counter numbers everything in the order of the lists: the sheet gets 1, the buildings 2 and
// 3, the units 4 and 5, the parcels 6 to 8. "Index" holds that number, while "Idx" is the place in
// its own list, counted from 0.
TEST_F(BankIdentificationImportTest, OneSheetWithItsBuildingsUnitsAndParcels)
{
    Import(File(Sheet("1234", "727121", kBuildings + kUnits + kParcels)));
    ASSERT_EQ(Sheets()->GetSize(), 1);
    TQXDataObject *lv = SheetAt(0);
    EXPECT_EQ(lv->GetDword("Id"), 1u);
    EXPECT_EQ(Str(lv, "Název"_cz), "1234");
    EXPECT_EQ(lv->GetDword("Kód KU"_cz), 727121u);
    EXPECT_EQ(lv->GetByte("Region"), 19);
    EXPECT_EQ(lv->GetDword("Obec"), 554782u);
    EXPECT_EQ(Str(lv, "KU TXT"), std::string("Nové Město"_cz));
    EXPECT_EQ(Str(lv, "Kód region"_cz), "CZ019");
    EXPECT_EQ(Str(lv, "Kód okres"_cz), "CZ0191");
    // The import brings no owners. The list exists but stays empty, and the output check has to
    // allow for that in an imported document.
    EXPECT_EQ(lv->GetList("Vlastnici")->GetSize(), 0);

    TQXList *buildings = lv->GetList("Stavby");
    ASSERT_EQ(buildings->GetSize(), 2);
    // The expected texts are in the library's bytes. 0xFFFFFFFF is the stored code where the
    // file's code has no counterpart, and its text is then empty.
    struct BuildingCase {
        uint32_t Index;
        std::string Id, CP;
        uint32_t TypeCode;
        std::string Type, Use;
    } buildingCases[] = {
        {2, "B1", "12", 2, "Budova bez čísla"_cz, "bydlení"_cz},
        {3, "B2", "-1", 0xFFFFFFFF, "", ""},
    };
    for (uint16_t i = 0; i < 2; ++i) {
        const BuildingCase &c = buildingCases[i];
        TQXDataObject *b = At(buildings, i);
        EXPECT_EQ(b->GetDword("Index"), c.Index);
        EXPECT_EQ(b->GetDword("Idx"), i);
        EXPECT_EQ(b->GetDword("IdxLV"), 0u);
        EXPECT_EQ(Str(b, "Id"), c.Id);
        EXPECT_EQ(Str(b, "CP"), c.CP);
        EXPECT_EQ(Str(b, "CPAll"), c.CP);
        EXPECT_EQ(b->GetDword("TypStavbyCode"), c.TypeCode);
        EXPECT_EQ(Str(b, "TypStavby"), c.Type);
        EXPECT_EQ(Str(b, "ZpusobVyuziti"), c.Use);
    }
    // This is checked for the first building alone, because the second has no such element in the
    // file.
    EXPECT_EQ(At(buildings, 0)->GetDword("CastObceCode"), 400u);

    TQXList *units = lv->GetList("Jednotky");
    ASSERT_EQ(units->GetSize(), 2);
    TQXDataObject *unit = At(units, 0);
    // Number 4 follows the two buildings. The link below holds the building's "Index" (3), not its
    // place in the list (1).
    EXPECT_EQ(unit->GetDword("Index"), 4u);
    EXPECT_EQ(unit->GetDword("StavbaIdx"), 3u);  // the second building, "B2"
    EXPECT_EQ(unit->GetDword("SPodil 1"), 51u);
    EXPECT_EQ(unit->GetDword("SPodil 2"), 1000u);
    EXPECT_EQ(unit->GetDword("SPodil P1"), 1u);
    EXPECT_EQ(unit->GetDword("SPodil P2"), 20u);
    EXPECT_EQ(Str(unit, "PomocnaIdent"), "2+1");
    EXPECT_EQ(Str(unit, "ZpusobVyuziti"), "byt");
    EXPECT_EQ(Str(unit, "CisloStavby"), "14");
    EXPECT_EQ(Str(unit, "CisloJednotky"), "5");
    // no building "B9": the unit keeps its link as it was
    const std::unique_ptr<TQXDataObject> fresh(TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_LV_JEDNOTKA")));
    // The expected value is taken from a newly created unit instead of a constant, so the test
    // holds even if the class's initial value changes.
    const uint32_t unlinked = fresh->GetDword("StavbaIdx");
    EXPECT_EQ(At(units, 1)->GetDword("StavbaIdx"), unlinked);

    TQXList *parcels = lv->GetList("Pozemky");
    ASSERT_EQ(parcels->GetSize(), 3);
    // File codes are translated, not copied: numbering 1 becomes 0, origin 6 becomes 2 and origin
    // 3 becomes 0. The unknown numbering 7 and absent codes both become 0xFFFFFFFF with an empty
    // text, and an absent area becomes 0.
    struct ParcelCase {
        uint32_t Index;
        std::string Main, Sub;
        uint32_t Numbering;
        std::string NumberingText;
        uint32_t Origin;
        std::string OriginText;
        uint32_t Area;
    } parcelCases[] = {
        {6, "120", "3", 0, "Stavební parcela"_cz, 2, "Přídělový plán"_cz, 450},
        {7, "121", "", 0xFFFFFFFF, "", 0, "Evidence nemovitostí"_cz, 0},
        // no subdivision in the file: none, not "0" (the parcel reads "122", not "122/0")
        {8, "122", "", 0xFFFFFFFF, "", 0xFFFFFFFF, "", 0},
    };
    for (uint16_t i = 0; i < 3; ++i) {
        const ParcelCase &c = parcelCases[i];
        TQXDataObject *p = At(parcels, i);
        SCOPED_TRACE(c.Main);
        EXPECT_EQ(p->GetDword("Index"), c.Index);
        EXPECT_EQ(p->GetDword("Idx"), i);
        EXPECT_EQ(Str(p, "PCKmen"), c.Main);
        EXPECT_EQ(Str(p, "PCPoddeleni"), c.Sub);
        EXPECT_EQ(p->GetDword("CislovaniCode"), c.Numbering);
        EXPECT_EQ(Str(p, "Cislovani"), c.NumberingText);
        EXPECT_EQ(p->GetDword("PuvodParcelyCode"), c.Origin);
        EXPECT_EQ(Str(p, "PuvodParcely"), c.OriginText);
        EXPECT_EQ(p->GetDword("Vymera"), c.Area);
    }

    TQXDataObject &d = review->Data;
    // The last number given out is kept for later imports: 1 sheet + 2 buildings + 2 units + 3
    // parcels = 8.
    EXPECT_EQ(d.GetDword("Last LV ID"), 8u);
    EXPECT_TRUE(d.GetBool("IsXMLLoaded"));
    EXPECT_EQ(d.GetByte("Multi LV"), 0);
    EXPECT_EQ(d.GetDword("Kód KU"_cz), 727121u);
    EXPECT_EQ(d.GetByte("Region"), 19);
    EXPECT_EQ(d.GetDword("Obec"), 554782u);
    // the import asked its own session: the document's lexicon stays where it stood
    EXPECT_EQ(review->Lexicon->KodKU(), 600016u);
}

// "Multi LV" is 0 for one sheet, 1 for more sheets of one territory and 2 once the territories
// differ, even if one of them is unknown. The last case shows the numbering across sheets: sheet
// 1, its building 2, then sheet 3 and its unit 4.
TEST_F(BankIdentificationImportTest, SheetsTerritoriesAndNumbering)
{
    const std::string unitOnB1 = "<Jednotky><Jednotka><IdStavba>B1</IdStavba></Jednotka></Jednotky>";
    const std::string building = "<Stavby><Stavba><IdKN>B1</IdKN></Stavba></Stavby>";
    struct Case {
        std::string File;
        uint8_t MultiLV;
        std::vector<uint32_t> SheetIds;
        uint32_t Last;
    } cases[] = {
        {File(Sheet("1", "727121", "")), 0, {1}, 1},
        {File(Sheet("1", "727121", "") + Sheet("2", "727121", "")), 1, {1, 2}, 2},
        {File(Sheet("1", "999999", "") + Sheet("x", "727121", "")), 2, {1, 2}, 2},
        {File(Sheet("1", "727121", building) + Sheet("2", "600016", unitOnB1)), 2, {1, 3}, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.File);
        // A new document for each case brings the numbering back to 1. Without it the next case
        // would go on above the sheets of the one before.
        SetUp();
        Import(c.File);
        ASSERT_EQ(Sheets()->GetSize(), c.SheetIds.size());
        for (uint16_t i = 0; i < c.SheetIds.size(); ++i)
            EXPECT_EQ(SheetAt(i)->GetDword("Id"), c.SheetIds[i]);
        EXPECT_EQ(review->Data.GetByte("Multi LV"), c.MultiLV);
        EXPECT_EQ(review->Data.GetDword("Last LV ID"), c.Last);
    }
    // a unit is linked only to a building of its own sheet
    TQXDataObject *unit = At(SheetAt(1)->GetList("Jednotky"), 0);
    // The document is still that of the last case, so the order of the table matters here. The
    // first sheet's B1 has number 2, and the unit of the second sheet names the same id.
    EXPECT_NE(unit->GetDword("StavbaIdx"), 2u);
    // region 21 is written as 20; district 12 is "C"
    EXPECT_EQ(Str(SheetAt(1), "Kód region"_cz), "CZ020");
    EXPECT_EQ(Str(SheetAt(1), "Kód okres"_cz), "CZ020C");
    // an unknown territory: number and code, nothing from the register
    SetUp();
    // The case is picked by its place in the table: the third one, with territory 999999 and the
    // sheet number "x".
    Import(cases[2].File);
    EXPECT_EQ(SheetAt(0)->GetDword("Kód KU"_cz), 999999u);
    EXPECT_EQ(Str(SheetAt(0), "KU TXT"), "");
    // The coefficient is neutral when the register has nothing to say. The sheet number "x" cannot
    // be read and is stored as -1, which the next line sees as text.
    EXPECT_EQ(SheetAt(0)->GetDouble("Koeficient K5"), 1.0);
    EXPECT_EQ(Str(SheetAt(1), "Název"_cz), "-1");
}

// The stored counter (2) lags behind the sheet the document holds (7). Numbering must start above
// the larger of the two, so the new sheets get 8 and 9, even though the old sheet itself is
// replaced.
TEST_F(BankIdentificationImportTest, NewSheetsAreNumberedAboveEveryOldOne)
{
    auto *old = TQXDataClassObject::CreateDCO(GetLvClass());
    old->SetDword("Id", 7);
    Sheets()->Insert(old);
    review->Data.SetDword("Last LV ID", 2);
    Import(File(Sheet("1", "727121", "") + Sheet("2", "727121", "")));
    ASSERT_EQ(Sheets()->GetSize(), 2);
    EXPECT_EQ(SheetAt(0)->GetDword("Id"), 8u);
    EXPECT_EQ(SheetAt(1)->GetDword("Id"), 9u);
}

// One sheet without content does not count as data, one parcel in it does, and so do two sheets
// even when both are empty. The imports follow one another in one document because each replaces
// the sheets of the last.
TEST_F(BankIdentificationImportTest, SheetsHoldingData)
{
    EXPECT_FALSE(BQSheetsHoldData(*review));  // a new document
    Import(File(Sheet("1", "727121", "")));
    EXPECT_FALSE(BQSheetsHoldData(*review));  // one empty sheet
    Import(File(Sheet("1", "727121", "<Pozemky><Pozemek><PCKmen>1</PCKmen></Pozemek></Pozemky>")));
    EXPECT_TRUE(BQSheetsHoldData(*review));
    Import(File(Sheet("1", "727121", "") + Sheet("2", "727121", "")));
    EXPECT_TRUE(BQSheetsHoldData(*review));
}

TEST_F(BankIdentificationImportTest, HostileFilesLeaveTheDocumentAsItWas)
{
    // The document first gets a sheet of its own, since an empty document could not show that
    // something had been lost.
    Import(File(Sheet("77", "727121", kParcels)));
    const std::string before = DataBytes();
    std::string parcels, sheets;
    // Both counts lie above 65 535, the most a 16-bit index can address. 65 536 sheets is the
    // first count beyond it.
    for (int i = 0; i < 66000; ++i)
        parcels += "<Pozemek><PCKmen>" + std::to_string(i) + "</PCKmen></Pozemek>";
    for (int i = 0; i < 65536; ++i)
        sheets += "<ListVlastnictvi/>";
    // just within the size limit, empty elements the tree would spend tens of bytes on each
    const std::string head = "<IdentifikaceNemovitosti><ListyVlastnictvi>",
                      tail = "</ListyVlastnictvi></IdentifikaceNemovitosti>";
    std::string empty = head;
    // Reserving the full size up front avoids repeated copying while tens of megabytes are put
    // together from four-byte pieces.
    empty.reserve(kIdentificationFileLimit);
    // The 4 is the length of "<a/>". Counting the tail in as well keeps the finished file within
    // the limit, so it is refused for its number of items and not for its size.
    while (empty.size() + 4 + tail.size() <= kIdentificationFileLimit)
        empty += "<a/>";
    empty += tail;
    // the same size in bare attributes, each a node of the tree as an element is
    std::string attributes = head + "<a";
    attributes.reserve(kIdentificationFileLimit);
    // Here 5 is the length of one attribute and 2 that of the closing "/>". The same attribute
    // name is repeated, which XML forbids, yet the expected refusal is the one about too many
    // items.
    while (attributes.size() + 5 + 2 + tail.size() <= kIdentificationFileLimit)
        attributes += " b=''";
    attributes += "/>" + tail;
    // The _cz suffix applies to the whole literal joined from the adjacent pieces, not just to the
    // word before it. The tags are plain ASCII and stay as they are, while the accented letters
    // become single Windows-1250 bytes that are not valid UTF-8.
    const std::string body = "<IdentifikaceNemovitosti><ListyVlastnictvi>" + Sheet("1", "727121", "<Stavby><Stavba><VyuzitiStavby>"
                             "Stážová"_cz "</VyuzitiStavby></Stavba></Stavby>") + "</ListyVlastnictvi></IdentifikaceNemovitosti>";
    // The big strings are moved into the table to save a second copy. Message is compared as
    // UTF-8, and the last case expects the encoding's name in lower case although the file
    // declares it in capitals.
    struct Case {
        const char *Name;
        std::string Bytes;
        std::string Message;  // a part of the refusal
    } cases[] = {
        {"66 000 parcels in one list", File(Sheet("1", "727121", "<Pozemky>" + parcels + "</Pozemky>")), "více než 65 535"},
        {"65 536 sheets", File(sheets), "více než 65 535"},
        {"32 MB of empty elements", std::move(empty), "příliš mnoho položek"},
        {"32 MB of attributes", std::move(attributes), "příliš mnoho položek"},
        {"over the size limit", head + std::string(kIdentificationFileLimit, ' ') + tail, "příliš velký"},
        {"Windows-1250 without a declaration", body, "neuvádí své kódování"},
        {"Windows-1250 declared as UTF-8", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + body, "neplatné znaky"},
        {"an encoding nobody reads", "<?xml version='1.0' encoding='KOI8-R'?>" + body, "„koi8-r“"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        // The measurement starts after all the inputs have been built and anew for each case, and
        // is read before the document is written out for comparison.
        const testsupport::THeapPeak peak;
        TBQIdentification identification;
        const std::string message = QXToUtf8(ReadBQIdentification(c.Bytes, identification));
        EXPECT_NE(message.find(c.Message), std::string::npos) << message;
        EXPECT_TRUE(identification.Sheets.empty());
        if (testsupport::THeapPeak::Supported()) {
            // The bound is 200 MiB, several times the largest input. Where the heap cannot be
            // measured, the check is skipped and the other expectations still hold.
            EXPECT_LT(peak.Bytes(), 200u << 20);
        }
        EXPECT_EQ(DataBytes(), before);
    }

    // a failure half-way through the import (the second sheet's territory cannot be read):
    // the sheets built so far go, the document's stay
    TBQIdentification broken;
    // Reading succeeds because it does not ask the register about territories. The damage shows up
    // during the import, when the first sheet with its buildings is already built.
    ASSERT_TRUE(ReadBQIdentification(File(Sheet("1", "727121", kBuildings) +
                                          Sheet("2", std::to_string(kBrokenTerritory).c_str(), kParcels)),
                                     broken)
                    .IsEmpty());
    EXPECT_THROW(ImportBQIdentification(*review, broken), EQXException);
    EXPECT_EQ(DataBytes(), before);
}

// Building ids made to share one value of the library's string hash, as a hostile file can
// send them: every unit still finds its own building (the figure at the limits is the
// identification benchmark's).
TEST_F(BankIdentificationImportTest, UnitsFindTheirBuildingsAmongIdsOfOneHashValue)
{
    // The count is large enough for many clashes and still fits the 16-bit list index.
    constexpr size_t kIds = 3000;
    const std::vector<std::string> ids = testsupport::CollidingTexts(kIds, testsupport::XmlWindows1250Bytes());
    // With fewer ids than asked for, the loops below would read past the end of the vector.
    ASSERT_EQ(ids.size(), kIds);
    std::string buildings = "<Stavby>", units = "<Jednotky>";
    for (size_t i = 0; i < kIds; ++i) {
        // The ids are made in the library's bytes, but File declares UTF-8, so they are converted
        // here and turned back by the import.
        buildings += "<Stavba><IdKN>" + QXToUtf8(TQXString(ids[i].c_str())) + "</IdKN><CP>" + std::to_string(i + 1) +
                     "</CP></Stavba>";
        // the units in the opposite order, so that no unit's building stands at its place
        units += "<Jednotka><IdStavba>" + QXToUtf8(TQXString(ids[kIds - 1 - i].c_str())) +
                 "</IdStavba><CisloJednotky>" + std::to_string(i + 1) + "</CisloJednotky></Jednotka>";
    }
    Import(File(Sheet("1", "727121", buildings + "</Stavby>" + units + "</Jednotky>")));
    TQXList *built = SheetAt(0)->GetList("Stavby");
    TQXList *linked = SheetAt(0)->GetList("Jednotky");
    ASSERT_EQ(built->GetSize(), kIds);
    ASSERT_EQ(linked->GetSize(), kIds);
    // Unit u names the id of building 2999 - u. Unit 0, for example, belongs to the last building,
    // whose number is 3001: the sheet has 1 and the buildings run from 2.
    for (uint16_t u = 0; u < kIds; ++u) {
        TQXDataObject *building = At(built, static_cast<uint16_t>(kIds - 1 - u));
        // The building's own id is checked first, so a list in another order is not mistaken for a
        // wrong link.
        ASSERT_EQ(Str(building, "Id"), ids[kIds - 1 - u]) << u;
        EXPECT_EQ(At(linked, u)->GetDword("StavbaIdx"), building->GetDword("Index")) << u;
    }
}

TEST_F(BankIdentificationImportTest, DeclaredWindows1250IsConverted)
{
    // The word is in Windows-1250 bytes both in the file and in the expected value. It must
    // survive the way through the reader unchanged, which it would not if the declaration were
    // ignored.
    const std::string use = "Stážová"_cz;
    Import("<?xml version=\"1.0\" encoding=\"windows-1250\"?><IdentifikaceNemovitosti><ListyVlastnictvi>" +
           Sheet("5", "727121", "<Stavby><Stavba><VyuzitiStavby>" + use + "</VyuzitiStavby></Stavba></Stavby>") +
           "</ListyVlastnictvi></IdentifikaceNemovitosti>");
    ASSERT_EQ(Sheets()->GetSize(), 1);
    EXPECT_EQ(Str(At(SheetAt(0)->GetList("Stavby"), 0), "ZpusobVyuziti"), use);
}

// Reading needs neither a document nor a lexicon, so this test does without the fixture.
TEST(BankIdentificationReadTest, DamagedFilesReadNothing)
{
    const std::string good = File(Sheet("1", "727121", kParcels));
    std::string many = "<IdentifikaceNemovitosti><ListyVlastnictvi><ListVlastnictvi><Pozemky>";
    // This is far above what one list may hold. The test asks that the file be refused, not for
    // which reason.
    for (int i = 0; i < 200001; ++i)
        many += "<Pozemek/>";
    many += "</Pozemky></ListVlastnictvi></ListyVlastnictvi></IdentifikaceNemovitosti>";
    struct Case {
        const char *Name;
        std::string Bytes;
        bool Fails;
    } cases[] = {
        {"good", good, false},
        {"not XML", "PK\x03\x04 zip", true},
        {"empty", "", true},
        {"truncated", good.substr(0, good.size() / 2), true},
        {"other root", "<Jine><ListyVlastnictvi><ListVlastnictvi/></ListyVlastnictvi></Jine>", true},
        {"no container", "<IdentifikaceNemovitosti/>", true},
        {"no sheet", "<IdentifikaceNemovitosti><ListyVlastnictvi/></IdentifikaceNemovitosti>", true},
        {"entity", "<!DOCTYPE x [<!ENTITY a \"aaaa\">]><IdentifikaceNemovitosti><ListyVlastnictvi><ListVlastnictvi>"
                   "<CisloLV>&a;</CisloLV></ListVlastnictvi></ListyVlastnictvi></IdentifikaceNemovitosti>",
         false},
        {"absurd count", many, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        TBQIdentification identification;
        // The result starts with three leftover sheets. A refused read has to clear them; starting
        // empty, the check below would pass even if the reader left the result alone.
        identification.Sheets.resize(3);
        const TQXString message = ReadBQIdentification(c.Bytes, identification);
        EXPECT_EQ(!message.IsEmpty(), c.Fails);
        if (c.Fails) {
            EXPECT_TRUE(identification.Sheets.empty());
        }
    }
    // an entity of a declaration is not expanded
    TBQIdentification identification;
    // Index 7 is the "entity" case, so a row added above it in the table moves this number.
    ASSERT_TRUE(ReadBQIdentification(cases[7].Bytes, identification).IsEmpty());
    // The sheet is read, but its number is left unfilled and comes out as -1, just as an
    // unreadable number does.
    EXPECT_EQ(identification.Sheets.at(0).Number, -1);
}

}  // namespace
