/*
 * Loads one store item's configuration, answers for its price, name and ownership, and starts its
 * purchase. Once Init has attached a data bridge, the Localized methods and Owned return what the
 * bridge says; until then they fall back on configured values. Listing works from the
 * configuration alone, whether or not there is a bridge.
 */
#include "services/purchases/ProductData.h"

#include "framework/log/Log.h"
#include "platform/io/FieldReader.h"
#include "services/purchases/InAppPurchasesModule.h"

#include <cmath>
#include <cstdio>

namespace Services::Purchases {

namespace {
constexpr std::string_view kLogClass = "ProductData";
}

void ProductData::Deserialize(const Platform::FieldReader& fields)
{
    fields.Read("_useDifferentStoreIds", _useDifferentStoreIds);
    fields.Read("_id", _id);
    fields.Read("_androidStoreId", _androidStoreId);
    // The price is read into a local, so a negative or non-finite value is reported and the
    // earlier placeholder stays.
    float price = _placeholderLocalizedPrice;
    if (fields.Read("_placeholderLocalizedPrice", price))
    {
        if (std::isfinite(price) && price >= 0.0f)
        {
            _placeholderLocalizedPrice = price;
        }
        else
        {
            fields.Error("a placeholder price should be a number of 0 or more");
        }
    }
    if (fields.Read("_storePrice", _storePrice))
    {
        const auto parsed = Platform::Decimal::Parse(_storePrice);
        if (!parsed || parsed->Units() < 0)
        {
            fields.Error("a store price should be a decimal text such as \"4.99\"");
            // Clearing a text that is no decimal, or is negative, makes Listing use the
            // placeholder price instead.
            _storePrice.clear();
        }
    }
    fields.Read("_currencyCode", _currencyCode);
    fields.Read("_title", _title);
    fields.Read("_description", _description);
    // Checked after the id fields are read, because Id() chooses between them. With different
    // store ids in use, a missing Android id is reported even if the common id is set.
    if (Id().empty())
    {
        fields.Error("a product item has no store id");
    }
}

std::string ProductData::LocalizedPriceString() const
{
    if (_dataBridge)
    {
        return _dataBridge->LocalizedPriceString();
    }
    // The largest float has 39 digits before the point, so "$", the point and two decimals make 43
    // characters, which fit. A price of 5 gives "$5.00".
    char text[64];
    std::snprintf(text, sizeof(text), "$%.2f", static_cast<double>(_placeholderLocalizedPrice));
    return text;
}

float ProductData::LocalizedPrice() const
{
    return _dataBridge ? _dataBridge->LocalizedPrice() : _placeholderLocalizedPrice;
}

std::string ProductData::LocalizedName() const
{
    return _dataBridge ? _dataBridge->LocalizedName() : Id();
}

std::string ProductData::LocalizedDescription() const
{
    return _dataBridge ? _dataBridge->LocalizedDescription() : std::string();
}

bool ProductData::Owned() const
{
    return _dataBridge ? _dataBridge->Owned() : false;
}

Platform::StoreListing ProductData::Listing() const
{
    Platform::StoreListing listing;
    listing.price =
        _storePrice.empty() ? Platform::Decimal::FromFloat(_placeholderLocalizedPrice).ToString() : _storePrice;
    listing.currencyCode = _currencyCode.empty() ? "USD" : _currencyCode;
    listing.title = _title.empty() ? Id() : _title;
    listing.description = _description;
    return listing;
}

// Before the module is set up, the caller gets an Error result with StoreNotInitialized before
// this method returns, and the provider is not reached. Otherwise the callback moves on to the
// provider.
void ProductData::Purchase(InAppPurchasesModule& context, PurchaseCallback onEnd) const
{
    if (!context.IsSetup())
    {
        Framework::Log::Warn(kLogClass, "{0} cannot be bought before the purchase module is set up", Id());
        if (onEnd)
        {
            onEnd(InAppPurchaseResult(Id(), EInAppPurchaseState::Error, EInAppPurchaseError::StoreNotInitialized));
        }
        return;
    }
    context.Controller().PurchaseProduct(*this, std::move(onEnd));
}

} // namespace Services::Purchases
