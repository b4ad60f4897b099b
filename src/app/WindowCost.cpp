// A yardstick for the window's cost: either a bare SDL frame (clear and present) or the loading
// screen drawn by the engine, in a window of the game's size on the game's renderer, paced to
// the same 60 fps cap as the game's loop. Prints "ready" after the first frame and runs for the
// given seconds; scripts/measure-window.py samples its CPU and memory from outside.
#include "app/GameTypes.h"
#include "platform/app/Engine.h"
#include "platform/scene/Scenes.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/text/sdl/SdlGlyphSource.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiTestHooks.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include <SDL.h>
#include <nlohmann/json.hpp>

#ifndef TIDEMOOR_DEFAULT_ASSETS_DIR
    // Used when the build defines no folder; being relative, it is looked up from the working
    // directory.
    #define TIDEMOOR_DEFAULT_ASSETS_DIR "assets"
#endif

namespace {

// Same size as the HostOptions defaults; keep the two in step, or the measured window is no longer
// the game's.
constexpr int kWidth = 540;
constexpr int kHeight = 960;
// One second over 60, rounded up to whole microseconds, as in GameHost::kFrameBudget: 60 frames
// take 1,000,020 us.
constexpr auto kFrameBudget = std::chrono::microseconds(16667);

/// Runs `frame` at the game's cap until `seconds` have passed; false when the window closed.
template <typename TFrame>
void Paced(double seconds, TFrame frame)
{
    // The deadline is tested only between frames, so a run may overshoot it by the last frame and
    // its sleep.
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    bool first = true;
    while (std::chrono::steady_clock::now() < end)
    {
        const auto start = std::chrono::steady_clock::now();
        // Tested before "ready" is printed: a run that ends in its first frame never reports
        // ready.
        if (!frame())
        {
            return;
        }
        if (first)
        {
            std::printf("ready\n");
            // A piped stdout is usually block-buffered; without the flush the waiting script could
            // see the line only at exit.
            std::fflush(stdout);
            first = false;
        }
        const auto spent = std::chrono::steady_clock::now() - start;
        // Sleeps only for what the frame left over: 4 ms of work leaves 12.667 ms. A present that
        // already blocked for the whole budget on vsync adds no sleep.
        if (spent < kFrameBudget)
        {
            std::this_thread::sleep_for(kFrameBudget - spent);
        }
    }
}

int Bare(double seconds)
{
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
    {
        std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow(
        "Tidemoor",
        SDL_WINDOWPOS_CENTERED,
        SDL_WINDOWPOS_CENTERED,
        kWidth,
        kHeight,
        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer = window != nullptr
        ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)
        : nullptr;
    // Falls back to software drawing when no accelerated renderer can be had; the cost measured is
    // then mostly CPU work.
    if (renderer == nullptr && window != nullptr)
    {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer == nullptr)
    {
        std::fprintf(stderr, "no window or renderer: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    Paced(seconds, [&]() {
        SDL_Event event;
        // Empties the whole queue each frame, so events do not pile up and a close request is seen
        // before the next draw.
        while (SDL_PollEvent(&event) != 0)
        {
            if (event.type == SDL_QUIT)
            {
                return false;
            }
        }
        SDL_SetRenderDrawColor(renderer, 14, 46, 74, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        return true;
    });
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

// Builds an engine directly instead of a GameHost, so no audio output, remote configuration or
// deep-link channel is set up here. The layout is edited in memory and the file on disk stays as
// it is.
int Loading(double seconds, const std::string& assets)
{
    Platform::EngineOptions options;
    options.assetsDir = assets;
    options.backend = std::make_unique<Platform::SdlBackend>(kWidth, kHeight);
    options.glyphSource = std::make_unique<Platform::Text::SdlGlyphSource>(
        std::vector<std::filesystem::path>{std::filesystem::path(assets) / "fonts"});
    Platform::Engine engine(std::move(options));
    App::RegisterGameTypes(engine);
    if (!engine.Backend().Init())
    {
        std::fprintf(stderr, "the window could not be opened\n");
        return 1;
    }
    // The screen without its bootstrap, so that it stays up instead of loading the game.
    std::ifstream in(std::filesystem::path(assets) / "scenes" / "LoadingSceneLayout.json");
    // With exceptions off, a missing or malformed file gives a discarded value, which the next
    // check turns into an error message.
    nlohmann::json screen = nlohmann::json::parse(in, nullptr, false);
    if (screen.is_discarded() || !screen["fields"]["objects"].is_array())
    {
        std::fprintf(stderr, "no loading screen in %s\n", assets.c_str());
        return 1;
    }
    auto& objects = screen["fields"]["objects"];
    for (auto it = objects.begin(); it != objects.end();)
    {
        // erase answers the entry after the removed one, so the iterator advances only when
        // nothing was erased; doing both would skip an entry. An object without a name compares as
        // "" and stays.
        it = it->value("name", "") == "Bootstrap" ? objects.erase(it) : std::next(it);
    }
    // The edited text gets a resource name of its own, which the Load below asks for.
    engine.GetResources().AddSource("WindowCostLoading", screen.dump());
    auto* layout = engine.GetResources().Load<Platform::SceneLayout>("WindowCostLoading");
    if (layout == nullptr)
    {
        std::fprintf(stderr, "no loading screen in %s\n", assets.c_str());
        return 1;
    }
    engine.GetScenes().Instantiate(*layout, engine.GetScenes().Persistent());
    // Sets a fixed value, since the bootstrap is gone from the layout. A layout without this bar
    // or its slider is still measured, just without the value.
    if (auto* bar = Platform::UI::UiTestHooks::Find("Loading/Panel/Bar"))
    {
        if (auto* slider = bar->GetComponent<Platform::UI::Slider>())
        {
            slider->SetValue(0.4f);
        }
    }
    Paced(seconds, [&]() {
        engine.Frame();
        return !engine.GetApplication().IsQuitting();
    });
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    // Text that is not a number reads as 0 and fails the range check below, so "bare abc" prints
    // the usage; leaving the argument out gives 10 seconds.
    const double seconds = argc > 2 ? std::strtod(argv[2], nullptr) : 10.0;
    const std::string assets = argc > 3 ? argv[3] : TIDEMOOR_DEFAULT_ASSETS_DIR;
    // Written as a negated range so that NaN, which fails both comparisons, is refused too. Exit
    // code 2 means bad arguments, 1 a failed set-up.
    if ((mode != "bare" && mode != "loading") || !(seconds > 0.0 && seconds < 3600.0))
    {
        std::fprintf(stderr, "usage: %s bare|loading SECONDS [ASSETS]\n", argv[0]);
        return 2;
    }
    return mode == "bare" ? Bare(seconds) : Loading(seconds, assets);
}
