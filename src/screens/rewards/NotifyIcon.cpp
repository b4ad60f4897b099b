/*
 * Runs the small marks that tell the player something waits behind a button. A shared base hops
 * its own object up and down while that object is active, and the marks derived from it only
 * decide whether the object is active. Each waits for its module to be initialised, subscribes to
 * the events that can change the answer, and then works the answer out afresh in one apply method
 * on each event. Two of the marks share a counter of unseen badges. The spin wheel's notifier
 * stays outside that family: it switches a separate mark object and the wheel's turning together.
 */
#include "screens/rewards/NotifyIcon.h"

#include "economy/prestige/PrestigeController.h"
#include "economy/prestige/PrestigeModule.h"
#include "engagement/badges/Badge.h"
#include "engagement/badges/BadgesModule.h"
#include "engagement/rewardedactions/TimerActionRewardedController.h"
#include "engagement/rewardedactions/TimerActionRewardedModule.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenEngine.h"
#include "platform/tween/TweenTargets.h"
#include "platform/ui/Image.h"
#include "screens/offers/WhenInitialized.h"
#include "screens/progress/MapView.h"
#include "screens/rewards/SpinWheelScreen.h"

namespace Screens::Rewards {

// Takes the current height as the resting place on each activation, so a mark moved while hidden
// hops from its new position. Without a RectTransform `_bouncing` stays as it was and no hop is
// scheduled.
void NotifyIcon::OnEnable()
{
    auto* rect = dynamic_cast<Platform::RectTransform*>(&GetGameObject().GetTransform());
    if (rect == nullptr)
    {
        return;
    }
    _origin = rect->AnchoredPosition().y;
    _bouncing = true;
    WaitForHop();
}

// Cancels a pending pause before scheduling the next, so at most one hop is waiting. A full round
// takes 1.2 s of pause, 0.05 s of rise and 0.6 s of fall, 1.85 s in all.
void NotifyIcon::WaitForHop()
{
    auto& scheduler = Platform::Engine::Current().GetScheduler();
    scheduler.Cancel(_pause);
    _pause = scheduler.Delay(
        kPause, [this]() { Hop(); }, this);
}

void NotifyIcon::Hop()
{
    // The scheduled call has fired, so the handle no longer stands for anything to cancel.
    _pause = {};
    auto* rect = dynamic_cast<Platform::RectTransform*>(&GetGameObject().GetTransform());
    if (rect == nullptr || !_bouncing)
    {
        return;
    }
    _tween.Kill();
    _tween = Platform::Engine::Current().GetTweens().CreateSequence(&GetGameObject());
    // Both targets are absolute heights built from `_origin`, so repeated hops cannot drift. A
    // mark resting at -40 rises to -10 and falls back to -40; the closing callback then starts the
    // next pause, which keeps the cycle going.
    _tween.Append(Platform::Tween::DoAnchorPosY(*rect, _origin + kHop, kRise))
        .Append(Platform::Tween::DoAnchorPosY(*rect, _origin, kFall).SetEase(Platform::Tween::EEase::OutBounce))
        .AppendCallback([this]() { WaitForHop(); });
}

void NotifyIcon::Stop()
{
    _bouncing = false;
    // The engine may already be gone when this runs during teardown, and then there is no
    // scheduler to ask.
    if (Platform::Engine::HasCurrent())
    {
        Platform::Engine::Current().GetScheduler().Cancel(_pause);
    }
    _pause = {};
    _tween.Kill();
    if (auto* rect = dynamic_cast<Platform::RectTransform*>(&GetGameObject().GetTransform()))
    {
        // A hop can be cut off in mid-air. Putting the height back matters because the next
        // `OnEnable` reads it as the resting place; x is kept as it stands.
        rect->SetAnchoredPosition({rect->AnchoredPosition().x, _origin});
    }
}

void NotifyIcon::OnDisable()
{
    // `_origin` is only meaningful once `OnEnable` has found a RectTransform, so an object that
    // never bounced must not be moved to it.
    if (_bouncing)
    {
        Stop();
    }
}

void NotifyIcon::OnDestroy()
{
    // Does nothing if disabling has already stopped the bounce.
    if (_bouncing)
    {
        Stop();
    }
}

// Sorts the badges by state: a new one is counted and watched, a locked one only watched since it
// may still turn new, and the rest are skipped. With 2 new, 3 locked and 5 others the count is 2
// and 5 are watched. `changed` is not run for this first count, so callers apply the result
// themselves.
void NewBadgesCount::Count(const Engagement::Badges::BadgesModule& module, std::function<void()> changed)
{
    // Must come before `_changed` is set, as it empties the callback too; it also keeps a second
    // count from adding to the first.
    Clear();
    _changed = std::move(changed);
    // Every badge of the settings, those of sub-groups too: the settings list one group that
    // holds the others, so reading only the top level would never see a badge.
    for (Engagement::Badges::Badge* badge : module.Settings().AllBadges())
    {
        if (badge == nullptr)
        {
            continue;
        }
        if (badge->Value() == Engagement::Badges::Badge::BADGE_STATE_OWNED_NEW)
        {
            _newBadges++;
            Watch(*badge);
        }
        else if (badge->Value() == Engagement::Badges::Badge::BADGE_STATE_LOCK)
        {
            Watch(*badge);
        }
    }
}

// The handler captures this counter, so the counter must stay at its address while `_watched`
// holds subscriptions. The badge pointer is kept only to find the entry again.
void NewBadgesCount::Watch(Engagement::Badges::Badge& badge)
{
    Watched watched;
    watched.badge = &badge;
    watched.change = badge.OnValueChange().Subscribe(
        [this](Engagement::Badges::Badge& changed, int previous) { OnValueChange(changed, previous); });
    _watched.push_back(std::move(watched));
}

// Adjusts the count by the step taken: locked to new makes 0 into 1, new to another state makes 1
// into 0. A locked badge that goes straight to some other state leaves the count alone, yet the
// callback still runs.
void NewBadgesCount::OnValueChange(Engagement::Badges::Badge& badge, int previous)
{
    if (badge.Value() == Engagement::Badges::Badge::BADGE_STATE_OWNED_NEW)
    {
        _newBadges++;
    }
    else if (previous == Engagement::Badges::Badge::BADGE_STATE_OWNED_NEW)
    {
        _newBadges = _newBadges > 0 ? _newBadges - 1 : 0;
        // Seen for good: it cannot turn new again. Resetting drops the very handler running.
        for (Watched& watched : _watched)
        {
            if (watched.badge == &badge)
            {
                watched.change.Reset();
                // The entry stays in the list, emptied, because erasing it would shift the
                // elements under the running loop.
                watched.badge = nullptr;
            }
        }
    }
    if (_changed)
    {
        // Runs a copy, since a callback that led to `Clear` or `Count` would replace `_changed`
        // while it was executing.
        const std::function<void()> changed = _changed;
        changed();
    }
}

void NewBadgesCount::Clear()
{
    _watched.clear();
    _newBadges = 0;
    _changed = {};
}

// Without a module the mark is hidden for good. With one not yet initialised it hides until
// `_initialize` brings the answer. That subscription is dropped on destruction and not on
// disabling, otherwise a hidden mark could never come back.
void BadgesNotify::Start()
{
    Engagement::Badges::BadgesModule* module = _badgesModule.Get();
    if (module == nullptr)
    {
        GetGameObject().SetActive(false);
        return;
    }
    if (!module->IsInitialized())
    {
        GetGameObject().SetActive(false);
    }
    WhenInitialized(*module, _initialize, [this]() { SetBadgesNotify(); });
}

void BadgesNotify::SetBadgesNotify()
{
    if (const Engagement::Badges::BadgesModule* module = _badgesModule.Get())
    {
        _count.Count(*module, [this]() { ApplyBadgesNotify(); });
    }
    // Gives the first result, which `Count` does not report through its callback.
    ApplyBadgesNotify();
}

void BadgesNotify::ApplyBadgesNotify()
{
    GetGameObject().SetActive(_count.NewBadges() > 0);
}

void BadgesNotify::OnDestroy()
{
    _initialize.Reset();
    _count.Clear();
    NotifyIcon::OnDestroy();
}

void BadgesNotify::Deserialize(const Platform::FieldReader& fields)
{
    NotifyIcon::Deserialize(fields);
    Engagement::Badges::BadgesModule* module = nullptr;
    // A missing or unreadable field leaves the reference as it was; if it is empty, `Start` hides
    // the mark.
    if (fields.Has("_badgesModule") && fields.ReadAsset("_badgesModule", module))
    {
        _badgesModule = module;
    }
}

// Starts hidden, and each source must report ready before it can raise the mark. The two may
// become ready in either order.
void MapNotify::Start()
{
    GetGameObject().SetActive(false);
    WaitForTutorial();
}

void MapNotify::WaitForTutorial()
{
    // The map may be held back by the prestige tutorial: the mark follows it.
    if (Progress::MapView* map = Progress::MapView::Current())
    {
        _enableChange = map->OnEnableChange().Subscribe([this]() { Apply(); });
    }
    SetBadgesNotify();
    SetPrestigeNotify();
}

void MapNotify::SetBadgesNotify()
{
    if (Engagement::Badges::BadgesModule* module = _badgesModule.Get())
    {
        WhenInitialized(*module, _badgesInitialize, [this]() {
            if (const Engagement::Badges::BadgesModule* badges = _badgesModule.Get())
            {
                _count.Count(*badges, [this]() { Apply(); });
            }
            // Set after counting, so `Apply` never takes a count that was not yet made for a real
            // one.
            _badgesReady = true;
            Apply();
        });
    }
}

void MapNotify::SetPrestigeNotify()
{
    if (Economy::Prestige::PrestigeModule* module = _prestigeModule.Get())
    {
        WhenInitialized(*module, _prestigeInitialize, [this]() {
            Economy::Prestige::PrestigeModule* prestige = _prestigeModule.Get();
            if (prestige != nullptr && prestige->Controller() != nullptr)
            {
                _prestigeAvailable = prestige->Controller()->OnPrestigeAvailable().Subscribe([this]() { Apply(); });
            }
            // Set even without a controller; `Apply` checks for the controller again before asking
            // it.
            _prestigeReady = true;
            Apply();
        });
    }
}

// Recomputes everything from the current state, so any event may call it. Badges win over
// prestige: with 2 new badges and a move available the mark has the badges sprite and its shine,
// and once both badges are seen it changes to the prestige sprite without the shine. A missing map
// counts as open.
void MapNotify::Apply()
{
    const Progress::MapView* map = Progress::MapView::Current();
    const bool open = map == nullptr || map->Enabled();
    const bool badges = _badgesReady && _count.NewBadges() > 0;
    const Economy::Prestige::PrestigeModule* module = _prestigeModule.Get();
    const bool prestige = _prestigeReady && module != nullptr && module->Controller() != nullptr
        && module->Controller()->PrestigeAvailable();
    // Records the look even while the map holds the mark back, so it can be true for a hidden
    // mark.
    _showsBadges = badges;
    // With nothing to show, the last sprite is left in place, as the object is hidden below
    // anyway.
    if (Platform::UI::Image* image = _notifyImage.Get(); image != nullptr && (badges || prestige))
    {
        image->SetSprite(badges ? _badgesNotifyIcon : _prestigeNotifyIcon);
    }
    if (Platform::GameObject* shine = _badgesShiny.Get())
    {
        shine->SetActive(open && badges);
    }
    GetGameObject().SetActive(open && (badges || prestige));
}

void MapNotify::OnDestroy()
{
    _badgesInitialize.Reset();
    _prestigeInitialize.Reset();
    _prestigeAvailable.Reset();
    _enableChange.Reset();
    _count.Clear();
    NotifyIcon::OnDestroy();
}

void MapNotify::Deserialize(const Platform::FieldReader& fields)
{
    NotifyIcon::Deserialize(fields);
    Economy::Prestige::PrestigeModule* prestige = nullptr;
    if (fields.Has("_prestigeModule") && fields.ReadAsset("_prestigeModule", prestige))
    {
        _prestigeModule = prestige;
    }
    Engagement::Badges::BadgesModule* badges = nullptr;
    if (fields.Has("_badgesModule") && fields.ReadAsset("_badgesModule", badges))
    {
        _badgesModule = badges;
    }
    _notifyImage.Read(fields, "_notifyImage");
    fields.Read("_prestigeNotifyIcon", _prestigeNotifyIcon);
    fields.Read("_badgesNotifyIcon", _badgesNotifyIcon);
    _badgesShiny.Read(fields, "_badgesShiny");
}

void StoreNotify::Start()
{
    Engagement::RewardedActions::TimerActionRewardedModule* module = _freeHardCurrencyPackModule.Get();
    if (module == nullptr)
    {
        GetGameObject().SetActive(false);
        return;
    }
    if (!module->IsInitialized())
    {
        GetGameObject().SetActive(false);
    }
    WhenInitialized(*module, _initialize, [this]() { SetStoreNotify(); });
}

// Shows the present state first, then follows the pack's two events. Without a controller the mark
// is hidden and neither event is followed.
void StoreNotify::SetStoreNotify()
{
    ApplyStoreNotify();
    Engagement::RewardedActions::TimerActionRewardedModule* module = _freeHardCurrencyPackModule.Get();
    if (Engagement::RewardedActions::TimerActionRewardedController* pack =
            module != nullptr ? module->Controller() : nullptr)
    {
        _refresh = pack->OnTimerRefresh().Subscribe([this]() { ApplyStoreNotify(); });
        _taken = pack->OnTakeReward().Subscribe([this](Framework::IRewardController&) { ApplyStoreNotify(); });
    }
}

// Asks the pack anew each time, so the handlers need nothing from the event that called them.
void StoreNotify::ApplyStoreNotify()
{
    const Engagement::RewardedActions::TimerActionRewardedModule* module = _freeHardCurrencyPackModule.Get();
    const Engagement::RewardedActions::TimerActionRewardedController* pack =
        module != nullptr ? module->Controller() : nullptr;
    GetGameObject().SetActive(pack != nullptr && pack->CanTakeReward());
}

void StoreNotify::OnDestroy()
{
    _initialize.Reset();
    _refresh.Reset();
    _taken.Reset();
    NotifyIcon::OnDestroy();
}

void StoreNotify::Deserialize(const Platform::FieldReader& fields)
{
    NotifyIcon::Deserialize(fields);
    Engagement::RewardedActions::TimerActionRewardedModule* module = nullptr;
    if (fields.Has("_freeHardCurrencyPackModule") && fields.ReadAsset("_freeHardCurrencyPackModule", module))
    {
        _freeHardCurrencyPackModule = module;
    }
}

void SpinWheelIcon::PlayAnimation()
{
    if (WheelFace* wheel = _wheel.Get())
    {
        wheel->SetLooping(true);
    }
}

void SpinWheelIcon::StopAnimation()
{
    if (WheelFace* wheel = _wheel.Get())
    {
        wheel->SetLooping(false);
    }
}

// Reads the wheel itself, so there is no second flag to fall out of step with it.
bool SpinWheelIcon::IsPlaying() const
{
    const WheelFace* wheel = _wheel.Get();
    return wheel != nullptr && wheel->IsLooping();
}

void SpinWheelIcon::Deserialize(const Platform::FieldReader& fields)
{
    _wheel.Read(fields, "_wheel");
}

void SpinWheelNotify::Start()
{
    Engagement::RewardedActions::TimerActionRewardedModule* module = _spinWheelModule.Get();
    if (module != nullptr && module->IsInitialized())
    {
        SetSpinWheelNotification();
        return;
    }
    // Sets the mark and the wheel while the module is still awaited; with no controller both are
    // off.
    Apply();
    if (module != nullptr)
    {
        _initialize = module->OnInitialize().Subscribe([this]() {
            // One use only: a later raise must not set up the subscriptions again.
            _initialize.Reset();
            SetSpinWheelNotification();
        });
    }
}

void SpinWheelNotify::SetSpinWheelNotification()
{
    Apply();
    Engagement::RewardedActions::TimerActionRewardedModule* module = _spinWheelModule.Get();
    if (Engagement::RewardedActions::TimerActionRewardedController* allowance =
            module != nullptr ? module->Controller() : nullptr)
    {
        _refresh = allowance->OnTimerRefresh().Subscribe([this]() { Apply(); });
        _allowanceTaken = allowance->OnTakeReward().Subscribe([this](Framework::IRewardController&) { Apply(); });
    }
    // This event belongs to the screen class and not to the module, so it is followed even without
    // a controller. It can outlive this component, which is why `OnDestroy` must drop it.
    _taken = SpinWheelScreen::OnTakeReward().Subscribe([this](Framework::IRewardController&) { Apply(); });
}

// Switches another object than its own, so hiding the mark does not disable this component. No
// module or no controller counts as no free spin.
void SpinWheelNotify::Apply()
{
    Engagement::RewardedActions::TimerActionRewardedModule* module = _spinWheelModule.Get();
    const Engagement::RewardedActions::TimerActionRewardedController* allowance =
        module != nullptr ? module->Controller() : nullptr;
    const bool free = allowance != nullptr && allowance->CanTakeReward();
    if (Platform::Transform* mark = _notifyIcon.Get())
    {
        mark->GetGameObject().SetActive(free);
    }
    if (SpinWheelIcon* icon = _spinWheelIcon.Get())
    {
        if (free)
        {
            icon->PlayAnimation();
        }
        else
        {
            icon->StopAnimation();
        }
    }
}

void SpinWheelNotify::OnDestroy()
{
    _initialize.Reset();
    _refresh.Reset();
    _taken.Reset();
    _allowanceTaken.Reset();
}

void SpinWheelNotify::Deserialize(const Platform::FieldReader& fields)
{
    Engagement::RewardedActions::TimerActionRewardedModule* module = nullptr;
    if (fields.Has("_spinWheelModule") && fields.ReadAsset("_spinWheelModule", module))
    {
        _spinWheelModule = module;
    }
    _notifyIcon.Read(fields, "_notifyIcon");
    _spinWheelIcon.Read(fields, "_spinWheelIcon");
}

} // namespace Screens::Rewards
