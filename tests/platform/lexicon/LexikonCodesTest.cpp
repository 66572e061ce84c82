// The statistical codes written beside a region's and a district's numbers.
#include "LexikonCodes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Text(const TQXString &t)
{
    return t.ToCharPtr();
}

TEST(LexikonCodesTest, CodesOfRegionAndDistrict)
{
    struct Case {
        uint8_t Region;
        int District;  // -1: the region's code alone
        const char *Code;
    };
    const Case cases[] = {
        {21, -1, "CZ020"},  // Prague's old number is written as the statistical one
        {81, -1, "CZ080"},
        {52, -1, "CZ052"},
        {52, 11, "CZ052B"},
        {52, 35, "CZ052Z"},  // the last character of the table
        {52, 36, "CZ052?"},  // past the table
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Code);
        const TQXString code = c.District < 0 ? RegionCodeText(c.Region)
                                              : DistrictCodeText(c.Region, static_cast<uint8_t>(c.District));
        EXPECT_EQ(Text(code), c.Code);
    }
}

} // namespace
