#pragma once

#include "engagement/interactiveelements/DynamicInteractiveElement.h"
#include "game/scene/ComponentLink.h"
#include "game/scene/screens/Popup.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/tween/Tween.h"
#include "toolkit/behaviours/Behaviours.h"

#include <string>

namespace Platform::UI {
class Button;
class Image;
class LocalizedText;
} // namespace Platform::UI

namespace Screens::Offers {
class SwingingBar;
}

namespace Screens::Store {
class WatchVideoButton;
class WatchVideoRewardedWidget;
} // namespace Screens::Store

namespace Screens::Rewards {

/// The bonus-object popup: a tapped balloon or UFO that drew the advert chance paid its reward
/// and asks here for a multiplier. The popup shows the reward and offers a rewarded advert
/// ("die_SoftCurrency" or "die_HardCurrency") for the multiplier under the swinging bar's arrow
/// (the model's multiplier without a bar). It ends by telling the object its multiplier exactly
/// once, after its closing motion: the bar's value after a rewarded advert, 1 when closed without
/// one (also when it goes without closing). It cannot be closed during its intro or while the
/// advert plays. Fields: those of `Game::Popup`, "_closeTrigger", "_characterImage",
/// "_rewardTextLocalization" ("REWARD", "REWARD_COLOR"), "_watchVideoButton",
/// "_videoValueSwingingBar" (optional), "_watchVideoButtonTextLocalization" ("MULTIPLIER").
/// Template: `assets/screens/rewards/BonusRewardPopup.json`. Main thread only.
class DynamicInteractiveElementRewardScreen final : public Game::Popup
{
public:
    static constexpr const char* kAssetKey = "BonusRewardPopup";
    static constexpr double kBarWidenDuration = 0.1;

    DynamicInteractiveElementRewardScreen();
    ~DynamicInteractiveElementRewardScreen() override;
    DynamicInteractiveElementRewardScreen(const DynamicInteractiveElementRewardScreen&) = delete;
    DynamicInteractiveElementRewardScreen& operator=(const DynamicInteractiveElementRewardScreen&) = delete;

    /// The object being rewarded and what to tell it at the end.
    void Setup(
        Engagement::DynamicInteractiveElements::DynamicInteractiveElement& element,
        Engagement::DynamicInteractiveElements::DynamicInteractiveElement::MultiplierCallback onEnd);
    /// Closes, ending with `multiplier`.
    void Close(float multiplier);

    void AdEndCallback(bool rewarded);

    /// Whether a tap on the overlay or the close button closes it now.
    bool CanClose() const;

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void OnOpen() override;
    void OnDestroy() override;

private:
    void AllowClose(bool allowed);
    void ShowWatchVideosWidget();
    void SetMultiplierText(float multiplier);
    float AdvertMultiplier() const;
    void End();

    Game::ComponentLink<Platform::UI::Button> _closeTrigger;
    Game::ComponentLink<Platform::UI::Image> _characterImage;
    Game::ComponentLink<Platform::UI::LocalizedText> _rewardTextLocalization;
    Game::ComponentLink<Store::WatchVideoButton> _watchVideoButton;
    Game::ComponentLink<Offers::SwingingBar> _videoValueSwingingBar;
    Game::ComponentLink<Platform::UI::LocalizedText> _watchVideoButtonTextLocalization;
    std::string _watchVideoRewardedModule = "WatchVideosReward";
    Game::ComponentLink<Store::WatchVideoRewardedWidget> _watchVideoRewardedWidget;
    Platform::Ref<Engagement::DynamicInteractiveElements::DynamicInteractiveElement> _element;
    Engagement::DynamicInteractiveElements::DynamicInteractiveElement::MultiplierCallback _onEnd;
    float _endMultiplier = 1.0f;
    bool _ended = false;
    Platform::Tween::Sequence _intro;
    Platform::Subscription _barValue;
    Platform::Subscription _watchPressed;
    Platform::Subscription _hidden;
};

/// Answers the bonus objects' call for a multiplier with the bonus-object popup (template
/// "_assetKey"), while it is in the scene. Main thread only.
class DynamicInteractiveElementRewardView final : public Toolkit::UiBehaviour
{
public:
    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Show(
        Engagement::DynamicInteractiveElements::DynamicInteractiveElement& element,
        Engagement::DynamicInteractiveElements::DynamicInteractiveElement::MultiplierCallback onEnd);

    std::string _assetKey = DynamicInteractiveElementRewardScreen::kAssetKey;
    Platform::Subscription _adReward;
};

} // namespace Screens::Rewards
