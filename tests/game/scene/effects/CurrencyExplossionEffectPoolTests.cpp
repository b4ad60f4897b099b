/*
 * Fires bursts of flying coins through the pool and checks how many fly and when the callback that
 * ends a burst runs. A parameterised test steps one burst frame by frame for a range of amounts.
 * Three plain tests cover a pool that runs out, the path of a coin under a parent, and coins
 * destroyed before they land. Time moves only when a test steps the fixture's engine, so the calls
 * around each step decide what can have landed.
 */
#include "game/scene/HudFixture.h"

#include <gtest/gtest.h>

namespace {

struct BurstCase
{
    const char* name;
    double amount;
    int coins;
};

void PrintTo(const BurstCase& c, std::ostream* os)
{
    *os << c.name;
}

class CoinBurst : public ::testing::TestWithParam<BurstCase>, public Testing::HudFixture
{ };

} // namespace

TEST_P(CoinBurst, ShowsWholeCoinsUpToThirtyAndCallsBackOnceWhenTheLastLands)
{
    const BurstCase& c = GetParam();
    int calls = 0;
    double calledAt = -1.0;
    double now = 0.0;
    pool->Activate(c.amount, nullptr, {1.0f, 1.0f, 0.0f}, [&] {
        calls++;
        calledAt = now;
    });
    // The count is the amount rounded down and capped: 7.9 gives 7 coins, a million gives 30, and
    // both 0.5 and NaN give none.
    EXPECT_EQ(Flying(), c.coins);
    // With no coin to wait for, the callback has to run inside Activate. The timing check below
    // would fail here, since calledAt is then 0.0.
    if (c.coins == 0)
    {
        EXPECT_EQ(calls, 1);
        return;
    }
    EXPECT_EQ(calls, 0);
    const double dt = 1.0 / 60.0;
    // 120 frames make 2 s, nearly twice the flight, so a second callback would still be counted.
    for (int frame = 0; frame < 120; frame++)
    {
        // Moved on before the step, so a callback inside it reads the time at the end of its
        // frame.
        now += dt;
        t.Step(dt);
    }
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(calledAt, 1.05, 0.05);
    EXPECT_EQ(Flying(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Amounts, CoinBurst,
    ::testing::Values(
        BurstCase{"half", 0.5, 0}, BurstCase{"sevenPointNine", 7.9, 7}, BurstCase{"million", 1e6, 30},
        BurstCase{"notANumber", std::nan(""), 0}));

TEST(CoinBurstPool, AnExhaustedPoolEndsTheBurstAtOnceAndLetsTheFlyingCoinsLand)
{
    Testing::HudFixture f(5);
    int calls = 0;
    f.pool->Activate(3, nullptr, {0.0f, 0.0f, 0.0f}, [&] { calls++; });
    // The first burst holds three of the five coins, so two of these ten can fly and the callback
    // runs before Activate returns.
    f.pool->Activate(10, nullptr, {0.0f, 0.0f, 0.0f}, [&] { calls++; });
    EXPECT_EQ(calls, 1); // the second ran dry after two coins
    EXPECT_EQ(f.Flying(), 5);
    f.t.Advance(1.2);
    EXPECT_EQ(calls, 2); // the first burst's own coins landed
    EXPECT_EQ(f.Flying(), 0);
}

TEST(CoinBurstPool, CoinsFlyIntoTheCounterUnderTheirParent)
{
    Testing::HudFixture f;
    auto& camera = f.t.Engine().CreateGameObject("Parent");
    camera.GetTransform().SetPosition({0.0f, -3.0f, -10.0f});
    f.pool->Activate(1, &camera.GetTransform(), {1.0f, 1.0f, 0.0f}, [] {});
    Game::CurrencyExplossionEffect* coin = nullptr;
    for (auto* child : camera.GetTransform().Children())
    {
        coin = child->GetGameObject().GetComponent<Game::CurrencyExplossionEffect>();
    }
    ASSERT_NE(coin, nullptr);
    const auto start = coin->GetTransform().LocalPosition();
    // The start is given in world space and stored relative to the parent: x is 1 - 0, y is 1 -
    // (-3) = 4. For z, 0 - (-10) gives 10, and the coin is expected one unit beyond it.
    EXPECT_FLOAT_EQ(start.x, 1.0f);
    EXPECT_FLOAT_EQ(start.y, 4.0f);
    EXPECT_FLOAT_EQ(start.z, 11.0f);
    f.t.Advance(1.0);
    f.t.Step(0.0499); // just before it lands and goes back to the pool
    const auto end = coin->GetTransform().Position();
    EXPECT_NEAR(end.x, 2.0f, 0.01); // the target's world position
    EXPECT_NEAR(end.y, 8.0f, 0.01);
}

TEST(CoinBurstPool, CoinsDestroyedOnTheWayStillEndTheBurstOnce)
{
    Testing::HudFixture f;
    auto& parent = f.t.Engine().CreateGameObject("Parent");
    int calls = 0;
    f.pool->Activate(3, &parent.GetTransform(), {0.0f, 0.0f, 0.0f}, [&] { calls++; });
    f.t.Advance(0.3);
    // One coin is lost mid-flight; the burst ends when the other two land.
    f.t.Engine().Destroy(parent.GetTransform().Children().front()->GetGameObject());
    // 0.6 s into a flight of about 1.05 s the two remaining coins are still up, so the lost one
    // alone must not end the burst.
    f.t.Advance(0.3);
    EXPECT_EQ(calls, 0);
    f.t.Advance(0.6);
    EXPECT_EQ(calls, 1);

    // All coins go with their parent: the burst ends within a few frames, long before they would
    // have landed, and once.
    f.pool->Activate(4, &parent.GetTransform(), {0.0f, 0.0f, 0.0f}, [&] { calls++; });
    f.t.Advance(0.3);
    f.t.Engine().Destroy(parent);
    // Only 0.4 s have passed since this burst began, so the second call can't come from a landing.
    f.t.Advance(0.1);
    EXPECT_EQ(calls, 2);
    f.t.Advance(2.0);
    EXPECT_EQ(calls, 2);
}
