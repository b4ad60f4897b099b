#pragma once

#include "platform/core/Event.h"
#include "platform/scene/ComponentRef.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "toolkit/behaviours/Behaviours.h"

#include <string>

namespace Engagement::RewardedActions {
class TimerActionRewardedController;
} // namespace Engagement::RewardedActions

namespace Screens::Store {

/// The link's icon: while the reward waits it hops and squashes in a loop of 1.68 s. Field:
/// "_icon" (object). Main thread only.
class WatchAdsRewardedIcon final : public Toolkit::UiBehaviour
{
public:
    void Play();
    void Stop();

    bool IsPlaying() const { return _tween.IsActive(); }

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void OnDisable() override { Stop(); }

private:
    Platform::ComponentRef<Platform::RectTransform> _icon;
    Platform::Tween::Sequence _tween;
    float _originalPosY = 0.0f;
};

/// The HUD's link to the watch-videos popup: the videos watched over those needed ("3/5") on a
/// small gauge, or once the count is reached "Claim" with a hopping icon and a badge; hidden
/// while the allowance has no reward left, until its refresh gives one back. Fields:
/// "_watchVideoRewardedModule" (module key, "WatchVideosReward"), "_sidePanel",
/// "_watchVideoRewardedPanel", "_progressSlider", "_fullSliderPanel", "_progressText",
/// "_watchAdsRewardedIcon", "_notifyIcon" (object names); the link binds to
/// "WatchAdsRewardedSidePanelLink.ShowWatchVideoRewarded". Main thread only.
class WatchAdsRewardedSidePanelLink final : public Toolkit::SerializedUiBehaviour
{
public:
    /// The link: opens the watch-videos popup.
    void ShowWatchVideoRewarded();

    static Platform::Sink<> OnInteract() { return Platform::Sink<>(s_onInteract); }

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void SetUp();
    void CheckStatus();
    void ShowLink();
    void ShowProgress();
    void ShowComplete();
    void FollowProgress();
    void RewardTaken();
    void Hide();
    Engagement::RewardedActions::TimerActionRewardedController* Controller() const;

    std::string _moduleKey = "WatchVideosReward";
    Platform::ComponentRef<Platform::Transform> _sidePanel;
    Platform::ComponentRef<Platform::Transform> _watchVideoRewardedPanel;
    Platform::ComponentRef<Platform::UI::Slider> _progressSlider;
    Platform::ComponentRef<Platform::Transform> _fullSliderPanel;
    Platform::ComponentRef<Platform::UI::Label> _progressText;
    Platform::ComponentRef<WatchAdsRewardedIcon> _watchAdsRewardedIcon;
    Platform::ComponentRef<Platform::Transform> _notifyIcon;
    Platform::Subscription _initialized;
    Platform::Subscription _timerRefresh;
    Platform::Subscription _actionProgress;
    Platform::Subscription _canTakeReward;
    Platform::Subscription _takeReward;
    static inline Platform::Event<> s_onInteract;
};

} // namespace Screens::Store
