// The family-house overview's logic: row numbers, the parcels taken from the property
// identification, the valuation objects rebuilt per house type; and the price of a garage or
// non-residential unit type from its comparables.
#include "DevelopOverviewEdit.h"

#include "BankData.h"
#include "BankReview.h"
#include "Cp1250.h"
#include "ILexikon.h"
#include "Posudek.h"
#include "QXDataObject.h"
#include "QXList.h"
#include "QXRegReviewHierarchy.h"
#include "RulesTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Exercises the numbering, parcel taking, object rebuilding and price functions on records built
// in memory, then reads the results back by field name. Add grows a list with a row of that list's
// own class, and Row reads one back, so the tests need no file or window. The fixture supplies a
// new document record and its "Develop" part for each test, while the rebuild test makes a whole
// review of its own. The price tests run outside the fixture and so register the data classes
// themselves before they look any up.
TQXDataObject *Add(TQXDataObject &owner, const char *list)
{
    TQXDataObject *row = TQXDataClassObject::CreateDCO(owner.GetListClass(list));
    owner.GetList(list)->Insert(row);
    return row;
}

// The index must exist, since nothing here checks it. An item that is not a data object comes back
// as null through the cast.
TQXDataObject *Row(TQXDataObject &owner, const char *list, uint16_t i)
{
    return dynamic_cast<TQXDataObject *>(owner.GetList(list)->GetItem(i));
}

class DevelopOverviewEditTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The factory is static state of TQXReview, so setting it once per suite is enough. It has
        // to be in place before a test constructs a review.
        TQXReview::LexiconFactory.Set([] { return std::unique_ptr<ILexikon>(std::make_unique<rulestest::FakeLexikon>()); });
    }
    DevelopOverviewEditTest()
    {
        // Registration comes before the record is created from its class. It runs again for each
        // test, so it must tolerate repeated calls.
        RegisterBankDataClasses();
        Data.reset(TQXDataClassObject::CreateDCO(GetReviewDataClass()));
        Develop = Data->GetDataObject("Develop");
    }

    // An ownership sheet with parcels {kmen, poddělení, díl, výměra, used, marked}.
    struct Parcel {
        const char *Kmen, *Poddeleni, *Dil;
        uint32_t Vymera;
        bool Used;
        uint8_t Marked;
    };
    // Each call appends one sheet, and the order of calls matters: with "Multi LV" at 0 only the
    // first sheet is read.
    void AddSheet(std::initializer_list<Parcel> parcels)
    {
        TQXDataObject *sheet = Add(*Data, "Listy vlastnictvi");
        for (const Parcel &p : parcels) {
            TQXDataObject *parcel = Add(*sheet, "Pozemky");
            parcel->SetString("PCKmen", TQXString(p.Kmen));
            parcel->SetString("PCPoddeleni", TQXString(p.Poddeleni));
            parcel->SetString("PCDil", TQXString(p.Dil));
            parcel->SetDword("Vymera", p.Vymera);
            parcel->SetBool("IsUsed", p.Used);
            parcel->SetByte("IsPomocnaIdent", p.Marked);
        }
    }
    // Pairs each number with its parcel text in list order, so one comparison checks numbering,
    // text and order together.
    std::vector<std::pair<uint32_t, std::string>> Parcels()
    {
        std::vector<std::pair<uint32_t, std::string>> got;
        for (uint16_t i = 0; i < Develop->GetList("Pozemky")->GetSize(); ++i)
            got.emplace_back(Row(*Develop, "Pozemky", i)->GetDword("Index"),
                             QXToUtf8(Row(*Develop, "Pozemky", i)->GetString("PC")));
        return got;
    }

    std::unique_ptr<TQXDataObject> Data;
    // Points into Data and is not deleted separately; it is valid only as long as Data lives.
    TQXDataObject *Develop = nullptr;
};

TEST_F(DevelopOverviewEditTest, EachListCountsItsOwnRows)
{
    ASSERT_NE(Develop, nullptr);
    // "Domy" appears twice so that its second row gets 2, while "Pozemky", added last, still
    // starts at 1. The base index holds the last number given, not the next one.
    for (const char *list : {"TypyRD", "Domy", "Domy", "Pozemky"}) {
        TQXDataObject *row = Add(*Develop, list);
        InitNewBQDevelopRow(*Develop, list, *row);
    }
    EXPECT_EQ(Row(*Develop, "TypyRD", 0)->GetDword("Index"), 1u);
    EXPECT_EQ(Row(*Develop, "Domy", 1)->GetDword("Index"), 2u);
    EXPECT_EQ(Develop->GetDword("Base index domy"), 2u);
    EXPECT_EQ(Develop->GetDword("Base index pozemky"), 1u);
}

TEST_F(DevelopOverviewEditTest, TakenParcelsAreNumberedLikeAddedRows)
{
    // Three of these five pass. The mark 2 on parcel 126 counts just as 1 does. The text joins
    // only the parts that are filled: 123, 4 and 2 give "123/4.2", while 126 alone gets no
    // separator.
    AddSheet({{"123", "4", "", 512, true, 1},
              {"123", "4", "2", 80, true, 1},
              {"124", "", "", 300, false, 1},  // not used
              {"125", "", "", 300, true, 0},   // not marked
              {"126", "", "", 7, true, 2}});
    AddSheet({{"900", "", "", 1, true, 1}});
    AddSheet({{"901", "", "", 1, true, 1}});

    TQXDataObject *byHand = Add(*Develop, "Pozemky");
    InitNewBQDevelopRow(*Develop, "Pozemky", *byHand);
    byHand->SetString("PC", TQXString("1"));

    Data->SetByte("Multi LV", 0);
    EXPECT_EQ(TakeBQDevelopParcels(*Data, *Develop), 3u);
    EXPECT_EQ(Parcels(), (std::vector<std::pair<uint32_t, std::string>>{
                             {1, "1"}, {2, "123/4"}, {3, "123/4.2"}, {4, "126"}}));
    TQXDataObject *taken = Row(*Develop, "Pozemky", 1);
    EXPECT_DOUBLE_EQ(taken->GetDouble("Vymera"), 512.0);
    EXPECT_EQ(taken->GetDword("Ref Stavba"), 0xFFFFFFFFu);
    EXPECT_EQ(QXToUtf8(taken->GetString("Popis")), "");

    // every sheet with "Multi LV"; the rows there stay
    Data->SetByte("Multi LV", 1);
    // Three parcels from the first sheet and one from each of the others. Those taken before are
    // not recognised as duplicates, so the 4 rows present become 9.
    EXPECT_EQ(TakeBQDevelopParcels(*Data, *Develop), 5u);
    EXPECT_EQ(Develop->GetList("Pozemky")->GetSize(), 9);
    EXPECT_EQ(Row(*Develop, "Pozemky", 8)->GetDword("Index"), 9u);
    EXPECT_EQ(QXToUtf8(Row(*Develop, "Pozemky", 8)->GetString("PC")), "901");
    // a row added by hand afterwards takes the next number
    TQXDataObject *later = Add(*Develop, "Pozemky");
    InitNewBQDevelopRow(*Develop, "Pozemky", *later);
    // One row by hand, then 3 and 5 taken, make 9. Getting 10 shows that taking advances the same
    // counter that added rows use.
    EXPECT_EQ(later->GetDword("Index"), 10u);
}

TEST_F(DevelopOverviewEditTest, NothingToTakeLeavesTheCounter)
{
    // The first call has no sheets at all, the second a sheet whose only parcel is unmarked. Both
    // must return 0 without moving the counter.
    EXPECT_EQ(TakeBQDevelopParcels(*Data, *Develop), 0u);
    AddSheet({{"1", "", "", 5, true, 0}});
    EXPECT_EQ(TakeBQDevelopParcels(*Data, *Develop), 0u);
    EXPECT_EQ(Develop->GetDword("Base index pozemky"), 0u);
}

TEST_F(DevelopOverviewEditTest, SixObjectsForTwoTypes)
{
    TQXReview review(GetBQReview());
    auto *old = new TQXObject;
    old->Review = &review;
    old->SetSection(review.Methodology->FindSectionByGroup("SG_OBJEKTY"));
    old->Data.SetString("Name", "starý"_cz);
    // The list takes over the object, which is why the test never deletes it. Had the rebuild kept
    // it, the count below would be 7.
    review.Objects()->Insert(old);
    TQXDataObject *develop = review.Data.GetDataObject("Develop");
    ASSERT_NE(develop, nullptr);
    Add(*develop, "TypyRD")->SetString("Nazev", TQXString("Bungalov"));
    Add(*develop, "TypyRD")->SetString("Nazev", TQXString("Patrový"_cz));

    ASSERT_TRUE(RebuildBQDevelopObjects(review, *develop));
    TQXList *objects = review.Objects();
    ASSERT_EQ(objects->GetSize(), 6);
    const char *groups[] = {"SG_OBJEKTY", "SG_POROVNANI", "SG_VYNOSY"};
    // Objects come grouped by house type, with the three sections in fixed order inside each
    // group. Index 4, for example, is the second type, "Patrový", in section 4 % 3 = 1,
    // "SG_POROVNANI".
    for (uint16_t i = 0; i < 6; ++i) {
        auto *object = dynamic_cast<TQXObject *>(objects->GetItem(i));
        ASSERT_NE(object, nullptr);
        SCOPED_TRACE(i);
        ASSERT_NE(object->Section, nullptr);
        EXPECT_EQ(QXToUtf8(object->Section->GroupCode), groups[i % 3]);
        EXPECT_EQ(QXToUtf8(object->Data.GetString("Name")), i < 3 ? "Bungalov" : "Patrový");
        EXPECT_EQ(object->Review, &review);
    }
    // the objects before the rebuild are gone (by what they held: a freed object's address
    // may be taken again)
}

TEST(BankTypePriceTest, ComparablesAndTheTypeAverage)
{
    RegisterBankDataClasses();
    struct Case {
        bool Garages;
        double Cena, Plocha;
        // Each case needs seven factors, because the loop below reads K[0] to K[6] without a
        // check.
        std::vector<double> K;
        // For garages the unit price is the price itself, so a NaN area does no harm; otherwise it
        // is price over area, 1000000 / 40 = 25000. An area of 0.005 gives 0 instead of a huge
        // quotient. The factors multiply to a two-decimal coefficient, 1.1 * 0.9 = 0.99, and
        // 200000 * 0.99 = 198000. One NaN factor makes the coefficient 0.
        double Jc, Kc, Ujc;
    } cases[] = {
        {true, 200000, NAN, {1.1, 0.9, 1, 1, 1, 1, 1}, 200000, 0.99, 198000},
        {false, 1000000, 0.005, {1, 1, 1, 1, 1, 1, 1}, 0, 1, 0},
        {false, 1000000, 40, {1.05, 1, 1, 1, 1, 1, 0.95}, 25000, 1.0, 25000},  // 0.9975 rounds to 1
        {false, 100, 3, {1, 1, 1, 1, 1, 1, 1}, 33.33, 1, 33.33},
        {true, NAN, NAN, {1, 1, 1, 1, 1, 1, NAN}, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Cena);
        std::unique_ptr<TQXDataObject> s(TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_PORBQ_SROV_ITEM")));
        s->SetDouble("Cena", c.Cena);
        s->SetDouble("Plocha", c.Plocha);
        for (int k = 0; k < 7; ++k)
            s->SetDouble(("K" + std::to_string(k + 1)).c_str(), c.K[k]);
        ComputeBQTypeComparable(*s, c.Garages);
        EXPECT_NEAR(s->GetDouble("JC"), c.Jc, 1e-9);
        EXPECT_NEAR(s->GetDouble("KC"), c.Kc, 1e-9);
        EXPECT_NEAR(s->GetDouble("UJC"), c.Ujc, 1e-9);
    }

    std::unique_ptr<TQXDataObject> type(TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_PREHLED_JEDNOTEK_TYP")));
    // A leftover value is planted so that the 0 below proves an empty list overwrites the average.
    type->SetDouble("UJC", 55);
    ComputeBQTypeAverage(*type);
    EXPECT_DOUBLE_EQ(type->GetDouble("UJC"), 0.0);
    // The NaN row adds nothing to the sum but still counts as a row: 300 / 3 = 100, where skipping
    // it would give 150.
    for (double ujc : {100.0, 200.0, double(NAN)})
        Add(*type, "Jednotky")->SetDouble("UJC", ujc);
    ComputeBQTypeAverage(*type);
    EXPECT_DOUBLE_EQ(type->GetDouble("UJC"), 100.0);
    Add(*type, "Jednotky")->SetDouble("UJC", 1);  // 301 / 4 = 75.25
    Add(*type, "Jednotky")->SetDouble("UJC", 0.01);  // 301.01 / 5 = 60.202
    ComputeBQTypeAverage(*type);
    // The NaN row is still among the five, and rounding to two decimals drops the last 0.002.
    EXPECT_DOUBLE_EQ(type->GetDouble("UJC"), 60.2);
}

// Both ends, 0 and 100, belong to the range. NaN needs its own case because every ordered
// comparison with it is false, so a test written as "below 0 or above 100" would let it through.
TEST(BankTypePriceTest, VatRatesOfTypes)
{
    for (double ok : {0.0, 14.0, 21.0, 100.0})
        EXPECT_TRUE(IsBQVatRate(ok)) << ok;
    for (double bad : {-100.0, -0.01, 100.5, double(NAN)})
        EXPECT_FALSE(IsBQVatRate(bad)) << bad;
}

}  // namespace
