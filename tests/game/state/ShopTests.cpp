/*
 * Tests the shop from two sides: on a small tower with a catalogue written as JSON text in the
 * fixture, and in a headless run of the whole game with its shipped catalogue. The fixture's
 * constructor only registers sources; StartShop then starts the tower, loads the shop and waits
 * for its setup, and has to come first in each fixture test. Purchases go through the shop's
 * controller and are checked by balances and purchase events, while remote catalogues go in
 * through the settings' FromJson and are checked entry by entry.
 */
#include "economy/currencies/CurrencyPrice.h"
#include "economy/generators/GeneratorsFixture.h"
#include "game/state/CurrencyPack.h"
#include "game/state/CurrencyPackReward.h"
#include "game/state/ShopController.h"
#include "game/state/ShopModule.h"
#include "game/state/ShopSettings.h"
#include "game/state/TimeJump.h"
#include "support/HeadlessGame.h"

#include <gtest/gtest.h>

namespace {

using Game::CurrencyPack;
using Game::TimeJump;

// Returns a whole JSON object, to be placed as a value without quotes around it. PearlPrice(2)
// gives a price whose baseAmount is 2 in the currency "Pearls" of the module "Economy".
std::string PearlPrice(int amount, std::string_view economy = "Economy")
{
    return R"({"type": "com.Orvanta.VantrelFramework.CurrencyPriceConfig", "data": {"baseAmount": )"
        + std::to_string(amount) + R"(, "economyModule": ")" + std::string(economy) + R"(", "currency": "Pearls"}})";
}

/// The tower of GeneratorsFixture (one floor earning 1 coin a second) with a shop "Shop" of four
/// time jumps priced in pearls, two pearl packs and one ticket pack.
class ShopTest : public testing::Test, public Testing::GeneratorsFixture
{
protected:
    // Registers everything by name before anything is loaded. The settings refer to the jumps and
    // packs by these names, and the same names are the keys the tests look them up with.
    ShopTest()
    {
        auto& resources = t.Engine().GetResources();
        // Each row is a name, a length in seconds and a price in pearls: 4 hours are 14400 seconds
        // and cost 6.
        for (const auto& [name, time, price] : std::vector<std::tuple<std::string, int, int>>{
                 {"Jump1h", 3600, 2}, {"Jump4h", 14400, 6}, {"Jump8h", 28800, 10}, {"Jump24h", 86400, 25}})
        {
            resources.AddSource(
                name,
                R"({"type": "TimeJump", "fields": {"_time": )" + std::to_string(time) + R"(, "_price": )"
                    + PearlPrice(price) + "}}");
        }
        resources.AddSource(
            "PearlsSmall",
            R"({"type": "CurrencyPack", "fields": {"_currency": "PearlsCurrency", "_rewardValue": 50}})");
        resources.AddSource(
            "PearlsLarge",
            R"({"type": "CurrencyPack", "fields": {"_currency": "PearlsCurrency", "_rewardValue": 500, "_tag": 2}})");
        // The ticket pack pays pearls as well; what sets it apart is the list it is put in below.
        resources.AddSource(
            "TicketsFew", R"({"type": "CurrencyPack", "fields": {"_currency": "PearlsCurrency", "_rewardValue": 3}})");
        resources.AddSource("ShopSettings", R"({"type": "ShopSettings", "fields": {
                "_timeJumps": ["Jump1h", "Jump4h", "Jump8h", "Jump24h"],
                "_hardCurrencyPacks": ["PearlsSmall", "PearlsLarge"], "_spinWheelTicketsPacks": ["TicketsFew"]}})");
        resources.AddSource(
            "Shop",
            R"({"type": "ShopModule", "fields": {"_settings": "ShopSettings", "_generatorsModule": "Generators"}})");
        floors = {{"Floor1", 1.0f, 1.0, 0.0f, 10.0, 1.5f}};
    }

    // Setup reports its end through a callback, so the engine is stepped until the flag is set.
    // The callback holds a reference to the local flag, which is why this function must not return
    // before then.
    void StartShop()
    {
        Start();
        Floor(0).SetLevel(1);
        shop = t.Engine().GetResources().Load<Game::ShopModule>("Shop");
        bool setUp = false;
        shop->Setup(manager, [&] { setUp = true; });
        t.StepUntil([&] { return setUp; });
    }

    // Usable only after StartShop, as `shop` is null until then.
    Game::ShopSettings& Settings() { return *shop->Settings(); }

    Game::ShopModule* shop = nullptr;
    // A member, so it already captures while the shop loads and a test can look for a warning
    // afterwards.
    Testing::CapturingLogSink log;
};

TEST_F(ShopTest, APackTimesItsMultiplierIsAddedOnce)
{
    StartShop();
    std::vector<float> multipliers;
    auto bought = shop->Controller()->OnPurchaseCurrencyPack().Subscribe(
        [&](CurrencyPack&, float multiplier) { multipliers.push_back(multiplier); });
    CurrencyPack& pack = *Settings().GetCurrencyPackByKey("PearlsSmall");
    const double before = pearls->FrameCurrencyValue();

    // The pack holds 50, so a multiplier of 2 adds 100. The reward below takes the same pack at
    // its plain 50, which makes 150 in all.
    shop->Controller()->PurchaseCurrencyPack(pack, 2.0f);
    EXPECT_EQ(pearls->FrameCurrencyValue(), before + 100.0);
    Game::CurrencyPackReward reward(shop, &pack);
    auto controller = reward.GetController();
    EXPECT_TRUE(controller->CanBeMultiplied());
    controller->Take();

    EXPECT_EQ(pearls->FrameCurrencyValue(), before + 150.0);
    // Exactly two events, in this order: the reward's Take also reaches the shop's purchase event,
    // once and with a multiplier of 1.
    EXPECT_EQ(multipliers, (std::vector<float>{2.0f, 1.0f}));
    EXPECT_EQ(reward.GetConfig(), nullptr);
}

TEST_F(ShopTest, ATimeJumpPaysItsSecondsTimesTheMultiplierAndItsPriceOnce)
{
    StartShop();
    TimeJump& jump = *Settings().GetTimeJumpByKey("Jump1h");
    SetCoins(0.0);
    pearls->Set(10.0);
    t.Step();
    // Worked out before the purchase, for 3600 seconds times 2. It has to be above zero, or a jump
    // that paid nothing would pass the comparisons below.
    const double expected = Controller().GetTimeJumpPower(7200.0f);
    ASSERT_GT(expected, 0.0);
    std::vector<float> multipliers;
    auto bought = shop->Controller()->OnPurchaseTimeJump().Subscribe(
        [&](TimeJump&, float multiplier) { multipliers.push_back(multiplier); });

    const double earned = shop->Controller()->PurchaseTimeJump(jump, 2.0f);

    EXPECT_EQ(earned, expected);
    EXPECT_EQ(Coins(), expected);
    // 10 pearls less the price of 2: the multiplier of 2 raises the earnings but not the price.
    EXPECT_EQ(pearls->FrameCurrencyValue(), 8.0);
    EXPECT_EQ(multipliers, (std::vector<float>{2.0f}));
    EXPECT_EQ(jump.NameTerm(), "TimeJump_Jump1h_Name");
    EXPECT_FALSE(jump.PriceString().empty());
}

TEST_F(ShopTest, ARemoteCatalogueReplacesEntriesByPositionUntilItRunsShort)
{
    StartShop();
    // Three jumps for a catalogue of four. The entries are applied in order before the missing
    // fourth is noticed, so the first three change and the last keeps its 86400 seconds.
    Settings().FromJson(
        R"({"timeJumps": [
        {"time": 60, "useMinReward": true, "priceConfig": )"
        + PearlPrice(1) + R"(},
        {"time": 120, "priceConfig": {"type": "", "data": ""}},
        {"time": 180, "priceConfig": )"
        + PearlPrice(3) + R"(}],
        "hardCurrencyPacks": [{"rewardValue": 999}, {"rewardValue": 999}]})");
    FinishLookups();

    const auto& jumps = Settings().TimeJumps();
    EXPECT_EQ(jumps[0]->Time(), 60);
    EXPECT_TRUE(jumps[0]->UseMinReward());
    EXPECT_EQ(jumps[0]->Price()->BaseAmount(), 1.0f);
    EXPECT_EQ(jumps[1]->Time(), 120);
    // The second entry ends up without a price but still takes its new time, and the third is
    // applied after it.
    EXPECT_EQ(jumps[1]->Price(), nullptr);
    EXPECT_EQ(jumps[2]->Time(), 180);
    EXPECT_EQ(jumps[3]->Time(), 86400);
    EXPECT_TRUE(log.Contains("the remote timeJumps list has 3 entries for 4"));
    // The override stopped at the time jumps: no pack changed.
    EXPECT_EQ(Settings().HardCurrencyPacks()[0]->RewardValue(), 50);
}

TEST_F(ShopTest, RemotePacksFindTheirCurrencyAndIgnoreExtraEntries)
{
    StartShop();
    std::string jumps;
    // As many jumps as the catalogue has, because a short list would end the override before the
    // packs are reached.
    for (int i = 0; i < 4; i++)
    {
        jumps += std::string(i ? "," : "") + R"({"time": 10, "priceConfig": )" + PearlPrice(1) + "}";
    }
    Settings().FromJson(R"({"timeJumps": [)" + jumps + R"(], "hardCurrencyPacks": [
            {"isFree": true, "economyModule": "", "currency": "Coins", "rewardValue": 70, "tag": 1},
            {"currency": "Pearls", "rewardValue": 700},
            {"currency": "Pearls", "rewardValue": 7000}],
        "spinWheelTicketsPacks": [{"currency": "Pearls", "rewardValue": 5}, {"rewardValue": 6}]})");
    FinishLookups();

    const auto& packs = Settings().HardCurrencyPacks();
    // Three remote packs for two places: the third, with 7000, is dropped and the list does not
    // grow. The check also guards the indexing below.
    ASSERT_EQ(packs.size(), 2u);
    EXPECT_TRUE(packs[0]->IsFree());
    EXPECT_EQ(packs[0]->Currency(), coins);
    EXPECT_EQ(packs[0]->RewardValue(), 70);
    EXPECT_EQ(packs[0]->Tag(), CurrencyPack::ETag::MostPopular);
    EXPECT_EQ(packs[1]->RewardValue(), 700);
    EXPECT_EQ(Settings().SpinWheelTicketsPacks()[0]->RewardValue(), 5);
}

TEST_F(ShopTest, BadRemoteTextKeepsTheCatalogue)
{
    StartShop();
    // The texts are applied one after another to the same settings, so the checks after the loop
    // cover all of them together.
    for (const char* text : {"", "not json", R"({"timeJumps": 5})", R"([1, 2])"})
    {
        Settings().FromJson(text);
    }
    EXPECT_EQ(Settings().TimeJumps()[0]->Time(), 3600);
    EXPECT_EQ(Settings().HardCurrencyPacks()[0]->RewardValue(), 50);
}

TEST_F(ShopTest, PacksAreFoundByKeyAmongHardCurrencyPacksOnly)
{
    StartShop();
    EXPECT_NE(Settings().GetCurrencyPackByKey("PearlsLarge"), nullptr);
    // The ticket pack is in the catalogue, yet this lookup does not find it; callers get null, as
    // for an unknown key.
    EXPECT_EQ(Settings().GetCurrencyPackByKey("TicketsFew"), nullptr);
    EXPECT_EQ(Settings().GetTimeJumpByKey("Jump4h")->Time(), 14400);
    EXPECT_EQ(Settings().GetTimeJumpByKey("Jump2h"), nullptr);
}

} // namespace

namespace {

TEST(ShopHeadless, TheShippedShopSellsPacksAndTimeJumpsThatOutliveARestart)
{
    // Outlives both boots, while each host lives in a scope of its own, so the first run is gone
    // before the second starts.
    Testing::HeadlessGame game;
    double pearlsAfter = 0.0;
    {
        auto host = game.Boot();
        auto* shop = dynamic_cast<Game::ShopModule*>(Framework::ModulesManager::Get("Shop"));
        ASSERT_NE(shop, nullptr);
        ASSERT_NE(shop->Controller(), nullptr);
        Game::ShopSettings& settings = *shop->Settings();
        ASSERT_EQ(settings.TimeJumps().size(), 3u);
        CurrencyPack* pack = settings.GetCurrencyPackByKey("PearlsPackSmall");
        ASSERT_NE(pack, nullptr);
        Economy::CurrencyController* pearls = pack->Currency();
        ASSERT_NE(pearls, nullptr);
        const double start = pearls->FrameCurrencyValue();

        // Bought before the jump, so that its pearls are there when CanPay is asked.
        shop->Controller()->PurchaseCurrencyPack(*pack, 1.0f);
        TimeJump* hour = settings.GetTimeJumpByKey("TimeJump1h");
        ASSERT_NE(hour, nullptr);
        ASSERT_TRUE(hour->Price()->CanPay());
        const double earned = shop->Controller()->PurchaseTimeJump(*hour, 1.0f);
        EXPECT_GT(earned, 0.0);
        pearlsAfter = pearls->FrameCurrencyValue();
        // The small pack brings 80 and the one-hour jump costs 10, so the balance ends 70 above
        // the start.
        EXPECT_EQ(pearlsAfter, start + 80.0 - 10.0);
        Testing::HeadlessGame::Quit(*host);
    }
    auto host = game.Boot();
    auto* economy = dynamic_cast<Economy::EconomyModule*>(Framework::ModulesManager::Get("Economy"));
    ASSERT_NE(economy, nullptr);
    // Looked up again in the second run, since the first run's currency pointer went with its
    // host. Only the plain number was carried over.
    EXPECT_EQ(economy->GetCurrency("Pearls")->FrameCurrencyValue(), pearlsAfter);
    Testing::HeadlessGame::Quit(*host);
}

} // namespace
