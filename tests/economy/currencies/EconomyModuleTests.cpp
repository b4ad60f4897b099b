/*
 * Exercises the economy module from loading to saving, both in the whole game booted headless and,
 * for a module gated by a date condition, in the small in-memory fixture. The save test boots a
 * host on a temporary data folder, quits it so that the save file is written, and boots again on
 * the same folder to see the amounts return. Modules are found through a static lookup, so each
 * host is destroyed at the end of its scope before the next one boots.
 */
#include "EconomyFixture.h"
#include "app/GameHost.h"
#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/CurrencyModel.h"
#include "economy/currencies/EconomyModule.h"
#include "economy/currencies/EconomySaveData.h"
#include "economy/currencies/EconomySettings.h"
#include "framework/modules/ModulesManager.h"
#include "framework/timers/TimeHelper.h"
#include "support/TestEngine.h"

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

using Economy::EconomyModule;

namespace {
// A failed boot is only recorded as a test failure: the host is still run for five seconds of game
// time and returned. The callers rely on those seconds for the economy to be initialised.
std::unique_ptr<App::GameHost> BootGame(const std::filesystem::path& dataDir)
{
    App::HostOptions options;
    options.assetsDir = TIDEMOOR_ASSETS_DIR;
    options.dataDir = dataDir;
    options.inlineWorker = true;
    auto host = std::make_unique<App::GameHost>(options);
    EXPECT_TRUE(host->Boot());
    host->RunFor(5.0);
    return host;
}

/// Ends a run as the executable does when its time is up: the game quits after this frame.
void Quit(App::GameHost& host)
{
    host.GetEngine().GetApplication().Quit();
    host.Step();
}

// Flattens a save file into amounts by key, skipping null entries and entries without a key. A
// repeated key would overwrite the earlier amount, so the map can't show that a file holds
// duplicates.
std::map<std::string, double> SavedAmounts(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Economy::EconomySaveData data;
    EXPECT_TRUE(Framework::MsgPackDecode(std::span<const uint8_t>(bytes), data));
    std::map<std::string, double> amounts;
    if (data.Currencies())
    {
        for (const auto& entry : *data.Currencies())
        {
            if (entry && entry->Key())
            {
                amounts[*entry->Key()] = entry->Ammount();
            }
        }
    }
    return amounts;
}

// Null when the lookup gives null or a module of another type.
EconomyModule* GameEconomy()
{
    return dynamic_cast<EconomyModule*>(Framework::ModulesManager::Get("Economy"));
}
} // namespace

TEST(EconomyModule, AHeadlessRunSavesEveryCurrencyAndTheNextRunRestoresChanges)
{
    Testing::TempDir data;
    std::map<std::string, double> starting;
    {
        auto host = BootGame(data.Path());
        EconomyModule* economy = GameEconomy();
        ASSERT_NE(economy, nullptr);
        ASSERT_TRUE(economy->IsInitialized());
        for (auto* currency : economy->Settings()->Currencies())
        {
            starting[currency->Key()] = currency->Model()->StartingValue();
            EXPECT_EQ(currency->Value(), currency->Model()->StartingValue()) << currency->Key();
        }
        // The quitting frame has to run before the scope destroys the host; the file is read only
        // after both.
        Quit(*host);
    }
    // Comparing whole maps shows that no currency is missing from the file and no extra key is in
    // it, although this run changed no amount.
    EXPECT_EQ(SavedAmounts(data.Path() / "Economy_2.gd"), starting);
    EXPECT_EQ(starting.size(), 4U);
    EXPECT_EQ(starting["Coins"], 10.0);

    {
        auto host = BootGame(data.Path());
        // Coins go from 10 to 17 by adding, Pearls are set outright and Tickets stay as they are,
        // so the next run covers both ways of changing an amount and an unchanged one.
        GameEconomy()->GetCurrency("Coins")->Add(7);
        GameEconomy()->GetCurrency("Pearls")->Set(1);
        Quit(*host);
    }
    {
        auto host = BootGame(data.Path());
        EXPECT_EQ(GameEconomy()->GetCurrency("Coins")->Value(), 17.0);
        EXPECT_EQ(GameEconomy()->GetCurrency("Pearls")->Value(), 1.0);
        EXPECT_EQ(GameEconomy()->GetCurrency("Tickets")->Value(), starting["Tickets"]);
    }
}

TEST(EconomyModule, GameAssetsDescribeEveryCurrency)
{
    Testing::TempDir data;
    auto host = BootGame(data.Path());
    const EconomyModule* economy = GameEconomy();
    ASSERT_NE(economy, nullptr);
    const Economy::CurrencyModel* coins = economy->GetCurrency("Coins")->Model();
    EXPECT_EQ(coins->CurrencyType(), Economy::CurrencyTypes::SOFT);
    EXPECT_EQ(coins->Name(), "Coins");
    EXPECT_EQ(coins->LightColorString(), "FFD640");
    EXPECT_EQ(economy->GetCurrency("Shells")->Model()->CurrencyType(), Economy::CurrencyTypes::HARD);
    // Keys are case-sensitive, and an unknown key gives null.
    EXPECT_EQ(economy->GetCurrency("coins"), nullptr);
}

TEST(EconomyModule, InitialisesOnlyOnceTheInitConditionOfItsSettingsHolds)
{
    Testing::EconomyFixture f;
    // The range opens 60 seconds from now and closes an hour after that, which leaves room to
    // advance the clock across the opening without reaching the end.
    const double opens = Framework::TimeHelper::GetTimestamp() + 60.0;
    auto& resources = f.t.Engine().GetResources();
    resources.AddSource(
        "GatedSettings",
        R"({"type": "EconomySettings", "fields": {"_persistenceProvider": "TidemoorPersistenceProvider",
            "_versionName": "2", "_currencies": ["CoinsCurrency"], "_initCondition": {
            "type": "com.Orvanta.VantrelFramework.DateRangeConditionConfig", "data": {
            "beginDate": {"endTimestamp": )"
            + std::to_string(opens) + R"(}, "endDate": {"endTimestamp": )" + std::to_string(opens + 3600.0) + "}}}}}");
    resources.AddSource("Gated", R"({"type": "EconomyModule", "fields": {"_settings": "GatedSettings"}})");
    auto* gated = resources.Load<EconomyModule>("Gated");
    ASSERT_NE(gated, nullptr);
    ASSERT_NE(gated->InitCondition(), nullptr);

    bool setUp = false;
    gated->Setup(f.manager, [&] { setUp = true; });
    ASSERT_TRUE(f.t.StepUntil([&] { return setUp; }));
    int calls = 0;
    // The callback comes at once, while the condition still fails. It tells that the call was
    // handled, not that the module is ready, so a caller has to ask IsInitialized.
    gated->Init([&] { calls++; });
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(gated->IsInitialized());
    // 30 seconds keep the range closed; another 31 make 61, just past the opening at 60. The
    // module then initialises on its own, without a second Init and without repeating the
    // callback.
    f.t.Advance(30.0);
    EXPECT_FALSE(gated->IsInitialized());
    f.t.Advance(31.0);
    EXPECT_TRUE(gated->IsInitialized());
    EXPECT_EQ(calls, 1);
}
