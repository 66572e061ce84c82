// Opening a bank appraisal keeps the methods it read where rebuilding them after their section
// would give them back. The houses' methods have the real data classes (nested objects made by
// the initialisers, equipment and wear rows): opened, the document must equal the same bytes
// opened with every object's methods rebuilt, as every open did before, in what it saves and in
// what the report data preparation computes from it.
#include "BankHouses.h"
#include "PrepareData.h"
#include "RulesTestSupport.h"

#include "HookGuard.h"
#include "QXDataClass.h"
#include "Streams.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

std::string Save(const TQXReview &review)
{
    TMemoryStream stream;
    review.Write(stream);
    return testsupport::StreamBytes(stream);
}

std::unique_ptr<TQXReview> Open(const std::string &bytes, bool rebuild)
{
    TMemoryStream in;
    testsupport::FillStream(in, bytes);
    auto review = std::make_unique<TQXReview>();
    review->Read(in);
    if (rebuild)
        for (bool future : {false, true})
            for (uint16_t i = 0; i < review->GetObjectCount(future); ++i) {
                TQXObject *object = review->GetObject(i, future);
                object->SetSection(object->Section);
            }
    return review;
}

TEST(OpenedHousesTest, OpenedDocumentEqualsTheOneWithRebuiltMethods)
{
    testsupport::HookGuard hooks;
    TQXReview::LexiconFactory.Set([] { return std::unique_ptr<ILexikon>(std::make_unique<rulestest::FakeLexikon>()); });
    const struct {
        const char *name;
        int houses;
        uint32_t typ;
        uint16_t propertyType;
    } shapes[] = {
        {"family houses", 12, 0, 100},
        {"houses under reconstruction with future objects", 6, 2, 0},
        {"flats", 4, 0, 103},
        {"a commercial property under reconstruction", 5, 2, 51},
        {"land", 2, 0, 105},
    };
    for (const auto &shape : shapes) {
        SCOPED_TRACE(shape.name);
        const std::string bytes = Save(*bankhouses::HouseReview(shape.houses, shape.typ, shape.propertyType));
        const auto opened = Open(bytes, false);
        const auto rebuilt = Open(bytes, true);
        EXPECT_TRUE(Save(*opened) == Save(*rebuilt));

        delete opened->PrepareData();
        delete rebuilt->PrepareData();
        EXPECT_TRUE(Save(*opened) == Save(*rebuilt)) << "after the report data preparation";
        const TQXDataClass *cls = opened->Data.GetDataClass();
        int compared = 0;
        for (uint32_t i = 0; i < cls->GetCount(); ++i) {
            const DataItem *item = cls->GetItem(i);
            if (item->type != QX_DOUBLE)
                continue;
            const double got = opened->Data.GetDouble(item->name), want = rebuilt->Data.GetDouble(item->name);
            EXPECT_TRUE(got == want || (std::isnan(got) && std::isnan(want))) << item->name;
            ++compared;
        }
        EXPECT_GT(compared, 20);
        if (shape.propertyType == 100)
            EXPECT_GT(opened->Data.GetDouble("Vecna celkem SS"), 0.0) << "the houses were not valued";
    }
}

}  // namespace
