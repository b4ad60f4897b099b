// One frame of the fishing scene while the hook rises, the camera held at its busiest depth (where
// the most fishables swim): the game's update, tweens, interface layout and the render
// on the software surface the picture checks use, against the same quads (every sprite renderer
// the camera sees and every interface graphic on screen) sent straight to SDL. "ratio" is our
// frame's time over the straight one's, on the main thread's CPU time.
#include "WindowedScene.h"
#include "fishing/DeepSeaView.h"
#include "fishing/Fishable.h"
#include "fishing/FishingGameModule.h"
#include "fishing/FishingHook.h"
#include "framework/modules/ModulesManager.h"
#include "framework/rewards/RandomHelper.h"
#include "framework/scenes/Scene.h"
#include "framework/scenes/ScenesManager.h"
#include "platform/tween/TweenEngine.h"
#include "support/HeadlessGame.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <ctime>

namespace {

using Bench::CpuSeconds;

/// The game taken to the fishing scene with the camera held at the busiest depth, and the
/// straight quads of that frame.
struct FishingScene
{
    Bench::WindowedScene window{"fishing"};
    Platform::Transform* camera = nullptr;
    float busiestY = 0.0f;
    int fishables = 0;
    bool ready = false;

    FishingScene()
    {
        // The same sea every run.
        Framework::RandomHelper::Seed(20261227);
        Testing::HeadlessGame::AcceptTermsOfUse(window.DataDir());
        Testing::HeadlessGame::LeaveTutorialsFinished(window.DataDir());
        if (!window.Boot() || !Testing::HeadlessGame::WaitUntilLoaded(window.Host()))
        {
            return;
        }
        App::GameHost& host = window.Host();
        auto& engine = host.GetEngine();
        auto* scene = engine.GetResources().Load<Framework::Scene>("Fishing");
        if (scene == nullptr || !Framework::ScenesManager::ChangeScene(*scene))
        {
            return;
        }
        Fishing::DeepSeaView* view = nullptr;
        for (int i = 0; i < 3000 && view == nullptr; i++)
        {
            host.Step();
            auto* manager = engine.GetResources().Load<Framework::ModulesManager>("FishingModules");
            if (manager != nullptr && manager->IsLoaded() && Framework::ScenesManager::IsActive())
            {
                view = engine.FindObjectOfType<Fishing::DeepSeaView>();
            }
        }
        if (view == nullptr || view->GetFishablesManager() == nullptr)
        {
            return;
        }
        for (int i = 0; i < 30; i++)
        {
            host.Step();
        }
        // The depth with the most fishables within one screen's height.
        const auto all = view->GetFishablesManager()->CurrentFishables();
        int best = -1;
        for (Fishing::Fishable* candidate : all)
        {
            const float y = candidate->Transform().Position().y;
            int count = 0;
            for (Fishing::Fishable* other : all)
            {
                count += std::abs(other->Transform().Position().y - y) < 0.85f ? 1 : 0;
            }
            if (count > best)
            {
                best = count;
                busiestY = y;
            }
        }
        fishables = best;
        camera = view->MainCameraTransform();
        // The trip is cast and rising; the camera's rise is stopped so that it stays at that depth.
        view->FishingGame()->Controller()->LaunchHook();
        for (int i = 0;
             i < 600 && view->FishingGame()->Controller()->State() != Fishing::FishingGameController::EState::Fishing;
             i++)
        {
            host.Step();
        }
        if (camera != nullptr)
        {
            engine.GetTweens().Kill(camera);
            engine.GetTweens().Kill(&camera->GetGameObject());
        }
        DrawOurs();
        window.CollectStraightQuads("CoinFishSprite");
        ready = camera != nullptr;
    }

    /// One frame of ours at the busiest depth: the game's frame, then the render.
    void DrawOurs()
    {
        if (camera != nullptr)
        {
            const Platform::Vector3 at = camera->LocalPosition();
            camera->SetLocalPosition({at.x, busiestY, at.z});
        }
        window.DrawOurs();
    }

    void DrawStraight() { window.DrawStraight({11, 60, 93, 255}); }
};

void BM_FishingSceneFrame(benchmark::State& state)
{
    FishingScene scene;
    if (!scene.ready)
    {
        state.SkipWithError("the fishing scene did not load");
        return;
    }
    for (auto _ : state)
    {
        scene.DrawOurs();
    }
    state.counters["quads"] = scene.window.Quads();
    state.counters["fishables"] = scene.fishables;
}

BENCHMARK(BM_FishingSceneFrame)->Unit(benchmark::kMillisecond);

void BM_FishingSceneStraightToSdl(benchmark::State& state)
{
    FishingScene scene;
    if (!scene.ready)
    {
        state.SkipWithError("the fishing scene did not load");
        return;
    }
    for (auto _ : state)
    {
        scene.DrawStraight();
    }
    state.counters["quads"] = scene.window.Quads();
}

BENCHMARK(BM_FishingSceneStraightToSdl)->Unit(benchmark::kMillisecond);

/// Both paths in turns on one scene: the ratio of our frame to the straight one.
void BM_FishingSceneRatio(benchmark::State& state)
{
    FishingScene scene;
    if (!scene.ready)
    {
        state.SkipWithError("the fishing scene did not load");
        return;
    }
    double ours = 0.0;
    double straight = 0.0;
    for (auto _ : state)
    {
        const double t0 = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        scene.DrawOurs();
        const double t1 = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        scene.DrawStraight();
        const double t2 = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        ours += t1 - t0;
        straight += t2 - t1;
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = ours / n * 1e3;
    state.counters["straight_ms"] = straight / n * 1e3;
    state.counters["ratio"] = straight > 0.0 ? ours / straight : 0.0;
    state.counters["quads"] = scene.window.Quads();
}

BENCHMARK(BM_FishingSceneRatio)->Unit(benchmark::kMillisecond);

} // namespace
