// One frame of the main scene with the ten floors of the tower owned: the game's update, tweens,
// interface layout and the render on the software surface the picture checks use, against the
// same quads (every sprite renderer the camera sees and every interface graphic on screen) sent
// straight to SDL. The "overhead" counter is our layer's share of the frame: (ours - straight) /
// ours, measured on the main thread's CPU time and on the whole process's.
//
// The living-tower pair: the same frame with every tank full of its fishes and the street alive
// (walkers on every floor, the clouds, the clock), against the same tower with all of that taken
// out. "ratio" is the living frame's time over the bare one's.
#include "OwnedTower.h"
#include "WindowedScene.h"
#include "game/scene/aquarium/Fish.h"
#include "game/scene/street/ClockHands.h"
#include "game/scene/street/Cloud.h"
#include "game/scene/street/CloudsManager.h"
#include "game/scene/street/WalkerCharactersSpawner.h"
#include "game/scene/tower/GeneratorsView.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <ctime>
#include <vector>

namespace {

using Bench::CpuSeconds;

/// The main scene with every floor bought, and the straight quads of its frame.
struct TowerScene
{
    Bench::WindowedScene window{"tower"};
    bool ready = false;

    TowerScene()
    {
        if (!window.Boot())
        {
            return;
        }
        Game::GeneratorsView* view = Bench::WaitForTower(window.Host());
        if (view == nullptr)
        {
            return;
        }
        Bench::BuyEveryFloor(window.Host(), *view);
        DrawOurs();
        window.CollectStraightQuads("GuppiesTank");
        ready = true;
    }

    void DrawOurs() { window.DrawOurs(); }

    /// Fills every owned tank with the whole fish list of its floor and lets the street live for
    /// half a minute, so that walkers are out on every floor.
    void MakeAlive()
    {
        const Bench::TowerLife life = Bench::FillTanksAndStreet(window.Host());
        fishCount = life.fishes;
        walkerCount = life.walkers;
    }

    /// Takes the fishes, the walkers with their spawners, the clouds and the clock out.
    void MakeBare()
    {
        auto& engine = window.Host().GetEngine();
        std::vector<Platform::GameObject*> gone;
        for (Platform::LoadedScene* scene : engine.AllScenes())
        {
            for (const auto& object : scene->Objects())
            {
                if (object->GetComponent<Game::Fish>() != nullptr
                    || object->GetComponent<Game::WalkerCharactersSpawner>() != nullptr
                    || object->GetComponent<Game::CloudsManager>() != nullptr
                    || object->GetComponent<Game::Cloud>() != nullptr
                    || object->GetComponent<Game::ClockHands>() != nullptr)
                {
                    gone.push_back(object.get());
                }
            }
        }
        for (Platform::GameObject* object : gone)
        {
            object->SetActive(false);
        }
        window.Host().Step();
    }

    int fishCount = 0;
    int walkerCount = 0;

    void DrawStraight() { window.DrawStraight({157, 220, 245, 255}); }
};

void BM_MainSceneFrame(benchmark::State& state)
{
    TowerScene scene;
    if (!scene.ready)
    {
        state.SkipWithError("the main scene did not load");
        return;
    }
    for (auto _ : state)
    {
        scene.DrawOurs();
    }
    state.counters["quads"] = scene.window.Quads();
}

BENCHMARK(BM_MainSceneFrame)->Unit(benchmark::kMillisecond);

void BM_MainSceneStraightToSdl(benchmark::State& state)
{
    TowerScene scene;
    if (!scene.ready)
    {
        state.SkipWithError("the main scene did not load");
        return;
    }
    for (auto _ : state)
    {
        scene.DrawStraight();
    }
    state.counters["quads"] = scene.window.Quads();
}

BENCHMARK(BM_MainSceneStraightToSdl)->Unit(benchmark::kMillisecond);

/// Both paths in turns on one scene; the shares on the main thread's CPU and on the process's.
void BM_MainSceneOurShare(benchmark::State& state)
{
    TowerScene scene;
    if (!scene.ready)
    {
        state.SkipWithError("the main scene did not load");
        return;
    }
    double oursThread = 0.0;
    double straightThread = 0.0;
    double oursProcess = 0.0;
    double straightProcess = 0.0;
    for (auto _ : state)
    {
        const double t0 = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        const double p0 = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        scene.DrawOurs();
        const double t1 = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        const double p1 = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        scene.DrawStraight();
        const double t2 = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        const double p2 = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        oursThread += t1 - t0;
        straightThread += t2 - t1;
        oursProcess += p1 - p0;
        straightProcess += p2 - p1;
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = oursThread / n * 1e3;
    state.counters["straight_ms"] = straightThread / n * 1e3;
    state.counters["overhead_thread"] = oursThread > 0.0 ? (oursThread - straightThread) / oursThread : 0.0;
    state.counters["overhead_process"] = oursProcess > 0.0 ? (oursProcess - straightProcess) / oursProcess : 0.0;
}

BENCHMARK(BM_MainSceneOurShare)->Unit(benchmark::kMillisecond);

/// The living tower and the bare one in turns on one scene (the bare frame is the living one with
/// its fishes, walkers, clouds and clock switched off afterwards, so both share everything else).
void BM_MainSceneAliveAgainstBare(benchmark::State& state)
{
    TowerScene scene;
    if (!scene.ready)
    {
        state.SkipWithError("the main scene did not load");
        return;
    }
    scene.MakeAlive();
    double alive = 0.0;
    int64_t frames = 0;
    for (auto _ : state)
    {
        const double t0 = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        scene.DrawOurs();
        alive += CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - t0;
        frames++;
    }
    state.counters["fishes"] = static_cast<double>(scene.fishCount);
    state.counters["walkers"] = static_cast<double>(scene.walkerCount);
    scene.MakeBare();
    double bare = 0.0;
    for (int64_t i = 0; i < frames; i++)
    {
        const double t0 = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        scene.DrawOurs();
        bare += CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - t0;
    }
    const auto n = static_cast<double>(frames);
    state.counters["alive_ms"] = alive / n * 1e3;
    state.counters["bare_ms"] = bare / n * 1e3;
    state.counters["ratio"] = bare > 0.0 ? alive / bare : 0.0;
}

BENCHMARK(BM_MainSceneAliveAgainstBare)->Unit(benchmark::kMillisecond);

} // namespace
