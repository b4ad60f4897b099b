#pragma once

#include "game/scene/ComponentLink.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRef.h"
#include "platform/scene/Transform.h"
#include "platform/time/Scheduler.h"
#include "platform/tween/Tween.h"

#include <functional>
#include <string>
#include <vector>

namespace Engagement::RewardedActions {
class TimerActionRewardedModule;
}

namespace Engagement::Badges {
class Badge;
class BadgesModule;
} // namespace Engagement::Badges

namespace Economy::Prestige {
class PrestigeModule;
}

namespace Platform::UI {
class Image;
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

/// Counts the badges owned and not yet seen, watching every badge that is locked or new: a badge
/// that turns new counts one, a new one that is seen counts one less and is no longer watched.
/// Main thread only.
class NewBadgesCount final
{
public:
    /// Counts anew and watches; `changed` runs after each change of the count's badges.
    void Count(const Engagement::Badges::BadgesModule& module, std::function<void()> changed);
    void Clear();

    int NewBadges() const { return _newBadges; }

private:
    void Watch(Engagement::Badges::Badge& badge);
    void OnValueChange(Engagement::Badges::Badge& badge, int previous);

    struct Watched
    {
        Engagement::Badges::Badge* badge = nullptr;
        Platform::Subscription change;
    };

    int _newBadges = 0;
    std::vector<Watched> _watched;
    std::function<void()> _changed;
};

/// The mark on the badges button: up while a badge is owned and not yet seen. Field:
/// "_badgesModule" (asset). Main thread only.
class BadgesNotify final : public NotifyIcon
{
public:
    int NewBadges() const { return _count.NewBadges(); }

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void SetBadgesNotify();
    void ApplyBadgesNotify();

    Platform::Ref<Engagement::Badges::BadgesModule> _badgesModule;
    NewBadgesCount _count;
    Platform::Subscription _initialize;
};

/// The mark on the map's tab, in one of two looks: the badges look (with its shine) while a
/// badge is new, else the prestige look while the tower can move, else hidden; always hidden
/// while the map is held back (the prestige tutorial has not opened it yet). Fields:
/// "_prestigeModule", "_badgesModule" (assets), "_notifyImage" (the mark's image),
/// "_prestigeNotifyIcon", "_badgesNotifyIcon" (sprite keys), "_badgesShiny" (the shine's object).
/// Main thread only.
class MapNotify final : public NotifyIcon
{
public:
    /// Whether the mark shows the badges look (else the prestige look) when up.
    bool ShowsBadges() const { return _showsBadges; }

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void WaitForTutorial();
    void SetBadgesNotify();
    void SetPrestigeNotify();
    void Apply();

    Platform::Ref<Economy::Prestige::PrestigeModule> _prestigeModule;
    Platform::Ref<Engagement::Badges::BadgesModule> _badgesModule;
    Game::ComponentLink<Platform::UI::Image> _notifyImage;
    std::string _prestigeNotifyIcon;
    std::string _badgesNotifyIcon;
    Platform::ObjectRef _badgesShiny;
    NewBadgesCount _count;
    bool _badgesReady = false;
    bool _prestigeReady = false;
    bool _showsBadges = false;
    Platform::Subscription _badgesInitialize;
    Platform::Subscription _prestigeInitialize;
    Platform::Subscription _prestigeAvailable;
    Platform::Subscription _enableChange;
};

/// The mark on the shop's tab: up while the free pack of pearls can be taken. Field:
/// "_freeHardCurrencyPackModule" (asset). Main thread only.
class StoreNotify final : public NotifyIcon
{
public:
    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void SetStoreNotify();
    void ApplyStoreNotify();

    Platform::Ref<Engagement::RewardedActions::TimerActionRewardedModule> _freeHardCurrencyPackModule;
    Platform::Subscription _initialize;
    Platform::Subscription _refresh;
    Platform::Subscription _taken;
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
