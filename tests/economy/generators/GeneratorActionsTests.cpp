/*
 * Runs the actions that change the tower's income, cycle time, upgrade cost and offline rewards or
 * restart it, then checks how they are read from and written to config records. An improvement
 * action is built from a module and an equation and hands out a controller, whose Execute turns
 * its arguments into a value. Values executed on one controller are summed before they become a
 * multiplier, so tests keep the controller between calls. Execute returns false until the module
 * is running.
 */
#include "economy/generators/GeneratorActions.h"
#include "economy/generators/GeneratorsFixture.h"
#include "framework/config/ConfigRecords.h"
#include "platform/io/FieldWriter.h"

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

using namespace Economy::Generators;

namespace {

/// The value of an improvement level is the level itself (or the first argument).
class LevelEquation final : public Framework::IEquation
{
public:
    // Passing the argument through unchanged lets a test choose the exact improvement value. With
    // no arguments the value is 0.
    double Calc(std::span<const double> vars) const override { return vars.empty() ? 0.0 : vars[0]; }

    std::unique_ptr<Framework::IEquationConfig> GetConfig() const override { return nullptr; }
};

class GeneratorActionsTest : public Testing::GeneratorsFixture, public testing::Test
{
protected:
    GeneratorActionsTest() { floors[0].autoCollect = false; }

    static std::vector<double> Args(std::initializer_list<double> values) { return values; }

    Testing::CapturingLogSink log;
};

/// Which global multiplier an action moves, as the first floor sees it.
enum class EKind
{
    Income,
    Rate,
    Cost,
};

// The values are executed in order on one controller. The total is the multiplier expected at the
// end, not always their sum: rate values of 0.1 and 0.1 give 0.8.
struct RunningValueCase
{
    const char* name;
    EKind kind;
    std::vector<double> values;
    double total;
};

void PrintTo(const RunningValueCase& c, std::ostream* os)
{
    *os << c.name;
}

class RunningValues : public Testing::GeneratorsFixture, public testing::TestWithParam<RunningValueCase>
{ };

} // namespace

TEST_P(RunningValues, ExecutionsComposeToTheirTotal)
{
    Start();
    const RunningValueCase& c = GetParam();
    std::unique_ptr<Framework::IAction> action;
    switch (c.kind)
    {
        case EKind::Income:
            action = std::make_unique<ImproveGeneratorsIncomeAction>(module, std::make_unique<LevelEquation>(), false);
            break;
        case EKind::Rate:
            action = std::make_unique<ImproveGeneratorsRateAction>(module, std::make_unique<LevelEquation>(), false);
            break;
        case EKind::Cost:
            action =
                std::make_unique<ImproveGeneratorsUpgradeCostAction>(module, std::make_unique<LevelEquation>(), false);
            break;
    }
    auto controller = action->GetController();
    SetCoins(100.0);
    ASSERT_EQ(Floor(0).Upgrade(), Economy::EPurchaseResult::Bought);
    for (double value : c.values)
    {
        const double arg[1] = {value};
        // Execute reports success even when the new total is refused or held at the minimum, so
        // the limits show only in the multipliers checked below.
        EXPECT_TRUE(controller->Execute(arg));
    }
    switch (c.kind)
    {
        case EKind::Income:
            EXPECT_NEAR(Floor(0).PowerMultiplier(), c.total, 1e-12);
            break;
        case EKind::Rate:
            EXPECT_NEAR(Floor(0).RateMultiplier(), c.total, 1e-6);
            EXPECT_GT(Floor(0).Rate(), 0.0f) << "no cycle time reaches 0";
            // Income per second divides by the cycle time, so a rate multiplier of 0 would make it
            // infinite.
            EXPECT_TRUE(std::isfinite(Controller().TotalPowerPerSecond()));
            break;
        case EKind::Cost:
            EXPECT_NEAR(Floor(0).UpgradeCostMultiplier(), c.total, 1e-6);
            EXPECT_GT(Floor(0).UpgradeCost(), 0.0);
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    GeneratorActions, RunningValues,
    testing::Values(
        RunningValueCase{"IncomeSums", EKind::Income, {1.5, 0.5}, 2.0},
        RunningValueCase{"IncomeZeroFirstDoesNotWipeIncome", EKind::Income, {0.0, 2.0}, 2.0},
        RunningValueCase{"IncomeNegativeTotalIsRefused", EKind::Income, {2.0, -3.0}, 2.0},
        RunningValueCase{"RateTakesOneMinusTheSum", EKind::Rate, {0.1, 0.1}, 0.8},
        RunningValueCase{"RateSummingToOneIsHeld", EKind::Rate, {0.5, 0.5}, kMinReductionRunningValue},
        RunningValueCase{"RateBeyondOneIsHeld", EKind::Rate, {0.7, 0.7, 0.7}, kMinReductionRunningValue},
        RunningValueCase{"RateWholeAtOnceIsHeld", EKind::Rate, {1.0}, kMinReductionRunningValue},
        RunningValueCase{"CostTakesOneMinusTheSum", EKind::Cost, {0.25, 0.25}, 0.5},
        RunningValueCase{"CostSummingToOneIsHeld", EKind::Cost, {0.6, 0.4}, kMinReductionRunningValue}),
    [](const testing::TestParamInfo<RunningValueCase>& p) { return p.param.name; });

// The second argument is the first level included and the first argument is the end, left out: {3,
// 0} sums 0 + 1 + 2 = 3 and {6, 1} sums 1 to 5, which is 15. An infinite bound at either end gives
// 0. The range from -2e9 to 2e9 holds 4e9 levels, so it is cut to 100000 and logged.
TEST_F(GeneratorActionsTest, TwoArgumentsSumTheLevelsFromTheSecondUpToTheFirst)
{
    ImproveGeneratorsIncomeAction income(nullptr, std::make_unique<LevelEquation>(), false);
    const double levels[2] = {3.0, 0.0};
    EXPECT_EQ(ImprovementValues::SumDouble(income.MultiplierEquation(), levels), 0.0 + 1.0 + 2.0);
    const double restore[2] = {6.0, 1.0};
    EXPECT_EQ(ImprovementValues::SumFloat(income.MultiplierEquation(), restore), 15.0f);
    const double upward[2] = {std::numeric_limits<double>::infinity(), 1.0};
    EXPECT_EQ(ImprovementValues::SumDouble(income.MultiplierEquation(), upward), 0.0) << "an infinite end adds nothing";
    const double downward[2] = {5.0, std::numeric_limits<double>::infinity()};
    EXPECT_EQ(ImprovementValues::SumDouble(income.MultiplierEquation(), downward), 0.0);
    const double huge[2] = {2e9, -2e9};
    EXPECT_TRUE(std::isfinite(ImprovementValues::SumDouble(income.MultiplierEquation(), huge)))
        << "a hostile range is cut short rather than summed for minutes";
    EXPECT_TRUE(log.Contains("only 100000 are summed"));
}

TEST_F(GeneratorActionsTest, ActionsDoNothingUntilTheirModuleIsInitialised)
{
    ImproveGeneratorsIncomeAction income(module, std::make_unique<LevelEquation>(), false);
    auto controller = income.GetController();
    const double one[1] = {2.0};
    EXPECT_FALSE(controller->Execute(one)) << "no module yet";
    Start();
    // A new action is built here so that it takes the module as it stands after Start. Stopping
    // the module later makes this same action fail again, so the check is made on each execution.
    ImproveGeneratorsIncomeAction ready(module, std::make_unique<LevelEquation>(), false);
    EXPECT_TRUE(ready.GetController()->Execute(one));
    module->Stop();
    EXPECT_FALSE(ready.GetController()->Execute(one));
}

TEST_F(GeneratorActionsTest, OfflineActionsRaiseTheMultiplierAndTheCap)
{
    Start();
    const float cap = Offline().MaxOfflineTime();
    OfflineTimeIncrementAction time(module, 600);
    auto timeController = time.GetController();
    // Read as a level range this would cover levels 1 to 3, but the time action ignores its
    // arguments. Two executions add 600 each, which gives 1200.
    const double restore[2] = {4.0, 1.0};
    EXPECT_TRUE(timeController->Execute(restore));
    EXPECT_TRUE(timeController->Execute({}));
    EXPECT_EQ(Offline().MaxOfflineTime(), cap + 1200.0f) << "once per execution, whatever the arguments";

    const float multiplier = Offline().OfflineRewardMultiplier();
    ImproveOfflineRewardAction reward(module, std::make_unique<LevelEquation>());
    auto rewardController = reward.GetController();
    const double first[1] = {1.5};
    const double second[1] = {0.5};
    EXPECT_TRUE(rewardController->Execute(first));
    // The second value joins the first in a sum of 2.0, which scales the starting multiplier.
    // Multiplying the two values would give 0.75 instead.
    EXPECT_TRUE(rewardController->Execute(second));
    EXPECT_FLOAT_EQ(Offline().OfflineRewardMultiplier(), multiplier * 2.0f);
}

TEST_F(GeneratorActionsTest, TheRestartActionEmptiesTheTower)
{
    Start();
    SetCoins(1000.0);
    ASSERT_EQ(Floor(0).Upgrade(), Economy::EPurchaseResult::Bought);
    ASSERT_EQ(Floor(1).Upgrade(), Economy::EPurchaseResult::Bought);
    RestartGeneratorsAction restart(module);
    EXPECT_TRUE(restart.GetController()->Execute({}));
    for (size_t i = 0; i < floors.size(); i++)
    {
        EXPECT_EQ(Floor(i).Level(), 0u);
    }
}

struct ActionRecordCase
{
    const char* name;
    const char* json;
};

void PrintTo(const ActionRecordCase& c, std::ostream* os)
{
    *os << c.name;
}

class ActionRecords : public Testing::GeneratorsFixture, public testing::TestWithParam<ActionRecordCase>
{ };

// A record goes from JSON to an action, to its config and back to JSON, so a field lost in either
// direction shows up as a difference. Only the data object is compared, because the config writes
// its own fields without the surrounding type.
TEST_P(ActionRecords, ReadBackAsTheyWereWritten)
{
    std::string error;
    auto document = Platform::JsonDocument::Parse(GetParam().json, error);
    ASSERT_TRUE(document) << error;
    auto action = Framework::ConfigRecords::ReadAction(document->Root("record"));
    ASSERT_NE(action, nullptr);
    auto config = action->GetConfig();
    ASSERT_NE(config, nullptr);
    Platform::FieldWriter out;
    config->Write(out);
    auto reread = Platform::JsonDocument::Parse(out.Dump(), error);
    ASSERT_TRUE(reread) << error;
    // Both sides are parsed and dumped the same way, so the line breaks and spacing of the
    // literals do not matter.
    EXPECT_EQ(reread->Root("again").Dump(), document->Root("record").Child("data").Dump());
}

// The equation's own data is JSON held inside a string, so its escaped quotes must survive the
// round trip. Fractions such as 0.125 are exact in binary, which keeps rounding out of the text
// comparison.
INSTANTIATE_TEST_SUITE_P(
    GeneratorActions, ActionRecords,
    testing::Values(
        ActionRecordCase{
            "Income", R"({"type": "com.Orvanta.VantrelFramework.Generators.ImproveGeneratorsIncomeActionConfig",
            "data": {"generatorsModule": "Generators", "multiplierEquation": {"type":
            "com.Orvanta.VantrelFramework.SimpleValueEquationConfig", "data": "{\"value\":0.5}"}, "isTemporary": true}})"},
        ActionRecordCase{
            "Rate", R"({"type": "com.Orvanta.VantrelFramework.Generators.ImproveGeneratorsRateActionConfig",
            "data": {"generatorsModule": "Generators", "improveFactorEquation": {"type":
            "com.Orvanta.VantrelFramework.SimpleValueEquationConfig", "data": "{\"value\":0.25}"}, "isTemporary": false}})"},
        ActionRecordCase{
            "Cost", R"({"type": "com.Orvanta.VantrelFramework.Generators.ImproveGeneratorsUpgradeCostActionConfig",
            "data": {"generatorsModule": "Generators", "improveFactorEquation": {"type":
            "com.Orvanta.VantrelFramework.SimpleValueEquationConfig", "data": "{\"value\":0.125}"}, "isTemporary": false}})"},
        ActionRecordCase{
            "Offline", R"({"type": "com.Orvanta.VantrelFramework.Generators.ImproveOfflineRewardActionConfig",
            "data": {"generatorsModule": "Generators", "multiplierEquation": {"type":
            "com.Orvanta.VantrelFramework.SimpleValueEquationConfig", "data": "{\"value\":1.0}"}}})"},
        ActionRecordCase{
            "OfflineTime", R"({"type": "com.Orvanta.VantrelFramework.Generators.OfflineTimeIncrementActionConfig",
            "data": {"generatorsModule": "Generators", "increment": 3600}})"},
        ActionRecordCase{"Restart", R"({"type": "com.Orvanta.VantrelFramework.Generators.RestartGeneratorsActionConfig",
            "data": {"generatorsModule": "Generators"}})"}),
    [](const testing::TestParamInfo<ActionRecordCase>& p) { return p.param.name; });

// The text is valid JSON, so parsing succeeds and the refusal comes from ReadAction. The module
// key is a number and the equation a plain string, and the result is null rather than a partly
// filled action.
TEST_F(GeneratorActionsTest, ARecordOfTheWrongShapeBuildsNothing)
{
    std::string error;
    auto document = Platform::JsonDocument::Parse(
        R"({"type": "com.Orvanta.VantrelFramework.Generators.ImproveGeneratorsRateActionConfig",
            "data": {"generatorsModule": 7, "improveFactorEquation": "fast"}})",
        error);
    ASSERT_TRUE(document);
    EXPECT_EQ(Framework::ConfigRecords::ReadAction(document->Root("record")), nullptr);
}

// A config holds only the module's key, so the action has to look the module up after it is built.
// Executing too early returns false but does no lasting harm: the same controller succeeds once
// two steps have passed.
TEST_F(GeneratorActionsTest, ARecordBuiltActionFindsItsModuleByKey)
{
    Start();
    ImproveGeneratorsIncomeActionConfig config;
    config.generatorsModule = "Generators";
    auto action = config.Get();
    auto controller = action->GetController();
    EXPECT_FALSE(controller->Execute({})) << "the module arrives on a later frame";
    t.Step();
    t.Step();
    EXPECT_TRUE(controller->Execute({}));
}
