// A ".pos" document holding a well, a cemetery, a demolition, an income valuation by decree, a
// market income valuation, an easement, the bank's cost value by THU indicators (both variants),
// land, an outdoor work, an engineering structure, a pond, vegetation and another construction:
// it is written, read back and recomputed to the same prices.
#include "Bremena.h"
#include "Demolice.h"
#include "Hrbitov.h"
#include "InzenyrskaStavba.h"
#include "JinaStavba.h"
#include "Porosty.h"
#include "Posudek.h"
#include "Pozemky.h"
#include "QXExpression.h"
#include "QXList.h"
#include "QXRegReviewHierarchy.h"
#include "QuickValues.h"
#include "Rybnik.h"
#include "Rules.h"
#include "Streams.h"
#include "Studna.h"
#include "Uprava.h"
#include "TestSupport.h"
#include "VecnaThu.h"
#include "Opotrebeni.h"
#include "Vynos.h"
#include "VynosTrh.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Builds one test methodology that gives each cost kind its own section, then fills a document
// with one object per kind and compares it before and after a trip through its file form.
// KindsMethodology turns the variants from NewKinds into sections and descriptors, and Add finds
// both again by variant id to make an object. The test sets the inputs, computes the prices, saves
// the document to bytes and reads those bytes into a second document. Prices are kept by position,
// so the order of the Add calls, the price indices and the list of expected ids must stay in step.
TQXDataClass &KindsReviewClass()
{
    // The array is static because the class built from it below outlives this call. The empty last
    // entry ends the list, so new items go before it.
    static DataItem items[] = {
        {"Objects", QX_BUNDLE, "TQXObject", 0, 0, true, nullptr},
        {"ObjectsF", QX_BUNDLE, "TQXObject", 0, 0, true, nullptr},
        {"Koeficient K5", QX_DOUBLE, {}, 0, 0, true, nullptr},
        {"Cena SPoz", QX_DOUBLE, {}, 0, 0, true, nullptr},
        {},
    };
    // Kept to the end of the process: the registry frees the methodology's default data
    // after the function statics are gone.
    static auto *cls = new TQXDataClass("DC_TEST_COST_KINDS_REVIEW", 0, items, 0,
                                        [](TQXDataObject *o) {
                                            // These defaults are set when the class creates its
                                            // data, so the test gets a document with both values
                                            // without setting them itself.
                                            o->SetDouble("Koeficient K5", 1.1);
                                            o->SetDouble("Cena SPoz", 800);
                                        });
    return *cls;
}

// The market variant of constant profit (its id is the method's own, no test double has it).
TQXMVariant *MarketVariant()
{
    // The search goes by id and not by position, so reordering the method's variants does not
    // change the result.
    for (TQXMVariant *v : GetVynosTrhMethod()->Variants)
        if (v->Id == TQXString("VYNOSOVA_HODNOTA_VAR5"))
            return v;
    // NewKinds puts the result straight into its list and KindsMethodology reads its id at once,
    // so the market method must hold a variant with this id.
    return nullptr;
}

// Each variant that the test passes to Add has to be listed here, because Add looks up the
// descriptor made from this list. The order here does not matter for that, since the lookup goes
// by id. The numeric arguments count from zero while the ids count from one: variant 7 of the land
// is "Pozemky 8" and variant 3 of the vegetation is "Porosty 4".
std::vector<TQXMVariant *> NewKinds()
{
    return {GetStudnaVariant(),       GetHrbitovVariant(), GetDemoliceVariant(),
            GetVynosAdminVariant(0), MarketVariant(),     GetBremenaVariant(),
            GetVecnaMethod()->Variants[0], GetVecnaMethod()->Variants[1], GetPozemkyVariant(7),
            GetUpravaVariant(),       GetIngStavbaVariant(), GetRybnikVariant(),
            GetPorostyVariant(3),     GetJinaStavbaVariant()};
}

// One section per kind, each with one descriptor of edition 13 and the kind's variant: an
// object's methods are rebuilt from its section when the file is read.
struct TKindsMethodology {
    TQXMReview *Review = nullptr;
    // The key is the id in UTF-8, as some ids hold Czech letters. Ids must differ between kinds,
    // or the later descriptor would replace the earlier one in the map.
    std::map<std::string, TQXMethodDesc *> Descriptors; // by variant id
};

const TKindsMethodology &KindsMethodology()
{
    // The lambda runs once, on the first call, so later calls from the test and from Add share the
    // same sections and descriptors. The rules and the data class are registered before any
    // variant is asked for.
    static TKindsMethodology m = [] {
        RegisterRules();
        GetVynosTrhMethod();
        TQXDataClass::RegisterDataClass(&KindsReviewClass());
        TKindsMethodology t;
        t.Review = new TQXMReview(200, "COST_KINDS_TEST", "Test", "", nullptr, nullptr);
        t.Review->DataClass = &KindsReviewClass();
        t.Review->DefaultData = std::make_unique<TQXDataClassObject>(&KindsReviewClass());
        // A method keeps its own Used on reading when its descriptor belongs to a decree method.
        auto *decree = new TQXMMethod("Cost kinds", 0, "");
        for (TQXMVariant *v : NewKinds()) {
            // The same id forms the section's group and the map key. Add rebuilds the group with
            // the prefix "SG_COST_", so a change to the prefix has to be made in both places.
            const std::string id = QXToUtf8(v->Id);
            auto *d = new TQXMethodDesc(13, ("COST_KINDS_" + id).c_str(), "Věcná hodnota"_cz, nullptr);
            d->DecreeMethod = decree;
            d->AddVariant(v, "", "");
            auto *section = new TQXMSection(("COST_" + id).c_str(), ("SG_COST_" + id).c_str(), id.c_str(), "");
            section->Descriptors.push_back(d);
            t.Review->Sections.push_back(section);
            t.Descriptors[id] = d;
        }
        return t;
    }();
    return m;
}

// Appends an object valued by the variant and returns its only method for the caller to fill in. A
// variant left out of NewKinds makes the map's at() throw, and the unique_ptr then still frees the
// object.
TQXMethod *Add(TQXReview &review, TQXMVariant *variant)
{
    auto object = std::make_unique<TQXObject>();
    object->Review = &review;
    const std::string id = QXToUtf8(variant->Id);
    object->SetSection(KindsMethodology().Review->FindSectionByGroup(("SG_COST_" + id).c_str()));
    object->SetSingleMethod(KindsMethodology().Descriptors.at(id), variant);
    // The plain pointer is taken before release() empties the unique_ptr; from the insertion on,
    // the document's list holds the object.
    TQXObject *raw = object.get();
    review.Objects()->Insert(object.release());
    return raw->GetMethod(0);
}

// Gives the document's written form as a string, so two documents can be compared byte for byte.
std::string Save(const TQXReview &review)
{
    TMemoryStream stream;
    review.Write(stream);
    return testsupport::StreamBytes(stream);
}

TEST(CostKindsFileTest, RoundTripRecomputesTheSamePrices)
{
    TQXReview review(KindsMethodology().Review);
    TQXMethod *well = Add(review, GetStudnaVariant());
    well->Data.SetByte("Typ", 3);
    well->Data.SetDouble("Hloubka", 20);
    well->Data.SetDouble("Hloubka kop", 6);
    well->Data.SetWord("Prumer", 100);
    well->Data.SetByte("Man pumpa", 1);
    well->Data.SetBool("Is opotrebeni pumpy", true);
    well->Data.SetDouble("Opotrebeni pump", 30);
    TQXMethod *cemetery = Add(review, GetHrbitovVariant());
    auto *item = TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_ITEM_HRBITOV"));
    item->SetByte("Typ", 2);
    item->SetByte("Material", 1);
    item->SetExpression("Mnozstvi", TQXExpression("2"));
    item->SetDouble("Jed cena", 4745);
    cemetery->Data.GetList("H konstrukce")->Insert(item);
    cemetery->Data.SetBool("Pripocist montaz", true);
    cemetery->Data.SetDouble("Cena zarizeni", 500);
    TQXMethod *demolition = Add(review, GetDemoliceVariant());
    // Expected price: 80000 less 20000 is 60000, and the share of 1/3 leaves 20000.
    demolition->Data.SetDouble("Zbyt cena materialu", 80000);
    demolition->Data.SetDouble("Naklady na odstraneni", 20000);
    demolition->Data.SetBool("VPodil.Is vpodil", true);
    demolition->Data.SetDword("VPodil.Podil 1", 1);
    demolition->Data.SetDword("VPodil.Podil 2", 3);

    TQXMethod *income = Add(review, GetVynosAdminVariant(0));
    // Two rows make the file carry a list with more than one entry.
    for (double rent : {80000.0, 40000.0}) {
        auto *row = TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_VYNOS_ITEM"));
        row->SetDouble("Hodnota", rent);
        income->Data.GetList("Vynosy")->Insert(row);
    }
    income->Data.SetByte("Druh kap", 8);
    income->Data.SetBool("Poz same owner", false);
    income->Data.SetBool("Is auto stavba", false);
    income->Data.SetDouble("Nakl cena", 1000000);
    TQXMethod *market = Add(review, MarketVariant());
    auto *rent = TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_VYNOS_ITEM"));
    rent->SetDouble("Hodnota", 120000);
    rent->SetDword("Typ", 1);
    market->Data.GetList("Vynosy")->Insert(rent);
    // Expected price: 120000 less 1000 is 119000, and 119000 / 0.06 gives 1983333.33. The test
    // sets no rate itself.
    market->Data.SetExpression("Provoz", TQXExpression("1000"));
    TQXMethod *easement = Add(review, GetBremenaVariant());
    easement->Data.SetByte("Druh", 2);
    // Ten times 1234.567 is 12345.67; the expected price is that figure to one decimal place and
    // negative, -12345.7.
    easement->Data.SetDouble("Uzitek", 1234.567);
    easement->Data.SetByte("Typ", 2);

    // Both variants get the same quantity, unit price and wear. 500 times 5000 is 2500000; the
    // first is expected at 2000000, which is 20 % less, and the second at the full 2500000.
    for (int k = 0; k < 2; ++k) {
        TQXMethod *thu = Add(review, GetVecnaMethod()->Variants[k]);
        auto *op = TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_OP"));
        op->SetExpression("OP", TQXExpression("500"));
        thu->Data.GetList("OP")->Insert(op);
        thu->Data.SetDouble("Jedn_cena", 5000);
        thu->Data.SetByte("Opotrebeni.Opotrebeni typ", 1);  // "Odborný odhad opotřebení"
        thu->Data.SetDouble("Opotrebeni.Opotrebeni", 20);
        // The flag is off for the first variant and on for the second, so both states go through
        // the file.
        thu->Data.SetBool("Vybaveni.#0.S1", k == 1);
    }

    TQXMethod *land = Add(review, GetPozemkyVariant(7));
    auto *plot = TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_ST"));
    plot->SetByte("Typ", 1);
    plot->SetDouble("Rozloha", 900);
    plot->SetDouble("Zastavenost", 150);
    land->Data.GetList("Stav1")->Insert(plot);
    auto *field = TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_ZEM"));
    field->SetDouble("Rozloha", 2500);
    field->SetDword("Kod BPEJ", 45111);
    land->Data.GetList("Zem")->Insert(field);
    land->Data.SetWord("Stav1 srazky", 5, 0);
    land->Data.SetByte("Zem srazky", 10, 1);

    TQXMethod *work = Add(review, GetUpravaVariant());
    work->Data.SetWord("Druh", 6);
    work->Data.SetExpression("Mnozstvi", TQXExpression("2"));
    work->Data.SetDouble("Jed cena", 3500);
    work->Data.SetBool("Stavba movita", true);

    TQXMethod *pipe = Add(review, GetIngStavbaVariant());
    pipe->Data.SetByte("Typ", 11);
    pipe->Data.SetDouble("Hloubka", 2.7);
    pipe->Data.SetExpression("Mnozstvi", TQXExpression("120"));
    pipe->Data.SetDouble("Jed cena", 1850);

    TQXMethod *pond = Add(review, GetRybnikVariant());
    pond->Data.SetExpression("Rozloha", TQXExpression("25000"));
    pond->Data.SetDouble("Delka hraze", 150);
    pond->Data.SetDouble("Sirka koruny", 4);
    pond->Data.SetDouble("Vyska hraze", 1.2);
    pond->Data.SetDouble("Hloubka vody", 1.8);
    pond->Data.SetBool("Kbel", true);
    pond->Data.SetWord("Stari", 40);
    pond->Data.SetDouble("Zasobeni vodou", 60000);
    auto *drain = TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_STOKA"));
    drain->SetDouble("Sirka", 1.5);
    drain->SetDouble("Delka", 80);
    pond->Data.GetList("Stoky")->Insert(drain);

    TQXMethod *vegetation = Add(review, GetPorostyVariant(3));
    vegetation->Data.SetBool("Is auto cena poz", false);
    vegetation->Data.SetBool("Auto vymera porostu", false);
    // Expected price: 200000 * 600 / 1000 is 120000, and 7.5 % of it is 9000. The plant and stand
    // rows added below leave this figure as it is, but they are still written and read back.
    vegetation->Data.SetDouble("Simple cena poz", 200000);
    vegetation->Data.SetDouble("Simple vymera poz", 1000);
    vegetation->Data.SetDouble("Simple vymera porostu", 600);
    vegetation->Data.SetBool("Simple okrasne", true);
    auto *plant = TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_OKRASNE"));
    plant->SetByte("Typ", 4);
    plant->SetWord("Stari", 12);
    plant->SetDouble("Mnozstvi", 3);
    vegetation->Data.GetList("Okrasne")->Insert(plant);
    auto *stand = TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_LESNI"));
    stand->SetWord("Stari", 40);
    stand->SetWord("Obmyti", 100);
    stand->SetByte("Bonita", 3);
    stand->SetDouble("Mnozstvi", 5000);
    vegetation->Data.GetList("Lesni")->Insert(stand);
    vegetation->Data.SetByte("Srazky", 20, 1);

    TQXMethod *other = Add(review, GetJinaStavbaVariant());
    other->Data.SetDouble("Vychozi cena", 250000);
    other->Data.SetDouble("Ki", 1.1);
    other->Data.SetDouble("Kp", 0.9);

    // Must equal the number of Add calls above: twelve single ones and two from the loop. The
    // expected ids further down need the same length.
    constexpr uint16_t count = 14;
    double prices[count];
    for (uint16_t i = 0; i < count; ++i) {
        // A new set of quick values for each object keeps one calculation from seeing what another
        // left behind.
        TQuickValues values;
        prices[i] = review.GetObject(i)->GetMethod(0)->Calc(values);
    }
    EXPECT_GT(prices[0], 0);
    EXPECT_DOUBLE_EQ(prices[2], 20000);
    EXPECT_DOUBLE_EQ(prices[3], 1418000);
    EXPECT_DOUBLE_EQ(prices[4], 1983333.33);
    EXPECT_DOUBLE_EQ(prices[5], -12345.7);
    EXPECT_DOUBLE_EQ(prices[6], 2000000);
    EXPECT_DOUBLE_EQ(prices[7], 2500000);
    EXPECT_DOUBLE_EQ(prices[12], 9000); // 7.5 % of the 600 m2 share of the land price
    // Without a check for positive prices, a kind that came out as zero both before and after
    // reading would still pass the comparison below.
    for (uint16_t i = 8; i < count; ++i)
        EXPECT_GT(prices[i], 0) << i;

    const std::string bytes = Save(review);
    TMemoryStream stream;
    testsupport::FillStream(stream, bytes);
    // No methodology is passed in, so the sections and variants of the objects have to come from
    // reading the bytes.
    TQXReview read;
    read.Read(stream);
    // Compared before anything is recomputed, so a difference here comes from reading or writing
    // and not from Calc.
    EXPECT_EQ(Save(read), bytes);
    // Stops the test on a wrong count, since the loop below indexes objects up to this number.
    ASSERT_EQ(read.GetObjectCount(), count);
    const char *ids[] = {"Studna",      "Hrbitov",     "Demolice",  "Výnosová metoda 1", "VYNOSOVA_HODNOTA_VAR5",
                         "Věcná břemena", "Vecna THU", "Vecna BAWAG", "Pozemky 8",       "Uprava",
                         "Ing stavba",  "Rybnik",      "Porosty 4", "Jina stavba"};
    for (uint16_t i = 0; i < count; ++i) {
        TQXMethod *m = read.GetObject(i)->GetMethod(0);
        // Stops the test if the object was read without its variant, as the next check reads the
        // variant's id.
        ASSERT_NE(m->Variant, nullptr);
        EXPECT_EQ(QXToUtf8(m->Variant->Id), ids[i]);
        TQuickValues values;
        // Exact equality, with no tolerance: the same inputs must give the same double. The stored
        // values checked below leave out indices 5 to 7, the easement and the two THU variants.
        EXPECT_EQ(m->Calc(values), prices[i]) << ids[i];
        // The market method keeps its value unrounded in "ZCena"; the easement has no "Cena".
        if (i == 4)
            EXPECT_EQ(m->Data.GetDouble("ZCena"), prices[i]) << ids[i];
        else if (i < 5 || i >= 8)
            EXPECT_EQ(m->Data.GetDouble("Cena"), prices[i]) << ids[i];
    }
}

} // namespace
