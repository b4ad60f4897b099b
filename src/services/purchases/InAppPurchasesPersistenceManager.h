#pragma once

#include "framework/persistence/PersistenceManager.h"
#include "services/purchases/InAppPurchasesSaveData.h"

namespace Services::Purchases {

class InAppPurchasesModule;

/// Keeps the purchase record in "<PersistenceKey>_<VersionName>.gd". The module saves it
/// synchronously only. Main thread only.
class InAppPurchasesPersistenceManager final
    : public Framework::PersistenceManager<InAppPurchasesModule, InAppPurchasesSaveData>
{
public:
    using PersistenceManager::PersistenceManager;
};

} // namespace Services::Purchases
