/*
 * These tests check a store that takes its settings and its purchase records from files in a data
 * folder. A recording listener stands in for the game: it keeps what the store reports and gives a
 * preset answer to each delivery. A restart is played by destroying one LocalStore and building
 * another on the same folder, so whatever survives must have come from disk. Settings files are
 * written before the store is built, and frames are stepped after Initialize before results are
 * read.
 */
#include "platform/services/LocalStore.h"
#include "support/TestEngine.h"

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using Platform::ELocalStoreOutcome;
using Platform::LocalStore;
using Platform::LocalStoreSettings;

namespace {

// One row of the settings table: the file's text and what Read must make of it. The name becomes
// part of the test's name, so it has to be unique and made of letters, digits or underscores.
struct SettingsCase
{
    const char* name;
    const char* json;
    ELocalStoreOutcome outcome;
    double answerDelay;
    bool logsAnError;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SettingsCase; without it a failing row would be printed as raw bytes.
void PrintTo(const SettingsCase& c, std::ostream* os)
{
    *os << c.name;
}

class LocalStoreSettingsRead : public testing::TestWithParam<SettingsCase>
{ };

/// Records what the store tells its listener.
class Listener final : public Platform::IStoreListener
{
public:
    void OnInitialized(Platform::IStoreController& store) override { controller = &store; }

    void OnInitializeFailed(Platform::EStoreInitializationFailureReason, std::string_view) override { failed++; }

    Platform::EStoreProcessingResult ProcessPurchase(const Platform::StoreProduct& product) override
    {
        // The product is recorded before the answer goes back, so repeated deliveries show up as
        // further entries even when the answer is Complete.
        delivered.push_back(product);
        return answer;
    }

    void OnPurchaseFailed(const Platform::StoreProduct&, Platform::EStorePurchaseFailureReason reason) override
    {
        failures.push_back(reason);
    }

    void OnDeferredPurchase(const Platform::StoreProduct&) override { deferred++; }

    // Not owned, and null until the store reports success. It points into the store, so it must
    // not be used after the scope that holds the store has ended.
    Platform::IStoreController* controller = nullptr;
    // Pending leaves the purchase open, to be delivered again by a later store; Complete finishes
    // it. A test sets this before the delivery it should affect.
    Platform::EStoreProcessingResult answer = Platform::EStoreProcessingResult::Pending;
    std::vector<Platform::StoreProduct> delivered;
    std::vector<Platform::EStorePurchaseFailureReason> failures;
    int failed = 0;
    int deferred = 0;
};

std::vector<Platform::StoreProductDefinition> Catalogue()
{
    return {{"pack", Platform::EStoreProductType::Consumable, {"0.99", "USD", "Pack", "Some pearls"}}};
}

} // namespace

TEST_P(LocalStoreSettingsRead, KeepsTheDefaultsForWhatIsMissingOrMalformed)
{
    Testing::TempDir dir;
    std::ofstream(dir.Path() / "store.json") << GetParam().json;
    Testing::CapturingLogSink log;
    const LocalStoreSettings settings = LocalStoreSettings::Read(dir.Path() / "store.json");
    EXPECT_EQ(settings.outcome, GetParam().outcome);
    // Exact comparison works here because 1.0 and 2.5 have exact binary forms.
    EXPECT_EQ(settings.answerDelay, GetParam().answerDelay);
    EXPECT_EQ(log.Contains("[ERROR]"), GetParam().logsAnError);
}

// The first two rows are well formed and log nothing. In the others a bad value falls back to its
// default with an error: -1 and 1e300 are both valid JSON numbers but are refused as delays, which
// leaves 1.0.
INSTANTIATE_TEST_SUITE_P(
    Files, LocalStoreSettingsRead,
    testing::Values(
        SettingsCase{"Empty", "{}", ELocalStoreOutcome::Complete, 1.0, false},
        SettingsCase{
            "Decline", R"({"outcome": "decline", "answerDelay": 2.5})", ELocalStoreOutcome::Decline, 2.5, false},
        SettingsCase{"UnknownOutcome", R"({"outcome": "refund"})", ELocalStoreOutcome::Complete, 1.0, true},
        SettingsCase{"NegativeDelay", R"({"answerDelay": -1})", ELocalStoreOutcome::Complete, 1.0, true},
        SettingsCase{"HugeDelay", R"({"answerDelay": 1e300})", ELocalStoreOutcome::Complete, 1.0, true},
        SettingsCase{"NotJson", "{\"outcome\": ", ELocalStoreOutcome::Complete, 1.0, true},
        SettingsCase{
            "DeeplyNested", "[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]", ELocalStoreOutcome::Complete, 1.0, true}),
    [](const testing::TestParamInfo<SettingsCase>& p) { return std::string(p.param.name); });

TEST(LocalStore, KeepsAPaidPurchaseUntilConfirmedAndDeliversItAgainAtTheNextStart)
{
    Testing::TestEngine t;
    // Zero delays let the start and the purchase answers arrive within the few frames stepped
    // below.
    std::ofstream(t.DataDir() / "store.json") << R"({"answerDelay": 0, "initializeDelay": 0})";
    Listener listener;
    {
        LocalStore store(t.DataDir());
        store.Initialize(listener, Catalogue());
        t.Step();
        ASSERT_NE(listener.controller, nullptr);
        EXPECT_EQ(listener.controller->FindProduct("pack")->metadata.localizedPriceString, "$0.99");
        listener.controller->InitiatePurchase("pack");
        // The second request comes while the first is still unanswered. It must end as a failure,
        // not as a second delivery, hence one entry in each list below.
        listener.controller->InitiatePurchase("pack");
        t.Step();
        t.Step();
        ASSERT_EQ(listener.delivered.size(), 1u);
        ASSERT_EQ(listener.failures.size(), 1u);
        EXPECT_EQ(listener.failures[0], Platform::EStorePurchaseFailureReason::ExistingPurchasePending);

        // The receipt: {"Store", "TransactionID", "Payload"}, the payload holding the record.
        const auto& product = listener.delivered[0];
        const auto receipt = nlohmann::json::parse(product.receipt);
        EXPECT_EQ(receipt["TransactionID"], product.transactionId);
        // The receipt is nested as text, not as objects: Payload is a string holding JSON, and its
        // json member is again a string holding JSON. Each layer therefore has to be taken out as
        // a string and parsed on its own.
        const auto payload = nlohmann::json::parse(receipt["Payload"].get<std::string>());
        const auto record = nlohmann::json::parse(payload["json"].get<std::string>());
        EXPECT_EQ(record["productId"], "pack");
        EXPECT_FALSE(payload["signature"].get<std::string>().empty());
    }
    Listener again;
    // This run answers Complete, so the purchase left Pending by the first run is delivered once
    // more and then closed.
    again.answer = Platform::EStoreProcessingResult::Complete;
    {
        LocalStore store(t.DataDir());
        store.Initialize(again, Catalogue());
        t.Step();
        ASSERT_EQ(again.delivered.size(), 1u);
        // The same transaction id across runs lets a receiver recognise a purchase it has already
        // seen.
        EXPECT_EQ(again.delivered[0].transactionId, listener.delivered[0].transactionId);
    }
    Listener third;
    LocalStore store(t.DataDir());
    store.Initialize(third, Catalogue());
    t.Step();
    EXPECT_TRUE(third.delivered.empty()) << "a completed purchase is never delivered again";
}

TEST(LocalStore, AnUnreadablePurchasesFileIsKeptAsideAndNeverOverwritten)
{
    Testing::TestEngine t;
    std::ofstream(t.DataDir() / "store.json") << R"({"initializeDelay": 0})";
    // This is valid JSON, so the file is turned down for the shape of its record and not for its
    // syntax.
    std::ofstream(t.DataDir() / "store-purchases.json") << R"({"transactions": [{"id": 7}]})";
    Testing::CapturingLogSink log;
    Listener listener;
    LocalStore store(t.DataDir());
    store.Initialize(listener, Catalogue());
    t.Step();
    // A bad purchases file does not stop the store from starting; it starts with no transactions
    // and the old content stays under the .corrupt name.
    EXPECT_NE(listener.controller, nullptr);
    EXPECT_TRUE(std::filesystem::exists(t.DataDir() / "store-purchases.json.corrupt"));
    EXPECT_TRUE(log.Contains("is not readable"));
    EXPECT_TRUE(store.Transactions().empty());
}

TEST(LocalStore, ABoughtNonConsumableStaysOwnedAcrossRestartsAndAConsumableNever)
{
    Testing::TestEngine t;
    std::ofstream(t.DataDir() / "store.json") << R"({"answerDelay": 0, "initializeDelay": 0})";
    std::vector<Platform::StoreProductDefinition> catalogue = Catalogue();
    catalogue.push_back({"noads", Platform::EStoreProductType::NonConsumable, {"2.99", "USD", "No adverts", ""}});
    Listener listener;
    // With Complete as the answer nothing stays pending, so what the second store knows about
    // noads comes from ownership and not from a redelivery.
    listener.answer = Platform::EStoreProcessingResult::Complete;
    {
        LocalStore store(t.DataDir());
        store.Initialize(listener, catalogue);
        t.Step();
        ASSERT_NE(listener.controller, nullptr);
        EXPECT_FALSE(listener.controller->FindProduct("noads")->hasReceipt);
        listener.controller->InitiatePurchase("noads");
        // Time passes between the two requests so that the first is answered before the next
        // begins.
        t.Advance(0.5);
        listener.controller->InitiatePurchase("pack");
        t.Advance(0.5);
        ASSERT_EQ(listener.delivered.size(), 2u);
        EXPECT_TRUE(listener.controller->FindProduct("noads")->hasReceipt);
        EXPECT_FALSE(listener.controller->FindProduct("pack")->hasReceipt);
    }
    Listener again;
    LocalStore store(t.DataDir());
    store.Initialize(again, catalogue);
    t.Step();
    ASSERT_NE(again.controller, nullptr);
    // Ownership returns quietly after a restart: hasReceipt is set again for noads without another
    // call to ProcessPurchase.
    EXPECT_TRUE(again.delivered.empty());
    EXPECT_TRUE(again.controller->FindProduct("noads")->hasReceipt);
    EXPECT_FALSE(again.controller->FindProduct("pack")->hasReceipt);
}
