/*
 * Builds the record for a payment that completes later, turning the product's scene rule into the
 * list of scenes where its reward may be granted.
 */
#include "screens/shop/DeferredPurchases.h"

#include "framework/scenes/Scene.h"
#include "framework/scenes/ScenesManager.h"
#include "services/purchases/InAppPurchaseProduct.h"

#include <string>

namespace Screens::Shop {

std::optional<Services::Purchases::DeferredPurchase>
MakeDeferredPurchase(Services::Purchases::InAppPurchaseProduct& product, std::shared_ptr<Framework::IReward> reward)
{
    using EScenes = Services::Purchases::InAppPurchaseProduct::EPurchaseScenes;
    switch (product.PurchaseScenesMode())
    {
        case EScenes::CurrentOnPurchase:
        {
            const Framework::Scene* scene = Framework::ScenesManager::CurrentScene();
            // The list holds exactly one key, an empty one when no scene is current. The product
            // is passed by address and the reward is moved in.
            return Services::Purchases::DeferredPurchase(
                &product, std::move(reward), {scene != nullptr ? scene->Key() : std::string()});
        }
        case EScenes::Any:
            return Services::Purchases::DeferredPurchase(&product, std::move(reward));
        case EScenes::Configure:
            return Services::Purchases::DeferredPurchase(&product, std::move(reward), product.PurchaseScenes());
    }
    // Reached only by a mode outside the three cases.
    return std::nullopt;
}

} // namespace Screens::Shop
