// Buildings, halls and the units in them: registration, the annex tables, the cost chain with
// its worked examples, the checks, the variant remaps and a document file round trip.
#include "BudovyHaly.h"
#include "Vynos.h"
#include "../model/ModelDoubles.h"
#include "BudovyHalyTables.h"
#include "DecreeTables.h"
#include "Domky.h"
#include "Konstrukce.h"
#include "Posudek.h"
#include "QXConsistList.h"
#include "QXException.h"
#include "QXExpression.h"
#include "QuickValues.h"
#include "Round.h"
#include "Rules.h"
#include "RulesSupport.h"
#include "RulesTestSupport.h"
#include "Streams.h"
#include "TestMethodology.h"
#include "TestSupport.h"
#include "Vyhlaska.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <map>

namespace
{

using rulestest::AddRow;

// The order is that of the index taken by GetBudovaVariant, 0 to 7. A BQK id has the same
// displayed name as its plain twin, so tests must tell the two apart by id.
const char *const VariantIds[] = {"Budova",     "Budova BQK",
                                  "Hala",       "Hala BQK",
                                  "Byt v budově", "Byt v hale",
                                  "Nebytová jednotka v budově", "Nebytová jednotka v hale"};
const char *const SmallIds[] = {"Domek", "Domek BQK", "Chata", "Garáž", "Vedlejsi stavba", "Byt domek"};
// 141 is 0x80 | 13, edition 13 with the bank bit set. A test may ask only for editions listed
// here: the descriptor map is read with operator[], which gives a null pointer for any other
// number.
const int Editions[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 16, 141};

struct TMethodology {
    TQXMReview *Review = nullptr;
    std::map<int, TQXMethodDesc *> Descriptors;
};

// The static local is built once per process and then shared by the tests, so a change to one of
// its descriptors outlives the test that made it. Rules are registered first because the variants
// are looked up right after.
TMethodology &Methodology()
{
    static TMethodology m = [] {
        RegisterRules();
        TMethodology t;
        std::vector<TQXMVariant *> variants;
        for (int i = 0; i < 8; ++i)
            variants.push_back(GetBudovaVariant(i));
        for (const char *id : SmallIds)
            variants.push_back(TQXRegReviewHierarchy::FindVariant(Utf8ToQX(id).ToCharPtr()));
        t.Review = rulestest::MakeObjectsReview(202, "BUDOVY", "Budovy", rulestest::CostReviewClass(), Editions, variants,
                                                t.Descriptors);
        return t;
    }();
    return m;
}

// Searches the eight variants of this unit by id before it asks the registry, which covers the
// small buildings such as the garage. The result is null for an id that neither of them knows.
TQXMVariant *Variant(const char *id)
{
    for (int i = 0; i < 8; ++i)
        if (QXToUtf8(GetBudovaVariant(i)->Id) == id)
            return GetBudovaVariant(i);
    return TQXRegReviewHierarchy::FindVariant(Utf8ToQX(id).ToCharPtr());
}

// One floor row. Rows with the same idx are parts of one floor, so two rows of idx 0 count as a
// single floor whose areas are added. The area is expression text, which lets a test enter an
// empty or unreadable one.
struct TFloor {
    uint8_t idx;
    const char *area;
    double height;
    uint8_t typ = 0;
};

// Each test gets its own document in review, while the methodology behind it is shared. Add puts a
// valued object into the document and returns its method; accessories stay outside the document
// and are reached through the unit's list.
class BudovyHalyTest : public ::testing::Test
{
  protected:
    void SetUp() override { review = rulestest::MakeDocument(Methodology().Review); }

    // A new object of the variant under the edition with finished standard equipment (K4 1.0)
    // of two elements, a complete wear record (10 of 50 years) and the given volumes.
    TQXMethod *Add(const char *variant, int edition, std::initializer_list<const char *> volumes = {},
                   std::initializer_list<TFloor> floors = {}, bool equipment = true)
    {
        auto object = std::make_unique<TQXObject>();
        object->Review = review.get();
        object->SetSection(Methodology().Review->FindSectionByGroup("SG_OBJEKTY"));
        object->SetSingleMethod(Methodology().Descriptors[edition], Variant(variant));
        // The plain pointer is taken before release hands the object to the document's list,
        // because the unique pointer is empty afterwards.
        TQXObject *raw = object.get();
        review->Objects()->Insert(object.release());
        TQXMethod *m = raw->GetMethod(0);
        for (const char *v : volumes)
            AddRow(m->Data, "OP", TQXDataClass::FindDataClass("DC_OP"))->SetExpression("OP", TQXExpression(v));
        for (const TFloor &f : floors) {
            TQXDataObject *row = AddRow(m->Data, "Podlazi", TQXDataClass::FindDataClass("DC_PODLAZI"));
            row->SetByte("Idx", f.idx);
            row->SetExpression("Plocha", TQXExpression(f.area));
            row->SetDouble("Vyska", f.height);
            row->SetByte("Typ", f.typ);
        }
        // The two elements have shares of 60 and 40, together 100, both standard, fully present
        // and finished. That keeps K4 at 1, so the worked examples depend on the other
        // coefficients only. Passing false leaves the list empty.
        if (equipment)
            for (uint8_t element = 1; element <= 2; ++element) {
                TQXDataObject *row = AddRow(m->Data, "Vybaveni", GetVybaveniItemClass());
                row->SetByte("Konstrukce", element);
                row->SetDouble("ZP", element == 1 ? 60 : 40);
                row->SetByte("Podil", 100);
                row->SetBool("S2", true);
                row->SetDouble("Rozestavenost", 100);
            }
        rulestest::FillWear(m);
        return m;
    }
    // The list name decides which kind of area is meant: Plocha for the floor area, and Plocha B,
    // Plocha T and Plocha G for the extra ones that the editions treat differently.
    static void AddArea(TQXMethod *m, const char *list, const char *value)
    {
        AddRow(m->Data, list, TQXDataClass::FindDataClass("DC_PLOCHA"))
            ->SetExpression("Plocha", TQXExpression(value));
    }
    // An accessory object valued as a garage under the edition, held by the unit's list.
    TQXMethod *AddAccessory(TQXMethod *unit, int edition, const char *volume)
    {
        // The fixture owns the object; it is not inserted into the document's list of objects.
        accessories.push_back(std::make_unique<TQXObject>());
        TQXObject *object = accessories.back().get();
        object->Review = review.get();
        object->SetSection(Methodology().Review->FindSectionByGroup("SG_OBJEKTY"));
        object->SetSingleMethod(Methodology().Descriptors[edition], Variant("Garáž"));
        TQXMethod *m = object->GetMethod(0);
        // A null volume leaves the garage without a volume row, which makes its own check fail.
        // The accessories test uses that to get an object that must be left out of the sum.
        if (volume)
            AddRow(m->Data, "OP", TQXDataClass::FindDataClass("DC_OP"))->SetExpression("OP", TQXExpression(volume));
        TQXDataObject *row = AddRow(m->Data, "Vybaveni", GetVybaveniItemClass());
        row->SetByte("Konstrukce", 1);
        row->SetDouble("ZP", 100);
        row->SetByte("Podil", 100);
        row->SetBool("S2", true);
        row->SetDouble("Rozestavenost", 100);
        rulestest::FillWear(m);
        TQXDataObject *item =
            AddRow(unit->Data, "Prislusenstvi objekty", TQXDataClass::FindDataClass("DC_MULTI_ITEM"));
        // Stores the bare pointer in the unit's row, so the object must live as long as the unit
        // is checked or computed.
        item->GetBasic("Object") = object;
        return m;
    }
    static std::string Text(TQXDataObject &o, const char *item) { return QXToUtf8(o.GetString(item)); }
    // Runs the variant's check afresh on a new list and returns the texts of one kind in the order
    // they were reported. Tests compare the whole vector, so an extra message or a changed order
    // fails as well. The check itself is expected to return 0 whether or not it finds something.
    static std::vector<std::string> Messages(TQXMethod *m, EQXConsistItemType kind)
    {
        TQXConsistList list;
        EXPECT_EQ(m->Variant->Validate(m, list), 0);
        std::vector<std::string> out;
        for (unsigned long i = 0; i < list.Count(); ++i)
            if (list.GetItem(i).Kind == kind)
                out.push_back(QXToUtf8(list.GetItem(i).Text));
        return out;
    }
    std::unique_ptr<TQXReview> review;
    // Declared after review and therefore destroyed before it, while the document these objects
    // point to still exists.
    std::vector<std::unique_ptr<TQXObject>> accessories;
};

TEST_F(BudovyHalyTest, EightVariantsWithTheirKindsRecordsAndCallbacks)
{
    // Called for its side effect: the rules must be registered before the variants are asked for.
    Methodology();
    // The units in buildings and halls share one template and one check but differ in calculation
    // and callback. A non-residential unit in a building has no callback, so a change to it leaves
    // the type as it was, while its counterpart in a hall uses the hall's.
    struct Case {
        const char *id, *name;
        uint16_t kind, image;
        uint8_t number;
        const char *templ;
        TVariantChangeProc changed;
    } cases[] = {
        {"Budova", "Budova", 0, 1, 0, "BQ Věcná hodnota KOM", &OnBudovaVariantChange},
        {"Budova BQK", "Budova", 0, 1, 1, "BQ Věcná hodnota KOM", &OnBudovaVariantChange},
        {"Hala", "Hala", 1, 2, 0, "BQ Věcná hodnota KOM", &OnHalaVariantChange},
        {"Hala BQK", "Hala", 1, 2, 1, "BQ Věcná hodnota KOM", &OnHalaVariantChange},
        {"Byt v budově", "Byt v budově", 7, 3, 0, "Byt budova hala", &OnBudovaVariantChange},
        {"Byt v hale", "Byt v hale", 8, 4, 0, "Byt budova hala", &OnHalaVariantChange},
        {"Nebytová jednotka v budově", "Nebytová jednotka v budově", 10, 3, 0, "Byt budova hala", nullptr},
        {"Nebytová jednotka v hale", "Nebytová jednotka v hale", 11, 4, 0, "Byt budova hala", &OnHalaVariantChange},
    };
    TValidateProc checks[] = {&CheckBudova, &CheckBudova, &CheckHala, &CheckHala, &CheckBytBudovaHala,
                              &CheckBytBudovaHala, &CheckBytBudovaHala, &CheckBytBudovaHala};
    // Follows the index of GetBudovaVariant: plain and BQK twins share a function, and from index
    // 4 on building and hall units alternate.
    TCalculateProc computes[] = {&ComputeBudova,    &ComputeBudova,  &ComputeHala,      &ComputeHala,
                                 &ComputeBytBudova, &ComputeBytHala, &ComputeBytBudova, &ComputeBytHala};
    for (int i = 0; i < 8; ++i) {
        const Case &c = cases[i];
        TQXMVariant *v = GetBudovaVariant(i);
        ASSERT_NE(v, nullptr) << c.id;
        EXPECT_EQ(v, TQXRegReviewHierarchy::FindVariant(Utf8ToQX(c.id).ToCharPtr())) << c.id;
        EXPECT_EQ(QXToUtf8(v->Name), c.name) << c.id;
        EXPECT_EQ(v->Kind, c.kind) << c.id;
        EXPECT_EQ(v->ImageIndex, c.image) << c.id;
        EXPECT_EQ(v->Number, c.number) << c.id;
        EXPECT_EQ(QXToUtf8(v->Template), c.templ) << c.id;
        EXPECT_EQ(v->InputClass, GetBudovaAHalaClass()) << c.id;
        EXPECT_EQ(v->ResultClass, GetBudovaAHalaResultClass()) << c.id;
        EXPECT_EQ(v->Validate, checks[i]) << c.id;
        EXPECT_EQ(v->Calculate, computes[i]) << c.id;
        EXPECT_EQ(v->OnVariantChange, c.changed) << c.id;
        EXPECT_TRUE(v->Approach.IsEmpty()) << c.id;
        // The kind keeps pointing at it after the registry is emptied.
        EXPECT_FALSE(v->Owned) << c.id;
    }
    // Index 8 is the first one past the end and gives null instead of an error.
    EXPECT_EQ(GetBudovaVariant(8), nullptr);
    RegisterRules(); // a second call registers nothing twice
    EXPECT_EQ(TQXDataClass::FindDataClass("DC_BUDOVA_A_HALA"), GetBudovaAHalaClass());
    EXPECT_EQ(TQXDataClass::FindDataClass("DC_BUDOVA_A_HALA_V"), GetBudovaAHalaResultClass());

    TQXDataClassObject fresh(GetBudovaAHalaClass());
    EXPECT_EQ(fresh.GetDword("Typ"), 0u);
    EXPECT_EQ(fresh.GetByte("Manual"), 1);
    // The share of the accessories starts as 1/1, so a new unit takes their full price until a
    // share is entered.
    EXPECT_EQ(fresh.GetDword("SPodil 1"), 1u);
    EXPECT_EQ(fresh.GetDword("SPodil 2"), 1u);
    for (const char *record : {"Nedostavba", "KP", "Pamatka", "Opotrebeni", "Radon", "VPodil", "AdditionalBQ"})
        EXPECT_NE(fresh.GetDataObject(record), nullptr) << record;
}

TEST_F(BudovyHalyTest, AccessoryDescriptorsOfTheUnits)
{
    Methodology();
    // One number per edition from 3 to 13, taken by D - 3: edition 8 has index 5 and gives "540",
    // so the id of its objects descriptor is Byt540PrislusenstviObjektyMD.
    const char *const numbers[] = {"279", "127", "173", "338", "325", "540", "452", "640", "617", "76", "003"};
    const char *const parts[] = {"Objekty", "Pozemky", "Porosty", "Bremena"};
    const char *const names[] = {"Byt. a nebyt. prostor - příslušenství - objekty",
                                 "Byt. a nebyt. prostor - příslušenství - pozemky",
                                 "Byt. a nebyt. prostor - příslušenství - porosty",
                                 "Byt. a nebyt. prostor - příslušenství - břemena"};
    for (uint8_t D = 3; D <= 13; ++D)
        for (int part = 0; part < 4; ++part) {
            const std::string id = std::string("Byt") + numbers[D - 3] + "Prislusenstvi" + parts[part] + "MD";
            TQXMethodDesc *d = TQXRegReviewHierarchy::FindMethodDesc(id.c_str());
            ASSERT_NE(d, nullptr) << id;
            EXPECT_EQ(d->DecreeIndex, D) << id;
            EXPECT_EQ(QXToUtf8(d->Name), names[part]) << id;
            EXPECT_TRUE(d->DefaultUsed) << id;
        }
    // Editions on either side of 3 to 13 have no accessory descriptor, and asking for one gives
    // null without an exception.
    for (uint8_t D : {1, 2, 14, 16})
        EXPECT_EQ(GetBytPrislusenstviMD(D, PRISL_OBJEKTY), nullptr) << int(D);

    // The other units' variants are not registered in this suite: asked first, the descriptor
    // names the one it misses and stays empty.
    if (TQXRegReviewHierarchy::FindVariant("Ing stavba") == nullptr) {
        EXPECT_THAT([] { GetBytPrislusenstviMD(8, PRISL_OBJEKTY); },
                    ::testing::ThrowsMessage<EQXException>(::testing::StrEq(
                        "Popis metody \"Byt540PrislusenstviObjektyMD\" je žádán dříve, než je registrována jeho "
                        "varianta \"Ing stavba\""_cz)));
        // The failed request must not leave a partly filled list behind, because the later request
        // for the same descriptor has to complete it with the full eight variants.
        EXPECT_TRUE(TQXRegReviewHierarchy::FindMethodDesc("Byt540PrislusenstviObjektyMD")->Variants.empty());
    }
    // Adds a plain variant for each id the registry lacks and leaves the registered ones alone.
    // After this loop the request that threw above can succeed.
    for (const char *id : {"Ing stavba", "Studna", "Uprava", "Hrbitov", "Demolice", "Jina stavba", "Rybnik",
                           "Věcná břemena", "Pozemky 5", "Porosty 3", "Pozemky 8", "Porosty 4"})
        if (TQXRegReviewHierarchy::FindVariant(Utf8ToQX(id).ToCharPtr()) == nullptr)
            doubles::MakeVariant(Utf8ToQX(id).ToCharPtr(), 0, 0, doubles::LandClass());

    TQXMethodDesc *objects = GetBytPrislusenstviMD(8, PRISL_OBJEKTY);
    ASSERT_NE(objects, nullptr);
    // The order is compared too, and position 0 must be the very variant object that
    // GetBudovaVariant returns, not another with the same id.
    const char *const objectIds[] = {"Budova", "Hala",   "Ing stavba", "Vedlejsi stavba",
                                     "Garáž",  "Studna", "Uprava",     "Jina stavba"};
    ASSERT_EQ(objects->Variants.size(), 8u);
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ(QXToUtf8(objects->Variants[i]->Id), objectIds[i]) << i;
    EXPECT_EQ(objects->Variants[0], GetBudovaVariant(0));
    EXPECT_EQ(objects->DecreeMethod, GetVyhlaska540Method());
    EXPECT_EQ(GetBytPrislusenstviMD(8, PRISL_OBJEKTY), objects); // completed once
    EXPECT_EQ(objects->Variants.size(), 8u);
    // The variant depends on the edition: land is Pozemky 5 for edition 8 but Pozemky 8 for
    // edition 13.
    EXPECT_EQ(QXToUtf8(GetBytPrislusenstviMD(8, PRISL_POZEMKY)->Variants.at(0)->Id), "Pozemky 5");
    EXPECT_EQ(QXToUtf8(GetBytPrislusenstviMD(8, PRISL_POROSTY)->Variants.at(0)->Id), "Porosty 3");
    EXPECT_EQ(QXToUtf8(GetBytPrislusenstviMD(13, PRISL_POZEMKY)->Variants.at(0)->Id), "Pozemky 8");
    EXPECT_EQ(QXToUtf8(GetBytPrislusenstviMD(13, PRISL_BREMENA)->Variants.at(0)->Id), "Věcná břemena");
    EXPECT_EQ(QXToUtf8(GetBytPrislusenstviMD(13, PRISL_BREMENA)->Id), "Byt003PrislusenstviBremenaMD");
}

// A building of type 0 (2740 Kč/m3), brick (K1 0.939), under edition 2 (no Ki, no KP), K5 1.2:
// floor 0 of 100 m2 at 3.0 m and 50 m2 at 2.5 m counts 150 m2 at 3.0 m, floor 1 150 m2 at
// 2.8 m; A = 150, H = 870 / 300 = 2.90, K2 = 6.6 / 150 + 0.92 = 0.9640, K3 = 2.1 / 2.9 + 0.3 =
// 1.0241; ZCU = 2740 x 0.939 x 0.964 x 1.0241 x 1.2 = 3048.01, 870 m3 give 2 651 768.70; 20 %
// wear leaves 2 121 414.96; the bank's 3048 x 870 = 2 651 760 less 20 % is 2 121 408.
TEST_F(BudovyHalyTest, BuildingWorkedExample)
{
    TQXMethod *m = Add("Budova", 2, {"870"}, {{0, "100", 3.0}, {0, "50", 2.5}, {1, "150", 2.8}});
    TQuickValues q;
    // Calc returns the bank's figure, while the quick values further down keep the decree price of
    // 2 121 414.96. The two differ because the bank multiplies the unit price rounded to 3048 and
    // the decree uses 3048.01.
    EXPECT_DOUBLE_EQ(m->Calc(q), 2121408);
    TQXDataObject &r = m->Result;
    // Summa soucin adds the rows as they are, 300 + 125 + 420 = 845. Summa soucin max takes the
    // greatest height of each floor, 150 x 3.0 + 150 x 2.8 = 870, and it is this sum that gives
    // the mean height of 2.9. The BQ_RCS and BQ_VHS figures are the bank's 2 651 760 and 2 121 408
    // rounded to thousands.
    struct Item {
        const char *name;
        double value;
    } items[] = {
        {"Jed cena", 2740},       {"K1", 0.939},          {"K2", 0.964},          {"K3", 1.0241},
        {"K3K", 2.1},             {"K4", 1},              {"SK4", 1},             {"K5", 1.2},
        {"KI", 1},                {"KP", 1},              {"Celkem OP", 870},     {"Summa ploch", 300},
        {"Summa soucin", 845},    {"Summa soucin max", 870}, {"Prumer vyska", 2.9}, {"Prumer ZP", 150},
        {"Upravena cena", 3048.01}, {"Zakladni cena", 2651768.7}, {"BQ_JCena", 3048}, {"BQ_OP", 870},
        {"BQ_ZP", 150},           {"BQ_Opotrebeni", 20},  {"BQ_RCS", 2652000},    {"BQ_VHS", 2121000},
        {"BQ_RCB", 2651760},      {"BQ_VHB", 2121408},    {"BQ_Rozestavenost", 100}, {"BQ_JCS", 3048},
    };
    for (const Item &i : items)
        EXPECT_DOUBLE_EQ(r.GetDouble(i.name), i.value) << i.name;
    // Three rows make two floors, since the first two share idx 0.
    EXPECT_EQ(r.GetWord("Summa pater"), 2);
    EXPECT_EQ(r.GetByte("Paragraf"), 4);
    EXPECT_EQ(r.GetByte("Druh"), 0);
    EXPECT_EQ(Text(r, "Nazev typu"), "A. zdravotní péče a služby");
    EXPECT_EQ(Text(r, "Nazev konstr"), "zděná");
    EXPECT_FALSE(r.GetBool("Is KP"));
    EXPECT_FALSE(r.GetBool("Is KI"));
    EXPECT_TRUE(r.GetBool("USED OPOTREBENI"));
    EXPECT_FALSE(r.GetBool("USED VYNOS"));
    EXPECT_FALSE(r.GetBool("Is true expr"));
    EXPECT_EQ(r.GetWord("BQ_Stari"), 10);

    // The status bar keeps the price after the add-on steps.
    EXPECT_DOUBLE_EQ(q.CC, 2121414.96);
    EXPECT_DOUBLE_EQ(q.ZCU, 3048.01);
    EXPECT_DOUBLE_EQ(q.JM, 870);
    EXPECT_DOUBLE_EQ(q.K2, 0.964);
    EXPECT_DOUBLE_EQ(q.Opotrebeni, 20);
    EXPECT_DOUBLE_EQ(q.CenaBezUprav, 2651768.7);
    EXPECT_DOUBLE_EQ(q.CenaBezOpotrebeni, 2651768.7);
    // Compared for equality, so a bit too many also fails: KI and KP must be missing, because
    // edition 2 uses neither.
    const uint64_t wanted = QV_ZC | QV_ZCU | QV_OP | QV_CC | QV_K1 | QV_K2 | QV_K3 | QV_K4 | QV_K5 | QV_OL;
    EXPECT_EQ(q.Requested, wanted);
    EXPECT_DOUBLE_EQ(m->Data.GetDouble("Cena"), 2121408);
    EXPECT_DOUBLE_EQ(m->Data.GetDouble("ZCena"), 2121408);
    EXPECT_DOUBLE_EQ(m->Data.GetDouble("Rozestavenost"), 100);
    // The calculation writes beyond its own method: the document's record receives the completion
    // percentage as well.
    EXPECT_DOUBLE_EQ(review->Data.GetDouble("Rozestavenost"), 100);

    // Rows: labels, products and the bank's building data.
    TQXList *floors = m->Data.GetList("Podlazi");
    // The second row continues floor 0, so it is not the first item of its floor; the third row
    // opens floor 1.
    const bool first[] = {true, false, true};
    const double product[] = {300, 125, 420};
    for (uint16_t i = 0; i < 3; ++i) {
        auto *row = dynamic_cast<TQXDataObject *>(floors->GetItem(i));
        EXPECT_EQ(row->GetBool("Is first item"), first[i]) << i;
        EXPECT_DOUBLE_EQ(row->GetDouble("Soucin"), product[i]) << i;
        EXPECT_EQ(Text(*row, "Pristavba str"), "Původní část") << i;
    }
    auto *volume = dynamic_cast<TQXDataObject *>(m->Data.GetList("OP")->GetItem(0));
    EXPECT_EQ(Text(*volume, "Typ str"), "NP");
    // This count is 3, one for each floor row, although Summa pater above is 2.
    EXPECT_EQ(m->Data.GetWord("AdditionalBQ.NP"), 3);
    EXPECT_EQ(m->Data.GetWord("AdditionalBQ.PP"), 0);
    EXPECT_DOUBLE_EQ(m->Data.GetDouble("AdditionalBQ.Zastavena plocha"), 150);
    EXPECT_DOUBLE_EQ(m->Data.GetDouble("AdditionalBQ.Obestaveny prostor"), 870);

    // Without a result object nothing is written to it and the decree price is returned.
    TQuickValues scratch;
    EXPECT_DOUBLE_EQ(ComputeBudova(m, scratch, nullptr), 2121414.96);
}

TEST_F(BudovyHalyTest, ShapeCoefficientsByEditionAndKind)
{
    // K2 is 6.6 / 200 + 0.92 = 0.953 in the cases with a height. K3 divides K3K by the mean height
    // and adds 0.3: a building 3 m high gets 2.5 / 3 + 0.3 = 1.1333 under edition 1 and 2.1 / 3 +
    // 0.3 = 1.0 under edition 16, a hall 2.8 / 3 + 0.3 = 1.2333. With the 12 m hall edition 1
    // keeps 2.5 / 12 + 0.3 = 0.5083.
    struct Case {
        const char *variant;
        int edition;
        std::vector<TFloor> floors;
        uint8_t construction;
        double K1, K2, K3, K3K;
    } cases[] = {
        // A hall 12 m high: 2.8 / 12 + 0.3 = 0.5333, at least 0.6; edition 1 has no minimum.
        {"Hala", 2, {{0, "200", 12}}, 0, 1.075, 0.953, 0.6, 2.8},
        {"Hala", 1, {{0, "200", 12}}, 0, 1.075, 0.953, 0.5083, 2.5},
        {"Budova", 1, {{0, "200", 3}}, 0, 0.939, 0.953, 1.1333, 2.5},
        // Heights of 0: no K2 and K3, so no price and no division by zero.
        {"Budova", 16, {{0, "200", 0}, {1, "150", 0}}, 0, 0.939, 0, 0, 0},
        {"Hala", 16, {{0, "200", 0}}, 3, 0.998, 0, 0, 0},
        // A structural system outside 0-7 counts and is stored as 0.
        {"Budova", 16, {{0, "200", 3}}, 9, 0.939, 0.953, 1.0, 2.1},
        {"Hala", 16, {{0, "200", 3}}, 9, 1.075, 0.953, 1.2333, 2.8},
    };
    for (const Case &c : cases) {
        TQXMethod *m = Add(c.variant, c.edition, {"1000"});
        for (const TFloor &f : c.floors) {
            TQXDataObject *row = AddRow(m->Data, "Podlazi", TQXDataClass::FindDataClass("DC_PODLAZI"));
            row->SetByte("Idx", f.idx);
            row->SetExpression("Plocha", TQXExpression(f.area));
            row->SetDouble("Vyska", f.height);
        }
        m->Data.SetByte("Konstrukce", c.construction);
        TQuickValues q;
        const double price = m->Calc(q);
        const std::string tag = std::string(c.variant) + " " + std::to_string(c.edition);
        EXPECT_DOUBLE_EQ(m->Result.GetDouble("K1"), c.K1) << tag;
        EXPECT_DOUBLE_EQ(m->Result.GetDouble("K2"), c.K2) << tag;
        EXPECT_DOUBLE_EQ(m->Result.GetDouble("K3"), c.K3) << tag;
        EXPECT_DOUBLE_EQ(m->Result.GetDouble("K3K"), c.K3K) << tag;
        // Checked for the zero heights above all: a division by a mean height of 0 would otherwise
        // spread NaN or infinity into the price.
        EXPECT_FALSE(std::isnan(price)) << tag;
        if (c.K3 == 0) {
            EXPECT_DOUBLE_EQ(price, 0) << tag;
        }
        // Reads the input record, not the result: the calculation itself replaces the out-of-range
        // 9.
        EXPECT_LT(m->Data.GetByte("Konstrukce"), 8) << tag;
    }
}

TEST_F(BudovyHalyTest, MovableStructureByEdition)
{
    // The reduction for a movable structure takes a tenth off. Editions 2 and 8 grant it here and
    // edition 10 does not; under edition 12 it is lost when an equipment element is marked as
    // missing. Where it is not granted, the calculation also clears the flag in the input, so
    // keptFlag follows reduced in these cases.
    struct Case {
        int edition;
        bool firstMissing, noRows, reduced, keptFlag;
    } cases[] = {
        {2, false, false, true, true},   {8, false, false, true, true},   {10, false, false, false, false},
        {12, true, false, false, false}, {12, false, false, true, true},  {16, false, true, true, true},
    };
    for (const Case &c : cases) {
        TQXMethod *m = Add("Budova", c.edition, {"500"}, {{0, "100", 3}}, !c.noRows);
        m->Data.SetBool("Omezit K4", true); // without rows K4 is held at 0.8
        // S4 on the first row is what makes that element count as missing.
        if (c.firstMissing)
            dynamic_cast<TQXDataObject *>(m->Data.GetList("Vybaveni")->GetItem(0))->SetBool("S4", true);
        m->Data.SetBool("Stavba movita", true);
        TQuickValues q;
        m->Calc(q);
        const double basic = m->Result.GetDouble("Zakladni cena");
        // With a basic price of 0 the reduced and the full price would be equal and the next
        // comparison would prove nothing.
        EXPECT_GT(basic, 0) << c.edition;
        EXPECT_DOUBLE_EQ(q.CenaBezUprav, c.reduced ? RoundToCents(basic * 0.9) : basic) << c.edition;
        EXPECT_EQ(m->Data.GetBool("Stavba movita"), c.keptFlag) << c.edition;
    }
}

// The income add-on of the second edition on the worked examples (2 121 414.96 and 439 632.40
// above): a rent of 50 000 at 14 % is worth 357 143, the price becomes the mean of the two in
// whole crowns, and so do the stage prices (to hundredths); KP is left out, and the cost
// price stays the price before the add-on.
TEST_F(BudovyHalyTest, IncomeAddOnTakesTheMeanOfPriceAndIncomeValue)
{
    // The income value is 50 000 / 0.14 = 357 142.86, rounded to 357 143. For the building (2 121
    // 414.96 + 357 143) / 2 = 1 239 278.98 gives 1 239 279, and for the unit (439 632.40 + 357
    // 143) / 2 = 398 387.70 gives 398 388.
    struct Case {
        const char *variant;
        double costPrice, price;
    } cases[] = {{"Budova", 2121414.96, 1239279}, {"Nebytová jednotka v budově", 439632.4, 398388}};
    for (const Case &c : cases) {
        TQXMethod *m = Add(c.variant, 2, {"870"}, {{0, "100", 3.0}, {0, "50", 2.5}, {1, "150", 2.8}});
        // The building is priced from its volume and the unit from this area, so filling both
        // lists lets the two variants share one setup.
        AddArea(m, "Plocha", "50");
        // The run without income is kept as the base: its stage prices are what the later means
        // are computed from.
        TQuickValues before;
        m->Calc(before);
        EXPECT_FALSE(m->Result.GetBool("USED VYNOS")) << c.variant;
        EXPECT_DOUBLE_EQ(before.NakladovaCena, c.costPrice) << c.variant;
        m->Data.SetBool("Vynos.Is vynos", true);
        m->Data.SetDouble("Vynos.Rocni najemne", 50000);
        m->Data.SetDouble("Vynos.Kapitalizace", 14);
        TQuickValues q;
        m->Calc(q);
        EXPECT_DOUBLE_EQ(q.CC, c.price) << c.variant; // the decree price, not the bank's figure
        EXPECT_TRUE(m->Result.GetBool("USED VYNOS")) << c.variant;
        std::unique_ptr<TQXDataObject> out(MakeVynosOutput(&m->Data, 2));
        const double income = out->GetDouble("Cena V");
        EXPECT_DOUBLE_EQ(income, 357143) << c.variant;
        // Walks the stage prices through pointers to members, so the same formula is applied to
        // the price before wear, the price before adjustments and the price after the monument
        // step.
        for (auto stage : {&TQuickValues::CenaBezOpotrebeni, &TQuickValues::CenaBezUprav, &TQuickValues::CenaPoPamatce})
            EXPECT_DOUBLE_EQ(q.*stage, RoundToHundredths((before.*stage + income) * 0.5)) << c.variant;
        EXPECT_DOUBLE_EQ(q.NakladovaCena, c.costPrice) << c.variant;
        EXPECT_DOUBLE_EQ(q.NakladovaBezOpotrebeni, before.NakladovaBezOpotrebeni) << c.variant;
        EXPECT_FALSE(m->Result.GetBool("Is KP")) << c.variant;

        // Its check runs with the building's.
        m->Data.SetDouble("Vynos.Rocni najemne", 0);
        // The rent was just set to 0 while the add-on stays switched on, which the building's or
        // unit's check has to report.
        TQXConsistList list;
        m->Variant->Validate(m, list);
        // Collected with |= because the list may hold other messages as well; only the presence of
        // this one matters.
        bool rentMessage = false;
        for (unsigned long i = 0; i < list.Count(); ++i)
            rentMessage |= QXToUtf8(list.GetItem(i).Text) == "Musí být vyplněna položka roční nájemné.";
        EXPECT_TRUE(rentMessage) << c.variant;
    }
}

TEST_F(BudovyHalyTest, KpIsLeftOutUnderIncomeDescriptors)
{
    // The same method is computed twice, before and after its descriptor is marked, so the
    // difference in KP can come from nothing but the mark.
    TQXMethod *plain = Add("Budova", 13, {"500"}, {{0, "100", 3}});
    TQuickValues q;
    plain->Calc(q);
    EXPECT_TRUE(plain->Result.GetBool("Is KP"));
    EXPECT_TRUE(q.Requested & QV_KP);
    EXPECT_TRUE(plain->Result.GetBool("Is KI"));
    EXPECT_EQ(plain->Result.GetByte("Paragraf"), 3);

    // The mark is set on the descriptor shared through Methodology, not on a copy. The assertions
    // that expect KP under this descriptor must therefore stand above this line.
    MarkIncomeDescriptor(Methodology().Descriptors[13]);
    TQuickValues q2;
    plain->Calc(q2);
    EXPECT_FALSE(plain->Result.GetBool("Is KP"));
    // A KP that is left out is stored as the neutral factor 1, not as 0, and its bit is missing
    // from the requested values.
    EXPECT_DOUBLE_EQ(plain->Result.GetDouble("KP"), 1);
    EXPECT_FALSE(q2.Requested & QV_KP);

    // The bank's sub-methodology: its Ki, no KP.
    TQXMethod *bank = Add("Budova BQK", 141, {"500"}, {{0, "100", 3}});
    // Makes sure the method really carries the BQK twin before its coefficients are examined,
    // since the plain variant has the same name.
    EXPECT_EQ(bank->Variant, GetBudovaVariant(1));
    TQuickValues q3;
    bank->Calc(q3);
    EXPECT_FALSE(bank->Result.GetBool("Is KP"));
    EXPECT_TRUE(q3.Requested & QV_KI);
}

TEST_F(BudovyHalyTest, UnitPriceByKindEditionAndType)
{
    // The price of type 0 depends on the edition: 9754 under 3, 9316 under 4. Type 19 is a parking
    // type that only non-residential units know from edition 11, so a flat of that type gets price
    // 0 and the name for an unstated one. A type that the edition does not have gives the same
    // pair, as with 18 under edition 7.
    struct Case {
        const char *variant;
        int edition;
        uint32_t type;
        double unitPrice;
        const char *typeName;
    } cases[] = {
        {"Nebytová jednotka v budově", 3, 0, 9754, "A. zdravotní péče"},
        {"Nebytová jednotka v budově", 4, 0, 9316, "A. zdravotní péče"},
        {"Byt v budově", 12, 0, 9754, "A. zdravotní péče"},
        {"Nebytová jednotka v budově", 11, 19, 4210, "J. domy vícebytové (typové) - garážová stání"},
        {"Byt v budově", 11, 19, 9754 * 0, "neuvedeno"},
        {"Nebytová jednotka v budově", 7, 18, 0, "neuvedeno"},
        {"Nebytová jednotka v budově", 2, 12, 10950, "M. výrobní pro energetiku"},
        {"Byt v hale", 16, 1, 7710.2, "B. tělocvičny"},
        {"Nebytová jednotka v hale", 2, 0, 7809, "A. věda, osvěta a kultura"},
    };
    for (const Case &c : cases) {
        TQXMethod *m = Add(c.variant, c.edition);
        m->Data.SetDword("Typ", c.type);
        AddArea(m, "Plocha", "50");
        TQuickValues q;
        m->Calc(q);
        const std::string tag = std::string(c.variant) + " " + std::to_string(c.edition);
        EXPECT_DOUBLE_EQ(m->Result.GetDouble("Jed cena"), c.unitPrice) << tag;
        EXPECT_DOUBLE_EQ(q.ZC, c.unitPrice) << tag;
        EXPECT_EQ(Text(m->Result, "Nazev typu"), c.typeName) << tag;
        // The paragraph is the same for all units here, whatever their edition, kind or type.
        EXPECT_EQ(m->Result.GetByte("Paragraf"), 13) << tag;
    }
}

// A non-residential unit of type 0 under edition 2: 9754 x 0.939 x 1.2 = 10 990.81 per m2,
// 50 m2 give 549 540.50, 20 % wear 439 632.40.
TEST_F(BudovyHalyTest, UnitWorkedExample)
{
    TQXMethod *m = Add("Nebytová jednotka v budově", 2);
    AddArea(m, "Plocha", "30");
    AddArea(m, "Plocha", "20");
    TQuickValues q;
    EXPECT_DOUBLE_EQ(m->Calc(q), 439632.4);
    TQXDataObject &r = m->Result;
    EXPECT_DOUBLE_EQ(r.GetDouble("Upravena cena"), 10990.81);
    EXPECT_DOUBLE_EQ(r.GetDouble("Zakladni cena"), 549540.5);
    // Both area rows are added before pricing, 30 + 20 = 50.
    EXPECT_DOUBLE_EQ(r.GetDouble("PP C"), 50);
    EXPECT_DOUBLE_EQ(r.GetDouble("Puvodni cena"), 439632.4);
    EXPECT_DOUBLE_EQ(r.GetDouble("Nova cena"), 439632.4);
    EXPECT_EQ(r.GetByte("Druh"), 0);
    EXPECT_FALSE(r.GetBool("Is prislusenstvi"));
    EXPECT_EQ(Text(r, "Text B"), "balkonů");
    EXPECT_EQ(Text(r, "Text T"), "teras a sklepů");
    // ZCena and NCena keep the price before wear and only Cena is reduced by the 20 %; for a
    // building ZCena holds the reduced figure.
    EXPECT_DOUBLE_EQ(m->Data.GetDouble("ZCena"), 549540.5);
    EXPECT_DOUBLE_EQ(m->Data.GetDouble("NCena"), 549540.5);
    EXPECT_DOUBLE_EQ(m->Data.GetDouble("Cena"), 439632.4);
    EXPECT_DOUBLE_EQ(q.CC, 439632.4);
    // K2 and K3 are missing from the mask, because a unit has no floor areas or heights to derive
    // them from; K4 is requested even though it is 1.
    EXPECT_EQ(q.Requested, QV_ZC | QV_ZCU | QV_CC | QV_K1 | QV_K4 | QV_K5 | QV_OL);
    // No bank figures for a unit.
    EXPECT_DOUBLE_EQ(r.GetDouble("BQ_JCena"), 0);

    // An invalid or empty area leaves the unit without a price (not one of the other rows
    // only), and the check reports it.
    for (const char *area : {"8x", ""}) {
        // Only the first row is spoiled and the second keeps its 20 m2. A calculation that skipped
        // bad rows would return a price for those 20 m2, which would look right but be too low.
        dynamic_cast<TQXDataObject *>(m->Data.GetList("Plocha")->GetItem(0))
            ->SetExpression("Plocha", TQXExpression(area));
        EXPECT_TRUE(std::isnan(m->Calc(q))) << area;
        EXPECT_TRUE(std::isnan(q.CC)) << area;
        EXPECT_TRUE(std::isnan(m->Result.GetDouble("PP"))) << area;
        // A single message is expected, for the spoiled row; the valid one adds nothing.
        EXPECT_EQ(Messages(m, ciError), std::vector<std::string>{"Musí být vyplněna podlahová plocha."}) << area;
    }
}

TEST_F(BudovyHalyTest, UnitAreasByEdition)
{
    // Extra areas count in part: 10 m2 of B give 1.7 and 5 m2 of T give 0.5, so 50 becomes 52.2.
    // Edition 13 also counts 2 m2 of G as 1.6 and reaches 53.8. Edition 3 reads none of them
    // although the rows are present, and editions 8 and 12 leave out G alone.
    struct Case {
        int edition;
        double PB, PT, PG, counted;
        bool extra, plochaG;
        const char *textB;
    } cases[] = {
        {3, 0, 0, 0, 50, false, false, "balkonů"},
        {8, 10, 5, 0, 52.2, true, false, "balkonů"},
        {12, 10, 5, 0, 52.2, true, false, "balkonů"},
        {13, 10, 5, 2, 53.8, true, true, "balkonů teras a pavlačí"},
    };
    for (const Case &c : cases) {
        TQXMethod *m = Add("Byt v hale", c.edition);
        // The same four areas are entered for all editions, so the differences in the result come
        // from the edition.
        AddArea(m, "Plocha", "50");
        AddArea(m, "Plocha B", "10");
        AddArea(m, "Plocha T", "5");
        AddArea(m, "Plocha G", "2");
        TQuickValues q;
        m->Calc(q);
        TQXDataObject &r = m->Result;
        EXPECT_DOUBLE_EQ(r.GetDouble("PP B"), c.PB) << c.edition;
        EXPECT_DOUBLE_EQ(r.GetDouble("PP T"), c.PT) << c.edition;
        EXPECT_DOUBLE_EQ(r.GetDouble("PP G"), c.PG) << c.edition;
        EXPECT_DOUBLE_EQ(r.GetDouble("PP BU"), c.PB ? 1.7 : 0) << c.edition;
        EXPECT_DOUBLE_EQ(r.GetDouble("PP TU"), c.PT ? 0.5 : 0) << c.edition;
        EXPECT_DOUBLE_EQ(r.GetDouble("PP C"), c.counted) << c.edition;
        EXPECT_EQ(r.GetBool("Is plochy ex"), c.extra) << c.edition;
        EXPECT_EQ(r.GetBool("Is plocha G"), c.plochaG) << c.edition;
        EXPECT_EQ(Text(r, "Text B"), c.textB) << c.edition;
        EXPECT_EQ(r.GetByte("Druh"), 1);
        // The price is rounded after the multiplication by the weighted area, so the weighted 52.2
        // or 53.8 must be used, not the plain sum.
        EXPECT_DOUBLE_EQ(r.GetDouble("Zakladni cena"), RoundToCents(r.GetDouble("Upravena cena") * c.counted));
    }
}

TEST_F(BudovyHalyTest, FlatsInMultiFlatBuildingsArePricedZeroFromEditionEight)
{
    // Each of the last four cases changes one condition and gets a price again: the unfinished
    // flag, an edition below 8, a type other than 9 and 10, and a unit that is not a flat.
    struct Case {
        const char *variant;
        int edition;
        uint32_t type;
        bool unfinished, zero;
    } cases[] = {
        {"Byt v budově", 8, 9, false, true},   {"Byt v budově", 13, 10, false, true},
        {"Byt v budově", 8, 9, true, false},   {"Byt v budově", 7, 9, false, false},
        {"Byt v budově", 8, 8, false, false},  {"Nebytová jednotka v budově", 8, 9, false, false},
    };
    for (const Case &c : cases) {
        TQXMethod *m = Add(c.variant, c.edition);
        m->Data.SetDword("Typ", c.type);
        m->Data.SetBool("Is nedostavba", c.unfinished); // the equipment mode's flag
        AddArea(m, "Plocha", "60");
        TQuickValues q;
        const double price = m->Calc(q);
        const std::string tag = std::string(c.variant) + " " + std::to_string(c.edition);
        // Compares the two truth values, so a case that expects a price fails on 0 just as a zero
        // case fails on any amount.
        EXPECT_EQ(price == 0, c.zero) << tag;
        EXPECT_EQ(q.CC == 0, c.zero) << tag;
        EXPECT_EQ(m->Result.GetDouble("Zakladni cena") == 0, c.zero) << tag;
        if (c.zero) {
            // The intermediate prices must be cleared together with the final one, so the sum of
            // the six has to be 0.
            EXPECT_DOUBLE_EQ(q.NakladovaBezUprav + q.CenaBezUprav + q.CenaBezOpotrebeni + q.CenaPoPamatce +
                                 q.NakladovaCena + q.NakladovaBezOpotrebeni,
                             0)
                << tag;
        }
    }
}

TEST_F(BudovyHalyTest, UnitTakesItsShareOfTheAccessories)
{
    TQXMethod *unit = Add("Byt v budově", 16);
    AddArea(unit, "Plocha", "70");
    // The unit owns a quarter of the accessories, so a quarter of the garage's price is added to
    // its own.
    unit->Data.SetDword("SPodil 1", 1);
    unit->Data.SetDword("SPodil 2", 4);
    TQXMethod *garage = AddAccessory(unit, 16, "100");
    AddAccessory(unit, 16, nullptr); // no volume: its check fails, left out
    EXPECT_TRUE(Messages(unit, ciError).empty());
    // The garage's own error reaches the unit only as a warning, with a prefix that names the
    // group. The unit therefore has no errors of its own and can still be computed.
    EXPECT_EQ(Messages(unit, ciWarning),
              std::vector<std::string>{"Příslušenství - stavby - Musí být zadán alespoň jeden obestavěný prostor."});
    EXPECT_EQ(garage->Review, review.get()); // linked by the check

    TQuickValues q;
    const double price = unit->Calc(q);
    // The garage is valued once more on its own, which gives an independent figure to hold against
    // the sum in the unit's result.
    TQuickValues qg;
    garage->Calc(qg);
    TQXDataObject &r = unit->Result;
    EXPECT_GT(qg.CC, 0);
    EXPECT_DOUBLE_EQ(r.GetDouble("Prisl obj"), qg.CC);
    EXPECT_DOUBLE_EQ(r.GetDouble("Prisl sum"), qg.CC);
    EXPECT_DOUBLE_EQ(r.GetDouble("SPodil V cena"), qg.CC);
    // The quarter is rounded to hundredths first and then added to the unit's price, and that
    // total is rounded again.
    const double share = RoundToHundredths(qg.CC / 4);
    EXPECT_DOUBLE_EQ(r.GetDouble("SPodil U cena"), share);
    EXPECT_DOUBLE_EQ(price, RoundToHundredths(r.GetDouble("Puvodni cena") + share));
    EXPECT_DOUBLE_EQ(r.GetDouble("Nova cena"), price);
    EXPECT_TRUE(r.GetBool("Is prislusenstvi"));
    TQXList *items = unit->Data.GetList("Prislusenstvi objekty");
    // The status tells a counted accessory, -1, from one left out, 0; a counted row also gets its
    // price written back.
    EXPECT_EQ(dynamic_cast<TQXDataObject *>(items->GetItem(0))->GetInt8("Status"), -1);
    EXPECT_EQ(dynamic_cast<TQXDataObject *>(items->GetItem(1))->GetInt8("Status"), 0);
    EXPECT_DOUBLE_EQ(dynamic_cast<TQXDataObject *>(items->GetItem(0))->GetDouble("Cena"), qg.CC);
    // The share denominator 0 reads as 1.
    unit->Data.SetDword("SPodil 2", 0);
    // With 1/0 read as 1/1 the unit takes the full garage price instead of a quarter.
    unit->Calc(q);
    EXPECT_DOUBLE_EQ(r.GetDouble("SPodil U cena"), qg.CC);
}

TEST_F(BudovyHalyTest, ChecksOfBuildingsHallsAndUnits)
{
    // The hall limits are applied to sums over the rows: 100 + 49,99 = 149,99 m2 and 300 + 99,99 =
    // 399,99 m3 warn, while exactly 150 and 400 pass. They are warnings; missing input is an
    // error. Area G alone does not satisfy a flat under edition 12 but does in a hall unit under
    // 13. Rows are reported one by one, so an area of 0 and an empty one give the same message
    // twice.
    struct Case {
        const char *variant;
        int edition;
        std::vector<const char *> volumes;
        std::vector<TFloor> floors;
        std::vector<std::pair<const char *, const char *>> areas;
        std::vector<std::string> errors, warnings;
    } cases[] = {
        {"Budova",
         16,
         {},
         {},
         {},
         {"Musí být vyplněno alespoň jedno podlaží.", "Musí být vyplněno alespoň jeden obestavěný prostor."},
         {}},
        {"Budova",
         16,
         {"0", "100"},
         {{0, "", 3}, {1, "100", 0}},
         {},
         {"Musí být vyplněna zastavěná plocha podlaží", "Musí být vyplněna výška podlaží.",
          "Musí být zadán obestavěný prostor."},
         {}},
        {"Hala",
         16,
         {"300", "99,99"},
         {{0, "100", 6}, {1, "49,99", 6}},
         {},
         {},
         {"Zastavěná plocha haly musí být větší než 150 m2.", "Velikost haly musí být větší než 400 m3."}},
        {"Hala", 16, {"300", "100"}, {{0, "100", 6}, {1, "50", 6}}, {}, {}, {}},
        {"Hala", 16, {"400"}, {{0, "150", 6}, {1, "x", 6}}, {}, {"Musí být vyplněna zastavěná plocha podlaží"}, {}},
        {"Byt v budově", 12, {}, {}, {}, {"Musí být vyplněna alespoň jedna podlahová plocha."}, {}},
        {"Byt v budově", 12, {}, {}, {{"Plocha G", "5"}}, {"Musí být vyplněna alespoň jedna podlahová plocha."}, {}},
        {"Byt v hale", 13, {}, {}, {{"Plocha G", "5"}}, {}, {}},
        {"Nebytová jednotka v hale", 16, {}, {}, {{"Plocha T", "5"}}, {}, {}},
        {"Byt v budově",
         16,
         {},
         {},
         {{"Plocha", "0"}, {"Plocha", ""}, {"Plocha", "12"}},
         {"Musí být vyplněna podlahová plocha.", "Musí být vyplněna podlahová plocha."},
         {}},
    };
    for (const Case &c : cases) {
        TQXMethod *m = Add(c.variant, c.edition);
        for (const char *v : c.volumes)
            AddRow(m->Data, "OP", TQXDataClass::FindDataClass("DC_OP"))->SetExpression("OP", TQXExpression(v));
        for (const TFloor &f : c.floors) {
            TQXDataObject *row = AddRow(m->Data, "Podlazi", TQXDataClass::FindDataClass("DC_PODLAZI"));
            row->SetExpression("Plocha", TQXExpression(f.area));
            row->SetDouble("Vyska", f.height);
        }
        for (const auto &[list, value] : c.areas)
            AddArea(m, list, value);
        const std::string tag = std::string(c.variant) + " " + std::to_string(c.edition);
        // Two separate runs of the check, one per kind of message; the whole lists are compared,
        // so an unexpected message fails the case too.
        EXPECT_EQ(Messages(m, ciError), c.errors) << tag;
        EXPECT_EQ(Messages(m, ciWarning), c.warnings) << tag;
    }

    // The equipment rows and the add-on records are checked too.
    TQXMethod *m = Add("Budova", 16, {"500"}, {{0, "100", 3}});
    // One equipment share is raised to 120 % and the ownership share is set to 2/1, so each of the
    // two checks has one fault to report.
    dynamic_cast<TQXDataObject *>(m->Data.GetList("Vybaveni")->GetItem(0))->SetByte("Podil", 120);
    m->Data.SetBool("VPodil.Is vpodil", true);
    m->Data.SetDword("VPodil.Podil 1", 2);
    m->Data.SetDword("VPodil.Podil 2", 1);
    const std::vector<std::string> errors = Messages(m, ciError);
    // Searched for instead of compared as a list, because these faults may bring further messages
    // whose number and order are of no interest here.
    EXPECT_NE(std::find(errors.begin(), errors.end(), "Podíl konstrukce může činit maximálně 100 %"), errors.end());
    EXPECT_NE(std::find(errors.begin(), errors.end(), "Vlastnický podíl musí být menší než 1."), errors.end());
}

TEST_F(BudovyHalyTest, VariantChangeRemapsTheType)
{
    // Within the same kind a type unknown to the edition is mapped to a related one: the parking
    // types 20 and 19 become 10 and 9 before edition 11, and 18 becomes 17 under edition 7 but
    // stays under 8. Coming from another kind resets the type to 0, as with building to hall or
    // building to flat. A plain variant and its BQK twin count as the same kind, so hall type 7
    // survives.
    struct Case {
        const char *to;
        int edition;
        const char *from;
        uint32_t typ, expected;
    } cases[] = {
        {"Budova", 10, "Budova", 20, 10},       {"Budova", 10, "Budova BQK", 19, 9},
        {"Budova", 11, "Budova", 20, 20},       {"Budova", 7, "Budova", 18, 17},
        {"Budova", 8, "Budova", 18, 18},        {"Budova", 7, "Budova", 19, 9},
        {"Budova", 16, "Hala", 5, 0},           {"Byt v budově", 10, "Byt v budově", 20, 10},
        {"Byt v budově", 16, "Budova", 7, 0},   {"Hala", 16, "Budova", 7, 0},
        {"Hala", 16, "Hala BQK", 7, 7},         {"Byt v hale", 16, "Nebytová jednotka v hale", 7, 0},
    };
    for (const Case &c : cases) {
        TQXMethod *m = Add(c.to, c.edition);
        m->Data.SetDword("Typ", c.typ);
        // The method already has the new variant when the callback runs; the argument is the one
        // it had before.
        m->Variant->OnVariantChange(m, Variant(c.from));
        EXPECT_EQ(m->Data.GetDword("Typ"), c.expected) << c.to << " " << c.edition << " from " << c.from;
    }
    TQXMethod *m = Add("Budova", 10);
    m->Data.SetDword("Typ", 20);
    // A null method or a null previous variant makes the callback do nothing, so type 20 stays
    // even under edition 10, where it would otherwise become 10.
    OnBudovaVariantChange(m, nullptr);
    OnBudovaVariantChange(nullptr, Variant("Budova"));
    OnHalaVariantChange(m, nullptr);
    EXPECT_EQ(m->Data.GetDword("Typ"), 20u);
    // Switching variants through the method: the remap runs with the previous variant.
    m->SetVariant(Variant("Budova BQK"));
    EXPECT_EQ(m->Data.GetDword("Typ"), 10u);
}

// A floor without a height gives no price at all, not one made up from a height of 0; the
// check names the missing height.
TEST_F(BudovyHalyTest, BlankFloorHeightLeavesThePriceWithoutValue)
{
    // A missing height has to stay NaN through K3 into the price. It differs from an entered
    // height of 0, which gives coefficients and a price of 0.
    for (const char *variant : {"Budova", "Hala"}) {
        TQXMethod *m = Add(variant, 16, {"1000"}, {{0, "200", std::nan("")}});
        TQuickValues q;
        EXPECT_TRUE(std::isnan(m->Calc(q))) << variant;
        EXPECT_TRUE(std::isnan(q.CC)) << variant;
        EXPECT_TRUE(std::isnan(m->Result.GetDouble("K3"))) << variant;
        const std::vector<std::string> errors = Messages(m, ciError);
        EXPECT_NE(std::find(errors.begin(), errors.end(), "Musí být vyplněna výška podlaží."), errors.end())
            << variant;
    }
}

// A saved building or small building stores the income add-on's record before the bank's
// building record; a record saved with the two the other way round (older files) reads to the
// same data.
TEST_F(BudovyHalyTest, IncomeRecordIsStoredBeforeTheBankRecordAndEitherOrderReads)
{
    for (TQXDataClass *cls : {GetBudovaAHalaClass(), GetDomkyClass()}) {
        const std::string tag = cls->GetDataClassId();
        TQXDataClassObject building(cls);
        building.SetBool("Vynos.Is vynos", true);
        building.SetDouble("Vynos.Rocni najemne", 50000);
        building.SetDword("AdditionalBQ.ZpusobProvedeni", 2);
        building.SetDouble("AdditionalBQ.Zastavena plocha", 150);
        // The record is written once, and the older order is then made from these bytes by
        // swapping the two blocks, so both images hold the same content.
        TMemoryStream stream;
        building.Write(stream);
        const std::string bytes = testsupport::StreamBytes(stream);

        // An item's bytes: its name, type and flag, then the nested record.
        struct Block {
            // Start and length of an item in the written bytes, counted from the length prefix of
            // its name to the end of its nested record.
            std::size_t at, size;
        };
        // Finds an item by searching for its head: four bytes of name length, the name and the
        // type byte. For Vynos that is 4 + 5 + 1 = 10 bytes; one flag byte follows and then the
        // record, whose length is found by writing the nested object alone.
        auto block = [&](const char *name) {
            TMemoryStream nested;
            building.GetDataObject(name)->Write(nested);
            const uint32_t length = static_cast<uint32_t>(std::strlen(name));
            const std::string head =
                std::string(reinterpret_cast<const char *>(&length), 4) + name + char(QX_DATAOBJECT);
            const std::size_t at = bytes.find(head);
            const std::string record = testsupport::StreamBytes(nested);
            EXPECT_NE(at, std::string::npos) << tag << " " << name;
            // Confirms that the place found really starts this item, since the bytes after its
            // flag must equal the record written separately.
            EXPECT_EQ(bytes.compare(at + head.size() + 1, record.size(), record), 0) << tag << " " << name;
            return Block{at, head.size() + 1 + record.size()};
        };
        const Block income = block("Vynos"), bank = block("AdditionalBQ");
        // The swap below is valid only if the two blocks touch; bytes between them would be lost
        // or doubled when the pieces are joined.
        ASSERT_EQ(income.at + income.size, bank.at) << tag;

        // Joined as the part before the two, then the bank block, the income block and the rest.
        // The length does not change.
        const std::string older = bytes.substr(0, income.at) + bytes.substr(bank.at, bank.size) +
                                  bytes.substr(income.at, income.size) + bytes.substr(bank.at + bank.size);
        for (const std::string &image : {bytes, older}) {
            TMemoryStream in;
            testsupport::FillStream(in, image);
            TQXDataClassObject read(cls);
            read.Read(in);
            // Reading has to end exactly at the last byte, which shows that neither order makes
            // the reader skip an item or stop early.
            EXPECT_EQ(in.Position(), static_cast<int64_t>(image.size())) << tag;
            EXPECT_TRUE(read.GetBool("Vynos.Is vynos")) << tag;
            EXPECT_DOUBLE_EQ(read.GetDouble("Vynos.Rocni najemne"), 50000) << tag;
            EXPECT_EQ(read.GetDword("AdditionalBQ.ZpusobProvedeni"), 2u) << tag;
            EXPECT_DOUBLE_EQ(read.GetDouble("AdditionalBQ.Zastavena plocha"), 150) << tag;
        }
    }
}

// One object of each building, hall and unit method and of the small buildings written to a
// document file, read back and recomputed; a bank twin stays a bank twin.
TEST_F(BudovyHalyTest, DocumentRoundTripRecomputesTheSamePrices)
{
    std::vector<std::string> ids(std::begin(VariantIds), std::end(VariantIds));
    ids.insert(ids.end(), std::begin(SmallIds), std::end(SmallIds));
    std::vector<double> before;
    for (const std::string &id : ids) {
        // The volumes include a decimal comma and a product, 321,5 and 40*2, so the expressions
        // themselves have to survive the file. Volumes, floors and areas are filled for all
        // variants alike, and each calculation takes the ones it needs.
        TQXMethod *m = Add(id.c_str(), 16, {"321,5", "40*2"}, {{0, "120,5", 3.1}, {1, "80", 2.9, 2}});
        EXPECT_EQ(QXToUtf8(m->Variant->Id), id);
        m->Data.SetDword("Typ", 3);
        AddArea(m, "Plocha", "85,25");
        AddArea(m, "Plocha B", "6");
        TQuickValues q;
        before.push_back(m->Calc(q));
        // A price above 0 is required, because two zero prices would agree after reading even if
        // the data had been lost.
        EXPECT_GT(before.back(), 0) << id;
    }
    TQXReview read;
    // The objects are expected back in the order in which they were added, as prices and ids are
    // matched by position.
    const std::vector<TQXMethod *> methods = rulestest::WriteAndReadBack(*review, read, Methodology().Descriptors[16]);
    ASSERT_EQ(methods.size(), before.size());
    for (size_t i = 0; i < methods.size(); ++i) {
        ASSERT_NE(methods[i], nullptr);
        // The id is compared and not the name, since a bank twin read back as the plain variant
        // would show the same name.
        EXPECT_EQ(QXToUtf8(methods[i]->Variant->Id), ids[i]);
        TQuickValues q;
        EXPECT_DOUBLE_EQ(methods[i]->Calc(q), before[i]) << ids[i];
    }
}

} // namespace

namespace
{

TEST(BudovyHalyTablesTest, PricesCoefficientsAndNames)
{
    RegisterRules();
    EXPECT_EQ(GetBuildingBasePrice(0), 2740);
    // Type 18 is the last building type with a price and 12 the last hall type. Anything beyond,
    // up to the largest 32-bit number, gives 0 instead of reading past the table.
    EXPECT_EQ(GetBuildingBasePrice(18), 2115);
    EXPECT_EQ(GetBuildingBasePrice(19), 0);
    EXPECT_EQ(GetBuildingBasePrice(0xFFFFFFFFu), 0);
    EXPECT_EQ(GetHallBasePrice(12), 2424);
    EXPECT_EQ(GetHallBasePrice(13), 0);
    EXPECT_DOUBLE_EQ(GetBuildingK1(5), 1.241);
    EXPECT_DOUBLE_EQ(GetHallK1(5), 0.728);
    EXPECT_EQ(GetNebytUnitPrice(3, 12), 10950);
    EXPECT_EQ(GetNebytUnitPrice(8, 9), 6630);
    EXPECT_EQ(GetNebytUnitPrice(5, 18), 0);
    EXPECT_EQ(GetNebytUnitPrice(0x80 | 11, 20), 5050); // the bank bit does not choose the table
    EXPECT_EQ(GetNebytUnitPrice(10, 19), 0);
    EXPECT_EQ(GetFlatUnitPrice(16, 18), 7529);
    EXPECT_EQ(GetFlatUnitPrice(16, 19), 0);
    EXPECT_DOUBLE_EQ(GetHallUnitPrice(1, 12), 9211.2);
    EXPECT_DOUBLE_EQ(GetHallUnitPrice(1, 13), 0);

    // A parking type needs both an edition from 11 on and the parking flag: 19 is unstated under
    // edition 12 without the flag, and 20 is unstated under edition 10 with it. Index 0 behaves
    // like the newest edition. The wording of type 9 changes between editions 1 and 3.
    struct Name {
        uint8_t D;
        bool parking;
        uint32_t type;
        const char *text;
    } names[] = {
        {1, false, 9, "J. domy bytové typové"},  {3, false, 9, "J. domy vícebytové (typové)"},
        {7, false, 18, "neuvedeno"},             {8, false, 18, "Z. skladování a úprava zemědělských produktů"},
        {12, false, 19, "neuvedeno"},            {12, true, 19, "J. domy vícebytové (typové) - garážová stání"},
        {10, true, 20, "neuvedeno"},             {0, true, 20, "K. domy vícebytové (netypové) - garážová stání"},
    };
    for (const Name &n : names)
        EXPECT_EQ(QXToUtf8(GetBuildingTypeName(n.D, n.parking, n.type)), n.text) << int(n.D) << " " << n.type;
    EXPECT_EQ(QXToUtf8(GetHallTypeName(2, 3)), "D. občanská výstavba ostatní");
    EXPECT_EQ(QXToUtf8(GetHallTypeName(3, 3)), "D. ostatní jinde neuvedené");
    EXPECT_EQ(QXToUtf8(GetBuildingConstructionName(7)), "dřevěná na bázi dřevní hmoty");
    EXPECT_EQ(QXToUtf8(GetBuildingConstructionName(8)), "neuvedeno");
    EXPECT_EQ(GetBuildingConstructionTypes(16).Size(), 9u); // eight and the end row

    // List C in order; list D groups the multi-flat types with their parking types.
    const TSelItems c = GetBuildingTypeSelItems(12, false);
    // Types 0 to 18 make nineteen rows and the end row the twentieth, so Size is always one more
    // than the number of types.
    ASSERT_EQ(c.Size(), 20u);
    EXPECT_EQ(c[18].id, 18);
    EXPECT_EQ(c[19].id, SEL_TABLE_END);
    const TSelItems d = GetBuildingTypeSelItems(12, true);
    std::vector<int32_t> order;
    for (size_t i = 0; i < d.Size(); ++i)
        order.push_back(d[i].id);
    // A group begins with a heading row that carries the common name, followed by the multi-flat
    // type, its parking type and a closing row. The ids thus stop rising in the list, and a row's
    // position must not be taken for its type.
    const std::vector<int32_t> expected = {0,  1,  2,  3,  4,  5,  6,  7,  8,  SEL_GROUP_BEGIN, 9, 19, SEL_GROUP_END,
                                           SEL_GROUP_BEGIN, 10, 20, SEL_GROUP_END, 11, 12, 13, 14, 15, 16, 17, 18,
                                           SEL_TABLE_END};
    EXPECT_EQ(order, expected);
    EXPECT_EQ(QXToUtf8(d[9].text), "J. domy vícebytové (typové)");
    EXPECT_EQ(GetBuildingTypeSelItems(10, true).Size(), 20u); // no parking types before 11
    EXPECT_EQ(GetBuildingTypeSelItems(2, false).Size(), 19u);
    EXPECT_EQ(GetHallTypeSelItems(16).Size(), 14u);
    // Index 0 takes the lists of the newest edition.
    EXPECT_EQ(GetBuildingTypeSelItems(0, true).Size(), d.Size());
    EXPECT_EQ(QXToUtf8(GetHallTypeSelItems(0)[2].text), "C. obchod, prodejny (společné stravování)");
}

TEST(BudovyHalyTablesTest, ElementsSharesDescriptionsAndLifetimes)
{
    RegisterRules();
    EXPECT_EQ(GetBuildingConstructionList().Size(), 27u);
    EXPECT_EQ(GetHallConstructionList().Size(), 26u);
    EXPECT_EQ(QXToUtf8(GetBuildingConstructionList()[22].text), "Vnitřní hygienické vybavení");
    EXPECT_EQ(QXToUtf8(GetHallConstructionList()[22].text), "Vnitřní hygienická vybavení");
    EXPECT_EQ(QXToUtf8(GetBuildingConstructionSelItems(16)[0].text), "1. Základy včetně zemních prací");
    // Ids and the numbers in the texts start at 1 while positions start at 0, so position 25 has
    // id 26.
    EXPECT_EQ(GetBuildingConstructionSelItems(16)[25].id, 26);
    EXPECT_EQ(QXToUtf8(GetHallConstructionSelItems(16)[24].text), "25. Ostatní");

    const std::vector<uint16_t> first = GetBuildingShares(5, 0);
    // One share for each of the 26 building elements, in tenths of a percent: 160 stands for 16.0
    // % and a full row adds up to 1000.
    ASSERT_EQ(first.size(), 26u);
    EXPECT_EQ(first[1], 160);
    EXPECT_EQ(GetBuildingShares(5, 18), first); // 18 is not in the table of 1-7: its first row
    EXPECT_EQ(GetBuildingShares(7, 17)[0], 130);
    EXPECT_EQ(GetBuildingShares(16, 18)[1], 304);
    EXPECT_EQ(GetBuildingShares(9, 0)[0], 59);
    EXPECT_EQ(GetHallShares(3, 0)[3], 80);
    EXPECT_EQ(GetHallShares(8, 12)[0], 122);
    EXPECT_TRUE(GetHallShares(8, 11).empty()); // not shipped
    // Editions 3 and 16 are sampled to show that the tables on both sides of the split after
    // edition 7 add up to the whole.
    for (auto [D, type] : {std::pair{3, 9}, {16, 0}, {16, 18}}) {
        const std::vector<uint16_t> row = GetBuildingShares(static_cast<uint8_t>(D), static_cast<uint32_t>(type));
        EXPECT_EQ(std::accumulate(row.begin(), row.end(), 0), 1000) << D << " " << type;
    }

    TQXString text("Popis: ");
    // A return value other than 0 means that nothing was appended. Three of the four calls are
    // refused, so the final text contains the prefix and the single description added by the call
    // that returned 0.
    EXPECT_EQ(AppendBuildingConstructionText(text, 14, 0xFFF, 1), 1);
    EXPECT_EQ(QXToUtf8(text), "Popis: ");
    EXPECT_EQ(AppendBuildingConstructionText(text, 10, 0x1000, 1), 2);
    EXPECT_EQ(AppendBuildingConstructionText(text, 10, 0x1, 0), 2);
    EXPECT_EQ(AppendBuildingConstructionText(text, 10, 0x4, 1), 0);
    EXPECT_EQ(QXToUtf8(text),
              "Popis: Zděné z plných cihel min. tl. 45 cm, dtto z cihel či jiných materiálů v menších tloušťkách");
    TQXString hall;
    EXPECT_EQ(AppendHallConstructionText(hall, 14, 1, 0), 1);
    EXPECT_EQ(AppendHallConstructionText(hall, 13, 1, 0), 2);

    // Elements the table does not know, here 26 and the largest 32-bit number, get the wide range
    // of 10 to 100 years.
    struct Life {
        uint32_t element;
        uint16_t lo, hi;
    } lives[] = {{0, 150, 200}, {13, 15, 80}, {24, 10, 100}, {25, 15, 25}, {26, 10, 100}, {0xFFFFFFFFu, 10, 100}};
    for (const Life &l : lives) {
        // Both bounds are reset for each element, so one that the function failed to write would
        // show as 0.
        uint16_t lo = 0, hi = 0;
        GetBuildingElementLifetime(l.element, lo, hi);
        EXPECT_EQ(lo, l.lo) << l.element;
        EXPECT_EQ(hi, l.hi) << l.element;
    }
}

// From edition 11 the parking types repeat the rows of their multi-flat types: a table with
// the row of type 9 gives it for 19 too.
TEST(BudovyHalyTablesTest, ParkingTypesRepeatTheMultiFlatRows)
{
    RegisterRules();
    auto tables = LoadDecreeTables(VALMERO_TEST_DATA_DIR "/decree");
    std::string rows = "od,do,tabulka,index,hodnota\n";
    // The index is the type times 100 plus the element, so 900 to 925 are the 26 elements of type
    // 9. The values 975 and 25 add up to the required 1000, and 975 is easy to tell from the
    // loaded rows.
    for (int e = 0; e < 26; ++e)
        rows += "8,16,Podily budova," + std::to_string(900 + e) + "," + (e == 0 ? "975" : e == 1 ? "25" : "0") + "\n";
    ParseDecreeTable("budovy_hodnoty.csv", rows, *tables);
    SetDecreeTables(std::move(tables));
    // Shows first that the added row is in use; otherwise the equality for type 19 below could
    // hold through two identical fallback rows.
    EXPECT_EQ(GetBuildingShares(12, 9)[0], 975);
    EXPECT_EQ(GetBuildingShares(12, 19), GetBuildingShares(12, 9));
    EXPECT_EQ(GetBuildingShares(12, 20), GetBuildingShares(12, 10));
    // 19 is not in the table of 8-10: its first row (type 0).
    EXPECT_EQ(GetBuildingShares(10, 19)[0], 59);
    // Withdraws the altered tables, so that tests running later in the same process do not meet
    // the made-up row of type 9.
    SetDecreeTables(nullptr);
}

} // namespace
