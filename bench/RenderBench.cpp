// Draws of many sprites through our render layer (sprite renderers, the render pipeline and the
// SDL render device) against the same draws sent straight to SDL, both on the software surface
// the picture checks use. The "overhead" counter is our layer's share of the frame time:
// (ours - straight) / ours.
#include "BenchSupport.h"
#include "platform/app/Engine.h"
#include "platform/null/NullBackend.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderPipeline.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/sdl/SdlRenderDevice.h"
#include "platform/render/sdl/SdlSpriteLoader.h"
#include "platform/time/Clock.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <vector>

#include <SDL.h>

namespace {
using namespace Platform;
using namespace Platform::Render;

constexpr const char* kSprite = "SampleFish";

/// An engine with `count` fish sprites spread over the 1080 x 1920 view, and the same draws as
/// plain rectangles for the straight path.
struct SpriteScene
{
    ManualTimeSource time;
    std::unique_ptr<SdlRenderDevice> device = SdlRenderDevice::CreateSoftware(1080, 1920);
    std::unique_ptr<Engine> engine;
    std::vector<SDL_FRect> rects;
    std::vector<SDL_Color> tints;
    SDL_Texture* texture = nullptr;

    Bench::QuietLog quiet;

    explicit SpriteScene(int count)
    {
        EngineOptions options;
        options.assetsDir = TIDEMOOR_ASSETS_DIR;
        options.timeSource = &time;
        options.inlineWorker = true;
        options.backend = std::make_unique<NullBackend>(nullptr, std::make_unique<SdlSpriteLoader>());
        engine = std::make_unique<Engine>(std::move(options));
        auto& camera = engine->CreateGameObject("Camera").AddComponent<Camera>();
        camera.SetOrthographicSize(9.6f);
        camera.SetClearsBackground(false);
        for (int i = 0; i < count; i++)
        {
            auto& fish = engine->CreateGameObject("Fish").AddComponent<SpriteRenderer>();
            fish.SetSprite(kSprite);
            fish.SetSortingOrder(i % 7);
            const float x = -4.6f + static_cast<float>((i * 37) % 93) * 0.1f;
            const float y = -8.9f + static_cast<float>((i * 53) % 179) * 0.1f;
            fish.GetTransform().SetLocalPosition({x, y, 0.0f});
            const Color tint = Color::FromBytes(255, static_cast<uint8_t>(155 + i % 100), 255);
            fish.SetColor(tint);
        }
        // Warm up: rasterise the sprite once and learn where each fish lands.
        engine->GetRenderPipeline().Render(*device);
        const SpriteTexture made = engine->GetRenderPipeline().Sprites().Texture(*device, kSprite, 1.0f);
        texture = SDL_CreateTexture(
            device->Native(), SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STATIC, made.size.w, made.size.h);
        // The same pixels as ours, so both paths blend the same picture.
        std::vector<uint32_t> pixels;
        int rasterW = made.size.w;
        int rasterH = made.size.h;
        SdlSpriteLoader loader;
        loader.Load(engine->GetRenderPipeline().Sprites().Find(kSprite)->file, rasterW, rasterH, pixels);
        SDL_UpdateTexture(texture, nullptr, pixels.data(), made.size.w * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        for (int i = 0; i < count; i++)
        {
            const float x = -4.6f + static_cast<float>((i * 37) % 93) * 0.1f;
            const float y = -8.9f + static_cast<float>((i * 53) % 179) * 0.1f;
            const float w = static_cast<float>(made.size.w);
            const float h = static_cast<float>(made.size.h);
            rects.push_back({540.0f + x * 100.0f - w * 0.5f, 960.0f - y * 100.0f - h * 0.5f, w, h});
            tints.push_back({255, static_cast<uint8_t>(155 + i % 100), 255, 255});
        }
    }

    ~SpriteScene()
    {
        SDL_DestroyTexture(texture);
        engine.reset();
    }

    void DrawOurs() { engine->GetRenderPipeline().Render(*device); }

    void DrawStraight()
    {
        SDL_Renderer* renderer = device->Native();
        SDL_SetRenderDrawColor(renderer, 12, 46, 74, 255);
        SDL_RenderClear(renderer);
        for (size_t i = 0; i < rects.size(); i++)
        {
            SDL_SetTextureColorMod(texture, tints[i].r, tints[i].g, tints[i].b);
            SDL_SetTextureAlphaMod(texture, 255);
            SDL_RenderCopyF(renderer, texture, nullptr, &rects[i]);
        }
        SDL_RenderPresent(renderer);
    }
};

void BM_SpritesThroughOurLayer(benchmark::State& state)
{
    SpriteScene scene(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        scene.DrawOurs();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_SpritesThroughOurLayer)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_SpritesStraightToSdl(benchmark::State& state)
{
    SpriteScene scene(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        scene.DrawStraight();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_SpritesStraightToSdl)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);

/// Both paths in turns on one scene, so that the share is measured under the same conditions.
void BM_OurLayersShareOfTheFrame(benchmark::State& state)
{
    SpriteScene scene(static_cast<int>(state.range(0)));
    using Clock = std::chrono::steady_clock;
    Clock::duration ours{};
    Clock::duration straight{};
    for (auto _ : state)
    {
        const auto a = Clock::now();
        scene.DrawOurs();
        const auto b = Clock::now();
        scene.DrawStraight();
        ours += b - a;
        straight += Clock::now() - b;
    }
    const double oursMs = std::chrono::duration<double, std::milli>(ours).count();
    const double straightMs = std::chrono::duration<double, std::milli>(straight).count();
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = oursMs / iterations;
    state.counters["straight_ms"] = straightMs / iterations;
    state.counters["overhead_%"] = oursMs > 0.0 ? (oursMs - straightMs) / oursMs * 100.0 : 0.0;
}

BENCHMARK(BM_OurLayersShareOfTheFrame)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);
} // namespace
