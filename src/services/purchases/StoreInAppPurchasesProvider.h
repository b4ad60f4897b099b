#pragma once

#include "platform/services/Store.h"
#include "services/purchases/InAppPurchasesProviderBase.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Services::Purchases {

class StoreInAppPurchasesProvider;

/// The store's data of one item.
class StoreProductDataBridge final : public IProductDataBridge
{
public:
    StoreProductDataBridge(StoreInAppPurchasesProvider& provider, const Platform::StoreProduct* storeData)
        : _provider(&provider)
        , _storeData(storeData)
    { }

    /// Null when the store does not sell the item.
    const Platform::StoreProduct* StoreData() const { return _storeData; }

    std::string LocalizedPriceString() const override;
    float LocalizedPrice() const override;
    std::string LocalizedName() const override;
    std::string LocalizedDescription() const override;
    /// A non-consumable with a receipt.
    bool Owned() const override;

private:
    StoreInAppPurchasesProvider* _provider;
    const Platform::StoreProduct* _storeData;
};

/// The purchase record inside a receipt's payload.
struct StoreJsonData
{
    std::string orderId;
    std::string packageName;
    std::string productId;
    int64_t purchaseTime = 0;
    int32_t purchaseState = 0;
    std::string purchaseToken;

    /// Nothing (logged) for text that is not such a record.
    static std::optional<StoreJsonData> FromJson(std::string_view text);
};

/// A receipt's payload: the purchase record as JSON text and its signature.
struct StorePayloadData
{
    std::optional<StoreJsonData> JsonData;
    std::string signature;
    std::string json;

    /// Nothing (logged) for text that is not a payload object; a payload whose purchase record
    /// is not readable keeps `JsonData` empty, with a warning.
    static std::optional<StorePayloadData> FromJson(std::string_view text);
};

/// A store receipt: {"Store", "TransactionID", "Payload"}.
struct StoreReceipt
{
    std::optional<StorePayloadData> PayloadData;
    std::string Store;
    std::string TransactionID;
    std::string Payload;

    /// Nothing (logged) for text that is not a receipt object with a readable payload.
    static std::optional<StoreReceipt> FromJson(std::string_view text);
};

/// A purchase the store delivered, waiting for its confirmation.
class StorePurchase final : public IPurchase
{
public:
    StorePurchase(StoreInAppPurchasesProvider& provider, Platform::StoreProduct product)
        : _provider(&provider)
        , _product(std::move(product))
    { }

    std::string ProductId() const override { return _product.id; }

    InAppPurchaseResult Process() const override;
    void Complete() override;

    const Platform::StoreProduct& Product() const { return _product; }

private:
    StoreInAppPurchasesProvider* _provider;
    Platform::StoreProduct _product;
};

/// Sells the catalogue through the platform store: configures it with every item, retries
/// every 15 s until the store is ready, turns its answers into results one frame later, queues
/// purchases it delivers while none is in course, and confirms a purchase only once its
/// reward is granted and saved. Main thread only.
class StoreInAppPurchasesProvider final : public InAppPurchasesProviderBase, public Platform::IStoreListener
{
public:
    static constexpr double kRetryDelay = 15.0;
    static constexpr std::string_view kTransactionServer = "LOCALSTORE";
    static constexpr std::string_view kTransactionArea = "IAP";
    /// A receipt longer than this is not read.
    static constexpr size_t kMaxReceiptSize = size_t{64} * 1024;

    StoreInAppPurchasesProvider();
    ~StoreInAppPurchasesProvider() override;

    void Dispose() override;
    void PurchaseProduct(const ProductData& productData, PurchaseCallback onEnd = nullptr) override;
    std::shared_ptr<IProductDataBridge> GetProductDataBridge(std::string_view productId) override;

    void OnInitialized(Platform::IStoreController& controller) override;
    void OnInitializeFailed(Platform::EStoreInitializationFailureReason reason, std::string_view message) override;
    Platform::EStoreProcessingResult ProcessPurchase(const Platform::StoreProduct& product) override;
    void OnPurchaseFailed(const Platform::StoreProduct& product, Platform::EStorePurchaseFailureReason reason) override;
    void OnDeferredPurchase(const Platform::StoreProduct& product) override;

    /// -10 minus the store's reason for reasons 0 to 6; `Unknown` (-15) for any other.
    static EInAppPurchaseError GetError(Platform::EStorePurchaseFailureReason reason);
    /// The `Completed` result of a delivered product; an `Error` result (`SignatureInvalid`)
    /// when its receipt is not readable.
    InAppPurchaseResult ProcessPurchaseProduct(const Platform::StoreProduct& product) const;
    /// Confirms a delivered purchase to the store.
    void ConfirmPendingPurchase(const Platform::StoreProduct& product);

    /// The store in use: the platform's, unless a test gives its own (kept by the test).
    void SetStore(Platform::IStore* store) { _storeOverride = store; }

protected:
    void Connect() override;

private:
    Platform::IStore& Store() const;
    /// After the caller had its result: save the grant, then confirm.
    void ConfirmAfterGrant(const std::shared_ptr<StorePurchase>& purchase, const InAppPurchaseResult& result);

    Platform::IStoreController* _store = nullptr;
    Platform::IStore* _storeOverride = nullptr;
    Platform::IStore* _initializedWith = nullptr;
    bool _initializing = false;
};

} // namespace Services::Purchases
