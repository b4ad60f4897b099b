#include "screens/rewards/NotifyIcon.h"

#include "engagement/rewardedactions/TimerActionRewardedController.h"
#include "engagement/rewardedactions/TimerActionRewardedModule.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenEngine.h"
#include "platform/tween/TweenTargets.h"
#include "screens/rewards/SpinWheelScreen.h"

namespace Screens::Rewards {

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

void NotifyIcon::WaitForHop()
{
    auto& scheduler = Platform::Engine::Current().GetScheduler();
    scheduler.Cancel(_pause);
    _pause = scheduler.Delay(
        kPause, [this]() { Hop(); }, this);
}

void NotifyIcon::Hop()
{
    _pause = {};
    auto* rect = dynamic_cast<Platform::RectTransform*>(&GetGameObject().GetTransform());
    if (rect == nullptr || !_bouncing)
    {
        return;
    }
    _tween.Kill();
    _tween = Platform::Engine::Current().GetTweens().CreateSequence(&GetGameObject());
    _tween.Append(Platform::Tween::DoAnchorPosY(*rect, _origin + kHop, kRise))
        .Append(Platform::Tween::DoAnchorPosY(*rect, _origin, kFall).SetEase(Platform::Tween::EEase::OutBounce))
        .AppendCallback([this]() { WaitForHop(); });
}

void NotifyIcon::Stop()
{
    _bouncing = false;
    if (Platform::Engine::HasCurrent())
    {
        Platform::Engine::Current().GetScheduler().Cancel(_pause);
    }
    _pause = {};
    _tween.Kill();
    if (auto* rect = dynamic_cast<Platform::RectTransform*>(&GetGameObject().GetTransform()))
    {
        rect->SetAnchoredPosition({rect->AnchoredPosition().x, _origin});
    }
}

void NotifyIcon::OnDisable()
{
    if (_bouncing)
    {
        Stop();
    }
}

void NotifyIcon::OnDestroy()
{
    if (_bouncing)
    {
        Stop();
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
    Apply();
    if (module != nullptr)
    {
        _initialize = module->OnInitialize().Subscribe([this]() {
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
    _taken = SpinWheelScreen::OnTakeReward().Subscribe([this](Framework::IRewardController&) { Apply(); });
}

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
