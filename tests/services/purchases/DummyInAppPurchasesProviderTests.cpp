/*
 * Runs purchases through the test provider, driving its screen by hand in place of a player. The
 * fixture registers the provider and names it in the settings before the game starts; the tests
 * then buy, press a screen button and step a frame to receive the result. They cover connecting,
 * completion, cancelling, failure and deferred payments, including one that is carried over a
 * restart in copied save files. The last test names an unknown provider and expects the store
 * provider instead.
 */
#include "services/purchases/DummyInAppPurchasesProvider.h"
#include "services/purchases/PurchasesFixture.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using Services::Purchases::DummyInAppPurchasesProvider;
using Services::Purchases::EInAppPurchaseError;
using Services::Purchases::EInAppPurchaseState;
using Services::Purchases::InAppPurchaseResult;

namespace {

// Registration and the settings entry are both made in the constructor, so they are in place
// before a test calls Start.
class DummyFixture : public Testing::PurchasesFixture
{
public:
    DummyFixture()
    {
        Services::Purchases::RegisterDummyInAppPurchasesProvider();
        settings["_provider"] = R"({"type": "DummyInAppPurchasesProvider", "fields": {}})";
    }

    // The cast is to a reference, so it throws if the settings led to another provider, instead of
    // giving a null pointer.
    DummyInAppPurchasesProvider& Dummy() { return dynamic_cast<DummyInAppPurchasesProvider&>(Provider()); }
};

} // namespace

TEST(DummyInAppPurchasesProvider, ConnectsAfterHalfASecondAndRefusesOnlyWhenNotConnectedOrInCourse)
{
    DummyFixture f;
    // False leaves the provider unconnected when Start returns, which the first purchase below
    // depends on.
    f.Start(false);
    std::vector<InAppPurchaseResult> results;
    f.Buy("SmallPack", results);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].Error(), EInAppPurchaseError::StoreNotInitialized);
    // The two advances bracket the half second: 0.45 is still too early, and 0.55 in total is past
    // it.
    f.t.Advance(0.45);
    EXPECT_FALSE(f.Provider().IsConnected());
    f.t.Advance(0.1);
    ASSERT_TRUE(f.Provider().IsConnected());
    EXPECT_EQ(f.Product("SmallPack").CurrentLocalizedPrice(), "$0.99");

    f.Buy("SmallPack", results);
    // The small pack's screen is still open, so the big pack is refused at once. The list then
    // holds two results: the refusal before connecting and this one. The small pack itself has no
    // result yet, and its id stays on the screen.
    f.Buy("BigPack", results);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[1].Error(), EInAppPurchaseError::PurchaseOnCourse);
    EXPECT_EQ(f.Dummy().Screen().Text(), Testing::PurchasesFixture::kSmallId);
}

TEST(DummyInAppPurchasesProvider, ThePurchaseButtonCompletesInEurosTheNextFrame)
{
    DummyFixture f;
    f.Start();
    std::vector<InAppPurchaseResult> results;
    f.Buy("BigPack", results);
    f.Dummy().Screen().Purchase();
    // The button closes the screen immediately, but the callback runs only in the next frame, so
    // the list is still empty here.
    EXPECT_FALSE(f.Dummy().Screen().IsShown());
    EXPECT_TRUE(results.empty());
    f.t.Step();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].IsComplete());
    EXPECT_EQ(results[0].CurrencyCode(), std::string("EUR"));
    EXPECT_EQ(results[0].TransactionId(), std::string("test"));
    EXPECT_EQ(results[0].TransactionReceipt(), std::string("{}"));
    EXPECT_EQ(results[0].CurrencyAmmount(), Platform::Decimal(499, 2));
    EXPECT_FALSE(f.Product("NoAdsDeal").Owned()) << "nothing is ever owned through the test provider";
}

TEST(DummyInAppPurchasesProvider, CancelAndFailureEndWithTheirCodes)
{
    DummyFixture f;
    f.Start();
    std::vector<InAppPurchaseResult> results;
    f.Buy("SmallPack", results);
    f.Dummy().Screen().Cancel();
    f.t.Step();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].Error(), EInAppPurchaseError::UserCancelled);

    // Sets what the purchase button leads to, so pressing it ends in a declined payment.
    f.Dummy().SetOutcome(EInAppPurchaseState::Error, EInAppPurchaseError::PaymentDeclined);
    f.Buy("SmallPack", results);
    f.Dummy().Screen().Purchase();
    f.t.Step();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[1].Error(), EInAppPurchaseError::PaymentDeclined);
    // Neither ending grants anything: the balance is still the starting 5 pearls.
    EXPECT_EQ(f.Pearls(), 5.0);
}

// The first game lives behind a pointer so that it can be closed before the second one is built in
// the same test.
TEST(DummyInAppPurchasesProvider, ADeferredPaymentArrivesThirtySecondsLaterAndARecordedOneAtTheNextStart)
{
    auto first = std::make_unique<DummyFixture>();
    first->Start();
    std::vector<InAppPurchaseResult> results;
    auto& product = first->Product("SmallPack");
    product.Purchase([&](const InAppPurchaseResult& result) { results.push_back(result); });
    first->Dummy().Screen().DeferredPurchase();
    first->t.Step();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].State(), EInAppPurchaseState::Deferred);
    // The deferred result alone does not record the purchase; the test adds the record, as the
    // code that receives such a result has to.
    first->Provider().AddDeferredPurchase(product.GetDeferredPurchase());

    int announced = 0;
    auto subscription = first->Provider().OnDeferredInAppPurchaseReceive().Subscribe(
        [&](const std::shared_ptr<Services::Purchases::IPurchase>&) { announced++; });
    // Half-second steps stop at 29 seconds, just short of the payment, and the next advance
    // reaches 30.5. The grant then takes the balance from 5 to 105 pearls and removes the record.
    first->t.Advance(29.0, 0.5);
    EXPECT_EQ(announced, 0);
    first->t.Advance(1.5, 0.5);
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(first->Pearls(), 105.0);
    EXPECT_TRUE(first->Provider().DeferredPurchases().empty());

    // A record still open when the game closes is paid half a second after the next start.
    first->Provider().AddDeferredPurchase(product.GetDeferredPurchase());
    Testing::TempDir files;
    // The files are copied while the first game still exists, since the second start needs the
    // balance of 105 and the open record from them.
    Testing::PurchasesFixture::CopyFiles(first->t.DataDir(), files.Path());
    // The subscription is released before the game whose provider it listens to is destroyed.
    subscription.Reset();
    first.reset();
    DummyFixture second;
    second.CopyDataFrom(files.Path());
    // Minus one means never announced, 0 announced before the provider connected, and 1 announced
    // once connected.
    int connectedWhenAnnounced = -1;
    second.Start(false);
    auto announce = second.Provider().OnDeferredInAppPurchaseReceive().Subscribe(
        [&](const std::shared_ptr<Services::Purchases::IPurchase>&) {
            connectedWhenAnnounced = second.Provider().IsConnected() ? 1 : 0;
        });
    // The open record was read from the copied files, before any payment arrived.
    ASSERT_EQ(second.Provider().DeferredPurchases().size(), 1u);
    second.t.Advance(0.6);
    EXPECT_EQ(connectedWhenAnnounced, 1);
    EXPECT_EQ(second.Pearls(), 205.0) << "the first grant was saved; the second comes on top";
    EXPECT_TRUE(second.Provider().DeferredPurchases().empty());
}

// An unknown type name in the settings must not leave the game without purchases: the store
// provider takes over and the log names the missing type.
TEST(InAppPurchasesSettings, AProviderThisBuildDoesNotHaveFallsBackToTheStore)
{
    Testing::PurchasesFixture f;
    // The sink has to exist before Start, because the fallback message is logged while the
    // settings are used.
    Testing::CapturingLogSink log;
    f.settings["_provider"] = R"({"type": "FreePurchasesProvider", "fields": {}})";
    f.Start();
    EXPECT_NE(dynamic_cast<Services::Purchases::StoreInAppPurchasesProvider*>(&f.Provider()), nullptr);
    EXPECT_TRUE(log.Contains("'FreePurchasesProvider' is not part of this build"));
}
