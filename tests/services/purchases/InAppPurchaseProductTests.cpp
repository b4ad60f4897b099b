/*
 * Checks product data and products without a running store. Product data answers with placeholders
 * made from its id and price until a bridge is given to Init, and a product combines a main item
 * with an optional sale item. From these two the tests derive ownership and the discount ratio,
 * and they check that a purchase without a module still answers its caller.
 */
#include "services/purchases/InAppPurchaseProduct.h"
#include "services/purchases/InAppPurchasesSettings.h"
#include "support/TestEngine.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

using Services::Purchases::InAppPurchaseProduct;
using Services::Purchases::ProductData;

namespace {

// Stands in for the store's answer. Its fixed texts differ from the placeholders, so a test can
// tell which source was used.
class FakeBridge final : public Services::Purchases::IProductDataBridge
{
public:
    FakeBridge(float price, bool owned)
        : _price(price)
        , _owned(owned)
    { }

    std::string LocalizedPriceString() const override { return "store price"; }

    float LocalizedPrice() const override { return _price; }

    std::string LocalizedName() const override { return "store name"; }

    std::string LocalizedDescription() const override { return "store description"; }

    bool Owned() const override { return _owned; }

private:
    float _price;
    bool _owned;
};

} // namespace

TEST(ProductData, ShowsPlaceholderDataUntilTheStoreAnswers)
{
    // The price appears in two forms: the display text has two decimals, $4.50, while the listing
    // has the plain number 4.5.
    ProductData data("tidemoor.pearls", 4.5f);
    EXPECT_EQ(data.LocalizedPriceString(), "$4.50");
    EXPECT_EQ(data.LocalizedPrice(), 4.5f);
    EXPECT_EQ(data.LocalizedName(), "tidemoor.pearls");
    EXPECT_EQ(data.LocalizedDescription(), "");
    EXPECT_FALSE(data.Owned());
    EXPECT_EQ(data.Listing().price, "4.5");
    EXPECT_EQ(data.Listing().currencyCode, "USD");

    data.Init(std::make_shared<FakeBridge>(3.0f, true));
    EXPECT_EQ(data.LocalizedPriceString(), "store price");
    EXPECT_EQ(data.LocalizedName(), "store name");
    EXPECT_TRUE(data.Owned());
}

TEST(InAppPurchaseProduct, OnlyANonConsumableIsOwnedThroughEitherItem)
{
    InAppPurchaseProduct product;
    ProductData main("main", 4.0f);
    ProductData sale("sale", 3.0f);
    // Only the sale item is reported as owned. The main item has no bridge and counts as not
    // owned, so a true answer from the product can come only from the sale item.
    sale.Init(std::make_shared<FakeBridge>(3.0f, true));
    product.SetProductData(main, sale);
    // For these two types the answer stays false even though the sale item is owned.
    for (auto type : {InAppPurchaseProduct::EProductType::Consumable, InAppPurchaseProduct::EProductType::Subscription})
    {
        product.SetType(type);
        EXPECT_FALSE(product.Owned());
    }
    product.SetType(InAppPurchaseProduct::EProductType::NonConsumable);
    EXPECT_TRUE(product.Owned());
    product.SetProductData(main, std::nullopt);
    EXPECT_FALSE(product.Owned()) << "without discount data only the main item counts";
}

TEST(InAppPurchaseProduct, ComputesTheDiscountRatioOnPlaceholderPrices)
{
    InAppPurchaseProduct product;
    // The ratio is the part of the main price that is saved: (4 - 3) / 4 = 0.25.
    product.SetProductData(ProductData("main", 4.0f), ProductData("sale", 3.0f));
    EXPECT_FLOAT_EQ(product.GetDiscountRatio(), 0.25f);
    // With a main price of zero there is nothing to divide by, and the ratio must be 0 rather than
    // infinite or negative.
    product.SetProductData(ProductData("free", 0.0f), ProductData("sale", 3.0f));
    EXPECT_EQ(product.GetDiscountRatio(), 0.0f);
}

TEST(InAppPurchaseProduct, WithoutAModuleAPurchaseFailsAtOnce)
{
    Testing::TestEngine t;
    InAppPurchaseProduct product;
    product.SetProductData(ProductData("main", 4.0f), std::nullopt);
    int calls = 0;
    product.Purchase([&](const Services::Purchases::InAppPurchaseResult& result) {
        calls++;
        EXPECT_EQ(result.Error(), Services::Purchases::EInAppPurchaseError::StoreNotInitialized);
    });
    // No frame is stepped, so the callback must have run inside Purchase, exactly once.
    EXPECT_EQ(calls, 1);
}
