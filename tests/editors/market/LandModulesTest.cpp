// The market methods of agricultural and forest land and of other land: registrations,
// coefficient choices, checks, the computations with the figures a valuer checks by hand, and
// a document with one object of each method read back from its file.
#include "AnnexValues.h"
#include "Bpej.h"
#include "BpejComparison.h"
#include "CoefficientOptions.h"
#include "CropsIncome.h"
#include "DecreeTables.h"
#include "ForestValue.h"
#include "HookGuard.h"
#include "HrreYield.h"
#include "JtcComparison.h"
#include "Modules.h"
#include "OtherLand.h"
#include "Posudek.h"
#include "QXConsistList.h"
#include "QXRegReviewHierarchy.h"
#include "QuickValues.h"
#include "Round.h"
#include "System.h"
#include "volby.h"

#include "../../rules/TestMethodology.h"
#include "LandTestSupport.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// A lexicon that stands on the region and district of the cadastral area it is moved to, and
// nowhere for an area it does not know; a session of it starts nowhere, as the register's does.
struct DistrictLexikon : rulestest::FakeLexikon {
    // Key is the cadastral area code, value is region and district. The tests read the pair as one
    // number, region × 100 + district, so {21, 4} is district 2104.
    std::map<uint32_t, std::pair<uint8_t, uint8_t>> Areas;
    // The code is kept even when the area is unknown. KU then holds it while Valid is false and
    // region and district are 0, so a caller that looks at KU alone cannot tell a known area from
    // an unknown one.
    void SetKodKU(uint32_t code) override
    {
        KU = code;
        const auto it = Areas.find(code);
        Valid = it != Areas.end();
        Kraj = Valid ? it->second.first : 0;
        Okres = Valid ? it->second.second : 0;
    }
    // A session gets the same areas but not the position of the lexicon it comes from. Moving the
    // session therefore leaves the original where it stood.
    std::unique_ptr<ILexikon> NewSession() const override
    {
        auto session = std::make_unique<DistrictLexikon>();
        session->Areas = Areas;
        session->Valid = 0;
        return session;
    }
};

// A section per land method with its one descriptor, so that a new object's method starts from
// its own defaults (an object takes over the matching items of its section's other methods).
struct LandMethodology {
    // Raw pointers to objects that Methodology() builds once. The tests of this program share
    // them, so a test must not change them.
    TQXMReview *Review = nullptr;
    std::vector<TQXMSection *> Sections;
    std::vector<TQXMethodDesc *> Descriptors;
};

// The static is filled on the first call and handed out by reference afterwards, so later calls
// get the same review, sections and descriptors.
const LandMethodology &Methodology()
{
    static const LandMethodology m = [] {
        LandMethodology t;
        markettest::LandReviewClass();
        t.Review = new TQXMReview(299, "AGP_TEST", "Zemědělské pozemky"_cz, "", nullptr, nullptr);
        t.Review->DataClass = &markettest::LandReviewClass();
        t.Review->DefaultData = std::make_unique<TQXDataClassObject>(&markettest::LandReviewClass());
        // Sections and descriptors are pushed in the order of TLandMethod, one per value. Method()
        // uses the enum value as an index into both vectors, so this order must not change.
        for (uint8_t i = 0; i < kLandMethodCount; ++i) {
            TQXMVariant *variant = GetLandVariant(static_cast<TLandMethod>(i));
            const std::string id = "AGP_" + std::to_string(i);
            auto *section = new TQXMSection(id.c_str(), id.c_str(), variant->Id.ToCharPtr(), "");
            auto *d = new TQXMethodDesc(16, id.c_str(), variant->Id.ToCharPtr(), nullptr);
            d->AddVariant(variant, "", "");
            section->Descriptors.push_back(d);
            t.Sections.push_back(section);
            t.Descriptors.push_back(d);
            t.Review->Sections.push_back(section);
        }
        return t;
    }();
    return m;
}

class LandModulesTest : public ::testing::Test
{
  protected:
    // The tables, the lexicon factory and the parcel text hook are in place before the review is
    // made, so the review never meets a state without them.
    void SetUp() override
    {
        Methodology();
        auto loaded = LoadDecreeTables(std::string(VALMERO_TEST_DATA_DIR) + "/decree");
        // The raw pointer is taken before ownership moves into SetDecreeTables. Tests use it to
        // add rows to the very tables the valuation reads.
        tables = loaded.get();
        SetDecreeTables(std::move(loaded));
        // Two areas are known: 600001 in district 2104, which has a price ratio, and 600002 in
        // district 9909, which has none. Other codes leave the lexicon without a district.
        TQXReview::LexiconFactory.Set([] {
            auto lexicon = std::make_unique<DistrictLexikon>();
            lexicon->Areas = {{600001, {21, 4}}, {600002, {99, 9}}};
            return std::unique_ptr<ILexikon>(std::move(lexicon));
        });
        // The text is made from the parcel's IdxLV alone, without looking for the sheet. A test
        // that finds "LV 3" in a parcel thus knows that the method called the hook for it.
        LandPartTextHook().Set([](TQXDataObject *parcel, TQXReview *) {
            parcel->SetString("LV txt", ("LV " + std::to_string(parcel->GetDword("IdxLV"))).c_str());
        });
        review = std::make_unique<TQXReview>(Methodology().Review);
    }
    // The review is still alive here, because members are destroyed only after TearDown. Rows that
    // a test added to the tables do not reach the next test, since SetUp loads a new set.
    void TearDown() override
    {
        SetDecreeTables(nullptr);
        // the subsidies come from the program's options, which must not outlive their classes
        FreeOptions();
    }

    // Builds an object with the single method of the wanted kind and puts it into the current
    // review. The review is given the object by release(), so the returned pointer is a borrowed
    // one and ends with the review. Several calls in one test add several objects to the same
    // document.
    TQXMethod *Method(TLandMethod kind)
    {
        auto object = std::make_unique<TQXObject>();
        object->Review = review.get();
        object->SetSection(Methodology().Sections.at(static_cast<uint8_t>(kind)));
        object->SetSingleMethod(Methodology().Descriptors.at(static_cast<uint8_t>(kind)), GetLandVariant(kind));
        TQXObject *raw = object.get();
        review->Objects()->Insert(object.release());
        return raw->GetMethod(0);
    }
    // Adds a row to the method's valued parcels. The soil unit may stay 0 for methods that price
    // by age, species or a given unit price.
    static TQXDataObject *Parcel(TQXMethod *m, uint32_t area, uint32_t bpej = 0)
    {
        TQXDataObject *p = rulestest::AddRow(m->Data, "Pozemky", TQXDataClass::FindDataClass("DC_LV_POZEMEK"));
        p->SetDword("Vymera", area);
        p->SetDword("BPEJ", bpej);
        return p;
    }
    // Adds a sale for the JTC comparison: its area in m², the whole price paid (CS) and the base
    // price of its soil per m² (JC). The method derives the paid price per m² from the first two.
    static TQXDataObject *Comparable(TQXMethod *m, double area, double price, double basePrice)
    {
        TQXDataObject *c =
            rulestest::AddRow(m->Data, "Srov_pozemky", TQXDataClass::FindDataClass("DC_AG_SROVNAVACI_POZEMEK"));
        c->SetDouble("Vymera", area);
        c->SetDouble("CS", price);
        c->SetDouble("JC", basePrice);
        return c;
    }
    // Adds an ownership sheet to the document. A parcel refers to it by putting the same id into
    // its IdxLV, and ku is the cadastral area that leads to the district.
    TQXDataObject *Sheet(uint32_t id, uint32_t ku)
    {
        TQXDataObject *s = rulestest::AddRow(review->Data, "Listy vlastnictvi", TQXDataClass::FindDataClass("DC_LV"));
        s->SetDword("Id", id);
        s->SetDword("KU", ku);
        return s;
    }
    // Sets each of the coefficients to an own value. With 1.0 the index is 1, so that a test sees
    // the prices before any correction by coefficients.
    static void AllOwn(TQXDataObject &choices, double value)
    {
        for (uint16_t k = 0; k < kLandCoefficients; ++k) {
            choices.SetByte("K_Idx", kLandOwnValue, k);
            choices.SetDouble("K_Dbl", value, k);
        }
    }
    static TQXDataObject *RowOf(TQXDataObject &owner, const char *list, uint16_t i)
    {
        return dynamic_cast<TQXDataObject *>(owner.GetList(list)->GetItem(i));
    }
    // Each calculation gets a fresh TQuickValues, so a test does not depend on what an earlier
    // calculation left in it.
    static double Calc(TQXMethod *m)
    {
        TQuickValues q;
        return m->Calc(q);
    }
    // Runs the variant's check and joins each message with its place as "text @place". Comparing
    // the whole vector then tests the wording, the place, the order and that no further message
    // came.
    static std::vector<std::string> Errors(TQXMethod *m)
    {
        TQXConsistList list;
        m->Variant->Validate(m, list);
        std::vector<std::string> texts;
        for (unsigned i = 0; i < list.Count(); ++i)
            texts.push_back(QXToUtf8(list.GetItem(i).Text) + " @" + QXToUtf8(list.GetItem(i).Where));
        return texts;
    }

    // Declared first and so destroyed last, after the review below it.
    testsupport::HookGuard guard;
    // Not owned: points into the tables that SetUp handed to SetDecreeTables, and is valid until
    // TearDown takes them away.
    TDecreeTables *tables = nullptr;
    // Holds the document of the test. Replacing it, as one test does inside a loop, ends the
    // methods and rows obtained from the earlier one.
    std::unique_ptr<TQXReview> review;
};

// Compares the registered variants with a literal table, because ids, kind numbers and class names
// connect stored documents and templates with the code. The second half checks how the variants
// are divided into method groups.
TEST_F(LandModulesTest, VariantsAndMethodGroupsAreRegistered)
{
    struct Row {
        TLandMethod Kind;
        const char *Id;
        uint16_t KindNo, Image;
        const char *Title, *Input, *Result;
    };
    // The kind numbers do not follow the enum: JTC has 24 and comes before the BPEJ comparison
    // with 23. A number must therefore be taken from the variant and not computed from
    // TLandMethod.
    const Row rows[] = {
        {TLandMethod::Jtc, "AG jtcporov", 24, 209, "Tržní ocenění pozemků indexovou porovnávací metodou JTC",
         "DC_AG_JTCPOROV_POZEMKY", "DC_AG_JTCPOROV_POZEMKY_V"},
        {TLandMethod::Bpej, "AG bpejporov", 23, 209,
         "Tržní ocenění pozemků porovnáním průměrných BPEJ a realizovaných cen", "DC_AG_BPEJPOROV_POZEMKY",
         "DC_AG_BPEJPOROV_POZEMKY_V"},
        {TLandMethod::Hrre, "AG hrre", 25, 209, "Tržní ocenění pozemků výnosovou metodou HRRE", "DC_AG_HRRE_POZEMKY",
         "DC_AG_HRRE_POZEMKY_V"},
        {TLandMethod::TravaHrre, "AG trava hrre", 26, 210,
         "Tržní ocenění trvalého travního porostu výnosovou metodou HRRE", "DC_AG_TRAVA_HRRE_POZEMKY",
         "DC_AG_TRAVA_HRRE_POZEMKY_V"},
        {TLandMethod::Vinice, "AG vinice vynos", 27, 211, "Tržní ocenění vinic výnosovou metodou",
         "DC_AG_VINICE_VYNOS_POZEMKY", "DC_AG_VINICE_VYNOS_POZEMKY_V"},
        {TLandMethod::Chmelnice, "AG chmelnice", 28, 212, "Tržní ocenění chmelnic výnosovou metodou",
         "DC_AG_CHMELNICE_POZEMKY", "DC_AG_CHMELNICE_POZEMKY_V"},
        {TLandMethod::Sad, "AG sad", 29, 213, "Tržní ocenění sadů výnosovou metodou", "DC_AG_SAD_POZEMKY",
         "DC_AG_SAD_POZEMKY_V"},
        {TLandMethod::Les, "AG les", 30, 214, "Tržní ocenění lesů", "DC_AG_LES_POZEMKY", "DC_AG_LES_POZEMKY_V"},
        {TLandMethod::Ostatni, "AG ostatni", 31, 215, "Tržní ocenění ostatních pozemků", "DC_AG_OSTATNI_POZEMKY",
         "DC_AG_OSTATNI_POZEMKY_V"},
    };
    for (const Row &r : rows) {
        TQXMVariant *v = GetLandVariant(r.Kind);
        ASSERT_NE(v, nullptr) << r.Id;
        // Compares pointers, so the registry and GetLandVariant must give one and the same object
        // and not two with equal contents. The next check asks once more to see that a repeated
        // call makes no new one.
        EXPECT_EQ(TQXRegReviewHierarchy::FindVariant(r.Id), v) << r.Id;
        EXPECT_EQ(GetLandVariant(r.Kind), v) << r.Id;
        EXPECT_EQ(v->Kind, r.KindNo) << r.Id;
        EXPECT_EQ(v->ImageIndex, r.Image) << r.Id;
        EXPECT_EQ(QXToUtf8(v->Name), r.Id);
        EXPECT_EQ(QXToUtf8(v->Template), r.Id);
        EXPECT_EQ(QXToUtf8(v->Approach), r.Title) << r.Id;
        EXPECT_EQ(v->Number, 0) << r.Id;
        EXPECT_FALSE(v->Owned) << r.Id;
        EXPECT_STREQ(v->InputClass->GetDataClassId(), r.Input);
        EXPECT_STREQ(v->ResultClass->GetDataClassId(), r.Result);
        // The class found by its name must be the instance the variant uses.
        EXPECT_EQ(TQXDataClass::FindDataClass(r.Input), v->InputClass) << r.Id;
    }
    // The comparables' row class is neither the input nor the result class of a variant, so the
    // loop above does not reach it.
    EXPECT_NE(TQXDataClass::FindDataClass("DC_AG_SROVNAVACI_POZEMEK"), nullptr);

    struct Group {
        TQXMMethod *(*Get)();
        const char *Name, *Description;
        std::vector<std::string> Variants;
    };
    // Eight groups hold the nine variants, since both comparison methods belong to "AG porov".
    // That group carries the title of its second variant, the BPEJ comparison.
    const Group groups[] = {
        {&GetAGPorovMethod, "AG porov", "Tržní ocenění pozemků porovnáním průměrných BPEJ a realizovaných cen",
         {"AG jtcporov", "AG bpejporov"}},
        {&GetAGHrreMethod, "AG hrre", "Tržní ocenění pozemků výnosovou metodou HRRE", {"AG hrre"}},
        {&GetAGTravaHrreMethod, "AG trava hrre", "Tržní ocenění trvalého travního porostu výnosovou metodou HRRE",
         {"AG trava hrre"}},
        {&GetAGViniceVynosMethod, "AG vinice vynos", "Tržní ocenění vinic výnosovou metodou", {"AG vinice vynos"}},
        {&GetAGChmelniceMethod, "AG chmelnice", "Tržní ocenění chmelnic výnosovou metodou", {"AG chmelnice"}},
        {&GetAGSadMethod, "AG sad", "Tržní ocenění sadů výnosovou metodou", {"AG sad"}},
        {&GetAGLesMethod, "AG les", "Tržní ocenění lesů", {"AG les"}},
        {&GetAGOstatniMethod, "AG ostatni", "Tržní ocenění ostatních pozemků", {"AG ostatni"}},
    };
    for (const Group &g : groups) {
        TQXMMethod *m = g.Get();
        ASSERT_NE(m, nullptr) << g.Name;
        EXPECT_EQ(g.Get(), m) << g.Name << ": made once";
        EXPECT_EQ(QXToUtf8(m->Name), g.Name);
        EXPECT_EQ(QXToUtf8(m->Description), g.Description);
        EXPECT_EQ(m->ShortId, 0);
        std::vector<std::string> ids;
        for (TQXMVariant *v : m->Variants)
            ids.push_back(QXToUtf8(v->Id));
        // The vectors are compared whole, so the order of the variants within a group counts too.
        EXPECT_EQ(ids, g.Variants) << g.Name;
    }
}

// A new method must be usable without a choice by the user: the defaults in its data have to give
// these coefficients and this index as soon as it is calculated.
TEST_F(LandModulesTest, NewMethodsStartWithTheirCoefficientChoices)
{
    struct Case {
        TLandMethod Kind;
        std::vector<double> K;
        double Index;
    };
    // The first two rows and JTC expect an index rounded to hundredths, the BPEJ comparison the
    // bare product. For HRRE 1.03 × 1.02 × 1.05 × 1.05 × 0.80 = 0.92663 gives 0.93; for JTC 1.05 ×
    // 1.02 × 1.05 × 1.05 × 1.05 = 1.23982 gives 1.24.
    const Case cases[] = {
        {TLandMethod::Hrre, {1.03, 1.02, 1.05, 1.05, 0.80, 1.00, 1.00}, 0.93},
        {TLandMethod::TravaHrre, {1.03, 1.02, 1.05, 1.05, 0.80, 1.00, 1.00}, 0.93},
        {TLandMethod::Bpej, {1.05, 1.02, 1.05, 1.05, 1.05, 1.00, 1.00}, 1.05 * 1.02 * 1.05 * 1.05 * 1.05},
        {TLandMethod::Jtc, {1.05, 1.02, 1.05, 1.05, 1.05, 1.00, 1.00}, 1.24},
    };
    for (const Case &c : cases) {
        TQXMethod *m = Method(c.Kind);
        ASSERT_NE(m->Data.GetDataObject("VPodil"), nullptr);
        ASSERT_NE(m->Data.GetDataObject("VBremena"), nullptr);
        // The choices lie in Data, but the K values appear in Result only through the calculation,
        // so it has to run before the checks.
        Calc(m);
        for (uint16_t k = 0; k < kLandCoefficients; ++k)
            EXPECT_DOUBLE_EQ(m->Result.GetDouble("K", k), c.K[k]) << m->Variant->Id.ToCharPtr() << " k=" << k;
        EXPECT_NEAR(m->Result.GetDouble("Index"), c.Index, 1e-9) << m->Variant->Id.ToCharPtr();
        EXPECT_EQ(QXToUtf8(m->Result.GetString("K_popis", 6)), "není potřeba");
    }
    EXPECT_EQ(QXToUtf8(Method(TLandMethod::Hrre)->Data.GetString("K_Str", 0)), "");
}

// The coefficient frames show each choice's values beside it; the valuation takes them from the
// shipped table: the two must name the same choices with the same values and descriptions.
TEST_F(LandModulesTest, FramesOfferTheChoicesTheValuationReads)
{
    // The frames and the valuation each have a constant for "own value". If they differed, an own
    // value entered in a frame would be read as some other choice.
    EXPECT_EQ(kOwnCoefficient, kLandOwnValue);
    // from_chars leaves the value untouched when the text is no number. It then stays NaN, which
    // equals nothing, so an unreadable text fails the comparison. It also ignores the locale, so
    // the decimal point is read the same everywhere.
    const auto number = [](const char *text) {
        double value = NAN;
        std::from_chars(text, text + std::strlen(text), value);
        return value;
    };
    for (uint16_t k = 0; k < kLandCoefficients; ++k) {
        const TCoefficientGroup &group = CoefficientGroup(k);
        // Equal counts are needed besides the loop below, which goes through the frame's options
        // and would not notice a surplus row in the valuation's table.
        EXPECT_EQ(group.OptionCount, LandCoefficientRows(k)) << group.Letter;
        for (size_t i = 0; i < group.OptionCount; ++i) {
            const TCoefficientOption &o = group.Options[i];
            SCOPED_TRACE(testing::Message() << group.Letter << " " << int(o.Index));
            EXPECT_DOUBLE_EQ(LandCoefficientValue(k, o.Index, TCoefficientColumn::General), number(o.General));
            EXPECT_DOUBLE_EQ(LandCoefficientValue(k, o.Index, TCoefficientColumn::Comparable), number(o.Comparable));
            const char *text = LandCoefficientText(k, o.Index);
            // Stops here on a null text, which the string comparison in the next line could not
            // take.
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(CoefficientDescription(k, o.Index), text);
        }
    }
}

// One choice number stands for two values, one in the column of the valued land and one in the
// column of comparables. The test covers both columns, the limits of the choice numbers and the
// own value that bypasses the table.
TEST_F(LandModulesTest, ChoiceCountsByColumnAndOwnValues)
{
    TQXMethod *m = Method(TLandMethod::Jtc);
    TQXDataObject *c = Comparable(m, 1000, 1000, 1);
    // "do 2 km" is the fifth row of B: 1.05 for the valued land, 1.00 for a comparable
    EXPECT_EQ(c->GetByte("K_Idx", 0), 5);
    EXPECT_EQ(m->Data.GetByte("K_Idx", 0), 5);
    // A comparable holds its choices and its computed coefficients in the same row, so it is
    // passed as source and target. The valued land reads from Data and writes into a separate
    // result.
    EvaluateAGCoefficients(*c, *c, TCoefficientColumn::Comparable);
    EXPECT_DOUBLE_EQ(c->GetDouble("K", 0), 1.00);
    EXPECT_EQ(QXToUtf8(c->GetString("K_popis", 0)), "do 2 km");
    EXPECT_DOUBLE_EQ(c->GetDouble("K", 4), 1.00); // F "není" of comparables
    TQXDataClassObject result(m->Variant->ResultClass);
    EvaluateAGCoefficients(m->Data, result, TCoefficientColumn::General);
    EXPECT_DOUBLE_EQ(result.GetDouble("K", 0), 1.05);

    struct Row {
        uint16_t K;
        uint8_t Choice;
        double General, Comparable;
        const char *Text;
    };
    // K counts the coefficients from 0 for B to 6 for H, while Choice starts at 1 within each of
    // them.
    const Row rows[] = {
        {0, 1, 1.03, 0.97, "2-3 km"},
        {0, 4, 0.90, 0.85, "5 km a více"},
        {1, 2, 0.92, 0.90, "značně nepravidelný"},
        {2, 2, 0.95, 0.95, "přístup přes pozemky jiného vlastníka"},
        {3, 1, 1.05, 1.00, "bez pevných překážek, balvanitost odpovídající BPEJ"},
        {4, 1, 0.80, 0.75, "6 sloupů nebo více než jeden stožár VVN na 1 ha"},
        {5, 3, 0.70, 0.70, "I. zóna CHKO a NP"},
        {6, 1, 1.00, 1.00, "není potřeba"},
    };
    for (const Row &r : rows) {
        EXPECT_DOUBLE_EQ(LandCoefficientValue(r.K, r.Choice, TCoefficientColumn::General), r.General) << r.Text;
        EXPECT_DOUBLE_EQ(LandCoefficientValue(r.K, r.Choice, TCoefficientColumn::Comparable), r.Comparable) << r.Text;
        EXPECT_EQ(QXToUtf8(LandCoefficientText(r.K, r.Choice)), r.Text);
    }
    // Number of rows for B to H. The choices of B thus run from 1 to 5, and those of E have the
    // single number 1.
    const uint8_t counts[] = {5, 2, 2, 1, 2, 4, 1};
    for (uint16_t k = 0; k < kLandCoefficients; ++k) {
        // The choice just past the last row and choice 0 must both give NaN. A value there would
        // mean that the lookup ran into a neighbouring coefficient.
        EXPECT_EQ(LandCoefficientRows(k), counts[k]);
        // a choice beyond the coefficient's rows is no record of the next coefficient
        EXPECT_TRUE(std::isnan(LandCoefficientValue(k, counts[k] + 1, TCoefficientColumn::General))) << k;
        EXPECT_TRUE(std::isnan(LandCoefficientValue(k, 0, TCoefficientColumn::General))) << k;
    }

    // an own value with its reason; the product follows B to H
    m->Data.SetByte("K_Idx", kLandOwnValue, 6);
    m->Data.SetDouble("K_Dbl", 1.10, 6);
    m->Data.SetString("K_Str", "poptávka"_cz, 6);
    // The returned product is not rounded: 1.239816375 from the defaults × 1.10 for the own H =
    // 1.3637980125. The caller decides whether to round it, as the differing indexes of new JTC
    // and BPEJ methods show.
    const double product = EvaluateAGCoefficients(m->Data, result, TCoefficientColumn::General);
    EXPECT_DOUBLE_EQ(result.GetDouble("K", 6), 1.10);
    EXPECT_EQ(QXToUtf8(result.GetString("K_popis", 6)), "poptávka");
    EXPECT_NEAR(product, 1.05 * 1.02 * 1.05 * 1.05 * 1.05 * 1.00 * 1.10, 1e-12);
}

// Goes through the methods first without and then with a parcel, and after that checks the rule
// for the market correction H.
TEST_F(LandModulesTest, ChecksNameTheMissingParcelsAndTheUnjustifiedCorrection)
{
    const std::string noParcel = "Musí být zadán alespoň jeden pozemek. @Pozemky";
    const std::string noComparable = "Musí být zadán alespoň jeden srovnávací pozemek. @Srov_pozemky";
    // the parcels' sheet lies in a known district: the BPEJ comparison has its location
    Sheet(1, 600001);
    for (uint8_t i = 0; i < kLandMethodCount; ++i) {
        const auto kind = static_cast<TLandMethod>(i);
        TQXMethod *m = Method(kind);
        // The missing parcel is reported first and JTC adds the missing sale after it. Once a
        // parcel exists, the first message is taken off the list and JTC must still ask for its
        // sale.
        std::vector<std::string> expected{noParcel};
        if (kind == TLandMethod::Jtc)
            expected.push_back(noComparable);
        EXPECT_EQ(Errors(m), expected) << m->Variant->Id.ToCharPtr();
        Parcel(m, 100);
        expected.erase(expected.begin());
        EXPECT_EQ(Errors(m), expected) << m->Variant->Id.ToCharPtr();
    }

    const std::string unjustified = "Pokud je hodnota Korekce tržních vlivů větší než 1.00, musí být tato hodnota "
                                    "zdůvodněna v políčku \"vlastní:\". @Pozemky";
    struct Case {
        TLandMethod Kind;
        double H;
        const char *Reason;
        bool Fails;
    };
    // The reason is demanded by the BPEJ comparison for an own H above 1.00. Exactly 1.00 needs
    // none, a text satisfies the check, and HRRE accepts 1.10 without one.
    const Case cases[] = {
        {TLandMethod::Bpej, 1.10, "", true},
        {TLandMethod::Bpej, 1.10, "blízko obce", false},
        {TLandMethod::Bpej, 1.00, "", false},
        {TLandMethod::Hrre, 1.10, "", false},
    };
    for (const Case &c : cases) {
        TQXMethod *m = Method(c.Kind);
        Parcel(m, 100);
        m->Data.SetByte("K_Idx", kLandOwnValue, 6);
        m->Data.SetDouble("K_Dbl", c.H, 6);
        m->Data.SetString("K_Str", Utf8ToQX(c.Reason), 6);
        const std::vector<std::string> expected = c.Fails ? std::vector<std::string>{unjustified} : std::vector<std::string>{};
        EXPECT_EQ(Errors(m), expected) << c.H << " '" << c.Reason << "'";
    }
}

// The unit price is the yield divided by 0.08 plus the subsidy, rounded to hundredths and never
// below 0. The second part follows two parcels through the sum, the average, the index and the
// final price.
TEST_F(LandModulesTest, HrreValuesEachParcelByItsYieldAndSubsidy)
{
    // a soil unit the decree prices whose yield is below the capitalised subsidy
    tables->LandMethodValues["HRRE"][300] = -50000;
    struct Case {
        TLandMethod Kind;
        uint32_t Bpej;
        uint8_t Oblast;
        double Hrre, Jc;
    };
    // For soil unit 100 the yield part is 0.94590 / 0.08 = 11.82375. Arable land adds 3.527, which
    // makes 15.35075 and so 15.35. Grassland adds the subsidy chosen by Oblast: 17.23335 becomes
    // 17.23 for 1, and 17.87695 becomes 17.88 for 2.
    const Case cases[] = {
        {TLandMethod::Hrre, 100, 0, 0.94590, 15.35},      // 11.82375 + 3.527
        {TLandMethod::TravaHrre, 100, 1, 0.94590, 17.23}, // + 5.4096 "Dotace ostatní"
        {TLandMethod::TravaHrre, 100, 2, 0.94590, 17.88}, // + 6.0532 "Dotace hory"
        {TLandMethod::Hrre, 97789, 0, 0, 0},              // a yield, but no base price
        {TLandMethod::Hrre, 300, 0, -0.5, 0},             // -6.25 + 3.527 below 0
        {TLandMethod::Hrre, 99999, 0, 0, 0},              // neither
    };
    for (const Case &c : cases) {
        TQXMethod *m = Method(c.Kind);
        TQXDataObject *p = Parcel(m, 1000, c.Bpej);
        p->SetByte("Oblast", c.Oblast);
        Calc(m);
        // The yield is stored unrounded, hence the narrow tolerance; the unit price in the next
        // line is already rounded.
        EXPECT_NEAR(p->GetDouble("HRRE"), c.Hrre, 1e-12) << c.Bpej;
        // Oblast is printed through int because a uint8_t would go into the message as a
        // character.
        EXPECT_DOUBLE_EQ(p->GetDouble("JC"), c.Jc) << c.Bpej << " Oblast " << int(c.Oblast);
        EXPECT_DOUBLE_EQ(p->GetDouble("CenaC"), RoundToHundredths(c.Jc * 1000)) << c.Bpej;
    }

    // two parcels: 15.35 and 13.54 (0.80130 / 0.08 + 3.527) Kč/m²
    TQXMethod *m = Method(TLandMethod::Hrre);
    Parcel(m, 1000, 100);
    Parcel(m, 500, 110);
    const double value = Calc(m);
    TQXDataObject &r = m->Result;
    EXPECT_DOUBLE_EQ(r.GetDouble("Suma_vymer"), 1500);
    EXPECT_DOUBLE_EQ(r.GetDouble("Suma_zakl_cen"), 15350 + 6770);
    // Each step works on the rounded result of the one before. Rounding just once at the end would
    // give 22 120 × 0.93 = 20 571.60 and not the 13.72 × 1 500 = 20 580 expected here.
    EXPECT_DOUBLE_EQ(r.GetDouble("Prum_JCP"), 14.75); // 22 120 / 1 500 = 14.7466
    EXPECT_DOUBLE_EQ(r.GetDouble("Index"), 0.93);
    EXPECT_DOUBLE_EQ(r.GetDouble("JCO"), 13.72); // 14.75 × 0.93 = 13.7175
    EXPECT_DOUBLE_EQ(r.GetDouble("PCena"), 20580);
    EXPECT_DOUBLE_EQ(value, 20580);
    // Without a share or an easement the final price equals the price before them.
    EXPECT_DOUBLE_EQ(r.GetDouble("Cena"), 20580);
}

// Changes the program's options before calculating and expects the new figures, so the methods
// must not use fixed subsidies or a fixed market coefficient.
TEST_F(LandModulesTest, SubsidiesComeFromTheOptions)
{
    TQXDataObject *count = GetOptionsGroup(OG_COUNT);
    ASSERT_NE(count, nullptr);
    // Without the subsidy the yield part alone remains: 11.82375 becomes 11.82, where the default
    // option gives 15.35.
    count->SetDouble("Dotace orná"_cz, 0);
    TQXMethod *m = Method(TLandMethod::Hrre);
    TQXDataObject *p = Parcel(m, 1000, 100);
    Calc(m);
    EXPECT_DOUBLE_EQ(p->GetDouble("JC"), 11.82);
    count->SetDouble("Koeficient trh", 0.5);
    TQXMethod *vineyard = Method(TLandMethod::Vinice);
    Parcel(vineyard, 1000)->SetWord("Stari", 5);
    EXPECT_DOUBLE_EQ(Calc(vineyard), 60634.60); // 121 269.20 × 0.5
}

// The sale is first made equal to the valued land, so that the reductions are 1 and the price paid
// passes straight through. Then its base price and its coefficients differ, and each has to show
// in its own figure.
TEST_F(LandModulesTest, JtcReducesTheSalesToTheValuedLand)
{
    double base = 0;
    // Null means success, and the price comes back through base. Taking it from the tables keeps
    // the ratio of base prices exact, whatever figure the tables hold for soil unit 100.
    ASSERT_EQ(GetBpejBasePrice(15, 100, base), nullptr);
    TQXMethod *m = Method(TLandMethod::Jtc);
    AllOwn(m->Data, 1.0);
    TQXDataObject *valued = Parcel(m, 2000, 100);
    valued->SetDword("IdxLV", 0);
    TQXDataObject *sale = Comparable(m, 10000, 500000, base);
    AllOwn(*sale, 1.0);
    // 500 000 / 10 000 = 50 per m² for the sale, with nothing to correct, times the 2 000 m²
    // valued.
    EXPECT_DOUBLE_EQ(Calc(m), 100000);
    EXPECT_DOUBLE_EQ(valued->GetDouble("JC"), base);
    EXPECT_DOUBLE_EQ(sale->GetDouble("JCS"), 50.00);
    EXPECT_DOUBLE_EQ(sale->GetDouble("KA"), 1.00);
    EXPECT_DOUBLE_EQ(sale->GetDouble("IP"), 1.00);
    EXPECT_DOUBLE_EQ(sale->GetDouble("JCSU"), 50.00);
    EXPECT_DOUBLE_EQ(m->Result.GetDouble("Prum_zakl_cena"), base);
    EXPECT_DOUBLE_EQ(m->Result.GetDouble("Prum_JCSU"), 50.00);
    EXPECT_DOUBLE_EQ(m->Result.GetDouble("Prum_JCO"), 50.00);
    EXPECT_DOUBLE_EQ(m->Result.GetDouble("PCena"), 100000);
    EXPECT_EQ(QXToUtf8(valued->GetString("LV txt")), "LV 0");

    // the comparable's own choices count in its column: "do 2 km" 1.00, F "není" 1.00, ...
    TQXMethod *own = Method(TLandMethod::Jtc);
    AllOwn(own->Data, 1.0);
    Parcel(own, 2000, 100);
    // The sold soil has twice the base price of the valued soil, so KA, the sale's base price over
    // the valued land's average, is 2.
    TQXDataObject *defaults = Comparable(own, 10000, 500000, base * 2);
    Calc(own);
    EXPECT_DOUBLE_EQ(defaults->GetDouble("KA"), 2.00);
    // D "přístup po zpevněné komunikaci" 1.05, the rest 1.00 in the comparables' column
    EXPECT_DOUBLE_EQ(defaults->GetDouble("IP"), 2.10);
    EXPECT_DOUBLE_EQ(defaults->GetDouble("JCSU"), 23.81); // 50 / 2.10
}

// A comparison divides by the sale's area, by the valued land's base price and by the index of
// each sale. Each of these may be 0 here, and the outcome must then be 0.
TEST_F(LandModulesTest, JtcWithoutUsableSalesGivesNoPrice)
{
    // no comparables
    TQXMethod *none = Method(TLandMethod::Jtc);
    Parcel(none, 2000, 100);
    EXPECT_DOUBLE_EQ(Calc(none), 0);
    EXPECT_DOUBLE_EQ(none->Result.GetDouble("Prum_JCSU"), 0);
    EXPECT_DOUBLE_EQ(none->Result.GetDouble("PCena"), 0);

    // a sale without area, and valued land whose soil unit has no base price: 0, never NaN
    TQXMethod *m = Method(TLandMethod::Jtc);
    Parcel(m, 2000, 99999);
    TQXDataObject *noArea = Comparable(m, 0, 500000, 5.0);
    // The sale itself is complete and keeps its 50 per m². What is missing is the base price of
    // the valued land, which makes KA 0 and with it the reduced price.
    TQXDataObject *priced = Comparable(m, 1000, 50000, 5.0);
    const double value = Calc(m);
    EXPECT_DOUBLE_EQ(m->Result.GetDouble("Prum_zakl_cena"), 0);
    for (TQXDataObject *c : {noArea, priced})
        for (const char *item : {"JCS", "KA", "IP", "JCSU"})
            EXPECT_FALSE(std::isnan(c->GetDouble(item))) << item;
    EXPECT_DOUBLE_EQ(noArea->GetDouble("JCS"), 0);
    EXPECT_DOUBLE_EQ(priced->GetDouble("JCS"), 50);
    EXPECT_DOUBLE_EQ(priced->GetDouble("KA"), 0);
    EXPECT_DOUBLE_EQ(priced->GetDouble("JCSU"), 0);
    EXPECT_DOUBLE_EQ(value, 0);
}

// The decree price of a parcel is divided by the ratio of its district. The three parcels stand
// for a sheet in a priced district, a sheet in a district without a ratio, and a reference to a
// sheet that does not exist.
TEST_F(LandModulesTest, BpejComparisonTakesTheParcelsDistrict)
{
    // a soil unit priced 8.44 Kč/m² under the newest edition
    for (auto &g : tables->BpejFixed.MutableGroups())
        if (g.From <= 15 && 15 <= g.To)
            g.Rows.push_back({99001, 8.44});
    // The sheet without a ratio is put first on purpose. A parcel whose IdxLV matches no sheet
    // falls back to the first one, and this shows as a price of 0.
    Sheet(1, 600002); // district 9909, not in the table
    Sheet(2, 600001); // district 2104: 8.44 / 2.51
    TQXMethod *m = Method(TLandMethod::Bpej);
    AllOwn(m->Data, 1.0);
    TQXDataObject *in2104 = Parcel(m, 1000, 99001);
    in2104->SetDword("IdxLV", 2);
    TQXDataObject *elsewhere = Parcel(m, 1000, 99001);
    elsewhere->SetDword("IdxLV", 1);
    // no sheet of its own: the first sheet's district
    TQXDataObject *unknownSheet = Parcel(m, 500, 99001);
    unknownSheet->SetDword("IdxLV", 7);
    const double value = Calc(m);
    EXPECT_DOUBLE_EQ(in2104->GetDouble("JC"), 8.44);
    // 8.44 / (8.44 / 2.51) = 2.51, and 1 000 m² of it give 2 510.
    EXPECT_DOUBLE_EQ(in2104->GetDouble("CenaS"), 2.51);
    EXPECT_DOUBLE_EQ(in2104->GetDouble("CenaC"), 2510);
    // A district that is known but has no ratio gives a price of 0. This differs from a district
    // that cannot be determined, where the next test expects NaN.
    EXPECT_DOUBLE_EQ(elsewhere->GetDouble("CenaS"), 0);
    EXPECT_DOUBLE_EQ(unknownSheet->GetDouble("CenaS"), 0);
    // Parcels priced 0 still count with their area, so they lower the average: 2 510 / 2 500 =
    // 1.004. The average stays unrounded, since 1.00 × 2 500 would lose 10 from the final price.
    EXPECT_DOUBLE_EQ(m->Result.GetDouble("Suma_vymer"), 2500);
    EXPECT_DOUBLE_EQ(m->Result.GetDouble("Prumerna_JCPO"), 2510.0 / 2500);
    EXPECT_DOUBLE_EQ(m->Result.GetDouble("PCena"), 2510);
    EXPECT_DOUBLE_EQ(value, 2510);

    EXPECT_NEAR(GetDistrictPriceRatio(2104), 8.44 / 2.51, 1e-12);
    EXPECT_DOUBLE_EQ(GetDistrictPriceRatio(9909), 0);
}

// The district is the one of the parcel's sheet, whatever the document's lexicon stood on last (a
// page or an output moves it); the valuation leaves it where it was. A sheet without a cadastral
// area the register knows, or no sheet at all, gives no district: no value, and the check says so.
TEST_F(LandModulesTest, BpejComparisonTakesTheDistrictFromTheDocumentAlone)
{
    const std::string why = "Okres pozemku nelze určit: na listu vlastnictví není zvoleno katastrální území. "
                            "Porovnání průměrných cen BPEJ a realizovaných cen proto nemá hodnotu. @Pozemky";
    const struct {
        const char *Case;
        // The sheets get the ids 1, 2 and so on in this order, and the parcel refers to id 1.
        std::vector<uint32_t> Sheets;  // the "KU" of each sheet; 0xFFFFFFFF: none chosen
        double Cena;                   // NaN: no value
    } cases[] = {
        {"an area of district 2104", {600001}, 2510},
        {"an area the register does not know", {600999}, NAN},
        {"no area chosen, as a new document's sheet", {0xFFFFFFFF}, NAN},
        {"no ownership sheet", {}, NAN},
    };
    for (auto &g : tables->BpejFixed.MutableGroups())
        if (g.From <= 15 && 15 <= g.To)
            g.Rows.push_back({99001, 8.44});
    // The lexicon's earlier position is chosen so that any use of it would show. Standing on
    // 600001 it would give the cases without a district a value, and on 600002 it would turn the 2
    // 510 of the first case into 0. The 0 stands for a lexicon not moved at all.
    for (const auto &c : cases)
        for (const uint32_t before : {0u, 600001u, 600002u}) {
            SCOPED_TRACE(std::string(c.Case) + ", the lexicon on " + std::to_string(before));
            // Each round needs a new document, otherwise the sheets of the earlier rounds would
            // still be there and supply a district.
            review = std::make_unique<TQXReview>(Methodology().Review);
            for (size_t i = 0; i < c.Sheets.size(); ++i)
                Sheet(static_cast<uint32_t>(i + 1), c.Sheets[i]);
            TQXMethod *m = Method(TLandMethod::Bpej);
            AllOwn(m->Data, 1.0);
            TQXDataObject *p = Parcel(m, 1000, 99001);
            p->SetDword("IdxLV", 1);
            if (before != 0)
                review->Lexicon->SetKodKU(before);
            // Read back instead of using before, since an unmoved lexicon has a position of its
            // own that must be kept as well.
            const uint32_t standing = review->Lexicon->KodKU();
            const double value = Calc(m);
            EXPECT_EQ(review->Lexicon->KodKU(), standing);
            // The decree price does not depend on the district, so it is there in each case, even
            // where the comparison has no value.
            EXPECT_DOUBLE_EQ(p->GetDouble("JC"), 8.44);
            if (std::isnan(c.Cena)) {
                EXPECT_TRUE(std::isnan(m->Result.GetDouble("Cena")));
                EXPECT_TRUE(std::isnan(p->GetDouble("CenaS")));
                // The document stores NaN for "no value", while the number that Calc returns is 0.
                EXPECT_DOUBLE_EQ(value, 0);
                EXPECT_EQ(Errors(m), std::vector<std::string>{why});
            } else {
                EXPECT_DOUBLE_EQ(m->Result.GetDouble("Cena"), c.Cena);
                EXPECT_DOUBLE_EQ(value, c.Cena);
                EXPECT_EQ(Errors(m), std::vector<std::string>());
            }
        }
}

// A district of the register without a ratio would value its land at 0 without a message, so the
// table of ratios is checked against the register's own list.
TEST_F(LandModulesTest, EveryDistrictOfTheRegisterHasItsRatio)
{
    std::string csv;
    ASSERT_TRUE(os::ReadWholeFile(std::string(VALMERO_TEST_DATA_DIR) + "/lexicon/district.csv", csv));
    std::istringstream lines(csv);
    std::string line;
    std::getline(lines, line); // header
    int districts = 0;
    while (std::getline(lines, line)) {
        if (line.empty())
            continue;
        // The first two columns are region and district. stoi stops at the first character that is
        // no digit, so the rest of the line after the district does no harm.
        const int region = std::stoi(line.substr(0, line.find(',')));
        const int district = std::stoi(line.substr(line.find(',') + 1));
        ++districts;
        // For region 21 and district 4 the key is 21 × 100 + 4 = 2104, the same form the BPEJ
        // comparison looks up.
        EXPECT_GT(GetDistrictPriceRatio(region * 100 + district), 0) << line;
    }
    // Guards the loop itself: with an empty or shortened file it would pass without having checked
    // the missing districts.
    EXPECT_EQ(districts, 77);
}

// The unit price falls with the age of the crop, because fewer profit years remain, and ends at
// the subsidy or, for vineyards, at a lower limit of 30. Prices per m² are kept to four decimals
// here, the parcel's price to two.
TEST_F(LandModulesTest, PermanentCropsDiscountTheirRemainingProfits)
{
    struct Case {
        TLandMethod Kind;
        uint16_t Age;
        // Percentage taken off the unit price; a negative one adds to it. For the vineyard of age
        // 5, 20 gives 121.2692 × 0.8 = 97.0154.
        int16_t Uprava;
        uint8_t Species;
        double Jc;
    };
    // The value of a 16-bit item that has not been filled in. It must not be taken for a very old
    // crop by accident or for age 0, which would bring the full profits.
    const uint16_t none = 0xFFFF;
    const Case cases[] = {
        {TLandMethod::Chmelnice, 20, 0, 0, 7.0354},
        {TLandMethod::Chmelnice, 1, 0, 0, 60.0294},
        {TLandMethod::Chmelnice, 10, -10, 0, 43.8436},
        {TLandMethod::Chmelnice, 21, 0, 0, 5.6465},   // only the subsidy
        {TLandMethod::Chmelnice, none, 0, 0, 5.6465}, // age without value: no profit year
        {TLandMethod::Vinice, 5, 0, 0, 121.2692},
        {TLandMethod::Vinice, 5, 20, 0, 97.0154},
        {TLandMethod::Vinice, 0, 0, 0, 30.0},  // the lower limit
        {TLandMethod::Vinice, 30, 0, 0, 30.0},
        {TLandMethod::Vinice, none, 0, 0, 30.0},
        {TLandMethod::Sad, 20, 10, 4, 1.7862}, // višně beyond their last year: 0.9 × 1.9847
        {TLandMethod::Sad, 30, 0, 1, 1.9847},
        {TLandMethod::Sad, 5, 0, 0, 1.9847},   // no species, no profits
    };
    for (const Case &c : cases) {
        TQXMethod *m = Method(c.Kind);
        TQXDataObject *p = Parcel(m, 2000);
        p->SetWord("Stari", c.Age);
        p->SetInt16("Uprava", c.Uprava);
        p->SetByte("Druh", c.Species);
        Calc(m);
        EXPECT_DOUBLE_EQ(p->GetDouble("JC"), c.Jc) << m->Variant->Id.ToCharPtr() << " age " << c.Age;
        EXPECT_DOUBLE_EQ(p->GetDouble("CenaC"), RoundToHundredths(c.Jc * 2000)) << c.Age;
    }
}

// Species 1 to 11 have names and the numbers on either side have none. The vineyard part shows
// that its market coefficient works on the whole price, after the sum over the parcels.
TEST_F(LandModulesTest, OrchardNamesAndVineyardMarketCoefficient)
{
    TQXMethod *orchard = Method(TLandMethod::Sad);
    const std::vector<std::pair<uint8_t, std::string>> names = {
        {1, "jabloně"}, {7, "broskvoně"}, {8, "ořešák vlašský"}, {11, "maliník"}, {0, ""}, {12, ""}};
    for (const auto &[species, name] : names)
        Parcel(orchard, 10)->SetByte("Druh", species);
    Calc(orchard);
    // The parcels were added in the order of names, so row i belongs to entry i.
    for (uint16_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(QXToUtf8(RowOf(orchard->Data, "Pozemky", i)->GetString("Druh_str")), names[i].second);

    TQXMethod *vineyard = Method(TLandMethod::Vinice);
    TQXDataObject *p = Parcel(vineyard, 1000);
    p->SetWord("Stari", 5);
    const double value = Calc(vineyard);
    // 121.2692 × 1 000 = 121 269.20, and the default coefficient 0.7 makes it 84 888.44. That
    // second figure is the value of the method.
    EXPECT_DOUBLE_EQ(vineyard->Result.GetDouble("PCena"), 121269.20);
    EXPECT_DOUBLE_EQ(vineyard->Result.GetDouble("KTrh"), 0.7);
    EXPECT_DOUBLE_EQ(vineyard->Result.GetDouble("UCena"), 84888.44);
    EXPECT_DOUBLE_EQ(value, 84888.44);
}

// The price comes from a table by species, age and site class. Ages are taken down to the full ten
// years, ages beyond the last row use the last row, and a place without an entry or with a
// negative one gives 0.
TEST_F(LandModulesTest, ForestStandValues)
{
    struct Case {
        uint8_t Species;
        uint16_t Age;
        uint8_t Bonita;
        double Jc;
        const char *Name;
    };
    // A missing row is not replaced by its neighbour: spruce of 59 uses the row of 50, but at 60
    // the absent row gives 0. The name is filled in even where there is no price, and stays empty
    // for species outside 1 to 12.
    const Case cases[] = {
        {1, 125, 1, 67.32, "smrk"},  // beyond the table: the row of 120
        {1, 0xFFFF, 1, 67.32, "smrk"}, // age without value: the highest age
        {1, 59, 1, 16.83, "smrk"},   // 59 and 50 share the row of 50
        {1, 50, 1, 16.83, "smrk"},
        {1, 50, 8, 2.25, "smrk"},
        {1, 5, 3, 0, "smrk"},        // -11.74 is no price
        {1, 60, 1, 0, "smrk"},       // a row not shipped
        {9, 80, 3, 2.53, "osika"},
        {9, 80, 4, 0, "osika"},      // osika has three site classes
        {6, 160, 8, 22.65, "dub"},
        {12, 130, 2, 36.79, "jasan"},
        {1, 50, 0, 0, "smrk"},       // no site class 0
        {0, 50, 1, 0, ""},
        {13, 50, 1, 0, ""},
        {0xFF, 50, 1, 0, ""},
    };
    for (const Case &c : cases) {
        TQXMethod *m = Method(TLandMethod::Les);
        TQXDataObject *p = Parcel(m, 10000);
        p->SetByte("Druh", c.Species);
        p->SetWord("Stari", c.Age);
        p->SetByte("Bonita", c.Bonita);
        const double value = Calc(m);
        EXPECT_DOUBLE_EQ(p->GetDouble("JC"), c.Jc) << int(c.Species) << "/" << c.Age << "/" << int(c.Bonita);
        EXPECT_EQ(QXToUtf8(p->GetString("Druh_str")), c.Name);
        EXPECT_DOUBLE_EQ(value, RoundToHundredths(c.Jc * 10000));
    }
    // The lookup itself returns the negative figure, unrounded. Turning it into a price of 0 is
    // left to the valuation, so other callers must expect values below 0.
    EXPECT_DOUBLE_EQ(GetForestValue(1, 0, 5), -11.7383);
}

// Here the user gives the unit price, so the test is about what follows: rounding of each parcel,
// the sum, then the deduction for an easement or the reduction to a share.
TEST_F(LandModulesTest, OtherLandSumsUnitPricesThenEasementAndShare)
{
    struct Case {
        std::vector<std::pair<uint32_t, double>> Parcels; // m², Kč/m²
        double Easement;                                   // Kč a year "Na neurčito", 0 none
        uint32_t Share1, Share2;                           // 0: no share
        std::vector<double> CenaC;
        double Area, PCena, Cena;
    };
    const double noPrice = std::nan("");
    // The parcels give 1 250 × 35.50 = 44 375 and 800 × 12.25 = 9 800, together 54 175. An
    // indefinite easement of 1 000 a year takes off ten times that, leaving 44 175, and a half
    // share leaves 27 087.50. Parcel prices are rounded to whole crowns: 3 × 0.50 = 1.5 becomes 2.
    const Case cases[] = {
        {{{1250, 35.50}, {800, 12.25}}, 0, 0, 0, {44375, 9800}, 2050, 54175, 54175},
        {{{1250, 35.50}, {800, 12.25}}, 1000, 0, 0, {44375, 9800}, 2050, 54175, 44175},
        {{{1250, 35.50}, {800, 12.25}}, 0, 1, 2, {44375, 9800}, 2050, 54175, 27087.50},
        {{{3, 0.50}}, 0, 0, 0, {2}, 3, 2, 2},
        {{{100, noPrice}, {0xFFFFFFFFu, 10}}, 0, 0, 0, {0, 0}, 100, 0, 0}, // no price, area without value
        {{}, 0, 0, 0, {}, 0, 0, 0},
    };
    for (const Case &c : cases) {
        TQXMethod *m = Method(TLandMethod::Ostatni);
        for (const auto &[area, price] : c.Parcels)
            Parcel(m, area)->SetDouble("JC", price);
        if (c.Easement > 0) {
            m->Data.SetBool("VBremena.IsBremeno", true);
            m->Data.SetDouble("VBremena.Uzitek", c.Easement);
            // 0 is the choice "Na neurčito", an easement without an end.
            m->Data.SetByte("VBremena.Druh doba", 0);
        }
        // The denominator decides whether a share is entered, so a row with 0 there leaves the
        // share switched off.
        if (c.Share2) {
            m->Data.SetBool("VPodil.Is vpodil", true);
            m->Data.SetDword("VPodil.Podil 1", c.Share1);
            m->Data.SetDword("VPodil.Podil 2", c.Share2);
        }
        const double value = Calc(m);
        for (uint16_t i = 0; i < c.CenaC.size(); ++i)
            EXPECT_DOUBLE_EQ(RowOf(m->Data, "Pozemky", i)->GetDouble("CenaC"), c.CenaC[i]);
        // A parcel without a price still counts with its 100 m², while one whose area has no value
        // adds nothing to the sum.
        EXPECT_DOUBLE_EQ(m->Result.GetDouble("Suma_vymer"), c.Area);
        EXPECT_DOUBLE_EQ(m->Result.GetDouble("PCena"), c.PCena);
        EXPECT_DOUBLE_EQ(m->Result.GetDouble("Cena"), c.Cena);
        EXPECT_DOUBLE_EQ(value, c.Cena);
        // The easement's starting price is filled with the sum of the parcels even when no
        // easement is switched on.
        EXPECT_DOUBLE_EQ(m->Data.GetDouble("VBremena.Vychozi cena"), c.PCena);
    }
}

// Runs the same two parcels through each land method. An area of 0xFFFFFFFF means "not entered";
// taken as a number it would be 4 294 967 295 m², and at the unit price of 10 it would give almost
// 43 billion.
TEST_F(LandModulesTest, EveryMethodFillsTheParcelTextsAndCountsAnAreaWithoutValueAsNothing)
{
    Sheet(3, 600001);
    for (uint8_t i = 0; i < kLandMethodCount; ++i) {
        TQXMethod *m = Method(static_cast<TLandMethod>(i));
        TQXDataObject *a = Parcel(m, 0xFFFFFFFFu, 100);
        a->SetDword("IdxLV", 3);
        a->SetByte("Druh", 1);
        // Matters for other land, whose unit price is an input. Without it the result would be 0
        // for want of a price and would say nothing about the area.
        a->SetDouble("JC", 10);
        TQXDataObject *b = Parcel(m, 0xFFFFFFFFu, 100);
        // No sheet has the id 4. The text must be filled in all the same, because the hook works
        // from the reference.
        b->SetDword("IdxLV", 4);
        const double value = Calc(m);
        EXPECT_EQ(QXToUtf8(a->GetString("LV txt")), "LV 3") << m->Variant->Id.ToCharPtr();
        EXPECT_EQ(QXToUtf8(b->GetString("LV txt")), "LV 4") << m->Variant->Id.ToCharPtr();
        EXPECT_DOUBLE_EQ(m->Result.GetDouble("Suma_vymer"), 0) << m->Variant->Id.ToCharPtr();
        EXPECT_DOUBLE_EQ(a->GetDouble("CenaC"), 0) << m->Variant->Id.ToCharPtr();
        EXPECT_DOUBLE_EQ(value, 0) << m->Variant->Id.ToCharPtr();
    }
}

// Values one object of each method, writes the document, reads it into a new review and calculates
// again. Equal values show that the inputs survived the file, including the share and the JTC
// sale.
TEST_F(LandModulesTest, ADocumentWithEveryLandMethodReadsBackToTheSameValues)
{
    for (auto &g : tables->BpejFixed.MutableGroups())
        if (g.From <= 15 && 15 <= g.To)
            g.Rows.push_back({99001, 8.44});
    Sheet(1, 600001);
    double base = 0;
    GetBpejBasePrice(15, 100, base);
    std::vector<double> before;
    for (uint8_t i = 0; i < kLandMethodCount; ++i) {
        const auto kind = static_cast<TLandMethod>(i);
        TQXMethod *m = Method(kind);
        // The BPEJ comparison gets the soil unit whose price was added above, the others one from
        // the shipped tables. The remaining items are set for every kind alike, and each method
        // uses those it needs.
        TQXDataObject *p = Parcel(m, 5000, kind == TLandMethod::Bpej ? 99001 : 100);
        p->SetDword("IdxLV", 1);
        p->SetWord("Stari", 50);
        p->SetByte("Druh", 1);
        p->SetByte("Bonita", 2);
        p->SetDouble("JC", 12.5);
        if (kind == TLandMethod::Jtc)
            Comparable(m, 8000, 320000, base)->SetString("Nazev", "Prodej 2024");
        // A share of one third makes the final price depend on nested data too, so losing it in
        // the file would change the value.
        m->Data.SetBool("VPodil.Is vpodil", true);
        m->Data.SetDword("VPodil.Podil 1", 1);
        m->Data.SetDword("VPodil.Podil 2", 3);
        before.push_back(Calc(m));
        // If a value were 0, the comparison after reading could succeed even with lost inputs.
        EXPECT_GT(before.back(), 0) << m->Variant->Id.ToCharPtr();
    }
    TMemoryStream out;
    review->Write(out);
    TMemoryStream in;
    // Only the bytes pass from one stream to the other, so reading cannot profit from the position
    // or state of the written stream.
    testsupport::FillStream(in, testsupport::StreamBytes(out));
    TQXReview read;
    read.Read(in);
    std::vector<TQXMethod *> methods;
    for (uint16_t i = 0; i < read.Objects()->GetSize(); ++i) {
        auto *object = dynamic_cast<TQXObject *>(read.Objects()->GetItem(i));
        // An object of another type or with another number of methods leaves a null in its place.
        // The positions of the others stay aligned with before, and the check below names the
        // failure.
        methods.push_back(object && object->GetMethodCount() == 1 ? object->GetMethod(0) : nullptr);
    }
    ASSERT_EQ(methods.size(), before.size());
    for (size_t i = 0; i < methods.size(); ++i) {
        ASSERT_NE(methods[i], nullptr);
        // The objects were inserted in the order of TLandMethod, so position i must be kind i. The
        // variant must be the registered instance and not a copy made while reading.
        EXPECT_EQ(methods[i]->Variant, GetLandVariant(static_cast<TLandMethod>(i)));
        EXPECT_TRUE(methods[i]->Data.GetBool("VPodil.Is vpodil"));
        EXPECT_DOUBLE_EQ(Calc(methods[i]), before[i]) << methods[i]->Variant->Id.ToCharPtr();
    }
    // Position 0 is the JTC comparison, the one method that was given a sale.
    EXPECT_EQ(QXToUtf8(RowOf(methods[0]->Data, "Srov_pozemky", 0)->GetString("Nazev")), "Prodej 2024");
}

} // namespace
