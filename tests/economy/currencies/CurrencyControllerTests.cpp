/*
 * Checks the two values a currency keeps: a working value that changes at once and a visible value
 * that follows at the late update. Sync() and SyncSilent() publish early, with and without an
 * event. The remaining tests cover amounts that are refused, disposal and restoring a saved
 * amount.
 */
#include "EconomyFixture.h"
#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/EconomySaveData.h"

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

using Economy::CurrencyData;

namespace {
class CurrencyControllerTest : public testing::Test, public Testing::EconomyFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NE(coins, nullptr);
        Start();
        // Subscribed after Start(), so publishing the starting value is not in the list.
        subscription = coins->OnChange().Subscribe([this](double delta) { changes.push_back(delta); });
    }

    std::vector<double> changes;
    Platform::Subscription subscription;
};
} // namespace

TEST_F(CurrencyControllerTest, StartsFromTheStartingValueAtTheFirstLateUpdate)
{
    EXPECT_EQ(coins->Key(), "Coins");
    EXPECT_EQ(coins->Value(), 10.0);
    EXPECT_EQ(pearls->Value(), 5.0);
}

TEST_F(CurrencyControllerTest, ChangesOfOneFrameRaiseOneCoalescedChange)
{
    coins->Add(5);
    coins->Add(5);
    EXPECT_EQ(coins->Value(), 10.0);
    EXPECT_EQ(coins->FrameCurrencyValue(), 20.0);
    t.Step();
    EXPECT_EQ(coins->Value(), 20.0);
    // The two additions are reported as one change holding their sum, 10.
    EXPECT_EQ(changes, std::vector<double>({10.0}));

    // The changes cancel out within the frame, so no event is raised.
    coins->Add(5);
    coins->Substract(5);
    t.Step();
    EXPECT_EQ(changes.size(), 1U);
}

TEST_F(CurrencyControllerTest, IgnoresAmountsThatAreNotPositiveNumbers)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (double value : {0.0, -3.0, nan, inf, -inf})
    {
        // A refused amount is dropped, not clamped or negated: adding -3 does not subtract 3.
        coins->Add(value);
        coins->Substract(value);
    }
    EXPECT_EQ(coins->FrameCurrencyValue(), 10.0);
    coins->Set(nan);
    EXPECT_EQ(coins->FrameCurrencyValue(), 10.0);
    // Set() refuses NaN but takes negative numbers, unlike Add() and Substract().
    coins->Set(-3);
    EXPECT_EQ(coins->FrameCurrencyValue(), -3.0);
    coins->Set(10);
    coins->Substract(25);
    // 10 - 25 = -15: the currency has no floor of its own, so the payer has to check first.
    EXPECT_EQ(coins->FrameCurrencyValue(), -15.0);
}

TEST_F(CurrencyControllerTest, SyncPublishesAtOnceAndSyncSilentWithoutAnEvent)
{
    coins->Add(7);
    coins->Sync();
    EXPECT_EQ(coins->Value(), 17.0);
    EXPECT_EQ(changes, std::vector<double>({7.0}));
    coins->Add(3);
    coins->SyncSilent();
    EXPECT_EQ(coins->Value(), 20.0);
    t.Step();
    // SyncSilent() has already made the values equal, so the next late update finds nothing to
    // report.
    EXPECT_EQ(changes.size(), 1U);
}

TEST_F(CurrencyControllerTest, DisposeLeavesTheLateUpdateAndDropsListeners)
{
    coins->Dispose();
    coins->Add(5);
    t.Step();
    EXPECT_EQ(coins->Value(), 10.0);
    // Even an explicit Sync() reaches no listener after disposal.
    coins->Sync();
    EXPECT_TRUE(changes.empty());
}

TEST_F(CurrencyControllerTest, SavedAmountThatIsNotANumberStartsFromTheStartingValue)
{
    Testing::CapturingLogSink log;
    // NaN falls back to the starting value of 10 and is logged, while the 42 below is taken as
    // saved.
    coins->Setup(*economy, CurrencyData(std::string("Coins"), std::numeric_limits<double>::quiet_NaN()));
    EXPECT_EQ(coins->FrameCurrencyValue(), 10.0);
    EXPECT_TRUE(log.Contains("not a number"));
    coins->Setup(*economy, CurrencyData(std::string("Coins"), 42.0));
    EXPECT_EQ(coins->FrameCurrencyValue(), 42.0);
}
