/*
 * Pins the property type group that GetPropertyTypeGroup returns for a sample of bank codes,
 * including codes that belong to no specific group.
 */
#include "PropertyTypes.h"

#include <gtest/gtest.h>

TEST(PropertyTypesTest, GroupsOfTheBankCodes)
{
    // Neighbours mark where groups end: 49 is PTG_OTHER but 50 PTG_COMMERCIAL, 72 PTG_COMMERCIAL
    // but 73 PTG_OTHER.
    const std::pair<uint32_t, uint32_t> cases[] = {
        {3, PTG_UNITS},        {4, PTG_UNITS},        {31, PTG_UNITS},      {103, PTG_UNITS},
        {1031, PTG_UNITS},     {5, PTG_LAND},         {105, PTG_LAND},      {49, PTG_OTHER},
        {50, PTG_COMMERCIAL},  {72, PTG_COMMERCIAL},  {73, PTG_OTHER},      {150, PTG_COMMERCIAL},
        {99, PTG_FARMLAND},    {81, PTG_DEVELOPER},   {82, PTG_DEVELOPER},  {83, PTG_OTHER},
        {0, PTG_OTHER},        {6, PTG_OTHER},        {7, PTG_OTHER},       {100, PTG_OTHER},
        {101, PTG_OTHER},      {102, PTG_OTHER},      {106, PTG_OTHER},     {0xFFFF, PTG_OTHER},
    };
    for (const auto &[code, group] : cases)
        EXPECT_EQ(GetPropertyTypeGroup(code), group) << code;
}
