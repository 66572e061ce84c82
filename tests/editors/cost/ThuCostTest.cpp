// The bank cost approach by THU types: layout by document, construction elements, unit values.
#include "CostTestSupport.h"

#include "ThuElements.h"
#include "ThuFrameLayout.h"
#include "ThuUnits.h"
#include "VecnaThu.h"

#include <cmath>
#include <limits>

using namespace costtest;

namespace {

// Stands for an item that has no value, such as a unit whose area was taken away or a method
// without a completion.
const double NaN = std::numeric_limits<double>::quiet_NaN();

// Only stores the type. The "Vybaveni" list still holds its placeholder line until
// SyncConstructionsWithType is called, so a case that needs elements has to sync first.
std::unique_ptr<TQXDataClassObject> NewThu(uint32_t type)
{
    auto data = NewData("DC VECNA THU");
    data->SetDword("Typ", type);
    return data;
}

// Returns the inserted object itself so that callers can fill it afterwards. The price statistics
// below see values set after the insert, so the list must hold this very object and not a copy.
TQXDataObject *AddTo(TQXDataObject &data, const char *list, const char *cls)
{
    auto *e = TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass(cls));
    data.GetList(list)->Insert(e);
    return e;
}

// Takes the shares as whole tenths of a percent, so 3.5 % becomes 35 and two snapshots of the list
// can be compared exactly, without floating-point noise.
std::vector<int> Shares10(TQXDataObject &data)
{
    std::vector<int> out;
    TQXList *l = data.GetList("Vybaveni");
    for (uint16_t i = 0; i < l->GetSize(); ++i)
        out.push_back(static_cast<int>(std::lround(ListElement(l, i)->GetDouble("ZP") * 10)));
    return out;
}

// Reads the percentage each line holds of its own construction, in list order. Parts of one split
// construction should add up to 100.
std::vector<int> Podily(TQXDataObject &data)
{
    std::vector<int> out;
    TQXList *l = data.GetList("Vybaveni");
    for (uint16_t i = 0; i < l->GetSize(); ++i)
        out.push_back(ListElement(l, i)->GetByte("Podil"));
    return out;
}

// kHouse and kHouse2 share group 2, so switching between them refreshes the list in place. kGarage
// is group 4 with 12 elements and forces a conversion. kBuilding is group 0 with 26 elements,
// while kHall has 25, which makes one element surplus when a building turns into a hall.
constexpr uint32_t kHouse = 34, kHouse2 = 35, kGarage = 69, kBuilding = 0, kHall = 21;

}  // namespace

// ---- the frame's layout ----------------------------------------------------------------------

TEST(ThuFrameLayoutTest, KindGroupFollowsThePropertyType)
{
    // The second argument, 7, is the fallback. It is none of the groups in the table, so a 7
    // coming back proves that the code (99, 5, 73) has no mapping. Codes 50 and 72 are different:
    // they are mapped, to 255.
    const struct {
        uint32_t code;
        int group;
    } cases[] = {{0, 2},  {100, 2}, {1, 3},   {101, 3},  {2, 4},   {102, 4},   {3, 0},
                 {4, 0},  {6, 0},   {7, 0},   {31, 0},   {103, 0}, {104, 0},   {106, 0},
                 {107, 0}, {1031, 0}, {50, 255}, {72, 255}, {99, 7}, {5, 7}, {73, 7}};
    for (const auto &c : cases)
        EXPECT_EQ(KindGroupOfPropertyType(c.code, 7), c.group) << c.code;
}

TEST(ThuFrameLayoutTest, ValuationModeRows)
{
    // TShow has a third state, Keep, for a panel that the mode leaves as it is. The single box
    // value is checked against both BudgetBox and BudgetBoxLeft, which must agree.
    struct Row {
        int mode;
        bool completion, demolition, takeOver, heading, box;
        TShow regime, budget;
        bool reduced, shown;
        const char *total;
    };
    // CompletionShown follows the completion column in every row and ReducedUnitSheets is its
    // opposite. Modes 0 and 1 read the total from "Reprodukcni SS", modes 2 and 3 from
    // "Reprodukcni BS".
    const Row rows[] = {
        {0, false, false, false, false, true, TShow::Hide, TShow::Keep, true, false, "Reprodukcni SS"},
        {1, true, true, false, true, false, TShow::Show, TShow::Keep, false, true, "Reprodukcni SS"},
        {2, true, false, false, true, false, TShow::Keep, TShow::Keep, false, true, "Reprodukcni BS"},
        {3, false, false, true, true, false, TShow::Hide, TShow::Hide, true, false, "Reprodukcni BS"},
    };
    // Property type 0 is used because types 31 and 1031 override BuildingRegime and Budget, which
    // would hide the effect of the mode.
    for (const Row &r : rows) {
        const TThuFrameLayout l = ThuFrameLayout(0, r.mode, false, true);
        EXPECT_TRUE(l.ModeKnown) << r.mode;
        EXPECT_EQ(l.CompletionColumn, r.completion) << r.mode;
        EXPECT_EQ(l.DemolitionColumn, r.demolition) << r.mode;
        EXPECT_EQ(l.TakeOverButton, r.takeOver) << r.mode;
        EXPECT_EQ(l.BudgetHeading, r.heading) << r.mode;
        EXPECT_EQ(l.BudgetBox, r.box) << r.mode;
        EXPECT_EQ(l.BudgetBoxLeft, r.box) << r.mode;
        EXPECT_EQ(l.BuildingRegime, r.regime) << r.mode;
        EXPECT_EQ(l.Budget, r.budget) << r.mode;
        EXPECT_EQ(l.ReducedUnitSheets, r.reduced) << r.mode;
        EXPECT_EQ(l.CompletionShown, r.shown) << r.mode;
        EXPECT_STREQ(l.TotalItem, r.total) << r.mode;
    }
    // Mode 4 is outside the known 0 to 3. The layout must still be usable: the regime panel stays
    // untouched and the total item is still a valid name.
    const TThuFrameLayout other = ThuFrameLayout(0, 4, false, true);
    EXPECT_FALSE(other.ModeKnown);
    EXPECT_EQ(other.BuildingRegime, TShow::Keep);
    EXPECT_STREQ(other.TotalItem, "Reprodukcni SS");
}

TEST(ThuFrameLayoutTest, PropertyTypeDecidesPanelsAndTabs)
{
    struct Row {
        uint32_t type;
        bool unit, perArea, unitsTab, byCatalogues;
        int floors;
    };
    // Types 6 and 7 behave like 106 and 107. Type 50 is the one row with floors mode 1; the others
    // give 3.
    const Row rows[] = {
        {0, false, false, false, true, 3},   {3, true, false, false, false, 3}, {31, true, false, false, false, 3},
        {6, false, true, true, true, 3},     {106, false, true, true, true, 3}, {7, false, true, true, true, 3},
        {107, false, true, true, true, 3},   {50, false, false, false, false, 1},
    };
    // Mode 0 and a false third argument are held fixed, so differences between the rows come from
    // the type alone.
    for (const Row &r : rows) {
        const TThuFrameLayout l = ThuFrameLayout(r.type, 0, false, true);
        EXPECT_EQ(l.Unit, r.unit) << r.type;
        EXPECT_EQ(l.PerAreaChoice, r.perArea) << r.type;
        EXPECT_EQ(l.UnitsTab, r.unitsTab) << r.type;
        EXPECT_EQ(l.DatabaseByCatalogues, r.byCatalogues) << r.type;
        EXPECT_EQ(l.FloorsMode, r.floors) << r.type;
    }
    // the future page always decides the database choice by the catalogues
    EXPECT_TRUE(ThuFrameLayout(3, 3, true, true).DatabaseByCatalogues);
    // types 31 and 1031 hide both assessments whatever the mode
    for (uint32_t t : {31u, 1031u})
        for (int m = 0; m <= 3; ++m) {
            EXPECT_EQ(ThuFrameLayout(t, m, false, true).BuildingRegime, TShow::Hide) << t << " " << m;
            EXPECT_EQ(ThuFrameLayout(t, m, false, true).Budget, TShow::Hide) << t << " " << m;
        }
    // the equipment box is offered in mode 0 to the types of the internal variant only
    EXPECT_TRUE(ThuFrameLayout(100, 0, false, false).EquipmentBox);
    EXPECT_FALSE(ThuFrameLayout(0, 0, false, true).EquipmentBox);
    // Same type and last argument as in the first equipment check; only the mode went from 0 to 2,
    // so the mode alone takes the box away.
    EXPECT_FALSE(ThuFrameLayout(100, 2, false, false).EquipmentBox);
}

TEST(ThuFrameLayoutTest, DatabaseChoiceByCataloguesFound)
{
    // Id 0 needs the RTS catalogue and id 1 the URS one. Id 2, no database, is offered in all four
    // combinations, so the choice is not empty even when neither catalogue is found.
    const struct {
        bool rts, urs;
        std::vector<int> ids;
    } cases[] = {{true, true, {0, 1, 2}}, {true, false, {0, 2}}, {false, true, {1, 2}}, {false, false, {2}}};
    for (const auto &c : cases) {
        const TSelItems items = ThuDatabaseItems(c.rts, c.urs);
        EXPECT_EQ(Ids(items), c.ids);
        // Size() counts the closing entry, so it sits at Size() - 1, while the expected ids leave
        // it out. With no catalogue there is one choice, {2}, followed by the terminator.
        EXPECT_EQ(items[items.Size() - 1].id, SEL_TABLE_END);
    }
    EXPECT_STREQ(ThuDatabaseItems(false, false)[0].text, "žádná databáze"_cz);
    // Entries close up when a catalogue is absent, so a position is not an id: here position 0
    // holds id 1.
    EXPECT_STREQ(ThuDatabaseItems(false, true)[0].text, "ÚRS"_cz);
}

TEST(ThuFrameLayoutTest, UrsStatisticsDownToAnEmptyList)
{
    auto data = NewThu(kBuilding);
    for (double p : {1200.0, 800.0, 2500.0}) {
        TQXDataObject *item = AddTo(*data, "Urs_objekty", "DC_THU_ITEM");
        item->SetDouble("U CENA", p);
    }
    UpdatePriceStatistics(*data);
    // (1200 + 800 + 2500) / 3 = 1500. The same average is also written to "Jedn_cena".
    EXPECT_DOUBLE_EQ(data->GetDouble("Prum_jcena"), 1500.0);
    EXPECT_DOUBLE_EQ(data->GetDouble("Jedn_cena"), 1500.0);
    EXPECT_DOUBLE_EQ(data->GetDouble("Min_jcena"), 800.0);
    EXPECT_DOUBLE_EQ(data->GetDouble("Max_jcena"), 2500.0);
    TQXList *items = data->GetList("Urs_objekty");
    // The later position goes first, so that position 0 still means the 1200 item on the next
    // line. What remains is the single price 800.
    items->Remove(uint16_t(2));
    items->Remove(uint16_t(0));
    UpdatePriceStatistics(*data);
    EXPECT_DOUBLE_EQ(data->GetDouble("Prum_jcena"), 800.0);
    EXPECT_DOUBLE_EQ(data->GetDouble("Max_jcena"), 800.0);
    items->Remove(uint16_t(0));
    // With no item left there is nothing to average. All four figures must fall to zero instead of
    // keeping the 800 of the previous round.
    UpdatePriceStatistics(*data);
    for (const char *item : {"Prum_jcena", "Jedn_cena", "Min_jcena", "Max_jcena"})
        EXPECT_EQ(data->GetDouble(item), 0.0) << item;
}

TEST(ThuFrameLayoutTest, CalculationBasisSwitchRestoresThePanelsShownBefore)
{
    // Switch takes the new basis and the panels visible at that moment, and returns the panels to
    // show. Going to basis 1 records the visible ones and hides all three; going back to basis 0
    // answers from that record.
    TCalculationBasisSwitch s;
    // nothing recorded yet: the switch back shows none of them
    TPriceSourcePanels back = s.Switch(0, {true, true, true});
    EXPECT_FALSE(back.Rts || back.Urs || back.Price);
    // URS source: the URS and price panels were shown
    TPriceSourcePanels now = s.Switch(1, {false, true, true});
    EXPECT_FALSE(now.Rts || now.Urs || now.Price);
    // All three panels are passed as hidden, which is their state under basis 1. URS and price
    // come back anyway, because on the way back the record counts and not the argument.
    back = s.Switch(0, {false, false, false});
    EXPECT_FALSE(back.Rts);
    EXPECT_TRUE(back.Urs);
    EXPECT_TRUE(back.Price);
    // the next switch records anew
    s.Switch(1, {true, false, true});
    back = s.Switch(0, {});
    EXPECT_TRUE(back.Rts);
    EXPECT_FALSE(back.Urs);
}

// ---- construction elements --------------------------------------------------------------------

// Headings over narrow columns stagger onto the second line instead of overwriting each
// other; one blocked on both lines waits on the line that frees first.
TEST(ThuFrameLayoutTest, ColumnHeadingsStaggerWhereTheyWouldOverlap)
{
    // A heading is given by its left edge and width, a place by its left edge and line, 0 being
    // the upper line.
    struct TCase {
        const char *What;
        std::vector<THeadingBox> Headings;
        std::vector<std::pair<int, int>> Places;  // left, line
    } cases[] = {
        {"room for all", {{0, 30}, {40, 20}, {70, 10}}, {{0, 0}, {40, 0}, {70, 0}}},
        {"a long one pushes the next down", {{0, 60}, {40, 20}, {70, 10}}, {{0, 0}, {40, 1}, {70, 0}}},
        {"both taken, the first frees first", {{0, 60}, {40, 50}, {50, 10}}, {{0, 0}, {40, 1}, {64, 0}}},
        {"both taken, the second frees first", {{0, 60}, {40, 10}, {50, 10}}, {{0, 0}, {40, 1}, {54, 1}}},
        {"none", {}, {}},
    };
    for (const TCase &c : cases) {
        const std::vector<THeadingPlace> places = LayOutColumnHeadings(c.Headings, 4);
        // Must be an ASSERT, since the loop below indexes the expected places by the size of the
        // result.
        ASSERT_EQ(places.size(), c.Places.size()) << c.What;
        for (size_t i = 0; i < places.size(); ++i) {
            EXPECT_EQ(places[i].Left, c.Places[i].first) << c.What << " " << i;
            EXPECT_EQ(places[i].Line, c.Places[i].second) << c.What << " " << i;
        }
    }
}

TEST(ThuElementsTest, FirstTypeBuildsTheGroupWithEditionSixteen)
{
    // The flag decides the starting completion of the new lines: 0 for a building under
    // construction, 100 otherwise.
    for (bool building : {false, true}) {
        auto data = NewThu(kBuilding);
        ASSERT_EQ(data->GetList("Vybaveni")->GetSize(), 1);  // the placeholder
        EXPECT_EQ(SyncConstructionsWithType(*data, 13, false, building), TThuSync::Built);
        TQXList *lines = data->GetList("Vybaveni");
        ASSERT_EQ(lines->GetSize(), 26);
        EXPECT_EQ(data->GetByte("Typ stavby"), 0);
        // The expected names and shares are read for edition 16 although the sync was given 13:
        // the first build of this list does not take the edition passed in.
        const std::vector<TQXString> names = ThuElementNames(0, 16);
        const std::vector<uint16_t> shares = ThuShareRow(0, 16, 0);
        ASSERT_EQ(shares.size(), 26u);
        for (uint16_t i = 0; i < 26; ++i) {
            TQXDataObject *line = ListElement(lines, i);
            // "Konstrukce" counts from 0 while the number in the name counts from 1, so
            // construction 0 is called "1. ...".
            EXPECT_EQ(line->GetByte("Konstrukce"), i);
            EXPECT_EQ(Name(*line), std::to_string(i + 1) + ". " + QXToUtf8(names[i]));
            // Share rows hold whole tenths of a percent and "ZP" holds percent, hence the factor
            // 0.1: a table value of 35 would be stored as 3.5.
            EXPECT_NEAR(line->GetDouble("ZP"), shares[i] * 0.1, 1e-9) << i;
            EXPECT_EQ(line->GetDouble("Rozestavenost"), building ? 0.0 : 100.0);
            // S2 is the quality flag a fresh line starts with.
            EXPECT_TRUE(line->GetBool("S2"));
        }
    }
}

TEST(ThuElementsTest, HouseToGarageMovesPartsByPosition)
{
    auto data = NewThu(kHouse);
    SyncConstructionsWithType(*data, 16, false, false);
    ASSERT_EQ(data->GetList("Vybaveni")->GetSize(), 26);
    // house element 1 split in two, element 12 marked, an added construction 27. X
    ASSERT_TRUE(SplitConstruction(*data, 0, 0));
    Line(*data, "Vybaveni", 12)->SetString("Popis", TQXString("dvanact"));
    auto *extra = TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_VECNA_VYBAVENI_ITEM"));
    extra->SetString("Název konstrukce"_cz, TQXString("X"));
    AppendAddedConstruction(*data, extra);
    ASSERT_EQ(Name(*extra), "27. X");
    // The number comes from the constructions and not from the line count: the list has 28 lines
    // by now, yet the added one follows element 25 as 26.
    ASSERT_EQ(extra->GetByte("Konstrukce"), 26);

    data->SetDword("Typ", kGarage);
    EXPECT_EQ(SyncConstructionsWithType(*data, 16, false, false), TThuSync::Converted);
    EXPECT_EQ(data->GetByte("Typ stavby"), 4);
    // garage elements 0..11, element 0 with both parts of the house's element 1
    EXPECT_EQ(Constructions(*data, "Vybaveni"), (std::vector<int>{0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    // The conversion must carry both halves over with their percentages, so that together they
    // still cover the whole element.
    EXPECT_EQ(Podily(*data)[0] + Podily(*data)[1], 100);
    // garage element 8 took house element 12
    EXPECT_EQ(QXToUtf8(Line(*data, "Vybaveni", 8)->GetString("Popis")), "dvanact");
    EXPECT_EQ(Name(*Line(*data, "Vybaveni", 8)).rfind("8. ", 0), 0u);
    // garage element 10 has no house counterpart: a new line
    EXPECT_TRUE(QXToUtf8(Line(*data, "Vybaveni", 10)->GetString("Popis")).empty());
    // the added construction follows the twelve elements with its number rebuilt
    TQXDataObject *moved = Line(*data, "Vybaveni", 13);
    // Twelve garage elements take 0 to 11, so the added construction drops from 26 to 12 and its
    // name from "27. X" to "13. X".
    EXPECT_EQ(moved->GetByte("Konstrukce"), 12);
    EXPECT_EQ(Name(*moved), "13. X");
    // A share row is chosen by group, edition and the type's index within its group, not by the
    // type code itself.
    const std::vector<uint16_t> shares = ThuShareRow(4, 16, GetThuObjectTypeIndex(kGarage));
    ASSERT_EQ(shares.size(), 12u);
    EXPECT_NEAR(Line(*data, "Vybaveni", 2)->GetDouble("ZP"), shares[1] * 0.1, 1e-9);
}

TEST(ThuElementsTest, BuildingToHallDropsTheSurplusAndRenumbersExtras)
{
    auto data = NewThu(kBuilding);
    SyncConstructionsWithType(*data, 16, false, false);
    // Names of different length show that renumbering replaces just the number prefix and leaves
    // the text after it whole.
    for (const char *name : {"A", "Bb"}) {
        auto *extra = TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_VECNA_VYBAVENI_ITEM"));
        extra->SetString("Název konstrukce"_cz, TQXString(name));
        AppendAddedConstruction(*data, extra);
    }
    data->SetDword("Typ", kHall);
    SyncConstructionsWithType(*data, 16, false, false);
    TQXList *lines = data->GetList("Vybaveni");
    // The hall has 25 elements plus the two extras. A goes from 27 to 26 and Bb from 28 to 27,
    // closing the gap left by the dropped element.
    ASSERT_EQ(lines->GetSize(), 27);
    EXPECT_EQ(Name(*ListElement(lines, 25)), "26. A");
    EXPECT_EQ(Name(*ListElement(lines, 26)), "27. Bb");
    EXPECT_EQ(ListElement(lines, 26)->GetByte("Konstrukce"), 26);
    // and back: 1- and 3-digit renumbering keeps the name part whole
    data->SetDword("Typ", kGarage);
    SyncConstructionsWithType(*data, 16, false, false);
    lines = data->GetList("Vybaveni");
    // Twelve garage elements plus two extras make the last one number 14.
    EXPECT_EQ(Name(*ListElement(lines, lines->GetSize() - 1)), "14. Bb");
}

TEST(ThuElementsTest, SameGroupRefreshKeepsPartsAndQuality)
{
    auto data = NewThu(kHouse);
    SyncConstructionsWithType(*data, 16, false, false);
    ASSERT_TRUE(SplitConstruction(*data, 3, 0));
    SetThuQuality(*Line(*data, "Vybaveni", 4), 2);
    // Overwrites every share with a value that the refresh has to replace; otherwise a sync that
    // wrote nothing could go unnoticed.
    for (uint16_t i = 0; i < data->GetList("Vybaveni")->GetSize(); ++i)
        Line(*data, "Vybaveni", i)->SetDouble("ZP", 1.0);
    // Both types are in group 2, so the lines stay and just the shares are rewritten. Unlike the
    // first build, the refresh does use the edition passed in, 13.
    data->SetDword("Typ", kHouse2);
    EXPECT_EQ(SyncConstructionsWithType(*data, 13, false, false), TThuSync::Refreshed);
    const std::vector<uint16_t> shares = ThuShareRow(2, 13, GetThuObjectTypeIndex(kHouse2));
    ASSERT_EQ(shares.size(), 26u);
    // 26 elements plus the extra part: the refresh must not merge the split.
    EXPECT_EQ(data->GetList("Vybaveni")->GetSize(), 27);
    // both parts of the split element get the element's whole share
    EXPECT_NEAR(Line(*data, "Vybaveni", 3)->GetDouble("ZP"), shares[3] * 0.1, 1e-9);
    EXPECT_NEAR(Line(*data, "Vybaveni", 4)->GetDouble("ZP"), shares[3] * 0.1, 1e-9);
    // Quality 2 is flag S3, since qualities count from 0 and the S items from 1.
    EXPECT_TRUE(Line(*data, "Vybaveni", 4)->GetBool("S3"));
    EXPECT_EQ(Line(*data, "Vybaveni", 4)->GetByte("Index"), 1);
}

// A type whose share row is not shipped builds elements of 0 %: the frame warns in the
// appraiser's words and lets the user type the shares, which a change to another such type
// keeps.
TEST(ThuElementsTest, TypeWithoutItsShareRowWarnsAndTakesTypedShares)
{
    // The value 0xFFFFFFFF means that no type is chosen, so there is nothing to warn about. It
    // must not be taken for a type whose row is absent.
    const struct {
        uint32_t Type;
        bool Missing;
    } cases[] = {
        {kHouse, false}, {36, true}, {37, true}, {kBuilding, false}, {kGarage, false}, {73, true}, {0xFFFFFFFFu, false},
    };
    // the appraiser's words: no file of the program, no table name
    const std::string said = "Pro zvolený typ stavby neuvádí cenový předpis podíly konstrukčních prvků. Zadejte "
                             "objemové podíly prvků ve sloupci „Obj. podíl“ na záložce Vybavení, jinak má stavba "
                             "nulovou cenu.";
    for (const auto &c : cases)
        EXPECT_EQ(QXToUtf8(ThuMissingSharesText(c.Type, 13)), c.Missing ? said : "") << c.Type;

    auto data = NewThu(37);
    EXPECT_EQ(SyncConstructionsWithType(*data, 13, false, false), TThuSync::Built);
    ASSERT_EQ(data->GetList("Vybaveni")->GetSize(), 26);
    TQXDataObject *first = Line(*data, "Vybaveni", 0);
    EXPECT_EQ(first->GetDouble("ZP"), 0.0);
    // State 0 means the cell can be edited and 1 that it is locked. The share column, 2, opens
    // only when the last argument allows typed shares.
    EXPECT_EQ(ThuCellState(*first, 2, 26, true), 0);
    EXPECT_EQ(ThuCellState(*first, 2, 26, false), 1);
    // Twenty lines of 4 % and six of 20/6 % add up to 100 %.
    for (uint16_t i = 0; i < 26; ++i)
        Line(*data, "Vybaveni", i)->SetDouble("ZP", i < 20 ? 4.0 : 20.0 / 6);
    data->SetDword("Typ", 36);
    // Type 36 is in the same group, so this is a refresh, but it has no row either. Writing zeros
    // here would wipe what the user typed.
    EXPECT_EQ(SyncConstructionsWithType(*data, 13, false, false), TThuSync::Refreshed);
    EXPECT_EQ(Line(*data, "Vybaveni", 0)->GetDouble("ZP"), 4.0);
    // back on a type with its row, the table's shares replace the typed ones
    data->SetDword("Typ", kHouse);
    SyncConstructionsWithType(*data, 13, false, false);
    EXPECT_NEAR(Line(*data, "Vybaveni", 0)->GetDouble("ZP"), ThuShareRow(2, 13, 0)[0] * 0.1, 1e-9);
    // an added construction's share is never typed here
    auto *extra = TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_VECNA_VYBAVENI_ITEM"));
    extra->SetString("Název konstrukce"_cz, TQXString("X"));
    AppendAddedConstruction(*data, extra);
    EXPECT_EQ(ThuCellState(*extra, 2, 26, true), 1);
}

TEST(ThuElementsTest, ReopeningUnderAnotherDecreeChangesNoShare)
{
    auto data = NewThu(kBuilding);
    SyncConstructionsWithType(*data, 16, false, false);
    // shares as a document of another edition stored them
    for (uint16_t i = 0; i < 26; ++i)
        Line(*data, "Vybaveni", i)->SetDouble("ZP", 3.5);
    // Taken before the syncs, as the reference that both of the calls returning Nothing must leave
    // intact.
    const std::vector<int> stored = Shares10(*data);
    // The third argument says that the page is being loaded and not that the user picked a type.
    // On load the stored shares win, even under another edition.
    EXPECT_EQ(SyncConstructionsWithType(*data, 13, true, false), TThuSync::Nothing);
    EXPECT_EQ(Shares10(*data), stored);
    // a type without a value leaves the list
    data->SetDword("Typ", 0xFFFFFFFFu);
    EXPECT_EQ(SyncConstructionsWithType(*data, 13, false, false), TThuSync::Nothing);
    EXPECT_EQ(Shares10(*data), stored);
    // the user's choice of a type takes the edition's shares
    data->SetDword("Typ", kBuilding);
    EXPECT_EQ(SyncConstructionsWithType(*data, 13, false, false), TThuSync::Refreshed);
    EXPECT_NEAR(Line(*data, "Vybaveni", 1)->GetDouble("ZP"), ThuShareRow(0, 13, 0)[1] * 0.1, 1e-9);
}

TEST(ThuElementsTest, SplitHalvesAndTheLastPartStays)
{
    auto data = NewThu(kHouse);
    SyncConstructionsWithType(*data, 16, false, false);
    TQXDataObject *line = Line(*data, "Vybaveni", 5);
    // An odd percentage shows the rounding: 25 splits into 13 and 12, the first part keeping the
    // larger half, so the sum stays 25.
    line->SetByte("Podil", 25);
    ASSERT_TRUE(SplitConstruction(*data, 5, 0));
    EXPECT_EQ(Line(*data, "Vybaveni", 5)->GetByte("Podil"), 13);
    EXPECT_EQ(Line(*data, "Vybaveni", 6)->GetByte("Podil"), 12);
    EXPECT_EQ(Line(*data, "Vybaveni", 6)->GetByte("Index"), 1);
    // Splitting the second part again gives 12 = 6 + 6. The new line takes the next free "Index",
    // 2, so the parts of one element stay distinguishable.
    ASSERT_TRUE(SplitConstruction(*data, 6, 0));
    EXPECT_EQ(Line(*data, "Vybaveni", 6)->GetByte("Podil"), 6);
    EXPECT_EQ(Line(*data, "Vybaveni", 7)->GetByte("Podil"), 6);
    EXPECT_EQ(Line(*data, "Vybaveni", 7)->GetByte("Index"), 2);
    // One percent cannot be halved into two whole parts above zero, so the split is refused.
    Line(*data, "Vybaveni", 0)->SetByte("Podil", 1);
    EXPECT_FALSE(SplitConstruction(*data, 0, 0));
    EXPECT_FALSE(CanDeleteEquipmentLine(*data, 0));
    EXPECT_TRUE(CanDeleteEquipmentLine(*data, 6));
}

TEST(ThuElementsTest, QualityFlagsSetThePriceAndItsLock)
{
    // The price is the computed price times the part's percentage, 10000 × 40 % = 4000. Flag 1
    // forces it to 0 and locks it; flag 3 keeps the 4000 but locks it too.
    const struct {
        uint8_t flag;
        double price;
        bool editable;
    } cases[] = {{0, 4000.0, true}, {1, 0.0, false}, {2, 4000.0, true}, {3, 4000.0, false}};
    for (const auto &c : cases) {
        auto data = NewThu(kHouse);
        SyncConstructionsWithType(*data, 16, false, false);
        TQXDataObject *line = Line(*data, "Vybaveni", 2);
        line->SetDouble("Computed_cena", 10000.0);
        line->SetByte("Podil", 40);
        // A leftover price that matches none of the expected results, so a flag that failed to
        // rewrite the price would show.
        line->SetDouble("Cena", 77.0);
        SetThuQuality(*line, c.flag);
        // Exactly one of S1 to S4 may be set after the call, so choosing a quality also has to
        // clear the S2 set by the build.
        for (uint8_t f = 0; f < 4; ++f)
            EXPECT_EQ(line->GetBool(("S" + std::to_string(f + 1)).c_str()), f == c.flag) << int(c.flag);
        EXPECT_DOUBLE_EQ(line->GetDouble("Cena"), c.price) << int(c.flag);
        // Column 11 is the price. The 26 is the number of elements of the group, by which a cell's
        // line is told from an added construction.
        EXPECT_EQ(ThuCellState(*line, 11, 26), c.editable ? 0 : 1) << int(c.flag);
    }
    // no flag set: the price can be typed; an added construction's flags are locked
    auto data = NewThu(kHouse);
    SyncConstructionsWithType(*data, 16, false, false);
    TQXDataObject *line = Line(*data, "Vybaveni", 0);
    // Clears the flag directly, without SetThuQuality, to reach the state in which no quality is
    // set at all.
    line->SetBool("S2", false);
    EXPECT_EQ(ThuCellState(*line, 11, 26), 0);
    EXPECT_EQ(ThuCellState(*line, 7, 26), 0);
    // Construction numbers from the element count upwards belong to added constructions. Raising
    // the number to 26 is enough to turn the same line into one and lock its flags.
    line->SetByte("Konstrukce", 26);
    EXPECT_EQ(ThuCellState(*line, 7, 26), 1);
    EXPECT_EQ(ThuCellState(*line, 1, 26), 1);
}

TEST(ThuElementsTest, AddedConstructionsAndTheirRemoval)
{
    auto data = NewThu(kBuilding);
    SyncConstructionsWithType(*data, 16, false, false);
    for (const char *name : {"A", "B"}) {
        auto *extra = TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_VECNA_VYBAVENI_ITEM"));
        extra->SetString("Název konstrukce"_cz, TQXString(name));
        extra->SetDouble("Cena konstrukce", 15000.0);
        AppendAddedConstruction(*data, extra);
    }
    TQXDataObject *a = Line(*data, "Vybaveni", 26);
    EXPECT_EQ(Name(*a), "27. A");
    EXPECT_EQ(a->GetInt8("Image idx"), 4);
    EXPECT_DOUBLE_EQ(a->GetDouble("Cena"), 15000.0);
    // An added construction carries S5 in place of the S2 that a built element starts with.
    EXPECT_TRUE(a->GetBool("S5"));
    EXPECT_FALSE(a->GetBool("S2"));
    EXPECT_TRUE(IsAddedConstruction(*data, 27, 26));
    EXPECT_FALSE(IsAddedConstruction(*data, 25, 26));
    ASSERT_TRUE(SplitConstruction(*data, 26, 0));
    DeleteExtraConstruction(*data, 26);
    TQXList *lines = data->GetList("Vybaveni");
    ASSERT_EQ(lines->GetSize(), 27);
    EXPECT_EQ(Name(*ListElement(lines, 26)), "27. B");
    // B held 27 and moves up to 26, so the numbers of the added constructions stay without a gap.
    EXPECT_EQ(ListElement(lines, 26)->GetByte("Konstrukce"), 26);
}

// A construction added before the first type was chosen: it used to take number 0 (one past
// the placeholder's 255) and the list was never built, since the placeholder's group is none.
TEST(ThuElementsTest, ConstructionAddedBeforeTheFirstTypeFollowsTheElements)
{
    auto data = NewThu(kBuilding);
    auto *extra = TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_VECNA_VYBAVENI_ITEM"));
    extra->SetString("Název konstrukce"_cz, TQXString("X"));
    AppendAddedConstruction(*data, extra);
    // The placeholder and X. The placeholder's number is 255, so numbering X from the highest
    // number present would overflow a byte.
    ASSERT_EQ(data->GetList("Vybaveni")->GetSize(), 2);

    EXPECT_EQ(SyncConstructionsWithType(*data, 16, false, false), TThuSync::Built);
    TQXList *lines = data->GetList("Vybaveni");
    // The 26 elements and X: the placeholder is gone, while the user's construction survived the
    // build and was numbered after the elements.
    ASSERT_EQ(lines->GetSize(), 27);
    EXPECT_EQ(data->GetByte("Typ stavby"), 0);
    EXPECT_EQ(Constructions(*data, "Vybaveni").front(), 0);
    TQXDataObject *moved = ListElement(lines, 26);
    EXPECT_EQ(moved->GetByte("Konstrukce"), 26);
    EXPECT_EQ(Name(*moved), "27. X");
    EXPECT_TRUE(moved->GetBool("S5"));
    EXPECT_TRUE(IsAddedConstruction(*data, 26, 26));
    for (uint16_t i = 0; i < 26; ++i)
        EXPECT_EQ(ListElement(lines, i)->GetByte("Konstrukce"), i);
}

// A list of elements whose group the file does not name (an import, an older file): showing the
// page keeps its typed shares; a type the user chooses builds the list anew.
TEST(ThuElementsTest, ElementsOfAnUnnamedGroupAreKeptOnLoad)
{
    auto data = NewThu(kBuilding);
    ASSERT_EQ(SyncConstructionsWithType(*data, 16, false, false), TThuSync::Built);
    TQXList *lines = data->GetList("Vybaveni");
    ASSERT_EQ(lines->GetSize(), 26);
    // 255 names no group, so the list looks unbuilt by its group alone although it has 26 real
    // elements.
    data->SetByte("Typ stavby", 255);
    ListElement(lines, 0)->SetDouble("ZP", 50);

    // On load, real elements must not be rebuilt merely because their group is unknown; that would
    // lose the 50 % typed above. The group stays 255 and is not guessed.
    EXPECT_EQ(SyncConstructionsWithType(*data, 16, true, false), TThuSync::Nothing);
    EXPECT_EQ(lines->GetSize(), 26);
    EXPECT_EQ(ListElement(lines, 0)->GetDouble("ZP"), 50);
    EXPECT_EQ(data->GetByte("Typ stavby"), 255);

    // The result is Built and not Converted or Refreshed: without a known old group there is
    // nothing to map the elements from.
    EXPECT_EQ(SyncConstructionsWithType(*data, 16, false, false), TThuSync::Built);
    EXPECT_EQ(data->GetByte("Typ stavby"), 0);
}

// ---- unit values ------------------------------------------------------------------------------

namespace {

// Creates the object directly and not through NewData, so the rules are loaded here before the
// class is looked up.
std::unique_ptr<TQXDataClassObject> NewOverview()
{
    LoadRules();
    return std::make_unique<TQXDataClassObject>(TQXDataClass::FindDataClass("DC_PREHLED_JEDNOTEK"));
}

// Garages keep their area in "Plocha", flats and other units in "Upravena plocha". Passing NaN
// makes a unit without an area.
TQXDataObject *Unit(TQXDataObject &overview, const char *list, double area)
{
    TQXDataObject *u = AddTo(overview, list, "DC_PREHLED_JEDNOTEK_ITEM");
    u->SetDouble(std::string(list) == "Garaze" ? "Plocha" : "Upravena plocha", area);
    return u;
}

}  // namespace

TEST(ThuUnitsTest, EditingAUnitRoundsStepByStep)
{
    auto overview = NewOverview();
    TQXDataObject *flat = Unit(*overview, "Byty", 68.456);
    flat->SetDouble("JRC", 15000.4);
    flat->SetDouble("Opotrebeni", 12.346);
    flat->SetDouble("Rozestavenost", 100.0);
    RecomputeUnit(*flat, TUnitEdit::UnitPrice, false, true);
    // Both factors are rounded before they are multiplied: 68.456 becomes 68.46 and 15000.4
    // becomes 15000, and 68.46 × 15000 = 1026900.
    EXPECT_EQ(flat->GetDouble("RC"), 1026900.0);
    // Wear 12.346 rounds to 12.35, and 1026900 × 0.8765 = 900077.85 rounds to 900078. At 100 %
    // completion VHS equals it.
    EXPECT_EQ(flat->GetDouble("VHB"), 900078.0);
    EXPECT_EQ(flat->GetDouble("VHS"), 900078.0);
    // Rounds to 50.00 %, and half of the already rounded VHB, 900078, is 450039. Each step starts
    // from the rounded result of the one before.
    flat->SetDouble("Rozestavenost", 50.004);
    RecomputeUnit(*flat, TUnitEdit::Completion, false, true);
    EXPECT_EQ(flat->GetDouble("VHS"), 450039.0);
    flat->SetDouble("Opotrebeni", 0.0);
    RecomputeUnit(*flat, TUnitEdit::Wear, false, true);
    // Without wear VHB equals RC. The edit of the wear also carries on to VHS at the completion
    // set earlier, 1026900 × 50 % = 513450.
    EXPECT_EQ(flat->GetDouble("VHB"), 1026900.0);
    EXPECT_EQ(flat->GetDouble("VHS"), 513450.0);
    // without the completion column the completion counts as 100 %
    RecomputeUnit(*flat, TUnitEdit::Wear, false, false);
    EXPECT_EQ(flat->GetDouble("VHS"), 1026900.0);
}

TEST(ThuUnitsTest, SpreadByTheReproductionTotal)
{
    struct Case {
        const char *what;
        bool completionShown;
        double completion;  // of the method
        uint32_t basis;
        double perM2;
        double expectedCompletion;
    };
    // The stored completion counts only when it is shown and has a usable value. Hidden, zero or
    // absent, it becomes 100 %, since taking zero literally would bring every VHS down to 0.
    const Case cases[] = {
        {"mode 0", false, 40.0, 0, 0, 100.0},
        {"completion shown", true, 40.004, 0, 0, 40.0},
        {"completion 0", true, 0.0, 0, 0, 100.0},
        {"no completion", true, NaN, 0, 0, 100.0},
    };
    for (const Case &c : cases) {
        auto overview = NewOverview();
        overview->SetDouble("Koef garaz", 0.5);
        TQXDataObject *flat = Unit(*overview, "Byty", 50.0);
        TQXDataObject *office = Unit(*overview, "Nebyty", 41.0);
        TQXDataObject *garage = Unit(*overview, "Garaze", 18.0);
        TQXDataObject *bare = Unit(*overview, "Byty", NaN);
        bare->SetDouble("RC", 123.0);
        bare->SetDouble("JRC", 7.0);
        auto method = NewThu(10);
        method->SetDouble("Opotrebeni.Opotrebeni", 10.004);
        method->SetDouble("Rozestavenost", c.completion);
        // 50 + 41 + 18 × 0.5 = 100: garages enter the total weighted by their coefficient, and the
        // unit without an area adds nothing.
        EXPECT_DOUBLE_EQ(UnitAreaTotal(*overview), 100.0) << c.what;
        // The unit price is the reproduction total over the weighted area, 2000000 / 100 = 20000.
        // It is both returned and written to the units.
        const double price = SpreadOverUnits(*overview, *method, {2000000.0, c.completionShown});
        EXPECT_EQ(price, 20000.0) << c.what;
        EXPECT_EQ(flat->GetDouble("JRC"), 20000.0);
        EXPECT_EQ(flat->GetDouble("RC"), 1000000.0);
        EXPECT_EQ(flat->GetDouble("Opotrebeni"), 10.0);
        EXPECT_EQ(flat->GetDouble("VHB"), 900000.0);
        EXPECT_EQ(flat->GetDouble("Rozestavenost"), c.expectedCompletion) << c.what;
        // VHB is 900000, so each percent of completion is worth 9000: 40 % gives 360000 and 100 %
        // the full 900000.
        EXPECT_EQ(flat->GetDouble("VHS"), std::round(c.expectedCompletion * 9000.0)) << c.what;
        EXPECT_EQ(office->GetDouble("RC"), 820000.0);
        // the garage counts 9 m2 and gets the unit price times its coefficient
        EXPECT_EQ(garage->GetDouble("JRC"), 10000.0);
        // 18 m2 at 10000, the same money as 9 weighted m2 at 20000, so the units together still
        // make up the total that was spread.
        EXPECT_EQ(garage->GetDouble("RC"), 180000.0);
        // a unit without an area keeps its values
        EXPECT_EQ(bare->GetDouble("RC"), 123.0);
        EXPECT_EQ(bare->GetDouble("JRC"), 7.0);
    }
}

TEST(ThuUnitsTest, SpreadWithoutAreasOrByFloorAreaPrice)
{
    auto overview = NewOverview();
    TQXDataObject *bare = Unit(*overview, "Byty", 0.0);
    auto method = NewThu(10);
    method->SetDouble("Opotrebeni.Opotrebeni", 0.0);
    // The weighted area is zero, so there is nothing to divide by. The price comes back as 0 and
    // the unit's figures are zero, not infinite or NaN.
    EXPECT_EQ(SpreadOverUnits(*overview, *method, {5000000.0, false}), 0.0);
    for (const char *item : {"JRC", "RC", "VHB", "VHS"})
        EXPECT_EQ(bare->GetDouble(item), 0.0) << item;
    // the per-m2 price of the floor-area basis is taken whatever the areas
    method->SetDword("Typ_vypoctuBD", 1);
    method->SetDouble("Jedn_cenaM2", 31000.0);
    EXPECT_EQ(SpreadOverUnits(*overview, *method, {5000000.0, false}), 31000.0);
    EXPECT_EQ(bare->GetDouble("JRC"), 31000.0);
    // The unit gets the unit price, but its value is still price times area, and the area is 0.
    EXPECT_EQ(bare->GetDouble("RC"), 0.0);
}

// A unit whose area changed elsewhere (the unit overview page, an import) is valued again at the
// next computation as after an edit of its unit price; what the cost page and "Přepočítat" gave
// a unit whose area stayed is kept, a typed value included.
TEST(ThuUnitsTest, AreasChangedElsewhereRevalueTheirUnits)
{
    struct Case {
        const char *what;
        const char *list;
        double areaAfter;  // NaN: taken away
        bool completionShown;
        bool readFromFile;  // the figures as a document keeps them, no valuation since
        double rc, vhb, vhs;
    };
    // every unit: 18 m2 spread at 15 001 Kč/m2 (garages at half the area), wear 10 %, completion
    // 40 %, then a "věcná hodnota SS" of 99 999 typed; the flat's and the office's unit price is
    // 15 001, the garage's R0(7 500,5) = 7 501 against its RC of R0(15 001 × 9) = 135 009
    const Case cases[] = {
        {"flat, area kept", "Byty", 18.0, true, false, 270018, 243016, 99999},
        // 20 × 15 001 = 300 020; 90 % of it 270 018; 40 % of that 108 007,2
        {"flat, 20 m2", "Byty", 20.0, true, false, 300020, 270018, 108007},
        {"flat, 20 m2, no completion column", "Byty", 20.0, false, false, 300020, 270018, 270018},
        {"flat, area below the hundredth", "Byty", 18.004, true, false, 270018, 243016, 99999},
        // R0(20,46 × 15 001) = 306 920
        {"office, 20.456 m2", "Nebyty", 20.456, true, false, 306920, 276228, 110491},
        // "Přepočítat"'s own rounding stands while the area does
        {"garage, area kept", "Garaze", 18.0, true, false, 135009, 121508, 99999},
        // 20 × 7 501 = 150 020
        {"garage, 20 m2", "Garaze", 20.0, true, false, 150020, 135018, 54007},
        {"flat, area taken away", "Byty", NaN, true, false, 270018, 243016, 99999},
        {"flat read from a file", "Byty", 20.0, true, true, 270018, 243016, 99999},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto overview = NewOverview();
        overview->SetDouble("Koef garaz", 0.5);
        TQXDataObject *unit = Unit(*overview, c.list, 18.0);
        auto method = NewThu(10);
        method->SetDouble("Opotrebeni.Opotrebeni", 10.0);
        method->SetDouble("Rozestavenost", 40.0);
        const bool garage = std::string(c.list) == "Garaze";
        // The total is chosen so that the unit price comes out at 15001 for each list: 18 × 15001
        // / 18 for a flat, and 9 × 15001 / 9 for a garage, whose area counts by half.
        SpreadOverUnits(*overview, *method, {18.0 * 15001.0 * (garage ? 0.5 : 1.0), true});
        // Typed over the computed figure, so any revaluation shows as the loss of 99999.
        unit->SetDouble("VHS", 99999);
        // A call with the area unchanged has to leave everything alone. For the garage a needless
        // revaluation would show in RC as well: 18 × 7501 = 135018 in place of 135009.
        UnitCostsFollowAreas(*overview, c.completionShown);
        // 18.004 rounds to the same 18.00 as before and must not count as a change. NaN takes the
        // area away, and then the old figures stay.
        unit->SetDouble(garage ? "Plocha" : "Upravena plocha", c.areaAfter);
        if (c.readFromFile)
            unit->SetDouble("Plocha RC", NaN);
        // "Plocha RC" is the area the current figures were computed for. Where it has no value, a
        // change cannot be recognised, so the figures read from a file are kept even at 20 m2.
        UnitCostsFollowAreas(*overview, c.completionShown);
        EXPECT_EQ(unit->GetDouble("RC"), c.rc);
        EXPECT_EQ(unit->GetDouble("VHB"), c.vhb);
        EXPECT_EQ(unit->GetDouble("VHS"), c.vhs);
    }
}

// A unit the cost page never priced keeps its figures whatever its area; an area typed again
// after it was taken away values the unit at its unit price.
TEST(ThuUnitsTest, UnpricedUnitsStayAndAnAreaTypedAgainCounts)
{
    auto overview = NewOverview();
    TQXDataObject *bare = Unit(*overview, "Byty", 50.0);
    // Has values but no unit price in "JRC", so there is nothing to revalue it from when its area
    // goes from 50 to 60.
    bare->SetDouble("RC", 1200);
    bare->SetDouble("VHS", 1000);
    TQXDataObject *flat = Unit(*overview, "Byty", 50.0);
    flat->SetDouble("JRC", 10000);
    flat->SetDouble("Opotrebeni", 0);
    RecomputeUnit(*flat, TUnitEdit::UnitPrice, false, false);
    ASSERT_EQ(flat->GetDouble("RC"), 500000);
    UnitCostsFollowAreas(*overview, false);
    bare->SetDouble("Upravena plocha", 60.0);
    // The area the flat was last valued at, 50, must outlast this gap, so that the next typed area
    // is still compared with it.
    flat->SetDouble("Upravena plocha", NaN);
    UnitCostsFollowAreas(*overview, false);
    EXPECT_EQ(bare->GetDouble("RC"), 1200);
    EXPECT_EQ(bare->GetDouble("VHS"), 1000);
    EXPECT_EQ(flat->GetDouble("RC"), 500000);
    flat->SetDouble("Upravena plocha", 61.0);
    UnitCostsFollowAreas(*overview, false);
    EXPECT_EQ(flat->GetDouble("RC"), 610000);
    // 61 × 10000 = 610000. With no wear, and with the completion not shown and so counted as 100
    // %, VHS equals RC.
    EXPECT_EQ(flat->GetDouble("VHS"), 610000);
}
