#pragma once

#include "platform/core/Backend.h"

#include <cstdint>
#include <memory>

namespace Platform {

/// The desktop back-end: a resizable portrait window, its events mapped to the application's
/// notifications. A desktop window that loses the focus, is covered or is minimised keeps the
/// game running (minimised, it draws nothing); closing it is the quit, which pauses and saves. A
/// phone's move to the background and back is the pause and the resume. The game's portrait
/// picture is drawn whole in a window of any shape, with bars (`LetterboxDevice`).
class SdlBackend final : public IBackend
{
public:
    /// The smallest window: a third of the picture's size, where its labels still read.
    static constexpr int kMinimumWidth = 360;
    static constexpr int kMinimumHeight = 640;

    SdlBackend(int width, int height);
    ~SdlBackend() override;

    bool Init() override;
    void PollEvents(Application& application) override;
    void Render(const SceneSystem& scenes) override;

    bool IsHeadless() const override { return false; }

    Render::IRenderDevice* RenderDevice() override;
    Render::ISpriteLoader* SpriteLoader() override;
    void AttachInput(Input::InputSystem& input) override;

    /// The window's id in SDL's events; 0 before `Init`.
    uint32_t WindowId() const;

    /// Where the picture lies in the window: a point (x, y) of the picture is at
    /// (offsetX + x * scale, offsetY + y * scale) in window coordinates.
    struct Placement
    {
        float offsetX = 0.0f;
        float offsetY = 0.0f;
        float scale = 1.0f;
    };

    Placement PictureInWindow() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace Platform
