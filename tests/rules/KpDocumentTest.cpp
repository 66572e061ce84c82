// KP, Ki and K5 of valued objects in a document: the municipality and correction of the
// document or of the object's part, and the KP accessories take from the main buildings.
#include "../model/ModelDoubles.h"
#include "KP.h"
#include "Ki.h"
#include "Posudek.h"
#include "Round.h"
#include "Rules.h"
#include "RulesTestSupport.h"
#include "TestMethodology.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

TQXDataClass &KpReviewClass()
{
    static DataItem items[] = {
        {"Objects", QX_BUNDLE, "TQXObject", 0, 0, true, nullptr},
        {"ObjectsF", QX_BUNDLE, "TQXObject", 0, 0, true, nullptr},
        {"Druh casti", QX_BYTE, {}, 0, 0, true, nullptr},
        {"Kód obce"_cz, QX_DWORD, {}, 0, 0, true, nullptr},
        {"Korekce KP", QX_DOUBLE, {}, 0, 0, true, nullptr},
        {"Koeficient K5", QX_DOUBLE, {}, 0, 0, true, nullptr},
        {},
    };
    // Kept to the end of the process: the registry frees the methodology's default data
    // after the function statics are gone.
    static auto *cls = new TQXDataClass("DC_TEST_KP_REVIEW", 0, items, 0, [](TQXDataObject *o) {
        o->SetByte("Druh casti", 0);
        o->SetDword("Kód obce"_cz, 710500);
        o->SetDouble("Korekce KP", 0);
        o->SetDouble("Koeficient K5", 1.2);
    });
    return *cls;
}

TQXDataClass &InputClass()
{
    static DataItem items[] = {
        {"Typ", QX_DWORD, {}, 0, 0, true, nullptr},
        {"MainTyp", QX_BYTE, {}, 0, 0, true, nullptr},
        {"KP", QX_DATAOBJECT, GetKpClass(), 0, 0, true, nullptr},
        {},
    };
    static auto *cls = new TQXDataClass("DC_TEST_KP_INPUT", 0, items, 0, [](TQXDataObject *o) {
        o->SetDword("Typ", 0);
        o->SetByte("MainTyp", 0);
        o->CreateDataObject("KP");
    });
    return *cls;
}

// Variant kinds the KP rules tell apart.
enum { BUDOVA = 0, DOMEK = 3, CHATA = 4, VEDLEJSI = 5 };

struct TKpMethodology {
    TQXMReview *Review = nullptr;
    std::map<int, TQXMethodDesc *> Descriptors; // by edition
    std::map<int, TQXMVariant *> Variants;      // by kind
};

TKpMethodology &KpMethodology()
{
    static TKpMethodology m = [] {
        // The suite's other methodologies first: the registry, made after their data classes,
        // is then destroyed before them and frees their default data while they exist.
        doubles::Trevanka();
        RegisterRules();
        TQXDataClass::RegisterDataClass(&KpReviewClass());
        TQXDataClass::RegisterDataClass(&InputClass());
        TKpMethodology t;
        for (auto [kind, id] : {std::pair{BUDOVA, "KP Budova"},
                                {DOMEK, "KP Domek"},
                                {CHATA, "KP Chata"},
                                {VEDLEJSI, "KP Vedlejsi"}})
            t.Variants[kind] =
                new TQXMVariant(id, static_cast<uint16_t>(kind), 0, id, nullptr, "", 0, &InputClass(),
                                nullptr, nullptr, nullptr, nullptr, true, nullptr);
        std::vector<TQXMVariant *> variants;
        for (auto &[kind, v] : t.Variants)
            variants.push_back(v);
        static const int editions[] = {8, 12, 16};
        t.Review = rulestest::MakeObjectsReview(200, "KP", "KP", KpReviewClass(), editions, variants, t.Descriptors);
        return t;
    }();
    return m;
}

class KpDocumentTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        review = rulestest::MakeDocument(KpMethodology().Review);
    }
    void TearDown() override { SetDecreeTables(nullptr); }

    // A new object of that kind valued under the edition; returns its method.
    TQXMethod *Add(int kind, int edition, uint32_t typ = 0, uint32_t uid = 0)
    {
        auto object = std::make_unique<TQXObject>();
        object->Review = review.get();
        object->SetSection(KpMethodology().Review->FindSectionByGroup("SG_OBJEKTY"));
        object->SetSingleMethod(KpMethodology().Descriptors[edition], KpMethodology().Variants[kind]);
        object->Data.SetDword("UID", uid);
        TQXObject *raw = object.get();
        review->Objects()->Insert(object.release());
        TQXMethod *method = raw->GetMethod(0);
        method->Data.SetDword("Typ", typ);
        return method;
    }
    TQXPart *AddPart(uint32_t id, uint32_t municipality, double correction)
    {
        auto *part = new TQXPart(review.get());
        part->Data.SetDword("Id", id);
        part->Data.SetDword("Kód obce"_cz, municipality);
        part->Data.SetDouble("Korekce KP", correction);
        review->Parts.Insert(part);
        return part;
    }
    std::unique_ptr<TQXReview> review;
};

TEST_F(KpDocumentTest, ObjectKpWithItsBoundedCorrection)
{
    TQXMethod *building = Add(BUDOVA, 16, 9);
    review->Data.SetDword("Kód obce"_cz, 110050);
    bool corrected = true;
    double before = 0;
    EXPECT_DOUBLE_EQ(ComputeKP(building, 0, 9, corrected, before), 4.254);
    EXPECT_FALSE(corrected);

    review->Data.SetDouble("Korekce KP", 40); // bounded to 30 under edition 16
    EXPECT_DOUBLE_EQ(ComputeKP(building, 0, 9, corrected, before), RoundToDecimals(1.3 * 4.254, 4));
    EXPECT_TRUE(corrected);
    EXPECT_DOUBLE_EQ(before, 4.254);
    EXPECT_DOUBLE_EQ(building->Data.GetDouble("KP.Korekce"), 30);

    review->Data.SetDouble("Korekce KP", 0.04); // not above 0.05
    EXPECT_DOUBLE_EQ(ComputeKP(building, 0, 9, corrected, before), 4.254);
    EXPECT_FALSE(corrected);

    building->Data.SetBool("KP.Is korekce KP", true); // the object's own correction wins
    building->Data.SetDouble("KP.Korekce KP", -10);
    EXPECT_DOUBLE_EQ(ComputeKP(building, 0, 9, corrected, before), RoundToDecimals(0.9 * 4.254, 4));
}

TEST_F(KpDocumentTest, AnObjectWithoutPartHasNoMunicipality)
{
    TQXMethod *building = Add(BUDOVA, 16, 9);
    review->Data.SetByte("Druh casti", 2);
    AddPart(1, 110050, 0);
    const struct {
        uint32_t part;
        int32_t key;
        double k5;
    } cases[] = {{1, 110050, 1.5}, {0xFFFFFFFFu, -1, 1.0}, {7, 0, 1.0}};
    review->FindPart(1)->Data.SetDouble("Koeficient K5", 1.5);
    for (const auto &c : cases) {
        building->Object->Data.SetDword("Part index", c.part);
        EXPECT_EQ(GetKpMunicipalityKey(building), c.key) << c.part;
        EXPECT_DOUBLE_EQ(GetObjectK5(building), c.k5) << c.part;
    }
    bool corrected = false;
    double before = 0;
    EXPECT_DOUBLE_EQ(ComputeKP(building, 0, 9, corrected, before), 1.0);
    review->Data.SetByte("Druh casti", 0);
    EXPECT_DOUBLE_EQ(GetObjectK5(building), 1.2);
}

TEST_F(KpDocumentTest, AccessoryTakesTheKpOfTheMainBuildings)
{
    // Municipality 710500 under edition 16: house (column 10) 0.966, cottage (column 11) 1.008.
    Add(DOMEK, 16, 0, 11);
    Add(CHATA, 16, 0, 12);
    TQXMethod *outbuilding = Add(VEDLEJSI, 16, 0, 13);
    bool corrected = false;
    double before = 0, ki = 0;
    // With Ki asked for, a house gives way to any other main building.
    EXPECT_DOUBLE_EQ(ComputeMainObjectKP(outbuilding, before, corrected, &ki), 1.008);
    EXPECT_EQ(outbuilding->Data.GetDword("KP.UID"), 12u);
    // Without, the lowest KP wins.
    EXPECT_DOUBLE_EQ(ComputeMainObjectKP(outbuilding, before, corrected, nullptr), 0.966);
    EXPECT_EQ(outbuilding->Data.GetDword("KP.UID"), 11u);

    // Hand-mapped columns 0 and 2: the smaller KP; no column: column 10.
    outbuilding->Data.SetBool("KP.No automaticky KP", true);
    outbuilding->Data.SetDouble("KP.Val Ki", 2.5);
    outbuilding->Data.SetDword("KP.Map KP", 2 + 8);
    EXPECT_DOUBLE_EQ(ComputeAccessoryKP(outbuilding, before, corrected, &ki), 0.351);
    EXPECT_DOUBLE_EQ(ki, 2.5);
    outbuilding->Data.SetDword("KP.Map KP", 0);
    EXPECT_DOUBLE_EQ(ComputeAccessoryKP(outbuilding, before, corrected, &ki), 0.966);
}

TEST_F(KpDocumentTest, AccessoryTakesTheMainBuildingsKpWithTheBuildingsCorrection)
{
    // Municipality 710500 under edition 16: a building of type 0 (column 4) 0.603.
    TQXMethod *building = Add(BUDOVA, 16, 0, 21);
    TQXMethod *outbuilding = Add(VEDLEJSI, 16, 0, 22);
    review->Data.SetDouble("Korekce KP", 40); // the building's own correction wins over it
    building->Data.SetBool("KP.Is korekce KP", true);
    const struct {
        double correction, kp;
        bool corrected;
    } cases[] = {{10, 0.6633, true}, {-50, RoundToDecimals(0.7 * 0.603, 4), true}, {0.005, 0.603, false}};
    for (const auto &c : cases) {
        building->Data.SetDouble("KP.Korekce KP", c.correction);
        bool corrected = !c.corrected;
        double before = 0, ki = 0;
        EXPECT_DOUBLE_EQ(ComputeMainObjectKP(outbuilding, before, corrected, &ki), c.kp) << c.correction;
        EXPECT_EQ(corrected, c.corrected) << c.correction;
        if (c.corrected) {
            EXPECT_DOUBLE_EQ(before, 0.603) << c.correction;
        }
        EXPECT_EQ(outbuilding->Data.GetDword("KP.UID"), 21u);
    }

    // In a divided document a building without its own correction takes its part's; one in
    // another part is not looked at.
    building->Data.SetBool("KP.Is korekce KP", false);
    review->Data.SetByte("Druh casti", 2);
    AddPart(1, 710500, -10);
    AddPart(2, 710500, 0);
    building->Object->Data.SetDword("Part index", 1);
    outbuilding->Object->Data.SetDword("Part index", 1);
    bool corrected = false;
    double before = 0;
    EXPECT_DOUBLE_EQ(ComputeMainObjectKP(outbuilding, before, corrected, nullptr), RoundToDecimals(0.9 * 0.603, 4));
    EXPECT_TRUE(corrected);
    EXPECT_EQ(outbuilding->Data.GetDword("KP.UID"), 21u);
    building->Object->Data.SetDword("Part index", 2);
    ComputeMainObjectKP(outbuilding, before, corrected, nullptr);
    EXPECT_EQ(outbuilding->Data.GetDword("KP.UID"), 0xFFFFFFFFu);
}

TEST_F(KpDocumentTest, WithoutMainBuildingTheColumnDependsOnTheEdition)
{
    auto tables = LoadDecreeTables(std::string(VALMERO_TEST_DATA_DIR) + "/decree");
    // Rows for two editions whose tables are not shipped, columns 8 and 10 told apart.
    ParseDecreeTable("kp.csv",
                     "od,do,klic,k0,k1,k2,k3,k4,k5,k6,k7,k8,k9,k10,k11,k12,k13\n"
                     "3,3,110050,1914,2711,2006,1956,1953,244,2331,2142,352,2135,2485,497,0,0\n"
                     "8,8,710500,1,1,1,1,1,1,1,1,800,1,1000,1,1,0\n"
                     "12,12,710500,1,1,1,1,1,1,1,1,800,1,1000,1,1,0\n",
                     *tables);
    SetDecreeTables(std::move(tables));
    Add(VEDLEJSI, 8);
    bool corrected = false;
    double before = 0, ki = 0;
    EXPECT_DOUBLE_EQ(ComputeMainObjectKP(Add(VEDLEJSI, 8), before, corrected, &ki), 0.8);
    EXPECT_DOUBLE_EQ(ComputeMainObjectKP(Add(VEDLEJSI, 12), before, corrected, &ki), 1.0);
    review->Data.SetDouble("Korekce KP", 10);
    EXPECT_DOUBLE_EQ(ComputeMainObjectKP(Add(VEDLEJSI, 12), before, corrected, &ki), 1.1);
    EXPECT_TRUE(corrected);
    EXPECT_DOUBLE_EQ(before, 1.0);
}

TEST_F(KpDocumentTest, KiOfAnObjectFromItsChoiceFromEdition13)
{
    TQXMethod *building = Add(BUDOVA, 16);
    EXPECT_DOUBLE_EQ(ComputeKi(building, 0, 0, 0), 2.351); // the initial 463999000
    EXPECT_EQ(QXToUtf8(FormatSkpCode(building, 0, 0, 0)), "46.39.99");
    building->Data.SetDword("KP.Sel Ki", 0xFFFFFFFFu);
    // Edition 16 ships no code map, so the object has no choices and keeps -1.
    EXPECT_DOUBLE_EQ(ComputeKi(building, 0, 0, 0), 1.0);
    EXPECT_FALSE(GetObjectSkpSelItems(building).has_value());
}

TEST_F(KpDocumentTest, AClassNoRowCarriesIsLookedUpByItsShorterCode)
{
    auto tables = LoadDecreeTables(std::string(VALMERO_TEST_DATA_DIR) + "/decree");
    ParseDecreeTable("ki_kody.csv", "od,do,druh,podtyp,podtyp2,kod\n16,16,0,255,0,1275\n", *tables);
    SetDecreeTables(std::move(tables));
    TQXMethod *building = Add(BUDOVA, 16);
    // 1275 is no class; 127 is the group of four.
    const std::optional<TSelItems> choices = GetObjectSkpSelItems(building);
    ASSERT_TRUE(choices.has_value());
    const int32_t expected[] = {462115021, 462114061, 462119092, 462119091, SEL_TABLE_END};
    ASSERT_EQ(choices->Size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ((*choices)[i].id, expected[i]) << i;
    EXPECT_STREQ((*choices)[0].text, "1271 budovy pro zemědělství"_cz);

    // A class not yet chosen becomes the first one offered, and stays.
    building->Data.SetDword("KP.Sel Ki", 0xFFFFFFFFu);
    EXPECT_DOUBLE_EQ(ComputeKi(building, 0, 0, 0), 2.202);
    EXPECT_EQ(building->Data.GetDword("KP.Sel Ki"), 462115021u);
}

} // namespace
