#pragma once

#include "platform/core/Event.h"
#include "platform/core/Object.h"

#include <functional>

namespace Game {
class ScreenBehaviour;
}

namespace Screens::Tutorial {

/// The later tutorials' wait for a free screen: nothing to wait for when no screen is open and
/// no offline-earnings popup is about to show; otherwise the wait ends when the first open screen
/// (or that popup) has hidden. The caller decides whether to check again then. Dropping the
/// waiter (or `Cancel`) drops the wait. Main thread only.
class FreeScreenWait final
{
public:
    /// True when no screen is open and no offline-earnings popup is about to show.
    static bool IsFree();

    /// When the screen is free: true, and nothing else. Otherwise false, and `then` runs once
    /// the covering screen has hidden (exactly once, unless cancelled first).
    bool WaitUnlessFree(std::function<void()> then);

    void Cancel();

    bool IsWaiting() const { return _hide.IsConnected(); }

    /// The screen waited for, or null (also while waiting for the offline-earnings popup).
    Game::ScreenBehaviour* OpenScreen() const { return _openScreen.Get(); }

private:
    Platform::Subscription _hide;
    Platform::Ref<Game::ScreenBehaviour> _openScreen;
};

} // namespace Screens::Tutorial
