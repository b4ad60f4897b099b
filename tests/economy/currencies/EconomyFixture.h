#pragma once

#include "app/GameTypes.h"
#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/CurrencyModel.h"
#include "economy/currencies/EconomyModule.h"
#include "economy/currencies/EconomySettings.h"
#include "framework/modules/ModulesManager.h"
#include "support/TestEngine.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace Testing {

/// An engine with the game's types and a small economy held in memory: "Coins" (soft, starts at
/// 10) and "Pearls" (hard, starts at 5) in the module "Economy"; "Tickets" (starts at 3) is
/// listed too when asked for.
class EconomyFixture
{
public:
    explicit EconomyFixture(bool withTickets = false)
    {
        App::RegisterGameTypes(t.Engine());
        auto& resources = t.Engine().GetResources();
        resources.AddSource("TidemoorPersistenceProvider", R"({"type": "TidemoorPersistenceProvider", "fields": {}})");
        resources.AddSource(
            "Coins",
            R"({"type": "CurrencyModel", "fields": {"_startingValue": 10, "_currencyType": 1,
                "_currencyPrefix": "$", "_lightColor": [1, 0.5, 0, 1]}})");
        resources.AddSource(
            "Pearls", R"({"type": "CurrencyModel", "fields": {"_startingValue": 5, "_showDecimals": true}})");
        resources.AddSource("Tickets", R"({"type": "CurrencyModel", "fields": {"_startingValue": 3}})");
        resources.AddSource("TicketsCurrency", R"({"type": "CurrencyController", "fields": {"_model": "Tickets"}})");
        resources.AddSource("CoinsCurrency", R"({"type": "CurrencyController", "fields": {"_model": "Coins"}})");
        resources.AddSource("PearlsCurrency", R"({"type": "CurrencyController", "fields": {"_model": "Pearls"}})");
        std::string list =
            std::string(R"("CoinsCurrency", "PearlsCurrency")") + (withTickets ? R"(, "TicketsCurrency")" : "");
        resources.AddSource(
            "EconomySettings",
            R"({"type": "EconomySettings", "fields": {"_persistenceProvider": "TidemoorPersistenceProvider",
                "_versionName": "2", "_currencies": [)"
                + list + "]}}");
        resources.AddSource("Economy", R"({"type": "EconomyModule", "fields": {"_settings": "EconomySettings"}})");
        economy = resources.Load<Economy::EconomyModule>("Economy");
        coins = economy->GetCurrency("Coins");
        pearls = economy->GetCurrency("Pearls");
        tickets = economy->GetCurrency("Tickets");
    }

    /// Sets the module up and initialises it, frames included.
    void Start()
    {
        bool setUp = false;
        economy->Setup(manager, [&setUp] { setUp = true; });
        t.StepUntil([&] { return setUp; });
        bool initialised = false;
        economy->Init([&initialised] { initialised = true; });
        t.StepUntil([&] { return initialised; });
    }

    /// Runs the frames that an asynchronous module lookup takes.
    void FinishLookups()
    {
        t.Step();
        t.Step();
    }

    /// Puts bytes in the economy's save file, as a previous run would have left them.
    void WriteSaveFile(const std::vector<uint8_t>& bytes) const
    {
        std::ofstream out(SaveFile(), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    /// The economy's save file in the test's data folder.
    std::filesystem::path SaveFile() const { return t.DataDir() / "Economy_2.gd"; }

    TestEngine t;
    Framework::ModulesManager manager;
    Economy::EconomyModule* economy = nullptr;
    Economy::CurrencyController* coins = nullptr;
    Economy::CurrencyController* pearls = nullptr;
    Economy::CurrencyController* tickets = nullptr;
};

} // namespace Testing
