/*
 * Checks what timers share when they are started with a given end instead of their own length,
 * using CountdownTimer as the concrete type. An end can be engine time or a stored timestamp, and
 * the timestamp lets a period continue in a later process. Both forms return 1 when the period is
 * still running and 0 when it is over.
 */
#include "framework/timers/CountdownTimer.h"
#include "framework/timers/TimeHelper.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

using Framework::CountdownTimer;
using Framework::TimeHelper;
using Testing::TestEngine;

TEST(Timer, StartWithAnEndAheadRunsUntilThatEnd)
{
    TestEngine t;
    t.Advance(10.0, 0.5);
    CountdownTimer timer(600);
    int ends = 0;
    auto subscription = timer.OnTimeEnd().Subscribe([&] { ends++; });

    // The given end replaces the timer's own length of 600, so it stops at 15 and not at 610.
    EXPECT_EQ(timer.Start(15.0), 1);
    EXPECT_TRUE(timer.IsRunning());
    EXPECT_DOUBLE_EQ(timer.EndTime(), 15.0);
    t.Advance(4.9);
    EXPECT_EQ(ends, 0);
    t.Advance(0.3);
    EXPECT_EQ(ends, 1);
}

TEST(Timer, StartWithAPastEndNeitherPollsNorEnds)
{
    TestEngine t;
    t.Advance(10.0, 0.5);
    CountdownTimer timer(600);
    int ends = 0;
    auto subscription = timer.OnTimeEnd().Subscribe([&] { ends++; });

    EXPECT_EQ(timer.Start(9.0), 0);
    EXPECT_FALSE(timer.IsRunning());
    EXPECT_EQ(t.Engine().GetScheduler().PendingCount(), 0U);
    EXPECT_LT(timer.TimeLeft(), 0.0);
    t.Advance(2.0);
    // An end already past when the timer starts is told by the return value only; no event
    // follows.
    EXPECT_EQ(ends, 0);
}

TEST(Timer, PeriodSurvivesARestartThroughAStoredTimestamp)
{
    double stored = 0.0;
    double storedByHand = 0.0;
    double wallAtSave = 0.0;
    {
        TestEngine first;
        first.Advance(50.0, 0.5);
        CountdownTimer timer(60);
        timer.Start();
        first.Advance(10.0);
        // The period ends at 50 + 60 = 110 and engine time is now 60, so 50 s are left when it is
        // stored.
        stored = timer.EndAsTimestamp();
        storedByHand = TimeHelper::RealTimeToTimestamp(timer.EndTime());
        wallAtSave = first.Wall().UtcNowUnixSeconds();
    }
    EXPECT_NEAR(stored, storedByHand, 1e-6);

    // The next process starts from zero, 30 s of wall-clock time later.
    TestEngine second;
    second.Wall().Set(wallAtSave + 30.0);
    CountdownTimer restored(60);
    int ends = 0;
    auto subscription = restored.OnTimeEnd().Subscribe([&] { ends++; });
    EXPECT_EQ(restored.StartFromTimestamp(stored), 1);
    // Of those 50 s, 30 passed while closed, which leaves 20.
    EXPECT_NEAR(restored.TimeLeft(), 20.0, 1e-6);
    EXPECT_NEAR(restored.EndTime(), TimeHelper::TimestampToRealTime(storedByHand), 1e-6);
    second.Advance(19.8);
    EXPECT_EQ(ends, 0);
    second.Advance(0.4);
    EXPECT_EQ(ends, 1);
}

TEST(Timer, PeriodThatEndedWhileClosedRestoresAsOver)
{
    TestEngine t;
    const double stored = TimeHelper::GetTimestamp() - 5.0;
    CountdownTimer restored(60);
    EXPECT_EQ(restored.StartFromTimestamp(stored), 0);
    EXPECT_FALSE(restored.IsRunning());
}

TEST(Timer, AGameTimeTimerStoresItsTimeLeftAsWallTime)
{
    TestEngine t;
    // Game time stays at 0 while real time reaches 100, so the two clocks disagree from here on.
    t.Engine().GetTime().SetTimeScale(0.0);
    t.Advance(100.0, 0.5);
    CountdownTimer timer(false, 40, false, 0);
    timer.Start();
    // The timer ends at 40 in game time. Read as real time that would be 60 s ago, so the
    // timestamp has to be built from the time left.
    EXPECT_NEAR(timer.EndAsTimestamp() - TimeHelper::GetTimestamp(), 40.0, 1e-6);

    CountdownTimer restored(false, 40, false, 0);
    EXPECT_EQ(restored.StartFromTimestamp(timer.EndAsTimestamp()), 1);
    EXPECT_NEAR(restored.TimeLeft(), 40.0, 1e-6);
}
