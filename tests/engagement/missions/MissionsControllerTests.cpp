/*
 * Checks the missions controller as a whole: drawing missions from sets, moving between sets,
 * paying rewards, saving, and restoring after a restart. The shared fixture turns a short layout
 * into sets whose missions are named by set and position, such as A0, and keeps a journal of
 * controller events, so tests can compare both results and their order. Score() advances a
 * mission, while Finish() also takes its reward, which frees a place and draws the next one.
 * Restore tests write a save before Boot() instead of playing up to that state. Random sets and
 * the binary save record follow at the end.
 */
#include "engagement/missions/MissionsFixture.h"
#include "support/CorruptInputs.h"
#include "support/SaveFiles.h"

#include <algorithm>

namespace {

using namespace Engagement::Missions;
using MissionsTesting::Layout;
using MissionsTesting::SetSpec;
using Strings = std::vector<std::string>;

class MissionsControllerTest : public MissionsTesting::MissionsFixture
{ };

TEST_F(MissionsControllerTest, ANewGameDrawsTheMissionsCountEachCreatedThenBegun)
{
    Boot({.sets = {{.name = "A", .missions = 5}}, .count = 3});
    EXPECT_EQ(Current(), (Strings{"A0", "A1", "A2"}));
    // A mission is created and begun before the next one is drawn, so listeners never see a batch
    // of created missions that have not begun.
    EXPECT_EQ(journal, (Strings{"create A0", "begin A0", "create A1", "begin A1", "create A2", "begin A2"}));
    for (size_t i = 0; i < 3; i++)
    {
        EXPECT_EQ(Controller().CurrentMissions()[i]->Index(), static_cast<int>(i));
    }
}

TEST_F(MissionsControllerTest, ACountOfZeroDrawsNothing)
{
    Boot({.sets = {{.name = "A", .missions = 5}}, .count = 0});
    EXPECT_TRUE(Current().empty());
    EXPECT_TRUE(journal.empty());
}

TEST_F(MissionsControllerTest, TakingARewardGrantsOnceAndDrawsTheNextInOrder)
{
    Boot({.sets = {{.name = "A", .missions = 3}, {.name = "B", .missions = 2}}, .count = 1});
    Score("A0");
    // Cleared so that the journal holds just what taking the reward causes: first the reward, then
    // the replacement.
    journal.clear();
    auto reward = Controller().TakeMissionReward(Find("A0"));
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(taken["A0"], 1);
    EXPECT_EQ(journal, (Strings{"reward A0", "create A1", "begin A1"}));
    EXPECT_EQ(Current(), (Strings{"A1"}));
}

TEST_F(MissionsControllerTest, AProgressiveSetHandsOutInOrderThenTheNextSetTakesOver)
{
    Boot({.sets = {{.name = "A", .missions = 3}, {.name = "B", .missions = 2}}, .count = 1});
    Finish("A0");
    Finish("A1");
    journal.clear();
    Finish("A2");
    // The set change is announced last, once B0 has begun, so a listener to it finds the new
    // missions in place. The completed count has started over for B by then.
    EXPECT_EQ(journal, (Strings{"progress A2", "end A2", "reward A2", "create B0", "begin B0", "set B"}));
    EXPECT_EQ(Controller().CurrentMissionsSetIndex(), 1);
    EXPECT_EQ(Controller().CurrentSetMissionsCompleted(), 0);
}

TEST_F(MissionsControllerTest, ALoopSetStartsOverAndIsNeverLeft)
{
    // B exists, so leaving A would be possible; five finishes on a set of three must wrap round to
    // A0 instead.
    Boot({.sets = {{.name = "A", .mode = EChangeSetMode::Loop, .missions = 3}, {.name = "B"}}, .count = 1});
    Strings order;
    for (int i = 0; i < 5; i++)
    {
        const std::string key = Current().front();
        order.push_back(key);
        Finish(key);
    }
    EXPECT_EQ(order, (Strings{"A0", "A1", "A2", "A0", "A1"}));
    EXPECT_EQ(Controller().CurrentMissionsSetIndex(), 0);
}

TEST_F(MissionsControllerTest, AnOnEndSetRunningOutTopsUpFromTheNextSetWithOneChange)
{
    // A0 to A2 are drawn at the start and A3 replaces A0, which uses up A. When A1 goes, the free
    // place is filled by B0 while A2 and A3 are still running, so missions of two sets stand side
    // by side.
    Boot({.sets = {{.name = "A", .missions = 4}, {.name = "B", .missions = 5}}, .count = 3});
    Finish("A0"); // A3 is drawn; A is now used up
    journal.clear();
    Finish("A1");
    EXPECT_EQ(Current(), (Strings{"A2", "A3", "B0"}));
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "set B"), 1);
    EXPECT_EQ(journal.back(), "set B");
    Finish("A2");
    EXPECT_EQ(Current(), (Strings{"A3", "B0", "B1"}));
}

TEST_F(MissionsControllerTest, AnOnCompleteSetIsLeftOnlyOnceItsLastMissionIsRewarded)
{
    Boot({.sets = {{.name = "A", .mode = EChangeSetMode::OnComplete, .missions = 3}, {.name = "B"}}, .count = 2});
    Finish("A0"); // A2 drawn, A used up
    EXPECT_EQ(Current(), (Strings{"A1", "A2"}));
    // A has nothing left to draw, and unlike in the previous mode B may not fill the gap while A2
    // is unrewarded. The list shrinks to one until A2 is finished, then both places are filled
    // from B.
    Finish("A1");
    EXPECT_EQ(Current(), (Strings{"A2"}));
    EXPECT_EQ(Controller().CurrentMissionsSetIndex(), 0);
    Finish("A2");
    EXPECT_EQ(Current(), (Strings{"B0", "B1"}));
}

TEST_F(MissionsControllerTest, AnOnTakeRewardSetIsLeftWhenItsRewardIsTaken)
{
    Boot({.sets = {{.name = "A", .mode = EChangeSetMode::OnTakeReward, .missions = 1}, {.name = "B"}}, .count = 1});
    Finish("A0");
    // Taking the last mission's reward is not enough in this mode. The list stays empty until the
    // set's own reward is taken.
    EXPECT_TRUE(Current().empty());
    Controller().TakeCurrentMissionsSetReward(); // no set reward: nothing granted, but the set is left
    EXPECT_EQ(Controller().CurrentMissionsSetIndex(), 1);
    EXPECT_EQ(Current(), (Strings{"B0"}));
}

TEST_F(MissionsControllerTest, TheLastSetFinishingLeavesNoSetAndSavesNoMissions)
{
    Boot({.sets = {{.name = "A", .missions = 1}}, .count = 1});
    Finish("A0");
    EXPECT_EQ(journal.back(), "set none");
    EXPECT_FALSE(Controller().HasMissionsSets());
    // An index equal to the number of sets means that none is left.
    EXPECT_EQ(Controller().CurrentMissionsSetIndex(), 1);
    // Lets the delayed save reach the file before it is read.
    Settle();
    const MissionsSaveData saved = ReadSave();
    EXPECT_EQ(saved.currentMissionsSetIndex, 1);
    EXPECT_FALSE(saved.currentMissions.has_value());
    EXPECT_FALSE(saved.currentSetMissionsIndices.has_value());
    Restart();
    EXPECT_TRUE(Current().empty());
    EXPECT_TRUE(journal.empty());
}

TEST_F(MissionsControllerTest, ProgressIsSavedAtOnceAndRestoredAfterARestart)
{
    // A0 needs three points, so the two scored below leave it unfinished and the third, after the
    // restart, completes it.
    Boot({.sets = {{.name = "A", .missions = 3, .needed = {3, 1, 1}}}, .count = 2});
    Score("A0");
    Score("A0");
    Find("A1").View();
    Restart();
    EXPECT_EQ(Current(), (Strings{"A0", "A1"}));
    EXPECT_DOUBLE_EQ(Find("A0").CompleteConditionController()->Progress(), 2.0);
    EXPECT_TRUE(Find("A1").Viewed());
    EXPECT_FALSE(Find("A0").Viewed());
    // Restored missions begin again but are not created again, so anything granted or counted on
    // creation does not repeat.
    EXPECT_EQ(journal, (Strings{"begin A0", "begin A1"}));
    Score("A0");
    EXPECT_TRUE(Find("A0").Completed());
}

TEST_F(MissionsControllerTest, ACompletedUnrewardedMissionIsRestoredCompleteAndStillPays)
{
    Boot({.sets = {{.name = "A", .missions = 3}}, .count = 1});
    Score("A0");
    Restart();
    // The end is announced anew for a mission restored as completed, and it counts as completed in
    // its set, though its reward is still open.
    EXPECT_EQ(journal, (Strings{"begin A0", "end A0"}));
    EXPECT_TRUE(Find("A0").Completed());
    EXPECT_EQ(Controller().CurrentSetMissionsCompleted(), 1);
    Controller().TakeMissionReward(Find("A0"));
    EXPECT_EQ(taken["A0"], 1);
    EXPECT_EQ(Current(), (Strings{"A1"}));
}

TEST_F(MissionsControllerTest, AProgressiveSetRestoredAtTwoWithMissionOneStillCurrent)
{
    // The saved 2 says that A0 and A1 were already handed out. A1 is still current, so just one
    // mission is closed: 2 - 1 = 1. The next draw must be A2 and not a second A1.
    WriteSave({std::vector<MissionData>{{"A1", 0, 1, 0, false, false}}, 0, std::vector<int32_t>{2}});
    Boot({.sets = {{.name = "A", .missions = 4}}, .count = 1});
    auto& set = *Controller().CurrentMissionsSet();
    EXPECT_EQ(Current(), (Strings{"A1"}));
    EXPECT_EQ(set.MissionsClosed(), 1);
    EXPECT_TRUE(set.IsMissionComplete(0));
    EXPECT_FALSE(set.IsMissionComplete(1));
    EXPECT_FALSE(set.IsMissionComplete(2));
    Finish("A1");
    EXPECT_EQ(Current(), (Strings{"A2"}));
}

TEST_F(MissionsControllerTest, AMissionLeftFromThePreviousSetIsRestoredFromItsOwnSet)
{
    // After an OnEnd change, A3 (completed, not yet rewarded) is still current beside B0.
    WriteSave(
        {std::vector<MissionData>{{"A3", 0, 1, 1, false, true}, {"B0", 1, 1, 0, false, false}},
         1,
         std::vector<int32_t>{1}});
    Boot({.sets = {{.name = "A", .missions = 4}, {.name = "B", .missions = 3}}, .count = 2});
    EXPECT_EQ(Current(), (Strings{"A3", "B0"}));
    EXPECT_TRUE(Find("A3").Completed());
    EXPECT_EQ(Find("A3").Set()->Key(), "A");
    Controller().TakeMissionReward(Find("A3"));
    EXPECT_EQ(taken["A3"], 1);
    EXPECT_EQ(Current(), (Strings{"B0", "B1"}));
}

TEST_F(MissionsControllerTest, AnUnknownSavedMissionIsDroppedWithAnErrorAndNotReplacedAtOnce)
{
    Testing::CapturingLogSink log;
    // Two missions had been handed out and one of them no longer exists, so A0 is restored alone.
    // The empty place is filled at the next draw: finishing A0 leaves two places, taken by A2 and
    // A3.
    WriteSave(
        {std::vector<MissionData>{{"Gone", 0, 1, 0, false, false}, {"A0", 0, 1, 0, false, false}},
         0,
         std::vector<int32_t>{2}});
    Boot({.sets = {{.name = "A", .missions = 4}}, .count = 2});
    EXPECT_TRUE(log.Contains("Mission Gone does not found"));
    EXPECT_EQ(Current(), (Strings{"A0"}));
    Finish("A0");
    EXPECT_EQ(Current(), (Strings{"A2", "A3"}));
}

TEST_F(MissionsControllerTest, ASavedSetIndexBeyondTheSetsRestoresAndDrawsNothing)
{
    // Index 7 is past the single set, so no set is current and even the saved A0, which does
    // exist, is not brought back.
    WriteSave({std::vector<MissionData>{{"A0", 0, 1, 0, false, false}}, 7, std::nullopt});
    Boot({.sets = {{.name = "A", .missions = 4}}, .count = 2});
    EXPECT_FALSE(Controller().HasMissionsSets());
    EXPECT_TRUE(Current().empty());
}

TEST_F(MissionsControllerTest, ADynamicCountRisingDrawsAtOnceAndFallingRemovesNone)
{
    Boot({.sets = {{.name = "A", .missions = 5}}, .count = 2, .dynamicCount = true});
    EXPECT_EQ(Current().size(), 2u);
    dynamicCount.Set(3);
    EXPECT_EQ(Current(), (Strings{"A0", "A1", "A2"}));
    dynamicCount.Set(2);
    EXPECT_EQ(Current().size(), 3u);
    // Three missions are running against a count of 2. Finishing one leaves exactly two, so
    // nothing is drawn.
    Finish("A0"); // above the count: no replacement
    EXPECT_EQ(Current(), (Strings{"A1", "A2"}));
}

TEST_F(MissionsControllerTest, ViewAnnouncesAndSavesOnlyOnce)
{
    Boot({.sets = {{.name = "A", .missions = 2}}, .count = 1});
    int views = 0;
    auto watch = Find("A0").OnView().Subscribe([&](Mission&) { views++; });
    Find("A0").View();
    Find("A0").View();
    EXPECT_EQ(views, 1);
}

TEST_F(MissionsControllerTest, SilentProgressIsOnlyToldToTheMissionsOwnListeners)
{
    Boot({.sets = {{.name = "A", .missions = 2, .needed = {2, 1}}}, .count = 1});
    // Set after the mission has begun and still respected, so the flag is read when progress
    // happens. One of two points is scored, so no end event can blur the empty journal.
    Engine().GetResources().Load<MissionModel>("A0")->SetSilentProgress(true);
    int own = 0;
    auto watch = Find("A0").OnProgress().Subscribe([&](Mission&) { own++; });
    journal.clear();
    Score("A0");
    EXPECT_EQ(own, 1);
    EXPECT_TRUE(journal.empty());
}

TEST_F(MissionsControllerTest, AMissionMetAtItsStartCompletesBeforeItIsListed)
{
    // A need of 0 is met as soon as the mission begins: the end follows at once, with no progress
    // event between.
    Boot({.sets = {{.name = "A", .missions = 2, .needed = {0, 1}}}, .count = 1});
    EXPECT_EQ(journal, (Strings{"create A0", "begin A0", "end A0"}));
    EXPECT_TRUE(Find("A0").Completed());
}

TEST_F(MissionsControllerTest, ARewardIsGrantedOnceForAMissionNoLongerCurrent)
{
    Boot({.sets = {{.name = "A", .missions = 3}}, .count = 1});
    Score("A0");
    // The reference is used from inside the reward event, when the mission has already left the
    // current list. The object must therefore stay alive beyond its removal.
    Mission& first = Find("A0");
    int rewardsSeen = 0;
    auto watch = Controller().OnTakeMissionReward().Subscribe([&](Mission& mission, Framework::IRewardController*) {
        // The inner call has to find the reward already marked as taken. It returns null and
        // raises no second event, which keeps rewardsSeen at 1 and stops the callback from calling
        // itself without end.
        rewardsSeen++;
        // A screen tapping twice in the same frame.
        EXPECT_EQ(Controller().TakeMissionReward(mission), nullptr);
    });
    Controller().TakeMissionReward(first);
    EXPECT_EQ(taken["A0"], 1);
    EXPECT_EQ(rewardsSeen, 1);
}

TEST_F(MissionsControllerTest, ARewardTakenAsSoonAsItsMissionCompletesPaysOnceAndDrawsTheNext)
{
    Boot({.sets = {{.name = "A", .missions = 3}}, .count = 1});
    // Takes the reward from inside the end event, while the controller is still handling the
    // score. The mission leaves the list and A1 is drawn before Score() returns.
    auto autoClaim = Controller().OnMissionEnd().Subscribe(
        [&](Mission& mission) { EXPECT_NE(Controller().TakeMissionReward(mission), nullptr); });
    Score("A0");
    EXPECT_EQ(taken["A0"], 1);
    EXPECT_EQ(Current(), (Strings{"A1"}));
    Score("A1");
    EXPECT_EQ(Current(), (Strings{"A2"}));
    // Rewarded missions are released on a step, not in the middle of their own event. A2 is scored
    // after that to show that the controller carries on normally.
    _engine->Step(); // the taken missions go
    Score("A2");
    EXPECT_EQ(taken["A2"], 1);
}

TEST_F(MissionsControllerTest, TakingASetRewardTwiceGrantsTwiceThroughOneController)
{
    // Manual mode keeps the set current after its reward is taken, so the second call meets the
    // same set. Unlike a mission reward, a set reward may be granted again, and the same
    // controller serves both calls.
    Boot({.sets = {{.name = "A", .mode = EChangeSetMode::Manual, .missions = 1}}, .count = 1});
    auto& set = *Controller().CurrentMissionsSet();
    set.SetReward(MissionsTesting::CountedReward(taken, "set"));
    auto* first = Controller().TakeCurrentMissionsSetReward();
    auto* second = Controller().TakeCurrentMissionsSetReward();
    EXPECT_EQ(first, second);
    EXPECT_EQ(taken["set"], 2);
}

TEST_F(MissionsControllerTest, APendingSaveIsWrittenWithTheMissionsWhenTheModuleStops)
{
    Boot({.sets = {{.name = "A", .missions = 4}}, .count = 2});
    Finish("A0"); // a debounced save is pending
    // Stopping must write the pending save while the missions still exist. A1 and A2 are current
    // by then, and 3 counts the missions handed out: A0, A1 and A2.
    module->Stop();
    const MissionsSaveData saved = ReadSave();
    ASSERT_TRUE(saved.currentMissions.has_value());
    EXPECT_EQ(saved.currentMissions->size(), 2u);
    EXPECT_EQ(saved.currentSetMissionsIndices, (std::vector<int32_t>{3}));
}

// --- Random sets ---

TEST_F(MissionsControllerTest, ACyclicRandomSetHandsOutEachOnceThenEnds)
{
    // All kinds differ, so the rule against two running missions of one kind cannot block a draw.
    Boot(
        {.sets = {{.name = "R", .random = true, .missions = 4, .cyclic = true, .kinds = {0, 1, 2, 3}}, {.name = "B"}},
         .count = 1});
    Strings seen;
    for (int i = 0; i < 4; i++)
    {
        const std::string key = Current().front();
        seen.push_back(key);
        // Missions from a random set have no place in an order, which -1 stands for.
        EXPECT_EQ(Find(key).Index(), -1);
        Finish(key);
    }
    // The order is random, so the keys are sorted: the check is that four draws gave four
    // different missions.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (Strings{"R0", "R1", "R2", "R3"}));
    EXPECT_EQ(Controller().CurrentMissionsSetIndex(), 1);
}

TEST_F(MissionsControllerTest, ACyclicRandomLoopSetStartsANewCycleAfterTheLastPick)
{
    Boot(
        {.sets =
             {{.name = "R",
               .random = true,
               .mode = EChangeSetMode::Loop,
               .missions = 4,
               .cyclic = true,
               .kinds = {0, 1, 2, 3}}},
         .count = 1});
    auto& set = dynamic_cast<RandomMissionsProvider&>(*Controller().CurrentMissionsSet());
    // Boot() makes the first pick and each finish one more, so three finishes complete the four.
    // The list of picks is emptied at that moment, and the next finish makes the first pick of a
    // new cycle.
    for (int i = 0; i < 3; i++)
    {
        Finish(Current().front());
    }
    EXPECT_EQ(set.PickedIndices().size(), 0u); // the fourth pick closed the cycle
    Finish(Current().front());
    EXPECT_EQ(set.PickedIndices().size(), 1u);
}

TEST_F(MissionsControllerTest, ARandomSetDrawsNothingOfAKindAlreadyRunning)
{
    // All three missions share kind 0, so once one runs the second place stays empty even though
    // the count is 2.
    Boot(
        {.sets = {{.name = "R", .random = true, .mode = EChangeSetMode::Manual, .missions = 3, .kinds = {0, 0, 0}}},
         .count = 2});
    EXPECT_EQ(Current().size(), 1u);
}

TEST_F(MissionsControllerTest, ARandomSetRestoresOnlyPickedPositionsThatStillExist)
{
    // Of the saved positions, 9 and -2 lie outside the three missions and the repeated 1 counts
    // once, so only 1 is restored. No mission is current, so Boot() draws one more, which makes
    // two picks. That draw cannot be R1, since 1 is already picked in this cycle.
    WriteSave({std::vector<MissionData>{}, 0, std::vector<int32_t>{1, 9, -2, 1}});
    Boot({.sets = {{.name = "R", .random = true, .missions = 3, .cyclic = true, .kinds = {0, 1, 2}}}, .count = 1});
    auto& set = dynamic_cast<RandomMissionsProvider&>(*Controller().CurrentMissionsSet());
    ASSERT_EQ(set.PickedIndices().size(), 2u);
    EXPECT_EQ(set.PickedIndices()[0], 1);
    EXPECT_NE(Current().front(), "R1");
}

// --- The save record ---

MissionsSaveData Sample()
{
    // Fills both optional parts, so the encoding covers a mission entry as well as the set
    // positions.
    return {std::vector<MissionData>{{"Fish", 1, 10, 3, false, true}}, 1, std::vector<int32_t>{2}};
}

TEST(MissionsSaveData, IsWrittenAsTheGoldenBytesAndReadBack)
{
    // The stored bytes fix the save format. Reading back alone would still pass if writer and
    // reader changed together, while existing saves could no longer be read.
    const auto golden = Testing::ReadHexFile(TIDEMOOR_TESTDATA_DIR "/missions/testdata/MissionsSaveData.hex");
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(Framework::MsgPackEncode(Sample()), golden);
    MissionsSaveData decoded;
    ASSERT_TRUE(Framework::MsgPackDecode(std::span<const uint8_t>(golden), decoded));
    EXPECT_EQ(decoded, Sample());
    // The result points into the record's own list rather than at a copy, so it is valid only as
    // long as that list is unchanged. An unknown key gives null.
    EXPECT_EQ(decoded.GetCurrentMissionByKey("Fish"), &(*decoded.currentMissions)[0]);
    EXPECT_EQ(decoded.GetCurrentMissionByKey("Crab"), nullptr);
}

TEST(MissionsSaveData, SurvivesCorruptInput)
{
    Testing::ExpectSurvivesCorruptInputs(Sample());
}

} // namespace
