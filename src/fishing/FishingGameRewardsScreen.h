#pragma once

#include "game/scene/screens/ScreenBehaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/render/Color.h"
#include "platform/scene/ComponentRef.h"
#include "platform/time/Scheduler.h"
#include "platform/tween/Tween.h"
#include "screens/store/RewardLook.h"
#include "toolkit/behaviours/Behaviours.h"

#include <string>
#include <vector>

namespace Platform::UI {
class Button;
class Graphic;
class Image;
class Label;
class LocalizedText;
} // namespace Platform::UI

namespace Economy {
class CurrencyController;
class CurrencyModel;
class CurrencyRewardController;
} // namespace Economy

namespace Economy::Generators {
class TimeJumpRewardController;
}

namespace Framework {
class RandomRewardController;
class Scene;
} // namespace Framework

namespace Game {
class SpecialFishByRarityRewardController;
}

namespace Screens::Store {
class WatchVideoButton;
}

namespace Fishing {

class FishingGameModule;

/// The chest of the rewards screen as it drops in, waits closed, opens, waits open and goes away,
/// each step raised when its motion ends. Fields: "_closed", "_open" (the chest's two pictures).
/// Main thread only.
class ChestAnimation final : public Toolkit::UiBehaviour
{
public:
    /// Drops the chest in; `OnDropEnd` once it lands.
    void StartAnimation();
    /// Moves on from the state it waits in: closed to opening, open to a hop.
    void NextAnimation();
    /// The chest goes away; `OnGoAwayEnd` once it has.
    void LastAnimation();

    int State() const { return _animationState; }

    Platform::Sink<> OnDropEnd() { return Platform::Sink<>(_onDropEnd); }

    Platform::Sink<> OnIdleCloseEnd() { return Platform::Sink<>(_onIdleCloseEnd); }

    Platform::Sink<> OnOpeningEnd() { return Platform::Sink<>(_onOpeningEnd); }

    Platform::Sink<> OnGoAwayEnd() { return Platform::Sink<>(_onGoAwayEnd); }

    void Deserialize(const Platform::FieldReader& fields) override;

private:
    void ShowOpen(bool open);
    void Wobble();

    Platform::ObjectRef _closed;
    Platform::ObjectRef _open;
    int _animationState = 0;
    Platform::Tween::Tween _motion;
    Platform::Event<> _onDropEnd;
    Platform::Event<> _onIdleCloseEnd;
    Platform::Event<> _onOpeningEnd;
    Platform::Event<> _onGoAwayEnd;
};

/// What the trip caught, shown one kind at a time once it has been paid: the coins, pearls and
/// tickets of all catches of a kind counted up catch by catch (with an advert that multiplies
/// them), each special fish (or what it was sold for when already owned) and each chest, opened
/// with a tap. Then an end panel whose close returns to the tower. The trip's pearls are reported
/// once at the end (`OnHardCurrencyRewardsTake`). Nothing is paid here but an advert's extra,
/// saved at once. Fields: the widgets "_overlayImage", "_haloImage", "_rewardPanel",
/// "_rewardPicture", "_quantityText", "_rewardTextPanel", "_rewardTextPanelStroke",
/// "_rewardText", "_alternativeRewardPanel", "_alternativeRewardPanelStroke",
/// "_alternativeRewardText", "_specialFishOwnedText", "_chestAnimation", "_chestTrigger",
/// "_takeRewardButton", "_watchVideoButton", "_watchVideoText", "_endPanel",
/// "_characterImage", "_closeTrigger"; "_backScene", "_fishingGameModule", "_softCurrency",
/// "_hardCurrency", "_spinWheelTickets" (assets). Main thread only.
class FishingGameRewardsScreen final : public Game::Screen
{
public:
    /// The order of the reveal.
    enum class ERewardType : int
    {
        SoftCurrency = 0,
        HardCurrency = 1,
        SpinWheelTickets = 2,
        SpecialFish = 3,
        Chest = 4,
        End = 5,
    };

    static constexpr Platform::Render::Color GenericColor = Screens::Store::RewardLook::kGenericColor;
    static constexpr double REWARD_BUTTON_DELAY = 1.5;
    static constexpr double kNextRewardDelay = 0.5;
    static constexpr int kSoldPhrases = 3;

    /// Sorts the trip's catches by kind and selects the first.
    void Setup();
    /// The take button.
    void TakeReward();
    /// The chest trigger.
    void OpenChest();

    ERewardType CurrentRewardType() const { return _currentRewardType; }

    double CurrentCurrencyValue() const { return _currentCurrencyValue; }

    double TotalHardCurrencyEarned() const { return _totalHardCurrencyEarned; }

    /// The end panel is in and its close answers.
    bool CanClose() const;

    /// Raised once a trip, at the end of the reveal, with the pearls of the trip when above 0.
    static Platform::Sink<Economy::CurrencyModel*, double> OnHardCurrencyRewardsTake()
    {
        return Platform::Sink<Economy::CurrencyModel*, double>(s_onHardCurrencyRewardsTake);
    }

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void OnOpen() override;
    void PlayShowAnimation() override;
    void PlayHideAnimation(std::function<void()> done) override;
    void OnDestroy() override;

private:
    struct CurrencyKind
    {
        const char* sprite;
        Economy::CurrencyController* currency;
        float multiplier;
        double pulse;
    };

    void SelectReward();
    void HoldBackCounters();
    void ShowCurrentReward();
    void ShowCurrencyReward();
    void ShowSpecialFish();
    void ShowChest();
    void ShowEnd();
    Platform::Tween::Sequence ShowRewardPanel(float takeButtonY);
    void AppendTakeButton(Platform::Tween::Sequence& sequence);
    void NextReward(bool delayed);
    void CleanReward();
    void RewardedAdCallback(bool rewarded);
    void EnableButtons(bool enabled);
    void FlyCoins(const Economy::CurrencyController* currency, double amount, const Platform::GameObject* from);
    CurrencyKind Kind(ERewardType type) const;
    size_t CountOf(ERewardType type) const;
    double AmountOf(ERewardType type, size_t index) const;
    void SetRewardText(const std::string& text, Platform::Render::Color color);

    Platform::ComponentRef<Platform::UI::Graphic> _overlayImage;
    Platform::ComponentRef<Platform::UI::Graphic> _haloImage;
    Platform::ComponentRef<Platform::RectTransform> _rewardPanel;
    Platform::ComponentRef<Platform::UI::Image> _rewardPicture;
    Platform::ComponentRef<Platform::UI::Label> _quantityText;
    Platform::ComponentRef<Platform::RectTransform> _rewardTextPanel;
    Platform::ComponentRef<Platform::UI::Graphic> _rewardTextPanelStroke;
    Platform::ComponentRef<Platform::UI::Label> _rewardText;
    Platform::ComponentRef<Platform::RectTransform> _alternativeRewardPanel;
    Platform::ComponentRef<Platform::UI::Graphic> _alternativeRewardPanelStroke;
    Platform::ComponentRef<Platform::UI::Label> _alternativeRewardText;
    Platform::ComponentRef<Platform::UI::LocalizedText> _specialFishOwnedText;
    Platform::ComponentRef<ChestAnimation> _chestAnimation;
    Platform::ComponentRef<Platform::UI::Button> _chestTrigger;
    Platform::ComponentRef<Platform::UI::Button> _takeRewardButton;
    Platform::ComponentRef<Screens::Store::WatchVideoButton> _watchVideoButton;
    Platform::ComponentRef<Platform::UI::LocalizedText> _watchVideoText;
    Platform::ComponentRef<Platform::RectTransform> _endPanel;
    Platform::ComponentRef<Platform::RectTransform> _characterImage;
    Platform::ComponentRef<Platform::UI::Button> _closeTrigger;
    Platform::Ref<Framework::Scene> _backScene;
    Platform::Ref<FishingGameModule> _fishingGameModule;
    Platform::Ref<Economy::CurrencyController> _softCurrency;
    Platform::Ref<Economy::CurrencyController> _hardCurrency;
    Platform::Ref<Economy::CurrencyController> _spinWheelTickets;

    std::vector<Economy::Generators::TimeJumpRewardController*> _softCurrencyRewardControllers;
    std::vector<Economy::CurrencyRewardController*> _hardCurrencyRewardControllers;
    std::vector<Economy::CurrencyRewardController*> _spinWheelTicketsRewardControllers;
    std::vector<Framework::RandomRewardController*> _chestRewardControllers;
    std::vector<Game::SpecialFishByRarityRewardController*> _specialFishRewardControllers;
    ERewardType _currentRewardType = ERewardType::SoftCurrency;
    size_t _currentRewardIndex = 0;
    Platform::Ref<Economy::CurrencyController> _currentCurrency;
    double _currentCurrencyValue = 0.0;
    double _totalHardCurrencyEarned = 0.0;
    bool _soldShowing = false;
    bool _chestShowing = false;
    bool _endShown = false;
    bool _heldBack = false;
    Platform::Tween::Sequence _motion;
    Platform::ScheduleHandle _next;
    Platform::Subscription _chestEvent;
    Platform::Subscription _watchPress;
    static inline Platform::Event<Economy::CurrencyModel*, double> s_onHardCurrencyRewardsTake;
};

/// Opens the rewards screen 0.8 s after the trip has ended, with the scene's currency counters.
/// Fields: "_fishingGameModule" (the module asset), "_assetKey" (the screen's template, shown
/// through its `ScreenView`), "_economyCanvas" (the counters' object).
class FishingGameRewardsView final : public Toolkit::UiBehaviour
{
public:
    static constexpr double kShowDelay = 0.8;

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Subscribe();

    Platform::Ref<FishingGameModule> _fishingGameModule;
    std::string _assetKey;
    Platform::ObjectRef _economyCanvas;
    Platform::Subscription _initialize;
    Platform::Subscription _stateChange;
};

} // namespace Fishing
