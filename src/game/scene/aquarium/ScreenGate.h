#pragma once

#include "platform/core/Object.h"

#include <functional>

namespace Game {

/// Holds presentation back while a screen of the stack is open: it asks the screen stack
/// (`ViewManager`) unless told otherwise (`SetAnyScreenOpen`, tests). Main thread only.
class ScreenGate final
{
public:
    ScreenGate() = delete;

    /// How to ask whether some screen is open; an empty function asks the screen stack.
    static void SetAnyScreenOpen(std::function<bool()> anyOpen);
    static bool AnyScreenOpen();
    /// Runs `call` now when no screen is open, else on the first frame after every screen has
    /// closed. Dropped when `owner` is destroyed first.
    static void WhenNoScreenOpen(const Platform::Object& owner, std::function<void()> call);
};

} // namespace Game
