// One frame of the fishing scene while the hook rises, the camera held at its busiest depth (where
// the most fishables swim): the game's update, tweens, interface layout and the render
// on the software surface the picture checks use, against the same quads (every sprite renderer
// the camera sees and every interface graphic on screen) sent straight to SDL. "ratio" is our
// frame's time over the straight one's, on the main thread's CPU time.
#include "BenchSupport.h"
#include "app/GameHost.h"
#include "fishing/DeepSeaView.h"
#include "fishing/Fishable.h"
#include "fishing/FishingGameModule.h"
#include "fishing/FishingHook.h"
#include "framework/modules/ModulesManager.h"
#include "framework/rewards/RandomHelper.h"
#include "framework/scenes/Scene.h"
#include "framework/scenes/ScenesManager.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/RenderPipeline.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/sdl/SdlRenderDevice.h"
#include "platform/render/sdl/SdlSpriteLoader.h"
#include "platform/time/Clock.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiSystem.h"
#include "support/HeadlessGame.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <memory>
#include <unistd.h>
#include <vector>

#include <SDL.h>

namespace {

double CpuSeconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void CollectGraphics(Platform::Transform& transform, Platform::UI::Canvas& canvas, std::vector<SDL_FRect>& out)
{
    if (!transform.GetGameObject().ActiveInHierarchy())
    {
        return;
    }
    for (const auto& component : transform.GetGameObject().Components())
    {
        if (auto* graphic = dynamic_cast<Platform::UI::Graphic*>(component.get());
            graphic != nullptr && graphic->IsActiveAndEnabled() && graphic->Color().a > 0.0f)
        {
            const Platform::Render::RectF rect = canvas.RootRectToScreen(graphic->RectInRoot());
            out.push_back({rect.x, rect.y, rect.w, rect.h});
        }
    }
    for (Platform::Transform* child : transform.Children())
    {
        CollectGraphics(*child, canvas, out);
    }
}

/// The game booted headless with sprites rasterised and taken to the fishing scene, the camera
/// held at the busiest depth, and the straight quads of that frame.
struct FishingScene
{
    Bench::QuietLog quiet;
    std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("tidemoor-bench-fishing-" + std::to_string(getpid()));
    Platform::ManualWallClock wall;
    std::unique_ptr<App::GameHost> host;
    std::unique_ptr<Platform::Render::SdlRenderDevice> device =
        Platform::Render::SdlRenderDevice::CreateSoftware(1080, 1920);
    std::vector<SDL_FRect> rects;
    SDL_Texture* texture = nullptr;
    Platform::Transform* camera = nullptr;
    float busiestY = 0.0f;
    int fishables = 0;
    bool ready = false;

    FishingScene()
    {
        // The same sea every run.
        Framework::RandomHelper::Seed(20261227);
        std::filesystem::create_directories(data);
        Testing::HeadlessGame::AcceptTermsOfUse(data);
        Testing::HeadlessGame::LeaveTutorialsFinished(data);
        App::HostOptions options;
        options.assetsDir = TIDEMOOR_ASSETS_DIR;
        options.dataDir = data;
        options.inlineWorker = true;
        options.wallClock = &wall;
        options.listenForDeepLinks = false;
        options.rasteriseSprites = true;
        host = std::make_unique<App::GameHost>(options);
        if (!host->Boot() || !Testing::HeadlessGame::WaitUntilLoaded(*host))
        {
            return;
        }
        auto& engine = host->GetEngine();
        auto* scene = engine.GetResources().Load<Framework::Scene>("Fishing");
        if (scene == nullptr || !Framework::ScenesManager::ChangeScene(*scene))
        {
            return;
        }
        Fishing::DeepSeaView* view = nullptr;
        for (int i = 0; i < 3000 && view == nullptr; i++)
        {
            host->Step();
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
            host->Step();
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
            host->Step();
        }
        if (camera != nullptr)
        {
            engine.GetTweens().Kill(camera);
            engine.GetTweens().Kill(&camera->GetGameObject());
        }
        DrawOurs();
        auto* pipeline = &engine.GetRenderPipeline();
        Platform::Render::Camera* main = pipeline->MainCamera();
        const Platform::Render::RectF seen = main->VisibleWorld({1080, 1920});
        for (Platform::LoadedScene* loaded : engine.AllScenes())
        {
            for (const auto& object : loaded->Objects())
            {
                for (const auto& component : object->Components())
                {
                    auto* sprite = dynamic_cast<Platform::Render::SpriteRenderer*>(component.get());
                    if (sprite == nullptr || !sprite->IsActiveAndEnabled() || sprite->SpriteKey().empty())
                    {
                        continue;
                    }
                    const auto bounds = sprite->WorldBounds();
                    if (!bounds || bounds->x > seen.x + seen.w || bounds->x + bounds->w < seen.x
                        || bounds->y > seen.y + seen.h || bounds->y + bounds->h < seen.y)
                    {
                        continue;
                    }
                    const Platform::Vector2 a = main->WorldToScreen({bounds->x, bounds->y + bounds->h}, {1080, 1920});
                    const Platform::Vector2 b = main->WorldToScreen({bounds->x + bounds->w, bounds->y}, {1080, 1920});
                    rects.push_back({a.x, a.y, b.x - a.x, b.y - a.y});
                }
            }
        }
        for (Platform::UI::Canvas* canvas : engine.GetUi().AllCanvases())
        {
            if (canvas->IsRootCanvas() && canvas->IsActiveAndEnabled())
            {
                CollectGraphics(canvas->GetTransform(), *canvas, rects);
            }
        }
        const auto made = pipeline->Sprites().Texture(*device, "CoinFishSprite", 1.0f);
        texture = SDL_CreateTexture(
            device->Native(), SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STATIC, made.size.w, made.size.h);
        std::vector<uint32_t> pixels;
        int w = made.size.w;
        int h = made.size.h;
        Platform::Render::SdlSpriteLoader loader;
        loader.Load(pipeline->Sprites().Find("CoinFishSprite")->file, w, h, pixels);
        SDL_UpdateTexture(texture, nullptr, pixels.data(), made.size.w * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        ready = camera != nullptr;
    }

    ~FishingScene()
    {
        if (texture != nullptr)
        {
            SDL_DestroyTexture(texture);
        }
        if (host)
        {
            host->GetEngine().GetApplication().Quit();
            host->Step();
        }
        host.reset();
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
    }

    /// One frame of ours at the busiest depth: the game's frame, then the render.
    void DrawOurs()
    {
        if (camera != nullptr)
        {
            const Platform::Vector3 at = camera->LocalPosition();
            camera->SetLocalPosition({at.x, busiestY, at.z});
        }
        host->Step();
        host->GetEngine().GetRenderPipeline().Render(*device);
    }

    void DrawStraight()
    {
        SDL_Renderer* renderer = device->Native();
        SDL_SetRenderDrawColor(renderer, 11, 60, 93, 255);
        SDL_RenderClear(renderer);
        for (const SDL_FRect& rect : rects)
        {
            SDL_RenderCopyF(renderer, texture, nullptr, &rect);
        }
        SDL_RenderPresent(renderer);
    }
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
    state.counters["quads"] = static_cast<double>(scene.rects.size());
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
    state.counters["quads"] = static_cast<double>(scene.rects.size());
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
    state.counters["quads"] = static_cast<double>(scene.rects.size());
}

BENCHMARK(BM_FishingSceneRatio)->Unit(benchmark::kMillisecond);

} // namespace
