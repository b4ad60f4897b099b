/*
 * Checks the action that lowers the prices of the special improvements themselves, both when run
 * by buying the "Cheaper" improvement and when built by hand. An action yields a controller. Its
 * Execute takes the level, with an optional second value for a range, and moves the purchase cost
 * multiplier of one improvement or of all of them. Factors add up across calls, so the multiplier
 * is one minus their sum and not a product. The last test covers reading and writing the action's
 * config record.
 */
#include "SpecialImprovementsFixture.h"
#include "economy/specialimprovements/SpecialImprovementActions.h"
#include "framework/config/ConfigRecord.h"
#include "framework/equations/IntFloatDictionaryEquation.h"
#include "framework/equations/SimpleValueEquation.h"
#include "support/TestEngine.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

using Economy::SpecialImprovements::ImproveSpecialImprovementUpgradeCostAction;
using Economy::SpecialImprovements::ImproveSpecialImprovementUpgradeCostActionConfig;
using Economy::SpecialImprovements::ImproveSpecialImprovementUpgradeCostActionController;

namespace {

class ImproveSpecialImprovementUpgradeCostActionTest : public testing::Test, public Testing::SpecialImprovementsFixture
{
protected:
    // Builds an action with the same factor at each level. Index -1 addresses all the
    // improvements, while 0 and up picks one by its place in the settings list. The tests hold the
    // action in a local for as long as they use its controller.
    std::unique_ptr<ImproveSpecialImprovementUpgradeCostAction> Lowering(float factor, int index)
    {
        return std::make_unique<ImproveSpecialImprovementUpgradeCostAction>(
            special, std::make_unique<Framework::SimpleValueEquation>(factor), index);
    }
};

TEST_F(ImproveSpecialImprovementUpgradeCostActionTest, PricesCarryOneMinusTheSumOfTheFactorsApplied)
{
    StartAll();
    // 0.1 at level 1, then 0.05 at level 2: 0.9, then 0.85 / 0.9, leaving 0.85 of each base price.
    Buy("Cheaper", 1);
    // Income is still at level 0, so its base price is 10: 10 × 0.9 = 9, then 10 × 0.85 = 8.5
    // after the second purchase.
    EXPECT_FLOAT_EQ(static_cast<float>(Improvement("Income").NextLevelUpgradeCost()), 9.0f);
    EXPECT_FLOAT_EQ(Improvement("Speed").PurchaseCostMultiplier(), 0.9f);
    EXPECT_FLOAT_EQ(static_cast<float>(Improvement("Cheaper").NextLevelUpgradeCost()), 18.0f) << "20 for level 2";
    Buy("Cheaper", 1);
    EXPECT_FLOAT_EQ(static_cast<float>(Improvement("Income").NextLevelUpgradeCost()), 8.5f);
    EXPECT_FLOAT_EQ(Improvement("Reward").PurchaseCostMultiplier(), 0.85f);
    // The controller kept by the improvement is the one that ran at both purchases, so it holds
    // the accumulated multiplier. A fresh one from the model would not show it.
    auto* running = dynamic_cast<ImproveSpecialImprovementUpgradeCostActionController*>(
        Improvement("Cheaper").MechanicController());
    ASSERT_NE(running, nullptr);
    EXPECT_FLOAT_EQ(running->CurrentMultiplier(), 0.85f);
    EXPECT_FLOAT_EQ(running->GetImproveFactor(2), 0.05f);
    // A bought level is priced with the multiplier too.
    Buy("Income", 1);
    // Level 1 has a base price of 20, and 20 × 0.85 = 17.
    EXPECT_FLOAT_EQ(static_cast<float>(Improvement("Income").NextLevelUpgradeCost()), 17.0f);
}

TEST_F(ImproveSpecialImprovementUpgradeCostActionTest, AnIndexLowersTheOneImprovementThere)
{
    StartAll();
    auto action = Lowering(0.25f, 1);
    auto controller = action->GetController();
    ASSERT_TRUE(controller->Execute(std::vector<double>{1.0}));
    // Index 1 is Speed: 10 × (1 - 0.25) = 7.5, while Income keeps its full 10.
    EXPECT_FLOAT_EQ(static_cast<float>(Improvement("Speed").NextLevelUpgradeCost()), 7.5f);
    EXPECT_EQ(Improvement("Income").NextLevelUpgradeCost(), 10.0);

    Testing::CapturingLogSink log;
    // The six improvements have indices 0 to 5, so 6 is past the end. Execute still returns true,
    // logs the index and leaves the multipliers alone. The loop below therefore finds only the
    // 0.75 that the first action gave Speed.
    auto outsideAction = Lowering(0.25f, 6);
    auto outside = outsideAction->GetController();
    EXPECT_TRUE(outside->Execute(std::vector<double>{1.0}));
    EXPECT_TRUE(log.Contains("no special improvement at 6"));
    for (const auto& improvement : Improvements().SpecialImprovements())
    {
        EXPECT_EQ(improvement->PurchaseCostMultiplier(), improvement->Model().Key() == "Speed" ? 0.75f : 1.0f);
    }
}

TEST_F(ImproveSpecialImprovementUpgradeCostActionTest, ChangesNothingBeforeItsModuleIsReady)
{
    // The module set up but not yet initialised.
    StartAll();
    // With the module stopped, Execute returns false and the price stays at 10. An action without
    // a module gives the same result.
    special->Stop();
    auto action = Lowering(0.5f, -1);
    auto controller = action->GetController();
    EXPECT_FALSE(controller->Execute(std::vector<double>{1.0}));
    EXPECT_EQ(Improvement("Income").NextLevelUpgradeCost(), 10.0);
    auto absent = std::make_unique<ImproveSpecialImprovementUpgradeCostAction>(
        nullptr, std::make_unique<Framework::SimpleValueEquation>(0.5f), -1);
    EXPECT_FALSE(absent->GetController()->Execute(std::vector<double>{1.0}));
}

TEST_F(ImproveSpecialImprovementUpgradeCostActionTest, NeverMakesALevelFree)
{
    StartAll();
    auto action = Lowering(0.6f, -1);
    auto controller = action->GetController();
    ASSERT_TRUE(controller->Execute(std::vector<double>{1.0}));
    // The factors sum to 1.2, which would make the multiplier -0.2. It is held at a small positive
    // floor instead: Income's base of 10 shows 0.5, a multiplier of 0.05.
    ASSERT_TRUE(controller->Execute(std::vector<double>{2.0}));
    EXPECT_FLOAT_EQ(static_cast<float>(Improvement("Income").NextLevelUpgradeCost()), 0.5f);
    EXPECT_GT(Improvement("Bargain").NextLevelUpgradeCost(), 0.0);
}

TEST_F(ImproveSpecialImprovementUpgradeCostActionTest, ARangeSumsTheFactorsOfItsLevels)
{
    StartAll();
    auto& cheaper = ModelOf("Cheaper");
    // Takes a new controller straight from the model, so nothing has been applied yet and the
    // range starts from a multiplier of 1: 1 - 0.2 = 0.8.
    auto controller = cheaper.Mechanic()->GetController();
    // Levels 1 to 3 at once: 0.1 + 0.05 + 0.05.
    ASSERT_TRUE(controller->Execute(std::vector<double>{4.0, 1.0}));
    EXPECT_FLOAT_EQ(Improvement("Offline").PurchaseCostMultiplier(), 0.8f);
}

TEST(ImproveSpecialImprovementUpgradeCostActionConfig, IsReadFromItsRecordAndWrittenBack)
{
    Testing::SpecialImprovementsFixture game;
    // The type name comes from the config class and selects which config reads the data. The
    // factor equation is a nested typed record of its own.
    const std::string json = R"({"type": ")" + std::string(ImproveSpecialImprovementUpgradeCostActionConfig::kTypeName)
        + R"(", "data": {"specialImprovementsModule": "SpecialImprovements", "improveIndex": 2,
            "improveFactorEquation": )"
        + Testing::SpecialImprovementsFixture::Value(0.2) + "}}";
    std::string error;
    auto document = Platform::JsonDocument::Parse(json, error);
    ASSERT_TRUE(document);
    // Goes from JSON to record to action, then back from the action to a record and its typed
    // config, so a field lost in either direction shows up.
    const auto record = Framework::ActionConfig::Read(document->Root("test"));
    auto action = record.Get();
    auto* lowering = dynamic_cast<ImproveSpecialImprovementUpgradeCostAction*>(action.get());
    ASSERT_NE(lowering, nullptr);
    EXPECT_EQ(lowering->ImproveIndex(), 2);
    ASSERT_NE(lowering->ImproveFactorEquation(), nullptr);
    EXPECT_FLOAT_EQ(static_cast<float>(lowering->ImproveFactorEquation()->Calc(std::vector<double>{1.0})), 0.2f);

    const auto written = Framework::ActionConfig::FromModel(action.get());
    auto config = written.GetConfig();
    auto* typed = dynamic_cast<ImproveSpecialImprovementUpgradeCostActionConfig*>(config.get());
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->specialImprovementsModule, "SpecialImprovements");
    EXPECT_EQ(typed->improveIndex, 2);
    EXPECT_TRUE(typed->improveFactorEquation.IsValid());

    // A member of the wrong type builds nothing.
    Testing::CapturingLogSink log;
    // The index is text where a number is expected, so Get returns null and does not fall back to
    // a default index.
    const Framework::ActionConfig bad(
        std::string(ImproveSpecialImprovementUpgradeCostActionConfig::kTypeName),
        std::string(R"({"improveIndex": "two"})"));
    EXPECT_EQ(bad.Get(), nullptr);
}

} // namespace
