#include "platform/sdl/SdlBackend.h"

#include "platform/core/Application.h"
#include "platform/core/LogSink.h"
#include "platform/input/InputSystem.h"
#include "platform/input/sdl/SdlInput.h"
#include "platform/render/sdl/SdlRenderDevice.h"
#include "platform/render/sdl/SdlSpriteLoader.h"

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
    std::unique_ptr<Render::SdlRenderDevice> device;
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
    return true;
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
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        // A finger held when the window goes away is never released.
                        if (_impl->input != nullptr)
                        {
                            _impl->input->Reset();
                        }
                        if (!application.IsPaused())
                        {
                            application.NotifyPause(true);
                        }
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        if (application.IsPaused())
                        {
                            application.NotifyPause(false);
                        }
                        break;
                    default:
                        break;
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
    return _impl->device.get();
}

Render::ISpriteLoader* SdlBackend::SpriteLoader()
{
    return &_impl->spriteLoader;
}

} // namespace Platform
