/*
 * Simulates a shop on the player's own machine: it takes the game's catalogue, answers purchases
 * on scheduler timers as store.json dictates, and keeps the resulting transactions in a JSON file.
 * A purchase runs from InitiatePurchase through Answer, which records a transaction, to Deliver,
 * which hands the item and its receipt to the listener; a deferred one passes through Pay first.
 * Transactions move from Deferred to Paid to Confirmed, and each change is saved. Purchases are
 * accepted once the timer set by Initialize has reached Started. Shutdown cancels the timers and
 * drops the listener and the pending purchase together.
 */
#include "platform/services/LocalStore.h"

#include "platform/core/LogSink.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/FieldReader.h"
#include "platform/services/IServiceHost.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>

#include <nlohmann/json.hpp>

namespace Platform {

namespace {
constexpr std::string_view kLogClass = "LocalStore";
// The deepest nesting accepted in a file. A purchases file needs three levels: the object, its
// array and each entry.
constexpr int kMaxDepth = 8;
// Seconds in a day. It bounds the delays read from store.json and also the wait for a deferred
// payment.
constexpr double kMaxDelay = 86400.0;

void Notice(const std::string& message)
{
    LogLine(ELogLevel::Notice, kLogClass, message);
}

void Warn(const std::string& message)
{
    LogLine(ELogLevel::Warning, kLogClass, message);
}

void Error(const std::string& message)
{
    LogLine(ELogLevel::Error, kLogClass, message);
}

/// The JSON of a small file; nothing (with `error`) when it is missing, too large, too deep or
/// not JSON. `missing` tells the first case apart.
std::optional<nlohmann::json> ReadJsonFile(const std::filesystem::path& file, std::string& error, bool& missing)
{
    std::vector<uint8_t> bytes;
    const auto read = AtomicFile::Read(file, LocalStore::kMaxFileSize, bytes, error);
    missing = read == AtomicFile::EReadResult::Missing;
    if (read != AtomicFile::EReadResult::Read)
    {
        return std::nullopt;
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // A hostile file must not make the parser recurse without end.
    if (JsonDocument::NestingDepth(text) > kMaxDepth)
    {
        error = "it nests too deeply";
        return std::nullopt;
    }
    // The last argument turns exceptions off, so malformed text comes back as a discarded value
    // that the next check turns into an error.
    nlohmann::json json = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (json.is_discarded())
    {
        error = "it is not valid JSON";
        return std::nullopt;
    }
    return json;
}

// Matches the whole word with its exact case, so "Complete" is unknown. The caller then reports
// the key and keeps its default.
std::optional<ELocalStoreOutcome> OutcomeOf(std::string_view text)
{
    static const std::pair<std::string_view, ELocalStoreOutcome> kNames[] = {
        {"complete", ELocalStoreOutcome::Complete},
        {"cancel", ELocalStoreOutcome::Cancel},
        {"decline", ELocalStoreOutcome::Decline},
        {"deferred", ELocalStoreOutcome::Deferred},
        {"fail", ELocalStoreOutcome::Fail},
        {"notInitialised", ELocalStoreOutcome::NotInitialised},
        {"notReachable", ELocalStoreOutcome::NotReachable},
    };
    for (const auto& [name, outcome] : kNames)
    {
        if (name == text)
        {
            return outcome;
        }
    }
    return std::nullopt;
}

// These words are the file format: ReadTransactions accepts exactly these three and rejects the
// file on another, so a new state has to be added in both places.
std::string_view StateName(LocalStoreTransaction::EState state)
{
    switch (state)
    {
        case LocalStoreTransaction::EState::Deferred:
            return "deferred";
        case LocalStoreTransaction::EState::Paid:
            return "paid";
        case LocalStoreTransaction::EState::Confirmed:
            return "confirmed";
    }
    // Reached just for a value outside the enumeration. Calling it paid keeps the purchase open,
    // so it would be delivered again rather than count as finished.
    return "paid";
}

// Formats with two decimals and puts a sign in front for USD alone: 4.99 gives "$4.99" in USD and
// "4.99 EUR" in EUR.
std::string PriceText(const Decimal& price, const std::string& currencyCode)
{
    Decimal cents = price;
    char text[64];
    std::snprintf(text, sizeof(text), "%.2f", cents.ToDouble());
    if (currencyCode == "USD")
    {
        return std::string("$") + text;
    }
    return std::string(text) + " " + currencyCode;
}
} // namespace

// Each key is checked on its own, so one bad value costs that key its setting and leaves the
// others in force. A file that cannot be parsed, or whose top level is not an object, gives all
// defaults.
LocalStoreSettings LocalStoreSettings::Read(const std::filesystem::path& file)
{
    LocalStoreSettings settings;
    std::string error;
    bool missing = false;
    const auto json = ReadJsonFile(file, error, missing);
    if (!json)
    {
        if (!missing)
        {
            Error("The store's settings " + file.string() + " are not read (" + error + "); the defaults apply");
        }
        return settings;
    }
    if (!json->is_object())
    {
        Error("The store's settings " + file.string() + " are not a JSON object; the defaults apply");
        return settings;
    }
    const auto bad = [&](const char* key, const char* what) {
        Error("store.json: \"" + std::string(key) + "\" " + what + "; the default is kept");
    };
    if (auto it = json->find("outcome"); it != json->end())
    {
        const auto outcome = it->is_string() ? OutcomeOf(it->get<std::string>()) : std::nullopt;
        if (outcome)
        {
            settings.outcome = *outcome;
        }
        else
        {
            bad("outcome", "should be complete, cancel, decline, deferred, fail, notInitialised or notReachable");
        }
    }
    // Leaves `out` untouched when the key is absent or bad, which is how the default survives.
    const auto readReason = [&](const char* key, int last, int& out) {
        auto it = json->find(key);
        if (it == json->end())
        {
            return;
        }
        // The range is checked on 64 bits before narrowing to int. With `last` at 7, the value
        // 4294967297 is refused here, while narrowed first it would typically pass as 1. A
        // fraction such as 2.0 is refused too, since it is not stored as an integer.
        if (!it->is_number_integer() || it->get<int64_t>() < 0 || it->get<int64_t>() > last)
        {
            bad(key, "should be a reason number");
            return;
        }
        out = static_cast<int>(it->get<int64_t>());
    };
    // The reason goes through a plain int because readReason writes one. Starting from the present
    // setting makes the cast back harmless when nothing was read.
    int failure = static_cast<int>(settings.failureReason);
    readReason("failureReason", 7, failure);
    settings.failureReason = static_cast<EStorePurchaseFailureReason>(failure);
    int initialization = static_cast<int>(settings.initializationFailureReason);
    readReason("initializationFailureReason", 2, initialization);
    settings.initializationFailureReason = static_cast<EStoreInitializationFailureReason>(initialization);
    // Accepts whole numbers as well as fractions, and both ends of the range: 0 and 86400 pass, -1
    // and 86401 do not.
    const auto readDelay = [&](const char* key, double& out) {
        auto it = json->find(key);
        if (it == json->end())
        {
            return;
        }
        if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < 0.0
            || it->get<double>() > kMaxDelay)
        {
            bad(key, "should be a number of seconds from 0 to 86400");
            return;
        }
        out = it->get<double>();
    };
    readDelay("answerDelay", settings.answerDelay);
    readDelay("deferredPaymentDelay", settings.deferredPaymentDelay);
    readDelay("initializeDelay", settings.initializeDelay);
    return settings;
}

LocalStore::LocalStore(std::filesystem::path dataDir)
    : _dataDir(std::move(dataDir))
{ }

// The timers capture `this`, so they must be cancelled before the object goes.
LocalStore::~LocalStore()
{
    Shutdown();
}

// Reads the file anew on each call, with nothing cached, so an edit to store.json takes effect at
// the next purchase without a restart.
LocalStoreSettings LocalStore::Settings() const
{
    return LocalStoreSettings::Read(_dataDir / kSettingsFile);
}

// Wall clock time, because payAt is written to disk and compared again in a later run, where a
// clock counting from the program's start would mean nothing.
double LocalStore::Now() const
{
    return ServiceHost().WallClock().UtcNowUnixSeconds();
}

bool LocalStore::IsNetworkReachable() const
{
    return Settings().outcome != ELocalStoreOutcome::NotReachable;
}

// Builds the catalogue at once but reports to the listener later, from a timer. The listener is
// kept as a bare pointer, so it must outlive the store or the next Shutdown.
void LocalStore::Initialize(IStoreListener& listener, std::vector<StoreProductDefinition> products)
{
    // A second start must not leave timers of the first one running, as they would act on the new
    // listener and catalogue.
    Shutdown();
    _listener = &listener;
    _products.clear();
    for (auto& definition : products)
    {
        // Items without an id are skipped, and of two with the same id the first one wins.
        if (definition.id.empty() || _products.count(definition.id) != 0)
        {
            continue;
        }
        StoreProduct product;
        product.id = definition.id;
        product.storeSpecificId = definition.id;
        product.type = definition.type;
        const auto price = Decimal::Parse(definition.listing.price);
        // A price that does not parse leaves the item on sale with a default Decimal instead of
        // dropping it.
        product.metadata.localizedPrice = price ? *price : Decimal{};
        product.metadata.isoCurrencyCode = definition.listing.currencyCode;
        product.metadata.localizedPriceString =
            PriceText(product.metadata.localizedPrice, definition.listing.currencyCode);
        product.metadata.localizedTitle = definition.listing.title;
        product.metadata.localizedDescription = definition.listing.description;
        _products.emplace(product.id, std::move(product));
    }
    const LocalStoreSettings settings = Settings();
    Notice("Starting with " + std::to_string(_products.size()) + " items");
    _scheduled.push_back(ServiceHost().GetScheduler().Delay(
        settings.initializeDelay,
        [this, settings]() {
            if (settings.outcome == ELocalStoreOutcome::NotInitialised)
            {
                Warn("The store is set not to start (store.json)");
                _listener->OnInitializeFailed(
                    settings.initializationFailureReason, "the local store is set not to start in store.json");
                return;
            }
            if (_products.empty())
            {
                _listener->OnInitializeFailed(
                    EStoreInitializationFailureReason::NoProductsAvailable, "no items to sell");
                return;
            }
            Started();
        },
        this,
        ETimeKind::Real));
}

// The order matters here: load the transactions, mark what is owned, tell the listener, then
// deliver what is still open. The listener thus sees owned items with their receipts in
// OnInitialized, and knows the store is up before the first purchase reaches it.
void LocalStore::Started()
{
    _initialized = true;
    LoadTransactions();
    for (const auto& transaction : _transactions)
    {
        if (transaction.state == LocalStoreTransaction::EState::Confirmed)
        {
            MarkOwned(transaction);
        }
    }
    Notice("Started");
    _listener->OnInitialized(*this);
    // The listener may have called Shutdown from within OnInitialized, which clears the pointer;
    // nothing may be delivered or scheduled after that.
    if (_listener == nullptr)
    {
        return;
    }
    // Purchases paid but never confirmed, and deferred payments that came in while the game
    // was closed, are delivered again now.
    for (auto& transaction : _transactions)
    {
        // With payAt at 1030 and a start at 1100 the payment is due and becomes paid here; with a
        // start at 1010 it stays deferred and gets a timer for the remaining 20 seconds.
        if (transaction.state == LocalStoreTransaction::EState::Deferred && transaction.payAt <= Now())
        {
            transaction.state = LocalStoreTransaction::EState::Paid;
            Notice("The deferred payment of " + transaction.id + " came in");
        }
    }
    // Saved before any delivery, so the payments that just came in are recorded before the
    // listener hears of them.
    SaveTransactions();
    // Ids are collected first because Deliver can change the list: the listener may confirm
    // purchases, and saving may erase old entries, which would break a loop running over
    // _transactions itself.
    std::vector<std::string> paid;
    for (const auto& transaction : _transactions)
    {
        if (transaction.state == LocalStoreTransaction::EState::Paid)
        {
            paid.push_back(transaction.id);
        }
    }
    for (const auto& id : paid)
    {
        Deliver(id);
    }
    ScheduleDeferredPayments();
}

// Sets one timer for each payment still open after a start. A purchase deferred later, while the
// store runs, gets its timer in Answer instead.
void LocalStore::ScheduleDeferredPayments()
{
    for (const auto& transaction : _transactions)
    {
        if (transaction.state != LocalStoreTransaction::EState::Deferred)
        {
            continue;
        }
        // A payment that fell due in the meantime gets a wait of 0. One lying 100000 seconds ahead
        // is cut to 86400, and Pay does not look at payAt again, so it comes in after a day.
        const double wait = std::clamp(transaction.payAt - Now(), 0.0, kMaxDelay);
        _scheduled.push_back(ServiceHost().GetScheduler().Delay(
            wait, [this, id = transaction.id]() { Pay(id); }, this, ETimeKind::Real));
    }
}

// Stops the store but leaves the catalogue and the transactions in memory; the next Initialize
// rebuilds the first and Started reloads the second. Calling it twice does no harm, which
// Initialize and the destructor rely on.
void LocalStore::Shutdown()
{
    // The destructor can run when no service host is left, and then there is no scheduler to ask;
    // the handles are simply dropped.
    if (IServiceHost::HasCurrent())
    {
        for (auto& handle : _scheduled)
        {
            ServiceHost().GetScheduler().Cancel(handle);
        }
    }
    _scheduled.clear();
    _listener = nullptr;
    _initialized = false;
    _purchasing.reset();
}

// Looks up the game's id by key first, then scans for the store's own id. The pointer leads into
// the map and holds until the next Initialize clears it; adding a receipt in MarkOwned does not
// move the item.
const StoreProduct* LocalStore::FindProduct(std::string_view id) const
{
    auto found = _products.find(id);
    if (found != _products.end())
    {
        return &found->second;
    }
    for (const auto& [key, product] : _products)
    {
        if (product.storeSpecificId == id)
        {
            return &product;
        }
    }
    return nullptr;
}

// The items come in order of id, as the map sorts them, not in the order the game gave. The
// pointers live as long as those of FindProduct.
std::vector<const StoreProduct*> LocalStore::AllProducts() const
{
    std::vector<const StoreProduct*> all;
    for (const auto& [key, product] : _products)
    {
        all.push_back(&product);
    }
    return all;
}

// Checks and schedules, but leaves the outcome to a later callback. Before the store has started
// there is just a warning and no call to the listener.
void LocalStore::InitiatePurchase(std::string_view productId)
{
    if (!_initialized || _listener == nullptr)
    {
        Warn("A purchase was asked of a store that has not started");
        return;
    }
    // Copied because the timers run after the caller's text may be gone.
    const std::string id(productId);
    // The refusal waits for the next frame, so the listener is not called back from inside
    // InitiatePurchase.
    const auto fail = [this, id](EStorePurchaseFailureReason reason) {
        _scheduled.push_back(ServiceHost().GetScheduler().NextFrame(
            [this, id, reason]() {
                StoreProduct product;
                if (const StoreProduct* known = FindProduct(id))
                {
                    product = *known;
                }
                else
                {
                    // An unknown item still needs something to report, so the listener gets a bare
                    // product carrying the id it asked for.
                    product.id = id;
                    product.storeSpecificId = id;
                }
                _listener->OnPurchaseFailed(product, reason);
            },
            this));
    };
    if (FindProduct(id) == nullptr)
    {
        Warn("The store does not sell " + id);
        fail(EStorePurchaseFailureReason::ProductUnavailable);
        return;
    }
    // One purchase at a time: while "a" waits for its answer, a request for "b" is refused and "a"
    // goes on undisturbed.
    if (_purchasing)
    {
        Warn("A purchase of " + *_purchasing + " is waiting for the player; " + id + " is refused");
        fail(EStorePurchaseFailureReason::ExistingPurchasePending);
        return;
    }
    const LocalStoreSettings settings = Settings();
    // Set before the timer and held until Answer or Shutdown clears it.
    _purchasing = id;
    Notice("Asking the player to confirm the purchase of " + id);
    _scheduled.push_back(ServiceHost().GetScheduler().Delay(
        settings.answerDelay, [this, id]() { Answer(id); }, this, ETimeKind::Real));
}

// Turns the pending request into an outcome. The settings are read again here, so the outcome in
// force when the answer comes counts, not the one at the time of the request.
void LocalStore::Answer(std::string productId)
{
    // Cleared before any listener call, so the game may start its next purchase from inside the
    // callback.
    _purchasing.reset();
    const StoreProduct* known = FindProduct(productId);
    if (known == nullptr || _listener == nullptr)
    {
        return;
    }
    // A copy, so the listener's product does not depend on the catalogue entry, which another
    // Initialize would destroy.
    StoreProduct product = *known;
    const LocalStoreSettings settings = Settings();
    switch (settings.outcome)
    {
        case ELocalStoreOutcome::Complete:
        // This outcome concerns the start. If it is set while the store is already running,
        // purchases go through as usual.
        case ELocalStoreOutcome::NotInitialised:
        {
            LocalStoreTransaction transaction;
            transaction.id = NewTransactionId();
            transaction.productId = product.id;
            transaction.state = LocalStoreTransaction::EState::Paid;
            // Seconds to milliseconds: 1000.25 becomes 1000250.
            transaction.purchaseTime = static_cast<int64_t>(Now() * 1000.0);
            _transactions.push_back(transaction);
            // Paid: on disk before the game hears of it, so that a crash cannot lose it.
            SaveTransactions();
            Notice("The player paid for " + product.id + " (" + transaction.id + ")");
            Deliver(transaction.id);
            return;
        }
        case ELocalStoreOutcome::Deferred:
        {
            LocalStoreTransaction transaction;
            transaction.id = NewTransactionId();
            transaction.productId = product.id;
            transaction.state = LocalStoreTransaction::EState::Deferred;
            // An absolute time, so the payment stays due at the same moment across a restart:
            // bought at 1000 with a delay of 30, it is due at 1030.
            transaction.payAt = Now() + settings.deferredPaymentDelay;
            transaction.purchaseTime = static_cast<int64_t>(Now() * 1000.0);
            _transactions.push_back(transaction);
            // On disk before the listener is told, so that a pending payment the game knows of can
            // be picked up at the next start.
            SaveTransactions();
            Notice("The payment for " + product.id + " is pending (" + transaction.id + ")");
            _listener->OnDeferredPurchase(product);
            _scheduled.push_back(ServiceHost().GetScheduler().Delay(
                settings.deferredPaymentDelay, [this, id = transaction.id]() { Pay(id); }, this, ETimeKind::Real));
            return;
        }
        case ELocalStoreOutcome::Cancel:
            Notice("The player cancelled the purchase of " + product.id);
            _listener->OnPurchaseFailed(product, EStorePurchaseFailureReason::UserCancelled);
            return;
        case ELocalStoreOutcome::Decline:
            Notice("The payment for " + product.id + " was declined");
            _listener->OnPurchaseFailed(product, EStorePurchaseFailureReason::PaymentDeclined);
            return;
        case ELocalStoreOutcome::Fail:
            Notice("The purchase of " + product.id + " failed");
            _listener->OnPurchaseFailed(product, settings.failureReason);
            return;
        case ELocalStoreOutcome::NotReachable:
            Notice("The purchase of " + product.id + " failed: the store is not reachable");
            _listener->OnPurchaseFailed(product, EStorePurchaseFailureReason::PurchasingUnavailable);
            return;
    }
}

// Runs when the timer of a deferred purchase ends. A purchase that is missing or has left the
// deferred state is ignored, so a second timer for the same id cannot pay it twice.
void LocalStore::Pay(const std::string& transactionId)
{
    LocalStoreTransaction* transaction = FindTransaction(transactionId);
    if (transaction == nullptr || transaction->state != LocalStoreTransaction::EState::Deferred)
    {
        return;
    }
    transaction->state = LocalStoreTransaction::EState::Paid;
    SaveTransactions();
    Notice("The deferred payment of " + transactionId + " came in");
    // Goes on by id, not by the pointer, since saving may have erased older entries and shifted
    // the list.
    Deliver(transactionId);
}

// Hands a paid purchase to the listener and finishes it if the answer is Complete. With another
// answer it stays paid until ConfirmPendingPurchase is called, and until then each start delivers
// it again.
void LocalStore::Deliver(const std::string& transactionId)
{
    LocalStoreTransaction* transaction = FindTransaction(transactionId);
    if (transaction == nullptr || _listener == nullptr)
    {
        return;
    }
    const StoreProduct* known = FindProduct(transaction->productId);
    // The purchase stays in the file as paid, so it is delivered at a later start if the item is
    // back in the catalogue.
    if (known == nullptr)
    {
        Warn(
            "A paid purchase " + transactionId + " of " + transaction->productId
            + " is kept: the game no longer sells that item");
        return;
    }
    StoreProduct product = *known;
    // The receipt goes on the copy; the catalogue item stays unowned until the purchase is
    // confirmed.
    product.hasReceipt = true;
    product.transactionId = transaction->id;
    product.receipt = MakeReceipt(*transaction, product);
    const auto answer = _listener->ProcessPurchase(product);
    if (answer == EStoreProcessingResult::Complete)
    {
        // Looked up afresh because the listener may have confirmed or bought something during the
        // call, and the list may have moved under the old pointer.
        if (LocalStoreTransaction* again = FindTransaction(transactionId))
        {
            again->state = LocalStoreTransaction::EState::Confirmed;
            MarkOwned(*again);
            SaveTransactions();
        }
    }
}

// Consumables are passed over, since they can be bought again and carry no lasting receipt. If a
// non-consumable has several confirmed purchases, the one marked last supplies the receipt.
void LocalStore::MarkOwned(const LocalStoreTransaction& transaction)
{
    auto it = _products.find(transaction.productId);
    if (it == _products.end() || it->second.type != EStoreProductType::NonConsumable)
    {
        return;
    }
    it->second.hasReceipt = true;
    it->second.transactionId = transaction.id;
    it->second.receipt = MakeReceipt(transaction, it->second);
}

bool LocalStore::IsNonConsumable(const std::string& productId) const
{
    auto it = _products.find(productId);
    return it != _products.end() && it->second.type == EStoreProductType::NonConsumable;
}

// Finds the purchase by the transaction id, so the game must pass the product it got from
// ProcessPurchase or one with the same id. A purchase that is deferred or already confirmed is
// left as it is.
void LocalStore::ConfirmPendingPurchase(const StoreProduct& product)
{
    LocalStoreTransaction* transaction = FindTransaction(product.transactionId);
    if (transaction == nullptr || transaction->state != LocalStoreTransaction::EState::Paid)
    {
        Warn("Nothing to confirm for " + product.id + " (" + product.transactionId + ")");
        return;
    }
    transaction->state = LocalStoreTransaction::EState::Confirmed;
    // Must come before saving, which can erase entries and leave the pointer dangling.
    MarkOwned(*transaction);
    SaveTransactions();
    Notice("Confirmed " + product.transactionId + " of " + product.id);
}

// The pointer leads into the vector: do not use it after a purchase is added or SaveTransactions
// has run.
LocalStoreTransaction* LocalStore::FindTransaction(const std::string& id)
{
    for (auto& transaction : _transactions)
    {
        if (transaction.id == id)
        {
            return &transaction;
        }
    }
    return nullptr;
}

// Builds JSON within JSON: the record becomes text inside the payload, and the payload becomes
// text inside the receipt, so a reader has to parse three times to reach the orderId.
std::string LocalStore::MakeReceipt(const LocalStoreTransaction& transaction, const StoreProduct& product)
{
    nlohmann::json record = {
        {"orderId", transaction.id},
        {"packageName", "tidemoor"},
        {"productId", product.storeSpecificId},
        {"purchaseTime", transaction.purchaseTime},
        {"purchaseState", 0},
        {"purchaseToken", transaction.id},
    };
    const std::string json = record.dump();
    char signature[32];
    // The standard hash of the record's text, padded to at least 16 hexadecimal digits.
    std::snprintf(signature, sizeof(signature), "%016zx", std::hash<std::string>{}(json));
    nlohmann::json payload = {{"json", json}, {"signature", signature}};
    nlohmann::json receipt = {{"Store", "LocalStore"}, {"TransactionID", transaction.id}, {"Payload", payload.dump()}};
    return receipt.dump();
}

// All or nothing: one malformed entry rejects the whole file, so a damaged purchase is reported
// rather than silently dropped. A missing file is a normal first start and gives an empty list
// with no error.
std::optional<std::vector<LocalStoreTransaction>>
LocalStore::ReadTransactions(const std::filesystem::path& file, std::string& error)
{
    bool missing = false;
    const auto json = ReadJsonFile(file, error, missing);
    if (!json)
    {
        if (missing)
        {
            error.clear();
            return std::vector<LocalStoreTransaction>{};
        }
        return std::nullopt;
    }
    const auto list = json->is_object() ? json->find("transactions") : json->end();
    if (list == json->end() || !list->is_array())
    {
        error = "it has no \"transactions\" array";
        return std::nullopt;
    }
    std::vector<LocalStoreTransaction> transactions;
    for (const auto& entry : *list)
    {
        LocalStoreTransaction transaction;
        // On an entry that is not an object, find gives end(), so these three lookups may come
        // before the check of its type.
        const auto id = entry.find("id");
        const auto productId = entry.find("productId");
        const auto state = entry.find("state");
        if (!entry.is_object() || id == entry.end() || !id->is_string() || productId == entry.end()
            || !productId->is_string() || state == entry.end() || !state->is_string())
        {
            error = "an entry is not a purchase";
            return std::nullopt;
        }
        transaction.id = id->get<std::string>();
        transaction.productId = productId->get<std::string>();
        const std::string stateText = state->get<std::string>();
        if (stateText == "deferred")
        {
            transaction.state = LocalStoreTransaction::EState::Deferred;
        }
        else if (stateText == "paid")
        {
            transaction.state = LocalStoreTransaction::EState::Paid;
        }
        else if (stateText == "confirmed")
        {
            transaction.state = LocalStoreTransaction::EState::Confirmed;
        }
        else
        {
            error = "an entry has the unknown state \"" + stateText + "\"";
            return std::nullopt;
        }
        // Optional, but an error if present and not a number, because it decides when a payment
        // falls due. A deferred entry without it keeps 0 and is therefore due at the next start.
        if (auto payAt = entry.find("payAt"); payAt != entry.end())
        {
            if (!payAt->is_number() || !std::isfinite(payAt->get<double>()))
            {
                error = "an entry's payAt is not a time";
                return std::nullopt;
            }
            transaction.payAt = payAt->get<double>();
        }
        // Less strict than payAt: a wrong type leaves the time at 0 and the purchase is still
        // accepted.
        if (auto time = entry.find("purchaseTime"); time != entry.end() && time->is_number_integer())
        {
            transaction.purchaseTime = time->get<int64_t>();
        }
        transactions.push_back(std::move(transaction));
    }
    return transactions;
}

void LocalStore::LoadTransactions()
{
    const std::filesystem::path file = _dataDir / kPurchasesFile;
    std::string error;
    auto transactions = ReadTransactions(file, error);
    if (transactions)
    {
        _transactions = std::move(*transactions);
        return;
    }
    // Kept beside, never overwritten: it may hold purchases a player paid for.
    std::filesystem::path aside = file;
    // Appends to the name itself, which gives store-purchases.json.corrupt in the same folder.
    aside += ".corrupt";
    std::string moveError;
    AtomicFile::MoveAside(file, aside, moveError);
    Error("The store's purchases file is not readable (" + error + "); it is kept as " + aside.string());
    // The store starts with an empty list, and the next save writes a new purchases file under the
    // usual name.
    _transactions.clear();
}

// Trims the history, then writes the whole list anew. Trimming can erase entries, so pointers and
// iterators into _transactions do not survive this call. A failed write is logged, and the list in
// memory stays as it is.
void LocalStore::SaveTransactions()
{
    // Only the latest finished purchases of consumables are kept as history; open ones and the
    // purchases of non-consumables (what the player owns) always stay.
    const auto trimmable = [this](const LocalStoreTransaction& t) {
        return t.state == LocalStoreTransaction::EState::Confirmed && !IsNonConsumable(t.productId);
    };
    size_t finished = static_cast<size_t>(std::count_if(_transactions.begin(), _transactions.end(), trimmable));
    // New purchases are added at the end, so erasing from the front drops the oldest: with 1003
    // finished consumables the first three go, and open ones between them are stepped over.
    for (auto it = _transactions.begin(); finished > kMaxHistory && it != _transactions.end();)
    {
        if (trimmable(*it))
        {
            it = _transactions.erase(it);
            finished--;
        }
        else
        {
            ++it;
        }
    }
    nlohmann::json list = nlohmann::json::array();
    for (const auto& transaction : _transactions)
    {
        nlohmann::json entry = {
            {"id", transaction.id},
            {"productId", transaction.productId},
            {"state", StateName(transaction.state)},
            {"purchaseTime", transaction.purchaseTime},
        };
        // The time matters just while the payment is open, so paid and confirmed entries are
        // written without it.
        if (transaction.state == LocalStoreTransaction::EState::Deferred)
        {
            entry["payAt"] = transaction.payAt;
        }
        list.push_back(std::move(entry));
    }
    const std::string text = nlohmann::json{{"transactions", list}}.dump(2);
    const std::filesystem::path file = _dataDir / kPurchasesFile;
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    std::string error;
    if (!AtomicFile::Write(
            file,
            temporary,
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
            error))
    {
        Error("The store's purchases could not be written to " + file.string() + ": " + error);
    }
}

// Joins the time in milliseconds, a counter and 32 random bits, as in LS-1700000000500-1-0a1b2c3d.
// The counter tells apart ids made in the same millisecond; the random part does so for separate
// runs, as the counter starts over with each store.
std::string LocalStore::NewTransactionId()
{
    static std::mt19937_64 random{std::random_device{}()};
    // The longest id takes 3 + 20 + 1 + 20 + 1 + 8 = 53 characters and a terminator, so it fits.
    char text[64];
    std::snprintf(
        text,
        sizeof(text),
        "LS-%lld-%llu-%08llx",
        static_cast<long long>(Now() * 1000.0),
        static_cast<unsigned long long>(++_counter),
        static_cast<unsigned long long>(random() & 0xffffffffu));
    return text;
}

} // namespace Platform
