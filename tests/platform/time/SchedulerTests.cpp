/*
 * Runs the engine's scheduler on a test engine whose clock moves when the test says so, then
 * checks which calls have run. Step runs one frame; Advance(total, step) runs frames of the given
 * length up to the total. Calls count or log into locals captured by reference, so those locals
 * must live until the last frame. A handle names one call for cancelling or asking, and what
 * PauseRunning returns must go back to Resume before the held calls can run again.
 */
#include "support/TestEngine.h"

#include <cmath>
#include <string>
#include <vector>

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
    // Nine frames of 0.1 stop one frame short of the due time and the tenth reaches it. The five
    // seconds after that show the call does not repeat.
    t.Advance(0.9, 0.1);
    EXPECT_EQ(calls, 0);
    t.Advance(0.1, 0.1);
    EXPECT_EQ(calls, 1);
    t.Advance(5.0, 0.5);
    EXPECT_EQ(calls, 1);
}

// A call can ask which others run in the same pass (saves that fall due together are written
// together): a delay due by the pass's time, not one due later, held back or added in the pass.
TEST(Scheduler, ACallTellsWhichDelaysRunInTheSamePass)
{
    TestEngine t;
    auto& scheduler = t.Engine().GetScheduler();
    // Declared ahead because the call below captures them by reference: due and later are filled
    // in after it is scheduled, but before it runs.
    ScheduleHandle due;
    ScheduleHandle later;
    ScheduleHandle held;
    ScheduleHandle added;
    std::vector<bool> seen;
    held = scheduler.Delay(0.5, [] {});
    Platform::SchedulePause pause = scheduler.PauseRunning();
    scheduler.Delay(0.5, [&] {
        // A delay of 0 is due at the pass's own time, yet misses the pass because it was made
        // while the pass was running.
        added = scheduler.Delay(0.0, [] {});
        seen = {
            scheduler.IsDueInThisRun(due),
            scheduler.IsDueInThisRun(later),
            scheduler.IsDueInThisRun(held),
            scheduler.IsDueInThisRun(added)};
    });
    due = scheduler.Delay(0.5, [] {});
    later = scheduler.Delay(0.6, [] {});
    t.Advance(0.5, 0.25);
    EXPECT_EQ(seen, (std::vector<bool>{true, false, false, false}));
    EXPECT_FALSE(scheduler.IsDueInThisRun(due)) << "it has run";
    scheduler.Resume(pause);
}

TEST(Scheduler, GameDelayFollowsTimeScaleAndRealDelayDoesNot)
{
    TestEngine t;
    // At scale 0 game time stands still while frames go on, so the first delay never gets to 0.5;
    // the one on real time does.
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
    // The answers are true, true, false: the third run still counts, and it ends the call.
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
    // The call behind done has already run. Neither this nor the empty handle may disturb the call
    // scheduled next, which brings the count to 2.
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
    // The outer call adds the inner one during the first pass. If a pass took in calls added while
    // it runs, one that reschedules itself would keep the frame from ending.
    scheduler.NextFrame([&] { scheduler.NextFrame([&] { inner++; }); });
    t.Step();
    EXPECT_EQ(inner, 0);
    t.Step();
    EXPECT_EQ(inner, 1);
}

TEST(Scheduler, PausedCallsKeepTheirTimeLeftAndLaterCallsRun)
{
    TestEngine t;
    auto& scheduler = t.Engine().GetScheduler();
    int delayed = 0;
    int periodic = 0;
    int frames = 0;
    int later = 0;
    scheduler.Delay(1.0, [&] { delayed++; });
    // Runs at 0.5 and is next due at 1.0, together with the delay above, so the same stretch after
    // the pause checks both.
    scheduler.Every(0.5, [&] { periodic++; });
    scheduler.EveryFrame([&] { return ++frames > 0; });
    t.Advance(0.6, 0.1);
    ASSERT_EQ(periodic, 1);
    const int framesBefore = frames;

    Platform::SchedulePause pause = scheduler.PauseRunning();
    scheduler.Delay(0.2, [&] { later++; });
    t.Advance(10.0, 0.1);
    EXPECT_EQ(later, 1);
    EXPECT_EQ(delayed, 0);
    EXPECT_EQ(periodic, 1);
    EXPECT_EQ(frames, framesBefore);

    scheduler.Resume(pause);
    EXPECT_TRUE(pause.IsEmpty());
    // 0.4 s were left to the delay and to the next period when the pause began.
    t.Advance(0.3, 0.1);
    EXPECT_EQ(delayed, 0);
    EXPECT_EQ(periodic, 1);
    EXPECT_GT(frames, framesBefore);
    t.Advance(0.1, 0.1);
    EXPECT_EQ(delayed, 1);
    EXPECT_EQ(periodic, 2);
}

TEST(Scheduler, OverlappingPausesReleaseACallOnlyWhenBothResume)
{
    TestEngine t;
    auto& scheduler = t.Engine().GetScheduler();
    int calls = 0;
    ScheduleHandle handle = scheduler.Every(0.1, [&] { calls++; });
    Platform::SchedulePause first = scheduler.PauseRunning();
    Platform::SchedulePause second = scheduler.PauseRunning();
    scheduler.Resume(first);
    // The first Resume emptied this pause, so the repeat must not count as the release of the
    // second one.
    scheduler.Resume(first);
    t.Advance(1.0, 0.1);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(scheduler.IsPaused(handle));
    scheduler.Resume(second);
    EXPECT_FALSE(scheduler.IsPaused(handle));
    // The hold began before any time had passed, so a full period is left and ten frames give ten
    // runs.
    t.Advance(1.0, 0.1);
    EXPECT_EQ(calls, 10);
}

TEST(Scheduler, PausedCallsCanStillBeCancelledOrLoseTheirOwner)
{
    TestEngine t;
    auto& scheduler = t.Engine().GetScheduler();
    auto& object = t.Engine().CreateGameObject("Owner");
    int calls = 0;
    ScheduleHandle cancelled = scheduler.Delay(0.1, [&] { calls++; });
    scheduler.Delay(
        0.1, [&] { calls++; }, &object);
    // Both calls are held, then one is cancelled and the other loses its owner. Resume must not
    // bring either of them back.
    Platform::SchedulePause pause = scheduler.PauseRunning();
    scheduler.Cancel(cancelled);
    t.Engine().Destroy(object);
    t.Advance(0.5, 0.1);
    scheduler.Resume(pause);
    t.Advance(0.5, 0.1);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(scheduler.PendingCount(), 0u);
}

TEST(Scheduler, CallsFallingDueAfterAQuietStretchRunOnTime)
{
    // No call runs every frame here, so most frames have nothing due and look at nothing.
    TestEngine t;
    auto& scheduler = t.Engine().GetScheduler();
    auto& object = t.Engine().CreateGameObject("Owner");
    std::vector<std::string> calls;
    // Builds a function that logs a name with the game time in tenths, such as held@60 for 6.0 s;
    // rounding absorbs the error of adding 0.1 many times. It refers to the test's own locals, so
    // it stays valid after at returns.
    const auto at = [&](const char* name) {
        return [&calls, &t, name] {
            calls.push_back(
                std::string(name) + "@" + std::to_string(std::lround(t.Engine().GetTime().GameTime() * 10)));
        };
    };
    scheduler.Delay(1.0, at("held"));
    scheduler.Delay(10.0, at("far"));
    scheduler.Delay(2.0, at("owned"), &object);
    scheduler.Delay(0.3, [&, at] { scheduler.Delay(0.4, at("fromACall")); });
    scheduler.Delay(1.5, at("real"), nullptr, ETimeKind::Real);
    t.Advance(0.5, 0.1);
    Platform::SchedulePause pause = scheduler.PauseRunning();
    t.Engine().Destroy(object);
    // Fifty held frames move each call 5 s later: 0.7 (made by the call at 0.3) to 5.7, 1.0 to
    // 6.0, 1.5 on real time to 6.5, and 10.0 to 15.0. The last stretch ends at 15.5, past them
    // all.
    t.Advance(5.0, 0.1);
    EXPECT_EQ(scheduler.PendingCount(), 4u) << "all but the owned one, which went with its owner";
    scheduler.Resume(pause);
    // Half a second was left to the held call when the pause began, a fifth to the one made by a call.
    t.Advance(10.0, 0.1);
    EXPECT_EQ(calls, (std::vector<std::string>{"fromACall@57", "held@60", "real@65", "far@150"}));
    EXPECT_EQ(scheduler.PendingCount(), 0u);
}

TEST(Scheduler, CallsMayCancelThemselvesAndEachOtherWhileTheyRun)
{
    // The functions run in place: one cancelled while it runs must stay whole until it returns
    // (its capture is read after the cancel), and the bounds must still see the calls left.
    TestEngine t;
    auto& scheduler = t.Engine().GetScheduler();
    std::vector<std::string> seen;
    ScheduleHandle every;
    ScheduleHandle frames;
    ScheduleHandle later;
    // Forty characters outgrow the usual in-object string buffer, so the text lives on the heap
    // and a function destroyed too early would read freed memory.
    const std::string everyName(40, 'e');
    every = scheduler.Every(0.1, [&, everyName] {
        scheduler.Cancel(every);
        seen.push_back(everyName.substr(0, 5));
    });
    // Runs in the first frame, before the periodic call, which needs two frames of 0.05. It
    // cancels later, due in the same pass but scheduled after it. Answering true does not revive a
    // call that cancelled itself.
    frames = scheduler.EveryFrame([&, name = std::string(40, 'f')] {
        scheduler.Cancel(frames);
        scheduler.Cancel(later);
        seen.push_back(name.substr(0, 5));
        return true;
    });
    later = scheduler.Delay(0.05, [&] { seen.emplace_back("late"); });
    int delayed = 0;
    scheduler.Delay(0.3, [&] { delayed++; });
    t.Advance(1.0, 0.05);
    EXPECT_EQ(seen, (std::vector<std::string>{"fffff", "eeeee"}));
    EXPECT_EQ(delayed, 1);
    EXPECT_EQ(scheduler.PendingCount(), 0u);
}

TEST(Scheduler, MixedCallsRunInTheOrderTheyWereScheduled)
{
    // Calls of every kind that run in the same frame run in the order they were made, whether
    // they run each frame or fell due; a call cancelled or paused by an earlier one in the same
    // pass does not run in it.
    TestEngine t;
    auto& scheduler = t.Engine().GetScheduler();
    std::vector<std::string> frame;
    std::vector<std::vector<std::string>> frames;
    const auto log = [&](const char* name) {
        return [&frame, name] {
            frame.emplace_back(name);
        };
    };
    ScheduleHandle cancelledFrame;
    ScheduleHandle cancelledDelay;
    ScheduleHandle periodic;
    Platform::SchedulePause pause;
    scheduler.EveryFrame([&] {
        frame.emplace_back("a");
        return true;
    });
    scheduler.Every(0.2, log("b"));
    scheduler.NextFrame(log("c"));
    scheduler.Delay(0.1, [&] {
        frame.emplace_back("d");
        scheduler.Cancel(cancelledFrame);
        scheduler.Cancel(cancelledDelay);
    });
    cancelledFrame = scheduler.EveryFrame([&] {
        frame.emplace_back("e");
        return true;
    });
    cancelledDelay = scheduler.Delay(0.1, log("f"));
    periodic = scheduler.Every(0.1, log("g"));
    // Holds everything scheduled so far in the middle of the pass at 0.3, so i and j, still to
    // come, drop out of it. r is made after the pause, so it runs alone in the fourth frame and
    // releases the rest.
    scheduler.Delay(0.3, [&] {
        frame.emplace_back("h");
        pause = scheduler.PauseRunning();
        scheduler.NextFrame([&] {
            frame.emplace_back("r");
            scheduler.Resume(pause);
        });
    });
    scheduler.EveryFrame([&] {
        frame.emplace_back("i");
        return true;
    });
    scheduler.Delay(0.3, log("j"));
    for (int i = 0; i < 6; i++)
    {
        t.Advance(0.1, 0.1);
        frames.push_back(frame);
        frame.clear();
    }
    // The held calls lose one frame: b and g move from 0.4 to 0.5, and j, due at 0.3 when it was
    // held, joins them in the fifth row, still in scheduling order. b is next due at 0.7, so the
    // last row lacks it.
    const std::vector<std::vector<std::string>> expected{
        {"a", "c", "d", "g", "i"},
        {"a", "b", "g", "i"},
        {"a", "g", "h"},
        {"r"},
        {"a", "b", "g", "i", "j"},
        {"a", "g", "i"},
    };
    EXPECT_EQ(frames, expected);
    EXPECT_FALSE(scheduler.IsPending(cancelledFrame));
    EXPECT_TRUE(scheduler.IsPending(periodic));
}

TEST(Scheduler, CallsHeldAndLetGoAgainRunOnceAtTheirTime)
{
    // Held and let go within a frame, a call keeps its time; held over frames, it moves later by
    // them: either way it runs once, periodic calls once a period.
    TestEngine t;
    auto& scheduler = t.Engine().GetScheduler();
    std::vector<std::string> calls;
    const auto at = [&](const char* name) {
        return [&calls, &t, name] {
            calls.push_back(
                std::string(name) + "@" + std::to_string(std::lround(t.Engine().GetTime().GameTime() * 10)));
        };
    };
    scheduler.Delay(0.3, at("delay"));
    scheduler.Every(0.2, at("every"));
    // No frame passes between hold and release, so the due times stay 0.2 and 0.3; repeating it
    // must not leave a call queued several times.
    for (int i = 0; i < 3; i++)
    {
        Platform::SchedulePause pause = scheduler.PauseRunning();
        scheduler.Resume(pause);
    }
    t.Advance(0.4, 0.1);
    Platform::SchedulePause pause = scheduler.PauseRunning();
    // Held from 0.4 to 0.7, the periodic call moves from 0.6 to 0.9 and follows at 1.1. The delay
    // already ran at 0.3.
    t.Advance(0.3, 0.1);
    scheduler.Resume(pause);
    t.Advance(0.5, 0.1);
    EXPECT_EQ(calls, (std::vector<std::string>{"every@2", "delay@3", "every@4", "every@9", "every@11"}));
}
