/*
 * Holds a product's main and discount items and picks the one that is sold. Setup must come before
 * Init, which takes the items' store data through the module, and before Purchase, which buys
 * through it. ApplyDiscount and RemoveDiscount move one unowned pointer, and whether it is null
 * decides which item CurrentProductData, and so Purchase, works with.
 */
#include "services/purchases/InAppPurchaseProduct.h"

#include "framework/config/ConfigRecords.h"
#include "framework/log/Log.h"
#include "platform/io/FieldReader.h"
#include "services/purchases/InAppPurchasesModule.h"

namespace Services::Purchases {

namespace {
constexpr std::string_view kLogClass = "InAppPurchaseProduct";

template <typename E>
void ReadMode(const Platform::FieldReader& fields, std::string_view key, E& out, int last)
{
    int value = static_cast<int>(out);
    if (!fields.Read(key, value))
    {
        return;
    }
    // With `last` at 2, the values 0 to 2 are taken, and 3 or -1 is reported. The check counts on
    // enumerators that run from 0 without gaps.
    if (value < 0 || value > last)
    {
        fields.Child(key).Error("a value outside the enumeration; the default is kept");
        return;
    }
    out = static_cast<E>(value);
}
} // namespace

InAppPurchaseProduct::~InAppPurchaseProduct() = default;

void InAppPurchaseProduct::Deserialize(const Platform::FieldReader& fields)
{
    DataAsset::Deserialize(fields);
    _mainProductData.Deserialize(fields.Child("_mainProductData"));
    fields.Read("_hasDiscount", _hasDiscount);
    if (_hasDiscount)
    {
        _discountProductData.Deserialize(fields.Child("_discountProductData"));
    }
    ReadMode(fields, "_type", _type, 2);
    ReadMode(fields, "_deferredPurchaseMode", _deferredPurchaseMode, 2);
    ReadMode(fields, "_purchaseScenesMode", _purchaseScenesMode, 2);
    fields.Read("_purchaseScenes", _purchaseScenes);
    if (fields.Has("_purchaseReward"))
    {
        _purchaseReward = Framework::ConfigRecords::ReadReward(fields.Child("_purchaseReward"));
    }
}

const ProductData& InAppPurchaseProduct::CurrentProductData() const
{
    return _currentDiscount != nullptr ? _discountProductData : _mainProductData;
}

bool InAppPurchaseProduct::Owned() const
{
    if (_type != EProductType::NonConsumable)
    {
        return false;
    }
    // Owning either item counts, so a product bought through its discount item stays owned after
    // the discount ends.
    return _mainProductData.Owned() || (_hasDiscount && _discountProductData.Owned());
}

void InAppPurchaseProduct::Init()
{
    if (_context == nullptr)
    {
        Framework::Log::Error(kLogClass, "{0} has no purchase module; it keeps its placeholder prices", Key());
        return;
    }
    IInAppPurchasesProvider& provider = _context->Controller();
    _mainProductData.Init(provider.GetProductDataBridge(_mainProductData.Id()));
    if (_hasDiscount)
    {
        _discountProductData.Init(provider.GetProductDataBridge(_discountProductData.Id()));
    }
}

void InAppPurchaseProduct::ApplyDiscount(DiscountController& discount)
{
    // Going straight from one discount to another passes this test and raises a single change,
    // with no RemoveDiscount between. The controller is not owned, so RemoveDiscount must come
    // before it is destroyed.
    if (!_hasDiscount || _currentDiscount == &discount)
    {
        return;
    }
    _currentDiscount = &discount;
    _onCurrentDiscountChange.Raise(*this);
}

void InAppPurchaseProduct::RemoveDiscount()
{
    if (_currentDiscount == nullptr)
    {
        return;
    }
    _currentDiscount = nullptr;
    _onCurrentDiscountChange.Raise(*this);
}

void InAppPurchaseProduct::Purchase(PurchaseCallback onEnd) const
{
    const ProductData& data = CurrentProductData();
    if (_context == nullptr)
    {
        Framework::Log::Warn(kLogClass, "{0} cannot be bought: it has no purchase module", Key());
        if (onEnd)
        {
            onEnd(InAppPurchaseResult(data.Id(), EInAppPurchaseState::Error, EInAppPurchaseError::StoreNotInitialized));
        }
        return;
    }
    data.Purchase(*_context, std::move(onEnd));
}

float InAppPurchaseProduct::GetDiscountRatio() const
{
    const float main = _mainProductData.LocalizedPrice();
    if (main == 0.0f)
    {
        return 0.0f;
    }
    // A main price of 10 with a discount price of 4 gives 0.6. A discount item dearer than the
    // main one, 5 against 4, gives -0.25, as nothing clamps the result.
    return 1.0f - _discountProductData.LocalizedPrice() / main;
}

DeferredPurchase InAppPurchaseProduct::GetDeferredPurchase()
{
    // The reward is shared and the scene list copied; `_purchaseScenesMode` is not consulted here.
    return DeferredPurchase(this, _purchaseReward, _purchaseScenes);
}

void InAppPurchaseProduct::SetProductData(ProductData main, std::optional<ProductData> discount)
{
    _mainProductData = std::move(main);
    _hasDiscount = discount.has_value();
    // An absent discount resets the item, so data from an earlier call does not linger.
    _discountProductData = discount ? std::move(*discount) : ProductData{};
}

} // namespace Services::Purchases
