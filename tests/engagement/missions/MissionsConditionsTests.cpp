/*
 * Checks the conditions that other features use to wait for mission progress: one for a particular
 * mission, one for a number of mission rewards. A condition object holds the description, and each
 * GetController() call gives a separate watch that is started, may be met at once, and otherwise
 * raises OnComplete later. The tests drive the missions module through the shared fixture,
 * finishing missions by key and looking at the watch after each. The last one writes a condition's
 * record to JSON and rebuilds it.
 */
#include "engagement/missions/MissionsConditions.h"
#include "engagement/missions/MissionsFixture.h"
#include "framework/equations/SimpleValueEquation.h"
#include "platform/io/FieldReader.h"
#include "platform/io/FieldWriter.h"

namespace {

using namespace Engagement::Missions;

class MissionsConditionsTest : public MissionsTesting::MissionsFixture
{ };

TEST_F(MissionsConditionsTest, AMissionOfASetAlreadyBehindIsMetAtStart)
{
    Boot({.sets = {{.name = "A", .missions = 1}, {.name = "B", .missions = 1}, {.name = "C"}}, .count = 1});
    Finish("A0");
    Finish("B0");
    ASSERT_EQ(Controller().CurrentMissionsSetIndex(), 2);
    // The numbers are the set index and the mission index, both from zero. Set 0 was left two sets
    // ago, so the position of the current set is enough to answer at the start.
    MissionCompletedCondition condition(module, "Missions", 0, 0, false);
    auto controller = condition.GetController();
    EXPECT_TRUE(controller->Start());
    EXPECT_DOUBLE_EQ(controller->Progress(), 1.0);
}

TEST_F(MissionsConditionsTest, AMissionOfTheCurrentSetIsMetWhenItsOwnRewardIsTaken)
{
    Boot({.sets = {{.name = "A", .missions = 4}}, .count = 2});
    MissionCompletedCondition condition(module, "Missions", 0, 1, false);
    auto controller = condition.GetController();
    int completes = 0;
    auto watch = controller->OnComplete().Subscribe([&](Framework::IConditionController&) { completes++; });
    EXPECT_FALSE(controller->Start());
    // A0 has index 0 while the watch is on index 1, so this reward must not complete it.
    Finish("A0");
    EXPECT_EQ(completes, 0);
    Finish("A1");
    EXPECT_EQ(completes, 1);
    // Once rewarded, a new watch is met at its start.
    auto again = condition.GetController();
    EXPECT_TRUE(again->Start());
}

TEST_F(MissionsConditionsTest, AnInvalidSetIndexIsLoggedAndNeverMet)
{
    Testing::CapturingLogSink log;
    Boot({.sets = {{.name = "A", .missions = 2}}, .count = 1});
    // There is one set, so 5 can never be reached; Start() logs it and the watch stays unmet even
    // after missions are finished.
    MissionCompletedCondition condition(module, "Missions", 5, 0, false);
    auto controller = condition.GetController();
    EXPECT_FALSE(controller->Start());
    EXPECT_TRUE(log.Contains("Mission set index 5 is not valid"));
    Finish("A0");
    EXPECT_FALSE(controller->Check());
}

TEST_F(MissionsConditionsTest, MissionRewardsAreCountedUpToTheEquation)
{
    // Three rewards are wanted but the set has two missions, so it loops and A0 comes round again
    // as the third. The fourth reward then shows that OnComplete is not raised twice.
    Boot({.sets = {{.name = "A", .mode = EChangeSetMode::Loop, .missions = 2}}, .count = 1});
    MissionsTakeRewardCondition condition(module, "Missions", std::make_unique<Framework::SimpleValueEquation>(3.0f));
    auto controller = condition.GetController();
    int completes = 0;
    auto watch = controller->OnComplete().Subscribe([&](Framework::IConditionController&) { completes++; });
    EXPECT_FALSE(controller->Start());
    Finish("A0");
    Finish("A1");
    EXPECT_EQ(completes, 0);
    EXPECT_DOUBLE_EQ(controller->Progress(), 2.0);
    Finish("A0");
    EXPECT_EQ(completes, 1);
    Finish("A1");
    EXPECT_EQ(completes, 1);
}

TEST_F(MissionsConditionsTest, TheMissionsConditionsOfferNoRestoringController)
{
    Testing::CapturingLogSink log;
    Boot({.sets = {{.name = "A"}}, .count = 1});
    MissionsTakeRewardCondition condition(module, "Missions", std::make_unique<Framework::SimpleValueEquation>(3.0f));
    // Called through the interface because overriding one GetController overload in a class hides
    // the others there, unless a using declaration brings them back.
    Framework::ICondition& base = condition;
    EXPECT_EQ(base.GetController(3.0, 1.0), nullptr);
    EXPECT_TRUE(log.Contains("This condition does not use progress"));
}

TEST_F(MissionsConditionsTest, RecordsRoundTripThroughTheRegistry)
{
    Boot({.sets = {{.name = "A"}}, .count = 1});
    // The indices lie outside the single set booted here, so writing and reading a record must not
    // check them against the module.
    MissionCompletedCondition condition(module, "Missions", 1, 4, true);
    auto config = condition.GetConfig();
    Platform::FieldWriter writer;
    config->Write(writer);
    MissionCompletedConditionConfig read;
    std::string error;
    auto document = Platform::JsonDocument::Parse(writer.Dump(), error);
    ASSERT_TRUE(document);
    ASSERT_TRUE(read.Read(document->Root("record")));
    auto rebuilt = read.Get();
    auto* typed = dynamic_cast<MissionCompletedCondition*>(rebuilt.get());
    ASSERT_NE(typed, nullptr);
    // The text cannot carry a pointer, so the module has to be found again from what the record
    // says, and it must be the very same object.
    EXPECT_EQ(typed->GetMissionsModule(), module);
    EXPECT_EQ(typed->MissionSetIndex(), 1);
    EXPECT_EQ(typed->MissionIndex(), 4);
    EXPECT_TRUE(typed->Completed());
}

} // namespace
