// One frame of the main scene with the ten floors of the tower owned: the game's update, tweens,
// interface layout and the render on the software surface the picture checks use, against the
// same quads (every sprite renderer the camera sees and every interface graphic on screen) sent
// straight to SDL. The "overhead" counter is our layer's share of the frame: (ours - straight) /
// ours, measured on the main thread's CPU time and on the whole process's.
//
// The living-tower pair: the same frame with every tank full of its fishes and the street alive
// (walkers on every floor, the clouds, the clock), against the same tower with all of that taken
// out. "ratio" is the living frame's time over the bare one's.
#include "BenchSupport.h"
#include "OwnedTower.h"
#include "app/GameHost.h"
#include "economy/currencies/CurrencyController.h"
#include "economy/generators/Generator.h"
#include "economy/generators/GeneratorModel.h"
#include "economy/generators/GeneratorsModule.h"
#include "framework/modules/ModulesManager.h"
#include "framework/scenes/ScenesManager.h"
#include "game/scene/aquarium/Fish.h"
#include "game/scene/aquarium/FishSpawner.h"
#include "game/scene/hud/CurrencyView.h"
#include "game/scene/street/ClockHands.h"
#include "game/scene/street/Cloud.h"
#include "game/scene/street/CloudsManager.h"
#include "game/scene/street/WalkerCharacter.h"
#include "game/scene/street/WalkerCharactersSpawner.h"
#include "game/scene/tower/ClosedGeneratorPanel.h"
#include "game/scene/tower/GeneratorPanel.h"
#include "game/scene/tower/GeneratorsView.h"
#include "game/scene/tower/OpenedGeneratorPanel.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderPipeline.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/sdl/SdlRenderDevice.h"
#include "platform/render/sdl/SdlSpriteLoader.h"
#include "platform/time/Clock.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiSystem.h"

#include <benchmark/benchmark.h>
#include <chrono>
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

/// The game booted headless with sprites rasterised, every floor bought, and the straight quads of
/// its frame.
struct TowerScene
{
    Bench::QuietLog quiet;
    std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("tidemoor-bench-tower-" + std::to_string(getpid()));
    Platform::ManualWallClock wall;
    std::unique_ptr<App::GameHost> host;
    std::unique_ptr<Platform::Render::SdlRenderDevice> device =
        Platform::Render::SdlRenderDevice::CreateSoftware(1080, 1920);
    std::vector<SDL_FRect> rects;
    SDL_Texture* texture = nullptr;
    bool ready = false;

    TowerScene()
    {
        std::filesystem::create_directories(data);
        App::HostOptions options;
        options.assetsDir = TIDEMOOR_ASSETS_DIR;
        options.dataDir = data;
        options.inlineWorker = true;
        options.wallClock = &wall;
        options.listenForDeepLinks = false;
        options.rasteriseSprites = true;
        host = std::make_unique<App::GameHost>(options);
        if (!host->Boot())
        {
            return;
        }
        auto& engine = host->GetEngine();
        Game::GeneratorsView* view = Bench::WaitForTower(*host);
        if (view == nullptr)
        {
            return;
        }
        Bench::BuyEveryFloor(*host, *view);
        DrawOurs();
        auto* pipeline = &engine.GetRenderPipeline();
        Platform::Render::Camera* camera = pipeline->MainCamera();
        const Platform::Render::RectF seen = camera->VisibleWorld({1080, 1920});
        for (Platform::LoadedScene* scene : engine.AllScenes())
        {
            for (const auto& object : scene->Objects())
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
                    const Platform::Vector2 a = camera->WorldToScreen({bounds->x, bounds->y + bounds->h}, {1080, 1920});
                    const Platform::Vector2 b = camera->WorldToScreen({bounds->x + bounds->w, bounds->y}, {1080, 1920});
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
        const auto made = pipeline->Sprites().Texture(*device, "GuppiesTank", 1.0f);
        texture = SDL_CreateTexture(
            device->Native(), SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STATIC, made.size.w, made.size.h);
        std::vector<uint32_t> pixels;
        int w = made.size.w;
        int h = made.size.h;
        Platform::Render::SdlSpriteLoader loader;
        loader.Load(pipeline->Sprites().Find("GuppiesTank")->file, w, h, pixels);
        SDL_UpdateTexture(texture, nullptr, pixels.data(), made.size.w * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        ready = true;
    }

    ~TowerScene()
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

    /// One frame of ours: the game's frame, then the render on the software surface.
    void DrawOurs()
    {
        host->Step();
        host->GetEngine().GetRenderPipeline().Render(*device);
    }

    /// Fills every owned tank with the whole fish list of its floor and lets the street live for
    /// half a minute, so that walkers are out on every floor.
    void MakeAlive()
    {
        const Bench::TowerLife life = Bench::FillTanksAndStreet(*host);
        fishCount = life.fishes;
        walkerCount = life.walkers;
    }

    /// Takes the fishes, the walkers with their spawners, the clouds and the clock out.
    void MakeBare()
    {
        auto& engine = host->GetEngine();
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
        host->Step();
    }

    int fishCount = 0;
    int walkerCount = 0;

    void DrawStraight()
    {
        SDL_Renderer* renderer = device->Native();
        SDL_SetRenderDrawColor(renderer, 157, 220, 245, 255);
        SDL_RenderClear(renderer);
        for (const SDL_FRect& rect : rects)
        {
            SDL_RenderCopyF(renderer, texture, nullptr, &rect);
        }
        SDL_RenderPresent(renderer);
    }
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
    state.counters["quads"] = static_cast<double>(scene.rects.size());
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
    state.counters["quads"] = static_cast<double>(scene.rects.size());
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
