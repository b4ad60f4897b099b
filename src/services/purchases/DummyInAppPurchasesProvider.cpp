/*
 * Plays the part of a store with none behind it: after a delay it reports itself connected, then
 * answers each accepted purchase through a popup driven by a tester or by `_autoAnswer`.
 * PurchaseProduct registers the purchase as in course and opens the popup, whose buttons call back
 * into the provider. A payment for the item in course goes out as a result; any other payment is
 * wrapped in a DummyPurchase and delivered as received. The screen, these purchases and the
 * delayed payment keep bare pointers to product data, which has to outlive them.
 */
#include "services/purchases/DummyInAppPurchasesProvider.h"

#include "framework/log/Log.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "services/purchases/InAppPurchaseProduct.h"
#include "services/purchases/InAppPurchasesModule.h"
#include "services/purchases/InAppPurchasesProviderTypes.h"
#include "services/purchases/InAppPurchasesSettings.h"

#include <cmath>

namespace Services::Purchases {

namespace {
constexpr std::string_view kLogClass = "DummyInAppPurchasesProvider";

void ReadSeconds(const Platform::FieldReader& fields, std::string_view key, float& out)
{
    float value = out;
    if (!fields.Read(key, value))
    {
        return;
    }
    // The isfinite test is needed because NaN fails both comparisons and would pass as valid. Both
    // ends are allowed: 0 and 86400 are kept, while -1 is reported and leaves the old value.
    if (!std::isfinite(value) || value < 0.0f || value > 86400.0f)
    {
        fields.Child(key).Error("a delay should be a number of seconds from 0 to 86400");
        return;
    }
    out = value;
}
} // namespace

void RegisterDummyInAppPurchasesProvider()
{
    InAppPurchasesProviderTypes::Register(
        "DummyInAppPurchasesProvider", []() { return std::make_unique<DummyInAppPurchasesProvider>(); });
}

DummyProductDataBridge::DummyProductDataBridge(const ProductData& productData)
    : _localizedPriceString(productData.LocalizedPriceString())
    , _localizedPrice(productData.LocalizedPrice())
    , _localizedName(productData.LocalizedName())
    , _localizedDescription(productData.LocalizedDescription())
{ }

std::string DummyPurchase::ProductId() const
{
    return _product->Id();
}

InAppPurchaseResult DummyPurchase::Process() const
{
    // The result is made at this call, not at delivery, so it follows the outcome set on the
    // provider at that time.
    return _provider->ProcessPurchaseProduct(*_product);
}

void DummyInAppPurchaseScreen::Init(DummyInAppPurchasesProvider& provider, const ProductData& product)
{
    _provider = &provider;
    _product = &product;
    _iapText = product.Id();
}

void DummyInAppPurchaseScreen::Purchase()
{
    if (_provider != nullptr)
    {
        // Hide clears both members, so they are copied first. Closing before the answer also means
        // that a second press finds no provider and does nothing.
        auto* provider = _provider;
        const auto* product = _product;
        Hide();
        provider->ProcessPurchase(*product);
    }
}

void DummyInAppPurchaseScreen::DeferredPurchase()
{
    if (_provider != nullptr)
    {
        auto* provider = _provider;
        const auto* product = _product;
        Hide();
        provider->DeferredPurchase(*product);
    }
}

void DummyInAppPurchaseScreen::Cancel()
{
    if (_provider != nullptr)
    {
        auto* provider = _provider;
        const auto* product = _product;
        Hide();
        provider->CancelPurchase(*product);
    }
}

void DummyInAppPurchaseScreen::Hide()
{
    _provider = nullptr;
    _product = nullptr;
    _iapText.clear();
}

DummyInAppPurchasesProvider::DummyInAppPurchasesProvider() = default;

DummyInAppPurchasesProvider::~DummyInAppPurchasesProvider()
{
    // The scheduled work belongs to the engine's scheduler, so nothing is cancelled when no engine
    // is current.
    if (Platform::Engine::HasCurrent())
    {
        Cancel(_purchaseCoroutine);
        Cancel(_answerCoroutine);
    }
}

void DummyInAppPurchasesProvider::Deserialize(const Platform::FieldReader& fields)
{
    ReadSeconds(fields, "_connectionDelay", _connectionDelay);
    ReadSeconds(fields, "_deferredPurchaseDuration", _deferredPurchaseDuration);
    int state = static_cast<int>(_state);
    // Out-of-range numbers are dropped without a message: a `_state` of 3, or an `_error` of 1 or
    // -17, leaves the value held before.
    if (fields.Read("_state", state) && state >= 0 && state <= 2)
    {
        _state = static_cast<EInAppPurchaseState>(state);
    }
    int error = static_cast<int>(_error);
    if (fields.Read("_error", error) && error <= 0 && error >= -16)
    {
        _error = static_cast<EInAppPurchaseError>(error);
    }
    fields.Read("_autoAnswer", _autoAnswer);
}

void DummyInAppPurchasesProvider::Dispose()
{
    Cancel(_purchaseCoroutine);
    Cancel(_connectCoroutine);
    Cancel(_answerCoroutine);
}

void DummyInAppPurchasesProvider::Connect()
{
    if (_context != nullptr)
    {
        for (InAppPurchaseProduct* product : _context->Settings().ProductsCatalog())
        {
            if (product != nullptr)
            {
                // A product needs its module before OnInitialized calls Init on it; without one,
                // Init only logs an error and takes no bridge.
                product->Setup(*_context);
            }
        }
    }
    // A repeated Connect restarts the delay instead of leaving two callbacks that would both run
    // OnInitialized.
    Cancel(_connectCoroutine);
    _connectCoroutine = Platform::Engine::Current().GetScheduler().Delay(
        _connectionDelay, [this]() { OnInitialized(); }, this, Platform::ETimeKind::Real);
}

void DummyInAppPurchasesProvider::OnInitialized()
{
    _connectCoroutine = {};
    _isConnected = true;
    if (_context != nullptr)
    {
        for (InAppPurchaseProduct* product : _context->Settings().ProductsCatalog())
        {
            if (product != nullptr)
            {
                product->Init();
            }
        }
    }
    // The payments still pending when the game last ran arrive now, as pending purchases.
    const std::vector<Services::Purchases::DeferredPurchase> deferred = DeferredPurchases();
    // The loop walks a copy, since handling a purchase may lead to CompletePurchase, which drops
    // records from the provider's own list.
    for (const auto& purchase : deferred)
    {
        if (purchase.Product() != nullptr)
        {
            ProcessPurchase(purchase.Product()->CurrentProductData());
        }
    }
    // Connected() gives the products their bridges again and raises OnConnect.
    Connected();
}

std::shared_ptr<IProductDataBridge> DummyInAppPurchasesProvider::GetProductDataBridge(std::string_view productId)
{
    if (_context == nullptr)
    {
        return nullptr;
    }
    const ProductData* data = _context->Settings().GetProductDataByProductId(productId);
    return data != nullptr ? std::make_shared<DummyProductDataBridge>(*data) : nullptr;
}

void DummyInAppPurchasesProvider::PurchaseProduct(const ProductData& productData, PurchaseCallback onEnd)
{
    if (!_isConnected)
    {
        Framework::Log::Warn(kLogClass, "Is not connected!!!");
        Refuse(productData, EInAppPurchaseError::StoreNotInitialized, std::move(onEnd));
        return;
    }
    if (IsPurchasing())
    {
        Framework::Log::Notice(kLogClass, "Another purchase on course!!!");
        Refuse(productData, EInAppPurchaseError::PurchaseOnCourse, std::move(onEnd));
        return;
    }
    // The purchase is registered before the popup opens, because ProcessPurchase asks IsInCourse
    // to tell its answer from an unrelated payment.
    BeginPurchase(productData, std::move(onEnd));
    _screen.Init(*this, productData);
    Cancel(_answerCoroutine);
    if (_autoAnswer.empty())
    {
        return;
    }
    // Waiting a frame lets PurchaseProduct return before the answer comes, as it would with a
    // person at the popup. Text other than the two names tested here cancels, so "Deferred" with a
    // capital cancels too.
    _answerCoroutine = Platform::Engine::Current().GetScheduler().NextFrame(
        [this]() {
            _answerCoroutine = {};
            if (_autoAnswer == "purchase")
            {
                _screen.Purchase();
            }
            else if (_autoAnswer == "deferred")
            {
                _screen.DeferredPurchase();
            }
            else
            {
                _screen.Cancel();
            }
        },
        this);
}

void DummyInAppPurchasesProvider::ProcessPurchase(const ProductData& productData)
{
    // A payment of another item (a deferred one arriving while the popup is open) is not the
    // answer to the purchase in course.
    if (IsInCourse(productData.Id()))
    {
        if (SomebodyListens())
        {
            Framework::Log::Notice(kLogClass, "Processing purchase...");
            DeliverEnd(ProcessPurchaseProduct(productData));
        }
        else
        {
            Framework::Log::Warn(kLogClass, "Player ordered a purchase, but nobody is listening for a response");
        }
        // Runs on the unheard path as well, so that a purchase nobody waits for does not stay in
        // course and get later ones refused with PurchaseOnCourse.
        ClearInCourse();
        return;
    }
    // With item A in course, a late payment for item B lands here, and A's popup stays open for
    // its own answer.
    DeliverReceive(std::make_shared<DummyPurchase>(*this, productData));
}

void DummyInAppPurchasesProvider::CancelPurchase(const ProductData& productData)
{
    DeliverEnd(InAppPurchaseResult(productData.Id(), EInAppPurchaseState::Error, EInAppPurchaseError::UserCancelled));
}

void DummyInAppPurchasesProvider::DeferredPurchase(const ProductData& productData)
{
    DeliverEnd(InAppPurchaseResult(productData.Id(), EInAppPurchaseState::Deferred, EInAppPurchaseError::None));
    Cancel(_purchaseCoroutine);
    const ProductData* data = &productData;
    // The payment comes back through ProcessPurchase after the delay. If the item is no longer in
    // course by then, it is delivered as a received purchase and not as a second result.
    _purchaseCoroutine = Platform::Engine::Current().GetScheduler().Delay(
        _deferredPurchaseDuration,
        [this, data]() {
            _purchaseCoroutine = {};
            ProcessPurchase(*data);
        },
        this,
        Platform::ETimeKind::Real);
}

InAppPurchaseResult DummyInAppPurchasesProvider::ProcessPurchaseProduct(const ProductData& productData) const
{
    // Only Error changes the outcome: with `_state` set to Deferred, the purchase button still
    // gives a completed result. The deferred result comes from DeferredPurchase alone.
    if (_state == EInAppPurchaseState::Error)
    {
        return InAppPurchaseResult(productData.Id(), EInAppPurchaseState::Error, _error);
    }
    return InAppPurchaseResult(
        EInAppPurchaseState::Completed,
        productData.Id(),
        "test",
        std::string(kTransactionServer),
        "{}",
        "",
        "IAP",
        productData.Id(),
        "EUR",
        Platform::Decimal::FromFloat(productData.LocalizedPrice()),
        EInAppPurchaseError::None);
}

} // namespace Services::Purchases
