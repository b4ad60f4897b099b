#pragma once

#include "game/state/IGameStatePurchases.h"
#include "platform/core/Event.h"

namespace Services::Purchases {
class InAppPurchasesModule;
}

namespace Game {

/// The game state's view of the in-app purchases module: initialisation, the store provider's
/// connection, the end of each purchase attempt (completed or not) and the ownership of products.
/// Observes the module; the module outlives it (both are assets of the same scene's modules).
class InAppPurchasesGameState final : public IGameStatePurchases
{
public:
    explicit InAppPurchasesGameState(Services::Purchases::InAppPurchasesModule& module);

    bool IsInitialized() const override;
    Platform::Sink<> OnInitialize() override;

    bool HasProvider() const override { return true; }

    bool IsConnected() const override;
    Platform::Sink<> OnConnect() override;

    Platform::Sink<bool> OnInAppPurchaseEnd() override { return Platform::Sink<bool>(_onInAppPurchaseEnd); }

    bool IsProductOwned(std::string_view productKey) const override;

private:
    Services::Purchases::InAppPurchasesModule& _module;
    Platform::Event<bool> _onInAppPurchaseEnd;
    Platform::Subscription _purchaseEndSubscription;
};

} // namespace Game
