/*
 * Runs the game-state conditions and the remove-ads reward against a loaded game, then sends their
 * config records through the registry. Tests subscribe a controller with Watch(), start it, and
 * change the state by purchases, flow steps or NewSession(). The journal then shows which events
 * came and in what order. Because Start() itself can raise events, Watch() has to come first. The
 * parameterized suite at the end turns records into models and back by type name and JSON data.
 */
#include "framework/config/ConfigRecord.h"
#include "framework/pause/PauseManager.h"
#include "game/state/GameConditions.h"
#include "game/state/GameStateFixture.h"
#include "game/state/RemoveAdsReward.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace {

using Game::GameStateManager;
using Testing::GameStateFixture;

class GameConditionsTest : public testing::Test, public GameStateFixture
{
protected:
    /// Follows a controller's events as "progress" and "complete".
    void Watch(Framework::IConditionController& controller)
    {
        _subscriptions.push_back(controller.OnProgress().Subscribe(
            [this](Framework::IConditionController&) { journal.push_back("progress"); }));
        _subscriptions.push_back(controller.OnComplete().Subscribe(
            [this](Framework::IConditionController&) { journal.push_back("complete"); }));
    }

    /// A new session: the application comes back after 31 minutes.
    void NewSession()
    {
        // Asking for the instance first makes sure the pause manager exists when the application
        // reports the pause.
        Framework::PauseManager::Instance();
        t.Engine().GetApplication().NotifyPause(true);
        // A frame of zero length lets the pause be handled without moving engine time; only the
        // wall clock moves.
        t.Step(0.0);
        // One minute more than the half hour after which a return counts as a new session.
        t.Wall().Advance(31 * 60.0);
        t.Engine().GetApplication().NotifyPause(false);
        t.Step(0.0);
    }

    void StartAtSession(int32_t sessions)
    {
        // Saved a minute ago, so loading continues the same session and the count stays at
        // `sessions`.
        WriteStateFile(SavedPlayer(60.0, sessions));
        StartGame();
    }

    std::vector<std::string> journal;
    Testing::CapturingLogSink log;

private:
    // Declared after `journal`, so it is destroyed first and no subscription outlives the list its
    // handler writes to.
    std::vector<Platform::Subscription> _subscriptions;
};

TEST_F(GameConditionsTest, ExactDaysIsMetOnThatDayOnly)
{
    StartGame();
    Game::ExactDaysPlayedCondition firstDay(gameState, 0);
    auto met = firstDay.GetController();
    Watch(*met);
    // A new player has 0 days played, so the condition is met at once and both events are raised
    // inside Start().
    EXPECT_TRUE(met->Start());
    EXPECT_EQ(journal, (std::vector<std::string>{"progress", "complete"}));
    EXPECT_EQ(met->Progress(), 1.0);

    Game::ExactDaysPlayedCondition thirdDay(gameState, 2);
    auto unmet = thirdDay.GetController();
    EXPECT_FALSE(unmet->Start());
    // Noon plus 31 minutes is still the same date, so the new session adds no day and the count
    // stays at 0, short of 2.
    NewSession();
    EXPECT_FALSE(unmet->Check());
    EXPECT_EQ(unmet->Progress(), 0.0);
    // This condition cannot be resumed from given figures; that overload returns no controller.
    EXPECT_EQ(firstDay.GetController(1.0, 0.0), nullptr);
}

TEST_F(GameConditionsTest, ExactDaysStartedBeforeTheGameStateWaitsForIt)
{
    Game::ExactDaysPlayedConditionConfig record;
    // The record names its module by a string, so the condition can be built and started while the
    // game state has not been loaded.
    record.gameStateModule = "GameState";
    record.days = 0;
    auto condition = record.Get();
    auto controller = condition->GetController();
    Watch(*controller);
    EXPECT_FALSE(controller->Start());
    // Loading alone completes the waiting controller; Start() is not called a second time.
    StartGame();
    EXPECT_EQ(journal, (std::vector<std::string>{"progress", "complete"}));
}

TEST_F(GameConditionsTest, IsAPayerFollowsPurchases)
{
    Testing::FakePurchases store;
    // StartGame() passes the store on to the module, so it has to be set before.
    purchases = &store;
    StartGame();
    Game::IsAPayerCondition payer(gameState);
    auto controller = payer.GetController();
    Watch(*controller);
    EXPECT_FALSE(controller->Start());

    store.onPurchaseEnd.Raise(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"progress", "complete"}));

    // With `false` the condition asks for a player who has not paid. The purchase above rules that
    // out; the restart forgets the purchase, so the same controller then starts as met.
    Game::IsAPayerCondition nonPayer(gameState, false);
    auto other = nonPayer.GetController();
    EXPECT_FALSE(other->Start());
    Restart();
    EXPECT_TRUE(other->Start());
}

TEST_F(GameConditionsTest, SessionsCountCompletesAtTheNeededSessionAndStopsListening)
{
    StartAtSession(2);
    Game::SessionsCountCondition three(3);
    auto controller = three.GetController();
    Watch(*controller);
    EXPECT_FALSE(controller->Start());
    EXPECT_EQ(controller->Progress(), 2.0);
    EXPECT_EQ(controller->CompleteValue(), 3.0);

    NewSession();
    EXPECT_EQ(journal, (std::vector<std::string>{"progress", "complete"}));
    // Session 4 is past the needed 3. The journal stays at two entries, so the controller no
    // longer listens.
    NewSession();
    EXPECT_EQ(journal.size(), 2u);
}

TEST_F(GameConditionsTest, SessionsIntervalCountsDownToEveryMultiple)
{
    StartAtSession(3);
    Game::SessionsIntervalCondition everyThird(3);
    auto atStart = everyThird.GetController();
    // Session 3 is a multiple of 3, so the condition is met at the start.
    EXPECT_TRUE(atStart->Start());

    NewSession();
    Game::SessionsIntervalCondition interval(3);
    auto running = interval.GetController();
    Watch(*running);
    EXPECT_FALSE(running->Start());
    // Progress is the number of sessions left to the next multiple: 2 at session 4 and 1 at
    // session 5. At session 6, a multiple, it reads the full 3 and not 0.
    EXPECT_EQ(running->Progress(), 2.0);
    NewSession();
    EXPECT_EQ(running->Progress(), 1.0);
    NewSession();
    EXPECT_EQ(running->Progress(), 3.0);
    EXPECT_EQ(journal, (std::vector<std::string>{"progress", "progress", "complete"}));
    // It keeps listening after completing: the next multiple completes it again.
    for (int i = 0; i < 3; i++)
    {
        NewSession();
    }
    EXPECT_EQ(journal.back(), "complete");
    // Sessions 7 and 8 add one progress entry each, and session 9 adds progress and complete: 3 +
    // 4 = 7.
    EXPECT_EQ(journal.size(), 7u);
}

TEST_F(GameConditionsTest, ANonPositiveSessionsIntervalIsLoggedAndNeverMet)
{
    StartAtSession(3);
    for (int interval : {0, -2})
    {
        Game::SessionsIntervalCondition broken(interval);
        auto controller = broken.GetController();
        EXPECT_FALSE(controller->Start());
        // Another session gives the condition a chance to change its answer; it must stay unmet.
        NewSession();
        EXPECT_FALSE(controller->Check());
    }
    EXPECT_TRUE(log.Contains("A sessions interval of 0 is never met"));
}

TEST_F(GameConditionsTest, AFirstTimeFlowStepCompletesTheFrameAfterTheFlowTakesIt)
{
    StartGame();
    using EStep = Game::FtueStateController::EFirstTimeFlowStep;
    Game::FirstTimeFlowStepCondition pastUpgrade(static_cast<int>(EStep::UpgradeTutorialEnds_Press));
    auto controller = pastUpgrade.GetController();
    Watch(*controller);
    ASSERT_LT(CurrentStep(), 14);
    EXPECT_FALSE(controller->Start());
    // Steps are accepted only in order, so all those from the current one up to 14 are taken one
    // by one, stopping just short of the step waited for.
    for (int step = CurrentStep() + 1; step <= static_cast<int>(EStep::UpgradeFirstTank_Press); step++)
    {
        Ftue().RegisterFirstTimeFlowStep(static_cast<EStep>(step), true);
    }
    t.Step();
    EXPECT_TRUE(std::count(journal.begin(), journal.end(), "complete") == 0);

    // Whatever the step lets begin must come after the flow has armed its next watcher.
    Ftue().RegisterFirstTimeFlowStep(EStep::UpgradeTutorialEnds_Press, true);
    // The step is already taken, but completion is held back until the next frame.
    EXPECT_TRUE(std::count(journal.begin(), journal.end(), "complete") == 0);
    t.Step();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "complete"), 1);
    EXPECT_EQ(controller->Progress(), 15.0);
    // One more frame shows that the held-back completion is not raised again.
    t.Step();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "complete"), 1);

    // Already past the step: met at the start. Stopped while waiting: never completes.
    EXPECT_TRUE(pastUpgrade.GetController()->Start());
    Game::FirstTimeFlowStepCondition later(static_cast<int>(EStep::GuidedChallenge_1_Show));
    auto stopped = later.GetController();
    Watch(*stopped);
    EXPECT_FALSE(stopped->Start());
    Ftue().RegisterFirstTimeFlowStep(EStep::GuidedChallenge_1_Show, true);
    // Stopped between the step and the frame that would report it, so the pending completion must
    // be dropped. The count stays at the 1 from the first controller.
    stopped->Stop();
    t.Step();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "complete"), 1);
}

TEST_F(GameConditionsTest, RemoveAdsRewardSetsTheFlagOnceAndSavesEveryTime)
{
    StartGame();
    int changes = 0;
    auto changed = GameStateManager::OnNoAdsChange().Subscribe([&] { changes++; });
    Game::RemoveAdsReward reward(gameState);
    auto controller = reward.GetController();
    EXPECT_FALSE(controller->CanBeMultiplied());

    controller->Take();
    EXPECT_TRUE(ReadStateFile().noAds);
    // With the file gone, the flag can be read below only if the second Take() wrote a new one,
    // even though the flag did not change.
    std::filesystem::remove(StateFile());
    controller->Take(3.0f);

    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(ReadStateFile().noAds);
}

// One record for the registry; `reward` chooses between a reward record and a condition record.
struct RecordCase
{
    std::string name;
    bool reward;
    std::string type;
    std::string data;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the raw bytes
// of the struct.
void PrintTo(const RecordCase& c, std::ostream* os)
{
    *os << c.name;
}

class GameRecords : public GameConditionsTest, public testing::WithParamInterface<RecordCase>
{ };

TEST_P(GameRecords, RoundTripThroughTheRegistry)
{
    const RecordCase& c = GetParam();
    if (c.reward)
    {
        Framework::RewardConfig record(c.type, c.data);
        auto model = record.Get();
        ASSERT_NE(model, nullptr);
        // For rewards only the type is compared, not the data.
        EXPECT_EQ(Framework::RewardConfig::FromModel(model.get()).type, c.type);
        return;
    }
    Framework::ConditionConfig record(c.type, c.data);
    auto model = record.Get();
    ASSERT_NE(model, nullptr);
    const Framework::ConditionConfig back = Framework::ConditionConfig::FromModel(model.get());
    EXPECT_EQ(back.type, c.type);
    auto again = back.Get();
    ASSERT_NE(again, nullptr);
    // The data is compared with its own second round trip, not with the text in the table, because
    // writing it out may change spacing or number format.
    EXPECT_EQ(Framework::ConditionConfig::FromModel(again.get()).data, back.data);
}

INSTANTIATE_TEST_SUITE_P(
    Records, GameRecords,
    testing::ValuesIn(std::vector<RecordCase>{
        {"ExactDays",
         false,
         "com.Orvanta.Tidemoor.ExactDaysPlayedConditionConfig",
         R"({"gameStateModule": "GameState", "days": 2})"},
        {"IsAPayer", false, "com.Orvanta.Tidemoor.IsAPayerConditionConfig", R"({"gameStateModule": "GameState"})"},
        {"SessionsCount", false, "com.Orvanta.Tidemoor.SessionsCountConditionConfig", R"({"sessionsNeeded": 3})"},
        {"SessionsInterval",
         false,
         "com.Orvanta.Tidemoor.SessionsIntervalConditionConfig",
         R"({"sessionsInterval": 4})"},
        {"RemoveAds", true, "com.Orvanta.Tidemoor.RemoveAdsRewardConfig", R"({"gameStateModule": "GameState"})"},
        {"FirstTimeFlowStep", false, "com.Orvanta.Tidemoor.FirstTimeFlowStepConditionConfig", R"({"step": 15})"},
    }),
    [](const testing::TestParamInfo<RecordCase>& row) { return row.param.name; });

} // namespace
