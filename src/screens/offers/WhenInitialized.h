#pragma once

#include "framework/modules/Module.h"
#include "platform/core/Event.h"

#include <functional>

namespace Screens {

/// Runs `then` now when `module` is initialised, else once it is; the wait is held in `wait`
/// (reset or destroyed, the call is dropped). Main thread only.
inline void WhenInitialized(Framework::Module& module, Platform::Subscription& wait, std::function<void()> then)
{
    if (module.IsInitialized())
    {
        wait.Reset();
        if (then)
        {
            then();
        }
        return;
    }
    wait = module.OnInitialize().Subscribe([&wait, then = std::move(then)]() {
        // Reset drops this very handler: keep what it runs first.
        const std::function<void()> call = then;
        wait.Reset();
        if (call)
        {
            call();
        }
    });
}

} // namespace Screens
