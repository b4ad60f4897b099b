/*
 * Keeps the bookkeeping that a concrete store provider builds on: the purchase in course,
 * purchases awaiting a grant, and deferred purchases with the reward promised for them. `Setup`
 * restores the deferred records and must come before `Init`, which connects once. An ending
 * purchase goes from `BeginPurchase` to `DeliverEnd`, and a purchase that arrives on its own goes
 * through `DeliverReceive` to the pending list, where it stays until `CompletePurchase`. Both
 * deliveries reach their listeners on the next frame, while a refusal is reported at once.
 */
#include "services/purchases/InAppPurchasesProviderBase.h"

#include "framework/log/Log.h"
#include "platform/app/Engine.h"
#include "services/purchases/InAppPurchaseProduct.h"
#include "services/purchases/InAppPurchasesModule.h"
#include "services/purchases/InAppPurchasesPersistenceManager.h"
#include "services/purchases/InAppPurchasesSettings.h"

#include <algorithm>

namespace Services::Purchases {

namespace {
constexpr std::string_view kLogClass = "InAppPurchasesProvider";

// A product can be sold under two store ids, its main one and a discounted one, and a purchase of
// either belongs to it. The discount data is read only when the product has any.
bool SellsId(const InAppPurchaseProduct& product, std::string_view productId)
{
    return product.MainProductData().Id() == productId
        || (product.HasDiscountProduct() && product.DiscountProductData().Id() == productId);
}
} // namespace

InAppPurchasesProviderBase::InAppPurchasesProviderBase() = default;

InAppPurchasesProviderBase::~InAppPurchasesProviderBase()
{
    if (Platform::Engine::HasCurrent())
    {
        Cancel(_connectCoroutine);
    }
}

void InAppPurchasesProviderBase::Deserialize(const Platform::FieldReader& /*fields*/) { }

void InAppPurchasesProviderBase::Setup(InAppPurchasesModule& context)
{
    _context = &context;
    // Emptied before the saved records are read, so a repeated set-up does not list them twice.
    _deferredPurchases.clear();
    // Every product knows its module from now on, so that a purchase before the store is ready
    // reaches the provider and is refused by it.
    for (InAppPurchaseProduct* product : context.Settings().ProductsCatalog())
    {
        if (product != nullptr)
        {
            product->Setup(context);
        }
    }
    InAppPurchasesPersistenceManager* persistence = context.Persistence();
    if (persistence == nullptr)
    {
        return;
    }
    const auto& saved = persistence->Data().deferredPurchases;
    if (!saved)
    {
        return;
    }
    for (const DeferredPurchaseData& data : *saved)
    {
        InAppPurchaseProduct* product = context.Settings().GetProductByKey(data.key);
        if (product == nullptr)
        {
            // The catalogue no longer has this key, so there is no product to attach the record
            // to.
            continue;
        }
        std::shared_ptr<Framework::IReward> reward;
        if (data.reward.IsValid())
        {
            reward = data.reward.Get("deferred purchase reward");
        }
        // Reached for an invalid saved reward as well as one that fails to load. With the record
        // skipped, `GetDeferredPurchase` finds nothing and the module falls back to the product's
        // own reward.
        if (!reward)
        {
            Framework::Log::Error(
                kLogClass,
                "The saved reward of a deferred purchase of {0} is not readable; the product's own is granted",
                data.key);
            continue;
        }
        _deferredPurchases.emplace_back(product, std::move(reward), data.scenes.value_or(std::vector<std::string>{}));
    }
}

void InAppPurchasesProviderBase::Init()
{
    if (!_isConnected)
    {
        Connect();
    }
}

// The caller must hold its own reference to the purchase: the list may drop the last other one
// here, and the product id is still read afterwards.
void InAppPurchasesProviderBase::CompletePurchase(IPurchase& purchase)
{
    purchase.Complete();
    if (_pendingPurchases)
    {
        std::erase_if(*_pendingPurchases, [&](const std::shared_ptr<IPurchase>& p) { return p.get() == &purchase; });
    }
    const std::string productId = purchase.ProductId();
    // Matched by store id, so a purchase made under the discount id also finds its record. One
    // record goes per completed purchase: with two deferred for a product, the second remains for
    // the next one.
    auto found = std::find_if(_deferredPurchases.begin(), _deferredPurchases.end(), [&](const DeferredPurchase& d) {
        return d.Product() != nullptr && SellsId(*d.Product(), productId);
    });
    if (found != _deferredPurchases.end())
    {
        _deferredPurchases.erase(found);
        if (_context != nullptr && _context->Persistence() != nullptr)
        {
            _context->Persistence()->Save();
        }
    }
}

void InAppPurchasesProviderBase::AddDeferredPurchase(DeferredPurchase purchase)
{
    _deferredPurchases.push_back(std::move(purchase));
    if (_context != nullptr && _context->Persistence() != nullptr)
    {
        // Saved at once, so that the promised reward is still known if the payment arrives in a
        // later run.
        _context->Persistence()->Save();
    }
}

std::optional<DeferredPurchase>
InAppPurchasesProviderBase::GetDeferredPurchase(const InAppPurchaseProduct& product) const
{
    for (const DeferredPurchase& purchase : _deferredPurchases)
    {
        // Compares product addresses and returns the earliest record, as a copy that survives a
        // later change to the list.
        if (purchase.Product() == &product)
        {
            return purchase;
        }
    }
    return std::nullopt;
}

// Reports an error without touching `_inAppPurchasing`, so refusing a second purchase leaves the
// one in course, and its handler, as they were.
void InAppPurchasesProviderBase::Refuse(
    const ProductData& productData, EInAppPurchaseError error, PurchaseCallback onEnd)
{
    const InAppPurchaseResult result(productData.Id(), EInAppPurchaseState::Error, error);
    if (onEnd)
    {
        onEnd(result);
    }
    _onInAppPurchaseEnd.Raise(result);
}

void InAppPurchasesProviderBase::BeginPurchase(const ProductData& productData, PurchaseCallback onEnd)
{
    // Gives each purchase its own number, which `DeliverEnd` uses to tell whether a newer one has
    // begun. Beginning replaces the previous record, and a handler still stored there is not
    // called.
    _purchaseSerial++;
    _inAppPurchasing = PurchaseInCourse{productData.Id(), std::move(onEnd)};
}

bool InAppPurchasesProviderBase::IsInCourse(std::string_view productId) const
{
    return _inAppPurchasing && _inAppPurchasing->productId == productId;
}

bool InAppPurchasesProviderBase::SomebodyListens() const
{
    // Once `DeliverEnd` has taken the handler, only subscribers of the end event count here.
    return (_inAppPurchasing && _inAppPurchasing->onEnd) || _onInAppPurchaseEnd.Count() > 0;
}

void InAppPurchasesProviderBase::DeliverEnd(InAppPurchaseResult result, std::function<void()> afterHandlers)
{
    // The caller's handler goes with this result now, so that a purchase begun before the
    // delivery runs never receives it.
    PurchaseCallback onEnd;
    if (_inAppPurchasing)
    {
        onEnd = std::exchange(_inAppPurchasing->onEnd, nullptr);
    }
    // The purchase stays in course until the delivery has run, so the number is noted now for the
    // comparison at its end.
    const uint64_t serial = _purchaseSerial;
    Platform::Engine::Current().GetScheduler().NextFrame(
        [this, serial, result = std::move(result), onEnd = std::move(onEnd), after = std::move(afterHandlers)]() {
            if (onEnd)
            {
                onEnd(result);
            }
            _onInAppPurchaseEnd.Raise(result);
            // Runs after every listener has had the result, but before the purchase in course is
            // cleared.
            if (after)
            {
                after();
            }
            // If a handler begins another purchase, the number moves on, say from 4 to 5; the
            // noted 4 no longer matches and the new purchase is kept.
            if (serial == _purchaseSerial)
            {
                _inAppPurchasing.reset();
            }
            Framework::Log::Notice(kLogClass, "Purchase completed!");
        },
        this);
}

void InAppPurchasesProviderBase::DeliverReceive(std::shared_ptr<IPurchase> purchase)
{
    Framework::Log::Notice(kLogClass, "Player is not purchasing: added to pending purchases");
    if (!_pendingPurchases)
    {
        _pendingPurchases.emplace();
    }
    // Listed at once although the notice waits a frame, so a reader of the list in between already
    // finds the purchase. The copy goes to the list before the pointer is moved into the callback.
    _pendingPurchases->push_back(purchase);
    Platform::Engine::Current().GetScheduler().NextFrame(
        [this, purchase = std::move(purchase)]() { _onDeferredInAppPurchaseReceive.Raise(purchase); }, this);
}

void InAppPurchasesProviderBase::Connected()
{
    // Set before the products are initialised and before the event, so code called from either
    // already sees the provider as connected, and listeners find the products ready.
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
    _onConnect.Raise();
}

// The handle is emptied even when no engine is left to cancel with, so calling this twice does no
// harm.
void InAppPurchasesProviderBase::Cancel(Platform::ScheduleHandle& handle)
{
    if (handle.IsValid() && Platform::Engine::HasCurrent())
    {
        Platform::Engine::Current().GetScheduler().Cancel(handle);
    }
    handle = {};
}

} // namespace Services::Purchases
