// Rent rows of the rent analysis and the usual rent of a list.
#include "RentAnalysis.h"

#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXList.h"
#include "Rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// Checks how a rent row converts between month, year and unit rent, and how the rows of a list
// make up its usual rent. AddRow puts rows into the lists of a fresh analysis; the cases then call
// ConvertRentRow on a single row, or UpdateUsualRent with the index of a list in RentLists, and
// read the items back. An item without a value is NaN throughout, which is why the comparisons go
// through ExpectValue.
constexpr double kNone = NAN;

class RentAnalysisTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterRules();
        Analysis = std::make_unique<TQXDataClassObject>(TQXDataClass::FindDataClass("DC_ANALYZA"));
    }
    TQXDataObject *AddRow(const char *list, double area, double unit)
    {
        // The list takes the row over on Insert; the returned pointer is only for setting and
        // reading its items.
        auto *row = TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_VYNOS_ITEM"));
        row->SetDouble("Vymera", area);
        row->SetDouble("JCena", unit);
        Analysis->GetList(list)->Insert(row);
        return row;
    }
    std::unique_ptr<TQXDataObject> Analysis;
};

void ExpectValue(double actual, double expected, const char *what, const char *name)
{
    // NaN fails any comparison of nearness, so an expected empty value is tested by itself.
    if (std::isnan(expected))
        EXPECT_TRUE(std::isnan(actual)) << name << ": " << what << " " << actual;
    else
        EXPECT_NEAR(actual, expected, 1e-9) << name << ": " << what;
}

TEST_F(RentAnalysisTest, AChangedColumnDerivesTheOthers)
{
    // The rounded case works out as 12.345 * 1000.1 = 12346.2345, kept as 12346.23, and a twelfth
    // of it as 1028.85. From a month the way is reversed: 5000 * 12 = 60000, and 60000 / 50 = 1200
    // for the unit rent.
    const struct {
        const char *Name;
        TRentColumn Changed;
        double Area, Monthly, Yearly, Unit;           // before
        double WantMonthly, WantYearly, WantUnit;  // after
    } cases[] = {
        {"area and unit rent give year and month", TRentColumn::UnitRent, 100, kNone, kNone, 1200, 10000, 120000, 1200},
        {"a changed area does the same", TRentColumn::Area, 100, 1, 2, 1200, 10000, 120000, 1200},
        {"year and month are rounded to hundredths", TRentColumn::UnitRent, 12.345, kNone, kNone, 1000.1, 1028.85,
         12346.23, 1000.1},
        {"without a unit rent nothing follows", TRentColumn::Area, 100, 5, 60, kNone, 5, 60, kNone},
        {"without an area nothing follows", TRentColumn::UnitRent, kNone, 5, 60, 1200, 5, 60, 1200},
        {"a month gives the year and the unit rent", TRentColumn::Monthly, 50, 5000, kNone, kNone, 5000, 60000, 1200},
        {"a month without an area leaves no unit rent", TRentColumn::Monthly, 0, 5000, kNone, 7, 5000, 60000, kNone},
        {"a month of no value changes nothing", TRentColumn::Monthly, 50, kNone, 10, 7, kNone, 10, 7},
        {"a year gives the unit rent and an unrounded month", TRentColumn::Yearly, 30, kNone, 1000, kNone,
         1000.0 / 12, 1000, 1000.0 / 30},
        {"a year without an area leaves no unit rent", TRentColumn::Yearly, kNone, kNone, 1200, 9, 100, 1200, kNone},
        {"the name converts nothing", TRentColumn::Name, 100, 1, 2, 1200, 1, 2, 1200},
    };
    for (const auto &c : cases) {
        // Rows of earlier cases stay in the list, which does no harm because the conversion is
        // given a single row.
        TQXDataObject *row = AddRow("Vynosy obytne", c.Area, c.Unit);
        row->SetDouble("Najem", c.Monthly);
        row->SetDouble("Hodnota", c.Yearly);
        ConvertRentRow(*row, c.Changed);
        ExpectValue(row->GetDouble("Najem"), c.WantMonthly, "Najem", c.Name);
        ExpectValue(row->GetDouble("Hodnota"), c.WantYearly, "Hodnota", c.Name);
        ExpectValue(row->GetDouble("JCena"), c.WantUnit, "JCena", c.Name);
    }
}

TEST_F(RentAnalysisTest, UsualRentIsTheMeanOfTheRowsAndEachListHasItsOwn)
{
    TQXList *living = Analysis->GetList("Vynosy obytne");
    EXPECT_EQ(UsualRent(living), 0);
    EXPECT_EQ(UsualRent(nullptr), 0);
    AddRow("Vynosy obytne", 10, 1000);
    AddRow("Vynosy obytne", 20, 1400);
    UpdateUsualRent(*Analysis, 0);
    // (1000 + 1400) / 2: a plain mean. Weighted by the areas 10 and 20 it would be about 1266.67.
    EXPECT_DOUBLE_EQ(Analysis->GetDouble("Obvykle najemne obytne"), 1200);
    // a row without a unit rent counts 0 but still counts
    AddRow("Vynosy obytne", 10, kNone);
    UpdateUsualRent(*Analysis, 0);
    // (1000 + 1400 + 0) / 3 = 800.
    EXPECT_DOUBLE_EQ(Analysis->GetDouble("Obvykle najemne obytne"), 800);

    // every list writes its own item; the others stay
    const auto lists = RentLists();
    ASSERT_EQ(lists.size(), 6u);
    // Starts at 1 because list 0 already has its three rows. Each list gets a different rent, 100
    // to 500, so a value written to the wrong item shows.
    for (size_t i = 1; i < lists.size(); ++i) {
        AddRow(lists[i].List, 1, 100.0 * static_cast<double>(i));
        UpdateUsualRent(*Analysis, i);
    }
    // Read only after all the updates, so that an update overwriting another list's item is caught
    // too.
    for (size_t i = 1; i < lists.size(); ++i)
        EXPECT_DOUBLE_EQ(Analysis->GetDouble(lists[i].UsualItem), 100.0 * static_cast<double>(i)) << lists[i].List;
    EXPECT_DOUBLE_EQ(Analysis->GetDouble("Obvykle najemne obytne"), 800);

    // the last row gone, the usual rent is 0
    TQXList *office = Analysis->GetList("Vynosy kancelar");
    // The extracted row belongs to the caller. The usual rent was 100 until now, so the 0 below
    // can only come from the update.
    delete office->Extract(uint16_t{0});
    UpdateUsualRent(*Analysis, 1);
    EXPECT_EQ(Analysis->GetDouble("Obvykle najemne kancelar"), 0);
}

}  // namespace
