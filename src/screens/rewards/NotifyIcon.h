#pragma once

#include "game/scene/ComponentLink.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"
#include "platform/time/Scheduler.h"
#include "platform/tween/Tween.h"

namespace Engagement::RewardedActions {
class TimerActionRewardedModule;
}

namespace Screens::Rewards {

/// The small mark on a button that says something waits behind it: it bounces (a pause of 1.2 s,
/// a hop of 30 up, a bouncing fall back) for as long as its object is active; whoever owns it
/// shows or hides it by activating its object. Main thread only.
class NotifyIcon : public Platform::Component
{
public:
    static constexpr double kPause = 1.2;
    static constexpr float kHop = 30.0f;
    static constexpr double kRise = 0.05;
    static constexpr double kFall = 0.6;

    bool IsBouncing() const { return _bouncing; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void WaitForHop();
    void Hop();
    void Stop();

    // The pause between hops is a scheduled call, so a resting mark costs nothing a frame.
    Platform::ScheduleHandle _pause;
    Platform::Tween::Sequence _tween;
    float _origin = 0.0f;
    bool _bouncing = false;
};

class WheelFace;

/// The HUD spin-wheel icon's wheel, turning three times every few seconds while a spin is free.
/// Field: "_wheel" (a `WheelFace`). Main thread only.
class SpinWheelIcon final : public Platform::Component
{
public:
    void PlayAnimation();
    void StopAnimation();

    bool IsPlaying() const;

    void Deserialize(const Platform::FieldReader& fields) override;

private:
    Game::ComponentLink<WheelFace> _wheel;
};

/// Keeps the spin-wheel link's mark up and its wheel turning exactly while a spin is free.
/// Fields: "_spinWheelModule" (asset), "_notifyIcon" (the mark's object), "_spinWheelIcon".
/// Main thread only.
class SpinWheelNotify final : public Platform::Component
{
public:
    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void SetSpinWheelNotification();
    void Apply();

    Platform::Ref<Engagement::RewardedActions::TimerActionRewardedModule> _spinWheelModule;
    Game::ComponentLink<Platform::Transform> _notifyIcon;
    Game::ComponentLink<SpinWheelIcon> _spinWheelIcon;
    Platform::Subscription _initialize;
    Platform::Subscription _refresh;
    Platform::Subscription _taken;
    Platform::Subscription _allowanceTaken;
};

} // namespace Screens::Rewards
