#pragma once

#include "platform/core/Object.h"

#include <functional>

namespace Game {

/// Holds presentation back while a screen of the stack is open. The screen stack tells it how to
/// ask (`SetAnyScreenOpen`); without an answer no screen counts as open. Main thread only.
class ScreenGate final
{
public:
    ScreenGate() = delete;

    /// How to ask whether some screen is open; an empty function means never.
    static void SetAnyScreenOpen(std::function<bool()> anyOpen);
    static bool AnyScreenOpen();
    /// Runs `call` now when no screen is open, else on the first frame after every screen has
    /// closed. Dropped when `owner` is destroyed first.
    static void WhenNoScreenOpen(const Platform::Object& owner, std::function<void()> call);
};

} // namespace Game
