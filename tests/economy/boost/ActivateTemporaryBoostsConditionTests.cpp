/*
 * Checks the mission condition that counts added temporary boosts, driven through the real boost
 * module that BoostFixture starts. A test builds the condition from JSON, takes a controller from
 * it and subscribes to its events before starting it. Boosts are then added to the module itself,
 * so the counts show whether the controller hears the module. The fixture must be started before
 * the first boost is added, as it creates the module.
 */
#include "BoostFixture.h"
#include "economy/boost/ActivateTemporaryBoostsCondition.h"
#include "framework/config/ConfigRecord.h"

#include <limits>
#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace {

using Economy::Boost::ActivateTemporaryBoostsConditionConfig;

/// The condition "TemporaryBoost", `needed` boosts, with counters of its events.
class ActivateTemporaryBoostsConditionTest : public testing::Test, public Testing::BoostFixture
{
protected:
    static std::string Data(const std::string& needed)
    {
        // The count is pasted in unquoted, so it must be text that reads as a JSON number, such as
        // "3".
        return R"({"temporaryBoostModule": "TemporaryBoost", "temporaryBoostsNeededEquation": {"type":
            "com.Orvanta.VantrelFramework.SimpleValueEquationConfig", "data": {"value": )"
            + needed + "}}}";
    }

    std::unique_ptr<Framework::ICondition> Condition(const std::string& data)
    {
        return Framework::ConditionConfig(std::string(ActivateTemporaryBoostsConditionConfig::kTypeName), data).Get();
    }

    void Listen(Framework::IConditionController& controller)
    {
        // The subscriptions are kept in fields so that they outlive this call, and the callbacks
        // count into the fixture they capture.
        onProgress = controller.OnProgress().Subscribe([this](Framework::IConditionController&) { progressed++; });
        onComplete = controller.OnComplete().Subscribe([this](Framework::IConditionController&) { completed++; });
    }

    int progressed = 0;
    int completed = 0;
    Platform::Subscription onProgress;
    Platform::Subscription onComplete;
};

TEST_F(ActivateTemporaryBoostsConditionTest, CompletesOnTheThirdAdditionWhateverItsDuration)
{
    Start();
    auto condition = Condition(Data("3"));
    ASSERT_NE(condition, nullptr);
    auto controller = condition->GetController();
    Listen(*controller);
    EXPECT_EQ(controller->CompleteValue(), 3.0);
    // Start reports whether the condition is already met, which is false at 0 of 3.
    EXPECT_FALSE(controller->Start());

    Boost().AddActiveBoost(10.0f);
    Boost().AddActiveBoost(1.0f);
    EXPECT_EQ(controller->Progress(), 2.0);
    EXPECT_FALSE(controller->Check());
    // Durations of 10, 1 and 500 seconds add one each, so the third addition completes the count
    // of 3 although the boosts overlap.
    Boost().AddActiveBoost(500.0f);
    EXPECT_EQ(progressed, 3);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(controller->Check());
    Boost().AddActiveBoost(10.0f);
    EXPECT_EQ(completed, 1) << "completion is raised once";

    controller->Stop();
    Boost().AddActiveBoost(10.0f);
    // Four is the three additions up to completion plus the one after it: progress is still raised
    // once the condition is complete, and the addition after Stop adds nothing.
    EXPECT_EQ(progressed, 4) << "a stopped condition counts nothing";
}

TEST_F(ActivateTemporaryBoostsConditionTest, ARestoredCountResumesAndResetStartsOver)
{
    Start();
    auto condition = Condition(Data("3"));
    // The arguments are the needed count and the progress so far, so a single boost takes 2 to 3
    // and completes it.
    auto controller = condition->GetController(3.0, 2.0);
    Listen(*controller);
    EXPECT_FALSE(controller->Start());
    Boost().AddActiveBoost(10.0f);
    EXPECT_EQ(completed, 1);

    controller->Reset();
    EXPECT_EQ(controller->Progress(), 0.0);
    EXPECT_EQ(controller->CompleteValue(), 3.0);
    EXPECT_FALSE(controller->Check());

    Testing::CapturingLogSink log;
    // A needed count that is not a number discards the whole restored pair: the count comes from
    // the equation again, and the progress of 2 goes back to 0 with it.
    auto damaged = condition->GetController(std::numeric_limits<double>::quiet_NaN(), 2.0);
    EXPECT_EQ(damaged->CompleteValue(), 3.0);
    EXPECT_EQ(damaged->Progress(), 0.0);
    EXPECT_TRUE(log.Contains("is not a count"));
}

TEST_F(ActivateTemporaryBoostsConditionTest, FollowsTheBoostModuleThroughANewSetUp)
{
    Start();
    auto condition = Condition(Data("2"));
    auto controller = condition->GetController();
    Listen(*controller);
    controller->Start();
    // Clearing drops the boost controller that the condition was listening to. The two boosts
    // below go to a new one, so completion shows that the condition followed the module without
    // being started again.
    boost->Clear();
    EXPECT_EQ(boost->Controller(), nullptr);
    bool setUp = false;
    boost->Setup(manager, [&setUp] { setUp = true; });
    ASSERT_TRUE(t.StepUntil([&] { return setUp; }));
    Boost().AddActiveBoost(10.0f);
    Boost().AddActiveBoost(10.0f);
    EXPECT_EQ(completed, 1);
}

TEST_F(ActivateTemporaryBoostsConditionTest, DescribesItselfWithTheNeededCount)
{
    // The terms are added before the modules load, and the needed count of 5 takes the place of
    // {0}.
    t.Engine().GetResources().AddSource("TemporaryBoostTerms", R"({"type": "TermsTable", "fields": {"_terms":
        {"Mission_ActivateTemporaryBoosts_Description": "Activate {0} boosts"}}})");
    Start();
    auto condition = Condition(Data("5"));
    auto controller = condition->GetController();
    EXPECT_EQ(controller->MissionDescriptionKey(), "Mission_ActivateTemporaryBoosts_Description");
    EXPECT_EQ(controller->MissionDescription(), "Activate 5 boosts");
}

TEST_F(ActivateTemporaryBoostsConditionTest, TheRecordComesBackAndAMissingEquationNeedsOneBoost)
{
    Testing::CapturingLogSink log;
    Start();
    auto condition = Condition(Data("4"));
    // The condition is turned back into a config and built again, and the count of 4 shows that
    // the equation survives the trip.
    auto config = Framework::ConditionConfig::FromModel(condition.get());
    auto again = config.Get();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetController()->CompleteValue(), 4.0);

    auto withoutEquation = Condition(R"({"temporaryBoostModule": "TemporaryBoost"})");
    ASSERT_NE(withoutEquation, nullptr);
    auto controller = withoutEquation->GetController();
    EXPECT_EQ(controller->CompleteValue(), 1.0);
    EXPECT_TRUE(log.Contains("no equation for the boosts needed"));
    // The fallback of one rather than zero matters here, since progress starts at 0 and a need of
    // zero would be met at once.
    EXPECT_FALSE(controller->Start()) << "the mission is not met before any boost";
}

} // namespace
