/*
 * Walks the fishing trip controller through its states, from idle over launch, fishing and reel to
 * end, and checks when catches are kept and paid. MakeTrip listens to state changes and notes
 * beside each one how many rewards had been taken by then, which is how the tests see the order of
 * payment and signal. A table of cases covers the limits on catch count and depth.
 */
#include "FishingTestSupport.h"
#include "fishing/FishingGameController.h"

#include <cmath>
#include <limits>
#include <ostream>

#include <gtest/gtest.h>

namespace {

using Fishing::FishingGameController;
using EState = FishingGameController::EState;

class FishingGameControllerTest : public testing::Test, protected Testing::FishingFixtureBase
{
protected:
    // The equations are set before the controller is built, so that the trip takes its numbers
    // from them. The listener is attached before the first step, so the recorded states begin with
    // Launch.
    std::unique_ptr<FishingGameController> MakeTrip(double depth, double maxRewards)
    {
        SetEquations(depth, maxRewards);
        auto trip = std::make_unique<FishingGameController>(*module);
        _states = trip->OnStateChange().Subscribe([this, raw = trip.get()](EState state) {
            states.push_back(state);
            paidWhenRaised.push_back(taken.size());
            (void)raw;
        });
        return trip;
    }

    void Catch(FishingGameController& trip, const char* name) { trip.AddReward(Model(name).Reward()->GetController()); }

    std::vector<EState> states;
    // Runs parallel to states: entry i is the size of taken when state i was raised.
    std::vector<size_t> paidWhenRaised;

private:
    Platform::Subscription _states;
};

TEST_F(FishingGameControllerTest, AScriptedTripRunsForwardAndPaysEveryCatchOnceBeforeItsEnd)
{
    auto trip = MakeTrip(30.0, 3.0);
    EXPECT_EQ(trip->State(), EState::Idle);
    EXPECT_FLOAT_EQ(trip->FishingDepth(), 30.0f);
    trip->LaunchHook();
    trip->BeginFishing();
    Catch(*trip, "Tuna");
    Catch(*trip, "Sardine");
    EXPECT_FALSE(trip->MaxRewardsReached());
    Catch(*trip, "Chest");
    EXPECT_TRUE(trip->MaxRewardsReached());
    trip->Reel();
    EXPECT_TRUE(taken.empty()) << "nothing is paid before the reel-in ends";
    trip->EndFishing();
    // A second end must neither pay the three catches again nor raise End again.
    trip->EndFishing();
    EXPECT_EQ(taken, (std::vector<std::string>{"Tuna", "Sardine", "Chest"}));
    EXPECT_EQ(states, (std::vector<EState>{EState::Launch, EState::Fishing, EState::Reel, EState::End}));
    EXPECT_EQ(paidWhenRaised.back(), 3u) << "listeners of the end see the catches paid";
}

// Tuna is lost when fishing begins again, and Sardine is refused because the hook is already
// rising, so the end pays nothing.
TEST_F(FishingGameControllerTest, BeginningAgainEmptiesTheCatchesWithoutAnEventAndLateCatchesAreRefused)
{
    auto trip = MakeTrip(30.0, 5.0);
    trip->LaunchHook();
    trip->BeginFishing();
    Catch(*trip, "Tuna");
    trip->BeginFishing();
    EXPECT_TRUE(trip->Rewards().empty());
    EXPECT_EQ(states, (std::vector<EState>{EState::Launch, EState::Fishing}));
    trip->Reel();
    Catch(*trip, "Sardine");
    trip->EndFishing();
    EXPECT_TRUE(taken.empty()) << "a catch after the rise is neither kept nor paid";
}

// The limit comes before the depth here, while MakeTrip takes the depth first.
struct LimitCase
{
    const char* name;
    double maxRewards;
    double depth;
    int32_t limit;
    float fishingDepth;
};

void PrintTo(const LimitCase& c, std::ostream* os)
{
    *os << c.name;
}

class FishingGameControllerLimits : public FishingGameControllerTest, public testing::WithParamInterface<LimitCase>
{ };

// Fractions are cut toward zero, so -3.7 gives -3, not -4. Limits are held within int32_t, because
// converting a larger double is undefined in C++, and depths between 0 and 1000; NaN becomes 0 for
// both. Without a catch, a limit of 0 or less already counts as reached.
TEST_P(FishingGameControllerLimits, TheVisitsNumbersAreTruncatedAndKeptInRange)
{
    const LimitCase& c = GetParam();
    auto trip = MakeTrip(c.depth, c.maxRewards);
    EXPECT_EQ(trip->MaxRewards(), c.limit);
    EXPECT_FLOAT_EQ(trip->FishingDepth(), c.fishingDepth);
    trip->LaunchHook();
    trip->BeginFishing();
    EXPECT_EQ(trip->MaxRewardsReached(), c.limit <= 0);
}

INSTANTIATE_TEST_SUITE_P(
    Values, FishingGameControllerLimits,
    testing::Values(
        LimitCase{"Fraction", 2.9, 30.0, 2, 30.0f}, LimitCase{"Zero", 0.0, 30.0, 0, 30.0f},
        LimitCase{"Negative", -3.7, 30.0, -3, 30.0f},
        LimitCase{"Huge", 1e30, 30.0, std::numeric_limits<int32_t>::max(), 30.0f},
        LimitCase{"HugeNegative", -1e30, 30.0, std::numeric_limits<int32_t>::min(), 30.0f},
        LimitCase{"NotANumber", std::nan(""), std::nan(""), 0, 0.0f}, LimitCase{"TooDeep", 1.0, 1e9, 1, 1000.0f},
        LimitCase{"AboveTheSurface", 1.0, -5.0, 1, 0.0f}),
    [](const testing::TestParamInfo<LimitCase>& row) { return std::string(row.param.name); });

} // namespace
