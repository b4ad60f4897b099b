#pragma once

#include "platform/core/Backend.h"

#include <memory>

namespace Platform {

/// The desktop back-end: a resizable portrait window, its events mapped to the application's
/// notifications (minimised or focus lost = pause, restored = resume, close = quit).
class SdlBackend final : public IBackend
{
public:
    SdlBackend(int width, int height);
    ~SdlBackend() override;

    bool Init() override;
    void PollEvents(Application& application) override;
    void Render(const SceneSystem& scenes) override;

    bool IsHeadless() const override { return false; }

    Render::IRenderDevice* RenderDevice() override;
    Render::ISpriteLoader* SpriteLoader() override;
    void AttachInput(Input::InputSystem& input) override;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace Platform
