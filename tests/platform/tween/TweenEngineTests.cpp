/*
 * Steps the tween engine by hand and checks values, callbacks and lifetimes at known moments. A
 * tween reads its start through a getter and writes through a setter, so whatever these refer to
 * must outlive the last step that uses it. Many tests call Update in steps of 0.25, which binary
 * floating point holds exactly; those about drawing add SampleDrawn, which writes the values
 * Update left waiting. The last tests use a whole engine, where frames do the updating and the
 * render pipeline's Prepare does the sampling.
 */
#include "platform/tween/TweenEngine.h"
#include "platform/tween/TweenTargets.h"
#include "support/TestEngine.h"

#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

using Platform::Tween::EEase;
using Platform::Tween::ELoopType;
using Platform::Tween::Sequence;
using Platform::Tween::Tween;
using Platform::Tween::TweenEngine;

namespace {

/// An owner the test can destroy.
class Owner final : public Platform::Object
{
public:
    void Destroy() { MarkDestroyed(); }
};

/// A float and a tween engine stepped by hand.
struct Fixture
{
    TweenEngine tweens;
    float value = 0.0f;

    // The lambdas hold this, so a Fixture must not be copied or moved once a tween exists. The
    // linear ease makes expected values plain fractions: a quarter of the way to 10 is 2.5.
    Tween Linear(float end, double duration, const Platform::Object* owner = nullptr)
    {
        return tweens
            .To<float>(
                owner, [this]() { return value; }, [this](float v) { value = v; }, end, duration)
            .SetEase(EEase::Linear);
    }

    void Run(double seconds, double step = 0.25)
    {
        // The 1e-9 keeps rounding in the summed steps from adding a frame. A time that is no
        // multiple of the step is rounded up: 0.4 at 0.25 runs two steps, 0.5 s in all.
        for (double t = 0.0; t < seconds - 1e-9; t += step)
        {
            tweens.Update(step, step);
        }
    }
};

TEST(TweenEngine, MovesAValueAndCompletesOnce)
{
    Fixture f;
    int completes = 0;
    int kills = 0;
    int updates = 0;
    Tween tween =
        f.Linear(10.0f, 1.0).OnComplete([&] { completes++; }).OnKill([&] { kills++; }).OnUpdate([&] { updates++; });
    f.tweens.Update(0.25, 0.25);
    EXPECT_FLOAT_EQ(f.value, 2.5f);
    EXPECT_TRUE(tween.IsPlaying());
    f.Run(0.75);
    EXPECT_FLOAT_EQ(f.value, 10.0f);
    // The move took four steps, one above and three in the run before this. The extra second must
    // add no update, completion or kill.
    f.Run(1.0);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(updates, 4);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(f.tweens.ActiveCount(), 0u);
}

TEST(TweenEngine, StartValueIsReadWhenTheDelayEnds)
{
    Fixture f;
    f.Linear(10.0f, 1.0).SetDelay(0.5);
    f.tweens.Update(0.25, 0.25);
    f.value = 4.0f; // changed during the delay: the tween starts from here
    // This step uses up the delay exactly and leaves nothing for the move, so the value is still
    // 4. Half a second later it is 4 + (10 - 4) * 0.5 = 7.
    f.tweens.Update(0.25, 0.25);
    EXPECT_FLOAT_EQ(f.value, 4.0f);
    f.tweens.Update(0.5, 0.5);
    EXPECT_FLOAT_EQ(f.value, 7.0f);
}

TEST(TweenEngine, RelativeAndFromCountFromTheCurrentValue)
{
    Fixture f;
    f.value = 3.0f;
    f.Linear(2.0f, 1.0).SetRelative();
    f.Run(1.0);
    EXPECT_FLOAT_EQ(f.value, 5.0f);

    f.value = 1.0f;
    f.Linear(9.0f, 1.0).From();
    // From makes the move run from 9 back to the current 1. A step of zero length is enough to
    // write that start.
    f.tweens.Update(0.0, 0.0);
    EXPECT_FLOAT_EQ(f.value, 9.0f);
    f.Run(1.0);
    EXPECT_FLOAT_EQ(f.value, 1.0f);
}

struct LoopCase
{
    const char* name;
    ELoopType type;
    // The number of passes in all, the first included; -1 repeats without end.
    int loops;
    double time;
    float expected;
    bool active;
};

void PrintTo(const LoopCase& c, std::ostream* out)
{
    *out << c.name;
}

class TweenLoops : public testing::TestWithParam<LoopCase>
{ };

// Passes last one second, so the whole part of the time counts finished passes. Yoyo at 1.25 is a
// quarter into the way back, 10 - 2.5 = 7.5; Incremental at 2.5 has two moves behind it, 20 + 5 =
// 25. The endless yoyo at 101.25 is in its 102nd pass, again a way back.
TEST_P(TweenLoops, ValueAtTime)
{
    const LoopCase& c = GetParam();
    Fixture f;
    Tween tween = f.Linear(10.0f, 1.0).SetLoops(c.loops, c.type);
    f.Run(c.time);
    EXPECT_NEAR(f.value, c.expected, 1e-4f);
    EXPECT_EQ(tween.IsActive(), c.active);
}

INSTANTIATE_TEST_SUITE_P(
    Loops, TweenLoops,
    testing::ValuesIn(std::vector<LoopCase>{
        {"RestartSecondPass", ELoopType::Restart, 3, 1.5, 5.0f, true},
        {"RestartEndsAtTheEnd", ELoopType::Restart, 3, 3.5, 10.0f, false},
        {"YoyoComesBack", ELoopType::Yoyo, 2, 1.25, 7.5f, true},
        {"YoyoEvenCountEndsAtTheStart", ELoopType::Yoyo, 2, 2.5, 0.0f, false},
        {"IncrementalKeepsGoing", ELoopType::Incremental, 3, 2.5, 25.0f, true},
        {"IncrementalEnd", ELoopType::Incremental, 3, 4.0, 30.0f, false},
        {"EndlessYoyo", ELoopType::Yoyo, -1, 101.25, 7.5f, true},
        {"EndlessRestart", ELoopType::Restart, -1, 50.5, 5.0f, true},
    }),
    [](const testing::TestParamInfo<LoopCase>& row) { return std::string(row.param.name); });

TEST(TweenEngine, AFrameThatCrossesPassesReportsEachOne)
{
    Fixture f;
    int steps = 0;
    int completes = 0;
    f.Linear(10.0f, 0.1).SetLoops(5, ELoopType::Yoyo).OnStepComplete([&] { steps++; }).OnComplete([&] { completes++; });
    // Covers three passes of 0.1 and half of the fourth, which runs backwards from 10, so the
    // value is about 5. The long step after it reports just the two passes left and, five being
    // odd, ends at 10.
    f.tweens.Update(0.35, 0.35);
    EXPECT_EQ(steps, 3);
    EXPECT_NEAR(f.value, 5.0f, 1e-3f);
    f.tweens.Update(10.0, 10.0);
    EXPECT_EQ(steps, 5);
    EXPECT_EQ(completes, 1);
    EXPECT_FLOAT_EQ(f.value, 10.0f);
}

TEST(TweenEngine, SequencePlacesItemsOnOneTimeLine)
{
    Fixture f;
    float other = 0.0f;
    std::vector<std::string> calls;
    Sequence seq = f.tweens.CreateSequence();
    // Append places an item at the end so far, Join beside the item last appended: the moves take
    // 0 to 1 and 1 to 2, the joined one 1 to 1.5, and the interval reaches 2.5. InsertCallback
    // takes a fixed time, here inside the first move.
    seq.Append(f.Linear(10.0f, 1.0))
        // The second move starts from wherever the first ended.
        .Append(f.Linear(20.0f, 1.0))
        .Join(f.tweens
                  .To<float>(
                      nullptr, [&]() { return other; }, [&](float v) { other = v; }, 1.0f, 0.5)
                  .SetEase(EEase::Linear))
        .AppendInterval(0.5)
        .AppendCallback([&] { calls.push_back("end"); })
        .InsertCallback(0.5, [&] { calls.push_back("half"); })
        .OnComplete([&] { calls.push_back("complete"); });
    EXPECT_DOUBLE_EQ(seq.Duration(), 2.5);

    f.Run(0.5);
    EXPECT_FLOAT_EQ(f.value, 5.0f);
    EXPECT_EQ(calls, std::vector<std::string>{"half"});
    f.Run(1.0);
    EXPECT_FLOAT_EQ(f.value, 15.0f);
    EXPECT_FLOAT_EQ(other, 1.0f);
    // Now at 2.25, inside the closing interval: the moves are done, but the callback at 2.5 is not
    // due.
    f.Run(0.75);
    EXPECT_FLOAT_EQ(f.value, 20.0f);
    EXPECT_EQ(calls.size(), 1u);
    f.Run(0.25);
    EXPECT_EQ(calls, (std::vector<std::string>{"half", "end", "complete"}));
    EXPECT_FALSE(seq.IsActive());
}

TEST(TweenEngine, PrependAndInsertShiftAndPlaceItems)
{
    Fixture f;
    float first = 0.0f;
    Sequence seq = f.tweens.CreateSequence();
    // Each prepend pushes what is already there later. The move of first ends up at 0.5 to 1.5 and
    // that of f.value at 1.5 to 2.5, so at 1.0 one is half done and the other untouched.
    seq.Append(f.Linear(10.0f, 1.0))
        .Prepend(f.tweens
                     .To<float>(
                         nullptr, [&]() { return first; }, [&](float v) { first = v; }, 4.0f, 1.0)
                     .SetEase(EEase::Linear))
        .PrependInterval(0.5);
    EXPECT_DOUBLE_EQ(seq.Duration(), 2.5);
    f.Run(1.0);
    EXPECT_FLOAT_EQ(first, 2.0f);
    EXPECT_FLOAT_EQ(f.value, 0.0f);
    f.Run(1.0);
    EXPECT_FLOAT_EQ(first, 4.0f);
    EXPECT_FLOAT_EQ(f.value, 5.0f);
}

TEST(TweenEngine, LoopingSequencesRestartOrPlayBackwards)
{
    for (ELoopType type : {ELoopType::Restart, ELoopType::Yoyo})
    {
        SCOPED_TRACE(static_cast<int>(type));
        Fixture f;
        int callbacks = 0;
        Sequence seq = f.tweens.CreateSequence();
        seq.Append(f.Linear(10.0f, 1.0)).AppendCallback([&] { callbacks++; }).SetLoops(3, type);
        f.Run(1.5);
        // Halfway through the second pass both directions stand at 5; a quarter further on they
        // part, 7.5 against 2.5.
        EXPECT_FLOAT_EQ(f.value, type == ELoopType::Restart ? 5.0f : 5.0f);
        f.Run(0.25);
        EXPECT_FLOAT_EQ(f.value, type == ELoopType::Restart ? 7.5f : 2.5f);
        f.Run(1.25);
        EXPECT_FLOAT_EQ(f.value, 10.0f);
        // Callbacks fire going forwards: every pass restarting, the forward passes of a yoyo.
        EXPECT_EQ(callbacks, type == ELoopType::Restart ? 3 : 2);
        EXPECT_FALSE(seq.IsActive());
    }
}

TEST(TweenEngine, KillStopsWhereItIsOrCompletes)
{
    Fixture f;
    int completes = 0;
    int kills = 0;
    Tween a = f.Linear(10.0f, 1.0).OnComplete([&] { completes++; }).OnKill([&] { kills++; });
    f.Run(0.5);
    a.Kill();
    f.Run(1.0);
    EXPECT_FLOAT_EQ(f.value, 5.0f);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(kills, 1);
    a.Kill(true); // a second kill of an ended tween does nothing
    EXPECT_EQ(kills, 1);

    Tween b = f.Linear(20.0f, 1.0).OnComplete([&] { completes++; }).OnKill([&] { kills++; });
    f.Run(0.25);
    // Complete jumps to the end value and ends the tween as well, so both callbacks run.
    b.Complete();
    EXPECT_FLOAT_EQ(f.value, 20.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(kills, 2);
}

TEST(TweenEngine, CompletingAnEndlessLoopEndsItsCurrentPass)
{
    Fixture f;
    int completes = 0;
    Tween tween = f.Linear(10.0f, 1.0).SetLoops(-1, ELoopType::Yoyo).OnComplete([&] { completes++; });
    f.Run(1.25);
    // At 1.25 the yoyo is on its way back, so its current pass ends at 0, not at 10.
    tween.Kill(true);
    EXPECT_FLOAT_EQ(f.value, 0.0f);
    EXPECT_EQ(completes, 1);
}

TEST(TweenEngine, CallbacksMayKillAndCreateTweens)
{
    Fixture f;
    Tween first;
    float second = 0.0f;
    Tween chained;
    // first is captured by reference because it gets its value only when this whole chain has
    // returned. The second step brings f.value to 5, and the tween then kills itself from its own
    // update while the engine is still stepping.
    first = f.Linear(10.0f, 1.0).OnUpdate([&] {
        if (f.value >= 5.0f)
        {
            first.Kill();
            chained = f.tweens.To<float>(
                nullptr, [&]() { return second; }, [&](float v) { second = v; }, 1.0f, 0.5);
        }
    });
    f.Run(0.5);
    EXPECT_FALSE(first.IsActive());
    EXPECT_TRUE(chained.IsActive());
    EXPECT_FLOAT_EQ(second, 0.0f); // made during the step: starts with the next one
    f.Run(0.5);
    EXPECT_FLOAT_EQ(second, 1.0f);
    EXPECT_FLOAT_EQ(f.value, 5.0f);
}

TEST(TweenEngine, KillByOwnerAndGlobalPause)
{
    Fixture f;
    Owner a;
    Owner b;
    float other = 0.0f;
    f.Linear(10.0f, 1.0, &a);
    f.tweens.To<float>(
        &b, [&]() { return other; }, [&](float v) { other = v; }, 10.0f, 1.0);
    EXPECT_EQ(f.tweens.Kill(&a), 1u);
    f.tweens.SetPaused(true);
    f.Run(0.5);
    EXPECT_FLOAT_EQ(other, 0.0f);
    f.tweens.SetPaused(false);
    f.Run(1.0);
    EXPECT_FLOAT_EQ(f.value, 0.0f);
    EXPECT_FLOAT_EQ(other, 10.0f);
}

TEST(TweenEngine, PauseRunningHoldsOnlyTheTweensRunningThenAndResumesWhereTheyStood)
{
    Fixture f;
    float later = 0.0f;
    Tween held = f.Linear(10.0f, 1.0);
    Tween ownPause = f.tweens.To<float>(
        nullptr, [] { return 0.0f; }, [](float) {}, 1.0f, 1.0);
    ownPause.Pause();
    f.Run(0.5);
    Platform::Tween::TweenPause first = f.tweens.PauseRunning();
    // Both pauses hold the same tween, so both must be resumed before it moves. The one made after
    // them is held by neither and runs to its end at 4.
    Platform::Tween::TweenPause second = f.tweens.PauseRunning();
    f.tweens.To<float>(
        nullptr, [&]() { return later; }, [&](float v) { later = v; }, 4.0f, 1.0);
    f.Run(2.0);
    EXPECT_FLOAT_EQ(f.value, 5.0f);
    EXPECT_FLOAT_EQ(later, 4.0f);
    EXPECT_FALSE(held.IsPlaying());
    f.tweens.Resume(first);
    f.Run(0.25);
    EXPECT_FLOAT_EQ(f.value, 5.0f); // the second pause still holds it
    f.tweens.Resume(second);
    EXPECT_TRUE(second.IsEmpty());
    EXPECT_TRUE(held.IsPlaying());
    f.Run(0.25);
    EXPECT_FLOAT_EQ(f.value, 7.5f);
    // A tween its own code paused stays paused.
    EXPECT_FALSE(ownPause.IsPlaying());
    EXPECT_TRUE(ownPause.IsActive());
}

TEST(TweenEngine, AnOwnerDestroyedMidTweenIsNeverTouchedAgain)
{
    Fixture f;
    auto owner = std::make_unique<Owner>();
    auto target = std::make_unique<float>(0.0f);
    int calls = 0;
    float* raw = target.get();
    // The owner is given to the sequence alone; the move inside has none, yet must stop with it.
    Sequence seq = f.tweens.CreateSequence(owner.get());
    seq.Append(f.tweens.To<float>(
                   nullptr, [raw]() { return *raw; }, [raw](float v) { *raw = v; }, 10.0f, 1.0))
        .AppendCallback([&] { calls++; })
        .OnKill([&] { calls++; })
        .OnComplete([&] { calls++; });
    f.Run(0.5);
    owner->Destroy();
    owner.reset();
    target.reset(); // what the tween wrote to is gone too: ASan catches any further write
    f.Run(2.0);
    // All three callbacks add to this count, so 0 also shows that the owner's end runs neither
    // OnKill nor OnComplete.
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(f.tweens.ActiveCount(), 0u);
}

TEST(TweenEngine, AnOwnerDestroyedByItsOwnCallbackStopsTheRest)
{
    Fixture f;
    Owner owner;
    int after = 0;
    Sequence seq = f.tweens.CreateSequence(&owner);
    // Both callbacks sit at time 0 and fall in the same step, so looking at the owner once per
    // step would not be enough: its end has to be noticed between callbacks.
    seq.AppendCallback([&] { owner.Destroy(); }).AppendCallback([&] { after++; }).OnComplete([&] { after++; });
    f.Run(0.25);
    EXPECT_EQ(after, 0);
}

/// The same pulse twice: one stepped every frame, one stepped only when drawn.
struct DrawnPair
{
    Fixture f;
    float drawn = 1.0f;
    Tween stepped;
    Tween sampled;

    explicit DrawnPair(const Platform::Object* owner = nullptr)
    {
        stepped = Pulse(owner, f.value);
        // The start is read at the first step, not when the tween is made, so setting it here
        // still gives both pulses the same start.
        f.value = 1.0f;
        sampled = Pulse(owner, drawn);
        EXPECT_TRUE(f.tweens.StepWhenDrawn(sampled));
    }

    // The lambdas keep a reference to target, a member of this object, so a DrawnPair must stay
    // where it was built. The endless loop keeps the pair running until it is killed or its owner
    // ends.
    Tween Pulse(const Platform::Object* owner, float& target)
    {
        return f.tweens
            .To<float>(
                owner, [&target]() { return target; }, [&target](float v) { target = v; }, 1.05f, 0.4)
            .SetEase(EEase::InOutSine)
            .SetLoops(-1, ELoopType::Yoyo);
    }

    // Updates both tweens but compares them only when drawing: until SampleDrawn runs, the sampled
    // one still owes the time of the undrawn frames.
    void Frame(double dt, bool draw)
    {
        const float before = drawn;
        f.tweens.Update(dt, dt);
        EXPECT_EQ(drawn, before) << "a frame nobody draws leaves it alone";
        if (draw)
        {
            f.tweens.SampleDrawn();
            EXPECT_FLOAT_EQ(drawn, f.value);
        }
    }
};

TEST(TweenEngine, ATweenSteppedWhenDrawnShowsWhatAStepEveryFrameWould)
{
    DrawnPair p;
    const double steps[] = {1.0 / 60.0, 0.05, 0.3, 1.0 / 30.0, 0.011};
    for (int i = 0; i < 200; i++)
    {
        p.Frame(steps[i % 5], i % 3 != 1);
    }
    // Two tweens that had never moved would agree as well; this rules that out.
    EXPECT_NE(p.drawn, 1.0f);
    // Held by a freeze, paused by its own code, slowed, the whole engine paused: every way of
    // standing still or running slower counts the same.
    Platform::Tween::TweenPause freeze = p.f.tweens.PauseRunning();
    for (int i = 0; i < 30; i++)
    {
        p.Frame(0.05, i % 4 == 0);
    }
    p.f.tweens.Resume(freeze);
    // Not drawn, so 0.07 s are still owed when Pause comes, and they have to count as time run
    // before it.
    p.Frame(0.07, false);
    for (Tween* t : {&p.stepped, &p.sampled})
    {
        t->Pause();
    }
    p.Frame(0.2, true);
    for (Tween* t : {&p.stepped, &p.sampled})
    {
        t->Play();
        t->SetTimeScale(0.5f);
    }
    p.Frame(0.13, true);
    p.f.tweens.SetPaused(true);
    p.Frame(0.3, false);
    p.f.tweens.SetPaused(false);
    p.Frame(0.1, true);
    // An hour behind a minimised window: thousands of passes caught up at once.
    for (int i = 0; i < 60 * 60 * 10; i++)
    {
        p.Frame(0.1, false);
    }
    p.Frame(0.1, true);
    EXPECT_EQ(p.f.tweens.ActiveCount(), 2u);
}

TEST(TweenEngine, ATweenSteppedWhenDrawnEndsWithItsOwnerAndOnlyFreshRootsAreTaken)
{
    auto owner = std::make_unique<Owner>();
    DrawnPair p(owner.get());
    p.Frame(0.1, true);
    owner->Destroy();
    owner.reset();
    // Already zero without another Update: the count leaves out tweens whose owner has ended.
    EXPECT_EQ(p.f.tweens.ActiveCount(), 0u);
    const float last = p.drawn;
    p.Frame(0.1, true);
    EXPECT_EQ(p.drawn, last) << "an ended owner's target is never written again";
    EXPECT_FALSE(p.sampled.IsActive());

    Fixture f;
    // StepWhenDrawn refuses three tweens in turn here: one already stepped, one placed in a
    // sequence, and one it has already taken.
    Tween started = f.Linear(1.0f, 1.0);
    f.tweens.Update(0.1, 0.1);
    EXPECT_FALSE(f.tweens.StepWhenDrawn(started));
    Tween placed = f.Linear(1.0f, 1.0);
    Sequence sequence = f.tweens.CreateSequence().Append(placed);
    EXPECT_FALSE(f.tweens.StepWhenDrawn(placed));
    Tween drawn = f.Linear(1.0f, 1.0);
    ASSERT_TRUE(f.tweens.StepWhenDrawn(drawn));
    EXPECT_FALSE(f.tweens.StepWhenDrawn(drawn));
    f.tweens.CreateSequence().Append(drawn);
    f.tweens.KillAll();
    EXPECT_FALSE(drawn.IsActive());
    EXPECT_EQ(f.tweens.ActiveCount(), 0u);
}

TEST(TweenEngine, AMoveWithValuesWhenDrawnEndsOnTheSameFrameAndStandsWhereAStepEveryFrameWould)
{
    Fixture f;
    float lazy = 0.0f;
    std::vector<std::pair<int, double>> ends;
    int frame = 0;
    // Makes two equal moves, each with 0.1 s of delay, that will differ only in when they write.
    // The end callback holds a copy of the handle, so it can read Elapsed at the moment of
    // completion.
    const auto make = [&](float& target, int which) {
        Tween t = f.tweens
                      .To<float>(
                          nullptr, [&target]() { return target; }, [&target](float v) { target = v; }, 10.0f, 1.3)
                      .SetEase(EEase::InOutQuad)
                      .SetDelay(0.1);
        t.OnComplete([&, which, t]() { ends.emplace_back(which, t.Elapsed()); });
        return t;
    };
    Tween stepped = make(f.value, 0);
    Tween drawn = make(lazy, 1);
    ASSERT_TRUE(f.tweens.SetValuesWhenDrawn(drawn));
    const double steps[] = {1.0 / 60.0, 0.05, 0.013, 1.0 / 30.0};
    bool checkedHalfway = false;
    // Delay and move take 1.4 s, about 50 frames of these lengths; the limit of 200 stops the loop
    // if an end never comes.
    for (; frame < 200 && ends.size() < 2; frame++)
    {
        f.tweens.Update(steps[frame % 4], steps[frame % 4]);
        if (frame == 20)
        {
            EXPECT_NE(lazy, f.value) << "halfway, a frame nobody draws does not set it";
            f.tweens.SampleDrawn();
            EXPECT_EQ(lazy, f.value);
            checkedHalfway = true;
        }
    }
    EXPECT_TRUE(checkedHalfway);
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(ends[0].second, ends[1].second) << "both end in one frame, with the same time to the bit";
    // Nothing was sampled after frame 20, so ending the move has to write the end value by itself.
    EXPECT_EQ(lazy, 10.0f);

    // Killed halfway, it stands where the stepped one stands; an update callback makes it step.
    float other = 0.0f;
    f.value = 0.0f;
    Tween a = f.Linear(4.0f, 1.0);
    Tween b = f.tweens
                  .To<float>(
                      nullptr, [&]() { return other; }, [&](float v) { other = v; }, 4.0f, 1.0)
                  .SetEase(EEase::Linear);
    ASSERT_TRUE(f.tweens.SetValuesWhenDrawn(b));
    f.Run(0.5);
    a.Kill();
    // Nothing has drawn b, so Kill itself has to write the value owed, 4 * 0.5 = 2.
    b.Kill();
    EXPECT_FLOAT_EQ(other, 2.0f);
    EXPECT_EQ(other, f.value);
    int updates = 0;
    Tween watched = f.tweens
                        .To<float>(
                            nullptr, [&]() { return other; }, [&](float v) { other = v; }, 0.0f, 1.0)
                        .SetEase(EEase::Linear);
    ASSERT_TRUE(f.tweens.SetValuesWhenDrawn(watched));
    // With this callback the tween no longer waits for drawing: both steps of 0.25 write, taking
    // the value from 2 halfway to 0.
    watched.OnUpdate([&] { updates++; });
    f.Run(0.5);
    EXPECT_EQ(updates, 2);
    EXPECT_FLOAT_EQ(other, 1.0f);
    EXPECT_FALSE(f.tweens.SetValuesWhenDrawn(f.tweens.CreateSequence()));
    EXPECT_FALSE(f.tweens.SetValuesWhenDrawn(f.Linear(1.0f, 1.0).SetLoops(2)));
}

TEST(TweenEngine, ATweenEndedBetweenOrDuringStepsOfHalfwayMovesIsLetGoInTheStepAfter)
{
    // A step of halfway moves alone leaves the list as it is; one that ends or kills a tween drops
    // it, so what its functions hold goes at once.
    Fixture f;
    float moved = 0.0f;
    const auto move = [&](const std::shared_ptr<int>& held) {
        // The setter takes its own copy of the shared pointer, so the tween's functions keep the
        // int alive and a weak pointer tells when they are let go.
        Tween t = f.tweens.To<float>(
            nullptr, [&]() { return moved; }, [&moved, held](float v) { moved = v; }, 1.0f, 10.0);
        EXPECT_TRUE(f.tweens.SetValuesWhenDrawn(t));
        return t;
    };
    auto heldByFirst = std::make_shared<int>(0);
    auto heldBySecond = std::make_shared<int>(0);
    const std::weak_ptr<int> first = heldByFirst;
    const std::weak_ptr<int> second = heldBySecond;
    Tween early = move(heldByFirst);
    Tween late = move(heldBySecond);
    // From here the tweens' functions are the only owners of the two ints; the handles early and
    // late must not keep them alive.
    heldByFirst.reset();
    heldBySecond.reset();
    f.Run(1.0);
    ASSERT_FALSE(first.expired());
    // Killed between steps.
    late.Kill();
    f.tweens.Update(0.25, 0.25);
    EXPECT_TRUE(second.expired());
    // Killed by a tween after it in the list, once its own step of the frame is done.
    f.tweens.DelayedCall(nullptr, 0.4, [&] { early.Kill(); });
    f.tweens.Update(0.25, 0.25);
    ASSERT_FALSE(first.expired()) << "the call is not due yet";
    f.tweens.Update(0.25, 0.25);
    EXPECT_TRUE(first.expired());
    EXPECT_EQ(f.tweens.ActiveCount(), 0u);
}

TEST(TweenEngine, AHalfwayMoveChangedMidwayStepsAsChanged)
{
    // A move whose values only drawing reads counts its time while nothing changes; given an
    // update callback, paused or killed halfway, it steps as a changed tween does from then on.
    Fixture f;
    Tween move = f.Linear(4.0f, 2.0);
    ASSERT_TRUE(f.tweens.SetValuesWhenDrawn(move));
    f.Run(0.75);
    int updates = 0;
    // By now 0.75 s are counted but not written. The next two steps carry on from there: 1.25 s at
    // 2 per second is 2.5.
    move.OnUpdate([&] { updates++; });
    f.Run(0.5);
    EXPECT_EQ(updates, 2);
    EXPECT_FLOAT_EQ(f.value, 2.5f);
    move.Pause();
    // Paused time adds neither to Elapsed nor to the updates, so the move later goes on from 1.25
    // to 1.5 with its third update.
    f.Run(0.5);
    EXPECT_EQ(move.Elapsed(), 1.25);
    move.Play();
    f.Run(0.25);
    EXPECT_FLOAT_EQ(f.value, 3.0f);
    EXPECT_EQ(updates, 3);
}

TEST(TweenEngine, TheFrameLoopStepsTweensWhenDrawnOnlyForTheFramesItDraws)
{
    Testing::TestEngine t;
    Platform::GameObject& object = t.Engine().CreateGameObject("Fish");
    Platform::Transform& transform = object.GetTransform();
    Tween pulse = Platform::Tween::DoScale(transform, Platform::Vector3{2.0f, 2.0f, 1.0f}, 1.0).SetEase(EEase::Linear);
    ASSERT_TRUE(t.Engine().GetTweens().StepWhenDrawn(pulse));
    // Both frames count the time, yet the scale stays 1 until Prepare samples it: halfway from 1
    // to 2 is 1.5.
    t.Advance(0.5, 0.25);
    EXPECT_FLOAT_EQ(transform.LocalScale().x, 1.0f);
    t.Engine().GetRenderPipeline().Prepare();
    EXPECT_FLOAT_EQ(transform.LocalScale().x, 1.5f);
    t.Engine().Destroy(object);
    t.Advance(1.0, 0.25);
    t.Engine().GetRenderPipeline().Prepare();
    EXPECT_EQ(t.Engine().GetTweens().ActiveCount(), 0u);
}

TEST(TweenTargets, RotationsTurnTheShortWayOrBeyondAFullTurn)
{
    Testing::TestEngine t;
    Platform::GameObject& object = t.Engine().CreateGameObject("Spinner");
    Platform::Transform& transform = object.GetTransform();
    transform.SetLocalRotation(350.0f);
    // The short way from 350 to 10 is 20 degrees forwards. The angle is not wrapped on the way: it
    // passes 360 and ends at 370.
    Platform::Tween::DoRotate(transform, 10.0f, 1.0).SetEase(EEase::Linear);
    t.Step(0.5);
    EXPECT_NEAR(transform.LocalRotation(), 360.0f, 1e-3f);
    t.Step(0.5);
    EXPECT_NEAR(transform.LocalRotation(), 370.0f, 1e-3f);

    transform.SetLocalRotation(0.0f);
    // The short way from 0 to 720 would be no turn at all. Beyond360 keeps both turns, so half the
    // time gives 360.
    Platform::Tween::DoRotate(transform, 720.0f, 1.0, Platform::Tween::ERotateMode::Beyond360).SetEase(EEase::Linear);
    t.Step(0.5);
    EXPECT_NEAR(transform.LocalRotation(), 360.0f, 1e-3f);
}

TEST(TweenTargets, JumpsHopAndLandOnTheEnd)
{
    Testing::TestEngine t;
    Platform::GameObject& object = t.Engine().CreateGameObject("Icon", nullptr, true);
    auto& rect = static_cast<Platform::RectTransform&>(object.GetTransform());
    // Two hops share the second, 0.5 s each, with the top in the middle of a hop. x moves evenly
    // over the whole time, so it is 25 at the first top.
    Platform::Tween::DoJumpAnchorPos(rect, {100.0f, 0.0f}, 50.0f, 2, 1.0).SetEase(EEase::Linear);
    t.Step(0.25); // the top of the first hop
    EXPECT_NEAR(rect.AnchoredPosition().x, 25.0f, 1e-3f);
    EXPECT_NEAR(rect.AnchoredPosition().y, 50.0f, 1e-3f);
    t.Step(0.25); // landing between the hops
    EXPECT_NEAR(rect.AnchoredPosition().y, 0.0f, 1e-3f);
    t.Step(0.5);
    EXPECT_NEAR(rect.AnchoredPosition().x, 100.0f, 1e-3f);
    EXPECT_NEAR(rect.AnchoredPosition().y, 0.0f, 1e-3f);
}

TEST(TweenTargets, TheFrameLoopRunsTweensAndADestroyedObjectStopsThem)
{
    Testing::TestEngine t;
    Platform::GameObject& object = t.Engine().CreateGameObject("Panel");
    Platform::Transform& transform = object.GetTransform();
    int completes = 0;
    Platform::Tween::DoLocalMoveY(transform, 100.0f, 1.0).SetEase(EEase::Linear).OnComplete([&] { completes++; });
    // Game time stopped: a scaled tween waits, an unscaled one runs.
    t.Engine().GetTime().SetTimeScale(0.0);
    float unscaled = 0.0f;
    Platform::Tween::DoFloat(
        nullptr, [&]() { return unscaled; }, [&](float v) { unscaled = v; }, 1.0f, 0.5)
        .SetUnscaled();
    t.Step(0.5);
    EXPECT_FLOAT_EQ(transform.LocalPosition().y, 0.0f);
    EXPECT_FLOAT_EQ(unscaled, 1.0f);
    t.Engine().GetTime().SetTimeScale(1.0);
    t.Step(0.5);
    EXPECT_NEAR(transform.LocalPosition().y, 50.0f, 1e-3f);
    // DoLocalMoveY was given no separate owner; the transform alone ties the tween to this object,
    // and halfway through it ends without completing.
    t.Engine().Destroy(object);
    // The object's memory goes at the end of this frame; later frames must not write to it.
    t.Advance(1.0);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(t.Engine().GetTweens().ActiveCount(), 0u);
}

} // namespace
