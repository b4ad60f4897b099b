#pragma once

#include "game/scene/ComponentLink.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/scene/Component.h"
#include "platform/time/Scheduler.h"
#include "services/purchases/IInAppPurchasesProvider.h"

#include <optional>
#include <string>

namespace Engagement::Deals {
class DealController;
}

namespace Framework {
class IRewardController;
}

namespace Platform::UI {
class Label;
class LocalizedText;
} // namespace Platform::UI

namespace Screens::Shop {

class PurchaseButton;
class ShopScreen;

/// A deal's row in the shop: its name, value badge, price and the time it stays on sale; it
/// leaves the list once the deal has ended or was bought. Its information action opens the
/// deal's popup. Fields: "_titleTextLocalize", "_valueTextLocalization", "_purchaseButton",
/// "_timeLeftContainer", "_timeLeftText", "_dealView" (the deal popup's view key).
class DealPanel final : public Platform::Component
{
public:
    void Setup(ShopScreen& screen, Engagement::Deals::DealController& deal);

    /// The price button.
    void Purchase();

    /// The information action: the deal's popup.
    void ShowDeal();

    /// Leaves the list (once).
    void Hide();

    /// The time text: the time left while the deal is on sale, "Deal_TimeInfo_End" after.
    void SetTimeLeft();

    const std::string& DealKey() const { return _dealKey; }

    bool IsHiding() const { return _isHiding; }

    void Deserialize(const Platform::FieldReader& fields) override;

    /// The record a pending payment of a deal grants later: the deal's own product reward, which
    /// buys the deal (counted towards its limit); none for a product without one.
    /// A deal's time on sale as its rows and popups write it, or the word that it has ended.
    static std::string TimeLeftText(const Engagement::Deals::DealController* deal);

    /// Pays a bought deal: the deal takes its purchase, the price button goes off and the reward
    /// popup shows the reward; `hide` runs once the player has claimed it (at once without a reward
    /// to show), through `claimed`. Answers the reward.
    static std::shared_ptr<Framework::IRewardController> GrantPurchase(
        Engagement::Deals::DealController& deal, PurchaseButton* button, Platform::Subscription& claimed,
        std::function<void()> hide);

    static std::optional<Services::Purchases::DeferredPurchase>
    DeferredPurchaseOf(Engagement::Deals::DealController* deal, Services::Purchases::InAppPurchaseProduct& product);

protected:
    void OnDestroy() override;

private:
    Engagement::Deals::DealController* Deal() const;
    void InAppPurchaseEndCallback(bool success);

    Platform::Ref<ShopScreen> _screen;
    Game::ComponentLink<Platform::UI::LocalizedText> _titleTextLocalize;
    Game::ComponentLink<Platform::UI::LocalizedText> _valueTextLocalization;
    Game::ComponentLink<PurchaseButton> _purchaseButton;
    Game::ComponentLink<Platform::Transform> _timeLeftContainer;
    Game::ComponentLink<Platform::UI::Label> _timeLeftText;
    std::string _dealView = "DealView";
    std::string _dealKey;
    Platform::ScheduleHandle _timeLeftRoutine;
    Platform::Subscription _inactive;
    Platform::Subscription _rewardHide;
    Platform::Subscription _dealHide;
    bool _isHiding = false;
};

} // namespace Screens::Shop
