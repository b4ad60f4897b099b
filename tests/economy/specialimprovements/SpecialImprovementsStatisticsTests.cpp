/*
 * Checks that the levelled improvements are gathered into one set of generator factors, and that
 * the set stays neutral when nothing is levelled or the module was never set up. The fixture buys
 * levels, and the result is compared with known numbers or with the mechanic's own multiplier.
 */
#include "SpecialImprovementsFixture.h"
#include "economy/generators/GeneratorActions.h"
#include "economy/specialimprovements/SpecialImprovementsStatistics.h"

#include <gtest/gtest.h>

using Economy::SpecialImprovements::GeneratorModifiers;
using Economy::SpecialImprovements::GetSpecialImprovementsModifiers;

namespace {
class SpecialImprovementsStatisticsTest : public testing::Test, public Testing::SpecialImprovementsFixture
{ };
} // namespace

TEST_F(SpecialImprovementsStatisticsTest, GatherTheFactorsOfTheLevelledTowerMechanicsOnly)
{
    StartAll();
    EXPECT_EQ(GetSpecialImprovementsModifiers(*special), GeneratorModifiers{}) << "nothing levelled yet";

    Buy("Income", 3);
    Buy("Speed", 2);
    Buy("Offline", 3);
    Buy("Reward", 2);
    Buy("Cheaper", 1);
    const GeneratorModifiers modifiers = GetSpecialImprovementsModifiers(*special);
    EXPECT_DOUBLE_EQ(modifiers.PowerMultiplier(), 9.0) << "running multiplier 2, then 5, then 9";
    EXPECT_FLOAT_EQ(modifiers.OfflineMultiplier(), 9.0f);
    const auto* speed = dynamic_cast<const Economy::Generators::ImproveGeneratorsRateActionController*>(
        Improvement("Speed").MechanicController());
    ASSERT_NE(speed, nullptr);
    // Without this check the next comparison would also pass if both sides had stayed at 1.
    EXPECT_NE(speed->CurrentMultiplier(), 1.0f);
    EXPECT_FLOAT_EQ(modifiers.RateMultiplier(), speed->CurrentMultiplier());
    // Cheaper was levelled above, yet it must not leak into this factor.
    EXPECT_FLOAT_EQ(modifiers.UpgradeCostMultiplier(), 1.0f) << "the bargain is not levelled";
}

TEST(SpecialImprovementsStatistics, AModuleNotSetUpGivesFactorsOfOne)
{
    // Declared before the module so that the engine is destroyed after it.
    Testing::TestEngine t;
    Economy::SpecialImprovements::SpecialImprovementsModule module;
    EXPECT_EQ(GetSpecialImprovementsModifiers(module), GeneratorModifiers{});
}
