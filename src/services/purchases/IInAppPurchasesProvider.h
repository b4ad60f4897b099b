#pragma once

#include "framework/blocks/IReward.h"
#include "platform/core/Event.h"
#include "services/purchases/InAppPurchaseResult.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Services::Purchases {

class InAppPurchaseProduct;
class InAppPurchasesModule;
class ProductData;

/// Called once with the result of the purchase it was given to, on the main thread.
using PurchaseCallback = std::function<void(const InAppPurchaseResult&)>;

/// A purchase the store delivered that waits for `Complete`.
class IPurchase
{
public:
    virtual ~IPurchase() = default;
    virtual std::string ProductId() const = 0;
    /// The result record of the purchase (its transaction, receipt and price).
    virtual InAppPurchaseResult Process() const = 0;
    /// Confirms the purchase to the store, which then never delivers it again.
    virtual void Complete() = 0;
};

/// The store's data of one item.
class IProductDataBridge
{
public:
    virtual ~IProductDataBridge() = default;
    virtual std::string LocalizedPriceString() const = 0;
    virtual float LocalizedPrice() const = 0;
    virtual std::string LocalizedName() const = 0;
    virtual std::string LocalizedDescription() const = 0;
    virtual bool Owned() const = 0;
};

/// A reward recorded for a purchase whose payment is pending, granted when the payment arrives.
class DeferredPurchase final
{
public:
    DeferredPurchase(InAppPurchaseProduct* product, std::shared_ptr<Framework::IReward> reward)
        : _product(product)
        , _reward(std::move(reward))
    { }

    DeferredPurchase(
        InAppPurchaseProduct* product, std::shared_ptr<Framework::IReward> reward, std::vector<std::string> scenes)
        : _product(product)
        , _reward(std::move(reward))
        , _scenes(std::move(scenes))
    { }

    InAppPurchaseProduct* Product() const { return _product; }

    const std::shared_ptr<Framework::IReward>& Reward() const { return _reward; }

    /// Scene keys where the reward may be granted; empty: any scene.
    const std::vector<std::string>& Scenes() const { return _scenes; }

    bool operator==(const DeferredPurchase&) const = default;

private:
    InAppPurchaseProduct* _product = nullptr;
    std::shared_ptr<Framework::IReward> _reward;
    std::vector<std::string> _scenes;
};

/// Sells the catalogue. Every result is raised one frame after the store's answer, except a
/// refusal, which is answered before `PurchaseProduct` returns. Main thread only.
class IInAppPurchasesProvider
{
public:
    using PendingList = std::vector<std::shared_ptr<IPurchase>>;

    virtual ~IInAppPurchasesProvider() = default;

    virtual bool IsConnected() const = 0;
    virtual bool HasPendingPurchases() const = 0;
    /// Purchases delivered while none was in course; null before the first one.
    virtual const PendingList* PendingPurchases() const = 0;
    virtual const std::vector<DeferredPurchase>& DeferredPurchases() const = 0;

    virtual Platform::Sink<> OnConnect() = 0;
    /// A purchase delivered while none was in course (a pending payment that arrived).
    virtual Platform::Sink<std::shared_ptr<IPurchase>> OnDeferredInAppPurchaseReceive() = 0;
    /// Every result, after the caller that started the purchase has had its own.
    virtual Platform::Sink<const InAppPurchaseResult&> OnInAppPurchaseEnd() = 0;

    /// Keeps the module and rebuilds the deferred purchases from its save record.
    virtual void Setup(InAppPurchasesModule& context) = 0;
    /// Connects unless connected.
    virtual void Init() = 0;
    /// Drops everything scheduled; the lists stay.
    virtual void Dispose() = 0;

    /// Buys the item; `onEnd` gets this purchase's result and no other (a refusal at once).
    virtual void PurchaseProduct(const ProductData& productData, PurchaseCallback onEnd = nullptr) = 0;
    /// Confirms a delivered purchase, drops it from the pending list and drops its product's
    /// deferred record (saved at once).
    virtual void CompletePurchase(IPurchase& purchase) = 0;
    /// Appends and saves at once.
    virtual void AddDeferredPurchase(DeferredPurchase purchase) = 0;
    virtual std::optional<DeferredPurchase> GetDeferredPurchase(const InAppPurchaseProduct& product) const = 0;
    virtual std::shared_ptr<IProductDataBridge> GetProductDataBridge(std::string_view productId) = 0;
};

} // namespace Services::Purchases
