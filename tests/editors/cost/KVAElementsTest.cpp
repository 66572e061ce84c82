// Construction-element and wear lines of the building cost frames.
#include "CostTestSupport.h"

#include "BudovyHalyTables.h"
#include "DecreeTables.h"
#include "Konstrukce.h"
#include "QXException.h"

#include <cmath>

using namespace costtest;

namespace {

// The expected 26 standard lines and their shares belong to this decree index; tests about other
// editions pass their own.
constexpr uint8_t D13 = 13;

// A building (type 0, whose share row the tables ship) of decree index 13 with its lists built, plus extras 27, 28 and 29.
std::unique_ptr<TQXDataClassObject> BuildingWithExtras(std::initializer_list<const char *> names)
{
    auto data = NewData("DC_BUDOVA_A_HALA");
    data->SetDword("Typ", 0);
    // Marks the lists as not built yet. FillElementLists leaves lists alone that were already
    // built for the requested kind, so this is what makes it create the lines.
    data->SetByte("Typ stavby", KIND_NOT_BUILT);
    FillElementLists(*data, KIND_BUDOVA, D13);
    // Extras are added after the 26 standard lines and numbered on from them: the first name gets
    // "Konstrukce" 26 and the displayed number 27.
    for (const char *name : names) {
        auto *line = TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_VYBAVENI_ITEM"));
        line->SetString("Název konstrukce"_cz, Utf8ToQX(name));
        line->SetDouble("ZP", 1.5);
        AddExtraConstruction(*data, line);
    }
    return data;
}

}  // namespace

// The table holds shares as whole tenths, so an entry of 82 would become 8.2 in the line. "ZP",
// "K4" and the wear line's "OP" all start from that same share.
TEST(KVAElementsTest, NewBuildingGetsTheDecreeLinesOfItsType)
{
    auto data = BuildingWithExtras({});
    const std::vector<uint16_t> shares = GetBuildingShares(D13, 0);
    ASSERT_EQ(shares.size(), 26u);
    ASSERT_EQ(data->GetList("Vybaveni")->GetSize(), 26);
    ASSERT_EQ(data->GetList("Opotrebeni.Items")->GetSize(), 26);
    EXPECT_EQ(data->GetByte("Typ stavby"), KIND_BUDOVA);
    for (uint16_t e = 0; e < 26; ++e) {
        TQXDataObject *line = Line(*data, "Vybaveni", e);
        EXPECT_EQ(line->GetByte("Konstrukce"), e);
        // "Konstrukce" counts from 0 but the displayed number from 1. Calling rfind with position
        // 0 tests just the beginning of the name.
        EXPECT_EQ(Name(*line).rfind(std::to_string(e + 1) + ". ", 0), 0u) << Name(*line);
        EXPECT_EQ(line->GetByte("Index"), 0);
        EXPECT_EQ(line->GetByte("Podil"), 100);
        EXPECT_TRUE(line->GetBool("S2"));
        EXPECT_DOUBLE_EQ(line->GetDouble("ZP"), shares[e] * 0.1);
        EXPECT_DOUBLE_EQ(line->GetDouble("K4"), shares[e] * 0.1);
        EXPECT_DOUBLE_EQ(Line(*data, "Opotrebeni.Items", e)->GetDouble("OP"), shares[e] * 0.1);
    }
    EXPECT_EQ(Name(*Line(*data, "Vybaveni", 0)), "1. Základy včetně zemních prací");
}

TEST(KVAElementsTest, BuiltListsStayUntilTheKindChanges)
{
    auto data = BuildingWithExtras({});
    // The edited 40 shows whether the second fill rebuilt the lines, since a new standard line
    // would have 100 again.
    Line(*data, "Vybaveni", 3)->SetByte("Podil", 40);
    FillElementLists(*data, KIND_BUDOVA, D13);
    EXPECT_EQ(Line(*data, "Vybaveni", 3)->GetByte("Podil"), 40);
}

TEST(KVAElementsTest, ElementTheClassificationLacksIsLockedAndCleared)
{
    auto data = BuildingWithExtras({"Sklep"});
    TQXDataObject *line = Line(*data, "Vybaveni", 1);
    // A standard line with a zero share stands for an element that the classification does not
    // have.
    line->SetDouble("ZP", 0.0);
    bool clear = false;
    struct Case {
        int column;
        bool clear;
    };
    // Every column is locked, state 1, and the out parameter says whether the cell's content is to
    // be blanked as well. Columns 0, 1 and 12 keep theirs. The argument 26 is the number of
    // standard elements, from which the extras begin.
    for (const Case c : {Case{0, false}, Case{1, false}, Case{2, true}, Case{4, true}, Case{5, true},
                         Case{8, true}, Case{12, false}, Case{13, true}}) {
        EXPECT_EQ(EquipmentCellState(*line, c.column, 26, false, clear), 1) << c.column;
        EXPECT_EQ(clear, c.clear) << c.column;
    }
    // a present standard line: share only on extras, quality editable, progress while unfinished
    TQXDataObject *standard = Line(*data, "Vybaveni", 0);
    TQXDataObject *extra = Line(*data, "Vybaveni", 26);
    struct StateCase {
        TQXDataObject *line;
        int column;
        bool unfinished;
        uint8_t state;
    };
    // State 0 means editable. The share in column 2 opens for the extra but not for the standard
    // line, and column 11 opens only while the building is unfinished, a flag that does not unlock
    // column 3.
    for (const StateCase c : {StateCase{standard, 2, false, 1}, StateCase{extra, 2, false, 0},
                              StateCase{standard, 7, false, 0}, StateCase{extra, 9, false, 1},
                              StateCase{standard, 11, false, 1}, StateCase{standard, 11, true, 0},
                              StateCase{standard, 3, true, 1}, StateCase{standard, 13, false, 0}})
        EXPECT_EQ(EquipmentCellState(*c.line, c.column, 26, c.unfinished, clear), c.state) << c.column;
}

// The added part takes the half rounded down and the old part keeps the rest, so the sum never
// changes: 75 becomes 38 and 37. The last argument is the wear mode, 1 for linked and 2 for manual
// wear lines.
TEST(KVAElementsTest, SplitHalvesTheShareDownwards)
{
    auto data = BuildingWithExtras({});
    TQXDataObject *line = Line(*data, "Vybaveni", 4);
    line->SetByte("Podil", 75);
    ASSERT_TRUE(SplitConstruction(*data, 4, 1));
    TQXDataObject *added = Line(*data, "Vybaveni", 5);
    EXPECT_EQ(added->GetByte("Konstrukce"), 4);
    EXPECT_EQ(added->GetByte("Index"), 1);
    EXPECT_EQ(added->GetByte("Podil"), 37);
    EXPECT_EQ(line->GetByte("Podil"), 38);
    // the wear line of the new part follows the part's wear line, typed by its quality
    TQXDataObject *wear = Line(*data, "Opotrebeni.Items", 5);
    EXPECT_EQ(wear->GetByte("Konstrukce"), 4);
    EXPECT_EQ(wear->GetByte("Index"), 1);
    EXPECT_EQ(wear->GetByte("Typ"), 1);

    // A share of 1 would leave the new part with 0, so the split is refused and the list keeps its
    // 27 lines.
    Line(*data, "Vybaveni", 0)->SetByte("Podil", 1);
    EXPECT_FALSE(SplitConstruction(*data, 0, 1));
    EXPECT_EQ(data->GetList("Vybaveni")->GetSize(), 27);
    // in the manual wear mode the wear lines stay as they are
    ASSERT_TRUE(SplitConstruction(*data, 5, 2));
    EXPECT_EQ(data->GetList("Opotrebeni.Items")->GetSize(), 27);
}

// A removed part's share returns to its construction, so the parts still add up to the original
// 80, and the linked wear list loses the matching line.
TEST(KVAElementsTest, DeletedPartGivesItsShareBack)
{
    auto data = BuildingWithExtras({});
    Line(*data, "Vybaveni", 2)->SetByte("Podil", 80);
    ASSERT_TRUE(SplitConstruction(*data, 2, 1));  // 40 + 40, parts 0 and 1
    ASSERT_TRUE(SplitConstruction(*data, 2, 1));  // 20 + 20 + 40, parts 0, 2, 1
    EXPECT_FALSE(CanDeleteEquipmentLine(*data, 0));
    ASSERT_TRUE(CanDeleteEquipmentLine(*data, 3));
    // the sheet takes the middle part (index 2) out, then tells the frame
    std::unique_ptr<TQXBasic> removed(data->GetList("Vybaveni")->Extract(uint16_t(3)));
    // The extracted object is owned by the pointer above and has to live through the call below.
    // Casting to a reference throws on a wrong type instead of giving null.
    auto &part = dynamic_cast<TQXDataObject &>(*removed);
    ASSERT_EQ(part.GetByte("Index"), 2);
    // The part is no longer in the list, so its construction, index and share can be read only
    // from the object passed in. Its 20 goes to the first part, 20 + 20 = 40, and together with
    // the untouched 40 this makes 80 again.
    EXPECT_TRUE(EquipmentLineDeleted(*data, part, 1));
    EXPECT_EQ(Line(*data, "Vybaveni", 2)->GetByte("Podil"), 40);
    EXPECT_EQ(Line(*data, "Vybaveni", 3)->GetByte("Index"), 1);
    int wearOfConstruction = 0;
    for (int k : Constructions(*data, "Opotrebeni.Items"))
        wearOfConstruction += k == 2;
    // Two splits had made three wear lines for this construction, and one went with the deleted
    // part.
    EXPECT_EQ(wearOfConstruction, 2);
}

// A hall has 25 standard elements, one fewer than a building. The building's 26th line is dropped
// and the extras move down from 27 and 28 to 26 and 27, so 28 lines become 27, in both lists.
TEST(KVAElementsTest, BuildingBecomesHall)
{
    auto data = BuildingWithExtras({"Sklep", "Garáž"});
    Line(*data, "Vybaveni", 24)->SetString("Popis", "prvek 25");
    ConvertElementLists(*data, KIND_BUDOVA, KIND_HALA, D13);
    EXPECT_EQ(data->GetByte("Typ stavby"), KIND_HALA);
    ASSERT_EQ(data->GetList("Vybaveni")->GetSize(), 27);
    EXPECT_EQ(QXToUtf8(Line(*data, "Vybaveni", 24)->GetString("Popis")), "prvek 25");
    EXPECT_EQ(Name(*Line(*data, "Vybaveni", 25)), "26. Sklep");
    EXPECT_EQ(Name(*Line(*data, "Vybaveni", 26)), "27. Garáž");
    EXPECT_EQ(Constructions(*data, "Opotrebeni.Items").back(), 26);
    EXPECT_EQ(data->GetList("Opotrebeni.Items")->GetSize(), 27);
}

TEST(KVAElementsTest, BuildingBecomesFamilyHouse)
{
    auto data = BuildingWithExtras({});
    // Each description carries its building element's number, so after the conversion a line's
    // origin can be read from its text.
    for (uint16_t e = 0; e < 26; ++e)
        Line(*data, "Vybaveni", e)->SetString("Popis", Utf8ToQX("b" + std::to_string(e + 1)));
    ConvertElementLists(*data, KIND_BUDOVA, KIND_DOMEK, D13);
    ASSERT_EQ(data->GetList("Vybaveni")->GetSize(), 26);
    // house element -> building element whose line it took (0: a new default line)
    struct Case {
        int house, building;
    };
    // Elements 20 and 21 change places, house element 22 takes building element 19, and 10 takes
    // 9. An empty description shows that 9, 15 and 25 are new lines.
    for (const Case c : {Case{9, 0}, Case{15, 0}, Case{25, 0}, Case{20, 21}, Case{21, 20}, Case{22, 19},
                         Case{1, 1}, Case{10, 9}}) {
        // The line is looked up by "Konstrukce" instead of by position, so the check does not
        // depend on the order of the converted list.
        TQXDataObject *line = nullptr;
        for (uint16_t i = 0; i < 26; ++i)
            if (Line(*data, "Vybaveni", i)->GetByte("Konstrukce") == c.house - 1)
                line = Line(*data, "Vybaveni", i);
        ASSERT_NE(line, nullptr) << c.house;
        EXPECT_EQ(QXToUtf8(line->GetString("Popis")), c.building ? "b" + std::to_string(c.building) : "")
            << c.house;
        EXPECT_EQ(Name(*line).rfind(std::to_string(c.house) + ". ", 0), 0u) << Name(*line);
    }
    // Building elements 12, 24 and 26 have no counterpart in a house and their lines must vanish.
    // The new lines for 9, 15 and 25 make up for them, which is how the count comes back to 26.
    for (uint16_t i = 0; i < 26; ++i)
        for (const char *gone : {"b12", "b24", "b26"})
            EXPECT_NE(QXToUtf8(Line(*data, "Vybaveni", i)->GetString("Popis")), gone);
}

TEST(KVAElementsTest, KindConversionNeedsAKnownOldKind)
{
    auto data = BuildingWithExtras({});
    // garages counted their elements only from decree index 6 on
    data->SetByte("Typ stavby", KIND_GARAZ);
    // At decree index 5 the number of a garage's elements is unknown, so the conversion does
    // nothing: the stored kind and all 26 lines stay.
    ConvertElementLists(*data, KIND_GARAZ, KIND_BUDOVA, 5);
    EXPECT_EQ(data->GetByte("Typ stavby"), KIND_GARAZ);
    EXPECT_EQ(data->GetList("Vybaveni")->GetSize(), 26);
    // The element number belongs to the second kind and the result to the first, both counted from
    // 1: garage element 12 corresponds to building element 16. A result of 0 means there is no
    // counterpart, whereas a number beyond the kind's last element throws.
    EXPECT_EQ(MapElementBetweenKinds(KIND_BUDOVA, KIND_GARAZ, 12), 16);
    EXPECT_EQ(MapElementBetweenKinds(KIND_BYT_DOMEK, KIND_CHATA, 2), 0);
    try {
        MapElementBetweenKinds(KIND_BUDOVA, KIND_GARAZ, 13);
        FAIL() << "element 13 of a garage";
    } catch (const EQXException &e) {
        EXPECT_EQ(QXToUtf8(e.Message()), " chyba při konverzi dat při přepnutí metody");
    }
}

TEST(KVAElementsTest, DeletedExtraConstructionRenumbersTheLaterOnes)
{
    auto data = BuildingWithExtras({"Sklep", "Garáž", "Pergola"});
    // The argument is the "Konstrukce" value counted from 0, so 27 is the extra displayed as "28.
    // Garáž". Its wear line goes with it, and the later extra moves down by one in both lists.
    DeleteExtraConstruction(*data, 27);
    ASSERT_EQ(data->GetList("Vybaveni")->GetSize(), 28);
    EXPECT_EQ(Name(*Line(*data, "Vybaveni", 26)), "27. Sklep");
    EXPECT_EQ(Name(*Line(*data, "Vybaveni", 27)), "28. Pergola");
    EXPECT_EQ(Line(*data, "Vybaveni", 27)->GetByte("Konstrukce"), 27);
    const std::vector<int> wear = Constructions(*data, "Opotrebeni.Items");
    ASSERT_EQ(wear.size(), 28u);
    EXPECT_EQ(wear[26], 26);
    EXPECT_EQ(wear[27], 27);
    // The wear line's "Konstrukce" has moved to 27, while its name text still shows the number it
    // was created with.
    EXPECT_EQ(QXToUtf8(Line(*data, "Opotrebeni.Items", 27)->GetString("Nazev konstrukce")), "29. Pergola");
}

// The number is recognised by its form, digits followed by a dot, not by a fixed width. Text
// without such a prefix comes back whole, and a bare "7." gives an empty name.
TEST(KVAElementsTest, RenumberingKeepsTheNameWhateverTheDigits)
{
    // one digit more or less must not eat or keep a character of the name
    for (const auto &[text, part] : std::vector<std::pair<std::string, std::string>>{
             {"9. Sklep", "Sklep"}, {"10. Sklep", "Sklep"}, {"100. A", "A"}, {"Bez čísla", "Bez čísla"}, {"7.", ""}})
        EXPECT_EQ(QXToUtf8(ConstructionNamePart(Utf8ToQX(text))), part) << text;
    EXPECT_EQ(QXToUtf8(ConstructionName(10, Utf8ToQX("Sklep"))), "10. Sklep");
}

TEST(KVAElementsTest, ExtraConstructionIsAppendedWithItsWearLine)
{
    auto data = BuildingWithExtras({"Sklep"});
    TQXDataObject *line = Line(*data, "Vybaveni", 26);
    EXPECT_EQ(Name(*line), "27. Sklep");
    EXPECT_EQ(line->GetByte("Konstrukce"), 26);
    EXPECT_EQ(line->GetInt8("Image idx"), 4);
    // The flags are numbered one above the quality type: type 1 sets S2, as on standard lines, and
    // type 4 sets S5. Extras have type 4, which their wear line carries too.
    EXPECT_TRUE(line->GetBool("S5"));
    EXPECT_FALSE(line->GetBool("S2"));
    EXPECT_DOUBLE_EQ(line->GetDouble("K4"), 1.5);
    TQXDataObject *wear = Line(*data, "Opotrebeni.Items", 26);
    EXPECT_EQ(wear->GetByte("Typ"), 4);
    EXPECT_DOUBLE_EQ(wear->GetDouble("OP"), 1.5);
    EXPECT_EQ(QXToUtf8(wear->GetString("Nazev konstrukce")), "27. Sklep");
}

TEST(KVAElementsTest, PriceGivesTheShareOnlyWhenAsked)
{
    costtest::LoadRules();
    TQXDataClassObject line(GetVybaveniItemClass());
    line.SetDouble("ZP", 4.0);
    line.SetDouble("K4", 4.0);
    line.SetDouble("Cena konstrukce", 50000.0);
    // Without the recalculation flag the call reports no change and leaves the share alone, even
    // though a construction price is present.
    EXPECT_FALSE(ApplyExtraConstructionPrice(line, nullptr));
    EXPECT_DOUBLE_EQ(line.GetDouble("ZP"), 4.0);
    // without a method to price against, the share is 0 in both items
    line.SetBool("Přepočíst podíl"_cz, true);
    EXPECT_TRUE(ApplyExtraConstructionPrice(line, nullptr));
    EXPECT_DOUBLE_EQ(line.GetDouble("ZP"), 0.0);
    EXPECT_DOUBLE_EQ(line.GetDouble("K4"), 0.0);
}

TEST(KVAElementsTest, IconsOfUnitElementsByEdition)
{
    struct Case {
        uint8_t kind, D, k;
        int8_t icon;
    };
    // Elements count from 0 here. Numbers past a kind's standard elements get the extras' icon 4:
    // from 26 for a building, 25 for a unit in a hall and 12 for a garage. Element 17 shows that
    // the edition matters, with icon 7 at index 10 and 6 at 11; the added 0x80 bit makes no
    // difference to the icon.
    for (const Case c : {Case{KIND_BYT_BUDOVA, 11, 6, 6}, Case{KIND_BYT_BUDOVA, 11, 17, 6},
                         Case{KIND_BYT_BUDOVA, 10, 17, 7}, Case{KIND_BYT_DOMEK, 13, 8, 7},
                         Case{KIND_BYT_HALA, 13, 8, 6}, Case{KIND_BYT_HALA, 13, 25, 4},
                         Case{KIND_BUDOVA, 13, 6, -1}, Case{KIND_BUDOVA, 13, 26, 4},
                         Case{KIND_GARAZ, 8, 12, 4}, Case{KIND_BYT_BUDOVA, 11 | 0x80, 6, 6}})
        EXPECT_EQ(GetElementImageIndex(c.kind, c.D, c.k), c.icon) << int(c.kind) << "/" << int(c.D) << "/" << int(c.k);
}

TEST(KVAElementsTest, ClassificationChangeResetsStandardShares)
{
    auto data = BuildingWithExtras({"Sklep"});
    // A deliberately wrong share, so that the reset can be seen on this line.
    Line(*data, "Vybaveni", 0)->SetDouble("ZP", 99.0);
    data->SetDword("Typ", 18);
    EXPECT_FALSE(RecomputeStandardShares(*data, KIND_BUDOVA, D13, 1));
    const std::vector<uint16_t> shares = GetBuildingShares(D13, 18);
    ASSERT_EQ(shares.size(), 26u);
    // Makes sure the two classifications really differ in the table; with equal rows the test
    // would prove nothing about the change.
    EXPECT_NE(shares[1], GetBuildingShares(D13, 0)[1]);
    EXPECT_DOUBLE_EQ(Line(*data, "Vybaveni", 0)->GetDouble("ZP"), shares[0] * 0.1);
    EXPECT_DOUBLE_EQ(Line(*data, "Vybaveni", 26)->GetDouble("ZP"), 1.5);  // the extra keeps its own
    // linked wear shares follow the completion of their part
    Line(*data, "Vybaveni", 3)->SetDouble("Dokončenost"_cz, 42.0);
    RecomputeStandardShares(*data, KIND_BUDOVA, D13, 1);
    EXPECT_DOUBLE_EQ(Line(*data, "Opotrebeni.Items", 3)->GetDouble("OP"), 42.0);
    // manual wear shares: the user must be told
    EXPECT_TRUE(RecomputeStandardShares(*data, KIND_BUDOVA, D13, 2));
    // With the kind value 7 there is nothing to report, even in the manual mode.
    EXPECT_FALSE(RecomputeStandardShares(*data, 7, D13, 2));
}

TEST(KVAElementsTest, CatalogueColumnByKind)
{
    auto house = NewData("DC_DOMKY");
    house->SetByte("D konstrukce", 1);
    house->SetByte("Podsklepena", 1);
    house->SetByte("Patrovy", 1);
    // The same three settings give column 7 for a house but 2 for a cottage or a garage. For the
    // garage the column is "D konstrukce" plus one: 1 gives 2 and 0 gives 1.
    EXPECT_EQ(CatalogueColumn(*house, KIND_DOMEK), 7u);
    EXPECT_EQ(CatalogueColumn(*house, KIND_CHATA), 2u);
    EXPECT_EQ(CatalogueColumn(*house, KIND_GARAZ), 2u);
    house->SetByte("D konstrukce", 0);
    EXPECT_EQ(CatalogueColumn(*house, KIND_GARAZ), 1u);
    auto building = NewData("DC_BUDOVA_A_HALA");
    building->SetDword("Typ", 0x1203);
    // The column is taken from the low end of "Typ": 0x1203 gives 3.
    EXPECT_EQ(CatalogueColumn(*building, KIND_HALA), 3u);
}

TEST(KVAElementsTest, QualityChoiceSetsOneFlag)
{
    auto data = BuildingWithExtras({});
    TQXDataObject *line = Line(*data, "Vybaveni", 0);
    // The same line is used for all choices, so a flag left over from the previous one would show.
    // The value 8 falls back to quality 1.
    for (uint16_t select : {0, 1, 2, 3, 8}) {
        SetQualityFlags(*line, select);
        EXPECT_EQ(QualityTypeOfLine(*line), select == 8 ? 1 : select);
    }
    EXPECT_TRUE(SetWearLineType(*data, 0, 0, 3));
    EXPECT_EQ(Line(*data, "Opotrebeni.Items", 0)->GetByte("Typ"), 3);
    // The second number is the part's index within the construction. No part 7 exists, so nothing
    // is set and the result is false.
    EXPECT_FALSE(SetWearLineType(*data, 0, 7, 3));
}

TEST(KVAElementsTest, ResetReturnsToTheDecreeDefaults)
{
    auto data = BuildingWithExtras({"Sklep"});
    data->SetByte("Manual", 2);
    data->SetBool("Is nedostavba", true);
    // A reset discards the extra construction as well, going from 27 lines to 26, and returns the
    // wear lines to the linked mode 1.
    ResetElementLists(*data, KIND_BUDOVA, D13);
    EXPECT_EQ(data->GetList("Vybaveni")->GetSize(), 26);
    EXPECT_EQ(data->GetByte("Manual"), 1);
    EXPECT_FALSE(data->GetBool("Is nedostavba"));
}

TEST(KVAElementsTest, SubFrameModesByEdition)
{
    struct Case {
        uint8_t D;
        int monument, kpMode, kpLevel, radon, wear;
    };
    // Unlike for the icons, the 0x80 bit matters here: with it, index 13 gives "KpMode" and
    // "KpLevel" 0 and wear mode 4, whereas plain index 12 gives 100, 4 and 2.
    for (const Case c : {Case{1, 2, 0, 0, 0, 2}, Case{2, 1, 0, 0, 0, 2}, Case{3, 1, 0, 0, 1, 2}, Case{5, 0, 0, 0, 1, 2},
                         Case{7, 0, 0, 1, 1, 2}, Case{8, 0, 0, 2, 1, 2}, Case{10, 0, 0, 3, 1, 2},
                         Case{12, 0, 100, 4, 1, 2}, Case{13 | 0x80, 0, 0, 0, 1, 4}}) {
        const TBuildingSubFrameModes m = BuildingSubFrameModes(c.D);
        EXPECT_TRUE(m.Known);
        // The index is cast because a uint8_t would be printed as a character in the failure
        // message.
        EXPECT_EQ(m.Monument, c.monument) << int(c.D);
        EXPECT_EQ(m.KpMode, c.kpMode) << int(c.D);
        EXPECT_EQ(m.KpLevel, c.kpLevel) << int(c.D);
        EXPECT_EQ(m.Radon, c.radon) << int(c.D);
        EXPECT_EQ(m.WearMode, c.wear) << int(c.D);
    }
    EXPECT_FALSE(BuildingSubFrameModes(16).Known);
}

TEST(KVAElementsTest, StandardDescriptionIsTheLinesOwnElement)
{
    // the shipped tables describe element number 2 ("Konstrukce" 1) of buildings from decree 8
    auto data = BuildingWithExtras({});
    const std::string walls = "Zděné z plných cihel min. tl. 45 cm, dtto z cihel či jiných materiálů v menších tloušťkách";
    struct Case {
        uint8_t kind;
        uint32_t element;
        std::string text;
    } cases[] = {
        {KIND_BUDOVA, 1, walls}, {KIND_BYT_BUDOVA, 1, walls}, {KIND_BUDOVA, 0, ""},
        {KIND_BUDOVA, 2, ""},    {KIND_HALA, 1, ""},
    };
    for (const Case &c : cases) {
        // The function appends, so each case needs a fresh string. An element or kind without a
        // description leaves it empty.
        TQXString text;
        AppendStandardDescription(text, *data, c.kind, D13, c.element);
        EXPECT_EQ(QXToUtf8(text), c.text) << int(c.kind) << " " << c.element;
    }

    // a house's description follows its variant of wall, cellar and storeys
    auto tables = LoadDecreeTables(std::string(VALMERO_TEST_DATA_DIR) + "/decree");
    // The added rows tie each text to a mask: id 100 has mask 1 and id 101 has mask 2. "Patrovy" 0
    // then picks text A and 1 picks text B, while 2 matches neither mask and gives no text.
    ParseDecreeTable("hodnoty.csv", "od,do,tabulka,index,hodnota\n1,16,Popis domek tabulka,0,1\n"
                                    "1,16,Popis domek maska,100,1\n1,16,Popis domek maska,101,2\n", *tables);
    ParseDecreeTable("volby.csv", "od,do,seznam,id,text\n1,16,Popis domek,100,Pasy typu A\n1,16,Popis domek,101,Pasy typu B\n",
                     *tables);
    // The rows have to be parsed in before this, as the move leaves the local pointer empty.
    // LoadRules already ran when the building above was created, so the NewData call below does
    // not replace these tables.
    SetDecreeTables(std::move(tables));
    auto house = NewData("DC_DOMKY");
    for (auto [storeys, expected] : {std::pair{0, "Pasy typu A"}, std::pair{1, "Pasy typu B"}, std::pair{2, ""}}) {
        house->SetByte("Patrovy", static_cast<uint8_t>(storeys));
        TQXString text;
        AppendStandardDescription(text, *house, KIND_DOMEK, D13, 0);
        EXPECT_EQ(QXToUtf8(text), expected) << storeys;
    }
    // Takes the altered tables out of use. LoadRules sets its tables just once per process, so a
    // test added after this one cannot count on it to put them back.
    SetDecreeTables(nullptr);
}
