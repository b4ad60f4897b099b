#pragma once

#include "game/scene/ComponentLink.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/scene/Component.h"
#include "services/purchases/IInAppPurchasesProvider.h"

#include <optional>

namespace Game {
class CurrencyPack;
}

namespace Platform::UI {
class Label;
class LocalizedText;
} // namespace Platform::UI

namespace Screens::Shop {

class PurchaseButton;
class ShopScreen;

/// A row of the shop that sells a pack of pearls or tickets for real money. A completed purchase
/// pays the pack through the shop and flies its amount to the counter; a pending one pays it when
/// the payment arrives. Fields: "_infoText", "_purchaseButton", "_tagPanel", "_tagText".
class CurrencyPackPanel final : public Platform::Component
{
public:
    void Setup(ShopScreen& screen, Game::CurrencyPack& pack);

    /// The price button.
    void Purchase();

    Game::CurrencyPack* Pack() const { return _currencyPack.Get(); }

    static Platform::Sink<Game::CurrencyPack*> OnInteract()
    {
        return Platform::Sink<Game::CurrencyPack*>(s_onInteract);
    }

    void Deserialize(const Platform::FieldReader& fields) override;

private:
    void InAppPurchaseEndCallback(bool success);
    std::optional<Services::Purchases::DeferredPurchase>
    GetDeferredPurchaseCallback(Services::Purchases::InAppPurchaseProduct& product) const;

    Platform::Ref<ShopScreen> _screen;
    Game::ComponentLink<Platform::UI::Label> _infoText;
    Game::ComponentLink<PurchaseButton> _purchaseButton;
    Game::ComponentLink<Platform::Transform> _tagPanel;
    Game::ComponentLink<Platform::UI::LocalizedText> _tagText;
    Platform::Ref<Game::CurrencyPack> _currencyPack;

    static inline Platform::Event<Game::CurrencyPack*> s_onInteract;
};

/// The pending record a seller leaves for a payment that arrives later: its reward, limited to
/// the scenes the product allows.
std::optional<Services::Purchases::DeferredPurchase>
MakeDeferredPurchase(Services::Purchases::InAppPurchaseProduct& product, std::shared_ptr<Framework::IReward> reward);

} // namespace Screens::Shop
