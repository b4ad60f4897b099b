#pragma once

#include "game/scene/ComponentLink.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/scene/Component.h"

namespace Game {
class TimeJump;
}

namespace Platform::UI {
class Button;
class Label;
} // namespace Platform::UI

namespace Screens::Shop {

class ShopScreen;

/// A row of the shop that sells a time jump for pearls: its coins now, its price; buying asks
/// for confirmation first, and short of pearls opens the out-of-pearls offer instead. Fields:
/// "_titleText", "_purchaseButton", "_purchaseCostText", "_confirmView" (the confirmation's
/// template key).
class TimeJumpPanel final : public Platform::Component
{
public:
    void Setup(ShopScreen& screen, Game::TimeJump& timeJump);

    /// The buy button: opens the confirmation.
    void Purchase();

    /// The coins the jump earns now, as the row shows them.
    std::string IncomeText() const;

    static Platform::Sink<Game::TimeJump*> OnInteract() { return Platform::Sink<Game::TimeJump*>(s_onInteract); }

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void OnDestroy() override;

private:
    void ConfirmPurchaseView_OnConfirm();
    void StoreView_OnEnableChange(bool enabled);

    Platform::Ref<ShopScreen> _screen;
    Game::ComponentLink<Platform::UI::Label> _titleText;
    Game::ComponentLink<Platform::UI::Button> _purchaseButton;
    Game::ComponentLink<Platform::UI::Label> _purchaseCostText;
    std::string _confirmView = "ConfirmPurchase";
    Platform::Ref<Game::TimeJump> _timeJump;
    Platform::Subscription _confirm;
    Platform::Subscription _confirmHide;
    Platform::Subscription _enableChange;

    static inline Platform::Event<Game::TimeJump*> s_onInteract;
};

} // namespace Screens::Shop
