/*
 * Loads the purchase module's settings, builds the provider they name and looks up catalogue
 * products by key or store id. Provider types live in a process-wide table of factories, which
 * starts with the store provider and grows through Register. A type must therefore be registered
 * before Deserialize reads settings that name it. The lookups walk the catalogue in order, skip
 * null entries and log a warning when they find nothing.
 */
#include "services/purchases/InAppPurchasesSettings.h"

#include "framework/log/Log.h"
#include "platform/io/FieldReader.h"
#include "services/purchases/Discount.h"
#include "services/purchases/InAppPurchaseProduct.h"
#include "services/purchases/InAppPurchasesProviderTypes.h"
#include "services/purchases/StoreInAppPurchasesProvider.h"

#include <map>

namespace Services::Purchases {

namespace {
constexpr std::string_view kLogClass = "InAppPurchasesSettings";
constexpr std::string_view kStoreProviderType = "StoreInAppPurchasesProvider";

using Factory = std::function<std::unique_ptr<InAppPurchasesProviderBase>()>;

// The table is a function-local static, built on first use, so Register also works from another
// source file's static initialisation. The std::less<> comparator lets find take a string_view
// without building a string.
std::map<std::string, Factory, std::less<>>& Factories()
{
    static std::map<std::string, Factory, std::less<>> factories{
        {std::string(kStoreProviderType), []() {
             return std::make_unique<StoreInAppPurchasesProvider>();
         }}};
    return factories;
}
} // namespace

namespace InAppPurchasesProviderTypes {
// Registering a name again replaces its earlier factory, the built-in store provider's included.
void Register(std::string typeName, Factory factory)
{
    Factories()[std::move(typeName)] = std::move(factory);
}

std::unique_ptr<InAppPurchasesProviderBase> Create(std::string_view typeName)
{
    auto found = Factories().find(typeName);
    return found != Factories().end() ? found->second() : nullptr;
}

bool IsRegistered(std::string_view typeName)
{
    return Factories().find(typeName) != Factories().end();
}
} // namespace InAppPurchasesProviderTypes

// Starts with a store provider so that Provider() has an object to dereference even if Deserialize
// is never called.
InAppPurchasesSettings::InAppPurchasesSettings()
    : _provider(std::make_unique<StoreInAppPurchasesProvider>())
{ }

InAppPurchasesSettings::~InAppPurchasesSettings() = default;

void InAppPurchasesSettings::Deserialize(const Platform::FieldReader& fields)
{
    Framework::PersistenceSettings::Deserialize(fields);
    fields.ReadAssetList("_productsCatalog", _productsCatalog);
    fields.ReadAssetList("_discounts", _discounts);
    fields.Read("_autoCompletePurchase", _autoCompletePurchase);
    fields.Read("_grantPendingPurchases", _grantPendingPurchases);
    const Platform::FieldReader provider = fields.Child("_provider");
    // Without a provider entry, the provider already held is kept.
    if (!provider.IsValid())
    {
        return;
    }
    std::string type;
    provider.Read("type", type);
    auto created = InAppPurchasesProviderTypes::Create(type);
    if (!created)
    {
        Framework::Log::Error(
            kLogClass,
            "{0}: the provider '{1}' is not part of this build; the store sells the catalogue",
            Name(),
            type);
        // The fallback keeps its own defaults: the "fields" entry was written for another type, so
        // it is not read.
        created = std::make_unique<StoreInAppPurchasesProvider>();
    }
    else
    {
        created->Deserialize(provider.Child("fields"));
    }
    // The new provider is complete before it replaces the old one, so _provider is never null. The
    // old one is destroyed here, which ends the references handed out by Provider().
    _provider = std::move(created);
}

// A null argument is ignored and the current provider stays, because Provider() dereferences it
// without a check.
void InAppPurchasesSettings::SetProvider(std::unique_ptr<IInAppPurchasesProvider> provider)
{
    if (provider)
    {
        _provider = std::move(provider);
    }
}

InAppPurchaseProduct* InAppPurchasesSettings::GetProductByKey(std::string_view key) const
{
    for (InAppPurchaseProduct* product : _productsCatalog)
    {
        if (product != nullptr && product->Key() == key)
        {
            return product;
        }
    }
    Framework::Log::Warn(kLogClass, "Does not exist a product with key {0}", key);
    return nullptr;
}

// Catalogue order outranks the kind of item. If the first product has the discount id "x" and the
// second has the main id "x", the first is returned.
InAppPurchaseProduct* InAppPurchasesSettings::GetProductByProductId(std::string_view productId) const
{
    for (InAppPurchaseProduct* product : _productsCatalog)
    {
        if (product == nullptr)
        {
            continue;
        }
        if (product->MainProductData().Id() == productId
            || (product->HasDiscountProduct() && product->DiscountProductData().Id() == productId))
        {
            return product;
        }
    }
    Framework::Log::Warn(kLogClass, "Does not exist a product with id {0}", productId);
    return nullptr;
}

// Matches in the same order as GetProductByProductId, so for one id the item returned here belongs
// to the product returned there. The pointer leads into that product.
const ProductData* InAppPurchasesSettings::GetProductDataByProductId(std::string_view productId) const
{
    for (InAppPurchaseProduct* product : _productsCatalog)
    {
        if (product == nullptr)
        {
            continue;
        }
        if (product->MainProductData().Id() == productId)
        {
            return &product->MainProductData();
        }
        if (product->HasDiscountProduct() && product->DiscountProductData().Id() == productId)
        {
            return &product->DiscountProductData();
        }
    }
    Framework::Log::Warn(kLogClass, "Does not exist a product with id {0}", productId);
    return nullptr;
}

} // namespace Services::Purchases
