/*
 * Exercises countdown timers on an engine whose time the tests advance themselves. Start() fixes
 * an end time and schedules a poll, and a later poll notices that the end has passed and raises
 * OnTimeEnd. Ends therefore come slightly late, and the tests leave a margin for that. Other tests
 * build timers from JSON records or turn timers into records, which carry the settings but not the
 * running period.
 */
#include "framework/FrameworkRecords.h"
#include "framework/config/ConfigRecord.h"
#include "framework/timers/CountdownTimer.h"
#include "framework/timers/TimeHelper.h"
#include "platform/io/FieldReader.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

using Framework::CountdownTimer;
using Framework::TimeHelper;
using Testing::TestEngine;

namespace {

/// Counts the ends of a timer and remembers when the last one was seen.
struct EndRecorder
{
    int ends = 0;
    // Stays at -1 until an end is seen, a value the engine's clock does not give.
    double at = -1.0;
    // Declared last so that it is destroyed first, before the fields its handler writes to.
    Platform::Subscription subscription;

    // The handler keeps the address of this object, so a recorder has to stay where it was created
    // while it is subscribed.
    explicit EndRecorder(Framework::Timer& timer)
        : subscription(timer.OnTimeEnd().Subscribe([this] {
            ends++;
            at = TimeHelper::RealtimeSinceStartup();
        }))
    { }
};

// Builds a timer the way stored data does: the type name selects the record and the JSON fills its
// fields. The record types must be registered before Get() is called.
std::unique_ptr<Framework::Timer> TimerFromJson(std::string_view json)
{
    Framework::RegisterFrameworkRecords();
    Framework::TimerConfig record(std::string(Framework::CountdownTimerConfig::kTypeName), std::string(json));
    return record.Get();
}

} // namespace

TEST(CountdownTimer, EndsAtTheFirstPollAfterItsEnd)
{
    TestEngine t;
    // Starting at 100 makes the end 100 + 60 = 160, so an end time cannot be mistaken for a
    // length.
    t.Advance(100.0, 0.5);
    CountdownTimer timer(60);
    EndRecorder recorder(timer);

    EXPECT_EQ(timer.Start(), 0);
    EXPECT_DOUBLE_EQ(timer.EndTime(), 160.0);
    EXPECT_TRUE(timer.IsRunning());

    t.Advance(59.9);
    EXPECT_EQ(recorder.ends, 0);
    EXPECT_NEAR(timer.TimeLeft(), 0.1, 1e-6);
    ASSERT_TRUE(t.StepUntil([&] { return recorder.ends > 0; }, 60));
    EXPECT_GT(recorder.at, 160.0);
    // The latest allowed end is one poll interval plus one frame of 1/60 s after 160, with a
    // little room for rounding.
    EXPECT_LE(recorder.at, 160.0 + Framework::Timer::kPollInterval + 1.0 / 60.0 + 1e-6);
    EXPECT_FALSE(timer.IsRunning());
    EXPECT_LT(timer.TimeLeft(), 0.0);

    // Running on shows that polling stopped after the end and raises no second one.
    t.Advance(5.0);
    EXPECT_EQ(recorder.ends, 1);
}

TEST(CountdownTimer, FirstPeriodHasItsOwnLengthOnlyOnce)
{
    TestEngine t;
    // The arguments are the use of real time, the normal length, whether the first period differs,
    // and the length of that first period.
    CountdownTimer timer(true, 60, true, 10);
    EXPECT_EQ(timer.CurrentCountdownDuration(), 10);
    timer.Start();
    EXPECT_NEAR(timer.TimeLeft(), 10.0, 1e-9);
    // Already 60 while the 10 s period is running: after Start() this gives the length the next
    // period will have.
    EXPECT_EQ(timer.CurrentCountdownDuration(), 60);
    timer.Start();
    EXPECT_NEAR(timer.TimeLeft(), 60.0, 1e-9);
}

TEST(CountdownTimer, ZeroLengthEndsAtTheNextPoll)
{
    TestEngine t;
    CountdownTimer timer(0);
    EndRecorder recorder(timer);
    EXPECT_EQ(timer.Start(), 0);
    // Even with no length the end is not raised inside Start(), so a handler is not called before
    // Start() returns.
    EXPECT_TRUE(timer.IsRunning());
    t.Advance(0.2);
    EXPECT_EQ(recorder.ends, 1);
    EXPECT_FALSE(timer.IsRunning());
}

TEST(CountdownTimer, NegativeLengthFromDataEndsLikeAZeroOne)
{
    TestEngine t;
    CountdownTimer timer(true, -30, false, 0);
    EndRecorder recorder(timer);
    timer.Start();
    // The engine is at time 0, so the length of -30 was taken as 0; otherwise the end would be
    // -30.
    EXPECT_DOUBLE_EQ(timer.EndTime(), 0.0);
    t.Advance(0.2);
    EXPECT_EQ(recorder.ends, 1);
}

TEST(CountdownTimer, RecordWithoutRealTimeCountsAndEndsInGameTime)
{
    TestEngine t;
    // Game time falls behind real time while the game is paused.
    t.Engine().GetTime().SetTimeScale(0.0);
    t.Advance(100.0, 0.5);
    t.Engine().GetTime().SetTimeScale(1.0);

    // useRealTime is left out of the JSON, and the timer then runs on game time.
    auto timer = TimerFromJson(R"({"countdownDuration":10})");
    ASSERT_NE(timer, nullptr);
    auto* countdown = dynamic_cast<CountdownTimer*>(timer.get());
    ASSERT_NE(countdown, nullptr);
    EXPECT_FALSE(countdown->UseRealTime());
    EndRecorder recorder(*timer);

    timer->Start();
    EXPECT_TRUE(timer->IsRunning());
    EXPECT_NEAR(timer->TimeLeft(), 10.0, 1e-9);

    t.Engine().GetTime().SetTimeScale(0.5);
    // At half speed 10 real seconds are 5 game seconds, which leaves 5. The next 10.2 add 5.1 and
    // pass the end.
    t.Advance(10.0);
    EXPECT_EQ(recorder.ends, 0);
    EXPECT_NEAR(timer->TimeLeft(), 5.0, 1e-6);
    t.Advance(10.2);
    EXPECT_EQ(recorder.ends, 1);
}

TEST(CountdownTimer, HandlerMayStartTheTimerAgain)
{
    TestEngine t;
    CountdownTimer timer(1);
    int ends = 0;
    auto subscription = timer.OnTimeEnd().Subscribe([&] {
        ends++;
        if (ends < 3)
        {
            // Starts the timer from within its own end event, so the timer must have finished its
            // bookkeeping for the old period before it raises the event.
            timer.Start();
        }
    });
    timer.Start();
    t.Advance(10.0);
    EXPECT_EQ(ends, 3);
    EXPECT_FALSE(timer.IsRunning());
}

TEST(CountdownTimer, StopRaisesNothingAndRestartCancelsTheOldPoll)
{
    TestEngine t;
    CountdownTimer timer(1);
    EndRecorder recorder(timer);
    timer.Start();
    timer.Start();
    // The second Start() has to replace the pending poll; two polls could report the same period
    // twice.
    EXPECT_EQ(t.Engine().GetScheduler().PendingCount(), 1U);
    timer.Stop();
    EXPECT_FALSE(timer.IsRunning());
    EXPECT_EQ(t.Engine().GetScheduler().PendingCount(), 0U);
    t.Advance(3.0);
    EXPECT_EQ(recorder.ends, 0);
}

TEST(CountdownTimer, DestroyingARunningTimerDropsItsPoll)
{
    TestEngine t;
    auto timer = std::make_unique<CountdownTimer>(1);
    timer->Start();
    // A poll left in the scheduler would reach a destroyed timer, so the destructor has to cancel
    // it. Advancing past the end afterwards would run any that remained.
    timer.reset();
    EXPECT_EQ(t.Engine().GetScheduler().PendingCount(), 0U);
    t.Advance(2.0);
}

TEST(CountdownTimer, RecordHoldsTheFourSettingsAndNotTheRuntimeState)
{
    TestEngine t;
    Framework::RegisterFrameworkRecords();
    CountdownTimer original(false, 60, true, 10);
    // Started on purpose, so the original has used up its first period while its copy must still
    // report 10.
    original.Start();

    auto record = Framework::TimerConfig::FromModel(&original);
    EXPECT_EQ(record.type, "com.Orvanta.VantrelFramework.CountdownTimerConfig");
    EXPECT_EQ(
        record.data,
        R"({"useRealTime":false,"countdownDuration":60,"distinctFirstTimeDuration":true,"firstTimeCountdownDuration":10})");

    auto rebuilt = record.Get();
    ASSERT_NE(rebuilt, nullptr);
    auto* copy = dynamic_cast<CountdownTimer*>(rebuilt.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &original);
    EXPECT_EQ(copy->UseRealTime(), original.UseRealTime());
    EXPECT_EQ(copy->CountdownDuration(), original.CountdownDuration());
    EXPECT_EQ(copy->DistinctFirstTimeDuration(), original.DistinctFirstTimeDuration());
    EXPECT_EQ(copy->FirstTimeCountdownDuration(), original.FirstTimeCountdownDuration());
    // Runtime state is not part of the record: the copy has not started its first period.
    EXPECT_FALSE(copy->IsRunning());
    EXPECT_EQ(copy->CurrentCountdownDuration(), 10);
}
