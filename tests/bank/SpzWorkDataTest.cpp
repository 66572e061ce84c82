// The SPZ export's work data on a small methodology whose one variant carries the items of the
// building and land valuations the export reads; each test states the method's figures.
#include "BankData.h"
#include "BankReview.h"
#include "PrepareData.h"
#include "SpzWorkData.h"
#include "VecnaThu.h"

#include "Cp1250.h"
#include "KatastrData.h"
#include "Posudek.h"
#include "QXDataObject.h"
#include "QXDefs.h"
#include "QXList.h"
#include "QXRegReviewHierarchy.h"
#include "RulesTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace spztest {

// Creates a data class and registers it under its name. It is never deleted here, as the registry
// and the data objects go on referring to it. Each caller keeps the result in a function-local
// static, so a name is registered once per run however often the function is called.
TQXDataClass &Class(const char *name, DataItem *items, void (*init)(TQXDataObject *) = nullptr)
{
    auto *cls = new TQXDataClass(name, 0, items, 0, init);
    TQXDataClass::RegisterDataClass(cls);
    return *cls;
}

TQXDataClass &NumberClass()
{
    // No count is passed along with the items; the empty one at the end closes the list and has to
    // stay last. The array is static so that it lives as long as the class built on it.
    static DataItem items[] = {Stored("PC", QX_STRING), {}};
    static TQXDataClass &cls = Class("DC_TEST_SPZ_PC", items);
    return cls;
}
TQXDataClass &ParcelClass()
{
    static DataItem items[] = {Stored("Parcelní číslo"_cz, QX_DATAOBJECT, &NumberClass()),
                               Stored("Zastavěno"_cz, QX_BOOL), {}};
    // The parcel number is an object of its own. The init function creates it in each new row, so
    // that a test can set the path "Parcelní číslo.PC" straight away.
    static TQXDataClass &cls = Class("DC_TEST_SPZ_PARCEL", items,
                                     [](TQXDataObject *o) { o->CreateDataObject("Parcelní číslo"_cz); });
    return cls;
}
TQXDataClass &BuildingClass()
{
    static DataItem items[] = {Stored("Nazev", QX_STRING), Stored("PC", QX_STRING), {}};
    static TQXDataClass &cls = Class("DC_TEST_SPZ_OTHER", items);
    return cls;
}
TQXDataClass &FloorClass()
{
    // "Typ" is the kind of floor: 0 a storey, 1 an attic, 2 a cellar. "Idx" says which floor a row
    // belongs to, and rows sharing it count as one floor.
    static DataItem items[] = {Stored("Typ", QX_BYTE), Stored("Idx", QX_BYTE), {}};
    static TQXDataClass &cls = Class("DC_TEST_SPZ_FLOOR", items);
    return cls;
}
TQXDataClass &AdditionalClass()
{
    static DataItem items[] = {
        Stored("Typ domku", QX_STRING),          Stored("SelTyp domku", QX_BYTE),      Stored("PP obytna", QX_DOUBLE),
        Stored("Garaz", QX_DWORD),               Stored("Obestaveny prostor", QX_DOUBLE),
        Stored("Zastavena plocha", QX_DOUBLE), Stored("IsRozpocet", QX_BOOL),        Stored("Rozpocet", QX_DOUBLE),
        {},
    };
    static TQXDataClass &cls = Class("DC_TEST_SPZ_ADD", items);
    return cls;
}
TQXDataClass &InputClass()
{
    // One input class serves both the land and the building valuation, so it joins the items of
    // the two. Naming the row classes here also creates and registers them before this class.
    static DataItem items[] = {
        Stored("Pozemky", QX_LIST, &ParcelClass()),   Stored("Ostatni stavby", QX_LIST, &BuildingClass()),
        Stored("Plocha celkem", QX_DOUBLE),           Stored("Podlazi", QX_LIST, &FloorClass()),
        Stored("AdditionalBQ", QX_DATAOBJECT, &AdditionalClass()), Stored("CpCj", QX_STRING),
        Stored("Podlazi txt", QX_STRING),             Stored("Typ txt", QX_STRING),
        Stored("SelTyp txt", QX_BYTE),                {},
    };
    static TQXDataClass &cls =
        Class("DC_TEST_SPZ_IN", items, [](TQXDataObject *o) { o->CreateDataObject("AdditionalBQ"); });
    return cls;
}
TQXDataClass &ResultClass()
{
    static DataItem items[] = {Temp("PPB", QX_DOUBLE), Temp("PPL", QX_DOUBLE), Temp("PPT", QX_DOUBLE),
                               Temp("PPS", QX_DOUBLE), Temp("PPZ", QX_DOUBLE), Temp("PPC", QX_DOUBLE), {}};
    static TQXDataClass &cls = Class("DC_TEST_SPZ_OUT", items);
    return cls;
}

double Nothing(TQXMethod *, TQuickValues &, TQXDataObject *) { return 0; }

// Builds the methodology on the first call; later calls find it by its code and return the same
// one. Each test's fixture asks for it, so its parts are shared by all tests and are to be treated
// as read-only.
TQXMReview *Methodology()
{
    if (TQXMReview *found = TQXRegReviewHierarchy::FindMethodology("TEST_SPZ"))
        return found;
    GetBQReview();  // the bank's data classes
    auto *variant = new TQXMVariant("TEST SPZ", 0, 0, "TEST SPZ", nullptr, "", 0, &InputClass(), &ResultClass(),
                                    nullptr, nullptr, &Nothing, true, nullptr);
    auto *method = new TQXMMethod("TEST SPZ", 0, nullptr);
    method->Variants = {variant};
    auto *descriptor = new TQXMethodDesc("TEST_SPZ TEST SPZ", "TEST SPZ", nullptr);
    descriptor->DecreeMethod = method;
    descriptor->DefaultUsed = true;
    descriptor->Variants.push_back(variant);
    auto *m = new TQXMReview(9902, "TEST_SPZ", "Test", "", &PrepareBQReviewData, nullptr);
    // The default data must be of the same class as the one named beside it, here and for the
    // static data below.
    m->DataClass = GetReviewDataClass();
    m->DefaultData = std::make_unique<TQXDataClassObject>(GetReviewDataClass());
    m->StaticDataClass = GetStaticDataTrevankaClass();
    m->StaticDefaultData = std::make_unique<TQXDataClassObject>(GetStaticDataTrevankaClass());
    // Both groups point to the same descriptor, so a land object and a building object get the
    // same variant and with it the joint input class.
    for (const char *group : {"SG_OBJEKTY", "SG_POZEMKY"}) {
        auto *s = new TQXMSection(group, group, group, group);
        s->Descriptors = {descriptor};
        m->Sections.push_back(s);
    }
    return m;
}

// Stands in for the expert's settings. It ignores its argument and returns the same object on each
// call; that object stays owned here, so the caller must not delete it.
TQXDataObject *Expert(TQXDataObject *)
{
    static DataItem items[] = {
        Stored("Os cislo", QX_STRING), Stored("IC", QX_STRING), Stored("e-mail", QX_STRING),
        Stored("Znalec", QX_DATAOBJECT, GetAdresaClass()), Stored("Město v 6 pádě"_cz, QX_STRING), {},
    };
    static TQXDataClass cls("DC_TEST_SPZ_USER", 0, items, 0, [](TQXDataObject *o) { o->CreateDataObject("Znalec"); });
    // Filled once, on the first call. It is declared after its data class because statics are
    // destroyed in reverse order: the object goes first, while its class still exists.
    static const auto user = [] {
        auto u = std::make_unique<TQXDataClassObject>(&cls);
        u->SetString("Os cislo", "077");
        u->SetString("IC", "12345678");
        u->SetString("e-mail", "znalec@example.cz");
        u->SetString("Znalec.Jmeno", "Jan");
        u->SetString("Znalec.Prijmeni", "Znalec");
        u->SetString("Město v 6 pádě"_cz, "Písku"_cz);
        return u;
    }();
    return user.get();
}

// The stand-in method above carries the items the work data reads under the names and types
// the bank's real building valuations have them: the THU cost method (flats, units, houses)
// and the family-house method ("AdditionalBQ").
TEST(SpzWorkDataMethodTest, StandInMatchesTheRealBuildingMethods)
{
    // Called for its effect, not its result: it also brings in the bank's own review, before the
    // real variants are looked up by name.
    Methodology();
    struct Item {
        const char *path;
        bool result;
    };
    // The order matters, since the variants below pick their items by position: 0 to 4 are the
    // building's own inputs, 5 to 13 "AdditionalBQ" with its eight items, 14 to 19 the results. An
    // item put in the middle shifts the range of the house.
    const std::vector<Item> thu = {
        {"Podlazi", false},      {"CpCj", false},        {"Podlazi txt", false},
        {"Typ txt", false},      {"SelTyp txt", false},  {"AdditionalBQ", false},
        {"AdditionalBQ.Typ domku", false}, {"AdditionalBQ.SelTyp domku", false},
        {"AdditionalBQ.PP obytna", false}, {"AdditionalBQ.Garaz", false},
        {"AdditionalBQ.Obestaveny prostor", false}, {"AdditionalBQ.Zastavena plocha", false},
        {"AdditionalBQ.IsRozpocet", false}, {"AdditionalBQ.Rozpocet", false},
        {"PPB", true}, {"PPL", true}, {"PPT", true}, {"PPS", true}, {"PPZ", true}, {"PPC", true},
    };
    TQXDataClassObject standIn(&InputClass()), standInResult(&ResultClass());
    const struct {
        const char *variant;
        // The range excludes its end: 5 to 14 takes the positions 5 to 13.
        size_t first, last;  // the items of the list the variant has
    } variants[] = {{"Vecna THU", 0, thu.size()}, {"Domek BQK", 5, 14}};  // the house: its "AdditionalBQ"
    for (const auto &v : variants) {
        SCOPED_TRACE(v.variant);
        TQXMVariant *variant = TQXRegReviewHierarchy::FindVariant(v.variant);
        // Stops the test here, as the lines below dereference all three pointers.
        ASSERT_TRUE(variant && variant->InputClass && variant->ResultClass);
        TQXDataClassObject in(variant->InputClass), out(variant->ResultClass);
        for (size_t i = v.first; i < v.last; ++i) {
            TQXDataObject &real = thu[i].result ? static_cast<TQXDataObject &>(out) : in;
            TQXDataObject &mine = thu[i].result ? static_cast<TQXDataObject &>(standInResult) : standIn;
            // Both checks are needed. A path that neither side knows gives 0 twice and would pass
            // as equal, so the second check asks that the item exists at all.
            EXPECT_EQ(real.TestData(thu[i].path), mine.TestData(thu[i].path)) << thu[i].path;
            EXPECT_NE(real.TestData(thu[i].path), 0) << thu[i].path;
        }
    }
    // the floor kind the counts read
    TQXDataClassObject thuInput(TQXRegReviewHierarchy::FindVariant("Vecna THU")->InputClass);
    // The list check above covers the list item but not what its rows hold, so a row object is
    // made from the list's own class to test the floor kind.
    TQXDataClassObject floor(thuInput.GetListClass("Podlazi"));
    EXPECT_EQ(floor.TestData("Typ"), QX_BYTE);
}

// Each test gets its own review, prepared data and unit selection on top of the shared
// methodology. A test fills these, adds valuations where it needs them, and calls Make to get the
// work data to check.
class SpzWorkDataTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        TQXReview::LexiconFactory.Set([] { return std::unique_ptr<ILexikon>(std::make_unique<rulestest::FakeLexikon>()); });
    }
    // Members are built in the order they are declared, so Methodology runs first and the bank's
    // classes exist before the prepared data asks for its own. The date and estimate number set
    // here are read by the first test.
    SpzWorkDataTest() : Review(Methodology()), Prepared(TQXDataClassObject::CreateDCO(GetBQOdhadVClass()))
    {
        SetBQExpertOptionsProc(&Expert);
        Review.Data.SetString("Datum vyhotovení"_cz, "5.5.2009");
        Review.Data.SetString("Číslo odhadu"_cz, "12");
    }
    // The expert callback is global, so it is taken back after each test and does not reach tests
    // of other suites.
    ~SpzWorkDataTest() override { SetBQExpertOptionsProc(nullptr); }

    // Adds a valuation object of the given group to the review and returns its first method for
    // the test to fill. The groups are those Methodology creates; another code would leave the
    // object without a section.
    TQXMethod *Add(const char *group)
    {
        auto object = std::make_unique<TQXObject>();
        object->Review = &Review;
        for (TQXMSection *s : Review.Methodology->Sections)
            if (s->GroupCode == group)
                object->SetSection(s);
        // The method is taken before the object is handed over, because release leaves the local
        // pointer null. From then on the method is reached through the review's object and must
        // not be used after that is gone.
        TQXMethod *method = object->GetMethod(0);
        Review.Objects(false)->Insert(object.release());
        return method;
    }
    // Builds new work data from the present state of the review, so a test may change the input
    // and call it again. The selection is passed along and filled for the apartment building.
    std::unique_ptr<TQXDataObject> Make() { return MakeSPZWorkData(&Review, Prepared.get(), Selection); }

    TQXReview Review;
    std::unique_ptr<TQXDataObject> Prepared;
    TSPZUnitSelection Selection;
};

TEST_F(SpzWorkDataTest, ExpertRegionAndName)
{
    // The capital's name is replaced on an exact match alone: with one trailing space it passes
    // through unchanged, as any other region does. The district goes through the same replacement.
    const struct {
        const char *region, *wRegion;
    } cases[] = {{"Hl.m. Praha", "HLAVNÍ MĚSTO PRAHA"_cz}, {"Hl.m. Praha ", "Hl.m. Praha "}, {"Jihočeský kraj"_cz, "Jihočeský kraj"_cz}};
    for (const auto &c : cases) {
        Prepared->SetString("Kraj txt", c.region);
        Prepared->SetString("Okres txt", c.region);
        Prepared->SetString("Ku txt", "Hluboká"_cz);
        Prepared->SetDword("Kód KU"_cz, 600001);
        const auto w = Make();
        EXPECT_STREQ(w->GetString("KRAJ_TXT").ToCharPtr(), c.wRegion) << c.region;
        EXPECT_STREQ(w->GetString("OKRES_TXT").ToCharPtr(), c.wRegion) << c.region;
        EXPECT_STREQ(w->GetString("KU_TXT").ToCharPtr(), "Hluboká"_cz);
        EXPECT_EQ(w->GetDword("KOD_KU"), 600001u);
        EXPECT_STREQ(w->GetString("JMENO").ToCharPtr(), "Jan");
        EXPECT_STREQ(w->GetString("PRIJMENI").ToCharPtr(), "Znalec");
        EXPECT_STREQ(w->GetString("OS_CISLO").ToCharPtr(), "077");
        EXPECT_STREQ(w->GetString("EMAIL").ToCharPtr(), "znalec@example.cz");
        EXPECT_STREQ(w->GetString("MESTO_V_6P").ToCharPtr(), "Písku"_cz);
        // Put together from the expert's number 077, the year of the date 5.5.2009 and the
        // estimate number 12 set by the fixture.
        EXPECT_STREQ(w->GetString("CISLO_ODHADU").ToCharPtr(), "077@2009_12");
        EXPECT_STREQ(w->GetString("DATUM VYHOTOVENI").ToCharPtr(), "5.5.2009");
    }
}

TEST_F(SpzWorkDataTest, ParcelsAndOtherBuildingsOfTheLandValuation)
{
    TQXMethod *land = Add("SG_POZEMKY");
    // The flag decides which of the two texts a parcel goes to, and the order of the rows is kept.
    // The built-up parcel without a number must leave no empty place or stray comma between "st.
    // 11" and "st. 13".
    const std::pair<const char *, bool> parcels[] = {{"10", false}, {"st. 11", true}, {"", true}, {"12/1", false}, {"st. 13", true}};
    for (const auto &[number, built] : parcels) {
        TQXDataObject *p = rulestest::AddRow(land->Data, "Pozemky", &ParcelClass());
        p->SetString("Parcelní číslo.PC"_cz, number);
        p->SetBool("Zastavěno"_cz, built);
    }
    // lines of 30, 40 and 20 characters: the second does not fit under 62
    for (const auto &[name, number] : {std::pair{std::string(26, 'a'), "1/1"}, std::pair{std::string(36, 'b'), "2/2"},
                                       std::pair{std::string(16, 'c'), "3/3"}}) {
        TQXDataObject *b = rulestest::AddRow(land->Data, "Ostatni stavby", &BuildingClass());
        b->SetString("Nazev", name.c_str());
        b->SetString("PC", number);
    }
    const auto w = Make();
    EXPECT_STREQ(w->GetString("PARCELY").ToCharPtr(), "10, 12/1");
    EXPECT_STREQ(w->GetString("ZASTAVENO").ToCharPtr(), "st. 11, st. 13");
    // A building that does not fit is passed over and the next one is still tried. With ", 1/1"
    // and the like added, the first and third take 31 and 21 characters, 54 with the separator;
    // the first and second would take 31 + 2 + 41 = 74.
    EXPECT_EQ(std::string(w->GetString("STAVBY").ToCharPtr()), std::string(26, 'a') + ", 1/1; " + std::string(16, 'c') + ", 3/3");
}

TEST_F(SpzWorkDataTest, SummariesByPropertyType)
{
    TQXMethod *building = Add("SG_OBJEKTY");
    // two storeys, a cellar and an attic, each its own floor
    uint8_t idx = 0;
    // Each row gets its own index from 1 to 4, so none are merged: two storeys and the attic make
    // three floors above ground, the cellar one below.
    for (uint8_t kind : {0, 0, 2, 1}) {
        TQXDataObject *floor = rulestest::AddRow(building->Data, "Podlazi", &FloorClass());
        floor->SetByte("Typ", kind);
        floor->SetByte("Idx", ++idx);
    }
    TQXDataObject &in = building->Data;
    in.SetString("CpCj", "12/3");
    in.SetString("Podlazi txt", "2. NP");
    in.SetString("Typ txt", "2+1");
    in.SetByte("SelTyp txt", 1);
    in.SetString("AdditionalBQ.Typ domku", "bungalov");
    // With selection 99 the house type comes out as "jiný", and the text "bungalov" set above does
    // not appear.
    in.SetByte("AdditionalBQ.SelTyp domku", 99);
    in.SetDouble("AdditionalBQ.PP obytna", 120);
    // Has bits set in both halves, so the flat's summary shows whether the whole 32 bits are read:
    // 65536 + 2 = 65538. A 16-bit reading would give 2.
    in.SetDword("AdditionalBQ.Garaz", 0x10002);
    in.SetBool("AdditionalBQ.IsRozpocet", true);
    in.SetDouble("AdditionalBQ.Rozpocet", 900000);
    building->Result.SetDataClass(&ResultClass());  // as the valuation leaves it
    building->Result.SetDouble("PPB", 60);
    building->Result.SetDouble("PPC", 70);
    Review.Data.SetDouble("Obvykla cena SS", 2500000);

    struct Case {
        uint16_t typ;
        uint16_t flats, others;
        const char *flatHouse, *otherHouse, *houseType;
        double flatGarage, otherGarage;
    } cases[] = {
        {3, 5, 5, "12/3", "", "", NAN, NAN},
        {4, 5, 5, "", "2. NP", "", NAN, 0},
        {0, 5, 5, "", "", "jiný"_cz, NAN, NAN},
    };
    // The cases run on one review and one building, so their order counts: what an earlier case
    // changes in the input is still there for the later ones.
    for (Case &c : cases) {
        SCOPED_TRACE(c.typ);
        Review.Data.SetWord("Typ nemovitosti", c.typ);
        // Sets the garage to "no value", which the unit's summary must show as 0. It is not set
        // back, so the house case that follows reads it too and gets 0xFFFF.
        if (c.typ == 4)
            in.SetDword("AdditionalBQ.Garaz", 0xFFFFFFFF);
        const auto w = Make();
        EXPECT_EQ(w->GetWord("POCET_NP"), 3);
        EXPECT_EQ(w->GetWord("POCET_PP"), 1);
        EXPECT_EQ(w->GetWord("POCET_BJ"), c.flats);
        EXPECT_EQ(w->GetWord("POCET_NBJ"), c.others);
        EXPECT_STREQ(w->GetString("SOUHRN_BYT_DUM").ToCharPtr(), c.flatHouse);
        EXPECT_STREQ(w->GetString("SOUHRN_NEBYT_DUM").ToCharPtr(), c.otherHouse);
        EXPECT_STREQ(w->GetString("SOUHRN_DUM_TYP").ToCharPtr(), c.houseType);
        // The flat takes its floor area from "PPB", its total from "PPC" and its price from the
        // review's usual price, while the price of the other units stays 0.
        if (c.typ == 3) {
            EXPECT_STREQ(w->GetString("SOUHRN_BYT_CISLO").ToCharPtr(), "2. NP");
            EXPECT_STREQ(w->GetString("SOUHRN_BYT_TYP").ToCharPtr(), "2+1");
            EXPECT_EQ(w->GetDouble("SOUHRN_BYT_PP"), 60);
            EXPECT_EQ(w->GetDouble("SOUHRN_BYT_PPCELKEM"), 70);
            EXPECT_EQ(w->GetDouble("SOUHRN_BYT_GARAZ"), 65538);
            EXPECT_EQ(w->GetDouble("SOUHRN_BYT_OC"), 2500000);
            EXPECT_EQ(w->GetDouble("SOUHRN_NEBYT_OC"), 0);
        }
        if (c.typ == 4) {
            // For a non-residential unit the two texts change places compared with the flat: the
            // number is "12/3" and the house is "2. NP".
            EXPECT_STREQ(w->GetString("SOUHRN_NEBYT_CISLO").ToCharPtr(), "12/3");
            EXPECT_EQ(w->GetDouble("SOUHRN_NEBYT_GARAZ"), c.otherGarage);
            // the earlier flat's summary does not reach this file
            EXPECT_EQ(w->GetDouble("SOUHRN_BYT_PP"), 0);
        }
        if (c.typ == 0) {
            EXPECT_EQ(w->GetWord("SOUHRN_DUM_GARAZ"), 0xFFFF);  // the low 16 bits of no value
            EXPECT_EQ(w->GetDouble("SOUHRN_DUM_PP"), 120);
            EXPECT_EQ(w->GetDouble("Rozpocet"), 900000);
        }
    }
}

// The file counts the floors as the building's page and its valuation count them: a floor split
// in two lines is one floor, an attic stands above the ground.
TEST_F(SpzWorkDataTest, FloorsCountAsThePageCountsThem)
{
    // In the second case two rows share index 1 and count as one storey, which with the cellar
    // gives one floor above and one below. In the third the attic adds to the storey, giving two
    // above.
    const struct {
        const char *What;
        std::vector<std::pair<uint8_t, uint8_t>> Floors;  // "Typ", "Idx"
        uint16_t Below, Above;
    } cases[] = {
        {"a cellar and a storey", {{2, 1}, {0, 2}}, 1, 1},
        {"a storey split in two lines", {{0, 1}, {0, 1}, {2, 2}}, 1, 1},
        {"a storey and an attic", {{0, 1}, {1, 2}}, 0, 2},
    };
    TQXMethod *building = Add("SG_OBJEKTY");
    Review.Data.SetWord("Typ nemovitosti", 0);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        // The building stays in the review for all cases, so the rows of the case before have to
        // go first.
        building->Data.GetList("Podlazi")->Clear();
        for (const auto &[kind, idx] : c.Floors) {
            TQXDataObject *floor = rulestest::AddRow(building->Data, "Podlazi", &FloorClass());
            floor->SetByte("Typ", kind);
            floor->SetByte("Idx", idx);
        }
        const auto w = Make();
        EXPECT_EQ(w->GetWord("POCET_PP"), c.Below);
        EXPECT_EQ(w->GetWord("POCET_NP"), c.Above);
        // Counts the same rows directly as well, so the work data and the shared counting function
        // are held to the same figures.
        const TFloorCounts counted = CountFloors(building->Data.GetList("Podlazi"));
        EXPECT_EQ(counted.Below, c.Below);
        EXPECT_EQ(counted.Above, c.Above);
    }
}

// A commercial property's valuation is not read for floors and units: none, and the minimum
// of five units each, not the items' no-value.
TEST_F(SpzWorkDataTest, CommercialPropertyHasNoFloorsOrUnits)
{
    TQXMethod *building = Add("SG_OBJEKTY");
    // The floors are there on purpose: without them the zeros below would prove nothing about the
    // property type.
    for (uint8_t kind : {0, 0, 2})
        rulestest::AddRow(building->Data, "Podlazi", &FloorClass())->SetByte("Typ", kind);
    Review.Data.SetWord("Typ nemovitosti", 53);
    const auto w = Make();
    EXPECT_EQ(w->GetWord("POCET_NP"), 0);
    EXPECT_EQ(w->GetWord("POCET_PP"), 0);
    EXPECT_EQ(w->GetWord("POCET_BJ"), 5);
    EXPECT_EQ(w->GetWord("POCET_NBJ"), 5);
}

// A flat or unit valued without a building object gets an empty summary.
TEST_F(SpzWorkDataTest, FlatWithoutABuildingValuation)
{
    // No valuation is added here. The summary must then hold empty texts and zeros, while the
    // number of flats still keeps its minimum of 5.
    Review.Data.SetWord("Typ nemovitosti", 103);
    const auto w = Make();
    EXPECT_EQ(w->GetWord("POCET_BJ"), 5);
    EXPECT_STREQ(w->GetString("SOUHRN_BYT_DUM").ToCharPtr(), "");
    EXPECT_EQ(w->GetDouble("SOUHRN_BYT_PP"), 0);
    EXPECT_EQ(w->GetWord("POCET_NP"), 0);
}

TEST_F(SpzWorkDataTest, ApartmentBuildingSumsItsOverview)
{
    TQXDataObject &d = Review.Data;
    d.SetWord("Typ nemovitosti", 106);
    // Fills one overview with 8 flats, 2 other units and 4 garages. Each area is 1, so a summed
    // area equals the number of rows that went into it.
    const auto fill = [&](const char *item, double price) {
        TQXDataObject *overview = d.GetDataObject(item);
        const std::pair<const char *, int> lists[] = {{"Byty", 8}, {"Nebyty", 2}, {"Garaze", 4}};
        for (const auto &[list, count] : lists)
            for (int i = 0; i < count; ++i) {
                TQXDataObject *u = rulestest::AddRow(*overview, list, overview->GetListClass(list));
                for (const char *area : {"Plocha", "Plocha balkon", "Plocha sklep", "Plocha zahrada", "Upravena plocha"})
                    u->SetDouble(area, 1);
                // The first row of each list has no price and must be left out of the sum, not
                // turn it into NAN. Eight flats at 100 therefore give 700.
                for (const char *p : {"OCS", "OCB"})
                    u->SetDouble(p, i == 0 ? NAN : price);
            }
    };
    fill("Přehled jednotek"_cz, 100);
    fill("Přehled jednotek BS"_cz, 1000);
    // The building type chooses the overview and the value item: 0 and 1 read the first overview,
    // 2 and 7 the second, and type 1 alone takes "VHB". The prices differ tenfold between the
    // overviews, so the sum shows which one was read.
    const struct {
        uint32_t typ;
        const char *overview, *value;
        double flatPrice;
    } cases[] = {{0, "Přehled jednotek"_cz, "VHS", 700}, {1, "Přehled jednotek"_cz, "VHB", 700},
                 {2, "Přehled jednotek BS"_cz, "VHS", 7000}, {7, "Přehled jednotek BS"_cz, "VHS", 7000}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typ);
        d.SetDword("Typ stavby", c.typ);
        const auto w = Make();
        // Holds the choice made by the Make call just above, so it can be checked only after that
        // call.
        EXPECT_EQ(Selection.Overview, c.overview);
        EXPECT_EQ(Selection.ValueItem, c.value);
        EXPECT_EQ(w->GetWord("POCET_BJ"), 8);
        // The 2 other units and the 4 garages are counted together.
        EXPECT_EQ(w->GetWord("POCET_NBJ"), 6);
        EXPECT_EQ(w->GetDouble("SOUHRN_BYT_PP"), 8);
        EXPECT_EQ(w->GetDouble("SOUHRN_BYT_OC"), c.flatPrice);
        EXPECT_EQ(w->GetDouble("SOUHRN_BYT_TERASA"), 0);
        // garages add their floor area and price only
        EXPECT_EQ(w->GetDouble("SOUHRN_NEBYT_PP"), 6);
        EXPECT_EQ(w->GetDouble("SOUHRN_NEBYT_PPCELKEM"), 2);
        // Four rows have a price here, one other unit and three garages, against seven flats: 700
        // / 7 * 4 = 400.
        EXPECT_EQ(w->GetDouble("SOUHRN_NEBYT_OC"), c.flatPrice / 7 * 4);
    }
}

}  // namespace spztest
