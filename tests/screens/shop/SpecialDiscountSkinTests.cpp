/*
 * Checks two choices behind the shop's discount banner: which running discount dresses the store
 * in its skin, and which percentage the banner prints. Both are called as static functions on
 * literal values, so no game is booted.
 */
#include "screens/shop/SpecialDiscountShopHeader.h"
#include "screens/shop/SpecialDiscountSkinLocator.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Screens::Shop::SpecialDiscountShopHeader;
using Screens::Shop::SpecialDiscountSkinLocator;
using EMode = SpecialDiscountShopHeader::EOffLabelPercentMode;

TEST(SpecialDiscountSkinLocator, TheFirstRunningDiscountWithASkinDressesTheStore)
{
    const auto choose = SpecialDiscountSkinLocator::Choose;
    const auto second = choose({"Spring", "Summer"}, {"Summer"});
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->discount, 1u) << "only the second one has a skin";
    EXPECT_EQ(second->skin, "Summer");
    EXPECT_TRUE(second->ownSkin);

    const auto fallback = choose({"Spring"}, {"Summer"});
    ASSERT_TRUE(fallback.has_value());
    EXPECT_EQ(fallback->discount, 0u);
    EXPECT_EQ(fallback->skin, "DefaultDiscountSkin");
    EXPECT_FALSE(fallback->ownSkin) << "its end does not choose again";

    EXPECT_FALSE(choose({}, {"Summer"}).has_value()) << "no discount, no skin";
}

/// The banner's percentage of products discounted by 20 % and 50 %.
struct PercentCase
{
    const char* name;
    EMode mode;
    int percent;
};

// GoogleTest finds this overload by argument-dependent lookup and names a failing case by it.
void PrintTo(const PercentCase& c, std::ostream* os)
{
    *os << c.name;
}

class DiscountBannerPercent : public ::testing::TestWithParam<PercentCase>
{ };

TEST_P(DiscountBannerPercent, ComesFromTheCoveredProductsRoundedToTheSkinsStep)
{
    // 0.2 and 0.5 give 20 for the smaller, 50 for the greater and (20 + 50) / 2 = 35 for the
    // average, while Custom takes the 45 passed in. Each is a multiple of the step 5 already.
    EXPECT_EQ(SpecialDiscountShopHeader::OffPercent(GetParam().mode, {0.2f, 0.5f}, 45, 5), GetParam().percent);
}

INSTANTIATE_TEST_SUITE_P(
    Shop, DiscountBannerPercent,
    ::testing::Values(
        PercentCase{"Smaller", EMode::UseSmaller, 20}, PercentCase{"Greater", EMode::UseGreater, 50},
        PercentCase{"Average", EMode::UseAverage, 35}, PercentCase{"Custom", EMode::Custom, 45}));

// The parameterised suite runs as Shop/DiscountBannerPercent, so this plain test does not mix
// fixtures with it.
TEST(DiscountBannerPercent, NoCoveredProductShowsNothingOff)
{
    EXPECT_EQ(SpecialDiscountShopHeader::OffPercent(EMode::UseSmaller, {}, 45, 5), 0);
    EXPECT_EQ(SpecialDiscountShopHeader::OffPercent(EMode::UseAverage, {}, 45, 5), 0);
}

} // namespace
