/*
 * Ties names to the classes of the purchase services: the asset types go to the registry of the
 * given engine, the purchase condition's record to the shared config registry.
 */
#include "services/purchases/PurchasesTypes.h"

#include "framework/config/ConfigTypeRegistry.h"
#include "platform/app/Engine.h"
#include "services/purchases/Discount.h"
#include "services/purchases/InAppPurchaseProduct.h"
#include "services/purchases/InAppPurchasesModule.h"
#include "services/purchases/InAppPurchasesSettings.h"
#include "services/purchases/PurchaseCondition.h"

namespace Services::Purchases {

void RegisterPurchasesTypes(Platform::Engine& engine)
{
    auto& assets = engine.AssetTypes();
    assets.Register<InAppPurchasesModule>("InAppPurchasesModule");
    assets.Register<InAppPurchasesSettings>("InAppPurchasesSettings");
    assets.Register<InAppPurchaseProduct>("InAppPurchaseProduct");
    assets.Register<Discount>("Discount");

    // No name is passed here: the record class carries its own in `kTypeName`.
    Framework::ConfigTypeRegistry::Instance().Register<PurchaseConditionConfig>();
}

} // namespace Services::Purchases
