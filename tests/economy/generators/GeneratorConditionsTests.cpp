/*
 * Tests conditions and an income value through the controllers they give, while purchases,
 * multipliers or pauses act on a tower held in memory. The fixture's handlers count progress and
 * completion events, and they must subscribe before the controller's Start, since a target already
 * reached completes inside that call. One test builds its condition through the fixture's onSetUp
 * hook, when the tower is set up but not yet initialised. Expected numbers rest on the fixture's
 * default floors, where Floor1 pays 1 + level every 2 s.
 */
#include "economy/generators/GeneratorConditions.h"
#include "economy/generators/GeneratorDynamicValues.h"
#include "economy/generators/GeneratorsFixture.h"
#include "framework/equations/SimpleValueEquation.h"

#include <array>
#include <cmath>

#include <gtest/gtest.h>

using namespace Economy::Generators;

namespace {

// Conditions take their target as an equation, so a plain number is wrapped in one that yields
// this value.
std::unique_ptr<Framework::IEquation> Target(float value)
{
    return std::make_unique<Framework::SimpleValueEquation>(value);
}

/// A one-floor-paying tower; floors stay manual unless a test says otherwise.
class GeneratorConditionsTest : public Testing::GeneratorsFixture, public testing::Test
{
protected:
    GeneratorModel& Model(size_t index) { return Floor(index).Model(); }

    /// Counts a controller's events.
    void Listen(Framework::IConditionController& controller)
    {
        subscriptions.push_back(controller.OnProgress().Subscribe([this](auto&) { progressed++; }));
        subscriptions.push_back(controller.OnComplete().Subscribe([this](auto&) { completed++; }));
    }

    /// Buys levels in one purchase (an unowned floor first opens with one level of its own).
    void Buy(size_t floor, uint32_t levels)
    {
        // Refilled on each call, so that the price never decides the outcome of a test.
        SetCoins(1e12);
        if (!Floor(floor).IsOwned())
        {
            ASSERT_EQ(Floor(floor).Upgrade(), Economy::EPurchaseResult::Bought);
            // The opening purchase already supplied one of the requested levels, so Buy(0, 5) on
            // an unowned floor makes two purchases, 1 + 4. Callers must ask for at least 1, as the
            // count is unsigned.
            levels--;
        }
        if (levels == 0)
        {
            return;
        }
        Floor(floor).SetNextUpgradeLevels(levels);
        ASSERT_EQ(Floor(floor).Upgrade(), Economy::EPurchaseResult::Bought);
    }

    Testing::CapturingLogSink log;
    // Lives as long as the fixture, and so outlasts the controllers that tests hold as locals.
    std::vector<Platform::Subscription> subscriptions;
    int progressed = 0;
    int completed = 0;
};

} // namespace

TEST_F(GeneratorConditionsTest, ALevelAlreadyReachedCompletesInStart)
{
    Start();
    Buy(0, 5);
    GeneratorLevelCondition condition(module, &Model(0), Target(3.0f));
    auto controller = condition.GetController();
    ASSERT_NE(controller, nullptr);
    Listen(*controller);
    EXPECT_TRUE(controller->Start());
    EXPECT_EQ(completed, 1);
    // Takes the floor from level 5 to 6, which would raise a progress event if the controller had
    // subscribed.
    Buy(0, 1);
    EXPECT_EQ(progressed, 0) << "a completed condition does not listen";
}

TEST_F(GeneratorConditionsTest, ALevelConditionFollowsTheFloorUntilItsTarget)
{
    Start();
    GeneratorLevelCondition condition(module, &Model(1), Target(10.0f));
    auto controller = condition.GetController();
    Listen(*controller);
    EXPECT_FALSE(controller->Start());
    Buy(1, 4);
    EXPECT_EQ(controller->Progress(), 4.0);
    EXPECT_FALSE(controller->Check());
    // The floor is owned by now, so this is a single purchase from level 4 to 10. It raises both a
    // progress event and the completion, which makes the third progress step also the last.
    Buy(1, 6);
    EXPECT_EQ(progressed, 3) << "opening the floor, then two purchases";
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(controller->MissionDescriptionKey(), "Mission_GeneratorLevel_Description");
    // Reset clears the controller's own progress although the floor itself stays at level 10.
    controller->Reset();
    EXPECT_EQ(controller->Progress(), 0.0);
    EXPECT_FALSE(controller->Check());
}

TEST_F(GeneratorConditionsTest, ALevelTargetOfOneIsTheOpeningOfTheFloor)
{
    Start();
    GeneratorLevelCondition condition(module, &Model(0), Target(1.0f));
    EXPECT_EQ(condition.GetController()->MissionDescriptionKey(), "Mission_OpenGenerator_Description");
}

// Missing pointers are reported in the log and by a null controller, so callers have to check the
// result before using it.
TEST_F(GeneratorConditionsTest, ALevelConditionWithoutAFloorGivesNoController)
{
    GeneratorLevelCondition condition(nullptr, nullptr, Target(1.0f));
    EXPECT_EQ(condition.GetController(), nullptr);
    EXPECT_TRUE(log.Contains("has no generator"));
}

TEST_F(GeneratorConditionsTest, ARecordFindsItsFloorOnceTheModuleArrives)
{
    Start();
    GeneratorLevelConditionConfig config;
    config.generatorsModule = "Generators";
    config.generator = "Floor2";
    auto condition = config.Get();
    // The condition exists as soon as Get returns, but its floor is looked up by name. Two frames
    // pass before the result is read.
    t.Step();
    t.Step();
    auto* level = dynamic_cast<GeneratorLevelCondition*>(condition.get());
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->GetGenerator(), &Model(1));
    EXPECT_NE(condition->GetController(), nullptr);
}

TEST_F(GeneratorConditionsTest, BuyingTenLevelsAtOnceAdvancesAnUpgradeConditionByTen)
{
    Start();
    // Both floors are opened before the condition exists, so these levels do not count towards its
    // target.
    Buy(0, 1);
    Buy(1, 1);
    GeneratorUpgradeCondition condition(module, &Model(0), Target(12.0f));
    auto controller = condition.GetController();
    Listen(*controller);
    EXPECT_FALSE(controller->Start());
    Buy(0, 10);
    EXPECT_EQ(progressed, 1) << "one purchase, one step";
    EXPECT_EQ(controller->Progress(), 10.0);
    Buy(1, 5);
    EXPECT_EQ(controller->Progress(), 10.0) << "another floor does not count";
    // Progress counts levels bought since Start, not the level reached: 10 + 2 meets the target of
    // 12 while the floor stands at 13. Had the five levels on the other floor counted, the target
    // would have been passed before this purchase.
    Buy(0, 2);
    EXPECT_EQ(completed, 1);
}

TEST_F(GeneratorConditionsTest, AnUpgradeConditionForAllFloorsCountsOnlyOnceTheModuleHasInitialised)
{
    GeneratorUpgradeCondition* condition = nullptr;
    std::unique_ptr<GeneratorUpgradeCondition> owned;
    std::unique_ptr<Framework::IConditionController> controller;
    // Runs between set-up and initialisation, so the controller starts before the tower is ready
    // and must still count the purchases that follow. The null model selects the controller for
    // all floors.
    onSetUp = [&] {
        owned = std::make_unique<GeneratorUpgradeCondition>(module, nullptr, Target(5.0f));
        condition = owned.get();
        controller = condition->GetController();
        EXPECT_NE(dynamic_cast<AllGeneratorsUpgradeConditionController*>(controller.get()), nullptr);
        EXPECT_FALSE(controller->Start());
    };
    Start();
    Buy(0, 2);
    // Neither floor was owned, so the opening levels count here too: 2 + 3 gives the target of 5.
    Buy(2, 3);
    EXPECT_EQ(controller->Progress(), 5.0);
    EXPECT_TRUE(controller->Check());
    EXPECT_EQ(controller->MissionDescriptionKey(), "Mission_GeneratorUpgrade_Description_All");
}

TEST_F(GeneratorConditionsTest, AnOfflinePaymentCompletesOnlyBeyondTheMinimumTimeAway)
{
    floors[0].autoCollect = true;
    // Has to be set before Start, which copies it into the floor's auto-collect condition.
    conditionsMet = true;
    settings["_minOfflineTime"] = "60";
    Start();
    Buy(0, 1);
    OfflineRewardEarnCondition condition(module);
    EXPECT_EQ(condition.GetController(1.0, 0.0), nullptr);
    EXPECT_TRUE(log.Contains("This condition does not use progress"));
    auto controller = condition.GetController();
    Listen(*controller);
    EXPECT_FALSE(controller->Start());
    auto& application = t.Engine().GetApplication();
    application.NotifyPause(true);
    t.Advance(60.0, 0.5);
    application.NotifyPause(false);
    EXPECT_FALSE(controller->Check()) << "exactly the minimum is not enough";
    application.NotifyPause(true);
    t.Advance(61.0, 0.5);
    application.NotifyPause(false);
    EXPECT_TRUE(controller->Check());
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(controller->Progress(), 1.0);
}

TEST_F(GeneratorConditionsTest, TheIncomeValueReportsOnlyChangesOfItsEquation)
{
    Start();

    // Whole thousands of income per second.
    class Thousands final : public Framework::IEquation
    {
    public:
        // Rounding down hides small changes of income. Three levels on Floor1 pay 4 every 2 s, so
        // 2 a second gives 0 and no event; multiplied by 1e6 that becomes 2000, reported as one
        // change.
        double Calc(std::span<const double> v) const override { return std::floor(v[0] / 1000.0); }

        std::unique_ptr<Framework::IEquationConfig> GetConfig() const override { return nullptr; }
    };

    IncomePerSecondDynamicValue value(module, std::make_unique<Thousands>(), false);
    auto controller = value.GetController();
    std::vector<double> changes;
    auto subscription = controller->OnValueChange().Subscribe([&](double change) { changes.push_back(change); });
    Buy(0, 3);
    EXPECT_TRUE(changes.empty()) << "a few coins a second stay below a thousand";
    Controller().AddGlobalPowerMultiplier(1e6, false);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], controller->Value()) << "the change, not the new value, from 0";
    EXPECT_GT(controller->Value(), 0.0);
}
