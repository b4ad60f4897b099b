#pragma once

#include "framework/persistence/PersistenceSettings.h"
#include "services/purchases/IInAppPurchasesProvider.h"

#include <memory>
#include <string_view>
#include <vector>

namespace Services::Purchases {

class Discount;
class InAppPurchaseProduct;

/// Settings of the purchase module. Fields: "_productsCatalog" (product asset names, in
/// catalogue order), "_discounts" (discount asset names, in priority order), "_provider"
/// ({"type": provider type, "fields": {...}}), "_autoCompletePurchase" (default true: a purchase
/// made in course is confirmed to the store by the provider, once its reward is granted and
/// saved), "_grantPendingPurchases" (default true: the module grants purchases that arrive
/// while none is in course), then the persistence settings' own.
class InAppPurchasesSettings final : public Framework::PersistenceSettings
{
public:
    InAppPurchasesSettings();
    ~InAppPurchasesSettings() override;

    void Deserialize(const Platform::FieldReader& fields) override;

    const std::vector<InAppPurchaseProduct*>& ProductsCatalog() const { return _productsCatalog; }

    const std::vector<Discount*>& Discounts() const { return _discounts; }

    /// Never null: a store provider when the asset names none or one that cannot be built.
    IInAppPurchasesProvider& Provider() const { return *_provider; }

    bool AutoCompletePurchase() const { return _autoCompletePurchase; }

    bool GrantPendingPurchases() const { return _grantPendingPurchases; }

    /// The first product of that key; null with the warning "Does not exist a product with key ...".
    InAppPurchaseProduct* GetProductByKey(std::string_view key) const;
    /// The first product whose main or discount item has that id; null with a warning.
    InAppPurchaseProduct* GetProductByProductId(std::string_view productId) const;
    /// The item of that id (main before discount); null with a warning.
    const ProductData* GetProductDataByProductId(std::string_view productId) const;

    /// For settings made in code (tests).
    void SetProductsCatalog(std::vector<InAppPurchaseProduct*> products) { _productsCatalog = std::move(products); }

    void SetDiscounts(std::vector<Discount*> discounts) { _discounts = std::move(discounts); }

    void SetProvider(std::unique_ptr<IInAppPurchasesProvider> provider);

    void SetAutoCompletePurchase(bool value) { _autoCompletePurchase = value; }

    void SetGrantPendingPurchases(bool value) { _grantPendingPurchases = value; }

private:
    std::vector<InAppPurchaseProduct*> _productsCatalog;
    std::vector<Discount*> _discounts;
    std::unique_ptr<IInAppPurchasesProvider> _provider;
    bool _autoCompletePurchase = true;
    bool _grantPendingPurchases = true;
};

} // namespace Services::Purchases
