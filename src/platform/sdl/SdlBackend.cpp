#include "platform/sdl/SdlBackend.h"

#include "platform/core/Application.h"
#include "platform/core/LogSink.h"
#include "platform/input/InputSystem.h"
#include "platform/input/sdl/SdlInput.h"
#include "platform/render/sdl/SdlRenderDevice.h"
#include "platform/render/sdl/SdlSpriteLoader.h"
#include "platform/sdl/LetterboxDevice.h"

#include <algorithm>

#include <SDL.h>

namespace Platform {

namespace {
constexpr std::string_view kLogClass = "SdlBackend";
}

struct SdlBackend::Impl
{
    int width = 540;
    int height = 960;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool videoStarted = false;
    /// False while the window is minimised or hidden: the frame runs but draws nothing.
    bool visible = true;
    std::unique_ptr<Render::SdlRenderDevice> device;
    std::unique_ptr<LetterboxDevice> letterbox;
    Render::SdlSpriteLoader spriteLoader;
    Input::InputSystem* input = nullptr;
};

SdlBackend::SdlBackend(int width, int height)
    : _impl(std::make_unique<Impl>())
{
    _impl->width = width;
    _impl->height = height;
}

SdlBackend::~SdlBackend()
{
    _impl->letterbox.reset();
    _impl->device.reset();
    if (_impl->renderer != nullptr)
    {
        SDL_DestroyRenderer(_impl->renderer);
    }
    if (_impl->window != nullptr)
    {
        SDL_DestroyWindow(_impl->window);
    }
    if (_impl->videoStarted)
    {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
}

bool SdlBackend::Init()
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    {
        LogLine(ELogLevel::Error, kLogClass, std::string("Cannot start the video system: ") + SDL_GetError());
        return false;
    }
    _impl->videoStarted = true;
    _impl->window = SDL_CreateWindow(
        "Tidemoor",
        SDL_WINDOWPOS_CENTERED,
        SDL_WINDOWPOS_CENTERED,
        _impl->width,
        _impl->height,
        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (_impl->window == nullptr)
    {
        LogLine(ELogLevel::Error, kLogClass, std::string("Cannot open the window: ") + SDL_GetError());
        return false;
    }
    // Below this the labels of the tower grow too small to read; the picture keeps its shape at
    // any size above it.
    SDL_SetWindowMinimumSize(_impl->window, kMinimumWidth, kMinimumHeight);
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(_impl->window, &w, &h);
    if (w < kMinimumWidth || h < kMinimumHeight)
    {
        SDL_SetWindowSize(_impl->window, std::max(w, kMinimumWidth), std::max(h, kMinimumHeight));
    }
    // Everything the game draws is an RGBA texture or a plain colour, tinted per vertex, which the
    // OpenGL renderer's fixed-function path draws to the same pixels. Its shader path instead
    // compiles a program for every pixel format it knows (the YUV and NV12 video formats too)
    // when the renderer is made, about 11 MB with a software GL driver. The environment
    // (SDL_RENDER_OPENGL_SHADERS) still overrides this default.
    SDL_SetHintWithPriority(SDL_HINT_RENDER_OPENGL_SHADERS, "0", SDL_HINT_DEFAULT);
    _impl->renderer = SDL_CreateRenderer(_impl->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (_impl->renderer == nullptr)
    {
        _impl->renderer = SDL_CreateRenderer(_impl->window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (_impl->renderer == nullptr)
    {
        LogLine(ELogLevel::Error, kLogClass, std::string("Cannot create a renderer: ") + SDL_GetError());
        return false;
    }
    _impl->device = std::make_unique<Render::SdlRenderDevice>(_impl->renderer);
    _impl->letterbox = std::make_unique<LetterboxDevice>(*_impl->device);
    return true;
}

uint32_t SdlBackend::WindowId() const
{
    return _impl->window != nullptr ? SDL_GetWindowID(_impl->window) : 0;
}

SdlBackend::Placement SdlBackend::PictureInWindow() const
{
    Placement placement;
    if (_impl->window == nullptr || _impl->renderer == nullptr || !_impl->letterbox)
    {
        return placement;
    }
    int ww = 0;
    int wh = 0;
    int ow = 0;
    int oh = 0;
    SDL_GetWindowSize(_impl->window, &ww, &wh);
    if (SDL_GetRendererOutputSize(_impl->renderer, &ow, &oh) != 0 || ow <= 0 || oh <= 0)
    {
        return placement;
    }
    // Window coordinates per output pixel (below 1 on a high-density screen).
    placement.scale = static_cast<float>(ww) / static_cast<float>(ow);
    const Render::RectI area = _impl->letterbox->Area();
    placement.offsetX = static_cast<float>(area.x) * placement.scale;
    placement.offsetY = static_cast<float>(area.y) * placement.scale;
    return placement;
}

void SdlBackend::AttachInput(Input::InputSystem& input)
{
    _impl->input = &input;
}

void SdlBackend::PollEvents(Application& application)
{
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0)
    {
        switch (event.type)
        {
            case SDL_QUIT:
                application.Quit();
                break;
            case SDL_WINDOWEVENT:
                switch (event.window.event)
                {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        // A button held when the focus goes elsewhere is never released here.
                        if (_impl->input != nullptr)
                        {
                            _impl->input->Reset();
                        }
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN:
                        // A desktop game goes on earning out of sight; it only stops drawing.
                        _impl->visible = false;
                        if (_impl->input != nullptr)
                        {
                            _impl->input->Reset();
                        }
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        // Without a window manager to keep the smallest size, the window keeps it.
                        if (event.window.data1 < kMinimumWidth || event.window.data2 < kMinimumHeight)
                        {
                            SDL_SetWindowSize(
                                _impl->window,
                                std::max(event.window.data1, kMinimumWidth),
                                std::max(event.window.data2, kMinimumHeight));
                        }
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_EXPOSED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                        _impl->visible = true;
                        break;
                    default:
                        break;
                }
                break;
            // A phone sends the game to the background: that is the pause (saves, notifications).
            case SDL_APP_WILLENTERBACKGROUND:
                if (_impl->input != nullptr)
                {
                    _impl->input->Reset();
                }
                if (!application.IsPaused())
                {
                    application.NotifyPause(true);
                }
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                if (application.IsPaused())
                {
                    application.NotifyPause(false);
                }
                break;
            case SDL_APP_LOWMEMORY:
                application.NotifyLowMemory();
                break;
            default:
                if (_impl->input != nullptr)
                {
                    Input::TranslateSdlEvent(event, *_impl->input);
                }
                break;
        }
    }
}

void SdlBackend::Render(const SceneSystem& /*scenes*/)
{
    // The engine's render pipeline draws and presents on the device.
}

Render::IRenderDevice* SdlBackend::RenderDevice()
{
    return _impl->visible ? _impl->letterbox.get() : nullptr;
}

Render::ISpriteLoader* SdlBackend::SpriteLoader()
{
    return &_impl->spriteLoader;
}

} // namespace Platform
