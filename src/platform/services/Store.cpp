/*
 * Keeps the one store that serves the running engine and gives the store's failure reasons their
 * names. The store sits in a process-wide holder stamped with the engine's generation, which is
 * how Current and IsInstalled tell a store of this engine from one left by an earlier engine.
 */
#include "platform/services/Store.h"

#include "platform/services/IServiceHost.h"
#include "platform/services/LocalStore.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"

#include <cassert>

namespace Platform {

namespace {
struct InstalledStore
{
    std::unique_ptr<IStore> store;
    // The engine generation the store was installed under; it has no meaning while `store` is
    // null.
    uint64_t generation = 0;
};

InstalledStore& Installed()
{
    static InstalledStore installed;
    return installed;
}
} // namespace

std::string_view StorePurchaseFailureReasonName(EStorePurchaseFailureReason reason)
{
    switch (reason)
    {
        case EStorePurchaseFailureReason::PurchasingUnavailable:
            return "PurchasingUnavailable";
        case EStorePurchaseFailureReason::ExistingPurchasePending:
            return "ExistingPurchasePending";
        case EStorePurchaseFailureReason::ProductUnavailable:
            return "ProductUnavailable";
        case EStorePurchaseFailureReason::SignatureInvalid:
            return "SignatureInvalid";
        case EStorePurchaseFailureReason::UserCancelled:
            return "UserCancelled";
        case EStorePurchaseFailureReason::PaymentDeclined:
            return "PaymentDeclined";
        case EStorePurchaseFailureReason::DuplicateTransaction:
            return "DuplicateTransaction";
        case EStorePurchaseFailureReason::Unknown:
            return "Unknown";
    }
    return "Unknown";
}

std::string_view StoreInitializationFailureReasonName(EStoreInitializationFailureReason reason)
{
    switch (reason)
    {
        case EStoreInitializationFailureReason::PurchasingUnavailable:
            return "PurchasingUnavailable";
        case EStoreInitializationFailureReason::NoProductsAvailable:
            return "NoProductsAvailable";
        case EStoreInitializationFailureReason::AppNotKnown:
            return "AppNotKnown";
    }
    return "Unknown";
}

namespace StoreService {

// A returned reference lasts only until the store is replaced, by Install or by the first Current
// call under another engine generation, so fetch it anew rather than keep it.
IStore& Current()
{
    assert(IServiceHost::HasCurrent() && "the store needs a running engine");
    IServiceHost& engine = ServiceHost();
    InstalledStore& installed = Installed();
    if (!installed.store || installed.generation != engine.Generation())
    {
        // The new store is built before the assignment destroys the old one, so for a moment both
        // exist.
        installed.store = std::make_unique<LocalStore>(engine.DataDir());
        installed.generation = engine.Generation();
    }
    return *installed.store;
}

// Compares addresses without touching `store`, so a pointer to a destroyed store may be passed. It
// never creates a store.
bool IsInstalled(const IStore* store)
{
    const InstalledStore& installed = Installed();
    return store != nullptr && installed.store.get() == store && IServiceHost::HasCurrent()
        && installed.generation == ServiceHost().Generation();
}

// Destroys the store held before. After a null `store`, the next Current call makes a LocalStore.
void Install(std::unique_ptr<IStore> store)
{
    assert(IServiceHost::HasCurrent() && "the store needs a running engine");
    InstalledStore& installed = Installed();
    installed.store = std::move(store);
    installed.generation = ServiceHost().Generation();
}

} // namespace StoreService

} // namespace Platform
