#pragma once

namespace Toolkit {

/// The finger drag and the glide after it, along one axis of a draggable camera: the camera
/// follows the finger one to one, is held back by a rubber band past its soft limits, glides on
/// after release at a constant deceleration and eases back inside when it comes to rest outside.
/// The camera moves itself (and keeps its own rigid limits) through `IHost`. Main thread only.
class DragAxis final
{
public:
    /// What the camera does for its drag.
    class IHost
    {
    public:
        /// The camera's position along the axis.
        virtual float AxisPosition() const = 0;
        /// Moves the camera along the axis by `delta`.
        virtual void MoveAlong(float delta) = 0;
        /// Eases the camera to `target` along the axis (a point within the soft limits).
        virtual void SnapBack(float target) = 0;
        /// The camera has come to rest.
        virtual void EndMove() = 0;

    protected:
        ~IHost() = default;
    };

    struct Tuning
    {
        float maxSpeed = 15.0f;
        float acceleration = 10.0f;
        float elasticity = 0.3f;
        float zoomFactor = 1.0f;
        float minLimit = 0.0f;
        float maxLimit = 0.0f;
        /// A touch that starts on the interface does not drag.
        bool ignoreTouchesOnUi = false;
        /// At rest past a soft limit (a second finger cut the drag short there): back inside.
        bool snapBackAtRest = false;
    };

    /// 0 drags along x, 1 along y.
    explicit DragAxis(int axis)
        : _axis(axis)
    { }

    /// Follows the finger for this frame; false when no finger drags, so the frame goes on to the
    /// glide.
    bool Drag(IHost& host, const Tuning& tuning, float frameTime);
    /// One frame of the glide after release.
    void Glide(IHost& host, const Tuning& tuning, float frameTime);
    /// Adds `impulse` to the glide (units per second); an impulse against the glide that runs
    /// stops it first.
    void Push(float impulse, float maxSpeed);

    void StopFollowing() { _following = false; }

    /// Ends the glide at once.
    void StopGlide() { _speed = 0.0f; }

    /// Movement is locked: no drag, no glide (screens, tutorials, a translate this frame).
    bool Locked() const { return _locked; }

    /// Locking also stops following the finger.
    void SetLocked(bool locked)
    {
        _locked = locked;
        if (locked)
        {
            StopFollowing();
        }
    }

    /// Locks until the end of this frame (`EndFrame`); a lock set through `SetLocked` stays.
    void LockThisFrame()
    {
        if (!_locked || _unlockNextFrame)
        {
            _unlockNextFrame = true;
        }
        _locked = true;
        StopFollowing();
    }

    /// Lifts a lock of this frame only.
    void EndFrame()
    {
        if (_unlockNextFrame)
        {
            _unlockNextFrame = false;
            _locked = false;
        }
    }

    bool Following() const { return _following; }

    /// Current speed along the axis, units per second.
    float Speed() const { return _speed; }

private:
    static bool OutOfLimits(float position, const Tuning& tuning)
    {
        return position < tuning.minLimit || position > tuning.maxLimit;
    }

    int _axis;
    float _lastTouch = 0.0f;
    bool _following = false;
    bool _locked = false;
    bool _unlockNextFrame = false;
    float _speedSign = 0.0f;
    float _speed = 0.0f;
};

/// An eased move of a draggable camera to a point along its axis (quad ease-out over a span of
/// game time): the snap back inside its limits, or a move the game asks for. Main thread only.
class AxisAutoMove final
{
public:
    /// From `from` to `to` over `duration` seconds from `now`; with no duration it arrives at the
    /// next look.
    void Start(float from, float to, float duration, double now)
    {
        _from = from;
        _to = to;
        _duration = duration;
        _startedAt = now;
        _active = true;
    }

    bool Active() const { return _active; }

    /// Ends the move where the camera is.
    void Stop() { _active = false; }

    /// The position along the axis at `now`; the target once the duration has passed, and then
    /// `arrived` (the camera stops the move once it stands there).
    float At(double now, bool& arrived) const;

private:
    float _from = 0.0f;
    float _to = 0.0f;
    float _duration = 0.0f;
    double _startedAt = 0.0;
    bool _active = false;
};

} // namespace Toolkit
