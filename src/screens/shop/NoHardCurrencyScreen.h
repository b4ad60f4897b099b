#pragma once

#include "game/scene/ComponentLink.h"
#include "game/scene/screens/Popup.h"
#include "game/state/NotEnoughCurrencyFactory.h"
#include "platform/core/Event.h"
#include "services/purchases/IInAppPurchasesProvider.h"

#include <optional>
#include <string>

namespace Economy {
class CurrencyModel;
}

namespace Platform::UI {
class LocalizedText;
}

namespace Screens::Shop {

class PurchaseButton;

/// The out-of-pearls offer: given the pearls missing, the factory "_factory" names the pack that
/// covers them; buying it grants those pearls and a bonus of coins worth "_timeJump" seconds of
/// the tower's income. Fields: those of `Game::Popup`, "_factory" (asset), "_purchaseButton",
/// "_text" (parameters "HARD_CURRENCY_REWARD", "SOFT_CURRENCY_REWARD"), "_timeJump",
/// "_economyModule", "_hardCurrency", "_generatorsModule". Template:
/// `assets/screens/shop/NoHardCurrency.json`. Main thread only.
class NoHardCurrencyScreen final : public Game::Popup
{
public:
    /// The template of the offer in the screens list.
    static constexpr const char* kAssetKey = "NoHardCurrency";

    /// Opens the offer for a shortfall; false (nothing opens) for a shortfall of 0 or less, or
    /// when no pack covers it (logged).
    static bool Offer(double hardCurrencyNeeded);

    /// Picks the pack for the shortfall and fills the popup; false when no pack covers it.
    bool Setup(double hardCurrencyNeeded);

    /// The purchase button.
    void Purchase();

    const Game::CurrencyDeal& Deal() const { return _currencyDeal; }

    /// The coins the bonus is worth now.
    double SoftCurrencyBonus() const;

    /// Raised with the pearls offered when the purchase button is pressed.
    static Platform::Sink<double> OnInteract() { return Platform::Sink<double>(s_onInteract); }

    /// Raised once a completed purchase has been granted.
    static Platform::Sink<const Economy::CurrencyModel*, double> OnPurchase()
    {
        return Platform::Sink<const Economy::CurrencyModel*, double>(s_onPurchase);
    }

    void Deserialize(const Platform::FieldReader& fields) override;

private:
    void InAppPurchaseEndCallback(bool success);
    std::optional<Services::Purchases::DeferredPurchase>
    GetDeferredPurchaseCallback(Services::Purchases::InAppPurchaseProduct& product) const;

    Game::NotEnoughCurrencyFactory* _notEnoughCurrencyFactory = nullptr;
    Game::ComponentLink<PurchaseButton> _purchaseButton;
    Game::ComponentLink<Platform::UI::LocalizedText> _noHardCurrencyTextLocalization;
    int _timeJump = 3600;
    std::string _economyModule = "Economy";
    std::string _hardCurrency = "Pearls";
    std::string _generatorsModule = "Generators";
    Game::CurrencyDeal _currencyDeal;

    static inline Platform::Event<double> s_onInteract;
    static inline Platform::Event<const Economy::CurrencyModel*, double> s_onPurchase;
};

} // namespace Screens::Shop
