/*
 * Checks the index and membership helpers on a vector and an array, with the edges on both sides
 * of the valid index range.
 */
#include "framework/formatting/ArrayExtensions.h"

#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace ArrayExtensions = Framework::ArrayExtensions;

TEST(ArrayExtensions, ContainsIndexOnlyWithinTheLength)
{
    const std::vector<int> values{4, 5, 6};
    EXPECT_FALSE(ArrayExtensions::ContainsIndex(values, -1));
    EXPECT_TRUE(ArrayExtensions::ContainsIndex(values, 0));
    EXPECT_TRUE(ArrayExtensions::ContainsIndex(values, 2));
    EXPECT_FALSE(ArrayExtensions::ContainsIndex(values, 3));
    // With no elements the length is 0, so even index 0 lies outside.
    EXPECT_FALSE(ArrayExtensions::ContainsIndex(std::vector<int>{}, 0));
}

TEST(ArrayExtensions, ContainsComparesByValue)
{
    const std::array<std::string, 2> names{"coins", "gems"};
    // The argument is a separate string object, so a match has to come from equal text.
    EXPECT_TRUE(ArrayExtensions::Contains(names, std::string("gems")));
    EXPECT_FALSE(ArrayExtensions::Contains(names, std::string("pearls")));
}
