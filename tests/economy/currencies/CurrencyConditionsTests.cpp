/*
 * Checks the conditions that missions put on a currency: one sums up gains or spending since it
 * was started, the other follows the highest value reached. Changes to a currency reach a
 * controller when the frame's late update or Sync() publishes them, so the tests step the engine
 * between a change and its check. Watch() counts the events, which shows that changes are merged
 * per frame and that completion is raised once. The last test builds a condition from a record
 * whose currency is found only later.
 */
#include "EconomyFixture.h"
#include "economy/currencies/CurrencyConditions.h"
#include "economy/currencies/TermsTable.h"
#include "framework/equations/SimpleValueEquation.h"

#include <memory>

#include <gtest/gtest.h>

using Economy::ChangeCurrencyValueCondition;
using Economy::ChangeCurrencyValueConditionController;
using Economy::CurrencyValueCondition;
using Framework::IConditionController;

namespace {
// The sign carries the direction for a change condition: a positive target counts gains, a
// negative one counts spending.
std::unique_ptr<Framework::IEquation> Target(float value)
{
    return std::make_unique<Framework::SimpleValueEquation>(value);
}

class CurrencyConditionsTest : public testing::Test, public Testing::EconomyFixture
{
protected:
    void SetUp() override
    {
        Start();
        // Gives the mission descriptions their texts; {0} is replaced by the formatted target.
        t.Engine().GetResources().AddSource("EconomyTerms", R"({"type": "TermsTable", "fields": {"_terms": {
            "Mission_SpendCoins_Description": "Spend {0} coins", "Mission_CoinsValue_Description": "Have {0}"}}})");
    }

    /// Counts a controller's events.
    void Watch(IConditionController& controller)
    {
        // Call it before Start(), so that no event is missed. Both counters are shared by the
        // whole test, so watch one controller per test.
        progressSub = controller.OnProgress().Subscribe([this](IConditionController&) { progress++; });
        completeSub = controller.OnComplete().Subscribe([this](IConditionController&) { completes++; });
    }

    int progress = 0;
    int completes = 0;
    Platform::Subscription progressSub;
    Platform::Subscription completeSub;
};
} // namespace

TEST_F(CurrencyConditionsTest, EarningCountsOnlyGainsAndCompletesOnce)
{
    ChangeCurrencyValueCondition earn(coins, Target(1000));
    auto controller = earn.GetController();
    Watch(*controller);
    EXPECT_FALSE(controller->Start());
    // A loss is neither progress nor a deduction from later gains.
    coins->Substract(300);
    t.Step();
    EXPECT_EQ(progress, 0);
    for (int frame = 0; frame < 3; frame++)
    {
        coins->Add(150);
        coins->Add(250);
        t.Step();
    }
    // Each frame's 150 and 250 arrive as one change of 400. Progress runs 400, 800, 1200, so the
    // target of 1000 is passed in the third frame, and the surplus is kept.
    EXPECT_EQ(progress, 3);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(controller->Progress(), 1200.0);
    EXPECT_TRUE(controller->Check());
    controller->Reset();
    EXPECT_FALSE(controller->Check());
    EXPECT_EQ(controller->Progress(), 0.0);
}

TEST_F(CurrencyConditionsTest, SpendingTargetIsNegativeAndNamesItsMission)
{
    ChangeCurrencyValueCondition spend(coins, Target(-500));
    auto controller = spend.GetController();
    // The mission key is not on the interface; the reference cast throws if the controller has
    // another type.
    auto& typed = dynamic_cast<ChangeCurrencyValueConditionController&>(*controller);
    // The target is -500, but the amount to reach is given as a positive number.
    EXPECT_EQ(controller->CompleteValue(), 500.0);
    EXPECT_EQ(typed.MissionKey(), "SpendCoins");
    EXPECT_EQ(controller->MissionDescriptionKey(), "Mission_SpendCoins_Description");
    EXPECT_EQ(controller->MissionDescription(), "Spend $500 coins");
    controller->Start();
    // Income must not count towards a spending target, however large it is.
    coins->Add(1000);
    t.Step();
    EXPECT_EQ(controller->Progress(), 0.0);
    coins->Substract(600);
    t.Step();
    EXPECT_TRUE(controller->Check());
}

TEST_F(CurrencyConditionsTest, RestoredProgressThatCoversTheTargetIsMetAtOnce)
{
    ChangeCurrencyValueCondition earn(coins, Target(10));
    // The arguments are the target and the progress restored with it. 10 of 10 makes Start()
    // return true at once, while 4 of 10 goes on from 4.
    auto controller = earn.GetController(10, 10);
    EXPECT_TRUE(controller->Start());
    auto partial = earn.GetController(10, 4);
    EXPECT_FALSE(partial->Start());
    EXPECT_EQ(partial->Progress(), 4.0);
}

TEST_F(CurrencyConditionsTest, ValueConditionFollowsTheHighestValue)
{
    coins->Set(300);
    // Publishes the 300 at once, so that the conditions below start from it without a frame.
    coins->Sync();
    CurrencyValueCondition reach(coins, Target(250));
    EXPECT_TRUE(reach.GetController()->Start());

    CurrencyValueCondition high(coins, Target(1000));
    auto controller = high.GetController();
    Watch(*controller);
    EXPECT_FALSE(controller->Start());
    coins->Substract(200);
    t.Step();
    EXPECT_EQ(progress, 0);
    // The value has dropped to 100, but progress stays at the highest value seen, 300.
    EXPECT_EQ(controller->Progress(), 300.0);
    // Brings the value to 1100, which passes both the old peak and the target of 1000.
    coins->Add(1000);
    t.Step();
    EXPECT_EQ(progress, 1);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(controller->MissionDescription(), "Have $1.00K");
}

TEST_F(CurrencyConditionsTest, StoppedAndDisposedControllersNoLongerListen)
{
    ChangeCurrencyValueCondition earn(coins, Target(5));
    auto stopped = earn.GetController();
    auto disposed = earn.GetController();
    stopped->Start();
    disposed->Start();
    stopped->Stop();
    disposed->Dispose();
    coins->Add(10);
    t.Step();
    // Both were started, so the 10 coins would have met the target of 5 had either still been
    // listening.
    EXPECT_EQ(stopped->Progress(), 0.0);
    EXPECT_EQ(disposed->Progress(), 0.0);
}

TEST_F(CurrencyConditionsTest, RecordStartedBeforeItsCurrencyArrivesListensOnceItDoes)
{
    Framework::ConditionConfig record(
        std::string(Economy::ChangeCurrencyValueConditionConfig::kTypeName),
        R"({"economyModule": "Economy", "currency": "Coins", "valueEquation":
            {"type": "com.Orvanta.VantrelFramework.SimpleValueEquationConfig", "data": {"value": 20}}})");
    auto condition = record.Get();
    ASSERT_NE(condition, nullptr);
    auto controller = condition->GetController();
    EXPECT_EQ(controller->CompleteValue(), 20.0);
    // The target is known already, but the currency is not. Start() has to be remembered so that
    // listening begins when the lookup finishes.
    EXPECT_FALSE(controller->Start());
    FinishLookups();
    coins->Add(25);
    t.Step();
    EXPECT_TRUE(controller->Check());

    auto again = Framework::ConditionConfig::FromModel(condition.get());
    EXPECT_EQ(again.Get()->GetController()->CompleteValue(), 20.0);
}
