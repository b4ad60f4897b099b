/*
 * Checks a ladder of seven rewards that opens one claim per timer period, first with a fixture of
 * recording rewards and a 100 s timer, then with the whole headless game. Tests claim through the
 * controller, move time with Wait or Restart, and look at whether a claim is open, which reward is
 * next and what was taken. Restart goes through the save file, so it also covers how the remaining
 * time and the position are stored. The save record's bytes are checked on their own.
 */
#include "../EngagementModuleFixture.h"
#include "engagement/dailyrewards/TimerActionProgresiveRewardController.h"
#include "engagement/dailyrewards/TimerActionProgresiveRewardModule.h"
#include "engagement/dailyrewards/TimerActionProgresiveRewardSaveData.h"
#include "engagement/dailyrewards/TimerActionProgresiveRewardSettings.h"
#include "framework/FrameworkTypes.h"
#include "framework/modules/ModulesManager.h"
#include "support/CorruptInputs.h"
#include "support/RecordingReward.h"
#include "support/TestEngine.h"

#include <memory>
#include <span>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace Engagement::DailyRewards;

/// A reward that records how it was taken.
struct TakeLog
{
    // The log belongs to the fixture and isn't cleared by Boot, so takes add up across restarts.
    std::vector<std::pair<int, float>> takes; // (reward index, multiplier)
};

// Must equal countdownDuration in the settings JSON of Boot, since the waits are computed from it.
constexpr double kPeriod = 100.0;

/// A ladder of seven rewards refreshed every 100 s of real time, in its own data folder; a new
/// `Boot` on the same fixture is a restart of the game.
class DailyFixture : public Testing::EngagementModuleFixture
{
protected:
    // Rewards and flags are set on the loaded settings before LoadModule, so the controller starts
    // with them in place.
    void Boot(bool activateFirst = true, bool autoRestart = false)
    {
        auto& resources = StartEngine();
        resources.AddSource("DailySettings", R"({"type": "TimerActionProgresiveRewardSettings", "fields": {
            "_persistenceProvider": "TidemoorPersistenceProvider", "_versionName": "2",
            "_refreshTimer": {"type": "com.Orvanta.VantrelFramework.CountdownTimerConfig",
                "data": {"useRealTime": true, "countdownDuration": 100}}}})");
        resources.AddSource(
            "DailyRewards",
            R"({"type": "TimerActionProgresiveRewardModule", "fields": {"_settings": "DailySettings"}})");
        module = resources.Load<TimerActionProgresiveRewardModule>("DailyRewards");
        ASSERT_NE(module, nullptr);
        auto& settings = module->Settings();
        std::vector<std::unique_ptr<Framework::IReward>> rewards;
        for (int i = 0; i < 7; ++i)
        {
            // The index is captured by value because each reward must report its own place. A take
            // without a multiplier is logged as 1.
            rewards.push_back(std::make_unique<Testing::RecordingReward>(
                [this, i](std::optional<float> multiplier) { log.takes.emplace_back(i, multiplier.value_or(1.0f)); }));
        }
        settings.SetRewards(std::move(rewards));
        settings.SetActivateFirstReward(activateFirst);
        settings.SetAutoRestartTimer(autoRestart);
        LoadModule(*module);
    }

    /// Closes the game (the pending save written), lets `seconds` pass and starts it again.
    void Restart(double seconds, bool activateFirst = true, bool autoRestart = false)
    {
        Quit(seconds);
        module = nullptr;
        // The flags aren't remembered from the earlier Boot: a test that used other values must
        // pass them again here.
        Boot(activateFirst, autoRestart);
    }

    TimerActionProgresiveRewardController& Ladder() { return *module->Controller(); }

    TimerActionProgresiveRewardModule* module = nullptr;
    TakeLog log;
};

TEST_F(DailyFixture, TheEighthClaimIsTheFirstRewardOfTheSecondCycleAndDaySeven)
{
    Boot();
    std::vector<int> days;
    // The event belongs to the class, not to one ladder, so it can be subscribed to without a
    // controller.
    auto subscription = TimerActionProgresiveRewardController::OnClaimedDailyReward().Subscribe(
        [&](int day, Framework::IRewardController*, int) { days.push_back(day); });
    for (int claim = 0; claim < 8; ++claim)
    {
        ASSERT_TRUE(Ladder().CanTakeReward()) << claim;
        ASSERT_NE(Ladder().TakeReward(1), nullptr);
        EXPECT_FALSE(Ladder().CanTakeReward());
        // One second past the period, so the next claim is surely open when the loop comes round.
        Wait(kPeriod + 1);
    }
    // The reported day keeps counting past the seven rewards: the eighth claim is day 7, which is
    // cycle 1 times 7 plus index 0. The log therefore ends with reward 0, and the next index is 1.
    EXPECT_EQ(days, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(log.takes.back().first, 0);
    EXPECT_EQ(Ladder().CurrentCycle(), 1);
    EXPECT_EQ(Ladder().CurrentRewardIndex(), 1);
}

TEST_F(DailyFixture, WithoutTheFirstRewardActivatedANewPlayerWaitsOnePeriod)
{
    Boot(false);
    EXPECT_FALSE(Ladder().CanTakeReward());
    // 95 s have passed here and the claim is still closed; the further 10 s make 105, just past
    // the period.
    Wait(kPeriod - 5);
    EXPECT_FALSE(Ladder().CanTakeReward());
    Wait(10);
    EXPECT_TRUE(Ladder().CanTakeReward());
}

TEST_F(DailyFixture, ThreePeriodsAwayGiveOneClaim)
{
    Boot();
    Ladder().TakeReward(1);
    // 310 s away cover three full periods, yet they open one claim. The index goes from 1 to 2
    // with it, so missed periods are neither stored up nor skipped over.
    Restart(3 * kPeriod + 10);
    EXPECT_TRUE(Ladder().CanTakeReward());
    Ladder().TakeReward(1);
    EXPECT_FALSE(Ladder().CanTakeReward());
    EXPECT_EQ(Ladder().CurrentRewardIndex(), 2);
}

TEST_F(DailyFixture, ReopeningBeforeTheEndResumesTheRemainingTime)
{
    Boot();
    Ladder().TakeReward(1);
    // The 60 s away count: with 35 more it is 95 and still closed, with another 10 it is 105 and
    // open. A timer started afresh on reopening would stay closed until 160.
    Restart(60);
    EXPECT_FALSE(Ladder().CanTakeReward());
    Wait(35);
    EXPECT_FALSE(Ladder().CanTakeReward());
    Wait(10);
    EXPECT_TRUE(Ladder().CanTakeReward());
}

TEST_F(DailyFixture, AVideoClaimTakesTheRewardTwiceAndReportsIt)
{
    Boot();
    int reported = 0;
    auto subscription = TimerActionProgresiveRewardController::OnClaimedDailyReward().Subscribe(
        [&](int, Framework::IRewardController*, int multiplier) { reported = multiplier; });
    EXPECT_TRUE(Ladder().CheckCanBeMultiplied());
    // Doubling is one take with the multiplier 2, not two takes, hence the single log entry.
    Ladder().TakeReward(2);
    ASSERT_EQ(log.takes.size(), 1u);
    EXPECT_EQ(log.takes[0].second, 2.0f);
    EXPECT_EQ(reported, 2);
}

TEST_F(DailyFixture, AWaitingRewardWithAutoRestartStaysOneReward)
{
    Boot(true, true);
    int changes = 0;
    auto subscription = Ladder().OnCanTakeRewardChange().Subscribe([&]() { ++changes; });
    // The timer ends at 100 s and 200 s within these 210 s and raises the event both times,
    // although a reward is already waiting from the start. One claim still uses it up and moves
    // the index by one.
    Wait(2 * kPeriod + 10);
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(Ladder().CanTakeReward());
    Ladder().TakeReward(1);
    EXPECT_FALSE(Ladder().CanTakeReward());
    EXPECT_EQ(Ladder().CurrentRewardIndex(), 1);
}

TEST(TimerActionProgresiveRewardSaveData, IsWrittenAsAFourElementArray)
{
    TimerActionProgresiveRewardSaveData data{3, 3976214430.5, true, 2};
    // An array of four: 3, a float64 (0xcb and eight bytes), true (0xc3) and 2.
    const std::vector<uint8_t> golden{0x94, 0x03, 0xcb, 0x41, 0xed, 0xa0, 0x06, 0xf3, 0xd0, 0x00, 0x00, 0xc3, 0x02};
    EXPECT_EQ(Framework::MsgPackEncode(data), golden);
    TimerActionProgresiveRewardSaveData read;
    ASSERT_TRUE(Framework::MsgPackDecode(std::span<const uint8_t>(golden), read));
    EXPECT_EQ(read, data);

    // Nil is a new record; a short array keeps the defaults of what is missing.
    const std::vector<uint8_t> nil{0xc0};
    // The record still holds the values decoded above, so this also shows that nil resets it
    // instead of leaving it untouched.
    ASSERT_TRUE(Framework::MsgPackDecode(std::span<const uint8_t>(nil), read));
    EXPECT_EQ(read, TimerActionProgresiveRewardSaveData{});
    // Two elements, 5 and 0: the second stands in the timestamp's place as a plain integer, and
    // the last two are missing.
    const std::vector<uint8_t> shortArray{0x92, 0x05, 0x00};
    ASSERT_TRUE(Framework::MsgPackDecode(std::span<const uint8_t>(shortArray), read));
    EXPECT_EQ(read.currentRewardIndex, 5);
    EXPECT_EQ(read.currentCycle, 0);
}

TEST(TimerActionProgresiveRewardSaveData, SurvivesDamagedFiles)
{
    Testing::ExpectSurvivesCorruptInputs(TimerActionProgresiveRewardSaveData{3, 3976214430.5, true, 2});
}

} // namespace

#include "app/GameHost.h"
#include "economy/currencies/CurrencyController.h"
#include "economy/currencies/EconomyModule.h"
#include "support/HeadlessGame.h"

namespace {

TEST(DailyRewards, TheShippedLadderCanBeClaimedOncePerDayAcrossRestarts)
{
    Testing::HeadlessGame game;
    // Looks the module up at every call, because each boot has its own; gives null when it isn't
    // registered or has another type.
    auto ladder = []() {
        auto* module = dynamic_cast<TimerActionProgresiveRewardModule*>(Framework::ModulesManager::Get("DailyRewards"));
        return module != nullptr ? module->Controller() : nullptr;
    };
    {
        auto host = game.Boot();
        ASSERT_NE(ladder(), nullptr);
        EXPECT_EQ(ladder()->RewardsCount(), 7);
        ASSERT_TRUE(ladder()->CanTakeReward());
        ASSERT_NE(ladder()->TakeReward(1), nullptr);
        Testing::HeadlessGame::Quit(*host);
    }
    // The clock is moved while no host is running, so the next boot has to work out the elapsed
    // hour from the save.
    game.Wall().Set(game.Wall().UtcNowUnixSeconds() + 3600);
    {
        auto host = game.Boot();
        EXPECT_FALSE(ladder()->CanTakeReward());
        EXPECT_EQ(ladder()->CurrentRewardIndex(), 1);
        Testing::HeadlessGame::Quit(*host);
    }
    // Now 25 hours after the claim. The index is still 1: time opens the next reward, but only a
    // claim moves past it.
    game.Wall().Set(game.Wall().UtcNowUnixSeconds() + 24 * 3600);
    auto host = game.Boot();
    EXPECT_TRUE(ladder()->CanTakeReward());
    EXPECT_EQ(ladder()->CurrentRewardIndex(), 1);
}

} // namespace
