#pragma once

#include "game/scene/ComponentLink.h"
#include "game/scene/screens/Popup.h"
#include "services/purchases/InAppPurchaseResult.h"

namespace Platform::UI {
class LocalizedText;
}

namespace Screens::Shop {

/// Tells the player that a payment made earlier has arrived ("PRODUCT" is the item's name);
/// closing it grants the purchase. Fields: those of `Game::Popup` and "_contentText".
/// Template: `assets/screens/shop/DeferredInAppPurchaseCompleted.json`.
class DeferredInAppPurchaseCompletedScreen final : public Game::Popup
{
public:
    void Setup(const Services::Purchases::InAppPurchaseResult& result);

    void Deserialize(const Platform::FieldReader& fields) override;

private:
    Game::ComponentLink<Platform::UI::LocalizedText> _contentText;
};

} // namespace Screens::Shop
