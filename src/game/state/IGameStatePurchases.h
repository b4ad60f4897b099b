#pragma once

#include "platform/core/Event.h"

#include <string_view>

namespace Game {

/// What the game state asks of the in-app purchases: whether the module has initialised, whether
/// it has a store provider and that provider is connected, completed purchases, and whether a
/// product is owned. The purchases feature hands one to the game-state module; the game state
/// works without one (no payer detection, no repair of the no-adverts flag).
class IGameStatePurchases
{
public:
    virtual ~IGameStatePurchases() = default;

    virtual bool IsInitialized() const = 0;
    virtual Platform::Sink<> OnInitialize() = 0;
    /// Whether a store provider exists; when false, none of the provider's members below are used.
    virtual bool HasProvider() const = 0;
    virtual bool IsConnected() const = 0;
    virtual Platform::Sink<> OnConnect() = 0;
    /// Raised when a purchase attempt ends, with whether it completed.
    virtual Platform::Sink<bool> OnInAppPurchaseEnd() = 0;
    /// Whether the store reports the non-consumable product of that key as owned.
    virtual bool IsProductOwned(std::string_view productKey) const = 0;
};

} // namespace Game
