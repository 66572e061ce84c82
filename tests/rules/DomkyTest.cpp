// Family house, cottage, garage and minor building: registration, typology, the cost chain
// with the bank figures, the checks and a document file round trip.
#include "Domky.h"
#include "Vynos.h"
#include "../model/ModelDoubles.h"
#include "AnnexValues.h"
#include "DecreeTableErrors.h"
#include "DecreeTables.h"
#include "DomkyTables.h"
#include "KP.h"
#include "Ki.h"
#include "Konstrukce.h"
#include "Posudek.h"
#include "QXConsistList.h"
#include "QXException.h"
#include "QXExpression.h"
#include "QuickValues.h"
#include "Round.h"
#include "Rules.h"
#include "RulesTestSupport.h"
#include "Streams.h"
#include "TestMethodology.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

namespace
{

using rulestest::AddRow;

// The registry frees the methodologies' default data at exit, so the data classes of the
// suite's test methodologies must exist before the registry that RegisterRules makes.
struct RegistryAfterDoubles : ::testing::Environment {
    // GoogleTest runs this before the first test, and the registry is first asked for inside the
    // tests, through DomkyMethodology or RegisterRules. Moving a RegisterRules call into a static
    // initializer would reverse that order.
    void SetUp() override { doubles::RegisterDataClasses(); }
};
// The variable exists to make the call happen during static initialization. GoogleTest takes
// ownership of the environment and deletes it, so it must not be deleted here.
[[maybe_unused]] auto *const registryOrder = ::testing::AddGlobalTestEnvironment(new RegistryAfterDoubles);

// The position matters as well as the text: DocumentRoundTripRecomputesTheSamePrices creates one
// object per entry and later pairs the objects read back with these ids by index.
const char *const DomkyVariantIds[] = {"Domek",           "Domek BQK",          "Chata",     "Chata BQK",
                                  "Garáž",           "Garáž BQK",          "Byt domek", "Nebyt domek",
                                  "Vedlejsi stavba", "Vedlejsi stavba BQK"};
// The keys of the descriptor map. Add looks an edition up with operator[], which inserts a null
// descriptor for a number that is not listed, so a test that needs a further edition has to add it
// here first.
const int DomkyEditions[] = {1, 2, 5, 6, 7, 8, 10, 11, 12, 13, 16, 141};

// One review type with a descriptor per edition. It is built once and shared by the tests of the
// fixture, so a test changes its own document and leaves this alone.
struct TDomkyMethodology {
    TQXMReview *Review = nullptr;
    std::map<int, TQXMethodDesc *> Descriptors;
};

// The static is filled on the first call and reused after that. Within it RegisterRules has to run
// before the variants are looked up by id, because the look-up searches what has been registered.
TDomkyMethodology &DomkyMethodology()
{
    static TDomkyMethodology m = [] {
        RegisterRules();
        TDomkyMethodology t;
        std::vector<TQXMVariant *> variants;
        for (const char *id : DomkyVariantIds)
            variants.push_back(TQXRegReviewHierarchy::FindVariant(Utf8ToQX(id).ToCharPtr()));
        // The call fills t.Descriptors through its last argument, so the map must not be read
        // before it returns.
        t.Review = rulestest::MakeObjectsReview(201, "DOMKY", "Domky", rulestest::CostReviewClass(), DomkyEditions, variants,
                                                t.Descriptors);
        return t;
    }();
    return m;
}

// Values objects inside a whole document, since the results depend on it: K5 and the kind of
// property are read from the review as well as from the object. Add makes an object and returns
// its method; a test then changes the method's data, calls Calc and reads m->Result, m->Data and
// the quick values.
class DomkyTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // A new document for each test, so an item set on review->Data in one test does not reach
        // the next. The methodology behind it is the shared one.
        review = rulestest::MakeDocument(DomkyMethodology().Review);
    }

    // A new object of the variant valued under the edition, with the given volume rows and
    // standard equipment of the given shares, finished.
    TQXMethod *Add(const char *variant, int edition, std::initializer_list<const char *> volumes = {"550"},
                   std::initializer_list<double> shares = {60, 40})
    {
        // The unique_ptr guards the object until the document takes it. The review, the section
        // and the single method are set before the insertion, so the document receives a complete
        // object.
        auto object = std::make_unique<TQXObject>();
        object->Review = review.get();
        object->SetSection(DomkyMethodology().Review->FindSectionByGroup("SG_OBJEKTY"));
        object->SetSingleMethod(DomkyMethodology().Descriptors[edition],
                                TQXRegReviewHierarchy::FindVariant(Utf8ToQX(variant).ToCharPtr()));
        // Taken before release() empties the unique_ptr; the method returned at the end is reached
        // through this pointer.
        TQXObject *raw = object.get();
        review->Objects()->Insert(object.release());
        TQXMethod *m = raw->GetMethod(0);
        TQXDataObject &data = m->Data;
        for (const char *v : volumes)
            AddRow(data, "OP", TQXDataClass::FindDataClass("DC_OP"))->SetExpression("OP", TQXExpression(v));
        // Incremented before use, so the construction codes start at 1. The default shares 60 and
        // 40 of standard equipment add up to 100 % and give a K4 of 1.0; shares of 30 and 30 would
        // give 0.6.
        uint8_t element = 0;
        for (double z : shares) {
            TQXDataObject *row = AddRow(data, "Vybaveni", GetVybaveniItemClass());
            row->SetByte("Konstrukce", ++element);
            row->SetDouble("ZP", z);
            row->SetByte("Podil", 100);
            row->SetBool("S2", true);
            row->SetDouble("Rozestavenost", 100);
        }
        return m;
    }
    // Fills the wear record so that the total lifetime is the sum of age and rest. Age 20 and rest
    // 80 give 20 of 100 years, a wear of 20 %. The cast is there because the sum of two uint16_t
    // values is an int.
    static void Wear(TQXMethod *m, uint16_t age, uint16_t rest)
    {
        m->Data.SetWord("Opotrebeni.Stari", age);
        m->Data.SetWord("Opotrebeni.Dalsi zivotnost", rest);
        m->Data.SetWord("Opotrebeni.Celkova zivotnost", static_cast<uint16_t>(age + rest));
    }
    // The first equipment row becomes superior (coefficient 1.54).
    static void Superior(TQXMethod *m)
    {
        // The grade is held in separate flags, so the standard flag has to be cleared when the
        // superior one is set. A row of 50 % then counts 0.50 x 1.54 = 0.77 instead of 0.50.
        auto *row = dynamic_cast<TQXDataObject *>(m->Data.GetList("Vybaveni")->GetItem(0));
        row->SetBool("S2", false);
        row->SetBool("S3", true);
    }
    // The area goes in as expression text, not as a number, so a test can pass "85,25" with a
    // decimal comma or an invalid text such as "8x".
    static void AddArea(TQXMethod *m, const char *list, const char *value)
    {
        AddRow(m->Data, list, TQXDataClass::FindDataClass("DC_PLOCHA"))
            ->SetExpression("Plocha", TQXExpression(value));
    }
    // An accessory object valued by the variant under the edition, held by the unit's list.
    TQXMethod *AddAccessory(TQXMethod *unit, const char *variant, int edition, const char *volume)
    {
        // The fixture owns the accessory, and it is not inserted into the document's own objects.
        // Growing the vector moves the unique_ptrs but not the objects, so pointers handed out
        // earlier stay valid.
        accessories.push_back(std::make_unique<TQXObject>());
        TQXObject *object = accessories.back().get();
        object->Review = review.get();
        object->SetSection(DomkyMethodology().Review->FindSectionByGroup("SG_OBJEKTY"));
        object->SetSingleMethod(DomkyMethodology().Descriptors[edition],
                                TQXRegReviewHierarchy::FindVariant(Utf8ToQX(variant).ToCharPtr()));
        TQXMethod *m = object->GetMethod(0);
        // A null volume leaves the list of volumes empty, which the accessory's own check reports
        // as an error.
        if (volume)
            AddRow(m->Data, "OP", TQXDataClass::FindDataClass("DC_OP"))
                ->SetExpression("OP", TQXExpression(volume));
        TQXDataObject *row = AddRow(m->Data, "Vybaveni", GetVybaveniItemClass());
        row->SetByte("Konstrukce", 1);
        row->SetDouble("ZP", 100);
        row->SetByte("Podil", 100);
        row->SetBool("S2", true);
        row->SetDouble("Rozestavenost", 100);
        // Ten of a hundred years, so the decree price of an accessory is reduced by wear as well.
        Wear(m, 10, 90);
        TQXDataObject *item =
            AddRow(unit->Data, "Prislusenstvi objekty", TQXDataClass::FindDataClass("DC_MULTI_ITEM"));
        // The item stores the bare pointer and takes no ownership; the object has to outlive the
        // unit's use of the list.
        item->GetBasic("Object") = object;
        return m;
    }
    static std::string Text(TQXDataObject &o, const char *item) { return QXToUtf8(o.GetString(item)); }
    std::unique_ptr<TQXReview> review;
    // The list items only point to their objects.
    std::vector<std::unique_ptr<TQXObject>> accessories;
};

TEST_F(DomkyTest, EightVariantsWithTheirKindsAndRecords)
{
    DomkyMethodology();
    struct Case {
        const char *id;
        uint16_t kind, image;
        uint8_t number;
        const char *name;
    } cases[] = {
        {"Domek", 3, 5, 0, "Rodinný a rekreační dům, rekreační chalupa"},
        {"Domek BQK", 3, 5, 1, "Rodinný a rekreační dům, rekreační chalupa"},
        {"Chata", 4, 8, 0, "Rekreační a zahrádkářská chata"},
        {"Chata BQK", 4, 8, 1, "Rekreační a zahrádkářská chata"},
        {"Garáž", 6, 9, 0, "Garáž"},
        {"Garáž BQK", 6, 9, 1, "Garáž"},
        {"Vedlejsi stavba", 5, 14, 0, "Vedlejší stavba"},
        {"Vedlejsi stavba BQK", 5, 14, 1, "Vedlejší stavba"},
        {"Byt domek", 9, 6, 0, "Byt v rodinném domě"},
        {"Nebyt domek", 12, 7, 0, "Nebytová jednotka v rodinném domě"},
    };
    // The plain variant and its BQK twin differ in Number, 0 and 1, while kind, image and name are
    // the same. Code that has to tell them apart therefore cannot go by the kind.
    for (const Case &c : cases) {
        TQXMVariant *v = TQXRegReviewHierarchy::FindVariant(Utf8ToQX(c.id).ToCharPtr());
        ASSERT_NE(v, nullptr) << c.id;
        EXPECT_EQ(v->Kind, c.kind) << c.id;
        EXPECT_EQ(v->ImageIndex, c.image) << c.id;
        EXPECT_EQ(v->Number, c.number) << c.id;
        EXPECT_EQ(QXToUtf8(v->Name), c.name) << c.id;
        // The two unit kinds, 9 and 12, share one template, and the buildings share the other.
        EXPECT_EQ(QXToUtf8(v->Template), c.kind == 9 || c.kind == 12 ? "Byt domek" : "BQ Věcná hodnota KOM")
            << c.id;
        EXPECT_EQ(v->InputClass, GetDomkyClass()) << c.id;
        EXPECT_EQ(v->ResultClass, GetDomekResultClass()) << c.id;
        EXPECT_TRUE(v->Validate && v->Calculate) << c.id;
        EXPECT_EQ(v->OnVariantChange, nullptr) << c.id;
        // The kind keeps pointing at it after the registry is emptied.
        EXPECT_FALSE(v->Owned) << c.id;
    }
    RegisterRules(); // a second call registers nothing twice
    EXPECT_EQ(TQXRegReviewHierarchy::FindVariant("Domek"), TQXRegReviewHierarchy::FindVariant("Domek"));

    // A new record must start with values that change nothing: a K4 entry of 1.0 and a share of
    // 1/1. The nested records must exist from the start, because Calc and the tests address their
    // items by a dotted path.
    TQXDataClassObject fresh(GetDomkyClass());
    EXPECT_DOUBLE_EQ(fresh.GetDouble("G vybaveni"), 1.0);
    EXPECT_EQ(fresh.GetDword("SPodil 1"), 1u);
    EXPECT_EQ(fresh.GetDword("SPodil 2"), 1u);
    EXPECT_EQ(fresh.GetDword("Typ"), 1u);
    EXPECT_EQ(fresh.GetByte("Podkrovi"), 0);
    for (const char *nested :
         {"Nedostavba", "Pamatka", "Opotrebeni", "Radon", "VPodil", "KP", "AdditionalBQ"})
        EXPECT_NE(fresh.GetDataObject(nested), nullptr) << nested;
}

// The bank's building data takes the text of each code from the decree's list; a code the list
// does not have leaves the text as it was.
TEST_F(DomkyTest, BankCodesGetTheirTexts)
{
    TQXMethod *m = Add("Domek BQK", 16);
    TQXDataObject &data = m->Data;
    // A text that did not come from the list, so it shows whether an unknown code overwrites it.
    data.SetString("AdditionalBQ.StavebniRad txt", "zadáno ručně"_cz);
    // The rows run one after another on the same record, so their order matters. The third has
    // codes the list lacks and expects the texts the second one left; the last shows that code 0
    // is a valid entry and that a known code does replace the text entered by hand.
    const struct {
        uint32_t Execution, Budget, Order;
        const char *ExecutionText, *BudgetText, *OrderText;
    } cases[] = {
        {1, 3, 99, "částečná svépomoc", "do 20% nad obvyklé náklady", "zadáno ručně"},
        {3, 0, 99, "jedním dodavatelem", "více než 20% pod obvyklé náklady", "zadáno ručně"},
        {99, 99, 99, "jedním dodavatelem", "více než 20% pod obvyklé náklady", "zadáno ručně"},
        {0, 2, 1, "úplná svépomoc", "na úrovni obvyklých nákladů", "s ohlášením stavebnímu úřadu"},
    };
    for (const auto &c : cases) {
        data.SetDword("AdditionalBQ.ZpusobProvedeni", c.Execution);
        data.SetDword("AdditionalBQ.RelevantnostRozpoctu", c.Budget);
        data.SetDword("AdditionalBQ.StavebniRad", c.Order);
        TQuickValues q;
        m->Calc(q);
        EXPECT_EQ(QXToUtf8(data.GetString("AdditionalBQ.ZpusobProvedeni txt")), c.ExecutionText) << c.Execution;
        EXPECT_EQ(QXToUtf8(data.GetString("AdditionalBQ.RelevantnostRozpoctu txt")), c.BudgetText) << c.Budget;
        EXPECT_EQ(QXToUtf8(data.GetString("AdditionalBQ.StavebniRad txt")), c.OrderText) << c.Order;
    }
}

// A building whose add-on and bank records are gone is valued as one whose records apply
// nothing: each step that reads a record leaves the price as it is.
TEST_F(DomkyTest, MissingRecordsApplyNothing)
{
    const struct {
        const char *Variant;
        int Edition;
    } cases[] = {{"Domek", 16}, {"Domek BQK", 141}, {"Vedlejsi stavba BQK", 141}};
    for (const auto &c : cases) {
        // Two objects of the same input in one document. The first keeps its records at their
        // defaults, so a difference in price can come only from the records removed from the
        // second.
        TQXMethod *kept = Add(c.Variant, c.Edition), *bare = Add(c.Variant, c.Edition);
        for (const char *record : {"Opotrebeni", "Nedostavba", "VPodil", "AdditionalBQ"})
            bare->Data.SetDataObject(record, nullptr);
        TQuickValues withRecords, without;
        const double price = kept->Calc(withRecords);
        // Without this the comparison below would also hold if both prices were 0.
        EXPECT_GT(price, 0) << c.Variant;
        EXPECT_DOUBLE_EQ(bare->Calc(without), price) << c.Variant;
        EXPECT_DOUBLE_EQ(without.CC, withRecords.CC) << c.Variant;
        EXPECT_DOUBLE_EQ(without.Opotrebeni, 0) << c.Variant;
        // The calculation must not create the missing record again and so change the stored
        // document.
        EXPECT_EQ(bare->Data.GetDataObject("Opotrebeni"), nullptr) << c.Variant;
    }
}

TEST_F(DomkyTest, TypologyLetters)
{
    struct Case {
        const char *variant;
        int edition;
        uint8_t d, c, p, k, a;
        const char *letter;
    } cases[] = {
        {"Domek", 16, 2, 0, 0, 0, 0, "typ CH"},         {"Domek", 16, 2, 0, 1, 0, 0, "typ I"},
        {"Domek", 16, 3, 1, 1, 0, 0, "typ O"},          {"Domek", 16, 0, 0, 0, 0, 0, "typ A"},
        {"Chata", 8, 4, 0, 0, 1, 0, "typ I"},           {"Chata", 7, 4, 0, 0, 0, 0, "typ CH"},
        {"Chata", 8, 1, 0, 0, 0, 0, "typ D"},           {"Garáž", 8, 1, 0, 0, 0, 0, "typ C"},
        {"Garáž", 8, 0, 0, 0, 0, 0, "typ B"},           {"Vedlejsi stavba", 8, 3, 0, 0, 0, 0, "typ G"},
        {"Vedlejsi stavba", 8, 0, 0, 0, 0, 1, "typ A"},
    };
    for (const Case &c : cases) {
        TQXMethod *m = Add(c.variant, c.edition);
        m->Data.SetByte("D konstrukce", c.d);
        m->Data.SetByte("Podsklepena", c.c);
        m->Data.SetByte("Patrovy", c.p);
        m->Data.SetByte("Krov", c.k);
        m->Data.SetByte("Podkrovi", c.a);
        TQuickValues q;
        // The letter is written to the result by Calc, so the options have to be set before it.
        m->Calc(q);
        EXPECT_EQ(Text(m->Result, "Nazev typ"), c.letter) << c.variant << " " << int(c.d);
    }
}

// Edition 2: no Ki, no KP; K5 of the document 1.2. JC 2290 (walled, one storey, pitched,
// no cellar), inner row house 0.900, attic up to 2/3 of one storey 1.090, K4 1.0.
TEST_F(DomkyTest, HouseWorkedExampleUnderTheSecondEdition)
{
    // The volumes try the decimal comma and a sum within one expression: 400.004 + 150 = 550.004,
    // which the result has to hold as 550.
    TQXMethod *m = Add("Domek", 2, {"400,004", "100+50"});
    m->Data.SetByte("Radovy", 1);
    m->Data.SetByte("Podkrovi", 2);
    Wear(m, 20, 80);
    // One floor of type 0 with 120.5 m2. It does not enter the price; its area comes back as the
    // built-up area in the quick values and in the bank record, where it also counts as one storey
    // above ground.
    TQXDataObject *floor = AddRow(m->Data, "Podlazi", TQXDataClass::FindDataClass("DC_PODLAZI"));
    floor->SetExpression("Plocha", TQXExpression("120,5"));
    floor->SetByte("Typ", 0);
    TQuickValues q;
    const double price = m->Calc(q);
    TQXDataObject &r = m->Result;

    // N0 = R(2290 x 0.9 x 1.09 x 1.0 x 1.2) = 2695.79; ZC = R(2695.79 x 550) = 1 482 684.50
    EXPECT_DOUBLE_EQ(r.GetDouble("Jed cena"), 2290);
    EXPECT_DOUBLE_EQ(r.GetDouble("K radovy"), 0.9);
    EXPECT_DOUBLE_EQ(r.GetDouble("K podkrovi"), 1.09);
    EXPECT_DOUBLE_EQ(r.GetDouble("K4"), 1.0);
    EXPECT_DOUBLE_EQ(r.GetDouble("K5"), 1.2);
    // 2290 x 0.9 = 2061, x 1.09 = 2246.49, x 1.2 = 2695.788, rounded to 2695.79. The volume is
    // multiplied by the rounded unit price, so rounding later would change the amounts below.
    EXPECT_DOUBLE_EQ(r.GetDouble("Upravena cena"), 2695.79);
    EXPECT_DOUBLE_EQ(r.GetDouble("Celkem OP"), 550);
    EXPECT_DOUBLE_EQ(r.GetDouble("Zakladni cena"), 1482684.5);
    EXPECT_TRUE(r.GetBool("Is true expr") == false); // the formula is a volume, not a floor
    EXPECT_TRUE(r.GetBool("Is radovy"));
    EXPECT_FALSE(r.GetBool("Is KP"));
    EXPECT_FALSE(r.GetBool("Is KI"));
    EXPECT_EQ(r.GetByte("Paragraf"), 6);
    EXPECT_EQ(Text(r, "Nazev radovy"), "řadový vnitřní");
    EXPECT_EQ(Text(r, "Nazev strecha"), "se sklonitou střechou");
    EXPECT_EQ(Text(r, "Nazev podkrovi"), "má podkroví nad 1/3 do 2/3 zast. pl. 1.nadz. podlaží");
    // Wear 20 %: the decree price R(0.8 x 1 482 684.50) = 1 186 147.60 is the quick value;
    // the bank's: U = 2696 per m3, RC = 1 482 800, VH = 1 482 800 - 296 560 = 1 186 240.
    EXPECT_DOUBLE_EQ(r.GetDouble("BQ_Opotrebeni"), 20);
    EXPECT_DOUBLE_EQ(q.CC, 1186147.6);
    EXPECT_DOUBLE_EQ(r.GetDouble("BQ_JCena"), 2696);
    EXPECT_DOUBLE_EQ(r.GetDouble("BQ_RCB"), 1482800);
    EXPECT_DOUBLE_EQ(r.GetDouble("BQ_VHB"), 1186240);
    // The same replacement cost of 1 482 800, here rounded to thousands.
    EXPECT_DOUBLE_EQ(r.GetDouble("BQ_RCS"), 1483000);
    // Two prices leave the calculation. The return value and "Cena" are the bank's, built from
    // whole crowns per m3, while q.CC is the decree's. "ZCena" and "NCena" hold the decree price
    // before wear.
    EXPECT_DOUBLE_EQ(price, 1186240);
    EXPECT_DOUBLE_EQ(m->Data.GetDouble("Cena"), 1186240);
    EXPECT_DOUBLE_EQ(m->Data.GetDouble("ZCena"), 1482684.5);
    EXPECT_DOUBLE_EQ(m->Data.GetDouble("NCena"), 1482684.5);
    // The whole mask is compared: K5 takes part in the price, yet under this edition none of the
    // flags for K5, Ki and KP is set.
    EXPECT_EQ(q.Requested, QV_ZC | QV_ZCU | QV_OP | QV_CC | QV_K4 | QV_OL);
    EXPECT_DOUBLE_EQ(q.ZC, 2290);
    EXPECT_DOUBLE_EQ(q.ZCU, 2695.79);
    EXPECT_DOUBLE_EQ(q.JM, 550);
    EXPECT_DOUBLE_EQ(q.ZP, 120.5);
    EXPECT_DOUBLE_EQ(m->Data.GetDouble("AdditionalBQ.Zastavena plocha"), 120.5);
    EXPECT_EQ(m->Data.GetWord("AdditionalBQ.NP"), 1);
    // The equipment rows are all finished to 100 %, so the building is too. As the document's one
    // object it passes the same figure on to the review.
    EXPECT_DOUBLE_EQ(m->Data.GetDouble("Rozestavenost"), 100);
    EXPECT_DOUBLE_EQ(review->Data.GetDouble("Rozestavenost"), 100);

    // No volume: the decree chain's price is returned and the unit price is the table's.
    m->Data.GetList("OP")->Clear();
    // Without a volume the bank's unit price cannot be had by dividing the price by it. The
    // expected 2290 is the plain table price, without the row, attic and K5 coefficients.
    const double none = m->Calc(q);
    EXPECT_DOUBLE_EQ(none, 0);
    EXPECT_DOUBLE_EQ(m->Result.GetDouble("BQ_JCena"), 2290);

    // Current and future state: the bank values by state rounded to thousands.
    review->Data.SetDword("Typ stavby", 2);
    // The list was emptied above, so one row of 550 restores the volume of the example: 1 482 800
    // becomes 1 483 000 and 1 186 240 becomes 1 186 000.
    AddRow(m->Data, "OP", TQXDataClass::FindDataClass("DC_OP"))->SetExpression("OP", TQXExpression("550"));
    m->Calc(q);
    EXPECT_DOUBLE_EQ(m->Result.GetDouble("BQ_RCB"), 1483000);
    EXPECT_DOUBLE_EQ(m->Result.GetDouble("BQ_VHB"), 1186000);
}

TEST_F(DomkyTest, HouseFromTheThirteenthEditionWithKiAndKp)
{
    // The wear record is left as it is created, which means no wear. That is why the price at the
    // end equals the bank's replacement cost.
    TQXMethod *m = Add("Domek", 16);
    m->Data.SetByte("Strecha", 1);
    m->Data.SetByte("Podkrovi", 3);
    m->Data.SetByte("Radovy", 1);
    TQuickValues q;
    const double price = m->Calc(q);
    TQXDataObject &r = m->Result;
    // Calc corrects the input data itself, not just the result, so a stored document loses the
    // attic code 3 once it has been valued.
    EXPECT_EQ(m->Data.GetByte("Podkrovi"), 0); // a flat roof has no attic
    EXPECT_DOUBLE_EQ(r.GetDouble("K podkrovi"), 1.0);
    // The input has the code of an inner row house, which gave 0.9 in the second edition's
    // example. Here it has no effect on the price and both flags stay off.
    EXPECT_DOUBLE_EQ(r.GetDouble("K radovy"), 1.0);
    EXPECT_FALSE(r.GetBool("Is radovy"));
    EXPECT_FALSE(r.GetBool("Is koeficient radovy"));
    EXPECT_DOUBLE_EQ(r.GetDouble("Jed cena"), 2495);
    EXPECT_TRUE(r.GetBool("Is KP"));
    EXPECT_EQ(r.GetByte("Paragraf"), 5);
    EXPECT_EQ(r.GetByte("PKI"), 38);
    EXPECT_EQ(r.GetByte("PKP"), 39);
    EXPECT_EQ(r.GetByte("Priloha K5"), 14);
    EXPECT_EQ(r.GetByte("Par movita"), 18);
    // Both coefficients are read back rather than fixed, so the test checks how they are used and
    // not their size. Before them the unit price is 2495 x 1.2 = 2994.
    const double KP = r.GetDouble("KP"), Ki = r.GetDouble("KI");
    EXPECT_DOUBLE_EQ(q.Kp, KP);
    EXPECT_EQ(q.Requested & (QV_K5 | QV_KI | QV_KP), QV_K5 | QV_KI | QV_KP);
    const double zcu = RoundToCents(2495 * 1.0 * 1.0 * 1.0 * 1.2 * Ki * KP);
    EXPECT_DOUBLE_EQ(r.GetDouble("Upravena cena"), zcu);
    EXPECT_DOUBLE_EQ(m->Data.GetDouble("ZCena"), RoundToCents(zcu * 550));
    // The rounding runs in steps: the amount to cents, the price per m3 to whole crowns, then that
    // times the volume to whole crowns again. Rounding once at the end could give another amount.
    EXPECT_DOUBLE_EQ(price, RoundHalfUp(RoundHalfUp(RoundToCents(zcu * 550) / 550) * 550));

    // The bank's sub-methodology of edition 13: bank Ki, no KP, K5 and Ki still shown.
    TQXMethod *bank = Add("Domek BQK", 141);
    bank->Calc(q);
    EXPECT_FALSE(bank->Result.GetBool("Is KP"));
    EXPECT_DOUBLE_EQ(bank->Result.GetDouble("KP"), 1);
    // q still carried the KP flag from the house above. That it is gone shows that Calc sets the
    // mask anew and does not add to what the caller passes in.
    EXPECT_EQ(q.Requested & (QV_K5 | QV_KI | QV_KP), QV_K5 | QV_KI);
}

TEST_F(DomkyTest, LimitsOfK4ByKindAndEdition)
{
    // byHand takes K4 from "G vybaveni"; otherwise it is computed from the equipment rows. k4 is
    // the value before the limit and clamped the one after it. A null flag means that no limit
    // applies: a garage's 1.15 entered by hand is cut to 1.1 under edition 7 but stays under
    // edition 8.
    struct Case {
        const char *variant;
        int edition;
        bool byHand;
        double k4, clamped;
        const char *flag;
    } cases[] = {
        {"Domek", 16, false, 1.27, 1.2, "Is vetsi K4"},
        {"Garáž", 7, true, 1.15, 1.1, "Is vetsi VK4"},
        {"Garáž", 8, true, 1.15, 1.15, nullptr},
        {"Vedlejsi stavba", 7, true, 0.85, 0.9, "Is mensi VK4"},
        {"Chata", 16, false, 0.6, 0.8, "Is mensi K4"},
    };
    for (const Case &c : cases) {
        // 50 % superior (1.54) and the rest standard gives K4 0.77 + 0.50.
        TQXMethod *m = c.byHand   ? Add(c.variant, c.edition)
                       : c.k4 > 1 ? Add(c.variant, c.edition, {"550"}, {50, 50})
                                  : Add(c.variant, c.edition, {"550"}, {60, 40});
        // 50 % x 1.54 + 50 % = 1.27, above the upper limit of 1.2.
        if (!c.byHand && c.k4 > 1)
            Superior(m);
        // Setting the share of the second row to 0 leaves the 60 % of the first, so K4 is 0.6,
        // below the lower limit of 0.8.
        if (!c.byHand && c.k4 < 1)
            dynamic_cast<TQXDataObject *>(m->Data.GetList("Vybaveni")->GetItem(1))->SetDouble("ZP", 0);
        m->Data.SetBool("Is G vybaveni", c.byHand);
        m->Data.SetDouble("G vybaveni", c.k4);
        m->Data.SetBool("Omezit K4", true);
        TQuickValues q;
        m->Calc(q);
        // "SK4" keeps the value before the limit, so the document can show both figures.
        EXPECT_DOUBLE_EQ(m->Result.GetDouble("SK4"), c.k4) << c.variant << c.edition;
        EXPECT_DOUBLE_EQ(m->Result.GetDouble("K4"), c.clamped) << c.variant << c.edition;
        // The names of the flags differ by the source of K4: "K4" for the computed value and "VK4"
        // for the one entered by hand.
        if (c.flag) {
            EXPECT_TRUE(m->Result.GetBool(c.flag)) << c.variant << c.edition;
        }
    }
    // Without the limit the computed K4 stays.
    TQXMethod *m = Add("Domek", 16, {"550"}, {50, 50});
    Superior(m);
    TQuickValues q;
    m->Calc(q);
    // The same rows that gave 1.2 above. "Omezit K4" was not set, so 1.27 goes through.
    EXPECT_DOUBLE_EQ(m->Result.GetDouble("K4"), 1.27);
}

TEST_F(DomkyTest, GarageAndMinorBuildingChoices)
{
    // A garage before edition 6 ignores the construction rows and takes the hand-entered K4.
    TQXMethod *g = Add("Garáž", 5, {"100"}, {30, 30});
    // The rows add up to 60 % and would give a K4 of 0.6, so the 1.0 expected below can come only
    // from the default of "G vybaveni".
    TQuickValues q;
    g->Calc(q);
    EXPECT_DOUBLE_EQ(g->Result.GetDouble("K4"), 1.0);
    EXPECT_FALSE(g->Result.GetBool("Is table"));
    EXPECT_DOUBLE_EQ(g->Result.GetDouble("Jed cena"), 1375);
    EXPECT_EQ(g->Result.GetByte("Paragraf"), 8);
    EXPECT_EQ(Text(g->Result, "Nazev konstr"), "zděná nebo železobetonová");
    // From edition 6 with the hand entry set it still takes "G vybaveni".
    TQXMethod *g6 = Add("Garáž", 6, {"100"}, {30, 30});
    g6->Data.SetBool("Is G vybaveni", true);
    g6->Calc(q);
    EXPECT_DOUBLE_EQ(g6->Result.GetDouble("K4"), 1.0);
    EXPECT_FALSE(g6->Result.GetBool("Is compute K4"));
    // The table of rows is still printed although K4 is not taken from it; the two flags are
    // independent.
    EXPECT_TRUE(g6->Result.GetBool("Is table"));

    // A minor building from edition 8 computes K4 from the rows even with the hand entry.
    TQXMethod *v = Add("Vedlejsi stavba", 8, {"100"}, {30, 30});
    v->Data.SetBool("Is G vybaveni", true);
    v->Data.SetByte("Podsklepena", 1);
    v->Data.SetByte("D konstrukce", 2);
    v->Calc(q);
    // 30 % + 30 % of standard equipment make 0.6. The entry by hand, still at its default of 1.0,
    // is passed over.
    EXPECT_DOUBLE_EQ(v->Result.GetDouble("K4"), 0.6);
    EXPECT_FALSE(v->Result.GetBool("Is compute K4"));
    EXPECT_TRUE(v->Result.GetBool("Is table"));
    EXPECT_DOUBLE_EQ(v->Result.GetDouble("Jed cena"), 950);
    EXPECT_TRUE(v->Result.GetBool("Is K5"));

    // Under the first edition a minor building has no position coefficient, whatever the
    // document's K5 (1.2 here); from the second it takes it.
    for (const auto &[edition, k5, isK5] : {std::tuple{1, 1.0, false}, std::tuple{2, 1.2, true}}) {
        // The same building under two editions. The result and the quick values must both show the
        // coefficient actually used, 1.0, and not the document's 1.2.
        TQXMethod *minor = Add("Vedlejsi stavba", edition, {"100"}, {30, 30});
        TQuickValues qm;
        minor->Calc(qm);
        EXPECT_DOUBLE_EQ(minor->Result.GetDouble("K5"), k5) << edition;
        EXPECT_DOUBLE_EQ(qm.K5, k5) << edition;
        EXPECT_EQ(minor->Result.GetBool("Is K5"), isK5) << edition;
    }

    // A cottage with cellar and the one-side clad construction: JC 930.
    TQXMethod *c = Add("Chata", 8);
    c->Data.SetByte("Podsklepena", 1);
    c->Data.SetByte("D konstrukce", 4);
    c->Calc(q);
    EXPECT_DOUBLE_EQ(c->Result.GetDouble("Jed cena"), 930);
    // The text of the roof frame for code 0, which was not set here and is the default.
    EXPECT_EQ(Text(c->Result, "Nazev krov"), "neumožňující zřízení podkroví");

    // A plain variant and its bank twin give the same figures.
    TQXMethod *plain = Add("Garáž", 16), *twin = Add("Garáž BQK", 16);
    TQuickValues q1, q2;
    // The order of evaluation of the two Calc calls is not fixed, which does no harm as each has
    // its own method and its own quick values.
    EXPECT_DOUBLE_EQ(plain->Calc(q1), twin->Calc(q2));
    EXPECT_DOUBLE_EQ(q1.CC, q2.CC);
    EXPECT_DOUBLE_EQ(plain->Result.GetDouble("BQ_VHB"), twin->Result.GetDouble("BQ_VHB"));
}

TEST_F(DomkyTest, MovableStructureByEdition)
{
    // firstMissing marks the first equipment row as missing, emptyRows leaves the equipment list
    // empty, reduced expects the price times 0.9, and keptFlag is the state of the input flag
    // afterwards. Edition 10 lies between two that reduce and does not do so itself; under 13 a
    // missing first element is enough to lose the reduction, while under 16 an empty list does not
    // prevent it.
    struct Case {
        int edition;
        bool firstMissing, emptyRows, reduced, keptFlag;
    } cases[] = {
        {8, false, false, true, true},   {10, false, false, false, false}, {13, false, false, true, true},
        {13, true, false, false, false}, {16, false, true, true, true},
    };
    for (const Case &c : cases) {
        TQXMethod *m = c.emptyRows ? Add("Domek", c.edition, {"100"}, {}) : Add("Domek", c.edition, {"100"});
        if (c.firstMissing)
            dynamic_cast<TQXDataObject *>(m->Data.GetList("Vybaveni")->GetItem(0))->SetBool("S4", true);
        m->Data.SetBool("Stavba movita", true);
        TQuickValues q;
        m->Calc(q);
        const double zc0 = m->Result.GetDouble("Zakladni cena");
        // "Zakladni cena" in the result stays unreduced, so it serves as the base: the 0.9 shows
        // up in "ZCena" alone.
        EXPECT_DOUBLE_EQ(m->Data.GetDouble("ZCena"), c.reduced ? RoundToCents(zc0 * 0.9) : zc0) << c.edition;
        // Where the reduction does not apply, Calc clears the flag in the input data, so the
        // stored document does not claim a reduction it did not get.
        EXPECT_EQ(m->Data.GetBool("Stavba movita"), c.keptFlag) << c.edition;
    }
}

TEST_F(DomkyTest, ChecksOfEveryKind)
{
    // The limits are tried at and above their edge: 200 + 160 = 360 m3 is still allowed, 400 m3 is
    // not, and 50 + 40 = 90 m2 exceeds 80. A single volume of 0 is an error even beside a valid
    // row. The invalid floor "x" causes no message of its own. The 100 m2 limit of a minor
    // building is not applied for the property types 60 and 150.
    struct Case {
        const char *variant;
        int edition;
        std::vector<const char *> volumes;
        std::vector<const char *> floors;
        uint32_t propertyType;
        std::vector<std::string> errors, warnings;
    } cases[] = {
        {"Domek", 16, {}, {}, 1, {"Musí být zadán alespoň jeden obestavěný prostor."}, {}},
        {"Domek", 16, {"0", "100"}, {}, 1, {"Musí být zadán obestavěný prostor."}, {}},
        {"Chata",
         16,
         {"200", "200"},
         {},
         1,
         {},
         {"Obestavěný prostor rekreační chaty nesmí přesáhnout 360 m3."}},
        {"Chata", 16, {"200", "160"}, {"50", "x"}, 1, {}, {}},
        {"Chata",
         16,
         {"100"},
         {"50", "40"},
         1,
         {},
         {"Zastavěná plocha rekreační chaty nesmí přesáhnout 80 m2."}},
        {"Vedlejsi stavba",
         16,
         {"100"},
         {"120"},
         1,
         {},
         {"Zastavěná plocha vedlejší stavby nesmí přesáhnout 100 m2."}},
        {"Vedlejsi stavba", 16, {"100"}, {"120"}, 60, {}, {}},
        {"Vedlejsi stavba", 16, {"100"}, {"120"}, 150, {}, {}},
    };
    for (const Case &c : cases) {
        // The type of property belongs to the document, which the cases share, so each case has to
        // set it again.
        review->Data.SetDword("Typ nemovitosti", c.propertyType);
        TQXMethod *m = Add(c.variant, c.edition, {}, {60, 40});
        // With the wear filled in and the shares at 100 %, the lists hold nothing beyond the
        // messages of the case, and they can be compared as a whole.
        Wear(m, 20, 80);
        for (const char *v : c.volumes)
            AddRow(m->Data, "OP", TQXDataClass::FindDataClass("DC_OP"))
                ->SetExpression("OP", TQXExpression(v));
        for (const char *f : c.floors)
            AddRow(m->Data, "Podlazi", TQXDataClass::FindDataClass("DC_PODLAZI"))
                ->SetExpression("Plocha", TQXExpression(f));
        TQXConsistList list;
        // Validate returns 0 even where it reports errors; what it found is in the list.
        EXPECT_EQ(m->Variant->Validate(m, list), 0);
        std::vector<std::string> errors, warnings;
        for (unsigned long i = 0; i < list.Count(); ++i) {
            // Whatever is not an error counts as a warning here, so a message of a further kind
            // would appear in the second list and fail the comparison.
            const TQXConsistItem item = list.GetItem(i);
            (item.Kind == ciError ? errors : warnings).push_back(QXToUtf8(item.Text));
        }
        EXPECT_EQ(errors, c.errors) << c.variant << " " << c.volumes.size();
        EXPECT_EQ(warnings, c.warnings) << c.variant << " " << c.volumes.size();
    }

    // A garage checks its unfinished-construction record before edition 6 and its equipment
    // rows from 6 on; a house its equipment rows always.
    struct Equip {
        // The share of 120 % set below breaks the rule of the equipment rows. A garage under
        // edition 5 must stay silent about it, because its K4 does not come from those rows.
        const char *variant;
        int edition;
        bool equipmentChecked;
    } equip[] = {{"Garáž", 5, false}, {"Garáž", 6, true}, {"Domek", 2, true}};
    for (const Equip &e : equip) {
        TQXMethod *m = Add(e.variant, e.edition, {"100"});
        Wear(m, 20, 80);
        dynamic_cast<TQXDataObject *>(m->Data.GetList("Vybaveni")->GetItem(0))->SetByte("Podil", 120);
        TQXConsistList list;
        m->Variant->Validate(m, list);
        bool sumMessage = false;
        for (unsigned long i = 0; i < list.Count(); ++i)
            sumMessage |= QXToUtf8(list.GetItem(i).Text) == "Podíl konstrukce může činit maximálně 100 %";
        EXPECT_EQ(sumMessage, e.equipmentChecked) << e.variant << e.edition;
    }
}

// The income add-on of the second edition: the decree price of the worked example above
// (1 186 147.60) and a rent of 50 000 at 14 % (357 143) give R((1 186 147.60 + 357 143) / 2).
TEST_F(DomkyTest, IncomeAddOnTakesTheMeanOfPriceAndIncomeValue)
{
    // The building of the second edition's example without the floor row, which does not affect
    // the price. The test enters the rent alone; the rate of 14 % is not entered.
    TQXMethod *m = Add("Domek", 2, {"400,004", "100+50"});
    m->Data.SetByte("Radovy", 1);
    m->Data.SetByte("Podkrovi", 2);
    Wear(m, 20, 80);
    m->Data.SetBool("Vynos.Is vynos", true);
    m->Data.SetDouble("Vynos.Rocni najemne", 50000);
    TQuickValues q;
    const double price = m->Calc(q);
    // The sum is rounded before it is halved: 1 186 147.60 + 357 143 = 1 543 290.60 becomes 1 543
    // 291, half of it is 771 645.50, and that rounds up to 771 646. Halving the unrounded sum
    // would give 771 645.
    EXPECT_DOUBLE_EQ(q.CC, 771646);
    EXPECT_TRUE(m->Result.GetBool("USED VYNOS"));
    // The price before the add-on is kept in the input record, so the two halves of the mean can
    // still be shown after "CC" has changed.
    EXPECT_DOUBLE_EQ(m->Data.GetDouble("Vynos.Vychozi cena"), 1186147.6);
    EXPECT_DOUBLE_EQ(q.CenaBezOpotrebeni, 919913.75); // R2((1 482 684.50 + 357 143) / 2)
    // The bank's cost value does not take the add-on.
    EXPECT_DOUBLE_EQ(price, 1186240);
    // The caller gets ownership of the output record, hence the unique_ptr. It is made from the
    // data that Calc has just filled, so the calculation has to come first.
    std::unique_ptr<TQXDataObject> out(MakeVynosOutput(&m->Data, 2));
    EXPECT_DOUBLE_EQ(out->GetDouble("Cena V"), 357143);
    EXPECT_DOUBLE_EQ(out->GetDouble("Cena C"), 1543291);

    // From edition 5 the add-on is not applied.
    TQXMethod *later = Add("Domek", 5, {"550"});
    Wear(later, 20, 80);
    later->Data.SetBool("Vynos.Is vynos", true);
    later->Data.SetDouble("Vynos.Rocni najemne", 50000);
    later->Calc(q);
    // The input flag is still set; it is the result's flag that tells whether the add-on took
    // part.
    EXPECT_FALSE(later->Result.GetBool("USED VYNOS"));

    // Its check runs with the house's.
    m->Data.SetDouble("Vynos.Rocni najemne", 0);
    // Zero counts as not filled in. The two errors are expected in this order and with nothing
    // else beside them, which also shows that the rest of the house's data passes.
    m->Data.SetDouble("Vynos.Kapitalizace", 0);
    TQXConsistList list;
    m->Variant->Validate(m, list);
    std::vector<std::string> errors;
    for (unsigned long i = 0; i < list.Count(); ++i)
        errors.push_back(QXToUtf8(list.GetItem(i).Text));
    EXPECT_EQ(errors, (std::vector<std::string>{"Musí být vyplněna položka roční nájemné.",
                                                "Musí být vyplněna položka kapitalizace."}));
}

// Up to edition 10 the unit takes the house price at its floor-area share: 2290 x 1.2 =
// 2748.00 per m3, 550 m3 give 1 511 400.00, 80 of 200 m2 give 0.4000 of it.
TEST_F(DomkyTest, UnitByFloorShareUpToTheTenthEdition)
{
    TQXMethod *m = Add("Byt domek", 10);
    // Up to this edition the unit's own area is in the list "P plocha" and the house's in "Plocha
    // celkem". The test of the later editions fills "Plocha" and its companions instead.
    AddArea(m, "P plocha", "80");
    m->Data.SetDouble("Plocha celkem", 200);
    TQuickValues q;
    // 80 / 200 = 0.4 and 1 511 400 x 0.4 = 604 560. "Zakladni cena" stays the price of the whole
    // house, while "ZCena" is already the unit's part.
    EXPECT_DOUBLE_EQ(m->Calc(q), 604560);
    EXPECT_DOUBLE_EQ(m->Result.GetDouble("Podil bytu"), 0.4);
    EXPECT_DOUBLE_EQ(m->Result.GetDouble("Upravena cena"), 2748);
    EXPECT_DOUBLE_EQ(m->Result.GetDouble("Zakladni cena"), 1511400);
    EXPECT_DOUBLE_EQ(m->Data.GetDouble("ZCena"), 604560);
    EXPECT_EQ(m->Result.GetByte("Paragraf"), 13);
    EXPECT_EQ(q.Requested & (QV_ZC | QV_ZCU | QV_OP | QV_CC | QV_K4), QV_ZC | QV_ZCU | QV_OP | QV_CC | QV_K4);
    EXPECT_DOUBLE_EQ(q.CC, 604560);

    // No total area: the whole house.
    m->Data.SetDouble("Plocha celkem", 0);
    // With a total of 0 there is nothing to divide by, and the share counts as 1.
    EXPECT_DOUBLE_EQ(m->Calc(q), 1511400);
    // An invalid unit area counts as none: the check reports it, the price is 0, never NaN.
    m->Data.SetDouble("Plocha celkem", 200);
    dynamic_cast<TQXDataObject *>(m->Data.GetList("P plocha")->GetItem(0))
        ->SetExpression("Plocha", TQXExpression("8x"));
    // The unreadable area counts as 0 m2, so the share is 0 / 200 = 0. The NaN of the failed
    // expression must not reach the stored price.
    EXPECT_DOUBLE_EQ(m->Calc(q), 0);
    TQXConsistList list;
    m->Variant->Validate(m, list);
    ASSERT_TRUE(list.IsError());
    EXPECT_EQ(QXToUtf8(list.GetItem(0).Text), "Musí být zadána podlahová plocha.");
}

// From edition 11 the unit is priced per m2 of its counted area at 4.6 x the house's price.
TEST_F(DomkyTest, UnitByCountedAreaFromTheEleventhEdition)
{
    // The side areas count in part. Before edition 13 the sum is 70 + 1.7 + 2 = 73.7 and the 5 m2
    // of "Plocha G" are left out; from 13 they are taken in as well and the sum is 77.7.
    struct Case {
        int edition;
        double counted;
    } cases[] = {{11, 73.7}, {12, 73.7}, {13, 77.7}};
    for (const Case &c : cases) {
        TQXMethod *m = Add("Nebyt domek", c.edition);
        // Both options are set on purpose: they would lower and raise a house's price by 0.9 and
        // 1.09, and the expected unit price below contains neither.
        m->Data.SetByte("Radovy", 1);
        m->Data.SetByte("Podkrovi", 2);
        AddArea(m, "Plocha", "70");
        AddArea(m, "Plocha B", "10");
        AddArea(m, "Plocha T", "20");
        AddArea(m, "Plocha G", "5");
        TQuickValues q;
        const double price = m->Calc(q);
        TQXDataObject &r = m->Result;
        EXPECT_DOUBLE_EQ(r.GetDouble("PP C"), c.counted) << c.edition;
        EXPECT_DOUBLE_EQ(r.GetDouble("PP BU"), 1.7);
        // 2290 x 4.6 = 10 534 per m2; with the K5 of 1.2 it is 12 640.80 before Ki and KP.
        EXPECT_DOUBLE_EQ(r.GetDouble("Jed cena"), 2290 * 4.6);
        EXPECT_TRUE(r.GetBool("Is byt plocha"));
        EXPECT_TRUE(r.GetBool("Is plochy ex"));
        EXPECT_EQ(r.GetBool("Is plocha G"), c.edition >= 13);
        EXPECT_EQ(Text(r, "Text B"), c.edition >= 13 ? "balkonů teras a pavlačí" : "balkonů");
        const double zcu = r.GetDouble("Upravena cena");
        EXPECT_DOUBLE_EQ(zcu, RoundToCents(2290 * 4.6 * 1.0 * 1.2 * r.GetDouble("KI") * r.GetDouble("KP")));
        EXPECT_DOUBLE_EQ(price, RoundToCents(zcu * c.counted)) << c.edition; // no row or attic coefficient
        EXPECT_TRUE(r.GetBool("USED VYNOS") == false);
    }
    // Only balcony areas pass the empty-area test; a floor-area row of 0 m2 is an error.
    TQXMethod *m = Add("Byt domek", 12);
    // The wear is filled in so that the areas are what decides whether there is an error.
    Wear(m, 10, 90);
    AddArea(m, "Plocha B", "10");
    TQXConsistList list;
    m->Variant->Validate(m, list);
    EXPECT_FALSE(list.IsError());
    AddArea(m, "Plocha", "0");
    // The list is used again and still holds what the first check wrote. As that contained no
    // error, the error found now must come from the new row of 0 m2.
    m->Variant->Validate(m, list);
    EXPECT_TRUE(list.IsError());
    // Without a single area in any of the lists the message is another one than for a row of 0 m2.
    TQXMethod *empty = Add("Byt domek", 12);
    TQXConsistList none;
    empty->Variant->Validate(empty, none);
    ASSERT_TRUE(none.IsError());
    EXPECT_EQ(QXToUtf8(none.GetItem(0).Text), "Musí být vyplněno alespoň jedna podlahová plocha.");
}

TEST_F(DomkyTest, UnitTakesItsShareOfTheAccessories)
{
    TQXMethod *unit = Add("Byt domek", 16);
    Wear(unit, 10, 90);
    AddArea(unit, "Plocha", "70");
    // The unit owns half of the accessories. This share applies to them alone and not to the price
    // of the unit itself.
    unit->Data.SetDword("SPodil 1", 1);
    unit->Data.SetDword("SPodil 2", 2);
    TQXMethod *garage = AddAccessory(unit, "Garáž", 16, "100");
    TQXMethod *shed = AddAccessory(unit, "Vedlejsi stavba", 16, "40");
    AddAccessory(unit, "Vedlejsi stavba", 16, nullptr); // no volume: an error, left out
    TQXConsistList list;
    unit->Variant->Validate(unit, list);
    EXPECT_FALSE(list.IsError());
    ASSERT_GE(list.Count(), 1u);
    // The message is the one a building without volume gets as an error of its own. For an
    // accessory it is put behind a prefix and lowered to a warning, so one faulty shed does not
    // stop the valuation of the unit.
    EXPECT_EQ(QXToUtf8(list.GetItem(list.Count() - 1).Text),
              "Příslušenství - stavby - Musí být zadán alespoň jeden obestavěný prostor.");
    EXPECT_EQ(list.GetItem(list.Count() - 1).Kind, ciWarning);

    TQuickValues q;
    // Calc of the unit values the accessories itself. They are valued again below, with quick
    // values of their own, to obtain the figures to compare with.
    const double price = unit->Calc(q);
    TQuickValues qg, qs;
    garage->Calc(qg);
    shed->Calc(qs);
    TQXDataObject &r = unit->Result;
    EXPECT_DOUBLE_EQ(r.GetDouble("Prisl obj"), qg.CC + qs.CC); // the decree prices, not the bank's
    // The sum is a double and the product is formed from the left, so 1 / 2 is not an integer
    // division here.
    const double share = RoundToHundredths((qg.CC + qs.CC) * 1 / 2);
    EXPECT_DOUBLE_EQ(r.GetDouble("SPodil U cena"), share);
    // The rounded share is added to the unit's price and the total is rounded again.
    EXPECT_DOUBLE_EQ(price, RoundToHundredths(r.GetDouble("Puvodni cena") + share));
    EXPECT_TRUE(r.GetBool("Is prislusenstvi"));
    TQXList *items = unit->Data.GetList("Prislusenstvi objekty");
    // -1 marks an accessory whose price was taken into the sum, 0 the one left out for want of a
    // volume.
    const int8_t status[] = {-1, -1, 0};
    for (uint16_t i = 0; i < 3; ++i)
        EXPECT_EQ(dynamic_cast<TQXDataObject *>(items->GetItem(i))->GetInt8("Status"), status[i]) << i;
    EXPECT_DOUBLE_EQ(dynamic_cast<TQXDataObject *>(items->GetItem(0))->GetDouble("Cena"), qg.CC);
    EXPECT_EQ(garage->Review, review.get()); // linked by the check
}

TEST_F(DomkyTest, AnnexEntriesByEdition)
{
    // The wording changes between editions 5 and 6, so one list id holds rows for several ranges.
    // Edition 141 has no range of its own within 1 to 16 and still finds the newer text.
    EXPECT_EQ(QXToUtf8(GetAnnexText(5, "Strecha domek", 0)), "se sklonitou střechou");
    EXPECT_EQ(QXToUtf8(GetAnnexText(6, "Strecha domek", 0)), "se šikmou nebo strmou střechou");
    EXPECT_EQ(QXToUtf8(GetAnnexText(141, "Strecha domek", 0)), "se šikmou nebo strmou střechou");
    // A text that does not exist comes back as a null pointer and a value as NaN, so a caller can
    // tell a missing entry from an empty or zero one and has to test before using it.
    EXPECT_EQ(GetAnnexText(16, "Strecha domek", 2), nullptr);
    EXPECT_DOUBLE_EQ(GetAnnexValue(16, "JC domek", 31), 1905);
    EXPECT_TRUE(std::isnan(GetAnnexValue(16, "JC domek", 32)));
    const TSelItems sel = GetAnnexSelItems(16, "StavebniRad");
    EXPECT_EQ(QXToUtf8(sel.Data()[5].text), "není známo");
    // The entries with the ids known to the list are followed by an end row. Code that walks the
    // items stops at this id and not at a count.
    EXPECT_EQ(sel.Data()[6].id, SEL_TABLE_END);

    struct Case {
        const char *file, *text, *message;
    } bad[] = {
        {"hodnoty.csv", "od,do,tabulka,index,hodnota\n1,16,JC domek,0,2290\n5,6,JC domek,0,2000\n",
         "řádek 3: položka se překrývá s jiným řádkem téhož rozsahu vydání"},
        {"hodnoty.csv", "od,do,tabulka,index,hodnota\n7,6,JC domek,0,2290\n",
         "řádek 2: vydání od je větší než do"},
        {"volby.csv", "od,do,seznam,id,text\n1,16,Krov,0,a\n1,1,Krov,0,b\n", "řádek 3: položka se překrývá"},
    };
    // The rows of one entry must not meet in any edition: 5 to 6 lies within 1 to 16, and 1 to 1
    // touches its first edition. The message names the later row, the one that causes the clash.
    for (const Case &c : bad)
        rulestest::ExpectTableRefused(c.file, c.text, c.message);
    // The same entry in ranges that do not meet is two rows.
    TDecreeTables tables;
    // 1 to 5 and 6 to 16 adjoin without sharing an edition, which is the way to change a value
    // from one edition to the next.
    ParseDecreeTable("hodnoty.csv", "od,do,tabulka,index,hodnota\n1,5,K,0,1\n6,16,K,0,2\n", tables);
    EXPECT_EQ(tables.Values.size(), 2u);
}

// One object of each kind written to a document file, read back and recomputed.
TEST_F(DomkyTest, DocumentRoundTripRecomputesTheSamePrices)
{
    std::vector<double> before;
    for (const char *id : DomkyVariantIds) {
        // 321.5 + 80 = 401.5 m3. The expressions are written to the file as texts with a decimal
        // comma and a product, and have to be read back as such.
        TQXMethod *m = Add(id, 16, {"321,5", "40*2"});
        // The variants share one input class, so the row can be added to each of them. It is
        // needed by the two unit kinds, which have no price without an area.
        AddArea(m, "Plocha", "85,25");
        m->Data.SetByte("Podkrovi", 1);
        Wear(m, 15, 60);
        TQuickValues q;
        before.push_back(m->Calc(q));
        // A price of 0 before and after would satisfy the comparison below without proving
        // anything.
        EXPECT_GT(before.back(), 0) << id;
    }
    // The section offers every edition's descriptor; the objects are valued under 16.
    TQXReview read;
    const std::vector<TQXMethod *> methods = rulestest::WriteAndReadBack(*review, read, DomkyMethodology().Descriptors[16]);
    // Fatal, because the loop below uses the same index for the methods, the prices and the ids.
    ASSERT_EQ(methods.size(), before.size());
    for (size_t i = 0; i < methods.size(); ++i) {
        TQXMethod *method = methods[i];
        ASSERT_NE(method, nullptr);
        // Compares the kind and not the variant, and a plain variant and its BQK twin have the
        // same kind. This check alone would not notice one being read back as the other.
        EXPECT_EQ(method->Variant->Kind,
                  TQXRegReviewHierarchy::FindVariant(Utf8ToQX(DomkyVariantIds[i]).ToCharPtr())->Kind);
        TQuickValues q;
        // The price is calculated again from the inputs read from the file, not taken from a
        // stored result.
        EXPECT_DOUBLE_EQ(method->Calc(q), before[i]) << DomkyVariantIds[i];
    }
}

} // namespace

namespace
{

TEST(DomkyTablesTest, ElementsSharesAndLifetimes)
{
    RegisterRules();
    // Size counts the end row, so a loop over the elements has to stop one before it.
    EXPECT_EQ(GetHouseConstructionList(2).Size(), 27u); // 26 elements and the end row
    EXPECT_EQ(GetHouseConstructionList(1).Size(), 26u); // no "Ostatní" under the first edition
    EXPECT_EQ(QXToUtf8(GetHouseConstructionSelItems(16).Data()[13].text), "14. Podlahy obytných místností");
    EXPECT_EQ(QXToUtf8(GetCottageConstructionList(7).Data()[1].text), "Podezdívka");
    EXPECT_EQ(QXToUtf8(GetCottageConstructionList(8).Data()[1].text), "Podezdívka jen u typu I");
    EXPECT_EQ(GetCottageConstructionList(1).Size(), 22u);
    EXPECT_EQ(GetCottageConstructionList(2).Size(), 23u);
    EXPECT_EQ(QXToUtf8(GetGarageConstructionSelItems(16).Data()[9].text), "10. Vrata");
    EXPECT_EQ(QXToUtf8(GetMinorBuildingConstructionList().Data()[5].text), "Klempířské práce");

    // One share per element: the 26 entries match the 26 elements of the house list.
    const std::vector<uint16_t> house = GetHouseShares(8, 0, 1);
    ASSERT_EQ(house.size(), 26u);
    EXPECT_EQ(house[1], 223);
    // The twelve numbers add up to 1000, so the shares are in thousandths: 297 is 29.7 %.
    EXPECT_EQ(GetGarageShares(16, 0, 1, 1),
              (std::vector<uint16_t>{71, 297, 215, 92, 53, 17, 58, 18, 11, 52, 73, 43}));
    EXPECT_EQ(GetGarageShares(16, 0, 0, 0)[0], 62);   // no attic: row 2
    // A combination without a table gives an empty vector, so a caller has to test for that before
    // it indexes the result.
    EXPECT_TRUE(GetGarageShares(7, 0, 0, 1).empty()); // not shipped
    EXPECT_EQ(GetMinorBuildingShares(16, 0, 0, 0)[1], 320);
    EXPECT_TRUE(GetMinorBuildingShares(8, 0, 1, 0).empty());
    EXPECT_TRUE(GetCottageShares(2, 0, 1, 0).empty());

    // The index starts at 0. Index 12 of a garage and 26 of a house lie one past their elements,
    // 12 and 26 in number, and still give a range, 10 to 100 years.
    struct Case {
        void (*lookup)(uint32_t, uint16_t &, uint16_t &);
        uint32_t index;
        uint16_t lo, hi;
    } cases[] = {
        {&GetGarageElementLifetime, 12, 10, 100},       {&GetGarageElementLifetime, 0, 150, 200},
        {&GetHouseElementLifetime, 22, 15, 30},         {&GetCottageElementLifetime, 19, 50, 80},
        {&GetMinorBuildingElementLifetime, 7, 80, 200}, {&GetHouseElementLifetime, 26, 10, 100},
    };
    for (const Case &c : cases) {
        // Both start at 0, a value no case expects, so a look-up that left its outputs untouched
        // would fail.
        uint16_t lo = 0, hi = 0;
        c.lookup(c.index, lo, hi);
        EXPECT_EQ(lo, c.lo) << c.index;
        EXPECT_EQ(hi, c.hi) << c.index;
    }
}

// The descriptions of the small kinds are not shipped: a table of our own in the shipped layout
// (markers and masks beside the values, texts beside the choices).
struct TSmallKindDescriptions {
    TSmallKindDescriptions()
    {
        // The made-up rows are added to the complete shipped tables, because the installed set
        // replaces the one in use as a whole.
        auto tables = LoadDecreeTables(std::string(VALMERO_TEST_DATA_DIR) + "/decree");
        // "tabulka" marks that the kind has descriptions in an edition. The index of a mask is the
        // element: 100 and 101 belong to element 0, 200 to element 1. Bit n of the mask admits
        // type row n: 1 is row 0 (A), 4 is row 2 (C), 64 is row 6 (G), and 65535 admits the rows 0
        // to 15.
        ParseDecreeTable("hodnoty.csv", "od,do,tabulka,index,hodnota\n"
                                        "1,16,Popis domek tabulka,0,1\n"
                                        "1,16,Popis domek maska,100,1\n"       // type A only
                                        "1,16,Popis domek maska,101,65535\n"   // every type
                                        "1,16,Popis domek maska,200,64\n"      // type G
                                        "8,16,Popis chata tabulka,0,1\n"
                                        "8,16,Popis chata maska,100,511\n"
                                        "1,16,Popis garaz tabulka,0,1\n"
                                        "1,16,Popis garaz maska,100,4\n"       // type C
                                        "1,16,Popis vedlejsi tabulka,0,1\n"
                                        "1,16,Popis vedlejsi maska,100,64\n",  // type G
                         *tables);
        // A text belongs to the mask with the same index and range. The quotes keep the blank at
        // the end of a text, which is what separates two texts appended one after the other.
        ParseDecreeTable("volby.csv", "od,do,seznam,id,text\n"
                                      "1,16,Popis domek,100,\"Základy A. \"\n"
                                      "1,16,Popis domek,101,\"Základy všech. \"\n"
                                      "1,16,Popis domek,200,\"Zdivo G.\"\n"
                                      "8,16,Popis chata,100,\"Základy chaty.\"\n"
                                      "1,16,Popis garaz,100,\"Základy kovové.\"\n"
                                      "1,16,Popis vedlejsi,100,\"Přístřešek.\"\n",
                         *tables);
        // Ownership passes to the installed set, so the local pointer must not be used after this
        // line.
        SetDecreeTables(std::move(tables));
    }
    // Runs at the end of the test even if a fatal assertion leaves it early, so the made-up rows
    // do not stay installed for later tests.
    ~TSmallKindDescriptions() { SetDecreeTables(nullptr); }
};

TEST(DomkyTablesTest, SmallKindDescriptionsFollowTheTypeRowAndAppendEveryMatchingRow)
{
    // Must stand before the first look-up, and stays in scope to the end of the test so that the
    // rows remain installed.
    TSmallKindDescriptions tables;
    using TAppend = int (*)(TQXString &, uint8_t, uint32_t, uint32_t);
    // The result is 0 when text was appended, 2 when the kind has a table but no row fits the type
    // and element, and 1 when the edition has no table, as for a cottage under 5, whose marker
    // starts at 8. House A takes both rows of element 0, while F has no bit in mask 1 and gets the
    // second alone.
    const struct {
        const char *What;
        TAppend Append;
        uint8_t D;
        uint32_t Row, Element;
        int Result;
        const char *Text;
    } cases[] = {
        {"house A: both rows in table order", &AppendConstructionTexts1, 10, 0, 0, 0, "Základy A. Základy všech. "},
        {"house F: the row of every type", &AppendConstructionTexts1, 10, 5, 0, 0, "Základy všech. "},
        {"house G (monolithic, cellar, one storey)", &AppendConstructionTexts1, 10, 6, 1, 0, "Zdivo G."},
        {"house A: no row of the element", &AppendConstructionTexts1, 10, 0, 1, 2, ""},
        {"house: an element without rows", &AppendConstructionTexts1, 10, 0, 2, 2, ""},
        {"cottage H", &AppendConstructionTexts2, 10, 7, 0, 0, "Základy chaty."},
        {"cottage CH (wall 4): none", &AppendConstructionTexts2, 10, 8, 0, 2, ""},
        {"cottage: an edition without table", &AppendConstructionTexts2, 5, 0, 0, 1, ""},
        {"garage C (metal)", &AppendConstructionTexts3, 10, 2, 0, 0, "Základy kovové."},
        {"garage A", &AppendConstructionTexts3, 10, 0, 0, 2, ""},
        {"minor building G (shelter)", &AppendConstructionTexts4, 10, 6, 0, 0, "Přístřešek."},
        {"minor building F", &AppendConstructionTexts4, 10, 5, 0, 2, ""},
    };
    for (const auto &c : cases) {
        TQXString text;
        EXPECT_EQ(c.Append(text, c.D, c.Row, c.Element), c.Result) << c.What;
        EXPECT_EQ(QXToUtf8(text), c.Text) << c.What;
    }
    // by the options: the attic test of a garage holds for walls of code 0 only, of a minor
    // building below 3; a cottage of wall code 4 has no variant
    TQXString text;
    // The four calls share one string, so the final text also shows that each call appends behind
    // what is there and that the refused cottage, result 2, adds nothing.
    EXPECT_EQ(AppendHouseConstructionText(text, 10, 1, 1, 1, 0), 0);
    EXPECT_EQ(AppendGarageConstructionText(text, 10, 0, 1, 1), 0);
    EXPECT_EQ(AppendMinorBuildingConstructionText(text, 10, 0, 3, 1), 0);
    EXPECT_EQ(AppendCottageConstructionText(text, 10, 0, 4, 0), 2);
    EXPECT_EQ(QXToUtf8(text), "Zdivo G.Základy kovové.Přístřešek.");
}

} // namespace
