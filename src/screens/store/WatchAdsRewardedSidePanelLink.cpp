/*
 * Drives a side-panel link as a small state machine fed by the events of a reward controller.
 * Start hides the link and waits for the module if need be; SetUp then sizes the gauge and
 * ShowLink picks between two states, counting progress or waiting for a claim. Each state holds
 * its own subscriptions and drops those of the other, and RewardTaken chooses the next state after
 * a claim. The icon class runs the looping animation that marks the waiting state.
 */
#include "screens/store/WatchAdsRewardedSidePanelLink.h"

#include "engagement/rewardedactions/TimerActionRewardedController.h"
#include "engagement/rewardedactions/TimerActionRewardedModule.h"
#include "framework/formatting/BigNumbersHelper.h"
#include "framework/modules/ModulesManager.h"
#include "game/scene/screens/ScreenView.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "platform/tween/TweenTargets.h"

#include <cmath>

namespace Screens::Store {

using Engagement::RewardedActions::TimerActionRewardedController;
using Engagement::RewardedActions::TimerActionRewardedModule;

namespace {
constexpr const char* kPopupKey = "WatchVideoRewarded";

void SetActive(const Platform::ComponentRef<Platform::Transform>& link, bool active)
{
    if (Platform::Transform* transform = link.Get())
    {
        transform->GetGameObject().SetActive(active);
    }
}
} // namespace

// ---- Icon ----------------------------------------------------------------------------------

void WatchAdsRewardedIcon::Play()
{
    Platform::RectTransform* icon = _icon.Get();
    // A second call during the loop must stop here: it would record a height in mid-hop as the
    // original one, and Stop would then leave the icon too high.
    if (icon == nullptr || _tween.IsActive())
    {
        return;
    }
    _originalPosY = icon->AnchoredPosition().y;
    icon->SetLocalScale({1.1f, 0.8f, 1.0f});
    using Platform::Tween::EEase;
    auto& tweens = Platform::Engine::Current().GetTweens();
    _tween = tweens.CreateSequence(&GetGameObject());
    // The hop rises 32 units from 0.4 s to 0.58 s and is back down at 0.88 s.
    _tween.Insert(0.4, Platform::Tween::DoAnchorPosY(*icon, _originalPosY + 32.0f, 0.18).SetEase(EEase::InOutQuad));
    _tween.Insert(0.58, Platform::Tween::DoAnchorPosY(*icon, _originalPosY, 0.3).SetEase(EEase::InOutQuad));
    _tween.Insert(0.0, Platform::Tween::DoScale(*icon, {0.95f, 1.1f, 1.0f}, 0.5).SetEase(EEase::InOutSine));
    // Ends at 0.5 + 1.18 = 1.68 s in the same squashed scale that was set before the sequence
    // began, so the restart shows no jump.
    _tween.Insert(0.5, Platform::Tween::DoScale(*icon, {1.1f, 0.8f, 1.0f}, 1.18).SetEase(EEase::InOutSine));
    _tween.SetLoops(-1, Platform::Tween::ELoopType::Restart);
}

void WatchAdsRewardedIcon::Stop()
{
    // The original height is recorded by Play, so without a running loop there is nothing valid to
    // restore.
    if (!_tween.IsActive())
    {
        return;
    }
    // Killed first, so that the loop cannot overwrite the pose restored below.
    _tween.Kill();
    if (Platform::RectTransform* icon = _icon.Get())
    {
        icon->SetAnchoredPosition({icon->AnchoredPosition().x, _originalPosY});
        icon->SetLocalScale({1.0f, 1.0f, 1.0f});
    }
}

void WatchAdsRewardedIcon::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    _icon.Read(fields, "_icon");
}

// ---- Link ----------------------------------------------------------------------------------

TimerActionRewardedController* WatchAdsRewardedSidePanelLink::Controller() const
{
    // Looked up anew on each call and not stored; the result is null when the key finds no module,
    // the module is of another type or it has no controller yet.
    auto* module = dynamic_cast<TimerActionRewardedModule*>(Framework::ModulesManager::Get(_moduleKey));
    return module != nullptr ? module->Controller() : nullptr;
}

void WatchAdsRewardedSidePanelLink::Start()
{
    // The link starts hidden and stays so until ShowLink finds a reward left.
    Hide();
    auto* module = dynamic_cast<TimerActionRewardedModule*>(Framework::ModulesManager::Get(_moduleKey));
    if (module == nullptr)
    {
        return;
    }
    // A module that is already initialized is used at once; otherwise setup waits for its event.
    if (module->IsInitialized())
    {
        SetUp();
        return;
    }
    _initialized = module->OnInitialize().Subscribe([this]() {
        _initialized.Reset();
        SetUp();
    });
}

void WatchAdsRewardedSidePanelLink::SetUp()
{
    TimerActionRewardedController* controller = Controller();
    if (controller == nullptr)
    {
        return;
    }
    if (Platform::UI::Slider* slider = _progressSlider.Get())
    {
        // The gauge's maximum drops any fraction, so 5.7 becomes 5. ShowComplete later fills the
        // gauge to this same maximum.
        slider->SetMaxValue(static_cast<float>(std::trunc(controller->ActionCompleteValue())));
    }
    CheckStatus();
}

void WatchAdsRewardedSidePanelLink::CheckStatus()
{
    TimerActionRewardedController* controller = Controller();
    if (controller == nullptr)
    {
        return;
    }
    // Stays subscribed even while the link is hidden, which is how a refresh of the allowance
    // brings it back.
    _timerRefresh = controller->OnTimerRefresh().Subscribe([this]() { ShowLink(); });
    ShowLink();
}

void WatchAdsRewardedSidePanelLink::ShowLink()
{
    TimerActionRewardedController* controller = Controller();
    if (controller == nullptr || controller->RewardsLeft() <= 0)
    {
        // Returns without hiding anything: the link is already hidden by Start or by RewardTaken
        // when the last reward goes.
        return;
    }
    if (controller->CanTakeReward())
    {
        // In the claim state progress no longer matters, and a late progress event would overwrite
        // the claim text.
        _actionProgress.Reset();
        _canTakeReward.Reset();
        _takeReward = controller->OnTakeReward().Subscribe([this](Framework::IRewardController&) { RewardTaken(); });
        ShowComplete();
    }
    else
    {
        FollowProgress();
    }
    // Switched on last, once the gauge, text and icon already show the chosen state.
    SetActive(_watchVideoRewardedPanel, true);
    SetActive(_sidePanel, true);
}

void WatchAdsRewardedSidePanelLink::FollowProgress()
{
    TimerActionRewardedController* controller = Controller();
    if (controller == nullptr)
    {
        return;
    }
    // Undoes the claim state first, since this is also reached right after a reward was taken.
    _takeReward.Reset();
    SetActive(_fullSliderPanel, false);
    SetActive(_notifyIcon, false);
    if (WatchAdsRewardedIcon* icon = _watchAdsRewardedIcon.Get())
    {
        icon->Stop();
    }
    _actionProgress = controller->OnActionProgress().Subscribe([this]() { ShowProgress(); });
    // The change from counting to claiming: both counting subscriptions go, and the link listens
    // for the claim instead.
    _canTakeReward = controller->OnCanTakeReward().Subscribe([this]() {
        _actionProgress.Reset();
        _canTakeReward.Reset();
        if (TimerActionRewardedController* current = Controller())
        {
            _takeReward = current->OnTakeReward().Subscribe([this](Framework::IRewardController&) { RewardTaken(); });
        }
        ShowComplete();
    });
    // Events report later changes, so the present count has to be drawn once here.
    ShowProgress();
}

void WatchAdsRewardedSidePanelLink::ShowProgress()
{
    TimerActionRewardedController* controller = Controller();
    if (controller == nullptr)
    {
        return;
    }
    if (Platform::UI::Slider* slider = _progressSlider.Get())
    {
        slider->SetValueWithoutNotify(static_cast<float>(controller->ActionProgress()));
    }
    if (Platform::UI::Label* text = _progressText.Get())
    {
        text->SetText(
            Framework::BigNumbersHelper::FormatNumber(controller->ActionProgress(), "F0") + "/"
            + Framework::BigNumbersHelper::FormatNumber(controller->ActionCompleteValue(), "F0"));
    }
}

void WatchAdsRewardedSidePanelLink::ShowComplete()
{
    SetActive(_fullSliderPanel, true);
    if (Platform::UI::Slider* slider = _progressSlider.Get())
    {
        // Filled from the slider's own maximum, so the gauge is full whatever the count says.
        slider->SetValueWithoutNotify(slider->MaxValue());
    }
    if (Platform::UI::Label* text = _progressText.Get())
    {
        text->SetText(Platform::Engine::Current().GetLocalisation().Translate("ClaimReward"));
    }
    SetActive(_notifyIcon, true);
    if (WatchAdsRewardedIcon* icon = _watchAdsRewardedIcon.Get())
    {
        icon->Play();
    }
}

void WatchAdsRewardedSidePanelLink::RewardTaken()
{
    TimerActionRewardedController* controller = Controller();
    if (controller == nullptr)
    {
        return;
    }
    // Three outcomes: with no reward left the link hides, with another one ready it stays in the
    // claim state and keeps its subscription, and otherwise it counts again from the new progress.
    if (controller->RewardsLeft() <= 0)
    {
        _takeReward.Reset();
        Hide();
        return;
    }
    if (controller->CanTakeReward())
    {
        ShowComplete();
        return;
    }
    FollowProgress();
}

void WatchAdsRewardedSidePanelLink::Hide()
{
    SetActive(_fullSliderPanel, false);
    SetActive(_notifyIcon, false);
    if (WatchAdsRewardedIcon* icon = _watchAdsRewardedIcon.Get())
    {
        icon->Stop();
    }
    // Turns off this panel but leaves _sidePanel as it is, although ShowLink turns on both.
    SetActive(_watchVideoRewardedPanel, false);
}

void WatchAdsRewardedSidePanelLink::ShowWatchVideoRewarded()
{
    // Raised before the popup is looked up, so listeners hear of the tap even when no view is
    // found. The event is static and shared by all links.
    s_onInteract.Raise();
    if (Game::ScreenView* view = Game::ScreenView::Find(kPopupKey))
    {
        view->Show();
    }
}

void WatchAdsRewardedSidePanelLink::OnDestroy()
{
    // The handlers capture a plain this pointer, so none may stay subscribed once the link is
    // gone.
    _initialized.Reset();
    _timerRefresh.Reset();
    _actionProgress.Reset();
    _canTakeReward.Reset();
    _takeReward.Reset();
}

void WatchAdsRewardedSidePanelLink::Deserialize(const Platform::FieldReader& fields)
{
    Component::Deserialize(fields);
    // Controller and Start find the module by this key, so it has to be read before Start runs.
    fields.Read("_watchVideoRewardedModule", _moduleKey);
    _sidePanel.Read(fields, "_sidePanel");
    _watchVideoRewardedPanel.Read(fields, "_watchVideoRewardedPanel");
    _progressSlider.Read(fields, "_progressSlider");
    _fullSliderPanel.Read(fields, "_fullSliderPanel");
    _progressText.Read(fields, "_progressText");
    _watchAdsRewardedIcon.Read(fields, "_watchAdsRewardedIcon");
    _notifyIcon.Read(fields, "_notifyIcon");
}

} // namespace Screens::Store
