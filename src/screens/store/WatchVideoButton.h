#pragma once

#include "game/scene/screens/IAdView.h"
#include "game/scene/screens/Warning.h"
#include "platform/core/Event.h"
#include "platform/scene/ComponentRef.h"
#include "platform/scene/Transform.h"
#include "platform/time/Scheduler.h"
#include "toolkit/behaviours/Behaviours.h"
#include "toolkit/buttons/StyledButton.h"

#include <functional>
#include <string>

namespace Screens::Store {

/// The button that offers a reward for watching a video. A screen arms it with a placement and
/// a result callback (`OfferRewardedAd`); the player presses it, it runs the rewarded advert
/// through the scene's advert coordinator and reports whether to reward. A player who owns
/// no-ads is rewarded at once, without an advert, and sees the no-ads badge. A press while it is
/// disabled shows the "no video" toast. Every rewarded end raises the static `OnReward`. Fields:
/// "_watchVideoButton" (a `StyledButton` object whose "_action" binds to
/// "WatchVideoButton.WatchVideo" and "_disabledAction" to "WatchVideoButton.VideoNotAvailable"),
/// "_videoNotAvailableWarning" (a `Warning` object; the HUD's when none is given), "_noAdsIcon"
/// (object), "_showAdDelay" (seconds, 0). Main thread only.
class WatchVideoButton final : public Toolkit::UiBehaviour
{
public:
    /// Keeps the coordinator, shows the no-ads badge when it applies and disables the button.
    void Setup(Game::IAdView* adView);
    /// Arms an offer and enables the button; `rewardedAdCallback` gets each offer's end once.
    void OfferRewardedAd(const std::string& adKey, std::function<void(bool rewarded)> rewardedAdCallback);

    /// The player presses the enabled button.
    void WatchVideo();
    void ShowRewardedAd();
    void RewardedAdCallback(bool reward);
    /// The player presses the disabled button.
    void VideoNotAvailable();

    bool Enabled() const;
    void SetEnabled(bool enabled);

    const std::string& AdKey() const { return _adKey; }

    Platform::Sink<> OnPress() { return Platform::Sink<>(_onPress); }

    /// Raised whenever any watch-video button's offer ended rewarded.
    static Platform::Sink<> OnReward() { return Platform::Sink<>(s_onReward); }

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void OnDestroy() override;

private:
    void ShowNoAdsBadge(bool show);

    Platform::ComponentRef<Toolkit::StyledButton> _watchVideoButton;
    Platform::ComponentRef<Game::Warning> _videoNotAvailableWarning;
    Platform::ComponentRef<Platform::Transform> _noAdsIcon;
    float _showAdDelay = 0.0f;
    Game::IAdView* _adView = nullptr;
    std::string _adKey;
    std::function<void(bool)> _rewardedAdCallback;
    Platform::ScheduleHandle _delayedShow;
    Platform::Subscription _noAdsChange;
    Platform::Event<> _onPress;
    static inline Platform::Event<> s_onReward;
};

} // namespace Screens::Store
