#pragma once

#include "services/purchases/IInAppPurchasesProvider.h"

#include <memory>
#include <optional>

namespace Framework {
class IReward;
}

namespace Services::Purchases {
class InAppPurchaseProduct;
}

namespace Screens::Shop {

/// The record a payment that arrives later is granted from: `reward`, in the scenes the product
/// allows (the scene it was bought in, any scene, or the product's own list). None for a product
/// whose scene rule is unknown.
std::optional<Services::Purchases::DeferredPurchase>
MakeDeferredPurchase(Services::Purchases::InAppPurchaseProduct& product, std::shared_ptr<Framework::IReward> reward);

} // namespace Screens::Shop
