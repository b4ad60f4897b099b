#pragma once

namespace Platform {

class Application;
class SceneSystem;

namespace Render {
class IRenderDevice;
class ISpriteLoader;
} // namespace Render

namespace Input {
class InputSystem;
}

/// What the frame loop needs of a window system: events in, pictures out.
class IBackend
{
public:
    virtual ~IBackend() = default;
    /// Opens the window (when there is one). False when it cannot.
    virtual bool Init() = 0;
    /// Turns the platform's pending events into application notifications.
    virtual void PollEvents(Application& application) = 0;
    /// Draws the frame.
    virtual void Render(const SceneSystem& scenes) = 0;
    virtual bool IsHeadless() const = 0;

    /// What the engine's render pipeline draws on each frame; null draws nothing.
    virtual Render::IRenderDevice* RenderDevice() { return nullptr; }

    /// What turns sprite files into pixels; null makes textures without pixels.
    virtual Render::ISpriteLoader* SpriteLoader() { return nullptr; }

    /// Where the back-end sends the window's touches, wheel and keys (called once by the engine).
    virtual void AttachInput(Input::InputSystem& /*input*/) { }
};

} // namespace Platform
