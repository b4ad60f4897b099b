#include "BenchGame.h"
#include "economy/currencies/CurrencyController.h"
#include "economy/generators/GeneratorsSettings.h"
#include "economy/generators/OfflineGeneratorsController.h"
#include "platform/io/AtomicFile.h"
#include "support/ScriptedPlayer.h"

#include <benchmark/benchmark.h>
#include <chrono>

namespace {

using Economy::Generators::GeneratorsModule;

using Bench::QuietLog;

/// Adds a second tower of `count` auto-collecting floors, every floor at `level`.
GeneratorsModule& AddAutoCollectingTower(Bench::BenchGame& game, int count, uint32_t level)
{
    Bench::BenchTowerRecipe recipe;
    recipe.floors = count;
    recipe.level = level;
    recipe.autoCollect = true;
    recipe.moreSettings = R"("_powerMultiplierEquation": {
            "type": "com.Orvanta.VantrelFramework.IntFloatDictionaryEquationConfig",
            "data": {"keys": [10, 25, 50, 100], "values": [2, 2, 2, 3]}},
        "_maxOfflineTime": 86400,)";
    return game.AddTower(recipe);
}

/// One frame of production of a 100-floor tower, every floor cycling and collecting by itself.
void BM_ProductionTick100Floors(benchmark::State& state)
{
    QuietLog quiet;
    Bench::BenchGame game("generators");
    game.Boot();
    auto& controller = *AddAutoCollectingTower(game, 100, 60).Controller();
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
    Bench::BenchGame game("generators");
    game.Boot();
    auto& module = AddAutoCollectingTower(game, 30, 60);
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
        Bench::BenchGame game("generators");
        game.Boot();
        auto& tower = *dynamic_cast<GeneratorsModule*>(Framework::ModulesManager::Get("Generators"));
        auto& controller = *tower.Controller();
        auto& coins = *tower.Settings().PurchaseCurrency();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const uint64_t syncsBefore = Platform::AtomicFile::Counts().Syncs();
        for (int frame = 0; frame < 3600 * 60; frame++)
        {
            (void)Testing::PlayTowerFrame(controller, coins);
            game.Host().Step();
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
