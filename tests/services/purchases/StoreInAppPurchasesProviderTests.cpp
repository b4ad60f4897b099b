/*
 * Buys through the local store's provider and checks what the caller's callback, the player's
 * pearls and the store's own file end up with. A test sets the store's answers before Start, buys,
 * and steps the engine until a result lands in a vector; a settings file rewritten later is picked
 * up by the running store. Other tests hand a delivered product straight to the provider, which
 * gives control over its receipt and its timing. The balance starts at 5 pearls, so 105 means
 * exactly one small pack was granted and 605 exactly one big pack.
 */
#include "platform/services/LocalStore.h"
#include "services/purchases/PurchasesFixture.h"
#include "services/purchases/StoreInAppPurchasesProvider.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using Platform::LocalStoreTransaction;
using Services::Purchases::EInAppPurchaseError;
using Services::Purchases::EInAppPurchaseState;
using Services::Purchases::EPurchaseMoment;
using Services::Purchases::InAppPurchaseResult;
using Services::Purchases::InAppPurchasesModule;
using Services::Purchases::StoreInAppPurchasesProvider;

namespace {

// The moment hook is static and outlives a test, while the lambda set by the test captures locals
// by reference. Clearing it in a destructor also covers a test that leaves early through an
// ASSERT.
struct MomentHookGuard
{
    ~MomentHookGuard() { InAppPurchasesModule::SetMomentHook(nullptr); }
};

// Gives access to ProcessPurchase and ProcessPurchaseProduct on the concrete provider. Call it
// after Start, since the fixture has no module before that; a provider of another type makes the
// reference cast throw std::bad_cast.
StoreInAppPurchasesProvider& StoreProvider(Testing::PurchasesFixture& f)
{
    return dynamic_cast<StoreInAppPurchasesProvider&>(f.Provider());
}

/// A delivered product as the local store hands it over, with a receipt of `receiptProductId`.
Platform::StoreProduct Delivered(const std::string& productId, const std::string& receiptProductId)
{
    Platform::StoreProduct product;
    product.id = productId;
    product.storeSpecificId = productId;
    product.hasReceipt = true;
    product.transactionId = "T-1";
    product.metadata.isoCurrencyCode = "USD";
    // 499 with two decimals is 4.99.
    product.metadata.localizedPrice = Platform::Decimal(499, 2);
    Platform::LocalStoreTransaction transaction{"T-1", receiptProductId, LocalStoreTransaction::EState::Paid, 0.0, 5};
    // The receipt is made from a copy that carries receiptProductId, so the product and its
    // receipt can name different items. Passing the same id twice gives a matching pair.
    Platform::StoreProduct forReceipt = product;
    forReceipt.storeSpecificId = receiptProductId;
    product.receipt = Platform::LocalStore::MakeReceipt(transaction, forReceipt);
    return product;
}

} // namespace

TEST(StoreInAppPurchasesProvider, ACompletedPurchaseIsConfirmedOnlyOnceItsGrantIsSaved)
{
    Testing::PurchasesFixture f;
    Testing::CapturingLogSink log;
    f.Start();
    MomentHookGuard guard;
    std::vector<EPurchaseMoment> moments;
    std::vector<LocalStoreTransaction::EState> storeAtMoment;
    bool economySavedAtConfirm = false;
    // The hook runs in the middle of the purchase and reads the store's file each time, so it sees
    // what is on disk at that moment and not just the final state.
    InAppPurchasesModule::SetMomentHook([&](EPurchaseMoment moment) {
        moments.push_back(moment);
        const auto transactions = f.StoreTransactions();
        // With no transaction on file, Deferred is recorded, which fails the later check that
        // every recorded state is Paid.
        storeAtMoment.push_back(transactions.empty() ? LocalStoreTransaction::EState::Deferred : transactions[0].state);
        if (moment == EPurchaseMoment::AfterSave)
        {
            // A dirty economy here would mean the store is about to confirm a purchase whose
            // pearls could still be lost. The flag starts false, so the test also fails if this
            // moment is never reached.
            economySavedAtConfirm = !f.economy->Persistence()->IsDirty();
        }
    });

    std::vector<InAppPurchaseResult> results;
    f.Buy("SmallPack", results);
    ASSERT_TRUE(f.t.StepUntil([&] { return !results.empty(); }, 20));

    ASSERT_EQ(results.size(), 1u);
    const InAppPurchaseResult& result = results[0];
    EXPECT_EQ(result.State(), EInAppPurchaseState::Completed);
    EXPECT_EQ(result.Error(), EInAppPurchaseError::None);
    EXPECT_EQ(result.ProductId(), std::string(Testing::PurchasesFixture::kSmallId));
    EXPECT_EQ(result.CurrencyCode(), std::string("USD"));
    EXPECT_EQ(result.CurrencyAmmount(), Platform::Decimal(99, 2));
    EXPECT_EQ(result.TransactionArea(), std::string("IAP"));
    EXPECT_EQ(result.TransactionServer(), std::string(StoreInAppPurchasesProvider::kTransactionServer));
    EXPECT_NE(result.TransactionReceipt()->find("tidemoor.pearls.small"), std::string::npos);
    EXPECT_FALSE(result.TransactionReceiptSignature()->empty());
    // 5 pearls at the start plus the 100 of the small pack, taken by the callback in Buy.
    EXPECT_EQ(f.Pearls(), 105.0);

    // Paid at every moment until the grant and the economy are on disk; confirmed after.
    const std::vector<EPurchaseMoment> expected{
        EPurchaseMoment::BeforeGrant, EPurchaseMoment::AfterGrant, EPurchaseMoment::AfterSave};
    // Comparing whole vectors checks the order and also that each moment came exactly once.
    EXPECT_EQ(moments, expected);
    for (auto state : storeAtMoment)
    {
        EXPECT_EQ(state, LocalStoreTransaction::EState::Paid);
    }
    EXPECT_TRUE(economySavedAtConfirm);
    EXPECT_EQ(f.CountInState(LocalStoreTransaction::EState::Confirmed), 1u);
    // Once the store has confirmed, the module must not keep the transaction in its list of
    // granted ones.
    EXPECT_TRUE(f.purchases->GrantedTransactions().empty());
    EXPECT_TRUE(log.Contains("Processing purchase..."));
    EXPECT_TRUE(log.Contains("Purchase completed!"));
}

// One way for the store to turn a purchase down. The settings replace the fixture's whole JSON
// string, so a field left out here, such as initializeDelay, is not taken over from the fixture's
// default.
struct FailureCase
{
    const char* name;
    const char* storeSettings;
    EInAppPurchaseError error;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const FailureCase& c, std::ostream* os)
{
    *os << c.name;
}

class StoreInAppPurchasesProviderFailure : public testing::TestWithParam<FailureCase>
{ };

// The connection itself succeeds in these cases, so Start can wait for it; the configured outcome
// shows only when the product is bought.
TEST_P(StoreInAppPurchasesProviderFailure, EndsTheNextFrameWithTheStoreReasonAndGrantsNothing)
{
    Testing::PurchasesFixture f;
    f.storeSettings = GetParam().storeSettings;
    f.Start();
    std::vector<InAppPurchaseResult> results;
    f.Buy("SmallPack", results);
    ASSERT_TRUE(f.t.StepUntil([&] { return !results.empty(); }, 20));
    EXPECT_EQ(results[0].State(), EInAppPurchaseState::Error);
    EXPECT_EQ(results[0].Error(), GetParam().error);
    EXPECT_EQ(f.Pearls(), 5.0);
    // The failed purchase may leave a record in another state, but not one that a later start
    // could take for a paid one.
    EXPECT_EQ(f.CountInState(LocalStoreTransaction::EState::Paid), 0u);
    EXPECT_EQ(f.CountInState(LocalStoreTransaction::EState::Confirmed), 0u);
}

// The last argument turns each case's name into the test's suffix, so names must be unique and
// free of spaces and punctuation. Numeric reasons pass through GetError: 6 has a code of its own,
// while 7 ends as Unknown.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, StoreInAppPurchasesProviderFailure,
    testing::Values(
        FailureCase{"Cancelled", R"({"outcome": "cancel", "answerDelay": 0})", EInAppPurchaseError::UserCancelled},
        FailureCase{"Declined", R"({"outcome": "decline", "answerDelay": 0})", EInAppPurchaseError::PaymentDeclined},
        FailureCase{
            "DuplicateTransaction",
            R"({"outcome": "fail", "failureReason": 6, "answerDelay": 0})",
            EInAppPurchaseError::DuplicateTransaction},
        FailureCase{
            "UnknownSharesTheDeclinedCode",
            R"({"outcome": "fail", "failureReason": 7, "answerDelay": 0})",
            EInAppPurchaseError::Unknown}),
    [](const testing::TestParamInfo<FailureCase>& p) { return std::string(p.param.name); });

TEST(StoreInAppPurchasesProvider, MapsEveryStoreReasonToItsErrorCode)
{
    using Reason = Platform::EStorePurchaseFailureReason;
    // Reasons 0 to 6 map to -10 minus the reason, so 3 gives -13. Reason 7 and values outside the
    // known range, such as 42 and -1, fall back to -15, the code that reason 5 has as well.
    const std::vector<std::pair<int, int>> cases{
        {0, -10}, {1, -11}, {2, -12}, {3, -13}, {4, -14}, {5, -15}, {6, -16}, {7, -15}, {42, -15}, {-1, -15}};
    for (const auto& [reason, code] : cases)
    {
        EXPECT_EQ(static_cast<int>(StoreInAppPurchasesProvider::GetError(static_cast<Reason>(reason))), code)
            << "reason " << reason;
    }
    EXPECT_EQ(static_cast<int>(EInAppPurchaseError::Unknown), -15);
}

// Covers two different refusals: a store that never connected, and a connected store that has
// since lost the network. Both are answered within the call to Purchase, without a frame in
// between.
TEST(StoreInAppPurchasesProvider, RefusesAtOnceWithoutStoreOrNetworkAndRetriesEveryFifteenSeconds)
{
    Testing::PurchasesFixture f;
    Testing::CapturingLogSink log;
    f.storeSettings = R"({"outcome": "notReachable"})";
    // Waiting for the connection would be pointless here, as the store can't be reached.
    f.Start(false);
    f.t.Advance(40.0, 0.5);
    ASSERT_FALSE(f.Provider().IsConnected());

    std::vector<InAppPurchaseResult> results;
    f.Buy("SmallPack", results);
    ASSERT_EQ(results.size(), 1u) << "a refusal is answered before Purchase returns";
    EXPECT_EQ(results[0].Error(), EInAppPurchaseError::StoreNotInitialized);
    EXPECT_TRUE(log.Contains("Store is null!!!"));

    // The network comes back: the next attempt, at most 15 s later, connects.
    f.WriteStoreSettings(R"({"answerDelay": 0, "initializeDelay": 0})");
    // One full retry interval is enough wherever the 40 seconds before it ended within the current
    // interval.
    f.t.Advance(15.0, 0.5);
    ASSERT_TRUE(f.Provider().IsConnected());
    EXPECT_EQ(f.Product("SmallPack").MainLocalizedPrice(), "$0.99");

    // The provider is already connected, so this purchase gets past the missing-store check and
    // fails on the network instead. Its result is appended as the second entry.
    f.WriteStoreSettings(R"({"outcome": "notReachable"})");
    f.Buy("SmallPack", results);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[1].Error(), EInAppPurchaseError::InternetNotReachable);
    EXPECT_TRUE(log.Contains("Internet is not reachable!!!"));
}

TEST(StoreInAppPurchasesProvider, AStoreThatFailsToStartIsAskedAgainFifteenSecondsLater)
{
    Testing::PurchasesFixture f;
    Testing::CapturingLogSink log;
    f.storeSettings = R"({"outcome": "notInitialised", "initializationFailureReason": 2, "initializeDelay": 0})";
    f.Start(false);
    f.t.Advance(1.0);
    EXPECT_TRUE(log.Contains("Initialize failed: AppNotKnown - "));
    EXPECT_FALSE(f.Provider().IsConnected());
    f.WriteStoreSettings(R"({"initializeDelay": 0})");
    // Together with the second above this makes 15 seconds, which is not yet past the retry delay
    // counted from the failure. The further 1.5 seconds cross it.
    f.t.Advance(14.0, 0.5);
    EXPECT_FALSE(f.Provider().IsConnected());
    f.t.Advance(1.5, 0.5);
    EXPECT_TRUE(f.Provider().IsConnected());
}

TEST(StoreInAppPurchasesProvider, TwoPurchasesAtOnceEachGetTheirOwnResult)
{
    Testing::PurchasesFixture f;
    // A delay of one second keeps the first purchase open while the second one is tried.
    f.storeSettings = R"({"answerDelay": 1, "initializeDelay": 0})";
    f.Start();
    std::vector<InAppPurchaseResult> observed;
    // The provider's event reports the results of all purchases, unlike the callback given to
    // Purchase, so it must see both the refusal and the completion.
    auto observer = f.Provider().OnInAppPurchaseEnd().Subscribe(
        [&](const InAppPurchaseResult& result) { observed.push_back(result); });

    std::vector<InAppPurchaseResult> first;
    std::vector<InAppPurchaseResult> second;
    f.Buy("SmallPack", first);
    f.Buy("BigPack", second);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].Error(), EInAppPurchaseError::PurchaseOnCourse);
    EXPECT_EQ(second[0].ProductId(), std::string(Testing::PurchasesFixture::kBigId));
    EXPECT_TRUE(first.empty()) << "the refusal belongs to the second caller only";

    ASSERT_TRUE(f.t.StepUntil([&] { return !first.empty(); }, 200));
    ASSERT_EQ(first.size(), 1u);
    EXPECT_TRUE(first[0].IsComplete());
    EXPECT_EQ(first[0].ProductId(), std::string(Testing::PurchasesFixture::kSmallId));
    EXPECT_EQ(second.size(), 1u);
    EXPECT_EQ(observed.size(), 2u);
    EXPECT_EQ(f.Pearls(), 105.0);
}

// The purchase still counts as in course while its own result handler runs. Code that wants to
// chain purchases must therefore start the next one after the handler has returned.
TEST(StoreInAppPurchasesProvider, APurchaseStartedFromAResultHandlerIsRefusedAsInCourse)
{
    Testing::PurchasesFixture f;
    f.Start();
    std::vector<InAppPurchaseResult> again;
    f.Product("SmallPack").Purchase([&](const InAppPurchaseResult&) { f.Buy("BigPack", again); });
    ASSERT_TRUE(f.t.StepUntil([&] { return !again.empty(); }, 20));
    EXPECT_EQ(again[0].Error(), EInAppPurchaseError::PurchaseOnCourse);
}

TEST(StoreInAppPurchasesProvider, ADeliveredPurchaseOfAnotherItemGoesToThePendingPurchases)
{
    Testing::PurchasesFixture f;
    // The store's answer is 5 seconds away, so the small pack is still waiting when the big pack
    // is delivered by hand below.
    f.storeSettings = R"({"answerDelay": 5, "initializeDelay": 0})";
    f.Start();
    std::vector<InAppPurchaseResult> results;
    f.Buy("SmallPack", results);
    const auto answer =
        StoreProvider(f).ProcessPurchase(Delivered(Testing::PurchasesFixture::kBigId, "tidemoor.pearls.big"));
    // Pending tells the store to keep the transaction unconfirmed until the module has granted it.
    EXPECT_EQ(answer, Platform::EStoreProcessingResult::Pending);
    f.t.Step();
    f.t.Step();
    EXPECT_TRUE(results.empty()) << "the small pack's caller must not receive the big pack";
    EXPECT_EQ(f.Pearls(), 605.0) << "the module grants the pending purchase";
    EXPECT_FALSE(f.Provider().HasPendingPurchases());
    // The foreign delivery must not end or replace the waiting purchase: its own answer still
    // arrives after the delay.
    ASSERT_TRUE(f.t.StepUntil([&] { return !results.empty(); }, 400));
    EXPECT_EQ(results[0].ProductId(), std::string(Testing::PurchasesFixture::kSmallId));
}

struct ReceiptCase
{
    const char* name;
    std::string receipt;
};

// Printing the name alone also keeps receipts of up to 200000 characters out of the test output.
void PrintTo(const ReceiptCase& c, std::ostream* os)
{
    *os << c.name;
}

class StoreInAppPurchasesProviderReceipt : public testing::TestWithParam<ReceiptCase>
{ };

// Takes the same product along two paths: processed directly, where the error is returned, and
// delivered with no purchase in course, where it joins the pending ones.
TEST_P(StoreInAppPurchasesProviderReceipt, AnUnreadableReceiptFailsThePurchaseAndGrantsNothing)
{
    Testing::PurchasesFixture f;
    f.Start();
    // Begins with a product whose receipt matches and then swaps only the receipt, so nothing else
    // can cause the failure.
    Platform::StoreProduct product =
        Delivered(Testing::PurchasesFixture::kSmallId, Testing::PurchasesFixture::kSmallId);
    product.receipt = GetParam().receipt;
    const InAppPurchaseResult result = StoreProvider(f).ProcessPurchaseProduct(product);
    EXPECT_EQ(result.State(), EInAppPurchaseState::Error);
    EXPECT_EQ(result.Error(), EInAppPurchaseError::SignatureInvalid);

    // Delivered as a pending purchase, it is neither granted nor confirmed.
    StoreProvider(f).ProcessPurchase(product);
    f.t.Step();
    f.t.Step();
    EXPECT_EQ(f.Pearls(), 5.0);
    // Staying in the list shows that the purchase was not granted, in contrast to a readable one,
    // which leaves the list once the module has handled it.
    EXPECT_TRUE(f.Provider().HasPendingPurchases());
}

// The cases break the receipt at successive layers: the outer JSON, the payload inside it, and the
// record inside the payload. Two more are well formed but disagree with the product, one naming
// T-2 against T-1 and one the big pack against the small one. The last two, 5000 nested arrays and
// a very long payload, must end in the same error and not in a crash.
INSTANTIATE_TEST_SUITE_P(
    Receipts, StoreInAppPurchasesProviderReceipt,
    testing::Values(
        ReceiptCase{"NotJson", "{not json"}, ReceiptCase{"NotAnObject", "[1, 2]"},
        ReceiptCase{"PayloadNotJson", R"({"Store": "LocalStore", "TransactionID": "T-1", "Payload": "nope"})"},
        ReceiptCase{"PayloadOfWrongTypes", R"({"Store": "LocalStore", "TransactionID": "T-1", "Payload": 7})"},
        ReceiptCase{
            "RecordNotReadable",
            R"({"Store": "LocalStore", "TransactionID": "T-1", "Payload": "{\"json\": \"{oops\", \"signature\": \"s\"}"})"},
        ReceiptCase{
            "AnotherTransaction",
            Platform::LocalStore::MakeReceipt(
                {"T-2", "tidemoor.pearls.small", LocalStoreTransaction::EState::Paid, 0.0, 5},
                Delivered(Testing::PurchasesFixture::kSmallId, Testing::PurchasesFixture::kSmallId))},
        ReceiptCase{"AnotherProduct", Delivered(Testing::PurchasesFixture::kSmallId, "tidemoor.pearls.big").receipt},
        ReceiptCase{"DeeplyNested", std::string(5000, '[') + std::string(5000, ']')},
        ReceiptCase{"Huge", "{\"Payload\": \"" + std::string(200000, 'x') + "\"}"}),
    [](const testing::TestParamInfo<ReceiptCase>& p) { return std::string(p.param.name); });

TEST(StoreInAppPurchasesProvider, AProductWithoutReceiptHasAnEmptyReceiptRecord)
{
    Testing::PurchasesFixture f;
    f.Start();
    Platform::StoreProduct product =
        Delivered(Testing::PurchasesFixture::kSmallId, Testing::PurchasesFixture::kSmallId);
    // Only the flag is cleared and the receipt text stays set, so the flag alone decides. A
    // missing receipt completes the purchase, whereas an unreadable one fails it.
    product.hasReceipt = false;
    const InAppPurchaseResult result = StoreProvider(f).ProcessPurchaseProduct(product);
    EXPECT_TRUE(result.IsComplete());
    EXPECT_EQ(result.TransactionReceipt(), std::string("{}"));
    EXPECT_EQ(result.TransactionReceiptSignature(), std::string());
}

// Plays three runs of the game, one fixture each, with the data files carried from one to the
// next. Holding the first two by pointer lets each run end before the next begins.
TEST(StoreInAppPurchasesProvider, ADeferredPaymentArrivingAfterARestartIsGrantedOnce)
{
    auto first = std::make_unique<Testing::PurchasesFixture>();
    first->storeSettings =
        R"({"outcome": "deferred", "deferredPaymentDelay": 30, "answerDelay": 0, "initializeDelay": 0})";
    first->Start();
    std::vector<InAppPurchaseResult> results;
    auto& product = first->Product("SmallPack");
    product.Purchase([&](const InAppPurchaseResult& result) {
        results.push_back(result);
        if (result.State() == EInAppPurchaseState::Deferred)
        {
            // Keeps a record of the deferred purchase with the provider, which the arrival in the
            // second run is expected to remove.
            first->Provider().AddDeferredPurchase(product.GetDeferredPurchase());
        }
    });
    ASSERT_TRUE(first->t.StepUntil([&] { return !results.empty(); }, 20));
    EXPECT_EQ(results[0].State(), EInAppPurchaseState::Deferred);
    EXPECT_EQ(results[0].Error(), EInAppPurchaseError::None);
    // 10 of the 30 seconds have passed, so the payment is still outstanding when the game closes.
    first->t.Advance(10.0, 0.5);
    EXPECT_EQ(first->Pearls(), 5.0);
    const double closedAt = first->t.Wall().UtcNowUnixSeconds();
    Testing::TempDir files;
    Testing::PurchasesFixture::CopyFiles(first->t.DataDir(), files.Path());
    first.reset();

    // The game is closed; the payment goes through while it is; the player starts it again.
    auto second = std::make_unique<Testing::PurchasesFixture>();
    second->CopyDataFrom(files.Path());
    // A new fixture's clock begins at its fixed start time, so it has to be moved on before Start.
    // About 70 seconds after the purchase, the 30-second payment is due.
    second->t.Wall().Set(closedAt + 60.0);
    // Start writes these settings over the store.json copied from the first run, so only the
    // transaction file still carries the deferred purchase.
    second->storeSettings = R"({"answerDelay": 0, "initializeDelay": 0})";
    second->Start();
    second->t.Advance(1.0);
    EXPECT_EQ(second->Provider().DeferredPurchases().size(), 0u) << "the arrival removed the deferred record";
    EXPECT_EQ(second->Pearls(), 105.0);
    EXPECT_EQ(second->CountInState(LocalStoreTransaction::EState::Confirmed), 1u);

    // And never again.
    Testing::PurchasesFixture::CopyFiles(second->t.DataDir(), files.Path());
    second.reset();
    Testing::PurchasesFixture third;
    third.CopyDataFrom(files.Path());
    third.Start();
    third.t.Advance(2.0);
    // A second grant would make this 205.
    EXPECT_EQ(third.Pearls(), 105.0);
}

TEST(StoreInAppPurchasesProvider, ADeferredPaymentArrivingWhileTheGameRunsIsAnnouncedAndGranted)
{
    Testing::PurchasesFixture f;
    f.storeSettings = R"({"outcome": "deferred", "deferredPaymentDelay": 30, "answerDelay": 0, "initializeDelay": 0})";
    f.Start();
    int announced = 0;
    auto subscription = f.Provider().OnDeferredInAppPurchaseReceive().Subscribe(
        [&](const std::shared_ptr<Services::Purchases::IPurchase>&) { announced++; });
    std::vector<InAppPurchaseResult> results;
    f.Buy("BigPack", results);
    // Stops one second short of the 30-second payment; the 2 seconds advanced later go past it.
    f.t.Advance(29.0, 0.5);
    EXPECT_EQ(announced, 0);
    EXPECT_EQ(f.Pearls(), 5.0);
    f.t.Advance(2.0, 0.5);
    EXPECT_EQ(announced, 1);
    // Buy's callback grants only complete results and received a deferred one, so these 600 pearls
    // come from the module.
    EXPECT_EQ(f.Pearls(), 605.0);
    EXPECT_EQ(f.CountInState(LocalStoreTransaction::EState::Confirmed), 1u);
    ASSERT_EQ(results.size(), 1u) << "the payment is not a second result of the purchase";
}
