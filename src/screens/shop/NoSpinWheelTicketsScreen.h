#pragma once

#include "game/scene/screens/Popup.h"
#include "platform/core/Event.h"
#include "platform/scene/ComponentRef.h"
#include "services/purchases/IInAppPurchasesProvider.h"

#include <optional>
#include <string>

namespace Economy {
class CurrencyModel;
}

namespace Platform::UI {
class LocalizedText;
}

namespace Services::Purchases {
class InAppPurchaseProduct;
}

namespace Screens::Shop {

class PurchaseButton;

/// The out-of-tickets offer of the spin wheel: one store product that grants "_spinWheelTicketsValue"
/// tickets, bought through the purchase flow; a payment that arrives later grants the same
/// tickets. Fields: those of `Game::Popup`, "_iapProduct" (asset), "_spinWheelTicketsValue",
/// "_purchaseButton", "_text" (parameter "SPINWHEEL_TICKETS_REWARD"), "_economyModule",
/// "_ticketsCurrency". Template: `assets/screens/shop/NoSpinWheelTickets.json`. Main thread only.
class NoSpinWheelTicketsScreen final : public Game::Popup
{
public:
    static constexpr const char* kAssetKey = "NoSpinWheelTickets";

    /// Opens the offer; false when the scene has none or it sells nothing (logged).
    static bool Offer();

    /// The purchase button.
    void Purchase();

    int Tickets() const { return _spinWheelTicketsValue; }

    /// Raised with the tickets offered when the purchase button is pressed.
    static Platform::Sink<int> OnInteract() { return Platform::Sink<int>(s_onInteract); }

    /// Raised once a completed purchase has been granted.
    static Platform::Sink<const Economy::CurrencyModel*, int> OnPurchase()
    {
        return Platform::Sink<const Economy::CurrencyModel*, int>(s_onPurchase);
    }

    void Deserialize(const Platform::FieldReader& fields) override;

protected:
    void OnOpen() override;

private:
    void InAppPurchaseEndCallback(bool success);
    std::optional<Services::Purchases::DeferredPurchase>
    GetDeferredPurchaseCallback(Services::Purchases::InAppPurchaseProduct& product) const;

    Services::Purchases::InAppPurchaseProduct* _iapProduct = nullptr;
    int _spinWheelTicketsValue = 5;
    Platform::ComponentRef<PurchaseButton> _purchaseButton;
    Platform::ComponentRef<Platform::UI::LocalizedText> _noSpinWheelTicketsTextLocalization;
    std::string _economyModule = "Economy";
    std::string _ticketsCurrency = "Tickets";

    static inline Platform::Event<int> s_onInteract;
    static inline Platform::Event<const Economy::CurrencyModel*, int> s_onPurchase;
};

} // namespace Screens::Shop
