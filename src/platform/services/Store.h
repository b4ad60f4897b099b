#pragma once

#include "platform/services/Decimal.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

/// What kind of item the store sells.
enum class EStoreProductType : int
{
    Consumable = 0,
    NonConsumable = 1,
    Subscription = 2,
};

/// Why the store failed a purchase, in the store's own numbering.
enum class EStorePurchaseFailureReason : int
{
    PurchasingUnavailable = 0,
    ExistingPurchasePending = 1,
    ProductUnavailable = 2,
    SignatureInvalid = 3,
    UserCancelled = 4,
    PaymentDeclined = 5,
    DuplicateTransaction = 6,
    Unknown = 7,
};

/// Why the store could not be initialised.
enum class EStoreInitializationFailureReason : int
{
    PurchasingUnavailable = 0,
    NoProductsAvailable = 1,
    AppNotKnown = 2,
};

/// The listener's answer to a delivered purchase.
enum class EStoreProcessingResult : int
{
    /// The store may finish the transaction.
    Complete = 0,
    /// The purchase stays pending (and is delivered again at the next start) until confirmed.
    Pending = 1,
};

/// "PurchasingUnavailable", ... "Unknown"; "Reason<N>" for a number the store does not define.
std::string_view StorePurchaseFailureReasonName(EStorePurchaseFailureReason reason);
std::string_view StoreInitializationFailureReasonName(EStoreInitializationFailureReason reason);

/// How an item is listed in the store's catalogue: what a player sees before buying.
struct StoreListing
{
    /// The price in the currency below, as a decimal text ("4.99").
    std::string price;
    /// ISO 4217 code ("USD").
    std::string currencyCode;
    std::string title;
    std::string description;
};

/// An item to sell, as the game configures it.
struct StoreProductDefinition
{
    std::string id;
    EStoreProductType type = EStoreProductType::Consumable;
    StoreListing listing;
};

/// The store's data of one item.
struct StoreProductMetadata
{
    std::string localizedPriceString;
    Decimal localizedPrice;
    std::string localizedTitle;
    std::string localizedDescription;
    std::string isoCurrencyCode;
};

/// One item as the store knows it, with the receipt of its latest purchase when it has one.
struct StoreProduct
{
    std::string id;
    std::string storeSpecificId;
    EStoreProductType type = EStoreProductType::Consumable;
    StoreProductMetadata metadata;
    bool availableToPurchase = true;
    bool hasReceipt = false;
    /// The store's receipt JSON: {"Store", "TransactionID", "Payload"}; "Payload" is JSON text
    /// with "json" (the purchase record as JSON text) and "signature".
    std::string receipt;
    std::string transactionId;
};

class IStoreController;

/// Receives the store's answers, on the main thread. Each call is made from the store's own
/// scheduled work, never from inside a call the listener made.
class IStoreListener
{
public:
    virtual ~IStoreListener() = default;
    virtual void OnInitialized(IStoreController& controller) = 0;
    virtual void OnInitializeFailed(EStoreInitializationFailureReason reason, std::string_view message) = 0;
    /// A paid purchase; `Pending` keeps it at the store until `ConfirmPendingPurchase`.
    virtual EStoreProcessingResult ProcessPurchase(const StoreProduct& product) = 0;
    virtual void OnPurchaseFailed(const StoreProduct& product, EStorePurchaseFailureReason reason) = 0;
    /// The purchase was accepted but its payment is pending; it is delivered once paid.
    virtual void OnDeferredPurchase(const StoreProduct& product) = 0;
};

/// The initialised store.
class IStoreController
{
public:
    virtual ~IStoreController() = default;
    /// The item of that id or store-specific id; null when the store does not sell it.
    virtual const StoreProduct* FindProduct(std::string_view id) const = 0;
    virtual std::vector<const StoreProduct*> AllProducts() const = 0;
    /// Starts buying an item; the answer comes later through the listener.
    virtual void InitiatePurchase(std::string_view productId) = 0;
    /// Finishes the pending transaction of that item's receipt (the one the listener was given).
    virtual void ConfirmPendingPurchase(const StoreProduct& product) = 0;
};

/// The platform's store for in-app purchases. Main thread only.
class IStore
{
public:
    virtual ~IStore() = default;
    virtual bool IsNetworkReachable() const = 0;
    /// Starts the store with the game's items; later exactly one of `OnInitialized` or
    /// `OnInitializeFailed`. The listener must outlive the store or call `Shutdown` first.
    virtual void Initialize(IStoreListener& listener, std::vector<StoreProductDefinition> products) = 0;
    /// Forgets the listener and drops everything scheduled for it.
    virtual void Shutdown() = 0;
};

/// The store of the running engine.
namespace StoreService {
/// The one installed for the running engine; else a local store on the engine's data folder.
IStore& Current();
/// Whether `store` is the one installed for the running engine.
bool IsInstalled(const IStore* store);
/// Installs the store of the running engine; it serves until another is installed or another
/// engine runs.
void Install(std::unique_ptr<IStore> store);
} // namespace StoreService

} // namespace Platform
