#pragma once

#include "platform/core/Object.h"
#include "platform/services/Store.h"
#include "platform/time/Scheduler.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Platform {

/// What the local store does with the next start or purchase, from "outcome" in store.json.
enum class ELocalStoreOutcome : int
{
    Complete = 0,
    Cancel = 1,
    Decline = 2,
    Deferred = 3,
    /// Fails with "failureReason" (a store failure reason, 0 to 7).
    Fail = 4,
    NotInitialised = 5,
    NotReachable = 6,
};

/// The local store's settings: store.json in the data folder, every key optional.
struct LocalStoreSettings
{
    ELocalStoreOutcome outcome = ELocalStoreOutcome::Complete;
    EStorePurchaseFailureReason failureReason = EStorePurchaseFailureReason::Unknown;
    EStoreInitializationFailureReason initializationFailureReason =
        EStoreInitializationFailureReason::PurchasingUnavailable;
    /// Seconds from a purchase to the store's answer (the player confirming it).
    double answerDelay = 1.0;
    /// Seconds from a deferred purchase to its payment.
    double deferredPaymentDelay = 30.0;
    /// Seconds the store takes to start.
    double initializeDelay = 0.2;

    /// The settings of a file; the defaults (with a logged error naming the bad key) for what
    /// is missing or malformed. A missing file is all defaults.
    static LocalStoreSettings Read(const std::filesystem::path& file);
};

/// One purchase the local store knows of, as kept in its own file.
struct LocalStoreTransaction
{
    enum class EState : int
    {
        /// Accepted, not paid yet.
        Deferred = 0,
        /// Paid and delivered, not confirmed by the game: delivered again at every start.
        Paid = 1,
        /// Paid and confirmed: finished.
        Confirmed = 2,
    };

    std::string id;
    std::string productId;
    EState state = EState::Paid;
    /// When a deferred purchase is paid (UTC seconds since 1970).
    double payAt = 0.0;
    /// When the purchase was made (UTC milliseconds since 1970).
    int64_t purchaseTime = 0;

    bool operator==(const LocalStoreTransaction&) const = default;
};

/// The store on a desktop: sells the items the game configures at the prices of their listing,
/// answers a purchase after the delay its settings give (the confirmation in the game's window
/// comes with the store screens), and keeps every purchase it was paid for in its own file,
/// store-purchases.json, until the game confirms it: a paid purchase that the game has not
/// confirmed is delivered again at the next start. Main thread only.
class LocalStore final : public IStore, public IStoreController, public Object
{
public:
    static constexpr std::string_view kSettingsFile = "store.json";
    static constexpr std::string_view kPurchasesFile = "store-purchases.json";
    static constexpr std::uintmax_t kMaxFileSize = std::uintmax_t{1024} * 1024;
    /// Finished purchases kept in the file as the store's history.
    static constexpr size_t kMaxHistory = 1000;

    explicit LocalStore(std::filesystem::path dataDir);
    ~LocalStore() override;

    bool IsNetworkReachable() const override;
    void Initialize(IStoreListener& listener, std::vector<StoreProductDefinition> products) override;
    void Shutdown() override;

    const StoreProduct* FindProduct(std::string_view id) const override;
    std::vector<const StoreProduct*> AllProducts() const override;
    void InitiatePurchase(std::string_view productId) override;
    void ConfirmPendingPurchase(const StoreProduct& product) override;

    /// Every purchase in the store's file (the history included).
    std::vector<LocalStoreTransaction> Transactions() const { return _transactions; }

    /// Reads a purchases file; nothing (with `error`) when it is missing-free but unreadable.
    static std::optional<std::vector<LocalStoreTransaction>>
    ReadTransactions(const std::filesystem::path& file, std::string& error);

    const std::filesystem::path& DataDir() const { return _dataDir; }

    /// The receipt JSON of a purchase, as the store gives it with a delivered product.
    static std::string MakeReceipt(const LocalStoreTransaction& transaction, const StoreProduct& product);

private:
    LocalStoreSettings Settings() const;
    void Started();
    void Answer(std::string productId);
    void Pay(const std::string& transactionId);
    void Deliver(const std::string& transactionId);
    /// A store keeps a bought non-consumable owned for good: its item carries the receipt.
    void MarkOwned(const LocalStoreTransaction& transaction);
    bool IsNonConsumable(const std::string& productId) const;
    void ScheduleDeferredPayments();
    LocalStoreTransaction* FindTransaction(const std::string& id);
    void LoadTransactions();
    void SaveTransactions();
    std::string NewTransactionId();
    double Now() const;

    std::filesystem::path _dataDir;
    IStoreListener* _listener = nullptr;
    bool _initialized = false;
    std::map<std::string, StoreProduct, std::less<>> _products;
    std::vector<LocalStoreTransaction> _transactions;
    std::optional<std::string> _purchasing;
    std::vector<ScheduleHandle> _scheduled;
    uint64_t _counter = 0;
};

} // namespace Platform
