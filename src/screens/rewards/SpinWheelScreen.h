#pragma once

#include "framework/update/UpdateManager.h"
#include "game/scene/ComponentLink.h"
#include "game/scene/screens/Popup.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Graphic.h"

#include <memory>
#include <string>
#include <vector>

namespace Framework {
class IReward;
class IRewardController;
class RandomRewardController;
} // namespace Framework

namespace Platform::UI {
class Button;
class Image;
class Label;
class LocalizedText;
} // namespace Platform::UI

namespace Toolkit {
class StyledButton;
}

namespace Economy {
class EconomyModule;
class CurrencyController;
class CurrencyModel;
} // namespace Economy

namespace Engagement::RewardedActions {
class TimerActionRewardedController;
class TimerActionRewardedModule;
} // namespace Engagement::RewardedActions

namespace Screens::Store {
class WatchVideoButton;
class WatchVideoRewardedWidget;
} // namespace Screens::Store

namespace Game {
class LinkToStore;
}

namespace Screens::Rewards {

/// The wheel's face: its sprite drawn turned by its object's rotation (degrees, counter-clockwise
/// as the scene's), which the interface's plain images do not follow. Field: "sprite".
class WheelFace final : public Platform::UI::Graphic
{
public:
    /// One loop of the idle turn: three turns in `kLoopTurn` s, then still for the rest.
    static constexpr double kLoopTurn = 3.0;
    static constexpr double kLoopLength = 5.4;

    const std::string& Sprite() const { return _sprite; }

    /// Turns three times every few seconds on its own, worked out as it is drawn (nothing runs
    /// while nobody draws it), or stops at rest.
    void SetLooping(bool looping);

    bool IsLooping() const { return _looping; }

    /// The extra angle of the idle turn `seconds` after it began.
    static float LoopAngle(double seconds);

    void Draw(Platform::UI::UiDrawContext& context, const Platform::Render::RectF& rect, float alpha) override;

    bool AcceptsTouchAt(Platform::Vector2 /*rootPoint*/) const override { return false; }

    void Deserialize(const Platform::FieldReader& fields) override;

private:
    std::string _sprite;
    bool _looping = false;
    double _loopStart = 0.0;
};

/// One prize of the wheel: its label shows what the prize pays (coins for a time jump worth their
/// present income, the amount of a currency) and its icon the currency's. Fields: "_text"
/// (label), "_icon" (image).
class SpinWheelSector final : public Platform::Component
{
public:
    void Setup(const Framework::IReward* reward);

    void Deserialize(const Platform::FieldReader& fields) override;

private:
    void Show(const Economy::CurrencyModel& model, double value);

    Game::ComponentLink<Platform::UI::Label> _text;
    Game::ComponentLink<Platform::UI::Image> _icon;
};

/// The spin wheel: a turn is paid by a rewarded advert ("spinWheel", one of the free spins of the
/// allowance) or by one ticket (no free spin used). Each turn takes the allowance's random prize
/// first and saves it, then turns the wheel until the prize's sector stops under the pointer, then
/// flies the prize's coins. Free spins refill on the allowance's timer, whose countdown shows while
/// the count is below the maximum. Fields: those of `Game::Popup`, "_spinWheelModule",
/// "_economyModule" (assets), "_ticketsCurrency" (currency key), "_closeButton", "_wheel",
/// "_sectors" (in prize order), "_sectorRadius", "_spinsQuantityText" ("SPINS_CURRENT",
/// "SPINS_TOTAL"), "_spinsCooldownText" ("COOLDOWN_TIMELEFT"), "_ticketsText" ("TICKETS"), "_purchaseButton",
/// "_watchVideoButton", "_shopLinks" (the shop links of the HUD and the popup, off while a turn
/// runs or its advert plays), "_watchVideoRewardedModule" (asset) and "_watchVideoRewardedWidget"
/// (its widget, shown again after each advert turn while its reward is still to come), "_adKey". Template:
/// `assets/screens/rewards/SpinWheelPopup.json`. Main thread only.
class SpinWheelScreen final : public Game::Popup, public Framework::IUpdatable
{
public:
    /// The wheel turns a fixed step per prize index: it holds eight prizes.
    static constexpr float kStepDegrees = 45.0f;
    static constexpr float kExtraTurnsDegrees = 1080.0f;
    static constexpr double kSpinDelay = 0.1;
    static constexpr double kSpinDuration = 3.0;
    static constexpr double kLandDelay = 0.3;

    SpinWheelScreen();
    ~SpinWheelScreen() override;
    SpinWheelScreen(const SpinWheelScreen&) = delete;
    SpinWheelScreen& operator=(const SpinWheelScreen&) = delete;

    /// The purchase button: one turn for one ticket (the tickets offer when there is none).
    void PurchaseSpin();

    /// The stack's back action: refused with the warning sound while a turn runs.
    void Back() override;

    void OnUpdate() override;

    bool IsSpinning() const { return _isSpinning; }

    bool CooldownActive() const { return _cooldownActive; }

    void SetCooldownActive(bool active);

    /// Where the wheel's sectors go for a wheel turned `wheelDegrees`: sector i's angle clockwise
    /// from the top, in [0, 360).
    static float SectorAngle(int index, float sectorDegrees, float wheelDegrees);
    /// The angle a turn ends on for the picked prize (turned to from a wheel between 0 and 360).
    static float LandingAngle(int pickedIndex);

    /// Raised after a ticket was paid for a turn, before the turn.
    static Platform::Sink<> OnSpinWheelTicket() { return Platform::Sink<>(s_onSpinWheelTicket); }

    /// Raised after a rewarded advert paid for a turn, before the turn.
    static Platform::Sink<> OnSpinWheelAd() { return Platform::Sink<>(s_onSpinWheelAd); }

    /// Raised once per turn with the turn's prize, once it is taken and before the wheel moves.
    static Platform::Sink<Framework::IRewardController&> OnTakeReward()
    {
        return Platform::Sink<Framework::IRewardController&>(s_onTakeReward);
    }

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void OnOpen() override;
    void OnDestroy() override;

private:
    void Setup();
    Engagement::RewardedActions::TimerActionRewardedController* Allowance() const;
    Economy::CurrencyController* Tickets() const;
    void SetSpinValues();
    void SetTicketsValue();
    void RefreshCountdown();
    void PlaceSectors();
    void OfferAdvert();
    void OnSpinAdded();
    void WatchVideoPressed();
    void AdEndCallback(bool rewarded);
    void Spin(bool notSpinWithAds);
    void TakePrize(bool notSpinWithAds);
    void Land();
    void SetControlsEnabled(bool enabled);
    void SetShopLinksEnabled(bool enabled);
    void SetUpdating(bool updating);
    void SaveEconomy() const;

    Platform::Ref<Engagement::RewardedActions::TimerActionRewardedModule> _spinWheelModule;
    Platform::Ref<Economy::EconomyModule> _economyModule;
    std::string _ticketsCurrency = "Tickets";
    Game::ComponentLink<Platform::UI::Button> _closeButton;
    Game::ComponentLink<Platform::Transform> _wheel;
    std::vector<Game::ComponentLink<SpinWheelSector>> _sectors;
    float _sectorRadius = 280.0f;
    Game::ComponentLink<Platform::UI::LocalizedText> _spinsQuantityText;
    Game::ComponentLink<Platform::UI::LocalizedText> _spinsCooldownText;
    Game::ComponentLink<Platform::UI::LocalizedText> _ticketsText;
    Game::ComponentLink<Toolkit::StyledButton> _purchaseButton;
    Game::ComponentLink<Store::WatchVideoButton> _watchVideoButton;
    std::vector<Game::ComponentLink<Game::LinkToStore>> _shopLinks;
    Platform::Ref<Engagement::RewardedActions::TimerActionRewardedModule> _watchVideoRewardedModule;
    Game::ComponentLink<Store::WatchVideoRewardedWidget> _watchVideoRewardedWidget;
    std::string _adKey = "spinWheel";
    float _sectorAngle = kStepDegrees;
    bool _setUp = false;
    bool _isSpinning = false;
    bool _cooldownActive = false;
    bool _updating = false;
    std::unique_ptr<Framework::IRewardController> _turnReward;
    Platform::Tween::Tween _turn;
    Platform::Tween::Sequence _wait;
    Platform::Subscription _spinAdded;
    Platform::Subscription _watchPressed;
    Platform::Subscription _ticketsBought;

    static inline Platform::Event<> s_onSpinWheelTicket;
    static inline Platform::Event<> s_onSpinWheelAd;
    static inline Platform::Event<Framework::IRewardController&> s_onTakeReward;
};

} // namespace Screens::Rewards
