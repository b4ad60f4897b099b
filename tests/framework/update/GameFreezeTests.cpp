/*
 * Runs a GameFreeze against a real test engine and checks what stands still, what keeps running
 * and what resumes. Game subscribes one counter to both update managers and starts a repeating
 * routine and a tween, so that a single Advance shows whether any of the four moved. Freezes add
 * up across GameFreeze objects through holds on the shared managers, so each test compares counts
 * taken before and after a thaw.
 */
#include "framework/update/GameFreeze.h"
#include "platform/app/Engine.h"
#include "support/TestEngine.h"

#include <memory>

#include <gtest/gtest.h>

using Framework::GameFreeze;
using Testing::TestEngine;

namespace {
struct Counter final : Framework::IUpdatable, Framework::ILateUpdatable
{
    int updates = 0;
    int lateUpdates = 0;

    void OnUpdate() override { updates++; }

    void OnLateUpdate() override { lateUpdates++; }
};

/// A routine, a tween and both update managers, counted.
struct Game
{
    // Declared first, so it is destroyed last: the destructor body below can still reach the
    // managers to unsubscribe the counter.
    TestEngine t;
    Counter counter;
    int routine = 0;
    float value = 0.0f;

    Game()
    {
        Framework::UpdateManager::Instance()->Add(counter);
        Framework::LateUpdateManager::Instance()->Add(counter);
        t.Engine().GetScheduler().Every(0.1, [this] { routine++; });
        // Linear from 0 to 10 in 10 seconds, which is one unit per second; the 0.5 seconds run
        // after a thaw must therefore add 0.5.
        t.Engine()
            .GetTweens()
            .To<float>(
                nullptr, [this] { return value; }, [this](float v) { value = v; }, 10.0f, 10.0)
            .SetEase(Platform::Tween::EEase::Linear);
        t.Step(0.1);
    }

    ~Game()
    {
        Framework::UpdateManager::Instance()->Remove(&counter);
        Framework::LateUpdateManager::Instance()->Remove(&counter);
    }

    // The managers and the lambdas hold the address of this object, so a copy would not be the one
    // being counted.
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;
};
} // namespace

TEST(GameFreeze, StopsRoutinesTweensAndUpdatesUntilThawed)
{
    Game g;
    const Counter before = g.counter;
    const int routine = g.routine;
    const float value = g.value;
    GameFreeze freeze;
    freeze.Freeze();
    int overlay = 0;
    // Scheduled after the freeze, so it still fires: the freeze stops the routines that were
    // already there, not the scheduler itself.
    g.t.Engine().GetScheduler().Delay(0.5, [&] { overlay++; });
    g.t.Advance(2.0, 0.1);
    EXPECT_EQ(g.counter.updates, before.updates);
    EXPECT_EQ(g.counter.lateUpdates, before.lateUpdates);
    EXPECT_EQ(g.routine, routine);
    EXPECT_FLOAT_EQ(g.value, value);
    EXPECT_EQ(overlay, 1);

    freeze.Thaw();
    EXPECT_FALSE(freeze.IsFrozen());
    g.t.Advance(0.5, 0.1);
    EXPECT_EQ(g.counter.updates, before.updates + 5);
    EXPECT_EQ(g.counter.lateUpdates, before.lateUpdates + 5);
    EXPECT_EQ(g.routine, routine + 5);
    EXPECT_NEAR(g.value, value + 0.5f, 1e-4);
    // The two frozen seconds must not show up in the first measured frame after the thaw.
    EXPECT_FLOAT_EQ(Framework::UpdateManager::Instance()->RealDeltaTime(), 0.1f);
}

TEST(GameFreeze, EveryWayOutLeavesNothingFrozen)
{
    Game g;
    {
        // Destroyed while frozen: the advert's owner went away mid-advert.
        auto freeze = std::make_unique<GameFreeze>();
        freeze->Freeze();
        // Freezing twice must not take two holds, or the one destructor would leave a hold behind
        // and the counts below would stay still.
        freeze->Freeze();
    }
    GameFreeze outer;
    GameFreeze inner;
    outer.Freeze();
    inner.Freeze();
    const int updates = g.counter.updates;
    outer.Thaw();
    g.t.Step(0.1);
    EXPECT_EQ(g.counter.updates, updates); // the inner freeze still holds
    inner.Thaw();
    // A repeated thaw has nothing left to give back and must not disturb the managers.
    inner.Thaw();
    const int routine = g.routine;
    g.t.Advance(0.3, 0.1);
    EXPECT_EQ(g.counter.updates, updates + 3);
    EXPECT_EQ(g.routine, routine + 3);
    EXPECT_FALSE(Framework::UpdateManager::Instance()->IsHeld());
    EXPECT_FALSE(Framework::LateUpdateManager::Instance()->IsHeld());
}

TEST(GameFreeze, ThawAfterItsEngineHasGoneDoesNothing)
{
    GameFreeze freeze;
    {
        TestEngine t;
        t.Engine().GetScheduler().Every(0.1, [] {});
        freeze.Freeze();
        EXPECT_TRUE(freeze.IsFrozen());
    }
    TestEngine next;
    int calls = 0;
    next.Engine().GetScheduler().Every(0.1, [&] { calls++; });
    // The engine that was frozen is gone and another has taken its place; the thaw must leave the
    // new engine's routine at its three runs in 0.3 seconds.
    freeze.Thaw();
    next.Advance(0.3, 0.1);
    EXPECT_EQ(calls, 3);
}
