#include "BenchSupport.h"
#include "app/GameHost.h"
#include "economy/currencies/CurrencyController.h"
#include "economy/generators/Generator.h"
#include "economy/generators/GeneratorModel.h"
#include "economy/generators/GeneratorsController.h"
#include "economy/generators/GeneratorsModule.h"
#include "economy/generators/GeneratorsSettings.h"
#include "economy/generators/OfflineGeneratorsController.h"
#include "framework/modules/ModulesManager.h"
#include "platform/core/LogSink.h"
#include "platform/io/AtomicFile.h"
#include "support/ScriptedPlayer.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

using Economy::Generators::Generator;
using Economy::Generators::GeneratorsModule;

using Bench::QuietLog;

/// A condition that holds from the start: every floor collects by itself.
class AlwaysMet final : public Framework::ICondition
{
    class Controller final : public Framework::IConditionController
    {
    public:
        Platform::Sink<IConditionController&> OnProgress() override
        {
            return Platform::Sink<IConditionController&>(_event);
        }

        Platform::Sink<IConditionController&> OnComplete() override
        {
            return Platform::Sink<IConditionController&>(_event);
        }

        double Progress() const override { return 1.0; }

        double CompleteValue() const override { return 1.0; }

        bool Check() override { return true; }

        bool Start() override { return true; }

        void Stop() override { }

        void Reset() override { }

        void Dispose() override { _event.Clear(); }

    private:
        Platform::Event<IConditionController&> _event;
    };

public:
    std::unique_ptr<Framework::IConditionController> GetController() override { return std::make_unique<Controller>(); }

    std::unique_ptr<Framework::IConditionConfig> GetConfig() const override { return nullptr; }
};

/// The game booted headless on its own assets, in a fresh data folder.
struct Game
{
    /// Save files go to memory where the machine has it: the figures are the game's, not the disk's.
    Game()
        : data(Bench::ScratchDataDir("generators"))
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
    }

    ~Game()
    {
        // The bench tower goes first, as the game's own modules go when it quits: its floors'
        // runtime needs the engine's assets, which leave with the host.
        if (benchManager.IsLoaded())
        {
            benchManager.Unload(nullptr);
        }
        host.reset();
        std::filesystem::remove_all(data);
    }

    /// A second tower of `count` auto-collecting floors, every floor at `level`, paid into coins.
    GeneratorsModule& AddTower(int count, uint32_t level)
    {
        auto& resources = host->GetEngine().GetResources();
        std::string list;
        for (int i = 0; i < count; i++)
        {
            const std::string name = "BenchFloor" + std::to_string(i);
            const double cost = 10.0 * std::pow(8.0, i % 20);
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
                    + std::to_string(cost) + R"(, "factorMultCost": 1.1}},
                "_maxLevelsUpgradeEquation": {"type": "com.Orvanta.VantrelFramework.GeneratorMaxUpgradeEquationConfig",
                    "data": {"startingCost": )"
                    + std::to_string(cost) + R"(, "factorMultCost": 1.1}}}})");
            list += (i ? ", \"" : "\"") + name + "\"";
            resources.Load<Economy::Generators::GeneratorModel>(name)->SetAutoCollectCondition(
                std::make_unique<AlwaysMet>());
        }
        resources.AddSource(
            "BenchTowerSettings",
            R"({"type": "GeneratorsSettings", "fields": {
            "_persistenceProvider": "TidemoorPersistenceProvider", "_versionName": "2",
            "_purchaseCurrency": "CoinsCurrency", "_collectCurrency": "CoinsCurrency",
            "_powerMultiplierEquation": {"type": "com.Orvanta.VantrelFramework.IntFloatDictionaryEquationConfig",
                "data": {"keys": [10, 25, 50, 100], "values": [2, 2, 2, 3]}},
            "_lastPowerMultiplierLevel": 500, "_lastRateMultiplierLevel": 500, "_maxOfflineTime": 86400,
            "_generators": [)"
                + list + "]}}");
        resources.AddSource(
            "BenchTower", R"({"type": "GeneratorsModule", "fields": {"_settings": "BenchTowerSettings"}})");
        auto* module = resources.Load<GeneratorsModule>("BenchTower");
        benchManager.SetItems({}, {}, {}, {module});
        benchManager.Load();
        for (int i = 0; i < 100 && !benchManager.IsLoaded(); i++)
        {
            host->Step();
        }
        for (const auto& floor : module->Controller()->Generators())
        {
            floor->SetLevel(level);
        }
        return *module;
    }

    std::filesystem::path data;
    std::unique_ptr<App::GameHost> host;
    Framework::ModulesManager benchManager;
};

/// One frame of production of a 100-floor tower, every floor cycling and collecting by itself.
void BM_ProductionTick100Floors(benchmark::State& state)
{
    QuietLog quiet;
    Game game;
    auto& controller = *game.AddTower(100, 60).Controller();
    for (auto _ : state)
    {
        controller.Tick(1.0f / 60.0f);
        benchmark::ClobberMemory();
    }
    state.counters["us_per_frame"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * 1e-6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_ProductionTick100Floors);

/// The offline income of a 30-floor tower for a period away (seconds as the argument).
void BM_OfflineIncome30Floors(benchmark::State& state)
{
    QuietLog quiet;
    Game game;
    auto& module = game.AddTower(30, 60);
    const auto seconds = static_cast<float>(state.range(0));
    double sum = 0.0;
    for (auto _ : state)
    {
        sum += module.Offline()->ComputeOfflineReward(seconds, true);
        benchmark::DoNotOptimize(sum);
    }
    state.counters["us_per_call"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * 1e-6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_OfflineIncome30Floors)->Arg(60)->Arg(3600)->Arg(86400);

/// One hour of play at 60 frames a second on the game's own tower: a player who taps every
/// waiting batch and buys the cheapest affordable level each frame.
void BM_OneHourScriptedPlayer(benchmark::State& state)
{
    QuietLog quiet;
    double simulatedSeconds = 0.0;
    double realSeconds = 0.0;
    uint32_t levels = 0;
    double syncs = 0.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        Game game;
        auto& tower = *dynamic_cast<GeneratorsModule*>(Framework::ModulesManager::Get("Generators"));
        auto& controller = *tower.Controller();
        auto& coins = *tower.Settings().PurchaseCurrency();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const uint64_t syncsBefore = Platform::AtomicFile::Counts().Syncs();
        for (int frame = 0; frame < 3600 * 60; frame++)
        {
            (void)Testing::PlayTowerFrame(controller, coins);
            game.host->Step();
        }
        realSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        syncs = static_cast<double>(Platform::AtomicFile::Counts().Syncs() - syncsBefore);
        simulatedSeconds += 3600.0;
        levels = 0;
        for (const auto& floor : controller.Generators())
        {
            levels += floor->Level();
        }
    }
    state.counters["x_real_time"] = simulatedSeconds / realSeconds;
    state.counters["levels_bought"] = levels;
    // What the hour asks of the disk (files and the folder flushed), the quit's saves left out.
    state.counters["fsyncs"] = syncs;
}

BENCHMARK(BM_OneHourScriptedPlayer)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
