// An apartment building valued by both market methods and unit by unit, saved and reopened:
// the reopened document holds the same inputs and recomputes to the same values.
#include "BankReview.h"
#include "Cp1250.h"
#include "PorovTrh.h"
#include "Posudek.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXExpression.h"
#include "QXList.h"
#include "QuickValues.h"
#include "RulesTestSupport.h"
#include "Streams.h"
#include "TestSupport.h"
#include "UnitComparison.h"
#include "UnitIncome.h"
#include "VecnaThu.h"
#include "WPRtfStorage.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Makes a row of the class that the named list declares for its items and puts it into that list.
// The list holds the row from then on; the returned pointer is for filling in its fields.
TQXDataObject *Add(TQXDataObject &owner, const char *list)
{
    auto *row = TQXDataClassObject::CreateDCO(owner.GetListClass(list));
    owner.GetList(list)->Insert(row);
    return row;
}

// Walks the review's objects in order and returns method 0 of the first one whose section carries
// the group code. Objects without a section are passed over, and nullptr comes back when no group
// matches. ValueAll uses the result unchecked, so both groups must be present before it is called.
TQXMethod *MethodOf(TQXReview &review, const char *group)
{
    for (uint16_t i = 0; i < review.GetObjectCount(); ++i)
        if (TQXObject *o = review.GetObject(i); o->Section && o->Section->GroupCode == group)
            return o->GetMethod(0);
    return nullptr;
}

// Values both methods and every unit as the frames do: the overview bound first.
struct TValues {
    double comparative, income, ss, vs;
    std::vector<double> unitPrices, unitIncomes;
};
// Runs the whole valuation on one document and collects the results, so the same steps can be run
// before saving and after reopening. The mean flat price is updated before the per-unit passes,
// and the methods are calculated last. The passes write into the document itself: the unit figures
// are read back from the rows, not returned.
TValues ValueAll(TQXReview &review)
{
    TQXMethod *porov = MethodOf(review, "SG_POROVNANI");
    TQXMethod *vynos = MethodOf(review, "SG_VYNOSY");
    AttachUnitOverview(porov);
    AttachUnitOverview(vynos);
    TQXDataObject *overview = review.Data.GetDataObject("Přehled jednotek"_cz);
    UpdateMeanFlatPrice(porov->Data);
    for (TUnitKind kind : {TUnitKind::Flats, TUnitKind::NonResidential, TUnitKind::Garages}) {
        ComputeUnitComparison(kind, porov->Data, *overview);
        ComputeUnitIncome(kind, vynos->Data, *overview);
    }
    TQuickValues q;
    // The members of a braced list are initialised from left to right, so both Calc calls have
    // finished before the two SS values are read from the review's data. Reading them earlier
    // could pick up values from a previous run.
    TValues v{porov->Calc(q), vynos->Calc(q), review.Data.GetDouble("Porovnavaci SS"),
              review.Data.GetDouble("Vynosova SS"), {}, {}};
    // Flats come first and garages after them, so with three flats the garage sits at index 3 of
    // both vectors.
    for (const char *list : {"Byty", "Garaze"})
        for (uint16_t i = 0; i < overview->GetList(list)->GetSize(); ++i) {
            auto *u = dynamic_cast<TQXDataObject *>(overview->GetList(list)->GetItem(i));
            v.unitPrices.push_back(u->GetDouble("UC"));
            v.unitIncomes.push_back(u->GetDouble("CV"));
        }
    return v;
}

TEST(MarketRoundTripTest, BothMethodsRecomputeAfterReopening)
{
    // The factory is static, so this one setting made before the first review also serves the
    // second review that is read back later.
    TQXReview::LexiconFactory.Set([] { return std::unique_ptr<ILexikon>(std::make_unique<rulestest::FakeLexikon>()); });
    TQXReview review(GetBQReview());
    review.Data.SetWord("Typ nemovitosti", 6);
    for (const char *group : {"SG_POROVNANI", "SG_VYNOSY"}) {
        auto object = std::make_unique<TQXObject>();
        // The review and the section are set before the object goes into the list: MethodOf later
        // finds it by the section's group code.
        object->Review = &review;
        object->SetSection(review.Methodology->FindSectionByGroup(group));
        object->Data.SetBool("Is used", true);
        // release() hands the object over to the review's list; the unique_ptr no longer deletes
        // it.
        review.Objects()->Insert(object.release());
    }
    TQXDataObject *overview = review.Data.GetDataObject("Přehled jednotek"_cz);
    // Each type row gets Id 1, and the units below refer to it through "Typ prostoru" 1. Flats and
    // garages have separate type lists, so the same Id can stand in both.
    TQXDataObject *garageType = Add(*overview, "Typy garazi");
    garageType->SetWord("Id", 1);
    garageType->SetDouble("UJC", 180000);
    garageType->SetDouble("OC", 600);
    garageType->SetDouble("Procento pronajmuti", 100);
    garageType->SetDouble("Urok", 6);
    TQXDataObject *flatType = Add(*overview, "Typy bytu");
    flatType->SetWord("Id", 1);
    flatType->SetDouble("Procento pronajmuti", 95);
    flatType->SetDouble("Urok", 5);
    // The areas are 55, 65 and 75 and the floors 1, 2 and 3. The middle flat alone has orientation
    // 1, the Id of the "jih" row added below, and the first alone has a garden area, so the rows
    // differ in what they bring to the calculation.
    for (int i = 0; i < 3; ++i) {
        TQXDataObject *flat = Add(*overview, "Byty");
        flat->SetDouble("Zapocitatelna plocha", 55 + 10 * i);
        flat->SetInt8("Podlazi", static_cast<int8_t>(i + 1));
        flat->SetWord("Orientace", static_cast<uint16_t>(i == 1 ? 1 : 0xFFFE));
        flat->SetDouble("Koef typu", 1.0);
        flat->SetDouble("Plocha zahrada", i == 0 ? 10 : 0);
        flat->SetWord("Typ prostoru", 1);
        flat->SetDouble("ON", 1500);
        flat->SetBool("Present", true);
    }
    TQXDataObject *garage = Add(*overview, "Garaze");
    garage->SetWord("Typ prostoru", 1);
    garage->SetDouble("Koef vybaveni", 0.9);
    garage->SetDouble("Plocha", 18);
    garage->SetDouble("ON", 600);
    garage->SetBool("Present", true);

    TQXDataObject &porov = MethodOf(review, "SG_POROVNANI")->Data;
    porov.SetDouble("JCP", 500);
    // The flat of 55 falls into the first size band, with 1.05, and those of 65 and 75 into the
    // second, with 1.0.
    for (const auto &[from, to, k] : {std::tuple{0, 60, 1.05}, std::tuple{60, 90, 1.0}}) {
        TQXDataObject *band = Add(porov, "Koef byty velikost");
        band->SetInt32("Od", from);
        band->SetInt32("Do", to);
        band->SetDouble("Hodnota", k);
    }
    TQXDataObject *south = Add(porov, "Koef byty orientace");
    south->SetWord("Id", 1);
    south->SetString("Nazev", "jih");
    south->SetDouble("Hodnota", 1.05);
    // The two sales differ in price per unit of area: 3000000 / 60 is 50000 and 2400000 / 50 is
    // 48000.
    for (const auto &[price, area] : {std::pair{3000000.0, 60.0}, std::pair{2400000.0, 50.0}}) {
        TQXDataObject *sale = Add(porov, "Srovnavaci byty");
        sale->SetDouble("Cena", price);
        sale->SetDouble("Plocha", area);
        ComparableFlatChanged(*sale);
    }
    porov.SetByte("Typ srovnani", 0);
    porov.SetDouble("Plocha", 175);
    TQXDataObject *c = Add(porov, "Seznam");
    c->SetDouble("Cena", 9000000);
    c->SetDouble("Plocha", 180);
    TQXDataObject &vynos = MethodOf(review, "SG_VYNOSY")->Data;
    TWPRtfStorage description;
    description.SetRtf("{\\rtf1\\ansi Popis znalce\\par}");
    vynos.SetRichText("Popis", &description);
    // Checked before saving as well, so that the same check after reopening tests the stored flag
    // and not a text that was marked default from the start.
    ASSERT_FALSE(vynos.IsDefault("Popis"));
    TQXDataObject *rent = Add(vynos, "Vynosy");
    rent->SetDouble("Hodnota", 240000);
    vynos.SetDouble("Urok", 6);

    const TValues before = ValueAll(review);
    // The one comparable gives 9000000 / 180 = 50000 per unit of area, and 50000 * 175 = 8750000.
    EXPECT_DOUBLE_EQ(before.comparative, 8750000);
    EXPECT_EQ(QXToUtf8(dynamic_cast<TQXDataObject *>(overview->GetList("Byty")->GetItem(1))->GetString("TxtOrientace")),
              "jih");
    // An assertion that stops the test, since index 3 is read next. Three flats and one garage
    // make four.
    ASSERT_EQ(before.unitPrices.size(), 4u);
    // The garage type's UJC of 180000 times the garage's equipment coefficient 0.9 gives 162000.
    EXPECT_DOUBLE_EQ(before.unitPrices[3], 162000);

    TMemoryStream out;
    review.Write(out);
    TMemoryStream in;
    // The saved bytes are copied into a fresh stream for reading, so out stays as it was for the
    // comparison at the end.
    testsupport::FillStream(in, testsupport::StreamBytes(out));
    TQXReview read;
    read.Read(in);
    ASSERT_NE(MethodOf(read, "SG_POROVNANI"), nullptr);
    EXPECT_EQ(MethodOf(read, "SG_POROVNANI")->Variant, GetPorovnavaciVariant());
    EXPECT_EQ(MethodOf(read, "SG_POROVNANI")->Data.GetList("Srovnavaci byty")->GetSize(), 2);
    // the appraiser's text stays his: a text marked default is replaced when its page is shown
    EXPECT_FALSE(MethodOf(read, "SG_VYNOSY")->Data.IsDefault("Popis"));
    const TValues after = ValueAll(read);
    EXPECT_DOUBLE_EQ(after.comparative, before.comparative);
    EXPECT_DOUBLE_EQ(after.income, before.income);
    EXPECT_DOUBLE_EQ(after.ss, before.ss);
    EXPECT_DOUBLE_EQ(after.vs, before.vs);
    // Vectors are compared element by element with ==, which is stricter than EXPECT_DOUBLE_EQ:
    // the last bit must agree, and a NaN would fail against itself.
    EXPECT_EQ(after.unitPrices, before.unitPrices);
    EXPECT_EQ(after.unitIncomes, before.unitIncomes);

    // and it saves back byte for byte
    TMemoryStream again;
    // This write comes after the reopened document was valued again, so the recalculation must
    // also leave the stored values exactly as they were.
    read.Write(again);
    EXPECT_EQ(testsupport::StreamBytes(again), testsupport::StreamBytes(out));
}

}  // namespace
