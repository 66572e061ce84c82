// The building-kind frames' decisions: the sub-frame calls by kind, edition and methodology,
// the classification cascades and lists, the house type, the budget sheet, the usable area
// taken from the floors and the accessory objects.
#include "CostTestSupport.h"
#include "KindFrameLayout.h"

#include "Posudek.h"
#include "QXRegReviewHierarchy.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace costtest;

namespace {

// The bank marker is the top bit of the edition byte, so it is combined with a plain edition by
// or: 13 | BANK is 141, the same number the accessory test passes as a literal.
constexpr uint8_t BANK = 0x80;
using S = TShow;

}  // namespace

// Both flags of KindFrameLayout stay false here, so a difference between two rows comes from the
// kind or the edition alone. The bank methodology and the future state have their own table
// further down.
TEST(KindFrameLayoutTest, AddOnsByEditionForBuildingsHousesCottagesAndUnits)
{
    // kp -1: the coefficient sub-frame is not called
    struct Case {
        uint8_t kind, D;
        int monument, kpMode, kpLevel, income, radon;
        S movita;
    };
    // The building under 12 reads: monument call with 0, coefficient call with mode 100 and level
    // 4, income 0, radon 1, movita shown. A -1 under monument, income or radon is compared as it
    // stands, so it is the value the layout itself must hold.
    const Case cases[] = {
        {KIND_BUDOVA, 1, 2, 0, 0, 1, 0, S::Show},      {KIND_BUDOVA, 2, 1, 0, 0, 1, 0, S::Show},
        {KIND_BUDOVA, 3, 1, 0, 0, 2, 1, S::Show},      {KIND_DOMEK, 5, 0, 0, 0, 2, 1, S::Show},
        {KIND_BUDOVA, 7, 0, 0, 1, 0, 1, S::Show},      {KIND_BUDOVA, 8, 0, 0, 2, 0, 1, S::Show},
        {KIND_BUDOVA, 9, 0, 0, 2, 0, 1, S::Hide},      {KIND_BUDOVA, 10, 0, 0, 3, 0, 1, S::Hide},
        {KIND_BUDOVA, 12, 0, 100, 4, 0, 1, S::Show},
        // a hall keeps "Stavba bez základů" as designed up to 8 and its coefficients under 13
        {KIND_HALA, 5, 0, 0, 0, 2, 1, S::Keep},        {KIND_HALA, 9, 0, 0, 2, 0, 1, S::Hide},
        {KIND_HALA, 13, 0, -1, 0, 0, 1, S::Show},      {KIND_BYT_HALA, 13, 0, 100, 4, 0, 1, S::Show},
        // a cottage hides it also from 11 on
        {KIND_CHATA, 11, 0, 100, 4, 0, 1, S::Hide},    {KIND_CHATA, 8, 0, 0, 2, 0, 1, S::Show},
        {KIND_BYT_BUDOVA, 6, 0, 0, 1, 0, 1, S::Show},
        // an edition without a table leaves everything
        {KIND_BUDOVA, 14, -1, -1, 0, -1, -1, S::Keep}, {KIND_DOMEK, 0, -1, -1, 0, -1, -1, S::Keep},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << int(c.kind) << " D " << int(c.D));
        const TKindFrameLayout l = KindFrameLayout(c.kind, c.D, false, false);
        EXPECT_EQ(l.Monument, c.monument);
        // The sentinel in the mode column doubles as the expected call flag: -1 means that KpCall
        // must be false, and 0 or more that it must be true.
        EXPECT_EQ(l.KpCall, c.kpMode >= 0);
        // Without a coefficient call the mode and level carry no meaning, so the 0 written as the
        // level of such a row is a filler and is not compared.
        if (c.kpMode >= 0) {
            EXPECT_EQ(l.KpMode, c.kpMode);
            EXPECT_EQ(l.KpLevel, c.kpLevel);
        }
        EXPECT_EQ(l.Income, c.income);
        EXPECT_EQ(l.Radon, c.radon);
        EXPECT_EQ(l.Movita, c.movita);
        // There is no column for this flag because it goes with the monument call: it is false
        // just for the two rows without an edition table. The hall under 13 shows that it does not
        // follow the coefficients, since that row has no coefficient call but still expects this
        // one.
        EXPECT_EQ(l.VPodilCall, c.monument >= 0);
    }
}

// Unlike the table above, this one mixes plain editions with the bank bit, while the two bool
// arguments remain false. That pins down what the bit changes by itself.
TEST(KindFrameLayoutTest, GaragesAndMinorBuildingsByEditionAndBankFlag)
{
    struct Case {
        uint8_t kind, D;
        S equipment;
        int unfinished, kpMode, kpLevel, wear;
        S tabs, movita;
    };
    // Compare the minor building under 4 and 4 | BANK: the bit adds a coefficient call with mode 0
    // and moves the wear mode from 1 to 3. Under 8 it moves the wear from 2 to 4 and the
    // coefficients from 2, 2 to 0, 0. A garage under 3 | BANK still has wear 1 and mode 1.
    const Case cases[] = {
        {KIND_VEDLEJSI, 3, S::Show, 1, 1, 0, 1, S::Hide, S::Show},
        {KIND_GARAZ, 1, S::Show, 1, 0, 0, 1, S::Hide, S::Show},
        {KIND_GARAZ, 3 | BANK, S::Show, 1, 1, 0, 1, S::Hide, S::Show},
        {KIND_GARAZ, 4, S::Show, 1, 1, 0, 1, S::Hide, S::Show},
        {KIND_VEDLEJSI, 4, S::Show, 1, -1, 0, 1, S::Hide, S::Show},
        {KIND_VEDLEJSI, 4 | BANK, S::Show, 1, 0, 0, 3, S::Hide, S::Show},
        {KIND_GARAZ, 5, S::Show, 1, 2, 0, 1, S::Hide, S::Show},
        {KIND_VEDLEJSI, 8, S::Hide, 0, 2, 2, 2, S::Keep, S::Show},
        {KIND_VEDLEJSI, 8 | BANK, S::Hide, 0, 0, 0, 4, S::Keep, S::Show},
        {KIND_GARAZ, 9, S::Hide, 0, 2, 2, 2, S::Keep, S::Hide},
        {KIND_GARAZ, 10, S::Hide, 0, 2, 3, 2, S::Keep, S::Hide},
        {KIND_GARAZ, 13, S::Hide, 0, 2, 4, 2, S::Keep, S::Show},
        {KIND_GARAZ, 15, S::Keep, -1, -1, 0, -1, S::Keep, S::Keep},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << int(c.kind) << " D " << int(c.D));
        const TKindFrameLayout l = KindFrameLayout(c.kind, c.D, false, false);
        EXPECT_EQ(l.StandardEquipment, c.equipment);
        EXPECT_EQ(l.Unfinished, c.unfinished);
        // As in the previous table, -1 as the mode stands for no call. The -1 of the unfinished
        // and wear columns in the row for 15 is instead an expected value.
        EXPECT_EQ(l.KpCall, c.kpMode >= 0);
        if (c.kpMode >= 0) {
            EXPECT_EQ(l.KpMode, c.kpMode);
            EXPECT_EQ(l.KpLevel, c.kpLevel);
        }
        EXPECT_EQ(l.WearMode, c.wear);
        EXPECT_EQ(l.ElementTabs, c.tabs);
        EXPECT_EQ(l.Movita, c.movita);
        // The floors mode depends on the kind and not on the edition, so it needs no column. Even
        // the garage under 15, which has no table, must report 0.
        EXPECT_EQ(l.FloorsMode, c.kind == KIND_VEDLEJSI ? 1 : 0);
    }
}

// These rows set the bool arguments as well, to show what the last step overrides after the
// edition has chosen its modes.
TEST(KindFrameLayoutTest, FinalStepsFollowTheBankMethodologyAndTheFutureState)
{
    struct Case {
        uint8_t kind, D;
        // The bool is separate from the bank bit in the edition byte. The two cottage rows under
        // 13 | BANK differ in the bool alone, and the wear goes from 2 to 4 and the entry key from
        // 0 to 15.
        bool bank, future;
        int wear, kpMode, floors, key;
        S additional, tab, button;
    };
    // For buildings, houses, halls, cottages and garages the key is 0 without the bank
    // methodology, 15 with it and 16 when the future state is added. The take-over button follows
    // the same three steps: kept, hidden, shown. The unit kinds keep key 0 and leave the three
    // controls alone, even with the bool set.
    const Case cases[] = {
        {KIND_BUDOVA, 13, false, false, 2, 100, 1, 0, S::Hide, S::Hide, S::Keep},
        {KIND_BUDOVA, 13, true, false, 4, 0, 1, 15, S::Show, S::Show, S::Hide},
        {KIND_DOMEK, 13, true, true, 4, 0, 3, 16, S::Show, S::Show, S::Show},
        {KIND_HALA, 8, true, true, 4, 0, 1, 16, S::Show, S::Show, S::Show},
        // the bank flag alone: a cottage's wear and tab fall back outside the bank methodology
        {KIND_CHATA, 13 | BANK, false, false, 2, 0, 3, 0, S::Hide, S::Hide, S::Keep},
        {KIND_CHATA, 13 | BANK, true, false, 4, 0, 3, 15, S::Show, S::Show, S::Hide},
        // garages: no wear or coefficient call of their own in the last step
        {KIND_GARAZ, 13, true, true, 2, 2, 0, 16, S::Show, S::Show, S::Show},
        {KIND_BYT_BUDOVA, 13 | BANK, false, false, 4, 0, 0, 0, S::Keep, S::Keep, S::Keep},
        {KIND_BYT_DOMEK, 13, true, false, 2, 100, 0, 0, S::Keep, S::Keep, S::Keep},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << int(c.kind) << " D " << int(c.D) << " bank " << c.bank);
        const TKindFrameLayout l = KindFrameLayout(c.kind, c.D, c.bank, c.future);
        EXPECT_EQ(l.WearMode, c.wear);
        // Each row of this table expects a coefficient call, so the mode below can be compared
        // without a condition.
        EXPECT_TRUE(l.KpCall);
        EXPECT_EQ(l.KpMode, c.kpMode);
        EXPECT_EQ(l.FloorsMode, c.floors);
        EXPECT_EQ(l.BankEntryKey, c.key);
        EXPECT_EQ(l.Additional, c.additional);
        EXPECT_EQ(l.OtherBuildingsTab, c.tab);
        EXPECT_EQ(l.TakeOverButton, c.button);
    }
}

TEST(KindFrameLayoutTest, HouseUnitSwapsItsPanelsFromEleven)
{
    // Under 10 the row type must be Keep, not Show: the layout leaves the control as it is instead
    // of forcing it visible.
    const TKindFrameLayout ten = KindFrameLayout(KIND_BYT_DOMEK, 10, false, false);
    EXPECT_EQ(ten.Vymery, S::Show);
    EXPECT_EQ(ten.Extensions, S::Show);
    EXPECT_EQ(ten.UnitAreas, S::Hide);
    EXPECT_EQ(ten.RowType, S::Keep);
    const TKindFrameLayout thirteen = KindFrameLayout(KIND_BYT_DOMEK, 13, false, false);
    // The swap needs both halves. If the measurement and extension panels stayed visible under 13,
    // they would stand next to the unit areas that replace them.
    EXPECT_EQ(thirteen.Vymery, S::Hide);
    EXPECT_EQ(thirteen.Extensions, S::Hide);
    EXPECT_EQ(thirteen.UnitAreas, S::Show);
    EXPECT_TRUE(thirteen.UnitAreasBelowSecondPanel);
    EXPECT_EQ(thirteen.RowType, S::Hide);
    EXPECT_EQ(KindFrameLayout(KIND_DOMEK, 13, false, false).RowType, S::Hide);
    // For a plain house the row type changes between 12 and 13, which makes 13 the first edition
    // that hides it.
    EXPECT_EQ(KindFrameLayout(KIND_DOMEK, 12, false, false).RowType, S::Keep);
    // This flag tells whether the unit area step runs at all, apart from whether its panel is
    // shown. Under the same edition a unit in a building has the step and a unit in a hall does
    // not.
    EXPECT_TRUE(KindFrameLayout(KIND_BYT_BUDOVA, 4, false, false).UnitAreasCall);
    EXPECT_FALSE(KindFrameLayout(KIND_BYT_HALA, 4, false, false).UnitAreasCall);
}

// A change of classification has three possible outcomes here: fill the equipment, recompute the
// shares, or neither. No row expects both.
TEST(KindFrameLayoutTest, ClassificationChangesByKindAndEdition)
{
    struct Case {
        uint8_t kind, D;
        bool fill, recompute;
        int floors;
    };
    // A garage goes from filling under 3 to recomputing under 8 and to neither under 14. A minor
    // building makes the same passage earlier, with 5, 7 and 8.
    const Case cases[] = {
        {KIND_GARAZ, 3, true, false, 1},     {KIND_GARAZ, 8, false, true, 1},     {KIND_GARAZ, 14, false, false, 1},
        {KIND_VEDLEJSI, 5, true, false, 0},  {KIND_VEDLEJSI, 7, false, true, 0},  {KIND_VEDLEJSI, 8, false, false, 0},
        {KIND_CHATA, 8, false, true, 0},     {KIND_DOMEK, 13, false, true, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << int(c.kind) << " D " << int(c.D));
        const TClassAction a = ClassificationAction(c.kind, c.D);
        EXPECT_EQ(a.FillEquipment, c.fill);
        EXPECT_EQ(a.RecomputeShares, c.recompute);
        // Do not confuse this with the field of the same name in TKindFrameLayout: here garages
        // have 1 and minor buildings 0, while there it is the other way round.
        EXPECT_EQ(a.FloorsMode, c.floors);
    }
    // walls, storeys and cellar of a house recompute; its row type and attic do not
    int handled = 0;
    // The count ties the control list to the recomputation. Giving one more control of the house
    // the CH_SHARES handler, or taking it from one, breaks the expected 3.
    for (const TClassControl &c : ClassificationControls(KIND_DOMEK))
        if (c.Handler == CH_SHARES)
            ++handled;
    EXPECT_EQ(handled, 3);
}

TEST(KindFrameLayoutTest, ClassificationListsByEdition)
{
    LoadRules();
    EXPECT_STREQ(ClassificationList(CL_ROOF, 5, false)[0].text, "se sklonitou střechou"_cz);
    // The wording of the first roof entry changes between 5 and 6, so the two checks fix the
    // boundary on both sides.
    EXPECT_STREQ(ClassificationList(CL_ROOF, 6, false)[0].text, "se šikmou nebo strmou střechou"_cz);
    // For the short lists the IDs are compared in sequence, so reordering the entries fails as
    // well as adding or dropping one. The longer lists below are checked by their size.
    EXPECT_EQ(Ids(ClassificationList(CL_COTTAGE_WALLS, 13, false)), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(Ids(ClassificationList(CL_ATTIC, 13, false)), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(Ids(ClassificationList(CL_BUILDING_PURPOSES, 2, false)).size(), 18u);
    EXPECT_EQ(Ids(ClassificationList(CL_BUILDING_PURPOSES, 8, false)).size(), 19u);
    EXPECT_EQ(Ids(ClassificationList(CL_HALL_PURPOSES, 13, false)).size(), 13u);
    // The last argument is true for this list alone. The check looks for ID 20 anywhere in it, so
    // its position may change freely.
    const std::vector<int> parking = Ids(ClassificationList(CL_BUILDING_PURPOSES, 11, true));
    EXPECT_NE(std::find(parking.begin(), parking.end(), 20), parking.end());
    EXPECT_EQ(Ids(ClassificationList(CL_STRUCTURAL, 13, false)).size(), 8u);
}

// The second argument tells a page load from a choice by the user. It decides whether the text is
// written, because on load the stored text must win.
TEST(KindFrameLayoutTest, HouseTypeOtherKeepsTheTypedTextOnLoad)
{
    const THouseTypeChange loaded = HouseTypeChange(HOUSE_TYPE_OTHER, true);
    EXPECT_TRUE(loaded.Apply);
    // Free text with SetText off means that the field becomes editable while its content stays.
    // Choosing the same entry by hand does write, and what it writes is an empty text, ready for
    // typing.
    EXPECT_TRUE(loaded.FreeText);
    EXPECT_FALSE(loaded.SetText);
    const THouseTypeChange chosen = HouseTypeChange(HOUSE_TYPE_OTHER, false);
    EXPECT_TRUE(chosen.SetText);
    EXPECT_TRUE(chosen.Text.IsEmpty());
    const THouseTypeChange flat = HouseTypeChange(4, false);
    EXPECT_TRUE(flat.SetText);
    EXPECT_FALSE(flat.FreeText);
    // A fixed type supplies its own text: ID 4 gives "2+1" and ID 0 gives "garsoniéra". Zero is
    // therefore a real type and must not be taken for nothing chosen.
    EXPECT_EQ(QXToUtf8(flat.Text), "2+1");
    EXPECT_FALSE(HouseTypeChange(4, true).SetText) << "opening the page keeps the stored text";
    EXPECT_EQ(QXToUtf8(HouseTypeChange(0, false).Text), "garsoniéra");
    // An ID outside the handled types must be reported as not applicable, so that the caller can
    // leave the page untouched.
    EXPECT_FALSE(HouseTypeChange(15, false).Apply);
    EXPECT_EQ(Ids(HouseTypeItems()).back(), 99);
}

TEST(KindFrameLayoutTest, BudgetSheetByValuationMode)
{
    struct Case {
        int mode;
        bool known, box, heading, regime;
        S sheet;
    };
    // Mode 0 has the check box, 1 to 3 the heading, and 1 and 2 also the regime panel. Mode 3 is
    // the one that hides the sheet. Mode 4 is unknown: its flags are false and the sheet is kept.
    const Case cases[] = {
        {0, true, true, false, false, S::Keep}, {1, true, false, true, true, S::Keep},
        {2, true, false, true, true, S::Keep},  {3, true, false, true, false, S::Hide},
        {4, false, false, false, false, S::Keep},
    };
    for (const Case &c : cases) {
        const TBudgetLayout b = BudgetLayout(c.mode);
        EXPECT_EQ(b.Known, c.known) << c.mode;
        EXPECT_EQ(b.CheckBox, c.box) << c.mode;
        EXPECT_EQ(b.Heading, c.heading) << c.mode;
        EXPECT_EQ(b.RegimePanel, c.regime) << c.mode;
        EXPECT_EQ(b.Sheet, c.sheet) << c.mode;
    }
    EXPECT_FALSE(BudgetFieldsShown(false, false));
    EXPECT_TRUE(BudgetFieldsShown(false, true));
}

TEST(KindFrameLayoutTest, UsableAreaFromFloorsAndRooms)
{
    // NaN plays the part of a value that was not entered. Adding it to a sum would turn the whole
    // sum into NaN, so such floors and rooms have to be skipped.
    const double none = std::numeric_limits<double>::quiet_NaN();
    auto data = NewData("DC_BUDOVA_A_HALA");
    TQXList *floors = data->GetList("Podlazi");
    ASSERT_TRUE(floors);
    // The lambda returns the floor after inserting it, so that rooms can still be added to the one
    // already in the list.
    auto addFloor = [&](double usable) {
        auto *floor = TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_PODLAZI"));
        floor->SetDouble("UPlocha", usable);
        floors->Insert(floor);
        return floor;
    };
    addFloor(80);
    addFloor(none);  // no usable area: nothing added
    TQXDataObject *roomed = addFloor(500);  // its rooms count, not its usable area
    struct Room {
        uint8_t type;
        double counted;
    };
    // Type 0 counts as residential, giving 30. Types 3 and 100 go to the other sum, 12.5 + 7 =
    // 19.5. The last room has no counted area and adds nothing.
    for (const Room r : {Room{0, 30}, Room{3, 12.5}, Room{100, 7}, Room{0, none}}) {
        auto *room = TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_JEDNOTKA"));
        room->SetByte("Typ_vymery", r.type);
        room->SetDouble("Prepoctena_plocha", r.counted);
        roomed->GetList("Jednotky")->Insert(room);
    }
    // With false, a floor without rooms goes to the residential sum: 80 + 30 = 110. The 500 of the
    // floor with rooms must not appear in either sum.
    TakeUsableAreaFromFloors(*data, false);
    EXPECT_DOUBLE_EQ(data->GetDouble("AdditionalBQ.PP obytna"), 110.0);
    EXPECT_DOUBLE_EQ(data->GetDouble("AdditionalBQ.PP nebytova"), 19.5);
    // The second run on the same data must replace the results, not add to them. The 80 moves to
    // the other sum, 19.5 + 80 = 99.5, and the residential one falls back to the 30 from the
    // rooms.
    TakeUsableAreaFromFloors(*data, true);
    EXPECT_DOUBLE_EQ(data->GetDouble("AdditionalBQ.PP obytna"), 30.0);
    EXPECT_DOUBLE_EQ(data->GetDouble("AdditionalBQ.PP nebytova"), 99.5);
    EXPECT_TRUE(IsCommercialPropertyType(150));
    EXPECT_FALSE(IsCommercialPropertyType(73));
}

TEST(KindFrameLayoutTest, AccessoryObjectsGetTheEditionsMethod)
{
    LoadRules();
    // No descriptor is a regular answer: it is null for a hall unit under 9 and for a building
    // under 2 and 14. Callers have to be ready for it.
    EXPECT_EQ(AccessoryDescriptor(KIND_BYT_HALA, 9, 0), nullptr);
    EXPECT_NE(AccessoryDescriptor(KIND_BYT_HALA, 13, 0), nullptr);
    EXPECT_NE(AccessoryDescriptor(KIND_BYT_BUDOVA, 3, 3), nullptr);
    EXPECT_EQ(AccessoryDescriptor(KIND_BUDOVA, 2, 0), nullptr);
    EXPECT_EQ(AccessoryDescriptor(KIND_BUDOVA, 14, 0), nullptr);
    EXPECT_EQ(QXToUtf8(AccessoryDescriptor(KIND_BUDOVA, 8, 0)->Id), "Byt540PrislusenstviObjektyMD");
    // the bank's decree index: edition 13 with the bank bit
    ASSERT_NE(AccessoryDescriptor(KIND_BUDOVA, 141, 0), nullptr);
    // 141 is 128 + 13. The assertion before this line stops the test on null, since the pointer is
    // dereferenced here.
    EXPECT_EQ(QXToUtf8(AccessoryDescriptor(KIND_BUDOVA, 141, 0)->Id), "Byt003PrislusenstviObjektyMD");

    TQXDataClassObject element(TQXDataClass::FindDataClass("DC_MULTI_ITEM"));
    // NewListObject stores the new object in the element and returns the same pointer. The element
    // keeps the ownership, so the test must not delete the object or use it after the element is
    // gone.
    TQXObject *object = NewListObject(element, nullptr, AccessoryDescriptor(KIND_BUDOVA, 13, 0));
    ASSERT_TRUE(object);
    EXPECT_EQ(element.GetBasic("Object"), object);
    EXPECT_EQ(object->GetMethodCount(), 1);
    TQXDataClassObject bare(TQXDataClass::FindDataClass("DC_MULTI_ITEM"));
    // A null descriptor still yields an object, only without a method, so the element is not left
    // empty.
    TQXObject *plain = NewListObject(bare, nullptr, nullptr);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->GetMethodCount(), 0);
    // the elements free their objects (the sanitizer's leak check sees any that stays)
}
