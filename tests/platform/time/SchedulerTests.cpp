#include "support/TestEngine.h"

#include <gtest/gtest.h>

using Platform::ETimeKind;
using Platform::ScheduleHandle;
using Testing::TestEngine;

TEST(Scheduler, NextFrameRunsInTheFollowingFrameOnly)
{
    TestEngine t;
    int calls = 0;
    t.Engine().GetScheduler().NextFrame([&] { calls++; });
    EXPECT_EQ(calls, 0);
    t.Step();
    EXPECT_EQ(calls, 1);
    t.Step();
    EXPECT_EQ(calls, 1);
}

TEST(Scheduler, DelayRunsAtTheFirstFrameAtOrAfterItsTime)
{
    TestEngine t;
    int calls = 0;
    t.Engine().GetScheduler().Delay(1.0, [&] { calls++; });
    t.Advance(0.9, 0.1);
    EXPECT_EQ(calls, 0);
    t.Advance(0.1, 0.1);
    EXPECT_EQ(calls, 1);
    t.Advance(5.0, 0.5);
    EXPECT_EQ(calls, 1);
}

TEST(Scheduler, GameDelayFollowsTimeScaleAndRealDelayDoesNot)
{
    TestEngine t;
    t.Engine().GetTime().SetTimeScale(0.0);
    int game = 0;
    int real = 0;
    t.Engine().GetScheduler().Delay(0.5, [&] { game++; });
    t.Engine().GetScheduler().Delay(
        0.5, [&] { real++; }, nullptr, ETimeKind::Real);
    t.Advance(1.0, 0.1);
    EXPECT_EQ(game, 0);
    EXPECT_EQ(real, 1);
}

TEST(Scheduler, EveryRunsOncePerPeriodUntilCancelled)
{
    TestEngine t;
    int calls = 0;
    ScheduleHandle handle = t.Engine().GetScheduler().Every(0.1, [&] { calls++; });
    t.Advance(1.0, 0.05);
    EXPECT_EQ(calls, 10);
    t.Engine().GetScheduler().Cancel(handle);
    EXPECT_FALSE(handle.IsValid());
    t.Advance(1.0, 0.05);
    EXPECT_EQ(calls, 10);
}

TEST(Scheduler, EveryFrameStopsWhenTheCallAnswersFalse)
{
    TestEngine t;
    int calls = 0;
    t.Engine().GetScheduler().EveryFrame([&] { return ++calls < 3; });
    for (int i = 0; i < 10; i++)
    {
        t.Step();
    }
    EXPECT_EQ(calls, 3);
}

TEST(Scheduler, CancellingAFinishedOrEmptyHandleDoesNothing)
{
    TestEngine t;
    auto& scheduler = t.Engine().GetScheduler();
    int calls = 0;
    ScheduleHandle done = scheduler.NextFrame([&] { calls++; });
    t.Step();
    scheduler.Cancel(done);
    ScheduleHandle empty;
    scheduler.Cancel(empty);
    ScheduleHandle other = scheduler.NextFrame([&] { calls++; });
    t.Step();
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(scheduler.IsPending(other));
}

TEST(Scheduler, CallTiedToAnOwnerIsDroppedWhenTheOwnerIsDestroyed)
{
    TestEngine t;
    auto& object = t.Engine().CreateGameObject("Owner");
    int calls = 0;
    t.Engine().GetScheduler().Delay(
        0.5, [&] { calls++; }, &object);
    t.Engine().Destroy(object);
    t.Advance(1.0);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(t.Engine().GetScheduler().PendingCount(), 0u);
}

TEST(Scheduler, CallScheduledFromACallWaitsForTheNextFrame)
{
    TestEngine t;
    auto& scheduler = t.Engine().GetScheduler();
    int inner = 0;
    scheduler.NextFrame([&] { scheduler.NextFrame([&] { inner++; }); });
    t.Step();
    EXPECT_EQ(inner, 0);
    t.Step();
    EXPECT_EQ(inner, 1);
}
