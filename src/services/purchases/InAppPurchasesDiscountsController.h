#pragma once

#include "platform/core/Event.h"

#include <memory>
#include <vector>

namespace Services::Purchases {

class DiscountController;
class InAppPurchaseProduct;
class InAppPurchasesModule;

/// Runs every configured discount and decides, for each product, which running discount applies:
/// the earliest listed one that covers it. Main thread only.
class InAppPurchasesDiscountsController final
{
public:
    explicit InAppPurchasesDiscountsController(InAppPurchasesModule& context);
    ~InAppPurchasesDiscountsController();
    InAppPurchasesDiscountsController(const InAppPurchasesDiscountsController&) = delete;
    InAppPurchasesDiscountsController& operator=(const InAppPurchasesDiscountsController&) = delete;

    /// Starts the discounts, restoring the running ones from the save record.
    void Init();

    /// The running discounts, in priority order.
    std::vector<DiscountController*> GetCurrentDiscounts() const;
    /// The running discounts that began through a condition (the ones saved), in priority order.
    std::vector<DiscountController*> GetCurrentDiscountsWithPersistence() const;

    void CheckProductsDiscounts(const std::vector<InAppPurchaseProduct*>& products);

    void Dispose();

    Platform::Sink<DiscountController&> OnDiscountBegin()
    {
        return Platform::Sink<DiscountController&>(_onDiscountBegin);
    }

    Platform::Sink<DiscountController&> OnDiscountEnd() { return Platform::Sink<DiscountController&>(_onDiscountEnd); }

private:
    void AddDiscount(DiscountController& controller);
    void RemoveDiscount(DiscountController& controller);

    InAppPurchasesModule& _context;
    std::vector<std::unique_ptr<DiscountController>> _discountsControllers;
    std::vector<Platform::Subscription> _subscriptions;
    Platform::Event<DiscountController&> _onDiscountBegin;
    Platform::Event<DiscountController&> _onDiscountEnd;
};

} // namespace Services::Purchases
