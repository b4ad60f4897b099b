#pragma once

#include "platform/core/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRef.h"
#include "platform/time/Scheduler.h"
#include "platform/tween/Tween.h"
#include "toolkit/behaviours/Behaviours.h"

#include <functional>

namespace Platform {
class GameObject;
class Transform;
} // namespace Platform

namespace Toolkit {

/// The flash-and-sleep cycle of a sparkle, shared by the sprite sparkles and the interface shine:
/// the sparkle object shows, turns, grows and fades in over 0.15 s and back over 0.15 s, hides, and
/// sleeps a random time before the next flash. Fields: "_minScale" (0.5), "_maxScale" (1),
/// "_rotation" (-90 degrees per flash), "_minSleepDuration" (0.5), "_maxSleepDuration" (3).
/// `TBehaviour` is the world or the interface behaviour base. Main thread only.
template <typename TBehaviour>
class Twinkle : public TBehaviour
{
public:
    static constexpr double kFlashStep = 0.15;
    static constexpr float kFlashAtOnceChance = 0.1f;

    /// Starts the cycle: a flash at once with a chance of 0.1, else a sleep first.
    void Play();
    /// No further flash. With `forceHide` a running flash ends at once and the sparkle hides;
    /// without, a running flash finishes first. `onStopped` (may be empty) runs once, when the
    /// sparkle is still: at once, or when the running flash ends.
    void Stop(bool forceHide, std::function<void()> onStopped = nullptr);

    bool IsPlaying() const { return _playing; }

    bool IsFlashing() const { return _flashing; }

    bool IsSleeping() const;

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    /// The sparkle's transform, turned and scaled by the flash; null: a flash only waits.
    virtual Platform::Transform* SparkleTransform() = 0;
    virtual float SparkleAlpha() = 0;
    virtual void SetSparkleAlpha(float alpha) = 0;

    /// Just before each flash, after its angle is drawn (a sprite sparkle moves to a random point).
    virtual void BeforeFlash() { }

    void OnDestroy() override;

private:
    void Sleep();
    void Flash();
    void OnFlashEnd();
    void ShowSparkle(bool shown);

    float _minScale = 0.5f;
    float _maxScale = 1.0f;
    float _rotation = -90.0f;
    float _minSleepDuration = 0.5f;
    float _maxSleepDuration = 3.0f;
    Platform::Tween::Sequence _flash;
    Platform::ScheduleHandle _sleep;
    std::function<void()> _onStopped;
    bool _playing = false;
    bool _flashing = false;
};

/// A shine on an interface image: sparkles flash over it while the component is enabled and its
/// object active, and stop (hiding at once) when it is disabled, so code switches a shine on and
/// off with `SetEnabled`. Fields: those of the twinkle and "_image" (the sparkle image's object,
/// usually a child of the shining image). Main thread only.
class ShineEffect final : public Twinkle<UiBehaviour>
{
public:
    void Deserialize(const Platform::FieldReader& fields) override;

    void SetSparkle(Platform::GameObject* sparkle) { _sparkle = sparkle; }

protected:
    void OnEnable() override { this->Play(); }

    void OnDisable() override { this->Stop(true); }

    Platform::Transform* SparkleTransform() override;
    float SparkleAlpha() override;
    void SetSparkleAlpha(float alpha) override;

private:
    Platform::ObjectRef _sparkle;
};

extern template class Twinkle<UiBehaviour>;
extern template class Twinkle<WorldBehaviour>;

} // namespace Toolkit
