// While the user types on the appraisal window the status bar shows the document summary,
// which PrepareBQSummary brings up to date alone: every valuation total of the document must
// come out as the full report data preparation leaves it, whatever the shape of the document.
#include "BankHouses.h"
#include "PrepareData.h"
#include "RulesTestSupport.h"

#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXDefs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

TEST(SummaryTest, SummaryGivesTheTotalsOfTheFullPreparation)
{
    TQXReview::LexiconFactory.Set([] { return std::unique_ptr<ILexikon>(std::make_unique<rulestest::FakeLexikon>()); });
    struct Shape {
        const char *Name;
        uint16_t PropertyType;
        uint32_t Typ;
        int Houses;
    };
    const Shape shapes[] = {
        {"family houses", 100, 0, 12},
        {"a house under construction", 100, 1, 3},
        {"houses under reconstruction with future objects", 0, 2, 6},
        {"flats", 103, 0, 4},
        {"a commercial property under reconstruction", 51, 2, 5},
        {"land", 105, 0, 2},
        {"farmland", 99, 0, 3},
        {"no objects", 100, 0, 0},
    };
    for (const Shape &shape : shapes) {
        SCOPED_TRACE(shape.Name);
        auto summary = bankhouses::HouseReview(shape.Houses, shape.Typ, shape.PropertyType);
        auto full = bankhouses::HouseReview(shape.Houses, shape.Typ, shape.PropertyType);
        PrepareBQSummary(summary.get());
        delete full->PrepareData();
        TQXDataClass *cls = full->Data.GetDataClass();
        int compared = 0;
        for (uint32_t i = 0; i < cls->GetCount(); ++i) {
            const DataItem *item = cls->GetItem(i);
            if (item->type != QX_DOUBLE)
                continue;
            const double got = summary->Data.GetDouble(item->name), want = full->Data.GetDouble(item->name);
            EXPECT_TRUE(got == want || (std::isnan(got) && std::isnan(want)))
                << item->name << ": " << got << " instead of " << want;
            ++compared;
        }
        EXPECT_GT(compared, 20);
        if (shape.PropertyType == 100 && shape.Houses > 0)
            EXPECT_GT(summary->Data.GetDouble("Vecna celkem SS"), 0.0) << "the houses were not valued";
    }
}

}  // namespace
