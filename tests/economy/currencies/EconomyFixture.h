#pragma once

#include "app/GameTypes.h"
#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/CurrencyModel.h"
#include "economy/currencies/EconomyModule.h"
#include "economy/currencies/EconomySettings.h"
#include "framework/modules/ModulesManager.h"

#include "support/TestEngine.h"

#include <string>

namespace Testing {

/// An engine with the game's types and a small economy held in memory: "Coins" (soft, starts at
/// 10) and "Pearls" (hard, starts at 5) in the module "Economy".
class EconomyFixture
{
public:
    explicit EconomyFixture(std::string extraCurrencies = {})
    {
        App::RegisterGameTypes(t.Engine());
        auto& resources = t.Engine().GetResources();
        resources.AddSource("Coins",
            R"({"type": "CurrencyModel", "fields": {"_startingValue": 10, "_currencyType": 1,
                "_currencyPrefix": "$", "_lightColor": [1, 0.5, 0, 1]}})");
        resources.AddSource("Pearls",
            R"({"type": "CurrencyModel", "fields": {"_startingValue": 5, "_showDecimals": true}})");
        resources.AddSource("CoinsCurrency", R"({"type": "CurrencyController", "fields": {"_model": "Coins"}})");
        resources.AddSource("PearlsCurrency", R"({"type": "CurrencyController", "fields": {"_model": "Pearls"}})");
        std::string list = R"("CoinsCurrency", "PearlsCurrency")" + extraCurrencies;
        resources.AddSource("EconomySettings",
            R"({"type": "EconomySettings", "fields": {"_persistenceProvider": "TidemoorPersistenceProvider",
                "_versionName": "2", "_currencies": [)"
                + list + "]}}");
        resources.AddSource("Economy", R"({"type": "EconomyModule", "fields": {"_settings": "EconomySettings"}})");
        economy = resources.Load<Economy::EconomyModule>("Economy");
        coins = economy->GetCurrency("Coins");
        pearls = economy->GetCurrency("Pearls");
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

    TestEngine t;
    Framework::ModulesManager manager;
    Economy::EconomyModule* economy = nullptr;
    Economy::CurrencyController* coins = nullptr;
    Economy::CurrencyController* pearls = nullptr;
};

} // namespace Testing
