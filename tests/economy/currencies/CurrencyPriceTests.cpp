/*
 * Checks prices and rewards in a currency, both built directly and from JSON records. A price is
 * tested against the currency's working value, so payments and income of the same frame count
 * before the late update shows them. Records look up their currency on a later frame; until then,
 * or if nothing is found, a price cannot be paid. Both kinds are also turned back into records and
 * compared as text.
 */
#include "EconomyFixture.h"
#include "economy/currencies/CurrencyPrice.h"
#include "economy/currencies/CurrencyReward.h"
#include "framework/config/ConfigRecord.h"

#include <gtest/gtest.h>

using Economy::CurrencyPrice;
using Economy::CurrencyPriceConfig;
using Economy::CurrencyReward;

namespace {
class CurrencyPriceTest : public testing::Test, public Testing::EconomyFixture
{
protected:
    void SetUp() override { Start(); }
};
} // namespace

TEST_F(CurrencyPriceTest, DiscountsAreCappedAtAFreePriceThatStillRaisesOnPay)
{
    CurrencyPrice price(coins, 100.0f);
    int paid = 0;
    auto s = price.OnPay().Subscribe([&](Framework::IPrice&) { paid++; });
    // The discounts add up: 0.3 leaves 70 of 100, and a further 0.8 would take the price below
    // zero, so it stops at 0.
    price.ImprovePriceMultiplier(0.3f);
    EXPECT_FLOAT_EQ(price.Ammount(), 70.0f);
    price.ImprovePriceMultiplier(0.8f);
    EXPECT_EQ(price.Ammount(), 0.0f);
    EXPECT_TRUE(price.IsFree());
    // A free price takes no coins but still succeeds and raises its event, so listeners need no
    // special case.
    EXPECT_TRUE(price.Pay());
    EXPECT_EQ(coins->FrameCurrencyValue(), 10.0);
    EXPECT_EQ(paid, 1);
}

TEST_F(CurrencyPriceTest, TwoPaymentsInOneFrameCannotDriveTheCurrencyNegative)
{
    CurrencyPrice price(coins, 6.0f);
    ASSERT_TRUE(price.CanPay());
    EXPECT_TRUE(price.Pay());
    // The visible value still shows 10 until the late update; the working value does not.
    EXPECT_EQ(coins->Value(), 10.0);
    // 10 - 6 leaves 4 in the working value, less than the 6 a second payment needs.
    EXPECT_FALSE(price.CanPay());
    Testing::CapturingLogSink log;
    int paid = 0;
    // Subscribed after the first payment, so the count covers only the refused one.
    auto s = price.OnPay().Subscribe([&](Framework::IPrice&) { paid++; });
    EXPECT_FALSE(price.Pay());
    EXPECT_EQ(paid, 0);
    EXPECT_TRUE(log.Contains("Refused a payment"));
    t.Step();
    EXPECT_EQ(coins->Value(), 4.0);
}

TEST_F(CurrencyPriceTest, MoneyAddedThisFrameCountsAtOnce)
{
    CurrencyPrice price(coins, 15.0f);
    EXPECT_FALSE(price.CanPay());
    // Raises the working value from 10 to 15, exactly the price, and no step is needed.
    coins->Add(5);
    EXPECT_TRUE(price.CanPay());
}

TEST_F(CurrencyPriceTest, RecordFindsItsCurrencyOnALaterFrameAndRoundTrips)
{
    Framework::PriceConfig record(
        std::string(CurrencyPriceConfig::kTypeName), R"({"baseAmount": 8, "economyModule": "", "currency": "Coins"})");
    auto model = record.Get();
    auto* price = dynamic_cast<CurrencyPrice*>(model.get());
    ASSERT_NE(price, nullptr);
    // The record builds its price at once, so callers must expect a null currency until the lookup
    // is done.
    EXPECT_EQ(price->Currency(), nullptr);
    EXPECT_FALSE(price->CanPay());
    FinishLookups();
    EXPECT_EQ(price->Currency(), coins);
    EXPECT_TRUE(price->CanPay());

    auto again = Framework::PriceConfig::FromModel(price);
    // The empty module name of the record comes back as the name of the module that was found.
    EXPECT_EQ(again.data, R"({"baseAmount":8.0,"economyModule":"Economy","currency":"Coins"})");
}

TEST_F(CurrencyPriceTest, UnknownModuleOrCurrencyLeavesThePriceWithoutACurrency)
{
    Testing::CapturingLogSink log;
    CurrencyPriceConfig unknownCurrency;
    unknownCurrency.baseAmount = 5;
    // Currency keys are case-sensitive: the currency here is called Coins.
    unknownCurrency.currency = "coins";
    CurrencyPriceConfig unknownModule = unknownCurrency;
    unknownModule.economyModule = "Nowhere";
    unknownModule.currency = "Coins";
    auto a = unknownCurrency.Get();
    auto b = unknownModule.Get();
    FinishLookups();
    for (auto* price : {dynamic_cast<CurrencyPrice*>(a.get()), dynamic_cast<CurrencyPrice*>(b.get())})
    {
        EXPECT_EQ(price->Currency(), nullptr);
        EXPECT_FALSE(price->CanPay());
        // Pay() has to refuse as well, since a caller may not have asked CanPay() first.
        EXPECT_FALSE(price->Pay());
    }
    EXPECT_EQ(coins->FrameCurrencyValue(), 10.0);
}

TEST_F(CurrencyPriceTest, HostileRecordsBuildNothing)
{
    // A text for a number, a number beyond the range of a float and a number for a text: each must
    // give null and a log entry, not a price with default values.
    for (const char* data : {R"({"baseAmount": "lots"})", R"({"baseAmount": 1e300})", R"({"currency": 3})"})
    {
        SCOPED_TRACE(data);
        Testing::CapturingLogSink log;
        Framework::PriceConfig record(std::string(CurrencyPriceConfig::kTypeName), data);
        EXPECT_EQ(record.Get(), nullptr);
        EXPECT_FALSE(log.Lines().empty());
    }
}

TEST_F(CurrencyPriceTest, RewardTakenWithAMultiplierAddsTheProductAndSavesLater)
{
    CurrencyReward reward(coins, 50.0);
    auto controller = reward.GetController();
    auto* currencyController = dynamic_cast<Economy::CurrencyRewardController*>(controller.get());
    ASSERT_NE(currencyController, nullptr);
    EXPECT_TRUE(controller->CanBeMultiplied());
    controller->Take(2.0f);
    // 10 coins at the start plus 50 * 2 = 110.
    EXPECT_EQ(coins->FrameCurrencyValue(), 110.0);
    // The controller reports the multiplied amount, not the reward's base value of 50.
    EXPECT_EQ(currencyController->CurrencyValue(), 100.0);
    // Taking a reward does not write the file at once; the save follows within the 1.2 s advanced
    // below.
    EXPECT_FALSE(std::filesystem::exists(SaveFile()));
    t.Advance(1.2);
    EXPECT_TRUE(std::filesystem::exists(SaveFile()));
}

TEST_F(CurrencyPriceTest, RewardRecordRoundTrips)
{
    Framework::RewardConfig record(
        std::string(Economy::CurrencyRewardConfig::kTypeName),
        R"({"economyModule": "Economy", "currency": "Pearls", "currencyValue": 2.5})");
    auto reward = record.Get();
    ASSERT_NE(reward, nullptr);
    // The reward needs its currency before it is taken, so the lookup has to finish first. Pearls
    // then go from 5 to 7.5.
    FinishLookups();
    reward->GetController()->Take();
    EXPECT_EQ(pearls->FrameCurrencyValue(), 7.5);
    EXPECT_EQ(
        Framework::RewardConfig::FromModel(reward.get()).data,
        R"({"economyModule":"Economy","currency":"Pearls","currencyValue":2.5})");
}
