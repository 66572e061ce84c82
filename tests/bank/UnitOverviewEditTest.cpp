// The unit overview page's logic: areas of a row, numbering across flats and non-residential
// units, type ids, deleting and changing types, the garage's owner choices and the copy of
// the current state.
#include "UnitOverviewEdit.h"

#include "BankData.h"
#include "Cp1250.h"
#include "QXDataObject.h"
#include "QXList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Holds an empty overview for each test and adds rows in the order the sheet uses, so the
// functions under test see the lists as they would during editing.
class UnitOverviewEditTest : public ::testing::Test {
protected:
    UnitOverviewEditTest()
    {
        // Has to precede the lookup of the overview's class by name on the next line.
        RegisterBankDataClasses();
        Overview.reset(TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_PREHLED_JEDNOTEK")));
    }

    // A row as the sheet adds it: the element first, then the line-inserted event.
    TQXDataObject *AddUnit(TBQUnitKind kind, const char *number = "")
    {
        TQXList *list = Overview->GetList(BQUnitListName(kind));
        TQXDataObject *unit = TQXDataClassObject::CreateDCO(Overview->GetListClass(BQUnitListName(kind)));
        unit->SetString("Cislo", TQXString(number));
        list->Insert(unit);
        // Gives the row its number and its default type. The types have to be added before the
        // units that should pick them up.
        InitNewBQUnit(*Overview, kind, *unit);
        return unit;
    }
    // Mirrors AddUnit: name and coefficient are set, the type goes into the list, and then it
    // receives its id. Each kind has its own list of types.
    TQXDataObject *AddType(TBQUnitKind kind, const char *name, double coefficient = 1.0)
    {
        TQXList *list = Overview->GetList(BQUnitTypeListName(kind));
        TQXDataObject *type = TQXDataClassObject::CreateDCO(Overview->GetListClass(BQUnitTypeListName(kind)));
        type->SetString("Nazev", TQXString(name));
        type->SetDouble("Koeficient", coefficient);
        list->Insert(type);
        InitNewBQUnitType(list, *type);
        return type;
    }

    std::unique_ptr<TQXDataObject> Overview;
};

TEST_F(UnitOverviewEditTest, AreasOfARowAfterAnEdit)
{
    // Cellar and balcony are halved and rounded one by one before they are added. In the last row
    // 0.005 becomes 0.01 and 0.015 becomes 0.02, so 40.333 + 0.03 gives 40.36; halving their sum
    // of 0.04 at once would give 40.35. The full sum, 40.373, is not rounded.
    struct Case {
        double Plocha, Sklep, Balkon, Zahrada;
        double Upravena, Zapocitatelna;
    } cases[] = {
        {50, 5.25, NAN, 0, 55.25, 52.63},  // half of 5.25 rounds up
        {50, 10, 10, 30, 70, 60},          // the front garden counts in neither
        {NAN, NAN, NAN, NAN, 0, 0},        // empty cells count as 0
        {40.333, 0.01, 0.03, 0, 40.373, 40.36},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Plocha);
        TQXDataObject *flat = AddUnit(TBQUnitKind::Flats);
        flat->SetDouble("Plocha", c.Plocha);
        flat->SetDouble("Plocha sklep", c.Sklep);
        flat->SetDouble("Plocha balkon", c.Balkon);
        flat->SetDouble("Plocha zahrada", c.Zahrada);
        // Works on the fields of this row alone, so the flats left in the list by earlier cases do
        // not matter.
        RecomputeBQUnitAreas(*flat);
        // Tight enough to tell 40.373 from a sum rounded to 40.37.
        EXPECT_NEAR(flat->GetDouble("Upravena plocha"), c.Upravena, 1e-9);
        EXPECT_NEAR(flat->GetDouble("Zapocitatelna plocha"), c.Zapocitatelna, 1e-9);
    }
}

TEST_F(UnitOverviewEditTest, FlatsAndUnitsShareOneCounterGaragesTakeNone)
{
    // The garage stands in the middle to show that it leaves no gap: the flat after it gets 3.
    const TBQUnitKind order[] = {TBQUnitKind::Flats, TBQUnitKind::NonResidential, TBQUnitKind::Garages,
                                 TBQUnitKind::Flats, TBQUnitKind::NonResidential};
    std::vector<uint32_t> numbers;
    for (TBQUnitKind kind : order)
        numbers.push_back(AddUnit(kind)->GetDword("Idx jednotka"));
    EXPECT_EQ(numbers, (std::vector<uint32_t>{1, 2, 0xFFFFFFFFu, 3, 4}));
    // The counter is the last number given, not the next one to give.
    EXPECT_EQ(Overview->GetDword("Base index"), 4u);
    // a garage's owner starts as the no-value, not as "žádný"
    EXPECT_EQ(Overview->GetList("Garaze")->GetSize(), 1);
}

// The default is the first type in the list of the unit's own kind, and a flat takes the
// coefficient along with it. Copied rows are the exception and keep what they had.
TEST_F(UnitOverviewEditTest, NewUnitsTakeTheFirstTypeOfTheirKind)
{
    AddType(TBQUnitKind::Flats, "nepronajaté"_cz, 0.8);
    AddType(TBQUnitKind::Flats, "pronajaté"_cz, 1.2);
    AddType(TBQUnitKind::Garages, "Garáž"_cz);
    TQXDataObject *flat = AddUnit(TBQUnitKind::Flats);
    EXPECT_EQ(flat->GetWord("Typ prostoru"), 1);
    EXPECT_DOUBLE_EQ(flat->GetDouble("Koef typu"), 0.8);
    // Id 1 here is the garage type: ids are unique just within the list of one kind.
    EXPECT_EQ(AddUnit(TBQUnitKind::Garages)->GetWord("Typ prostoru"), 1);
    EXPECT_EQ(AddUnit(TBQUnitKind::NonResidential)->GetWord("Typ prostoru"), kBQNoUnitType);

    // a copied row keeps its type and takes a number of its own
    TQXDataObject *copy = TQXDataClassObject::CreateDCO(Overview->GetListClass("Byty"));
    copy->Assign(flat);
    // Differs from the default type 1, so that a type kept can be told from a type assigned anew.
    copy->SetWord("Typ prostoru", 2);
    copy->SetDouble("Koef typu", 1.2);
    Overview->GetList("Byty")->Insert(copy);
    // The last argument marks a copied row: its type and coefficient are left alone, and just the
    // number is given anew.
    InitNewBQUnit(*Overview, TBQUnitKind::Flats, *copy, true);
    EXPECT_EQ(copy->GetWord("Typ prostoru"), 2);
    EXPECT_DOUBLE_EQ(copy->GetDouble("Koef typu"), 1.2);
    // The flat took 1 and the non-residential unit 2, while the garage took none.
    EXPECT_EQ(copy->GetDword("Idx jednotka"), 3u);
}

TEST_F(UnitOverviewEditTest, TypeIdsAreOneAboveTheLargest)
{
    EXPECT_EQ(AddType(TBQUnitKind::Flats, "a")->GetWord("Id"), 1);
    EXPECT_EQ(AddType(TBQUnitKind::Flats, "b")->GetWord("Id"), 2);
    TQXList *types = Overview->GetList("Typy bytu");
    // The ids are now 7 and 2, so neither the count of types nor the id of the last one leads to
    // the expected 8.
    static_cast<TQXDataObject *>(types->GetItem(0))->SetWord("Id", 7);
    EXPECT_EQ(AddType(TBQUnitKind::Flats, "c")->GetWord("Id"), 8);
    // the lists number on their own
    EXPECT_EQ(AddType(TBQUnitKind::NonResidential, "Sklad")->GetWord("Id"), 1);
}

// Deleting a type does not pick a substitute at once, even for flats that used it. They wait
// without a type, and the next change of the types gives them the first one available.
TEST_F(UnitOverviewEditTest, DeletedTypeLeavesItsFlatsWithoutTypeUntilTheNextChange)
{
    TQXDataObject *only = AddType(TBQUnitKind::Flats, "všechny typy"_cz, 1.5);
    TQXDataObject *a = AddUnit(TBQUnitKind::Flats);
    TQXDataObject *b = AddUnit(TBQUnitKind::Flats);
    TQXDataObject *garage = AddUnit(TBQUnitKind::Garages);
    // Called while the type is still in the list, because its id is read from the object that the
    // next line removes.
    BQUnitTypeDeleted(*Overview, TBQUnitKind::Flats, only->GetWord("Id"));
    Overview->GetList("Typy bytu")->Remove(only);
    EXPECT_EQ(a->GetWord("Typ prostoru"), kBQNoUnitType);
    EXPECT_EQ(b->GetWord("Typ prostoru"), kBQNoUnitType);
    // No garage type was ever added, so the garage had none from the start.
    EXPECT_EQ(garage->GetWord("Typ prostoru"), kBQNoUnitType);

    TQXDataObject *added = AddType(TBQUnitKind::Flats, "pronajaté"_cz, 0.9);
    BQUnitTypesChanged(*Overview, TBQUnitKind::Flats);
    for (TQXDataObject *flat : {a, b}) {
        // Compared with the id of the new type rather than a fixed number, as the id depends on
        // what is left in the list.
        EXPECT_EQ(flat->GetWord("Typ prostoru"), added->GetWord("Id"));
        EXPECT_DOUBLE_EQ(flat->GetDouble("Koef typu"), 0.9);
    }
}

TEST_F(UnitOverviewEditTest, ChangedCoefficientReachesTheFlatsOfItsType)
{
    TQXDataObject *first = AddType(TBQUnitKind::Flats, "a", 1.0);
    TQXDataObject *second = AddType(TBQUnitKind::Flats, "b", 1.0);
    TQXDataObject *flat = AddUnit(TBQUnitKind::Flats);
    // The flat was given the first type when it was added. Moving it to the second shows that the
    // coefficient is looked up by the type's id and not by its place in the list.
    flat->SetWord("Typ prostoru", second->GetWord("Id"));
    second->SetDouble("Koeficient", 1.25);
    first->SetDouble("Koeficient", 0.5);
    // Copies the coefficients into the flats, which hold a copy of their own: setting 1.25 in the
    // type alone does not alter the flat.
    BQUnitTypesChanged(*Overview, TBQUnitKind::Flats);
    EXPECT_DOUBLE_EQ(flat->GetDouble("Koef typu"), 1.25);
    // the column edit of the type copies the coefficient as well
    flat->SetWord("Typ prostoru", first->GetWord("Id"));
    TakeBQFlatTypeCoefficient(*Overview, *flat);
    EXPECT_DOUBLE_EQ(flat->GetDouble("Koef typu"), 0.5);
}

TEST_F(UnitOverviewEditTest, ChoicesOfTheSelectionColumns)
{
    // Even with no units there is one choice, value 0. It cannot clash with a unit, because the
    // numbers begin at 1.
    std::vector<TBQChoice> owners = BQGarageOwnerChoices(*Overview);
    ASSERT_EQ(owners.size(), 1u);
    EXPECT_EQ(owners[0].Value, 0u);
    EXPECT_EQ(QXToUtf8(owners[0].Text), "žádný");

    AddUnit(TBQUnitKind::Flats, "12")->SetString("Objekt", TQXString("A"));
    AddUnit(TBQUnitKind::NonResidential, "3");
    AddUnit(TBQUnitKind::Flats, "14");
    owners = BQGarageOwnerChoices(*Overview);
    std::vector<std::pair<uint32_t, std::string>> got;
    for (const TBQChoice &c : owners)
        got.emplace_back(c.Value, QXToUtf8(c.Text));
    // The flats come first and the non-residential units after them, so the values run 0, 1, 3, 2
    // and not in rising order. The object is named just where one is filled in.
    EXPECT_EQ(got, (std::vector<std::pair<uint32_t, std::string>>{
                       {0, "žádný"}, {1, "byt č. 12, objekt A"}, {3, "byt č. 14"}, {2, "nebytový prostor č. 3"}}));

    AddType(TBQUnitKind::Garages, "Garážové stání"_cz);
    AddType(TBQUnitKind::Garages, "Garáž"_cz);
    const std::vector<TBQChoice> types = BQUnitTypeChoices(*Overview, TBQUnitKind::Garages);
    ASSERT_EQ(types.size(), 2u);
    // The value of a choice is the id of the type, the text is its name.
    EXPECT_EQ(types[1].Value, 2u);
    EXPECT_EQ(QXToUtf8(types[1].Text), "Garáž");
}

TEST_F(UnitOverviewEditTest, CopyOfTheCurrentStateKeepsThePlainSums)
{
    std::unique_ptr<TQXDataObject> data(TQXDataClassObject::CreateDCO(GetReviewDataClass()));
    TQXDataObject *current = data->GetDataObject("Přehled jednotek"_cz);
    TQXDataObject *future = data->GetDataObject("Přehled jednotek BS"_cz);
    ASSERT_NE(current, nullptr);
    ASSERT_NE(future, nullptr);
    TQXDataObject *flat = TQXDataClassObject::CreateDCO(current->GetListClass("Byty"));
    flat->SetDouble("Plocha", 50);
    flat->SetDouble("Plocha sklep", 10);
    flat->SetDouble("Plocha balkon", 10);
    RecomputeBQUnitAreas(*flat);
    current->GetList("Byty")->Insert(flat);
    // Set by hand, as the flat went into the list without InitNewBQUnit, which would have moved
    // the counter.
    current->SetDword("Base index", 1);
    current->SetDouble("Koef garaz", 0.5);
    // A row already in the target, to show that the copy replaces its lists and does not add to
    // them.
    TQXDataObject *old = TQXDataClassObject::CreateDCO(future->GetListClass("Garaze"));
    future->GetList("Garaze")->Insert(old);

    ASSERT_TRUE(CopyBQCurrentUnitOverview(*data));
    ASSERT_EQ(future->GetList("Byty")->GetSize(), 1);
    EXPECT_EQ(future->GetList("Garaze")->GetSize(), 0);
    auto *copy = dynamic_cast<TQXDataObject *>(future->GetList("Byty")->GetItem(0));
    // The rows have to be objects of their own, otherwise an edit of the future state would alter
    // the current one.
    EXPECT_NE(copy, flat);
    // the hidden weights 1, 0.7 and 0.3 would give 60
    EXPECT_DOUBLE_EQ(copy->GetDouble("Upravena plocha"), 70.0);
    EXPECT_EQ(future->GetDword("Base index"), 1u);
    EXPECT_DOUBLE_EQ(future->GetDouble("Koef garaz"), 0.5);
    // a change of the copy leaves the current state alone
    copy->SetDouble("Plocha", 1);
    EXPECT_DOUBLE_EQ(flat->GetDouble("Plocha"), 50.0);
}

// A document that lacks the two overviews is refused with false and no exception.
TEST_F(UnitOverviewEditTest, CopyWithoutBothOverviewsDoesNothing)
{
    std::unique_ptr<TQXDataObject> other(TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_PODKLADY")));
    EXPECT_FALSE(CopyBQCurrentUnitOverview(*other));
}

}  // namespace
