/*
 * Checks the numbered steps of the first-time flow: which step may follow which, what moves the
 * flow on, and what ends it. Tests write a saved player at a chosen step, start the game on that
 * file, then register steps directly or cause them by collecting from the first tank or sending
 * mission events. The result is read from the current step, the state file, the log or the
 * process-wide step event.
 */
#include "game/state/GameStateFixture.h"

#include <gtest/gtest.h>

namespace {

using Step = Game::FtueStateController::EFirstTimeFlowStep;
using Testing::GameStateFixture;

class FtueStateControllerTest : public testing::Test, public GameStateFixture
{
protected:
    /// A saved player whose flow stands at `step`.
    void StartAt(int32_t step)
    {
        // The record has to be on disk before StartGame(), which loads it. The step that
        // SavedPlayer() sets, 20, is replaced by the requested one.
        Game::GameStateSaveData saved = SavedPlayer(60.0);
        saved.currentFirstTimeFlowStep = step;
        WriteStateFile(saved);
        StartGame();
    }

    /// One batch of the first tank is ready and is collected.
    void CollectFirstTank()
    {
        // Runs frames until the floor has produced something, so that the collection is not an
        // empty one.
        t.StepUntil([&] { return Floor(0).CurrencyStored() > 0.0; });
        Floor(0).Collect();
    }

    Testing::CapturingLogSink log;
};

TEST_F(FtueStateControllerTest, ANewPlayerLoadsToStepTwoAndTheFileHoldsIt)
{
    std::vector<Step> taken;
    // Subscribed before the start, because both steps are taken while the game loads.
    auto registered =
        Game::FtueStateController::OnFirstTimeFlowStepRegister().Subscribe([&](Step step) { taken.push_back(step); });
    StartGame();

    EXPECT_EQ(taken, (std::vector<Step>{Step::Load, Step::Load_OK}));
    EXPECT_EQ(ReadStateFile().currentFirstTimeFlowStep, 2);
    Ftue().RegisterFirstTimeFlowStep(Step::AcceptTermsOfUse);
    EXPECT_EQ(CurrentStep(), 3);
    // No save is requested in between: registering a step writes the file itself.
    EXPECT_EQ(ReadStateFile().currentFirstTimeFlowStep, 3);
    EXPECT_TRUE(log.Contains("RegisterFirstTimeFlowStep: AcceptTermsOfUse"));
}

TEST_F(FtueStateControllerTest, StepsAreTakenOnlyInOrder)
{
    StartAt(3);
    // From step 3 only step 4 may follow. These are step 5, which skips one, the current step 3
    // again, an earlier one, and None.
    for (Step ignored : {Step::PickCoins_Press, Step::AcceptTermsOfUse, Step::Load, Step::None})
    {
        Ftue().RegisterFirstTimeFlowStep(ignored);
        EXPECT_EQ(CurrentStep(), 3);
    }
    Ftue().RegisterFirstTimeFlowStep(Step::IntroduceAquarium_Press, false);
    Ftue().RegisterFirstTimeFlowStep(Step::PickCoins_Press);
    EXPECT_EQ(CurrentStep(), 5);
}

TEST_F(FtueStateControllerTest, FiveCollectionsOfTheFirstTankTakeStepsNineToThirteen)
{
    StartAt(8);
    Floor(0).SetLevel(1);
    for (int expected = 9; expected <= 13; expected++)
    {
        CollectFirstTank();
        EXPECT_EQ(CurrentStep(), expected);
    }
    // The flow is past the collecting steps, so a sixth collection changes nothing.
    CollectFirstTank();
    EXPECT_EQ(CurrentStep(), 13);
    EXPECT_EQ(ReadStateFile().currentFirstTimeFlowStep, 13);
}

TEST_F(FtueStateControllerTest, GuidedChallengesFollowTheMissions)
{
    // Must be set before the start, since StartGame() reads it when it lists the modules.
    withMissions = true;
    StartAt(15);
    auto& controller = *missions->Controller();
    // The last argument is the mission's index from zero, while step names count from one: index 0
    // belongs to GuidedChallenge_1.
    Engagement::Missions::Mission first(nullptr, nullptr, nullptr, 0);
    Engagement::Missions::Mission second(nullptr, nullptr, nullptr, 1);

    // A mission takes three steps: shown (16), completed (17) and claimed (18). The next mission's
    // beginning is then step 19.
    controller.SendMissionBegin(first);
    EXPECT_EQ(CurrentStep(), 16);
    controller.SendMissionEnd(first);
    EXPECT_EQ(CurrentStep(), 17);
    controller.SendTakeMissionReward(first, nullptr);
    EXPECT_EQ(CurrentStep(), 18);
    controller.SendMissionBegin(second);
    EXPECT_EQ(CurrentStep(), 19);
}

TEST_F(FtueStateControllerTest, AMissionOutOfTurnStopsTheWatchUntilTheNextStart)
{
    withMissions = true;
    StartAt(15);
    auto& controller = *missions->Controller();
    Engagement::Missions::Mission third(nullptr, nullptr, nullptr, 2);
    Engagement::Missions::Mission first(nullptr, nullptr, nullptr, 0);

    controller.SendMissionBegin(third);
    EXPECT_EQ(CurrentStep(), 15);
    // This mission would have been the right one, but the third mission's beginning has already
    // ended the watch.
    controller.SendMissionBegin(first);
    EXPECT_EQ(CurrentStep(), 15);

    Engagement::Missions::Mission seventh(nullptr, nullptr, nullptr, 6);
    Restart();
    // The restart watches again. Index 6 asks for a seventh challenge, which has no step, so the
    // name is logged and the watch ends once more; the first mission that follows is ignored.
    missions->Controller()->SendMissionBegin(seventh);
    EXPECT_TRUE(log.Contains("Step GuidedChallenge_7_Show does not exists"));
    missions->Controller()->SendMissionBegin(first);
    EXPECT_EQ(CurrentStep(), 15);
}

TEST_F(FtueStateControllerTest, TheLastStepEndsTheFlow)
{
    // One before the last step, 45, so a single registration finishes the flow.
    StartAt(44);
    std::vector<std::string> journal;
    auto registered = Game::FtueStateController::OnFirstTimeFlowStepRegister().Subscribe(
        [&](Step step) { journal.push_back("step " + std::to_string(static_cast<int>(step))); });
    auto last = Ftue().OnLastStep().Subscribe([&] { journal.push_back("last"); });

    EXPECT_FALSE(Game::FtueStateController::IsLastStep());
    Ftue().RegisterFirstTimeFlowStep(Step::ConfirmOpenFranchise_Press);

    // The shared journal proves the order: step subscribers hear of step 45 before the last-step
    // event is raised.
    EXPECT_EQ(journal, (std::vector<std::string>{"step 45", "last"}));
    EXPECT_TRUE(Game::FtueStateController::IsLastStep());
}

TEST_F(FtueStateControllerTest, ASavedStepPastTheLastReadsAsTheLast)
{
    // Beyond the last step, 45; the loaded value is held to that limit.
    StartAt(50);
    EXPECT_EQ(CurrentStep(), 45);
    EXPECT_TRUE(Game::FtueStateController::IsLastStep());
}

TEST(FtueStateController, StepNamesMatchTheirValues)
{
    EXPECT_EQ(Game::FtueStateController::StepName(Step::GuidedChallenge_6_Claimed), "GuidedChallenge_6_Claimed");
    EXPECT_EQ(Game::FtueStateController::StepByName("GuidedChallenge_3_Completed"), Step::GuidedChallenge_3_Completed);
    EXPECT_EQ(Game::FtueStateController::StepByName("ConfirmOpenFranchise_Press"), Step::ConfirmOpenFranchise_Press);
    // An unknown name gives an empty optional, so callers have to check before using the result.
    EXPECT_FALSE(Game::FtueStateController::StepByName("GuidedChallenge_7_Show").has_value());
}

} // namespace
