/*
 * Checks the bubble that tells how many levels a floor lacks to its next milestone, and the arrow
 * shown when all floors reach one. A table of cases covers the pure choice made by Describe:
 * whether to show, which milestone to tell and what it gives. The remaining tests run the game
 * with two floors bought, set generator levels and follow the result through each floor's tooltip
 * controller to the manager and its single bubble. Showing and hiding take time, so frames are
 * stepped between a level change and the checks on it.
 */
#include "TowerFixture.h"
#include "economy/generators/Generator.h"
#include "economy/generators/GeneratorsController.h"
#include "economy/generators/GeneratorsModule.h"
#include "game/scene/effects/GlobalLevelMultiplierEffect.h"
#include "game/scene/tower/ClosedGeneratorPanel.h"
#include "game/scene/tower/GeneratorUpgradeTooltipController.h"
#include "game/scene/tower/OpenedGeneratorPanel.h"
#include "game/scene/tower/Tooltip.h"
#include "game/scene/tower/TooltipManager.h"
#include "platform/app/Engine.h"
#include "platform/ui/UiTestHooks.h"

#include <limits>
#include <ostream>

#include <gtest/gtest.h>

namespace {

using Game::GeneratorUpgradeTooltipController;

// The level that stands for no further milestone. Being the largest value, it lies far beyond the
// ten-level reach of any real level.
constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();

// One input and the expected answer. Each milestone is a pair of its level and its factor: for
// nextRate the factor shortens the cycle, for nextPower it multiplies income.
struct DescribeCase
{
    const char* name;
    uint32_t level;
    std::pair<uint32_t, float> nextRate;
    std::pair<uint32_t, double> nextPower;
    bool show;
    // True when the speed milestone is told, false for the income one. This and the two fields
    // below are compared only when show is true.
    bool rate;
    uint32_t levels;
    double reward;
};

// GoogleTest finds this by argument lookup and prints the case's name in its messages instead of
// the raw bytes of the struct.
void PrintTo(const DescribeCase& row, std::ostream* os)
{
    *os << row.name;
}

class TooltipDescribe : public ::testing::TestWithParam<DescribeCase>
{ };

TEST_P(TooltipDescribe, TellsTheLevelsLeftAndWhatTheNextMilestoneGives)
{
    const DescribeCase& row = GetParam();
    const auto description = GeneratorUpgradeTooltipController::Describe(row.level, row.nextRate, row.nextPower);
    EXPECT_EQ(description.show, row.show);
    if (row.show)
    {
        EXPECT_EQ(description.rate, row.rate);
        EXPECT_EQ(description.levels, row.levels);
        EXPECT_DOUBLE_EQ(description.reward, row.reward);
    }
}

// Ten levels away is the furthest that shows: 25 - 15 = 10 does, 25 - 14 = 11 does not. A cycle
// factor of 0.5 is told as its inverse, x2. When both milestones fall on one level the income
// wins, and a factor of 0 gives a reward of 1 instead of a division by zero.
INSTANTIATE_TEST_SUITE_P(
    Milestones, TooltipDescribe,
    ::testing::Values(
        DescribeCase{"TenLevelsBeforeASpeedMilestone", 15, {25, 0.5f}, {50, 2.0}, true, true, 10, 2.0},
        DescribeCase{"ElevenLevelsBeforeIsTooFar", 14, {25, 0.5f}, {50, 2.0}, false, false, 0, 0.0},
        DescribeCase{"BothOnOneLevelTellTheIncome", 15, {25, 0.5f}, {25, 2.0}, true, false, 10, 2.0},
        DescribeCase{"AnIncomeMilestoneFirst", 45, {100, 0.5f}, {50, 3.0}, true, false, 5, 3.0},
        DescribeCase{"PastTheLastMilestone", 600, {kNone, 1.0f}, {kNone, 1.0}, false, false, 0, 0.0},
        DescribeCase{"ABrokenSpeedFactorReadsAsNone", 20, {25, 0.0f}, {50, 2.0}, true, true, 5, 1.0}));

/// The whole game with the first two floors bought.
class TowerTooltips : public Testing::TowerFixture
{
protected:
    void SetUp() override
    {
        TowerFixture::SetUp();
        for (size_t floor : {0u, 1u})
        {
            // Set anew for each floor, since buying the first one spends part of the coins.
            SetCoins(1e6);
            ASSERT_NE(Closed(floor), nullptr);
            Closed(floor)->Purchase();
            ASSERT_TRUE(WaitForPanel(floor));
        }
        manager = Platform::Engine::Current().FindObjectOfType<Game::TooltipManager>();
        ASSERT_NE(manager, nullptr);
    }

    Game::Tooltip* Bubble() const { return manager->GetTooltip(); }

    // The manager may have no bubble yet, so a null one counts as not shown.
    bool BubbleShown() const { return Bubble() != nullptr && Bubble()->IsVisible(); }

    Game::TooltipManager* manager = nullptr;
};

TEST_F(TowerTooltips, ALevelTenBeforeTheMilestoneShowsTheBubbleForTwoSeconds)
{
    // The shipped tower doubles income and halves the cycle at 25: the income is told.
    Generator(0).SetLevel(14);
    Advance(0.5);
    EXPECT_FALSE(BubbleShown()) << "eleven levels away";

    Generator(0).SetLevel(15);
    Advance(0.2);
    ASSERT_TRUE(BubbleShown());
    EXPECT_EQ(Bubble()->ActionText(), "10 levels to go");
    EXPECT_EQ(Bubble()->RewardText(), "Income x2");
    // It stands on the floor's own panel.
    EXPECT_EQ(
        Bubble()->GetGameObject().GetTransform().Parent(),
        &Opened(0)->UpgradeTooltip()->GetGameObject().GetTransform());

    // Texts follow the next level bought while it shows.
    Generator(0).SetLevel(24);
    Advance(0.1);
    EXPECT_EQ(Bubble()->ActionText(), "1 level to go");

    // The full duration is waited after the last text change, with 0.3 s more for the bubble to
    // hide. The manager must then have let go of its controller too.
    Advance(Game::Tooltip::kTooltipDuration + 0.3);
    EXPECT_FALSE(BubbleShown());
    EXPECT_EQ(manager->CurrentController(), nullptr);
}

TEST_F(TowerTooltips, ASecondFloorAskingInTurnShowsOnceTheFirstBubbleHasHidden)
{
    Generator(0).SetLevel(15);
    Advance(0.2);
    ASSERT_TRUE(BubbleShown());
    Generator(1).SetLevel(20);
    Advance(0.05);
    GeneratorUpgradeTooltipController* second = Opened(1)->UpgradeTooltip();
    // The manager already names the second floor as current at this point, while the bubble takes
    // over its controller and texts only in the frames that follow.
    EXPECT_EQ(manager->CurrentController(), second) << "waits for the first bubble";

    Advance(0.3);
    ASSERT_TRUE(BubbleShown());
    EXPECT_EQ(Bubble()->Controller(), second);
    EXPECT_EQ(Bubble()->ActionText(), "5 levels to go");
}

TEST_F(TowerTooltips, EveryFloorReachingAMilestoneShootsTheArrowUpTheHud)
{
    auto* arrow = Platform::Engine::Current().FindObjectOfType<Game::GlobalLevelMultiplierEffect>();
    ASSERT_NE(arrow, nullptr);
    // Each call reads the node afresh, because a stored reading would not follow the arrow as it
    // turns on and off.
    const auto image = [] {
        return Platform::UI::UiTestHooks::Read("GlobalLevelArrowImage");
    };
    ASSERT_TRUE(image().has_value());
    EXPECT_FALSE(image()->active);

    const auto& generators = Generators().Controller()->Generators();
    // The loop covers all generators, also those of floors not bought here, since the arrow waits
    // until every one has reached the milestone.
    for (const auto& generator : generators)
    {
        generator->SetLevel(10);
    }
    Advance(0.1);
    ASSERT_TRUE(arrow->IsPlaying());
    EXPECT_TRUE(image()->active);
    // With the 0.1 s above this makes 0.7 s, by which time the arrow has finished and its image is
    // off again.
    Advance(0.6);
    EXPECT_FALSE(arrow->IsPlaying());
    EXPECT_FALSE(image()->active);
}

} // namespace
