#include "BenchGame.h"
#include "economy/currencies/CurrencyController.h"
#include "economy/improvements/GeneralImprovementsController.h"
#include "economy/improvements/GeneralImprovementsModule.h"
#include "economy/improvements/GeneralImprovementsSaveData.h"

#include <benchmark/benchmark.h>
#include <fstream>
#include <vector>

namespace {

using Economy::Improvements::GeneralImprovementsModule;

using Bench::QuietLog;

/// The game with a second improvements module on its tower whose saved window starts at
/// improvement 1000: a thousand bought before. Every improvement costs 1 coin and multiplies by
/// 1.001, so that the run never runs out of coins or of range.
struct Game
{
    Game()
    {
        Economy::Improvements::GeneralImprovementsSaveData saved;
        saved._currentGlobalIndexes = std::vector<int32_t>{};
        for (int32_t g = 1000; g < 1011; g++)
        {
            saved._currentGlobalIndexes->push_back(g);
        }
        const std::vector<uint8_t> bytes = Framework::MsgPackEncode(saved);
        std::ofstream(game.DataDir() / "BenchImprovements_2.gd", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

        game.Boot();
        auto& resources = game.Resources();
        resources.AddSource("BenchImprovementsSettings", R"({"type": "GeneralImprovementsSettings", "fields": {
            "_persistenceProvider": "TidemoorPersistenceProvider", "_versionName": "2",
            "_purchaseCurrency": "CoinsCurrency", "_improvementsListSize": 11,
            "_powerMultiplierEquation": {"type": "com.Orvanta.VantrelFramework.SimpleValueEquationConfig",
                "data": {"value": 1.001}},
            "_purchaseCostEquation": {"type": "com.Orvanta.VantrelFramework.SimpleValueEquationConfig",
                "data": {"value": 1}}}})");
        resources.AddSource("BenchImprovements", R"({"type": "GeneralImprovementsModule", "fields": {
            "_settings": "BenchImprovementsSettings", "_generators": "Generators"}})");
        module = resources.Load<GeneralImprovementsModule>("BenchImprovements");
        game.LoadBenchModule(*module);
    }

    Bench::BenchGame game{"improvements"};
    GeneralImprovementsModule* module = nullptr;
};

/// The improve-all button: buys the whole affordable window at once (eleven improvements), with
/// the factors applied to the tower, the window moved on and both saves asked for.
void BM_PurchaseAllAffordableWithAThousandBought(benchmark::State& state)
{
    QuietLog quiet;
    Game game;
    auto& controller = *game.module->Controller();
    if (controller.GetTotalImprovesPurchased() != 1000)
    {
        state.SkipWithError("the saved window did not load");
        return;
    }
    auto& coins = *game.module->PurchaseCurrency();
    coins.Set(1e15);
    int bought = 0;
    for (auto _ : state)
    {
        int count = 0;
        benchmark::DoNotOptimize(controller.PurchaseAllAffordableImprovements(1e9, count));
        bought += count;
        if ((bought & 0xfff) < 11)
        {
            // Completions of the saves come back through the main-thread queue.
            state.PauseTiming();
            game.game.Host().Step();
            state.ResumeTiming();
        }
    }
    state.counters["bought_per_call"] =
        benchmark::Counter(static_cast<double>(bought), benchmark::Counter::kAvgIterations);
    state.counters["us_per_call"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * 1e-6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_PurchaseAllAffordableWithAThousandBought);

} // namespace
