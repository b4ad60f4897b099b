#pragma once

#include "game/scene/ComponentLink.h"
#include "game/scene/screens/Popup.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/tween/Tween.h"

#include <string>

namespace Platform::UI {
class Button;
class Image;
class Label;
class LocalizedText;
} // namespace Platform::UI

namespace Engagement::RewardedActions {
class TimerActionRewardedModule;
}

namespace Economy::Generators {
class GeneratorsModule;
}

namespace Game {
class ShopModule;
class TimeJump;
} // namespace Game

namespace Screens::Store {
class WatchVideoButton;
}

namespace Screens::Offers {

/// The boost offered for one video, after a purchase the coins could not pay: normal, or as an
/// offer whose boost lasts "offer multiplier" times longer. The tap around the panel closes it
/// from 0.5 s after it has opened (never while the video plays). Fields: those of `Game::Popup`,
/// "_temporaryBoostVideoRewardedModule" (asset), "_rewardText", "_offerRewardText",
/// "_watchVideoButton", "_hideTrigger". Template: `assets/screens/offers/PromoteTemporaryBoost.json`.
class PromoteTemporaryBoostScreen final : public Game::Popup
{
public:
    static constexpr double kAllowCloseDelay = 0.5;
    static constexpr const char* kAdKey = "temporaryBoost";
    static constexpr const char* kOfferAdKey = "temporaryBoostOffer";

    /// Before it opens: the normal form, or the offer with its multiplier.
    void Setup(bool offer, float offerMultiplier);

    bool Offer() const { return _offer; }

    float OfferMultiplier() const { return _offerMultiplier; }

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void OnOpen() override;
    void OnDestroy() override;

private:
    void AllowCloseLater(double delay);
    void SetCloseAllowed(bool allowed);
    void RewardedAdCallback(bool rewarded);

    Platform::Ref<Engagement::RewardedActions::TimerActionRewardedModule> _temporaryBoostVideoRewardedModule;
    Game::ComponentLink<Platform::UI::Label> _rewardText;
    Game::ComponentLink<Platform::UI::Label> _offerRewardText;
    Game::ComponentLink<Store::WatchVideoButton> _watchVideoButton;
    Game::ComponentLink<Platform::UI::Button> _hideTrigger;
    bool _offer = false;
    float _offerMultiplier = 1.0f;
    bool _setUp = false;
    Platform::Tween::Sequence _allowCloseRoutine;
    Platform::Tween::Tween _pulse;
    Platform::Subscription _watchPress;
};

/// One time jump offered for pearls, after a purchase the coins could not pay: normal, or as an
/// offer that jumps "offer multiplier" times as far (the plain worth struck through). Short of
/// pearls, the pearls are offered instead and nothing is paid. Fields: those of `Game::Popup`,
/// "_shopModule", "_generatorsModule" (assets), "_rewardImage", "_rewardTextLocalizeParams"
/// (parameter "VALUE"), "_offerRewardText", "_offerRewardValuePanel",
/// "_offerRewardValueTextLocalizeParams" (parameter "VALUE"), "_purchaseButton" (binds to
/// "PromoteTimeJumpScreen.Purchase"), "_purchasePriceText", "_hideTrigger". Template:
/// `assets/screens/offers/PromoteTimeJump.json`.
class PromoteTimeJumpScreen final : public Game::Popup
{
public:
    /// Before it opens: the jump, and the offer's multiplier when it is one.
    void Setup(Game::TimeJump& timeJump, bool offer, float offerMultiplier);

    /// The purchase button.
    void Purchase();

    /// The coins the promoted jump earns now.
    double TimeJumpPower() const { return _timeJumpPower; }

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void OnOpen() override;
    void OnDestroy() override;

private:
    Platform::Ref<Game::ShopModule> _shopModule;
    Platform::Ref<Economy::Generators::GeneratorsModule> _generatorsModule;
    Game::ComponentLink<Platform::UI::Image> _rewardImage;
    Game::ComponentLink<Platform::UI::LocalizedText> _rewardTextLocalizeParams;
    Game::ComponentLink<Platform::UI::Label> _offerRewardText;
    Game::ComponentLink<Platform::Transform> _offerRewardValuePanel;
    Game::ComponentLink<Platform::UI::LocalizedText> _offerRewardValueTextLocalizeParams;
    Game::ComponentLink<Platform::UI::Button> _purchaseButton;
    Game::ComponentLink<Platform::UI::Label> _purchasePriceText;
    Game::ComponentLink<Platform::UI::Button> _hideTrigger;
    Platform::Ref<Game::TimeJump> _timeJump;
    bool _offer = false;
    float _offerMultiplier = 1.0f;
    double _timeJumpPower = 0.0;
    Platform::Tween::Sequence _allowClose;
    Platform::Tween::Tween _pulse;
};

} // namespace Screens::Offers
