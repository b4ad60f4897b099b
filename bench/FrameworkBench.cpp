/*
 * Measures two separate costs of the framework: passing one update to a long list of subscribers,
 * and bringing a whole game host up to an active scene. The two benchmarks share no state, and
 * each builds what it needs.
 */
#include "BenchSupport.h"
#include "app/GameHost.h"
#include "framework/scenes/ScenesManager.h"
#include "framework/update/UpdateManager.h"
#include "platform/core/LogSink.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <vector>

namespace {

struct Tick final : Framework::IUpdatable
{
    int count = 0;

    void OnUpdate() override { count++; }
};

/// One pass of the update list over N subscribers.
void BM_UpdateDispatch(benchmark::State& state)
{
    const auto n = static_cast<size_t>(state.range(0));
    Framework::UpdateList<Framework::IUpdatable> list;
    // Sized once up front: the list calls these objects by reference, so the vector must not
    // reallocate after they are added.
    std::vector<Tick> ticks(n);
    for (auto& tick : ticks)
    {
        list.Add(tick);
    }
    for (auto _ : state)
    {
        list.Dispatch([](Framework::IUpdatable& s) { s.OnUpdate(); });
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
    // Rate and invert together give time divided by calls: a pass of 20 microseconds over 10,000
    // subscribers shows 2 nanoseconds.
    state.counters["ns_per_subscriber"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * static_cast<double>(n),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_UpdateDispatch)->Arg(10000);

using Bench::QuietLog;

/// A full headless boot to Active on the game's assets, on the manual clock.
void BM_HeadlessBoot(benchmark::State& state)
{
    QuietLog quiet;
    const auto data = Bench::ScratchDataDir("boot");
    for (auto _ : state)
    {
        // Clears what the previous iteration saved, so every boot starts without saves; this
        // deletion and the host's destruction are timed too.
        std::filesystem::remove_all(data);
        App::HostOptions options;
        options.assetsDir = TIDEMOOR_ASSETS_DIR;
        options.dataDir = data;
        App::GameHost host(options);
        host.Boot();
        // The quitting check ends the wait when the host gives up before a scene becomes active.
        while (!Framework::ScenesManager::IsActive() && !host.IsQuitting())
        {
            host.Step();
        }
    }
    std::filesystem::remove_all(data);
}

BENCHMARK(BM_HeadlessBoot)->Unit(benchmark::kMillisecond);

} // namespace
