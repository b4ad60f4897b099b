/*
 * Checks what a tower earns while the game is closed or paused. A test writes a back-dated save or
 * sends pause and resume, and the controller turns the time away, up to the cap, into batches,
 * pays them and reports them through its events. The load pays inside Start, so listeners,
 * conditions and settings have to be in place before that call. The expected sums follow from
 * counting batches: the first when the countdown runs out, then one per cycle.
 */
#include "GeneratorsFixture.h"
#include "economy/generators/GeneratorsSaveData.h"
#include "framework/timers/TimeHelper.h"

#include <fstream>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

using Economy::Generators::GeneratorData;
using Economy::Generators::GeneratorsSaveData;

namespace {

/// A one-floor tower paying 2 coins every 2 s once its auto-collect condition is met, with offline
/// time capped at 100 s.
class OfflineGeneratorsControllerTest : public testing::Test, public Testing::GeneratorsFixture
{
protected:
    OfflineGeneratorsControllerTest()
    {
        floors = {{"Floor1", 2.0f, 1.0, 1.0f, 10.0, 1.5f, true}};
        settings["_maxOfflineTime"] = "100";
    }

    // A negative `secondsAgo` puts the timestamp in the future.
    void WriteSave(std::vector<GeneratorData> list, double secondsAgo)
    {
        GeneratorsSaveData data;
        data._saveTimestamp = Framework::TimeHelper::GetTimestamp() - secondsAgo;
        data._list = std::move(list);
        const auto bytes = Framework::MsgPackEncode(data);
        std::ofstream file(t.DataDir() / "Generators_2.gd", std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    /// Starts with the auto-collect condition met and records the offline events.
    void StartListening()
    {
        // The payment for the time away happens during Start; a subscription made after it would
        // miss the event.
        onSetUp = [this] {
            subscriptions.push_back(Offline().OnOfflineRewardEarn().Subscribe([this](float seconds, double amount) {
                earnedSeconds = seconds;
                earned = amount;
                earnings++;
            }));
        };
        // Must be true before Start, so that the floor already collects by itself when the time
        // away is counted.
        conditionsMet = true;
        Start();
    }

    std::vector<Platform::Subscription> subscriptions;
    float earnedSeconds = 0.0f;
    double earned = 0.0;
    int earnings = 0;
};

TEST_F(OfflineGeneratorsControllerTest, LoadPaysTheCappedTimeAwayAndReportsTheRealOne)
{
    // 0.5 s were left of the cycle; 200 s away earn as 100 s: batches at 0.5, 2.5 ... 98.5.
    WriteSave({{1, 0.5f}}, 200.0);
    StartListening();
    EXPECT_EQ(earnings, 1);
    // (100 - 0.5) / 2 = 49.75, so 49 full cycles follow the first batch: 50 batches of 2. The
    // reported seconds are not capped.
    EXPECT_EQ(earned, 50 * 2.0);
    EXPECT_GE(earnedSeconds, 200.0f);
    EXPECT_EQ(Coins(), 10.0 + 100.0);
    // The cycle keeps its phase: 1.5 s past the last batch, 0.5 s left.
    EXPECT_NEAR(Floor(0).NextGenerationTimeLeft(), 0.5f, 0.1f);
}

TEST_F(OfflineGeneratorsControllerTest, ListenersMayRaiseTheSumBeforeTheMultiplier)
{
    settings["_offlineRewardMultiplier"] = "1.5";
    // With no countdown left the batches fall at 0, 2 ... 98, which makes 50. The next is due at
    // 100, so a slight delay in the test adds none.
    WriteSave({{1, 0.0f}}, 99.5);
    // Sets the hook directly, since StartListening would replace it with its own.
    onSetUp = [this] {
        subscriptions.push_back(
            Offline().OnBeforeOfflineRewardEarn().Subscribe([](float, double& sum) { sum = sum * 2.0; }));
    };
    conditionsMet = true;
    Start();
    // 50 batches of 2 = 100, doubled, then × 1.5.
    EXPECT_EQ(Coins(), 10.0 + 300.0);
    EXPECT_EQ(Offline().OfflineRewardMultiplier(), 1.5f);
}

TEST_F(OfflineGeneratorsControllerTest, ResumePaysTheTimePausedWithinTheCap)
{
    StartListening();
    // Exactly the price of the first level, so the purchase leaves 0 coins.
    SetCoins(10.0);
    ASSERT_EQ(Floor(0).Upgrade(), Economy::EPurchaseResult::Bought);
    auto& application = t.Engine().GetApplication();
    application.NotifyPause(true);
    t.Advance(31.0);
    EXPECT_EQ(Coins(), 0.0) << "the tower stands still while paused";
    application.NotifyPause(false);
    // The first batch at 2 s, then one every 2 s up to 31 s.
    EXPECT_EQ(earned, 15 * 2.0);
    EXPECT_EQ(Coins(), 30.0);
    EXPECT_NEAR(Floor(0).NextGenerationTimeLeft(), 1.0f, 0.05f);

    application.NotifyPause(true);
    t.Advance(500.0, 0.5);
    application.NotifyPause(false);
    EXPECT_EQ(earnings, 2);
    // One second was left, so the capped 100 s hold batches at 1, 3 ... 99, again 50. The
    // tolerance is one batch.
    EXPECT_NEAR(earned, 50 * 2.0, 2.0);
    EXPECT_GE(earnedSeconds, 500.0f);
}

TEST_F(OfflineGeneratorsControllerTest, AResumeWithoutAPausePaysNothing)
{
    StartListening();
    Floor(0).SetLevel(1);
    // With no pause before it there is no moment to count from, so no event is raised.
    t.Engine().GetApplication().NotifyPause(false);
    EXPECT_EQ(earnings, 0);
}

TEST_F(OfflineGeneratorsControllerTest, ASaveFromTheFuturePaysNothing)
{
    WriteSave({{1, 1.0f}}, -5000.0);
    StartListening();
    EXPECT_EQ(earnings, 0);
    EXPECT_EQ(Coins(), 10.0);
    EXPECT_LE(Floor(0).NextGenerationTimeLeft(), 1.0f);
}

TEST(OfflineGeneratorsController, AManualFloorShowsItsBatchAfterTheTimeAway)
{
    Testing::GeneratorsFixture fixture;
    fixture.settings["_maxOfflineTime"] = "100";
    GeneratorsSaveData data;
    data._saveTimestamp = Framework::TimeHelper::GetTimestamp() - 50.0;
    data._list = std::vector<GeneratorData>{{3, 1.0f}};
    const auto bytes = Framework::MsgPackEncode(data);
    std::ofstream(fixture.t.DataDir() / "Generators_2.gd", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    fixture.Start();
    EXPECT_EQ(fixture.Coins(), 10.0) << "nothing is paid for floors that collect by hand";
    // A floor collected by hand holds one batch, 4 coins at level 3, however many cycles fit into
    // the 50 s. Its countdown then rests at 0.
    EXPECT_EQ(fixture.Floor(0).CurrencyStored(), 4.0);
    EXPECT_EQ(fixture.Floor(0).NextGenerationTimeLeft(), 0.0f);
}

} // namespace
