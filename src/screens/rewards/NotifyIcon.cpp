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
    const float origin = _origin;
    _tween.Kill();
    _tween = Platform::Engine::Current().GetTweens().CreateSequence(&GetGameObject());
    _tween.AppendInterval(kPause)
        .Append(Platform::Tween::DoAnchorPosY(*rect, origin + kHop, kRise))
        .Append(Platform::Tween::DoAnchorPosY(*rect, origin, kFall).SetEase(Platform::Tween::EEase::OutBounce));
    _tween.SetLoops(-1);
    Platform::Ref<Platform::RectTransform> target(rect);
    _tween.OnKill([target, origin]() {
        if (Platform::RectTransform* live = target.Get())
        {
            live->SetAnchoredPosition({live->AnchoredPosition().x, origin});
        }
    });
}

void NotifyIcon::OnDisable()
{
    _tween.Kill();
}

void SpinWheelIcon::PlayAnimation()
{
    Platform::Transform* wheel = _wheel.Get();
    if (IsPlaying() || wheel == nullptr)
    {
        return;
    }
    wheel->SetLocalRotation(0.0f);
    _tween = Platform::Engine::Current().GetTweens().CreateSequence(&GetGameObject());
    _tween.Append(Platform::Tween::DoRotate(*wheel, 1080.0f, 3.0, Platform::Tween::ERotateMode::Beyond360))
        .AppendInterval(2.4);
    _tween.SetLoops(-1);
}

void SpinWheelIcon::StopAnimation()
{
    if (!IsPlaying())
    {
        return;
    }
    _tween.Kill();
    if (Platform::Transform* wheel = _wheel.Get())
    {
        wheel->SetLocalRotation(0.0f);
    }
}

void SpinWheelIcon::OnDestroy()
{
    _tween.Kill();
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
