#include "platform/input/sdl/SdlInput.h"

#include "platform/input/InputSystem.h"

#include <SDL.h>

namespace Platform::Input {

namespace {
/// Window coordinates to output pixels (they differ on high-density screens).
Vector2 ToOutput(Uint32 windowId, int x, int y)
{
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    if (window == nullptr)
    {
        return {static_cast<float>(x), static_cast<float>(y)};
    }
    int ww = 0;
    int wh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    int ow = ww;
    int oh = wh;
    if (SDL_Renderer* renderer = SDL_GetRenderer(window))
    {
        SDL_GetRendererOutputSize(renderer, &ow, &oh);
    }
    const float sx = ww > 0 ? static_cast<float>(ow) / static_cast<float>(ww) : 1.0f;
    const float sy = wh > 0 ? static_cast<float>(oh) / static_cast<float>(wh) : 1.0f;
    return {static_cast<float>(x) * sx, static_cast<float>(y) * sy};
}

/// A touch position (fractions of the window) in output pixels.
Vector2 TouchToOutput(Uint32 windowId, float x, float y)
{
    int ow = 0;
    int oh = 0;
    if (SDL_Window* window = SDL_GetWindowFromID(windowId))
    {
        SDL_GetWindowSize(window, &ow, &oh);
        if (SDL_Renderer* renderer = SDL_GetRenderer(window))
        {
            SDL_GetRendererOutputSize(renderer, &ow, &oh);
        }
    }
    return {x * static_cast<float>(ow), y * static_cast<float>(oh)};
}

int FingerOf(SDL_FingerID id)
{
    // Fingers count from 1; the mouse is 0. Ids are small on every platform we run on.
    return 1 + static_cast<int>(id & 0xFFFF);
}
} // namespace

bool TranslateSdlEvent(const SDL_Event& event, InputSystem& input)
{
    switch (event.type)
    {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches arrive as finger events; SDL's mouse copies of them are dropped.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
            {
                return false;
            }
            if (event.type == SDL_MOUSEBUTTONDOWN)
            {
                input.InjectPointerDown(0, ToOutput(event.button.windowID, event.button.x, event.button.y));
            }
            else
            {
                input.InjectPointerUp(0, ToOutput(event.button.windowID, event.button.x, event.button.y));
            }
            return true;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID)
            {
                return false;
            }
            input.InjectPointerMove(0, ToOutput(event.motion.windowID, event.motion.x, event.motion.y));
            return true;
        case SDL_MOUSEWHEEL:
        {
            if (event.wheel.which == SDL_TOUCH_MOUSEID)
            {
                return false;
            }
            const int sign = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
            input.InjectWheel(static_cast<float>(event.wheel.y * sign));
            return true;
        }
        case SDL_FINGERDOWN:
            input.InjectPointerDown(
                FingerOf(event.tfinger.fingerId),
                TouchToOutput(event.tfinger.windowID, event.tfinger.x, event.tfinger.y));
            return true;
        case SDL_FINGERMOTION:
            input.InjectPointerMove(
                FingerOf(event.tfinger.fingerId),
                TouchToOutput(event.tfinger.windowID, event.tfinger.x, event.tfinger.y));
            return true;
        case SDL_FINGERUP:
            input.InjectPointerUp(
                FingerOf(event.tfinger.fingerId),
                TouchToOutput(event.tfinger.windowID, event.tfinger.x, event.tfinger.y));
            return true;
        case SDL_KEYDOWN:
            if (event.key.repeat != 0)
            {
                return false;
            }
            if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK)
            {
                input.InjectKey(EKey::Back);
                return true;
            }
            if (event.key.keysym.sym == SDLK_F12)
            {
                input.InjectKey(EKey::DumpUi);
                return true;
            }
            return false;
        default:
            return false;
    }
}

} // namespace Platform::Input
