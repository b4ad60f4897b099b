#pragma once

#include "game/scene/ComponentLink.h"
#include "game/scene/screens/Popup.h"
#include "platform/core/Event.h"
#include "platform/tween/Tween.h"

namespace Platform::UI {
class Button;
class Label;
class LocalizedText;
class Slider;
} // namespace Platform::UI

namespace Economy {
class CurrencyController;
}

namespace Economy::Generators {
class GeneratorsModule;
}

namespace Screens::Store {
class WatchVideoButton;
}

namespace Screens::Offers {

class OfflineRewardView;

/// "Welcome back!": what the tower earned while the player was away. The time away fills a gauge
/// against the offline cap while the earnings count up with it; then the player takes them as
/// they are (the claim button or a tap around the panel, from 1.5 s after the count), multiplies
/// them by watching a video ("offlineReward") or pays pearls for a bigger multiplier. The base
/// earnings were paid by the economy before the popup opened: the popup pays only a multiplier's
/// extra, once, and flies the whole amount to the coin counter as it closes. Fields: those of
/// `Game::Popup`, "_offlineTimeSlider", "_offlineTimeMaxFull" (shown instead of the gauge when
/// the cap was reached), "_offlineTimeText", "_offlineTimeFullText", "_offlineMaxTimeLocalizeText"
/// (parameter "MAX_OFFLINE_TIME"), "_rewardText" (parameter "OFFLINE_REWARD"),
/// "_watchVideoButton", "_watchVideoButtonLocalizeText" and "_purchaseButtonLocalizeText"
/// (parameter "MULTIPLIER"), "_purchaseMultiplierButton" (binds to
/// "OfflineRewardScreen.PayHardCurrency"), "_purchaseButtonCostText", "_claimButton" and
/// "_hideTrigger" (both bind to "Popup.Hide"), "_adKey". Template:
/// `assets/screens/offers/OfflineReward.json`. Main thread only.
class OfflineRewardScreen final : public Game::Popup
{
public:
    static constexpr double kAllowCloseDelay = 1.5;
    static constexpr double kCountUpDuration = 1.0;
    static constexpr double kDeclineDelay = 0.5;

    /// Once, when the view has created the screen.
    void Setup(OfflineRewardView& view);
    /// The time away (seconds) and what it earned, before the popup shows.
    void Setup(double offlineTime, double offlineReward);

    /// Pays the pearl price of the bigger multiplier; short of pearls, offers them instead.
    void PayHardCurrency();
    /// Takes the earnings as they are: the coins fly in, and the popup closes half a second later.
    void Hide() override;
    /// The back key declines too, but only once closing is allowed.
    void Back() override;
    /// Lets the claim button and the tap around the panel close the popup.
    void AllowClose();

    double OfflineReward() const { return _offlineReward; }

    double OfflineTime() const { return _offlineTime; }

    bool CloseAllowed() const { return _closeAllowed; }

    /// The whole intro: the popup's motion and the count-up (what a test steps past).
    double IntroDuration() const { return OpenDuration() + kCountUpDuration; }

    /// Raised after the player paid pearls for the multiplier (the currencies changed and their
    /// save was asked for), before the popup closes.
    static Platform::Sink<> OnPurchaseMultiplier() { return Platform::Sink<>(s_onPurchaseMultiplier); }

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void OnOpen() override;
    void OnDestroy() override;

private:
    Economy::Generators::GeneratorsModule* Generators() const;
    Economy::CurrencyController* CollectCurrency() const;
    float MaxOfflineTime() const;
    void ShowTime(float shownTime);
    void EndIntro();
    void OnWatchPressed();
    void AdEndCallback(bool rewarded);
    /// Pays `extra` more of the collect currency and multiplies what the popup will fly in.
    void PayMultiplier(double multiplier);
    void Close(bool rewarded);
    void SetCloseAllowed(bool allowed);
    void SetOffersEnabled(bool enabled);
    void CancelAllowClose();

    Game::ComponentLink<Platform::UI::Slider> _offlineTimeSlider;
    Game::ComponentLink<Platform::Transform> _offlineTimeMaxFull;
    Game::ComponentLink<Platform::UI::Label> _offlineTimeText;
    Game::ComponentLink<Platform::UI::Label> _offlineTimeFullText;
    Game::ComponentLink<Platform::UI::LocalizedText> _offlineMaxTimeLocalizeText;
    Game::ComponentLink<Platform::UI::LocalizedText> _rewardText;
    Game::ComponentLink<Store::WatchVideoButton> _watchVideoButton;
    Game::ComponentLink<Platform::UI::LocalizedText> _watchVideoButtonLocalizeText;
    Game::ComponentLink<Platform::UI::Button> _purchaseMultiplierButton;
    Game::ComponentLink<Platform::UI::Label> _purchaseButtonCostText;
    Game::ComponentLink<Platform::UI::LocalizedText> _purchaseButtonLocalizeText;
    Game::ComponentLink<Platform::UI::Button> _claimButton;
    Game::ComponentLink<Platform::UI::Button> _hideTrigger;
    std::string _adKey = "offlineReward";

    Platform::Ref<OfflineRewardView> _context;
    double _offlineReward = 0.0;
    double _offlineTime = 0.0;
    bool _closeAllowed = false;
    /// Set once a close has begun (declined or rewarded): nothing is paid or closed twice.
    bool _closing = false;
    Platform::Tween::Sequence _intro;
    Platform::Tween::Sequence _allowCloseRoutine;
    Platform::Tween::Sequence _declineRoutine;
    Platform::Subscription _watchPress;
    static inline Platform::Event<> s_onPurchaseMultiplier;
};

} // namespace Screens::Offers
