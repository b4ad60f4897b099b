/*
 * Runs the game on its own content, with a scripted player, to check that missions are rewarded in
 * order and carried over restarts, and that the shipped missions have English texts. Small lookups
 * fetch the modules by key from the static ModulesManager, so they need a booted host. The long
 * test boots three times on one HeadlessGame and compares each start with the mission key, set
 * index and rewards noted in the run before.
 */
#include "engagement/dailyrewards/TimerActionProgresiveRewardController.h"
#include "engagement/dailyrewards/TimerActionProgresiveRewardModule.h"
#include "engagement/missions/MissionModel.h"
#include "engagement/missions/MissionsModule.h"
#include "engagement/missions/MissionsProvider.h"
#include "engagement/missions/MissionsSettings.h"
#include "engagement/timedevents/TimerEventsController.h"
#include "engagement/timedevents/TimerEventsModule.h"
#include "framework/modules/ModulesManager.h"
#include "game/state/FtueStateController.h"
#include "game/state/GameStateModule.h"
#include "platform/app/Engine.h"
#include "platform/localisation/Localisation.h"
#include "support/HeadlessGame.h"
#include "support/ScriptedPlayer.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Engagement::Missions::MissionsModule;

// The cast result is used unchecked, so the module must exist under this key with this type. Each
// boot makes new modules: call this again after a boot instead of keeping the reference.
MissionsModule& Missions()
{
    return *dynamic_cast<MissionsModule*>(Framework::ModulesManager::Get("Missions"));
}

Engagement::DailyRewards::TimerActionProgresiveRewardController& Ladder()
{
    return *dynamic_cast<Engagement::DailyRewards::TimerActionProgresiveRewardModule*>(
                Framework::ModulesManager::Get("DailyRewards"))
                ->Controller();
}

// Takes the key as a parameter because the type alone does not name the module wanted; the key
// must belong to a timer events module.
Engagement::TimedEvents::TimerEventsController& Events(std::string_view key)
{
    return *dynamic_cast<Engagement::TimedEvents::TimerEventsModule*>(Framework::ModulesManager::Get(key))
                ->Controller();
}

using Game::FtueStateController;
using EStep = FtueStateController::EFirstTimeFlowStep;

/// Takes the steps the opening tutorials register, up to the end of the upgrade tutorial.
void PassTheOpeningTutorials(App::GameHost& host)
{
    auto* gameState = dynamic_cast<Game::GameStateModule*>(Framework::ModulesManager::Get("GameState"));
    ASSERT_NE(gameState, nullptr);
    ASSERT_NE(gameState->FtueState(), nullptr);
    // The start is read once and the end is included: with the flow at 4 and the end at 7, steps
    // 5, 6 and 7 are registered. A flow already at or past the end registers nothing. Counting in
    // ints relies on the enumerators being consecutive.
    for (int step = static_cast<int>(FtueStateController::CurrentFirstTimeFlowStep()) + 1;
         step <= static_cast<int>(EStep::UpgradeTutorialEnds_Press);
         step++)
    {
        gameState->FtueState()->RegisterFirstTimeFlowStep(static_cast<EStep>(step), true);
    }
    // Gives the game two frames to react, as the caller checks right afterwards that the missions
    // are initialised.
    host.Step();
    host.Step();
}

std::string CurrentMissionKey()
{
    // Looks at the first current mission alone; no current mission gives an empty string.
    const auto& current = Missions().Controller()->CurrentMissions();
    return current.empty() ? std::string() : current.front()->Model()->Key();
}

TEST(MissionsHeadless, AnHourOfPlayRewardsTheMissionsInOrderAndSurvivesRestarts)
{
    // Declared outside the host scopes, so the save data and the wall clock carry over from one
    // boot to the next.
    Testing::HeadlessGame game;
    // An hour of play at ten frames a second: the player thinks every two seconds either way.
    game.SetFrameStep(0.1);
    std::vector<std::string> rewarded;
    int setIndex = 0;
    std::string current;
    {
        auto host = game.Boot();
        // The missions wait for the first-time flow to be through the opening tutorials.
        EXPECT_EQ(FtueStateController::CurrentFirstTimeFlowStep(), EStep::AcceptTermsOfUse);
        EXPECT_FALSE(Missions().IsInitialized());
        // Five seconds of running change nothing, which shows that the missions wait for the
        // flow's steps and not for time.
        host->RunFor(5.0);
        EXPECT_FALSE(Missions().IsInitialized());
        PassTheOpeningTutorials(*host);
        ASSERT_TRUE(Missions().IsInitialized());
        EXPECT_EQ(CurrentMissionKey(), "GuidedChallenge1");
        // The flow saw the first guided challenge begin.
        EXPECT_EQ(FtueStateController::CurrentFirstTimeFlowStep(), EStep::GuidedChallenge_1_Show);
        Testing::ScriptedPlayer player(*host);
        player.Play(3600.0);
        EXPECT_EQ(FtueStateController::CurrentFirstTimeFlowStep(), EStep::GuidedChallenge_6_Claimed);
        rewarded = player.MissionsRewarded();
        EXPECT_EQ(player.LadderClaims(), 1);
        EXPECT_GT(player.LevelsBought(), 50);
        // Read before quitting, while the modules still exist; the next boot is compared with
        // these values.
        setIndex = Missions().Controller()->CurrentMissionsSetIndex();
        current = CurrentMissionKey();
        Testing::HeadlessGame::Quit(*host);
    }
    // The guided challenges come first, one after another, then the long progressive set.
    const std::vector<std::string> guided{
        "GuidedChallenge1",
        "GuidedChallenge2",
        "GuidedChallenge3",
        "GuidedChallenge4",
        "GuidedChallenge5",
        "GuidedChallenge6"};
    // Asks for at least 8 rewards: the six guided ones, which the `begin() + 6` below relies on,
    // and two or more from the next set, so that the loop has something to check.
    ASSERT_GE(rewarded.size(), guided.size() + 2);
    EXPECT_EQ(std::vector<std::string>(rewarded.begin(), rewarded.begin() + 6), guided);
    for (size_t i = 6; i < rewarded.size(); i++)
    {
        // The long set counts from 1, so reward 6 must be "Progressive1" and reward 7
        // "Progressive2".
        EXPECT_EQ(rewarded[i], "Progressive" + std::to_string(i - 5)) << "reward " << i;
    }
    EXPECT_GE(setIndex, 1);

    // Same day, next process: the same mission is current and the ladder is already claimed.
    {
        auto host = game.Boot();
        ASSERT_TRUE(Missions().IsInitialized()) << "past the opening tutorials the missions start with the game";
        EXPECT_EQ(Missions().Controller()->CurrentMissionsSetIndex(), setIndex);
        EXPECT_EQ(CurrentMissionKey(), current);
        EXPECT_FALSE(Ladder().CanTakeReward());
        EXPECT_EQ(
            Events("SpecialEvents").State(), Engagement::TimedEvents::TimerEventsController::EEventState::Cooldown);
        Testing::ScriptedPlayer player(*host);
        player.Play(60.0);
        EXPECT_EQ(player.LadderClaims(), 0);
        // A minute may pass without a reward, and then there is nothing to compare; what matters
        // is that no key from the first run comes back.
        for (const std::string& key : player.MissionsRewarded())
        {
            EXPECT_EQ(std::count(rewarded.begin(), rewarded.end(), key), 0) << key << " was rewarded twice";
        }
        // Read again, because the minute of play may have moved on to another mission.
        current = CurrentMissionKey();
        Testing::HeadlessGame::Quit(*host);
    }

    // The next day the ladder can be claimed once more.
    game.Wall().Set(game.Wall().UtcNowUnixSeconds() + 86400.0);
    // The clock was moved by 86400 s, one day, while no host was running, so the game meets the
    // new day at start-up.
    auto host = game.Boot();
    EXPECT_EQ(CurrentMissionKey(), current);
    EXPECT_TRUE(Ladder().CanTakeReward());
    Testing::ScriptedPlayer player(*host);
    // Two turns without a frame between them: the count of exactly 1 shows that the ladder is
    // claimed within them and that the second turn does not claim it again.
    player.Think();
    player.Think();
    EXPECT_EQ(player.LadderClaims(), 1);
}

// Every shipped mission shows a title and a goal in English: the terms its model and its
// complete condition name are in the table.
TEST(MissionsHeadless, EveryShippedMissionHasItsEnglishTexts)
{
    Testing::HeadlessGame game;
    auto host = game.Boot();
    auto& texts = Platform::Engine::Current().GetLocalisation();
    int models = 0;
    // Walks the sets in the settings, not the controller's missions, because on a fresh game the
    // missions are not initialised yet.
    for (Engagement::Missions::MissionsProvider* set : Missions().Settings()->MissionsSets())
    {
        ASSERT_NE(set, nullptr);
        for (Engagement::Missions::MissionModel* model : set->Missions())
        {
            ASSERT_NE(model, nullptr);
            models++;
            // For example "Mission_GuidedChallenge1_Title"; a renamed model therefore needs a
            // renamed term.
            const std::string title = "Mission_" + model->Key() + "_Title";
            EXPECT_TRUE(texts.Has(title)) << set->Key() << ": no English text for " << title;
            ASSERT_NE(model->CompleteCondition(), nullptr) << model->Key();
            std::unique_ptr<Framework::IConditionController> goal = model->CompleteCondition()->GetController();
            ASSERT_NE(goal, nullptr) << model->Key();
            const std::string description = goal->MissionDescriptionKey();
            EXPECT_TRUE(!description.empty() && texts.Has(description))
                << model->Key() << ": no English text for its goal '" << description << "'";
            const std::string shown = goal->MissionDescription();
            // A brace left in the finished text means a placeholder that was not filled in.
            EXPECT_TRUE(!shown.empty() && shown.find('{') == std::string::npos)
                << model->Key() << " reads '" << shown << "'";
            // The controller was made by this test and not by a mission, so the test disposes it.
            goal->Dispose();
        }
    }
    // Guards against a pass on empty sets: there are six guided missions, so a full walk must
    // count more.
    EXPECT_GT(models, 6);
}

} // namespace
