#pragma once

#include "platform/core/Object.h"
#include "platform/time/Scheduler.h"
#include "services/purchases/IInAppPurchasesProvider.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Platform {
class FieldReader;
}

namespace Services::Purchases {

/// What every provider shares: the module, the in-course purchase with its caller, the pending
/// and deferred lists, the three events and the deliveries one frame after the store's answer.
/// Main thread only.
class InAppPurchasesProviderBase : public IInAppPurchasesProvider, public Platform::Object
{
public:
    InAppPurchasesProviderBase();
    ~InAppPurchasesProviderBase() override;

    /// Reads the provider's own fields from the settings asset.
    virtual void Deserialize(const Platform::FieldReader& fields);

    bool IsConnected() const override { return _isConnected; }

    bool HasPendingPurchases() const override { return _pendingPurchases && !_pendingPurchases->empty(); }

    const PendingList* PendingPurchases() const override { return _pendingPurchases ? &*_pendingPurchases : nullptr; }

    const std::vector<DeferredPurchase>& DeferredPurchases() const override { return _deferredPurchases; }

    Platform::Sink<> OnConnect() override { return Platform::Sink<>(_onConnect); }

    Platform::Sink<std::shared_ptr<IPurchase>> OnDeferredInAppPurchaseReceive() override
    {
        return Platform::Sink<std::shared_ptr<IPurchase>>(_onDeferredInAppPurchaseReceive);
    }

    Platform::Sink<const InAppPurchaseResult&> OnInAppPurchaseEnd() override
    {
        return Platform::Sink<const InAppPurchaseResult&>(_onInAppPurchaseEnd);
    }

    void Setup(InAppPurchasesModule& context) override;
    void Init() override;
    void CompletePurchase(IPurchase& purchase) override;
    void AddDeferredPurchase(DeferredPurchase purchase) override;
    std::optional<DeferredPurchase> GetDeferredPurchase(const InAppPurchaseProduct& product) const override;

    /// Whether a purchase started by `PurchaseProduct` is in course, and of which item.
    bool IsPurchasing() const { return _inAppPurchasing.has_value(); }

    InAppPurchasesModule* Context() const { return _context; }

protected:
    struct PurchaseInCourse
    {
        std::string productId;
        PurchaseCallback onEnd;
    };

    virtual void Connect() = 0;

    /// Refuses at once: the caller's `onEnd`, then the event's observers.
    void Refuse(const ProductData& productData, EInAppPurchaseError error, PurchaseCallback onEnd);
    /// Marks the purchase as in course.
    void BeginPurchase(const ProductData& productData, PurchaseCallback onEnd);
    /// Whether the in-course purchase is of that item (or of the item whose store-specific id it is).
    bool IsInCourse(std::string_view productId) const;
    /// Whether the caller or an observer will receive the in-course purchase's result.
    bool SomebodyListens() const;
    /// Next frame: the in-course caller's `onEnd`, the event, then `afterHandlers` (when the
    /// result was delivered), the in-course flag cleared and "Purchase completed!".
    void DeliverEnd(InAppPurchaseResult result, std::function<void()> afterHandlers = nullptr);
    /// Queues a purchase that arrived while none was in course and announces it next frame.
    void DeliverReceive(std::shared_ptr<IPurchase> purchase);
    /// Sets the connection, gives every product its store data, then raises `OnConnect`.
    void Connected();

    void ClearInCourse() { _inAppPurchasing.reset(); }

    /// Cancels the scheduled call and empties the handle.
    static void Cancel(Platform::ScheduleHandle& handle);

    InAppPurchasesModule* _context = nullptr;
    bool _isConnected = false;
    Platform::ScheduleHandle _connectCoroutine;

private:
    std::optional<PurchaseInCourse> _inAppPurchasing;
    uint64_t _purchaseSerial = 0;
    std::optional<PendingList> _pendingPurchases;
    std::vector<DeferredPurchase> _deferredPurchases;
    Platform::Event<> _onConnect;
    Platform::Event<std::shared_ptr<IPurchase>> _onDeferredInAppPurchaseReceive;
    Platform::Event<const InAppPurchaseResult&> _onInAppPurchaseEnd;
};

} // namespace Services::Purchases
