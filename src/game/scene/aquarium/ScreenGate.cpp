/*
 * Tells whether a screen is open and postpones a call until none is, by asking again every frame.
 */
#include "game/scene/aquarium/ScreenGate.h"

#include "game/scene/screens/ViewManager.h"
#include "platform/app/Engine.h"

#include <utility>

namespace Game {

namespace {
// The static sits inside a function, so it exists from the first use, whichever caller comes
// first.
std::function<bool()>& AnyOpen()
{
    static std::function<bool()> s_anyOpen;
    return s_anyOpen;
}
} // namespace

void ScreenGate::SetAnyScreenOpen(std::function<bool()> anyOpen)
{
    AnyOpen() = std::move(anyOpen);
}

bool ScreenGate::AnyScreenOpen()
{
    if (AnyOpen())
    {
        return AnyOpen()();
    }
    return !ViewManager::CurrentScreens().empty();
}

void ScreenGate::WhenNoScreenOpen(const Platform::Object& owner, std::function<void()> call)
{
    if (!AnyScreenOpen())
    {
        call();
        return;
    }
    Platform::Engine::Current().GetScheduler().EveryFrame(
        [call = std::move(call)]() {
            if (AnyScreenOpen())
            {
                // True keeps the poll going for another frame; the false after the call ends it,
                // so `call` runs once.
                return true;
            }
            call();
            return false;
        },
        &owner);
}

} // namespace Game
