#pragma once

#include "platform/core/Event.h"
#include "platform/scene/Transform.h"

#include <cstdint>
#include <vector>

namespace Platform::Input {

/// Where a touch is in its life during the current frame.
enum class ETouchPhase : int
{
    Began = 0,
    Moved = 1,
    Stationary = 2,
    Ended = 3,
    Canceled = 4,
};

/// One finger on the screen. Positions are window pixels from the top-left corner, y down.
struct Touch
{
    /// The mouse is finger 0; touch-screen fingers count from 1.
    int fingerId = 0;
    Vector2 position;
    /// Movement since the previous frame.
    Vector2 delta;
    ETouchPhase phase = ETouchPhase::Began;
};

/// Keys the game listens to.
enum class EKey : int
{
    /// Escape on a desktop, the back button on a phone.
    Back = 0,
    /// F12: write a dump of what the interface shows.
    DumpUi = 1,
};

/// The touches, wheel and keys of the current frame. Back-ends (the SDL window) and tests inject
/// events through the same calls; they take effect at the next `BeginFrame`, in order, and a
/// finger that goes down and up between two frames is still seen down for one frame and up the
/// next. Main thread only.
class InputSystem final
{
public:
    void InjectPointerDown(int fingerId, Vector2 position);
    void InjectPointerMove(int fingerId, Vector2 position);
    void InjectPointerUp(int fingerId, Vector2 position);
    /// The platform took the finger away (no release is reported).
    void InjectPointerCancel(int fingerId);
    /// Wheel steps: positive away from the user (zoom in).
    void InjectWheel(float steps);
    /// Wheel steps turned with the pointer at `position`: the wheel belongs to what lies under
    /// it, whether or not a move was reported before.
    void InjectWheel(float steps, Vector2 position);
    void InjectKey(EKey key);

    /// Called by the frame loop once a frame, after the platform's events were read: ends the
    /// previous frame's touches and applies the queued events.
    void BeginFrame();

    /// The touches of this frame, in the order they began (ended and cancelled ones included
    /// for the frame they end in).
    const std::vector<Touch>& Touches() const { return _touches; }

    int TouchCount() const { return static_cast<int>(_touches.size()); }

    /// The wheel steps of this frame.
    float WheelDelta() const { return _wheel; }

    /// The last pointer position seen (the mouse hovering counts), window pixels.
    Vector2 PointerPosition() const { return _pointer; }

    bool KeyPressed(EKey key) const;

    /// The device's tilt in g (x to the right, y up); zero on a desktop. Set by a back-end with
    /// a motion sensor, or by a test.
    void SetAcceleration(Vector3 acceleration) { _acceleration = acceleration; }

    Vector3 Acceleration() const { return _acceleration; }

    /// Raised during `BeginFrame` for each press of the back key.
    Sink<> OnBack() { return Sink<>(_onBack); }

    /// Raised during `BeginFrame` for each press of the dump key.
    Sink<> OnDumpUi() { return Sink<>(_onDumpUi); }

    /// Forgets every touch and queued event (the window lost the focus).
    void Reset();

private:
    enum class EKind : int
    {
        Down = 0,
        Move = 1,
        Up = 2,
        Cancel = 3,
        Wheel = 4,
        Key = 5,
    };

    struct Pending
    {
        EKind kind = EKind::Down;
        int fingerId = 0;
        Vector2 position;
        float value = 0.0f;
        EKey key = EKey::Back;
        bool positioned = false;
    };

    /// Applies one event; false when it must wait for the next frame.
    bool Apply(const Pending& event);
    Touch* Find(int fingerId);

    std::vector<Pending> _queue;
    std::vector<Touch> _touches;
    std::vector<EKey> _keys;
    float _wheel = 0.0f;
    Vector2 _pointer;
    Vector3 _acceleration;
    Event<> _onBack;
    Event<> _onDumpUi;
};

} // namespace Platform::Input
