#pragma once

#include "framework/update/UpdateManager.h"
#include "platform/core/Object.h"
#include "platform/scene/Transform.h"
#include "platform/time/Scheduler.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "toolkit/behaviours/Behaviours.h"

namespace Toolkit {

/// Spins its object for ever at "_angularSpeed" degrees a second about the screen's normal (the
/// z of the vector), one linear one-second tween that continues from where the last loop ended.
class AutoRotate final : public WorldBehaviour
{
public:
    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::Vector3 _angularSpeed;
    Platform::Tween::Tween _tween;
};

/// A back-and-forth (or restart) motion of one value of its object, with delays, pauses and an
/// optional number of cycles. Fields: "_inverseLoop", "_duration", "_inverseDuration",
/// "_playOnEnable" (true), "_repeat" (0: for ever), "_delay", "_inverseDelay", "_sleep",
/// "_isolatedCurves", "_curve", "_inverseCurve", "_xCurve", "_yCurve", "_zCurve",
/// "_inverseXCurve", "_inverseYCurve", "_inverseZCurve" (ease names; in-out sine). The waits are
/// delayed calls tied to the object, so nothing runs once it is destroyed. Main thread only.
class CyclicMotion : public WorldBehaviour
{
public:
    /// Starts with a forward step, after "_delay" when it is set.
    void Play();
    /// Cancels the pending wait and kills the running tweens.
    void Stop();
    /// One step: forward to the current value plus the change, or back to the start value.
    void Step(bool inverse);

    void Step() { Step(false); }

    float Duration() const { return _duration; }

    void SetDuration(float seconds) { _duration = seconds; }

    /// Cycles completed so far; never reset.
    int Repetitions() const { return _repetitions; }

    bool IsWaiting() const;

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    explicit CyclicMotion(bool inverseLoop)
        : _inverseLoop(inverseLoop)
    { }

    /// Takes the value the motion returns to.
    virtual void Capture() = 0;
    /// Puts the start value back.
    virtual void Restore() = 0;
    /// Starts the tweens of one step and keeps them.
    virtual void StartTweens(bool inverse, float length) = 0;
    virtual void KillTweens() = 0;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    struct Eases
    {
        Platform::Tween::EEase whole = Platform::Tween::EEase::InOutSine;
        Platform::Tween::EEase x = Platform::Tween::EEase::InOutSine;
        Platform::Tween::EEase y = Platform::Tween::EEase::InOutSine;
        Platform::Tween::EEase z = Platform::Tween::EEase::InOutSine;
    };

    const Eases& EasesFor(bool inverse) const { return inverse ? _inverseEases : _forwardEases; }

    bool _isolatedCurves = false;

private:
    void Next(bool playedInverse);
    void Schedule(double seconds, bool inverse);

    bool _inverseLoop;
    float _duration = 0.0f;
    float _inverseDuration = 0.0f;
    bool _playOnEnable = true;
    int _repeat = 0;
    float _delay = 0.0f;
    float _inverseDelay = 0.0f;
    float _sleep = 0.0f;
    Eases _forwardEases;
    Eases _inverseEases;
    Platform::ScheduleHandle _handler;
    int _repetitions = 0;
};

/// Moves its object's local position by "_translation" and back (or jumps back and repeats).
class CyclicMove final : public CyclicMotion
{
public:
    CyclicMove()
        : CyclicMotion(false)
    { }

    Platform::Vector3 Translation() const { return _translation; }

    void SetTranslation(Platform::Vector3 translation) { _translation = translation; }

    void Translate(bool inverse) { Step(inverse); }

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void Capture() override { _startPosition = Transform().LocalPosition(); }

    void Restore() override { Transform().SetLocalPosition(_startPosition); }

    void StartTweens(bool inverse, float length) override;
    void KillTweens() override;

private:
    Platform::Vector3 _translation;
    Platform::Vector3 _startPosition;
    Platform::Tween::Tween _xTweener;
    Platform::Tween::Tween _yTweener;
    Platform::Tween::Tween _zTweener;
};

/// Grows its object's local scale by "_rescale" and back (a back-and-forth loop by default).
class CyclicScale final : public CyclicMotion
{
public:
    CyclicScale()
        : CyclicMotion(true)
    { }

    Platform::Vector3 Rescale() const { return _rescale; }

    void SetRescale(Platform::Vector3 rescale) { _rescale = rescale; }

    void Scale(bool inverse) { Step(inverse); }

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void Capture() override { _startScale = Transform().LocalScale(); }

    void Restore() override { Transform().SetLocalScale(_startScale); }

    void StartTweens(bool inverse, float length) override;
    void KillTweens() override;

private:
    Platform::Vector3 _rescale;
    Platform::Vector3 _startScale{1.0f, 1.0f, 1.0f};
    Platform::Tween::Tween _xTweener;
    Platform::Tween::Tween _yTweener;
    Platform::Tween::Tween _zTweener;
};

/// Turns its object by "_rotation" degrees (the z of the vector) and back, the short way.
class CyclicRotation final : public CyclicMotion
{
public:
    CyclicRotation()
        : CyclicMotion(false)
    { }

    Platform::Vector3 Rotation() const { return _rotation; }

    void SetRotation(Platform::Vector3 rotation) { _rotation = rotation; }

    void Rotate(bool inverse) { Step(inverse); }

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void Capture() override { _startRotation = Transform().LocalRotation(); }

    void Restore() override { Transform().SetLocalRotation(_startRotation); }

    void StartTweens(bool inverse, float length) override;
    void KillTweens() override;

private:
    Platform::Vector3 _rotation;
    float _startRotation = 0.0f;
    Platform::Tween::Tween _tweener;
};

/// Lets an interface element drift at "_velocity" (units a second) for "_duration" seconds and
/// then removes it: "_mode" 0 this component, 1 its object, 2 its parent's object, 3 the root of
/// its hierarchy.
class MoveAndDestroy final : public UiBehaviour, public Framework::IUpdatable
{
public:
    enum class DestroyMode : int
    {
        Component = 0,
        GameObject = 1,
        Parent = 2,
        Root = 3,
    };

    Platform::Vector2 Velocity() const { return _velocity; }

    void SetVelocity(Platform::Vector2 velocity) { _velocity = velocity; }

    float Duration() const { return _duration; }

    void SetDuration(float seconds) { _duration = seconds; }

    DestroyMode Mode() const { return _mode; }

    void SetMode(DestroyMode mode) { _mode = mode; }

    void OnUpdate() override;
    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Platform::Vector2 _velocity;
    float _duration = 0.0f;
    DestroyMode _mode = DestroyMode::GameObject;
    double _startTime = 0.0;
    Platform::Ref<Framework::UpdateManager> _updateManager;
};

} // namespace Toolkit
