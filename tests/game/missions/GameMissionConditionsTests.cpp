/*
 * Checks how mission conditions count game events towards a goal, when they report completion, and
 * how they are built from config records. The goal comes from an equation; a condition hands out a
 * controller, which listens to the events raised through GameMissionEvents between Start and Stop
 * or Dispose. The tests raise those events directly and count the controller's own notifications
 * with Events. An engine is needed only where localised text or record types are involved.
 */
#include "app/GameTypes.h"
#include "framework/config/ConfigRecord.h"
#include "framework/equations/SimpleValueEquation.h"
#include "game/missions/GameMissionConditions.h"
#include "platform/localisation/Localisation.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

namespace {

using namespace Game;

// A reward that does nothing, there only because the spin event has to carry one.
class NothingTaken final : public Framework::IRewardController
{
public:
    bool CanBeMultiplied() const override { return false; }

    void Take() override { }

    void Take(float) override { }
};

/// Counts a controller's events.
struct Events
{
    // The handlers capture this, so an Events object must stay where it was built. The
    // subscriptions are declared after the counters and are therefore destroyed before them.
    explicit Events(Framework::IConditionController& controller)
        : progress(controller.OnProgress().Subscribe([this](Framework::IConditionController&) { progresses++; }))
        , complete(controller.OnComplete().Subscribe([this](Framework::IConditionController&) { completes++; }))
    { }

    int progresses = 0;
    int completes = 0;
    Platform::Subscription progress;
    Platform::Subscription complete;
};

std::unique_ptr<Framework::IEquation> Needs(float count)
{
    return std::make_unique<Framework::SimpleValueEquation>(count);
}

void Spin()
{
    NothingTaken reward;
    GameMissionEvents::RaiseSpinWheelTakeReward(reward);
}

TEST(SpinWheelCondition, CompletesOnceAtTheThirdSpinAndKeepsCounting)
{
    SpinWheelCondition condition(Needs(3));
    auto controller = condition.GetController();
    Events events(*controller);
    // False means that the goal is not yet met; the controller counts from here on.
    EXPECT_FALSE(controller->Start());
    Spin();
    Spin();
    EXPECT_EQ(events.progresses, 2);
    EXPECT_EQ(events.completes, 0);
    Spin();
    EXPECT_EQ(events.completes, 1);
    // The fourth spin goes past the goal of 3: progress is still reported and rises to 4, but
    // completion is not raised again.
    Spin();
    EXPECT_EQ(events.progresses, 4);
    EXPECT_EQ(events.completes, 1);
    EXPECT_DOUBLE_EQ(controller->Progress(), 4.0);
    controller->Stop();
    Spin();
    EXPECT_EQ(events.progresses, 4) << "a stopped condition counts nothing";
}

TEST(SpinWheelCondition, RestoredAtItsGoalCompletesWhenStarted)
{
    SpinWheelCondition condition(Needs(3));
    // Restored from stored numbers that already meet the goal. Listeners are attached before
    // Start, because for this condition Start itself raises the completion.
    auto controller = condition.GetController(3.0, 3.0);
    Events events(*controller);
    EXPECT_TRUE(controller->Start());
    EXPECT_EQ(events.completes, 1);
}

TEST(WatchVideoCondition, RestoredAtItsGoalIsMetWithoutRaisingAnything)
{
    WatchVideoCondition condition(Needs(3));
    auto restored = condition.GetController(3.0, 3.0);
    Events events(*restored);
    // Unlike the spin condition, this one reports a restored goal only through the return value of
    // Start. Code that waits for the completion event alone would not hear of it.
    EXPECT_TRUE(restored->Start());
    EXPECT_EQ(events.completes, 0);
    EXPECT_EQ(events.progresses, 0);

    // A fresh condition needing no advert is met only at the first one.
    WatchVideoCondition none(Needs(0));
    auto fresh = none.GetController();
    Events freshEvents(*fresh);
    EXPECT_FALSE(fresh->Start());
    GameMissionEvents::RaiseWatchVideoReward();
    EXPECT_EQ(freshEvents.completes, 1);
    EXPECT_TRUE(fresh->MissionDescriptionKey().empty());
    EXPECT_TRUE(fresh->MissionDescription().empty());
}

TEST(WatchVideoCondition, ResetCountsAfreshTowardsTheEquation)
{
    WatchVideoCondition condition(Needs(2));
    // The stored numbers 5 and 4 differ from the equation's 2 on purpose: after Reset the goal
    // must be 2, which shows that it is taken from the equation again and not from the stored
    // values.
    auto controller = condition.GetController(5.0, 4.0);
    controller->Start();
    controller->Reset();
    EXPECT_DOUBLE_EQ(controller->Progress(), 0.0);
    EXPECT_DOUBLE_EQ(controller->CompleteValue(), 2.0);
    // Attached after Reset, so the counters hold just the two adverts that follow.
    Events events(*controller);
    GameMissionEvents::RaiseWatchVideoReward();
    GameMissionEvents::RaiseWatchVideoReward();
    EXPECT_EQ(events.completes, 1);
    controller->Dispose();
    GameMissionEvents::RaiseWatchVideoReward();
    EXPECT_EQ(events.progresses, 2) << "a disposed condition has let go of the event";
}

TEST(DynamicInteractiveElementTakeRewardCondition, TheDescriptionPutsTheCountInItsTerm)
{
    Testing::TestEngine t;
    App::RegisterGameTypes(t.Engine());
    // The term is set before the description is asked for; {0} is replaced by the equation's 5,
    // written without decimals.
    t.Engine().GetLocalisation().SetTerm("Mission_DynamicInteractiveElementTouch_Description", "Pop {0} balloons");
    DynamicInteractiveElementTakeRewardCondition condition(Needs(5));
    auto controller = condition.GetController();
    EXPECT_EQ(controller->MissionDescriptionKey(), "Mission_DynamicInteractiveElementTouch_Description");
    EXPECT_EQ(controller->MissionDescription(), "Pop 5 balloons");
}

TEST(GameMissionConditions, RecordsBuildTheConditionsAndRefuseAMissingEquation)
{
    Testing::TestEngine t;
    // Records are turned into objects by their type names, so the game's types are registered
    // first.
    App::RegisterGameTypes(t.Engine());
    const Framework::ConditionConfig spin{
        std::string(SpinWheelConditionConfig::kTypeName),
        std::string(R"({"spinsNeededEquation": {"type": "com.Orvanta.VantrelFramework.SimpleValueEquationConfig",
            "data": {"value": 4}}})")};
    auto condition = spin.Get();
    ASSERT_NE(condition, nullptr);
    EXPECT_DOUBLE_EQ(condition->GetController()->CompleteValue(), 4.0);
    // The way back: the built condition is written to a record, which must keep the type name and
    // be able to build a condition again.
    const auto written = Framework::ConditionConfig::FromModel(condition.get());
    EXPECT_EQ(written.type, spin.type);
    ASSERT_NE(written.Get(), nullptr);

    Testing::CapturingLogSink log;
    // Two ways of lacking an equation: no field at all, and a bare number where a typed record
    // belongs. Both give null instead of a condition without a goal.
    const Framework::ConditionConfig empty{std::string(WatchVideoConditionConfig::kTypeName), std::string("{}")};
    EXPECT_EQ(empty.Get(), nullptr);
    const Framework::ConditionConfig wrong{
        std::string(DynamicInteractiveElementTakeRewardConditionConfig::kTypeName),
        std::string(R"({"touchesNeededEquation": 5})")};
    EXPECT_EQ(wrong.Get(), nullptr);
}

} // namespace
