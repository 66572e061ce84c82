// The data classes of the rules, taken as a whole.
#include "QXDataClass.h"
#include "Rules.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A class whose item table is filled before the class of its rows is registered keeps a null
// element class: its list can hold no new row, and a grid bound to it adds none.
TEST(RuleDataClassesTest, EveryListAndObjectItemFindsItsClass)
{
    RegisterRules();
    const TQXContainerN<TQXDataClass> *all = TQXDataClass::GetClasses();
    ASSERT_TRUE(all);
    std::vector<std::string> unresolved;
    size_t lists = 0;
    for (uint32_t c = 0; c < all->GetSize(); ++c) {
        const TQXDataClass *cls = all->GetItem(c);
        for (uint32_t i = 0; i < cls->GetCount(); ++i) {
            const DataItem *item = cls->GetItem(i);
            const bool list = item->type == QX_LIST || item->type == QX_RECORDARRAY;
            lists += list;
            if ((list || item->type == QX_DATAOBJECT) && !TQXDataClass::IsCorrectSubType(item))
                unresolved.push_back(std::string(cls->GetDataClassId()) + "." + item->name);
        }
    }
    EXPECT_GT(lists, 20u) << "the rules' classes are registered";
    EXPECT_THAT(unresolved, ::testing::IsEmpty());
}

}  // namespace
