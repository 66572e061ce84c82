// The bank's cost approach by THU indicators ("Vecna THU") and its variant "Vecna BAWAG": the
// measure by branch, the constructions, completion and wear, the document totals, and the
// table of THU building kinds.
#include "VecnaThu.h"

#include "Opotrebeni.h"
#include "Posudek.h"
#include "QXConsistList.h"
#include "QXExpression.h"
#include "QXList.h"
#include "QXRegReviewHierarchy.h"
#include "QuickValues.h"
#include "Rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numeric>
#include <string>

namespace {

// One row of a unit overview: the two figures that the apartment building computation sums.
TQXDataClass &OverviewRowClass()
{
    static DataItem items[] = {
        {"RC", QX_DOUBLE, {}, 0, 0, true, nullptr},
        {"VHB", QX_DOUBLE, {}, 0, 0, true, nullptr},
        {},
    };
    // Kept to the end of the process, as the document class that nests it.
    static auto *cls = new TQXDataClass("DC_TEST_VECNA_UNIT", 0, items);
    return *cls;
}

// The three lists share one row class, so the summing can treat them alike.
TQXDataClass &OverviewClass()
{
    static DataItem items[] = {
        {"Byty", QX_LIST, &OverviewRowClass(), 0, 0, true, nullptr},
        {"Nebyty", QX_LIST, &OverviewRowClass(), 0, 0, true, nullptr},
        {"Garaze", QX_LIST, &OverviewRowClass(), 0, 0, true, nullptr},
        {},
    };
    static auto *cls = new TQXDataClass("DC_TEST_VECNA_OVERVIEW", 0, items);
    return *cls;
}

// Shortens the many plain double entries of the next table; undefined again right after it.
#define D(name)                                                                                                        \
    {                                                                                                                  \
        name, QX_DOUBLE, {}, 0, 0, true, nullptr                                                                       \
    }
// Stands in for the document data. The computation reads the property and building types here and
// writes completion and, in the BAWAG variant, the SS and BS totals back.
TQXDataClass &ReviewClass()
{
    static DataItem items[] = {
        {"Typ nemovitosti", QX_WORD, {}, 0, 0, true, nullptr},
        {"Typ stavby", QX_DWORD, {}, 0, 0, true, nullptr},
        D("Rozestavenost"),
        {"Přehled jednotek"_cz, QX_DATAOBJECT, &OverviewClass(), 0, 0, true, nullptr},
        {"Přehled jednotek BS"_cz, QX_DATAOBJECT, &OverviewClass(), 0, 0, true, nullptr},
        D("Vecna poz SS"),
        D("Vecna poz BS"),
        D("Vecna stav SS"),
        D("Vecna stav BS"),
        D("Reprodukcni stavby SS"),
        D("Reprodukcni stavby BS"),
        D("Vecna prisl SS"),
        D("Vecna prisl BS"),
        D("Reprodukcni ostatni SS"),
        D("Reprodukcni ostatni BS"),
        D("Reprodukcni SS"),
        D("Reprodukcni BS"),
        D("Vecna celkem SS"),
        D("Vecna celkem BS"),
        {},
    };
    // Kept to the end of the process: the registry frees the methodology's default data late.
    static auto *cls = new TQXDataClass("DC_TEST_VECNA_REVIEW", 0, items, 0, [](TQXDataObject *o) {
        // Runs for a new document object and creates both overviews, so a test can insert rows
        // into them without creating them first.
        o->CreateDataObject("Přehled jednotek"_cz);
        o->CreateDataObject("Přehled jednotek BS"_cz);
    });
    return *cls;
}
#undef D

TQXMReview *ThuMethodology()
{
    // Built once per process, since the rules and classes are registered by name. The row class
    // goes first, then the class that nests it, then the document class that nests both.
    static TQXMReview *review = [] {
        RegisterRules();
        TQXDataClass::RegisterDataClass(&OverviewRowClass());
        TQXDataClass::RegisterDataClass(&OverviewClass());
        TQXDataClass::RegisterDataClass(&ReviewClass());
        auto *r = new TQXMReview(301, "VECNA_THU_TEST", "Test", "", nullptr, nullptr);
        r->DataClass = &ReviewClass();
        // Made after the data class is set and registered, as it is an object of that very class.
        r->DefaultData = std::make_unique<TQXDataClassObject>(&ReviewClass());
        return r;
    }();
    return review;
}

// Tests build an input with Building(), add rows, call Compute() and then read the method's result
// through R() and the document through Doc().
class VecnaThuTest : public ::testing::Test {
protected:
    // A new review for each test keeps document totals from leaking between tests. Within one test
    // the cases still share it.
    void SetUp() override { review = std::make_unique<TQXReview>(ThuMethodology()); }

    // Variant 0 is "Vecna THU" and 1 is "Vecna BAWAG". The two types go into the shared review,
    // not into the method, so a later call also changes what an earlier method of the same test
    // would compute with.
    std::unique_ptr<TQXMethod> Building(int variant, uint16_t propertyType, uint32_t typStavby)
    {
        review->Data.SetWord("Typ nemovitosti", propertyType);
        review->Data.SetDword("Typ stavby", typStavby);
        auto m = std::make_unique<TQXMethod>();
        m->Review = review.get();
        m->Variant = GetVecnaMethod()->Variants[variant];
        m->Data.SetDataClass(m->Variant->InputClass);
        // A new input already holds one unset construction with a share of 100; left in, it would
        // be priced along with those the test adds.
        m->Data.GetList("Vybaveni")->Clear();
        m->Data.SetByte("Opotrebeni.Opotrebeni typ", 1);  // "Odborný odhad opotřebení"
        m->Data.SetDouble("Opotrebeni.Opotrebeni", 20);
        return m;
    }
    // The row is inserted and its pointer returned, so a test can go on filling it and, after
    // Compute(), read back what the computation wrote into it.
    static TQXDataObject *Add(TQXDataObject &data, const char *list, const char *cls)
    {
        auto *row = TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass(cls));
        data.GetList(list)->Insert(row);
        return row;
    }
    // Each call adds another row, and the rows are summed: "300" and "200" make 500.
    static void Volume(TQXMethod &m, const char *op)
    {
        Add(m.Data, "OP", "DC_OP")->SetExpression("OP", TQXExpression(op));
    }
    // A construction of share zp, standard flags "S1".."S5" as a string of 0/1.
    static TQXDataObject *Construction(TQXMethod &m, double zp, const char *flags, double price = NAN,
                                       double completion = 100)
    {
        TQXDataObject *c = Add(m.Data, "Vybaveni", "DC_VECNA_VYBAVENI_ITEM");
        c->SetDouble("ZP", zp);
        // Reads five characters, so the string must hold at least that many. "01000" sets S2, the
        // standard grade; "10000" is below standard and "00010" is missing.
        for (int i = 0; i < 5; ++i)
            c->SetBool(("S" + std::to_string(i + 1)).c_str(), flags[i] == '1');
        // NaN means no price was entered, and the computation derives one from the share. A number
        // is an entered price, which the THU variant keeps for a construction below standard.
        c->SetDouble("Cena", price);
        c->SetDouble("Rozestavenost", completion);
        return c;
    }
    double Compute(TQXMethod &m)
    {
        // A new result each time, so R() sees the last computation only and must not be called
        // before the first. The quick values are not renewed here; they carry over from one call
        // to the next.
        result = std::make_unique<TQXDataClassObject>(m.Variant->ResultClass);
        return m.Variant->Calculate(&m, values, result.get());
    }
    double R(const char *item) { return result->GetDouble(item); }
    double Doc(const char *item) { return review->Data.GetDouble(item); }

    std::unique_ptr<TQXReview> review;
    TQuickValues values;
    std::unique_ptr<TQXDataClassObject> result;
};

TEST_F(VecnaThuTest, MethodWithItsTwoVariantsAndANewInput)
{
    TQXMMethod *method = GetVecnaMethod();
    // The method is a single shared object: a second call returns the same pointer.
    EXPECT_EQ(GetVecnaMethod(), method);
    EXPECT_EQ(QXToUtf8(method->Name), "Věcná hodnota");
    EXPECT_EQ(method->ShortId, 1);
    ASSERT_EQ(method->Variants.size(), 2u);
    EXPECT_EQ(QXToUtf8(method->Variants[0]->Id), "Vecna THU");
    EXPECT_EQ(QXToUtf8(method->Variants[1]->Id), "Vecna BAWAG");
    for (TQXMVariant *v : method->Variants) {
        EXPECT_EQ(v->Kind, 210);
        EXPECT_EQ(v->ImageIndex, 207);
        EXPECT_EQ(QXToUtf8(v->Template), "Vecna");
        EXPECT_EQ(v->CreateFrame, nullptr);
    }
    // Without catalogues the input uses no price database and one unset construction.
    SetThuCataloguesFound(false, true);
    TQXDataClassObject in(method->Variants[0]->InputClass);
    EXPECT_EQ(in.GetByte("Zpusob"), 1);
    EXPECT_EQ(in.GetDword("Typ"), 10u);
    // 255 in a byte and 0xFFFFFFFF in a double word below are the "not set" values, as NaN is for
    // a double.
    EXPECT_EQ(in.GetByte("Typ stavby"), 255);
    EXPECT_EQ(QXToUtf8(in.GetString("Jednotka")), "m3");
    ASSERT_EQ(in.GetList("Vybaveni")->GetSize(), 1);
    EXPECT_EQ(in.GetByte("Vybaveni.#0.Konstrukce"), 255);
    EXPECT_DOUBLE_EQ(in.GetDouble("Vybaveni.#0.ZP"), 100);
    EXPECT_TRUE(in.GetBool("Vybaveni.#0.S2"));
    EXPECT_EQ(QXToUtf8(in.GetString("Vybaveni.#0.Název konstrukce"_cz)), "Konstrukce nenastaveny");
    SetThuCataloguesFound(false, false);
    TQXDataClassObject none(method->Variants[0]->InputClass);
    EXPECT_EQ(none.GetByte("Zpusob"), 2);
    TQXDataClassObject out(method->Variants[0]->ResultClass);
    EXPECT_TRUE(std::isnan(out.GetDouble("BQ_RCS")));
    EXPECT_EQ(out.GetDword("Garaz"), 0xFFFFFFFFu);
}

// 500 m3 at 5 000 Kč: a standard construction of 60 % (1 500 000), one below standard priced
// at 600 000, a missing one and one marked only "absolute above standard" (its computed price,
// 250 000): 2 350 000, 4 700 Kč per m3, wear 20 %.
TEST_F(VecnaThuTest, FloorsBranchConstructionsCompletionAndWear)
{
    // The S figures belong to the current state and the B figures to the future one. Type 1 scales
    // the current state by the completion, type 2 scales both, and type 0 scales neither.
    struct Case {
        const char *what;
        uint32_t ts;
        double completionA;
        double roz, RCS, RCB, VHS, VHB, value;
    } cases[] = {
        {"finished, current state", 1, 100, 100, 2350000, 2350000, 1880000, 1880000, 1880000},
        {"unfinished under current state", 1, 50, 68.085, 1599998, 2350000, 1279998, 1880000, 1279998},
        {"unfinished under type 0 counts as finished", 0, 50, 100, 2350000, 2350000, 1880000, 1880000, 1880000},
        {"unfinished, current and future", 2, 50, 68.085, 1599998, 1599998, 1279998, 1279998, 1279998},
    };
    for (const Case &c : cases) {
        auto m = Building(0, 1, c.ts);
        Volume(*m, "300");
        Volume(*m, "200");
        m->Data.SetDouble("Jedn_cena", 5000);
        m->Data.SetDouble("AdditionalBQ.Zastavena plocha", 120);
        // a storey and a cellar, each its own floor as the floor sheet numbers them
        TQXDataObject *storey = Add(m->Data, "Podlazi", "DC_PODLAZI_VECNA");
        storey->SetByte("Idx", 1);
        storey->SetExpression("Uzitna_plocha", TQXExpression("100"));
        TQXDataObject *under = Add(m->Data, "Podlazi", "DC_PODLAZI_VECNA");
        // Type 2 counts as a cellar in "AdditionalBQ.PP"; the first floor keeps the default type
        // and counts in "AdditionalBQ.NP".
        under->SetByte("Typ", 2);
        under->SetByte("Idx", 2);
        // Text that gives no number adds nothing to "Plocha", which stays 100, yet the floor is
        // still counted.
        under->SetExpression("Uzitna_plocha", TQXExpression("x"));
        // The share is taken of the whole price: 500 * 5000 * 60 % = 1500000. The shares here add
        // up to 110, and they are not scaled back to 100.
        TQXDataObject *a = Construction(*m, 60, "01000", NAN, c.completionA);
        a->SetByte("Podil", 100);
        TQXDataObject *b = Construction(*m, 30, "10000", 600000);
        // The entered 99999 must be dropped: a missing construction costs nothing, whatever price
        // it holds.
        TQXDataObject *missing = Construction(*m, 10, "00010", 99999);
        TQXDataObject *s5 = Construction(*m, 10, "00001");
        EXPECT_DOUBLE_EQ(Compute(*m), c.value) << c.what;
        EXPECT_DOUBLE_EQ(a->GetDouble("Cena"), 1500000) << c.what;
        EXPECT_DOUBLE_EQ(b->GetDouble("Cena"), 600000) << c.what;
        EXPECT_DOUBLE_EQ(b->GetDouble("Computed_cena"), 750000) << c.what;
        EXPECT_DOUBLE_EQ(missing->GetDouble("Cena"), 0) << c.what;
        EXPECT_DOUBLE_EQ(s5->GetDouble("Cena"), 250000) << c.what;
        // "UP" is the part of the actual price, not the entered share: 1500000 / 2350000 = 63.83
        // %.
        EXPECT_DOUBLE_EQ(a->GetDouble("UP"), 63.83) << c.what;
        EXPECT_DOUBLE_EQ(s5->GetDouble("UP"), 10.64) << c.what;
        // Completion weighs the rounded "UP" values: 63.83 * 0.5 + 25.53 + 10.64 = 68.085. The
        // current cost is then 2350000 * 0.68085 = 1599997.5, rounded to 1599998.
        EXPECT_NEAR(R("BQ_Rozestavenost"), c.roz, 1e-9) << c.what;
        EXPECT_NEAR(review->Data.GetDouble("Rozestavenost"), c.roz, 1e-9) << c.what;
        EXPECT_DOUBLE_EQ(R("BQ_RCS"), c.RCS) << c.what;
        EXPECT_DOUBLE_EQ(R("BQ_RCB"), c.RCB) << c.what;
        EXPECT_DOUBLE_EQ(R("BQ_VHS"), c.VHS) << c.what;
        EXPECT_DOUBLE_EQ(R("BQ_VHB"), c.VHB) << c.what;
        EXPECT_DOUBLE_EQ(R("BQ_JCena"), 4700) << c.what;
        EXPECT_DOUBLE_EQ(R("BQ_OP"), 500) << c.what;
        EXPECT_DOUBLE_EQ(R("BQ_ZP"), 120) << c.what;
        EXPECT_DOUBLE_EQ(R("BQ_Opotrebeni"), 20) << c.what;
        EXPECT_DOUBLE_EQ(m->Data.GetDouble("Plocha"), 100) << c.what;
        EXPECT_EQ(m->Data.GetWord("AdditionalBQ.NP"), 1) << c.what;
        EXPECT_EQ(m->Data.GetWord("AdditionalBQ.PP"), 1) << c.what;
        EXPECT_DOUBLE_EQ(m->Data.GetDouble("AdditionalBQ.Obestaveny prostor"), 500) << c.what;
        EXPECT_DOUBLE_EQ(values.CC, c.value) << c.what;
        EXPECT_DOUBLE_EQ(values.JM, 500) << c.what;
        EXPECT_DOUBLE_EQ(values.ZP, 120) << c.what;
        EXPECT_DOUBLE_EQ(values.JC, 4700) << c.what;
        // The same quick values serve all the cases. The type 0 case follows two of type 1, so the
        // computation has to clear the flag and not merely leave it unset.
        EXPECT_EQ((values.Requested & QV_ROZESTAVENOST) != 0, c.ts == 1) << c.what;
    }
}

// The wear is computed by the method of the variant the user chose, as the cost frame offers the
// variants, whatever method the record held before: a structure whose frame was never shown
// counts as one whose frame was.
TEST_F(VecnaThuTest, WearFollowsTheVariantChosen)
{
    constexpr uint16_t none = 0xFFFF;
    // The price is 100 * 1000 = 100000, so the value follows straight from the wear. Age 90 of 80
    // would be 112.5 % and stops at 85; 40 of 100 gives (40 + 16) / 2 = 28 by the semiquadratic
    // method and 16 by the quadratic one.
    const struct {
        uint8_t Type;
        uint16_t Age, Total;
        uint8_t Method;
        double Wear, Value;
    } cases[] = {
        {0, 90, 80, OPOT_LINEAR_85, 85, 15000},
        {3, 40, 100, OPOT_SEMIQUADRATIC, 28, 72000},
        {4, 40, 100, OPOT_QUADRATIC, 16, 84000},
        {1, none, none, OPOT_ESTIMATE, 20, 80000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Type);
        auto m = Building(0, 1, 1);
        Volume(*m, "100");
        m->Data.SetDouble("Jedn_cena", 1000);
        Construction(*m, 100, "01000")->SetByte("Podil", 100);
        m->Data.SetByte("Opotrebeni.Opotrebeni typ", c.Type);
        // Starts from no method at all, so the method expected below can only have been set by the
        // computation.
        m->Data.SetByte("Opotrebeni.Opotrebeni met", OPOT_NONE);
        m->Data.SetWord("Opotrebeni.Stari", c.Age);
        m->Data.SetWord("Opotrebeni.Celkova zivotnost", c.Total);
        Compute(*m);
        EXPECT_EQ(m->Data.GetByte("Opotrebeni.Opotrebeni met"), c.Method);
        EXPECT_DOUBLE_EQ(R("BQ_Opotrebeni"), c.Wear);
        EXPECT_DOUBLE_EQ(R("BQ_VHS"), c.Value);
    }
}

// The areas add up to 60 + 10 + 5 + 8 + 4 = 87, the empty one counting as nothing. 87 * 30000 =
// 2610000, and 20 % wear leaves 2088000.
TEST_F(VecnaThuTest, FlatByRoomsAndQuantityOfOne)
{
    auto m = Building(0, 3, 1);
    m->Data.SetDouble("Jedn_cena", 30000);
    struct Room {
        const char *area;
        uint8_t kind;
    } rooms[] = {{"60", 0}, {"10", 6}, {"5", 8}, {"8", 24}, {"4", 10}, {"", 0}};
    for (const Room &r : rooms) {
        TQXDataObject *row = Add(m->Data, "Jednotky", "DC_JEDNOTKA");
        row->SetExpression("Plocha", TQXExpression(r.area));
        row->SetByte("Typ_vymery", r.kind);
    }
    // This figure does not enter the total, which stays the sum of the plain areas. It equals the
    // 3 expected in "PPZ".
    m->Data.SetDouble("Jednotky.#0.Prepoctena_plocha", 3);
    Construction(*m, 100, "01000")->SetByte("Podil", 100);
    EXPECT_DOUBLE_EQ(Compute(*m), 2088000);
    EXPECT_DOUBLE_EQ(R("BQ_PP"), 87);
    EXPECT_DOUBLE_EQ(R("PPC"), 87);
    EXPECT_DOUBLE_EQ(R("PPB"), 60);
    EXPECT_DOUBLE_EQ(R("PPS"), 10);
    EXPECT_DOUBLE_EQ(R("PPL"), 5);
    EXPECT_DOUBLE_EQ(R("PPG"), 8);
    EXPECT_DOUBLE_EQ(R("PPZ"), 3);
    EXPECT_DOUBLE_EQ(R("PPT"), 0);
    EXPECT_DOUBLE_EQ(R("BQ_RCS"), 2610000);
    EXPECT_DOUBLE_EQ(m->Data.GetDouble("AdditionalBQ.Prepoctena plocha"), 87);
    // A flat reports its area through ZP and leaves JM at 0, unlike a building measured by volume.
    EXPECT_DOUBLE_EQ(values.JM, 0);
    EXPECT_DOUBLE_EQ(values.ZP, 87);

    // A quantity of 1 keeps the entered unit price.
    auto one = Building(0, 3, 1);
    one->Data.SetDouble("Jedn_cena", 30000.4);
    Add(one->Data, "Jednotky", "DC_JEDNOTKA")->SetExpression("Plocha", TQXExpression("1"));
    Construction(*one, 100, "01000")->SetByte("Podil", 100);
    Compute(*one);
    EXPECT_DOUBLE_EQ(R("BQ_JCena"), 30000.4);
}

// The rows give 1500000 for RC and 1200000 for VHB. The volume and unit price entered here would
// give just 10000, so it is easy to tell which of the two ways was taken.
TEST_F(VecnaThuTest, ApartmentBuildingByOverviewOrByFloors)
{
    TQXDataObject *units = review->Data.GetDataObject("Přehled jednotek"_cz);
    for (const char *list : {"Byty", "Nebyty"}) {
        auto *row = TQXDataClassObject::CreateDCO(&OverviewRowClass());
        row->SetDouble("RC", std::string(list) == "Byty" ? 1000000 : 500000);
        row->SetDouble("VHB", std::string(list) == "Byty" ? 800000 : 400000);
        units->GetList(list)->Insert(row);
    }
    // A row without figures must count as nothing; added as it is, its NaN would turn both sums
    // into NaN.
    auto *empty = TQXDataClassObject::CreateDCO(&OverviewRowClass());
    empty->SetDouble("RC", NAN);
    empty->SetDouble("VHB", NAN);
    units->GetList("Garaze")->Insert(empty);

    auto m = Building(0, 106, 1);
    // The flag selects the overview as the source of the value; it is cleared further down for the
    // same input.
    m->Data.SetDword("Typ_vypoctuBD", 1);
    Volume(*m, "1000");
    m->Data.SetDouble("Jedn_cena", 10);
    TQXDataObject *c = Construction(*m, 100, "01000");
    c->SetByte("Podil", 100);
    // the link to the overview is not stored: the computation makes it, no page need be shown
    EXPECT_DOUBLE_EQ(Compute(*m), 1200000);
    // Compares pointers: the input refers to the document's own overview and does not hold a copy.
    EXPECT_EQ(m->Data.GetDataObject("Přehled jednotek"_cz), units);
    EXPECT_DOUBLE_EQ(R("BQ_RCS"), 1500000);
    EXPECT_DOUBLE_EQ(R("BQ_VHB"), 1200000);
    // The constructions only spread the overview's total.
    EXPECT_DOUBLE_EQ(c->GetDouble("Cena"), 1200000);

    // Without the flag the building is valued through its floors.
    m->Data.SetDword("Typ_vypoctuBD", 0);
    EXPECT_DOUBLE_EQ(Compute(*m), 8000);
    EXPECT_DOUBLE_EQ(R("BQ_RCS"), 10000);
}

TEST_F(VecnaThuTest, BawagWritesTheDocumentTotals)
{
    // 500 m3 at 5 000.60: below standard 60 % by volume (1 500 180), above standard at its
    // price 700 000, a standard one contributes nothing; completion 30 + 30 + 10 = 70 %.
    auto make = [this](uint32_t ts) {
        // Completion is weighed by the entered shares here, not by the prices as in the THU
        // variant, so only the first construction, half done, lowers it.
        auto m = Building(1, 1, ts);
        Volume(*m, "500");
        m->Data.SetDouble("Jedn_cena", 5000.6);
        Construction(*m, 60, "10000", NAN, 50);
        Construction(*m, 30, "00100", 700000);
        Construction(*m, 10, "01000", 5000);
        Add(m->Data, "Podlazi", "DC_PODLAZI_VECNA")->SetExpression("Uzitna_plocha", TQXExpression("80"));
        TQXDataObject *other = Add(m->Data, "Ostatni stavby", "DC_VECNA_OSTATNI");
        other->SetDouble("RC", 100000);
        other->SetDouble("VH", 50000);
        // A row without figures, which the totals must skip.
        Add(m->Data, "Ostatni stavby", "DC_VECNA_OSTATNI")->SetDouble("RC", NAN);
        // The two land values differ so that a total shows which of them it used.
        review->Data.SetDouble("Vecna poz SS", 300000);
        review->Data.SetDouble("Vecna poz BS", 400000);
        return m;
    };
    // RC is 2200180 and VH, after 20 % wear, is 1760144; the blocks below derive their expected
    // figures from these two.
    const double RC = 1500180 + 700000, VH = (100 - 20) * RC * 0.01;
    {
        auto m = make(0);
        // The return value is the plain 500 * 5000.6, not the sum of the constructions, while
        // values.CC carries the value after wear.
        EXPECT_DOUBLE_EQ(Compute(*m), 2500300);
        // The recapitulation sums the cost value the variant's section prints.
        EXPECT_DOUBLE_EQ(values.CC, VH);
        EXPECT_DOUBLE_EQ(values.CenaBezOpotrebeni, RC);
        EXPECT_DOUBLE_EQ(values.JM, 500);
        EXPECT_DOUBLE_EQ(values.JC, 5000.6);
        EXPECT_DOUBLE_EQ(values.Opotrebeni, 20);
        EXPECT_EQ(values.Requested & QV_ROZESTAVENOST, 0u);
        // The standard construction loses its entered 5000: in this variant it is already covered
        // by the unit price and adds nothing.
        EXPECT_DOUBLE_EQ(m->Data.GetDouble("Vybaveni.#2.Cena"), 0);
        EXPECT_DOUBLE_EQ(m->Data.GetDouble("Rozestavenost"), 70);
        EXPECT_DOUBLE_EQ(m->Data.GetDouble("Plocha"), 80);
        EXPECT_DOUBLE_EQ(Doc("Reprodukcni stavby SS"), RC);
        EXPECT_DOUBLE_EQ(Doc("Vecna stav SS"), VH);
        EXPECT_DOUBLE_EQ(Doc("Reprodukcni SS"), RC + 100000);
        EXPECT_DOUBLE_EQ(Doc("Vecna celkem SS"), VH + 50000 + 300000);
        // Type 0 has no future state, so its totals stay NaN. This block has to run first: the
        // review is still new here, and the later blocks fill these same items.
        for (const char *bs : {"Reprodukcni stavby BS", "Reprodukcni ostatni BS", "Reprodukcni BS", "Vecna stav BS",
                               "Vecna prisl BS", "Vecna celkem BS"})
            EXPECT_TRUE(std::isnan(Doc(bs))) << bs;
    }
    {
        auto m = make(1);
        Compute(*m);
        // The current state takes 70 % of the full figures and rounds to tens, while the future
        // state keeps the full VH.
        EXPECT_DOUBLE_EQ(Doc("Vecna stav SS"), 1232100);          // R10(1 232 100.8)
        EXPECT_DOUBLE_EQ(values.CC, 1232100);
        EXPECT_DOUBLE_EQ(values.CenaBezOpotrebeni, 1540130);
        EXPECT_NE(values.Requested & QV_ROZESTAVENOST, 0u);
        EXPECT_DOUBLE_EQ(values.Rozestavenost, 70);
        EXPECT_DOUBLE_EQ(Doc("Reprodukcni stavby SS"), 1540130);  // R10(1 540 126)
        EXPECT_DOUBLE_EQ(Doc("Vecna stav BS"), VH);
        EXPECT_DOUBLE_EQ(Doc("Reprodukcni SS"), 1540130 + 100000);
        EXPECT_DOUBLE_EQ(Doc("Vecna celkem SS"), 1232100 + 50000 + 300000);
        // The future total adds the land value of the current state.
        EXPECT_DOUBLE_EQ(Doc("Vecna celkem BS"), VH + 50000 + 300000);
    }
    {
        auto m = make(2);
        Compute(*m);
        EXPECT_DOUBLE_EQ(Doc("Vecna stav SS"), 1232100);
        // The current-state totals take the scaled prices unrounded.
        EXPECT_DOUBLE_EQ(Doc("Reprodukcni SS"), RC * 0.7 + 100000);
        EXPECT_DOUBLE_EQ(Doc("Vecna celkem SS"), VH * 0.7 + 50000 + 300000);
    }
    {
        auto m = make(1);
        m->Data.SetBool("Is FullFuture", true);
        // A marker value: with "Is FullFuture" set the computation must leave the current state's
        // figure alone, so the 1 has to survive.
        review->Data.SetDouble("Vecna stav SS", 1);
        Compute(*m);
        EXPECT_DOUBLE_EQ(Doc("Vecna stav SS"), 1);
        EXPECT_DOUBLE_EQ(values.CC, VH);  // the future state's building, as printed
        EXPECT_DOUBLE_EQ(Doc("Reprodukcni BS"), RC + 100000);
        // Here the future total takes the future land value, 400000, and comes to 2210144; without
        // the flag the type 1 block above expects 300000.
        EXPECT_DOUBLE_EQ(Doc("Vecna celkem BS"), VH + 50000 + 400000);
    }
}

TEST_F(VecnaThuTest, TableOfBuildingKinds)
{
    const auto &table = ThuObjectTypes();
    // The size includes the group markers and the closing row, so it is larger than the number of
    // building kinds.
    ASSERT_EQ(table.size(), 95u);
    EXPECT_EQ(table.back().Code, THU_TABLE_END);
    unsigned groups = 0;
    for (const TThuObjectType &row : table) {
        // Group 255 marks the rows that are no building kind. They have no shares to check and are
        // skipped once the group beginnings are counted.
        if (row.Group == 255) {
            groups += row.Code == THU_GROUP_BEGIN;
            continue;
        }
        EXPECT_GE(row.Elements, 12) << row.Code;
        EXPECT_LE(row.Elements, 26) << row.Code;
        // The shares of a kind are whole numbers that add up to 1000. The places after its last
        // element, up to 26, must be 0, so a sum over the full array gives the same total.
        EXPECT_EQ(std::accumulate(row.Shares, row.Shares + row.Elements, 0), 1000) << row.Code;
        EXPECT_EQ(std::accumulate(row.Shares + row.Elements, row.Shares + 26, 0), 0) << row.Code;
    }
    EXPECT_EQ(groups, 7u);
    const TThuObjectType *house = nullptr;
    for (const TThuObjectType &row : table)
        if (row.Code == 34 && row.Group == 2)
            house = &row;
    // Stops the test if the row is gone, since the lines below dereference the pointer.
    ASSERT_NE(house, nullptr);
    EXPECT_EQ(QXToUtf8(TQXString(house->Name)), "Rodinný dům - nepodsklepený s 1 NP");
    EXPECT_EQ(house->Shares[1], 212);
    EXPECT_EQ(house->Shares[25], 34);

    // Several codes can share an index, as 38 and 39 do. An unknown code and a group marker both
    // yield 0 and 0, so that pair alone does not prove that a code exists.
    struct Case {
        uint32_t code;
        uint8_t kind, index;
    } cases[] = {
        {74, 2, 0}, {40, 3, 2},  {38, 3, 1},  {39, 3, 1},  {55, 3, 17}, {68, 9, 13},
        {69, 4, 1}, {10, 0, 19}, {11, 0, 10}, {33, 1, 12}, {999, 0, 0}, {THU_GROUP_BEGIN, 0, 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(GetThuObjectTypeKind(c.code), c.kind) << c.code;
        EXPECT_EQ(GetThuObjectTypeIndex(c.code), c.index) << c.code;
    }
    const TSelItems houses = GetThuObjectTypeSelItems(2);
    // Five entries are four kinds and the end marker, which is part of the returned list.
    ASSERT_EQ(houses.Size(), 5u);
    EXPECT_EQ(houses[0].id, 34);
    EXPECT_EQ(houses[4].id, SEL_TABLE_END);
    // 255 asks for all groups at once: the selection is then as long as the table and begins with
    // a group heading.
    EXPECT_EQ(GetThuObjectTypeSelItems(255).Size(), 95u);
    EXPECT_EQ(GetThuObjectTypeSelItems(255)[0].id, SEL_GROUP_BEGIN);
    EXPECT_EQ(QXToUtf8(TQXString(GetThuObjectTypeSelItems(255)[0].text)), "Budova");
}

}  // namespace
