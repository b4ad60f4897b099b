/*
 * Checks a limited allowance of rewards that a countdown refills, with an optional action, here
 * watching videos, to be done before each reward. The fixture configures a module called Spin,
 * records what its reward is given, and moves time on either while running or between two
 * processes on the same folder. Taking a reward lowers the count and may start the timer; a
 * refresh raises it up to the maximum. Other tests cover remote settings, the save layout, and a
 * condition and an action that use the same allowance. The last one boots the whole game with its
 * shipped modules.
 */
#include "../EngagementFakes.h"
#include "../EngagementModuleFixture.h"
#include "engagement/rewardedactions/TimerActionRewardedActions.h"
#include "engagement/rewardedactions/TimerActionRewardedConditions.h"
#include "engagement/rewardedactions/TimerActionRewardedController.h"
#include "engagement/rewardedactions/TimerActionRewardedModule.h"
#include "engagement/rewardedactions/TimerActionRewardedSaveData.h"
#include "engagement/rewardedactions/TimerActionRewardedSettings.h"
#include "framework/FrameworkTypes.h"
#include "framework/config/ConfigRecords.h"
#include "framework/equations/SimpleValueEquation.h"
#include "framework/modules/ModulesManager.h"
#include "platform/io/FieldReader.h"
#include "support/CorruptInputs.h"
#include "support/RecordingReward.h"
#include "support/TestEngine.h"

#include <filesystem>
#include <memory>
#include <span>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace Engagement::RewardedActions;
using Mode = TimerActionRewardedSettings::ERestartTimerMode;

// Filled by the recording reward. The fixture owns it, so entries stay over a restart.
struct Takes
{
    std::vector<float> multipliers; // 1 for a plain Take()
    int plain = 0;
};

/// "Watch N videos": each raise is one video watched.
using WatchCondition = Testing::CountingCondition<>;

// Has to equal the countdownDuration in the settings that Boot writes, since the waits in the
// tests are worked out from it.
constexpr double kRefresh = 100.0;

// The defaults give three rewards, no action to do first and a timer that runs only while there is
// room for another reward.
struct AllowanceOptions
{
    int maxRewards = 3;
    Mode mode = Mode::WhenCanAddActions;
    bool refreshAll = false;
    bool withVideos = false;
    bool accumulate = false;
    bool refreshProgress = false;
};

/// One allowance in its own data folder; `Restart` is a new process on the same folder.
class AllowanceFixture : public Testing::EngagementModuleFixture
{
protected:
    // The JSON supplies what is needed to load, and the setters then apply the options before
    // LoadModule starts the controller. The options are kept so that Restart can boot with the
    // same ones.
    void Boot(AllowanceOptions options = {})
    {
        _options = options;
        auto& resources = StartEngine();
        resources.AddSource("SpinSettings", R"({"type": "TimerActionRewardedSettings", "fields": {
            "_persistenceProvider": "TidemoorPersistenceProvider", "_versionName": "2",
            "_refreshTimer": {"type": "com.Orvanta.VantrelFramework.CountdownTimerConfig",
                "data": {"useRealTime": true, "countdownDuration": 100}}}})");
        resources.AddSource(
            "Spin", R"({"type": "TimerActionRewardedModule", "fields": {"_settings": "SpinSettings"}})");
        module = resources.Load<TimerActionRewardedModule>("Spin");
        ASSERT_NE(module, nullptr);
        auto& settings = module->Settings();
        settings.SetMaxRewards(options.maxRewards);
        settings.SetRestartTimerMode(options.mode);
        settings.SetRefreshAllRewards(options.refreshAll);
        // An absent multiplier is stored as 1 and also counted as plain, so a test can tell Take()
        // from a take with an explicit 1.
        settings.SetReward(std::make_unique<Testing::RecordingReward>([this](std::optional<float> multiplier) {
            takes.plain += multiplier ? 0 : 1;
            takes.multipliers.push_back(multiplier.value_or(1.0f));
        }));
        settings.SetAccumulateActionProgress(options.accumulate);
        settings.SetRefreshActionProgress(options.refreshProgress);
        if (options.withVideos)
        {
            // One reward takes three videos. Without this option no condition is set, and a reward
            // can be taken while the count is above zero.
            settings.SetActionCondition(std::make_unique<WatchCondition>(videos, 3.0));
        }
        LoadModule(*module);
    }

    // The argument is the time in seconds that passes while the game is closed. It moves the timer
    // on even though nothing runs.
    void Restart(double away)
    {
        Quit(away);
        Boot(_options);
    }

    TimerActionRewardedController& Allowance() { return *module->Controller(); }

    bool TimerRuns() { return Allowance().RefreshTimer()->IsRunning(); }

    void Watch(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            videos.Raise();
        }
    }

    std::filesystem::path SaveFile() const { return _data.Path() / "Spin_2.gd"; }

    AllowanceOptions _options;
    TimerActionRewardedModule* module = nullptr;
    Takes takes;
    Platform::Event<> videos;
};

// Starting up alone writes nothing: a second later there is still no file, as the new player's
// state is the default one.
TEST_F(AllowanceFixture, ANewPlayerHasEveryRewardARunningTimerAndNoFileYet)
{
    Boot();
    EXPECT_EQ(Allowance().RewardsLeft(), 3);
    EXPECT_TRUE(Allowance().CanTakeReward());
    EXPECT_TRUE(TimerRuns());
    Wait(1.0);
    EXPECT_FALSE(std::filesystem::exists(SaveFile()));
}

TEST_F(AllowanceFixture, WhenCanAddActionsRefillsOneAtATimeAndStopsWhenFull)
{
    Boot();
    // The extra second takes the clock past the due time instead of landing on it.
    Wait(kRefresh + 1); // a refresh while full adds nothing and does not restart
    EXPECT_FALSE(TimerRuns());
    // Two takes bring 3 down to 1 and set the stopped timer going. Each later wait adds one
    // reward, and the timer ends again only when the count is back at 3.
    Allowance().TakeReward(false, 1.0f);
    Allowance().TakeReward(false, 1.0f);
    EXPECT_EQ(Allowance().RewardsLeft(), 1);
    EXPECT_TRUE(TimerRuns());
    Wait(kRefresh + 1);
    EXPECT_EQ(Allowance().RewardsLeft(), 2);
    EXPECT_TRUE(TimerRuns());
    Wait(kRefresh + 1);
    EXPECT_EQ(Allowance().RewardsLeft(), 3);
    EXPECT_FALSE(TimerRuns());
}

TEST_F(AllowanceFixture, AlwaysRestartsTheTimerAfterEveryRefresh)
{
    Boot({.mode = Mode::Always});
    int refreshes = 0;
    auto subscription = Allowance().OnTimerRefresh().Subscribe([&]() { ++refreshes; });
    // 305 seconds hold refreshes at 100, 200 and 300. In this mode the timer restarts although the
    // count is full at 3, and the full count does not grow.
    Wait(3 * kRefresh + 5);
    EXPECT_EQ(refreshes, 3);
    EXPECT_TRUE(TimerRuns());
    EXPECT_EQ(Allowance().RewardsLeft(), 3);
}

TEST_F(AllowanceFixture, FreeAndMultipliedTakes)
{
    Boot();
    // The first argument marks the take as free, so the count stays at 3. A multiplier of 1
    // reaches the reward as a plain take, while 2 is passed on, hence two entries but only one
    // plain.
    Allowance().TakeReward(true, 1.0f);
    EXPECT_EQ(Allowance().RewardsLeft(), 3);
    Allowance().TakeReward(false, 2.0f);
    EXPECT_EQ(Allowance().RewardsLeft(), 2);
    EXPECT_EQ(takes.multipliers, (std::vector<float>{1.0f, 2.0f}));
    EXPECT_EQ(takes.plain, 1);
}

TEST_F(AllowanceFixture, AccumulatedVideosAreCappedByTheRewardsLeftWhenProgressRefreshes)
{
    Boot({.maxRewards = 1, .withVideos = true, .accumulate = true, .refreshProgress = true});
    EXPECT_FALSE(Allowance().CanTakeReward());
    // One reward left times three videos gives a cap of 3, so two of the five are not counted.
    Watch(5);
    EXPECT_DOUBLE_EQ(Allowance().ActionProgress(), 3.0);
    EXPECT_TRUE(Allowance().CanTakeReward());
}

TEST_F(AllowanceFixture, AccumulatedVideosCarryOverToTheNextReward)
{
    Boot({.maxRewards = 1, .withVideos = true, .accumulate = true});
    Watch(5);
    EXPECT_DOUBLE_EQ(Allowance().ActionProgress(), 5.0);
    // With progress not refreshed, the take uses up one reward's worth: 5 - 3 = 2 stays for the
    // next reward.
    Allowance().TakeReward(false, 1.0f);
    EXPECT_DOUBLE_EQ(Allowance().ActionProgress(), 2.0);
    EXPECT_DOUBLE_EQ(Allowance().ActionCompleteValue(), 3.0);
}

TEST_F(AllowanceFixture, WithoutAccumulationProgressStopsAtTheCompleteValue)
{
    Boot({.withVideos = true});
    // The fourth video comes after the condition is met at 3 and is lost, as nothing accumulates
    // in this setup.
    Watch(4);
    EXPECT_DOUBLE_EQ(Allowance().ActionProgress(), 3.0);
    Watch(2); // the condition has stopped until the next reward
    EXPECT_DOUBLE_EQ(Allowance().ActionProgress(), 3.0);
    Allowance().TakeReward(false, 1.0f);
    EXPECT_DOUBLE_EQ(Allowance().ActionProgress(), 0.0);
    // Two rewards are left, but the videos for the next one have not been watched, and both are
    // required.
    EXPECT_FALSE(Allowance().CanTakeReward());
    // Progress and completion are on disk at once.
    Watch(1);
    // Quitting with one video watched and finding 1 again shows that partial progress is saved,
    // and that loading does not start the action over.
    Restart(1.0);
    EXPECT_DOUBLE_EQ(Allowance().ActionProgress(), 1.0);
}

TEST_F(AllowanceFixture, ARefreshDueWhileClosedIsGivenAtTheNextStart)
{
    Boot();
    Allowance().TakeReward(false, 1.0f);
    Allowance().TakeReward(false, 1.0f);
    Wait(1.0);
    // 150 seconds away covers one refresh but not two, so the count goes from 1 to 2. That is
    // still below 3, so the timer has to be running after the start.
    Restart(kRefresh + 50);
    EXPECT_EQ(Allowance().RewardsLeft(), 2);
    EXPECT_TRUE(TimerRuns());
}

TEST(TimerActionRewardedSettings, ARemoteRecordReplacesOnlyWhatItHoldsAndABadOneNothing)
{
    Testing::TestEngine t;
    // The record names its timer type as text, so the framework types are registered for the
    // settings to find it.
    Framework::RegisterFrameworkTypes(t.Engine());
    TimerActionRewardedSettings settings;
    settings.SetMaxRewards(5);
    // This record has no maxActions, so the 5 set above must stay.
    EXPECT_TRUE(settings.FromJson(R"({"timerConfig": {"type": "com.Orvanta.VantrelFramework.CountdownTimerConfig",
        "data": {"useRealTime": true, "countdownDuration": 60}}})"));
    EXPECT_EQ(settings.MaxRewards(), 5);
    EXPECT_NE(settings.RefreshTimer(), nullptr);

    EXPECT_TRUE(settings.FromJson(R"({"maxActions": 2})"));
    EXPECT_EQ(settings.MaxRewards(), 2);

    Testing::CapturingLogSink log;
    // The second record matters most: its maxActions of 9 is valid but its reward is not. The
    // limit must stay at 2, so a record has to be checked as a whole before any part of it is
    // applied.
    for (const char* bad :
         {R"({"maxActions": -4})", R"({"maxActions": 9, "rewardConfig": {"type": "nope"}})", "[1]", "{not json"})
    {
        EXPECT_FALSE(settings.FromJson(bad)) << bad;
        EXPECT_EQ(settings.MaxRewards(), 2) << bad;
    }
}

// The bytes are fixed as a reference and used both ways, written from the record and read back
// into it. An array with one element more must still load, with the surplus ignored.
TEST(TimerActionRewardedSaveData, IsWrittenAsAFourElementArray)
{
    const TimerActionRewardedSaveData data{2, 3976214430.5, 3.0, 1.5};
    const std::vector<uint8_t> golden{0x94, 0x02, 0xcb, 0x41, 0xed, 0xa0, 0x06, 0xf3, 0xd0, 0x00,
                                      0x00, 0xcb, 0x40, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                      0xcb, 0x3f, 0xf8, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    EXPECT_EQ(Framework::MsgPackEncode(data), golden);
    TimerActionRewardedSaveData read;
    ASSERT_TRUE(Framework::MsgPackDecode(std::span<const uint8_t>(golden), read));
    EXPECT_EQ(read, data);
    const std::vector<uint8_t> longer{0x95, 0x01, 0x00, 0x01, 0x00, 0xc0};
    ASSERT_TRUE(Framework::MsgPackDecode(std::span<const uint8_t>(longer), read));
    EXPECT_EQ(read.rewardsLeft, 1);
}

TEST(TimerActionRewardedSaveData, SurvivesDamagedFiles)
{
    Testing::ExpectSurvivesCorruptInputs(TimerActionRewardedSaveData{2, 3976214430.5, 3.0, 1.5});
}

// The target is 2 takes. A free take counts here although it leaves the allowance as it was, so
// the second take completes the condition.
TEST_F(AllowanceFixture, TheAllowanceConditionCountsRewardsTakenAndResumesFromASavedProgress)
{
    Boot();
    TakeTimerActionRewardCondition condition(module, "Spin", std::make_unique<Framework::SimpleValueEquation>(2.0f));
    auto fresh = condition.GetController();
    int completes = 0;
    auto watch = fresh->OnComplete().Subscribe([&](Framework::IConditionController&) { completes++; });
    EXPECT_FALSE(fresh->Start());
    Allowance().TakeReward(false, 1.0f);
    EXPECT_EQ(completes, 0);
    Allowance().TakeReward(true, 1.0f);
    EXPECT_EQ(completes, 1);
    // After a reset the two earlier takes no longer count, so progress is back at 0.
    fresh->Reset();
    EXPECT_FALSE(fresh->Check());
    EXPECT_DOUBLE_EQ(fresh->Progress(), 0.0);

    Framework::ICondition& base = condition;
    // The target comes first and the saved progress second: 4 of 5 are done, so a single take
    // completes it. Start still returns false, since one is missing.
    auto restored = base.GetController(5.0, 4.0);
    ASSERT_NE(restored, nullptr);
    EXPECT_FALSE(restored->Start());
    Allowance().TakeReward(true, 1.0f);
    EXPECT_TRUE(restored->Check());
    // The key is built around the name "Spin" given to the condition.
    EXPECT_EQ(restored->MissionDescriptionKey(), "Mission_TakeSpinReward_Description");
}

// The action is read from its record, so the path from JSON to effect is covered. An increment of
// 2 raises the total from 3 to 5, and the rewards left rise with it. Once the module is stopped
// there is no allowance to raise, so Execute returns false.
TEST_F(AllowanceFixture, TheIncrementActionRaisesTheTotalOnlyOnceTheAllowanceRuns)
{
    Boot();
    const std::string record = R"({"timerActionRewardedModule": "Spin", "increment": 2})";
    std::string error;
    auto document = Platform::JsonDocument::Parse(record, error);
    ASSERT_TRUE(document);
    IncrementTimerActionsActionConfig config;
    ASSERT_TRUE(config.Read(document->Root("record")));
    auto action = config.Get();
    ASSERT_NE(action, nullptr);
    const std::vector<double> none;
    EXPECT_TRUE(action->GetController()->Execute(none));
    EXPECT_EQ(Allowance().TotalRewards(), 5);
    EXPECT_EQ(Allowance().RewardsLeft(), 5);
    EXPECT_EQ(dynamic_cast<IncrementTimerActionsActionConfig&>(*action->GetConfig()).increment, 2);

    module->Stop();
    EXPECT_FALSE(action->GetController()->Execute(none));
}

// The record is well formed, so Read fails on the size of the number alone and no action is made
// from it.
TEST(IncrementTimerActionsActionConfig, RefusesAnIncrementOutOfRange)
{
    Testing::CapturingLogSink log;
    std::string error;
    auto document =
        Platform::JsonDocument::Parse(R"({"timerActionRewardedModule": "Spin", "increment": 99999999})", error);
    ASSERT_TRUE(document);
    IncrementTimerActionsActionConfig config;
    EXPECT_FALSE(config.Read(document->Root("record")));
}

} // namespace

#include "app/GameHost.h"
#include "support/HeadlessGame.h"

namespace {

TEST(RewardedActions, TheShippedSpinWheelGivesATicketAndRefillsWhileClosed)
{
    Testing::HeadlessGame game;
    // Looks the module up again at each call, because the second boot creates a new controller and
    // a stored pointer would belong to the first. A missing module gives null instead of a crash.
    auto spin = []() {
        auto* module = dynamic_cast<TimerActionRewardedModule*>(Framework::ModulesManager::Get("SpinWheel"));
        return module != nullptr ? module->Controller() : nullptr;
    };
    {
        // The host lives in this block so that the first game is gone before the second boots; the
        // game object outside keeps the clock and the saved data.
        auto host = game.Boot();
        ASSERT_NE(spin(), nullptr);
        EXPECT_EQ(spin()->RewardsLeft(), 3);
        ASSERT_NE(spin()->TakeReward(false, 1.0f), nullptr);
        EXPECT_EQ(spin()->RewardsLeft(), 2);
        // The other shipped allowances are checked only for having a reward, which their settings
        // would lack if its data had not been resolved.
        for (const char* key : {"FreePearlPack", "WatchVideosReward", "BoostVideo"})
        {
            auto* other = dynamic_cast<TimerActionRewardedModule*>(Framework::ModulesManager::Get(key));
            ASSERT_NE(other, nullptr) << key;
            EXPECT_NE(other->Settings().Reward(), nullptr) << key;
        }
        Testing::HeadlessGame::Quit(*host);
    }
    // Moves the wall clock on by 4 hours and 1 minute, 14460 seconds, while no game runs. The
    // reward taken before has to be back at the next boot, so 2 becomes 3.
    game.Wall().Set(game.Wall().UtcNowUnixSeconds() + 4 * 3600 + 60);
    auto host = game.Boot();
    EXPECT_EQ(spin()->RewardsLeft(), 3);
}

} // namespace
