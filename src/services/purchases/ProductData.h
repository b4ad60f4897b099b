#pragma once

#include "platform/services/Store.h"
#include "services/purchases/IInAppPurchasesProvider.h"

#include <memory>
#include <string>

namespace Platform {
class FieldReader;
}

namespace Services::Purchases {

class InAppPurchasesModule;

/// One store item of a product. Fields: "_useDifferentStoreIds", "_id", "_androidStoreId",
/// "_placeholderLocalizedPrice" (USD, shown while the store has not answered), and the item's
/// listing in the store's catalogue: "_storePrice" (decimal text; the placeholder price when
/// missing), "_currencyCode" ("USD" when missing), "_title", "_description".
class ProductData final
{
public:
    ProductData() = default;

    ProductData(std::string id, float placeholderLocalizedPrice)
        : _id(std::move(id))
        , _placeholderLocalizedPrice(placeholderLocalizedPrice)
    { }

    void Deserialize(const Platform::FieldReader& fields);

    /// The Android store id when different ids are used, else the common id.
    const std::string& Id() const { return _useDifferentStoreIds ? _androidStoreId : _id; }

    /// The store's text; before that "$" and the placeholder price with two decimals.
    std::string LocalizedPriceString() const;
    float LocalizedPrice() const;
    /// The store's name; before that the id.
    std::string LocalizedName() const;
    std::string LocalizedDescription() const;
    /// The store's answer; false before it has one.
    bool Owned() const;

    float PlaceholderLocalizedPrice() const { return _placeholderLocalizedPrice; }

    /// How the store lists the item.
    Platform::StoreListing Listing() const;

    const std::shared_ptr<IProductDataBridge>& DataBridge() const { return _dataBridge; }

    void Init(std::shared_ptr<IProductDataBridge> bridge) { _dataBridge = std::move(bridge); }

    /// Buys this item through the module's provider; `onEnd` gets this purchase's result once.
    void Purchase(InAppPurchasesModule& context, PurchaseCallback onEnd) const;

private:
    bool _useDifferentStoreIds = false;
    std::string _id;
    std::string _androidStoreId;
    float _placeholderLocalizedPrice = 0.0f;
    std::string _storePrice;
    std::string _currencyCode;
    std::string _title;
    std::string _description;
    std::shared_ptr<IProductDataBridge> _dataBridge;
};

} // namespace Services::Purchases
