/*
 * Drives single floors and the whole tower through purchases, timed frames, collection, milestones
 * and global multipliers, and compares the resulting money, countdowns and events. Changes to
 * floors and settings come before Start, because the tower's assets are built from them there.
 * Time moves only through the test engine's Step, and SetLevel reaches a level without paying for
 * it. Most expected numbers derive from Floor1: 1 + level coins per batch, 2 s per cycle and a
 * price of 10 × 1.5^level.
 */
#include "GeneratorsFixture.h"
#include "economy/generators/GeneratorCostEquation.h"

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

using Economy::Generators::Generator;
using Economy::Generators::kNoLevel;

namespace {

// Testing is the project's own namespace and testing is GoogleTest's; the two differ only in case.
class GeneratorTest : public testing::Test, public Testing::GeneratorsFixture
{
protected:
    /// Buys levels one purchase at a time with plenty of coins.
    void Buy(Generator& floor, int purchases = 1)
    {
        // Filled once for the whole loop. A purchase takes as many levels as the floor's current
        // buy amount, so one call can add ten levels.
        SetCoins(1e12);
        for (int i = 0; i < purchases; i++)
        {
            ASSERT_EQ(floor.Upgrade(), Economy::EPurchaseResult::Bought);
        }
    }
};

struct SpeedCapCase
{
    std::string name;
    float rate;
    bool capped;
};

void PrintTo(const SpeedCapCase& c, std::ostream* os)
{
    *os << c.name;
}

class GeneratorSpeedCap : public testing::TestWithParam<SpeedCapCase>, public Testing::GeneratorsFixture
{ };

// Cap at 1 s, capped floors cycle every 0.5 s with a batch halved in proportion.
TEST_P(GeneratorSpeedCap, CapsAtTheMaxRateAndKeepsTheIncomePerSecond)
{
    // Replaces the default tower with one floor whose cycle time is the value under test.
    floors = {{"Floor1", GetParam().rate, 1.0, 1.0f, 10.0, 1.5f}};
    settings["_maxRate"] = "1.0";
    settings["_constantRate"] = "0.5";
    Start();
    Generator& floor = Floor(0);
    floor.SetLevel(5);

    EXPECT_EQ(floor.RateNotOverflows(), !GetParam().capped);
    // The cap includes its own limit: a rate of 1.0 is already capped, and the next float above it
    // is not.
    EXPECT_EQ(floor.ActualRate(), GetParam().capped ? 0.5f : GetParam().rate);
    // Level 5 pays 6 a batch uncapped.
    EXPECT_NEAR(floor.PowerPerSecond(), 6.0 / GetParam().rate, 1e-9);
    // The batch shrinks or grows with the cycle. At a rate of 1 s, 6 coins become 3 every 0.5 s;
    // at 0.25 s they become 12 every 0.5 s, which is still 24 a second.
    EXPECT_NEAR(floor.Power(), GetParam().capped ? 6.0 * 0.5 / GetParam().rate : 6.0, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Generator, GeneratorSpeedCap,
    testing::Values(
        SpeedCapCase{"AtTheCap", 1.0f, true}, SpeedCapCase{"JustAbove", 1.0000001f, false},
        SpeedCapCase{"Below", 0.25f, true}),
    [](const testing::TestParamInfo<SpeedCapCase>& p) { return p.param.name; });

TEST_F(GeneratorTest, BuyingTheFirstLevelStartsACycleAndTheCountdownFollowsTheRate)
{
    // The cycle time halves at level 3.
    settings["_rateMultiplierEquation"] = Milestones({3}, {0.5f});
    Start();
    Generator& floor = Floor(0);
    Buy(floor);
    EXPECT_EQ(floor.Level(), 1u);
    EXPECT_FLOAT_EQ(floor.NextGenerationTimeLeft(), 2.0f);

    t.Step(0.5);
    EXPECT_FLOAT_EQ(floor.NextGenerationTimeLeft(), 1.5f);
    Buy(floor);
    EXPECT_FLOAT_EQ(floor.NextGenerationTimeLeft(), 1.5f) << "an unchanged rate keeps the countdown";
    // Reaching level 3 halves the cycle from 2 s to 1 s, so the remaining 1.5 s shrink by the same
    // ratio to 0.75 s.
    Buy(floor);
    EXPECT_FLOAT_EQ(floor.Rate(), 1.0f);
    EXPECT_FLOAT_EQ(floor.NextGenerationTimeLeft(), 0.75f) << "scaled by new rate / old rate";
}

TEST_F(GeneratorTest, AnUpgradeThatCapsTheRateScalesTheCountdownByTheConstantRate)
{
    settings["_rateMultiplierEquation"] = Milestones({3}, {0.25f});
    settings["_maxRate"] = "0.6";
    settings["_constantRate"] = "0.5";
    Start();
    Generator& floor = Floor(0);
    Buy(floor, 2);
    t.Step(0.5);
    ASSERT_FLOAT_EQ(floor.NextGenerationTimeLeft(), 1.5f);
    // Level 3 brings the cycle to 2 × 0.25 = 0.5 s, below the cap of 0.6. The countdown then
    // scales by the constant rate over the old rate: 1.5 × 0.5 / 2 = 0.375 s.
    Buy(floor);
    EXPECT_FALSE(floor.RateNotOverflows());
    EXPECT_FLOAT_EQ(floor.NextGenerationTimeLeft(), 1.5f * (0.5f / 2.0f));
}

TEST_F(GeneratorTest, AFrameLongerThanTheCountdownFinishesExactlyOneBatch)
{
    Start();
    Generator& floor = Floor(0);
    Buy(floor);
    int stores = 0;
    auto storeSubscription = floor.OnCurrencyStore().Subscribe([&] { stores++; });
    // Five seconds would hold two cycles and a half, but a manual floor stops at zero after one
    // batch and waits. The excess time is dropped.
    t.Step(5.0);
    EXPECT_EQ(stores, 1);
    EXPECT_EQ(floor.NextGenerationTimeLeft(), 0.0f);
    EXPECT_EQ(floor.CurrencyStored(), 2.0);
    t.Step(5.0);
    EXPECT_EQ(stores, 1) << "a stored batch waits for its collection";

    const double before = Coins();
    // Collecting pays the batch of 1 + 1 coins and is also what starts the next full cycle.
    floor.Collect();
    EXPECT_EQ(Coins(), before + 2.0);
    EXPECT_EQ(floor.CurrencyStored(), 0.0);
    EXPECT_FLOAT_EQ(floor.NextGenerationTimeLeft(), 2.0f);
}

// An early Collect must not restart the cycle, or impatient clicks would delay the income; it
// raises no event either.
TEST_F(GeneratorTest, CollectingWithNothingStoredChangesNothing)
{
    Start();
    Generator& floor = Floor(0);
    Buy(floor);
    t.Step(0.5);
    int collects = 0;
    auto subscription = floor.OnCurrencyCollect().Subscribe([&](double) { collects++; });
    const double before = Coins();
    floor.Collect();
    EXPECT_EQ(collects, 0);
    EXPECT_EQ(Coins(), before);
    EXPECT_FLOAT_EQ(floor.NextGenerationTimeLeft(), 1.5f);
}

TEST_F(GeneratorTest, AutoCollectPaysInTheSameFrameAndRestartsTheCycle)
{
    floors[0].autoCollect = true;
    Start();
    Generator& floor = Floor(0);
    Buy(floor);
    Generator* announced = nullptr;
    auto subscription = floor.OnAutoCollect().Subscribe([&](Generator& g) { announced = &g; });
    // Meeting the condition switches the floor to automatic collection and announces that floor at
    // once, without a frame in between.
    conditions["Floor1"]->Meet();
    EXPECT_EQ(announced, &floor);
    EXPECT_TRUE(floor.AutoCollect());

    t.Step(1.9);
    const double before = Coins();
    // The total of 2.1 s passes the end of the cycle by 0.1 s. The batch is paid in that frame and
    // the new countdown starts at the full 2 s, so the overshoot is not carried over.
    t.Step(0.2);
    EXPECT_EQ(Coins(), before + 2.0);
    EXPECT_EQ(floor.CurrencyStored(), 0.0);
    EXPECT_FLOAT_EQ(floor.NextGenerationTimeLeft(), 2.0f);
}

TEST_F(GeneratorTest, ConditionMetWhileABatchWaitsCollectsIt)
{
    floors[0].autoCollect = true;
    Start();
    Generator& floor = Floor(0);
    Buy(floor);
    t.Step(3.0);
    ASSERT_EQ(floor.CurrencyStored(), 2.0);
    const double before = Coins();
    // The waiting batch is paid inside this call. Without that, the floor would stay stopped at
    // zero with nobody left to collect it.
    conditions["Floor1"]->Meet();
    EXPECT_EQ(Coins(), before + 2.0);
    t.Step();
    EXPECT_EQ(conditions["Floor1"]->disposed, 1);
}

TEST_F(GeneratorTest, ABuyAmountOfTenAcrossTwoMilestonesMultipliesBoth)
{
    // From level 5, milestones at 9 (x2) and 12 (x3).
    settings["_powerMultiplierEquation"] = Milestones({9, 12}, {2.0f, 3.0f});
    Start();
    Generator& floor = Floor(0);
    floor.SetLevel(5);
    EXPECT_EQ(floor.NextPowerMultiplier(), (std::pair<uint32_t, double>{9, 2.0}));
    floor.SetNextUpgradeLevels(10);
    EXPECT_EQ(floor.NextLevelPowerMultiplier(), 6.0);
    EXPECT_EQ(floor.NextLevelPowerMultiplierLevel(), 12u);
    // Milestone mode ignores the buy amount of ten: from level 5 to the milestone at 9 is 4
    // levels.
    EXPECT_EQ(floor.GetNextUpgradeLevels(1e12), 4u) << "stops at the next milestone";
    EXPECT_EQ(
        floor.UpgradeCost(), Economy::Generators::GeneratorCostEquation(10.0, 1.5f).Calc(std::vector<double>{5, 10}));

    int crossings = 0;
    uint32_t added = 0;
    auto crossing = floor.OnLevelPowerMultiplierChange().Subscribe([&] { crossings++; });
    auto levels = floor.OnLevelChange().Subscribe([&](uint32_t n) { added = n; });
    Buy(floor);
    EXPECT_EQ(floor.Level(), 15u);
    EXPECT_EQ(added, 10u);
    // Two milestones passed in one purchase raise one event, sent with their product of 2 × 3
    // already in effect.
    EXPECT_EQ(crossings, 1);
    EXPECT_EQ(floor.PowerMultiplier(), 6.0);
    EXPECT_EQ(floor.PowerMultiplierLevel(), 12u);
    // Level 15 pays 1 + 15 = 16 a batch. The other floors are still unowned, so no tower-wide
    // milestone multiplies it further.
    EXPECT_EQ(floor.Power(), 16.0 * 6.0);
    EXPECT_EQ(floor.NextPowerMultiplier().first, kNoLevel);
}

TEST_F(GeneratorTest, ALevelSetDirectlyCrossesEveryMilestoneOnTheWay)
{
    settings["_powerMultiplierEquation"] = Milestones({10, 25, 50}, {2.0f, 3.0f, 4.0f});
    settings["_lastPowerMultiplierLevel"] = "50";
    Start();
    Generator& floor = Floor(0);
    // Level 30 has passed the milestones at 10 and 25, so the factors multiply to 2 × 3 = 6.
    floor.SetLevel(30);
    EXPECT_EQ(floor.PowerMultiplier(), 6.0);
    EXPECT_EQ(floor.PowerMultiplierLevel(), 25u);
    EXPECT_EQ(floor.NextPowerMultiplier().first, kNoLevel) << "a milestone at the last level is never announced";
    floor.SetLevel(50);
    // The milestone at the last level still applies, although it was not announced: 6 × 4 = 24.
    EXPECT_EQ(floor.PowerMultiplier(), 24.0);
}

// Floor2 costs 100 and the tower starts with 10 coins. A refusal must leave level and coins as
// they were, and must come before the event that precedes an upgrade, so listeners never prepare
// for a purchase that fails.
TEST_F(GeneratorTest, UpgradeIsRefusedWhenTheCoinsFallShort)
{
    Start();
    Generator& floor = Floor(1);
    Testing::CapturingLogSink log;
    int before = 0;
    auto subscription = floor.OnBeforeUpgrade().Subscribe([&](uint32_t, double) { before++; });
    EXPECT_EQ(floor.Upgrade(), Economy::EPurchaseResult::NotEnoughCurrency);
    EXPECT_EQ(floor.Level(), 0u);
    EXPECT_EQ(Coins(), 10.0);
    EXPECT_EQ(before, 0);
    EXPECT_TRUE(log.Contains("nothing bought"));
}

TEST_F(GeneratorTest, TheStartingCoinsBuyTheFirstFloor)
{
    Start();
    Generator& floor = Floor(0);
    EXPECT_EQ(floor.UpgradeCost(), 10.0);
    EXPECT_EQ(floor.Upgrade(), Economy::EPurchaseResult::Bought);
    EXPECT_EQ(Coins(), 0.0);
    EXPECT_EQ(floor.UpgradeCost(), 15.0);
    // Level 1 pays 2 coins every 2 s, and no other floor is owned.
    EXPECT_EQ(Controller().TotalPowerPerSecond(), 1.0);
}

TEST_F(GeneratorTest, BuyAmountModesFollowTheMoney)
{
    Start();
    Generator& floor = Floor(0);
    floor.SetLevel(2);
    // From level 2, three levels cost 106.875 and a fourth would raise that to 182.8125, so 110
    // buys three.
    Controller().SetMaxUpgradeLevelsAsMaxLevel(110.0);
    EXPECT_EQ(floor.NextUpgradeLevels(), 3u);
    EXPECT_EQ(Floor(1).NextUpgradeLevels(), 1u) << "an unowned floor buys one level";
    Controller().SetMaxUpgradeLevelsAsMaxLevel(0.0);
    EXPECT_EQ(floor.NextUpgradeLevels(), 1u) << "nothing affordable still shows one level";
    // A buy amount of zero is raised to one, so a purchase always has at least one level to price.
    Controller().SetNextUpgradeLevels(0);
    EXPECT_EQ(floor.NextUpgradeLevels(), 1u);
}

TEST_F(GeneratorTest, ALevelBeyondWhatTheCurveCanPriceIsNeverBought)
{
    Start();
    Generator& floor = Floor(0);
    floor.SetLevel(4000000000u);
    EXPECT_EQ(floor.UpgradeCost(), std::numeric_limits<double>::infinity());
    // The raw count may be zero, unlike the buy amount, which does not fall below one.
    EXPECT_EQ(floor.GetMaxUpgradeLevels(1e300), 0u);
    SetCoins(1e300);
    // An infinite price has its own result, distinct from a lack of coins, because no amount could
    // ever pay it.
    EXPECT_EQ(floor.Upgrade(), Economy::EPurchaseResult::CannotBePriced);
    EXPECT_EQ(floor.Level(), 4000000000u);
    EXPECT_TRUE(std::isfinite(Controller().TotalPowerPerSecond()));
}

// Tower milestones follow the lowest level among the floors, so all three floors are given a level
// first. They use the same table as each floor's own milestones and multiply on top of them.
TEST_F(GeneratorTest, TheLowestFloorCrossingMilestonesMultipliesTheWholeTower)
{
    // Milestones at 10 (x2) and 12 (x3); the lowest floor goes from 9 to 12 in one purchase.
    settings["_powerMultiplierEquation"] = Milestones({10, 12}, {2.0f, 3.0f});
    Start();
    Floor(0).SetLevel(9);
    Floor(1).SetLevel(12);
    Floor(2).SetLevel(20);
    auto& progression = *module->Progression();
    EXPECT_EQ(progression.MinLevel(), 9u);
    EXPECT_EQ(progression.GlobalPowerMultiplier(), 1.0f) << "levels 1 to 9 hold no milestone";

    std::vector<float> factors;
    auto subscription =
        progression.OnGlobalLevelPowerMultipliersChange().Subscribe([&](float x) { factors.push_back(x); });
    // Read before the purchase, when it already includes Floor3's own factor of 6; only the
    // tower's factor is new afterwards.
    const double highPower = Floor(2).Power();
    Floor(0).SetNextUpgradeLevels(3);
    Buy(Floor(0));
    EXPECT_EQ(progression.MinLevel(), 12u);
    // Both milestones arrive as a single event carrying their product, not as 2 and then 3.
    EXPECT_EQ(factors, (std::vector<float>{6.0f}));
    EXPECT_EQ(Floor(2).Power(), highPower * 6.0);
    // The lowest floor has its own milestones and the tower's: 6 × 6 on level 12's batch of 13.
    EXPECT_EQ(Floor(0).Power(), 13.0 * 6.0 * 6.0);
}

TEST_F(GeneratorTest, GlobalMultipliersFanOutAndTemporaryOnesAreSeparable)
{
    Start();
    Floor(0).SetLevel(1);
    Floor(1).SetLevel(1);
    const double total = Controller().TotalPowerPerSecond();
    Controller().AddGlobalPowerMultiplier(2.0, true);
    EXPECT_DOUBLE_EQ(Controller().TotalPowerPerSecond(), total * 2.0);
    // Passing true leaves temporary multipliers out, so this total stays at 6 a second (1 from
    // Floor1, 5 from Floor2) while the full total doubles to 12.
    EXPECT_DOUBLE_EQ(Controller().GetTotalPowerPerSecond(true), total);
    // Takes the factor out again by division, so it must be given the same value and the same
    // temporary flag as when it was added.
    Controller().SubstractGlobalPowerMultiplier(2.0, true);
    EXPECT_DOUBLE_EQ(Controller().TotalPowerPerSecond(), total);

    Controller().AddGlobalUpgradeCostMultiplier(0.5f, false);
    // The second level costs 15, halved to 7.5.
    EXPECT_EQ(Floor(0).UpgradeCost(), 7.5);
    Controller().AddGlobalRateMultiplier(0.5f, false);
    EXPECT_FLOAT_EQ(Floor(0).Rate(), 1.0f);
    // Halving every cycle time doubles the income per second, as the batches keep their size.
    EXPECT_DOUBLE_EQ(Controller().TotalPowerPerSecond(), total * 2.0);

    Testing::CapturingLogSink log;
    // A NaN factor would turn every later product into NaN and could not be divided out again, so
    // it is logged and dropped.
    Controller().AddGlobalPowerMultiplier(std::numeric_limits<double>::quiet_NaN(), false);
    EXPECT_DOUBLE_EQ(Controller().TotalPowerPerSecond(), total * 2.0);
    EXPECT_TRUE(log.Contains("ignored"));
}

} // namespace
