#include "BenchGame.h"

#include <benchmark/benchmark.h>

namespace {

using Bench::QuietLog;

/// A prestige multiplier put on every floor of a 100-floor tower and divided out again; with the
/// argument 1 the total income per second is read after each step too (as the screens do).
void BM_ApplyAndDivideOutGlobalMultiplier100Floors(benchmark::State& state)
{
    QuietLog quiet;
    // A second tower of 100 floors, every one at level 60.
    Bench::BenchGame game("prestige");
    game.Boot();
    Bench::BenchTowerRecipe recipe;
    recipe.name = "PrestigeBench";
    auto& controller = *game.AddTower(recipe).Controller();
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
