#pragma once

#include "platform/app/Backend.h"

namespace Platform {

/// The back-end of headless runs and tests: no window, no events, nothing drawn.
class NullBackend final : public IBackend
{
public:
    bool Init() override { return true; }

    void PollEvents(Application& /*application*/) override { }

    void Render(const SceneSystem& /*scenes*/) override { }

    bool IsHeadless() const override { return true; }
};

} // namespace Platform
