#include "BenchSupport.h"
#include "app/GameHost.h"
#include "economy/generators/Generator.h"
#include "economy/generators/GeneratorModel.h"
#include "economy/generators/GeneratorsController.h"
#include "economy/generators/GeneratorsModule.h"
#include "framework/modules/ModulesManager.h"
#include "platform/core/LogSink.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

using Economy::Generators::GeneratorsModule;

using Bench::QuietLog;

/// The game booted headless on its own assets, with a second tower of 100 owned floors.
struct Game
{
    Game()
        : data(Bench::ScratchDataDir("prestige"))
    {
        std::filesystem::remove_all(data);
        App::HostOptions options;
        options.assetsDir = TIDEMOOR_ASSETS_DIR;
        options.dataDir = data;
        options.inlineWorker = true;
        host = std::make_unique<App::GameHost>(options);
        host->Boot();
        auto* manager = host->GetEngine().GetResources().Load<Framework::ModulesManager>("MainModules");
        for (int i = 0; i < 1000 && !manager->IsLoaded(); i++)
        {
            host->Step();
        }
        auto& resources = host->GetEngine().GetResources();
        std::string list;
        for (int i = 0; i < 100; i++)
        {
            const std::string name = "PrestigeBenchFloor" + std::to_string(i);
            const std::string cost = std::to_string(10.0 * std::pow(8.0, i % 20));
            resources.AddSource(
                name,
                R"({"type": "GeneratorModel", "fields": {
                "_rateEquation": {"type": "com.Orvanta.VantrelFramework.SimpleValueEquationConfig",
                    "data": {"value": )"
                    + std::to_string(1.0 + i % 7) + R"(}},
                "_powerEquation": {"type": "com.Orvanta.VantrelFramework.LinearEquationConfig",
                    "data": {"baseValue": 5, "levelMultiplier": 5}},
                "_upgradeCostEquation": {"type": "com.Orvanta.VantrelFramework.GeneratorCostEquationConfig",
                    "data": {"startingCost": )"
                    + cost + R"(, "factorMultCost": 1.1}},
                "_maxLevelsUpgradeEquation": {"type": "com.Orvanta.VantrelFramework.GeneratorMaxUpgradeEquationConfig",
                    "data": {"startingCost": )"
                    + cost + R"(, "factorMultCost": 1.1}}}})");
            list += (i ? ", \"" : "\"") + name + "\"";
        }
        resources.AddSource(
            "PrestigeBenchSettings",
            R"({"type": "GeneratorsSettings", "fields": {
            "_persistenceProvider": "TidemoorPersistenceProvider", "_versionName": "2",
            "_purchaseCurrency": "CoinsCurrency", "_collectCurrency": "CoinsCurrency",
            "_lastPowerMultiplierLevel": 500, "_lastRateMultiplierLevel": 500,
            "_generators": [)"
                + list + "]}}");
        resources.AddSource(
            "PrestigeBenchTower", R"({"type": "GeneratorsModule", "fields": {"_settings": "PrestigeBenchSettings"}})");
        tower = resources.Load<GeneratorsModule>("PrestigeBenchTower");
        benchManager.SetItems({}, {}, {}, {tower});
        benchManager.Load();
        for (int i = 0; i < 100 && !benchManager.IsLoaded(); i++)
        {
            host->Step();
        }
        for (const auto& floor : tower->Controller()->Generators())
        {
            floor->SetLevel(60);
        }
    }

    ~Game()
    {
        host.reset();
        std::filesystem::remove_all(data);
    }

    std::filesystem::path data;
    std::unique_ptr<App::GameHost> host;
    Framework::ModulesManager benchManager;
    GeneratorsModule* tower = nullptr;
};

/// A prestige multiplier put on every floor of a 100-floor tower and divided out again; with the
/// argument 1 the total income per second is read after each step too (as the screens do).
void BM_ApplyAndDivideOutGlobalMultiplier100Floors(benchmark::State& state)
{
    QuietLog quiet;
    Game game;
    auto& controller = *game.tower->Controller();
    const bool readTotal = state.range(0) != 0;
    double total = 0.0;
    for (auto _ : state)
    {
        controller.AddGlobalPowerMultiplier(2.5, false);
        if (readTotal)
        {
            total += controller.TotalPowerPerSecond();
        }
        controller.SubstractGlobalPowerMultiplier(2.5, false);
        if (readTotal)
        {
            total += controller.TotalPowerPerSecond();
        }
        benchmark::DoNotOptimize(total);
    }
    state.counters["us_per_apply_and_divide"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * 1e-6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_ApplyAndDivideOutGlobalMultiplier100Floors)->Arg(0)->Arg(1);

} // namespace
