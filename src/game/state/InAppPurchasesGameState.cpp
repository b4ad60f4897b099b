/*
 * Answers purchase questions by asking the purchases module, its controller or its settings at
 * each call, so no result is cached here. Events travel the other way: the constructor subscribes
 * to the controller, and each ended attempt is raised again as a bool. The handler captures this,
 * so the object must stay at its address while subscribed.
 */
#include "game/state/InAppPurchasesGameState.h"

#include "services/purchases/IInAppPurchasesProvider.h"
#include "services/purchases/InAppPurchaseProduct.h"
#include "services/purchases/InAppPurchaseResult.h"
#include "services/purchases/InAppPurchasesModule.h"
#include "services/purchases/InAppPurchasesSettings.h"

namespace Game {

InAppPurchasesGameState::InAppPurchasesGameState(Services::Purchases::InAppPurchasesModule& module)
    : _module(module)
{
    // The settings' provider lives as long as the settings, so one subscription serves every attempt.
    _purchaseEndSubscription = _module.Controller().OnInAppPurchaseEnd().Subscribe(
        [this](const Services::Purchases::InAppPurchaseResult& result) {
            // Listeners get false for an attempt that ended without completing.
            _onInAppPurchaseEnd.Raise(result.IsComplete());
        });
}

bool InAppPurchasesGameState::IsInitialized() const
{
    return _module.IsInitialized();
}

Platform::Sink<> InAppPurchasesGameState::OnInitialize()
{
    return _module.OnInitialize();
}

bool InAppPurchasesGameState::IsConnected() const
{
    return _module.Controller().IsConnected();
}

Platform::Sink<> InAppPurchasesGameState::OnConnect()
{
    return _module.Controller().OnConnect();
}

bool InAppPurchasesGameState::IsProductOwned(std::string_view productKey) const
{
    // A key that yields no product counts as not owned.
    const Services::Purchases::InAppPurchaseProduct* product = _module.Settings().GetProductByKey(productKey);
    return product != nullptr && product->Owned();
}

} // namespace Game
