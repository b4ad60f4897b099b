/*
 * Checks which local notifications a pause schedules, with what delays, and that a resume removes
 * them. The notifications module runs beside spin wheel, daily reward and deals modules on a test
 * engine: Boot builds them from JSON sources, adds timers and rewards in code and waits until the
 * permission is resolved. Pause then triggers the scheduling, and Schedule reads the outcome back
 * from the file on disk. A second Boot in a test acts as a new process on the same data folder.
 * The last test drives the notification service without the modules.
 */
#include "app/GameTypes.h"
#include "engagement/dailyrewards/TimerActionProgresiveRewardController.h"
#include "engagement/dailyrewards/TimerActionProgresiveRewardModule.h"
#include "engagement/deals/Deal.h"
#include "engagement/deals/DealsModule.h"
#include "engagement/notifications/NotificationsController.h"
#include "engagement/notifications/NotificationsModule.h"
#include "engagement/rewardedactions/TimerActionRewardedController.h"
#include "engagement/rewardedactions/TimerActionRewardedModule.h"
#include "framework/modules/ModulesManager.h"
#include "framework/pause/PauseManager.h"
#include "framework/timers/CountdownTimer.h"
#include "platform/io/Preferences.h"
#include "platform/services/LocalNotifications.h"
#include "platform/services/PlatformServices.h"
#include "support/RecordingReward.h"
#include "support/TestEngine.h"

#include <fstream>
#include <map>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

using namespace Engagement::Notifications;

// Fills the places where a module or deal takes a reward; granting it does nothing, as these tests
// look at timers.
std::unique_ptr<Framework::IReward> NothingReward()
{
    return std::make_unique<Testing::RecordingReward>([](std::optional<float>) {}, false);
}

// Set up like the JSON timers of the spin wheel and the daily ladder in Boot: real time, with the
// duration in seconds.
std::unique_ptr<Framework::ITimerConfig> Countdown(int seconds)
{
    auto config = std::make_unique<Framework::CountdownTimerConfig>();
    config->useRealTime = true;
    config->countdownDuration = seconds;
    return config;
}

/// The notifications module over a spin wheel of 5 (refilled every 3600 s), a daily ladder (every
/// 100 s) and four deals: two on sale for 20000 s and 5000 s, one waiting 7200 s in its cooldown,
/// one on sale for 30000 s that has a cooldown for later.
class NotificationsFixture : public testing::Test
{
protected:
    ~NotificationsFixture() override
    {
        // The modules go before the engine they run on.
        manager.reset();
        engine.reset();
    }

    // May be called again within a test: the old modules and engine are torn down first, and the
    // raw pointers are set anew. Pointers or references a test took from the earlier boot are then
    // invalid.
    void Boot(Platform::ServicesSwitches switches = {})
    {
        manager.reset();
        engine.reset();
        engine = std::make_unique<Testing::TestEngine>(Testing::TestEngine::Options{}, data.Path());
        // Each Boot starts at the same moment, however far the previous engine was advanced.
        engine->Wall().Set(wallNow);
        App::RegisterGameTypes(Engine());
        // Installed before the modules load, since the notifications controller deals with the
        // permission while starting. The switches decide how the permission request is answered.
        services =
            &Platform::PlatformServices::Install(std::make_unique<Platform::PlatformServices>(data.Path(), switches));
        Framework::PauseManager::Instance();
        auto& resources = Engine().GetResources();
        resources.AddSource("TidemoorPersistenceProvider", R"({"type": "TidemoorPersistenceProvider", "fields": {}})");
        // Five spins at most, refilled by a 3600 s timer; the delays expected in the pause test
        // follow from these two numbers.
        resources.AddSource("SpinSettings", R"({"type": "TimerActionRewardedSettings", "fields": {
            "_persistenceProvider": "TidemoorPersistenceProvider", "_versionName": "2", "_maxRewards": 5,
            "_restartTimerMode": 1,
            "_refreshTimer": {"type": "com.Orvanta.VantrelFramework.CountdownTimerConfig",
                "data": {"useRealTime": true, "countdownDuration": 3600}}}})");
        resources.AddSource(
            "Spin", R"({"type": "TimerActionRewardedModule", "fields": {"_settings": "SpinSettings"}})");
        resources.AddSource("DailySettings", R"({"type": "TimerActionProgresiveRewardSettings", "fields": {
            "_persistenceProvider": "TidemoorPersistenceProvider", "_versionName": "2",
            "_refreshTimer": {"type": "com.Orvanta.VantrelFramework.CountdownTimerConfig",
                "data": {"useRealTime": true, "countdownDuration": 100}}}})");
        resources.AddSource(
            "Daily", R"({"type": "TimerActionProgresiveRewardModule", "fields": {"_settings": "DailySettings"}})");
        // The sources stay empty because the timers and rewards of the deals are set in code
        // further down.
        for (const char* key : {"Long", "Short", "Waiting", "Later"})
        {
            resources.AddSource(key, R"({"type": "Deal", "fields": {}})");
        }
        resources.AddSource("DealsSettings", R"({"type": "DealsSettings", "fields": {
            "_persistenceProvider": "TidemoorPersistenceProvider", "_versionName": "2",
            "_deals": ["Long", "Short", "Waiting", "Later"]}})");
        resources.AddSource("Deals", R"({"type": "DealsModule", "fields": {"_settings": "DealsSettings"}})");
        resources.AddSource("NotificationsSettings", R"({"type": "NotificationsSettings", "fields": {}})");
        resources.AddSource("Notifications", R"({"type": "NotificationsModule", "fields": {
            "_settings": "NotificationsSettings", "_dailyRewards": "Daily", "_spinWheel": "Spin", "_deals": "Deals"}})");

        // A duration of 0 means no timer at all: the model gets a null config, not a countdown of
        // zero seconds.
        const auto deal = [&](const char* key, int active, int cooldown, bool startsInCooldown) {
            auto* model = resources.Load<Engagement::Deals::Deal>(key);
            model->SetReward(NothingReward());
            model->SetActiveTimer(active > 0 ? Countdown(active) : nullptr);
            model->SetCooldownTimer(cooldown > 0 ? Countdown(cooldown) : nullptr, startsInCooldown);
        };
        deal("Long", 20000, 0, false);
        deal("Short", 5000, 0, false);
        deal("Waiting", 1000, 7200, true);
        // On sale but with a cooldown set, this deal shows that having a cooldown is not enough to
        // be announced as new; the deal must be waiting in it.
        deal("Later", 30000, 3000, false);
        daily = resources.Load<Engagement::DailyRewards::TimerActionProgresiveRewardModule>("Daily");
        // Filled with push_back because a braced list would have to copy the unique_ptr.
        std::vector<std::unique_ptr<Framework::IReward>> rewards;
        rewards.push_back(NothingReward());
        daily->Settings().SetRewards(std::move(rewards));
        // Makes the daily reward claimable from the start, so a test that has not taken it sees
        // the claim reminder and not the refill one.
        daily->Settings().SetActivateFirstReward(true);
        spin = resources.Load<Engagement::RewardedActions::TimerActionRewardedModule>("Spin");
        spin->Settings().SetReward(NothingReward());
        module = resources.Load<NotificationsModule>("Notifications");
        // The timers and rewards above must be complete before Load, which starts the modules from
        // them.
        manager = std::make_unique<Framework::ModulesManager>();
        manager->SetItems({}, {}, {}, {spin, daily, resources.Load<Framework::Module>("Deals"), module});
        manager->Load();
        // Loading takes several frames. IsLoaded is asked first because Controller() dereferences
        // a pointer that may not be set before that; the permission answer can come later still.
        ASSERT_TRUE(engine->StepUntil([&] { return manager->IsLoaded() && Controller().PermissionResolved(); }));
    }

    Platform::Engine& Engine() { return engine->Engine(); }

    NotificationsController& Controller() { return *module->Controller(); }

    // The frame after the notice lets the scheduling or cancelling finish before a test reads the
    // file.
    void Pause(bool paused)
    {
        Engine().GetApplication().NotifyPause(paused);
        engine->Step();
    }

    /// The schedule file: kind to the delays in seconds from now, in file order.
    std::multimap<std::string, double> Schedule()
    {
        std::ifstream file(data.Path() / "notifications.json");
        // Parsing without exceptions turns a missing or broken file into a discarded value, which
        // comes back as an empty map.
        const nlohmann::json root = nlohmann::json::parse(file, nullptr, false);
        // One kind can occur several times, as the spin wheel's does. A multimap keeps entries of
        // equal key in the order they were inserted, so the file order holds within a kind.
        std::multimap<std::string, double> entries;
        if (root.is_discarded())
        {
            return entries;
        }
        const double now = Engine().WallClock().UtcNowUnixSeconds();
        for (const auto& entry : root["notifications"])
        {
            // Fire times are absolute, so the delay is counted from the moment of reading.
            // Rounding removes the fraction of a second that the frames in between use up, and
            // tests can compare whole numbers.
            entries.emplace(entry["kind"].get<std::string>(), std::round(entry["fireTime"].get<double>() - now));
        }
        return entries;
    }

    // Gives the delays of one kind in file order; a kind that is not scheduled gives an empty
    // list.
    std::vector<double> Delays(const std::string& kind)
    {
        std::vector<double> delays;
        const auto schedule = Schedule();
        for (auto [it, end] = schedule.equal_range(kind); it != end; ++it)
        {
            delays.push_back(it->second);
        }
        return delays;
    }

    // Declared before the engine and so destroyed after it. It stays in place over repeated Boots,
    // which is how preferences and the permission answer reach the next start.
    Testing::TempDir data;
    double wallNow = 1799236800.0;
    std::unique_ptr<Testing::TestEngine> engine;
    std::unique_ptr<Framework::ModulesManager> manager;
    Platform::PlatformServices* services = nullptr;
    NotificationsModule* module = nullptr;
    Engagement::RewardedActions::TimerActionRewardedModule* spin = nullptr;
    Engagement::DailyRewards::TimerActionProgresiveRewardModule* daily = nullptr;
};

TEST_F(NotificationsFixture, APauseSchedulesTheSetAndAResumeCancelsIt)
{
    Boot();
    // Three spins taken; the refill timer then ends 1000.5 s from now.
    for (int i = 0; i < 3; i++)
    {
        spin->Controller()->TakeReward(false, 1.0f);
    }
    engine->Advance(2599.5, 0.5);
    Pause(true);
    // Three of the five spins are missing, so three refills are announced one timer length apart:
    // 1000, then 1000 + 3600 = 4600, then 8200.
    EXPECT_EQ(Delays("NewSpinWheel"), (std::vector<double>{1000, 4600, 8200}));
    // The daily reward has been claimable since the start, so its reminder comes 60 s after the
    // pause.
    EXPECT_EQ(Delays("DailyRewardClaim"), std::vector<double>{60});
    EXPECT_TRUE(Delays("DailyReward").empty()) << "only one of the two daily kinds";
    // 20000 - 10800 and 30000 - 10800, less the time played; the short deal would fire at once.
    EXPECT_EQ(Delays("DealOverSoon"), (std::vector<double>{9200 - 2600, 19200 - 2600}));
    // Only the deal waiting in its cooldown is announced as new, when its cooldown ends.
    EXPECT_EQ(Delays("NewDeal"), std::vector<double>{7200 - 2600});
    // The three reminders depend on no module's timer: they lie 3, 7 and 30 days ahead, written in
    // seconds.
    EXPECT_EQ(Delays("ShortTimeReminder"), std::vector<double>{259200});
    EXPECT_EQ(Delays("MediumTimeReminder"), std::vector<double>{604800});
    EXPECT_EQ(Delays("LongTimeReminder"), std::vector<double>{2592000});
    const size_t scheduled = Schedule().size();
    Pause(true);
    EXPECT_EQ(Schedule().size(), scheduled) << "a second pause replaces the set, not doubles it";
    Pause(false);
    // Both the file and the service's own list are checked, as an empty map alone could also mean
    // an unreadable file.
    EXPECT_TRUE(Schedule().empty());
    EXPECT_TRUE(services->Notifications().Scheduled().empty());
}

TEST_F(NotificationsFixture, TheDailyRewardIsToldWhenItRefills)
{
    Boot();
    daily->Controller()->TakeReward(1);
    engine->Advance(30.0, 0.5);
    Pause(true);
    EXPECT_TRUE(Delays("DailyRewardClaim").empty());
    // The refill timer of 100 s starts with the claim, and 30 s of it have passed.
    EXPECT_EQ(Delays("DailyReward"), std::vector<double>{70});
}

TEST_F(NotificationsFixture, SwitchesReadOnUntilTurnedOffAndOnlyRealChangesAreStored)
{
    Boot();
    // The data folder is new, so no switch has a stored value yet and all four fall back to on.
    EXPECT_TRUE(Controller().OfflineNotificationsEnabled());
    EXPECT_TRUE(Controller().DailyRewardsNotificationsEnabled());
    EXPECT_TRUE(Controller().DealsNotificationsEnabled());
    EXPECT_TRUE(Controller().SpinWheelNotificationsEnabled());
    auto& prefs = Engine().GetPreferences();
    std::vector<bool> changes;
    auto subscription =
        Controller().OnDealsNotificationsEnabledChange().Subscribe([&](bool on) { changes.push_back(on); });
    // Setting the value a switch already has neither writes the key nor raises the event, so the
    // default stays unstored.
    Controller().SetDealsNotificationsEnabled(true);
    EXPECT_FALSE(prefs.HasKey(NotificationsController::kDealsKey));
    EXPECT_TRUE(changes.empty());
    Controller().SetDealsNotificationsEnabled(false);
    // The fallback of -1 tells a missing key apart from a stored 0.
    EXPECT_EQ(prefs.GetInt(NotificationsController::kDealsKey, -1), 0);
    EXPECT_EQ(changes, std::vector<bool>{false});

    // Any stored value other than 1 reads as off at the next start.
    prefs.SetInt(NotificationsController::kSpinWheelKey, 2);
    // `prefs` belongs to the engine of the first Boot, so these writes must come before the next
    // Boot replaces it. The controller picks them up at that start.
    prefs.SetInt(NotificationsController::kDailyRewardsKey, 0);
    prefs.SetInt(NotificationsController::kOfflineKey, 0);
    Boot();
    EXPECT_FALSE(Controller().SpinWheelNotificationsEnabled());
    // This 0 was stored by the setter above and not written by hand, which shows that the setter's
    // value survives a restart.
    EXPECT_FALSE(Controller().DealsNotificationsEnabled());
    Pause(true);
    const auto schedule = Schedule();
    // The short, medium and long reminders follow none of the four switches.
    EXPECT_EQ(schedule.size(), 3u) << "with every switch off only the reminders remain";
}

TEST_F(NotificationsFixture, WithoutPermissionNothingIsPostedAndTheAnswerIsKept)
{
    Platform::ServicesSwitches denied;
    denied.notifications = Platform::ENotificationsAnswer::Deny;
    // Created before Boot, so it is listening when the pause writes its lines.
    Testing::CapturingLogSink log;
    Boot(denied);
    EXPECT_EQ(services->Notifications().Permission(), Platform::ENotificationPermission::DeniedDontAskAgain);
    // Under a denied permission the channel is still registered, but the group is not.
    EXPECT_FALSE(services->Notifications().HasGroup("Main"));
    EXPECT_TRUE(services->Notifications().HasChannel("Normal"));
    Pause(true);
    EXPECT_TRUE(services->Notifications().Scheduled().empty());
    EXPECT_TRUE(log.Contains("NOTIFICATION: ")) << "the lines are logged all the same";
    // The next start does not ask again, whatever the switch would answer now.
    Boot();
    EXPECT_EQ(services->Notifications().Permission(), Platform::ENotificationPermission::DeniedDontAskAgain);
}

TEST(LocalNotifications, ADueNotificationIsShownAndLeavesTheSchedule)
{
    Testing::TestEngine t;
    Platform::ServicesSwitches switches;
    Platform::LocalNotifications service(switches, t.DataDir());
    service.RequestPermission();
    // Gives the permission request a frame to be answered before anything is sent.
    t.Step();
    service.RegisterChannel(
        "Main", "Normal", "Default", "Default notifications", Platform::ENotificationImportance::Default);
    Platform::LocalNotification soon;
    soon.kind = "ShortTimeReminder";
    soon.title = "Come back";
    soon.fireTime = t.Engine().WallClock().UtcNowUnixSeconds() + 5.0;
    // A channel that was not registered is refused and adds nothing to the schedule, so the same
    // notification can then be sent on the real one.
    EXPECT_FALSE(service.Send("Unknown", soon));
    ASSERT_TRUE(service.Send("Normal", soon));
    Testing::CapturingLogSink log;
    // The notification is due after 5 s, and 7 s leaves room for it to be shown. The test does not
    // call the service while time passes; the engine's frames bring it up.
    t.Advance(7.0, 0.5);
    EXPECT_TRUE(log.Contains("Shown: Come back"));
    EXPECT_TRUE(service.Scheduled().empty());
}

} // namespace
