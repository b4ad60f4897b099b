#pragma once

#include "game/scene/ComponentLink.h"
#include "game/scene/screens/Popup.h"
#include "game/scene/screens/View.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/scene/ComponentRef.h"
#include "platform/time/Scheduler.h"

#include <memory>
#include <string>
#include <vector>

namespace Engagement::Deals {
class DealController;
}

namespace Framework {
class IReward;
class IRewardController;
} // namespace Framework

namespace Platform::UI {
class Image;
class Label;
class LocalizedText;
} // namespace Platform::UI

namespace Screens::Offers {
class SpecialFishPanel;
}

namespace Screens::Shop {

class PurchaseButton;

/// One reward row of a deal popup: a currency's icon and amount, or a time jump's coins now.
/// Fields: "_iconImage", "_descriptionTextLocalization" (parameter "VALUE").
class RewardPanel final : public Platform::Component
{
public:
    /// False (nothing shown) for a reward of another kind.
    bool Setup(const Framework::IReward* reward);

    void Deserialize(const Platform::FieldReader& fields) override;

private:
    Game::ComponentLink<Platform::UI::Image> _iconImage;
    Game::ComponentLink<Platform::UI::LocalizedText> _descriptionTextLocalization;
    Platform::ComponentRef<Offers::SpecialFishPanel> _specialFishPanel;
};

/// The popup of one deal: its name, value badge, rewards (one row each; rows beyond the
/// bundle are hidden), price and the time it stays on sale; it closes when the deal ends and
/// after the reward of a purchase has been claimed. Fields: those of `Game::Popup`,
/// "_titleTextLocalize", "_valueTextLocalization", "_timeLeftContainer", "_timeLeftText",
/// "_rewardPanels" (objects), "_purchaseButton". Templates: `assets/screens/shop/<Deal>DealScreen.json`.
class DealScreen final : public Game::Popup
{
public:
    void Setup(Engagement::Deals::DealController& deal, bool forceDiscount);

    /// The price button.
    void Purchase();

    const std::string& DealKey() const { return _dealKey; }

    /// Raised after a deal bought in the popup was granted.
    static Platform::Sink<Engagement::Deals::DealController&, Framework::IRewardController*> OnPurchase()
    {
        return Platform::Sink<Engagement::Deals::DealController&, Framework::IRewardController*>(s_onPurchase);
    }

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void OnOpen() override;
    void PlayHideAnimation(std::function<void()> done) override;
    void OnDestroy() override;

private:
    Engagement::Deals::DealController* Deal() const;
    void SetTimeLeft();
    void InAppPurchaseEndCallback(bool success);

    Game::ComponentLink<Platform::UI::LocalizedText> _titleTextLocalize;
    Game::ComponentLink<Platform::UI::LocalizedText> _valueTextLocalization;
    Game::ComponentLink<Platform::Transform> _timeLeftContainer;
    Game::ComponentLink<Platform::UI::Label> _timeLeftText;
    std::vector<Game::ComponentLink<RewardPanel>> _rewardPanels;
    Game::ComponentLink<PurchaseButton> _purchaseButton;
    std::string _dealsModule = "Deals";
    std::string _dealKey;
    Platform::ScheduleHandle _timeLeftRoutine;
    Platform::Subscription _inactive;
    Platform::Subscription _rewardHide;

    static inline Platform::Event<Engagement::Deals::DealController&, Framework::IRewardController*> s_onPurchase;
};

/// The scene's deal popups: `Show` opens the popup of a deal (template "<deal key>DealScreen"),
/// and a deal that asks to open by itself does so 3 s after the last screen has closed (and after
/// the offline earnings' popup on its way), checking again after each wait. Fields: "_dealsModule" (module key),
/// "_autoImpressionDelay" (3 s). Main thread only.
class DealView final : public Game::View<DealScreen>
{
public:
    static constexpr double kAutoImpressionDelay = 3.0;

    DealView();
    ~DealView() override;
    DealView(const DealView&) = delete;
    DealView& operator=(const DealView&) = delete;

    /// Opens the deal's popup, or refills the open one with this deal.
    void Show(Engagement::Deals::DealController& deal, bool forceDiscount);

    std::string AssetKey() const override { return _screenPathPrefix + "DealScreen"; }

    /// The first live deal view of the loaded scenes, or null.
    static DealView* Find();

    void HideEnd() override;

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Init();
    void StartAutoImpression(const std::string& dealKey);

    std::string _dealsModule = "Deals";
    double _autoImpressionDelay = kAutoImpressionDelay;
    std::string _screenPathPrefix;
    Platform::Subscription _initialize;
    Platform::Subscription _autoImpress;
    Platform::Subscription _openScreenHide;
    Platform::Subscription _loadComplete;
    Platform::ScheduleHandle _wait;
};

} // namespace Screens::Shop
