// The recapitulation and the report data preparation on a small methodology of the bank's
// document data whose one variant hands its input figures through as results, so each test
// states the values the methods "computed".
#include "BankData.h"
#include "BankDocument.h"
#include "BankReview.h"
#include "ExportNames.h"
#include "OutputCheck.h"
#include "PrepareData.h"
#include "Recapitulation.h"

#include "Cp1250.h"
#include "KatastrData.h"
#include "Posudek.h"
#include "QXDataObject.h"
#include "QXDate.h"
#include "QXDefs.h"
#include "QXFiles.h"
#include "QXList.h"
#include "RiskTexts.h"
#include "RulesTestSupport.h"
#include "Streams.h"
#include "TestSupport.h"
#include "HookGuard.h"
#include "QXClock.h"
#include "QXRichTextStore.h"
#include "WPRtfReader.h"
#include "WPRtfWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Item tables are passed to TQXDataClass without a count, so each ends with an empty item as its
// terminator; a new item goes before it.
DataItem AddItems[] = {
    {"Rozpocet", QX_DOUBLE, {}, 0, 0, true, nullptr},
    {"IsRozpocet", QX_BOOL, {}, 0, 0, true, nullptr},
    {},
};
// The class is a local static, built at the first call. InputItems below makes that call while the
// file's globals are being initialised, and AddItems must be finished by then, so a table has to
// stand above every table whose class refers to it.
TQXDataClass &AddClass()
{
    static TQXDataClass cls("DC_TEST_RECAP_ADD", 0, AddItems);
    return cls;
}
// The number of a land valuation's parcel, reached by dotted names such as "Parcelní číslo.Kmen".
// Farmland methods use the plain items PCKmen and PCPoddeleni of the parcel instead.
DataItem ParcelNumberItems[] = {
    {"Kmen", QX_STRING, {}, 0, 0, true, nullptr},
    {"PozDíl"_cz, QX_STRING, {}, 0, 0, true, nullptr},
    {},
};
TQXDataClass &ParcelNumberClass()
{
    static TQXDataClass cls("DC_TEST_RECAP_PC", 0, ParcelNumberItems);
    return cls;
}
// A parcel of a land valuation with its current and future prices.
DataItem ParcelItems[] = {
    {"CislovaniCode", QX_DWORD, {}, 0, 0, true, nullptr},
    {"Parcelní číslo"_cz, QX_DATAOBJECT, &ParcelNumberClass(), 0, 0, true, nullptr},
    // a farmland method's parcel numbers it as the ownership sheets do
    {"PCKmen", QX_STRING, {}, 0, 0, true, nullptr},
    {"PCPoddeleni", QX_STRING, {}, 0, 0, true, nullptr},
    {"Jednotková cena"_cz, QX_DOUBLE, {}, 0, 0, true, nullptr},
    {"Jednotková cena B"_cz, QX_DOUBLE, {}, 0, 0, true, nullptr},
    {"Cena", QX_DOUBLE, {}, 0, 0, true, nullptr},
    {"Cena B", QX_DOUBLE, {}, 0, 0, true, nullptr},
    {},
};
TQXDataClass &ParcelClass()
{
    // The last argument prepares a new parcel by creating its nested number object. Without it a
    // dotted name would have no object to lead to.
    static TQXDataClass cls("DC_TEST_RECAP_PARCEL", 0, ParcelItems, 0,
                            [](TQXDataObject *o) { o->CreateDataObject("Parcelní číslo"_cz); });
    return cls;
}
// The method's own figures: "VHS" becomes the result "BQ_VHS" and so on.
DataItem InputItems[] = {
    {"VHS", QX_DOUBLE, {}, 0, 0, true, nullptr},      {"VHB", QX_DOUBLE, {}, 0, 0, true, nullptr},
    {"RCS", QX_DOUBLE, {}, 0, 0, true, nullptr},      {"RCB", QX_DOUBLE, {}, 0, 0, true, nullptr},
    {"OC", QX_DOUBLE, {}, 0, 0, true, nullptr},       {"OCB", QX_DOUBLE, {}, 0, 0, true, nullptr},
    {"Cena", QX_DOUBLE, {}, 0, 0, true, nullptr},     {"VHO", QX_DOUBLE, {}, 0, 0, true, nullptr},
    {"AdditionalBQ", QX_DATAOBJECT, &AddClass(), 0, 0, true, nullptr},
    {"Pozemky", QX_LIST, &ParcelClass(), 0, 0, true, nullptr},
    {"Typ srovnani", QX_BYTE, {}, 0, 0, true, nullptr},
    {},
};
TQXDataClass &InputClass()
{
    // New method data starts with zeros instead of empty values, so a figure that a test leaves
    // out adds nothing to a sum and does not make it empty. A test that wants an empty figure
    // writes NAN itself.
    static TQXDataClass cls("DC_TEST_RECAP_IN", 0, InputItems, 0, [](TQXDataObject *o) {
        for (const char *item : {"VHS", "VHB", "RCS", "RCB", "OC", "OCB", "Cena", "VHO"})
            o->SetDouble(item, 0);
        // The nested object has to exist before the two dotted items under it are set.
        o->CreateDataObject("AdditionalBQ");
        o->SetDouble("AdditionalBQ.Rozpocet", 0);
        o->SetBool("AdditionalBQ.IsRozpocet", false);
    });
    return cls;
}
// Four figures get the prefix "BQ_", while OC, OCB and Cena keep their names. VHO, the repair
// budget, the parcels and "Typ srovnani" have no result item, so code that needs them has to read
// the method's own data.
DataItem ResultItems[] = {
    {"BQ_VHS", QX_DOUBLE, {}, 0, 0, false, nullptr}, {"BQ_VHB", QX_DOUBLE, {}, 0, 0, false, nullptr},
    {"BQ_RCS", QX_DOUBLE, {}, 0, 0, false, nullptr}, {"BQ_RCB", QX_DOUBLE, {}, 0, 0, false, nullptr},
    {"OC", QX_DOUBLE, {}, 0, 0, false, nullptr},     {"OCB", QX_DOUBLE, {}, 0, 0, false, nullptr},
    {"Cena", QX_DOUBLE, {}, 0, 0, false, nullptr},   {},
};
TQXDataClass &ResultClass()
{
    static TQXDataClass cls("DC_TEST_RECAP_OUT", 0, ResultItems);
    return cls;
}

// Copies seven figures to the result and returns the price as the method's value. Figures a test
// does not touch come out as 0 from the input's defaults, and NAN passes through unchanged, which
// is how a test gives a method a result that is not a number.
double PassThrough(TQXMethod *method, TQuickValues &, TQXDataObject *result)
{
    // Has to name every item of ResultItems; one left out would stay empty in the result whatever
    // a test enters.
    const std::pair<const char *, const char *> pairs[] = {{"VHS", "BQ_VHS"}, {"VHB", "BQ_VHB"}, {"RCS", "BQ_RCS"},
                                                           {"RCB", "BQ_RCB"}, {"OC", "OC"},         {"OCB", "OCB"},
                                                           {"Cena", "Cena"}};
    for (const auto &[in, out] : pairs)
        result->SetDouble(out, method->Data.GetDouble(in));
    return method->Data.GetDouble("Cena");
}

// Looks for the descriptor by its id before making one, so two sections that name the same variant
// share it. A new descriptor is found by later calls without a further step here. Nothing in the
// file frees these objects, since the methodology made from them serves all the tests.
TQXMethodDesc *Descriptor(const char *variantId)
{
    // The prefix goes into the descriptor's id only. The method and the variant keep the plain id,
    // such as "AG hrre", which is the sole difference between the four farmland methods.
    const std::string id = std::string("TEST_RECAP ") + variantId;
    if (TQXMethodDesc *found = TQXRegReviewHierarchy::FindMethodDesc(id.c_str()))
        return found;
    auto *variant = new TQXMVariant(variantId, 0, 0, variantId, nullptr, "", 0, &InputClass(), &ResultClass(), nullptr,
                                    nullptr, &PassThrough, true, nullptr);
    auto *method = new TQXMMethod(variantId, 0, nullptr);
    method->Variants = {variant};
    auto *descriptor = new TQXMethodDesc(id.c_str(), variantId, nullptr);
    descriptor->DecreeMethod = method;
    // Methods of this descriptor count as used from the start: no test switches a method on, and
    // one test switches a method off to leave it out.
    descriptor->DefaultUsed = true;
    descriptor->Variants.push_back(variant);
    return descriptor;
}

// Built once and then found by its id, so the reviews of all tests work on the same sections and
// methods. It takes the bank's own document classes, which is why items like "Rekapitulace" exist
// in its documents, and combines them with the pass-through methods.
TQXMReview *RecapMethodology()
{
    if (TQXMReview *found = TQXRegReviewHierarchy::FindMethodology("TEST_RECAP"))
        return found;
    GetBQReview();  // the bank's data classes
    for (TQXDataClass *cls : {&AddClass(), &ParcelNumberClass(), &ParcelClass(), &InputClass(), &ResultClass()})
        TQXDataClass::RegisterDataClass(cls);
    // PrepareBQReviewData is handed over as the preparation procedure, so Review.PrepareData() in
    // the tests below runs it.
    auto *m = new TQXMReview(9901, "TEST_RECAP", "Test", "", &PrepareBQReviewData, nullptr);
    m->DataClass = GetReviewDataClass();
    m->DefaultData = std::make_unique<TQXDataClassObject>(GetReviewDataClass());
    m->StaticDataClass = GetStaticDataTrevankaClass();
    m->StaticDefaultData = std::make_unique<TQXDataClassObject>(GetStaticDataTrevankaClass());
    // The id is what the tests use to find a section; the group code decides which sum of the
    // recapitulation its objects enter. The two differ for "DVE" alone.
    auto section = [m](const char *id, const char *group, std::vector<TQXMethodDesc *> descriptors) {
        auto *s = new TQXMSection(id, group, id, id);
        s->Descriptors = std::move(descriptors);
        m->Sections.push_back(s);
    };
    TQXMethodDesc *plain = Descriptor("TEST RECAP");
    for (const char *group : {"SG_OBJEKTY", "SG_OSTATNI", "SG_PRISLUSENSTVI", "SG_POZEMKY", "SG_VYNOSY",
                              "SG_POROVNANI", "SG_VINICE", "SG_LESY"})
        section(group, group, {plain});
    // A section of the building group with two methods, kept apart from SG_OBJEKTY so that a test
    // can show that such an object adds nothing to the sums.
    section("DVE", "SG_OBJEKTY", {plain, Descriptor("TEST RECAP 2")});
    // The order is fixed, because the tests address these methods by index: 0 and 1 are the
    // comparisons, 2 the income of arable land, 3 that of grassland. Both sections offer all four,
    // so the rules have to choose the income variant that belongs to the section.
    section("SG_ORNA_PUDA", "SG_ORNA_PUDA",
            {Descriptor("AG bpejporov"), Descriptor("AG jtcporov"), Descriptor("AG hrre"), Descriptor("AG trava hrre")});
    section("SG_TRAVNI_POROST", "SG_TRAVNI_POROST",
            {Descriptor("AG bpejporov"), Descriptor("AG jtcporov"), Descriptor("AG hrre"), Descriptor("AG trava hrre")});
    return m;
}

// A lexicon that knows one territory.
struct OneTerritory : rulestest::FakeLexikon {
    // Any other code, such as the 700001 of some sheets, is unknown, so a test can see what
    // happens with a territory the lexicon does not have. The functions below return their names
    // whatever the code is, so a caller that skipped this check would show them.
    int8_t ValidData() const override { return KU == 600001; }
    uint32_t PSC() const override { return 37001; }
    TQXString NazevKraje() const override { return "Jihočeský kraj"_cz; }
    TQXString NazevOkresu() const override { return "České Budějovice"_cz; }
    TQXString NazevObce() const override { return "Hluboká"_cz; }
    TQXString NazevKU() const override { return "Hluboká nad Vltavou"_cz; }
};

// Gives the preparation the appraiser's data; the argument is ignored. One object is shared by all
// tests, so a test that changes the expert's number has to put 077 back.
TQXDataObject *Expert(TQXDataObject *)
{
    // the class first, so the object goes before it at exit
    static DataItem items[] = {
        {"Os cislo", QX_STRING, {}, 0, 0, true, nullptr},
        {"IC", QX_STRING, {}, 0, 0, true, nullptr},
        {"Znalec", QX_DATAOBJECT, GetAdresaClass(), 0, 0, true, nullptr},
        {"Město v 6 pádě"_cz, QX_STRING, {}, 0, 0, true, nullptr},
        {},
    };
    // The nested address is created with the object, since "Znalec.Nazev" is set right after.
    static TQXDataClass cls("DC_TEST_RECAP_USER", 0, items, 0, [](TQXDataObject *o) { o->CreateDataObject("Znalec"); });
    static const auto user = [] {
        auto u = std::make_unique<TQXDataClassObject>(&cls);
        u->SetString("Os cislo", "077");
        u->SetString("IC", "12345678");
        u->SetString("Znalec.Nazev", "Ing. Znalec");
        u->SetString("Město v 6 pádě"_cz, "Písku"_cz);
        return u;
    }();
    return user.get();
}

// Holds one document per test on the shared methodology. Add puts an object with given figures
// into the current or the future list, the code under test writes its results to Review.Data, and
// Row and Rows read the recapitulation's rows from there.
class RecapitulationTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The factory is static and set once for the suite. Derived fixtures inherit this
        // function, so their suites set the same lexicon again at their start.
        TQXReview::LexiconFactory.Set([] { return std::unique_ptr<ILexikon>(std::make_unique<OneTerritory>()); });
    }
    RecapitulationTest() : Review(RecapMethodology()) {}

    // An unknown id is recorded as a failure that names it, and the result is null.
    TQXMSection *Section(const char *id)
    {
        for (TQXMSection *s : Review.Methodology->Sections)
            if (s->Id == id)
                return s;
        ADD_FAILURE() << id;
        return nullptr;
    }

    // A used object of the section whose methods computed the given figures.
    TQXObject *Add(const char *section, std::vector<std::pair<const char *, double>> figures, bool future = false,
                   uint32_t part = PART_INDEX_ALL)
    {
        // The object gets its review and its section first, because the section brings the methods
        // whose data is filled below.
        auto object = std::make_unique<TQXObject>();
        object->Review = &Review;
        object->SetSection(Section(section));
        object->Data.SetDword("Part index", part);
        // Every method gets the same figures, so an object with several methods counts once for
        // each method that a rule adds up. The grassland test relies on this.
        for (uint16_t i = 0; i < object->GetMethodCount(); ++i)
            for (const auto &[item, value] : figures)
                object->GetMethod(i)->Data.SetDouble(item, value);
        // The pointer is kept for the caller, as the list takes the object over on the next line.
        TQXObject *raw = object.get();
        Review.Objects(future)->Insert(object.release());
        return raw;
    }

    // The state is "SS" or "BS", the lists for the current and the future state. A computation
    // rebuilds both lists, so a row has to be fetched again after each one.
    TQXDataObject *Row(const char *state, uint16_t i)
    {
        return dynamic_cast<TQXDataObject *>(Review.Data.GetList((std::string("Rekapitulace.") + state).c_str())->GetItem(i));
    }
    uint16_t Rows(const char *state)
    {
        return Review.Data.GetList((std::string("Rekapitulace.") + state).c_str())->GetSize();
    }

    TQXReview Review;
};

TEST_F(RecapitulationTest, SectionSumsTakeTheFiguresOfTheirGroupAndState)
{
    // Each case gives an object's figures, the state asked for, the returned sum and the row items
    // written beside it. The figures differ by state, so a wrong pick cannot pass: VHS 100 and RCS
    // 200 serve the current state, VHB 150 and RCB 250 the future one. Income is rounded with the
    // half upwards: 1 393 333.33 gives 1 393 000 and 1 393 500 gives 1 394 000. An empty VHS does
    // not spoil RCS, which still adds its 5.
    struct Case {
        const char *section;
        std::vector<std::pair<const char *, double>> figures;
        bool future;
        double value;
        std::vector<std::pair<const char *, double>> row;
    } cases[] = {
        {"SG_OBJEKTY", {{"VHS", 100}, {"VHB", 150}, {"RCS", 200}, {"RCB", 250}, {"AdditionalBQ.Rozpocet", 30}},
         false, 100, {{"Věcná hodnota stavby"_cz, 100}, {"Reprodukční hodnota stavby"_cz, 200}, {"Investice", 30},
                      {"Náklady na opravu"_cz, 0}}},
        {"SG_OBJEKTY", {{"VHS", 100}, {"VHB", 150}, {"RCS", 200}, {"RCB", 250}}, true, 150,
         {{"Věcná hodnota stavby"_cz, 150}, {"Reprodukční hodnota stavby"_cz, 250}}},
        {"SG_OSTATNI", {{"VHS", 10}, {"VHB", 20}, {"RCS", 30}, {"RCB", 40}}, true, 20,
         {{"Věcná hodnota ostatni"_cz, 20}, {"Reprodukční hodnota ostatni"_cz, 40}}},
        {"SG_PRISLUSENSTVI", {{"VHS", 10}, {"RCS", 30}}, false, 10,
         {{"Věcná hodnota prislusenstvi"_cz, 10}, {"Reprodukční hodnota prislusenstvi"_cz, 30}}},
        {"SG_POZEMKY", {{"OC", 500}, {"OCB", 700}}, false, 500, {{"Hodnota pozemku", 500}}},
        {"SG_POZEMKY", {{"OC", 500}, {"OCB", 700}}, true, 700, {{"Hodnota pozemku", 700}}},
        // income and comparative values count only with the future flag
        {"SG_VYNOSY", {{"Cena", 1393333.33}}, false, 0, {{"Výnosová hodnota"_cz, 0}}},
        // the bank's income value is stated in whole thousands
        {"SG_VYNOSY", {{"Cena", 1393333.33}}, true, 1393000, {{"Výnosová hodnota"_cz, 1393000}}},
        {"SG_VYNOSY", {{"Cena", 1393500}}, true, 1394000, {{"Výnosová hodnota"_cz, 1394000}}},
        {"SG_POROVNANI", {{"Cena", 800}}, true, 800, {{"Porovnávací hodnota"_cz, 800}}},
        // a value that is not a number is not added
        {"SG_OBJEKTY", {{"VHS", NAN}, {"RCS", 5}}, false, 0, {{"Věcná hodnota stavby"_cz, 0}, {"Reprodukční hodnota stavby"_cz, 5}}},
        // two methods: nothing
        {"DVE", {{"VHS", 100}, {"RCS", 200}}, false, 0, {{"Věcná hodnota stavby"_cz, 0}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.section) + (c.future ? " future" : ""));
        Review.Objects()->Clear();
        // The object goes to the current list even in the future cases. The flag passed to the sum
        // chooses which figures are read, not which list.
        Add(c.section, c.figures);
        TQXDataClassObject row(GetReviewDataClass()->FindDataClass("DC_REKAPITULACE_ITEM"));
        // The sum is taken over a group and not a section, so for "DVE" it asks for SG_OBJEKTY.
        const char *group = Section(c.section)->GroupCode.ToCharPtr();
        // With the fifth argument false the part number is not used as a filter, so the 0 given
        // here leaves nothing out.
        EXPECT_EQ(SumSectionValues(Review.Objects(), 0, &row, group, false, c.future), c.value);
        for (const auto &[item, value] : c.row)
            EXPECT_EQ(row.GetDouble(item), value) << item;
    }
}

TEST_F(RecapitulationTest, SectionSumSkipsUnusedObjectsAndOtherParts)
{
    // Part 1 gets 1, an unused object with 100, one of another group with 1000 and later one with
    // a budget only; part 2 gets 10. Filtering by part 1 has to leave 1, and without the filter
    // the sum is 1 + 10 = 11.
    Add("SG_OBJEKTY", {{"VHS", 1}}, false, 1);
    Add("SG_OBJEKTY", {{"VHS", 10}}, false, 2);
    Add("SG_OBJEKTY", {{"VHS", 100}}, false, 1)->Data.SetBool("Is used", false);
    Add("SG_OSTATNI", {{"VHS", 1000}}, false, 1);
    // a repair budget counts as investment and, when marked, as repair cost
    TQXObject *repaired = Add("SG_OBJEKTY", {{"VHS", 0}, {"AdditionalBQ.Rozpocet", 40}}, false, 1);
    repaired->GetMethod(0)->Data.SetBool("AdditionalBQ.IsRozpocet", true);
    TQXDataClassObject row(GetReviewDataClass()->FindDataClass("DC_REKAPITULACE_ITEM"));
    EXPECT_EQ(SumSectionValues(Review.Objects(), 1, &row, "SG_OBJEKTY", true, false), 1);
    EXPECT_EQ(row.GetDouble("Náklady na opravu"_cz), 40);
    EXPECT_EQ(row.GetDouble("Investice"), 40);
    // The row is used a second time, yet the returned sum is that of this call alone: 11 and not
    // 12.
    EXPECT_EQ(SumSectionValues(Review.Objects(), 1, &row, "SG_OBJEKTY", false, false), 11);
}

TEST_F(RecapitulationTest, OneRowPerStateCoversEveryUsedObjectOfAnUndividedDocument)
{
    // An undivided document takes in an object whatever part it names, so this one of part 3 has
    // to count.
    Add("SG_OBJEKTY", {{"VHS", 1000}, {"VHB", 1500}, {"RCS", 2000}, {"RCB", 2500}}, false, 3);
    Add("SG_OSTATNI", {{"VHS", 100}, {"VHB", 150}, {"RCS", 10}, {"RCB", 15}});
    Add("SG_PRISLUSENSTVI", {{"VHS", 50}, {"VHB", 60}, {"RCS", 5}, {"RCB", 6}});
    Add("SG_POZEMKY", {{"OC", 300}, {"OCB", 400}});
    Add("SG_VYNOSY", {{"Cena", 7000}});
    Add("SG_POROVNANI", {{"Cena", 8000}});
    Add("SG_OBJEKTY", {{"VHS", 3000}, {"VHB", 3500}, {"RCS", 0}, {"RCB", 0}}, true);
    // In state 0 the current total is land 300 + others 150 + accessories 60 + building 1500 =
    // 2010. State 1 takes the current figures, 300 + 100 + 50 + 1000 = 1450, and its future total
    // reads the same list: 400 + 150 + 60 + 1500 = 2110. State 2 gives 2010 again, and its future
    // total joins the land's 400 from the current list with the 3500 of the future list, which
    // makes 3900.
    struct Case {
        uint32_t typ;
        uint16_t futureRows;
        double vecnaSS, vynosSS, vecnaBS;
    } cases[] = {
        // the current state reads the future figures of the methods except with a new building
        {0, 0, 400 + 300 + 150 + 60 + 1500 - 100, 7000, 0},
        {1, 1, 300 + 100 + 50 + 1000, 0, 400 + 150 + 60 + 1500},
        {2, 1, 300 + 150 + 60 + 1500, 7000, 400 + 3500},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typ);
        Review.Data.SetDword("Typ stavby", c.typ);
        // Set back before each round, so the total checked below is one that this computation
        // wrote.
        Review.Data.SetDouble("Vecna celkem BS", 0);
        ComputeRecapitulation(&Review);
        // Still one row after several rounds, so a computation replaces the rows of the one before
        // instead of adding to them.
        ASSERT_EQ(Rows("SS"), 1);
        EXPECT_EQ(Row("SS", 0)->GetString("Název části"_cz), TQXString("Bez rozlišení částí"_cz));
        EXPECT_EQ(Rows("BS"), c.futureRows);
        // the land of the current state always takes its current value
        EXPECT_EQ(Row("SS", 0)->GetDouble("Hodnota pozemku"), 300);
        EXPECT_EQ(Review.Data.GetDouble("Vecna celkem SS"), c.typ == 0 ? 300 + 150 + 60 + 1500 : c.vecnaSS);
        // In state 1 both the income and the comparative total of the current state are 0,
        // although the objects are there: a building still to be built earns and sells nothing
        // yet.
        EXPECT_EQ(Review.Data.GetDouble("Vynosova SS"), c.vynosSS);
        EXPECT_EQ(Review.Data.GetDouble("Porovnavaci SS"), c.vynosSS == 0 ? 0 : 8000);
        EXPECT_EQ(Review.Data.GetDouble("Vecna prisl SS"), Row("SS", 0)->GetDouble("Věcná hodnota ostatni stavby"_cz));
        if (c.futureRows)
            EXPECT_EQ(Review.Data.GetDouble("Vecna celkem BS"), c.vecnaBS);
    }
}

TEST_F(RecapitulationTest, CommercialPartsGetARowEachAndTheWholeOnlyTheSharedObjects)
{
    // Type 55 together with the division kind 1 is what gives each part a row of its own; further
    // down the kind 0 brings the single row back.
    Review.Data.SetWord("Typ nemovitosti", 55);
    Review.Data.SetByte("Druh casti", 1);
    for (const char *name : {"Hala A", "Sklad B"}) {
        auto *part = new TQXPart(&Review);
        part->Data.SetString("Název"_cz, name);
        Review.Parts.Insert(part);
    }
    // The ids are read from the inserted parts, since the test does not choose them. Objects refer
    // to their part by this id.
    const uint32_t a = dynamic_cast<TQXPart *>(Review.Parts.GetItem(0))->Data.GetDword("Id");
    const uint32_t b = dynamic_cast<TQXPart *>(Review.Parts.GetItem(1))->Data.GetDword("Id");
    TQXObject *hall = Add("SG_OBJEKTY", {{"VHB", 100}, {"AdditionalBQ.Rozpocet", 7}}, false, a);
    hall->GetMethod(0)->Data.SetBool("AdditionalBQ.IsRozpocet", true);
    Add("SG_OBJEKTY", {{"VHB", 200}}, false, b);
    Add("SG_OBJEKTY", {{"VHB", 50}}, false, PART_INDEX_ALL);
    ComputeRecapitulation(&Review);
    // One row for each part, in the order of the parts, and then one for the shared objects. The
    // last row holds only what is marked for all parts, 50, so the three rows add up to 350 and
    // count nothing twice.
    ASSERT_EQ(Rows("SS"), 3);
    const char *names[] = {"Hala A", "Sklad B", "Bez rozlišení částí"_cz};
    const double values[] = {100, 200, 50};
    for (uint16_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Row("SS", i)->GetString("Název části"_cz), TQXString(names[i]));
        EXPECT_EQ(Row("SS", i)->GetDouble("Věcná hodnota"_cz), values[i]);
    }
    EXPECT_EQ(Rows("BS"), 0);
    EXPECT_EQ(Review.Data.GetDouble("Vecna celkem SS"), 350);
    // the last row sets it: the shared objects have no budget
    EXPECT_EQ(Review.Data.GetDouble("Investice SS"), 0);

    // manual sums hold in a divided document only
    Review.Data.SetBool("Rekapitulace.Manuální součty SS"_cz, true);
    // The typed 1 survives while the document is divided. With the division off the same flag has
    // no effect, and the total is computed again as 100 + 200 + 50.
    Review.Data.SetDouble("Vecna celkem SS", 1);
    ComputeRecapitulation(&Review);
    EXPECT_EQ(Review.Data.GetDouble("Vecna celkem SS"), 1);
    Review.Data.SetByte("Druh casti", 0);
    ComputeRecapitulation(&Review);
    EXPECT_EQ(Rows("SS"), 1);
    EXPECT_EQ(Review.Data.GetDouble("Vecna celkem SS"), 350);
}

TEST_F(RecapitulationTest, FarmlandCombinesComparisonAndIncome)
{
    Review.Data.SetWord("Typ nemovitosti", 99);
    // The income of the first case adds the arable method's 100 and the vineyard's 100. In the
    // second case the formula would divide the comparison by 3 for want of an income, so the plain
    // sum 100 + 50.00 is taken instead.
    struct Case {
        double bpej, jtc, hrre, vineyard;  // prices of the arable land's methods and of a vineyard
        double total;
    } cases[] = {
        {100, 0, 100, 100, 166.67},  // (100 + 0 + 2 x 200) / 3 rounded to cents
        {100, 50.004, 0, 0, 150},    // no income: q + p, each price rounded to cents
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.total);
        Review.Objects()->Clear();
        // Emptied, so that the computation fills it in again; a price that is already set by hand
        // would be kept.
        Review.Data.SetDouble("Obvykla cena SS", NAN);
        TQXObject *arable = Add("SG_ORNA_PUDA", {});
        // The four prices are written by index below, so the count is asserted first.
        ASSERT_EQ(arable->GetMethodCount(), 4);
        const double prices[] = {c.bpej, c.jtc, c.hrre, 1000};  // the grassland's income variant does not count
        for (uint16_t i = 0; i < 4; ++i)
            arable->GetMethod(i)->Data.SetDouble("Cena", prices[i]);
        if (c.vineyard != 0)
            Add("SG_VINICE", {{"Cena", c.vineyard}});
        ComputeRecapitulation(&Review);
        EXPECT_NEAR(Review.Data.GetDouble("Summa OCS"), c.total, 1e-9);
        EXPECT_NEAR(Review.Data.GetDouble("Obvykla cena SS"), c.total, 1e-9);
        EXPECT_EQ(Review.Data.GetDouble("Vynosova SS"), c.hrre + c.vineyard);
        // The price 50.004 enters the sum as 50.00, so the expected value rounds it in the same
        // way.
        EXPECT_NEAR(Review.Data.GetDouble("Porovnavaci SS"), c.bpej + std::round(c.jtc * 100) / 100, 1e-9);
        // Farmland has totals only and no recapitulation rows.
        EXPECT_EQ(Rows("SS"), 0);
    }
    // a usual price the appraiser set stays
    Review.Data.SetDouble("Obvykla cena SS", 123);
    ComputeRecapitulation(&Review);
    EXPECT_EQ(Review.Data.GetDouble("Obvykla cena SS"), 123);
}

TEST_F(RecapitulationTest, FarmlandUsualPriceFilledInFollowsTheMethodsTypedStays)
{
    Review.Data.SetWord("Typ nemovitosti", 99);
    Review.Data.SetDouble("Obvykla cena SS", NAN);
    // The income methods keep their default 0, so the usual price here is the plain sum of the two
    // comparison prices.
    TQXObject *arable = Add("SG_ORNA_PUDA", {});
    const auto price = [&](double bpej, double jtc) {
        arable->GetMethod(0)->Data.SetDouble("Cena", bpej);
        arable->GetMethod(1)->Data.SetDouble("Cena", jtc);
        ComputeRecapitulation(&Review);
        return Review.Data.GetDouble("Obvykla cena SS");
    };
    // The steps build on each other in one document. A price that the computation filled in goes
    // on following the methods, down to 0 and up again. Once 4321 has been typed it stays, in the
    // last step too, although nothing is typed there.
    const struct {
        double Bpej, Jtc;
        double Typed;  // NaN: nothing typed before the computation
        double Usual;
    } steps[] = {
        {226034, 0, NAN, 226034},
        {100000, 0, NAN, 100000},  // filled in: follows the methods
        {0, 0, NAN, 0},            // both methods fell to 0
        {5000, 0, NAN, 5000},
        {6000, 0, 4321, 4321},     // typed: kept
        {7000, 0, NAN, 4321},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.Bpej);
        // NAN in the table means that the user left the price alone, so nothing is written.
        // Writing it would empty the price and let the computation fill it in again.
        if (!std::isnan(s.Typed))
            Review.Data.SetDouble("Obvykla cena SS", s.Typed);
        EXPECT_DOUBLE_EQ(price(s.Bpej, s.Jtc), s.Usual);
    }
}

TEST_F(RecapitulationTest, GrasslandTakesItsOwnIncomeVariant)
{
    Review.Data.SetWord("Typ nemovitosti", 99);
    // All four methods hold 10. The two comparisons make 20 and one income variant makes 10, so
    // the value is (20 + 2 × 10) / 3 = 13.33; counting both income variants would give 20.
    Add("SG_TRAVNI_POROST", {{"Cena", 10}});
    ComputeRecapitulation(&Review);
    EXPECT_EQ(Review.Data.GetDouble("Porovnavaci SS"), 20);
    EXPECT_EQ(Review.Data.GetDouble("Vynosova SS"), 10);
    EXPECT_NEAR(Review.Data.GetDouble("Summa OCS"), 13.33, 1e-9);
}

// ---- report data preparation ----

class PrepareDataTest : public RecapitulationTest {
protected:
    // The expert procedure is global, so the fixture sets it for the length of one test and clears
    // it afterwards. The appraiser's number, name and town in the prepared data come from it.
    PrepareDataTest() { SetBQExpertOptionsProc(&Expert); }
    ~PrepareDataTest() override { SetBQExpertOptionsProc(nullptr); }

    // Preparation has two outputs: the returned object with the report's texts and flags, which
    // the caller owns, and Review.Data, which it updates as well. The tests check both.
    std::unique_ptr<TQXDataObject> Prepare()
    {
        std::unique_ptr<TQXDataObject> out(Review.PrepareData());
        EXPECT_TRUE(out);
        return out;
    }

    // Adds a sheet to the document. The order of the calls is the order of the sheets and decides
    // which one is the first. The territory text is made from the name, so a result shows which
    // sheet it came from.
    TQXDataObject *Sheet(const char *name, uint32_t territory = 0)
    {
        TQXDataObject *sheet = rulestest::AddRow(Review.Data, "Listy vlastnictvi", GetLvClass());
        sheet->SetString("Název"_cz, name);
        sheet->SetDword("Kód KU"_cz, territory);
        sheet->SetString("KU TXT", TQXString(name) + " k.ú."_cz);
        return sheet;
    }
    // Both persons are filled in every time. The second one appears in the results where kind is
    // 2, the joint property of spouses; the default 1 gives a single owner.
    static TQXDataObject *Owner(TQXDataObject *sheet, const char *name, uint32_t kind = 1)
    {
        TQXDataObject *w = rulestest::AddRow(*sheet, "Vlastnici", sheet->GetListClass("Vlastnici"));
        w->SetString("Nazev", name);
        w->SetString("Adresa", "Praha");
        w->SetDword("TypVlastnictviCode", kind);
        w->SetString("Vlastnik.Jmeno", "Jan");
        w->SetString("Vlastnik.Prijmeni", name);
        w->SetString("Vlastnik 2.Jmeno", "Jana");
        w->SetString("Vlastnik 2.Prijmeni", name);
        return w;
    }
    // The used flag decides whether the sheet's owners are listed for this kind of item. The text
    // of parcels does not depend on it: a parcel that is not used is still named there.
    static TQXDataObject *Item(TQXDataObject *sheet, const char *list, bool used)
    {
        TQXDataObject *row = rulestest::AddRow(*sheet, list, sheet->GetListClass(list));
        row->SetBool("IsUsed", used);
        return row;
    }
    // Joins each row as "heading|text". The first row of a list carries the heading, so the
    // entries after it begin with the bar.
    static std::vector<std::string> Entries(TQXDataObject *o, const char *list)
    {
        std::vector<std::string> out;
        TQXList *l = o->GetList(list);
        for (uint16_t i = 0; i < l->GetSize(); ++i) {
            auto *e = dynamic_cast<TQXDataObject *>(l->GetItem(i));
            out.push_back(std::string(e->GetString("Name").ToCharPtr()) + "|" + e->GetString("String").ToCharPtr());
        }
        return out;
    }
};

TEST_F(PrepareDataTest, IdentificationTexts)
{
    // The floors are added, 1 + 2 = 3, unless one of the counts is 0xFFFF, the empty value, which
    // makes the result empty too. For two of the methodology values the estimate number is put
    // together from expert number, number and year, as in 077/12/2009; the value 0 keeps the plain
    // 12. Without a date the year is blank, but the slash before it stays.
    struct Case {
        uint32_t metodika;
        uint16_t under, above, typ;
        const char *date;
        bool bq, brelka, ferna;
        uint16_t floors;
        const char *typeText;  // null: not written
        const char *year, *number;
    } cases[] = {
        {272, 1, 2, 31, "5.3.2009", false, true, false, 3, "Bytová jednotka - zjednodušená"_cz, "2009", "077/12/2009"},
        {0, 1, 0xFFFF, 50, "", false, false, false, 0xFFFF, nullptr, "", "12"},
        {256, 0xFFFF, 2, 0, "", true, false, false, 0xFFFF, "Rodinný dům"_cz, "", "077/12/"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typ);
        TQXDataObject &d = Review.Data;
        d.SetDword("Metodika", c.metodika);
        d.SetWord("Pocet PP", c.under);
        d.SetWord("Pocet NP", c.above);
        d.SetWord("Typ nemovitosti", c.typ);
        d.SetString("Datum vyhotovení"_cz, c.date);
        d.SetString("Číslo odhadu"_cz, "12");
        d.SetDword("Typ stavby", 2);
        const auto o = Prepare();
        EXPECT_EQ(o->GetBool("IsBQ"), c.bq);
        EXPECT_EQ(o->GetBool("IsBrelka"), c.brelka);
        EXPECT_EQ(o->GetBool("IsFerna"), c.ferna);
        EXPECT_EQ(o->GetWord("Pocet podlazi"), c.floors);
        // EXPECT_STREQ tells a null pointer from an empty text, so a text that is not written has
        // to be compared with an empty one.
        EXPECT_STREQ(o->GetString("Typ nemovitosti txt").ToCharPtr(), c.typeText ? c.typeText : "");
        EXPECT_STREQ(o->GetString("Typ oceneni").ToCharPtr(), "ocenění stavby v rekonstrukci"_cz);
        EXPECT_STREQ(o->GetString("Rok zhotovení"_cz).ToCharPtr(), c.year);
        EXPECT_STREQ(o->GetString("Číslo odhadu txt"_cz).ToCharPtr(), c.number);
        EXPECT_STREQ(o->GetString("Zhotovitel.ICO").ToCharPtr(), "12345678");
        EXPECT_STREQ(o->GetString("Zhotovitel.Nazev").ToCharPtr(), "Ing. Znalec");
        EXPECT_STREQ(o->GetString("Mesto6pad").ToCharPtr(), "Písku"_cz);
    }
}

// The findings page's values become the report's texts; a value no table lists writes nothing.
TEST_F(PrepareDataTest, FindingsTexts)
{
    // Zero is a proper value in these tables, as the unit's state 0 with a text of its own shows.
    // The second case holds the largest value of each type, and every text has to come out blank.
    struct Case {
        uint32_t location, certificate;
        uint8_t heating, state, unitState;
        const char *locationText, *heatingText, *certificateText, *stateText, *unitStateText;
    } cases[] = {
        {12, 2, 2, 4, 0, "úzké centrum - jiný typ zástavby"_cz, "ústřední / etážové - plyn"_cz, "Kategorie C",
         "k celkové rekonstrukci"_cz, "novostavba (do 5 let stáří)"_cz},
        {0xFFFFFFFF, 0xFFFFFFFF, 0xFF, 0xFF, 0xFF, "", "", "", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.location);
        TQXDataObject &d = Review.Data;
        d.SetDword("Poloha v obci", c.location);
        d.SetDword("EnergetickyPrukaz", c.certificate);
        d.SetByte("Vytapeni", c.heating);
        d.SetByte("Technicky stav", c.state);
        d.SetByte("Technicky stav J", c.unitState);
        const auto o = Prepare();
        EXPECT_STREQ(o->GetString("Poloha v obci txt").ToCharPtr(), c.locationText);
        EXPECT_STREQ(o->GetString("Vytapeni txt").ToCharPtr(), c.heatingText);
        EXPECT_STREQ(o->GetString("Prukaz txt").ToCharPtr(), c.certificateText);
        EXPECT_STREQ(o->GetString("Technicky stav txt").ToCharPtr(), c.stateText);
        EXPECT_STREQ(o->GetString("Technicky stav J txt").ToCharPtr(), c.unitStateText);
    }
}

TEST_F(PrepareDataTest, SpousesOnAParcelSheetGetTwoRecordsAndTwoEntries)
{
    // The sheet has a used parcel and no building, so its owners belong to the land and the list
    // for buildings stays empty.
    TQXDataObject *sheet = Sheet("LV 10");
    Owner(sheet, "Novák"_cz, 2);
    Item(sheet, "Pozemky", true)->SetString("PCKmen", "12");
    const auto o = Prepare();
    // This list is part of the document and not of the prepared object. It stays the same list
    // through the second preparation below, which only refills it.
    TQXList *owners = Review.Data.GetList("Vlastnici");
    ASSERT_EQ(owners->GetSize(), 2);
    EXPECT_STREQ(dynamic_cast<TQXDataObject *>(owners->GetItem(0))->GetString("Vlastnik.Jmeno").ToCharPtr(), "Jan");
    EXPECT_STREQ(dynamic_cast<TQXDataObject *>(owners->GetItem(1))->GetString("Vlastnik.Jmeno").ToCharPtr(), "Jana");
    const std::vector<std::string> entries = Entries(o.get(), "Vlastnici P");
    ASSERT_EQ(entries.size(), 2u);
    // A search with rfind from position 0 tests how a text begins. The first spouse's entry
    // carries the heading and the second one's does not, while both are marked SJM.
    EXPECT_EQ(entries[0].rfind("Vlastník pozemku:|SJM "_cz, 0), 0u) << entries[0];
    EXPECT_NE(entries[0].find("Jan Novák"_cz), std::string::npos) << entries[0];
    EXPECT_NE(entries[1].find("Jana Novák"_cz), std::string::npos) << entries[1];
    EXPECT_EQ(entries[1].rfind("|SJM ", 0), 0u) << entries[1];
    EXPECT_TRUE(Entries(o.get(), "Vlastnici S").empty());

    // preparing again rebuilds the document's owners rather than adding to them
    Prepare();
    EXPECT_EQ(owners->GetSize(), 2);
}

TEST_F(PrepareDataTest, SheetsProcessedByMultiLv)
{
    // The first sheet's parcel is not used and the second one's is. The parcel text names both,
    // but the land's owners at the end are those of the second sheet alone.
    TQXDataObject *first = Sheet("LV 1", 700001);
    Owner(first, "Adam");
    TQXDataObject *parcel = Item(first, "Pozemky", false);
    parcel->SetString("PCKmen", "5");
    parcel->SetString("PCPoddeleni", "2");
    TQXDataObject *second = Sheet("LV 2", 700002);
    Owner(second, "Berta");
    Item(second, "Pozemky", true)->SetString("PCKmen", "7");
    // The code 0 marks a building parcel, which is named with "st." before its number.
    dynamic_cast<TQXDataObject *>(second->GetList("Pozemky")->GetItem(0))->SetDword("CislovaniCode", 0);
    Item(second, "Stavby", true)->SetString("CPAll", "12");

    // The setting 2 joins all sheets, 0 takes the first alone. With both, the territory is the
    // second sheet's and not the first one's; with 0 the house number is blank, because the first
    // sheet lists no building.
    struct Case {
        uint8_t multi;
        const char *all, *parcels, *territory, *houses;
        std::vector<std::string> cadastre;
    } cases[] = {
        {2, "LV 1, LV 2", "5/2, st. 7", "LV 2 k.ú."_cz, "12",
         {"Katastrální údaje:|k.ú. LV 1 k.ú., kód k.ú. 700001, LV LV 1"_cz,
          "|k.ú. LV 2 k.ú., kód k.ú. 700002, LV LV 2"_cz}},
        {0, "LV 1", "5/2", "LV 1 k.ú."_cz, "", {"Katastrální údaje:|k.ú. LV 1 k.ú., kód k.ú. 700001, LV LV 1"_cz}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.multi);
        Review.Data.SetByte("Multi LV", c.multi);
        const auto o = Prepare();
        // These texts are kept in the document, so every preparation has to write them in full:
        // the second round must shorten what the first one left, down to a blank house number.
        EXPECT_STREQ(Review.Data.GetString("LVAll").ToCharPtr(), c.all);
        EXPECT_STREQ(Review.Data.GetString("PPTH Pozemky").ToCharPtr(), c.parcels);
        EXPECT_STREQ(Review.Data.GetString("PPTH Pozemky ostatni").ToCharPtr(), c.parcels);
        EXPECT_STREQ(Review.Data.GetString("PPTH KU").ToCharPtr(), c.territory);
        EXPECT_STREQ(Review.Data.GetString("PPTH Cislo popisne").ToCharPtr(), c.houses);
        EXPECT_EQ(Entries(o.get(), "Katastralni udaje"), c.cadastre);
    }
    // the second sheet holds the building, so its owner is the building's and its territory the address's
    Review.Data.SetByte("Multi LV", 2);
    // Prepared once more with both sheets, since the last round of the loop took only the first.
    const auto o = Prepare();
    ASSERT_EQ(Entries(o.get(), "Vlastnici S").size(), 1u);
    EXPECT_EQ(Review.Data.GetDword("Kód KU"_cz), 700002u);
    EXPECT_EQ(Entries(o.get(), "Vlastnici P").size(), 1u);
}

// A sheet names what it knows: the parts it leaves empty, and a territory code never set, are
// not printed as "okres ," or "kód k.ú. -1".
TEST_F(PrepareDataTest, CadastralDataLeavesOutWhatTheSheetDoesNotName)
{
    // This sheet names every part and so fixes the order and the labels of a full entry. The word
    // LV comes twice there because the label is followed by a name that begins with it.
    TQXDataObject *named = Sheet("LV 8", 700008);
    named->SetString("Kraj TXT", "Jihomoravský kraj"_cz);
    named->SetString("Okres TXT", "Brno-venkov");
    named->SetString("Obec TXT", "Kuřim"_cz);
    TQXDataObject *typed = Sheet("LV 9", 0xFFFFFFFFu);
    // The helper Sheet makes a territory text from the name. Blanking it leaves the name as the
    // only thing this sheet knows.
    typed->SetString("KU TXT", "");
    Review.Data.SetByte("Multi LV", 2);
    const auto o = Prepare();
    EXPECT_EQ(Entries(o.get(), "Katastralni udaje"),
              (std::vector<std::string>{
                  "Katastrální údaje:|Kraj Jihomoravský kraj, okres Brno-venkov, obec Kuřim, k.ú. LV 8 k.ú., kód k.ú. 700008, LV LV 8"_cz,
                  "|LV LV 9"}));
}

TEST_F(PrepareDataTest, FlatOwnersFollowTheUnitsAHouseOwnersTheBuildings)
{
    // The sheet has a used unit and an unused building. A flat, type 3, takes its owners from the
    // unit; a house, type 0, looks at the building and finds none. The unit's number is written in
    // both cases.
    TQXDataObject *sheet = Sheet("LV 3");
    Owner(sheet, "Cyril");
    Item(sheet, "Jednotky", true)->SetString("CisloJednotky", "5/12");
    Item(sheet, "Stavby", false);
    for (uint16_t typ : {3, 0}) {
        SCOPED_TRACE(typ);
        Review.Data.SetWord("Typ nemovitosti", typ);
        const auto o = Prepare();
        EXPECT_EQ(Entries(o.get(), "Vlastnici S").size(), typ == 3 ? 1u : 0u);
        EXPECT_STREQ(Review.Data.GetString("PPTH Cislo jednotky").ToCharPtr(), "5/12");
    }
}

TEST_F(PrepareDataTest, AddressFromTheLexiconOnlyForAKnownTerritory)
{
    // The lexicon knows this code, so the region, the territory's name and the postal code come
    // from it, while the street comes from the sheet.
    TQXDataObject *sheet = Sheet("LV 4", 600001);
    sheet->SetString("Ulice", "Nádražní"_cz);
    sheet->SetString("ČO"_cz, "3");
    Item(sheet, "Stavby", true)->SetString("CPAll", "15");
    auto o = Prepare();
    EXPECT_STREQ(o->GetString("Kraj txt").ToCharPtr(), "Jihočeský kraj"_cz);
    EXPECT_STREQ(o->GetString("Ku txt").ToCharPtr(), "Hluboká nad Vltavou"_cz);
    EXPECT_EQ(o->GetDword("Kód KU"_cz), 600001u);
    EXPECT_STREQ(Review.Data.GetString("Nemovitost.PSC").ToCharPtr(), "37001");
    EXPECT_NE(std::string(o->GetString("Adresa nemovitosti").ToCharPtr()).find("Hluboká"_cz), std::string::npos);
    EXPECT_STREQ(Review.Data.GetString("Ulice").ToCharPtr(), "Nádražní"_cz);

    sheet->SetDword("Kód KU"_cz, 600002);
    // Without this the 37001 of the first preparation would still be there, and the check below
    // could not tell whether the second one wrote it.
    Review.Data.SetString("Nemovitost.PSC", "");
    o = Prepare();
    EXPECT_STREQ(o->GetString("Kraj txt").ToCharPtr(), "");
    EXPECT_STREQ(o->GetString("Adresa nemovitosti").ToCharPtr(), "");
    EXPECT_STREQ(Review.Data.GetString("Nemovitost.PSC").ToCharPtr(), "");
    // The cadastral entry is made from the sheet itself, so it is there even when the lexicon does
    // not know the territory.
    EXPECT_EQ(Entries(o.get(), "Katastralni udaje").size(), 1u);
}

TEST_F(PrepareDataTest, ValuationTotalsOfAHouseWithItsLand)
{
    Review.Data.SetWord("Typ nemovitosti", 0);
    Review.Data.SetDword("Typ stavby", 0);
    // In state 0 the building counts with VHB, so the total is 1 000 000; the 1, 2 and 3 would
    // show that a wrong figure was picked.
    Add("SG_OBJEKTY", {{"VHS", 1}, {"VHB", 1000000}, {"RCS", 2}, {"RCB", 3}});
    // Values of a future state. A house in state 0 has no such state, so the preparation has to
    // empty both.
    Review.Data.SetDouble("Obvykla cena BS", 5);
    Review.Data.SetDouble("Investice BS", 5);
    Prepare();
    // no land valuation: the recapitulation's totals
    EXPECT_EQ(Review.Data.GetDouble("Vecna celkem SS"), 1000000);
    EXPECT_TRUE(std::isnan(Review.Data.GetDouble("Obvykla cena BS")));
    EXPECT_TRUE(std::isnan(Review.Data.GetDouble("Investice BS")));

    // The total grows by the land's OC and by its VHO: 1 000 000 + 200 000 + 100 000 = 1 300 000.
    // The VHO alone is the accessories' total.
    TQXObject *land = Add("SG_POZEMKY", {{"OC", 200000}, {"OCB", 1}, {"VHO", 100000}});
    Prepare();
    EXPECT_EQ(Review.Data.GetDouble("Vecna celkem SS"), 1300000);
    EXPECT_EQ(Review.Data.GetDouble("Vecna prisl SS"), 100000);

    // land keeps its future usual price
    land->Data.SetBool("Is used", false);
    // Type 5 is land. With the valuation switched off its 200 000 leaves the total and the 100 000
    // of accessories stays, which gives 1 100 000.
    Review.Data.SetWord("Typ nemovitosti", 5);
    Review.Data.SetDouble("Obvykla cena BS", 5);
    Prepare();
    EXPECT_EQ(Review.Data.GetDouble("Obvykla cena BS"), 5);
    // the first land valuation's accessories count even when its object is not used
    EXPECT_EQ(Review.Data.GetDouble("Vecna celkem SS"), 1100000);
}


// ---- classification flags, attachments, unit overview, risk lists ----

TEST_F(PrepareDataTest, KindOfPropertyFlags)
{
    // The order matters: the flags found are gathered in this order and compared with the case's
    // list as a sequence, so a case has to name its flags in the same order.
    const char *flags[] = {"IsPozemek", "IsStavba", "IsJednotka", "IsByt", "IsSimpleByt", "IsNebyt", "IsRD",
                           "IsChata", "IsGaraz", "IsBytovyDum", "IsKomercni", "IsPuda", "IsDeveloperskyProjekt",
                           "IsPosudek", "IsSimplePorov", "IsTableKonstrukce"};
    // Types from 100 up get the flags of the type 100 lower: 107 is an apartment building like 7,
    // and 104 a non-residential unit like 4. IsTableKonstrukce needs a structure and also a type
    // that shows it; commercial property and land do not get it. IsPosudek follows the kind of
    // result. IsSimplePorov is set for type 31 without any comparative valuation, while 104 needs
    // one of kind 2.
    struct Case {
        uint16_t typ;
        uint8_t result;
        bool structure;
        uint8_t comparison;  // "Typ srovnani" of a comparative valuation; 0: none
        std::vector<std::string> set;  // the flags of the list above that are true
    } cases[] = {
        {31, 0, true, 0, {"IsJednotka", "IsByt", "IsSimpleByt", "IsSimplePorov", "IsTableKonstrukce"}},
        {55, 1, true, 0, {"IsStavba", "IsKomercni", "IsPosudek"}},
        {99, 0, false, 0, {"IsPuda"}},
        {81, 1, false, 0, {"IsStavba", "IsDeveloperskyProjekt"}},
        {5, 0, true, 0, {"IsPozemek"}},
        {0, 0, false, 0, {"IsStavba", "IsRD"}},
        {0, 0, true, 0, {"IsStavba", "IsRD", "IsTableKonstrukce"}},
        {107, 0, true, 0, {"IsStavba", "IsBytovyDum", "IsTableKonstrukce"}},
        {2, 0, false, 0, {"IsStavba", "IsGaraz"}},
        {104, 0, false, 2, {"IsJednotka", "IsNebyt", "IsSimplePorov"}},  // internal type, simplified comparison
        {4, 0, false, 2, {"IsJednotka", "IsNebyt"}},                     // the ordinary type does not look
        {104, 0, false, 1, {"IsJednotka", "IsNebyt"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.typ << " structure " << c.structure << " comparison " << +c.comparison);
        // Objects of the case before would otherwise set flags in this one.
        Review.Objects(false)->Clear();
        if (c.structure)
            Add("SG_OBJEKTY", {{"VHS", 1}});
        if (c.comparison != 0)
            Add("SG_POROVNANI", {})->GetMethod(0)->Data.SetByte("Typ srovnani", c.comparison);
        Review.Data.SetWord("Typ nemovitosti", c.typ);
        Review.Data.SetByte("Type of result", c.result);
        const auto o = Prepare();
        std::vector<std::string> set;
        for (const char *flag : flags)
            if (o->GetBool(flag))
                set.push_back(flag);
        // Comparing whole lists catches a flag that is set wrongly as well as one that is left
        // out, and a failure prints both lists by name.
        EXPECT_EQ(set, c.set);
    }
}

TEST_F(PrepareDataTest, StateOfTheBuildingAndItsFutureCharacteristics)
{
    TQXDataObject &d = Review.Data;
    Review.Data.SetWord("Typ nemovitosti", 0);
    TQXObject *building = Add("SG_OBJEKTY", {{"VHS", 1}});
    // In state 0 the budget flag follows the mark in the method, while states 1 and 2 report a
    // budget without one. With a future state, "Konstrukce BS" takes over the current 4 and the
    // other items keep the 9 entered; state 0 clears them all to 0.
    const struct {
        uint32_t typ;
        bool budget;
        const char *state;
        bool budgetPresent;
        uint8_t construction, heating;  // the future state's after the preparation
    } cases[] = {
        {0, false, "IsStavajiciStav", false, 0, 0},
        {0, true, "IsStavajiciStav", true, 0, 0},
        {1, false, "IsNovostavba", true, 4, 9},
        {2, false, "IsRekonstrukce", true, 4, 9},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typ);
        d.SetDword("Typ stavby", c.typ);
        d.SetByte("Konstrukce", 4);
        // The preparation changes these items, so each round enters the 9 again.
        for (const char *item : {"Konstrukce BS", "Druh vytapeni BS", "Druh vyuziti BS", "Druh polohy BS"})
            d.SetByte(item, 9);
        d.SetDword("Druh pripojky BS", 9);
        building->GetMethod(0)->Data.SetBool("AdditionalBQ.IsRozpocet", c.budget);
        const auto o = Prepare();
        // Each flag is compared with the expected one, so exactly one of the three may be set.
        for (const char *flag : {"IsStavajiciStav", "IsNovostavba", "IsRekonstrukce"})
            EXPECT_EQ(o->GetBool(flag), std::string(flag) == c.state) << flag;
        EXPECT_EQ(o->GetBool("IsRozpocetPresent"), c.budgetPresent);
        EXPECT_EQ(d.GetByte("Konstrukce BS"), c.construction);
        EXPECT_EQ(d.GetByte("Druh vytapeni BS"), c.heating);
        EXPECT_EQ(d.GetByte("Druh polohy BS"), c.heating);
        EXPECT_EQ(d.GetDword("Druh pripojky BS"), c.heating);
    }
    // the dates of the building
    d.SetString("Datum dokonceni", "1.1.1990");
    d.SetString("Datum zmeny", "");
    d.SetString("Datum rekonstrukce", "2005");
    const auto o = Prepare();
    EXPECT_TRUE(o->GetBool("SD"));
    EXPECT_FALSE(o->GetBool("ZS"));
    EXPECT_TRUE(o->GetBool("RS"));
}

bool gAutoOverview = false;

TEST_F(PrepareDataTest, AttachmentPagesFileFlagsAndOverview)
{
    // Stands before the change of the hook and lasts to the end of the test, so that the option
    // set here does not reach other tests.
    testsupport::HookGuard hooks;
    // The function captures nothing and reads the global at each call, so the loop below switches
    // the option just by changing the variable.
    AutoAttachmentOverviewOption.Set([] { return gAutoOverview; });
    TQXDataObject &d = Review.Data;
    TQXList *records = d.GetList("Podklady.Podklady");
    // With the list emptied first, the record indexes used below match the rows of the table.
    records->Clear();
    // Only attached records count towards the pages, 3 + 4 = 7 without the 10 of B. The overview
    // text, by contrast, names B as well.
    const struct {
        const char *title;
        bool attached;
        uint32_t pages;
        uint8_t kind;
    } rows[] = {{"A", true, 3, 30}, {"B", false, 10, 20}, {"Č"_cz, true, 4, 5}};
    for (const auto &r : rows) {
        TQXDataObject *record = rulestest::AddRow(d, "Podklady.Podklady", d.GetListClass("Podklady.Podklady"));
        record->SetString("Text", r.title);
        record->SetBool("Příloha"_cz, r.attached);
        record->SetDword("Počet stran"_cz, r.pages);
        TQXDataObject *file = rulestest::AddRow(*record, "Soubory", record->GetListClass("Soubory"));
        file->SetByte("Druh podkladu", r.kind);
    }
    const char *photoFlags[] = {"IsDruhFoto1", "IsDruhFoto2", "IsDruhFoto3", "IsDruhFoto33",
                                "IsDruhFoto4", "IsDruhFoto5", "IsDruhFoto6", "IsDruhFoto8"};
    // One set of flags for each record: kind 30 sets IsDruhFoto1, kind 5 sets IsDruhFoto33, and
    // kind 20 sets none of those checked.
    const std::vector<std::vector<std::string>> expectedFlags = {{"IsDruhFoto1"}, {}, {"IsDruhFoto33"}};

    for (bool automatic : {false, true}) {
        SCOPED_TRACE(automatic);
        gAutoOverview = automatic;
        const auto o = Prepare();
        EXPECT_EQ(o->GetWord("Počet stran příloh"_cz), 7);
        for (uint16_t i = 0; i < records->GetSize(); ++i) {
            // The flags are written to the file rows of the document itself, so they are read from
            // there and not from the prepared object.
            auto *file = dynamic_cast<TQXDataObject *>(
                dynamic_cast<TQXDataObject *>(records->GetItem(i))->GetList("Soubory")->GetItem(0));
            std::vector<std::string> set;
            for (const char *flag : photoFlags)
                if (file->GetBool(flag))
                    set.push_back(flag);
            EXPECT_EQ(set, expectedFlags[i]) << i;
        }
        EXPECT_EQ(o->GetBool("Auto podklady"), automatic);
        TQXRichTextStore *overview = o->GetRichText("Prehled podkladu");
        if (!automatic) {
            // With the option off the text may be absent or empty; both mean that no overview was
            // written.
            EXPECT_TRUE(overview == nullptr || overview->IsEmpty());
            continue;
        }
        ASSERT_NE(overview, nullptr);
        TWPDocument text;
        // The stored RTF is read back and compared as plain text, so the check depends on the
        // paragraphs and not on how the RTF is written.
        ReadRtf(overview->GetRtf(), text);
        EXPECT_EQ(DocumentToText(text), "A\r\nB\r\n"_cz "Č"_cz);
        EXPECT_EQ(text.FontName(text.Par(0)->DefaultAttr.FontNr), "Arial Narrow");
    }
}

TEST_F(PrepareDataTest, FutureLandOfACommercialPropertyUnderReconstruction)
{
    TQXDataObject &d = Review.Data;
    d.SetWord("Typ nemovitosti", 53);
    // Each land has one parcel whose "B" prices differ from the current ones. For 100 the price is
    // 1000 against 2000 and the unit price 100 against 101, so a result shows which of them was
    // used.
    for (double price : {100.0, 200.0}) {
        TQXObject *land = Add("SG_POZEMKY", {{"OC", price}});
        TQXDataObject *parcel = rulestest::AddRow(land->GetMethod(0)->Data, "Pozemky", &ParcelClass());
        parcel->SetDouble("Jednotková cena"_cz, price);
        parcel->SetDouble("Cena", price * 10);
        parcel->SetDouble("Jednotková cena B"_cz, price + 1);
        parcel->SetDouble("Cena B", price * 20);
    }
    Add("SG_OBJEKTY", {{"VHS", 5}});
    // A land valuation that is already in the future list. The preparation has to drop it in
    // favour of copies of the current land, whereas the building added to the same list below must
    // stay.
    TQXObject *edited = Add("SG_POZEMKY", {{"OC", 7}}, true);
    edited->Data.SetString("Nazev", "upraveny");
    Add("SG_OBJEKTY", {{"VHB", 6}}, true);

    // State 0 comes first and state 2 twice, so the last preparation meets the copies that the one
    // before it made.
    for (uint32_t typ : {0u, 2u, 2u}) {
        d.SetDword("Typ stavby", typ);
        Prepare();
    }
    // every preparation replaces the land copies, the building of the future state stays
    TQXList *future = Review.Objects(true);
    // Two copies of the land and the one building of the future state. The current state's
    // building is not copied, and the edited land is gone.
    ASSERT_EQ(future->GetSize(), 3);
    std::vector<double> prices, unitPrices;
    for (uint16_t i = 0; i < future->GetSize(); ++i) {
        auto *object = dynamic_cast<TQXObject *>(future->GetItem(i));
        if (object->Section->GroupCode != "SG_POZEMKY")
            continue;
        TQXMethod *method = object->GetMethod(0);
        // A copied method has to point to the copy and to this review. If it kept pointing to the
        // object it was copied from, later computations would work with the current state's land.
        EXPECT_EQ(method->Object, object);
        EXPECT_EQ(method->Review, &Review);
        auto *parcel = dynamic_cast<TQXDataObject *>(method->Data.GetList("Pozemky")->GetItem(0));
        // The ordinary price items of a copy hold the "B" prices of the original: 100 × 20 = 2000,
        // with the unit price 100 + 1 = 101.
        prices.push_back(parcel->GetDouble("Cena"));
        unitPrices.push_back(parcel->GetDouble("Jednotková cena"_cz));
    }
    EXPECT_EQ(prices, (std::vector<double>{2000, 4000}));
    EXPECT_EQ(unitPrices, (std::vector<double>{101, 201}));
    // the current state's land keeps its own prices
    auto *current = dynamic_cast<TQXDataObject *>(Review.GetObject(0)->GetMethod(0)->Data.GetList("Pozemky")->GetItem(0));
    EXPECT_EQ(current->GetDouble("Cena"), 1000);

    // with owners, spouses, attachments and a unit overview besides, preparing again changes nothing
    TQXDataObject *sheet = Sheet("LV 1", 600001);
    Owner(sheet, "Novák"_cz, 2);
    Item(sheet, "Stavby", true)->SetString("CPAll", "3");
    Item(sheet, "Pozemky", true)->SetString("PCKmen", "8");
    TQXDataObject *record = rulestest::AddRow(d, "Podklady.Podklady", d.GetListClass("Podklady.Podklady"));
    rulestest::AddRow(*record, "Soubory", record->GetListClass("Soubory"))->SetByte("Druh podkladu", 3);
    // This run takes in the newly added data, and the document is written out after it and again
    // after one more run. Equal bytes show that preparing an unchanged document adds nothing and
    // reorders nothing, in the copied land as well as in the owners and flags.
    Prepare();
    TMemoryStream once;
    Review.Write(once);
    Prepare();
    TMemoryStream twice;
    Review.Write(twice);
    EXPECT_EQ(testsupport::StreamBytes(twice), testsupport::StreamBytes(once));
}

// Here ref is the idx of the flat that a garage belongs to. The floor is taken from idx and the
// net price is half the price, so expected values can be worked out from the arguments. An empty
// price gives an empty net price.
TQXDataObject *Unit(TQXDataObject *overview, const char *list, uint32_t idx, uint32_t ref, const char *building,
                    const char *number, double price)
{
    TQXDataObject *u = rulestest::AddRow(*overview, list, overview->GetListClass(list));
    u->SetDword("Idx jednotka", idx);
    u->SetDword("Ref jednotka", ref);
    u->SetString("Objekt", building);
    u->SetString("Cislo", number);
    u->SetInt8("Podlazi", static_cast<int8_t>(idx));
    u->SetDouble("OCS", price);
    u->SetDouble("OCSDPH", std::isnan(price) ? price : price / 2);
    return u;
}

TEST_F(PrepareDataTest, GaragesLinkedToTheirFlat)
{
    TQXDataObject *overview = Review.Data.GetDataObject("Přehled jednotek"_cz);
    struct Garage {
        uint32_t ref;
        const char *building, *number;
        double price;
    };
    const double none = NAN;
    // In the first case two garages refer to flat 7: 100 000 + 150 000 = 250 000, with the flat 1
    // 250 000, and net 500 000 + 125 000 = 625 000. A name is dropped only when it follows its
    // equal, so buildings A, B, A stay three while the numbers 1, 1, 2 become two. A linked garage
    // without a price makes all three sums empty. The flat numbers 0 and 0xFFFFFFFF match nothing,
    // even a garage with the same reference.
    struct Case {
        const char *name;
        uint32_t flat;
        std::vector<Garage> garages;
        bool linked;
        const char *buildings, *numbers;
        int8_t floor;
        double garagePrice, total, totalNet;
    } cases[] = {
        {"one building twice", 7, {{7, "A", "1", 100000}, {3, "B", "9", 1}, {7, "A", "2", 150000}}, true, "A", "1, 2", 7,
         250000, 1250000, 625000},
        {"A, B, A", 7, {{7, "A", "1", 1}, {7, "B", "1", 1}, {7, "A", "2", 1}}, true, "A, B, A", "1, 2", 7, 3,
         1000003, 500001.5},
        {"a garage without a price", 7, {{7, "A", "1", 1}, {7, "A", "2", none}}, true, "A", "1, 2", 7, none, none, none},
        {"no garage of the flat", 7, {{3, "A", "1", 1}}, false, "", "", -128, none, 1000000, 500000},
        {"a flat without a number", 0, {{0, "A", "1", 1}}, false, "", "", -128, none, 1000000, 500000},
        {"a flat without a value", 0xFFFFFFFF, {{0xFFFFFFFF, "A", "1", 1}}, false, "", "", -128, none, 1000000, 500000},
    };
    // An empty value is not-a-number and so differs from itself; here two empty values count as
    // equal.
    const auto same = [](double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        overview->GetList("Garaze")->Clear();
        TQXDataObject *flat = Unit(overview, "Byty", c.flat, 0, "D", "5", 1000000);
        // Every garage gets idx 7 and with it floor 7, the value expected in GPodlazi. The -128 of
        // the other cases is what stays there when no garage is linked.
        for (const Garage &g : c.garages)
            Unit(overview, "Garaze", 7, g.ref, g.building, g.number, g.price);
        // Besides its result the call writes the garages' names and sums into the flat's own row,
        // which the checks below read. Without a linked garage the totals are still written and
        // equal the flat's own prices.
        EXPECT_EQ(SumLinkedGarages(overview->GetList("Garaze"), flat, "OCS", "OCSDPH"), c.linked);
        EXPECT_STREQ(flat->GetString("GObjekt").ToCharPtr(), c.buildings);
        EXPECT_STREQ(flat->GetString("GCislo").ToCharPtr(), c.numbers);
        EXPECT_EQ(flat->GetInt8("GPodlazi"), c.floor);
        EXPECT_TRUE(same(flat->GetDouble("GOC"), c.garagePrice)) << flat->GetDouble("GOC");
        EXPECT_TRUE(same(flat->GetDouble("COC"), c.total)) << flat->GetDouble("COC");
        EXPECT_TRUE(same(flat->GetDouble("COCDPH"), c.totalNet)) << flat->GetDouble("COCDPH");
        // Done after all the checks, since flat points to a row of this list.
        overview->GetList("Byty")->Clear();
    }
}

TEST_F(PrepareDataTest, UnitOverviewSums)
{
    TQXDataObject &d = Review.Data;
    d.SetWord("Typ nemovitosti", 6);
    // the current state and the future state have different units
    const auto fill = [](TQXDataObject *overview, double scale) {
        // Emptied first, so the sums come from the units below and from nothing else.
        for (const char *list : {"Byty", "Nebyty", "Garaze"})
            overview->GetList(list)->Clear();
        // The flats have an area of 100, 110 when adjusted, and cost 2 200 000 together. Garage 4
        // belongs to flat 2; garage 5 has an area but no price.
        const struct {
            const char *list;
            uint32_t idx, ref;
            double area, adjusted, price;
        } units[] = {
            {"Byty", 1, 0, 45, 50, 1000000},  {"Byty", 2, 0, 55, 60, 1200000}, {"Nebyty", 3, 0, 30, 0.5, 90000},
            {"Garaze", 4, 2, 18, 0, 300000},  {"Garaze", 5, 0, 20, 0, NAN},
        };
        for (const auto &u : units) {
            TQXDataObject *row = Unit(overview, u.list, u.idx, u.ref, "A", "1", u.price);
            row->SetDouble("Plocha", u.area);
            row->SetDouble("Upravena plocha", u.adjusted);
            for (const char *item : {"Plocha balkon", "Plocha sklep", "Plocha zahrada"})
                row->SetDouble(item, 1);
            // The same in all five units, so a total tells by its scale which overview it came
            // from: UC adds up to 50 or 500, and CV to 100 or 1000.
            row->SetDouble("UC", scale);
            row->SetDouble("CV", 2 * scale);
        }
    };
    fill(d.GetDataObject("Přehled jednotek"_cz), 10);
    fill(d.GetDataObject("Přehled jednotek BS"_cz), 100);
    const auto o = Prepare();
    // A unit price is the price by the adjusted area: 2 200 000 / 110 = 20 000. The
    // non-residential area of 0.5 gives 0 and not 180 000. The garages have no adjusted area, so
    // their plain 38 is used: 300 000 / 38 = 7894.7, stated as 7895; the garage without a price
    // adds its area only.
    const std::pair<const char *, double> sums[] = {
        {"BPlocha", 100}, {"BBalkon", 2}, {"BSklep", 2},  {"BZahrada", 2}, {"BCelkem", 110}, {"BJC", 20000},
        {"NPlocha", 30},  {"NBalkon", 1}, {"NCelkem", 0.5}, {"NJC", 0},     {"GPlocha", 38},  {"GCelkem", 38},
        {"GJC", 7895},
    };
    for (const auto &[item, value] : sums)
        EXPECT_DOUBLE_EQ(o->GetDouble(item), value) << item;
    EXPECT_EQ(o->GetDword("BCount"), 2u);
    EXPECT_EQ(o->GetDword("NCount"), 1u);
    EXPECT_EQ(o->GetDword("GCount"), 2u);
    EXPECT_TRUE(o->GetBool("IsBytyExtraTable"));
    auto *second = dynamic_cast<TQXDataObject *>(d.GetList("Přehled jednotek.Byty"_cz)->GetItem(1));
    // The preparation also links the garages in the document's rows: flat 2 with garage 4 gives 1
    // 200 000 + 300 000.
    EXPECT_EQ(second->GetDouble("COC"), 1500000);

    // comparative and income totals by the state valued
    const struct {
        // In state 1 the units of the first overview are those to be built, so their 50 goes to
        // the future total and the current one is empty. State 2 is the only one that reads the
        // second overview, which brings 500 and 1000.
        uint32_t typ;
        double compSS, compBS, incomeSS, incomeBS;
    } states[] = {{0, 50, NAN, 100, NAN}, {1, NAN, 50, NAN, 100}, {2, 50, 500, 100, 1000}};
    const auto same = [](double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; };
    for (const auto &s : states) {
        SCOPED_TRACE(s.typ);
        d.SetDword("Typ stavby", s.typ);
        Prepare();
        EXPECT_TRUE(same(d.GetDouble("Porovnavaci SS"), s.compSS)) << d.GetDouble("Porovnavaci SS");
        EXPECT_TRUE(same(d.GetDouble("Porovnavaci BS"), s.compBS)) << d.GetDouble("Porovnavaci BS");
        EXPECT_TRUE(same(d.GetDouble("Vynosova SS"), s.incomeSS)) << d.GetDouble("Vynosova SS");
        EXPECT_TRUE(same(d.GetDouble("Vynosova BS"), s.incomeBS)) << d.GetDouble("Vynosova BS");
    }
    // a house has no unit overview to sum
    d.SetWord("Typ nemovitosti", 0);
    d.SetDword("Typ stavby", 0);
    // The count keeps the empty value of its type, which shows that the units still in the
    // document were not summed.
    EXPECT_EQ(Prepare()->GetDword("BCount"), 0xFFFFFFFFu);
}

// A lexicon that remembers the day it was asked for; it knows the stand-in territory 727121
// as well, so a preparation that falls back on it shows.
int32_t gAskedDay = 0;
// The preparation gets its lexicon from the factory, out of the test's reach, so the day it asks
// for is kept in a global.
struct DatedTerritory : OneTerritory {
    void SetDatum(int32_t day) override { gAskedDay = day; }
    int8_t ValidData() const override { return KU == 600001 || KU == 727121; }
};

TEST_F(PrepareDataTest, LexiconOnTodayAndOnlyForAKnownSheet)
{
    testsupport::HookGuard hooks;
    // Overrides the lexicon of the whole suite, which the other tests still need, hence the guard
    // above.
    TQXReview::LexiconFactory.Set([] { return std::unique_ptr<ILexikon>(std::make_unique<DatedTerritory>()); });
    // A fixed day makes the day number expected below independent of when the test runs. The clock
    // is declared before its guard and so outlives it.
    const TQXFixedClock clock(2026, 3, 15, 12);
    TQXClockGuard guard(clock);
    TQXDataObject &d = Review.Data;
    // The document names a known territory but has no sheet. Settings 0 and 2 take the territory
    // from the sheets, so neither may fall back on the document's code and replace this postal
    // code; setting 1 does use that code.
    d.SetString("Nemovitost.PSC", "39701");
    d.SetDword("Kód KU"_cz, 600001);

    // no sheet: nothing names the property's territory, the user's postal code stays
    for (uint8_t multi : {0, 2}) {
        d.SetByte("Multi LV", multi);
        const auto o = Prepare();
        EXPECT_STREQ(d.GetString("Nemovitost.PSC").ToCharPtr(), "39701");
        EXPECT_STREQ(o->GetString("Obec txt").ToCharPtr(), "");
    }
    // the territory kept in the document
    d.SetByte("Multi LV", 1);
    const auto o = Prepare();
    EXPECT_STREQ(d.GetString("Nemovitost.PSC").ToCharPtr(), "37001");
    EXPECT_STREQ(o->GetString("Obec txt").ToCharPtr(), "Hluboká"_cz);
    EXPECT_EQ(gAskedDay, 46096);  // 15.3.2026 in days since 30.12.1899
}

TEST_F(PrepareDataTest, OwnerListsOfAnObjectFilledAgain)
{
    TQXDataObject *sheet = Sheet("LV 10");
    Owner(sheet, "Novák"_cz);
    Item(sheet, "Pozemky", true);
    Item(sheet, "Stavby", true);
    // The procedure takes the object by reference: the first call creates it from null and the
    // second fills the same one again. The lists have to be rebuilt then, or each would hold the
    // owner twice.
    TQXDataObject *o = nullptr;
    PrepareBQReviewData(&Review, o);
    std::unique_ptr<TQXDataObject> owned(o);
    PrepareBQReviewData(&Review, o);
    EXPECT_EQ(Entries(o, "Vlastnici P").size(), 1u);
    EXPECT_EQ(Entries(o, "Vlastnici S").size(), 1u);
}

// Farmland names the parcels its farmland methods value, not those of a land valuation its
// pages cannot show; a house names its land valuation's parcels.
TEST_F(PrepareDataTest, FarmlandNamesTheParcelsItValues)
{
    // Adds a parcel numbered in the way of the farmland methods, by the two plain items, and
    // leaves the nested number blank.
    const auto parcel = [](TQXMethod *method, const char *stem, const char *sub) {
        TQXDataObject *p = rulestest::AddRow(method->Data, "Pozemky", &ParcelClass());
        p->SetString("PCKmen", stem);
        p->SetString("PCPoddeleni", sub);
        return p;
    };
    TQXObject *land = Add("SG_POZEMKY", {});
    TQXDataObject *building = rulestest::AddRow(land->GetMethod(0)->Data, "Pozemky", &ParcelClass());
    // The land valuation's parcel has its number in the nested object and the code 0, so it is
    // named "st. 846/2".
    building->SetDword("CislovaniCode", 0);
    building->SetString("Parcelní číslo.Kmen"_cz, "846");
    building->SetString("Parcelní číslo.PozDíl"_cz, "2");
    TQXObject *arable = Add("SG_ORNA_PUDA", {});
    arable->Data.SetBool("Is used", true);
    // one parcel valued by two methods is named once; a method left out names nothing
    for (uint16_t m : {0, 1}) {
        parcel(arable->GetMethod(m), "1210", "");
        parcel(arable->GetMethod(m), "1211", "3");
    }
    parcel(arable->GetMethod(2), "1212", "");
    // A method that is not used here and an object that is not used below: neither 1212 nor 1300
    // may appear in the text, even for farmland.
    arable->GetMethod(2)->Used = false;
    TQXObject *grass = Add("SG_TRAVNI_POROST", {});
    grass->Data.SetBool("Is used", false);
    parcel(grass->GetMethod(0), "1300", "");

    // The same objects serve both types, so the type alone decides whose parcels are named.
    const std::pair<uint16_t, const char *> cases[] = {{99, "1210, 1211/3"}, {0, "st. 846/2"}};
    for (const auto &[type, named] : cases) {
        Review.Data.SetWord("Typ nemovitosti", type);
        EXPECT_STREQ(Prepare()->GetString("Pozemky").ToCharPtr(), named) << type;
    }
}

TEST_F(PrepareDataTest, YearOfTheDateOfPreparation)
{
    // Day and month may have one digit or two, the date may be a year alone, and a space before or
    // after it does not matter. An empty date gives an empty year.
    const std::pair<const char *, const char *> cases[] = {
        {"5.3.2009", "2009"}, {"05.03.2009", "2009"}, {"2011", "2011"}, {"", ""}, {"5.3.2009 ", "2009"}, {" 1.1.2010", "2010"},
    };
    for (const auto &[date, year] : cases) {
        Review.Data.SetString("Datum vyhotovení"_cz, date);
        EXPECT_STREQ(Prepare()->GetString("Rok zhotovení"_cz).ToCharPtr(), year) << date;
    }
}

// The bank's own methodology: its risk table answers for the document's type.
class RiskListTest : public ::testing::Test {
protected:
    // This fixture does not derive from the ones above, so it sets the lexicon for its own suite.
    static void SetUpTestSuite()
    {
        TQXReview::LexiconFactory.Set([] { return std::unique_ptr<ILexikon>(std::make_unique<OneTerritory>()); });
    }
    // Type 0, a family house, is set before any risk is asked for, because the questions and their
    // kinds depend on the type.
    RiskListTest() : Review(GetBQReview()) { Review.Data.SetWord("Typ nemovitosti", 0); }

    // The first risk of the group that has the kind; -1 when none.
    int Find(uint8_t group, uint8_t kind)
    {
        // Only the returned kind matters here; the texts are dropped, and a caller that needs them
        // asks again with the index found.
        std::vector<TQXString> texts;
        for (uint8_t n = 0; n < BankRiskGroups[group].Count; ++n)
            if (GetRiskTexts(&Review, group, n, &texts) == kind)
                return n;
        return -1;
    }
    // The item name ends in "%", which takes the index given as the last argument. The state 0 is
    // an open question and 1 the answer "no risk"; what a higher value means depends on the kind.
    void Mark(uint8_t group, uint8_t risk, uint8_t state)
    {
        Review.Data.SetByte((std::string(BankRiskGroups[group].DocumentItem) + ".%").c_str(), state, risk);
    }
    // Packs an entry into one string: five digits for Val1, Val2, IsVal2, Extend and Neposouzeno,
    // then a space and the text. The tests cut it at position 6, which holds as long as Extend has
    // one digit.
    static std::vector<std::string> Listed(TQXDataObject *o, uint8_t group)
    {
        std::vector<std::string> out;
        TQXList *l = o->GetList(BankRiskGroups[group].ListItem);
        for (uint16_t i = 0; i < l->GetSize(); ++i) {
            auto *e = dynamic_cast<TQXDataObject *>(l->GetItem(i));
            out.push_back(std::to_string(e->GetBool("Val1")) + std::to_string(e->GetBool("Val2")) +
                          std::to_string(e->GetBool("IsVal2")) + std::to_string(e->GetDword("Extend")) +
                          std::to_string(e->GetBool("Neposouzeno")) + " " +
                          e->GetString("String1").ToCharPtr());
        }
        return out;
    }
    // Calls the procedure directly with a null object, which it creates, and takes that object
    // over.
    std::unique_ptr<TQXDataObject> Prepare()
    {
        TQXDataObject *o = nullptr;
        PrepareBQReviewData(&Review, o);
        return std::unique_ptr<TQXDataObject>(o);
    }
    TQXReview Review;
};

TEST_F(RiskListTest, EntriesByKindAndState)
{
    // Every risk gets a state, so nothing below depends on what a new document holds.
    for (uint8_t group = 0; group < 4; ++group)
        for (uint8_t n = 0; n < BankRiskGroups[group].Count; ++n)
            Mark(group, n, 0);
    // Nothing marked: every question is listed as not assessed, never as answered "no risk", and
    // no group claims it has no risks while one of its questions is open.
    auto o = Prepare();
    for (uint8_t group = 0; group < 4; ++group) {
        SCOPED_TRACE(+group);
        const std::vector<std::string> listed = Listed(o.get(), group);
        // A group that lists no question says "nejsou" even now; a group with an open one leaves
        // this text blank.
        EXPECT_STREQ(o->GetString(BankRiskGroups[group].ResultItem).ToCharPtr(), listed.empty() ? "nejsou" : "");
        // The prefix 00101 is an open question of kind 2 and 00001 one of kind 3. The last digit
        // marks both as not assessed.
        for (const std::string &entry : listed)
            EXPECT_TRUE(entry.substr(0, 6) == "00101 " || entry.substr(0, 6) == "00001 ") << entry;
    }
    // the flood zone is a group of options: left empty, it is open like any other question
    EXPECT_STREQ(o->GetString(BankRiskGroups[1].ResultItem).ToCharPtr(), "");
    EXPECT_EQ(Listed(o.get(), 1).front(),
              "00001 " + std::string("Nemovitost není situována v záplavovém území / Nemovitost situována v "
                                     "záplavovém území číslo I / Nemovitost situována v záplavovém území číslo II / "
                                     "Nemovitost situována v záplavovém území číslo III / Nemovitost situována v "
                                     "záplavovém území číslo IV"_cz));
    // every question answered "no risk": listed so, and the groups have none
    for (uint8_t group = 0; group < 4; ++group)
        for (uint8_t n = 0; n < BankRiskGroups[group].Count; ++n)
            Mark(group, n, 1);
    o = Prepare();
    for (uint8_t group = 0; group < 4; ++group) {
        SCOPED_TRACE(+group);
        EXPECT_STREQ(o->GetString(BankRiskGroups[group].ResultItem).ToCharPtr(), "nejsou");
        // The last digit is 0 now. Kind 2 shows the answer by its second digit, 01100, and kind 3
        // lists the chosen option without any mark, 00000.
        for (const std::string &entry : Listed(o.get(), group))
            EXPECT_TRUE(entry.substr(0, 6) == "01100 " || entry.substr(0, 6) == "00000 ") << entry;
    }

    std::vector<TQXString> texts;
    for (uint8_t kind : {1, 2, 3}) {
        SCOPED_TRACE(+kind);
        int risk = -1;
        uint8_t group = 0;
        for (; group < 4 && risk < 0; ++group)
            risk = Find(group, kind);
        ASSERT_GE(risk, 0) << "no risk of the kind for a family house";
        // After a find the loop still raises group once before it stops, so this returns to the
        // group the risk is in. It stands after the assertion, because without a find group would
        // be 4.
        --group;
        // The vector is used again for every kind and has to hold the texts of this risk alone.
        texts.clear();
        GetRiskTexts(&Review, group, static_cast<uint8_t>(risk), &texts);
        struct State {
            uint8_t value;
            bool present;
            std::vector<std::string> entries;  // of this risk
        };
        std::vector<State> states;
        const std::string t0 = texts[0].ToCharPtr(), t1 = texts.size() > 1 ? texts[1].ToCharPtr() : "";
        // Kind 1 is a check box: it lists its second text when set to 2 and nothing otherwise.
        if (kind == 1)
            states = {{0, false, {}}, {1, false, {}}, {2, true, {"10000 " + t1}}};
        // Kind 2 has an entry in every state: the first text while it is open or answered "no
        // risk", the second once the risk is present.
        if (kind == 2)
            states = {{0, false, {"00101 " + t0}}, {1, false, {"01100 " + t0}}, {2, true, {"10100 " + t1}}};
        // Kind 3 is a set of options, one bit each: 5 is 4 + 1 and lists the first and the third
        // text, 2 lists the second. With no bit set the question as a whole is listed. Of these
        // states only 5 counts as a present risk, so 1 and 2 leave the group at "nejsou".
        if (kind == 3) {
            ASSERT_GE(texts.size(), 3u);
            states = {{0, false, {"00001 " + std::string(RiskQuestionText(3, texts).ToCharPtr())}},
                      {5, true, {"10010 " + t0, "10010 " + std::string(texts[2].ToCharPtr())}},
                      {2, false, {"00010 " + t1}},
                      {1, false, {"00000 " + t0}}};
        }
        for (const State &s : states) {
            SCOPED_TRACE(+s.value);
            Mark(group, static_cast<uint8_t>(risk), s.value);
            o = Prepare();
            // the other questions are answered "no risk"; an open one leaves the group unsaid
            const bool open = kind != 1 && s.value == 0;
            EXPECT_STREQ(o->GetString(BankRiskGroups[group].ResultItem).ToCharPtr(),
                         s.present || open ? "" : "nejsou");
            std::vector<std::string> listed = Listed(o.get(), group);
            // drop the entries of the other risks: no-risk sentences of kind 2
            std::vector<std::string> own;
            // The text begins at position 6. The other risks of the group are listed too, and only
            // the texts tell them from the one under test.
            for (const std::string &e : listed)
                if (e.substr(6) == t0 || e.substr(6) == t1 ||
                    (kind == 3 && (e.substr(6) == texts[2].ToCharPtr() ||
                                   e.substr(6) == RiskQuestionText(3, texts).ToCharPtr())))
                    own.push_back(e);
            EXPECT_EQ(own, s.entries);
        }
        // Back to "no risk", so the round for the next kind again has a single risk that differs
        // from the rest.
        Mark(group, static_cast<uint8_t>(risk), 1);
    }
}

// The outputs warn of what the report would print as not assessed: each open question once, in
// the check's words; nothing once all are answered, or for an inspection.
TEST_F(RiskListTest, OpenQuestionsAreWhatTheOutputsWarnOf)
{
    // Collects the questions that need an answer, kinds 2 and 3. The loop answers every risk on
    // its way, so the first check below starts with nothing open.
    std::vector<std::pair<uint8_t, uint8_t>> questions;
    std::vector<TQXString> texts;
    for (uint8_t group = 0; group < 4; ++group)
        for (uint8_t n = 0; n < BankRiskGroups[group].Count; ++n) {
            texts.clear();
            Mark(group, n, 1);
            const uint8_t kind = GetRiskTexts(&Review, group, n, &texts);
            if (kind == 2 || kind == 3)
                questions.emplace_back(group, n);
            // a check box is answered by staying unticked
            if (kind == 1)
                Mark(group, n, 0);
        }
    ASSERT_GE(questions.size(), 3u);
    EXPECT_TRUE(UnassessedBQRisks(&Review).IsEmpty());
    for (const auto &[group, n] : questions) {
        // Opens one question at a time; the last line of the loop answers it again, so the warning
        // checked is the one for this question.
        Mark(group, n, 0);
        texts.clear();
        const uint8_t kind = GetRiskTexts(&Review, group, n, &texts);
        SCOPED_TRACE(texts.back().ToCharPtr());
        const std::string warning = UnassessedBQRisks(&Review).ToCharPtr();
        // The warning names a question of kind 2 by its second text and one of kind 3 by its
        // first.
        const std::string named = texts[kind == 2 ? 1 : 0].ToCharPtr();
        EXPECT_NE(warning.find(named), std::string::npos) << warning;
        // The first and the last place found are the same, so the text occurs once.
        EXPECT_EQ(warning.find(named), warning.rfind(named)) << warning;
        Mark(group, n, 1);
    }
    // One question is opened again, so the empty result below comes from the inspection mark and
    // not from the answers.
    Mark(questions[0].first, questions[0].second, 0);
    Review.Data.SetBool("IsDohlidka", true);
    EXPECT_TRUE(UnassessedBQRisks(&Review).IsEmpty());
}

// The rating prints as the risks page shows it, whether or not it was changed there.
TEST_F(RiskListTest, RatingTextFollowsTheStoredRating)
{
    // The value 255 means that no rating was given and has a text of its own, while 7, which is no
    // rating, prints nothing.
    const std::pair<uint8_t, const char *> cases[] = {
        {255, "Neuvedeno"}, {0, "A - dopad na snížení OC do 15 %"_cz}, {2, "C - dopad na snížení OC nad 30 %"_cz},
        {7, ""},
    };
    for (const auto &[value, text] : cases) {
        Review.Data.SetByte("Rating rizika", value);
        // The stored text is blanked, so the printed one can only come from the value.
        Review.Data.SetString("Rating rizika txt", "");
        EXPECT_STREQ(Prepare()->GetString("Rating rizika txt").ToCharPtr(), text) << +value;
    }
}

}  // namespace

// ---- export file names ----

using ExportNameTest = PrepareDataTest;

TEST_F(ExportNameTest, SchemesByTheDateOfPreparation)
{
    // The slash and the dash show how the number is cleaned: it becomes 12_2009_A in every name
    // below.
    Review.Data.SetString("Číslo odhadu"_cz, "12/2009-A");
    // The scheme changes with the year 2008. Before it a name runs prefix, &, estimate number, @,
    // expert number; from 1.1.2008 it is expert number, @, year, estimate number, prefix. An empty
    // prefix takes its separator with it. When the folder is asked for, the directory of the
    // document's file and "ZP_" come first.
    const struct {
        const char *Date;
        const char *Prefix;
        bool Folder;
        const char *Name;
    } cases[] = {
        {"5.5.2009", "P", false, "077@2009_12_2009_A_P.pdf"},
        {"31.12.2007", "P", false, "P&12_2009_A@077.pdf"},
        {"31.12.2007", "", false, "12_2009_A@077.pdf"},
        {"1.1.2008", "", false, "077@2008_12_2009_A.pdf"},
        {"5.5.2009", "P", true, "/data/Posudky/ZP_077@2009_12_2009_A_P.pdf"},
    };
    Review.FileName = "/data/Posudky/a.pos";
    for (const auto &c : cases) {
        Review.Data.SetString("Datum vyhotovení"_cz, c.Date);
        EXPECT_STREQ(MakeExportFileName(&Review, c.Prefix, ".pdf", c.Folder).ToCharPtr(), c.Name) << c.Date;
    }
    Review.Data.SetString("Datum vyhotovení"_cz, "5.5.2009");
    // The protocol number follows the estimate number as "AKT3", without a separator and before
    // the prefix.
    EXPECT_STREQ(MakeProtocolExportFileName(&Review, "3", "P", ".pdf", false).ToCharPtr(),
                 "077@2009_12_2009_AAKT3_P.pdf");
    // a date that cannot be read is today's, so the later scheme
    Review.Data.SetString("Datum vyhotovení"_cz, "nikdy");
    const std::string today = std::to_string(Today().DecodeDate().Year);
    EXPECT_EQ(std::string(MakeExportFileName(&Review, "", ".spz", false).ToCharPtr()), "077@" + today + "_12_2009_A.spz");
}

// The report's name is the bank's only with an estimate number: without it every appraisal of
// the year would get the same one.
TEST_F(ExportNameTest, ReportNameNeedsTheEstimateNumber)
{
    Review.FileName = "/data/Posudky/a.pos";
    Review.Data.SetString("Datum vyhotovení"_cz, "5.5.2026");
    Review.Data.SetString("Číslo odhadu"_cz, "");
    // The general function still makes a name, with nothing after the year. The report's function
    // returns an empty one instead, so its caller has to be ready for that.
    EXPECT_STREQ(MakeExportFileName(&Review, "", ".pdf", true).ToCharPtr(), "/data/Posudky/ZP_077@2026_.pdf");
    EXPECT_TRUE(MakeReportFileName(&Review, "", ".pdf", true).IsEmpty());
    Review.Data.SetString("Číslo odhadu"_cz, "7/2026");
    EXPECT_STREQ(MakeReportFileName(&Review, "", ".pdf", true).ToCharPtr(), "/data/Posudky/ZP_077@2026_7_2026.pdf");
}

// Every part taken from data is a plain base name: an expert number, an estimate number, a
// prefix or a protocol number cannot lead out of the document's folder.
TEST_F(ExportNameTest, PartsFromDataStayInTheFolder)
{
    Review.FileName = "/data/Posudky/a.pos";
    Review.Data.SetString("Datum vyhotovení"_cz, "5.5.2009");
    // The object shared by all tests, which is why the number is set back to 077 after the loop.
    TQXDataObject *expert = Expert(nullptr);
    // A character that a name may not hold becomes a dash, control characters included: 0 and two
    // of them give "0--". In the estimate number a backslash becomes an underscore instead, so the
    // same character gives a_b there and 0-7 in the expert number. Dots at the beginning of a part
    // are dropped, so "../x" ends as "-x", and a part of nothing but dots becomes a single dash.
    const struct {
        const char *Number, *Estimate, *Prefix;
        const char *Name;
    } cases[] = {
        {"../x", "12", "P", "/data/Posudky/ZP_-x@2009_12_P.pdf"},
        {"077", "..", "", "/data/Posudky/ZP_077@2009_-.pdf"},
        {"077", "7", "../../etc/passwd", "/data/Posudky/ZP_077@2009_7_-.-etc-passwd.pdf"},
        {"0\7\7", "a\tb", "x|y", "/data/Posudky/ZP_0--@2009_a-b_x-y.pdf"},  // control characters
        {"0\\7", "a\\b", "<*>", "/data/Posudky/ZP_0-7@2009_a_b_---.pdf"},
        {"077", "12\x01", "", "/data/Posudky/ZP_077@2009_12-.pdf"},
    };
    for (const auto &c : cases) {
        expert->SetString("Os cislo", c.Number);
        Review.Data.SetString("Číslo odhadu"_cz, c.Estimate);
        const std::string name = MakeExportFileName(&Review, c.Prefix, ".pdf", true).ToCharPtr();
        EXPECT_EQ(name, c.Name) << c.Number << " " << c.Estimate << " " << c.Prefix;
        // The search starts behind the folder's path, so any slash found would come from one of
        // the parts.
        EXPECT_EQ(name.find('/', std::string("/data/Posudky/").size()), std::string::npos) << name;
    }
    expert->SetString("Os cislo", "077");
    Review.Data.SetString("Číslo odhadu"_cz, "12");
    EXPECT_STREQ(MakeProtocolExportFileName(&Review, "../3", "", ".pdf", false).ToCharPtr(), "077@2009_12AKT-3.pdf");
    // a long estimate number keeps the name within the file system's limit
    Review.Data.SetString("Číslo odhadu"_cz, std::string(300, '9').c_str());
    // The 4 is the length of ".pdf": the limit is for the base name, and the extension comes on
    // top of it.
    EXPECT_LE(std::string(MakeExportFileName(&Review, "", ".pdf", false).ToCharPtr()).size(),
              MaxBaseNameLength + 4);
}

TEST(ExportNamePartsTest, CleaningOfTheNameParts)
{
    // ToFileNamePart also replaces @, which separates the parts of an export name, and the
    // backslash. ReplaceSlashAndDash changes a text in place and leaves these two alone.
    EXPECT_STREQ(ToFileNamePart("a@b/c-d\\e").ToCharPtr(), "a_b_c_d_e");
    TQXString text("a@b/c-d\\e");
    ReplaceSlashAndDash(text);
    EXPECT_STREQ(text.ToCharPtr(), "a@b_c_d\\e");
}
