#include "platform/input/sdl/SdlInput.h"

#include "platform/input/InputSystem.h"
#include "platform/sdl/LetterboxDevice.h"

#include <SDL.h>

namespace Platform::Input {

namespace {
/// The window's size in window coordinates and in output pixels (they differ on high-density
/// screens).
void Sizes(Uint32 windowId, int& ww, int& wh, int& ow, int& oh)
{
    ww = 0;
    wh = 0;
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    if (window != nullptr)
    {
        SDL_GetWindowSize(window, &ww, &wh);
    }
    ow = ww;
    oh = wh;
    if (SDL_Renderer* renderer = window != nullptr ? SDL_GetRenderer(window) : nullptr)
    {
        SDL_GetRendererOutputSize(renderer, &ow, &oh);
    }
}

/// A point of the output in the game's picture, which the letterbox places inside the window.
Vector2 InPicture(float x, float y, int ow, int oh)
{
    const Render::RectI area = LetterboxDevice::Fit({ow, oh});
    return {x - static_cast<float>(area.x), y - static_cast<float>(area.y)};
}

/// Window coordinates to the picture's pixels.
Vector2 ToOutput(Uint32 windowId, int x, int y)
{
    int ww = 0;
    int wh = 0;
    int ow = 0;
    int oh = 0;
    Sizes(windowId, ww, wh, ow, oh);
    if (ww <= 0 || wh <= 0)
    {
        return {static_cast<float>(x), static_cast<float>(y)};
    }
    const float sx = static_cast<float>(ow) / static_cast<float>(ww);
    const float sy = static_cast<float>(oh) / static_cast<float>(wh);
    return InPicture(static_cast<float>(x) * sx, static_cast<float>(y) * sy, ow, oh);
}

/// A touch position (fractions of the window) in the picture's pixels.
Vector2 TouchToOutput(Uint32 windowId, float x, float y)
{
    int ww = 0;
    int wh = 0;
    int ow = 0;
    int oh = 0;
    Sizes(windowId, ww, wh, ow, oh);
    return InPicture(x * static_cast<float>(ow), y * static_cast<float>(oh), ow, oh);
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
            const float sign = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            // The wheel carries the pointer's place: a window that saw no move before the wheel
            // (the pointer came in unseen, or the input was reset) still scrolls what is under it.
            input.InjectWheel(
                event.wheel.preciseY * sign, ToOutput(event.wheel.windowID, event.wheel.mouseX, event.wheel.mouseY));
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
