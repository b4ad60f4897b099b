#pragma once

namespace Platform {

class Application;
class SceneSystem;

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

    /// Where the back-end sends the window's touches, wheel and keys (called once by the engine).
    virtual void AttachInput(Input::InputSystem& /*input*/) { }
};

} // namespace Platform
