/*
 * Runs one configurable deal through its states (active, cooldown, ended) and checks events,
 * granted rewards and the saved record at each turn. A test picks DealOptions; Boot turns them
 * into a deal, loads the module in two stages and attaches counting listeners between them, and
 * Restart does the same again on the same folder after some time away. A deal is bought directly,
 * through a product reward or by being marked as purchased, and these differ in what they grant
 * and count. The closing tests cover the record's bytes without an engine.
 */
#include "../EngagementFakes.h"
#include "../EngagementModuleFixture.h"
#include "engagement/deals/Deal.h"
#include "engagement/deals/DealController.h"
#include "engagement/deals/DealPurchaseReward.h"
#include "engagement/deals/DealsController.h"
#include "engagement/deals/DealsModule.h"
#include "engagement/deals/DealsSaveData.h"
#include "engagement/deals/DealsSettings.h"
#include "engagement/deals/NoAdsFlag.h"
#include "framework/pause/PauseManager.h"
#include "framework/timers/CountdownTimer.h"
#include "framework/timers/TimeHelper.h"
#include "support/CorruptInputs.h"
#include "support/RecordingReward.h"
#include "support/SaveFiles.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <span>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Engagement::Deals::DealController;
using Engagement::Deals::DealData;
using Engagement::Deals::DealPurchaseReward;
using Engagement::Deals::DealPurchaseRewardConfig;
using Engagement::Deals::DealsController;
using Engagement::Deals::DealsModule;
using Engagement::Deals::DealsModuleBinding;
using Engagement::Deals::DealsSaveData;
using Engagement::Deals::EDealState;
using Engagement::Deals::NoAdsFlag;

struct Grants
{
    int taken = 0;
};

using Testing::Switch;
using Testing::SwitchCondition;

// The defaults describe a deal without timers that can be bought once. Tests fill this with
// designated initializers, which C++ requires in declaration order, so moving a field breaks their
// calls.
struct DealOptions
{
    int activeSeconds = 0;   // 0: no active timer
    int cooldownSeconds = 0; // 0: no cooldown timer
    bool startsInCooldown = false;
    bool limited = true;
    int purchases = 1;
    bool autoImpression = false;
    bool impressionCondition = false;
    bool unlockCondition = false;
    // Only the pointer is kept, and it is used again at each restart, so pass a string literal.
    const char* key = "Starter";
};

// Zero or less gives null, which stands for a deal without that timer.
std::unique_ptr<Framework::ITimerConfig> Countdown(int seconds)
{
    if (seconds <= 0)
    {
        return nullptr;
    }
    auto config = std::make_unique<Framework::CountdownTimerConfig>();
    // Real time keeps the period running while the game is closed, which the restart tests depend
    // on.
    config->useRealTime = true;
    config->countdownDuration = seconds;
    return config;
}

/// One deal in its own data folder; `Restart` is a new process on the same folder.
class DealsFixture : public Testing::EngagementModuleFixture
{
public:
    // The manager and the engine are base class members, which C++ would destroy after the members
    // of this class. Releasing them here ends the deals while the grant counter and switches they
    // use still exist. The flag is static, so without the reset it would carry over into the next
    // test.
    ~DealsFixture() override
    {
        _manager.reset();
        _engine.reset();
        NoAdsFlag::Reset();
    }

protected:
    // The order matters: the deal is configured before loading begins, beforeInit runs when the
    // controller exists but no deal is unlocked, and the listeners are attached before loading
    // finishes.
    void Boot(DealOptions options = {})
    {
        _options = options;
        auto& resources = StartEngine();
        Framework::PauseManager::Instance();
        resources.AddSource(options.key, R"({"type": "Deal", "fields": {}})");
        resources.AddSource("Other", R"({"type": "Deal", "fields": {}})");
        resources.AddSource(
            "DealsSettings",
            R"({"type": "DealsSettings", "fields": {
            "_persistenceProvider": "TidemoorPersistenceProvider", "_versionName": "2",
            "_deals": [")"
                + std::string(options.key) + R"("]}})");
        resources.AddSource("Deals", R"({"type": "DealsModule", "fields": {"_settings": "DealsSettings"}})");
        module = resources.Load<DealsModule>("Deals");
        ASSERT_NE(module, nullptr);
        auto* deal = resources.Load<Engagement::Deals::Deal>(options.key);
        deal->SetReward(Testing::RecordingReward::Counting(grants.taken));
        deal->SetActiveTimer(Countdown(options.activeSeconds));
        deal->SetCooldownTimer(Countdown(options.cooldownSeconds), options.startsInCooldown);
        deal->SetPurchases(options.limited, options.purchases);
        // Without the option no condition is passed, and the deal impresses on its own. The final
        // 1 is the cap on impressions per session that the impression tests run into.
        deal->SetAutoImpression(
            options.autoImpression,
            options.impressionCondition ? std::make_unique<SwitchCondition>(impression) : nullptr,
            true,
            1);
        deal->SetUnlockCondition(options.unlockCondition ? std::make_unique<SwitchCondition>(unlock) : nullptr);
        BeginLoading(*module);
        // Listening from set-up on: a deal that becomes active during the load opens on a later frame.
        ASSERT_TRUE(_engine->StepUntil([&] { return module->Controller() != nullptr; }, 10000, 0.0));
        // The two asserts pin down the moment: the controller is there, but the module isn't
        // initialized and has no unlocked deals.
        if (beforeInit)
        {
            ASSERT_FALSE(module->IsInitialized());
            ASSERT_TRUE(Deals().UnlockedDeals().empty());
            beforeInit();
        }
        // Comes after beforeInit, so events raised in there aren't counted.
        Listen();
        FinishLoading();
    }

    // Counters start from zero at each boot, so after a restart they show that run alone. The
    // grants aren't reset and add up over the whole test.
    void Listen()
    {
        actives = inactives = purchases = impressions = 0;
        _subscriptions.clear();
        _subscriptions.push_back(Deals().OnDealActive().Subscribe([this](DealController&) { ++actives; }));
        _subscriptions.push_back(Deals().OnDealInactive().Subscribe([this](DealController&) { ++inactives; }));
        _subscriptions.push_back(Deals().OnDealPurchase().Subscribe([this](DealController&) { ++purchases; }));
        _subscriptions.push_back(Deals().OnDealAutoImpress().Subscribe([this](DealController&) { ++impressions; }));
    }

    // Reuses the options of the last Boot; only the time away changes.
    void Restart(double away)
    {
        _subscriptions.clear();
        Quit(away);
        Boot(_options);
    }

    DealsController& Deals() { return *module->Controller(); }

    // The lookup gives null while the deal is locked, so a test with an unlock condition must ask
    // GetDealByKey itself until the condition is met.
    DealController& Deal() { return *Deals().GetDealByKey(_options.key); }

    std::filesystem::path SaveFile() const { return _data.Path() / "Deals_2.gd"; }

    DealsSaveData Saved() const { return Testing::ReadRecord<DealsSaveData>(SaveFile()); }

    // Call it before Boot, so that the deals start from this record.
    void WriteSaved(const DealsSaveData& record) const { Testing::WriteRecord(SaveFile(), record); }

    std::vector<Platform::Subscription> _subscriptions;
    DealOptions _options;
    /// Runs at each boot once the deals are set up, before they run (where the store grants
    /// payments that arrived while the game was closed).
    std::function<void()> beforeInit;
    DealsModule* module = nullptr;
    Grants grants;
    Switch impression;
    Switch unlock;
    int actives = 0;
    int inactives = 0;
    int purchases = 0;
    int impressions = 0;
};

TEST_F(DealsFixture, ADealWithoutTimersSellsOnceAndStaysEndedAcrossRestarts)
{
    Boot();
    EXPECT_EQ(Deal().State(), EDealState::Active);
    ASSERT_EQ(Deals().ActiveDeals().size(), 1u);
    auto reward = Deal().Purchase();
    EXPECT_NE(reward, nullptr);
    EXPECT_EQ(grants.taken, 1);
    EXPECT_EQ(Deal().State(), EDealState::End);
    EXPECT_TRUE(Deals().ActiveDeals().empty());
    EXPECT_EQ(inactives, 1);
    // States are saved as numbers: 1 is cooldown, 2 active and 3 ended.
    EXPECT_EQ(Saved().GetDealByKey("Starter")->state, 3);

    Restart(60.0);
    Wait(2.0);
    EXPECT_EQ(Deal().State(), EDealState::End);
    // Loading an ended deal raises neither event, since it doesn't change state.
    EXPECT_EQ(actives + inactives, 0);
    EXPECT_FALSE(Deal().CanBePurchased());
}

TEST_F(DealsFixture, BothTimersCycleActiveCooldownActive)
{
    Boot({.activeSeconds = 100, .cooldownSeconds = 50, .limited = false});
    Deal().Purchase();
    EXPECT_EQ(Deal().TimesPurchased(), 1);
    // Past the 100 s of the active period. Going into cooldown clears the purchase count, here
    // from 1 to 0; the purchase itself didn't end the period because the deal is unlimited.
    Wait(101.0);
    EXPECT_EQ(Deal().State(), EDealState::Cooldown);
    EXPECT_TRUE(Deals().ActiveDeals().empty());
    EXPECT_EQ(inactives, 1);
    EXPECT_EQ(Deal().TimesPurchased(), 0);
    Wait(51.0);
    EXPECT_EQ(Deal().State(), EDealState::Active);
    // Once at boot and once after the cooldown.
    EXPECT_EQ(actives, 2);
    EXPECT_EQ(Deal().TimesPurchased(), 0);
}

TEST_F(DealsFixture, ABuyInCooldownGrantsAndCountsNothing)
{
    Boot({.activeSeconds = 100, .cooldownSeconds = 50, .startsInCooldown = true});
    ASSERT_EQ(Deal().State(), EDealState::Cooldown);
    // Cooldown doesn't block a purchase: the reward is granted and both events are raised, but the
    // count stays 0 and the state stays as it was.
    EXPECT_TRUE(Deal().CanBePurchased());
    int ownPurchases = 0;
    auto own = Deal().OnPurchase().Subscribe([&](DealController&, Framework::IRewardController* reward) {
        EXPECT_NE(reward, nullptr);
        ++ownPurchases;
    });
    Deal().Purchase();
    EXPECT_EQ(grants.taken, 1);
    EXPECT_EQ(purchases, 1);
    EXPECT_EQ(ownPurchases, 1);
    EXPECT_EQ(Deal().TimesPurchased(), 0);
    EXPECT_EQ(Deal().State(), EDealState::Cooldown);
}

TEST_F(DealsFixture, EveryCountedPurchaseIsOnDiskAtOnceAndTheThirdEndsThePeriod)
{
    Boot({.activeSeconds = 100, .cooldownSeconds = 50, .purchases = 3});
    Deal().Purchase();
    EXPECT_EQ(Saved().GetDealByKey("Starter")->timesPurchased, 1);
    Deal().Purchase();
    EXPECT_EQ(Saved().GetDealByKey("Starter")->timesPurchased, 2);
    EXPECT_EQ(Deal().State(), EDealState::Active);
    Deal().Purchase();
    EXPECT_EQ(Deal().State(), EDealState::Cooldown);
    EXPECT_EQ(grants.taken, 3);
    // Copied by value because the record returned by Saved is a temporary that is gone after this
    // statement.
    const DealData saved = *Saved().GetDealByKey("Starter");
    EXPECT_EQ(saved.state, 1);
    EXPECT_EQ(saved.timesPurchased, 0);
}

TEST_F(DealsFixture, AKilledGameKeepsItsCountAndTheLimitCannotBePassed)
{
    Boot({.activeSeconds = 100, .cooldownSeconds = 50, .purchases = 2});
    Deal().Purchase();
    const double end = Deal().ActiveEndTime();
    // The process dies without a pause: only what was written survives.
    _manager.reset();
    _engine.reset();
    Boot(_options);
    EXPECT_EQ(Deal().State(), EDealState::Active);
    EXPECT_EQ(Deal().TimesPurchased(), 1);
    // No time passed between the kill and the new boot, so nearly the full 100 s remain. The count
    // of 1 was read from disk, and one more purchase reaches the limit of 2.
    EXPECT_NEAR(Deal().ActiveTimeLeft(), 100.0 - 0.0, 2.0);
    (void)end;
    Deal().Purchase();
    EXPECT_EQ(Deal().State(), EDealState::Cooldown);
}

/// The store product's reward buys the deal: through the running deal, or, for a payment granted
/// at start before the deals run, the deal's reward with the purchase counted in the saved active
/// period (on disk before the store is told), so the limit holds across restarts.
TEST_F(DealsFixture, AProductPaymentCountsTowardsTheLimitAlsoBeforeTheDealsRun)
{
    Boot({.activeSeconds = 100, .cooldownSeconds = 50, .purchases = 3});
    // Goes the way of a store payment: a new reward is bound to the module and finds the deal by
    // key.
    const auto pay = [this]() {
        DealPurchaseReward reward(DealsModuleBinding::Of(module), "Starter");
        auto controller = reward.GetController();
        ASSERT_NE(controller, nullptr);
        EXPECT_FALSE(controller->CanBeMultiplied());
        controller->Take();
        controller->Take(2.0f); // a controller grants once
    };
    pay();
    EXPECT_EQ(grants.taken, 1);
    EXPECT_EQ(Deal().TimesPurchased(), 1);

    int paidBeforeInit = 0;
    // The first payment left a count of 1, so this one must read 2 on disk before the deals have
    // started.
    beforeInit = [&]() {
        pay();
        EXPECT_EQ(Saved().GetDealByKey("Starter")->timesPurchased, 2 + paidBeforeInit++);
    };
    Restart(10.0);
    EXPECT_EQ(grants.taken, 2);
    EXPECT_EQ(Deal().State(), EDealState::Active);
    EXPECT_EQ(Deal().TimesPurchased(), 2);

    beforeInit = nullptr;
    // A restart without a payment must leave the count at 2: the purchase made before the start
    // isn't counted again.
    Restart(10.0);
    EXPECT_EQ(Deal().TimesPurchased(), 2);

    beforeInit = [&]() {
        pay();
    };
    // The third payment reaches the limit before the deals run, so on starting the deal goes
    // straight to cooldown and the saved count returns to 0.
    Restart(10.0);
    EXPECT_EQ(grants.taken, 3);
    EXPECT_EQ(Deal().State(), EDealState::Cooldown);
    EXPECT_EQ(Saved().GetDealByKey("Starter")->state, 1);
    EXPECT_EQ(Saved().GetDealByKey("Starter")->timesPurchased, 0);
}

TEST_F(DealsFixture, AProductPaymentOutsideAnActivePeriodOrWithoutItsDealCountsNothing)
{
    Boot({.activeSeconds = 100, .cooldownSeconds = 50, .startsInCooldown = true});
    // Without the deals or the deal there is nothing to grant: the payment must stay pending.
    EXPECT_EQ(DealPurchaseReward(DealsModuleBinding::Of(nullptr, "Deals"), "Starter").GetController(), nullptr);
    EXPECT_EQ(DealPurchaseReward(DealsModuleBinding::Of(module), "Unknown").GetController(), nullptr);
    EXPECT_EQ(grants.taken, 0);
    // The record a pending purchase keeps reads back as it was written.
    DealPurchaseRewardConfig record;
    record.dealsModule = "Deals";
    record.deal = "Starter";
    const auto stored = record.Get();
    // The record names the module by key, and the reward finds it on a later frame, hence the
    // stepping before it is used.
    ASSERT_TRUE(
        _engine->StepUntil([&] { return dynamic_cast<DealPurchaseReward&>(*stored).GetDealsModule() == module; }));
    const auto written = stored->GetConfig();
    EXPECT_EQ(dynamic_cast<DealPurchaseRewardConfig&>(*written).dealsModule, "Deals");
    EXPECT_EQ(dynamic_cast<DealPurchaseRewardConfig&>(*written).deal, "Starter");
    // Once the module is stopped the reward offers no controller, just as when the module is
    // missing.
    module->Stop();
    EXPECT_EQ(stored->GetController(), nullptr);

    beforeInit = [this]() {
        DealPurchaseReward(DealsModuleBinding::Of(module), "Starter").GetController()->Take();
    };
    // Ten seconds leave the 50 s cooldown running, so the payment made before the start grants the
    // reward but has no active period to be counted in.
    Restart(10.0);
    EXPECT_EQ(grants.taken, 1);
    EXPECT_EQ(Deal().State(), EDealState::Cooldown);
    EXPECT_EQ(Saved().GetDealByKey("Starter")->timesPurchased, 0);
}

TEST_F(DealsFixture, ARestartResumesOrMovesOnByTheStoredEnd)
{
    Boot({.activeSeconds = 100, .cooldownSeconds = 50, .purchases = 3});
    Deal().Purchase();
    // 30 of 100 s are used up while away, so 70 remain and the count is kept.
    Restart(30.0);
    EXPECT_EQ(Deal().State(), EDealState::Active);
    EXPECT_EQ(Deal().TimesPurchased(), 1);
    EXPECT_NEAR(Deal().ActiveTimeLeft(), 70.0, 1.0);

    Restart(100.0); // the active period ended while away: a cooldown from now
    EXPECT_EQ(Deal().State(), EDealState::Cooldown);
    // The active period ran out 30 s before the return, yet the cooldown has its full 50 s left,
    // not 20: it begins when the game is opened again.
    EXPECT_NEAR(Deal().CooldownEndTime() - Framework::TimeHelper::RealtimeSinceStartup(), 50.0, 1.0);

    Restart(60.0); // the cooldown ended while away
    EXPECT_EQ(Deal().State(), EDealState::Active);
    EXPECT_EQ(Deal().TimesPurchased(), 0);
}

TEST_F(DealsFixture, AnUnlockConditionMetLaterUnlocksTheDeal)
{
    Boot({.unlockCondition = true});
    EXPECT_EQ(Deals().GetDealByKey("Starter"), nullptr);
    // The deal is unlocked within this call, so it can be looked up and is active without another
    // frame.
    unlock.Flip();
    ASSERT_NE(Deals().GetDealByKey("Starter"), nullptr);
    EXPECT_EQ(Deal().State(), EDealState::Active);
    EXPECT_EQ(actives, 1);
    // Gives the save time to be written; unlike a counted purchase, the unlock isn't checked on
    // disk at once.
    Wait(1.0);
    EXPECT_EQ(Saved().GetDealByKey("Starter")->state, 2);
}

TEST_F(DealsFixture, AutoImpressionsOncePerSessionAcrossRestarts)
{
    Boot({.autoImpression = true});
    Wait(1.0);
    EXPECT_EQ(impressions, 1);
    Deal().AutoImpress();
    // The counter's key is the deal's key followed by a fixed suffix. It stays at 1 because the
    // second request is over the cap.
    EXPECT_EQ(Engine().GetPreferences().GetInt("StarterDealSessionAutoImpressions"), 1);

    Restart(600.0); // the same session
    EXPECT_FALSE(Framework::PauseManager::Instance()->IsNewSession());
    EXPECT_EQ(Engine().GetPreferences().GetInt("StarterDealSessionAutoImpressions"), 1);
    Wait(1.0);
    // The counter was zeroed at boot, so this means no impression in the new run: 600 s away keep
    // the session and its used-up cap, while 2000 s start a new one.
    EXPECT_EQ(impressions, 0);

    Restart(2000.0); // a new session
    Wait(1.0);
    EXPECT_EQ(impressions, 1);
}

TEST_F(DealsFixture, AnImpressionConditionAlreadyMetOpensOnTheNextFrame)
{
    impression.met = true;
    Boot({.autoImpression = true, .impressionCondition = true});
    EXPECT_EQ(impressions, 1);
    impressions = 0;
    Deal().AutoImpress(); // the cap of 1 is reached: the condition is not started again
    Wait(1.0);
    EXPECT_EQ(impressions, 0);
}

TEST_F(DealsFixture, AnImpressionConditionMetLaterOpensTheDeal)
{
    Boot({.autoImpression = true, .impressionCondition = true});
    Wait(1.0);
    EXPECT_EQ(impressions, 0);
    impression.Flip();
    // Meeting the condition doesn't open the deal inside the call; that happens on a later frame.
    EXPECT_EQ(impressions, 0);
    Wait(0.5);
    EXPECT_EQ(impressions, 1);
}

TEST_F(DealsFixture, ElementsOfUnknownDealsAreKeptInEverySave)
{
    // This key isn't among the configured deals, so no deal takes the element over. It must come
    // back unchanged and in first place, with the configured deal added after it.
    WriteSaved({std::vector<DealData>{{"Retired", 2, 3.5e9, 1}}});
    Boot();
    Deal().Purchase();
    const DealsSaveData saved = Saved();
    ASSERT_TRUE(saved.unlockedDeals);
    ASSERT_EQ(saved.unlockedDeals->size(), 2u);
    EXPECT_EQ((*saved.unlockedDeals)[0], (DealData{"Retired", 2, 3.5e9, 1}));
    EXPECT_EQ((*saved.unlockedDeals)[1].key, "Starter");
}

TEST_F(DealsFixture, ASavedCountAtTheLimitEndsThePeriodAtStart)
{
    // The stored end still lies ahead, so time can't be what ends the period. The count of 7 is
    // over the limit of 2, and that alone sends the deal to cooldown with its count cleared.
    WriteSaved({std::vector<DealData>{{"Starter", 2, _wallNow + 2208988800.0 + 500.0, 7}}});
    Boot({.activeSeconds = 1000, .cooldownSeconds = 50, .purchases = 2});
    EXPECT_EQ(Deal().State(), EDealState::Cooldown);
    EXPECT_EQ(Deal().TimesPurchased(), 0);
}

TEST_F(DealsFixture, TheNoAdsDealStaysEndedOnceAdvertsAreRemoved)
{
    Boot({.activeSeconds = 100, .cooldownSeconds = 50, .limited = false, .key = "NoAds"});
    ASSERT_EQ(Deal().State(), EDealState::Active);
    // Setting the flag ends the deal at once, without a purchase and although it is unlimited and
    // has both timers.
    NoAdsFlag::Set(true);
    EXPECT_EQ(Deal().State(), EDealState::End);
    Wait(400.0); // its active timer would have ended and its cooldown passed
    EXPECT_EQ(Deal().State(), EDealState::End);
    // Marking sends another deal with a cooldown timer to cooldown, but this one must stay ended.
    Deals().MarkDealAsPurchasedByKey("NoAds");
    EXPECT_EQ(Deal().State(), EDealState::End);

    Restart(10.0);
    EXPECT_EQ(Deal().State(), EDealState::End);
    Wait(400.0);
    EXPECT_EQ(Deal().State(), EDealState::End);
    EXPECT_TRUE(Deals().ActiveDeals().empty());
}

TEST_F(DealsFixture, MarkingAnotherDealAsPurchasedSendsItToCooldown)
{
    Boot({.activeSeconds = 100, .cooldownSeconds = 50});
    Deals().MarkDealAsPurchasedByKey("Starter");
    EXPECT_EQ(Deal().State(), EDealState::Cooldown);
    EXPECT_TRUE(Deals().IsMarkedAsPurchased("Starter"));
}

TEST_F(DealsFixture, ACooldownWithoutATimerIsLoggedAndStays)
{
    Testing::CapturingLogSink log;
    // A saved cooldown for a deal that has no cooldown timer. The log sink is created before Boot
    // because the message is written while the deals start.
    WriteSaved({std::vector<DealData>{{"Starter", 1, 0.0, 0}}});
    Boot();
    EXPECT_EQ(Deal().State(), EDealState::Cooldown);
    EXPECT_TRUE(log.Contains("Starter is trying to set as cooldown, but no timer has been defined"));
}

std::vector<uint8_t> ReadTestData(const char* name)
{
    std::ifstream in(std::filesystem::path(TIDEMOOR_TESTDATA_DIR) / "testdata" / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(DealsSaveData, BytesMatchTheStoredLayout)
{
    // The second deal covers the edges of the format: a missing key, and a count of 200, which is
    // above the 127 that fits in a one-byte MessagePack integer.
    const DealsSaveData record{std::vector<DealData>{{"NoAds", 2, 3.5e9, 1}, {std::nullopt, 3, 0.0, 200}}};
    const std::vector<uint8_t> bytes = Framework::MsgPackEncode(record);
    EXPECT_EQ(bytes, ReadTestData("Deals_2.gd"));
    ASSERT_GE(bytes.size(), 12u);
    EXPECT_EQ(bytes[0], 0x91);
    // Three array headers, six bytes for "NoAds" and one for the state fill positions 0 to 9, so
    // the timestamp's type byte is at 10.
    EXPECT_EQ(bytes[10], 0xcb); // the timestamp is always the 9-byte float64
}

TEST(DealsSaveData, ReadsRecordsOfOtherShapes)
{
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        DealsSaveData expected;
    };

    // AnnouncesTwoHoldsOne has an outer header for two elements but data for one, and the deal is
    // still read. ShortDeal stops after the state, so end time and count stay 0. LongDealSkipped
    // carries a fifth element that is passed over, and its end time is a plain integer 0 instead
    // of a float64.
    const std::vector<Case> cases{
        {"AnnouncesTwoHoldsOne",
         {0x92, 0x91, 0x94, 0xa1, 'A', 0x02, 0xcb, 0, 0, 0, 0, 0, 0, 0, 0, 0x01},
         {std::vector<DealData>{{"A", 2, 0.0, 1}}}},
        {"Nil", {0xc0}, {}},
        {"NilArray", {0x91, 0xc0}, {}},
        {"ShortDeal", {0x91, 0x91, 0x92, 0xa1, 'B', 0x01}, {std::vector<DealData>{{"B", 1, 0.0, 0}}}},
        {"LongDealSkipped",
         {0x91, 0x91, 0x95, 0xa1, 'C', 0x03, 0x00, 0x00, 0xc3},
         {std::vector<DealData>{{"C", 3, 0.0, 0}}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        DealsSaveData read;
        ASSERT_TRUE(Framework::MsgPackDecode(std::span<const uint8_t>(c.bytes), read));
        EXPECT_EQ(read, c.expected);
    }
}

TEST(DealsSaveData, SurvivesCorruptInput)
{
    // Both the whole record and a single deal are tried, since each can be decoded on its own.
    Testing::ExpectSurvivesCorruptInputs(
        DealsSaveData{std::vector<DealData>{{"Starter", 1, 3.9e9, 2}, {"NoAds", 3, 0.0, 0}}});
    Testing::ExpectSurvivesCorruptInputs(DealData{"Weekend", 2, 3.9e9, 1});
}

} // namespace
