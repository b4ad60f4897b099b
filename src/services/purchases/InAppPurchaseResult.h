/*
 * Describes how one purchase finished: a state, an error code, and the product, transaction and
 * price details that go with it. Values enter through the constructors and leave through const
 * accessors, with no setters in between. The class does not check that state, error and texts
 * agree, so whoever builds a record must keep them consistent. A reader should test the state
 * before relying on the optional texts.
 */
#pragma once

#include "platform/services/Decimal.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Services::Purchases {

/// How a purchase ended.
enum class EInAppPurchaseState : int32_t
{
    Completed = 0,
    Error = 1,
    /// Accepted; the payment is pending and arrives later as a pending purchase.
    Deferred = 2,
};

/// Why a purchase failed. -10 to -16 are the store's failure reasons 0 to 6 (-10 minus the
/// store's number); every other store reason is `Unknown`, which shares -15 with `PaymentDeclined`.
enum class EInAppPurchaseError : int32_t
{
    None = 0,
    InternetNotReachable = -1,
    StoreNotInitialized = -2,
    PurchaseOnCourse = -3,
    PurchasingUnavailable = -10,
    ExistingPurchasePending = -11,
    ProductUnavailable = -12,
    SignatureInvalid = -13,
    // The formula worked through: store reason 4 gives -10 - 4 = -14.
    UserCancelled = -14,
    PaymentDeclined = -15,
    DuplicateTransaction = -16,
    // The same number as `PaymentDeclined`, so a comparison with either name matches both, and a
    // switch with a case for each does not compile.
    Unknown = -15,
};

/// The record that ends every purchase, copied by value to each listener.
class InAppPurchaseResult final
{
public:
    InAppPurchaseResult() = default;

    /// The short form for errors and deferred payments: every text absent, the amount 0.
    InAppPurchaseResult(std::string productId, EInAppPurchaseState state, EInAppPurchaseError error)
        : _state(state)
        , _productId(std::move(productId))
        , _error(error)
    { }

    // Eight strings in a row share one type, so a swapped pair still compiles; the product id is
    // the seventh of them. Each becomes a present optional even when empty, so an empty text here
    // differs from the absent text of the short form.
    InAppPurchaseResult(
        EInAppPurchaseState state, std::string transactionName, std::string transactionId,
        std::string transactionServer, std::string transactionReceipt, std::string transactionReceiptSignature,
        std::string transactionArea, std::string productId, std::string currencyCode, Platform::Decimal currencyAmmount,
        EInAppPurchaseError error)
        : _state(state)
        , _transactionName(std::move(transactionName))
        , _transactionId(std::move(transactionId))
        , _transactionServer(std::move(transactionServer))
        , _transactionReceipt(std::move(transactionReceipt))
        , _transactionReceiptSignature(std::move(transactionReceiptSignature))
        , _transactionArea(std::move(transactionArea))
        , _productId(std::move(productId))
        , _currencyCode(std::move(currencyCode))
        , _currencyAmmount(currencyAmmount)
        , _error(error)
    { }

    EInAppPurchaseState State() const { return _state; }

    // False for `Deferred` as well as `Error`, so a caller that grants on this test gives nothing
    // while the payment is pending.
    bool IsComplete() const { return _state == EInAppPurchaseState::Completed; }

    const std::optional<std::string>& ProductId() const { return _productId; }

    EInAppPurchaseError Error() const { return _error; }

    const std::optional<std::string>& TransactionName() const { return _transactionName; }

    const std::optional<std::string>& TransactionId() const { return _transactionId; }

    const std::optional<std::string>& TransactionServer() const { return _transactionServer; }

    const std::optional<std::string>& TransactionReceipt() const { return _transactionReceipt; }

    const std::optional<std::string>& TransactionReceiptSignature() const { return _transactionReceiptSignature; }

    const std::optional<std::string>& TransactionArea() const { return _transactionArea; }

    const std::optional<std::string>& CurrencyCode() const { return _currencyCode; }

    const Platform::Decimal& CurrencyAmmount() const { return _currencyAmmount; }

private:
    // A default-constructed record reads as completed with no error; any other outcome has to be
    // passed to a constructor.
    EInAppPurchaseState _state = EInAppPurchaseState::Completed;
    std::optional<std::string> _transactionName;
    std::optional<std::string> _transactionId;
    std::optional<std::string> _transactionServer;
    std::optional<std::string> _transactionReceipt;
    std::optional<std::string> _transactionReceiptSignature;
    std::optional<std::string> _transactionArea;
    std::optional<std::string> _productId;
    std::optional<std::string> _currencyCode;
    // Not optional, unlike the texts: in the short form the 0 means that no price was given, which
    // the absent currency code shows.
    Platform::Decimal _currencyAmmount;
    EInAppPurchaseError _error = EInAppPurchaseError::None;
};

} // namespace Services::Purchases
