/*
 * Checks the action that raises a boost module's power factor by a fixed increment. The action is
 * built from a JSON record, and its controller is executed once while the fixture is still setting
 * up, where it must be refused, and then again after Start(). Later executions add up and reach a
 * boost that is already running.
 */
#include "BoostFixture.h"
#include "economy/boost/TemporaryBoostPowerIncrementAction.h"
#include "framework/config/ConfigRecord.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Economy::Boost::TemporaryBoostPowerIncrementActionConfig;

class TemporaryBoostPowerIncrementActionTest : public testing::Test, public Testing::BoostFixture
{
protected:
    // Builds the action through the generic record, so the lookup by type name is tested along
    // with the parsing.
    std::unique_ptr<Framework::IAction> Action(const std::string& data)
    {
        return Framework::ActionConfig(std::string(TemporaryBoostPowerIncrementActionConfig::kTypeName), data).Get();
    }
};

TEST_F(TemporaryBoostPowerIncrementActionTest, IsDroppedBeforeInitialisationAndAddsOncePerExecutionAfter)
{
    std::unique_ptr<Framework::IAction> action;
    std::unique_ptr<Framework::IActionController> controller;
    bool executedEarly = true;
    // The hook runs inside Start(), before the module is initialised. Action and controller are
    // declared outside it so that the same controller can be executed again afterwards.
    onSetUp = [&] {
        action = Action(R"({"temporaryBoostModule": "TemporaryBoost", "increment": 0.5})");
        controller = action->GetController();
        executedEarly = controller->Execute({});
    };
    Start();
    EXPECT_FALSE(executedEarly);
    EXPECT_EQ(Boost().PowerMultiplier(), 2.0f) << "an execution before initialisation changes nothing";

    // The values passed in do not scale the increment: the factor goes from 2.0 to 2.5, not
    // further.
    const std::vector<double> ignored{7.0, 3.0};
    EXPECT_TRUE(controller->Execute(ignored));
    EXPECT_EQ(Boost().PowerMultiplier(), 2.5f);
    Boost().AddActiveBoost(10.0f);
    EXPECT_TRUE(controller->Execute({}));
    EXPECT_EQ(Boost().PowerMultiplier(), 3.0f);
    EXPECT_EQ(Floor(0).PowerTemporaryMultiplier(), 3.0) << "a running boost carries the raised factor";
}

TEST_F(TemporaryBoostPowerIncrementActionTest, TheRecordComesBackWithItsModuleAndIncrement)
{
    Start();
    auto action = Action(R"({"temporaryBoostModule": "TemporaryBoost", "increment": 0.25})");
    ASSERT_NE(action, nullptr);
    auto config = Framework::ActionConfig::FromModel(action.get()).GetConfig();
    auto* typed = dynamic_cast<TemporaryBoostPowerIncrementActionConfig*>(config.get());
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->temporaryBoostModule, "TemporaryBoost");
    EXPECT_EQ(typed->increment, 0.25f);
}

} // namespace
