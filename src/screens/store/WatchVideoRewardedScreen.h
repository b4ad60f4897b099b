#pragma once

#include "game/scene/screens/Popup.h"
#include "platform/core/Event.h"
#include "platform/scene/ComponentRef.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/LocalizedText.h"
#include "platform/ui/Slider.h"

#include <string>

namespace Economy {
class CurrencyReward;
class CurrencyRewardController;
} // namespace Economy

namespace Engagement::RewardedActions {
class TimerActionRewardedController;
class TimerActionRewardedModule;
} // namespace Engagement::RewardedActions

namespace Screens::Store {

class WatchVideoButton;

/// The watch-videos popup: a gauge of the videos watched towards the allowance, one mark per
/// video, the reward, a button to watch the next video and the button that takes the reward once
/// the count is reached. Taking it pays the currency once, flies the coins to their counter and
/// raises `OnWatchVideoRewarded`. Fields: those of `Popup`, and "_watchVideoRewardedModule"
/// (module key, "WatchVideosReward"), "_videosWatchedSlider", "_fullSliderImage",
/// "_infoTextLocalize", "_rewardText", "_takeRewardButton" (binds to
/// "WatchVideoRewardedScreen.TakeReward"), "_watchVideoButton" (object names),
/// "_sliderSeparatorTemplate" (layout key of one mark), "_adKey" (placement, "watchVideosReward").
/// Template: `assets/screens/WatchVideoRewarded.json`. Main thread only.
class WatchVideoRewardedScreen final : public Game::Popup
{
public:
    static constexpr const char* kInfoFullTerm = "WatchVideoRewarded_Info_Full";

    /// The take-reward button.
    void TakeReward();
    /// Fills the gauge, the texts and the buttons from the allowance.
    void SetVideosWatchValues(const Economy::CurrencyReward& reward);

    Engagement::RewardedActions::TimerActionRewardedModule* Module() const;

    /// Raised with the reward's controller each time a watch-videos reward is taken (here or in
    /// a widget of another popup).
    static Platform::Sink<Economy::CurrencyRewardController&> OnWatchVideoRewarded()
    {
        return Platform::Sink<Economy::CurrencyRewardController&>(s_onWatchVideoRewarded);
    }

    static void RaiseWatchVideoRewarded(Economy::CurrencyRewardController& controller)
    {
        s_onWatchVideoRewarded.Raise(controller);
    }

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void OnOpen() override;
    void OnDestroy() override;

private:
    void Setup();
    void Refresh();
    const Economy::CurrencyReward* Reward() const;
    Engagement::RewardedActions::TimerActionRewardedController* Controller() const;

    std::string _moduleKey = "WatchVideosReward";
    std::string _adKey = "watchVideosReward";
    std::string _sliderSeparatorTemplate;
    Platform::ComponentRef<Platform::UI::Slider> _videosWatchedSlider;
    Platform::ComponentRef<Platform::Transform> _fullSliderImage;
    Platform::ComponentRef<Platform::UI::LocalizedText> _infoTextLocalize;
    Platform::ComponentRef<Platform::UI::Label> _rewardText;
    Platform::ComponentRef<Platform::UI::Button> _takeRewardButton;
    Platform::ComponentRef<WatchVideoButton> _watchVideoButton;
    bool _setUp = false;
    bool _full = false;
    Platform::Subscription _progress;
    Platform::Subscription _canTake;
    Platform::Subscription _refresh;
    static inline Platform::Event<Economy::CurrencyRewardController&> s_onWatchVideoRewarded;
};

} // namespace Screens::Store
