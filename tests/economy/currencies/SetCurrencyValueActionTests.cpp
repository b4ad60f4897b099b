/*
 * Tests the action that sets a currency to a given amount, built directly or from a config record
 * and run through its controller, which returns whether it took effect. It refuses to act before
 * the economy has started or while the record's lookups are pending. Once started it publishes the
 * amount without waiting for a frame, and its flags control the change event and the saving.
 */
#include "EconomyFixture.h"
#include "economy/currencies/CurrencyActions.h"
#include "framework/config/ConfigRecord.h"

#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

using Economy::SetCurrencyValueAction;

namespace {
class SetCurrencyValueActionTest : public testing::Test, public Testing::EconomyFixture
{
protected:
    std::vector<double> Changes() const { return changes; }

    void Listen()
    {
        subscription = coins->OnChange().Subscribe([this](double delta) { changes.push_back(delta); });
    }

    std::vector<double> changes;
    // Declared after the list that its callback fills, so it is destroyed before the list.
    Platform::Subscription subscription;
};
} // namespace

TEST_F(SetCurrencyValueActionTest, BeforeTheModuleIsInitialisedChangesNothing)
{
    SetCurrencyValueAction action(coins, 99.0);
    EXPECT_FALSE(action.GetController()->Execute({}));
    // Before Start the working amount is 0, not yet the starting value of 10.
    EXPECT_EQ(coins->FrameCurrencyValue(), 0.0);
}

TEST_F(SetCurrencyValueActionTest, PublishesAtOnceWithOrWithoutTheEvent)
{
    Start();
    Listen();
    SetCurrencyValueAction loud(coins, 40.0);
    EXPECT_TRUE(loud.GetController()->Execute({}));
    EXPECT_EQ(coins->Value(), 40.0);
    // The event carries the difference, 40 - 10 = 30, and not the new amount.
    EXPECT_EQ(changes, std::vector<double>({30.0}));
    SetCurrencyValueAction silent(coins, 3.0, true);
    EXPECT_TRUE(silent.GetController()->Execute({}));
    EXPECT_EQ(coins->Value(), 3.0);
    EXPECT_EQ(changes.size(), 1U);
}

TEST_F(SetCurrencyValueActionTest, SavesNowOrOnTheWorker)
{
    Start();
    SetCurrencyValueAction now(coins, 12.0, false, true, false);
    EXPECT_TRUE(now.GetController()->Execute({}));
    EXPECT_TRUE(std::filesystem::exists(SaveFile()));
    // Without removing the first file, the checks below couldn't tell whether the second save was
    // deferred.
    std::filesystem::remove(SaveFile());
    SetCurrencyValueAction later(coins, 13.0, false, true, true);
    EXPECT_TRUE(later.GetController()->Execute({}));
    EXPECT_FALSE(std::filesystem::exists(SaveFile()));
    t.Step();
    t.Step();
    EXPECT_TRUE(std::filesystem::exists(SaveFile()));
}

TEST_F(SetCurrencyValueActionTest, RecordRoundTrips)
{
    Start();
    Framework::ActionConfig record(
        std::string(Economy::SetCurrencyValueActionConfig::kTypeName),
        R"({"economyModule":"Economy","currency":"Coins","currencyValue":0.0,"silent":true,"save":false,"saveAsync":false})");
    auto action = record.Get();
    ASSERT_NE(action, nullptr);
    // The first call fails only because the lookups started by the record are unfinished; the same
    // action succeeds after the frames of FinishLookups.
    EXPECT_FALSE(action->GetController()->Execute({}));
    FinishLookups();
    EXPECT_TRUE(action->GetController()->Execute({}));
    EXPECT_EQ(coins->Value(), 0.0);
    EXPECT_EQ(Framework::ActionConfig::FromModel(action.get()), record);
}
