#pragma once

#include "platform/core/Backend.h"
#include "platform/render/IRenderDevice.h"
#include "platform/render/ISpriteLoader.h"

#include <memory>

namespace Platform {

/// The back-end of headless runs and tests: no window, no events, and nothing drawn unless a
/// device is handed in (a test that looks at what the frame draws, a picture check).
class NullBackend final : public IBackend
{
public:
    NullBackend() = default;

    explicit NullBackend(
        std::unique_ptr<Render::IRenderDevice> device, std::unique_ptr<Render::ISpriteLoader> loader = nullptr)
        : _device(std::move(device))
        , _loader(std::move(loader))
    { }

    bool Init() override { return true; }

    void PollEvents(Application& /*application*/) override { }

    void Render(const SceneSystem& /*scenes*/) override { }

    bool IsHeadless() const override { return true; }

    Render::IRenderDevice* RenderDevice() override { return _device.get(); }

    Render::ISpriteLoader* SpriteLoader() override { return _loader.get(); }

private:
    std::unique_ptr<Render::IRenderDevice> _device;
    std::unique_ptr<Render::ISpriteLoader> _loader;
};

} // namespace Platform
