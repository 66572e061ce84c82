// Engineering structures: the annex tables and their lookups, the depth surcharge of pipes,
// the coefficients by edition, the movable structure and the checks.
#include "InzenyrskaStavba.h"
#include "BudovyHaly.h"
#include "CostKindDocument.h"
#include "InzenyrskeTables.h"
#include "QXConsistList.h"
#include "QXDataClass.h"
#include "QXExpression.h"
#include "Round.h"
#include "RulesSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Works on the shared cost-kind fixture: Methodology names the editions and variants, Structure
// adds an object under one of them, and the inherited Compute fills the method's Result and the
// quick values.
class IngStavbaTest : public rulestest::CostKindTest
{
  protected:
    // The methodology is a static local, built on the first call and shared by the tests that
    // follow. An edition a test passes to Structure should be listed here; 141 is 0x80 | 13, the
    // bank.
    rulestest::TCostKindMethodology &Methodology() override
    {
        static const int editions[] = {2, 8, 12, 13, 141};
        static rulestest::TCostKindMethodology m = rulestest::MakeCostKindMethodology(
            203, "ING", editions, [] { return std::vector<TQXMVariant *>{GetIngStavbaVariant(), GetIngStavbaVariant(true)}; });
        return m;
    }
    // Sets the type, quantity and price but leaves "Objekt" and "Konstrukce" at their defaults, so
    // a test that needs other ones sets them afterwards. The wear filled in here amounts to 20 %,
    // which the expected prices below count on.
    TQXMethod *Structure(int edition, uint8_t typ, const char *quantity, double price)
    {
        // Edition 141 takes the second variant, the other editions the first.
        TQXMethod *m = Add(edition, GetIngStavbaVariant(edition == 141));
        m->Data.SetByte("Typ", typ);
        m->Data.SetExpression("Mnozstvi", TQXExpression(quantity));
        m->Data.SetDouble("Jed cena", price);
        rulestest::FillWear(m);
        return m;
    }
};

// The lookups return null for an unknown entry. Turning it into "(null)" makes a comparison fail
// with a readable text instead of building a string from null.
std::string Utf8(const char *cp1250)
{
    return cp1250 ? QXToUtf8(TQXString(cp1250)) : "(null)";
}

// Skips the last entry, which closes the list and is no choice. Writing i + 1 < Size() also keeps
// an empty list from wrapping below zero.
std::vector<int> Ids(const TSelItems &items)
{
    std::vector<int> ids;
    for (size_t i = 0; i + 1 < items.Size(); ++i)
        ids.push_back(items[i].id);
    return ids;
}

TEST_F(IngStavbaTest, AnnexTableLookups)
{
    // The ids are not in the order of display: 26 comes third and its name begins with "3.", so a
    // list must not be sorted or indexed by id.
    const std::vector<int> ids = Ids(GetEngineeringStructureSelItems(13));
    ASSERT_EQ(ids.size(), 26u);
    EXPECT_EQ(std::vector<int>(ids.begin(), ids.begin() + 4), (std::vector<int>{1, 2, 26, 3}));
    EXPECT_EQ(Utf8(GetEngineeringStructureName(13, 26)), "3.  Opěrné zdi");
    EXPECT_EQ(Utf8(GetEngineeringStructureName(0, 26)), "3.  Opěrné zdi"); // index 0 reads the newest
    EXPECT_EQ(Utf8(GetEngineeringStructureObjectLabel(16, 11)), "Profil potrubí DN v mm");
    EXPECT_EQ(GetEngineeringStructureConstructionLabel(13, 5), nullptr);
    EXPECT_EQ(Utf8(GetEngineeringStructureUnit(13, 3)), "m{\\super 2}");
    // The flag picks plain text, "m3"; without it the superscript markup stays in the unit.
    EXPECT_EQ(QXToUtf8(GetEngineeringStructureUnitText(13, 1, true)), "m3 obestavěného prostoru");
    EXPECT_EQ(QXToUtf8(GetEngineeringStructureUnitText(13, 1, false)), "m{\\super 3} obestavěného prostoru");
    EXPECT_EQ(Ids(*GetEngineeringStructureObjects(13, 1)), (std::vector<int>{1, 2, 3}));
    // An unknown kind gives an empty optional here, while the name lookups answer with null.
    // Callers have to test before they dereference.
    EXPECT_FALSE(GetEngineeringStructureObjects(13, 99).has_value());
    EXPECT_EQ(Ids(GetEngineeringStructureConstructions(13, 1, 2)), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(Ids(GetEngineeringStructureConstructions(13, 1, 9)), (std::vector<int>{3, 4, 5})); // as object 1
    EXPECT_EQ(Utf8(GetEngineeringStructureConstructionName(13, 1, 5)), "z jiných materiálů");
    EXPECT_EQ(GetEngineeringStructureObjectName(13, 1, 4), nullptr);

    // An unlisted object or construction is read as 1 before the price is looked up. Object 2 with
    // construction 9 thus costs 1410, the same as construction 1. Objects 7 and 1 are equal in
    // this sense, but object 1 offers constructions 3, 4 and 5, so the pair 1, 1 has no price and
    // gives 0.
    struct Case {
        uint8_t D;
        uint32_t kind, object, construction;
        double price;
    } cases[] = {
        {13, 1, 1, 3, 3467}, {13, 1, 1, 5, 6141}, {13, 1, 2, 1, 1410}, {13, 1, 3, 3, 4142},
        {13, 1, 3, 2, 0},    {13, 1, 7, 7, 0},    // both not listed: object 1, construction 1
        {13, 1, 2, 9, 1410}, {13, 99, 1, 1, 0},   {12, 1, 1, 3, 0}, // not shipped for edition 12
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(GetEngineeringStructureUnitPrice(c.D, c.kind, c.object, c.construction), c.price)
            << int(c.D) << " " << c.kind << " " << c.object << " " << c.construction;
    const TSelItems roles = GetBuildingRoleSelItems();
    // Two roles and the closing entry make three.
    ASSERT_EQ(roles.Size(), 3u);
    EXPECT_EQ(Utf8(roles[1].text), "Příslušenství stavby hlavní");
}

// A new structure starts on a pair of object and construction that its kind's annex prices,
// at the price of that pair, under every edition that ships the kind.
TEST_F(IngStavbaTest, NewStructureStartsOnAPricedPair)
{
    // The object is created from its class alone, without a method or an edition, so what is read
    // below are the defaults of the class.
    auto data = std::unique_ptr<TQXDataObject>(
        TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_ING_STAVBA")));
    ASSERT_TRUE(data);
    const uint8_t kind = data->GetByte("Typ"), object = data->GetByte("Objekt"),
                  construction = data->GetByte("Konstrukce");
    for (uint8_t D : {13, 14, 15, 16}) {
        SCOPED_TRACE(int(D));
        // Stops at an edition that lacks the kind, before the optional below is dereferenced.
        ASSERT_NE(GetEngineeringStructureName(D, kind), nullptr);
        const std::vector<int> objects = Ids(*GetEngineeringStructureObjects(D, kind));
        EXPECT_NE(std::find(objects.begin(), objects.end(), object), objects.end());
        const std::vector<int> allowed = Ids(GetEngineeringStructureConstructions(D, kind, object));
        EXPECT_NE(std::find(allowed.begin(), allowed.end(), construction), allowed.end()) << int(construction);
        // One default price has to match the annex of all four editions, so a table with another
        // price for this pair needs a new default as well.
        EXPECT_DOUBLE_EQ(data->GetDouble("Jed cena"), GetEngineeringStructureUnitPrice(D, kind, object, construction));
    }
}

// A structure turned into an engineering structure from a building (as a building's list offers
// a building first) starts from the engineering structure's own classification and its price, not
// from the building's "Typ" and "Konstrukce", which name other things there. Between the two
// engineering variants the user's classification stays.
TEST_F(IngStavbaTest, TurnedFromABuildingItStartsOnAPricedPair)
{
    TQXMethod *m = Add(13, GetIngStavbaVariant());
    m->SetVariant(GetBudovaVariant(0));
    // "Typ" is a dword for a building and a byte for an engineering structure. The values 7 and 1
    // are valid numbers in both, so a plain copy would go unnoticed without the checks below.
    m->Data.SetDword("Typ", 7);
    m->Data.SetByte("Konstrukce", 1);
    m->SetVariant(GetIngStavbaVariant());
    const uint8_t kind = m->Data.GetByte("Typ"), object = m->Data.GetByte("Objekt"),
                  construction = m->Data.GetByte("Konstrukce");
    const std::vector<int> allowed = Ids(GetEngineeringStructureConstructions(13, kind, object));
    EXPECT_NE(std::find(allowed.begin(), allowed.end(), construction), allowed.end()) << int(construction);
    EXPECT_DOUBLE_EQ(m->Data.GetDouble("Jed cena"), GetEngineeringStructureUnitPrice(13, kind, object, construction));
    TQXConsistList list;
    m->IsConsistent(list);
    // Looks for the word in the whole list of messages, so other findings, such as missing wear,
    // do not disturb the test.
    EXPECT_EQ(QXToUtf8(list.AsText()).find("konstrukce"), std::string::npos) << QXToUtf8(list.AsText());

    // Switching to the bank's variant must keep the chosen construction, unlike the switch from a
    // building above.
    m->Data.SetByte("Konstrukce", 4);
    m->SetVariant(GetIngStavbaVariant(true));
    EXPECT_EQ(m->Data.GetByte("Konstrukce"), 4);
}

// Each started half metre below 2 m adds 0.1. A depth of 2.5 is one step, 1.1, and 2.6 starts the
// second, 1.2. A depth that is NAN or negative gives no surcharge.
TEST_F(IngStavbaTest, DepthSurchargeOfPipes)
{
    struct Case {
        double depth, surcharge;
    } cases[] = {{2.0, 1}, {2.4, 1.1}, {2.5, 1.1}, {2.6, 1.2}, {3.0, 1.2}, {3.1, 1.3}, {NAN, 1}, {-1, 1}};
    for (const Case &c : cases)
        EXPECT_NEAR(GetIngDepthSurcharge(c.depth), c.surcharge, 1e-12) << c.depth;
    // A huge depth must still give a finite factor, so the number of steps may not overflow on the
    // way.
    EXPECT_TRUE(std::isfinite(GetIngDepthSurcharge(1e300)));

    // Type 11 is a pipe kind. Its unit price is 1000 * 1.2 for the depth * 1.2 for K5 = 1440.
    TQXMethod *m = Structure(2, 11, "10", 1000);
    m->Data.SetDouble("Hloubka", 2.6);
    Compute(m);
    EXPECT_TRUE(m->Result.GetBool("Is hloubka"));
    EXPECT_DOUBLE_EQ(m->Result.GetDouble("Prirazka"), 1.2);
    EXPECT_DOUBLE_EQ(values.ZCU, RoundToCents(1000 * 1.2 * 1.2)); // K5 1.2
    // Type 10 gets the same depth, but its surcharge has to stay 1.
    TQXMethod *other = Structure(2, 10, "10", 1000);
    other->Data.SetDouble("Hloubka", 2.6); // not a pipe kind
    Compute(other);
    EXPECT_DOUBLE_EQ(other->Result.GetDouble("Prirazka"), 1);
}

// In edition 2 the unit price is 3467 * 1.2 = 4160.40. The quantity 100.004 counts as 100, which
// makes 416040, and 20 % wear leaves 332832.
TEST_F(IngStavbaTest, CoefficientsByEdition)
{
    struct Case {
        const char *what;
        int D;
        uint8_t mainTyp;
        bool ki, kp;
        uint8_t paragraph, parMovita;
    } cases[] = {
        {"edition 2: K5 only", 2, 0, false, false, 5, 18},
        {"edition 8, main structure", 8, 0, true, true, 4, 17},
        {"edition 13, accessory", 13, 1, true, true, 4, 18},
        {"the bank: its Ki, no KP", 141, 0, true, false, 4, 18},
    };
    for (const Case &c : cases) {
        TQXMethod *m = Structure(c.D, 1, "100.004", 3467);
        m->Data.SetByte("MainTyp", c.mainTyp);
        const double price = Compute(m);
        // Ki and Kp are read back from the result and not fixed here, because they depend on the
        // edition's tables. The test then proves that the price was built from exactly these
        // factors.
        const double K5 = m->Result.GetDouble("K5"), Ki = m->Result.GetDouble("KI"), Kp = m->Result.GetDouble("KP");
        EXPECT_DOUBLE_EQ(K5, 1.2) << c.what;
        if (!c.ki) {
            EXPECT_DOUBLE_EQ(Ki, 1) << c.what;
        }
        if (!c.kp) {
            EXPECT_DOUBLE_EQ(Kp, 1) << c.what;
        }
        EXPECT_EQ(m->Result.GetBool("Is KP"), c.kp) << c.what;
        // The product is formed in long double and rounded once at the end; rounding after each
        // factor could move the last cent.
        const double zcu = RoundToCents(static_cast<double>(3467.0L * K5 * Ki * Kp));
        EXPECT_DOUBLE_EQ(m->Result.GetDouble("Upravena cena"), zcu) << c.what;
        EXPECT_DOUBLE_EQ(values.JM, 100) << c.what;
        EXPECT_DOUBLE_EQ(m->Result.GetDouble("M cena"), RoundToCents(zcu * 100)) << c.what;
        EXPECT_DOUBLE_EQ(m->Data.GetDouble("ZCena"), RoundToCents(zcu * 100)) << c.what;
        EXPECT_DOUBLE_EQ(price, RoundToCents(0.8 * RoundToCents(zcu * 100))) << c.what; // 20 % wear
        EXPECT_DOUBLE_EQ(m->Data.GetDouble("Cena"), price) << c.what;
        // The rounded quantity serves the price, while BQ_OP keeps all three decimals.
        EXPECT_DOUBLE_EQ(m->Result.GetDouble("BQ_OP"), 100.004) << c.what;
        EXPECT_EQ(m->Result.GetByte("Paragraf"), c.paragraph) << c.what;
        EXPECT_EQ(m->Result.GetByte("Par movita"), c.parMovita) << c.what;
    }
    // Construction 3 is set explicitly because the texts below are those of this pair; "Nazev
    // spec" and "Nazev konstrukce" both carry its name.
    TQXMethod *m = Structure(13, 1, "1", 3467);
    m->Data.SetByte("Konstrukce", 3);
    Compute(m);
    EXPECT_EQ(Text(m, "Nazev typu"), "1.  Věže, stožáry, komíny, odplynovače");
    EXPECT_EQ(Text(m, "Nazev druhu"), "Věže chladící a odplynovače");
    EXPECT_EQ(Text(m, "Nazev titulek2"), "Konstrukční charakteristika (druh svislé nosné konstrukce):");
    EXPECT_EQ(Text(m, "Nazev spec"), "monolitická betonová plošná");
    EXPECT_EQ(Text(m, "Nazev konstrukce"), "monolitická betonová plošná");
    EXPECT_EQ(Text(m, "Jednotka"), "m{\\super 3}");
}

TEST_F(IngStavbaTest, IncomeDescriptorComputesKpWithoutApplyingIt)
{
    TQXMethodDesc *income = rulestest::EditionDescriptor("ING_VYNOS", "Ing", 13);
    MarkIncomeDescriptor(income);
    TQXMethod *m = Structure(13, 1, "10", 1000);
    // The descriptor is exchanged after Structure has set the object up, so variant and data stay
    // as in the other tests and only the income mark differs.
    m->Descriptor = income;
    Compute(m);
    EXPECT_FALSE(m->Result.GetBool("Is KP"));
    // The quantity is 10, so NCena divided by 10 is the price of one unit and must agree with the
    // adjusted price to the cent.
    EXPECT_DOUBLE_EQ(m->Result.GetDouble("Upravena cena"), RoundToCents(m->Data.GetDouble("NCena") / 10));
}

// Ten units at 1000 with K5 1.2 make 12000. A movable structure loses a tenth of that, so 10800 is
// stored while "M cena" still shows the full amount.
TEST_F(IngStavbaTest, MovableStructureAndMissingChoices)
{
    TQXMethod *m = Structure(2, 1, "10", 1000);
    m->Data.SetBool("Stavba movita", true);
    Compute(m);
    EXPECT_DOUBLE_EQ(m->Result.GetDouble("M cena"), 12000);
    EXPECT_DOUBLE_EQ(m->Data.GetDouble("ZCena"), 10800);
    EXPECT_DOUBLE_EQ(m->Data.GetDouble("NCena"), 10800);

    TQXMethod *none = Structure(13, 1, "10", 1000);
    // 255 stands for no choice. The computation then returns 0 and leaves the stored "Cena" of 77
    // alone.
    none->Data.SetByte("Objekt", 255);
    none->Data.SetDouble("Cena", 77);
    EXPECT_DOUBLE_EQ(Compute(none), 0);
    // Compared without a mask: no coefficient may be requested when the object is not chosen.
    EXPECT_EQ(values.Requested, QV_ZC | QV_ZCU | QV_OP | QV_CC);
    EXPECT_DOUBLE_EQ(none->Data.GetDouble("Cena"), 77);

    TQXMethod *empty = Structure(13, 1, "", 1000);
    EXPECT_DOUBLE_EQ(Compute(empty), 0);
    // The comparison would also refuse NAN, so an empty quantity has to give a real 0 here.
    EXPECT_DOUBLE_EQ(empty->Result.GetDouble("BQ_JCena"), 0);
}

TEST_F(IngStavbaTest, BankFiguresFollowTheDocumentsBuildingState)
{
    // The helper gets a function and not a finished structure, so it can create one whenever it
    // needs it.
    ExpectBankFiguresByBuildingState([&] { return Structure(13, 1, "10", 1000); }, "M cena", &RoundToCents);
}

TEST_F(IngStavbaTest, ChecksNameEachFault)
{
    // The messages are compared as a whole, so their order counts too: type, object, construction.
    // A surplus message also fails the case, which is why the wear filled in by Structure matters.
    struct Case {
        const char *what;
        uint8_t typ, objekt, konstrukce;
        const char *quantity;
        double price;
        std::vector<std::string> messages;
    } cases[] = {
        {"complete", 1, 1, 3, "5", 100, {}},
        {"nothing chosen", 255, 255, 255, "5", 100,
         {"Není určen typ stavy.", "Není určena specifikace typu stavy.", "Není určena konstrukce."}},
        {"no quantity", 1, 1, 3, "0", 100, {"Chybí množství."}},
        {"no unit price", 1, 1, 3, "5", NAN, {"Chybí jednotková cena."}},
    };
    for (const Case &c : cases) {
        TQXMethod *m = Structure(13, c.typ, c.quantity, c.price);
        m->Data.SetByte("Objekt", c.objekt);
        m->Data.SetByte("Konstrukce", c.konstrukce);
        EXPECT_EQ(Messages(m), c.messages) << c.what;
    }
}

} // namespace
