/*
 * Runs purchases against the platform store and turns its callbacks into results that the base
 * class delivers. `Connect` sends the catalogue and is repeated by a timer until `OnInitialized`
 * supplies the controller that buying needs. `ProcessPurchase` checks the receipt of an item in
 * course when somebody listens, and passes an item not in course on as a `StorePurchase`. The
 * store is answered `Pending` in every case; confirmation is a separate step through
 * `StorePurchase::Complete`, which with auto-completion follows the saving of the grant.
 */
#include "services/purchases/StoreInAppPurchasesProvider.h"

#include "framework/log/Log.h"
#include "platform/app/Engine.h"
#include "platform/io/FieldReader.h"
#include "services/purchases/InAppPurchaseProduct.h"
#include "services/purchases/InAppPurchasesModule.h"
#include "services/purchases/InAppPurchasesSettings.h"

#include <cstdint>

namespace Services::Purchases {

namespace {
constexpr std::string_view kLogClass = "StoreInAppPurchasesProvider";
constexpr int kMaxReceiptDepth = 16;

/// The object of JSON text; nothing (with a warning naming `what`) for anything else.
std::optional<Platform::JsonDocument> ParseObject(std::string_view text, std::string_view what)
{
    // Both limits are tested on the raw text, so text over them never reaches the parser. Exactly
    // 65536 bytes or 16 levels still pass.
    if (text.size() > StoreInAppPurchasesProvider::kMaxReceiptSize
        || Platform::JsonDocument::NestingDepth(text) > kMaxReceiptDepth)
    {
        Framework::Log::Warn(kLogClass, "The {0} is too large or too deeply nested to be read", what);
        return std::nullopt;
    }
    std::string error;
    auto document = Platform::JsonDocument::Parse(text, error);
    if (!document || !document->Root(std::string(what)).IsObject())
    {
        Framework::Log::Warn(kLogClass, "The {0} is not a JSON object", what);
        return std::nullopt;
    }
    return document;
}

/// Reads a string member; false (with a warning) when it is there but not a string.
bool ReadText(const Platform::FieldReader& fields, std::string_view key, std::string& out)
{
    // A missing member counts as success and leaves `out` unchanged, so the records keep their
    // defaults for it.
    return !fields.Has(key) || fields.Read(key, out);
}
} // namespace

std::string StoreProductDataBridge::LocalizedPriceString() const
{
    return _storeData != nullptr ? _storeData->metadata.localizedPriceString : std::string();
}

float StoreProductDataBridge::LocalizedPrice() const
{
    // The float is for callers of the bridge; the result of a purchase carries the metadata's
    // price without this conversion.
    return _storeData != nullptr ? _storeData->metadata.localizedPrice.ToFloat() : 0.0f;
}

std::string StoreProductDataBridge::LocalizedName() const
{
    return _storeData != nullptr ? _storeData->metadata.localizedTitle : std::string();
}

std::string StoreProductDataBridge::LocalizedDescription() const
{
    return _storeData != nullptr ? _storeData->metadata.localizedDescription : std::string();
}

bool StoreProductDataBridge::Owned() const
{
    // A receipt alone is not enough: an item of another type answers false even when it has one.
    return _storeData != nullptr && _storeData->type == Platform::EStoreProductType::NonConsumable
        && _storeData->hasReceipt;
}

std::optional<StoreJsonData> StoreJsonData::FromJson(std::string_view text)
{
    auto document = ParseObject(text, "purchase record");
    if (!document)
    {
        return std::nullopt;
    }
    const Platform::FieldReader fields = document->Root("purchase record");
    StoreJsonData data;
    int64_t purchaseState = 0;
    const bool ok = ReadText(fields, "orderId", data.orderId) && ReadText(fields, "packageName", data.packageName)
        && ReadText(fields, "productId", data.productId) && ReadText(fields, "purchaseToken", data.purchaseToken)
        && (!fields.Has("purchaseTime") || fields.Read("purchaseTime", data.purchaseTime))
        && (!fields.Has("purchaseState") || fields.Read("purchaseState", purchaseState));
    // The state is read as 64 bits and checked before it is narrowed. Without the check 4294967296
    // would be cut to 0 and pass for a real state.
    if (!ok || purchaseState < INT32_MIN || purchaseState > INT32_MAX)
    {
        return std::nullopt;
    }
    data.purchaseState = static_cast<int32_t>(purchaseState);
    return data;
}

std::optional<StorePayloadData> StorePayloadData::FromJson(std::string_view text)
{
    auto document = ParseObject(text, "receipt payload");
    if (!document)
    {
        return std::nullopt;
    }
    const Platform::FieldReader fields = document->Root("receipt payload");
    StorePayloadData data;
    if (!ReadText(fields, "json", data.json) || !ReadText(fields, "signature", data.signature))
    {
        return std::nullopt;
    }
    // The record is JSON text stored as a string inside the payload, so it needs a parse of its
    // own. A failure here does not fail the payload; `ProcessPurchaseProduct` is what turns a
    // missing record into an error.
    data.JsonData = StoreJsonData::FromJson(data.json);
    if (!data.JsonData)
    {
        Framework::Log::Warn(kLogClass, "The purchase record of a receipt payload is not readable");
    }
    return data;
}

std::optional<StoreReceipt> StoreReceipt::FromJson(std::string_view text)
{
    auto document = ParseObject(text, "receipt");
    if (!document)
    {
        return std::nullopt;
    }
    const Platform::FieldReader fields = document->Root("receipt");
    StoreReceipt receipt;
    if (!ReadText(fields, "Store", receipt.Store) || !ReadText(fields, "TransactionID", receipt.TransactionID)
        || !ReadText(fields, "Payload", receipt.Payload))
    {
        return std::nullopt;
    }
    // A receipt without a `Payload` member passes the checks above but ends here, because empty
    // text is not a JSON object.
    receipt.PayloadData = StorePayloadData::FromJson(receipt.Payload);
    if (!receipt.PayloadData)
    {
        return std::nullopt;
    }
    return receipt;
}

// Works on the product handed over at construction and held by value, so it can run after the
// store's callback has returned. The provider is a plain pointer and must still exist.
InAppPurchaseResult StorePurchase::Process() const
{
    return _provider->ProcessPurchaseProduct(_product);
}

// Tells the store that the purchase is finished, so the reward has to be saved before this call,
// as `ConfirmAfterGrant` does.
void StorePurchase::Complete()
{
    _provider->ConfirmPendingPurchase(_product);
}

StoreInAppPurchasesProvider::StoreInAppPurchasesProvider() = default;

StoreInAppPurchasesProvider::~StoreInAppPurchasesProvider()
{
    // The store that was initialised may be gone by now. Its pointer is used only while it is
    // still the override or the installed platform store, and it is null when `Connect` never got
    // as far as `Initialize`.
    if (_initializedWith != nullptr
        && (_initializedWith == _storeOverride || Platform::StoreService::IsInstalled(_initializedWith)))
    {
        _initializedWith->Shutdown();
    }
}

Platform::IStore& StoreInAppPurchasesProvider::Store() const
{
    return _storeOverride != nullptr ? *_storeOverride : Platform::StoreService::Current();
}

void StoreInAppPurchasesProvider::Dispose()
{
    // Stops only a waiting retry; the store itself is shut down in the destructor.
    Cancel(_connectCoroutine);
}

void StoreInAppPurchasesProvider::Connect()
{
    // A direct call replaces a waiting retry, so two timers never run side by side.
    Cancel(_connectCoroutine);
    // The store is still working on an earlier `Initialize`; `OnInitialized` or
    // `OnInitializeFailed` clears the flag.
    if (_initializing)
    {
        return;
    }
    Platform::IStore& store = Store();
    if (!store.IsNetworkReachable())
    {
        // The timer calls `Connect` again, so the network is tested anew after each delay until it
        // is reachable.
        _connectCoroutine = Platform::Engine::Current().GetScheduler().Delay(
            kRetryDelay, [this]() { Connect(); }, this, Platform::ETimeKind::Real);
        return;
    }
    Framework::Log::Notice(kLogClass, "Online services started for the environment production");
    std::vector<Platform::StoreProductDefinition> definitions;
    if (_context != nullptr)
    {
        for (InAppPurchaseProduct* product : _context->Settings().ProductsCatalog())
        {
            if (product == nullptr)
            {
                continue;
            }
            // The cast needs both enums to give the same number to the same kind of item;
            // renumbering one would register items under the wrong type.
            const auto type = static_cast<Platform::EStoreProductType>(product->Type());
            definitions.push_back({product->MainProductData().Id(), type, product->MainProductData().Listing()});
            // A discounted item is registered twice, under its main id and its discount id, with
            // the same type. Ten items of which three have a discount give 13 definitions.
            if (product->HasDiscountProduct())
            {
                definitions.push_back(
                    {product->DiscountProductData().Id(), type, product->DiscountProductData().Listing()});
            }
            // Runs before the store has answered, and again for each item when a failed start is
            // retried.
            product->Setup(*_context);
        }
    }
    // Set before `Initialize` because the store may answer within that call. Setting the flag
    // afterwards would undo the reset in `OnInitialized` and block every later `Connect`.
    _initializing = true;
    _initializedWith = &store;
    store.Initialize(*this, std::move(definitions));
}

void StoreInAppPurchasesProvider::OnInitialized(Platform::IStoreController& controller)
{
    _initializing = false;
    // Stored before `Connected`, so whatever that call sets off can already find products and buy.
    _store = &controller;
    Connected();
}

void StoreInAppPurchasesProvider::OnInitializeFailed(
    Platform::EStoreInitializationFailureReason reason, std::string_view message)
{
    // Must be cleared before the retry fires, or `Connect` would return at its guard and the
    // retries would end.
    _initializing = false;
    Framework::Log::Warn(
        kLogClass, "Initialize failed: {0} - {1}", Platform::StoreInitializationFailureReasonName(reason), message);
    Cancel(_connectCoroutine);
    _connectCoroutine = Platform::Engine::Current().GetScheduler().Delay(
        kRetryDelay, [this]() { Connect(); }, this, Platform::ETimeKind::Real);
}

std::shared_ptr<IProductDataBridge> StoreInAppPurchasesProvider::GetProductDataBridge(std::string_view productId)
{
    // Before the store is ready no product can be found, so early callers get null and the same
    // warning as for an item that is not sold.
    const Platform::StoreProduct* product = _store != nullptr ? _store->FindProduct(productId) : nullptr;
    if (product == nullptr)
    {
        // The item keeps its placeholder data: the store does not sell it.
        Framework::Log::Warn(kLogClass, "The store does not sell {0}", productId);
        return nullptr;
    }
    // The bridge keeps the plain pointer that `FindProduct` gave, so it must not be used after
    // that product is gone.
    return std::make_shared<StoreProductDataBridge>(*this, product);
}

void StoreInAppPurchasesProvider::PurchaseProduct(const ProductData& productData, PurchaseCallback onEnd)
{
    // The checks run in a fixed order and the first that fails decides the error: with no store
    // and no network, the caller gets `StoreNotInitialized`.
    if (_store == nullptr)
    {
        Framework::Log::Warn(kLogClass, "Store is null!!!");
        Refuse(productData, EInAppPurchaseError::StoreNotInitialized, std::move(onEnd));
        return;
    }
    if (IsPurchasing())
    {
        Framework::Log::Notice(kLogClass, "Another purchase on course!!!");
        Refuse(productData, EInAppPurchaseError::PurchaseOnCourse, std::move(onEnd));
        return;
    }
    if (!Store().IsNetworkReachable())
    {
        Framework::Log::Notice(kLogClass, "Internet is not reachable!!!");
        Refuse(productData, EInAppPurchaseError::InternetNotReachable, std::move(onEnd));
        return;
    }
    // The order is recorded before the store is asked, because the answer may come within
    // `InitiatePurchase`. An answer to an unrecorded order would be ignored as a failure or passed
    // on as a purchase nobody ordered.
    BeginPurchase(productData, std::move(onEnd));
    _store->InitiatePurchase(productData.Id());
}

Platform::EStoreProcessingResult StoreInAppPurchasesProvider::ProcessPurchase(const Platform::StoreProduct& product)
{
    auto purchase = std::make_shared<StorePurchase>(*this, product);
    // The store knows an item by two ids, and a match on either one makes this the answer to the
    // current order.
    const bool ours = IsInCourse(product.id) || IsInCourse(product.storeSpecificId);
    if (ours && SomebodyListens())
    {
        Framework::Log::Notice(kLogClass, "Processing purchase...");
        InAppPurchaseResult result = ProcessPurchaseProduct(product);
        std::function<void()> afterHandlers;
        if (result.IsComplete())
        {
            InAppPurchasesModule::ReachMoment(EPurchaseMoment::BeforeGrant);
            // Without auto-completion `afterHandlers` stays empty, and confirming is left to a
            // later `Complete`. The lambda holds its own copy of `result`, since the original is
            // moved into `DeliverEnd`, and shares `purchase` to keep it alive until then.
            if (_context != nullptr && _context->Settings().AutoCompletePurchase())
            {
                afterHandlers = [this, purchase, result]() {
                    ConfirmAfterGrant(purchase, result);
                };
            }
        }
        DeliverEnd(std::move(result), std::move(afterHandlers));
        // Never finished here: the store keeps the purchase until its reward is granted and saved.
        return Platform::EStoreProcessingResult::Pending;
    }
    if (ours)
    {
        Framework::Log::Warn(kLogClass, "Player ordered a purchase, but nobody is listening for a response");
        // Ends the order so that the next `PurchaseProduct` is not refused with
        // `PurchaseOnCourse`. The purchase is neither granted nor confirmed here.
        ClearInCourse();
        return Platform::EStoreProcessingResult::Pending;
    }
    DeliverReceive(std::move(purchase));
    return Platform::EStoreProcessingResult::Pending;
}

// The order is save, confirm, forget. If the save fails, or there is no context to save with, the
// confirmation is skipped and the store still holds the purchase. The saved grant is dropped last,
// so it is still on record while the confirmation is sent.
void StoreInAppPurchasesProvider::ConfirmAfterGrant(
    const std::shared_ptr<StorePurchase>& purchase, const InAppPurchaseResult& result)
{
    const std::string transactionId = result.TransactionId().value_or(std::string());
    if (_context == nullptr || !_context->SaveGrant(transactionId))
    {
        Framework::Log::Error(
            kLogClass,
            "The grant of {0} could not be saved; the purchase stays pending at the store",
            purchase->ProductId());
        return;
    }
    purchase->Complete();
    _context->ForgetGrant(transactionId);
}

void StoreInAppPurchasesProvider::OnPurchaseFailed(
    const Platform::StoreProduct& product, Platform::EStorePurchaseFailureReason reason)
{
    Framework::Log::Warn(kLogClass, "Purchase failed: {0}", Platform::StorePurchaseFailureReasonName(reason));
    // Keeps a late failure of one item from ending the order of another: while B is being bought,
    // a failure of A is only logged.
    if (!IsInCourse(product.id) && !IsInCourse(product.storeSpecificId))
    {
        Framework::Log::Warn(
            kLogClass, "The failure is about {0}, which is not being bought; it is ignored", product.id);
        return;
    }
    DeliverEnd(InAppPurchaseResult(product.id, EInAppPurchaseState::Error, GetError(reason)));
}

void StoreInAppPurchasesProvider::OnDeferredPurchase(const Platform::StoreProduct& product)
{
    if (!IsInCourse(product.id) && !IsInCourse(product.storeSpecificId))
    {
        Framework::Log::Warn(kLogClass, "A deferred payment of {0}, which is not being bought, is ignored", product.id);
        return;
    }
    // `None` does not mean success here: the payment is still open, so callers have to look at the
    // state and not only at the error.
    DeliverEnd(InAppPurchaseResult(product.id, EInAppPurchaseState::Deferred, EInAppPurchaseError::None));
}

EInAppPurchaseError StoreInAppPurchasesProvider::GetError(Platform::EStorePurchaseFailureReason reason)
{
    // Reason 0 gives -10, reason 3 gives -13 and reason 6 gives -16, while 7 falls through to
    // `Unknown`. The two enums must keep the same order for this to hold. Reason 5 gives -15, the
    // same number as `Unknown`.
    const int value = static_cast<int>(reason);
    if (value >= 0 && value <= 6)
    {
        return static_cast<EInAppPurchaseError>(-10 - value);
    }
    return EInAppPurchaseError::Unknown;
}

InAppPurchaseResult StoreInAppPurchasesProvider::ProcessPurchaseProduct(const Platform::StoreProduct& product) const
{
    std::string receiptJson = "{}";
    std::string signature;
    if (product.hasReceipt)
    {
        const auto receipt = StoreReceipt::FromJson(product.receipt);
        // Points into `receipt`, so it is valid only inside this block.
        const StoreJsonData* record = receipt && receipt->PayloadData && receipt->PayloadData->JsonData
            ? &*receipt->PayloadData->JsonData
            : nullptr;
        // The receipt must be about this very purchase: a receipt of another item or
        // transaction never grants anything.
        const bool matches = record != nullptr
            && (record->productId == product.storeSpecificId || record->productId == product.id)
            && (receipt->TransactionID.empty() || receipt->TransactionID == product.transactionId);
        // For an item `coins` with store id `shop.coins`, a record naming either id matches. If
        // the product's transaction is T1, a receipt with T2 fails, while an empty `TransactionID`
        // leaves the decision to the item id.
        if (!matches)
        {
            Framework::Log::Error(
                kLogClass,
                "The receipt of a purchase of {0} is not readable or not about it; the purchase fails",
                product.id);
            return InAppPurchaseResult(product.id, EInAppPurchaseState::Error, EInAppPurchaseError::SignatureInvalid);
        }
        // The record is passed on as the text it came in, not rebuilt from the parsed fields,
        // because the signature belongs to that exact text.
        receiptJson = receipt->PayloadData->json;
        signature = receipt->PayloadData->signature;
    }
    return InAppPurchaseResult(
        EInAppPurchaseState::Completed,
        product.id,
        product.transactionId,
        std::string(kTransactionServer),
        receiptJson,
        signature,
        std::string(kTransactionArea),
        product.storeSpecificId,
        product.metadata.isoCurrencyCode,
        product.metadata.localizedPrice,
        EInAppPurchaseError::None);
}

void StoreInAppPurchasesProvider::ConfirmPendingPurchase(const Platform::StoreProduct& product)
{
    // There is no controller before `OnInitialized`. The request is not kept for later, so the
    // caller has to confirm again once the store is ready.
    if (_store == nullptr)
    {
        Framework::Log::Warn(kLogClass, "A purchase of {0} cannot be confirmed before the store is ready", product.id);
        return;
    }
    _store->ConfirmPendingPurchase(product);
}

} // namespace Services::Purchases
