/*
 * Follows a purchase condition through cancelled, deferred and completed purchases. The condition
 * is built from a stored config record and its controller is started before the purchases module
 * exists, so it has to pick the module up later. The store's answers are steered by rewriting its
 * settings between purchases. A second test turns the condition back into a record and asks for a
 * controller with progress, which it does not offer.
 */
#include "framework/config/ConfigRecord.h"
#include "services/purchases/PurchaseCondition.h"
#include "services/purchases/PurchasesFixture.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using Services::Purchases::InAppPurchaseResult;

namespace {

// Goes through the type name and JSON, so the tests cover the same lookup that stored configs use.
std::unique_ptr<Framework::ICondition> ReadCondition()
{
    const Framework::ConditionConfig record(
        std::string(Services::Purchases::PurchaseConditionConfig::kTypeName),
        std::string(R"({"inAppPurchasesModule": "InAppPurchases"})"));
    return record.Get();
}

} // namespace

TEST(PurchaseCondition, StartedBeforeTheModuleCompletesOnTheFirstCompletedPurchaseOnly)
{
    Testing::PurchasesFixture f;
    f.storeSettings = R"({"outcome": "cancel", "answerDelay": 0, "initializeDelay": 0})";
    f.AddAssets();
    auto condition = ReadCondition();
    ASSERT_NE(condition, nullptr);
    auto controller = condition->GetController();
    int completions = 0;
    auto completed = controller->OnComplete().Subscribe([&](Framework::IConditionController&) { completions++; });
    // False means the condition is not met yet. The module starts only on the next line, so the
    // controller cannot have found it.
    EXPECT_FALSE(controller->Start());
    f.Start();

    std::vector<InAppPurchaseResult> results;
    f.Buy("SmallPack", results);
    f.t.StepUntil([&] { return !results.empty(); }, 20);
    EXPECT_EQ(completions, 0) << "a cancelled purchase does not count";

    f.WriteStoreSettings(R"({"outcome": "deferred", "answerDelay": 0, "deferredPaymentDelay": 5})");
    f.Buy("SmallPack", results);
    // Six seconds pass the payment delay of five, so the reward is paid: 5 + 100 = 105 pearls. The
    // purchase callback still ran only once for this purchase, with the deferred result.
    f.t.Advance(6.0, 0.5);
    EXPECT_EQ(results.size(), 2u);
    EXPECT_EQ(f.Pearls(), 105.0) << "the payment arrived and was granted";
    EXPECT_EQ(completions, 0) << "neither a deferred result nor a pending purchase counts";

    // With no outcome named, the store completes the purchase.
    f.WriteStoreSettings(R"({"answerDelay": 0})");
    f.Buy("SmallPack", results);
    f.t.StepUntil([&] { return results.size() == 3; }, 20);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(controller->Progress(), 1.0);
    // Another completed purchase must not raise the event again, so the count stays at 1.
    f.Buy("SmallPack", results);
    f.t.StepUntil([&] { return results.size() == 4; }, 20);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(controller->MissionDescriptionKey(), "Mission_Purchase_Description");
}

TEST(PurchaseCondition, WritesItsModuleKeyAndKeepsNoProgress)
{
    Testing::PurchasesFixture f;
    f.Start();
    auto condition = ReadCondition();
    const auto record = Framework::ConditionConfig::FromModel(condition.get());
    EXPECT_EQ(record.type, std::string("com.Orvanta.VantrelFramework.InAppPurchases.PurchaseConditionConfig"));
    // The record is written anew from the model: the space after the colon in the input is gone.
    EXPECT_EQ(record.data, std::string(R"({"inAppPurchasesModule":"InAppPurchases"})"));
    Testing::CapturingLogSink log;
    // Asking for a controller with progress values gives null and a log message instead of a
    // controller that ignores them.
    EXPECT_EQ(condition->GetController(1.0, 0.0), nullptr);
    EXPECT_TRUE(log.Contains("This condition does not use progress"));
}
