/*
 * Prices cemetery constructions and checks the outcome against fixed figures: table prices,
 * assembly and equipment, quantities, printed texts, coefficients by edition, messages and the
 * parsing of the price table. The fixture registers the rules and installs the decree tables, then
 * a test builds a method with Cemetery, puts items into it with Add and runs Compute. A
 * computation leaves its figures in the returned price, the result object, the quick values and
 * the method's own Data, and the tests compare these with one another. The variant and its data
 * classes are looked up by the helpers, so registration has to come before them.
 */
#include "Hrbitov.h"

#include "DecreeTables.h"
#include "QXException.h"
#include "Posudek.h"
#include "QXConsistList.h"
#include "QXExpression.h"
#include "QXList.h"
#include "QXRegReviewHierarchy.h"
#include "QuickValues.h"
#include "Rules.h"
#include "TestMethodology.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>

namespace
{

// D is passed on as it is, so a case may also give 0x80 | 13, the bank's counterpart of edition
// 13.
TQXMethodDesc *HrbitovDescriptor(uint8_t D)
{
    return rulestest::EditionDescriptor("HRBITOV", "Hrbitov", D);
}

using rulestest::FillWear;

class HrbitovTest : public ::testing::Test
{
  protected:
    // Runs before each test, so the tables are loaded anew and a test does not depend on what an
    // earlier one left installed.
    void SetUp() override
    {
        RegisterRules();
        SetDecreeTables(LoadDecreeTables(std::string(VALMERO_TEST_DATA_DIR) + "/decree"));
    }
    // Takes back the tables that SetUp installed, so they do not outlive the test.
    void TearDown() override { SetDecreeTables(nullptr); }

    // The method stands alone, without a document. Its Data must get the variant's input class
    // before Add or a test touches it, because fields such as "H konstrukce" are found there by
    // name. The caller owns the method.
    std::unique_ptr<TQXMethod> Cemetery(uint8_t D)
    {
        auto method = std::make_unique<TQXMethod>();
        method->Descriptor = HrbitovDescriptor(D);
        method->Variant = GetHrbitovVariant();
        method->Data.SetDataClass(GetHrbitovVariant()->InputClass);
        return method;
    }
    // Inserts the item into the method's list and returns it for further use. Callers do not free
    // it and use it only while the method lives.
    TQXDataObject *Add(TQXMethod *m, uint8_t type, uint8_t material, const char *quantity, double price)
    {
        auto *item = TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_ITEM_HRBITOV"));
        item->SetByte("Typ", type);
        item->SetByte("Material", material);
        // The quantity is kept as an expression, so a case can pass "3*1", "1/4" or the incomplete
        // "2*".
        item->SetExpression("Mnozstvi", TQXExpression(quantity));
        item->SetDouble("Jed cena", price);
        m->Data.GetList("H konstrukce")->Insert(item);
        return item;
    }
    // The result object is new for each call, so flags of an earlier case cannot show through. The
    // quick values are handed over as they stand: CoefficientsByEdition expects QV_KP gone in its
    // last case although the case before it had that bit.
    double Compute(TQXMethod *m)
    {
        result = std::make_unique<TQXDataClassObject>(GetHrbitovVariant()->ResultClass);
        return ComputeHrbitov(m, values, result.get());
    }

    TQuickValues values;
    std::unique_ptr<TQXDataClassObject> result;
};

// Types 8 and 9 and material 5 lie past the table and must give 0 instead of failing.
TEST_F(HrbitovTest, UnitPricesOfTheTable)
{
    struct Case {
        uint8_t type, material;
        double price;
    } cases[] = {
        {0, 0, 1019}, {1, 1, 670},  {2, 2, 5824}, {3, 3, 18708}, {4, 0, 955},  {5, 3, 2600},
        {0, 4, 360},  {3, 4, 1600}, {4, 4, 0},
        // posts and tombs cost the same in every material
        {6, 2, 140},  {6, 4, 140},  {7, 3, 1800}, {7, 0, 1800},
        {8, 0, 0},    {9, 0, 0},    {0, 5, 0},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(GetCemeteryUnitPrice(c.type, c.material), c.price) << int(c.type) << " " << int(c.material);
    // A new item is expected to carry 1019 already, the table price of type 0 and material 0. The
    // default and that cell have to change together.
    std::unique_ptr<TQXDataObject> item(
        TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_ITEM_HRBITOV")));
    EXPECT_DOUBLE_EQ(item->GetDouble("Jed cena"), 1019);
}

// Two units at 1019 give a base of 2038. Assembly is 25 % of it, 509.5, or 10 %, 203.8, for posts
// and artificial stone. With assembly added the first case ends at 2038 + 509.5 = 2547.5.
TEST_F(HrbitovTest, AssemblyAndEquipment)
{
    // A NAN in equipment means that the case leaves "Cena zarizeni" at its default.
    struct Case {
        const char *what;
        uint8_t D, type, material;
        bool montaz;
        double equipment, montage, upravena;
        bool subtotal;
    } cases[] = {
        {"25 % assembly", 1 + 1, 0, 0, true, NAN, 509.5, 2547.5, true},
        {"posts: 10 %", 2, 6, 0, true, NAN, 203.8, 2241.8, true},
        {"artificial stone: 10 %", 2, 0, 4, true, NAN, 203.8, 2241.8, true},
        {"assembly not added", 2, 0, 0, false, NAN, 509.5, 2038, false},
        {"equipment sets the subtotal", 2, 0, 0, false, 100, 509.5, 2138, true},
        {"negative equipment lowers the price, no subtotal", 2, 0, 0, false, -38, 509.5, 2000, false},
        {"edition 1 never has a subtotal", 1, 0, 0, true, 100, 509.5, 2647.5, false},
    };
    for (const Case &c : cases) {
        auto m = Cemetery(c.D);
        // The price is the same 1019 for all types, also for posts, which the table prices at 140.
        // The base therefore has to come from the item's own price and not from the table.
        Add(m.get(), c.type, c.material, "2", 1019);
        m->Data.SetBool("Pripocist montaz", c.montaz);
        if (!std::isnan(c.equipment))
            m->Data.SetDouble("Cena zarizeni", c.equipment);
        const double price = Compute(m.get());
        EXPECT_DOUBLE_EQ(result->GetDouble("Zakladni cena"), 2038) << c.what;
        // The assembly price is reported even when it is not added: 509.5 stands beside an
        // adjusted price of 2038.
        EXPECT_DOUBLE_EQ(result->GetDouble("Cena montaze"), c.montage) << c.what;
        EXPECT_DOUBLE_EQ(result->GetDouble("Upravena cena"), c.upravena) << c.what;
        // In edition 2 the subtotal appears when assembly is added or the equipment price is
        // positive; -38 lowers the price to 2000 without one.
        EXPECT_EQ(result->GetBool("Is mezisoucet"), c.subtotal) << c.what;
        // editions 1 and 2 without a document: every coefficient is 1
        EXPECT_DOUBLE_EQ(price, c.upravena) << c.what;
        EXPECT_DOUBLE_EQ(m->Data.GetDouble("Cena"), c.upravena) << c.what;
        EXPECT_DOUBLE_EQ(values.ZC, c.upravena) << c.what;
    }
}

// The total is 3 * 4745 = 14235 plus 140 / 4 = 35, while the item with the broken quantity adds
// nothing.
TEST_F(HrbitovTest, QuantitiesAndUnits)
{
    auto m = Cemetery(1);
    Add(m.get(), 2, 1, "3*1", 4745);
    // a quantity that cannot be evaluated counts as 0
    TQXDataObject *bad = Add(m.get(), 4, 2, "2*", 1508);
    // The division must keep its fraction: 0.25 * 140 is 35, whereas a whole-number 1/4 would give
    // 0.
    Add(m.get(), 6, 0, "1/4", 140);
    EXPECT_DOUBLE_EQ(Compute(m.get()), 14235 + 35);
    // The output object belongs to the caller, hence the unique_ptr; the item it was made from
    // stays with the method.
    std::unique_ptr<TQXDataObject> out(MakeCemeteryItemOutput(bad));
    EXPECT_DOUBLE_EQ(out->GetDouble("Cena konstrukce"), 0);
    EXPECT_EQ(QXToUtf8(out->GetString("Nazev typ")), "urny");
    EXPECT_EQ(QXToUtf8(out->GetString("Nazev material")), "syenity, andezity");
    EXPECT_TRUE(out->GetBool("Kusy"));
    EXPECT_FALSE(out->GetBool("Metry"));
    // The material name depends on the type too: material 4 is "umělý kámen" for type 3 but empty
    // for type 5, and material 0 has another name for type 6 than for type 7.
    struct Case {
        uint8_t type, material;
        const char *typeName, *materialName, *unit;
    } cases[] = {
        {0, 1, "rámy 25/25 hrobové", "žuly", "Metry"},
        {3, 4, "desky krycí nad 0.9 m2", "umělý kámen", "Plocha"},
        // urns have no artificial stone
        {5, 4, "vázy, mísy", "", "Kusy"},
        {6, 0, "sloupky, kostky", "umělý kámen", "Kubiky"},
        {7, 0, "hrobky", "všechny typy", "Metry"},
    };
    for (const Case &c : cases) {
        auto k = Cemetery(1);
        std::unique_ptr<TQXDataObject> o(MakeCemeteryItemOutput(Add(k.get(), c.type, c.material, "1", 10)));
        EXPECT_EQ(QXToUtf8(o->GetString("Nazev typ")), c.typeName);
        EXPECT_EQ(QXToUtf8(o->GetString("Nazev material")), c.materialName);
        EXPECT_TRUE(o->GetBool(c.unit)) << c.unit;
        EXPECT_DOUBLE_EQ(o->GetDouble("Cena konstrukce"), 10);
    }
    // a type outside the list: no texts, no unit
    auto k = Cemetery(1);
    std::unique_ptr<TQXDataObject> o(MakeCemeteryItemOutput(Add(k.get(), 8, 0, "1", 10)));
    EXPECT_EQ(QXToUtf8(o->GetString("Nazev typ")), "");
    for (const char *unit : {"Metry", "Kubiky", "Kusy", "Plocha"})
        EXPECT_FALSE(o->GetBool(unit)) << unit;
}

TEST_F(HrbitovTest, CoefficientsByEdition)
{
    // The flags and the requested bits are separate rules. Editions 1 and 2 show KP in the result
    // but do not request QV_KP; from edition 3 both go together.
    struct Case {
        uint8_t D;
        bool k5, ki, kp;
        uint64_t bits;
        uint8_t paragraph;
    } cases[] = {
        {1, false, false, true, 0, 12},
        {2, true, false, true, QV_K5, 12},
        {3, true, true, true, QV_K5 | QV_KI | QV_KP, 11},
        {16, true, true, true, QV_K5 | QV_KI | QV_KP, 11},
        // the bank: no KP, not even requested
        {0x80 | 13, true, true, false, QV_K5 | QV_KI, 11},
    };
    for (const Case &c : cases) {
        auto m = Cemetery(c.D);
        Add(m.get(), 0, 0, "1", 1019);
        Compute(m.get());
        EXPECT_EQ(result->GetBool("Is K5"), c.k5) << int(c.D);
        EXPECT_EQ(result->GetBool("Is KI"), c.ki) << int(c.D);
        EXPECT_EQ(result->GetBool("Is KP"), c.kp) << int(c.D);
        // The mask leaves other requested values out of the comparison, so a new one does not
        // break this test.
        EXPECT_EQ(values.Requested & (QV_K5 | QV_KI | QV_KP), c.bits) << int(c.D);
        EXPECT_EQ(result->GetByte("Paragraf"), c.paragraph) << int(c.D);
    }
}

TEST_F(HrbitovTest, CheckMessages)
{
    auto empty = Cemetery(13);
    TQXConsistList list;
    // The return value is 0 although a message was added; findings travel through the list.
    EXPECT_EQ(CheckHrbitov(empty.get(), list), 0);
    ASSERT_GE(list.Count(), 1u);
    EXPECT_EQ(QXToUtf8(list.GetItem(0).Text), "Musí být vyplněna alespoň jedna hřbitovní konstrukce.");
    EXPECT_EQ(QXToUtf8(list.GetItem(0).Where), "H konstrukce");

    // A price of 0.0009 counts as missing, just like NAN. With both fields missing, the price is
    // reported before the quantity.
    struct Case {
        const char *quantity;
        double price;
        std::vector<std::pair<std::string, std::string>> errors;
    } cases[] = {
        {"1", 1019, {}},
        {"1", 0.0009, {{"Musí být vyplněna jednotková cena.", "Jed cena"}}},
        {"1", NAN, {{"Musí být vyplněna jednotková cena.", "Jed cena"}}},
        {"0", 10, {{"Musí být vyplněna položka množství.", "Mnozstvi"}}},
        {"2*", 10, {{"Musí být vyplněna položka množství.", "Mnozstvi"}}},
        {"", 0,
         {{"Musí být vyplněna jednotková cena.", "Jed cena"}, {"Musí být vyplněna položka množství.", "Mnozstvi"}}},
    };
    for (const Case &c : cases) {
        auto m = Cemetery(13);
        Add(m.get(), 0, 0, c.quantity, c.price);
        // The wear data is filled in so that the errors left are those of the item; the first case
        // expects none at all.
        FillWear(m.get());
        TQXConsistList l;
        CheckHrbitov(m.get(), l);
        std::vector<std::pair<std::string, std::string>> got;
        for (unsigned i = 0; i < l.Count(); ++i)
            if (l.GetItem(i).Kind == ciError)
                got.emplace_back(QXToUtf8(l.GetItem(i).Text), QXToUtf8(l.GetItem(i).Where));
        EXPECT_EQ(got, c.errors) << c.quantity << " " << c.price;
    }
}

// The first table starts at material 1 instead of 0, the second stops after one of the five
// materials. Both must end in an EQXException, and reaching the line after the parse is a failure.
TEST_F(HrbitovTest, DamagedPriceTableIsRefused)
{
    const char *cases[][2] = {
        {"od,do,material,t0,t1,t2,t3,t4,t5,t6,t7,t8\n1,16,1,1,1,1,1,1,1,1,1,1\n", "řádek 2: materiály musí jít po sobě"},
        {"od,do,material,t0,t1,t2,t3,t4,t5,t6,t7,t8\n1,16,0,1,1,1,1,1,1,1,1,1\n", "musí mít právě 5 materiálů"},
    };
    for (auto &c : cases) {
        TDecreeTables tables;
        try {
            ParseDecreeTable("hrbitov_ceny.csv", c[0], tables);
            ADD_FAILURE() << c[1];
        } catch (const EQXException &e) {
            // Only a part of the message is compared, so the text around it may change.
            EXPECT_NE(QXToUtf8(e.Message()).find(c[1]), std::string::npos) << QXToUtf8(e.Message());
        }
    }
}

} // namespace
