#pragma once

#include "platform/core/Event.h"
#include "platform/scene/ComponentRef.h"
#include "platform/scene/Transform.h"
#include "platform/time/Scheduler.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/LocalizedText.h"
#include "platform/ui/Slider.h"
#include "toolkit/behaviours/Behaviours.h"

#include <string>

namespace Engagement::RewardedActions {
class TimerActionRewardedController;
class TimerActionRewardedModule;
} // namespace Engagement::RewardedActions

namespace Screens::Store {

/// The small side widget of the watch-videos allowance that other popups embed: it slides in,
/// shows the videos watched over those needed ("3/5") on a gauge, turns into a claim button once
/// the count is reached and pays the reward with flying coins. Fields: "_widgetPanel",
/// "_progressSlider", "_progressText", "_fullProgressSliderPanel", "_takeRewardButton" (binds to
/// "WatchVideoRewardedWidget.TakeReward"), "_rewardLocalizationParams" (object names),
/// "_showOnInit" (true), "_autoHide" (false), "_watchVideoRewardedModule" (module key,
/// "WatchVideosReward"). Main thread only.
class WatchVideoRewardedWidget final : public Toolkit::UiBehaviour
{
public:
    static constexpr float kHiddenX = 600.0f;
    static constexpr double kSlideDuration = 0.3;
    static constexpr double kAutoHideDelay = 3.0;

    void Init(Engagement::RewardedActions::TimerActionRewardedModule* module);
    void Show();
    void Hide();
    /// The claim button.
    void TakeReward();
    void CheckStatus();

    bool IsVisible() const { return _isVisible; }

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void ShowCount();
    void Unsubscribe();
    Engagement::RewardedActions::TimerActionRewardedController* Controller() const;

    Platform::ComponentRef<Platform::RectTransform> _widgetPanel;
    Platform::ComponentRef<Platform::UI::Slider> _progressSlider;
    Platform::ComponentRef<Platform::UI::Label> _progressText;
    Platform::ComponentRef<Platform::Transform> _fullProgressSliderPanel;
    Platform::ComponentRef<Platform::UI::Button> _takeRewardButton;
    Platform::ComponentRef<Platform::UI::LocalizedText> _rewardLocalizationParams;
    bool _showOnInit = true;
    bool _autoHide = false;
    std::string _moduleKey = "WatchVideosReward";
    Engagement::RewardedActions::TimerActionRewardedModule* _module = nullptr;
    bool _isVisible = false;
    Platform::Tween::Sequence _progressTween;
    Platform::Tween::Tween _slide;
    Platform::ScheduleHandle _hideRoutine;
    Platform::Subscription _timerRefresh;
    Platform::Subscription _actionProgress;
    Platform::Subscription _canTakeReward;
    Platform::Subscription _takeReward;
};

} // namespace Screens::Store
