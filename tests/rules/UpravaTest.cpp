// One outdoor work: the priced kinds with their coefficients, own units, a movable structure,
// the percentage of the buildings it belongs to, the unit texts and the checks.
#include "Uprava.h"
#include "../model/ModelDoubles.h"
#include "DecreeTables.h"
#include "Posudek.h"
#include "QXConsistList.h"
#include "QXExpression.h"
#include "QXList.h"
#include "QuickValues.h"
#include "Round.h"
#include "Rules.h"
#include "RulesSupport.h"
#include "RulesTestSupport.h"
#include "TestMethodology.h"
#include "CostKindDocument.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

namespace
{

using rulestest::AddRow;

// Buildings of the percentage base: their price is their "Hodnota"; a negative one fails
// their check.
TQXDataClass &BaseClass()
{
    // The empty entry ends the list. The lookup of DC_MULTI_ITEM runs once, on the first call, so
    // that class must be findable by then.
    static DataItem items[] = {
        {"Hodnota", QX_DOUBLE, {}, 0, 0, true, nullptr},
        {"Prislusenstvi objekty", QX_LIST, TQXDataClass::FindDataClass("DC_MULTI_ITEM"), 0, 0, true, nullptr},
        {},
    };
    static auto *cls = new TQXDataClass("DC_TEST_UPRAVA_BASE", 0, items);
    return *cls;
}

// The value goes out twice, as the return value and in values.CC, so a reader of either one gets
// the same price.
double BaseCalc(TQXMethod *m, TQuickValues &values, TQXDataObject *)
{
    values.CC = m->Data.GetDouble("Hodnota");
    return values.CC;
}

// A fault is reported through the list; the return value stays 0 either way. Zero passes, -5 gives
// one error.
int BaseCheck(TQXMethod *m, TQXConsistList &list)
{
    if (m->Data.GetDouble("Hodnota") < 0)
        list.AddError("záporná hodnota"_cz, "Hodnota");
    return 0;
}

// Empty until the builder in Methodology() has run, which fills the keys 0, 1 and 3. Building()
// looks up with at(), so another key throws instead of adding a null variant.
std::map<uint16_t, TQXMVariant *> &Bases() // by kind
{
    static std::map<uint16_t, TQXMVariant *> bases;
    return bases;
}

// Tests add records with Work() or Building() and then compute or check them. Records added in one
// test stay side by side, so a building added earlier can be a base of a percentage computed
// later.
class UpravaTest : public rulestest::CostKindTest
{
  protected:
    rulestest::TCostKindMethodology &Methodology() override
    {
        // Every edition that a test below asks for has to stand in this list.
        static const int editions[] = {1, 2, 3, 8, 13, 141};
        // Built on the first call and then shared by the tests, so the builder fills Bases() a
        // single time and its variants stay valid for the whole run.
        static rulestest::TCostKindMethodology m =
            rulestest::MakeCostKindMethodology(202, "UPRAVA", editions, [] {
                TQXDataClass::RegisterDataClass(&BaseClass());
                std::vector<TQXMVariant *> variants{GetUpravaVariant()};
                // The percentage takes kinds 0 and 1 when it counts the buildings of a part, but
                // kind 3 and not kind 1 when it counts the list of an owning building; the two
                // percentage tests rely on this difference.
                for (uint16_t kind : {0, 1, 3}) {
                    const std::string id = "UPRAVA BASE " + std::to_string(kind);
                    Bases()[kind] = new TQXMVariant(id.c_str(), kind, 0, id.c_str(), nullptr, "", 0, &BaseClass(),
                                                    nullptr, &BaseCheck, nullptr, &BaseCalc, true, nullptr);
                    variants.push_back(Bases()[kind]);
                }
                return variants;
            });
        return m;
    }
    // The quantity is given as expression text, so a test can pass "12.5" as well as "" or "abc".
    // The percentage kind 3000 is made with "" and 0 and gets its "Procento" afterwards.
    TQXMethod *Work(int edition, uint16_t kind, const char *quantity, double price)
    {
        TQXMethod *m = Add(edition, GetUpravaVariant());
        m->Data.SetWord("Druh", kind);
        m->Data.SetExpression("Mnozstvi", TQXExpression(quantity));
        m->Data.SetDouble("Jed cena", price);
        rulestest::FillWear(m);
        return m;
    }
    TQXMethod *Building(uint16_t kind, double value, const char *name)
    {
        TQXMethod *m = Add(13, Bases().at(kind), name);
        m->Data.SetDouble("Hodnota", value);
        return m;
    }

    // Owns the objects that a test hangs into list rows. A row is given a bare pointer, so the
    // objects must live here for as long as something computes through the rows.
    std::vector<std::unique_ptr<TQXObject>> nested;
};

// The base is 12.5 * 340 = 4250 in each case. In edition 1, K5 alone applies: 4250 * 1.2 = 5100,
// and 20 % wear leaves 4080.
TEST_F(UpravaTest, PricedKindWithItsCoefficients)
{
    struct Case {
        const char *what;
        int D;
        bool k5, ki, kp;
        uint8_t paragraph, parMovita;
    } cases[] = {
        {"edition 1: K5 only", 1, true, false, false, 11, 18},
        {"edition 8: K5, Ki and KP", 8, true, true, true, 10, 17},
        {"edition 13", 13, true, true, true, 10, 18},
        {"the bank: K5 and its Ki, no KP", 141, true, true, false, 10, 18},
    };
    for (const Case &c : cases) {
        TQXMethod *m = Work(c.D, 1, "12.5", 340);
        const double price = Compute(m);
        const double base = 4250;
        // Ki and Kp are read back from the result and not fixed here. Where they apply, the test
        // checks that the prices agree with them; where they do not, they must be exactly 1.
        const double K5 = m->Result.GetDouble("K5"), Ki = m->Result.GetDouble("KI"), Kp = m->Result.GetDouble("KP");
        EXPECT_DOUBLE_EQ(m->Result.GetDouble("Zakladni cena"), base) << c.what;
        EXPECT_DOUBLE_EQ(K5, 1.2) << c.what;
        if (!c.ki) {
            EXPECT_DOUBLE_EQ(Ki, 1) << c.what;
        }
        if (!c.kp) {
            EXPECT_DOUBLE_EQ(Kp, 1) << c.what;
        }
        EXPECT_EQ(m->Result.GetBool("Is KI"), c.ki) << c.what;
        EXPECT_EQ(m->Result.GetBool("Is KP"), c.kp) << c.what;
        // The product is taken in long double and narrowed once, before the rounding to cents, so
        // that where the type is wider, intermediate rounding cannot tip a half cent.
        EXPECT_DOUBLE_EQ(values.ZCU, RoundToCents(static_cast<double>(static_cast<long double>(base) * K5 * Ki * Kp)))
            << c.what;
        // The filled wear record takes 20 %.
        EXPECT_DOUBLE_EQ(m->Result.GetDouble("BQ_Opotrebeni"), 20) << c.what;
        EXPECT_DOUBLE_EQ(price, RoundToCents(0.8 * values.ZCU)) << c.what;
        // "NCena" leaves Kp and the wear out, so it equals values.ZCU only where Kp is 1.
        EXPECT_DOUBLE_EQ(m->Data.GetDouble("NCena"), RoundToCents(static_cast<double>(static_cast<long double>(base) * K5 * Ki)))
            << c.what;
        EXPECT_DOUBLE_EQ(m->Data.GetDouble("Cena"), price) << c.what;
        EXPECT_DOUBLE_EQ(values.CC, price) << c.what;
        EXPECT_DOUBLE_EQ(values.JM, 12.5) << c.what;
        EXPECT_EQ(m->Result.GetByte("Paragraf"), c.paragraph) << c.what;
        EXPECT_EQ(m->Result.GetByte("Par movita"), c.parMovita) << c.what;
        EXPECT_EQ(Text(m, "Titulek"), "Délka") << c.what;
        EXPECT_EQ(Text(m, "PJednotka"), "m") << c.what;
        EXPECT_EQ(Text(m, "Nazev typ"), "1.1.1. Přípojka vody DN 25 mm") << c.what;
        EXPECT_DOUBLE_EQ(m->Result.GetDouble("BQ_JCena"), RoundToHundredths(m->Result.GetDouble("MCena") / 12.5))
            << c.what;
    }
}

// 4 * 250 = 1000 before wear in each case, with K5 reported as 1.
TEST_F(UpravaTest, OwnUnitsArePricedWithoutK5AndKi)
{
    struct Case {
        int D;
        uint16_t kind;
        const char *title;
        // The expected "NCena". In edition 2 it still carries the factor 1.2, so 1200, although
        // values.ZCU stays 1000; in edition 3 both are 1000.
        double nk;
    } cases[] = {
        {2, 1000, "Počet", RoundToCents(1000 * 1.2)},
        {2, 2000, "Výměra", RoundToCents(1000 * 1.2)},
        {3, 1000, "Počet", 1000},
    };
    for (const Case &c : cases) {
        TQXMethod *m = Work(c.D, c.kind, "4", 250);
        // The unit is free text for these kinds and has to come back unchanged as "PJednotka".
        m->Data.SetString("Jednotka", Utf8ToQX("sloupků"));
        EXPECT_DOUBLE_EQ(Compute(m), 800) << c.kind; // 20 % wear
        EXPECT_DOUBLE_EQ(values.ZCU, 1000) << c.kind;
        EXPECT_DOUBLE_EQ(m->Data.GetDouble("NCena"), c.nk) << c.D << " " << c.kind;
        EXPECT_FALSE(m->Result.GetBool("No jine"));
        EXPECT_FALSE(m->Result.GetBool("Is K5"));
        EXPECT_DOUBLE_EQ(m->Result.GetDouble("K5"), 1);
        EXPECT_EQ(Text(m, "Titulek"), c.title);
        EXPECT_EQ(Text(m, "PJednotka"), "sloupků");
    }
}

TEST_F(UpravaTest, IncomeDescriptorShowsKpWithoutApplyingIt)
{
    TQXMethodDesc *income = rulestest::EditionDescriptor("UPRAVA_VYNOS", "Uprava", 13);
    MarkIncomeDescriptor(income);
    TQXMethod *m = Work(13, 1, "10", 340);
    // Replaced after the record is made and before Compute(), so the same edition 13 record that
    // would normally get a Kp is computed under the income descriptor.
    m->Descriptor = income;
    Compute(m);
    EXPECT_FALSE(m->Result.GetBool("Is KP"));
    EXPECT_DOUBLE_EQ(m->Result.GetDouble("KP"), 1);
    // Kp is the one factor that separates values.ZCU from "NCena", so with Kp at 1 the two must be
    // equal.
    EXPECT_DOUBLE_EQ(values.ZCU, m->Data.GetDouble("NCena"));
}

// 3400 * 1.2 = 4080 is the full price and stays in values.ZCU; the reduction by a tenth gives 3672
// in "MCena" and "NCena".
TEST_F(UpravaTest, MovableStructureLosesTenPercentFirst)
{
    TQXMethod *m = Work(1, 1, "10", 340);
    m->Data.SetBool("Stavba movita", true);
    const double price = Compute(m);
    const double full = RoundToCents(3400 * 1.2);
    EXPECT_DOUBLE_EQ(m->Result.GetDouble("MCena"), RoundToCents(full * 0.9));
    EXPECT_DOUBLE_EQ(m->Data.GetDouble("NCena"), RoundToCents(full * 0.9));
    EXPECT_DOUBLE_EQ(values.ZCU, full);
    // The price after wear is only bounded here, not fixed: it may not exceed the reduced price.
    EXPECT_LE(price, m->Result.GetDouble("MCena"));
}

TEST_F(UpravaTest, BankFiguresFollowTheDocumentsBuildingState)
{
    // A factory is passed, not a finished record, so the helper can make a work whenever it needs
    // one.
    ExpectBankFiguresByBuildingState([&] { return Work(13, 1, "12.5", 340); }, "MCena", &RoundToThousands);
}

// The base is 1000000 + 250000 = 1250000, and 4 % of it is 50000. Counting the faulty building
// would give 49999.8, and counting the one in the other part would add 31.08.
TEST_F(UpravaTest, PercentageOfTheBuildingsOfThePart)
{
    Building(0, 1000000, "Dům");
    Building(1, 250000, "Hala");
    Building(0, -5, "Chybná"); // fails its check: left out
    TQXMethod *other = Building(3, 777, "Jiná část");
    // Moves this building out of the part in which the work stands.
    other->Object->Data.SetDword("Part index", 1);
    TQXMethod *m = Work(13, 3000, "", 0);
    m->Data.SetDouble("Procento", 4);
    EXPECT_DOUBLE_EQ(Compute(m), 50000);
    EXPECT_DOUBLE_EQ(m->Data.GetDouble("Cena"), 50000);
    EXPECT_DOUBLE_EQ(values.CC, 50000);
    // An exact comparison: this kind asks for CC and for no further quick value.
    EXPECT_EQ(values.Requested, QV_CC);
    EXPECT_TRUE(m->Result.GetBool("Is simple"));
    EXPECT_DOUBLE_EQ(m->Result.GetDouble("Cena staveb"), 1250000);
    EXPECT_DOUBLE_EQ(m->Result.GetDouble("Procento koef"), 0.04);
    // The list names the buildings that were counted, in the order they were added, so the second
    // row is "Hala".
    TQXList *rows = m->Result.GetList("Seznam");
    ASSERT_EQ(rows->GetSize(), 2);
    EXPECT_EQ(QXToUtf8(dynamic_cast<TQXDataObject *>(rows->GetItem(1))->GetString("Nazev")), "Hala");
    // NaN and 0xFFFF mean "no value": a percentage has neither figure to report.
    EXPECT_TRUE(std::isnan(m->Result.GetDouble("BQ_OP")));
    EXPECT_EQ(m->Result.GetWord("BQ_Stari"), 0xFFFF);
    EXPECT_DOUBLE_EQ(m->Result.GetDouble("BQ_VHB"), 50000);

    // A second outdoor work by percentage in the same part is no base of the first.
    TQXMethod *second = Work(13, 3000, "", 0);
    // 5 % of 1250000 is 62500; with the first work's 50000 in the base it would be 65000. The
    // first is then computed again, because it would rise to 52500 if the second one counted.
    second->Data.SetDouble("Procento", 5);
    EXPECT_DOUBLE_EQ(Compute(second), 62500);
    EXPECT_DOUBLE_EQ(Compute(m), 50000);
}

// Wherever the owning building stands (either state, or itself listed in another building),
// the percentage counts the buildings of its list only, never the current state's objects.
TEST_F(UpravaTest, PercentageOfAnAccessoryCountsTheListedBuildingsOnly)
{
    enum Place { Current, Future, Listed };
    // If this building were counted, it would add 350000 to the expected 20000.
    Building(0, 7000000, "Jiný dům"); // a current building of the same part: no base here
    auto listIn = [&](TQXMethod *owner, std::unique_ptr<TQXObject> object) {
        TQXDataObject *row = AddRow(owner->Data, "Prislusenstvi objekty", TQXDataClass::FindDataClass("DC_MULTI_ITEM"));
        row->GetBasic("Object") = object.get();
        // The row takes its pointer before the move. Moving the unique_ptr does not move the
        // object, so that pointer and the method returned below stay valid.
        nested.push_back(std::move(object));
        return nested.back()->GetMethod(0);
    };
    // The passes share one review, so owners from earlier passes are still there in the later ones
    // and must not change the result.
    for (const Place place : {Current, Future, Listed}) {
        TQXMethod *owner = nullptr;
        if (place == Current) {
            owner = Building(0, 3000000, "Hlavní budova");
        } else {
            // The object is made outside the review, and its method is fetched while this pointer
            // still owns it; ownership then goes to the future list or to the nested vector.
            auto object = NewObject(13, Bases().at(0), "Hlavní budova");
            owner = object->GetMethod(0);
            owner->Data.SetDouble("Hodnota", 3000000);
            if (place == Future)
                review->Objects(true)->Insert(object.release());
            else
                listIn(Building(0, 1, "Areál"), std::move(object));
        }
        // Of the three listed objects only this one counts: 5 % of 400000 is 20000. With "Hala" of
        // kind 1 it would be 65000.
        listIn(owner, NewObject(13, Bases().at(3), "Domek"))->Data.SetDouble("Hodnota", 400000);
        listIn(owner, NewObject(13, Bases().at(1), "Hala"))->Data.SetDouble("Hodnota", 900000);
        TQXMethod *m = listIn(owner, NewObject(13, GetUpravaVariant(), "Úpravy"));
        m->Data.SetWord("Druh", 3000);
        m->Data.SetDouble("Procento", 5);
        EXPECT_DOUBLE_EQ(Compute(m), 20000) << place;
        ASSERT_EQ(m->Result.GetList("Seznam")->GetSize(), 1) << place;
        EXPECT_EQ(QXToUtf8(dynamic_cast<TQXDataObject *>(m->Result.GetList("Seznam")->GetItem(0))->GetString("Nazev")),
                  "Domek")
            << place;
    }
}

// Each faulty row breaks one rule and must yield exactly one message. The percentage 3 in the rows
// of other kinds is a valid filler.
TEST_F(UpravaTest, ChecksNameEachFault)
{
    struct Case {
        const char *what;
        int D;
        uint16_t kind;
        const char *quantity;
        double price, percent;
        std::vector<std::string> messages;
    } cases[] = {
        {"complete", 13, 1, "3", 340, 3, {}},
        {"no kind", 13, 0xFFFF, "3", 340, 3, {"Není zadán druh stavby"}},
        {"no length", 13, 1, "", 340, 3, {"Není zadaná délka"}},
        {"no area", 13, 6, "0", 340, 3, {"Není zadaná výměra"}},
        {"no count", 2, 1000, "abc", 340, 3, {"Není zadán počet"}},
        {"own area", 2, 2000, "0", 340, 3, {"Není zadaná výměra"}},
        {"no unit price", 13, 1, "3", 0, 3, {"Chybí jednotková cena."}},
        {"unit price never entered", 13, 1, "3", NAN, 3, {"Chybí jednotková cena."}},
        {"percentage 2.999", 13, 3000, "", 0, 2.999, {"Procento musí být v intervalu od 3% do 5%"}},
        {"percentage 5.001", 13, 3000, "", 0, 5.001, {"Procento musí být v intervalu od 3% do 5%"}},
        {"percentage without value", 13, 3000, "", 0, NAN, {"Procento musí být v intervalu od 3% do 5%"}},
        {"percentage 5", 13, 3000, "", 0, 5, {}},
    };
    for (const Case &c : cases) {
        // Kind 3000 runs with an empty quantity and a zero price, and "percentage 5" must still
        // pass without a message. The upper limit itself is allowed, while 2.999, 5.001 and NaN
        // are refused.
        TQXMethod *m = Work(c.D, c.kind, c.quantity, c.price);
        m->Data.SetDouble("Procento", c.percent);
        EXPECT_EQ(Messages(m), c.messages) << c.what;
    }
}

// The unit is RTF text, hence the superscript group in the first case. Kind 7 keeps the title
// "Výměra" although its unit is "ks".
TEST_F(UpravaTest, UnitTextsOfTheCatalogueUnits)
{
    struct Case {
        uint16_t kind;
        const char *title, *unit;
    } cases[] = {
        {6, "Výměra", "m{\\super 3} obestavěného prostoru"},
        {7, "Výměra", "ks"},
    };
    for (const Case &c : cases) {
        TQXMethod *m = Work(13, c.kind, "1", 100);
        Compute(m);
        EXPECT_EQ(Text(m, "Titulek"), c.title) << c.kind;
        EXPECT_EQ(Text(m, "PJednotka"), c.unit) << c.kind;
    }
    // An unknown kind must still compute without failing and leaves the title empty.
    TQXMethod *m = Work(13, 9999, "1", 100); // not in the catalogue
    Compute(m);
    EXPECT_EQ(Text(m, "Titulek"), "");
}

} // namespace
