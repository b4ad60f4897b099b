/*
 * Checks the game's view of the purchases module against a simulated store driven by the fixture.
 * The view is built and subscribed to before the fixture starts, so the start, connection and
 * purchase-end signals can be counted from the beginning. Ownership is then compared before and
 * after a purchase that the store completes, cancels or declines.
 */
#include "game/state/InAppPurchasesGameState.h"
#include "services/purchases/InAppPurchaseResult.h"
#include "services/purchases/PurchasesFixture.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

using Services::Purchases::InAppPurchaseResult;

namespace {

struct AttemptCase
{
    const char* name;
    const char* storeSettings;
    bool completed;
};

class InAppPurchasesGameStateAttempt : public testing::TestWithParam<AttemptCase>
{ };

} // namespace

TEST(InAppPurchasesGameState, FollowsTheModuleAndItsStoreFromStartToConnection)
{
    Testing::PurchasesFixture f;
    f.AddAssets();
    Game::InAppPurchasesGameState view(*f.purchases);
    int initialized = 0;
    int connected = 0;
    auto onInit = view.OnInitialize().Subscribe([&] { initialized++; });
    auto onConnect = view.OnConnect().Subscribe([&] { connected++; });
    // Before the start the provider is already there, but the module is not initialized.
    EXPECT_FALSE(view.IsInitialized());
    EXPECT_TRUE(view.HasProvider());

    f.Start();

    EXPECT_TRUE(view.IsInitialized());
    EXPECT_TRUE(view.IsConnected());
    // Exactly one signal each: a repeated notification would fail the test just as a missing one
    // would.
    EXPECT_EQ(initialized, 1);
    EXPECT_EQ(connected, 1);
}

TEST_P(InAppPurchasesGameStateAttempt, EachAttemptEndsOnceAndANonConsumableIsOwnedOnlyOnceBought)
{
    Testing::PurchasesFixture f;
    // The store's behaviour is chosen before the assets are added and the module starts.
    f.storeSettings = GetParam().storeSettings;
    f.AddAssets();
    Game::InAppPurchasesGameState view(*f.purchases);
    std::vector<bool> ends;
    auto onEnd = view.OnInAppPurchaseEnd().Subscribe([&](bool complete) { ends.push_back(complete); });
    f.Start();
    EXPECT_FALSE(view.IsProductOwned("NoAdsDeal"));

    std::vector<InAppPurchaseResult> results;
    f.Buy("NoAdsDeal", results, false);
    // The answer arrives while the engine steps, so the test waits for the first result, and a
    // purchase that never ends fails here at the limit of 20.
    ASSERT_TRUE(f.t.StepUntil([&] { return !results.empty(); }, 20));

    // Comparing the whole vector checks the count as well as the flag: a cancelled purchase must
    // give {false}, neither an empty list nor two entries.
    EXPECT_EQ(ends, std::vector<bool>{GetParam().completed});
    EXPECT_EQ(view.IsProductOwned("NoAdsDeal"), GetParam().completed);
    // A consumable is never owned, and a key outside the catalogue is not an error for the caller.
    EXPECT_FALSE(view.IsProductOwned("SmallPack"));
    EXPECT_FALSE(view.IsProductOwned("NoSuchProduct"));
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, InAppPurchasesGameStateAttempt,
    testing::Values(
        AttemptCase{"Completed", R"({"answerDelay": 0, "initializeDelay": 0})", true},
        AttemptCase{"Cancelled", R"({"outcome": "cancel", "answerDelay": 0, "initializeDelay": 0})", false},
        AttemptCase{"Declined", R"({"outcome": "decline", "answerDelay": 0, "initializeDelay": 0})", false}),
    [](const testing::TestParamInfo<AttemptCase>& param) { return std::string(param.param.name); });
