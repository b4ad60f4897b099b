#pragma once

#include "services/purchases/InAppPurchasesProviderBase.h"

#include <memory>
#include <string>

namespace Services::Purchases {

class DummyInAppPurchasesProvider;

/// Test prices: copies of an item's placeholder data as they were when the bridge was made.
class DummyProductDataBridge final : public IProductDataBridge
{
public:
    explicit DummyProductDataBridge(const ProductData& productData);

    std::string LocalizedPriceString() const override { return _localizedPriceString; }

    float LocalizedPrice() const override { return _localizedPrice; }

    std::string LocalizedName() const override { return _localizedName; }

    std::string LocalizedDescription() const override { return _localizedDescription; }

    bool Owned() const override { return false; }

private:
    std::string _localizedPriceString;
    float _localizedPrice = 0.0f;
    std::string _localizedName;
    std::string _localizedDescription;
};

/// A test purchase: granted for free, nothing to confirm.
class DummyPurchase final : public IPurchase
{
public:
    DummyPurchase(DummyInAppPurchasesProvider& provider, const ProductData& product)
        : _provider(&provider)
        , _product(&product)
    { }

    std::string ProductId() const override;
    InAppPurchaseResult Process() const override;

    void Complete() override { }

private:
    DummyInAppPurchasesProvider* _provider;
    const ProductData* _product;
};

/// The tester's popup for one purchase: the item's id and three answers. Each answer closes it.
class DummyInAppPurchaseScreen final
{
public:
    void Init(DummyInAppPurchasesProvider& provider, const ProductData& product);

    /// The label: the item's store id.
    const std::string& Text() const { return _iapText; }

    bool IsShown() const { return _provider != nullptr; }

    void Purchase();
    void DeferredPurchase();
    void Cancel();
    void Hide();

private:
    std::string _iapText;
    DummyInAppPurchasesProvider* _provider = nullptr;
    const ProductData* _product = nullptr;
};

/// A provider without a store, for testers only (never built into a release): connects after a
/// delay, prices items with their placeholder prices and lets the tester answer each purchase
/// in a popup. Fields: "_connectionDelay" (s, 0.5), "_state" and "_error" (the outcome of the
/// purchase button), "_deferredPurchaseDuration" (s, 30), "_autoAnswer" ("purchase", "deferred"
/// or "cancel": the popup answers itself one frame after it opens, for runs without a window).
class DummyInAppPurchasesProvider final : public InAppPurchasesProviderBase
{
public:
    static constexpr std::string_view kTransactionServer = "LOCALSTORE";

    DummyInAppPurchasesProvider();
    ~DummyInAppPurchasesProvider() override;

    void Deserialize(const Platform::FieldReader& fields) override;

    void Dispose() override;
    void PurchaseProduct(const ProductData& productData, PurchaseCallback onEnd = nullptr) override;
    std::shared_ptr<IProductDataBridge> GetProductDataBridge(std::string_view productId) override;

    /// The popup's answers.
    void ProcessPurchase(const ProductData& productData);
    void CancelPurchase(const ProductData& productData);
    void DeferredPurchase(const ProductData& productData);

    InAppPurchaseResult ProcessPurchaseProduct(const ProductData& productData) const;

    /// The popup of the purchase in course.
    DummyInAppPurchaseScreen& Screen() { return _screen; }

    void SetConnectionDelay(float seconds) { _connectionDelay = seconds; }

    void SetOutcome(EInAppPurchaseState state, EInAppPurchaseError error)
    {
        _state = state;
        _error = error;
    }

    void SetDeferredPurchaseDuration(float seconds) { _deferredPurchaseDuration = seconds; }

protected:
    void Connect() override;

private:
    void OnInitialized();

    float _connectionDelay = 0.5f;
    EInAppPurchaseState _state = EInAppPurchaseState::Completed;
    EInAppPurchaseError _error = EInAppPurchaseError::None;
    float _deferredPurchaseDuration = 30.0f;
    std::string _autoAnswer;
    DummyInAppPurchaseScreen _screen;
    Platform::ScheduleHandle _purchaseCoroutine;
    Platform::ScheduleHandle _answerCoroutine;
};

} // namespace Services::Purchases

namespace Services::Purchases {

/// Makes "DummyInAppPurchasesProvider" a provider type settings may name (test builds only).
void RegisterDummyInAppPurchasesProvider();

} // namespace Services::Purchases
