#pragma once

#include "framework/blocks/IReward.h"
#include "platform/core/Event.h"
#include "platform/scene/DataAsset.h"
#include "services/purchases/ProductData.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Services::Purchases {

class DiscountController;
class InAppPurchasesModule;

/// A sellable product: its main store item, optionally a discount item sold while a discount
/// covers it, its type and the reward a purchase grants. Fields: "_mainProductData",
/// "_hasDiscount", "_discountProductData" (product data objects), "_type", "_deferredPurchaseMode",
/// "_purchaseReward" (a reward record), "_purchaseScenesMode", "_purchaseScenes". Main thread only.
class InAppPurchaseProduct final : public Platform::DataAsset
{
public:
    enum class EProductType : int32_t
    {
        Consumable = 0,
        NonConsumable = 1,
        Subscription = 2,
    };

    enum class EDeferredPurchaseMode : int32_t
    {
        CreateOnPurchase = 0,
        CreateOnReceive = 1,
        Configure = 2,
    };

    enum class EPurchaseScenes : int32_t
    {
        CurrentOnPurchase = 0,
        Any = 1,
        Configure = 2,
    };

    InAppPurchaseProduct() = default;
    ~InAppPurchaseProduct() override;

    void Deserialize(const Platform::FieldReader& fields) override;

    ProductData& MainProductData() { return _mainProductData; }

    const ProductData& MainProductData() const { return _mainProductData; }

    bool HasDiscountProduct() const { return _hasDiscount; }

    ProductData& DiscountProductData() { return _discountProductData; }

    const ProductData& DiscountProductData() const { return _discountProductData; }

    EProductType Type() const { return _type; }

    EDeferredPurchaseMode DeferredPurchaseMode() const { return _deferredPurchaseMode; }

    EPurchaseScenes PurchaseScenesMode() const { return _purchaseScenesMode; }

    const std::vector<std::string>& PurchaseScenes() const { return _purchaseScenes; }

    /// The reward a purchase of this product grants; null when none is configured.
    const std::shared_ptr<Framework::IReward>& PurchaseReward() const { return _purchaseReward; }

    InAppPurchasesModule* Context() const { return _context; }

    DiscountController* Discount() const { return _currentDiscount; }

    bool IsCoveredByDiscount() const { return _currentDiscount != nullptr; }

    /// The discount item while a discount applies, else the main item.
    const ProductData& CurrentProductData() const;

    const std::string& CurrentProductId() const { return CurrentProductData().Id(); }

    std::string CurrentLocalizedPrice() const { return CurrentProductData().LocalizedPriceString(); }

    std::string MainLocalizedPrice() const { return _mainProductData.LocalizedPriceString(); }

    std::string DiscountLocalizedPrice() const { return _discountProductData.LocalizedPriceString(); }

    /// Only a non-consumable is ever owned: when the store says so of its main or discount item.
    bool Owned() const;

    void Setup(InAppPurchasesModule& module) { _context = &module; }

    /// Takes the store data of its items from the module's provider.
    void Init();

    /// Switches to the discount item; nothing without discount data or for the current discount.
    void ApplyDiscount(DiscountController& discount);
    void RemoveDiscount();

    /// Buys the current item through the module the product was set up with; without one the
    /// purchase fails at once with `StoreNotInitialized`.
    void Purchase(PurchaseCallback onEnd) const;

    /// 1 - discount price / main price (0.25 for a quarter off); 0 when the main price is 0.
    float GetDiscountRatio() const;

    DeferredPurchase GetDeferredPurchase();

    /// Raised with the product when its current discount changes.
    Platform::Sink<InAppPurchaseProduct&> OnCurrentDiscountChange()
    {
        return Platform::Sink<InAppPurchaseProduct&>(_onCurrentDiscountChange);
    }

    /// For products made in code (tests).
    void SetProductData(ProductData main, std::optional<ProductData> discount);

    void SetType(EProductType type) { _type = type; }

    void SetPurchaseReward(std::shared_ptr<Framework::IReward> reward) { _purchaseReward = std::move(reward); }

private:
    ProductData _mainProductData;
    bool _hasDiscount = false;
    ProductData _discountProductData;
    EProductType _type = EProductType::Consumable;
    EDeferredPurchaseMode _deferredPurchaseMode = EDeferredPurchaseMode::CreateOnPurchase;
    std::shared_ptr<Framework::IReward> _purchaseReward;
    EPurchaseScenes _purchaseScenesMode = EPurchaseScenes::CurrentOnPurchase;
    std::vector<std::string> _purchaseScenes;
    InAppPurchasesModule* _context = nullptr;
    DiscountController* _currentDiscount = nullptr;
    Platform::Event<InAppPurchaseProduct&> _onCurrentDiscountChange;
};

} // namespace Services::Purchases
