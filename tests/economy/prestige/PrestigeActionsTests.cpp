/*
 * Tests the actions that change prestige rewards and prices, and a dynamic value that follows the
 * prestige count. Their controllers can be made before the module is ready: the reward action then
 * answers false, and the same controller works once StartPrestige has run. Expected amounts follow
 * from the fixture's 100 starting pearls and its conversion of one pearl per coin spent.
 */
#include "economy/currencies/CurrencyPrice.h"
#include "economy/prestige/PrestigeActions.h"
#include "economy/prestige/PrestigeFixture.h"

#include <gtest/gtest.h>

using namespace Economy::Prestige;

namespace {

class PrestigeActionsTest : public Testing::PrestigeFixture, public testing::Test
{ };

} // namespace

TEST_F(PrestigeActionsTest, TheRewardActionSumsTheLevelsFromTheSecondArgumentUpToTheFirst)
{
    ImprovePrestigeCurrencyRewardAction action(prestige, Testing::Identity());
    auto controller = action.GetController();
    const double levels[2] = {5.0, 2.0};
    EXPECT_FALSE(controller->Execute(levels)) << "prestige is not initialised yet";
    StartPrestige();
    EXPECT_TRUE(controller->Execute(levels));
    auto& typed = dynamic_cast<ImprovePrestigeCurrencyRewardActionController&>(*controller);
    // Identity makes level n worth n, and the range leaves out its end: the arguments 5 and 2 add
    // levels 2, 3 and 4.
    EXPECT_EQ(typed.CurrentMultiplier(), 2.0 + 3.0 + 4.0);
    EXPECT_EQ(Controller().PrestigeCurrencyRewardMultiplier(), 9.0);
    // Without a second argument the range starts at 0 and adds 0 + 1 + 2 = 3, so the factor
    // becomes 9 + 3 = 12 and not 9 × 3 = 27.
    const double next[1] = {3.0};
    EXPECT_TRUE(controller->Execute(next));
    EXPECT_DOUBLE_EQ(Controller().PrestigeCurrencyRewardMultiplier(), 12.0) << "the running sum, as a factor";
    EXPECT_EQ(typed.GetMultiplier(7), 7.0);
}

TEST_F(PrestigeActionsTest, TheRewardMultiplierRaisesWhatAPrestigeGrants)
{
    StartPrestige();
    ImprovePrestigeCurrencyRewardAction action(prestige, Testing::Constant(1.5));
    ASSERT_TRUE(action.GetController()->Execute({}));
    Spend(200.0);
    ASSERT_EQ(Controller().Prestige(false), Economy::Prestige::EPrestigeResult::Prestiged);
    // The 200 coins spent convert to 200 pearls and the factor 1.5 raises the payment to 300,
    // while the remembered last amount stays at the unraised 200.
    EXPECT_DOUBLE_EQ(pearls->Value(), 100.0 + 300.0);
    EXPECT_EQ(Controller().LastPrestigeCurrency(), 200.0);
}

TEST_F(PrestigeActionsTest, TheNoResetDiscountActsOnThisSetUpsPriceOnly)
{
    settings->SetNoResetProgressOnPrestigePrice(std::make_unique<Economy::CurrencyPrice>(pearls, 50.0f));
    StartPrestige();
    ImproveNoResetOnPrestigePriceAction action(prestige, 0.2f);
    ASSERT_TRUE(action.GetController()->Execute({}));
    ASSERT_NE(Controller().NoResetProgressOnPrestigePrice(), nullptr);
    // The discount is a fraction of the price: 50 × (1 - 0.2) = 40.
    EXPECT_FLOAT_EQ(Controller().NoResetProgressOnPrestigePrice()->Ammount(), 40.0f);
    EXPECT_FLOAT_EQ(settings->NoResetProgressOnPrestigePrice()->Ammount(), 50.0f)
        << "the settings' price stays, so that a discount restored at every load does not pile up";
}

TEST_F(PrestigeActionsTest, ThePrestigeCountValueStepsByOneAtEveryPrestige)
{
    PrestigesDynamicValue value(prestige);
    auto controller = value.GetController();
    std::vector<double> changes;
    // Subscribed before the module starts, so the single recorded change also shows that starting
    // at count 0 publishes nothing.
    auto subscription = controller->OnValueChange().Subscribe([&](double change) { changes.push_back(change); });
    StartPrestige();
    EXPECT_EQ(controller->Value(), 0.0);
    Spend(150.0);
    ASSERT_EQ(Controller().Prestige(true), Economy::Prestige::EPrestigeResult::Prestiged);
    EXPECT_EQ(changes, std::vector<double>{1.0});
    EXPECT_EQ(controller->Value(), 1.0);
}

TEST_F(PrestigeActionsTest, RecordsFindTheirModuleByKey)
{
    StartPrestige();
    ImprovePrestigeCurrencyRewardActionConfig config;
    config.prestigeModule = "Prestige";
    auto action = config.Get();
    auto controller = action->GetController();
    // The module is found by its key some frames later, so the first execution fails and the one
    // after two steps succeeds.
    EXPECT_FALSE(controller->Execute({}));
    t.Step();
    t.Step();
    EXPECT_TRUE(controller->Execute({}));
    auto written = action->GetConfig();
    EXPECT_EQ(dynamic_cast<ImprovePrestigeCurrencyRewardActionConfig&>(*written).prestigeModule, "Prestige");
}
