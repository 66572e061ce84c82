// What the sheet windows do to the data: building numbers, the population trend, the shared
// numbering of sheets and rows, the resets after a grid edit, the building choices of a unit,
// the definition text of an imported sheet and the browsing address.
#include "SheetEditing.h"

#include "Cp1250.h"
#include "ILexikon.h"
#include "Katastr.h"
#include "KatastrData.h"
#include "Posudek.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXList.h"
#include "RegistryStore.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Turns stored text into UTF-8 so that it can be compared with plain literals; Czech text written
// into an object carries the _cz suffix instead.
std::string U(const TQXString &text) { return QXToUtf8(text); }

// The document data items the sheets use, without the bank's whole class.
TQXDataClass *DocumentClass()
{
    // Has to precede the static table, which asks for the sheet and link classes on the first
    // call. The fixture's constructor comes through here too, so the tests that look up
    // DC_LV_STAVBA by name do so after the registration.
    RegisterKatastrData();
    // No element count goes along with the array; the empty last entry closes it. Both the table
    // and the class are static, so every fixture shares one class.
    static DataItem items[] = {
        Stored("Last LV ID", QX_DWORD), Stored("Multi LV", QX_BYTE), Stored("Typ nemovitosti", QX_WORD),
        Stored("Listy vlastnictvi", QX_LIST, GetLvClass()), Stored("Vazby", QX_LIST, GetLvVazbaClass()), {},
    };
    static TQXDataClass cls("DC_SHEET_TEST_DOCUMENT", 0, items, 0, [](TQXDataObject *o) {
        // A counter of 0 is what makes the first sheet of a fresh document number 1.
        o->SetDword("Last LV ID", 0);
        o->SetByte("Multi LV", 0);
        o->SetWord("Typ nemovitosti", 0);
    });
    return &cls;
}

class SheetEditingTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so sheets, rows and the counter never carry
    // over from one test to the next.
    SheetEditingTest() : Document(DocumentClass()) {}

    // Writes the Id as given, without NewSheetId and without raising "Last LV ID". That lets a
    // test hold a sheet whose number is above the counter.
    TQXDataObject &AddSheet(uint32_t id)
    {
        auto *sheet = TQXDataClassObject::CreateDCO(GetLvClass());
        sheet->SetDword("Id", id);
        Document.GetList("Listy vlastnictvi")->Insert(sheet);
        return *sheet;
    }
    // The row class comes from the sheet's own list, so one helper serves owners, buildings, units
    // and parcels. The caller picks the "Index" and must keep it distinct over all sheets, because
    // a unit's "StavbaIdx" finds its building by that number even on another sheet.
    static TQXDataObject &AddRow(TQXDataObject &sheet, const char *list, uint32_t index)
    {
        auto *row = TQXDataClassObject::CreateDCO(sheet.GetListClass(list));
        row->SetDword("Index", index);
        sheet.GetList(list)->Insert(row);
        return *row;
    }
    // Keeps the order of the list, so a comparison with the result checks the sequence of the
    // parts as well as their names.
    static std::vector<std::string> Parts(TQXDataObject &building)
    {
        std::vector<std::string> parts;
        TQXList *list = building.GetList("CastiBudovy");
        for (uint16_t i = 0; i < list->GetSize(); ++i)
            parts.push_back(U(dynamic_cast<TQXDataObject *>(list->GetItem(i))->GetString("Název"_cz)));
        return parts;
    }

    TQXDataClassObject Document;
};

TEST_F(SheetEditingTest, BuildingNumbersBecomeParts)
{
    struct Case {
        const char *input;
        // Parts left after the call, also after a failed one: pieces accepted before the bad one
        // stay. "12,13a" leaves 12, while "12a,13" stops at once and leaves nothing, not even 13.
        std::vector<std::string> parts;
        // The first part, or the untouched "old" when the very first piece fails. A single number
        // such as "42" goes to CP without making any part.
        const char *cp;
        bool failed;
        // Can be empty although the call failed: "123," keeps part 123 and reports the failure
        // without a text. Callers must look at Failed, not at the message.
        const char *message;
        size_t count = 0;  // instead of the parts, for long lists
    };
    // Ranges are expanded with both ends included, in the order typed: "1-3,10" gives 1, 2, 3, 10
    // and CP 1. Equal ends are allowed, so "5-5" is one part, but a falling range is refused.
    const Case cases[] = {
        {"123-126", {"123", "124", "125", "126"}, "123", false, ""},
        {"7,9-10", {"7", "9", "10"}, "7", false, ""},
        {"5-5", {"5"}, "5", false, ""},
        {"1-3,10", {"1", "2", "3", "10"}, "1", false, ""},
        {"126-123", {}, "old", true,
         "Číslo části budovy v rozsahu nalevo musí být menší než číslo části budovy v rozsahu napravo"},
        {"12a,13", {}, "old", true, "Chybně zadané číslo:12a"},
        {"12,13a", {"12"}, "12", true, "Chybně zadané číslo:13a"},
        {"5-x", {}, "old", true, "Nesprávně zadaný rozsah 5-x"},
        {"123,", {"123"}, "123", true, ""},
        {"42", {}, "42", false, ""},
        // a range may not append more than the bound of parts, nor may the list
        {"1-999999999", {}, "old", true, "Budova může mít nejvýše 100 částí; rozsah 1-999999999 je příliš dlouhý."},
        {"1-100", {}, "1", false, "", 100},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.input);
        TQXDataClassObject building(TQXDataClass::FindDataClass("DC_LV_STAVBA"));
        building.SetString("CP", "old");
        building.SetString("CPAll", "98,99");  // parts of an earlier number go
        // Fills the list with 98 and 99 first. The second call must drop them whatever it is
        // given, which is why even the refused "126-123" expects no parts.
        ApplyBuildingNumber(building);
        // The first call has moved CP to 98; without this line the failing cases could not show
        // that CP is left alone.
        building.SetString("CP", "old");
        building.SetString("CPAll", c.input);
        const TBuildingNumberResult result = ApplyBuildingNumber(building);
        // A case with a count has no list of names to compare, so only the size below is checked
        // for it.
        if (c.count == 0)
            EXPECT_EQ(Parts(building), c.parts);
        EXPECT_EQ(Parts(building).size(), c.count ? c.count : c.parts.size());
        EXPECT_EQ(U(building.GetString("CP")), c.cp);
        EXPECT_EQ(result.Failed, c.failed);
        EXPECT_EQ(U(result.Message), c.message);
    }
    // a list cannot get past the bound one number at a time either
    TQXDataClassObject building(TQXDataClass::FindDataClass("DC_LV_STAVBA"));
    // The range fills the 100 places exactly and 200 would be the 101st part, so the call fails
    // and the list stays at 100.
    building.SetString("CPAll", "1-100,200");
    EXPECT_TRUE(ApplyBuildingNumber(building).Failed);
    EXPECT_EQ(Parts(building).size(), 100u);
}

TEST_F(SheetEditingTest, NumberOfAClosingBuildingOrUnit)
{
    struct Case {
        uint32_t type;
        const char *cp;
        bool validated;
        const char *all;
    };
    // With type 0 or 1 the typed list survives unless the building is validated and has a CP: then
    // "12,14" shrinks to "12". A validated building with an empty CP keeps its list, and type 2
    // loses it.
    const Case cases[] = {
        {0, "12", false, "12,14"}, {0, "12", true, "12"}, {0, "", true, "12,14"}, {2, "", false, ""}, {1, "", false, "12,14"},
    };
    for (const Case &c : cases) {
        TQXDataClassObject building(TQXDataClass::FindDataClass("DC_LV_STAVBA"));
        building.SetDword("TypStavbyCode", c.type);
        building.SetString("CPAll", "12,14");
        // Builds parts 12 and 14 and sets CP to 12; the case's own CP replaces that on the next
        // line, so it has to come afterwards.
        ApplyBuildingNumber(building);
        building.SetString("CP", c.cp);
        building.SetBool("IsValidated", c.validated);
        // The second argument tells whether the type carries a number, here types 0 and 1.
        FinishBuildingNumber(building, c.type == 0 || c.type == 1);
        EXPECT_EQ(U(building.GetString("CPAll")), c.all) << c.type << " " << c.cp;
    }
}

TEST(SheetTerritoryTest, PopulationTrendAndK5)
{
    struct Case {
        uint32_t now, before;
        // Must be read before the code: an unknown trend also returns code 0, which otherwise
        // means a decline.
        bool known;
        uint8_t code;
        const char *text;
    };
    // With 1000 inhabitants now, a difference of 20 decides and counts itself: 1020 before is a
    // decline and 980 is growth, while 1019, a loss of 19, is still steady. A present count of 0
    // gives no trend at all.
    const Case cases[] = {
        {1000, 1030, true, 0, "pokles"}, {1000, 1019, true, 1, "setrvalý stav"}, {1000, 980, true, 2, "růst"},
        {1000, 1020, true, 0, "pokles"}, {1000, 1000, true, 1, "setrvalý stav"}, {0, 15, false, 0, ""},
    };
    for (const Case &c : cases) {
        const TPopulationTrend trend = PopulationTrend(c.now, c.before);
        EXPECT_EQ(trend.Known, c.known) << c.before;
        EXPECT_EQ(trend.Code, c.code) << c.before;
        EXPECT_EQ(U(trend.Text), c.text) << c.before;
    }
    // The position in the array is the code passed in. Codes 3 and 5 both give 1.0, so a
    // coefficient cannot be turned back into its code.
    const double k5[] = {1.2, 1.1, 1.05, 1.0, 0.85, 1.0};
    for (uint8_t k = 0; k < 6; ++k)
        EXPECT_DOUBLE_EQ(K5Coefficient(k), k5[k]);
}

TEST_F(SheetEditingTest, SheetsAndRowsShareOneCounterAboveEveryId)
{
    // a fresh document's first sheet is number 1
    TQXDataObject *first = FirstSheet(Document);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetDword("Id"), 1u);
    // Asking again returns the same object; a sheet is created only when the document has none.
    EXPECT_EQ(FirstSheet(Document), first);
    // a sheet numbered elsewhere (a file of an older program) is not numbered again
    AddSheet(7);
    // The counter lags behind the highest Id, so the next number is one above the larger of the
    // two: 7 against 3 gives 8. That 8 was never given to a sheet, yet the row gets 9, which shows
    // that the counter itself was moved on.
    Document.SetDword("Last LV ID", 3);
    EXPECT_EQ(NewSheetId(Document), 8u);
    EXPECT_EQ(NewRowIndex(Document), 9u);
    Document.SetDword("Last LV ID", 20);
    EXPECT_EQ(NewSheetId(Document), 21u);
    // Only reports the raised counter and uses up no number: the next sheet gets 22, not 23.
    EXPECT_EQ(RaisedSheetCounter(Document), 21u);
    // a deleted sheet's number is not given again
    AddSheet(NewSheetId(Document));
    TQXList *sheets = Document.GetList("Listy vlastnictvi");
    // Removes sheet 22, after which the highest Id left is 7. The 23 that follows can therefore
    // come only from the stored counter.
    sheets->Remove(static_cast<uint16_t>(sheets->GetSize() - 1));
    EXPECT_EQ(NewSheetId(Document), 23u);
}

TEST_F(SheetEditingTest, GridEditsUnvalidateWhatTheyChange)
{
    TQXDataObject &sheet = AddSheet(1);
    TQXDataObject &other = AddSheet(2);

    TQXDataObject &owner = AddRow(sheet, "Vlastnici", 1);
    // Refills the row before each edit, because the edit before it has cleared some of these
    // values.
    const auto validatedOwner = [&] {
        owner.SetString("Id", "os1");
        owner.SetBool("IsValidated", true);
        owner.SetString("Vlastnik.ICO", "123");
        owner.SetString("Nazev", "Jan");
        owner.SetDword("Podil 1", 1);
        owner.SetDword("Podil 2", 3);
    };
    validatedOwner();
    OwnerRowChanged(owner, 4);  // a share: nothing of the row changes
    EXPECT_TRUE(owner.GetBool("IsValidated"));
    // Column 1 drops the validation, the name and the share, whose second half goes from 3 back to
    // 1, but keeps the number that was typed.
    OwnerRowChanged(owner, 1);
    EXPECT_FALSE(owner.GetBool("IsValidated"));
    EXPECT_EQ(U(owner.GetString("Vlastnik.ICO")), "123");
    EXPECT_EQ(U(owner.GetString("Nazev")), "");
    EXPECT_EQ(owner.GetDword("Podil 2"), 1u);
    validatedOwner();
    // Column 0 goes further than column 1 and clears the number and the Id as well.
    OwnerRowChanged(owner, 0);
    EXPECT_EQ(U(owner.GetString("Vlastnik.ICO")), "");
    EXPECT_EQ(U(owner.GetString("Id")), "");

    // a building's units on any sheet follow it
    TQXDataObject &building = AddRow(sheet, "Stavby", 2);
    building.SetString("CastObce", "Staré Město"_cz);
    building.SetBool("IsValidated", true);
    building.SetString("Id", "st1");
    // Sits on the other sheet on purpose: its "StavbaIdx" 2 matches the building's "Index" 2, and
    // the reset has to reach it although "Multi LV" is 0.
    TQXDataObject &unit = AddRow(other, "Jednotky", 3);
    unit.SetDword("StavbaIdx", 2);
    unit.SetBool("IsValidated", true);
    // Points at an index no building has, so it must come through the edit unchanged.
    TQXDataObject &stranger = AddRow(other, "Jednotky", 4);
    stranger.SetDword("StavbaIdx", 99);
    stranger.SetBool("IsValidated", true);
    const std::vector<TLexikonItem> parts = {{"Horní"_cz, 10}, {"Dolní"_cz, 11}};
    // The grid stores only the code; the name is looked up in the parts, so 11 turns "Staré Město"
    // into "Dolní" on the building and on its unit.
    building.SetDword("CastObceCode", 11);
    BuildingRowChanged(Document, building, 0, &parts);
    EXPECT_EQ(U(building.GetString("CastObce")), "Dolní");
    EXPECT_EQ(U(building.GetString("Id")), "");
    EXPECT_FALSE(building.GetBool("IsValidated"));
    EXPECT_FALSE(unit.GetBool("IsValidated"));
    EXPECT_EQ(U(unit.GetString("CastObce")), "Dolní");
    EXPECT_TRUE(stranger.GetBool("IsValidated"));

    building.SetString("CP", "5");
    building.SetString("CPAll", "5");
    // Type 2 is a building without a number, so the change of type in column 1 empties both CP and
    // CPAll.
    building.SetDword("TypStavbyCode", 2);
    BuildingRowChanged(Document, building, 1, &parts);
    EXPECT_EQ(U(building.GetString("CP")), "");
    EXPECT_EQ(U(building.GetString("CPAll")), "");
    building.SetString("CPAll", "3-4");
    // Column 2 parses the number just as ApplyBuildingNumber does and returns its result; no parts
    // of the municipality are needed, hence the null pointer.
    EXPECT_FALSE(BuildingRowChanged(Document, building, 2, nullptr).Failed);
    EXPECT_EQ(Parts(building), (std::vector<std::string>{"3", "4"}));
    building.SetBool("IsValidated", true);
    BuildingRowChanged(Document, building, 3, &parts);  // "Použít" is no identification
    EXPECT_TRUE(building.GetBool("IsValidated"));

    TQXDataObject &parcel = AddRow(sheet, "Pozemky", 5);
    parcel.SetBool("IsValidated", true);
    parcel.SetString("IdStavba", "st1");
    ParcelRowChanged(parcel, 8);
    EXPECT_TRUE(parcel.GetBool("IsValidated"));
    // Column 2 cancels the validation and with it the building Id found for the parcel, whereas
    // column 8 touches neither.
    ParcelRowChanged(parcel, 2);
    EXPECT_FALSE(parcel.GetBool("IsValidated"));
    EXPECT_EQ(U(parcel.GetString("IdStavba")), "");

    // a unit takes the identity of a validated building of the counting sheets only
    TQXDataObject &flat = AddRow(sheet, "Jednotky", 6);
    flat.SetDword("StavbaIdx", 2);
    building.SetBool("IsValidated", true);
    building.SetString("Id", "st1");
    UnitRowChanged(Document, flat, 0);
    EXPECT_EQ(U(flat.GetString("IdStavba")), "st1");
    EXPECT_EQ(U(flat.GetString("CastObce")), "Dolní");
    TQXDataObject &far = AddRow(other, "Stavby", 7);
    far.SetBool("IsValidated", true);
    far.SetString("Id", "st7");
    // Building 7 is validated but lies on the second sheet, which does not count while "Multi LV"
    // is 0. The unit must lose "st1" rather than keep the identity of its former building.
    flat.SetDword("StavbaIdx", 7);
    UnitRowChanged(Document, flat, 0);
    EXPECT_EQ(U(flat.GetString("IdStavba")), "");
    Document.SetByte("Multi LV", 1);
    UnitRowChanged(Document, flat, 0);
    EXPECT_EQ(U(flat.GetString("IdStavba")), "st7");
    // The share is entered in two columns, so it takes both calls to bring 35/1000 into "SPodil
    // P1" and "SPodil P2".
    flat.SetDword("SPodil 1", 35);
    flat.SetDword("SPodil 2", 1000);
    UnitRowChanged(Document, flat, 3);
    UnitRowChanged(Document, flat, 5);
    EXPECT_EQ(flat.GetDword("SPodil P1"), 35u);
    EXPECT_EQ(flat.GetDword("SPodil P2"), 1000u);
}

TEST_F(SheetEditingTest, ANewTerritoryUnvalidatesTheSheet)
{
    TQXDataObject &sheet = AddSheet(1);
    TQXDataObject &building = AddRow(sheet, "Stavby", 1);
    building.SetBool("IsValidated", true);
    building.SetDword("CastObceCode", 5);
    building.SetString("CastObce", "X");
    TQXDataObject &parcel = AddRow(sheet, "Pozemky", 2);
    parcel.SetBool("IsValidated", true);
    TQXDataObject &unit = AddRow(sheet, "Jednotky", 3);
    unit.SetBool("IsValidated", true);
    unit.SetDword("StavbaIdx", 1);
    // The building row stays but loses its part of the municipality, and the unit loses its link
    // from "StavbaIdx" 1. Both are set to kSheetNoValue, not to 0.
    ResetSheetAfterTerritory(sheet);
    EXPECT_FALSE(building.GetBool("IsValidated"));
    EXPECT_EQ(building.GetDword("CastObceCode"), kSheetNoValue);
    EXPECT_EQ(U(building.GetString("CastObce")), "");
    EXPECT_FALSE(parcel.GetBool("IsValidated"));
    EXPECT_FALSE(unit.GetBool("IsValidated"));
    EXPECT_EQ(unit.GetDword("StavbaIdx"), kSheetNoValue);

    // new rows take the part named like the territory, else the first
    const std::vector<TLexikonItem> parts = {{"Horní"_cz, 10}, {"Dolní"_cz, 11}};
    // A match by name wins over the order: "Dolní" is second in the list and still gives 11.
    // "Jinde" matches nothing, so the first part, "Horní", is taken.
    SetFirstPartOfMunicipality(building, parts, "Dolní"_cz);
    EXPECT_EQ(building.GetDword("CastObceCode"), 11u);
    SetFirstPartOfMunicipality(building, parts, "Jinde");
    EXPECT_EQ(U(building.GetString("CastObce")), "Horní");
}

TEST_F(SheetEditingTest, BuildingChoicesNameNumberAndSheet)
{
    // BuildingChoices wants a whole review, so this test fills the review's own data and leaves
    // the fixture's Document aside.
    TQXReview review;
    review.Data.SetDataClass(DocumentClass());
    review.Data.SetByte("Multi LV", 0);
    TQXDataObject &document = review.Data;
    // Does the work of AddSheet for the review's data and also names the sheet, since that name
    // ends up in the choice as the LV number.
    const auto sheet = [&](uint32_t id, const char *number) -> TQXDataObject & {
        auto *s = TQXDataClassObject::CreateDCO(GetLvClass());
        s->SetDword("Id", id);
        s->SetString("Název"_cz, number);
        document.GetList("Listy vlastnictvi")->Insert(s);
        return *s;
    };
    TQXDataObject &first = sheet(1, "101");
    TQXDataObject &second = sheet(2, "202");
    const auto building = [&](TQXDataObject &s, uint32_t index, uint32_t type, const char *part) {
        TQXDataObject &b = AddRow(s, "Stavby", index);
        b.SetDword("TypStavbyCode", type);
        b.SetString("CP", "12");
        b.SetString("CastObce", part);
    };
    building(first, 1, 0, "Horní"_cz);
    building(first, 2, 1, "");
    building(first, 3, 2, "");
    building(first, 4, 3, "Dolní"_cz);
    building(second, 5, 0, "");
    // Joins code and text so that one comparison covers both. The code is the row's "Index", the
    // value a unit keeps in "StavbaIdx".
    const auto texts = [&] {
        std::vector<std::string> out;
        for (const TLexikonItem &item : BuildingChoices(review))
            out.push_back(std::to_string(item.Code) + " " + U(item.Text));
        return out;
    };
    // An empty part of the municipality is left out together with its comma, as in "2 č.e. 12, LV
    // 101". Type 2 reads "bez čísla" although CP holds 12. Building 5 is absent because only the
    // first sheet counts here.
    EXPECT_EQ(texts(), (std::vector<std::string>{"1 Horní, č.p. 12, LV 101", "2 č.e. 12, LV 101",
                                                 "3 bez čísla, LV 101", "4 Dolní, , LV 101"}));
    document.SetByte("Multi LV", 2);
    EXPECT_EQ(texts().back(), "5 č.p. 12, LV 202");
}

TEST_F(SheetEditingTest, DefinitionTextOfAnImportedSheet)
{
    TQXDataObject &empty = AddSheet(1);
    empty.SetString("Název"_cz, "15");
    empty.SetDword("Kód KU"_cz, 727121);
    empty.SetString("Kraj TXT", "Hlavní město Praha"_cz);
    empty.SetString("Okres TXT", "Praha");
    empty.SetString("Obec TXT", "Praha");
    empty.SetString("KU TXT", "Staré Město"_cz);
    // A sheet without rows gives its three heading lines and an empty line that closes it; no
    // section headings appear.
    std::vector<std::string> expected = {
        "LV: 15", "  Kód katastrálního území: 727121",
        "  Kraj: Hlavní město Praha, Okres: Praha, Obec: Praha, Katastrální území: Staré Město", ""};
    const auto lines = [&] {
        std::vector<std::string> out;
        for (const TQXString &line : SheetDefinitionLines(Document))
            out.push_back(U(line));
        return out;
    };
    EXPECT_EQ(lines(), expected);

    TQXDataObject &full = AddSheet(2);
    full.SetString("Název"_cz, "16");
    // A missing cadastral code is printed as -1, while a missing area or share is dropped from its
    // line.
    full.SetDword("Kód KU"_cz, kSheetNoValue);
    TQXDataObject &b = AddRow(full, "Stavby", 1);
    // The text takes the whole typed list from CPAll; CP is not even set here.
    b.SetString("CPAll", "12,14");
    b.SetDword("CastObceCode", 400);
    b.SetString("ZpusobVyuziti", "bydlení"_cz);
    TQXDataObject &u = AddRow(full, "Jednotky", 2);
    u.SetString("CisloStavby", "12");
    u.SetString("CisloJednotky", "3");
    u.SetDword("SPodil 1", 35);
    u.SetDword("SPodil 2", 1000);
    u.SetDword("SPodil P1", kSheetNoValue);
    u.SetString("PomocnaIdent", "2+1");
    TQXDataObject &p = AddRow(full, "Pozemky", 3);
    p.SetString("PCKmen", "45");
    p.SetDword("Vymera", 120);
    p.SetString("Cislovani", "Stavební parcela"_cz);
    // Shows the optional pieces of a parcel: the subdivision is joined as 46/2, and the area
    // without a value leaves no trace.
    TQXDataObject &q = AddRow(full, "Pozemky", 4);
    q.SetString("PCKmen", "46");
    q.SetString("PCPoddeleni", "2");
    q.SetDword("Vymera", kSheetNoValue);
    q.SetString("PuvodParcely", "Pozemkový katastr"_cz);
    // Appended to the first sheet's lines, because both sheets are in the same document and are
    // written one after the other.
    expected.insert(expected.end(),
                    {"LV: 16", "  Kód katastrálního území: -1",
                     "  Kraj: , Okres: , Obec: , Katastrální území: ", "  Stavby",
                     "    č.p.: 12,14, kód části obce: 400, způsob využití: bydlení", "  Jednotky",
                     "    číslo jednotky.: 12/3, spoluvlastnický podíl na stavbě: 35/1000, kategorie velikosti "
                     "jednotky: 2+1",
                     "  Pozemky", "    parcelní číslo: 45, výměra: 120, číslování: Stavební parcela",
                     "    parcelní číslo: 46/2, původ parcely: Pozemkový katastr", ""});
    EXPECT_EQ(lines(), expected);
}

TEST(SheetBrowsingTest, AddressFromTheSettingWithTheIdEncoded)
{
    testsupport::TempDir dir;
    // The registry store now reads from an empty directory, so no host is set and the built-in one
    // answers. The guard is declared after the directory and is therefore destroyed before it.
    testsupport::EnvGuard registry("VALMERO_REGISTRY_DIR", dir.Path().c_str());
    EXPECT_EQ(CadastreBrowseUrl("budova", "123456"),
              "https://nahlizenidokn.cuzk.cz/ZobrazObjekt.aspx?typ=budova&id=123456");
    // a crafted document cannot add parameters or leave the page
    EXPECT_EQ(CadastreBrowseUrl("parcela", "1&typ=x/../#č"_cz),
              "https://nahlizenidokn.cuzk.cz/ZobrazObjekt.aspx?typ=parcela&id=1%26typ%3Dx%2F..%2F%23%C4%8D");

    ASSERT_EQ(os::RegistryStore::CreateKey(os::RegHive::CurrentUser, kKatastrRegistryKey), 0);
    // Stores the text as bytes with a closing zero. ASSERT_EQ works only in a function returning
    // void, and a failure leaves just this lambda, not the test.
    const auto set = [](const std::string &text) {
        os::RegValue value;
        value.Type = os::REG_SZ;
        value.Data.assign(text.begin(), text.end());
        value.Data.push_back(0);
        ASSERT_EQ(os::RegistryStore::SetValue(os::RegHive::CurrentUser, kKatastrRegistryKey, "BrowseHost", value), 0);
    };
    set("nahlizeni.example:8443");
    // A host with a port is accepted, and the new setting takes effect on the very next call.
    EXPECT_EQ(CadastreBrowseUrl("jednotka", "9"), "https://nahlizeni.example:8443/ZobrazObjekt.aspx?typ=jednotka&id=9");
    // A path or query, a user part, an empty port, an empty host and a space each make the setting
    // fall back to the built-in host.
    for (const char *bad : {"evil.example/x?", "user@host", "host:", ":80", "a b"}) {
        set(bad);
        EXPECT_EQ(CadastreBrowseHost(), "nahlizenidokn.cuzk.cz") << bad;
    }
}

}  // namespace
