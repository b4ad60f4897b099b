#pragma once

#include "BenchSupport.h"
#include "app/GameHost.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderPipeline.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/sdl/SdlRenderDevice.h"
#include "platform/render/sdl/SdlSpriteLoader.h"
#include "platform/time/Clock.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiSystem.h"

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <SDL.h>

namespace Bench {

/// The CPU seconds `clock` has counted (the main thread's or the whole process's).
inline double CpuSeconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

/// The game booted headless with its sprites rasterised onto the software surface the picture
/// checks use, and the same frame's quads sent straight to SDL as the yardstick: every sprite
/// renderer the main camera sees and every interface graphic on screen, each drawn with one
/// texture of the scene.
class WindowedScene final
{
public:
    static constexpr int kWidth = 1080;
    static constexpr int kHeight = 1920;

    /// `name` names the scratch data folder, which the scene owns and removes.
    explicit WindowedScene(std::string_view name)
        : _data(ScratchDataDir(name))
    { }

    ~WindowedScene()
    {
        if (_texture != nullptr)
        {
            SDL_DestroyTexture(_texture);
        }
        if (_host)
        {
            _host->GetEngine().GetApplication().Quit();
            _host->Step();
        }
        _host.reset();
        std::error_code ec;
        std::filesystem::remove_all(_data, ec);
    }

    WindowedScene(const WindowedScene&) = delete;
    WindowedScene& operator=(const WindowedScene&) = delete;

    const std::filesystem::path& DataDir() const { return _data; }

    /// Boots a new host on the data folder as it stands; false when it did not boot.
    bool Boot()
    {
        App::HostOptions options;
        options.assetsDir = TIDEMOOR_ASSETS_DIR;
        options.dataDir = _data;
        options.inlineWorker = true;
        options.wallClock = &_wall;
        options.listenForDeepLinks = false;
        options.rasteriseSprites = true;
        _host = std::make_unique<App::GameHost>(options);
        return _host->Boot();
    }

    /// Only after Boot.
    App::GameHost& Host() { return *_host; }

    /// One frame of ours: the game's frame, then the render on the software surface.
    void DrawOurs()
    {
        _host->Step();
        _host->GetEngine().GetRenderPipeline().Render(*_device);
    }

    /// Gathers the straight quads of the frame as it stands and makes their texture from the
    /// sprite `spriteKey`.
    void CollectStraightQuads(const std::string& spriteKey)
    {
        auto& engine = _host->GetEngine();
        auto& pipeline = engine.GetRenderPipeline();
        Platform::Render::Camera* camera = pipeline.MainCamera();
        const Platform::Render::RectF seen = camera->VisibleWorld({kWidth, kHeight});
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
                    const Platform::Vector2 a =
                        camera->WorldToScreen({bounds->x, bounds->y + bounds->h}, {kWidth, kHeight});
                    const Platform::Vector2 b =
                        camera->WorldToScreen({bounds->x + bounds->w, bounds->y}, {kWidth, kHeight});
                    _rects.push_back({a.x, a.y, b.x - a.x, b.y - a.y});
                }
            }
        }
        for (Platform::UI::Canvas* canvas : engine.GetUi().AllCanvases())
        {
            if (canvas->IsRootCanvas() && canvas->IsActiveAndEnabled())
            {
                CollectGraphics(canvas->GetTransform(), *canvas);
            }
        }
        const auto made = pipeline.Sprites().Texture(*_device, spriteKey, 1.0f);
        _texture = SDL_CreateTexture(
            _device->Native(), SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STATIC, made.size.w, made.size.h);
        std::vector<uint32_t> pixels;
        int w = made.size.w;
        int h = made.size.h;
        Platform::Render::SdlSpriteLoader loader;
        loader.Load(pipeline.Sprites().Find(spriteKey)->file, w, h, pixels);
        SDL_UpdateTexture(_texture, nullptr, pixels.data(), made.size.w * 4);
        SDL_SetTextureBlendMode(_texture, SDL_BLENDMODE_BLEND);
    }

    /// The straight frame: the scene's background colour, then every quad.
    void DrawStraight(SDL_Color background)
    {
        SDL_Renderer* renderer = _device->Native();
        SDL_SetRenderDrawColor(renderer, background.r, background.g, background.b, background.a);
        SDL_RenderClear(renderer);
        for (const SDL_FRect& rect : _rects)
        {
            SDL_RenderCopyF(renderer, _texture, nullptr, &rect);
        }
        SDL_RenderPresent(renderer);
    }

    double Quads() const { return static_cast<double>(_rects.size()); }

private:
    void CollectGraphics(Platform::Transform& transform, Platform::UI::Canvas& canvas)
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
                _rects.push_back({rect.x, rect.y, rect.w, rect.h});
            }
        }
        for (Platform::Transform* child : transform.Children())
        {
            CollectGraphics(*child, canvas);
        }
    }

    QuietLog _quiet;
    std::filesystem::path _data;
    Platform::ManualWallClock _wall;
    std::unique_ptr<App::GameHost> _host;
    std::unique_ptr<Platform::Render::SdlRenderDevice> _device =
        Platform::Render::SdlRenderDevice::CreateSoftware(kWidth, kHeight);
    std::vector<SDL_FRect> _rects;
    SDL_Texture* _texture = nullptr;
};

} // namespace Bench
