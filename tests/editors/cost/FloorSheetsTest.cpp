// The bank's building totals from floors, rooms and volume lines; the room tables' rules with
// the worked examples of a floor's rooms and a dwelling unit's areas; the front garden.
#include "FloorSheets.h"
#include "CostTestSupport.h"
#include "PodlaziLogic.h"

#include "QXDefs.h"
#include "QXExpression.h"

#include <cmath>

using namespace costtest;

namespace {

// The element class comes from the owner's own list declaration, so one helper serves floors as
// well as rooms. The new object is handed over with Insert; the tests use the returned pointer
// just to fill in more fields and never delete it.
TQXDataObject *AddLine(TQXDataObject &owner, const char *list)
{
    TQXDataObject *line = TQXDataClassObject::CreateDCO(owner.GetListClass(list));
    owner.GetList(list)->Insert(line);
    return line;
}

// The area goes in as expression text, so a case can pass "12*10" or a broken "12*". Two lines
// with the same Idx form one split floor. In the cases below type 0 is a normal floor, 1 an attic
// and 2 a cellar; a usable area left at NaN means not filled in.
TQXDataObject *AddFloor(TQXDataObject &data, uint8_t idx, uint8_t type, const char *area, double usable = NaNValue)
{
    TQXDataObject *f = AddLine(data, "Podlazi");
    f->SetByte("Idx", idx);
    f->SetByte("Typ", type);
    f->SetExpression("Plocha", TQXExpression(area));
    f->SetDouble("UPlocha", usable);
    return f;
}

// The owner can be a floor or a dwelling unit, as both keep their rooms in "Jednotky". The counted
// area is stored as given, without running the room rules, so a test of the sums can choose it
// freely.
TQXDataObject *AddRoom(TQXDataObject &owner, uint8_t type, const char *area, double counted = NaNValue)
{
    TQXDataObject *r = AddLine(owner, "Jednotky");
    r->SetByte("Typ_vymery", type);
    r->SetExpression("Plocha", TQXExpression(area));
    r->SetDouble("Prepoctena_plocha", counted);
    return r;
}

}  // namespace

// Lines sharing an Idx add up to one floor's area and count once as a floor. Built-up area comes
// from the first above-ground floor, while an attic raises the above-ground count without giving
// any built-up area.
TEST(FloorTotalsTest, BuiltUpAreaAndFloorCounts)
{
    struct Line {
        uint8_t idx, type;
        const char *area;
    };
    struct Case {
        const char *what;
        std::vector<Line> lines;
        double builtUp;
        uint16_t above, below;
    };
    // In the first case Idx 1 gives 100 + 20 = 120, the above-ground floors are Idx 1, 2 and the
    // attic 3, and the cellar is the one below. In the second, the cellar's 150 is passed over for
    // the 100 of Idx 2. The unfinished "12*" has no value and adds nothing, which leaves 5, yet
    // its floor still counts.
    const Case cases[] = {
        {"split floor, second floor, attic, cellar",
         {{1, 0, "100"}, {1, 0, "20"}, {2, 0, "100"}, {3, 1, "90"}, {4, 2, "80"}},
         120,
         3,
         1},
        {"cellar first: the first above-ground floor counts", {{1, 2, "150"}, {2, 0, "100"}, {3, 0, "70"}}, 100, 2, 1},
        {"attic only", {{1, 1, "60"}}, 0, 1, 0},
        {"area without value", {{1, 0, "12*"}, {1, 0, "5"}}, 5, 1, 0},
        {"empty", {}, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto data = NewData("DC VECNA THU");
        for (const Line &l : c.lines)
            AddFloor(*data, l.idx, l.type, l.area);
        const TFloorTotals t = ComputeFloorTotals(*data);
        EXPECT_DOUBLE_EQ(t.BuiltUp, c.builtUp);
        EXPECT_EQ(t.Above, c.above);
        EXPECT_EQ(t.Below, c.below);
    }
}

// The same data object grows step by step, so each total includes the lines added before it. The
// first two steps read the written fields, the later ones the returned struct.
TEST(FloorTotalsTest, ResidentialSplitSharesAndVolume)
{
    auto data = NewData("DC VECNA THU");
    // No floors: every total 0 and both shares without value.
    WriteFloorTotals(*data, ComputeFloorTotals(*data));
    EXPECT_EQ(data->GetDouble("AdditionalBQ.Zastavena plocha"), 0);
    EXPECT_TRUE(std::isnan(data->GetDouble("AdditionalBQ.Podíl bytových jednotek"_cz)));
    EXPECT_TRUE(std::isnan(data->GetDouble("AdditionalBQ.Podíl nebytových jednotek"_cz)));

    // A floor without rooms: its usable area is non-residential.
    AddFloor(*data, 1, 0, "120", 80);
    WriteFloorTotals(*data, ComputeFloorTotals(*data));
    // The 80 of usable area is the whole total, so the shares become exactly 0 and 100 instead of
    // the missing values of the empty building.
    EXPECT_EQ(data->GetDouble("AdditionalBQ.PP nebytova"), 80);
    EXPECT_EQ(data->GetDouble("AdditionalBQ.PP obytna"), 0);
    EXPECT_EQ(data->GetDouble("AdditionalBQ.Podíl bytových jednotek"_cz), 0);
    EXPECT_EQ(data->GetDouble("AdditionalBQ.Podíl nebytových jednotek"_cz), 100);

    // Rooms: the room's own area by its type, the counted areas summed apart; the floor's
    // usable area no longer counts.
    TQXDataObject *floor = AddFloor(*data, 2, 0, "0", 999);
    // The types in this loop count as residential and those in the next as non-residential. They
    // sit next to the borders between the two groups: 11 against 12, 24 between 23 and 25, 100
    // against 101. Type 255 falls on the residential side.
    for (uint8_t type : {0, 11, 24, 100, 255})
        AddRoom(*floor, type, "10", 1);
    for (uint8_t type : {12, 23, 25, 101, 106})
        AddRoom(*floor, type, "2", 1);
    // Five rooms of 10 give 50 residential, and five of 2 give 10, added to the 80 of the first
    // floor. The ten counted areas of 1 are summed apart as 10. The share is 50 of 140, about 35.7
    // percent; had the floor's 999 still counted, these figures would be far off.
    const TFloorTotals t = ComputeFloorTotals(*data);
    EXPECT_DOUBLE_EQ(t.Residential, 50);
    EXPECT_DOUBLE_EQ(t.NonResidential, 80 + 10);
    EXPECT_DOUBLE_EQ(t.Counted, 10);
    EXPECT_DOUBLE_EQ(t.ResidentialShare, 50.0 / 140 * 100);

    // Volume lines from the floors: area times height.
    auto building = NewData("DC VECNA THU");
    AddFloor(*building, 1, 0, "12*10")->SetDouble("Vyska", 3);
    // The volume is read from the volume lines, not from the floors, so the lines have to be made
    // first. The single floor gives 12*10 = 120 of area, times the height 3 is 360.
    ASSERT_EQ(MakeUnitQuantities(*building), 1);
    EXPECT_DOUBLE_EQ(ComputeFloorTotals(*building).Volume, 360);
}

// Each case plays the editor's sequence: the type is changed, the type rule runs, the part below
// is typed in, then the counted area is recomputed. The outcome depends on the rule set as well as
// on the type.
TEST(RoomRulesTest, TypeChangeAndCountedArea)
{
    using R = TRoomRules;
    // The typed coefficient is what the room holds before its type changes; the later coefficient
    // is what must remain after it. NaN stands for no value, both in the part below and in the
    // expected counted area.
    struct Case {
        const char *what;
        R rules;
        uint8_t type;
        const char *area;
        double below, typedCoefficient;
        double coefficient, counted;
    };
    const double N = NaNValue;
    // Under the counted rules a known type sets the coefficient: a gallery gives 20 * 0.5 = 10,
    // whatever was typed. A floor's type 2 subtracts the part below, 30 - 8 = 22, while type 14
    // ignores it and stays at 30. Under the usable rules the typed value stands, 50 * 0.8 = 40, as
    // it does for the unknown type 255, 20 * 0.3 = 6.
    const Case cases[] = {
        {"floor: gallery", R::FloorCounted, 3, "20", N, 1, 0.5, 10},
        {"floor: sloped ceiling with part below 1.3 m", R::FloorCounted, 2, "30", 8, 1, 1, 22},
        {"floor: sloped ceiling, nothing below", R::FloorCounted, 2, "30", N, 1, 1, 30},
        {"floor: non-residential sloped ceiling uses its coefficient", R::FloorCounted, 14, "30", 8, 0.5, 1, 30},
        {"floor: non-residential gallery", R::FloorCounted, 15, "20", N, 1, 0.5, 10},
        {"floor: garage", R::FloorCounted, 24, "20", N, 1, 0, 0},
        {"floor: usable area keeps the typed coefficient", R::FloorUsable, 101, "50", N, 0.8, 0.8, 40},
        {"unit: gallery", R::UnitCounted, 3, "20", N, 1, 0.5, 10},
        {"unit: non-residential space", R::UnitCounted, 111, "20", N, 1, 0, 0},
        {"unit: sloped ceiling below 1.3 m", R::UnitCounted, 2, "30", 8, 1, 0, 0},
        {"unit usable: production space", R::UnitUsable, 104, "20", N, 0.5, 0.5, 10},
        {"unknown type keeps the coefficient", R::FloorCounted, 255, "20", N, 0.3, 0.3, 6},
        {"area without value", R::FloorCounted, 0, "2+", N, 1, 1, N},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto floor = NewData("DC_PODLAZI_VECNA");
        TQXDataObject *room = AddRoom(*floor, 0, c.area);
        room->SetDouble("Koeficient", c.typedCoefficient);
        // A leftover value, there to show that changing to a floor's type 2 empties the field.
        room->SetDouble("Plocha Pod", 5);
        room->SetByte("Typ_vymery", c.type);
        // The rule reads the new type from the room, so "Typ_vymery" has to be set before this
        // call. The result tells the caller whether the counted area needs recomputing, which is
        // the case for rule sets that take the coefficient from the type.
        const bool recompute = RoomTypeChanged(c.rules, *room);
        EXPECT_EQ(recompute, RoomCoefficientFromType(c.rules));
        if (c.type == 2 && c.rules == R::FloorCounted)
            EXPECT_TRUE(std::isnan(room->GetDouble("Plocha Pod")));  // emptied by the type change
        // This must follow the type change, which empties the field for type 2; set earlier, the 8
        // would be lost and the result would be 30 instead of 22.
        room->SetDouble("Plocha Pod", c.below);
        RecomputeRoom(c.rules, *room);
        EXPECT_DOUBLE_EQ(room->GetDouble("Koeficient"), c.coefficient);
        // NaN never compares equal, not even to itself, so a missing counted area needs its own
        // check.
        if (std::isnan(c.counted))
            EXPECT_TRUE(std::isnan(room->GetDouble("Prepoctena_plocha")));
        else
            EXPECT_DOUBLE_EQ(room->GetDouble("Prepoctena_plocha"), c.counted);
        if (c.type == 2 && c.rules == R::FloorCounted)
            EXPECT_DOUBLE_EQ(room->GetDouble("Plocha Nad"), c.counted);
    }
}

// The category text, the type table and the name menu all depend on the rule set, so the same
// position or type can give different results for a floor and for a unit.
TEST(RoomRulesTest, CategoryTextsTablesAndNameMenus)
{
    auto floor = NewData("DC_PODLAZI_VECNA");
    TQXDataObject *room = AddRoom(*floor, 104, "1");
    RoomTypeChanged(TRoomRules::UnitUsable, *room);
    EXPECT_STREQ(room->GetString("Typ_vymery_txt").ToCharPtr(), "Výrobní prostory"_cz);
    room->SetByte("Typ_vymery", 7);  // a counted type under the usable rules: text kept
    RoomTypeChanged(TRoomRules::FloorUsable, *room);
    EXPECT_STREQ(room->GetString("Typ_vymery_txt").ToCharPtr(), "Výrobní prostory"_cz);

    const TSelItems floorTypes = RoomTypeItems(TRoomRules::FloorCounted);
    ASSERT_EQ(floorTypes.Size(), 27u);
    // Position 12 is where the two counted tables are seen to differ: id 24 for a floor, 111 for a
    // unit.
    EXPECT_EQ(floorTypes[12].id, 24);
    EXPECT_STREQ(floorTypes[13].text, "hlavní místnost (nebytový prostor)"_cz);
    // The literal holds a no-break space before the last words; an ordinary space there would not
    // match.
    EXPECT_STREQ(floorTypes[5].text, "schodiště - otevřené schodiště\u00a0v místnosti"_cz);
    EXPECT_EQ(RoomTypeItems(TRoomRules::UnitCounted)[12].id, 111);
    EXPECT_EQ(RoomTypeItems(TRoomRules::FloorUsable)[0].id, 100);

    const auto floorNames = RoomNameMenu(TRoomRules::FloorCounted, 14);
    const auto unitNames = RoomNameMenu(TRoomRules::UnitCounted, 0);
    ASSERT_EQ(floorNames.size(), 21u);
    ASSERT_EQ(unitNames.size(), 20u);
    EXPECT_STREQ(floorNames[12].ToCharPtr(), "šatna"_cz);
    EXPECT_STREQ(unitNames[12].ToCharPtr(), "sklep");
    // Type 14 belongs to the floor rules and 111 to the unit rules. Asked for under the other rule
    // set, each gives an empty menu, so a caller must not assume there is a first or last entry.
    EXPECT_TRUE(RoomNameMenu(TRoomRules::UnitCounted, 14).empty());
    EXPECT_TRUE(RoomNameMenu(TRoomRules::FloorCounted, 111).empty());
    EXPECT_EQ(RoomNameMenu(TRoomRules::FloorUsable, 106).size(), 3u);
    EXPECT_STREQ(RoomNameMenu(TRoomRules::UnitUsable, 104).back().ToCharPtr(), "sklad nebezpečných látek"_cz);
}

TEST(RoomRulesTest, UnitTotalsAndPrice)
{
    auto data = NewData("DC VECNA THU");
    WriteUnitRoomSums(*data);
    EXPECT_EQ(data->GetDouble("Podlahova plocha"), 0);
    EXPECT_EQ(data->GetDouble("Cena plochy jednotky"), 0);  // no unit price yet: no NaN stored

    // The third room's area has no value and must add nothing, rather than turn the sums into NaN.
    for (auto [type, area] : {std::pair<uint8_t, const char *>{0, "50.4"}, {8, "12.25"}, {0, "3*"}}) {
        TQXDataObject *room = AddRoom(*data, type, area);
        RoomTypeChanged(TRoomRules::UnitCounted, *room);
        RecomputeRoom(TRoomRules::UnitCounted, *room);
    }
    data->SetDouble("JC jednotka", 30000);
    WriteUnitRoomSums(*data);
    // The floor area is 50.4 + 12.25 = 62.65. Type 8 counts by half, so the counted area is 50.4 +
    // 6.125 = 56.525, and at 30000 per unit the price is 1695750. The price is thus based on the
    // counted area, not on the floor area.
    EXPECT_DOUBLE_EQ(data->GetDouble("Podlahova plocha"), 62.65);
    EXPECT_DOUBLE_EQ(data->GetDouble("Zapocitatelna plocha"), 56.525);
    EXPECT_EQ(data->GetDouble("Cena plochy jednotky"), 1695750);

    auto floor = NewData("DC_PODLAZI_VECNA");
    WriteFloorRoomSums(*floor);
    EXPECT_EQ(floor->GetDouble("PPlocha"), 0);
    EXPECT_EQ(floor->GetDouble("UPlocha"), 0);
}

// Rows are checked in order and numbered from 1 in the message, and an empty result means that no
// row is incomplete.
TEST(RoomRulesTest, CloseCheckNamesTheFirstIncompleteRow)
{
    auto floor = NewData("DC_PODLAZI_VECNA");
    TQXList *rooms = floor->GetList("Jednotky");
    AddRoom(*floor, 0, "10");  // a new room's type 0 passes under both rules
    EXPECT_TRUE(RoomListProblem(TRoomRules::FloorUsable, rooms).IsEmpty());
    // Type 255 counts as not filled in under the usable rules alone. They stop at row 2, while the
    // counted rules let that row pass and stop at the empty area of row 3.
    AddRoom(*floor, 255, "10");
    AddRoom(*floor, 0, "");
    EXPECT_STREQ(RoomListProblem(TRoomRules::FloorUsable, rooms).ToCharPtr(),
                 "Na řádku 2 musí být vyplněna položka Typ plochy."_cz);
    EXPECT_STREQ(RoomListProblem(TRoomRules::FloorCounted, rooms).ToCharPtr(),
                 "Na řádku 3 musí být vyplněna položka Plocha."_cz);
}

TEST(RoomRulesTest, FrontGarden)
{
    const double N = NaNValue;
    struct Case {
        double area, unitPrice, price;
        double expectPrice, expectUnitPrice;  // after the price rule, after the unit-price rule
    };
    // Going one way, 25 * 400 = 10000, and a missing factor gives 0. The product is not rounded:
    // 0.001 * 5 stays 0.005. Going back, 1000 / 3 is rounded to 333.33, while a missing area, or
    // one as small as 0.001, gives 0 instead of a huge quotient.
    const Case cases[] = {
        {25, 400, N, 10000, N},
        {3, N, 1000, 0, 333.33},
        {0.001, 5, 1000, 0.005, 0},
        {N, 5, 1000, 0, 0},
    };
    for (const Case &c : cases) {
        auto data = NewData("DC VECNA THU");
        data->SetDouble("Predzahradka vymera", c.area);
        data->SetDouble("Predzahradka jcena", c.unitPrice);
        FrontGardenPrice(*data);
        EXPECT_DOUBLE_EQ(data->GetDouble("Predzahradka cena"), c.expectPrice);
        // Here NaN marks a case that has no second half, not an expected result.
        if (std::isnan(c.expectUnitPrice))
            continue;
        // Overwrites what the price rule has just stored, so the second rule works from the case's
        // own price.
        data->SetDouble("Predzahradka cena", c.price);
        FrontGardenUnitPrice(*data);
        EXPECT_DOUBLE_EQ(data->GetDouble("Predzahradka jcena"), c.expectUnitPrice);
    }
}
